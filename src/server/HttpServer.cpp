/*
 * Runs the accept loop, the per-connection request cycle and the shutdown on one io_context shared
 * by several threads. Each connection is a Session on its own strand: header, body if there is
 * one, handler, reply, then back to the next header or on to closing. The handler runs on the loop
 * thread while an inline slot is free, otherwise on a thread pool that posts the reply back to the
 * strand. A Session lives as long as some callback holds it; Impl keeps weak pointers for the caps
 * and for stop(). Counters shared between threads are atomic, and the connection tables are
 * guarded by Impl::mutex.
 */
#include "server/HttpServer.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <vector>

namespace roadside::server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

// The page's own policy, plus what only a header can say (frame-ancestors).
constexpr const char* kContentSecurityPolicy =
    "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; img-src 'self' data: blob:; "
    "connect-src 'self'; worker-src 'self'; manifest-src 'self'; object-src 'none'; base-uri 'none'; "
    "form-action 'none'; frame-ancestors 'none'";

// The asynchronous write in onHeader only borrows these bytes, so they need storage that outlives
// the call.
constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";

class Session;

} // namespace

// Count is not a state: it sizes Impl::states, which is indexed by the others, and so must stay
// last.
enum class SessionState { Reading, Handling, Writing, Count };

struct HttpServer::Impl {
    Impl(Handler h, ServerLimits l, Observer o)
        : handler(std::move(h)), observer(std::move(o)), limits(l), acceptor(asio::make_strand(ioc)),
          retry(acceptor.get_executor()), signals(ioc, SIGTERM, SIGINT) {}

    void accept();
    void stop();
    // Whether a connection from `address` fits under both caps.
    bool hasRoomFor(const std::string& address) {
        // The lock is dropped before remember() takes it again. No other connection can slip in
        // between, because accept() handles one at a time; a concurrent forget() can only make
        // more room.
        std::lock_guard lock(mutex);
        if (sessions.size() >= limits.maxConnections) return false;
        if (limits.maxPerAddress == 0) return true;
        auto it = perAddress.find(address);
        // With a cap of 64, an address holding 63 connections gets one more and an address holding
        // 64 does not.
        return it == perAddress.end() || it->second < limits.maxPerAddress;
    }
    void remember(const std::shared_ptr<Session>& s, const std::string& address);
    // Called from ~Session, so a last reference to a Session must not be dropped while this mutex
    // is held: it is not recursive. The address entry goes at zero, which keeps the table to peers
    // that are connected.
    void forget(Session* s, const std::string& address) {
        std::lock_guard lock(mutex);
        sessions.erase(s);
        auto it = perAddress.find(address);
        if (it != perAddress.end() && --it->second == 0) perAddress.erase(it);
    }

    Handler handler;
    Observer observer;
    ServerLimits limits;
    std::array<std::atomic<int>, static_cast<std::size_t>(SessionState::Count)> states{};
    // Declared ahead of the acceptor, timer and signal set, which are constructed from it. The
    // timer takes the acceptor's executor, so both share one strand.
    asio::io_context ioc;
    tcp::acceptor acceptor;
    asio::steady_timer retry;
    asio::signal_set signals;
    std::string host;
    std::atomic<bool> stopping{false};
    std::mutex mutex;
    // The raw pointer serves as identity only; the weak pointer lets a Session die while listed.
    std::unordered_map<Session*, std::weak_ptr<Session>> sessions;
    std::unordered_map<std::string, std::size_t> perAddress; // open connections by peer address
    // Created in run(), where its size is known; handle() dereferences it, so it must exist before
    // the first accept.
    std::optional<asio::thread_pool> handlers;
    std::atomic<int> queued{0};     // requests waiting for a handler thread
    std::atomic<int> inlineBusy{0}; // loop threads answering a request themselves
    int inlineCap = 0;
    // Claims a slot without ever passing inlineCap: a failed exchange reloads `busy`, and the loop
    // tests the cap again. Each success must be paired with one decrement of inlineBusy, as
    // handle() does after the answer.
    bool takeInlineSlot() {
        int busy = inlineBusy.load();
        while (busy < inlineCap)
            if (inlineBusy.compare_exchange_weak(busy, busy + 1)) return true;
        return false;
    }
};

