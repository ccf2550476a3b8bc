#pragma once
// Preference store over a flat string-to-string shelf (the browser's localStorage), for platforms without
// files.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "engine/PreferenceStore.hpp"

namespace engine {

// Where the values live. Writes may be refused (a full quota); reads of missing keys give nothing.
class TextShelf {
  public:
    virtual ~TextShelf() = default;
    virtual std::vector<std::string> Keys() const = 0;
    virtual std::optional<std::string> Get(const std::string& key) const = 0;
    virtual bool Set(const std::string& key, const std::string& value) = 0;
    virtual void Remove(const std::string& key) = 0;
};

// Each value is one shelf entry "<prefix><key>" holding "i:<decimal int>" or "s:<text>". An entry that does
// not read as either is moved to "<prefix>corrupt:<key>" (kept for a look, never read back) and the game gets
// its default, with one line on stderr. Every write reaches the shelf before the call returns; a refused one
// stays pending and is retried with the next write or Save(), so the running game keeps what it was given.
class ShelfPreferenceStore final : public PreferenceStore {
  public:
    ShelfPreferenceStore(TextShelf& shelf, std::string prefix);

    int GetInt(const std::string& key, int defaultValue = 0) override;
    void SetInt(const std::string& key, int value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    void Save() override;

    bool IsPersisted() const { return _dirty.empty(); }
    // Keys whose stored values were set aside when the store opened.
    const std::vector<std::string>& SetAside() const { return _setAside; }

    static constexpr const char* kCorruptTag = "corrupt:";

  private:
    using Value = std::variant<int, std::string>;

    void Load();
    void Flush();

    TextShelf& _shelf;
    std::string _prefix;
    std::map<std::string, Value, std::less<>> _values;
    std::set<std::string, std::less<>> _dirty;
    std::vector<std::string> _setAside;
    bool _warnedWrite = false;
};

}  // namespace engine
