#pragma once
// The HTTP/1.1 front of the server: worker threads on one event loop, every
// socket read and write asynchronous with a deadline, so a slow or stalled
// client holds only its own connection. Requests reach the handler whole
// (header and body read); its Reply is written back with the security
// headers. SIGTERM or SIGINT stops accepting, closes idle connections and
// lets the requests in flight finish.
#include "server/Http.h"
#include "server/RequestLog.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace roadside::server {

struct ServerLimits {
    std::size_t maxConnections = 4096;
    std::size_t maxPerAddress = 64; // open connections from one peer address, 0 = no cap
    // For the header of a request (from the end of the previous reply on a
    // kept-alive connection), again for its body, and for writing the reply.
    std::chrono::milliseconds timeout{10000};
    std::size_t headerLimit = 8 * 1024;
    std::size_t bodyLimit = 64 * 1024;
    // Peers that are proxies: a request from one names its client as the
    // last address of X-Forwarded-For (the one the proxy added).
    std::vector<std::string> proxies;
    // Requests to answer on the event loop's own thread (reads): no
    // hand-over to a handler thread and back. At most all but two of the
    // loop's threads do so at once, so two are always free for the
    // sockets; beyond that they go to the handler threads as every other
    // request. Empty: every request goes to the handler threads.
    std::function<bool(const Request&)> answerInline;
};

// Open connections by what they are doing, and requests waiting for a
// handler thread.
struct ConnectionCounts {
    int reading = 0;  // waiting for or reading a request (kept-alive idle ones too)
    int handling = 0; // the request is with its handler
    int writing = 0;  // the reply is being written
    int queued = 0;   // requests waiting for a handler thread
};

class HttpServer {
  public:
    using Handler = std::function<Reply(const Request&)>;
    // Told of every request answered (after its reply was written).
    using Observer = std::function<void(const RequestRecord&)>;

    // Binds and listens; throws std::runtime_error when it cannot.
    HttpServer(const std::string& host, const std::string& port, Handler handler, ServerLimits limits,
               Observer observer);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // "http://HOST:PORT" with the port actually bound (for port 0).
    std::string url() const;
    ConnectionCounts connections() const;
    // Serves until a stop signal, and returns once the requests in flight
    // are answered: `threads` run the event loop (all socket work),
    // `handlerThreads` run the handler (which may wait on a database).
    void run(int threads, int handlerThreads);

    struct Impl; // the event loop and its connections (HttpServer.cpp)

  private:
    std::shared_ptr<Impl> impl_;
};

} // namespace roadside::server
