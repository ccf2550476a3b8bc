/*
 * Sorts systems by kind and runs each kind in the order of adding. A system of several kinds joins
 * several lists, and a nested Systems joins all four. The lists hold plain pointers, which _owned
 * keeps alive.
 */
#include "ecs/framework/Systems.hpp"

namespace ecs {

ISystem& Systems::Add(std::unique_ptr<ISystem> system) {
    // Taken before the move below, which leaves system null.
    ISystem* raw = system.get();
    if (auto* s = dynamic_cast<IInitializeSystem*>(raw)) _initialize.push_back(s);
    if (auto* s = dynamic_cast<IExecuteSystem*>(raw)) _execute.push_back(s);
    if (auto* s = dynamic_cast<ICleanupSystem*>(raw)) _cleanup.push_back(s);
    if (auto* s = dynamic_cast<ITearDownSystem*>(raw)) _tearDown.push_back(s);
    _order.push_back(raw);
    _owned.push_back(std::move(system));
    return *raw;
}

void Systems::Initialize() {
    for (auto* s : _initialize)
        s->Initialize();
}

void Systems::Execute() {
    for (auto* s : _execute)
        s->Execute();
}

void Systems::Cleanup() {
    for (auto* s : _cleanup)
        s->Cleanup();
}

void Systems::TearDown() {
    for (auto* s : _tearDown)
        s->TearDown();
}

}  // namespace ecs
