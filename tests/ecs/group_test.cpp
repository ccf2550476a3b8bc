/*
 * Checks how matchers select entities and how the groups handed out by a context follow them as
 * components come, change and go. The parameterised suite puts the same question to a matcher and
 * to its group, first with a set of flags on and then with them off again. The fixture tests cover
 * sharing of groups, joining order, single-member lookup, event reports and refused indices.
 * Asking for a group before creating entities exercises the live updates; asking afterwards
 * exercises the initial fill. Entities and groups are compared by address.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EcsWorld.hpp"
#include "ecs/framework/Errors.hpp"

using ecs_testing::GroupLog;
using ecs_testing::WorldTest;
using L = GameComponentsLookup;
using Lines = std::vector<std::string>;

namespace {

class GroupTest : public WorldTest {};

// Maps an index chosen at run time to the flag's own setter. FAIL() returns from the enclosing
// function, so this has to stay void; an index without a case here, such as L::Tile, fails the
// test instead of passing unnoticed.
void SetFlag(GameEntity* e, int index, bool on) {
    switch (index) {
        case L::Empty:
            return e->isEmpty(on);
        case L::Rainbow:
            return e->isRainbow(on);
        case L::Sound:
            return e->isSound(on);
        default:
            FAIL() << "no flag " << index;
    }
}

struct MatchCase {
    const char* name;
    ecs::Matcher matcher;
    std::vector<int> components;
    // The answer expected while every listed component is on. Once they are off, the test asks the
    // matcher again instead.
    bool matches;
};

class MatchingTest : public WorldTest, public ::testing::WithParamInterface<MatchCase> {};

const ecs::Matcher kAllEmptyRainbow = GameMatcher::AllOf({L::Empty, L::Rainbow});
const ecs::Matcher kAnyEmptyRainbow = GameMatcher::AnyOf({L::Empty, L::Rainbow});

}  // namespace

TEST_P(MatchingTest, GroupFollowsTheMatcherAsComponentsComeAndGo) {
    const auto& c = GetParam();
    // Taken before the entity exists, so membership can only come from the component changes that
    // follow.
    auto& group = game().GetGroup(c.matcher);
    auto* e = game().CreateEntity();
    for (int index : c.components)
        SetFlag(e, index, true);
    // For AnyOf(Empty, Rainbow).NoneOf(Sound) with Empty and Sound on, Empty satisfies the first
    // part but Sound rules the entity out, so matcher and group must both say false.
    EXPECT_EQ(c.matcher.Matches(*e), c.matches);
    EXPECT_EQ(group.ContainsEntity(*e), c.matches);
    for (int index : c.components)
        SetFlag(e, index, false);
    EXPECT_EQ(group.ContainsEntity(*e), c.matcher.Matches(*e));
}

// The lambda at the end turns each case's name into the test name, so names must be unique and use
// only characters googletest accepts there, such as letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Matchers, MatchingTest,
    ::testing::Values(
        MatchCase{"AllOfBoth", kAllEmptyRainbow, {L::Empty, L::Rainbow}, true},
        MatchCase{"AllOfWithExtra", kAllEmptyRainbow, {L::Empty, L::Rainbow, L::Sound}, true},
        MatchCase{"AllOfMissingOne", kAllEmptyRainbow, {L::Empty}, false},
        MatchCase{"AnyOfOne", kAnyEmptyRainbow, {L::Rainbow}, true},
        MatchCase{"AnyOfNone", kAnyEmptyRainbow, {L::Sound}, false},
        MatchCase{"AnyOfEmptyEntity", kAnyEmptyRainbow, {}, false},
        MatchCase{"AllOfNoneOfClear", GameMatcher::AllOf({L::Empty}).NoneOf({L::Rainbow}), {L::Empty}, true},
        MatchCase{"AllOfNoneOfHit",
                  GameMatcher::AllOf({L::Empty}).NoneOf({L::Rainbow}),
                  {L::Empty, L::Rainbow},
                  false},
        MatchCase{"AnyOfNoneOfHit", kAnyEmptyRainbow.NoneOf({L::Sound}), {L::Empty, L::Sound}, false},
        MatchCase{"AnyOfNoneOfClear", kAnyEmptyRainbow.NoneOf({L::Sound}), {L::Rainbow}, true},
        // Matchers built from matchers merge every index of their parts into the new set.
        MatchCase{"AllOfMatchersMerged",
                  GameMatcher::AllOf({GameMatcher::Empty(), kAnyEmptyRainbow}),
                  {L::Empty},
                  false},
        MatchCase{"AllOfMatchersAll",
                  GameMatcher::AllOf({GameMatcher::Empty(), kAnyEmptyRainbow}),
                  {L::Empty, L::Rainbow},
                  true},
        MatchCase{"AnyOfMatchers",
                  GameMatcher::AnyOf({GameMatcher::Empty(), GameMatcher::Sound()}),
                  {L::Sound},
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GroupTest, EqualMatchersShareOneGroup) {
    auto& cached = game().GetGroup(GameMatcher::Tile());
    EXPECT_EQ(&GameMatcher::Tile(), &GameMatcher::Tile());  // one matcher per component
    EXPECT_EQ(&game().GetGroup(GameMatcher::AllOf({L::Tile})), &cached);
    EXPECT_EQ(&game().GetGroup(ecs::Matcher::AllOf({L::Tile})), &cached);  // names are for display only
    // Neither the order of the indices nor the way the matcher was put together may matter: both
    // calls name Position and Tile, and both must reach the same group.
    EXPECT_EQ(&game().GetGroup(GameMatcher::AllOf({L::Position, L::Tile})),
              &game().GetGroup(GameMatcher::AllOf({GameMatcher::Tile(), GameMatcher::Position()})));
    EXPECT_NE(&game().GetGroup(GameMatcher::AllOf({L::Tile}).NoneOf({L::Empty})), &cached);
    // With a single index, AnyOf accepts the same entities as AllOf, yet the two count as
    // different matchers and get separate groups.
    EXPECT_NE(&game().GetGroup(GameMatcher::AnyOf({L::Tile})), &cached);
    // Given as Tile, Empty but printed as Empty, Tile: the text does not depend on the order the
    // caller used.
    EXPECT_EQ(GameMatcher::AllOf({L::Tile, L::Empty}).NoneOf({L::Rainbow}).ToString(),
              "AllOf(Empty, Tile).NoneOf(Rainbow)");
}

TEST_F(GroupTest, NewGroupHoldsTheEntitiesThatAlreadyMatch) {
    auto* a = game().CreateEntity();
    a->isSound(true);
    game().CreateEntity()->isRainbow(true);
    auto* c = game().CreateEntity();
    c->isSound(true);
    std::vector<GameEntity*> members;
    // The first request for this group comes after the flags were set, so it has to be filled from
    // existing entities, leaving out the Rainbow one created between the two matches.
    game().GetGroup(GameMatcher::Sound()).GetEntities(members);
    EXPECT_EQ(members, (std::vector<GameEntity*>{a, c}));
}

TEST_F(GroupTest, GetEntitiesRefillsTheCallersBufferSoMembersCanChangeDuringTheWalk) {
    auto& group = game().GetGroup(GameMatcher::Empty());
    std::vector<GameEntity*> created;
    for (int i = 0; i < 4; ++i) {
        created.push_back(game().CreateEntity());
        created.back()->isEmpty(true);
    }
    std::vector<GameEntity*> buffer{created[3], nullptr};  // stale contents must go
    int walked = 0;
    // The walk goes over the filled buffer, not the group's own list. Each isEmpty(false) takes a
    // member out of the group, which would otherwise disturb the iteration.
    for (auto* e : group.GetEntities(buffer)) {
        e->isEmpty(false);
        ++walked;
    }
    EXPECT_EQ(walked, 4);
    EXPECT_EQ(buffer, created);  // the order they joined
    EXPECT_EQ(group.count(), 0);
}

TEST_F(GroupTest, GetSingleEntityGivesNothingTheOneMemberOrAnError) {
    auto& group = game().GetGroup(GameMatcher::Rainbow());
    EXPECT_EQ(group.GetSingleEntity(), nullptr);
    auto* e = game().CreateEntity();
    e->isRainbow(true);
    EXPECT_EQ(group.GetSingleEntity(), e);
    auto* second = game().CreateEntity();
    second->isRainbow(true);
    // With two members there is no single answer, so the call throws rather than picking one.
    EXPECT_THROW(group.GetSingleEntity(), ecs::EcsException);
    // The first leaving empties its slot; the one left is still the single member, not an error or nothing.
    e->isRainbow(false);
    EXPECT_EQ(group.GetSingleEntity(), second);
}

TEST_F(GroupTest, ReplacingAComponentOutsideTheMatcherIsNotReported) {
    auto& group = game().GetGroup(GameMatcher::AllOf({L::Tile}).NoneOf({L::BlockColor}));
    GroupLog log(group, ecs::GroupEvent::AddedOrRemoved, true);
    auto* tile = game().CreateEntity();
    tile->AddTile({0, 0});
    // The matcher does not name Position, so neither this call nor the next may add a line to the
    // log.
    tile->ReplacePosition({1, 1, 1});
    tile->ReplacePosition({2, 2, 2});
    tile->AddBlockColor({1, 0, 0});  // a none-of component arrives: the entity leaves
    // The entity left the group when BlockColor arrived, so replacing that component now goes
    // unreported.
    tile->ReplaceBlockColor({0, 1, 0});
    EXPECT_EQ(log.lines, (Lines{"added Entity_0 Tile", "removed Entity_0 BlockColor"}));
}

// Members that leave leave gaps that the next read closes: the order stays the joining order through any
// mix of leaving, rejoining and reading, whatever the group's size.
TEST_F(GroupTest, MembersStayInJoiningOrderThroughChurn) {
    auto& group = game().GetGroup(GameMatcher::AllOf({L::Tile}));
    // The reference model: a plain list kept in joining order by erase and push_back, which the
    // group has to equal at every check.
    std::vector<GameEntity*> expected;
    std::vector<GameEntity*> all;
    for (int i = 0; i < 40; ++i) {
        auto* e = game().CreateEntity();
        e->AddTile({i, 0});
        all.push_back(e);
        expected.push_back(e);
    }
    auto check = [&](const char* when) {
        // A failed ASSERT inside a lambda leaves only the lambda, so the test body carries on with
        // its next step.
        ASSERT_EQ(group.count(), int(expected.size())) << when;
        // entities() is compared as base-class pointers, hence the converted copy of the expected
        // list.
        EXPECT_EQ(std::vector<ecs::Entity*>(expected.begin(), expected.end()), group.entities()) << when;
        for (auto* e : all)
            EXPECT_EQ(group.ContainsEntity(*e),
                      std::find(expected.begin(), expected.end(), e) != expected.end())
                << when;
    };
    // Leave from the front, the middle and the end, without a read in between.
    for (int i : {0, 17, 39, 5, 6, 20}) {
        all[std::size_t(i)]->RemoveTile();
        expected.erase(std::find(expected.begin(), expected.end(), all[std::size_t(i)]));
    }
    // count() has to be right before anything reads the member list: 40 joined and 6 left, so 34.
    EXPECT_EQ(group.count(), int(expected.size()));
    check("after leaving");
    // Rejoining puts a member last; many leave and rejoin without reads, so gaps are closed as the list
    // fills.
    for (int round = 0; round < 200; ++round) {
        // The list is back at 34 entries each round, so round 5 picks slot 35 % 34 = 1. As 7 and
        // 34 share no factor, 34 rounds in a row reach every slot.
        GameEntity* e = expected[std::size_t(round * 7) % expected.size()];
        e->RemoveTile();
        e->AddTile({round, 1});
        expected.erase(std::find(expected.begin(), expected.end(), e));
        expected.push_back(e);
    }
    check("after churn");
    std::vector<GameEntity*> copy;
    EXPECT_EQ(std::vector<GameEntity*>(expected), group.GetEntities(copy));
    // Destroying must take the entity out of the group without a RemoveTile call. It is still
    // listed in `all`, so the last check also expects ContainsEntity to deny it.
    expected.back()->Destroy();
    expected.pop_back();
    check("after destroying the newest");
}

TEST_F(GroupTest, MatchersRefuseIndicesTheyCannotHold) {
    // kMaxComponents is itself refused, so it is a count and not the highest usable index.
    EXPECT_THROW(ecs::Matcher::AllOf({ecs::ComponentMask::kMaxComponents}), ecs::EcsException);
    EXPECT_THROW(ecs::Matcher::AnyOf({-1}), ecs::EcsException);
    // A matcher naming a component the context does not have gets no group (and leaves none behind).
    EXPECT_THROW(game().GetGroup(ecs::Matcher::AllOf({L::TotalComponents})), ecs::EcsException);
    // Asked a second time on purpose: if the first refusal had left a group behind, this call
    // could find it and return it instead of throwing.
    EXPECT_THROW(game().GetGroup(ecs::Matcher::AllOf({L::TotalComponents})), ecs::EcsException);
}
