// The engine log's sinks.
#include "platform/log/Log.h"

#include <cstdio>

#include "platform/log/PrintableText.h"

namespace deadeye {

Log& Log::Instance() {
    static Log log;
    return log;
}

void Log::Write(std::string_view text) {
    // One call is one line, whatever outside text the caller put in it.
    const std::string line = PrintableText::Of(text);
    Log& log = Instance();
    std::lock_guard lock(log.mutex_);
    // Each line is flushed, so a transcript piped to another program is complete up to the
    // last line written even when the process is killed.
    if (log.console_ != nullptr) {
        std::fprintf(log.console_, "%s\n", line.c_str());
        std::fflush(log.console_);
    }
    if (log.file_ != nullptr) {
        std::fprintf(log.file_, "%s\n", line.c_str());
        std::fflush(log.file_);
    }
    if (log.capturing_) log.captured_.push_back(line);
}

void Log::SetStderrEnabled(bool enabled) {
    Log& log = Instance();
    std::lock_guard lock(log.mutex_);
    log.console_ = enabled ? stderr : nullptr;
}

void Log::SetConsole(std::FILE* console) {
    Log& log = Instance();
    std::lock_guard lock(log.mutex_);
    log.console_ = console;
}

bool Log::SetFile(const std::string& path) {
    Log& log = Instance();
    std::lock_guard lock(log.mutex_);
    if (log.file_ != nullptr) {
        std::fclose(log.file_);
        log.file_ = nullptr;
    }
    if (path.empty()) return true;
    log.file_ = std::fopen(path.c_str(), "a");
    return log.file_ != nullptr;
}

void Log::BeginCapture() {
    Log& log = Instance();
    std::lock_guard lock(log.mutex_);
    log.capturing_ = true;
    log.captured_.clear();
}

std::vector<std::string> Log::EndCapture() {
    Log& log = Instance();
    std::lock_guard lock(log.mutex_);
    log.capturing_ = false;
    return std::move(log.captured_);
}

std::vector<std::string> Log::Captured() {
    Log& log = Instance();
    std::lock_guard lock(log.mutex_);
    return log.captured_;
}

bool Log::Contains(std::string_view fragment) {
    Log& log = Instance();
    std::lock_guard lock(log.mutex_);
    for (const auto& line : log.captured_) {
        if (line.find(fragment) != std::string::npos) return true;
    }
    return false;
}

}  // namespace deadeye
