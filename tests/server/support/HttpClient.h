#pragma once
// A plain HTTP/1.1 client over one loopback socket per request, so tests
// can also send what no library would (raw "..", broken headers, half a
// request). Reads and writes time out after 30 s: a hung server fails the
// test instead of stalling it.
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace roadside::test {

struct HttpResponse {
    int status = 0;                             // 0: the server closed the connection without a reply
    std::map<std::string, std::string> headers; // names in lower case
    std::string body;

    std::string header(const std::string& lowerName) const;
    nlohmann::json json() const; // discarded when the body is not JSON
};

// An open connection for tests that send a request in pieces.
class Connection {
  public:
    // From 127.0.0.1, or from `from` (another loopback address, "127.0.0.2").
    explicit Connection(int port, const char* from = nullptr);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool connected() const { return fd_ >= 0; }
    bool send(const std::string& bytes);
    // Reads one response (status line, headers, a Content-Length body);
    // an interim "100 Continue" is skipped unless `skipInterim` is false.
    HttpResponse read(bool skipInterim = true);
    // Reads until the server closes the connection; what came.
    std::string readToEnd();
    // True once the server has closed the connection (reads EOF).
    bool closedByServer();

  private:
    int fd_ = -1;
    std::string pending_;
};

struct Header {
    std::string name, value;
};

HttpResponse request(int port, const std::string& method, const std::string& target,
                     const std::string& body = "", const std::vector<Header>& headers = {});

// The same from another loopback address ("127.0.0.2").
HttpResponse requestFrom(const char* from, int port, const std::string& method, const std::string& target,
                         const std::string& body = "", const std::vector<Header>& headers = {});

// Bearer authorisation header for `token`.
Header bearer(const std::string& token);

// Inflates a gzip body (for checking compressed replies).
std::string gunzip(const std::string& data);

} // namespace roadside::test
