/*
 * Speaks just enough HTTP/1.1 over IPv4 loopback sockets to send a test's exact bytes and take the
 * reply apart. request() passes through requestFrom(), which opens a Connection, sends one message
 * and reads one reply. Bytes received but not yet used wait in pending_, which the reading methods
 * share, so a second reply arriving with the first is kept for the next read. When the socket
 * cannot be set up, fd_ is -1: sending fails and reading gets nothing new.
 */
#include "HttpClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>
#include <zlib.h>

#include <cctype>
#include <cstring>

namespace roadside::test {

std::string HttpResponse::header(const std::string& lowerName) const {
    auto it = headers.find(lowerName);
    return it == headers.end() ? std::string() : it->second;
}

nlohmann::json HttpResponse::json() const {
    return nlohmann::json::parse(body, nullptr, false);
}

Connection::Connection(int port, const char* from) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return;
    // Set before connect(), because on Linux the send timeout limits connecting too.
    timeval tv{30, 0};
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    int one = 1;
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    if (from) {
        sockaddr_in source{};
        // The port stays 0, so the system picks a free one on the given address.
        source.sin_family = AF_INET;
        if (inet_pton(AF_INET, from, &source.sin_addr) != 1 ||
            ::bind(fd_, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0) {
            ::close(fd_);
            fd_ = -1;
            return;
        }
    }
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

Connection::~Connection() {
    if (fd_ >= 0) ::close(fd_);
}

bool Connection::send(const std::string& bytes) {
    std::size_t done = 0;
    while (fd_ >= 0 && done < bytes.size()) {
        // A send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed connection into an error return instead of a SIGPIPE that would end the test
        // process.
        ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return fd_ >= 0;
}

std::string Connection::readToEnd() {
    std::string out = std::move(pending_);
    pending_.clear();
    char buf[16384];
    while (fd_ >= 0) {
        ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
        if (n <= 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    return out;
}

// Waits for one byte, the end of the stream or the timeout. A byte that arrives is kept in
// pending_ for a later read and means "still open", as does a timeout; a reset counts as closed.
bool Connection::closedByServer() {
    if (fd_ < 0) return true;
    char c;
    ssize_t n = ::recv(fd_, &c, 1, 0);
    if (n > 0) pending_ += c;
    return n == 0 || (n < 0 && errno == ECONNRESET);
}

HttpResponse Connection::read(bool skipInterim) {
    HttpResponse r;
    char buf[16384];
    auto fill = [&] {
        ssize_t n = fd_ >= 0 ? ::recv(fd_, buf, sizeof buf, 0) : -1;
        if (n <= 0) return false;
        pending_.append(buf, static_cast<std::size_t>(n));
        return true;
    };
    std::size_t end;
    // If the connection ends before the blank line, the status stays 0 and the partial head stays
    // in pending_.
    while ((end = pending_.find("\r\n\r\n")) == std::string::npos)
        if (!fill()) return r;
    std::string head = pending_.substr(0, end);
    pending_.erase(0, end + 4);
    std::size_t lineEnd = head.find("\r\n");
    std::string statusLine = head.substr(0, lineEnd);
    // "HTTP/1.1 200" is 12 characters long and its code starts at offset 9.
    if (statusLine.size() < 12) return r;
    r.status = std::atoi(statusLine.c_str() + 9);
    std::size_t at = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
    while (at < head.size()) {
        std::size_t e = head.find("\r\n", at);
        if (e == std::string::npos) e = head.size();
        std::string line = head.substr(at, e - at);
        at = e + 2;
        auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string name = line.substr(0, colon);
        for (auto& ch : name)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        std::string value = line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ')
            value.erase(0, 1);
        // A header sent twice keeps only its last value.
        r.headers[name] = value;
    }
    if (r.status == 100 && skipInterim) return read();
    if (r.status == 100) return r; // the interim reply; the real one follows
    // Without a Content-Length this is 0: the body stays empty and later bytes remain in pending_.
    // A reply to HEAD announces a length but sends no body, so the loop below ends when the server
    // closes the connection.
    std::size_t length = static_cast<std::size_t>(std::atoll(r.header("content-length").c_str()));
    while (pending_.size() < length)
        if (!fill()) break;
    r.body = pending_.substr(0, length);
    pending_.erase(0, std::min(length, pending_.size()));
    return r;
}

HttpResponse request(int port, const std::string& method, const std::string& target, const std::string& body,
                     const std::vector<Header>& headers) {
    return requestFrom(nullptr, port, method, target, body, headers);
}

HttpResponse requestFrom(const char* from, int port, const std::string& method, const std::string& target,
                         const std::string& body, const std::vector<Header>& headers) {
    Connection c(port, from);
    std::string text = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
    for (const auto& h : headers)
        text += h.name + ": " + h.value + "\r\n";
    // POST and PUT state their length even when it is 0; other methods only when they have a body.
    if (!body.empty() || method == "POST" || method == "PUT")
        text += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    text += "\r\n" + body;
    if (!c.send(text)) return {};
    return c.read();
}

Header bearer(const std::string& token) {
    return {"Authorization", "Bearer " + token};
}

std::string gunzip(const std::string& data) {
    z_stream z{};
    // 15 is the largest window, and adding 16 makes zlib accept only the gzip format.
    if (inflateInit2(&z, 15 + 16) != Z_OK) return {};
    std::string out;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    char buf[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buf);
        z.avail_out = sizeof buf;
        rc = inflate(&z, Z_NO_FLUSH);
        out.append(buf, sizeof buf - z.avail_out);
    }
    inflateEnd(&z);
    // A cut-off stream ends the loop with an error, not Z_STREAM_END, and its partial output is
    // dropped.
    return rc == Z_STREAM_END ? out : std::string();
}

} // namespace roadside::test
