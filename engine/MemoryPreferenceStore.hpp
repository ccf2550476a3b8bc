#pragma once
// Preference store kept in memory: tests and throw-away headless runs.

#include <map>

#include "engine/PreferenceStore.hpp"

namespace engine {

class MemoryPreferenceStore final : public PreferenceStore {
  public:
    int GetInt(const std::string& key, int defaultValue = 0) override {
        auto it = _ints.find(key);
        return it == _ints.end() ? defaultValue : it->second;
    }
    void SetInt(const std::string& key, int value) override {
        _strings.erase(key);
        _ints[key] = value;
    }
    std::string GetString(const std::string& key, const std::string& defaultValue = "") override {
        auto it = _strings.find(key);
        return it == _strings.end() ? defaultValue : it->second;
    }
    void SetString(const std::string& key, const std::string& value) override {
        _ints.erase(key);
        _strings[key] = value;
    }
    bool HasKey(const std::string& key) override { return _ints.count(key) || _strings.count(key); }
    void DeleteKey(const std::string& key) override {
        _ints.erase(key);
        _strings.erase(key);
    }
    void DeleteAll() override {
        _ints.clear();
        _strings.clear();
    }
    void Save() override {}

  private:
    std::map<std::string, int> _ints;
    std::map<std::string, std::string> _strings;
};

}  // namespace engine
