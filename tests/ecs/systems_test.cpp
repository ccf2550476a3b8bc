/*
 * Checks that a feature passes each life-cycle call to those of its members that implement the
 * matching interface, in the order they were added. The small systems here write tagged lines to
 * one shared log, which the test compares and clears after each phase. A nested feature is run at
 * its own place in the outer list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ecs/framework/Systems.hpp"

namespace {

using Log = std::vector<std::string>;

class Everything final : public ecs::IInitializeSystem,
                         public ecs::IExecuteSystem,
                         public ecs::ICleanupSystem {
  public:
    Everything(Log& log, std::string name) : _log(log), _name(std::move(name)) {}
    void Initialize() override { _log.push_back("init " + _name); }
    void Execute() override { _log.push_back("exec " + _name); }
    void Cleanup() override { _log.push_back("clean " + _name); }

  private:
    // A reference, so the log must outlive the system; the test declares it before the feature
    // that holds the systems.
    Log& _log;
    std::string _name;
};

class ExecuteOnly final : public ecs::IExecuteSystem {
  public:
    ExecuteOnly(Log& log, std::string name) : _log(log), _name(std::move(name)) {}
    void Execute() override { _log.push_back("exec " + _name); }

  private:
    Log& _log;
    std::string _name;
};

class InitAndCleanup final : public ecs::IInitializeSystem, public ecs::ICleanupSystem {
  public:
    InitAndCleanup(Log& log, std::string name) : _log(log), _name(std::move(name)) {}
    void Initialize() override { _log.push_back("init " + _name); }
    void Cleanup() override { _log.push_back("clean " + _name); }

  private:
    Log& _log;
    std::string _name;
};

}  // namespace

TEST(Systems, NestedFeatureRunsEachKindOfItsMembersAtItsOwnPosition) {
    Log log;
    ecs::Feature outer("Outer");
    outer.Add<Everything>(log, "a");
    auto& inner = outer.Add<ecs::Feature>("Inner");
    inner.Add<ExecuteOnly>(log, "b");
    inner.Add<InitAndCleanup>(log, "c");
    outer.Add<ExecuteOnly>(log, "d");
    inner.Add<Everything>(log, "e");  // joins the inner list after it was placed: still runs there

    outer.Initialize();
    // b and d implement only Execute, so they are passed over here.
    EXPECT_EQ(log, (Log{"init a", "init c", "init e"}));
    log.clear();
    outer.Execute();
    // e was added after d but runs before it, because inner's place in the outer list comes ahead
    // of d.
    EXPECT_EQ(log, (Log{"exec a", "exec b", "exec e", "exec d"}));
    log.clear();
    outer.Cleanup();
    EXPECT_EQ(log, (Log{"clean a", "clean c", "clean e"}));
    log.clear();
    outer.TearDown();  // nobody here tears down
    EXPECT_TRUE(log.empty());
}
