#include "app/Options.hpp"

#include <CLI/CLI.hpp>

#include "app/Version.hpp"

std::optional<int> ParseOptions(int argc, char** argv, Options& options) {
    CLI::App cli{"Hue Blocks: a colour-merge block puzzle"};
    cli.set_version_flag("--version", std::string("hueblocks ") + kHueBlocksVersion);
    cli.add_flag("--headless", options.headless, "Run without a window");
    cli.add_flag("--print-schedule", options.printSchedule, "Print the frame's system schedule and exit");
    cli.add_option("--assets", options.assets, "Folder of the game's configuration assets");
    cli.add_option("--save", options.save, "Preference store file (progress, coins, settings)");
    cli.add_option("--seed", options.seed, "Seed of the random generator");
    cli.add_option("--seconds", options.seconds, "Headless: seconds of game time to run")
        ->check(CLI::NonNegativeNumber);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    return std::nullopt;
}
