#include "engine/web/LocalStorageShelf.hpp"

#include <emscripten.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

namespace {

// Strings cross as UTF-8 in malloc'd buffers the caller frees; null: no such key (or no storage at all, as in
// some private windows).
// clang-format off
EM_JS(char*, hb_storage_get, (const char* key), {
    try {
        const value = window.localStorage.getItem(UTF8ToString(key));
        if (value === null) return 0;
        const size = lengthBytesUTF8(value) + 1;
        const buffer = _malloc(size);
        stringToUTF8(value, buffer, size);
        return buffer;
    } catch (e) {
        return 0;
    }
});

EM_JS(int, hb_storage_set, (const char* key, const char* value), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, hb_storage_remove, (const char* key), {
    try {
        window.localStorage.removeItem(UTF8ToString(key));
    } catch (e) {
    }
});

// Every key, as a JSON array (keys may be empty or hold any character).
EM_JS(char*, hb_storage_keys, (), {
    let keys = [];
    try {
        for (let i = 0; i < window.localStorage.length; ++i) keys.push(window.localStorage.key(i));
    } catch (e) {
    }
    const text = JSON.stringify(keys);
    const size = lengthBytesUTF8(text) + 1;
    const buffer = _malloc(size);
    stringToUTF8(text, buffer, size);
    return buffer;
});
// clang-format on

}  // namespace

namespace engine::web {

std::vector<std::string> LocalStorageShelf::Keys() const {
    char* list = hb_storage_keys();
    auto parsed = nlohmann::json::parse(list, nullptr, /*allow_exceptions=*/false);
    std::free(list);
    std::vector<std::string> keys;
    if (parsed.is_array())
        for (const auto& key : parsed)
            if (key.is_string()) keys.push_back(key.get<std::string>());
    return keys;
}

std::optional<std::string> LocalStorageShelf::Get(const std::string& key) const {
    char* value = hb_storage_get(key.c_str());
    if (!value) return std::nullopt;
    std::string text(value);
    std::free(value);
    return text;
}

bool LocalStorageShelf::Set(const std::string& key, const std::string& value) {
    return hb_storage_set(key.c_str(), value.c_str()) != 0;
}

void LocalStorageShelf::Remove(const std::string& key) {
    hb_storage_remove(key.c_str());
}

}  // namespace engine::web
