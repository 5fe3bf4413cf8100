#pragma once
// Debian's nginx in a folder of the test's own: a configuration of which the
// test writes the body of the http block, listening on a loopback port of
// its choosing. Started by the constructor, stopped by the destructor.
#include <functional>
#include <string>

namespace roadside::test {

class NginxProcess {
  public:
    // `http(port)` gives the http block's servers and upstreams for `port`.
    NginxProcess(const std::string& dir, const std::function<std::string(int port)>& http);
    ~NginxProcess();
    NginxProcess(const NginxProcess&) = delete;
    NginxProcess& operator=(const NginxProcess&) = delete;

    bool started() const { return port_ > 0; }
    int port() const { return port_; }
    std::string log() const; // its error log

    // The nginx binary, "" when it is not installed.
    static std::string binary();

  private:
    std::string dir_;
    int pid_ = -1;
    int port_ = 0;
};

} // namespace roadside::test
