// Child processes over posix_spawn, a pipe and poll.
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

extern char** environ;

namespace deadeye::test {

ChildProcess::ChildProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment) {
    // The spawn call takes mutable char pointers. They point into these copies, which therefore
    // have to stay alive and unchanged until the call returns.
    std::vector<std::string> args = arguments;
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    auto name = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    // The given entries go in first, then the inherited ones whose name is not among them: given
    // "LANG=C", an inherited "LANG=de" is dropped and "HOME=/root" stays.
    std::vector<std::string> env = environment;
    for (char** e = environ; *e != nullptr; ++e)
        if (std::none_of(environment.begin(), environment.end(), [&](const std::string& v) { return name(v) == name(*e); }))
            env.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    int fds[2];
    // Close-on-exec keeps both pipe ends out of the child. The copies that dup2 puts on 1 and 2 do
    // not carry the flag, so they survive the exec.
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    const int spawned = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held a write end itself, reading would never come to the end of the pipe.
    close(fds[1]);
    output_ = fds[0];
    if (spawned != 0) {
        pid_ = -1;
        // Counts a failed start as finished, so Finish returns at once and the destructor has no
        // process to kill or wait for.
        finished_ = true;
    }
}

ChildProcess::~ChildProcess() {
    if (!finished_) {
        kill(pid_, SIGKILL);
        // Reaps the killed child, which would otherwise stay behind as a zombie.
        waitpid(pid_, nullptr, 0);
    }
    if (output_ >= 0) close(output_);
}

long ChildProcess::ReadAvailable(int waitMilliseconds) {
    pollfd ready{output_, POLLIN, 0};
    // A timeout and a poll error both count as no bytes. A pipe closed at the far end does wake
    // poll, and the read below then gets 0 and reports the end.
    if (poll(&ready, 1, waitMilliseconds) <= 0) return 0;
    char buffer[4096];
    const ssize_t n = read(output_, buffer, sizeof buffer);
    if (n <= 0) return -1;
    result_.output.append(buffer, static_cast<std::size_t>(n));
    return n;
}

bool ChildProcess::WaitForOutput(const std::string& text) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    // Searches everything collected so far, so text split between two reads is found, and text
    // that already came is found even after Finish.
    while (result_.output.find(text) == std::string::npos) {
        if (finished_ || std::chrono::steady_clock::now() > giveUp || ReadAvailable(100) < 0) return false;
    }
    return true;
}

bool ChildProcess::Signal(int signal, const std::string& program) {
    if (finished_) return false;
    if (program.empty()) return kill(pid_, signal) == 0;
    // /proc/<pid>/stat: "pid (name) state parent ..."
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // A program name may itself contain spaces and parentheses, so it runs from the first "("
        // to the last ")".
        const auto open = line.find('('), close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        char state = 0;
        pid_t parent = 0;
        if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &parent) != 2) continue;
        // The kernel keeps 15 characters of a name, so "long-program-name" is compared as
        // "long-program-na". The conversion to a pid stops at the space after the leading number.
        if (parent == pid_ && line.substr(open + 1, close - open - 1) == program.substr(0, 15))
            return kill(static_cast<pid_t>(std::stoi(line)), signal) == 0;
    }
    return false;
}

ProcessResult ChildProcess::Finish() {
    if (finished_) return result_;
    // Reads until the child exits: a helper it started may hold the pipe open longer.
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) ReadAvailable(100);
    // Collects what was still in the pipe when the child exited, without waiting for more.
    while (ReadAvailable(0) > 0) {}
    finished_ = true;
    // A child ended by a signal has no exit code and gives -1.
    result_.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result_;
}

std::optional<std::string> ChildProcess::FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    // A missing colon makes the end the string's size. For "/usr/bin:/bin" the folders start at 0
    // and 9, then 14 is past the size of 13 and the loop ends.
    for (std::size_t start = 0; start <= folders.size();) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::filesystem::path candidate = std::filesystem::path(folders.substr(start, end - start)) / program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
        start = end + 1;
    }
    return std::nullopt;
}

}  // namespace deadeye::test
