// The engine's one plain log: every line goes to stderr, an optional file and an optional capture.
#pragma once

#include <cstdio>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace deadeye {

class Log {
public:
    // Writes one line (no trailing newline expected); control characters in it are written
    // as escapes (see PrintableText). Safe from any thread.
    static void Write(std::string_view line);

    // Streams the arguments into one line: Log::Line("health ", 100).
    template <class... Args>
    static void Line(const Args&... args) {
        std::ostringstream out;
        (out << ... << args);
        Write(out.str());
    }

    static void SetStderrEnabled(bool enabled);
    // Where lines are echoed: stderr by default, stdout for transcripts, null for none.
    static void SetConsole(std::FILE* console);
    // Appends to the file at path (created when missing); an empty path closes it.
    static bool SetFile(const std::string& path);

    // Capture for tests and transcripts: lines written while capturing are kept in order.
    static void BeginCapture();
    static std::vector<std::string> EndCapture();
    static std::vector<std::string> Captured();
    static bool Contains(std::string_view fragment);

private:
    static Log& Instance();
    std::mutex mutex_;
    std::FILE* console_ = stderr;
    bool capturing_ = false;
    std::vector<std::string> captured_;
    std::FILE* file_ = nullptr;
};

}  // namespace deadeye
