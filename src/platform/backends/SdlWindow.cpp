// SDL window, GL context and event translation.
#include "platform/backends/SdlWindow.h"

#include <SDL.h>

namespace deadeye {

// Sets up the subsystems, the window and then the context. Each failure undoes the earlier steps
// in reverse and reads SDL_GetError before the cleanup can change it.
std::unique_ptr<SdlWindow> SdlWindow::Open(const Options& options, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    // Without a display SDL may fall back to drawing nowhere; a window no one can see or
    // close is no window, unless that driver was asked for by name.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // Asking for "dummy" and getting it is accepted; getting "dummy" after asking for nothing, or
    // for another driver, is an error.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && (asked == nullptr || driver != asked)) {
        error = "no display (only SDL's \"" + driver + "\" video driver is available)";
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    // Touches are handled as touches; SDL's copies of them as mouse events would double them.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // These attributes must be set before the window is created, because SDL picks its pixel
    // format from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // With high DPI allowed, the drawable can have more pixels than the window has points, which
    // is why events pass through ToDrawable.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options.width, options.height, flags);
    if (window == nullptr) {
        error = std::string("the window cannot be opened: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    // The front end paces frames itself, to the application's target frame rate.
    SDL_GL_SetSwapInterval(0);
    // The constructor is private, so make_unique cannot reach it. From here the object owns both
    // handles and the subsystem init.
    return std::unique_ptr<SdlWindow>(new SdlWindow(window, context));
}

SdlWindow::SdlWindow(SDL_Window* window, void* context) : window_(window), context_(context) {}

// The context is deleted while its window still exists.
SdlWindow::~SdlWindow() {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // The window goes last (the world and its sound device before it), so SDL can release
    // what it holds for the whole process, such as its desktop bus connection.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

int SdlWindow::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int SdlWindow::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

// Scales window points to pixels and flips the y axis. In a 1280 x 720 window with a 2560 x 1440
// drawable, (100, 50) becomes (200, 1340).
Vector2 SdlWindow::ToDrawable(float windowX, float windowY) const {
    int pointsW = 0, pointsH = 0;
    SDL_GetWindowSize(window_, &pointsW, &pointsH);
    // A window reporting no size gets a scale of 1 instead of a division by zero.
    const float scaleX = pointsW > 0 ? static_cast<float>(drawableWidth()) / static_cast<float>(pointsW) : 1.f;
    const float scaleY = pointsH > 0 ? static_cast<float>(drawableHeight()) / static_cast<float>(pointsH) : 1.f;
    return {windowX * scaleX, static_cast<float>(drawableHeight()) - windowY * scaleY};
}

// A finger keeps its id from its first event until it lifts or its pointers are cancelled.
int SdlWindow::FingerPointer(std::int64_t finger) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    // The lowest id no finger down now holds, so ids stay small and stable per finger.
    auto held = [this](int id) {
        for (const auto& [f, used] : fingers_)
            if (used == id) return true;
        return false;
    };
    // Starts at 1 because 0 is the mouse. With 1 and 3 held the next finger gets 2.
    int id = 1;
    while (held(id)) ++id;
    fingers_[finger] = id;
    return id;
}

// The mouse is cancelled even if no button was down, so receivers must accept a cancel without a
// press.
void SdlWindow::LosePointers(bool fingersToo, std::vector<WindowEvent>& events) {
    WindowEvent lost;
    lost.kind = WindowEvent::Kind::PointerCancel;
    lost.pointerId = 0;
    events.push_back(lost);
    if (!fingersToo) return;
    for (const auto& [finger, id] : fingers_) {
        lost.pointerId = id;
        events.push_back(lost);
    }
    // Frees the ids, so later touches count from 1 again.
    fingers_.clear();
}

// Each SDL event becomes at most one record, apart from lost pointers, which append their own. In
// the switch, break sends the record on and continue drops the event.
void SdlWindow::PollEvents(std::vector<WindowEvent>& events) {
    using Kind = WindowEvent::Kind;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        WindowEvent out;
        switch (e.type) {
            case SDL_QUIT: out.kind = Kind::Quit; break;
            case SDL_WINDOWEVENT:
                // The mouse leaving the window says nothing about fingers, so only lost focus
                // cancels those too.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_LEAVE)
                    LosePointers(e.window.event == SDL_WINDOWEVENT_FOCUS_LOST, events);
                // SDL sends this one for sizes set by the program as well as by the user, so both
                // are reported.
                if (e.window.event != SDL_WINDOWEVENT_SIZE_CHANGED) continue;
                out.kind = Kind::Resized;
                out.width = drawableWidth();
                out.height = drawableHeight();
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Only the left button acts as the pointer. The record's default pointer id of 0
                // already means the mouse.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) continue;
                out.kind = e.type == SDL_MOUSEBUTTONDOWN ? Kind::PointerDown : Kind::PointerUp;
                out.position = ToDrawable(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                break;
            case SDL_MOUSEMOTION:
                // Only a held mouse is a pointer; hovering moves nothing.
                if (e.motion.which == SDL_TOUCH_MOUSEID || (e.motion.state & SDL_BUTTON_LMASK) == 0) continue;
                out.kind = Kind::PointerMove;
                out.position = ToDrawable(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // SDL gives finger positions as fractions of the window, so they are first turned
                // into window points: 0.5 across 1280 is 640.
                int pointsW = 0, pointsH = 0;
                SDL_GetWindowSize(window_, &pointsW, &pointsH);
                out.kind = e.type == SDL_FINGERDOWN ? Kind::PointerDown : e.type == SDL_FINGERUP ? Kind::PointerUp : Kind::PointerMove;
                out.pointerId = FingerPointer(e.tfinger.fingerId);
                out.position = ToDrawable(e.tfinger.x * static_cast<float>(pointsW), e.tfinger.y * static_cast<float>(pointsH));
                // Forgotten only after the id was read, so the release carries the same id as its
                // press and the id is then free for another finger.
                if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
                break;
            }
            case SDL_MOUSEWHEEL: {
                out.kind = Kind::Wheel;
                // The precise value keeps fractions of a notch from smooth wheels and touchpads. A
                // flipped direction means the system has reversed the sign, which is turned back
                // here.
                const float steps = e.wheel.preciseY;
                out.wheelSteps = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -steps : steps;
                int x = 0, y = 0;
                // The wheel record needs a position too, so the mouse's current place in the
                // window is asked for.
                SDL_GetMouseState(&x, &y);
                out.position = ToDrawable(static_cast<float>(x), static_cast<float>(y));
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Auto-repeat is dropped, so holding a key gives one KeyDown.
                if (e.key.repeat != 0) continue;
                out.kind = e.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp;
                // Named by the key's meaning in the current layout, not by its place on the
                // keyboard.
                out.key = SDL_GetKeyName(e.key.keysym.sym);
                break;
            default: continue;
        }
        events.push_back(std::move(out));
    }
}

// Full screen is left before the size is set, so the size applies to the normal window. While full
// screen the given size is ignored, since this mode keeps the desktop's resolution.
void SdlWindow::Resize(int width, int height, bool fullscreen) {
    SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!fullscreen) SDL_SetWindowSize(window_, width, height);
}

// The swap interval is 0, so this does not wait for the display's refresh.
void SdlWindow::Present() { SDL_GL_SwapWindow(window_); }

}  // namespace deadeye
