#pragma once
// The desktop game's frames: poll the window, run scripted taps, step the
// engine, follow the sound, draw and swap; with --screenshot, stop once the
// picture is due and write it.
#include "front/desktop/Options.h"

namespace roadside::desktop {

struct DesktopGame;

// Runs until the window closes or the screenshot is written; the process's
// exit code.
int runGameLoop(const Options& opt, DesktopGame& game);

} // namespace roadside::desktop
