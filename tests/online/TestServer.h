#pragma once
// The real roadside-server for the online scenarios: on a SQLite file of
// its own folder, rate limits off, started again on the same database and
// port after a stop; with the API calls the tests check it with.
#include "../server/support/HttpClient.h"
#include "../server/support/ServerProcess.h"
#include "online/OnlineGame.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace roadside::test {

struct Server {
    ScratchDir dir;
    std::unique_ptr<ServerProcess> process;
    int port = 0;

    Server() { start(); }
    // On the same database and, after the first start, the same port.
    void start() {
        std::vector<std::string> args{
            "--database", dir.path() + "/server.sqlite", "--rate-address", "0", "--rate-token", "0"};
        if (port) args.insert(args.end(), {"--listen", "127.0.0.1:" + std::to_string(port)});
        process = std::make_unique<ServerProcess>(args, dir.path() + "/server.log");
        ASSERT_TRUE(process->started()) << process->log();
        port = process->port();
    }
    void stop() { process->stop(); }
    // Requests of this method and path prefix in the server's log.
    int logged(const std::string& methodAndPath) const {
        std::istringstream in(process->log());
        int n = 0;
        for (std::string line; std::getline(in, line);)
            if (line.find(methodAndPath) != std::string::npos) ++n;
        return n;
    }
    std::string createPlayer(const std::string& name, std::int64_t score) {
        auto r = request(port, "POST", "/api/v1/players", nlohmann::json{{"name", name}}.dump());
        EXPECT_EQ(r.status, 201) << r.body;
        std::string token = r.json().value("token", "");
        auto s =
            request(port, "POST", "/api/v1/scores", nlohmann::json{{"score", score}}.dump(), {bearer(token)});
        EXPECT_EQ(s.status, 200) << s.body;
        return token;
    }
    nlohmann::json leaderboard() { return request(port, "GET", "/api/v1/leaderboard?limit=10").json(); }
    nlohmann::json me(const Device& d) {
        return request(port, "GET", "/api/v1/me", "", {bearer(d.services->getString("online.token", ""))})
            .json();
    }
};

} // namespace roadside::test
