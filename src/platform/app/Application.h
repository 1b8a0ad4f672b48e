// The running application: its identifier, data folder, frame-rate target, links and quitting.
#pragma once

#include <functional>
#include <string>

namespace deadeye {

class Application {
public:
    static const std::string& identifier();
    static void set_identifier(std::string identifier);

    // Where the save file and the preference database live. Resolved from, in order,
    // SetPersistentDataPath (the --data-dir flag), $DEADEYE_DATA_DIR, $XDG_DATA_HOME/deadeye,
    // ~/.local/share/deadeye; created on first use.
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(std::string path);

    static int targetFrameRate;  // frames per second the window paces to; -1 runs unpaced
    static bool isPlaying();
    static void Quit();

    // Opens an http or https link in the user's browser, without a shell; any other scheme
    // is refused and logged. Returns whether it was handed over.
    static bool OpenURL(const std::string& url);
    // Replaces how links are opened (tests and headless runs record them instead).
    static void SetUrlOpener(std::function<bool(const std::string&)> opener);

    // A link is safe to hand to the system opener: http(s), no whitespace or control bytes.
    static bool IsOpenableUrl(const std::string& url);

private:
    static bool OpenWithSystem(const std::string& url);
};

}  // namespace deadeye
