/*
 * Checks which addresses UrlOpener::Open accepts and how it hands them on. The fixture replaces
 * the spawner with one that records each argument list and returns a chosen result, so these tests
 * start no browser. An accepted address must give exactly one recorded call, and a refused one
 * none and a single line on stderr. The last test calls Spawn directly and does start a process.
 */
#include "engine/UrlOpener.hpp"

#include <gtest/gtest.h>

using engine::UrlOpener;

namespace {

class UrlOpenerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        UrlOpener::SetSpawner([this](const std::vector<std::string>& argv) {
            calls.push_back(argv);
            return spawnSucceeds;
        });
    }
    // The spawner captures this fixture by pointer and stays installed in UrlOpener, so it must be
    // replaced before the fixture is destroyed.
    void TearDown() override { UrlOpener::SetSpawner({}); }

    std::vector<std::vector<std::string>> calls;
    bool spawnSucceeds = true;
};

struct UrlCase {
    const char* url;
    bool allowed;
};

class UrlOpenerCases : public UrlOpenerTest, public ::testing::WithParamInterface<UrlCase> {};

}  // namespace

TEST_P(UrlOpenerCases, OnlyWebAddressesReachTheSpawner) {
    const UrlCase& c = GetParam();
    testing::internal::CaptureStderr();
    EXPECT_EQ(UrlOpener::Open(c.url), c.allowed);
    const std::string err = testing::internal::GetCapturedStderr();
    if (c.allowed) {
        ASSERT_EQ(calls.size(), 1u);
        // The address is one argument of its own and arrives unchanged, so characters such as $(
        // and & in the first case have no special meaning.
        EXPECT_EQ(calls[0], (std::vector<std::string>{"xdg-open", c.url}));
        EXPECT_TRUE(err.empty());
    } else {
        EXPECT_TRUE(calls.empty());
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

// The scheme is matched without regard to case and must come first, so a leading space or dash is
// refused. A host must follow the slashes, and spaces, control characters and non-ASCII bytes are
// refused.
INSTANTIATE_TEST_SUITE_P(Addresses, UrlOpenerCases,
                         ::testing::Values(UrlCase{"https://example.org/privacy?x=1&y=$(id)", true},
                                           UrlCase{"HTTP://example.org", true}, UrlCase{"http://a", true},
                                           UrlCase{"file:///etc/passwd", false},
                                           UrlCase{"javascript:alert(1)", false}, UrlCase{"https://", false},
                                           UrlCase{"https:///path", false}, UrlCase{"https://a b", false},
                                           UrlCase{"https://a\nb", false}, UrlCase{"https://a\tb", false},
                                           UrlCase{"https://caf\xc3\xa9.org", false},
                                           UrlCase{" https://a", false}, UrlCase{"-https://a", false},
                                           UrlCase{"", false}));

TEST_F(UrlOpenerTest, EmbeddedNulIsRefusedAndSpawnFailureIsReported) {
    EXPECT_FALSE(UrlOpener::Open(std::string_view("https://a\0b", 11)));
    EXPECT_TRUE(calls.empty());
    spawnSucceeds = false;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(UrlOpener::Open("https://example.org"));
    EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
}

TEST(UrlOpenerSpawn, StartsAProgramWithoutAShellAndFailsForAMissingOne) {
    // `true` ignores its argument; a shell would have run the substitution.
    EXPECT_TRUE(UrlOpener::Spawn({"true", "$(touch /tmp/hueblocks-should-not-exist)"}));
    EXPECT_FALSE(UrlOpener::Spawn({"hueblocks-no-such-program-xyz"}));
    EXPECT_FALSE(UrlOpener::Spawn({}));
}