namespace {

class Session : public std::enable_shared_from_this<Session> {
  public:
    Session(tcp::socket&& socket, HttpServer::Impl& server, std::string client)
        : stream_(std::move(socket)), server_(server), client_(std::move(client)) {
        ++count(state_);
    }
    ~Session() {
        --count(state_);
        server_.forget(this, client_);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Separate from the constructor because shared_from_this() needs an owning shared_ptr. The
    // dispatch moves from the acceptor's strand to this connection's own.
    void start() {
        asio::dispatch(stream_.get_executor(),
                       beast::bind_front_handler(&Session::readHeader, shared_from_this()));
    }

    // At stop: a connection waiting for its next request is closed; one
    // with a request in hand finishes it (and then closes).
    void closeIfIdle() {
        // busy_ belongs to the strand, so it is read there and not on the thread that runs stop().
        asio::post(stream_.get_executor(), [self = shared_from_this()] {
            if (!self->busy_) self->close();
        });
    }

  private:
    const ServerLimits& limits() const { return server_.limits; }

    std::atomic<int>& count(SessionState s) { return server_.states[static_cast<std::size_t>(s)]; }
    // Two separate atomic steps, so a concurrent reader may briefly find the connection in neither
    // state.
    void enter(SessionState s) {
        --count(state_);
        ++count(s);
        state_ = s;
    }

    void record(int status, std::size_t bytes) {
        if (!server_.observer) return;
        server_.observer({requestClient_.empty() ? client_ : requestClient_, method_.empty() ? "-" : method_,
                          target_, route_, status, bytes, elapsedMs()});
    }

    // The peer, or behind a proxy of ours the address it says it took the
    // request from: the last of X-Forwarded-For, as the ones before it
    // come from the client and prove nothing.
    std::string clientOf(std::string_view forwardedFor) const {
        const auto& proxies = limits().proxies;
        // The header counts only when the peer itself is a configured proxy; from anyone else it
        // is ignored.
        if (forwardedFor.empty() || std::find(proxies.begin(), proxies.end(), client_) == proxies.end())
            return client_;
        // From "a, b " this takes " b ", and the trimming below leaves "b".
        auto comma = forwardedFor.rfind(',');
        std::string_view last =
            comma == std::string_view::npos ? forwardedFor : forwardedFor.substr(comma + 1);
        while (!last.empty() && last.front() == ' ')
            last.remove_prefix(1);
        while (!last.empty() && last.back() == ' ')
            last.remove_suffix(1);
        if (last.empty() || last.size() > 64) return client_;
        return std::string(last);
    }

    void readHeader() {
        busy_ = false;
        enter(SessionState::Reading);
        // Catches sessions that stop() did not close: those that were busy then, or were
        // registered after its sweep.
        if (server_.stopping) return close();
        // A parser serves one message, so each request gets a new one. buffer_ is kept, since it
        // may already hold the start of the next request.
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(limits().headerLimit));
        parser_->body_limit(limits().bodyLimit);
        stream_.expires_after(limits().timeout);
        http::async_read_header(stream_, buffer_, *parser_,
                                beast::bind_front_handler(&Session::onHeader, shared_from_this()));
    }

    void onHeader(beast::error_code ec, std::size_t) {
        if (ec) return readFailed(ec);
        // From here closeIfIdle() leaves the connection alone. One whose header is still
        // incomplete counts as idle and is closed at stop.
        busy_ = true;
        started_ = std::chrono::steady_clock::now();
        auto& req = parser_->get();
        method_ = std::string(req.method_string());
        target_ = std::string(req.target());
        // Checked before any 100 Continue, so a client that waits for it never sends the oversized
        // body. At the default limit 65536 bytes pass and 65537 get a 413.
        if (auto length = parser_->content_length(); length && *length > limits().bodyLimit)
            return refuse(413, "request body over 64 KiB");
        if (parser_->is_done()) return handle();
        // Such a client holds its body back until it sees the interim reply, so reading first
        // would wait for bytes that may not come.
        if (beast::iequals(req[http::field::expect], "100-continue")) {
            stream_.expires_after(limits().timeout);
            return asio::async_write(stream_, asio::buffer(kContinue.data(), kContinue.size()),
                                     [self = shared_from_this()](beast::error_code e, std::size_t) {
                                         if (e) return self->close();
                                         self->readBody();
                                     });
        }
        readBody();
    }

