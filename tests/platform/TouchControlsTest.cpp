// The touch-controls kit: axes as per-frame movement, Fire1 edges, on-screen kit buttons,
// the touch pad's axes and tap flag, and scripted clicks that go through the interface.
#include <gtest/gtest.h>

#include <functional>

#include "UiTestSupport.h"
#include "platform/input/InputSystem.h"
#include "platform/input/TouchButton.h"
#include "platform/input/TouchControls.h"
#include "platform/input/TouchPad.h"
#include "platform/ui/Button.h"

namespace deadeye {
namespace {

class TouchControlsTest : public test::UiWorld {
protected:
    // Reads the kit the way game code does, during Update.
    struct Reading {
        float x, y;
        bool held, down, up;
    };
    Reading Frame() {
        Step();
        return {TouchControls::GetAxis("Mouse X"), TouchControls::GetAxis("Mouse Y"), TouchControls::GetButton("Fire1"),
                TouchControls::GetButtonDown("Fire1"), TouchControls::GetButtonUp("Fire1")};
    }
};

TEST_F(TouchControlsTest, AxesReportTheMovementOfEachFrameOnly) {
    script->Swipe(30.f, -12.f, 3);
    for (int i = 0; i < 3; ++i) {
        const Reading r = Frame();
        EXPECT_FLOAT_EQ(r.x, 10.f) << "frame " << i;
        EXPECT_FLOAT_EQ(r.y, -4.f) << "frame " << i;
    }
    EXPECT_EQ(Frame().x, 0.f);
    // Two swipes in the same frame add up.
    script->Swipe(5.f, 0.f);
    script->Swipe(2.f, 1.f);
    const Reading both = Frame();
    EXPECT_FLOAT_EQ(both.x, 7.f);
    EXPECT_FLOAT_EQ(both.y, 1.f);
    EXPECT_TRUE(script->idle());
}

// The input system lets a frame pass idle only when that frame would find no input and leave
// the kit as it is: nothing left to poll, no movement or edge of the last frame to clear.
TEST_F(TouchControlsTest, TheInputSystemRestsOnlyWhenTheNextFrameWouldChangeNoReading) {
    InputSystem& system = InputSystem::For(world);
    struct Moment {
        const char* what;
        std::function<void()> before;  // scripted before the frame
        bool quiescentBefore, quiescentAfter;
    };
    const Moment moments[] = {
        {"no input", [] {}, true, true},
        {"a swipe", [this] { script->Swipe(3.f, 0.f); }, false, false},
        {"the frame after the swipe", [] {}, false, true},
        {"a press", [this] { script->PressFire(); }, false, false},
        {"Fire1 held", [] {}, false, true},
        {"a release", [this] { script->ReleaseFire(); }, false, false},
        {"the frame after the release", [] {}, false, true},
        {"a tap", [this] { script->Tap(); }, false, true},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.what);
        m.before();
        EXPECT_EQ(system.Quiescent(), m.quiescentBefore);
        Step();
        EXPECT_EQ(system.Quiescent(), m.quiescentAfter);
    }
}

TEST_F(TouchControlsTest, Fire1ReportsDownHeldAndUpEdgesOncePerFrame) {
    script->PressFire();
    Reading r = Frame();
    EXPECT_TRUE(r.down && r.held && !r.up);
    r = Frame();
    EXPECT_TRUE(!r.down && r.held && !r.up);
    script->ReleaseFire();
    r = Frame();
    EXPECT_TRUE(!r.down && !r.held && r.up);
    r = Frame();
    EXPECT_TRUE(!r.down && !r.held && !r.up);
    // A tap within one frame shows both edges; a stray release shows nothing.
    script->PressFire();
    script->ReleaseFire();
    r = Frame();
    EXPECT_TRUE(r.down && !r.held && r.up);
    script->ReleaseFire();
    r = Frame();
    EXPECT_TRUE(!r.down && !r.held && !r.up);
}

TEST_F(TouchControlsTest, OnScreenFireButtonHoldsFire1WhileTouched) {
    Canvas* canvas = MakeCanvas();
    auto* fire = Make<TouchButton>(canvas, "fire", {700, -300}, {200, 200});
    script->PointerDown(At({700, -300}), 3);
    Reading r = Frame();
    EXPECT_TRUE(r.down && r.held);
    // Fire1 held from elsewhere as well stays held when the finger lets go.
    script->PressFire();
    EXPECT_FALSE(Frame().down);
    script->PointerUp(At({650, -250}), 3);
    r = Frame();
    EXPECT_TRUE(r.held && !r.up);
    script->ReleaseFire();
    EXPECT_TRUE(Frame().up);

    script->PointerDown(At({700, -300}));
    EXPECT_TRUE(Frame().held);
    fire->gameObject()->SetActive(false);  // hidden mid-press: it lets go
    EXPECT_FALSE(TouchControls::GetButton("Fire1"));
    EXPECT_TRUE(TouchControls::GetButtonUp("Fire1"));
}

TEST_F(TouchControlsTest, TheFireButtonIsHeldWhileAnyFingerHoldsIt) {
    Canvas* canvas = MakeCanvas();
    Make<TouchButton>(canvas, "fire", {700, -300}, {200, 200});
    struct Touch {
        PointerInput::Phase phase;
        int finger;
    };
    struct Case {
        const char* name;
        std::vector<Touch> touches;  // one frame each, after two fingers went down
        bool releasedAtTheEnd;       // the last frame shows Fire1's release edge
    };
    using Phase = PointerInput::Phase;
    const Case cases[] = {
        {"the first finger lifts first", {{Phase::Up, 1}, {Phase::Up, 2}}, true},
        {"the second finger lifts first", {{Phase::Up, 2}, {Phase::Up, 1}}, true},
        {"one lifts, the window loses the other", {{Phase::Up, 1}, {Phase::Cancel, 2}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script->PointerDown(At({650, -300}), 1);
        script->PointerDown(At({750, -300}), 2);
        Reading r = Frame();
        EXPECT_TRUE(r.down && r.held);
        for (std::size_t i = 0; i < c.touches.size(); ++i) {
            const Touch& t = c.touches[i];
            if (t.phase == Phase::Up) script->PointerUp(At({700, -300}), t.finger);
            else script->PointerCancel(t.finger);
            r = Frame();
            const bool last = i + 1 == c.touches.size();
            EXPECT_EQ(r.held, !last) << "after touch " << i;
            EXPECT_EQ(r.up, last && c.releasedAtTheEnd) << "after touch " << i;
        }
    }
}

class TouchPadTest : public TouchControlsTest {
protected:
    TouchPadTest() {
        pad = Make<TouchPad>(MakeCanvas(), "pad", {0, 0}, {1000, 800});
        pad->Xsensitivity = 0.5f;
        Step();  // the pad starts
    }
    TouchPad* pad;
};

TEST_F(TouchPadTest, DraggingOnThePadMovesTheAxesFromTheFirstPixel) {
    script->PointerDown(At({0, 0}));
    script->PointerMove(At({4, 2}));
    Reading r = Frame();
    EXPECT_FLOAT_EQ(r.x, 2.f);  // 4 pixels × 0.5
    EXPECT_FLOAT_EQ(r.y, 2.f);
    EXPECT_EQ(Frame().x, 0.f) << "a finger held still moves nothing";
    script->PointerUp(At({4, 2}));
    Frame();
    EXPECT_FALSE(pad->isTouched());
    EXPECT_FALSE(TouchPad::tapped()) << "the pad was touched still, but it moved before";

    pad->axesToUse = TouchPadAxes::OnlyHorizontal;
    script->PointerDown(At({0, 0}));
    script->PointerMove(At({-10, 30}));
    r = Frame();
    EXPECT_FLOAT_EQ(r.x, -5.f);
    EXPECT_EQ(r.y, 0.f);
}

TEST_F(TouchPadTest, TapIsRaisedWhenATouchEndsWithoutHorizontalMovement) {
    script->Tap(*pad);
    Frame();
    EXPECT_TRUE(TouchPad::tapped());
    Frame();
    EXPECT_TRUE(TouchPad::tapped()) << "the flag stays until someone clears it";
    TouchPad::ClearTap();
    EXPECT_FALSE(TouchPad::tapped());

    // A swipe that ends moving is no tap.
    script->PointerDown(At({0, 0}));
    script->PointerMove(At({40, 0}));
    Frame();
    script->PointerMove(At({80, 0}));
    script->PointerUp(At({80, 0}));
    Frame();
    EXPECT_FALSE(TouchPad::tapped());

    // Vertical movement alone still counts as a tap.
    script->PointerDown(At({0, 0}));
    script->PointerMove(At({0, 60}));
    script->PointerUp(At({0, 60}));
    Frame();
    EXPECT_TRUE(TouchPad::tapped());
    TouchPad::ClearTap();

    // A touch that moved, then rested long enough for the smoothing to settle, taps.
    script->PointerDown(At({0, 0}));
    script->PointerMove(At({10, 0}));
    Frame();
    for (int i = 0; i < 20; ++i) Frame();
    script->PointerUp(At({10, 0}));
    Frame();
    EXPECT_TRUE(TouchPad::tapped());
    TouchPad::ClearTap();

    script->Tap();
    Frame();
    EXPECT_TRUE(TouchPad::tapped());
    TouchPad::ClearTap();

    // A still touch that the window lost is no tap.
    script->PointerDown(At({0, 0}));
    Frame();
    script->PointerCancel();
    Frame();
    EXPECT_FALSE(pad->isTouched());
    EXPECT_FALSE(TouchPad::tapped());
}

TEST_F(TouchControlsTest, ScriptedClicksGoThroughTheInterfaceLikeAFinger) {
    Canvas* canvas = MakeCanvas();
    int clicks = 0, coverClicks = 0;
    auto* button = Make<Button>(canvas, "button", {0, 0}, {200, 80});
    button->onClick.AddListener([&clicks] { ++clicks; });
    script->Click(*button);
    Frame();
    EXPECT_EQ(clicks, 1);
    // A panel over the button takes the finger instead.
    auto* cover = Make<Button>(MakeCanvas(1), "cover", {0, 0}, {400, 400});
    cover->onClick.AddListener([&coverClicks] { ++coverClicks; });
    script->Click(*button);
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(coverClicks, 1);
}

}  // namespace
}  // namespace deadeye
