/*
 * Runs the game as a child process with pipes for its input and output and a temporary file for
 * its standard error. A request goes out through write and its reply comes back through readLine,
 * which keeps surplus bytes for the next call. finish and endWith both collect the exit code once
 * and return the stored one afterwards; the destructor calls finish if neither has done so, then
 * removes the file.
 */
#include "support/ProtocolProcess.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace roadside::test {

std::string gameBinary() {
    return ROADSIDE_GAME_BINARY;
}

ProtocolProcess::ProtocolProcess(const std::vector<std::string>& args) {
    // Without this, writing to a child that has already ended would kill the test process.
    // Ignored, the signal turns into a failed write, which ends the loop in write().
    std::signal(SIGPIPE, SIG_IGN);
    char errTemplate[] = "/tmp/roadside-stderr-XXXXXX";
    int errFd = ::mkostemp(errTemplate, O_CLOEXEC);
    errPath_ = errTemplate;
    int toChild[2], fromChild[2];
    // Close-on-exec: a copy started later must not hold this one's input
    // open (its end of input would never come).
    if (errFd < 0 || ::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0) return;
    std::vector<std::string> argv = {gameBinary(), "--headless"};
    argv.insert(argv.end(), args.begin(), args.end());
    pid_ = ::fork();
    // dup2 makes copies without the close-on-exec flag, so the standard streams survive the exec
    // while the original descriptors do not.
    if (pid_ == 0) {
        ::dup2(toChild[0], STDIN_FILENO);
        ::dup2(fromChild[1], STDOUT_FILENO);
        ::dup2(errFd, STDERR_FILENO);
        ::close(toChild[0]), ::close(toChild[1]), ::close(fromChild[0]), ::close(fromChild[1]),
            ::close(errFd);
        std::vector<char*> cargv;
        for (auto& a : argv)
            cargv.push_back(a.data());
        cargv.push_back(nullptr);
        ::execv(cargv[0], cargv.data());
        // Reached only when execv fails. _Exit skips the exit handlers and buffered output
        // inherited from the test process.
        std::_Exit(127);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    ::close(errFd);
    // The child's ends are closed here by now; an open write end of fromChild would keep readLine
    // from ever seeing the end of output.
    in_ = toChild[1];
    out_ = fromChild[0];
}

ProtocolProcess::~ProtocolProcess() {
    if (pid_ > 0 && exitCode_ < 0) finish();
    if (out_ >= 0) ::close(out_);
    if (!errPath_.empty()) std::remove(errPath_.c_str());
}

bool ProtocolProcess::readLine(std::string& line) {
    for (;;) {
        // One read may bring several lines: "a\nb\nc" yields a, then b, and c waits for its
        // newline.
        if (auto nl = buffered_.find('\n'); nl != std::string::npos) {
            line = buffered_.substr(0, nl);
            buffered_.erase(0, nl + 1);
            return true;
        }
        char buf[4096];
        ssize_t n = out_ >= 0 ? ::read(out_, buf, sizeof buf) : 0;
        if (n <= 0) return false;
        buffered_.append(buf, static_cast<std::size_t>(n));
    }
}

void ProtocolProcess::write(const std::string& line) {
    std::string text = line + "\n";
    std::size_t done = 0;
    while (in_ >= 0 && done < text.size()) {
        ssize_t n = ::write(in_, text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
}

nlohmann::json ProtocolProcess::send(const std::string& line) {
    write(line);
    std::string reply;
    if (!readLine(reply)) return nlohmann::json::value_t::discarded;
    return nlohmann::json::parse(reply, nullptr, false);
}

int ProtocolProcess::finish() {
    if (exitCode_ >= 0 || pid_ <= 0) return exitCode_;
    // The end of its input tells the child to stop, so this comes before reading to the end of its
    // output.
    if (in_ >= 0) ::close(in_), in_ = -1;
    std::string line;
    while (readLine(line))
        rest_ += line + "\n";
    rest_ += buffered_;
    buffered_.clear();
    int status = 0;
    ::waitpid(pid_, &status, 0);
    // A child ended by SIGTERM, signal 15, gives 143.
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return exitCode_;
}

int ProtocolProcess::endWith(int signal) {
    if (exitCode_ >= 0 || pid_ <= 0) return exitCode_;
    ::kill(pid_, signal);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // Held open until the child has ended, so the signal ended it and not the end of input. Output
    // still in the pipe stays readable.
    if (in_ >= 0) ::close(in_), in_ = -1;
    std::string line;
    while (readLine(line))
        rest_ += line + "\n";
    rest_ += buffered_;
    buffered_.clear();
    return exitCode_;
}

std::string ProtocolProcess::stderrText() const {
    std::ifstream in(errPath_);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace roadside::test
