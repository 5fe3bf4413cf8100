#pragma once
// In a forked child: replaces the process with `args[0]` and its arguments
// (exit code 127 when it cannot be run).
#include <string>
#include <vector>

namespace roadside::test {

[[noreturn]] void execOrExit(std::vector<std::string> args);

} // namespace roadside::test
