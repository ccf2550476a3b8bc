/*
 * Turns the command line into the fields of one Options object. Each flag or option is bound to a
 * field, so the parser writes the values itself while it runs, and a field whose switch is absent
 * keeps the default from the struct. Values that need more than one field or a combination of
 * switches are worked out after parsing: the window size, the choice of the report command and the
 * implied headless mode. Help, version and errors leave early with an exit code, before those last
 * steps.
 */
#include "app/Options.hpp"

#include <CLI/CLI.hpp>
#include <cstdio>

#include "app/Version.hpp"

namespace {

// Also the man page's sections (help2man turns "Name:" lines into headings).
constexpr const char* kHelpFooter = R"(Keys:
  Mouse             drag the block from the main slot onto the board; press buttons
  Arrows, WASD      move the board cursor
  Space, Enter      pick up the main block, then drop it at the cursor; aim an armed booster
  Backspace         put the carried block back
  Tab, X            switch the two offered blocks
  H, B              arm the hammer or the brush (again: put it away)
  Escape            pause menu: resume, restart, settings, quit (Escape again resumes)
  F11               fullscreen on and off
  K                 save a screenshot

Gamepad:
  D-pad, left stick move the board cursor;  A pick up, drop, aim;  B put back, step back
  X                 switch the two offered blocks;  LB, RB hammer, brush;  Start pause menu

Files:
  $XDG_DATA_HOME/hueblocks/prefs.sqlite3
                    progress, coins, settings and the window's size and place
                    (XDG_DATA_HOME defaults to ~/.local/share)
  PICTURES/hueblocks/hueblocks-N.png
                    screenshots, PICTURES being the folder `xdg-user-dir PICTURES` names
                    ($XDG_PICTURES_DIR, else $XDG_CONFIG_HOME/user-dirs.dirs)
  PREFIX/share/hueblocks
                    the game's assets, found from the program's own folder (PREFIX/bin)

Environment:
  HUEBLOCKS_ASSETS  asset folder, as --assets
  XDG_DATA_HOME     where the save file goes
  XDG_PICTURES_DIR  the pictures folder
  XDG_CONFIG_HOME   where user-dirs.dirs is (~/.config)
  DISPLAY, WAYLAND_DISPLAY
                    the display to open; without either the game says so and stops,
                    unless --headless is given

Exit status: 0 done; 1 a script expectation failed; 2 bad arguments, assets, script or no display.)";

}  // namespace

// The parser may have filled some fields before it meets an error, so the caller should use
// `options` only when nothing is returned.
std::optional<int> ParseOptions(int argc, char** argv, Options& options) {
    CLI::App cli{"Hue Blocks: a colour-merge block puzzle"};
    cli.set_version_flag("--version", std::string("hueblocks ") + kHueBlocksVersion);
    cli.add_flag("--headless", options.headless, "Run without a window (virtual clock, scripted input)");
    // Has an effect only on headless runs: MakeBackend reads it together with `headless`. A
    // script, replay or autoplay switches headless on further down, so `--script FILE --render`
    // draws without naming --headless.
    cli.add_flag("--render", options.render, "With --headless: draw every frame offscreen, so shots work");
    cli.add_flag("--dev", options.dev, "Development build: frame-rate readout and debug console");
    // Run answers this before it looks for the asset folder, so it works without one.
    cli.add_flag("--print-schedule", options.printSchedule, "Print the frame's system schedule and exit");
    cli.add_option("--assets", options.assets, "Folder of the game's configuration assets");
    cli.add_option("--save", options.save, "Preference store file (progress, coins, settings)");
    // Sets the seed of a played session only. A replay takes the seed stored in its recording
    // instead, and the report has a --seed of its own below.
    cli.add_option("--seed", options.seed, "Seed of the random generator");
    cli.add_option("--analytics", options.analytics, "Append level events to this JSON-lines file");
    // If several ways of driving the run are given, PlaySession picks one: a replay first, then a
    // script, then the autoplayer.
    cli.add_option("--script", options.script, "Headless: run this automation script ('-' for stdin)");
    cli.add_option("--record", options.record, "Write the seed and every input of the run to this file");
    cli.add_option("--replay", options.replay, "Headless: play a recorded run back");
    cli.add_flag("--autoplay", options.autoplay, "Let the built-in player make the moves");
    // A day at most: the frame count must fit an int.
    cli.add_option("--seconds", options.seconds, "Seconds of game time to run (windowed: until closed)")
        ->check(CLI::Range(0.0, 86400.0));
    // Kept as text while parsing, because one argument fills two fields; an empty string means
    // --size was not given.
    std::string size;
    cli.add_option("--size", size, "WxH: window size (540x960), or with --render the frame (1080x1920)")
        ->check([](const std::string& text) {
            int w = 0, h = 0;
            char x = 0, rest = 0;
            // Exactly three conversions must succeed. "540x960" gives 3; "540" gives 1; "540x960p"
            // gives 4, because `rest` catches the trailing letter.
            if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X') ||
                w < 16 || h < 16 || w > 8192 || h > 8192)
                return std::string("expected WxH with sides 16..8192, e.g. 540x960");
            // For a CLI11 check an empty string means the value is accepted; other text becomes
            // the error message.
            return std::string();
        });

    // Callbacks instead of a bound bool, because the field has a third state: with neither switch
    // it stays unset and MakeBackend falls back to the remembered window.
    auto* full = cli.add_flag_callback(
        "--fullscreen", [&options] { options.fullscreen = true; }, "Start fullscreen");
    cli.add_flag_callback(
           "--windowed", [&options] { options.fullscreen = false; }, "Start in a window")
        ->excludes(full);
    cli.footer(kHelpFooter);

    auto* report = cli.add_subcommand("report", "Play levels with the autoplayer and print a table");
    report->add_option("--levels", options.reportLevels, "Level numbers, 1-based: N or A-B")
        ->capture_default_str();
    report->add_option("--runs", options.reportRuns, "Runs per level")
        ->check(CLI::Range(1, 100000))
        ->capture_default_str();
    // A separate field from the main --seed, so position matters: `report --seed 5` sets the
    // report's seed, while `--seed 5 report` sets one the report does not read.
    report
        ->add_option("--seed", options.reportSeed,
                     "Seed; each run's seed is derived from it, the level and the run")
        ->capture_default_str();
    report->add_option("--jobs", options.reportJobs, "Parallel workers (0: every core)")
        ->check(CLI::NonNegativeNumber);
    report->add_flag("--json", options.reportJson, "Machine-readable output");
    // Bound to the same field as the main --assets, so the folder may be named before or after the
    // word `report`.
    report->add_option("--assets", options.assets, "Folder of the game's configuration assets");
    // How the report starts its own workers; not for players, so kept out of the help.
    report->add_flag("--serve", options.reportServe)->group("");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version requests arrive here too, as CLI11 throws them like errors; exit()
        // prints the fitting text and gives 0 for those two.
        return cli.exit(e);
    }
    options.report = report->parsed();
    if (!size.empty()) std::sscanf(size.c_str(), "%dx%d", &options.width, &options.height);
    if (!size.empty() && options.width == 0)
        std::sscanf(size.c_str(), "%dX%d", &options.width, &options.height);
    // The autoplayer moves the pointer of the headless backend.
    if (options.script || options.replay || options.autoplay) options.headless = true;
    return std::nullopt;
}