    void readBody() {
        stream_.expires_after(limits().timeout);
        http::async_read(stream_, buffer_, *parser_,
                         beast::bind_front_handler(&Session::onBody, shared_from_this()));
    }

    void onBody(beast::error_code ec, std::size_t) {
        if (ec) return readFailed(ec);
        handle();
    }

    // A request that cannot be read: malformed ones get their status, a
    // closed, reset or stalled connection is just closed.
    void readFailed(beast::error_code ec) {
        // The request line may be in even when the header is not.
        if (method_.empty() && parser_) {
            // A non-empty method_ means onHeader already filled both; onWrite clears them, so
            // nothing is left over from the previous request.
            method_ = std::string(parser_->get().method_string());
            target_ = std::string(parser_->get().target());
        }
        // The parser refuses a declared length over the limit with the header.
        if (ec == http::error::body_limit) return refuse(413, "request body over 64 KiB");
        if (ec == http::error::header_limit) return refuse(431, "request header too large");
        // Only errors of the HTTP parser's own category mean bad syntax. Two of that category are
        // excluded as they report a peer that closed, between messages or in the middle of one.
        if (ec.category() == beast::error_code(http::error::end_of_stream).category() &&
            ec != http::error::end_of_stream && ec != http::error::partial_message)
            return refuse(400, "malformed request");
        // busy_ tells a stalled body from an idle connection running out its time: the first is
        // logged as 408, though no reply is sent, and the second is not logged.
        if (busy_ && ec == beast::error::timeout) record(408, 0);
        close();
    }

    double elapsedMs() const {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started_).count();
    }

    void handle() {
        auto& req = parser_->get();
        Request r;
        r.method = method_;
        r.target = target_;
        r.body = std::move(req.body());
        r.authorization = std::string(req[http::field::authorization]);
        r.acceptEncoding = std::string(req[http::field::accept_encoding]);
        r.ifNoneMatch = std::string(req[http::field::if_none_match]);
        r.client = clientOf(req["X-Forwarded-For"]);
        requestClient_ = r.client;
        // Taken out of the parser here, so the handler thread works on its own Request and these
        // copies and never touches the parser.
        const unsigned version = req.version();
        const bool keepAlive = req.keep_alive();
        const bool head = r.method == "HEAD";
        enter(SessionState::Handling);
        // The slot is asked for last, so a request that may not run inline never takes one. It is
        // given back before send(), as writing does not occupy the thread.
        if (limits().answerInline && limits().answerInline(r) && server_.takeInlineSlot()) {
            Reply reply = answer(r);
            server_.inlineBusy.fetch_sub(1);
            return send(std::move(reply), version, keepAlive && !server_.stopping, head);
        }
        // The handler may wait on the database: it runs on the handler
        // threads, and the event loop goes on with other connections. The
        // guard keeps the loop running until the reply is on its way.
        ++server_.queued;
        // The captured `self` keeps the Session alive while it has no socket operation pending.
        asio::post(*server_.handlers, [self = shared_from_this(), r = std::move(r), version, keepAlive, head,
                                       guard = asio::make_work_guard(server_.ioc)]() mutable {
            --self->server_.queued;
            Reply reply = self->answer(r);
            // Fetched in its own statement: within the call below, `self` might be moved from
            // before it is used.
            auto executor = self->stream_.get_executor();
            asio::post(executor, [self = std::move(self), reply = std::move(reply), version, keepAlive, head,
                                  guard = std::move(guard)]() mutable {
                self->send(std::move(reply), version, keepAlive && !self->server_.stopping, head);
            });
        });
    }

