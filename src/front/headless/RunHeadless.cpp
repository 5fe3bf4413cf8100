#include "front/headless/RunHeadless.h"

#include "front/headless/Options.h"
#include "front/headless/Session.h"
#include "front/headless/StoreOpen.h"

#include "backends/online/CurlTransport.h"
#include "backends/online/ServicesSetting.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <iostream>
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

// The online provider when --services or the setting names a server.
std::string chooseServices(headless::Options& options, PreferenceStore& store) {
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
    headless::Options options;
    std::string help;
    if (auto e = headless::parseOptions(argc, argv, options, help); !e.empty()) {
        std::fprintf(stderr, "roadside: %s\n", e.c_str());
        return 2;
    }
    if (!help.empty()) {
        std::fputs(help.c_str(), stdout);
        return 0;
    }
    headless::keepServicesBesideStore(options);
    // A reader that goes away must not kill the game mid-commit.
    std::signal(SIGPIPE, SIG_IGN);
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
        } else if (auto se = SceneData::read(options.scenePath, scene); !se.empty()) {
            std::fprintf(stderr, "roadside: %s\n", se.c_str());
            code = 1;
        } else {
            headless::Session session(options, std::move(store), std::move(scene));
            if (!session.startError().empty()) {
                std::fprintf(stderr, "roadside: broken scene: %s\n", session.startError().c_str());
                code = 1;
            } else {
                std::string line;
                while (!session.quitting() && std::getline(std::cin, line)) {
                    std::string reply = session.answer(line);
                    reply += '\n';
                    if (std::fputs(reply.c_str(), replies) < 0 || std::fflush(replies) != 0) {
                        std::fprintf(stderr, "roadside: standard output closed; stopping\n");
                        code = 1;
                        break;
                    }
                }
            }
        } // the session closes its store here
    }
    std::fclose(replies);
    return code;
}

} // namespace roadside
