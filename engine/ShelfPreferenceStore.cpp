/*
 * Keeps preferences in memory and mirrors each change to a text shelf. Load fills _values once, at
 * construction, and reads then use only that map. Setters and deletes change the map, add the key
 * to _dirty and call Flush, which brings the shelf entry of each pending key in line with the map.
 * A key in _dirty but absent from _values therefore means a removal still to be done.
 */
#include "engine/ShelfPreferenceStore.hpp"

#include <charconv>
#include <cstdio>

namespace engine {

namespace {

// The whole text must be one int: "12x", " 12", an empty text or a number beyond int's range all
// give nullopt.
std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

ShelfPreferenceStore::ShelfPreferenceStore(TextShelf& shelf, std::string prefix)
    : _shelf(shelf), _prefix(std::move(prefix)) {
    Load();
}

void ShelfPreferenceStore::Load() {
    const std::string corrupt = _prefix + kCorruptTag;
    // Keys() returns its own vector, so entries can be moved and removed inside the loop.
    for (const std::string& entry : _shelf.Keys()) {
        // Entries already set aside must be skipped, or each start would move them again, to
        // "corrupt:corrupt:<key>".
        if (entry.compare(0, _prefix.size(), _prefix) != 0 || entry.compare(0, corrupt.size(), corrupt) == 0)
            continue;
        const std::string key = entry.substr(_prefix.size());
        const auto text = _shelf.Get(entry);
        if (!text) continue;
        // The min keeps substr from throwing on a text shorter than the two-character tag.
        const std::string_view body = std::string_view(*text).substr(std::min<std::size_t>(2, text->size()));
        if (text->rfind("s:", 0) == 0) {
            _values.insert_or_assign(key, Value(std::string(body)));
            continue;
        }
        if (text->rfind("i:", 0) == 0) {
            if (auto value = ParseInt(body)) {
                _values.insert_or_assign(key, Value(*value));
                continue;
            }
        }
        // Not written by this game (or damaged): keep it where a person can find it, out of the game's way.
        _shelf.Set(corrupt + key, *text);
        _shelf.Remove(entry);
        _setAside.push_back(key);
        std::fprintf(stderr,
                     "hueblocks: preferences: stored value of '%s' is unreadable; set aside as '%s%s', "
                     "using the default\n",
                     key.c_str(), corrupt.c_str(), key.c_str());
    }
}

void ShelfPreferenceStore::Flush() {
    for (auto it = _dirty.begin(); it != _dirty.end();) {
        const std::string entry = _prefix + *it;
        // The value is looked up only now, so a key changed several times while pending is written
        // once, with its latest value.
        auto found = _values.find(*it);
        bool ok = true;
        if (found == _values.end()) {
            _shelf.Remove(entry);
        } else if (const int* i = std::get_if<int>(&found->second)) {
            ok = _shelf.Set(entry, "i:" + std::to_string(*i));
        } else {
            ok = _shelf.Set(entry, "s:" + std::get<std::string>(found->second));
        }
        if (!ok) {
            if (!_warnedWrite)
                std::fprintf(stderr,
                             "hueblocks: preferences: the browser refused to store '%s'; keeping it in "
                             "memory and trying again with the next write\n",
                             it->c_str());
            _warnedWrite = true;
            // The refused key and those after it stay in _dirty for the next Flush.
            return;
        }
        it = _dirty.erase(it);
    }
    // Only a full pass re-arms the warning, so a run of refusals prints one line.
    _warnedWrite = false;
}

int ShelfPreferenceStore::GetInt(const std::string& key, int defaultValue) {
    auto it = _values.find(key);
    // A key held as a string gives the default here, although HasKey reports it.
    const int* value = it == _values.end() ? nullptr : std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

void ShelfPreferenceStore::SetInt(const std::string& key, int value) {
    _values.insert_or_assign(key, Value(value));
    _dirty.insert(key);
    Flush();
}

std::string ShelfPreferenceStore::GetString(const std::string& key, const std::string& defaultValue) {
    auto it = _values.find(key);
    const std::string* value = it == _values.end() ? nullptr : std::get_if<std::string>(&it->second);
    return value ? *value : defaultValue;
}

void ShelfPreferenceStore::SetString(const std::string& key, const std::string& value) {
    _values.insert_or_assign(key, Value(value));
    _dirty.insert(key);
    Flush();
}

bool ShelfPreferenceStore::HasKey(const std::string& key) {
    return _values.count(key) != 0;
}

void ShelfPreferenceStore::DeleteKey(const std::string& key) {
    _values.erase(key);
    _dirty.insert(key);
    Flush();
}

void ShelfPreferenceStore::DeleteAll() {
    // The keys must be noted before the map is cleared, or Flush would not know which entries to
    // remove.
    for (const auto& [key, value] : _values)
        _dirty.insert(key);
    _values.clear();
    Flush();
}

void ShelfPreferenceStore::Save() {
    Flush();
}

}  // namespace engine
