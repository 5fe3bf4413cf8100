#pragma once
// Counters for GET /metrics, in Prometheus' text format: requests by route
// and status, their latency by route, the sizes of SQLite's commit groups;
// gauges (connections, the database pool) are read when rendered.
#include "server/HttpServer.h"
#include "server/RequestLog.h"
#include "server/Storage.h"

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace roadside::server {

class Metrics {
  public:
    void request(const RequestRecord& r);
    void commitBatch(std::size_t size);
    std::string render(const ConnectionCounts& connections, const StorageStats& storage);

  private:
    static constexpr std::array<double, 12> kSeconds = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                        0.05,   0.1,   0.25,   0.5,   1,    2.5};
    static constexpr std::array<double, 9> kBatch = {1, 2, 4, 8, 16, 32, 64, 128, 256};

    template <std::size_t N> struct Histogram {
        std::array<std::uint64_t, N> buckets{}; // each counts values <= its bound
        std::uint64_t count = 0;
        double sum = 0;
        void add(const std::array<double, N>& bounds, double v);
    };

    std::mutex mutex_;
    std::map<std::pair<std::string, int>, std::uint64_t> requests_;
    std::map<std::string, Histogram<kSeconds.size()>> latency_;
    Histogram<kBatch.size()> batches_;
};

} // namespace roadside::server
