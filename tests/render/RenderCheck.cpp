// Checks of the real game binary in a window (run under Xvfb by ctest):
// the main screen draws the price board's text, the building and a car
// where the layout says they are; a click on the price board through the
// window raises the price, a mouse moved over a menu button without a press
// does nothing; the radio plays and a purchase adds its sound
// (recorded with openal-soft's wave writer), and stops with the sound
// effects switched off; without a sound device only one line says so; one
// seed gives the same pixels in every run, however busy the machine is; a
// GPU reset in play is drawn through with the same pixels.
//
//   roadside_render_check main-screen|click|hover|audio|quiet|repeat|context-lost ROADSIDE SOURCE_DIR
//   WORK_DIR
//
// Exit 0: passed, 1: failed, 77: the scene has no price board yet (skipped).
#include <nlohmann/json.hpp>
#include <stb_image.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using nlohmann::json;

// main fills these once from the command line before a check runs; the helpers only read them.
// Output files are named by joining workDir, a slash and a per-run name, so two runs that share a
// name overwrite each other's files. workDir is also put between single quotes in the shell
// commands of click and hover, so it must not contain a single quote itself.
std::string roadside, sourceDir, workDir;

// Four bytes per pixel, row after row, with w * h * 4 bytes in px.
struct Image {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    // No bounds check: the caller keeps x below w and y below h. In an image 390 wide, pixel (10,
    // 2) starts at byte (2 * 390 + 10) * 4 = 3160. The cast comes first so that the product is
    // computed in size_t.
    const unsigned char* at(int x, int y) const { return &px[(static_cast<std::size_t>(y) * w + x) * 4]; }
};

// The last argument makes stb_image deliver four channels whatever the file holds, which is what
// Image::at counts on; n receives the file's own channel count and is not used. The pixels are
// copied so that stb's buffer can be freed here.
std::optional<Image> loadPng(const std::string& path) {
    Image img;
    int n = 0;
    unsigned char* d = stbi_load(path.c_str(), &img.w, &img.h, &n, 4);
    if (!d) return std::nullopt;
    img.px.assign(d, d + static_cast<std::size_t>(img.w) * img.h * 4);
    stbi_image_free(d);
    return img;
}

