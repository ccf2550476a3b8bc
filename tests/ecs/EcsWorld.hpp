#pragma once
// A fresh game world per test, and small observers that write down what the framework reports.

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "ecs/Contexts.hpp"
#include "ecs/framework/Group.hpp"

namespace ecs_testing {

// Each test starts from new contexts and ends by tearing them down, so leaks and stale owners show.
class WorldTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Contexts::sharedInstance(std::make_unique<Contexts>());
        contexts = &Contexts::sharedInstance();
    }
    void TearDown() override { Contexts::sharedInstance(nullptr); }

    GameContext& game() { return contexts->game; }

    Contexts* contexts = nullptr;
};

// Writes "added E3 Position" style lines for every group report it hears.
class GroupLog final : public ecs::IGroupObserver {
  public:
    explicit GroupLog(ecs::Group& group, ecs::GroupEvent event = ecs::GroupEvent::AddedOrRemoved,
                      bool updates = false)
        : _group(group) {
        _group.AddObserver(this, event);
        if (updates) _group.AddUpdatedObserver(this);
    }
    ~GroupLog() override { _group.RemoveObserver(this); }

    void OnEntityAdded(ecs::Group&, ecs::Entity& e, int index, ecs::IComponent* c) override {
        Write("added", e, index);
        addedComponents.push_back(c);
    }
    void OnEntityRemoved(ecs::Group&, ecs::Entity& e, int index, ecs::IComponent* c) override {
        Write("removed", e, index);
        removedComponents.push_back(c);
    }
    void OnEntityUpdated(ecs::Group&, ecs::Entity& e, int index, ecs::IComponent*,
                         ecs::IComponent*) override {
        Write("updated", e, index);
    }

    std::vector<std::string> lines;
    std::vector<ecs::IComponent*> addedComponents;
    std::vector<ecs::IComponent*> removedComponents;

  private:
    void Write(const char* what, ecs::Entity& e, int index) {
        lines.push_back(std::string(what) + " " + e.ToString() + " " + e.GetContext().ComponentName(index));
    }
    ecs::Group& _group;
};

// Stand-ins for engine colliders: only their addresses are used as keys, never the objects.
inline engine::BoxCollider* FakeCollider(int n) {
    alignas(16) static std::byte storage[16 * 64];
    return reinterpret_cast<engine::BoxCollider*>(&storage[std::size_t(n) * 16]);
}

}  // namespace ecs_testing
