/*
 * Sends HTTP requests through the browser's fetch and hands the answers out later, when the owner
 * asks. send puts what a request needs into a heap-allocated Pending and passes it along as
 * userData; ended turns the result into a response, appends it to the shared finished_ list and
 * deletes the Pending. The done callbacks run only inside poll, so the owner has to keep calling
 * it.
 */
#include "front/web/FetchTransport.h"

#include <emscripten/fetch.h>

#include <cstring>
#include <string>

namespace roadside::web {
namespace {

// What one request keeps alive until the browser answers it.
struct Pending {
    std::function<void(online::HttpResponse)> done;
    std::weak_ptr<std::vector<FetchTransport::Finished>> finished;
    std::string body;
    std::vector<std::string> headerText;
    std::vector<const char*> headers;
};

// Success and failure alike: status 0 when no answer came (no network, a
// timeout), else the server's status and body.
void ended(emscripten_fetch_t* fetch) {
    auto* p = static_cast<Pending*>(fetch->userData);
    online::HttpResponse r;
    r.status = fetch->status;
    // The body is copied before the close below, which frees fetch->data.
    if (fetch->data && fetch->numBytes > 0)
        r.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    emscripten_fetch_close(fetch);
    // Once the transport is gone the lock fails, and the answer is dropped without calling done.
    if (auto list = p->finished.lock()) list->push_back({std::move(p->done), std::move(r)});
    delete p;
}

} // namespace

FetchTransport::~FetchTransport() = default;

void FetchTransport::send(online::HttpRequest request, std::function<void(online::HttpResponse)> done) {
    auto* p = new Pending{std::move(done), finished_, std::move(request.body), {}, {}};
    p->headerText = {"Accept", "application/json"};
    if (!p->body.empty()) p->headerText.insert(p->headerText.end(), {"Content-Type", "application/json"});
    if (!request.token.empty())
        p->headerText.insert(p->headerText.end(), {"Authorization", "Bearer " + request.token});
    // Pointers are taken only when headerText is full, as a later insert could move the strings.
    // Names and values alternate, and the null below ends the list.
    for (const std::string& h : p->headerText)
        p->headers.push_back(h.c_str());
    p->headers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strncpy(attr.requestMethod, request.method.c_str(), sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.onsuccess = ended;
    attr.onerror = ended;
    attr.timeoutMSecs = timeoutMs_;
    attr.requestHeaders = p->headers.data();
    attr.userData = p;
    if (!p->body.empty()) {
        attr.requestData = p->body.data();
        attr.requestDataSize = p->body.size();
    }
    emscripten_fetch(&attr, request.path.c_str());
}

void FetchTransport::poll() {
    // The shared list is emptied before the callbacks run, so an entry added meanwhile waits for
    // the next poll and does not disturb this loop.
    auto due = std::move(*finished_);
    finished_->clear();
    for (Finished& f : due)
        if (f.done) f.done(std::move(f.response));
}

} // namespace roadside::web