    // Runs on a loop thread or a pool thread, where an escaping std::exception would unwind
    // through the event loop or the pool. The client gets a plain 500; the details go to stderr
    // only.
    Reply answer(const Request& r) {
        try {
            return server_.handler(r);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "request failed: %s\n", e.what());
            return Reply::error(500, "internal error");
        }
    }

    // Refused before the body was read: the connection cannot be reused.
    void refuse(int status, std::string_view message) {
        // Marks the refusal as in hand, so that stop() does not cut its reply off.
        busy_ = true;
        // Without a request line, started_ would still be the time of the connection or of an
        // earlier request.
        if (method_.empty()) started_ = std::chrono::steady_clock::now();
        send(Reply::error(status, message), 11, false, false);
    }

    void send(Reply reply, unsigned version, bool keepAlive, bool head) {
        auto res = std::make_unique<http::response<http::string_body>>(
            static_cast<http::status>(reply.status), version);
        res->set(http::field::server, "roadside-server");
        res->set("Content-Security-Policy", kContentSecurityPolicy);
        res->set("X-Content-Type-Options", "nosniff");
        res->set("X-Frame-Options", "DENY");
        res->set("Referrer-Policy", "no-referrer");
        // set() replaces a field of the same name, so a handler's header overrides the default
        // above, and the last of a repeated name wins.
        for (auto& [name, value] : reply.headers)
            res->set(name, value);
        // Read before the body is moved away below.
        const std::size_t size = reply.body.size();
        res->keep_alive(keepAlive);
        if (reply.status == 204 || reply.status == 304) {
            // No body and no length.
        } else if (head) {
            // A HEAD reply announces the length of the body it leaves out.
            res->content_length(size);
        } else {
            res->body() = std::move(reply.body);
            res->prepare_payload();
        }
        status_ = reply.status;
        route_ = std::move(reply.route);
        bytes_ = head ? 0 : size;
        enter(SessionState::Writing);
        // The write refers to the response without owning it, so it stays in res_ until onWrite.
        res_ = std::move(res);
        stream_.expires_after(limits().timeout);
        http::async_write(stream_, *res_,
                          beast::bind_front_handler(&Session::onWrite, shared_from_this(), keepAlive));
    }

    void onWrite(bool keepAlive, beast::error_code ec, std::size_t) {
        // Comes before the clearing, since it reads those fields, and before the error check, so a
        // reply whose write failed is recorded too.
        record(status_, bytes_);
        res_.reset();
        method_.clear();
        target_.clear();
        route_.clear();
        requestClient_.clear();
        if (ec) return close();
        if (!keepAlive) return drainAndClose();
        readHeader();
    }

    // Closing with unread bytes from the client would reset the connection
    // and could destroy the reply before the client reads it: say we are
    // done, then read and drop what still comes, for a bounded time.
    void drainAndClose() {
        beast::error_code ec;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
        if (ec) return stream_.close();
        // One deadline for the whole drain: drain() does not renew it, so a client that trickles
        // bytes cannot extend it.
        stream_.expires_after(std::chrono::seconds(2));
        drain();
    }
    void drain() {
        stream_.async_read_some(asio::buffer(scratch_),
                                [self = shared_from_this()](beast::error_code e, std::size_t) {
                                    // At most 64 reads of up to 4096 bytes, 256 KiB in all, are
                                    // followed by another; the 65th closes.
                                    if (e || ++self->drained_ > 64) return self->stream_.close();
                                    self->drain();
                                });
    }

    // Cancels a pending read or write, whose callback then ends with an error and releases its
    // hold on the Session.
    void close() {
        beast::error_code ec;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
        stream_.close();
    }

    beast::tcp_stream stream_;
    HttpServer::Impl& server_;
    std::string client_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    std::unique_ptr<http::response<http::string_body>> res_;
    std::string method_, target_, route_, requestClient_;
    SessionState state_ = SessionState::Reading;
    int status_ = 0;
    std::size_t bytes_ = 0;
    bool busy_ = false;
    std::array<char, 4096> scratch_{};
    int drained_ = 0;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

} // namespace

void HttpServer::Impl::remember(const std::shared_ptr<Session>& s, const std::string& address) {
    std::lock_guard lock(mutex);
    sessions.emplace(s.get(), s);
    ++perAddress[address];
}

