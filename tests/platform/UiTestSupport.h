// Building small interfaces in code for the UI and touch-controls tests.
#pragma once

#include "platform/app/Screen.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/TestWorld.h"

namespace deadeye::test {

class UiWorld : public TestWorld {
protected:
    UiWorld() {
        Screen::SetResolution(1920, 1080, false);
        script = &InputSystem::For(world).UseSource<ScriptedInputSource>();
    }
    ~UiWorld() override { Screen::SetResolution(1280, 720, false); }

    Canvas* MakeCanvas(int sortingOrder = 0) {
        auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
        canvas->sortingOrder = sortingOrder;
        return canvas;
    }
    // An element with an image, centred on `centre` (canvas units from the parent's
    // centre), of the given size.
    template <class Widget = Image>
    Widget* Make(Component* parent, const std::string& name, Vector2 centre, Vector2 size) {
        GameObject* object = GameObject::Create(name, parent->transform());
        auto* rect = object->AddComponent<RectTransform>();
        rect->set_anchoredPosition(centre);
        rect->set_sizeDelta(size);
        if (!object->GetComponent<Image>()) object->AddComponent<Image>();
        if constexpr (std::is_same_v<Widget, Image>) return object->GetComponent<Image>();
        else return object->AddComponent<Widget>();
    }
    // Screen pixels of a point given in canvas units from the centre, on an unscaled canvas.
    static Vector2 At(Vector2 fromCentre) { return Vector2(960.f, 540.f) + fromCentre; }

    ScriptedInputSource* script;
};

}  // namespace deadeye::test
