#pragma once
// The online game-services client's transport in the browser: the page's
// fetch (Emscripten's fetch API) to its own origin, so the web build served
// by roadside-server --site speaks to that server. The browser does the
// work; answers are collected as they come and handed over at poll().
#include "backends/online/HttpTransport.h"

#include <memory>
#include <utility>
#include <vector>

namespace roadside::web {

class FetchTransport final : public online::HttpTransport {
  public:
    explicit FetchTransport(unsigned long timeoutMs = 8000) : timeoutMs_(timeoutMs) {}
    ~FetchTransport() override;
    FetchTransport(const FetchTransport&) = delete;
    FetchTransport& operator=(const FetchTransport&) = delete;

    void send(online::HttpRequest request, std::function<void(online::HttpResponse)> done) override;
    void poll() override;

    struct Finished {
        std::function<void(online::HttpResponse)> done;
        online::HttpResponse response;
    };

  private:
    unsigned long timeoutMs_;
    // Shared with the requests under way, which may end after this is gone.
    std::shared_ptr<std::vector<Finished>> finished_ = std::make_shared<std::vector<Finished>>();
};

} // namespace roadside::web
