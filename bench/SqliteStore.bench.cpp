// Cost of the save store's commit at the end of a fixed step: 40 values
// (about the size of the station state) all changed, a few changed, one
// changed, none changed. Each case also reports its time as a share of the
// all-changed commit measured in the same run ("vs_all"), which carries
// over between machines better than the absolute figures. StoreLogSize runs
// 10,000 fixed steps with one value changed in each and reports the largest
// size the write-ahead log reached ("wal_max_kb"): the room on the disk the
// game needs to keep saving.
#include "backends/sqlite/SqliteStore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace roadside;

namespace {

constexpr int kValues = 40;

struct BenchStore {
    std::filesystem::path dir;
    std::unique_ptr<SqliteStore> store;
    std::vector<std::string> keys;
    std::int32_t round = 0;

    BenchStore() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "roadside-bench-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        store = std::make_unique<SqliteStore>((dir / "save.sqlite").string());
        for (int i = 0; i < kValues; ++i)
            keys.push_back("key" + std::to_string(i));
        change(0);
        store->commit();
    }
    ~BenchStore() {
        store.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // Writes all 40 keys, `changed` of them with a new value.
    void change(int changed) {
        ++round;
        for (int i = 0; i < kValues; ++i)
            store->setInt(keys[i], i < changed ? round : -1);
    }
};

// Mean seconds of one set-and-commit of `changed` values, timed by hand.
double meanCommit(BenchStore& s, int changed, int n) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) {
        s.change(changed);
        s.store->commit();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / n;
}

double allChangedBaseline() {
    static const double baseline = [] {
        BenchStore s;
        return meanCommit(s, kValues, 2000);
    }();
    return baseline;
}

void StoreCommit40(benchmark::State& state) {
    const int changed = static_cast<int>(state.range(0));
    BenchStore s;
    const double baseline = allChangedBaseline();
    long long rows0 = s.store->rowsWritten();
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        s.change(changed);
        s.store->commit();
    }
    double mean = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() /
                  static_cast<double>(state.iterations());
    if (!s.store->lastError().empty()) state.SkipWithError(s.store->lastError().c_str());
    state.counters["rows"] =
        static_cast<double>(s.store->rowsWritten() - rows0) / static_cast<double>(state.iterations());
    state.counters["vs_all"] = mean / baseline;
}

} // namespace

BENCHMARK(StoreCommit40)->ArgName("changed")->Arg(kValues)->Arg(3)->Arg(1)->Arg(0);

void StoreLogSize(benchmark::State& state) {
    constexpr int kSteps = 10'000;
    std::uintmax_t largest = 0;
    for (auto _ : state) {
        BenchStore s;
        const std::string wal = (s.dir / "save.sqlite-wal").string();
        for (int i = 0; i < kSteps; ++i) {
            s.change(1);
            s.store->commit();
            std::error_code ec;
            largest = std::max<std::uintmax_t>(largest, std::filesystem::file_size(wal, ec));
        }
        if (!s.store->lastError().empty()) state.SkipWithError(s.store->lastError().c_str());
    }
    state.counters["wal_max_kb"] = static_cast<double>(largest) / 1024.0;
    state.counters["steps"] = kSteps;
}

BENCHMARK(StoreLogSize)->Iterations(1)->Unit(benchmark::kMillisecond);
