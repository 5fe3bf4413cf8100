#pragma once
// The HTTP/1.1 front of the server: worker threads on one event loop, every
// socket read and write asynchronous with a deadline, so a slow or stalled
// client holds only its own connection. Requests reach the handler whole
// (header and body read); its Reply is written back with the security
// headers. SIGTERM or SIGINT stops accepting, closes idle connections and
// lets the requests in flight finish.
#include "server/Http.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace roadside::server {

struct ServerLimits {
    std::size_t maxConnections = 4096;
    std::size_t maxPerAddress = 64; // open connections from one peer address, 0 = no cap
    // For the header of a request (from the end of the previous reply on a
    // kept-alive connection), again for its body, and for writing the reply.
    std::chrono::milliseconds timeout{10000};
    std::size_t headerLimit = 8 * 1024;
    std::size_t bodyLimit = 64 * 1024;
};

class HttpServer {
  public:
    using Handler = std::function<Reply(const Request&)>;

    // Binds and listens; throws std::runtime_error when it cannot.
    HttpServer(const std::string& host, const std::string& port, Handler handler, ServerLimits limits);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // "http://HOST:PORT" with the port actually bound (for port 0).
    std::string url() const;
    // Serves until a stop signal, and returns once the requests in flight
    // are answered: `threads` run the event loop (all socket work),
    // `handlerThreads` run the handler (which may wait on a database).
    void run(int threads, int handlerThreads);

    struct Impl; // the event loop and its connections (HttpServer.cpp)

  private:
    std::shared_ptr<Impl> impl_;
};

} // namespace roadside::server
