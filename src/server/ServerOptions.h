#pragma once
// The command line of roadside-server.
#include "server/RequestLog.h"

#include <optional>
#include <string>
#include <vector>

namespace roadside::server {

struct ServerOptions {
    std::string host = "127.0.0.1";
    std::string port = "8000";
    std::string database;     // a file, or a postgresql:// URI; "" = the default file
    std::string site;         // "" = no site
    int threads = 0;          // event-loop threads, 0 = one per core, 2 to 16
    int dbConnections = 0;    // 0 = sized for the database (main.cpp)
    int ratePerAddress = 600; // requests a minute, 0 = no limit
    int ratePerToken = 120;
    int maxConnections = 4096;
    int connectionsPerAddress = 64; // 0 = no cap
    int timeoutSeconds = 10;
    std::vector<std::string> metricsFrom = {"127.0.0.1", "::1"};
    std::vector<std::string> proxyFrom; // peers whose X-Forwarded-For names the client
    LogFormat logFormat = LogFormat::Text;
};

// Parses argv; on a malformed command line (or --help) sets `message` and
// returns nullopt. `exitCode` is 0 for --help.
std::optional<ServerOptions> parseServerOptions(int argc, char** argv, std::string& message, int& exitCode);

bool isPostgresUri(const std::string& database);

// $XDG_DATA_HOME/roadside/server.sqlite, else ~/.local/share/roadside/server.sqlite.
std::string defaultDatabasePath();

} // namespace roadside::server
