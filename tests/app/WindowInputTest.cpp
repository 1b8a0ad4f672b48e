// The window's mouse, touch and keys as the touch-controls kit sees them: the interface
// takes presses first, drags over the view swipe, the wheel zooms, Space presses the fire
// button, and whatever covers the interface blocks all of them alike.
#include <gtest/gtest.h>

#include "app/WindowedFrontInput.h"
#include "platform/app/Screen.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/input/TouchButton.h"
#include "platform/input/TouchPad.h"
#include "platform/input/TouchControls.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "support/TestWorld.h"

namespace deadeye {
namespace {

using Kind = WindowEvent::Kind;

// Positions are screen pixels with y counted upwards from the bottom edge. The tests use id 0 for
// the mouse and other ids for fingers.
WindowEvent Pointer(Kind kind, float x, float y, int id = 0) {
    WindowEvent e;
    e.kind = kind;
    e.pointerId = id;
    e.position = {x, y};
    return e;
}

// Positive steps turn the wheel up. The position matters because it decides which slider the wheel
// moves.
WindowEvent Wheel(float steps, float x, float y) {
    WindowEvent e = Pointer(Kind::Wheel, x, y);
    e.wheelSteps = steps;
    return e;
}

// Carries no position: a cancel only names the pointer that is gone.
WindowEvent Lost(int id = 0) {
    WindowEvent e;
    e.kind = Kind::PointerCancel;
    e.pointerId = id;
    return e;
}

WindowEvent Key(Kind kind, const std::string& name) {
    WindowEvent e;
    e.kind = kind;
    e.key = name;
    return e;
}

// Builds a small interface on one canvas and leaves the middle of the screen free, so a pointer at
// (640, 360) is over the view. Tests feed window events through Frame and read the result from the
// widgets or from TouchControls.
class WindowInputTest : public test::TestWorld {
protected:
    WindowInputTest() {
        Screen::SetResolution(1280, 720, false);
        input = &InputSystem::For(world).UseSource<WindowedFrontInput>();
        canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
        // A button in the bottom-left corner: x 0..200, y 0..100.
        GameObject* buttonObject = Element("Button", {-540, -310}, {200, 100});
        buttonObject->AddComponent<Image>();
        button = buttonObject->AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
        // With the screen's centre at (640, 360), this slider covers x 1225..1255, y 210..510, and
        // the next one x 25..55, y 410..710. Neither overlaps the two buttons.
        zoom = MakeSlider("ZoomSlider", {600, 0});
        other = MakeSlider("VolumeSlider", {-600, 200});
        // The on-screen fire button: x 1080..1200, y 50..170.
        GameObject* fireObject = Element("FireButton", {500, -250}, {120, 120});
        fireObject->AddComponent<Image>();
        fire = fireObject->AddComponent<TouchButton>();
    }

    // The position is the element's centre measured from the centre of the canvas, which at this
    // resolution has one unit per pixel.
    GameObject* Element(const std::string& name, Vector2 position, Vector2 size) {
        GameObject* object = GameObject::Create(name, canvas->transform());
        auto* rect = object->AddComponent<RectTransform>();
        rect->set_anchoredPosition(position);
        rect->set_sizeDelta(size);
        return object;
    }
    // The value grows with y. The tests count on a new slider standing at 0 in a range of 0 to 1.
    Slider* MakeSlider(const std::string& name, Vector2 position) {
        GameObject* object = Element(name, position, {30, 300});
        object->AddComponent<Image>();
        auto* slider = object->AddComponent<Slider>();
        slider->direction = SliderDirection::BottomToTop;
        return slider;
    }
    // One engine frame with these window events.
    void Frame(const std::vector<WindowEvent>& events) {
        // Feeding comes first so that the step sees these events. An empty list still makes a
        // frame, which is how the tests let per-frame values run out.
        input->Feed(events);
        Step();
    }

