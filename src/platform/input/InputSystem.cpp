// Per-frame input: polling, pointer delivery and the kit's axes, buttons and tap.
#include "platform/input/InputSystem.h"

#include "platform/core/World.h"
#include "platform/ui/EventSystem.h"

namespace deadeye {

// Turns one poll of the source into the input state that game code reads for the frame.
// EarlyUpdate first clears the last frame's axes and button edges, then passes pointer events to
// the interface, then applies the source's axes, buttons and tap. Clearing has to come first,
// because controls such as TouchButton answer pointer events by calling PressButton on this same
// state. Buttons count their holders, and only the first press and the last release make an edge.
InputSystem& InputSystem::For(World& world) {
    if (auto* system = world.GetSystem<InputSystem>()) return *system;
    // The interface lays itself out before the pointer events of the frame reach it.
    EventSystem::For(world);
    return world.AddSystem<InputSystem>();
}

bool InputSystem::Quiescent() const {
    if (source_ && !source_->Silent()) return false;
    // An entry counts as movement even if its deltas add up to zero. A button that is merely held
    // doesn't count, since only its edges need clearing.
    if (!axes_.empty()) return false;
    for (const auto& [name, button] : buttons_)
        if (button.down || button.up) return false;
    return true;
}

void InputSystem::EarlyUpdate() {
    axes_.clear();
    // Only the edges are reset; holders carries over, so a button stays held through frames that
    // bring no input for it.
    for (auto& [name, button] : buttons_) button.down = button.up = false;
    if (!source_) return;
    InputFrame frame;
    source_->Poll(frame);
    if (!frame.pointers.empty()) {
        EventSystem& events = EventSystem::For(World::Current());
        for (const PointerInput& p : frame.pointers) {
            // A cancel has no meaningful position, so the last real one is kept.
            if (p.phase != PointerInput::Phase::Cancel) mousePosition_ = p.position;
            switch (p.phase) {
                case PointerInput::Phase::Down: events.PointerDown(p.pointerId, p.position); break;
                case PointerInput::Phase::Move: events.PointerMove(p.pointerId, p.position); break;
                case PointerInput::Phase::Up: events.PointerUp(p.pointerId, p.position); break;
                case PointerInput::Phase::Cancel: events.PointerCancel(p.pointerId); break;
            }
        }
    }
    for (const AxisInput& axis : frame.axes) AddAxis(axis.name, axis.delta);
    for (const ButtonInput& button : frame.buttons) {
        if (button.pressed) PressButton(button.name);
        else ReleaseButton(button.name);
    }
    // Unlike axes and edges, this flag isn't reset by the next EarlyUpdate; it stays up until
    // ClearTap.
    if (frame.tap) RaiseTap();
}

float InputSystem::GetAxis(const std::string& name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.f : it->second;
}

bool InputSystem::GetButton(const std::string& name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.holders > 0;
}

bool InputSystem::GetButtonDown(const std::string& name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.down;
}

bool InputSystem::GetButtonUp(const std::string& name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.up;
}

void InputSystem::AddAxis(const std::string& name, float delta) { axes_[name] += delta; }

void InputSystem::PressButton(const std::string& name) {
    Button& button = buttons_[name];
    // With two holders the count goes 0, 1, 2 and only the first step sets down; up waits for the
    // return to 0. A press and release within one frame leave both edges set while GetButton is
    // already false.
    if (button.holders++ == 0) button.down = true;
}

bool InputSystem::EndHold(const std::string& name) {
    Button& button = buttons_[name];
    if (button.holders == 0) return false;  // a release without a press changes nothing
    return --button.holders == 0;
}

void InputSystem::ReleaseButton(const std::string& name) {
    if (EndHold(name)) buttons_[name].up = true;
}

void InputSystem::DropButton(const std::string& name) { EndHold(name); }

}  // namespace deadeye
