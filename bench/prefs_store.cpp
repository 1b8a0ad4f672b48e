// Cost of preference reads, write-through sets, the pay commit and a run's store life, memory store against the SQLite file store.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/backends/SqlitePreferenceStore.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "support/TempFolder.h"

namespace {

using deadeye::MemoryPreferenceStore;
using deadeye::PreferenceStore;
using deadeye::SqlitePreferenceStore;

using deadeye::test::TempFolder;

std::shared_ptr<PreferenceStore> OpenStore(bool onDisk, const TempFolder& folder) {
    if (!onDisk) return std::make_shared<MemoryPreferenceStore>();
    return SqlitePreferenceStore::OpenInFolder(folder.Path());
}

// What the game does when a currency changes: one set of an existing key.
void SetInt(benchmark::State& state) {
    TempFolder folder;
    auto store = OpenStore(state.range(0) != 0, folder);
    std::int32_t coins = 0;
    for (auto _ : state) store->SetInt("coins", ++coins);
}
BENCHMARK(SetInt)->ArgName("sqlite")->Arg(0)->Arg(1);

// A mission's pay: both balances in one transaction, committed with a sync of the log.
void PayCommit(benchmark::State& state) {
    TempFolder folder;
    auto store = OpenStore(state.range(0) != 0, folder);
    std::int32_t cash = 0;
    for (auto _ : state) {
        ++cash;
        store->PutAll({{"cash", cash}, {"coins", cash / 10}});
    }
}
BENCHMARK(PayCommit)->ArgName("sqlite")->Arg(0)->Arg(1);

// What currency displays do every frame: a read of a present key among a realistic number of keys.
void GetInt(benchmark::State& state) {
    TempFolder folder;
    auto store = OpenStore(state.range(0) != 0, folder);
    for (int rifle = 0; rifle < 10; ++rifle) {
        for (const char* part : {"zoom", "range", "recoil", "magzine", "damage", "accuracy"}) {
            store->SetInt(std::to_string(rifle) + part, 1);
        }
    }
    store->SetInt("coins", 10);
    for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("coins"));
}
BENCHMARK(GetInt)->ArgName("sqlite")->Arg(0)->Arg(1);

// What a run on a fresh data folder pays for the store: making it, its first commit (the starting
// balances) and closing it. Wall time, so the syncs are in it.
void CreateCommitClose(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<TempFolder>();
        state.ResumeTiming();
        auto store = OpenStore(true, *folder);
        store->PutAll({{"coins", 10}, {"cash", 250}});
        store.reset();
        state.PauseTiming();
        folder.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(CreateCommitClose)->UseRealTime()->Unit(benchmark::kMicrosecond);

// What each later run pays: opening the store made by earlier runs, the pay commit, closing.
void ReopenCommitClose(benchmark::State& state) {
    TempFolder folder;
    OpenStore(true, folder)->PutAll({{"coins", 10}, {"cash", 250}});
    std::int32_t cash = 250;
    for (auto _ : state) {
        auto store = OpenStore(true, folder);
        store->PutAll({{"cash", ++cash}, {"coins", 20}});
    }
}
BENCHMARK(ReopenCommitClose)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Opening the store at start-up with the integrity check, on a file of about a hundred keys.
void OpenExisting(benchmark::State& state) {
    TempFolder folder;
    {
        auto store = OpenStore(true, folder);
        for (int key = 0; key < 100; ++key) store->SetInt("key" + std::to_string(key), key);
    }
    for (auto _ : state) benchmark::DoNotOptimize(OpenStore(true, folder));
}
BENCHMARK(OpenExisting);

}  // namespace
