#include "front/headless/RunHeadless.h"

#include "backends/posix/DataPaths.h"
#include "backends/posix/StopSignals.h"
#include "front/headless/Options.h"
#include "front/headless/StoreOpen.h"
#include "platform/WallClock.h"
#include "protocol/Session.h"

#include "backends/online/CurlTransport.h"
#include "backends/online/ServicesSetting.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace roadside {
namespace {

// Replies get standard output to themselves: anything else that writes
// there (a stray printf in a component) goes to standard error instead.
FILE* takeStdoutForReplies() {
    std::fflush(stdout);
    int fd = ::dup(STDOUT_FILENO);
    if (fd < 0) return nullptr;
    if (::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        ::close(fd);
        return nullptr;
    }
    FILE* out = ::fdopen(fd, "w");
    if (!out) ::close(fd);
    return out;
}

// Request lines from standard input. Waits for input or a stop signal,
// whichever comes first: SIGTERM and SIGINT end the session like end of
// input, so the store commits before the game exits.
class LineReader {
  public:
    // False at end of input, on a read error or once a stop is requested.
    bool next(std::string& line) {
        for (;;) {
            if (StopSignals::requested()) return false;
            if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
                line.assign(buffer_, 0, nl);
                buffer_.erase(0, nl + 1);
                return true;
            }
            if (ended_) {
                if (buffer_.empty()) return false;
                line = std::move(buffer_); // a last line without its newline
                buffer_.clear();
                return true;
            }
            pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {StopSignals::wakeFd(), POLLIN, 0}};
            int ready = ::poll(fds, fds[1].fd >= 0 ? 2 : 1, -1);
            if (ready < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            if (fds[0].revents == 0) continue;
            char chunk[65536];
            ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0)
                ended_ = true;
            else
                buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }

  private:
    std::string buffer_;
    bool ended_ = false;
};

// The online provider when --services or the setting names a server.
std::string chooseServices(protocol::Options& options, PreferenceStore& store) {
    std::string error;
    const std::string url = online::chooseServicesUrl(store, options.services, error);
    if (!error.empty() || url.empty()) return error;
    const auto totalMs = static_cast<long>(options.servicesTimeout * 1000);
    const online::Timeouts timeouts{std::min(3000L, totalMs), totalMs};
    options.servicesTransport = [url, timeouts] {
        return std::make_unique<online::CurlTransport>(url, timeouts);
    };
    return "";
}

} // namespace

int runHeadless(int argc, char** argv) {
    protocol::Options options;
    std::string help;
    if (auto e = headless::parseOptions(argc, argv, options, help); !e.empty()) {
        std::fprintf(stderr, "roadside: %s\n", e.c_str());
        return 2;
    }
    if (!help.empty()) {
        std::fputs(help.c_str(), stdout);
        return 0;
    }
    if (options.assetDir.empty()) {
        DataPaths data;
        if (auto e = findDataPaths(data); !e.empty()) {
            std::fprintf(stderr, "roadside: %s\n", e.c_str());
            return 1;
        }
        options.assetDir = data.assets;
    }
    // The game's wall clock moves with its game clock: time spent between
    // requests is not time away.
    if (!options.now) options.now = WallClock::systemNow();
    // A reader that goes away must not kill the game mid-commit.
    std::signal(SIGPIPE, SIG_IGN);
    StopSignals::install();
    options.stopRequested = [] { return StopSignals::requested(); };
    FILE* replies = takeStdoutForReplies();
    if (!replies) {
        std::perror("roadside: standard output");
        return 1;
    }

    int code = 0;
    {
        std::shared_ptr<PreferenceStore> store;
        SceneData scene;
        if (auto e = headless::openStore(options, store); !e.empty()) {
            std::fprintf(stderr, "roadside: %s\n", e.c_str());
            code = 1;
        } else if (auto ue = chooseServices(options, *store); !ue.empty()) {
            std::fprintf(stderr, "roadside: %s\n", ue.c_str());
            code = 2;
        } else if (auto se = SceneData::read(options.scene(), scene); !se.empty()) {
            std::fprintf(stderr, "roadside: %s\n", se.c_str());
            code = 1;
        } else {
            protocol::Session session(options, std::move(store), std::move(scene));
            if (!session.startError().empty()) {
                std::fprintf(stderr, "roadside: broken scene: %s\n", session.startError().c_str());
                code = 1;
            } else {
                std::string line;
                LineReader input;
                while (!session.quitting() && input.next(line)) {
                    std::string reply = session.answer(line);
                    reply += '\n';
                    if (std::fputs(reply.c_str(), replies) < 0 || std::fflush(replies) != 0) {
                        std::fprintf(stderr, "roadside: standard output closed; stopping\n");
                        code = 1;
                        break;
                    }
                }
                // Every normal end (quit, end of input, SIGTERM, SIGINT)
                // saves the state the last frame left.
                session.engine().finish();
                if (StopSignals::requested()) std::fprintf(stderr, "roadside: stopped by a signal\n");
                if (!session.store().lastError().empty())
                    std::fprintf(stderr, "roadside: %s\n", session.store().lastError().c_str());
            }
        } // the session closes its store here
    }
    std::fclose(replies);
    return code;
}

} // namespace roadside
