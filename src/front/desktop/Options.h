#pragma once
// The desktop game's command line.
#include <optional>
#include <string>
#include <vector>

namespace roadside::desktop {

struct Options {
    bool headless = false;                  // --headless: the automation protocol, no window
    std::string screenshot;                 // --screenshot FILE: write a PNG and exit
    float after = 0;                        // --after SECONDS: of game clock before the screenshot
    int frames = 1;                         // --frames N: at least N frames before the screenshot
    int width = 540, height = 960;          // --screen WxH: window size in screen coordinates
    bool memoryStore = false;               // --memory-store: play without touching the saved game
    std::optional<unsigned long long> seed; // --seed S
    bool show = false;                      // --show: keep the window visible while taking a screenshot
    bool realtime = false;                  // --realtime: a screenshot run keeps the wall clock (audio tests)
    bool muted = false;                     // --mute: no audio device
    std::optional<std::string> services;    // --services URL|local: the game-services server (kept)
    std::string scene;                      // --scene FILE
    std::vector<std::string>
        skip;          // --skip A,text:B: do not draw objects or sprites named A*, nor the text of B* (tests)
    std::string atlas; // --atlas DIR (atlas.png + atlas.json)
    // --set PATH.position=[x,y,z] or PATH#Class.field=JSON, after the scene loads.
    std::vector<std::pair<std::string, std::string>> sets;
    // "PATH#Class.Operation": registered operations called after the sets.
    std::vector<std::string> calls;
    // --tap X,Y@SECONDS (pixels from the top left) or --tap PATH@SECONDS (the
    // middle of where that object is drawn): a click at that game time.
    struct Tap {
        std::string target;
        float at = 0;
    };
    std::vector<Tap> taps;
    bool stats = false; // --stats: print draw calls and frame times at exit
    std::string layout; // --layout FILE: with --screenshot, where each object was drawn (JSON)
    // --lose-context-at SECONDS: the GL context is thrown away at that game
    // time, as a GPU reset does, and made again (tests of the recovery).
    std::optional<float> loseContextAt;
};

// Parses argv; returns "" or a message for the user. `help` is set for -h.
std::string parseOptions(int argc, char** argv, Options& out, bool& help);
const char* usage();

} // namespace roadside::desktop
