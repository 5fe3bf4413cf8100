// roadside-server: the game-services API (players, scores, leaderboard,
// achievements, cloud saves) over HTTP, on SQLite or PostgreSQL, and the
// built web game from the same origin.
#include "server/Api.h"
#include "server/HttpServer.h"
#include "server/Metrics.h"
#include "server/PostgresStorage.h"
#include "server/RateLimiter.h"
#include "server/ServerOptions.h"
#include "server/SiteFiles.h"
#include "server/SqliteStorage.h"
#include "server/Token.h"

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <thread>

using namespace roadside::server;

namespace {

// Every connection is a descriptor: take all the process may have.
void raiseDescriptorLimit() {
    // Raises the soft limit to the hard one, which needs no privilege. If either call fails, the
    // server goes on with the limit it has.
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

std::unique_ptr<Storage> openStorage(const ServerOptions& o, int connections) {
    if (isPostgresUri(o.database)) return std::make_unique<PostgresStorage>(o.database, connections);
    std::string path = o.database.empty() ? defaultDatabasePath() : o.database;
    // The error code is not checked: if the folder could not be made, opening the database fails
    // next and reports the path.
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    return std::make_unique<SqliteStorage>(path, connections);
}

// GET /metrics, only for the addresses allowed to see it.
Reply serveMetrics(const Request& r, const std::set<std::string>& allowed,
                   const std::function<std::string()>& render) {
    Reply reply;
    if (!allowed.count(r.client)) {
        reply = Reply::error(403, "forbidden");
    } else if (r.method != "GET" && r.method != "HEAD") {
        reply = Reply::error(405, "method not allowed").header("Allow", "GET, HEAD");
    } else {
        reply.headers.emplace_back("Content-Type", "text/plain; version=0.0.4; charset=utf-8");
        reply.body = render();
    }
    reply.header("Cache-Control", "no-store");
    return reply;
}

} // namespace

int main(int argc, char** argv) {
    std::string message;
    int exitCode = 0;
    auto options = parseServerOptions(argc, argv, message, exitCode);
    if (!options) {
        std::fputs(message.c_str(), exitCode == 0 ? stdout : stderr);
        return exitCode;
    }
    std::signal(SIGPIPE, SIG_IGN);
    raiseDescriptorLimit();
    if (!initTokens()) {
        std::fputs("roadside-server: no source of random numbers\n", stderr);
        return 1;
    }
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    const int loopThreads = options->threads > 0 ? options->threads : std::clamp(cores, 2, 16);
    // PostgreSQL: about two per core of a database on a machine like this
    // one, and well under its default max_connections of 100 for a few
    // servers. SQLite: the reading connections (writes have their own).
    const int dbConnections = options->dbConnections > 0         ? options->dbConnections
                              : isPostgresUri(options->database) ? std::clamp(2 * cores, 4, 32)
                                                                 : std::clamp(cores, 2, 16);
    // Beyond the connections, threads for requests that wait for a free
    // connection, and for the site. On SQLite each write waiting for the
    // writer's next batch holds a thread: the batch can only be as large
    // as the threads waiting, so there are enough for hundreds.
    const int handlerThreads = dbConnections + (isPostgresUri(options->database) ? 64 : 512);
    // A PostgreSQL read answered on the loop holds its thread for its round
    // trips: by default as many more loop threads as connections.
    const int threads =
        options->threads > 0 || !isPostgresUri(options->database) ? loopThreads : loopThreads + dbConnections;
    try {
        auto storage = openStorage(*options, dbConnections);
        RateLimiter byAddress(options->ratePerAddress);
        RateLimiter byToken(options->ratePerToken);
        RateLimiter wrongCodes(Api::kWrongCodesPerMinute);
        if (auto shared = storage->sharedRateBuckets()) {
            byAddress.share(shared, "address:");
            byToken.share(shared, "token:");
            wrongCodes.share(shared, "link:");
        }
        Api api(*storage, byAddress, byToken, wrongCodes);
        std::unique_ptr<SiteFiles> site;
        if (!options->site.empty()) site = std::make_unique<SiteFiles>(options->site);

        Metrics metrics;
        storage->onCommitBatch([&metrics](std::size_t n) { metrics.commitBatch(n); });
        const std::set<std::string> metricsFrom(options->metricsFrom.begin(), options->metricsFrom.end());
        HttpServer* running = nullptr;

        ServerLimits limits;
        limits.maxConnections = static_cast<std::size_t>(options->maxConnections);
        limits.maxPerAddress = static_cast<std::size_t>(options->connectionsPerAddress);
        limits.timeout = std::chrono::seconds(options->timeoutSeconds);
        limits.proxies = options->proxyFrom;
        // Reads (and the metrics) are answered where they arrive: a read
        // never waits for another request (SQLite's readers are apart from
        // its writer; PostgreSQL's take a pooled connection), and each
        // hand-over between threads costs a wake-up.
        limits.answerInline = [](const Request& r) {
            if (r.method != "GET" && r.method != "HEAD") return false;
            const auto path = r.path();
            return path == "/api/v1/me" || path == "/api/v1/leaderboard" || path == "/api/v1/save" ||
                   path == "/healthz" || path == "/metrics";
        };
        HttpServer server(
            options->host, options->port,
            [&](const Request& r) {
                if (r.path() == "/metrics") {
                    Reply reply = serveMetrics(r, metricsFrom, [&] {
                        return metrics.render(running->connections(), storage->stats());
                    });
                    reply.route = "/metrics";
                    return reply;
                }
                if (Api::owns(r.path())) return api.handle(r);
                if (site) {
                    Reply reply = site->serve(r);
                    reply.route = "site";
                    return reply;
                }
                return Reply::error(404, "not found");
            },
            limits,
            [&metrics, format = options->logFormat](const RequestRecord& record) {
                logRequest(record, format);
                metrics.request(record);
            });
        running = &server;
        std::printf("listening on %s\n", server.url().c_str());
        std::fflush(stdout);
        server.run(threads, handlerThreads);
        std::fputs("roadside-server: stopped\n", stderr);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "roadside-server: %s\n", e.what());
        return 1;
    }
    return 0;
}
