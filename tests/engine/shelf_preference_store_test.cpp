/*
 * Tests a preference store that keeps typed values as tagged text on a key-value shelf, under a
 * prefix of its own. A store reads its prefixed entries when it opens, answers reads from memory
 * and writes changes through to the shelf. Opening a second store on the same shelf therefore
 * stands for restarting the game. The shelf here is a map whose contents the tests plant and
 * inspect directly.
 */
#include "engine/ShelfPreferenceStore.hpp"

#include <gtest/gtest.h>

#include <map>

using engine::ShelfPreferenceStore;

namespace {

// localStorage as the store sees it, with a switch to refuse writes like a full quota.
class MapShelf final : public engine::TextShelf {
  public:
    std::vector<std::string> Keys() const override {
        std::vector<std::string> keys;
        for (const auto& [k, v] : entries)
            keys.push_back(k);
        return keys;
    }
    std::optional<std::string> Get(const std::string& key) const override {
        auto it = entries.find(key);
        return it == entries.end() ? std::nullopt : std::optional(it->second);
    }
    bool Set(const std::string& key, const std::string& value) override {
        // A refused write leaves the old entry, if there is one, untouched.
        if (full) return false;
        entries[key] = value;
        return true;
    }
    // Works on a full shelf too, and erasing an absent key does nothing.
    void Remove(const std::string& key) override { entries.erase(key); }

    std::map<std::string, std::string> entries;
    bool full = false;
};

TEST(ShelfPreferenceStore, ValuesSurviveReopeningWithTheirKinds) {
    MapShelf shelf;
    {
        // The inner scope ends this store before the next one opens, so the values read later can
        // only come from the shelf.
        ShelfPreferenceStore store(shelf, "hb.");
        store.SetInt("LevelNo", 7);
        // Written as a subtraction because 2147483648 does not fit an int, so the lowest int has
        // no direct literal.
        store.SetInt("Coins", -2147483647 - 1);
        // Contains a colon, the character that also separates the kind tag from the value, and a
        // line break; both must survive.
        store.SetString("Name", "a\nb:c");
        store.SetString("Empty", "");
        store.SetInt("Gone", 1);
        store.DeleteKey("Gone");
    }
    shelf.entries["other.app"] = "i:oops";  // not ours: left alone
    ShelfPreferenceStore store(shelf, "hb.");
    EXPECT_EQ(store.GetInt("LevelNo"), 7);
    EXPECT_EQ(store.GetInt("Coins"), -2147483647 - 1);
    EXPECT_EQ(store.GetString("Name"), "a\nb:c");
    EXPECT_TRUE(store.HasKey("Empty"));
    EXPECT_FALSE(store.HasKey("Gone"));
    EXPECT_EQ(store.GetInt("Name", 5), 5);  // a string read as a number is the default
    EXPECT_EQ(store.GetString("LevelNo", "d"), "d");
    EXPECT_TRUE(store.SetAside().empty());
    EXPECT_EQ(shelf.entries["other.app"], "i:oops");
    store.DeleteAll();
    // What remains is the entry of the other application, which lacks the "hb." prefix.
    EXPECT_EQ(shelf.entries.size(), 1u);
}

TEST(ShelfPreferenceStore, UnreadableValuesAreSetAsideAndDefaultsApply) {
    MapShelf shelf;
    // Only "hb.Ok" is readable. The others have trailing letters, a number too large for an int,
    // no kind tag, or a tag with nothing after it.
    shelf.entries = {{"hb.LevelNo", "i:12x"}, {"hb.Coins", "i:99999999999"},
                     {"hb.Sound", "garbage"}, {"hb.Empty", ""},
                     {"hb.Blank", "i:"},      {"hb.Ok", "i:3"}};
    ShelfPreferenceStore store(shelf, "hb.");
    EXPECT_EQ(store.GetInt("LevelNo", 1), 1);
    EXPECT_EQ(store.GetInt("Coins", 0), 0);
    EXPECT_FALSE(store.HasKey("Sound"));
    EXPECT_EQ(store.GetInt("Ok"), 3);
    EXPECT_EQ(store.SetAside().size(), 5u);
    // The raw text moves to a "corrupt:" key under the same prefix and the original key is
    // removed, so nothing is lost.
    EXPECT_EQ(shelf.entries["hb.corrupt:LevelNo"], "i:12x");
    EXPECT_EQ(shelf.entries["hb.corrupt:Sound"], "garbage");
    EXPECT_EQ(shelf.entries.count("hb.LevelNo"), 0u);
    // The next start reads only what the game writes again, and the set-aside copies never come back.
    store.SetInt("LevelNo", 4);
    // The five copies still carry the "hb." prefix, so opening must recognise and skip them, or
    // they would be set aside again on each start.
    ShelfPreferenceStore again(shelf, "hb.");
    EXPECT_EQ(again.GetInt("LevelNo"), 4);
    EXPECT_TRUE(again.SetAside().empty());
    EXPECT_FALSE(again.HasKey("corrupt:LevelNo"));
}

TEST(ShelfPreferenceStore, RefusedWriteIsRetriedWithTheNextOne) {
    MapShelf shelf;
    ShelfPreferenceStore store(shelf, "hb.");
    shelf.full = true;
    store.SetInt("LevelNo", 9);
    // Memory already holds the new value although the shelf refused it, so the running game sees
    // its own write.
    EXPECT_EQ(store.GetInt("LevelNo"), 9);
    EXPECT_FALSE(store.IsPersisted());
    shelf.full = false;
    // One accepted write also delivers the pending LevelNo, and only then does the store count as
    // persisted.
    store.SetInt("Coins", 5);
    EXPECT_TRUE(store.IsPersisted());
    EXPECT_EQ(shelf.entries["hb.LevelNo"], "i:9");
    EXPECT_EQ(shelf.entries["hb.Coins"], "i:5");
}

}  // namespace
