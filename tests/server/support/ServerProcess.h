#pragma once
// The real roadside-server in a child process on 127.0.0.1 and a port the
// system picks: started by the constructor, which returns once the server
// printed its "listening on" line.
#include <string>
#include <vector>

namespace roadside::test {

class ServerProcess {
  public:
    // `args` come after --listen 127.0.0.1:0; standard error goes to `logFile`.
    ServerProcess(const std::vector<std::string>& args, const std::string& logFile);
    ~ServerProcess(); // stops it with SIGTERM if still running
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool started() const { return port_ > 0; }
    int port() const { return port_; }
    int pid() const { return pid_; }
    // SIGTERM and wait: the exit code (128 + signal when killed).
    int stop();
    // SIGKILL and wait: nothing gets a chance to flush or finish.
    void kill9();
    // Waits for it to end by itself (after a signal sent elsewhere).
    int waitForExit();
    std::string log() const;

  private:
    int pid_ = -1;
    int port_ = 0;
    std::string logFile_;
};

// A folder under /tmp removed with everything in it when this goes away.
class ScratchDir {
  public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

} // namespace roadside::test
