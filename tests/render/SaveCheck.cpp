// The desktop game saves what the player did last when it ends normally:
// the real game binary in a window under Xvfb, with its saved game in a
// folder of its own. A few taps on the station raise the price; once the
// file shows them, one more press goes in and at once the window is closed
// (WM_DELETE_WINDOW, as a window manager's close button sends it) or the
// game gets SIGTERM. The game must exit 0 with that last press saved, the
// log folded back and the save free for the next start.
//
//   roadside_save_check close|sigterm ROADSIDE WORK_DIR
//
// Exit 0: passed, 1: failed.
#include <X11/Xlib.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

int fail(const std::string& why) {
    std::fprintf(stderr, "save check: %s\n", why.c_str());
    return 1;
}

// The saved price in cents, or -1 while the file has none.
long long savedCents(const std::string& file) {
    sqlite3* db = nullptr;
    long long cents = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 200);
        sqlite3_stmt* st = nullptr;
        const char* sql = "SELECT (SELECT value FROM prefs WHERE key = 'totalPrice') * 100 + "
                          "(SELECT value FROM prefs WHERE key = 'totalPriceCent')";
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW &&
            sqlite3_column_type(st, 0) != SQLITE_NULL)
            cents = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return cents;
}

// Waits for a condition, checking it every 50 ms, for at most two minutes
// (the game under the sanitizers and a software renderer starts slowly).
template <class F> bool waitFor(F done) {
    for (int i = 0; i < 2400; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

bool run(const std::string& cmd) {
    return std::system(cmd.c_str()) == 0;
}

// The close a window manager sends when the player clicks the window's X.
bool sendClose(unsigned long window) {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return false;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    Status s = XSendEvent(d, window, False, NoEventMask, &e);
    XFlush(d);
    XCloseDisplay(d);
    return s != 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s close|sigterm ROADSIDE WORK_DIR\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[1], roadside = argv[2], work = argv[3];
    const std::string data = work + "/data-" + mode;
    std::error_code ec;
    fs::remove_all(data, ec);
    fs::create_directories(data);
    const std::string save = data + "/roadside/save.sqlite";

    pid_t game = fork();
    if (game == 0) {
        setenv("XDG_DATA_HOME", data.c_str(), 1);
        std::vector<std::string> args = {roadside, "--screen", "390x844", "--seed", "5", "--mute"};
        std::vector<char*> cargv;
        for (auto& a : args)
            cargv.push_back(a.data());
        cargv.push_back(nullptr);
        execv(cargv[0], cargv.data());
        _exit(127);
    }
    auto exitCode = [&] {
        int status = 0;
        if (waitpid(game, &status, 0) < 0) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    };
    auto abandon = [&](const std::string& why) {
        kill(game, SIGKILL);
        exitCode();
        return fail(why);
    };

    const std::string widFile = work + "/wid-" + mode;
    if (!run("timeout 120 xdotool search --sync --onlyvisible --name '^Roadside$' | head -n 1 > '" + widFile +
             "'"))
        return abandon("no window appeared");
    std::ifstream widIn(widFile);
    unsigned long wid = 0;
    widIn >> wid;
    if (wid == 0) return abandon("no window id");
    if (!waitFor([&] { return savedCents(save) == 100; })) return abandon("the new game was never saved");

    // Taps on the station (the main screen): one cent each.
    const std::string at = "xdotool mousemove --window " + std::to_string(wid) + " 195 430 ";
    if (!run(at + "click --repeat 3 --delay 150 1")) return abandon("xdotool failed");
    if (!waitFor([&] { return savedCents(save) == 103; }))
        return abandon("the taps never reached the file (" + std::to_string(savedCents(save)) + ")");

    // The last press, and the end right behind it.
    if (!run(at + "mousedown 1")) return abandon("xdotool failed");
    if (mode == "close") {
        if (!sendClose(wid)) return abandon("could not send WM_DELETE_WINDOW");
    } else {
        kill(game, SIGTERM);
    }
    int code = exitCode();
    if (code != 0) return fail("the game exited with " + std::to_string(code));

    if (fs::exists(save + "-wal")) return fail("the log was not folded back: the store did not close");
    long long cents = savedCents(save);
    std::printf("save check (%s): price %lld cents saved after the last press\n", mode.c_str(), cents);
    if (cents != 104)
        return fail("the last press was lost: " + std::to_string(cents) + " cents saved, 104 expected");
    int lock = open((save + ".lock").c_str(), O_RDWR);
    bool free = lock >= 0 && flock(lock, LOCK_EX | LOCK_NB) == 0;
    if (lock >= 0) close(lock);
    if (!free) return fail("the save is still locked");
    return 0;
}
