/*
 * Carries requests from the calling thread to a worker and brings the replies back through two
 * queues under one mutex. send() queues a job and wakes the worker, run() performs it with a
 * single reused curl handle, and poll() hands finished replies to their callbacks. Callbacks
 * therefore run on the thread that calls poll(), and none runs until it is called. The stop flag
 * shares the mutex, and both the idle wait and the progress callback of a running transfer read
 * it.
 */
#include "backends/online/CurlTransport.h"

#include <curl/curl.h>

namespace roadside::online {
namespace {

// A reply larger than this is not one of the server's: the transfer stops.
constexpr std::size_t kMaxReply = 1 << 20;

struct Transfer {
    std::string body;
    const bool* stopping = nullptr;
    std::mutex* mutex = nullptr;
};

// libcurl hands over the body in pieces and takes any count other than the piece's size as a write
// error. With 1,048,000 bytes held, a piece of 1,000 would pass the limit of 1,048,576 and is
// refused; a body of exactly the limit is accepted.
std::size_t collect(char* data, std::size_t size, std::size_t n, void* user) {
    auto* t = static_cast<Transfer*>(user);
    if (t->body.size() + size * n > kMaxReply) return 0; // ends the transfer with an error
    t->body.append(data, size * n);
    return size * n;
}

// Called often during a transfer: a non-zero return aborts it, so the
// destructor never waits for a slow server.
int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    std::lock_guard lock(*t->mutex);
    return *t->stopping ? 1 : 0;
}

// A failed transfer returns a default HttpResponse and drops any partial body. HTTP error statuses
// count as completed transfers, so they come back with their status and body.
HttpResponse perform(CURL* curl, const std::string& url, const HttpRequest& r, const Timeouts& timeouts,
                     Transfer& transfer) {
    // Clears the previous request's options but keeps the handle's live connections, so later
    // requests can reuse them.
    curl_easy_reset(curl);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Keeps libcurl from using signals for timeouts, which is unsafe with several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeouts.connectMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeouts.totalMs);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    if (r.method != "GET") {
        // libcurl does not copy this body, so r must outlive the transfer; the explicit size below
        // also lets it contain zero bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, r.body.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(r.body.size()));
    }
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, "Accept: application/json");
    if (!r.body.empty()) headers = curl_slist_append(headers, "Content-Type: application/json");
    // Expect: 100-continue would hold small bodies back for a second.
    headers = curl_slist_append(headers, "Expect:");
    const std::string auth = "Authorization: Bearer " + r.token;
    if (!r.token.empty()) headers = curl_slist_append(headers, auth.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    HttpResponse out;
    if (curl_easy_perform(curl) == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        out.status = static_cast<int>(status);
        out.body = std::move(transfer.body);
    }
    // The handle holds only a pointer to the list, so it is detached before the list is freed.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
    curl_slist_free_all(headers);
    return out;
}

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

CurlTransport::CurlTransport(std::string baseUrl, Timeouts timeouts)
    : baseUrl_(std::move(baseUrl)), timeouts_(timeouts) {
    initCurlOnce();
    // Started last, once the members that run() uses are built.
    worker_ = std::thread([this] { run(); });
}

CurlTransport::~CurlTransport() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so the worker cannot miss the wake-up between testing the flag and
        // going to sleep.
        stopping_ = true;
    }
    wake_.notify_all();
    // Requests still waiting and replies not yet polled are dropped without their callbacks.
    worker_.join();
}

void CurlTransport::send(HttpRequest request, std::function<void(HttpResponse)> done) {
    {
        std::lock_guard lock(mutex_);
        waiting_.push_back({std::move(request), std::move(done), {}});
    }
    wake_.notify_one();
}

void CurlTransport::poll() {
    std::vector<Job> due;
    {
        std::lock_guard lock(mutex_);
        // Taking the whole batch lets callbacks run unlocked, so one may call send() without
        // deadlock; replies finishing meanwhile wait for the next poll.
        due.swap(finished_);
    }
    for (Job& j : due)
        if (j.done) j.done(std::move(j.response));
}

void CurlTransport::run() {
    CURL* curl = curl_easy_init();
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
            // Tested before the queue is touched, so stopping starts no further request.
            if (stopping_) break;
            job = std::move(waiting_.front());
            waiting_.pop_front();
        }
        // Without a handle the job still finishes, with a default response, so its callback is not
        // lost.
        if (curl) {
            Transfer transfer{{}, &stopping_, &mutex_};
            job.response = perform(curl, baseUrl_ + job.request.path, job.request, timeouts_, transfer);
        }
        std::lock_guard lock(mutex_);
        finished_.push_back(std::move(job));
    }
    if (curl) curl_easy_cleanup(curl);
}

} // namespace roadside::online
