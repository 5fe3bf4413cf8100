#pragma once
// How the online game-services client reaches its server: requests go out
// without waiting, and their answers come back through poll(), which the
// client calls at the start of a frame, so handlers run on the game thread.
#include <functional>
#include <string>

namespace roadside::online {

struct HttpRequest {
    std::string method; // "GET", "POST", "PUT"
    std::string path;   // "/api/v1/...", appended to the server's address
    std::string body;   // JSON, or "" for none
    std::string token;  // bearer token, or "" to send none
};

struct HttpResponse {
    // 0 when no answer came: no connection, a timeout, a reply too large.
    int status = 0;
    std::string body;
};

class HttpTransport {
  public:
    virtual ~HttpTransport() = default;
    virtual void send(HttpRequest request, std::function<void(HttpResponse)> done) = 0;
    // Runs the handlers of the answers that arrived since the last call.
    virtual void poll() = 0;
};

} // namespace roadside::online
