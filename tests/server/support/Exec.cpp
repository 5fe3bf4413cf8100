/*
 * Runs a program in place of the current process, from a list of strings.
 */
#include "Exec.h"

#include <unistd.h>

namespace roadside::test {

void execOrExit(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only when execv fails. _exit skips the exit handlers and stream buffers copied from
    // the parent.
    _exit(127);
}

} // namespace roadside::test
