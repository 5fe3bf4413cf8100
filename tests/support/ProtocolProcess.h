#pragma once
// The game binary started as `roadside --headless ...` in a child process,
// spoken to through pipes: what a tool driving the game sees.
//
//   test::ProtocolProcess p({"--seed", "3"});
//   nlohmann::json r = p.send(R"({"op":"frames","n":10})");   // one line out, one reply in
//   int code = p.finish();                                    // closes stdin, waits, exit code
//   int code = p.endWith(SIGTERM);                            // or ends it with a signal
//   p.write(R"({"op":"frames","n":1000000})");              // a request whose reply comes later
//   p.stderrText();                                           // what it wrote to standard error
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace roadside::test {

class ProtocolProcess {
  public:
    explicit ProtocolProcess(const std::vector<std::string>& args);
    ~ProtocolProcess();
    ProtocolProcess(const ProtocolProcess&) = delete;
    ProtocolProcess& operator=(const ProtocolProcess&) = delete;

    // Writes one line and reads one reply line; a discarded JSON value when
    // the process closed its output instead (or the reply is not JSON).
    nlohmann::json send(const std::string& line);
    // Writes one line without waiting for its reply.
    void write(const std::string& line);
    // The next raw output line, or false at end of output.
    bool readLine(std::string& line);
    // Closes the child's input, reads what output is left into rest() and
    // returns its exit code (128 + signal when a signal ended it).
    int finish();
    // Sends the child a signal with its input still open, waits for it to
    // end and returns its exit code as finish() does.
    int endWith(int signal);
    const std::string& rest() const { return rest_; }
    std::string stderrText() const;

  private:
    int pid_ = -1;
    int in_ = -1, out_ = -1;
    std::string buffered_, rest_, errPath_;
    int exitCode_ = -1;
};

// The game binary the build made.
std::string gameBinary();

} // namespace roadside::test
