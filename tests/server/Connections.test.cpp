// The HTTP edge: malformed and oversized requests, slow and stalled
// clients, the connection cap, and a clean stop with a request in flight.
#include "support/ServerTest.h"

#include <signal.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace roadside::test {
namespace {

class Connections : public ServerTest {};

struct RawCase {
    const char* what;
    std::string bytes;
    int status; // 0: closed without a reply
};

TEST_P(Connections, MalformedRequestsAreRefusedAndTheServerGoesOn) {
    auto server = startServer();
    ASSERT_TRUE(server->started());
    const RawCase cases[] = {
        {"not HTTP", "GARBAGE\r\n\r\n", 400},
        {"a TLS hello", std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11) + "\r\n\r\n", 400},
        {"bad length", "POST /api/v1/scores HTTP/1.1\r\nHost: x\r\nContent-Length: ten\r\n\r\n", 400},
        {"header over 8 KiB",
         "GET /healthz HTTP/1.1\r\nHost: x\r\nX-Pad: " + std::string(9000, 'p') + "\r\n\r\n", 431},
        {"declared body over 64 KiB",
         "POST /api/v1/players HTTP/1.1\r\nHost: x\r\nContent-Length: 70000\r\n\r\n", 413},
        {"chunked body over 64 KiB",
         "POST /api/v1/players HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n10000\r\n" +
             std::string(0x10000, 'x') + "\r\n10\r\n" + std::string(16, 'x') + "\r\n0\r\n\r\n",
         413},
        {"closed mid-header", "GET /healthz HTTP/1.1\r\nHo", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            Connection conn(server->port());
            ASSERT_TRUE(conn.connected());
            conn.send(c.bytes);
            if (c.status == 0) continue; // we hang up
            auto r = conn.read();
            EXPECT_EQ(r.status, c.status);
            EXPECT_TRUE(conn.closedByServer());
        }
        EXPECT_EQ(request(server->port(), "GET", "/healthz").status, 200);
    }
    EXPECT_EQ(server->stop(), 0) << server->log();
}

TEST_P(Connections, KeepAliveServesSeveralRequestsOnOneConnection) {
    auto server = startServer();
    Connection conn(server->port());
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(conn.send("GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n"));
        EXPECT_EQ(conn.read().status, 200) << i;
    }
}

TEST_P(Connections, AStalledClientHoldsOnlyItsOwnConnection) {
    auto server = startServer({"--timeout", "1"});
    Connection stalled(server->port());
    ASSERT_TRUE(stalled.send("POST /api/v1/players HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\n{\"na"));
    Connection slowHeader(server->port());
    ASSERT_TRUE(slowHeader.send("GET /healthz HTTP/1.1\r\nHo"));
    // Others are served meanwhile.
    EXPECT_EQ(request(server->port(), "GET", "/healthz").status, 200);
    Player p = createPlayer(server->port(), "Unhurried");
    EXPECT_GT(p.id, 0);
    // And the stalled ones are dropped once their time is up.
    EXPECT_TRUE(stalled.closedByServer());
    EXPECT_TRUE(slowHeader.closedByServer());
}

TEST_P(Connections, OverTheCapANewConnectionIsClosedUntilOneFrees) {
    auto server = startServer({"--max-connections", "3"});
    const int port = server->port();
    std::vector<std::unique_ptr<Connection>> held;
    for (int i = 0; i < 3; ++i) {
        held.push_back(std::make_unique<Connection>(port));
        // A served request proves the server took this connection.
        ASSERT_TRUE(held.back()->send("GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n"));
        ASSERT_EQ(held.back()->read().status, 200);
    }
    auto refused = request(port, "GET", "/healthz");
    EXPECT_EQ(refused.status, 0);
    held.pop_back();
    // The freed place is taken back once the server has seen the close.
    int status = 0;
    for (int attempt = 0; attempt < 3000 && status != 200; ++attempt) {
        status = request(port, "GET", "/healthz").status;
        if (status != 200) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(status, 200);
}

// One request on a new connection from `from`: its status, 0 when the
// server closed the connection without a reply.
int healthFrom(int port, const char* from) {
    Connection c(port, from);
    if (!c.connected() || !c.send("GET /healthz HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")) return 0;
    return c.read().status;
}

TEST_P(Connections, OneAddressFloodingLeavesOthersServed) {
    constexpr int kPerAddress = 64; // the default
    auto server = startServer();
    const int port = server->port();
    std::vector<std::unique_ptr<Connection>> held;
    for (int i = 0; i < kPerAddress; ++i) {
        held.push_back(std::make_unique<Connection>(port, "127.0.0.1"));
        ASSERT_TRUE(held.back()->send("GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n"));
        ASSERT_EQ(held.back()->read().status, 200) << i;
    }
    // 127.0.0.1 is at its cap; meanwhile it keeps trying from many threads.
    EXPECT_EQ(healthFrom(port, "127.0.0.1"), 0);
    std::atomic<bool> flooding{true};
    std::atomic<int> floodServed{0};
    std::vector<std::thread> flood;
    for (int t = 0; t < 4; ++t)
        flood.emplace_back([&] {
            for (int i = 0; i < 500 && flooding; ++i)
                if (healthFrom(port, "127.0.0.1") == 200) ++floodServed;
        });
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(healthFrom(port, "127.0.0.2"), 200) << i;
    flooding = false;
    for (auto& t : flood)
        t.join();
    EXPECT_EQ(floodServed.load(), 0);
    EXPECT_EQ(server->stop(), 0) << server->log();
}

TEST_P(Connections, SigtermLetsTheRequestInFlightFinish) {
    auto server = startServer();
    const int port = server->port();
    Connection idle(port);
    ASSERT_TRUE(idle.send("GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n"));
    ASSERT_EQ(idle.read().status, 200); // now idle, kept alive

    // The server has this request's header once it asks for the body.
    Connection inFlight(port);
    const std::string body = R"({"name": "Late Arrival"})";
    ASSERT_TRUE(
        inFlight.send("POST /api/v1/players HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\nContent-Length: " +
                      std::to_string(body.size()) + "\r\n\r\n"));
    ASSERT_EQ(inFlight.read(false).status, 100);
    ::kill(server->pid(), SIGTERM);
    // The idle connection is closed at once; the request in flight is answered.
    EXPECT_TRUE(idle.closedByServer());
    ASSERT_TRUE(inFlight.send(body));
    auto r = inFlight.read();
    EXPECT_EQ(r.status, 201) << r.body;
    EXPECT_EQ(server->waitForExit(), 0) << server->log();
}

INSTANTIATE_TEST_SUITE_P(Backends, Connections, testing::Values(Backend::Sqlite), backendName);

} // namespace
} // namespace roadside::test
