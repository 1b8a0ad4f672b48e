// The state behind the touch-controls kit: each frame, before Update, it polls the input
// source, hands pointer events to the interface, and keeps the kit's axes (movement this
// frame), buttons (held, and pressed or released this frame) and the touch pad's tap flag.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/core/EngineSystem.h"
#include "platform/input/InputSource.h"

namespace deadeye {

class World;

class InputSystem : public EngineSystem {
public:
    // The world's input system, added on first use with no source.
    static InputSystem& For(World& world);

    // Replaces the source; returns it for scripting.
    template <class Source, class... Args>
    Source& UseSource(Args&&... args) {
        auto source = std::make_unique<Source>(std::forward<Args>(args)...);
        Source& added = *source;
        source_ = std::move(source);
        return added;
    }
    InputSource* source() const { return source_.get(); }

    void EarlyUpdate() override;
    // No input waits in the source and nothing of the last frame is left to clear: the axes
    // moved by nobody, no button pressed or released.
    bool Quiescent() const override;

    float GetAxis(const std::string& name) const;
    bool GetButton(const std::string& name) const;
    bool GetButtonDown(const std::string& name) const;
    bool GetButtonUp(const std::string& name) const;

    // For the kit's on-screen controls and for sources: movement adds up over a frame; a
    // button is held while anything holds it.
    void AddAxis(const std::string& name, float delta);
    void PressButton(const std::string& name);
    void ReleaseButton(const std::string& name);
    // Ends a hold whose release was lost: the button stops being held by it, but shows no
    // release edge.
    void DropButton(const std::string& name);

    // Where the last pointer event of any pointer happened, in screen pixels (bottom-left
    // origin); the origin before any.
    const Vector2& mousePosition() const { return mousePosition_; }

    bool tap() const { return tap_; }
    void RaiseTap() { tap_ = true; }
    void ClearTap() { tap_ = false; }

private:
    // Ends one hold; true when it was the last.
    bool EndHold(const std::string& name);
    struct Button {
        int holders = 0;
        bool down = false;
        bool up = false;
    };
    std::unique_ptr<InputSource> source_;
    std::map<std::string, float> axes_;
    std::map<std::string, Button> buttons_;
    bool tap_ = false;
    Vector2 mousePosition_{0.f};
};

}  // namespace deadeye
