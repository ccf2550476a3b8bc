/*
 * Exercises a console that keeps named integer properties and runnable actions in one ordered
 * list. Each test builds its own console, registers lambdas over local variables, then checks the
 * return values and those variables to see which lambda ran. Properties answer Get and Set,
 * actions answer Run, and typed text is parsed before it can reach a setter.
 */
#include "engine/DebugConsole.hpp"

#include <gtest/gtest.h>

using engine::DebugConsole;

TEST(DebugConsole, PropertiesAndActionsByNameInRegistrationOrder) {
    DebugConsole console;
    int coins = 120;
    int restarts = 0;
    console.AddProperty(
        "Coins", [&] { return coins; }, [&](int v) { coins = v; });
    console.AddAction("Restart", [&] { ++restarts; });
    console.AddProperty(
        "ReadOnly", [] { return 4; }, nullptr);

    EXPECT_EQ(console.Get("Coins"), 120);
    EXPECT_TRUE(console.Set("Coins", 500));
    EXPECT_EQ(coins, 500);
    EXPECT_TRUE(console.Run("Restart"));
    EXPECT_EQ(restarts, 1);

    // Wrong kind, unknown name, read-only: refused without side effects.
    EXPECT_FALSE(console.Run("Coins"));
    EXPECT_FALSE(console.Set("Restart", 1));
    // An action has no value, so the result is an empty optional rather than 0, which a property
    // could really hold.
    EXPECT_EQ(console.Get("Restart"), std::nullopt);
    EXPECT_FALSE(console.Run("Nope"));
    EXPECT_FALSE(console.Set("ReadOnly", 1));
    EXPECT_EQ(console.Get("ReadOnly"), 4);

    std::vector<std::string> names;
    for (const auto& e : console.Entries())
        names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Coins", "Restart", "ReadOnly"}));
}

TEST(DebugConsole, ReRegisteringReplacesInPlace) {
    DebugConsole console;
    int hits = 0;
    console.AddAction("A", [] {});
    console.AddAction("B", [] {});
    console.AddAction("A", [&] { hits = 7; });
    ASSERT_EQ(console.Entries().size(), 2u);
    EXPECT_EQ(console.Entries()[0].name, "A");
    console.Run("A");
    EXPECT_EQ(hits, 7);
}

TEST(DebugConsole, ActionThatRegistersMoreEntriesIsSafe) {
    DebugConsole console;
    // The list grows while "Grow" is still executing, so the callable must stay alive even if its
    // entry moves. The total is 1 + 64 = 65 entries.
    console.AddAction("Grow", [&] {
        for (int i = 0; i < 64; ++i)
            console.AddAction("extra" + std::to_string(i), [] {});
    });
    EXPECT_TRUE(console.Run("Grow"));
    EXPECT_EQ(console.Entries().size(), 65u);
}

TEST(DebugConsole, TypedTextIsParsedStrictly) {
    DebugConsole console;
    int level = 0;
    console.AddProperty(
        "LevelNo", [&] { return level; }, [&](int v) { level = v; });
    EXPECT_TRUE(console.SetFromText("LevelNo", " 12 "));
    EXPECT_EQ(level, 12);
    EXPECT_TRUE(console.SetFromText("LevelNo", "-3"));
    EXPECT_TRUE(console.SetFromText("LevelNo", "+4"));
    EXPECT_EQ(level, 4);
    // Eleven nines overflow an int and "+-1" has two signs. The level staying at 4 shows that
    // refused text never reaches the setter.
    for (const char* bad : {"", "abc", "12abc", "1.5", "99999999999", "+-1", "0x10"})
        EXPECT_FALSE(console.SetFromText("LevelNo", bad)) << bad;
    EXPECT_EQ(level, 4);
}
