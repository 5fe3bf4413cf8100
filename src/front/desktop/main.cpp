// The desktop game: a GLFW window, the GLES2 renderer, OpenAL sound and the
// SQLite saved game around the engine. `--headless` runs the automation
// protocol instead, without a window.
#include "backends/posix/StopSignals.h"
#include "front/desktop/GameLoop.h"
#include "front/desktop/Options.h"
#include "front/desktop/Startup.h"
#include "front/headless/RunHeadless.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace roadside;

int runHeadlessWithout(int argc, char** argv, const char* flag) {
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i)
        if (std::string(argv[i]) != flag) args.push_back(argv[i]);
    args.push_back(nullptr);
    return runHeadless(static_cast<int>(args.size()) - 1, args.data());
}

} // namespace

int main(int argc, char** argv) {
    desktop::Options opt;
    bool help = false;
    if (auto e = desktop::parseOptions(argc, argv, opt, help); !e.empty()) {
        std::fprintf(stderr, "roadside: %s\n%s\n", e.c_str(), desktop::usage());
        return 2;
    }
    if (help) {
        std::fputs(desktop::usage(), stdout);
        return 0;
    }
    if (opt.headless) return runHeadlessWithout(argc, argv, "--headless");

    // From here SIGTERM and SIGINT end the game through its loop, saved.
    StopSignals::install();
    desktop::DesktopGame game;
    if (auto e = desktop::startGame(opt, game); !e.empty()) {
        std::fprintf(stderr, "roadside: %s\n", e.c_str());
        return 1;
    }
    return desktop::runGameLoop(opt, game);
}
