/*
 * Runs a private nginx in the foreground as a child process, with its configuration, logs and
 * temporary files in one folder. The constructor picks a free port, has the caller's function
 * write the servers for it, forks, and polls until the port accepts a connection. If nginx exits
 * first, it tries again with another port, up to three attempts in all. port_ is set only on
 * success, so it also tells whether the start worked.
 */
#include "Nginx.h"

#include "Exec.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace roadside::test {

namespace {

// A port the system has free now (nginx takes it a moment later).
int freePort() {
    // Binding to port 0 lets the system choose, and getsockname() tells which port it chose.
    // Closing the socket gives the port up again so that nginx can bind it.
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof addr;
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size) == 0)
        port = ntohs(addr.sin_port);
    if (fd >= 0) ::close(fd);
    return port;
}

bool accepts(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    if (fd >= 0) ::close(fd);
    return ok;
}

} // namespace

std::string NginxProcess::binary() {
    return std::filesystem::exists("/usr/sbin/nginx") ? "/usr/sbin/nginx" : "";
}

NginxProcess::NginxProcess(const std::string& dir, const std::function<std::string(int port)>& http)
    : dir_(dir) {
    // As root, nginx's workers run as nobody: they must reach the folder.
    ::chmod(dir.c_str(), 0755);
    for (int attempt = 0; attempt < 3 && port_ == 0; ++attempt) {
        const int port = freePort();
        {
            // The braces close the file before the fork, so nginx reads a complete configuration.
            std::ofstream conf(dir + "/nginx.conf");
            conf << "worker_processes 1;\nerror_log " << dir << "/error.log info;\npid " << dir
                 << "/nginx.pid;\nevents { worker_connections 1024; }\nhttp {\n  access_log " << dir
                 << "/access.log;\n  client_body_temp_path " << dir << "/body;\n  proxy_temp_path " << dir
                 << "/proxy;\n  fastcgi_temp_path " << dir << "/fastcgi;\n  uwsgi_temp_path " << dir
                 << "/uwsgi;\n  scgi_temp_path " << dir << "/scgi;\n"
                 << http(port) << "\n}\n";
        }
        pid_ = fork();
        if (pid_ == 0) {
            std::freopen((dir + "/stderr.log").c_str(), "a", stderr);
            // With "daemon off;" nginx stays the direct child, so pid_ is the process to signal
            // and wait for.
            execOrExit({binary(), "-p", dir, "-c", dir + "/nginx.conf", "-g", "daemon off;"});
        }
        // Until it accepts on the port, or has exited (the port was taken).
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            if (accepts(port)) {
                port_ = port;
                break;
            }
            int status = 0;
            // WNOHANG returns 0 while nginx still runs. Once it has been reaped, pid_ is reset so
            // that the destructor does not signal a number the system may have reused.
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
}

NginxProcess::~NginxProcess() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGQUIT);
    // SIGQUIT lets nginx finish its open requests, so this can take as long as they do.
    int status = 0;
    waitpid(pid_, &status, 0);
}

std::string NginxProcess::log() const {
    std::ifstream in(dir_ + "/error.log");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace roadside::test
