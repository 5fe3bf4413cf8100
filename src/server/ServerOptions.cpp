/*
 * Turns the command line into a ServerOptions, starting from the struct's defaults and overwriting
 * one field for each option given. Options come as name and value pairs; the first bad one ends
 * the parse with a message, and the half-filled options are dropped. The site folder is checked
 * only after the loop, when its final value is known. An absent --database stays empty here, with
 * defaultDatabasePath() as a separate call.
 */
#include "server/ServerOptions.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string_view>
#include <system_error>

namespace roadside::server {

namespace {

// The defaults quoted here are typed by hand and repeat those in ServerOptions, so the two must
// change together.
constexpr const char* kUsage =
    "usage: roadside-server [--listen HOST:PORT] [--database FILE.sqlite | postgresql://USER@HOST:PORT/DB]\n"
    "                       [--site DIR] [--threads N] [--db-connections N] [--rate-address N] [--rate-token "
    "N]\n"
    "                       [--max-connections N] [--connections-per-address N] [--timeout SECONDS]\n"
    "                       [--metrics-from ADDRESSES] [--proxy-from ADDRESSES] [--log-format text|json]\n"
    "  --listen           address to accept connections on (default 127.0.0.1:8000; port 0 picks a free "
    "one)\n"
    "  --database         SQLite file (default $XDG_DATA_HOME/roadside/server.sqlite) or PostgreSQL URI\n"
    "  --site             also serve this folder (the built web game, with its index.html) at /\n"
    "  --threads          event-loop threads (default: one per core, 2 to 16; on PostgreSQL one more\n"
    "                     per database connection)\n"
    "  --db-connections   database connections (default PostgreSQL: two per core, 4 to 32; SQLite:\n"
    "                     reading connections, one per core, 2 to 16, besides the one writer)\n"
    "  --rate-address     requests a minute allowed from one address (default 600, 0 = no limit)\n"
    "  --rate-token       requests a minute allowed with one token (default 120, 0 = no limit)\n"
    "  --max-connections  open connections at most (default 4096)\n"
    "  --connections-per-address  open connections from one address at most (default 64, 0 = no cap)\n"
    "  --timeout          seconds allowed for a request's header, its body and the reply (default 10)\n"
    "  --metrics-from     comma-separated client addresses allowed GET /metrics (default 127.0.0.1,::1;\n"
    "                     \"none\" for nobody)\n"
    "  --proxy-from       comma-separated addresses of proxies in front of this server: for requests\n"
    "                     from them the client is the last address of X-Forwarded-For (default none)\n"
    "  --log-format       text (default) or json: one JSON object a line for each request\n"
    "  --help             this text\n";

// Takes a whole decimal number and nothing else: from_chars accepts no leading space or plus sign,
// and the `end` check refuses trailing text, so "", "+5" and "8x" fail, as does a number too big
// for int. `out` is written only on success.
bool toInt(std::string_view text, int min, int& out) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < min) return false;
    out = v;
    return true;
}

// "a,b , c" -> {"a", "b", "c"}; empty items dropped.
std::vector<std::string> splitList(std::string_view text) {
    std::vector<std::string> out;
    while (!text.empty()) {
        auto comma = text.find(',');
        std::string_view item = text.substr(0, comma);
        while (!item.empty() && item.front() == ' ')
            item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ')
            item.remove_suffix(1);
        if (!item.empty()) out.emplace_back(item);
        // A trailing comma leaves empty text and so ends the loop without another item.
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    return out;
}

} // namespace

bool isPostgresUri(const std::string& database) {
    // rfind from position 0 can match only at the start, which makes it a prefix test.
    return database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0;
}

// An empty variable counts as unset. With neither variable set, the path is relative to the
// working directory: ./roadside/server.sqlite.
std::string defaultDatabasePath() {
    std::filesystem::path base = ".";
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".local" / "share";
    return (base / "roadside" / "server.sqlite").string();
}

