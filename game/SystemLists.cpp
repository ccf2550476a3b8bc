/*
 * Turns each schedule table into a list of live systems, made in table order at construction.
 */
#include "game/SystemLists.hpp"

#include "game/Schedule.hpp"

namespace {

// Each new system is handed over to the list; systems added first run first.
void Fill(ecs::Systems& list, const std::vector<ScheduleEntry>& schedule, Contexts& contexts) {
    for (const auto& entry : schedule)
        list.Add(entry.create(contexts));
}

}  // namespace

UpdateSystems::UpdateSystems(Contexts& contexts) : Feature("Update Systems") {
    Fill(*this, UpdateSchedule(), contexts);
}

FixUpdateSystems::FixUpdateSystems(Contexts& contexts) : Feature("Fix Update Systems") {
    Fill(*this, FixUpdateSchedule(), contexts);
}

LateUpdateSystems::LateUpdateSystems(Contexts& contexts) : Feature("Late Update Systems") {
    Fill(*this, LateUpdateSchedule(), contexts);
}
