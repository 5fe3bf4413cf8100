/*
 * Walks argv once, left to right, and looks up each argument by its exact name in two constant
 * tables: switches that set a bool, and options whose reader takes the following argument. Readers
 * write straight into Options and return an empty string or a message. The first message ends the
 * parse, and whatever was stored before it stays stored. A repeated option overwrites its earlier
 * value, except for those kept in vectors, which add up in command-line order.
 */
#include "front/desktop/Options.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace roadside::desktop {
namespace {

// The whole string has to be the number: from_chars stops at the first character it cannot use, so
// "12x" is refused because r.ptr is not at the end, though `out` already holds 12. Leading spaces,
// a plus sign and an empty string fail too.
template <class T> bool number(const char* s, T& out) {
    const char* end = s + std::strlen(s);
    auto r = std::from_chars(s, end, out);
    return r.ec == std::errc() && r.ptr == end;
}

// The `end != s` test refuses an empty string, where strtof converts nothing. `out >= 0` refuses
// negative numbers and also NaN, which compares false. `out` is overwritten even when the answer
// is false.
bool floatNumber(const char* s, float& out) {
    char* end = nullptr;
    out = std::strtof(s, &end);
    return end && *end == '\0' && end != s && out >= 0;
}

// The options that only switch something on.
struct Flag {
    const char* name;
    // A pointer to member, so that a table row can name the field before there is an Options to
    // set it in.
    bool Options::*member;
};

constexpr Flag kFlags[] = {{"--memory-store", &Options::memoryStore},
                           {"--show", &Options::show},
                           {"--realtime", &Options::realtime},
                           {"--mute", &Options::muted},
                           {"--stats", &Options::stats}};

const Flag* flagNamed(const std::string& name) {
    for (const Flag& f : kFlags)
        if (name == f.name) return &f;
    return nullptr;
}

std::string readScreen(const char* v, Options& o) {
    const std::string s = v;
    // Splits at the first x: "390x844" gives 390 and 844, while "390x844x2" fails because "844x2"
    // is not a number.
    const auto x = s.find('x');
    if (x == std::string::npos || !number(s.substr(0, x).c_str(), o.width) ||
        !number(s.substr(x + 1).c_str(), o.height) || o.width < 16 || o.height < 16 || o.width > 8192 ||
        o.height > 8192)
        return "--screen needs WxH between 16 and 8192, e.g. 390x844";
    return "";
}

// "a,,b" -> a, b: empty names are left out.
std::string readSkip(const char* v, Options& o) {
    const std::string list = v;
    // `<=` lets a trailing comma through: for "a," start becomes 2, the list's size, where substr
    // still gives an empty piece, which is dropped before the loop breaks.
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t comma = list.find(',', start);
        std::string one = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!one.empty()) o.skip.push_back(one);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return "";
}

std::string readSet(const char* v, Options& o) {
    const std::string t = v;
    // The first '=' separates, so a value may contain more of them: "A.b=x=1" sets A.b to "x=1".
    // An empty value passes, an empty target does not.
    const auto eq = t.find('=');
    if (eq == std::string::npos || eq == 0)
        return "--set needs TARGET=VALUE, e.g. 'Main Camera.position=[6,0,-10]'";
    o.sets.push_back({t.substr(0, eq), t.substr(eq + 1)});
    return "";
}

std::string readTap(const char* v, Options& o) {
    const std::string t = v;
    const auto at = t.rfind('@');
    Options::Tap tap;
    if (at == std::string::npos || at == 0 || !floatNumber(t.substr(at + 1).c_str(), tap.at))
        return "--tap needs TARGET@SECONDS, e.g. 100,200@1.5 or MenuCamera/Bar/ButtonShop@1";
    tap.target = t.substr(0, at);
    o.taps.push_back(tap);
    return "";
}

// The options that take a value: the message when the command line ends
// before it, and what reads it ("" or the message for a value it refuses).
struct Valued {
    const char* name;
    const char* missing;
    // A plain function pointer: the lambdas below capture nothing and return std::string, so they
    // convert to it and the table can be constexpr.
    std::string (*read)(const char* v, Options& o);
};

constexpr Valued kValued[] = {
    {"--screenshot", "--screenshot needs a file name",
     [](const char* v, Options& o) {
         o.screenshot = v;
         return std::string();
     }},
    {"--after", "--after needs a number of seconds",
     [](const char* v, Options& o) {
         return floatNumber(v, o.after) ? std::string() : "--after needs a number of seconds";
     }},
    {"--frames", "--frames needs a positive count",
     [](const char* v, Options& o) {
         return number(v, o.frames) && o.frames >= 1 ? std::string() : "--frames needs a positive count";
     }},
    {"--screen", "--screen needs WxH, e.g. 390x844", readScreen},
    {"--seed", "--seed needs a whole number",
     [](const char* v, Options& o) {
         // Parsed into a local first, so the optional stays unset when the text is refused. A
         // minus sign or a number too large for the type is refused as well.
         unsigned long long s = 0;
         if (!number(v, s)) return std::string("--seed needs a whole number");
         o.seed = s;
         return std::string();
     }},
    {"--services", "--services needs a server address (http://HOST:PORT) or local",
     [](const char* v, Options& o) {
         o.services = v;
         return std::string();
     }},
    {"--scene", "--scene needs a file",
     [](const char* v, Options& o) {
         o.scene = v;
         return std::string();
     }},
    {"--layout", "--layout needs a file name",
     [](const char* v, Options& o) {
         o.layout = v;
         return std::string();
     }},
    {"--skip", "--skip needs a list of names", readSkip},
    {"--set", "--set needs TARGET=VALUE", readSet},
    {"--call", "--call needs PATH#Class.Operation",
     [](const char* v, Options& o) {
         o.calls.push_back(v);
         return std::string();
     }},
    {"--tap", "--tap needs TARGET@SECONDS", readTap},
    {"--lose-context-at", "--lose-context-at needs a number of seconds",
     [](const char* v, Options& o) {
         float at = 0;
         if (!floatNumber(v, at)) return std::string("--lose-context-at needs a number of seconds");
         o.loseContextAt = at;
         return std::string();
     }},
    {"--atlas", "--atlas needs a folder",
     [](const char* v, Options& o) {
         o.atlas = v;
         return std::string();
     }},
};

const Valued* valuedNamed(const std::string& name) {
    for (const Valued& v : kValued)
        if (name == v.name) return &v;
    return nullptr;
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

// `help` is reset here, but the caller's Options is not: fields no option names keep the values
// they came with.
std::string parseOptions(int argc, char** argv, Options& o, bool& help) {
    help = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Options before --headless have been applied by now; those after it are neither read nor
        // checked here.
        if (a == "--headless") {
            o.headless = true;
            return ""; // the rest belongs to the protocol
        }
        // Parsing goes on after -h, so a later bad option still returns its message with `help`
        // set.
        if (a == "-h" || a == "--help") {
            help = true;
            continue;
        }
        if (const Flag* f = flagNamed(a)) {
            o.*(f->member) = true;
            continue;
        }
        const Valued* option = valuedNamed(a);
        if (!option) return "unknown option '" + a + "'";
        if (i + 1 >= argc) return option->missing;
        // The next argument is the value whatever it looks like: "--scene --mute" names a scene
        // "--mute". Advancing i keeps the loop from reading the value as an option.
        if (std::string e = option->read(argv[++i], o); !e.empty()) return e;
    }
    return "";
}

} // namespace roadside::desktop
