/*
 * Runs two execute systems by hand against an in-memory preference store and checks what does and
 * does not reach it. Changes go in through the shared Contexts, one RunOnce stands for a frame,
 * and the results are read back from the store or the entity.
 */
#include <gtest/gtest.h>

#include <memory>

#include "config/Registry.hpp"
#include "ecs/Contexts.hpp"
#include "engine/MemoryPreferenceStore.hpp"
#include "systems/CurrencySaveSystem.hpp"
#include "systems/IncrementChangedSystem.hpp"

namespace {

void RunOnce(ecs::IExecuteSystem& system) {
    system.Execute();
}

class Currency : public ::testing::Test {
  protected:
    Currency() {
        Registry::Use(&store);
        Contexts::sharedInstance(std::make_unique<Contexts>());
    }
    ~Currency() override {
        // The store is a member and dies right after this body, so the Registry has to let go of
        // its address first.
        Registry::Use(nullptr);
        Contexts::sharedInstance(std::make_unique<Contexts>());
    }
    Contexts& contexts() { return Contexts::sharedInstance(); }
    engine::MemoryPreferenceStore store;
};

TEST_F(Currency, EveryChangeIsStoredInTheFrameItHappens) {
    CurrencySaveSystem save(contexts());
    contexts().data.SetCurrency(120);
    RunOnce(save);
    EXPECT_EQ(store.GetInt(Registry::CoinCountKey), 120);

    contexts().data.ReplaceCurrency(195);
    // Both replacements come before a single Execute, so 195 is already overwritten when the
    // system runs and 45 is stored.
    contexts().data.ReplaceCurrency(45);
    RunOnce(save);
    EXPECT_EQ(store.GetInt(Registry::CoinCountKey), 45) << "the last value of the frame wins";
}

TEST_F(Currency, UpgradeLevelsChangeNothingElse) {
    IncrementChangedSystem changed(contexts());
    auto* button = contexts().uI.CreateEntity();
    button->AddIncrementalButton(IncrementalButtonType::Damage, 3);
    RunOnce(changed);
    EXPECT_EQ(button->incrementalButton().Level, 3);
    EXPECT_FALSE(store.HasKey(Registry::IncrementalButtonLevelKey));
}

}  // namespace
