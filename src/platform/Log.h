#pragma once
// The game's log: fixed text lines without levels. Lines go to standard
// error (unless muted, or sent to standard output) and are kept so tests and
// the protocol can read them.
#include <cstdio>
#include <string>
#include <vector>

namespace roadside {

class Log {
  public:
    void write(std::string line);
    // Keeps a line that was written to standard error already (a store's
    // message), so it is not written there twice.
    void keep(std::string line);
    // Lines written since the last drain.
    std::vector<std::string> drain();
    const std::vector<std::string>& pending() const { return lines_; }
    void setEcho(bool echo) { echo_ = echo; }
    // Where echoed lines go: the web page shows standard output as plain
    // console lines and standard error as warnings, and a log line is news,
    // not a warning.
    void echoToStandardOutput(bool on) { out_ = on ? stdout : stderr; }

  private:
    std::vector<std::string> lines_;
    bool echo_ = true;
    std::FILE* out_ = stderr;
};

} // namespace roadside
