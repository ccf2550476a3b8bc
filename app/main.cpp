/*
 * Runs the game unless ParseOptions already yields an exit code.
 */
#include "app/Options.hpp"
#include "app/Run.hpp"

int main(int argc, char** argv) {
    Options options;
    if (auto code = ParseOptions(argc, argv, options)) return *code;
    return Run(options);
}