    WindowedFrontInput* input = nullptr;
    Canvas* canvas = nullptr;
    Button* button = nullptr;
    Slider* zoom = nullptr;
    Slider* other = nullptr;
    TouchButton* fire = nullptr;
    int clicks = 0;
};

TEST_F(WindowInputTest, DraggingOverTheViewMovesTheSwipeAxesByThePixelsMovedThisFrame) {
    // The moves add up within the frame: x goes 640, 670, 690, which is 50, and y goes 360, 350,
    // 355, which is -10 + 5 = -5.
    Frame({Pointer(Kind::PointerDown, 640, 360), Pointer(Kind::PointerMove, 670, 350), Pointer(Kind::PointerMove, 690, 355)});
    EXPECT_EQ(TouchControls::GetAxis("Mouse X"), 50.f);
    EXPECT_EQ(TouchControls::GetAxis("Mouse Y"), -5.f);
    Frame({});
    EXPECT_EQ(TouchControls::GetAxis("Mouse X"), 0.f) << "axes report movement of the current frame only";
    // A finger drags at the same time as the mouse: both movements add up.
    Frame({Pointer(Kind::PointerDown, 900, 300, 1), Pointer(Kind::PointerMove, 700, 360),
           Pointer(Kind::PointerMove, 880, 310, 1)});
    // The mouse goes on from (690, 355), where the first frame left it, to (700, 360), giving 10
    // and 5. The finger goes from (900, 300) to (880, 310), giving -20 and 10. Their events are
    // interleaved, so each pointer needs its own last position.
    EXPECT_EQ(TouchControls::GetAxis("Mouse X"), 10.f - 20.f);
    EXPECT_EQ(TouchControls::GetAxis("Mouse Y"), 5.f + 10.f);
    Frame({Pointer(Kind::PointerUp, 700, 360), Pointer(Kind::PointerMove, 800, 400)});
    EXPECT_EQ(TouchControls::GetAxis("Mouse X"), 0.f) << "a released mouse swipes no more";
    EXPECT_EQ(clicks, 0);
}

TEST_F(WindowInputTest, APressOnTheInterfaceGoesToItAndDoesNotSwipe) {
    // The move of 4 pixels stays inside the button, so the release in the next frame still counts
    // as a click. The same move would show on the axis if the view had taken the press.
    Frame({Pointer(Kind::PointerDown, 100, 50), Pointer(Kind::PointerMove, 104, 52)});
    EXPECT_EQ(TouchControls::GetAxis("Mouse X"), 0.f);
    Frame({Pointer(Kind::PointerUp, 104, 52)});
    EXPECT_EQ(clicks, 1);
    // Dragging the zoom slider moves the slider, not the view.
    const Vector2 bottom = zoom->ScreenPointForValue(0.f), top = zoom->ScreenPointForValue(1.f);
    // The drag runs straight up, so a press that leaked through to the view would show on the
    // vertical axis.
    Frame({Pointer(Kind::PointerDown, bottom.x, bottom.y), Pointer(Kind::PointerMove, top.x, top.y)});
    EXPECT_EQ(TouchControls::GetAxis("Mouse Y"), 0.f);
    EXPECT_FLOAT_EQ(zoom->value(), 1.f);
}

TEST_F(WindowInputTest, TheWheelStepsTheSliderUnderThePointerElseTheZoomSlider) {
    // The pointer is over no slider here, so the notch goes to the zoom slider. One notch is a
    // tenth of the range.
    Frame({Wheel(1, 640, 360)});
    EXPECT_FLOAT_EQ(zoom->value(), 0.1f);
    // Notches of one frame are summed: 3 - 1 = 2, which takes 0.1 to 0.3.
    Frame({Wheel(3, 640, 360), Wheel(-1, 640, 360)});
    EXPECT_FLOAT_EQ(zoom->value(), 0.3f);
    // Ten notches down would take 0.3 to -0.7.
    Frame({Wheel(-10, 640, 360)});
    EXPECT_FLOAT_EQ(zoom->value(), 0.f) << "kept inside the range";

    const Vector2 onOther = other->ScreenPointForValue(0.5f);
    Frame({Wheel(2, onOther.x, onOther.y)});
    EXPECT_FLOAT_EQ(other->value(), 0.2f);
    EXPECT_FLOAT_EQ(zoom->value(), 0.f);

    // A tenth of this range is 0.4, which would round back to 0 and leave the slider stuck, hence
    // the minimum of one.
    zoom->set_maxValue(4.f);
    zoom->set_wholeNumbers(true);
    Frame({Wheel(1, 640, 360)});
    EXPECT_FLOAT_EQ(zoom->value(), 1.f) << "a whole-number slider moves at least one";
    // The value 1 is well below the maximum of 4, so only the flag can hold the slider back.
    zoom->interactable = false;
    Frame({Wheel(1, 640, 360)});
    EXPECT_FLOAT_EQ(zoom->value(), 1.f) << "a slider that cannot be used is left alone";
}

TEST_F(WindowInputTest, SpaceHoldsFire) {
    Frame({Key(Kind::KeyDown, "Space")});
    EXPECT_TRUE(TouchControls::GetButtonDown("Fire1"));
    EXPECT_TRUE(TouchControls::GetButton("Fire1"));
    // The press edge lasts one frame while the held state stays until Space is released. Another
    // key going down changes neither.
    Frame({Key(Kind::KeyDown, "A")});
    EXPECT_FALSE(TouchControls::GetButtonDown("Fire1"));
    EXPECT_TRUE(TouchControls::GetButton("Fire1"));
    Frame({Key(Kind::KeyUp, "Space")});
    EXPECT_TRUE(TouchControls::GetButtonUp("Fire1"));
    EXPECT_FALSE(TouchControls::GetButton("Fire1"));
    Frame({Key(Kind::KeyDown, "Space"), Key(Kind::KeyUp, "Space")});
    EXPECT_TRUE(TouchControls::GetButtonDown("Fire1")) << "a tap within one frame shows both edges";
    EXPECT_TRUE(TouchControls::GetButtonUp("Fire1"));
}

TEST_F(WindowInputTest, APointerTheWindowLostNeitherClicksNorSwipes) {
    // The cancel ends the press on the button, so the release in the next frame has nothing to
    // complete.
    Frame({Pointer(Kind::PointerDown, 100, 50), Lost()});
    Frame({Pointer(Kind::PointerUp, 100, 50)});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->isPressed());

