#include "app/Run.hpp"

#include <cstdio>

#include "game/Schedule.hpp"

int Run(const Options& options) {
    if (options.printSchedule) {
        std::fputs(DescribeSchedule().c_str(), stdout);
        return 0;
    }
    std::fputs("hueblocks: no window backend yet; running headless.\n", stderr);
    return 0;
}
