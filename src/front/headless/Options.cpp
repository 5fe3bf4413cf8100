/*
 * Turns the headless command line into Options with CLI11, then checks what CLI11 was not told to
 * check. Option values go straight into the result or into locals that are copied once parsing
 * succeeds, so after an error the result may be partly filled. Problems come back as text; nothing
 * is printed here.
 */
#include "front/headless/Options.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>

namespace roadside::headless {
namespace {

std::string parseScreen(const std::string& text, Vec2& out) {
    unsigned w = 0, h = 0;
    char tail = 0;
    // The trailing %c catches leftovers: "1080x1920" converts 2 fields, "1080x1920px" converts 3
    // and is refused.
    if (std::sscanf(text.c_str(), "%ux%u%c", &w, &h, &tail) != 2 || w == 0 || h == 0 || w > 100000 ||
        h > 100000)
        return "--screen: expected WxH in pixels, e.g. 1080x1920, not '" + text + "'";
    out = {static_cast<float>(w), static_cast<float>(h)};
    return "";
}

} // namespace

std::string parseOptions(int argc, const char* const* argv, Options& out, std::string& help) {
    CLI::App app{"Roadside without a window: one JSON request per line on standard input, one JSON reply per "
                 "line on standard output.",
                 "roadside"};
    // Neither value is read after parsing: --headless is declared so that CLI11 accepts it,
    // --memory-store so that it can exclude --store.
    bool headless = false, memory = false;
    std::string screen;
    app.add_flag("--headless", headless, "Run without a window, driven by the automation protocol");
    app.add_option("--seed", out.seed, "Seed of the game's random generator (default 1)")
        ->check(CLI::Validator(
            [](std::string& v) {
                // A CLI11 check returns an empty string to accept. Digits only, so "-1" and "1.5"
                // are refused.
                return !v.empty() && v.find_first_not_of("0123456789") == std::string::npos
                           ? std::string()
                           : "expected a whole number, 0 or more";
            },
            "N"));
    auto* store =
        app.add_option("--store", out.storePath, "Open (or create) the saved game in this SQLite file");
    auto* mem = app.add_flag("--memory-store", memory, "Start from an empty in-memory store (the default)");
    store->excludes(mem);
    app.add_option("--screen", screen, "Screen size in pixels, WxH (default 1080x1920)");
    std::int64_t now = 0;
    auto* nowOpt = app.add_option("--now", now,
                                  "Wall clock at the start, whole seconds since 1970 UTC (default the "
                                  "system's); it moves with the game clock")
                       ->check(CLI::Range(std::int64_t{0}, std::int64_t{253402300799}));
    app.add_option("--fps", out.fps, "Frames per second of game clock (default 60)");
    app.add_option("--scene", out.scenePath, "Scene file (default the game's first scene)");
    std::string services;
    auto* servicesOpt = app.add_option("--services", services,
                                       "Play online with this roadside-server (kept as a setting), or local");
    app.add_option("--services-timeout", out.servicesTimeout,
                   "Seconds one request to the server may take (default 8)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // CallForHelp derives from ParseError, so it must be caught first or --help would come
        // back as an error.
        help = app.help();
        return "";
    } catch (const CLI::ParseError& e) {
        return e.what();
    }
    // Copied only when given, so that leaving the option out stays distinct from any value;
    // runHeadless() fills in the system's time when now is unset.
    if (servicesOpt->count()) out.services = services;
    if (nowOpt->count()) out.now = now;
    // NaN would pass both range comparisons, so isfinite() has to turn it away, here and for
    // --fps.
    if (!std::isfinite(out.servicesTimeout) || out.servicesTimeout <= 0 || out.servicesTimeout > 600)
        return "--services-timeout: expected a number of seconds above 0";
    if (!std::isfinite(out.fps) || out.fps <= 0 || out.fps > 100000)
        return "--fps: expected a number of frames per second above 0";
    if (!screen.empty())
        if (auto e = parseScreen(screen, out.screen); !e.empty()) return e;
    // openStore() takes an empty path to mean the in-memory store, so an explicit empty name is
    // refused instead of running unsaved.
    if (store->count() && out.storePath.empty()) return "--store: expected a file name";
    return "";
}

} // namespace roadside::headless
