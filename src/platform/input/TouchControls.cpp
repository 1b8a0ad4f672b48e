// Kit reads through the current world's input system.
#include "platform/input/TouchControls.h"

#include "platform/core/World.h"
#include "platform/input/InputSystem.h"

namespace deadeye {

// Forwards every read by name to the input system of whichever world is current at the moment of
// the call. Nothing is cached here, so answers follow a change of current world at once.
float TouchControls::GetAxis(const std::string& name) { return InputSystem::For(World::Current()).GetAxis(name); }
bool TouchControls::GetButton(const std::string& name) { return InputSystem::For(World::Current()).GetButton(name); }
bool TouchControls::GetButtonDown(const std::string& name) { return InputSystem::For(World::Current()).GetButtonDown(name); }
bool TouchControls::GetButtonUp(const std::string& name) { return InputSystem::For(World::Current()).GetButtonUp(name); }

}  // namespace deadeye
