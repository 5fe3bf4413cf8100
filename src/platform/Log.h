#pragma once
// The game's log: fixed text lines without levels. Lines go to standard
// error (unless muted) and are kept so tests and the protocol can read them.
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

  private:
    std::vector<std::string> lines_;
    bool echo_ = true;
};

} // namespace roadside
