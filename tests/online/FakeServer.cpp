/*
 * Listens on a loopback port and treats each accepted connection in one of three unhelpful ways on
 * a background thread. The constructor finishes listening before the thread starts, so a client
 * can connect as soon as it returns. The destructor writes a byte to a pipe that the thread polls
 * beside the listener, joins the thread and then closes the descriptors.
 */
#include "online/FakeServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace roadside::test {

FakeServer::FakeServer(Mode mode) : mode_(mode) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // On a failure the port stays 0 and no thread runs; the destructor closes what was opened.
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0 || ::pipe(wake_) != 0)
        return;
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { run(); });
}

FakeServer::~FakeServer() {
    if (thread_.joinable()) {
        char c = 0;
        (void)!::write(wake_[1], &c, 1);
        thread_.join();
    }
    for (int fd : {listener_, wake_[0], wake_[1]})
        if (fd >= 0) ::close(fd);
}

void FakeServer::run() {
    std::vector<int> held;
    for (;;) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) break;
        if (fds[1].revents) break;
        int c = ::accept(listener_, nullptr, nullptr);
        if (c < 0) continue;
        ++connections_;
        if (mode_ == Mode::Garbage) {
            // Read the request's head, then answer what no server of ours says.
            char buf[4096];
            (void)!::read(c, buf, sizeof buf);
            // The length matches the 12 bytes of the body, so the reply arrives complete and fails
            // as JSON.
            const std::string reply =
                "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 12\r\n"
                "Connection: close\r\n\r\n{not json!!}";
            (void)!::write(c, reply.data(), reply.size());
            ::close(c);
        } else if (mode_ == Mode::Close) {
            ::close(c);
        } else {
            // Kept open so that the client waits until its own timeout.
            held.push_back(c);
        }
    }
    for (int c : held)
        ::close(c);
}

} // namespace roadside::test
