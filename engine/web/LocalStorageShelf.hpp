/*
 * Reads and writes go straight to the browser's storage with no copy kept; when storage throws,
 * keys read as absent and Set returns false.
 */
#pragma once
// The page's localStorage as a TextShelf.

#include "engine/ShelfPreferenceStore.hpp"

namespace engine::web {

class LocalStorageShelf final : public TextShelf {
  public:
    std::vector<std::string> Keys() const override;
    std::optional<std::string> Get(const std::string& key) const override;
    bool Set(const std::string& key, const std::string& value) override;
    void Remove(const std::string& key) override;
};

}  // namespace engine::web
