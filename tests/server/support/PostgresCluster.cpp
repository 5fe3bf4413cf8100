/*
 * Runs one throwaway PostgreSQL cluster by starting initdb and pg_ctl as child processes, and
 * makes databases in it through libpq. The first call of get() builds the shared instance; start()
 * then finds the binaries, makes the folder, picks the user, initialises the data and ends with
 * restart(). Those steps fill bin_, dir_ and user_, which pgCtl() and createDatabase() read later.
 * The destructor stops a running server before it deletes the folder.
 */
#include "PostgresCluster.h"

#include "Exec.h"

#include <libpq-fe.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

namespace roadside::test {

namespace fs = std::filesystem;

namespace {

// Runs a program (as `user` when that is not empty) and returns its exit code.
int run(const std::string& user, std::vector<std::string> args, const std::string& log) {
    // The "--" ends runuser's own options, so that a following "-D" reaches initdb or pg_ctl and
    // not runuser.
    if (!user.empty()) args.insert(args.begin(), {"/usr/sbin/runuser", "-u", user, "--"});
    pid_t pid = fork();
    if (pid == 0) {
        // Both output streams of the child go to the log, opened for appending because initdb and
        // later pg_ctl calls share setup.log.
        FILE* f = std::freopen(log.c_str(), "a", stdout);
        if (f) dup2(fileno(stdout), 2);
        execOrExit(args);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit code; 128 stands in, which callers treat as failure
    // like any other non-zero value.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

std::string findBinaries() {
    if (fs::exists("/usr/lib/postgresql/15/bin/initdb")) return "/usr/lib/postgresql/15/bin";
    std::error_code ec;
    // With the error code overload a missing folder gives an empty loop instead of an exception,
    // and the empty result tells start() that nothing was found.
    for (const auto& e : fs::directory_iterator("/usr/lib/postgresql", ec))
        if (fs::exists(e.path() / "bin/initdb")) return (e.path() / "bin").string();
    return {};
}

std::string percentEncode(const std::string& s) {
    std::string out;
    for (char c : s) {
        // A bare slash would end the host part of the URI. "/tmp/x" becomes "%2Ftmp%2Fx", which
        // libpq decodes and, seeing the leading slash, takes as a socket folder.
        if (c == '/') {
            out += "%2F";
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

PostgresCluster* PostgresCluster::get(std::string& why) {
    static std::mutex mutex;
    static std::unique_ptr<PostgresCluster> cluster;
    static std::string failure;
    std::lock_guard lock(mutex);
    // A failed start is remembered in `failure` and not tried again: later callers get null and
    // the same reason at once.
    if (!cluster && failure.empty()) {
        std::unique_ptr<PostgresCluster> c(new PostgresCluster());
        if (c->start(failure)) cluster = std::move(c);
    }
    why = failure;
    return cluster.get();
}

bool PostgresCluster::start(std::string& why) {
    bin_ = findBinaries();
    if (bin_.empty()) {
        why = "PostgreSQL server binaries (initdb, pg_ctl) not found under /usr/lib/postgresql: "
              "install the postgresql package (scripts/install-deps)";
        return false;
    }
    char pattern[] = "/tmp/roadside-pg-XXXXXX";
    if (!mkdtemp(pattern)) {
        why = "cannot make a temporary folder";
        return false;
    }
    dir_ = pattern;
    if (geteuid() == 0) {
        passwd* pw = getpwnam("postgres");
        if (!pw) {
            why = "running as root and there is no postgres user to run PostgreSQL as";
            return false;
        }
        user_ = "postgres";
        // mkdtemp makes the folder for its owner alone, so initdb running as postgres could not
        // write there while root owns it.
        if (chown(dir_.c_str(), pw->pw_uid, pw->pw_gid) != 0) {
            why = "cannot hand " + dir_ + " to the postgres user";
            return false;
        }
    }
    std::string log = dir_ + "/setup.log";
    if (run(user_,
            {bin_ + "/initdb", "-D", dir_ + "/data", "-A", "trust", "-U", "postgres", "-E", "UTF8",
             "--locale=C", "--no-sync"},
            log) != 0) {
        why = "initdb failed (see " + log + ")";
        return false;
    }
    if (!restart()) {
        why = "pg_ctl start failed (see " + dir_ + "/server.log)";
        return false;
    }
    return true;
}

bool PostgresCluster::pgCtl(const std::vector<std::string>& args) {
    std::vector<std::string> all = {bin_ + "/pg_ctl", "-D", dir_ + "/data"};
    all.insert(all.end(), args.begin(), args.end());
    return run(user_, all, dir_ + "/setup.log") == 0;
}

// Starts the server only; one that is already running must be stopped with stop() first. start()
// uses it for the first launch too.
bool PostgresCluster::restart() {
    // No TCP at all: a unix socket in the folder, so no port can clash.
    std::string options = "-k " + dir_ +
                          " -c listen_addresses= -p 5432 -c fsync=off -c shared_buffers=16MB " +
                          "-c max_connections=120";
    running_ = pgCtl({"-o", options, "-l", dir_ + "/server.log", "-w", "-t", "60", "start"});
    return running_;
}

bool PostgresCluster::stop() {
    bool stopped = pgCtl({"-m", "fast", "-w", "-t", "60", "stop"});
    if (stopped) running_ = false;
    return stopped;
}

std::string PostgresCluster::createDatabase() {
    std::string name = "roadside_" + std::to_string(++databases_);
    // CREATE DATABASE needs a connection to an existing database, here the "postgres" one that
    // initdb makes.
    std::string admin = "postgresql://postgres@" + percentEncode(dir_) + ":5432/postgres";
    PGconn* c = PQconnectdb(admin.c_str());
    if (PQstatus(c) == CONNECTION_OK) PQclear(PQexec(c, ("CREATE DATABASE " + name).c_str()));
    PQfinish(c);
    return "postgresql://postgres@" + percentEncode(dir_) + ":5432/" + name;
}

PostgresCluster::~PostgresCluster() {
    // An immediate stop skips the shutdown checkpoint, which is no loss as the data is deleted
    // next.
    if (running_) pgCtl({"-m", "immediate", "-w", "stop"});
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
}

} // namespace roadside::test
