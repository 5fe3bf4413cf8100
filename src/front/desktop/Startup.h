#pragma once
// The desktop game's start-up: the GL side starts on threads of its own
// (GlStart.h) while this thread opens the stores and the window, installs
// the outside services, loads the scene and opens the sound; then the
// context moves into the window. DesktopGame holds what the game runs on,
// built in the order of its members and torn down in reverse.
#include "backends/online/OnlineServices.h"
#include "backends/openal/AudioOut.h"
#include "backends/posix/SystemLinkOpener.h"
#include "front/desktop/EglContext.h"
#include "front/desktop/GlStart.h"
#include "front/desktop/Options.h"
#include "front/desktop/Window.h"
#include "game/services/LocalServices.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "render/View.h"

#include <chrono>
#include <future>
#include <memory>
#include <string>

namespace roadside::desktop {

// Milliseconds since the process started, for --stats.
class StartClock {
  public:
    double operator()() const {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - startedAt_)
            .count();
    }

  private:
    std::chrono::steady_clock::time_point startedAt_ = std::chrono::steady_clock::now();
};

// When each step of the start ended, in StartClock milliseconds.
struct StartTimes {
    double window = 0, scene = 0, audio = 0, ready = 0, gl = 0;
    GlStart threads; // the GL threads' own steps
};

struct DesktopGame {
    StartClock since;
    render::View view;
    std::string atlasDir; // where the view's atlas came from (read again after a lost context)
    Log assetLog;
    std::unique_ptr<EglContext> egl;
    std::future<GlStart> glStart;
    Window window;
    std::unique_ptr<PreferenceStore> store;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<PreferenceStore> servicesStore;
    std::unique_ptr<LocalServices> services;
    std::unique_ptr<online::OnlineServices> onlineServices; // instead of services, with a server
    SystemLinkOpener links;
    openal::AudioOut audio;
    StartTimes times;
};

// Starts the game as the options say. Returns "" or why it cannot run.
std::string startGame(const Options& opt, DesktopGame& game);

// The --stats line of the start, printed once the first frame is done.
void printStartTimes(const StartTimes& t, double firstFrameMs);

} // namespace roadside::desktop
