#pragma once
// The command line of the headless game:
//   roadside --headless [--seed N] [--store FILE | --memory-store]
//            [--screen WxH] [--fps F] [--scene FILE]
//            [--services URL|local] [--services-timeout SECONDS] [--now SECONDS]
#include "protocol/SessionOptions.h"

#include <string>

namespace roadside::headless {

using protocol::Options;

// Reads the command line into `out`. Returns "" or the message to show;
// sets `help` (and returns "") when --help asked for the usage text.
std::string parseOptions(int argc, const char* const* argv, Options& out, std::string& help);

} // namespace roadside::headless
