/*
 * Starts the server binary with its standard output on a pipe and reads the port from the first
 * line it prints. The constructor forks and waits; afterwards stop(), kill9() and the destructor
 * signal the child and go through waitForExit(), which reaps it and clears pid_ and port_.
 * ScratchDir separately ties a temporary folder to an object's lifetime.
 */
#include "ServerProcess.h"

#include "Exec.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace roadside::test {

ServerProcess::ServerProcess(const std::vector<std::string>& args, const std::string& logFile)
    : logFile_(logFile) {
    std::vector<std::string> all = {ROADSIDE_SERVER_BINARY, "--listen", "127.0.0.1:0"};
    all.insert(all.end(), args.begin(), args.end());
    int out[2];
    // Close-on-exec drops the child's two original pipe ends at exec, while the dup2 copy on
    // descriptor 1 does not inherit the flag and stays open.
    if (pipe2(out, O_CLOEXEC) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        dup2(out[1], 1);
        int err = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (err >= 0) dup2(err, 2);
        execOrExit(all);
    }
    // While the parent held the write end too, a child that died early would never show up as end
    // of file below.
    close(out[1]);
    // Wait (bounded) for "listening on http://127.0.0.1:PORT".
    std::string text;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        auto nl = text.find('\n');
        if (nl != std::string::npos) {
            auto colon = text.rfind(':', nl);
            if (text.rfind("listening on http://", 0) == 0 && colon != std::string::npos)
                port_ = std::atoi(text.c_str() + colon + 1);
            break;
        }
        pollfd p{out[0], POLLIN, 0};
        // A quiet second goes back to the loop head, where the deadline is checked again.
        if (poll(&p, 1, 1000) <= 0) continue;
        char buf[256];
        ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        text.append(buf, static_cast<std::size_t>(n));
    }
    close(out[0]);
}

ServerProcess::~ServerProcess() {
    if (pid_ > 0) stop();
}

int ServerProcess::waitForExit() {
    int status = 0;
    if (waitpid(pid_, &status, 0) != pid_) return -1;
    // Once reaped, the process number may be reused by the system; clearing it keeps stop(),
    // kill9() and the destructor from signalling a stranger.
    pid_ = -1;
    port_ = 0;
    // A death by SIGTERM (15) gives 143, by SIGKILL (9) 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int ServerProcess::stop() {
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGTERM);
    return waitForExit();
}

void ServerProcess::kill9() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    waitForExit();
}

std::string ServerProcess::log() const {
    std::ifstream in(logFile_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

ScratchDir::ScratchDir() {
    char pattern[] = "/tmp/roadside-server-test-XXXXXX";
    if (mkdtemp(pattern)) path_ = pattern;
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

} // namespace roadside::test