// With exceptions turned off in parse, broken JSON comes back as a discarded value, so a missing
// file and an unreadable one look the same to the caller: no value.
std::optional<json> loadJson(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    json j = json::parse(in, nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    return j;
}

// Starts the program in args[0]; with errPath, its standard error goes to that file.
pid_t start(std::vector<std::string> args, const std::string& errPath = "") {
    // After the fork the child only sets up its standard error and arguments and then becomes the
    // new program. The parent gets the pid at once, without waiting; each pid has to go to finish
    // once, which collects the exit status.
    pid_t pid = fork();
    if (pid == 0) {
        if (!errPath.empty()) {
            int fd = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            // _exit, not exit: the child holds a copy of the parent's unflushed stdio buffers, and
            // a normal exit would write them a second time.
            if (fd < 0 || dup2(fd, 2) < 0) _exit(126);
        }
        // execv wants writable char pointers ended by a null. They point into args, which is this
        // function's own copy and stays alive until the program is replaced.
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv fails, for instance when args[0] is not a path to an executable;
        // no PATH search is done. The parent then sees exit code 127.
        _exit(127);
    }
    return pid;
}

// Blocks until the process ends. A process killed by a signal has no exit code and gives -1, so
// callers that compare with 0 also catch a crash.
int finish(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs the game for a screenshot; returns false (and says why) on failure.
bool shoot(const std::string& name, float after, std::vector<std::string> extra = {}) {
    // Seed, screen size and moment are fixed here, so two calls with the same after differ only by
    // the arguments in extra. mainScreen relies on that when it compares a frame with and without
    // some sprites.
    std::vector<std::string> args = {roadside,
                                     "--screenshot",
                                     workDir + "/" + name + ".png",
                                     "--layout",
                                     workDir + "/" + name + ".json",
                                     "--after",
                                     std::to_string(after),
                                     "--screen",
                                     "390x844",
                                     "--seed",
                                     "5",
                                     "--mute"};
    args.insert(args.end(), extra.begin(), extra.end());
    // Waits for the game to exit, so the screenshot and layout can be read as soon as shoot
    // returns.
    int rc = finish(start(args));
    if (rc != 0) std::fprintf(stderr, "render check: the game exited with %d for %s\n", rc, name.c_str());
    return rc == 0;
}

// A plain text search, not a JSON parse. The quotes are part of the pattern, so a longer name that
// merely starts with PriceUI does not match. A file that cannot be opened reads as empty text and
// counts as having no price board.
bool sceneHasPriceBoard() {
    for (const char* f : {"economy.json", "main.json"}) {
        std::ifstream in(sourceDir + "/assets/scene/" + f);
        std::stringstream ss;
        ss << in.rdbuf();
        if (ss.str().find("\"PriceUI\"") != std::string::npos) return true;
    }
    return false;
}

struct Entry {
    std::string path, text, sprite;
    int x = 0, y = 0, w = 0, h = 0;
    float line = 0;                               // a text's fitted line height
    float boxY = 0, boxH = 0, boxW = 0, boxX = 0; // its lines' box
};

std::vector<Entry> entries(const json& layout) {
    std::vector<Entry> out;
    for (auto& o : layout["objects"]) {
        Entry e;
        e.path = o.value("path", "");
        e.text = o.value("text", "");
        e.sprite = o.value("sprite", "");
        auto r = o["rect"];
        e.x = static_cast<int>(r[0].get<float>());
        e.y = static_cast<int>(r[1].get<float>());
        e.w = static_cast<int>(r[2].get<float>());
        e.h = static_cast<int>(r[3].get<float>());
        e.line = o.value("line", 0.0f);
        if (o.contains("lineBox")) {
            auto b = o["lineBox"];
            e.boxX = b[0].get<float>(), e.boxY = b[1].get<float>(), e.boxW = b[2].get<float>(),
            e.boxH = b[3].get<float>();
        }
        out.push_back(e);
    }
    return out;
}

// The part after the last slash; a path without a slash is returned whole.
std::string lastName(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The whole rectangle must lie inside the image, which lets changed() read it without clipping. On
// a 390 pixel wide image x = 380 with w = 10 passes and w = 11 does not. Anything 4 pixels or less
// in either direction is too small to judge and is refused.
bool onScreen(const Entry& e, const Image& img) {
    return e.w > 4 && e.h > 4 && e.x >= 0 && e.y >= 0 && e.x + e.w <= img.w && e.y + e.h <= img.h;
}

// The price board's label: under PriceUI, with a digit in its text.
const Entry* priceLabel(const std::vector<Entry>& es) {
    // rfind with position 0 is a starts-with test. The first match in layout order wins, and the
    // returned pointer refers into es, so the vector must outlive it.
    for (const Entry& e : es)
        if (e.path.rfind("PriceUI", 0) == 0 && e.text.find_first_of("0123456789") != std::string::npos)
            return &e;
    return nullptr;
}

// Share of the rectangle's pixels that differ between two frames.
double changed(const Image& a, const Image& b, const Entry& e) {
    // The rectangle must lie inside both images. Alpha is ignored.
    long n = 0, diff = 0;
    for (int y = e.y; y < e.y + e.h; ++y)
        for (int x = e.x; x < e.x + e.w; ++x) {
            const unsigned char *p = a.at(x, y), *q = b.at(x, y);
            ++n;
            // The three channel differences are added up, giving 0 to 765, and the comparison adds
            // 1 or 0 to diff. Colours (200,100,50) and (180,80,30) differ by exactly 60 and still
            // count as equal; one step more counts as changed.
            diff += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60;
        }
    // An empty rectangle gives 0 rather than a division by zero.
    return n ? static_cast<double>(diff) / static_cast<double>(n) : 0;
}

// Joins the digits and drops everything between them, so "1.05 $" becomes 105. Two results can be
// compared as amounts only while both texts show the same number of decimals. Text without a digit
// gives 0.
long long digitsOf(const std::string& s) {
    long long v = 0;
    for (char c : s)
        if (c >= '0' && c <= '9') v = v * 10 + (c - '0');
    return v;
}

int mainScreen() {
    // A car must stand on screen: try a few moments of the same seeded game.
    for (float after : {8.0f, 11.0f, 14.0f, 17.0f}) {
        if (!shoot("main", after)) return 1;
        auto layout = loadJson(workDir + "/main.json");
        auto a = loadPng(workDir + "/main.png");
        if (!layout || !a) return std::fprintf(stderr, "render check: no screenshot or layout\n"), 1;
        auto es = entries(*layout);
        const Entry* price = priceLabel(es);
        const Entry* building = nullptr;
        const Entry* car = nullptr;
        for (const Entry& e : es) {
            if (!building && e.sprite.rfind("building_", 0) == 0 && onScreen(e, *a)) building = &e;
            if (!car && e.sprite.rfind("car_", 0) == 0 && e.path.find("(Clone)") != std::string::npos &&
                onScreen(e, *a))
                car = &e;
        }
        if (!price) return std::fprintf(stderr, "render check: the price board's text was not drawn\n"), 1;
        // Its size as fitted: one line, and that line's box on the board.
        if (price->line <= 0 || std::abs(price->boxH - price->line) > 0.5f || price->boxY < price->y - 1 ||
            price->boxY + price->boxH > price->y + price->h + 1 || price->boxX < price->x - 1 ||
            price->boxX + price->boxW > price->x + price->w + 1)
            return std::fprintf(stderr,
                                "render check: the price's line %.1f, box y %.1f h %.1f, not on its board (y "
                                "%d h %d)\n",
                                price->line, price->boxY, price->boxH, price->y, price->h),
                   1;
        if (!building)
            return std::fprintf(stderr, "render check: no building sprite was drawn on screen\n"), 1;
        if (!car) {
            std::fprintf(stderr, "render check: no car on screen after %.0f s, trying later\n", after);
            continue;
        }
        // The same frame without them: their pixels must be what changes.
        if (!shoot("without", after, {"--skip", "car_,building_,text:" + lastName(price->path)})) return 1;
        auto b = loadPng(workDir + "/without.png");
        if (!b || b->w != a->w || b->h != a->h)
            return std::fprintf(stderr, "render check: bad second frame\n"), 1;
        struct Need {
            const char* what;
            const Entry* e;
            double share;
        } needs[] = {{"price text", price, 0.05}, {"building", building, 0.2}, {"car", car, 0.2}};
        int failed = 0;
        for (const Need& n : needs) {
            double c = changed(*a, *b, *n.e);
            std::printf("render check: %s %s at %d,%d %dx%d: %.0f %% of its pixels drawn\n", n.what,
                        n.e->path.c_str(), n.e->x, n.e->y, n.e->w, n.e->h, c * 100);
            if (c < n.share) {
                std::fprintf(stderr, "render check: too few %s pixels\n", n.what);
                ++failed;
            }
        }
        return failed ? 1 : 0;
    }
    std::fprintf(stderr, "render check: no car came on screen\n");
    return 1;
}

int click() {
    // Both runs use the same moment, seed and screen size, so without the click the price would be
    // expected to match and the label to sit where the first run put it.
    const float after = 6;
    if (!shoot("before", after)) return 1;
    auto layout = loadJson(workDir + "/before.json");
    if (!layout) return 1;
    auto es = entries(*layout);
    const Entry* price = priceLabel(es);
    if (!price) return std::fprintf(stderr, "render check: the price board's text was not drawn\n"), 1;
    Entry target = *price;

    // Started without waiting, because the click has to reach the window while the game is
    // running.
    pid_t game =
        start({roadside, "--screenshot", workDir + "/after.png", "--layout", workDir + "/after.json",
               "--after", std::to_string(after), "--screen", "390x844", "--seed", "5", "--mute", "--show"});
    // The middle of the label in whole pixels: x = 100 with w = 51 gives 125. mousemove takes it
    // relative to the window.
    std::string x = std::to_string(target.x + target.w / 2), y = std::to_string(target.y + target.h / 2);
    // --sync makes xdotool wait until a visible window has exactly this title, and head keeps the
    // first id. The id travels through a file because std::system hands back only a status.
    std::string cmd =
        "xdotool search --sync --onlyvisible --name '^Roadside$' | head -n 1 > '" + workDir + "/wid'";
    if (std::system(cmd.c_str()) != 0) return std::fprintf(stderr, "render check: no window appeared\n"), 1;
    std::ifstream widIn(workDir + "/wid");
    std::string wid;
    widIn >> wid;
    // A press and release over the board, a moment apart.
    std::string clickCmd = "xdotool mousemove --window " + wid + " " + x + " " + y +
                           " sleep 0.2 mousedown 1 sleep 0.1 mouseup 1";
    if (std::system(clickCmd.c_str()) != 0) return std::fprintf(stderr, "render check: xdotool failed\n"), 1;
    // The wait must come before after.json is read, since the game writes it during this run.
    if (int rc = finish(game); rc != 0)
        return std::fprintf(stderr, "render check: the game exited with %d\n", rc), 1;
    auto later = loadJson(workDir + "/after.json");
    if (!later) return 1;
    auto es2 = entries(*later);
    const Entry* raised = priceLabel(es2);
    if (!raised) return std::fprintf(stderr, "render check: no price text after the click\n"), 1;
    std::printf("render check: price '%s' before, '%s' after a click at %s,%s\n", price->text.c_str(),
                raised->text.c_str(), x.c_str(), y.c_str());
    // Only a strict rise passes. A label going from "1.00" to "1.01" compares as 100 and 101.
    return digitsOf(raised->text) > digitsOf(price->text) ? 0 : 1;
}

// Where an object was drawn, or null.
const Entry* drawnAt(const std::vector<Entry>& es, const std::string& path) {
    // Unlike priceLabel this needs the full path to match. An entry with no width or height counts
    // as not drawn.
    for (const Entry& e : es)
        if (e.path == path && e.w > 0 && e.h > 0) return &e;
    return nullptr;
}

// The mouse has no hover: moving it over the home button without pressing
// leaves the menu on the shop, where it pans at the start.
int hover() {
    // The eight moves below sleep 0.2 s each, about 1.6 s together, and have to fall inside this
    // run time.
    const float after = 8;
    if (!shoot("hover-before", 3)) return 1;
    auto layout = loadJson(workDir + "/hover-before.json");
    if (!layout) return 1;
    auto es = entries(*layout);
    const Entry* home = drawnAt(es, "MenuCamera/Bar/ButtonHome");
    if (!home) return std::fprintf(stderr, "hover check: the home button was not drawn\n"), 1;
    // No press is sent to this run, only pointer moves, so a change of menu could come from the
    // pointer's position alone.
    pid_t game = start({roadside, "--screenshot", workDir + "/hover.png", "--layout", workDir + "/hover.json",
                        "--after", std::to_string(after), "--realtime", "--screen", "390x844", "--seed", "5",
                        "--mute", "--show"});
    std::string cmd =
        "xdotool search --sync --onlyvisible --name '^Roadside$' | head -n 1 > '" + workDir + "/wid'";
    if (std::system(cmd.c_str()) != 0) return std::fprintf(stderr, "hover check: no window appeared\n"), 1;
    std::ifstream widIn(workDir + "/wid");
    std::string wid;
    widIn >> wid;
    // The button's place is taken from the earlier run, which used the same seed and screen size.
    const int x = home->x + home->w / 2, y = home->y + home->h / 2;
    // One xdotool call carries the whole chain of moves. Even steps go 20 pixels left of the
    // middle and odd ones 20 right, so with x = 195 the pointer alternates between 175 and 215 and
    // keeps producing motion events.
    std::string moves = "xdotool";
    for (int i = 0; i < 8; ++i)
        moves += " mousemove --window " + wid + " " + std::to_string(x + (i % 2 ? 20 : -20)) + " " +
                 std::to_string(y) + " sleep 0.2";
    if (std::system(moves.c_str()) != 0) return std::fprintf(stderr, "hover check: xdotool failed\n"), 1;
    if (int rc = finish(game); rc != 0)
        return std::fprintf(stderr, "hover check: the game exited with %d\n", rc), 1;
    auto later = loadJson(workDir + "/hover.json");
    if (!later) return 1;
    auto es2 = entries(*later);
    const Entry* tab = drawnAt(es2, "ShopPanel/TabLeft");
    std::printf("hover check: after hovering over the home button the shop's first tab is %s\n",
                tab ? "on screen" : "gone");
    // 390 is the width given to --screen. The tab must be drawn and fit between the left and right
    // edges; a tab at x = 300 with w = 100 would end at 400 and fail. Its vertical position is not
    // examined.
    return tab && tab->x >= 0 && tab->x + tab->w <= 390 ? 0 : 1;
}

// Mono energy of a 32-bit float WAV (openal-soft's wave writer) between
// two moments; the chunks are walked by hand.
struct Wave {
    // Samples of the channels are interleaved as in the file. loadWave replaces the default
    // channel count and rate with the values from the header.
    int channels = 2, rate = 44100;
    std::vector<float> samples;
    // Root mean square over the samples of the channels together. The time is turned into a whole
    // frame first and then multiplied by the channel count, so the window starts on a frame's
    // first channel: 1.5 s of stereo at 44100 starts at sample 66150 * 2 = 132300.
    double rms(double from, double to) const {
        auto a = static_cast<std::size_t>(from * rate) * channels,
             b = static_cast<std::size_t>(to * rate) * channels;
        // An end past the recording is pulled back to its last sample. A window that starts past
        // the end then has b <= a, skips the loop and returns 0, the same as silence.
        b = std::min(b, samples.size());
        double sum = 0;
        for (std::size_t i = a; i < b; ++i)
            sum += static_cast<double>(samples[i]) * samples[i];
        return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0;
    }
    // 352800 stereo samples at 44100 are 352800 / 2 / 44100 = 4 seconds.
    double seconds() const { return static_cast<double>(samples.size()) / channels / rate; }
};

// A file that cannot be opened leaves d empty and is refused by the size test below.
std::optional<Wave> loadWave(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // memcpy because a chunk need not start at an aligned address. The bytes are taken in the
    // machine's own order, which fits the little-endian WAV format on little-endian machines. The
    // caller checks that the bytes exist.
    auto u32 = [&](std::size_t at) {
        std::uint32_t v;
        std::memcpy(&v, &d[at], 4);
        return v;
    };
    auto u16 = [&](std::size_t at) {
        std::uint16_t v;
        std::memcpy(&v, &d[at], 2);
        return v;
    };
    if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) != 0 || std::memcmp(&d[8], "WAVE", 4) != 0)
        return std::nullopt;
    Wave w;
    int bits = 0, format = 0;
    // A chunk is a four-byte name, a four-byte size and then the body; the loop goes on while a
    // whole chunk header is left.
    for (std::size_t at = 12; at + 8 <= d.size();) {
        std::uint32_t size = u32(at + 4);
        std::size_t body = at + 8;
        // The 16 bytes of the basic format block hold the format tag at 0, channels at 2, the
        // sample rate at 4 and bits per sample at 14.
        if (std::memcmp(&d[at], "fmt ", 4) == 0 && body + 16 <= d.size()) {
            format = u16(body);
            w.channels = u16(body + 2);
            w.rate = static_cast<int>(u32(body + 4));
            bits = u16(body + 14);
        } else if (std::memcmp(&d[at], "data", 4) == 0) {
            // A recording cut short may claim more data than it has.
            std::size_t n = std::min<std::size_t>(size, d.size() - body) / 4;
            // Format 3 is IEEE float and 0xFFFE the extensible header. bits is still 0 if no
            // format block came first, so such a file is refused here too.
            if (bits != 32 || (format != 3 && format != 0xFFFE)) return std::nullopt;
            w.samples.resize(n);
            std::memcpy(w.samples.data(), &d[body], n * 4);
            return w;
        }
        // RIFF pads chunk bodies to an even length: a body of 17 bytes is followed by the next
        // chunk after 18.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

// Runs the game with its sound written to a WAV file.
std::optional<Wave> record(const std::string& name, std::vector<std::string> extra) {
    std::string conf = workDir + "/" + name + ".conf", wav = workDir + "/" + name + ".wav";
    // The temporary stream is destroyed at the end of this statement, so the file is complete on
    // disk before the game starts and reads it.
    std::ofstream(conf) << "[general]\ndrivers = wave\n[wave]\nfile = " << wav << "\n";
    // Set in this process and inherited by the game through fork and execv. The value stays in
    // force for later runs until it is replaced, which each call to record does.
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    // This variable takes precedence over the drivers line of the configuration file, so it must
    // not leak in from the caller's environment.
    unsetenv("ALSOFT_DRIVERS");
    std::vector<std::string> args = {roadside,
                                     "--screenshot",
                                     workDir + "/" + name + ".png",
                                     "--after",
                                     "4",
                                     "--realtime",
                                     "--screen",
                                     "540x960",
                                     "--seed",
                                     "5",
                                     "--memory-store"};
    args.insert(args.end(), extra.begin(), extra.end());
    int rc = finish(start(args));
    if (rc != 0) {
        std::fprintf(stderr, "audio check: the game exited with %d\n", rc);
        return std::nullopt;
    }
    // Read only after the game has exited, when the writer has finished with the file.
    auto w = loadWave(wav);
    if (!w) std::fprintf(stderr, "audio check: no float WAV recorded at %s\n", wav.c_str());
    return w;
}

// Several runs of one seeded game at once on a machine kept busy (sound on
// and off, so the audio thread comes and goes): every screenshot and layout
// must be the same. Half the runs show the achievements screen with four
// earned, whose dates must not come from the wall clock. Bounded: four runs
// of 12 s of game clock and four of 3 s, all drawing only their last second.
int repeat() {
    constexpr int kRuns = 4;
    std::atomic<bool> busy{true};
    std::vector<std::thread> burners;
    // hardware_concurrency may return 0 when the count is unknown; the floor of 2 still gives one
    // burner. Eight cores give four, and larger machines stay at four.
    const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < std::min(cores / 2, 4u); ++i)
        burners.emplace_back([&busy] {
            unsigned long spins = 0;
            // Relaxed order is enough, since the flag guards no other data.
            while (busy.load(std::memory_order_relaxed))
                spins = spins * 31 + 7;
            // The volatile write makes the result count as used, so the compiler cannot drop the
            // computation.
            volatile unsigned long sink = spins;
            (void)sink;
        });
    const std::vector<std::string> achievements = {
        "--set", "Main Camera.position=[-12,0,-10]", "--set",   "PriceUI#priceUp.totalCars=1000",
        "--tap", "Services/ButtonAchievements@1.5",  "--after", "3"};
    struct Scenario {
        std::string name;
        std::vector<std::string> args;
    } scenarios[] = {{"station", {"--after", "12"}}, {"achievements", achievements}};
    // The eight games are started here before the first is waited for, so that they compete with
    // each other as well as with the burners.
    std::vector<pid_t> games;
    for (const Scenario& sc : scenarios)
        for (int i = 0; i < kRuns; ++i) {
            // Each run has its own file names, such as repeat-station-0.png, because the runs
            // overlap in time.
            std::string name = workDir + "/repeat-" + sc.name + "-" + std::to_string(i);
            std::vector<std::string> args = {roadside,   "--screenshot", name + ".png",
                                             "--layout", name + ".json", "--screen",
                                             "390x844",  "--seed",       "11"};
            args.insert(args.end(), sc.args.begin(), sc.args.end());
            // Runs 1 and 3 are muted, while run 0, the one the others are compared with, has its
            // sound on.
            if (i % 2) args.push_back("--mute");
            games.push_back(start(args));
        }
    int failed = 0;
    // A failed run does not end the loop, so the remaining children are still waited for. fprintf
    // returns the number of characters written; comparing it with 0 adds one to failed per
    // message.
    for (pid_t g : games)
        if (int rc = finish(g); rc != 0)
            failed += std::fprintf(stderr, "repeat check: a run exited with %d\n", rc) > 0;
    // Cleared before the joins, which would otherwise never return, and after the last game has
    // ended, so the load lasts through the runs. The burners hold a reference to busy and must be
    // joined before this function returns.
    busy = false;
    for (auto& t : burners)
        t.join();
    if (failed) return 1;
    for (const Scenario& sc : scenarios) {
        const std::string base = workDir + "/repeat-" + sc.name + "-";
        auto first = loadPng(base + "0.png");
        auto firstLayout = loadJson(base + "0.json");
        if (!first || !firstLayout)
            return std::fprintf(stderr, "repeat check: no first %s\n", sc.name.c_str()), 1;
        for (int i = 1; i < kRuns; ++i) {
            auto img = loadPng(base + std::to_string(i) + ".png");
            auto layout = loadJson(base + std::to_string(i) + ".json");
            // The sizes must agree before the pixel loop, which uses the same coordinates in both
            // images.
            if (!img || !layout || img->w != first->w || img->h != first->h) {
                failed += std::fprintf(stderr, "repeat check: %s run %d: no screenshot of the same size\n",
                                       sc.name.c_str(), i) > 0;
                continue;
            }
            // An exact comparison of the four bytes of each pixel, alpha included, with no
            // tolerance as in changed(). The position is stored only while the count is still 0,
            // so fx and fy keep the first difference in reading order.
            long differ = 0;
            int fx = -1, fy = -1;
            for (int y = 0; y < img->h; ++y)
                for (int x = 0; x < img->w; ++x)
                    if (std::memcmp(img->at(x, y), first->at(x, y), 4) != 0 && differ++ == 0) fx = x, fy = y;
            std::printf("repeat check: %s run %d: %ld pixels differ from run 0\n", sc.name.c_str(), i,
                        differ);
            if (differ)
                failed += std::fprintf(stderr, "repeat check: %s run %d differs, first at %d,%d\n",
                                       sc.name.c_str(), i, fx, fy) > 0;
            // Compares the JSON by value; lists must also agree in order, so the same objects
            // listed in another order count as a difference.
            if (*layout != *firstLayout)
                failed += std::fprintf(stderr, "repeat check: %s run %d drew other objects or texts\n",
                                       sc.name.c_str(), i) > 0;
        }
    }
    // The earned rows are dated, but not with today's date.
    char today[16];
    // Local time, written as ten characters and a terminator, which fits into today.
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    std::strftime(today, sizeof today, "%Y-%m-%d", &tm);
    // The loop above has already loaded this same file as the reference of the achievements
    // scenario and would have returned if that had failed.
    auto shown = loadJson(workDir + "/repeat-achievements-0.json");
    int dated = 0;
    for (const Entry& e : entries(*shown)) {
        if (lastName(e.path) != "Date" || e.text.empty()) continue;
        ++dated;
        if (e.text == today)
            failed +=
                std::fprintf(stderr, "repeat check: %s shows the wall clock's date\n", e.path.c_str()) > 0;
    }
    std::printf("repeat check: %d earned achievements dated\n", dated);
    // Without a dated row the comparison with today's date would have had nothing to look at and
    // would pass for no reason.
    if (dated == 0) failed += std::fprintf(stderr, "repeat check: no dated achievement on screen\n") > 0;
    return failed ? 1 : 0;
}

int audio() {
    // The three recordings run one after the other, each with its own configuration and WAV file.
    auto music = record("music", {});
    // Radio off, money to spend, a car wash bought 1.5 s in.
    auto shop = record("purchase",
                       {"--set", "Main Camera#AudioSource.enabled=false", "--set",
                        "PriceUI#priceUp.myMoney=1000000", "--tap", "ShopPanel/PageLeft/ButtonMyjnia@1.5"});
    // The same with the sound effects switched off, as the sound lever does.
    auto muted =
        record("muted", {"--set", "Main Camera#AudioSource.enabled=false", "--set",
                         "SoundEffects#AudioSource.enabled=false", "--set", "PriceUI#priceUp.myMoney=1000000",
                         "--tap", "ShopPanel/PageLeft/ButtonMyjnia@1.5"});
    if (!music || !shop || !muted) return 1;
    // The radio's track may take a moment to synthesize (slow sanitizer
    // builds on a busy machine): it counts from anywhere in the run.
    double playing = music->rms(0.5, music->seconds()), before = shop->rms(0.2, 1.3),
           after = shop->rms(1.5, shop->seconds());
    std::printf("audio check: radio %.4f over %.1f s; without it %.5f before the purchase, %.4f after\n",
                playing, music->seconds(), before, after);
    int failed = 0;
    if (playing < 0.005) failed += std::fprintf(stderr, "audio check: the radio is silent\n") > 0;
    if (before > 0.002) failed += std::fprintf(stderr, "audio check: sound before the purchase\n") > 0;
    // The purchase must be loud enough by itself and also stand out from what was there before:
    // with before at 0.001, after has to reach 0.004.
    if (after < 0.002 || after < 4 * before)
        failed += std::fprintf(stderr, "audio check: the purchase made no sound\n") > 0;
    double mutedAfter = muted->rms(1.5, muted->seconds());
    std::printf("audio check: with the sound effects off %.5f after the purchase\n", mutedAfter);
    // The same limit that counts as silence before the purchase.
    if (mutedAfter > 0.002)
        failed += std::fprintf(stderr, "audio check: the purchase sounded with the sound effects off\n") > 0;
    return failed ? 1 : 0;
}

// No sound device (openal-soft is sent to an ALSA device that does not
// exist): standard error says only that the game plays silent.
int quiet() {
    std::string conf = workDir + "/quiet.conf", err = workDir + "/quiet.err";
    std::ofstream(conf) << "[general]\ndrivers = alsa\n[alsa]\ndevice = roadside-no-such-device\n";
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    unsetenv("ALSOFT_DRIVERS");
    // A log level inherited from the caller could make openal-soft write lines of its own, which
    // this check would then report.
    unsetenv("ALSOFT_LOGLEVEL");
    // The second argument of start sends standard error to a file, which is complete once finish
    // returns.
    int rc = finish(start({roadside, "--screenshot", workDir + "/quiet.png", "--after", "0.5", "--screen",
                           "390x844", "--memory-store"},
                          err));
    std::ifstream in(err);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    std::printf("quiet check: standard error was:\n%s", text.c_str());
    // Starts at 1 if the game did not exit with 0; the text is still examined, so one run shows
    // the exit and the messages together.
    int failed = rc != 0;
    if (text.find("no sound device: playing silent") == std::string::npos)
        failed += std::fprintf(stderr, "quiet check: no line says the game plays silent\n") > 0;
    if (text.find("ALSA lib") != std::string::npos || text.find("AL lib") != std::string::npos)
        failed += std::fprintf(stderr, "quiet check: the sound libraries' own lines show\n") > 0;
    return failed ? 1 : 0;
}

// A GPU reset while the game draws: the context thrown away half a second
// into the drawn second is made again with everything in it, and the
// picture at the end is the one of the same game without the reset, pixel
// for pixel. Standard error says that the graphics were reset.
int contextLost() {
    const std::vector<std::string> base = {roadside, "--screen", "390x844", "--seed",
                                           "7",      "--mute",   "--after", "3"};
    struct Run {
        std::string name;
        std::vector<std::string> extra;
    } runs[] = {{"kept", {}}, {"reset", {"--lose-context-at", "2.5"}}};
    for (const Run& r : runs) {
        std::vector<std::string> args = base;
        args.insert(args.end(), {"--screenshot", workDir + "/" + r.name + ".png"});
        args.insert(args.end(), r.extra.begin(), r.extra.end());
        if (int rc = finish(start(args, workDir + "/" + r.name + ".err")); rc != 0)
            return std::fprintf(stderr, "context check: the %s game exited with %d\n", r.name.c_str(), rc), 1;
    }
    std::ifstream in(workDir + "/reset.err");
    std::stringstream ss;
    ss << in.rdbuf();
    int failed = 0;
    if (ss.str().find("the graphics were reset; drawing again") == std::string::npos)
        failed += std::fprintf(stderr, "context check: no line says the graphics were reset:\n%s",
                               ss.str().c_str()) > 0;
    auto kept = loadPng(workDir + "/kept.png"), reset = loadPng(workDir + "/reset.png");
    if (!kept || !reset) return std::fprintf(stderr, "context check: a screenshot is missing\n"), 1;
    if (kept->w != reset->w || kept->h != reset->h || kept->px != reset->px) {
        std::size_t differ = 0;
        for (std::size_t i = 0; i < std::min(kept->px.size(), reset->px.size()); ++i)
            differ += kept->px[i] != reset->px[i];
        failed += std::fprintf(stderr, "context check: the picture after the reset differs (%zu bytes)\n",
                               differ) > 0;
    }
    return failed ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr,
                     "usage: %s main-screen|click|hover|audio|quiet|repeat|context-lost ROADSIDE SOURCE_DIR "
                     "WORK_DIR\n",
                     argv[0]);
        return 2;
    }
    std::string mode = argv[1];
    roadside = argv[2];
    sourceDir = argv[3];
    workDir = argv[4];
    if (!sceneHasPriceBoard()) {
        std::printf("render check: the scene has no price board yet\n");
        return 77;
    }
    if (mode == "main-screen") return mainScreen();
    if (mode == "click") return click();
    if (mode == "audio") return audio();
    if (mode == "quiet") return quiet();
    if (mode == "hover") return hover();
    if (mode == "repeat") return repeat();
    if (mode == "context-lost") return contextLost();
    return 2;
}
