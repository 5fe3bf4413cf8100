#include "front/desktop/Options.h"

#include <charconv>
#include <cstdio>
#include <cstring>

namespace roadside::desktop {
namespace {

template <class T> bool number(const char* s, T& out) {
    const char* end = s + std::strlen(s);
    auto r = std::from_chars(s, end, out);
    return r.ec == std::errc() && r.ptr == end;
}

bool floatNumber(const char* s, float& out) {
    char* end = nullptr;
    out = std::strtof(s, &end);
    return end && *end == '\0' && end != s && out >= 0;
}

} // namespace

const char* usage() {
    return "usage: roadside [--screenshot FILE [--after SECONDS] [--frames N] [--show] [--realtime]]\n"
           "                [--screen WxH] [--memory-store] [--seed S] [--mute] [--stats]\n"
           "                [--scene FILE] [--atlas DIR] [--layout FILE] [--services URL|local]\n"
           "                [--skip NAME,...] [--set TARGET=VALUE]... [--call TARGET]...\n"
           "                [--tap TARGET@SECONDS]... [--lose-context-at SECONDS]\n"
           "Screenshots run the game clock at 60 frames a second of game time, so\n"
           "--seed S gives the same picture every time.\n"
           "       roadside --headless [protocol options]\n";
}

std::string parseOptions(int argc, char** argv, Options& o, bool& help) {
    help = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char*& v) {
            if (i + 1 >= argc) return false;
            v = argv[++i];
            return true;
        };
        const char* v = nullptr;
        if (a == "--headless") {
            o.headless = true;
            return ""; // the rest belongs to the protocol
        } else if (a == "-h" || a == "--help") {
            help = true;
        } else if (a == "--screenshot") {
            if (!value(v)) return "--screenshot needs a file name";
            o.screenshot = v;
        } else if (a == "--after") {
            if (!value(v) || !floatNumber(v, o.after)) return "--after needs a number of seconds";
        } else if (a == "--frames") {
            if (!value(v) || !number(v, o.frames) || o.frames < 1) return "--frames needs a positive count";
        } else if (a == "--screen") {
            if (!value(v)) return "--screen needs WxH, e.g. 390x844";
            std::string s = v;
            auto x = s.find('x');
            if (x == std::string::npos || !number(s.substr(0, x).c_str(), o.width) ||
                !number(s.substr(x + 1).c_str(), o.height) || o.width < 16 || o.height < 16 ||
                o.width > 8192 || o.height > 8192)
                return "--screen needs WxH between 16 and 8192, e.g. 390x844";
        } else if (a == "--memory-store") {
            o.memoryStore = true;
        } else if (a == "--seed") {
            unsigned long long s = 0;
            if (!value(v) || !number(v, s)) return "--seed needs a whole number";
            o.seed = s;
        } else if (a == "--show") {
            o.show = true;
        } else if (a == "--realtime") {
            o.realtime = true;
        } else if (a == "--mute") {
            o.muted = true;
        } else if (a == "--services") {
            if (!value(v)) return "--services needs a server address (http://HOST:PORT) or local";
            o.services = v;
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--scene") {
            if (!value(v)) return "--scene needs a file";
            o.scene = v;
        } else if (a == "--layout") {
            if (!value(v)) return "--layout needs a file name";
            o.layout = v;
        } else if (a == "--skip") {
            if (!value(v)) return "--skip needs a list of names";
            std::string list = v;
            for (std::size_t start = 0; start <= list.size();) {
                std::size_t comma = list.find(',', start);
                std::string one =
                    list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
                if (!one.empty()) o.skip.push_back(one);
                if (comma == std::string::npos) break;
                start = comma + 1;
            }
        } else if (a == "--set") {
            if (!value(v)) return "--set needs TARGET=VALUE";
            std::string t = v;
            auto eq = t.find('=');
            if (eq == std::string::npos || eq == 0)
                return "--set needs TARGET=VALUE, e.g. 'Main Camera.position=[6,0,-10]'";
            o.sets.push_back({t.substr(0, eq), t.substr(eq + 1)});
        } else if (a == "--call") {
            if (!value(v)) return "--call needs PATH#Class.Operation";
            o.calls.push_back(v);
        } else if (a == "--tap") {
            if (!value(v)) return "--tap needs TARGET@SECONDS";
            std::string t = v;
            auto at = t.rfind('@');
            Options::Tap tap;
            if (at == std::string::npos || at == 0 || !floatNumber(t.substr(at + 1).c_str(), tap.at))
                return "--tap needs TARGET@SECONDS, e.g. 100,200@1.5 or MenuCamera/Bar/ButtonShop@1";
            tap.target = t.substr(0, at);
            o.taps.push_back(tap);
        } else if (a == "--lose-context-at") {
            float at = 0;
            if (!value(v) || !floatNumber(v, at)) return "--lose-context-at needs a number of seconds";
            o.loseContextAt = at;
        } else if (a == "--atlas") {
            if (!value(v)) return "--atlas needs a folder";
            o.atlas = v;
        } else {
            return "unknown option '" + a + "'";
        }
    }
    return "";
}

} // namespace roadside::desktop
