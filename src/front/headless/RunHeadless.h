#pragma once
// The headless game as a whole program: parses the command line, opens the
// store, loads the scene and answers protocol lines from standard input
// until it ends or a "quit". Any main() may hand over to it, e.g. when it
// sees --headless. Returns the process exit code.
namespace roadside {

int runHeadless(int argc, char** argv);

} // namespace roadside