    // Movement made before the loss still counts: 650 - 640 = 10, although the cancel arrives in
    // the same frame.
    Frame({Pointer(Kind::PointerDown, 640, 360, 2), Pointer(Kind::PointerMove, 650, 360, 2), Lost(2)});
    EXPECT_EQ(TouchControls::GetAxis("Mouse X"), 10.f);
    Frame({Pointer(Kind::PointerMove, 700, 360, 2)});
    EXPECT_EQ(TouchControls::GetAxis("Mouse X"), 0.f) << "a lost finger swipes no more";

    // Space's press of the fire button is not the window's pointer.
    Frame({Key(Kind::KeyDown, "Space"), Lost()});
    EXPECT_TRUE(TouchControls::GetButton("Fire1"));
}

TEST_F(WindowInputTest, WhatCoversTheInterfaceBlocksTheWheelAndSpaceAsItBlocksAFinger) {
    // The bottom end of the volume slider's travel, a point where the wheel would move that slider
    // if nothing lay over it.
    const Vector2 onOther = other->ScreenPointForValue(0.f);
    enum class Cover { None, Image, Slider, TouchPad };
    struct Case {
        const char* name;
        Cover cover;  // on a canvas above, but a touch pad lies under the whole interface
        Vector2 coverCentre, coverSize;  // canvas units from the screen's centre
        Vector2 wheelAt;
        // Expected values after a single notch from 0, so each is either 0.1 for the slider that
        // took it or 0.
        float zoomAfter, otherAfter;  // one notch up
        bool fires;
    };
    const Vector2 screen{1280, 720};
    // The panel case spans x 1090..1290, y 0..520, which hides the zoom slider and the centre of
    // the fire button but not the wheel's position at (640, 360). Zoom still stays at 0, so what
    // counts there is whether the zoom slider itself is covered, not only what lies under the
    // pointer.
    const Case cases[] = {
        {"nothing covers", Cover::None, {}, {}, {640, 360}, 0.1f, 0.f, true},
        {"a full-screen overlay", Cover::Image, {0, 0}, screen, {640, 360}, 0.f, 0.f, false},
        {"a full-screen overlay over a slider", Cover::Image, {0, 0}, screen, onOther, 0.f, 0.f, false},
        {"a panel over the zoom slider and the fire button", Cover::Image, {550, -100}, {200, 520}, {640, 360}, 0.f, 0.f, false},
        {"a panel elsewhere", Cover::Image, {-300, 0}, {200, 200}, {640, 360}, 0.1f, 0.f, true},
        {"a slider over the other one", Cover::Slider, {-600, 200}, {30, 300}, onOther, 0.f, 0.f, true},
        {"the touch pad that aims the view", Cover::TouchPad, {0, 0}, screen, {640, 360}, 0.1f, 0.f, true},
        {"the touch pad under a slider", Cover::TouchPad, {0, 0}, screen, onOther, 0.f, 0.1f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from 0, because the one before may have moved a slider.
        zoom->set_value(0.f);
        other->set_value(0.f);
        auto* layer = GameObject::Create("Layer")->AddComponent<Canvas>();
        // The interface's canvas keeps its default order between these two, so 1 puts the cover
        // over it and -1 puts the touch pad under it.
        layer->sortingOrder = c.cover == Cover::TouchPad ? -1 : 1;
        Slider* coverSlider = nullptr;
        if (c.cover != Cover::None) {
            GameObject* cover = GameObject::Create("cover", layer->transform());
            auto* rect = cover->AddComponent<RectTransform>();
            rect->set_anchoredPosition(c.coverCentre);
            rect->set_sizeDelta(c.coverSize);
            cover->AddComponent<Image>();
            if (c.cover == Cover::Slider) {
                coverSlider = cover->AddComponent<Slider>();
                coverSlider->direction = SliderDirection::BottomToTop;
            }
            if (c.cover == Cover::TouchPad) cover->AddComponent<TouchPad>();
        }

        Frame({Wheel(1, c.wheelAt.x, c.wheelAt.y)});
        EXPECT_FLOAT_EQ(zoom->value(), c.zoomAfter);
        EXPECT_FLOAT_EQ(other->value(), c.otherAfter);
        if (coverSlider) {
            EXPECT_FLOAT_EQ(coverSlider->value(), 0.1f) << "the slider on top takes the wheel";
        }
        // Press and release go in separate frames, so each edge is checked by itself. The release
        // also leaves Space up for the next case.
        Frame({Key(Kind::KeyDown, "Space")});
        EXPECT_EQ(TouchControls::GetButtonDown("Fire1"), c.fires);
        Frame({Key(Kind::KeyUp, "Space")});
        EXPECT_EQ(TouchControls::GetButtonUp("Fire1"), c.fires);
        // The layers pile up in the same world, so each is switched off to keep it from covering
        // the interface in later cases.
        layer->gameObject()->SetActive(false);
    }
}

}  // namespace
}  // namespace deadeye
