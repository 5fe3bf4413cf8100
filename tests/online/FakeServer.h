#pragma once
// A stand-in for the server on 127.0.0.1 (a port the system picks) that
// answers every request with garbage, holds it without a word, or closes the
// connection at once. Runs on a thread of its own until destroyed.
#include <atomic>
#include <thread>

namespace roadside::test {

class FakeServer {
  public:
    enum class Mode { Garbage, Silent, Close };
    explicit FakeServer(Mode mode);
    ~FakeServer();
    FakeServer(const FakeServer&) = delete;
    FakeServer& operator=(const FakeServer&) = delete;

    int port() const { return port_; }
    int connections() const { return connections_; }

  private:
    void run();

    Mode mode_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    int port_ = 0;
    std::atomic<int> connections_{0};
    std::thread thread_;
};

} // namespace roadside::test
