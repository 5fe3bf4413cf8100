#include "backends/posix/StopSignals.h"

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace roadside {
namespace {

volatile std::sig_atomic_t stopFlag = 0;
int pipeFds[2] = {-1, -1};
std::atomic<bool> installed{false};

void onStop(int) {
    stopFlag = 1;
    if (pipeFds[1] >= 0) {
        char byte = 1;
        // The pipe is non-blocking: a full pipe already wakes the reader.
        [[maybe_unused]] auto n = ::write(pipeFds[1], &byte, 1);
    }
}

} // namespace

void StopSignals::install() {
    if (installed.exchange(true)) return;
    if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) pipeFds[0] = pipeFds[1] = -1;
    struct sigaction sa {};
    sa.sa_handler = &onStop;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0; // no SA_RESTART: a blocking read returns EINTR
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

bool StopSignals::requested() {
    return stopFlag != 0;
}

int StopSignals::wakeFd() {
    return pipeFds[0];
}

} // namespace roadside
