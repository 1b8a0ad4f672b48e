// Application settings and link opening.
#include "platform/app/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "platform/core/World.h"
#include "platform/log/Log.h"

// Keeps application-wide state in function-local statics, built on first use, so code that runs
// during static initialisation can already call the accessors. The data path is resolved lazily,
// with an empty string meaning not resolved yet. A link is checked first, then goes to the
// installed opener or, without one, to a spawned program that inherits environ. Playing and
// quitting defer to the current World and do nothing harmful without one.
extern char** environ;

namespace deadeye {

namespace {
std::string& Identifier() {
    static std::string identifier = "org.deadeye.sniper";
    return identifier;
}
std::string& DataPath() {
    static std::string path;
    return path;
}
std::function<bool(const std::string&)>& Opener() {
    static std::function<bool(const std::string&)> opener;
    return opener;
}
// A variable set to an empty string counts as unset. DEADEYE_DATA_DIR is used as it stands, while
// HOME=/home/a gives /home/a/.local/share/deadeye.
std::string DefaultDataPath() {
    if (const char* dir = std::getenv("DEADEYE_DATA_DIR"); dir && *dir) return dir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/deadeye";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/deadeye";
    return "./deadeye-data";
}
}  // namespace

int Application::targetFrameRate = 60;

const std::string& Application::identifier() { return Identifier(); }
void Application::set_identifier(std::string identifier) { Identifier() = std::move(identifier); }

const std::string& Application::persistentDataPath() {
    std::string& path = DataPath();
    if (path.empty()) {
        path = DefaultDataPath();
        std::error_code ec;
        std::filesystem::create_directories(path, ec);
        // A failure is only logged: the path stays set, so later calls return it without trying
        // again.
        if (ec) Log::Line("cannot create the data folder ", path, ": ", ec.message());
    }
    return path;
}

void Application::SetPersistentDataPath(std::string path) {
    DataPath() = std::move(path);
    // An empty path creates nothing and makes the next persistentDataPath() resolve the defaults
    // again.
    if (!DataPath().empty()) {
        std::error_code ec;
        std::filesystem::create_directories(DataPath(), ec);
    }
}

bool Application::isPlaying() { return World::HasCurrent() && !World::Current().quitRequested(); }

void Application::Quit() {
    if (World::HasCurrent()) World::Current().RequestQuit();
}

bool Application::IsOpenableUrl(const std::string& url) {
    const bool http = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    if (!http) return false;
    // The unsigned type matters: with a signed char, UTF-8 bytes from 0x80 up would be negative
    // and fail the first test.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

bool Application::OpenURL(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Log::Line("OpenURL refused a link that is not http or https: ", url);
        return false;
    }
    // The check has already run, so a replacement opener sees only accepted links.
    if (Opener()) return Opener()(url);
    return OpenWithSystem(url);
}

void Application::SetUrlOpener(std::function<bool(const std::string&)> opener) { Opener() = std::move(opener); }

bool Application::OpenWithSystem(const std::string& url) {
    // The link is one argument of the opener program; no shell ever sees it.
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        Log::Line("OpenURL could not start ", program, " for ", url);
        return false;
    }
    // True means the program was started, not that it opened the page.
    return true;
}

}  // namespace deadeye
