// A gameplay run on fresh data played through its panels' buttons, as a player would: scripted
// clicks, and scene objects found by path.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/ui/Button.h"
#include "support/FreshDataWorld.h"

namespace deadeye::test {

class PanelPlayFixture : public FreshDataWorld {
protected:
    static bool Showing(const std::string& path) {
        GameObject* object = GameObject::Find(path);
        return object && object->activeInHierarchy();
    }
    // Clicks the button at that path and plays the frames the click takes.
    void Press(const std::string& path) {
        GameObject* object = GameObject::Find(path);
        ASSERT_TRUE(object && object->activeInHierarchy()) << path;
        input.Click(*object->GetComponent<Button>());
        while (!input.idle()) Step();
        Step();
    }
    void RunUntil(const std::string& path, double seconds) {
        for (double waited = 0; waited < seconds && !Showing(path); waited += 1.0 / 60) Step();
    }

    ScriptedInputSource& input = InputSystem::For(world).UseSource<ScriptedInputSource>();
};

}  // namespace deadeye::test
