#pragma once
// The explosion rule of one row or column, over any view of its cells, so the explosion system and the
// autoplayer's board copy collect the same runs.

#include <vector>

#include "core/Types.hpp"
#include "systems/Extentions.hpp"

// What the line rule reads of one cell.
struct LineCell {
    bool cube = false;
    bool rainbow = false;
    BlockColor color = BlockColor::Black;  // of a coloured cube

    static LineCell Of(bool cube, Int3 composition, bool rainbow) {
        LineCell cell;
        cell.cube = cube;
        cell.rainbow = cube && rainbow;
        if (cube && !rainbow) cell.color = Extentions::ConvertVector3IntToBlockColor(composition);
        return cell;
    }
};

// Walks cells 0..length-1 (`cellAt(i)` gives a LineCell) and calls `collect(i)` for every cell of a
// straight run of three or more, in collection order; a cell may be reported twice. `run` is scratch.
template <class CellAt, class Collect>
void ScanLine(int length, CellAt&& cellAt, std::vector<int>& run, Collect&& collect) {
    auto flush = [&] {
        if (run.size() >= 3) {
            for (int i : run)
                collect(i);
        }
        run.clear();
    };
    run.clear();
    bool open = false;
    BlockColor runColor = BlockColor::Black;
    for (int i = 0; i < length; ++i) {
        const LineCell cell = cellAt(i);
        if (!cell.cube) {
            flush();
            open = false;
            continue;
        }
        if (cell.rainbow) {
            run.push_back(i);
            continue;
        }
        if (!open) {
            runColor = cell.color;
            run.push_back(i);
            open = true;
        } else if (runColor != BlockColor::Black && cell.color == runColor) {
            run.push_back(i);
        } else {
            flush();
            // Rainbow cubes right before a colour break also belong to the run that starts here.
            for (int j = i - 1; j >= 0; --j) {
                const LineCell previous = cellAt(j);
                if (!previous.cube || !previous.rainbow) break;
                run.push_back(j);
            }
            runColor = cell.color;
            run.push_back(i);
            open = true;
        }
    }
    flush();
}