// Options apply from left to right, so the last of a repeated option wins, and --help is reached
// only if nothing before it was refused.
std::optional<ServerOptions> parseServerOptions(int argc, char** argv, std::string& message, int& exitCode) {
    ServerOptions o;
    // Stands for a malformed command line until --help (0) or a site without its page (1) replaces
    // it. It is still 2 after a successful parse, so it has meaning only with nullopt.
    exitCode = 2;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            message = kUsage;
            exitCode = 0;
            return std::nullopt;
        }
        // Must stay in step with the chain of branches below: a name listed here without its own
        // branch would be read as --timeout by the final else.
        static constexpr std::string_view kNames[] = {
            "--listen",     "--database",        "--site",
            "--threads",    "--db-connections",  "--rate-address",
            "--rate-token", "--max-connections", "--connections-per-address",
            "--timeout",    "--metrics-from",    "--proxy-from",
            "--log-format"};
        if (std::find(std::begin(kNames), std::end(kNames), arg) == std::end(kNames)) {
            message = std::string("unknown option ") + argv[i] + "\n" + kUsage;
            return std::nullopt;
        }
        if (i + 1 >= argc) {
            message = std::string("missing value for ") + argv[i] + "\n" + kUsage;
            return std::nullopt;
        }
        // The next argument is taken as the value whatever it looks like: "--site --threads" names
        // a folder "--threads". From here `i` is at the value, which is why the error message
        // below uses argv[i - 1].
        std::string_view value = argv[++i];
        bool ok = true;
        if (arg == "--listen") {
            // The last colon splits host from port, because an IPv6 host has colons of its own:
            // "[::1]:8000" gives "::1" and "8000". An empty host or port, as in ":8000", is
            // refused.
            auto colon = value.rfind(':');
            ok = colon != std::string_view::npos && colon > 0 && colon + 1 < value.size();
            if (ok) {
                std::string_view host = value.substr(0, colon);
                if (host.size() > 2 && host.front() == '[' && host.back() == ']')
                    host = host.substr(1, host.size() - 2);
                int port = 0;
                ok = toInt(value.substr(colon + 1), 0, port) && port <= 65535;
                o.host = std::string(host);
                o.port = std::to_string(port);
            }
        } else if (arg == "--database") {
            o.database = std::string(value);
            ok = !o.database.empty();
        } else if (arg == "--site") {
            o.site = std::string(value);
            ok = !o.site.empty();
        } else if (arg == "--threads") {
            // toInt checks the lower bound only; the upper one is tested after the field is set,
            // which does no harm because a refusal discards `o`.
            ok = toInt(value, 1, o.threads) && o.threads <= 256;
        } else if (arg == "--metrics-from" || arg == "--proxy-from") {
            auto list = splitList(value);
            ok = !list.empty();
            if (list.size() == 1 && list[0] == "none") list.clear();
            (arg == "--metrics-from" ? o.metricsFrom : o.proxyFrom) = list;
        } else if (arg == "--log-format") {
            ok = value == "text" || value == "json";
            o.logFormat = value == "json" ? LogFormat::Json : LogFormat::Text;
        } else if (arg == "--db-connections") {
            ok = toInt(value, 1, o.dbConnections) && o.dbConnections <= 1024;
        } else if (arg == "--rate-address") {
            ok = toInt(value, 0, o.ratePerAddress);
        } else if (arg == "--rate-token") {
            ok = toInt(value, 0, o.ratePerToken);
        } else if (arg == "--max-connections") {
            ok = toInt(value, 1, o.maxConnections);
        } else if (arg == "--connections-per-address") {
            ok = toInt(value, 0, o.connectionsPerAddress);
        } else { // --timeout
            ok = toInt(value, 1, o.timeoutSeconds) && o.timeoutSeconds <= 3600;
        }
        if (!ok) {
            message = std::string("bad value for ") + argv[i - 1] + ": " + std::string(value) + "\n";
            return std::nullopt;
        }
    }
    // A site without its page would answer "not found" at / without a word.
    if (!o.site.empty()) {
        // With an error_code, a folder that cannot be examined yields false and the message below
        // instead of an exception.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(std::filesystem::path(o.site) / "index.html", ec)) {
            message = "roadside-server: --site " + o.site +
                      ": no index.html in it (the built web game is build/web/site, made by make web)\n";
            exitCode = 1;
            return std::nullopt;
        }
    }
    return o;
}

} // namespace roadside::server
