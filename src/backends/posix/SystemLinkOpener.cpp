/*
 * Starts xdg-open for web links and remembers each child's pid. Finished children are collected at
 * the next open() or on destruction, so neither waits for a browser.
 */
#include "backends/posix/SystemLinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>

extern char** environ;

namespace roadside {

SystemLinkOpener::~SystemLinkOpener() {
    reap();
}

void SystemLinkOpener::reap() {
    // With WNOHANG, 0 means still running; a pid or an error drops the entry.
    std::erase_if(children_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

std::string SystemLinkOpener::open(const std::string& url) {
    reap();
    if (!isWebLink(url)) return "not an http(s) address";
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    // posix_spawnp() returns the error number itself.
    if (rc != 0) return "cannot start xdg-open: " + std::string(std::strerror(rc));
    children_.push_back(pid);
    return "";
}

} // namespace roadside
