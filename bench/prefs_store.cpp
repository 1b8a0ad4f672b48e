// Cost of preference reads and write-through sets, memory store against the SQLite file store.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/backends/SqlitePreferenceStore.h"
#include "platform/prefs/MemoryPreferenceStore.h"

namespace {

using deadeye::MemoryPreferenceStore;
using deadeye::PreferenceStore;
using deadeye::SqlitePreferenceStore;

// A store in a fresh temporary folder, removed when the benchmark ends.
class BenchStore {
public:
    explicit BenchStore(bool onDisk) {
        if (!onDisk) {
            store_ = std::make_shared<MemoryPreferenceStore>();
            return;
        }
        std::string pattern = (std::filesystem::temp_directory_path() / "deadeye-bench-XXXXXX").string();
        folder_ = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
        store_ = SqlitePreferenceStore::OpenInFolder(folder_);
    }
    ~BenchStore() {
        store_.reset();
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }
    PreferenceStore& operator*() { return *store_; }

private:
    std::filesystem::path folder_;
    std::shared_ptr<PreferenceStore> store_;
};

// What the game does when a currency changes: one set of an existing key.
void SetInt(benchmark::State& state) {
    BenchStore store(state.range(0) != 0);
    std::int32_t coins = 0;
    for (auto _ : state) (*store).SetInt("coins", ++coins);
}
BENCHMARK(SetInt)->ArgName("sqlite")->Arg(0)->Arg(1);

// What currency displays do every frame: a read of a present key among a realistic number of keys.
void GetInt(benchmark::State& state) {
    BenchStore store(state.range(0) != 0);
    for (int rifle = 0; rifle < 10; ++rifle) {
        for (const char* part : {"zoom", "range", "recoil", "magzine", "damage", "accuracy"}) {
            (*store).SetInt(std::to_string(rifle) + part, 1);
        }
    }
    (*store).SetInt("coins", 10);
    for (auto _ : state) benchmark::DoNotOptimize((*store).GetInt("coins"));
}
BENCHMARK(GetInt)->ArgName("sqlite")->Arg(0)->Arg(1);

// Opening the store at start-up with the integrity check, on a file of about a hundred keys.
void OpenExisting(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "deadeye-bench-XXXXXX").string();
    const std::filesystem::path folder = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    {
        auto store = SqlitePreferenceStore::OpenInFolder(folder);
        for (int key = 0; key < 100; ++key) store->SetInt("key" + std::to_string(key), key);
    }
    for (auto _ : state) benchmark::DoNotOptimize(SqlitePreferenceStore::OpenInFolder(folder));
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(OpenExisting);

}  // namespace
