/*
 * Counts answered requests and commit batches and renders them, with the connection and storage
 * figures passed in, as Prometheus text. request() and commitBatch() may come from different
 * threads, so they and render() share one mutex. Histogram buckets are stored cumulatively as
 * values arrive, and rendering prints them as they are.
 */
#include "server/Metrics.h"

#include <cstdio>

namespace roadside::server {

namespace {

// A label value: the route patterns are ours, but quote what must be.
std::string label(std::string_view v) {
    std::string out;
    for (char c : v) {
        if (c == '\\' || c == '"') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out;
}

// 17 significant digits are enough to read the same double back, so 0.1 prints as
// 0.10000000000000001.
std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// Belongs once before the samples of a metric, not before each labelled series.
void header(std::string& out, const char* name, const char* type, const char* help) {
    out += std::string("# HELP ") + name + " " + help + "\n# TYPE " + name + " " + type + "\n";
}

// Expects `labels` already escaped and without braces, and `h` with cumulative buckets. The +Inf
// bucket is the total count, which also covers values above the last bound.
template <std::size_t N, class H>
void histogram(std::string& out, const std::string& name, const std::string& labels,
               const std::array<double, N>& bounds, const H& h) {
    const std::string sep = labels.empty() ? "" : ",";
    for (std::size_t i = 0; i < N; ++i)
        out += name + "_bucket{" + labels + sep + "le=\"" + number(bounds[i]) + "\"} " +
               std::to_string(h.buckets[i]) + "\n";
    out += name + "_bucket{" + labels + sep + "le=\"+Inf\"} " + std::to_string(h.count) + "\n";
    const std::string braces = labels.empty() ? "" : "{" + labels + "}";
    out += name + "_sum" + braces + " " + number(h.sum) + "\n";
    out += name + "_count" + braces + " " + std::to_string(h.count) + "\n";
}

} // namespace

template <std::size_t N> void Metrics::Histogram<N>::add(const std::array<double, N>& bounds, double v) {
    // Raises every bucket whose bound is not below the value: with bounds 1, 5 and 10, a 3 counts
    // in 5 and 10. A value above them all shows only in count and sum.
    for (std::size_t i = 0; i < N; ++i)
        if (v <= bounds[i]) ++buckets[i];
    ++count;
    sum += v;
}

void Metrics::request(const RequestRecord& r) {
    // Labels use the route and never the target, so arbitrary paths do not each create a series;
    // unmatched requests share "none".
    std::string route = r.route.empty() ? "none" : std::string(r.route);
    std::lock_guard lock(mutex_);
    ++requests_[{route, r.status}];
    // The histogram is in seconds: 250 ms is added as 0.25.
    latency_[route].add(kSeconds, r.milliseconds / 1000);
}

void Metrics::commitBatch(std::size_t size) {
    std::lock_guard lock(mutex_);
    batches_.add(kBatch, static_cast<double>(size));
}

std::string Metrics::render(const ConnectionCounts& connections, const StorageStats& storage) {
    std::string out;
    // Held until the text is complete, so the request counts and durations agree with each other;
    // recording waits meanwhile.
    std::lock_guard lock(mutex_);
    header(out, "roadside_requests_total", "counter", "Requests answered, by route and status.");
    for (const auto& [key, n] : requests_)
        out += "roadside_requests_total{route=\"" + label(key.first) + "\",status=\"" +
               std::to_string(key.second) + "\"} " + std::to_string(n) + "\n";
    header(out, "roadside_request_duration_seconds", "histogram",
           "Time from a request's header to the end of its reply, by route.");
    for (const auto& [route, h] : latency_)
        histogram(out, "roadside_request_duration_seconds", "route=\"" + label(route) + "\"", kSeconds, h);
    header(out, "roadside_connections", "gauge", "Open connections by state.");
    out += "roadside_connections{state=\"reading\"} " + std::to_string(connections.reading) + "\n";
    out += "roadside_connections{state=\"handling\"} " + std::to_string(connections.handling) + "\n";
    out += "roadside_connections{state=\"writing\"} " + std::to_string(connections.writing) + "\n";
    header(out, "roadside_handler_queue", "gauge", "Requests waiting for a handler thread.");
    out += "roadside_handler_queue " + std::to_string(connections.queued) + "\n";
    header(out, "roadside_db_pool_connections", "gauge", "Database connections in the pool.");
    out += "roadside_db_pool_connections " + std::to_string(storage.connections) + "\n";
    header(out, "roadside_db_pool_in_use", "gauge", "Database connections in use.");
    out += "roadside_db_pool_in_use " + std::to_string(storage.inUse) + "\n";
    header(out, "roadside_db_pool_waiting", "gauge", "Requests waiting for a database connection.");
    out += "roadside_db_pool_waiting " + std::to_string(storage.waiting) + "\n";
    // A negative value leaves out both the queue gauge and the batch histogram.
    if (storage.writesQueued >= 0) {
        header(out, "roadside_writes_queued", "gauge", "Writes waiting for the writer's next commit.");
        out += "roadside_writes_queued " + std::to_string(storage.writesQueued) + "\n";
        header(out, "roadside_commit_batch_size", "histogram",
               "Writes committed together in one transaction.");
        histogram(out, "roadside_commit_batch_size", "", kBatch, batches_);
    }
    return out;
}

} // namespace roadside::server
