#pragma once
// The frame's schedule as data: which systems run, in which list, in which order.

#include <memory>
#include <string>
#include <vector>

#include "ecs/framework/Systems.hpp"

class Contexts;

struct ScheduleEntry {
    int number;        // position in the full frame schedule, 1-based
    const char* name;  // the system or list class
    const char* kind;  // initialize, execute, reactive, list, list (cleanup)
    const char* role;
    std::unique_ptr<ecs::ISystem> (*create)(Contexts&);
};

// Entries of the per-frame list, in execution order.
const std::vector<ScheduleEntry>& UpdateSchedule();
// Entries of the fixed-step and late lists.
const std::vector<ScheduleEntry>& FixUpdateSchedule();
const std::vector<ScheduleEntry>& LateUpdateSchedule();

// The three schedules as a readable table (for --print-schedule).
std::string DescribeSchedule();
