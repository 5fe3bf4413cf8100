/*
 * Log lines collect in one list, echoed on the way in by write() but not by keep(), until drain()
 * swaps the list out empty.
 */
#include "platform/Log.h"

#include <cstdio>

namespace roadside {

void Log::write(std::string line) {
    if (echo_) {
        std::fputs(line.c_str(), out_);
        std::fputc('\n', out_);
    }
    lines_.push_back(std::move(line));
}

void Log::keep(std::string line) {
    lines_.push_back(std::move(line));
}

std::vector<std::string> Log::drain() {
    std::vector<std::string> out;
    out.swap(lines_);
    return out;
}

} // namespace roadside
