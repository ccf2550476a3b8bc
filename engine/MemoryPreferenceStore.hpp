#pragma once
// Preference store kept in memory: tests and throw-away headless runs.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/PreferenceStore.hpp"

namespace engine {

// Entries are kept sorted by key in a list whose spare entries have room made ahead, so that a key first
// written in play (a booster's first use) allocates nothing.
class MemoryPreferenceStore final : public PreferenceStore {
  public:
    MemoryPreferenceStore() {
        _entries.resize(SpareEntries);
        for (Entry& e : _entries) {
            e.key.reserve(SpareKey);
            e.text.reserve(SpareText);
        }
    }
    int GetInt(const std::string& key, int defaultValue = 0) override {
        const Entry* e = Find(key);
        return e && e->isInt ? e->number : defaultValue;
    }
    void SetInt(const std::string& key, int value) override {
        Entry& e = Make(key);
        e.isInt = true;
        e.number = value;
        e.text.clear();
    }
    std::string GetString(const std::string& key, const std::string& defaultValue = "") override {
        const Entry* e = Find(key);
        return e && !e->isInt ? e->text : defaultValue;
    }
    void SetString(const std::string& key, const std::string& value) override {
        Entry& e = Make(key);
        e.isInt = false;
        e.number = 0;
        e.text.assign(value);
    }
    bool HasKey(const std::string& key) override { return Find(key) != nullptr; }
    void DeleteKey(const std::string& key) override {
        const auto at = LowerBound(key);
        if (at == Used().end() || at->key != key) return;
        // The entry keeps its room at the end of the list.
        std::rotate(at, at + 1, Used().end());
        --_count;
    }
    void DeleteAll() override { _count = 0; }
    void Save() override {}

  private:
    static constexpr std::size_t SpareEntries = 64;
    static constexpr std::size_t SpareKey = 48;
    static constexpr std::size_t SpareText = 256;  // a random cycle's queue of a hundred levels
    struct Entry {
        std::string key;
        bool isInt = true;
        int number = 0;
        std::string text;
    };
    struct Range {
        std::vector<Entry>::iterator first, last;
        std::vector<Entry>::iterator begin() const { return first; }
        std::vector<Entry>::iterator end() const { return last; }
    };
    Range Used() { return {_entries.begin(), _entries.begin() + std::ptrdiff_t(_count)}; }
    std::vector<Entry>::iterator LowerBound(std::string_view key) {
        return std::lower_bound(Used().begin(), Used().end(), key,
                                [](const Entry& e, std::string_view k) { return e.key < k; });
    }
    const Entry* Find(std::string_view key) {
        const auto at = LowerBound(key);
        return at != Used().end() && at->key == key ? &*at : nullptr;
    }
    Entry& Make(std::string_view key) {
        auto at = LowerBound(key);
        if (at != Used().end() && at->key == key) return *at;
        const auto offset = at - _entries.begin();
        if (_count == _entries.size()) _entries.emplace_back();
        // The first spare entry takes the key and moves into place.
        Entry& spare = _entries[_count];
        spare.key.assign(key);
        at = _entries.begin() + offset;
        std::rotate(at, _entries.begin() + std::ptrdiff_t(_count),
                    _entries.begin() + std::ptrdiff_t(_count) + 1);
        ++_count;
        return *at;
    }

    std::vector<Entry> _entries;
    std::size_t _count = 0;  // the first _count entries are the store's, sorted by key
};

}  // namespace engine
