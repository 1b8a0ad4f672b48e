// The game's window: an SDL2 window with an OpenGL 3.3 core context, and its events
// turned into plain records in drawable pixels with the origin at the bottom left.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"

struct SDL_Window;

namespace deadeye {

struct WindowEvent {
    // PointerCancel: the window lost the pointer before its release (focus went elsewhere,
    // the mouse left the window), so no PointerUp of that press will come.
    enum class Kind { Quit, Resized, PointerDown, PointerMove, PointerUp, PointerCancel, Wheel, KeyDown, KeyUp };
    Kind kind = Kind::Quit;
    int pointerId = 0;       // 0 the mouse, 1 and up the fingers on a touch screen
    Vector2 position{0.f};   // pointers and the wheel: drawable pixels, bottom-left origin
    float wheelSteps = 0.f;  // notches, positive away from the user
    std::string key;         // keys: the key's name ("Space", "A")
    int width = 0, height = 0;  // Resized: the new drawable size
};

class SdlWindow {
public:
    struct Options {
        std::string title = "Deadeye";
        int width = 1280;
        int height = 720;
        bool fullscreen = false;
        bool hidden = false;  // drawing still works; nothing shows on the desktop
    };

    // Null, with the reason, when there is no display or no OpenGL 3.3.
    static std::unique_ptr<SdlWindow> Open(const Options& options, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Appends what happened since the last call.
    void PollEvents(std::vector<WindowEvent>& events);
    int drawableWidth() const;
    int drawableHeight() const;
    // Applies a size asked for by the game (window points) and the full-screen state.
    void Resize(int width, int height, bool fullscreen);
    // Shows the finished frame.
    void Present();

private:
    SdlWindow(SDL_Window* window, void* context);
    Vector2 ToDrawable(float windowX, float windowY) const;
    int FingerPointer(std::int64_t finger);
    // Cancels the mouse and, when focus went away, every finger down.
    void LosePointers(bool fingersToo, std::vector<WindowEvent>& events);

    SDL_Window* window_;
    void* context_;
    std::map<std::int64_t, int> fingers_;  // touch finger to pointer id
};

}  // namespace deadeye
