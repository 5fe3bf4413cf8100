#pragma once
// HttpTransport over libcurl on a worker thread of its own (desktop and
// headless): one request at a time, in the order sent, each bounded by a
// connect and a total timeout; the game thread only queues and collects.
// Destruction aborts a request under way and joins the thread.
#include "backends/online/HttpTransport.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace roadside::online {

struct Timeouts {
    long connectMs = 3000;
    long totalMs = 8000;
};

class CurlTransport final : public HttpTransport {
  public:
    // `baseUrl` is the server's address, "http://host:port" (no trailing slash).
    CurlTransport(std::string baseUrl, Timeouts timeouts);
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    void send(HttpRequest request, std::function<void(HttpResponse)> done) override;
    void poll() override;

  private:
    struct Job {
        HttpRequest request;
        std::function<void(HttpResponse)> done;
        HttpResponse response;
    };
    void run();

    std::string baseUrl_;
    Timeouts timeouts_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> waiting_;
    std::vector<Job> finished_;
    bool stopping_ = false;
    std::thread worker_;
};

} // namespace roadside::online