void HttpServer::Impl::accept() {
    // The new socket gets a strand of its own, so one connection's callbacks never overlap while
    // different connections run in parallel. The completion itself runs on the acceptor's strand.
    acceptor.async_accept(asio::make_strand(ioc), [this](beast::error_code ec, tcp::socket socket) {
        // Returning without a new accept ends the chain, which run() needs in order to return.
        if (!acceptor.is_open() || stopping) return;
        if (ec) {
            // Out of descriptors and the like: try again shortly rather than spin.
            std::fprintf(stderr, "accept: %s\n", ec.message().c_str());
            retry.expires_after(std::chrono::milliseconds(50));
            retry.async_wait([this](beast::error_code e) {
                if (!e) accept();
            });
            return;
        }
        beast::error_code e;
        auto peer = socket.remote_endpoint(e);
        // The peer may be gone already; all such connections share the "?" entry and its cap.
        std::string address = e ? "?" : peer.address().to_string();
        if (!hasRoomFor(address)) {
            // Over a cap: closed at once, so one client holding many
            // connections cannot keep the others out.
            socket.close(e);
        } else {
            auto session = std::make_shared<Session>(std::move(socket), *this, address);
            remember(session, address);
            session->start();
        }
        accept();
    });
}

void HttpServer::Impl::stop() {
    // Set before the sweep, so a Session missed below sees it at its next readHeader().
    stopping = true;
    asio::post(acceptor.get_executor(), [this] {
        beast::error_code ec;
        acceptor.close(ec);
        retry.cancel();
    });
    // Filled under the lock but used and destroyed outside it: if one of these were the last
    // reference, ~Session would call forget() and lock the same mutex.
    std::vector<std::shared_ptr<Session>> live;
    {
        std::lock_guard lock(mutex);
        for (auto& [p, weak] : sessions)
            if (auto s = weak.lock()) live.push_back(std::move(s));
    }
    for (auto& s : live)
        s->closeIfIdle();
}

HttpServer::HttpServer(const std::string& host, const std::string& port, Handler handler, ServerLimits limits,
                       Observer observer)
    : impl_(std::make_shared<Impl>(std::move(handler), limits, std::move(observer))) {
    beast::error_code ec;
    tcp::resolver resolver(impl_->ioc);
    // The port must be a number, while the host may be a name; only the first address found is
    // used.
    auto found = resolver.resolve(host, port, tcp::resolver::numeric_service, ec);
    if (ec || found.empty()) throw std::runtime_error("cannot resolve " + host + ":" + port);
    tcp::endpoint endpoint = found.begin()->endpoint();
    auto& a = impl_->acceptor;
    a.open(endpoint.protocol(), ec);
    // Each step is skipped once one has failed, so the message below carries the first error.
    if (!ec) a.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) a.bind(endpoint, ec);
    if (!ec) a.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) throw std::runtime_error("cannot listen on " + host + ":" + port + ": " + ec.message());
    impl_->host = host;
}

HttpServer::~HttpServer() = default;

std::string HttpServer::url() const {
    beast::error_code ec;
    auto local = impl_->acceptor.local_endpoint(ec);
    // A host with colons is an IPv6 literal and needs brackets to set it apart from the port.
    std::string host = impl_->host.find(':') != std::string::npos ? "[" + impl_->host + "]" : impl_->host;
    return "http://" + host + ":" + std::to_string(local.port());
}

ConnectionCounts HttpServer::connections() const {
    // Four separate loads, not one snapshot: the sum may be off by connections that are changing
    // state.
    const auto& st = impl_->states;
    return {st[static_cast<std::size_t>(SessionState::Reading)].load(),
            st[static_cast<std::size_t>(SessionState::Handling)].load(),
            st[static_cast<std::size_t>(SessionState::Writing)].load(), impl_->queued.load()};
}

void HttpServer::run(int threads, int handlerThreads) {
    Impl& s = *impl_;
    // With 8 threads up to 6 may answer inline; with 2 or fewer the cap is 0 and every request
    // goes to the pool.
    s.inlineCap = std::max(0, threads - 2);
    s.handlers.emplace(static_cast<std::size_t>(std::max(1, handlerThreads)));
    s.signals.async_wait([&s](beast::error_code ec, int) {
        if (!ec) s.stop();
    });
    s.accept();
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread is one of the loop threads: 4 means three more.
    for (int i = 1; i < threads; ++i)
        pool.emplace_back([&s] { s.ioc.run(); });
    // Returns when no work is left: acceptor closed, sessions ended and each handed-over request's
    // guard released.
    s.ioc.run();
    for (auto& t : pool)
        t.join();
    s.handlers->join();
}

} // namespace roadside::server
