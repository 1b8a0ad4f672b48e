// Wall time of whole deadeye processes, from exec to exit: start-up and exit alone (--version,
// --help) and headless bot missions 0-2 on a fresh data folder each run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <optional>
#include <string>
#include <vector>

#include "support/TempFolder.h"

extern char** environ;

namespace deadeye {
namespace {

// Runs the executable with the arguments, its output discarded; the exit status.
int RunQuietly(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), DEADEYE_BINARY);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int failure = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failure != 0) return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

void RunEachIteration(benchmark::State& state, const std::vector<std::string>& command) {
    std::optional<test::TempFolder> folder;
    for (auto _ : state) {
        // The previous run's folder goes and a fresh one comes outside the timed part.
        state.PauseTiming();
        folder.reset();
        folder.emplace();
        std::vector<std::string> arguments{"--data-dir", folder->Path().string()};
        arguments.insert(arguments.end(), command.begin(), command.end());
        state.ResumeTiming();
        if (RunQuietly(arguments) != 0) {
            state.SkipWithError("deadeye did not exit with status 0");
            break;
        }
    }
}

void BM_ProcessVersion(benchmark::State& state) { RunEachIteration(state, {"--version"}); }
BENCHMARK(BM_ProcessVersion)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ProcessHelp(benchmark::State& state) { RunEachIteration(state, {"--help"}); }
BENCHMARK(BM_ProcessHelp)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ProcessBotMission(benchmark::State& state) {
    RunEachIteration(state, {"run", "--mode", "0", "--mission", std::to_string(state.range(0)), "--bot", "--seed", "1"});
}
BENCHMARK(BM_ProcessBotMission)->DenseRange(0, 2)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace deadeye
