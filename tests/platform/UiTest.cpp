// Interface widgets: layout and scaling, top-most hit testing, clicks and presses, sliders,
// scroll views, toggles, images and rich text, and content wiring.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "UiTestSupport.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/CompareFunction.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/SceneDirector.h"
#include "platform/render/FrameBuilder.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerDownHandler.h"
#include "platform/ui/PointerUpHandler.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RichText.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace deadeye {
namespace {

// A press effect beside a button: it sees the pointer go down and up.
class PressRecorder : public Behaviour, public PointerDownHandler, public PointerUpHandler {
public:
    void OnPointerDown(PointerEventData&) override { ++downs; }
    // A cancelled press also arrives as a pointer up, so it raises both counts and cancels never
    // exceeds ups.
    void OnPointerUp(PointerEventData& event) override {
        ++ups;
        if (event.canceled) ++cancels;
    }
    int downs = 0, ups = 0, cancels = 0;
};

class UiTest : public test::UiWorld {
protected:
    // The listener keeps a reference to the caller's counter, which must outlive the last click.
    // At 200 x 80 the button reaches 100 units to each side of its centre and 40 above and below,
    // which decides the points the tests press.
    Button* MakeButton(Component* parent, const std::string& name, Vector2 centre, int& clicks) {
        auto* button = Make<Button>(parent, name, centre, {200, 80});
        button->onClick.AddListener([&clicks] { ++clicks; });
        return button;
    }
};

TEST_F(UiTest, AnchorsPivotAndScaleGiveScreenRectangles) {
    Canvas* canvas = MakeCanvas();
    auto* panel = Make(canvas, "panel", {100, 50}, {400, 200});
    // The screen's centre is (960, 540), so the panel's centre is (1060, 590). Taking off half of
    // 400 x 200 gives the corner (860, 490).
    EXPECT_EQ(panel->rectTransform()->ScreenRect(), (Rect{860, 490, 400, 200}));

    // Stretched to the panel with a 10-unit margin, pivot at the bottom-left corner.
    auto* inner = Make(panel, "inner", {10, 10}, {-20, -20});
    RectTransform* rect = inner->rectTransform();
    rect->set_anchorMin({0, 0});
    rect->set_anchorMax({1, 1});
    rect->set_pivot({0, 0});
    // With stretched anchors the size delta is added to the parent's size: 400 - 20 = 380 and 200
    // - 20 = 180. The offset of 10 moves the pivot in from the panel's corner (860, 490) to (870,
    // 500).
    EXPECT_EQ(rect->ScreenRect(), (Rect{870, 500, 380, 180}));

    // Pinned to the panel's top-right corner.
    auto* corner = Make(panel, "corner", {-20, -20}, {40, 40});
    corner->rectTransform()->set_anchorMin({1, 1});
    corner->rectTransform()->set_anchorMax({1, 1});
    // The panel's top-right corner is (1260, 690). The offset of -20 puts the pivot at (1240,
    // 670), and half of 40 x 40 less gives (1220, 650).
    EXPECT_EQ(corner->rectTransform()->ScreenRect(), (Rect{1220, 650, 40, 40}));
    // World positions of interface objects are screen pixels of their pivots.
    EXPECT_EQ(corner->transform()->position(), Vector3(1240, 670, 0));

    panel->transform()->set_localScale({0.5f, 0.5f, 1.f});
    EXPECT_EQ(panel->rectTransform()->ScreenRect(), (Rect{960, 540, 200, 100}));  // about the pivot
}

TEST_F(UiTest, MovingTheTransformMovesTheElement) {
    Canvas* canvas = MakeCanvas();
    auto* dot = Make(canvas, "dot", {0, 0}, {20, 20});
    // Asks for the rectangle once before the move, so that a result kept from this call would show
    // up in the checks below.
    dot->rectTransform()->ScreenRect();
    dot->transform()->set_position({100, 200, 0});
    EXPECT_EQ(dot->rectTransform()->ScreenRect(), (Rect{90, 190, 20, 20}));
    // The move is written back as an offset from the anchor at the screen's centre: 100 - 960 =
    // -860 and 200 - 540 = -340.
    EXPECT_EQ(dot->rectTransform()->anchoredPosition(), Vector2(-860, -340));
    dot->rectTransform()->set_anchoredPosition({0, 0});
    EXPECT_EQ(dot->rectTransform()->ScreenRect(), (Rect{950, 530, 20, 20}));
}

TEST_F(UiTest, TheCanvasLaysOutAgainWhenSomethingLayoutDependsOnChanges) {
    struct Scene {
        Canvas* canvas;
        Image* panel;   // 400 x 200 at the centre
        Image* corner;  // pinned by its pivot to the panel's top-right corner
    };
    struct Case {
        const char* name;
        std::function<void(Scene&)> change;
        Vector3 corner;  // the corner's pivot on screen after the canvas lays out
    };
    // Each expected point is worked out from a start of (1160, 640), the top-right corner of a 400
    // x 200 panel centred at (960, 540). A width of 600 moves that corner to 960 + 300 = 1260. A
    // panel pivot at its bottom-left puts the whole panel right of and above the centre, so the
    // corner is at (1360, 740). Under the canvas itself the corner keeps its zero offset and lands
    // on the screen's own corner, (1920, 1080).
    const Case cases[] = {
        {"nothing changes", [](Scene&) {}, {1160, 640, 0}},
        {"the corner's offset", [](Scene& s) { s.corner->rectTransform()->set_anchoredPosition({-10, -10}); }, {1150, 630, 0}},
        {"the panel's size", [](Scene& s) { s.panel->rectTransform()->set_sizeDelta({600, 200}); }, {1260, 640, 0}},
        {"the corner's anchors", [](Scene& s) {
             // Both anchors go to the panel's bottom-left corner: 960 - 200 = 760 and 540 - 100 =
             // 440.
             s.corner->rectTransform()->set_anchorMin({0, 0});
             s.corner->rectTransform()->set_anchorMax({0, 0});
         }, {760, 440, 0}},
        {"the panel's pivot", [](Scene& s) { s.panel->rectTransform()->set_pivot({0, 0}); }, {1360, 740, 0}},
        {"the panel moved through its transform", [](Scene& s) { s.panel->transform()->set_localPosition({100, 0, 0}); },
         {1260, 640, 0}},
        {"the corner moved to another parent", [](Scene& s) { s.corner->transform()->SetParent(s.canvas->transform(), true); },
         {1920, 1080, 0}},
        {"the screen's size", [](Scene&) { Screen::SetResolution(1280, 720, false); }, {840, 460, 0}},
        {"the canvas's scale", [](Scene& s) {
             // At twice the scale the panel covers 800 x 400 pixels around the same centre, so its
             // corner is at 960 + 400 = 1360 and 540 + 200 = 740.
             auto* scaler = s.canvas->gameObject()->AddComponent<CanvasScaler>();
             scaler->uiScaleMode = CanvasScaleMode::ConstantPixelSize;
             scaler->scaleFactor = 2.f;
         }, {1360, 740, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One of the cases changes the resolution, so each pass sets it back before it builds its
        // canvas.
        Screen::SetResolution(1920, 1080, false);
        Scene scene{MakeCanvas(), nullptr, nullptr};
        scene.panel = Make(scene.canvas, "panel", {0, 0}, {400, 200});
        scene.corner = Make(scene.panel, "corner", {0, 0}, {40, 40});
        scene.corner->rectTransform()->set_anchorMin({1, 1});
        scene.corner->rectTransform()->set_anchorMax({1, 1});
        // The canvas is laid out before the change, so that the second layout has to notice that
        // its earlier result no longer holds.
        scene.canvas->UpdateLayout();
        ASSERT_EQ(scene.corner->transform()->position(), Vector3(1160, 640, 0));
        c.change(scene);
        scene.canvas->UpdateLayout();
        EXPECT_EQ(scene.corner->transform()->position(), c.corner);
        // Takes this pass's canvas out of use, as the test's world keeps it for the passes that
        // follow.
        scene.canvas->gameObject()->SetActive(false);
    }
}

TEST_F(UiTest, AnElementShownOrAddedAfterALayoutIsLaidOutByTheNext) {
    Canvas* canvas = MakeCanvas();
    auto* panel = Make(canvas, "panel", {0, 0}, {400, 200});
    auto* hidden = Make(panel, "hidden", {0, 0}, {40, 40});
    hidden->rectTransform()->set_anchorMin({0, 0});
    hidden->rectTransform()->set_anchorMax({0, 0});
    // Hidden before the first layout, so the element's anchors have not yet been applied when it
    // is shown.
    hidden->gameObject()->SetActive(false);
    canvas->UpdateLayout();
    hidden->gameObject()->SetActive(true);
    canvas->UpdateLayout();
    // The bottom-left corner of a 400 x 200 panel centred at (960, 540): 960 - 200 and 540 - 100.
    EXPECT_EQ(hidden->transform()->position(), Vector3(760, 440, 0));

    // Built in code below a laid-out panel: an element at the panel's bottom-left corner.
    GameObject* added = GameObject::Create("added", panel->transform());
    // The rectangle is added to an object that already has its parent, and it has no graphic, so
    // the layout must pick up bare rectangles too.
    auto* rect = added->AddComponent<RectTransform>();
    rect->set_anchorMin({0, 0});
    rect->set_anchorMax({0, 0});
    canvas->UpdateLayout();
    EXPECT_EQ(added->transform()->position(), Vector3(760, 440, 0));
}

TEST_F(UiTest, CanvasScalerFitsTheReferenceLayoutToTheScreen) {
    struct Case {
        int width, height;
        float match, scale;
    };
    // The expected scales follow from a reference of 1920 x 1080. Match 0 uses the width alone:
    // 1280 / 1920 = 2/3. Match 1 uses the height alone: 1080 / 1080 = 1. At 0.5 the two ratios
    // combine as a geometric mean, so 2 and 1 give the square root of 2, not 1.5.
    const Case cases[] = {{1920, 1080, 0.f, 1.f}, {1280, 720, 0.f, 2.f / 3.f}, {3840, 1080, 0.f, 2.f},
                          {3840, 1080, 1.f, 1.f}, {3840, 1080, 0.5f, std::sqrt(2.f)}};
    for (const Case& c : cases) {
        Screen::SetResolution(c.width, c.height, false);
        Canvas* canvas = MakeCanvas();
        auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
        scaler->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5) << c.width << "x" << c.height << " match " << c.match;
        // A full-screen element covers the screen whatever the scale.
        auto* backdrop = Make(canvas, "backdrop", {0, 0}, {0, 0});
        backdrop->rectTransform()->set_anchorMin({0, 0});
        backdrop->rectTransform()->set_anchorMax({1, 1});
        // Compared with a tolerance because the size goes through the scale and back: at a scale
        // of √2 the canvas is about 2715.3 units wide, and multiplying out again need not give
        // exactly 3840.
        const Rect screen = backdrop->rectTransform()->ScreenRect();
        EXPECT_NEAR(screen.width, static_cast<float>(c.width), 1e-2);
        EXPECT_NEAR(screen.height, static_cast<float>(c.height), 1e-2);
    }
}

TEST_F(UiTest, HitTestingFindsTheTopMostGraphic) {
    // The argument is the sorting order, so this canvas lies above the other one in spite of its
    // variable's name: 5 against 0.
    Canvas* back = MakeCanvas(5);
    Canvas* front = MakeCanvas(0);
    auto* low = Make(front, "low", {0, 0}, {300, 300});
    auto* high = Make(front, "high", {0, 0}, {100, 100});  // later sibling: on top
    auto* child = Make(low, "child", {50, 0}, {100, 100});  // inside low, below high
    auto* sorted = Make(back, "sorted", {-200, 0}, {100, 100});  // higher sorting order wins
    auto* covered = Make(front, "covered", {-200, 0}, {100, 100});
    EventSystem& events = EventSystem::For(world);

    // Sibling order is settled before depth: child was made last, but it belongs to low, and
    // everything under low lies below high. The point is also on child's left edge, as child spans
    // 0 to 100, and an edge counts as inside.
    EXPECT_EQ(events.RaycastAll(At({0, 0})), (std::vector<Graphic*>{high, child, low}));
    EXPECT_EQ(events.RaycastAll(At({-200, 0})).front(), sorted);
    // The tests from here on take the top graphic away in a different way each time: by its
    // raycast flag, by deactivating its object and by disabling the component.
    high->raycastTarget = false;
    EXPECT_EQ(events.RaycastAll(At({0, 0})).front(), child);
    child->gameObject()->SetActive(false);
    EXPECT_EQ(events.RaycastAll(At({0, 0})).front(), low);
    sorted->set_enabled(false);
    EXPECT_EQ(events.RaycastAll(At({-200, 0})).front(), covered);
    EXPECT_TRUE(events.RaycastAll(At({700, 400})).empty());

    // A mask hides the part of its children outside it.
    low->gameObject()->AddComponent<RectMask2D>();
    auto* spill = Make(low, "spill", {200, 0}, {200, 50});
    // low spans -150 to 150 and spill spans 100 to 300, so spill can be hit only from 100 to 150.
    // At 120 it is found; at 250 the point is inside spill but outside the mask.
    EXPECT_EQ(events.RaycastAll(At({120, 0})).front(), spill);
    EXPECT_TRUE(events.RaycastAll(At({250, 0})).empty());
}

TEST_F(UiTest, ClickFiresOnReleaseInsideThePressedButtonOnly) {
    Canvas* canvas = MakeCanvas();
    int clicks = 0, otherClicks = 0;
    Button* button = MakeButton(canvas, "button", {0, 0}, clicks);
    MakeButton(canvas, "other", {300, 0}, otherClicks);
    auto* press = button->gameObject()->AddComponent<PressRecorder>();

    script->PointerDown(At({0, 0}));
    // The script's pointer events take effect when the world steps, so counts and pressed state
    // are read only after a Step.
    Step();
    EXPECT_EQ(press->downs, 1);
    EXPECT_TRUE(button->isPressed());
    script->PointerMove(At({300, 0}));  // nothing here takes a drag
    script->PointerUp(At({300, 0}));    // released over another button
    Step();
    // The release goes to the widget that was pressed, even though the pointer is over another
    // button by then.
    EXPECT_EQ(press->ups, 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(otherClicks, 0) << "a release alone never clicks";

    script->PointerDown(At({0, 0}));
    // Leaving the button does not end the press. What counts is where the pointer lifts, and (60,
    // 10) is within the button's 100 x 40 reach.
    script->PointerMove(At({500, 400}));
    script->PointerMove(At({60, 10}));  // back inside before lifting
    script->PointerUp(At({60, 10}));
    Step();
    EXPECT_EQ(clicks, 1);

    script->Click(*button);
    Step();
    EXPECT_EQ(clicks, 2);
    // Three presses in all: the one released elsewhere, the one that wandered off and back, and
    // the scripted click. Each has had its release.
    EXPECT_EQ(press->downs, 3);
    EXPECT_EQ(press->ups, 3);
}

TEST_F(UiTest, NonInteractableOrDisabledButtonsDoNothingAndHideWhatIsBelow) {
    Canvas* canvas = MakeCanvas();
    int belowClicks = 0, clicks = 0;
    Button* below = MakeButton(canvas, "below", {0, 0}, belowClicks);
    // Made second at the same place and size, so it covers the other button completely.
    Button* button = MakeButton(canvas, "button", {0, 0}, clicks);
    button->interactable = false;
    script->Click(*button);
    Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(belowClicks, 0) << "the non-interactable button swallows the click";
    EXPECT_FALSE(button->isPressed());

    button->interactable = true;
    // Only the component is disabled. The object stays active and still takes the pointer, so the
    // button below gets nothing.
    button->set_enabled(false);
    script->Click(*button);
    Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(belowClicks, 0);

    button->set_enabled(true);
    script->Click(*button);
    Step();
    EXPECT_EQ(clicks, 1);
    // Hidden, it no longer covers the one below.
    button->gameObject()->SetActive(false);
    script->Click(*below);
    Step();
    EXPECT_EQ(belowClicks, 1);
}

TEST_F(UiTest, APressWhoseReleaseIsLostEndsWithoutAClick) {
    struct Case {
        const char* name;
        bool pressAgain;  // else the window cancels the pointer
        int clicksAtTheEnd;
    };
    // Pressing again ends the first press and starts a second one, which is live when the pointer
    // lifts, so one click results. After a cancel nothing is pressed and the same release does
    // nothing.
    const Case cases[] = {{"the same pointer presses again", true, 1}, {"the window cancels the pointer", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int clicks = 0;
        Canvas* canvas = MakeCanvas();
        Button* button = MakeButton(canvas, "button", {0, 0}, clicks);
        auto* press = button->gameObject()->AddComponent<PressRecorder>();
        script->PointerDown(At({0, 0}));
        Step();
        // No release was sent for the first press, so this second down is what reveals that it was
        // lost.
        if (c.pressAgain) script->PointerDown(At({10, 0}));
        else script->PointerCancel();
        Step();
        EXPECT_EQ(clicks, 0) << "the lost press does not click";
        EXPECT_EQ(press->ups, 1);
        EXPECT_EQ(press->cancels, 1) << "the pressed widget hears that the press was cancelled";
        // After the second press the button is down again, by the new press. After a cancel it is
        // up.
        EXPECT_EQ(button->isPressed(), c.pressAgain);
        script->PointerUp(At({10, 0}));
        Step();
        EXPECT_EQ(clicks, c.clicksAtTheEnd) << "only a press that is still down clicks on release";
        // The next case puts its button at the same place, so this one is taken away first.
        canvas->gameObject()->SetActive(false);
    }
}

TEST_F(UiTest, ASwitchedOffNestedCanvasIsNeitherDrawnNorHit) {
    Canvas* root = MakeCanvas();
    auto* below = Make(root, "below", {0, 0}, {300, 300});
    below->color = Color::green();
    // The nested canvas is built by hand: an object with its own rectangle and its own Canvas,
    // below the root canvas.
    GameObject* panel = GameObject::Create("panel", root->transform());
    panel->AddComponent<RectTransform>();
    auto* nested = panel->AddComponent<Canvas>();
    auto* cover = Make(nested, "cover", {0, 0}, {200, 200});
    cover->color = Color::red();
    // Recognises the cover in the frame by its colour alone, which is why the element below it is
    // green and nothing else in the test may be red.
    auto drawsCover = [] {
        for (const UiDrawItem& item : FrameBuilder::Interface(1920, 1080))
            if (const auto* shape = std::get_if<UiShape>(&item.content); shape && shape->color == Color::red()) return true;
        return false;
    };
    EventSystem& events = EventSystem::For(world);
    // Goes back to on at the end, so that switching off is also shown to be reversible.
    for (const bool on : {true, false, true}) {
        SCOPED_TRACE(on ? "nested canvas on" : "nested canvas off");
        nested->set_enabled(on);
        EXPECT_EQ(drawsCover(), on);
        // Guards the call to front() on the next line, which is undefined for an empty vector.
        ASSERT_FALSE(events.RaycastAll(At({0, 0})).empty());
        // The cover is 200 square inside the 300 square one at the same centre, so with the nested
        // canvas off the point falls through to the root's element.
        EXPECT_EQ(events.RaycastAll(At({0, 0})).front(), on ? static_cast<Graphic*>(cover) : below);
    }
}

// A slider 600 wide, centred on the screen, with a range of 0 to 60. Ten pixels make one unit, so
// an offset x from the centre stands for (x + 300) / 10.
class UiSliderTest : public UiTest {
protected:
    UiSliderTest() {
        slider = Make<Slider>(MakeCanvas(), "zoom", {0, 0}, {600, 40});
        slider->set_maxValue(60.f);
        // Added after the range is set, so heard holds only what the test itself causes.
        slider->onValueChanged.AddListener([this](float v) { heard.push_back(v); });
    }
    Slider* slider;
    std::vector<float> heard;
};

TEST_F(UiSliderTest, ValueSetFromCodeTellsListenersOnceAndOnlyOnChange) {
    slider->set_value(15.f);
    EXPECT_EQ(heard, (std::vector<float>{15.f}));
    slider->set_value(15.f);
    EXPECT_EQ(heard.size(), 1u);
    // 200 clamps to 60 and is reported. The 75 that follows clamps to 60 as well, which is no
    // change, so it stays silent.
    slider->set_value(200.f);
    slider->set_value(75.f);  // clamps to the same maximum
    EXPECT_EQ(heard, (std::vector<float>{15.f, 60.f}));
    slider->SetValueWithoutNotify(20.f);
    EXPECT_EQ(slider->value(), 20.f);
    EXPECT_EQ(heard.size(), 2u);
    // Lowering the maximum from 60 to 10 pulls the value from 20 down to 10. Listeners must hear
    // of this, though no one set the value itself.
    slider->set_maxValue(10.f);  // the range shrinks under the value
    EXPECT_EQ(slider->value(), 10.f);
    EXPECT_EQ(heard.back(), 10.f);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 1.f);
}

TEST_F(UiSliderTest, ANonNumberLeavesTheValueAndTellsNoOne) {
    slider->set_value(15.f);
    // A NaN compares unequal to everything, itself included, so a plain "has it changed" test
    // would take it for a new value. Each way of setting the value has to turn it away.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::pair<const char*, std::function<void()>> sets[] = {
        {"value", [&] { slider->set_value(nan); }},
        {"value without notice", [&] { slider->SetValueWithoutNotify(nan); }},
        {"normalized value", [&] { slider->set_normalizedValue(nan); }},
    };
    for (const auto& [name, set] : sets) {
        set();
        // The value keeps its 15, and 15 of 60 is a quarter of the range.
        EXPECT_EQ(slider->value(), 15.f) << name;
        EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.25f) << name;
    }
    EXPECT_EQ(heard, (std::vector<float>{15.f}));
}

TEST_F(UiSliderTest, WholeNumbersRoundHalvesToEven) {
    slider->set_wholeNumbers(true);
    // 2.5 goes down to 2 and 3.5 up to 4, as each half goes to the even neighbour. -3 shows that
    // the range still applies, and 59.7 that rounding may reach the maximum.
    const std::pair<float, float> cases[] = {{2.4f, 2.f}, {2.5f, 2.f}, {3.5f, 4.f}, {-3.f, 0.f}, {59.7f, 60.f}};
    for (auto [set, expected] : cases) {
        slider->SetValueWithoutNotify(set);
        EXPECT_EQ(slider->value(), expected) << set;
    }
}

TEST_F(UiSliderTest, DraggingSetsTheValueAlongTheTrack) {
    // Moves the slider through the pointer, not its setter, and must cause just one notice.
    script->SetSlider(*slider, 15.f);
    Step();
    EXPECT_FLOAT_EQ(slider->value(), 15.f);
    EXPECT_EQ(heard.size(), 1u);
    // A press on the track jumps to it; dragging past the end stops at the maximum.
    script->PointerDown(At({0, 0}));
    script->PointerMove(At({150, 5}));
    script->PointerMove(At({900, 5}));
    script->PointerUp(At({900, 5}));
    Step();
    EXPECT_FLOAT_EQ(slider->value(), 60.f);
    // The press at the centre gives 300 / 10 = 30 and the move to 150 gives 45. The move to 900 is
    // past the right end at 300, so it gives 60. All the events are handled in one Step, yet each
    // change is heard, and the release adds nothing.
    EXPECT_EQ(heard, (std::vector<float>{15.f, 30.f, 45.f, 60.f}));
    slider->interactable = false;
    script->SetSlider(*slider, 0.f);
    Step();
    // The drag to 0 was ignored, so the maximum from before still stands.
    EXPECT_FLOAT_EQ(slider->value(), 60.f);

    slider->interactable = true;
    slider->direction = SliderDirection::RightToLeft;
    script->PointerDown(At({-150, 0}));  // a quarter from the left is three quarters of the range
    script->PointerUp(At({-150, 0}));
    Step();
    EXPECT_FLOAT_EQ(slider->value(), 45.f);
}

TEST_F(UiTest, ScrollViewDragsItsContentWithinBoundsAndCancelsPresses) {
    Canvas* canvas = MakeCanvas();
    auto* view = Make<ScrollRect>(canvas, "view", {0, 0}, {400, 200});
    view->gameObject()->AddComponent<RectMask2D>();
    auto* content = Make(view, "content", {0, 0}, {1200, 200});
    // With pivot and anchors at the left edge, an offset of 0 means that the content's left edge
    // is on the view's, and scrolling to the right makes the offset negative.
    content->rectTransform()->set_pivot({0, 0.5f});
    content->rectTransform()->set_anchorMin({0, 0.5f});
    content->rectTransform()->set_anchorMax({0, 0.5f});
    view->content = content->rectTransform();
    view->vertical = false;
    int clicks = 0;
    // The content spans -200 to 1000 around the screen's centre, so its own centre is at 400, and
    // 400 to the left of that is the centre of the view.
    MakeButton(content, "item", {-400, 0}, clicks);  // under the view's centre

    EXPECT_FLOAT_EQ(view->horizontalNormalizedPosition(), 0.f);
    // Dragging left by 400 pixels reveals the middle; starting on the item cancels its click.
    script->PointerDown(At({0, 0}));
    script->PointerMove(At({-200, 30}));
    // The pointer ends 30 above where it began. As vertical scrolling is off, the content's height
    // must not change.
    script->PointerMove(At({-400, 30}));
    script->PointerUp(At({-400, 30}));
    Step();
    EXPECT_EQ(content->rectTransform()->anchoredPosition(), Vector2(-400, 0));
    // The content can travel 1200 - 400 = 800 units, and 400 of them are used.
    EXPECT_FLOAT_EQ(view->normalizedPosition().x, 0.5f);
    EXPECT_EQ(view->normalizedPosition().y, 0.f);
    EXPECT_EQ(clicks, 0);

    // Far past the end it stops with the content's right edge on the view's.
    script->PointerDown(At({0, 0}));
    // From -400 this drag would reach -3400, but the travel ends at -800.
    script->PointerMove(At({-3000, 0}));
    script->PointerUp(At({-3000, 0}));
    Step();
    EXPECT_FLOAT_EQ(view->horizontalNormalizedPosition(), 1.f);
    // The edges are compared on screen, so this holds whatever offset the view arrived at.
    EXPECT_EQ(content->rectTransform()->ScreenRect().xMax(), view->GetComponent<RectTransform>()->ScreenRect().xMax());

    view->set_horizontalNormalizedPosition(0.25f);
    // A quarter of the 800 units of travel, to the left.
    EXPECT_EQ(content->rectTransform()->anchoredPosition(), Vector2(-200, 0));
}

TEST_F(UiTest, ContentThatFitsTheScrollViewStaysPut) {
    struct Case {
        const char* name;
        Vector2 contentSize;  // centred in a 400 x 200 view
        Vector2 moved;        // by a drag of (-150, -60)
    };
    // Each axis is judged on its own. Content 1200 wide has 400 to spare on each side of the view,
    // so the -150 passes whole; content 500 tall has 150 to spare, so the -60 does too. An axis
    // with nothing to spare stays at 0.
    const Case cases[] = {{"smaller both ways", {300, 100}, {0, 0}},
                          {"exactly the view's size", {400, 200}, {0, 0}},
                          {"wider only", {1200, 100}, {-150, 0}},
                          {"taller only", {300, 500}, {0, -60}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas* canvas = MakeCanvas();
        auto* view = Make<ScrollRect>(canvas, "view", {0, 0}, {400, 200});
        auto* content = Make(view, "content", {0, 0}, c.contentSize);
        view->content = content->rectTransform();
        int changes = 0;
        view->onValueChanged.AddListener([&changes](Vector2) { ++changes; });
        script->PointerDown(At({0, 0}));
        script->PointerMove(At({-150, -60}));
        script->PointerUp(At({-150, -60}));
        Step();
        EXPECT_EQ(content->rectTransform()->anchoredPosition(), c.moved);
        // Checked both ways: content that stays put must be silent, and content that moves must be
        // reported at least once.
        EXPECT_EQ(changes > 0, c.moved != Vector2(0.f)) << "a change is reported only when the content moved";
        canvas->gameObject()->SetActive(false);
    }
}

TEST_F(UiTest, ToggleFlipsOnClickAndShowsItsMark) {
    Canvas* canvas = MakeCanvas();
    auto* toggle = Make<Toggle>(canvas, "toggle", {0, 0}, {50, 50});
    auto* mark = Make(toggle, "mark", {0, 0}, {30, 30});
    // The mark lies on top of the toggle at the same centre. Taken out of hit testing, it leaves
    // the press to the toggle below it.
    mark->raycastTarget = false;
    toggle->graphic = mark;
    std::vector<bool> heard;
    toggle->onValueChanged.AddListener([&heard](bool on) { heard.push_back(on); });
    script->PointerDown(At({0, 0}));
    script->PointerUp(At({0, 0}));
    Step();
    // The toggle starts out on, so the first click turns it off and hides the mark.
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(mark->enabled());
    toggle->set_isOn(true);
    // Setting the state it already has must not be reported, so heard ends with one true and not
    // two.
    toggle->set_isOn(true);
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    EXPECT_TRUE(mark->enabled());
}

TEST_F(UiTest, ImageFillIsClampedAndMaterialCopiesLeaveTheDefaultAlone) {
    auto* image = Make(MakeCanvas(), "bar", {0, 0}, {100, 10});
    image->set_fillAmount(1.5f);
    EXPECT_EQ(image->fillAmount(), 1.f);
    image->set_fillAmount(-0.5f);
    EXPECT_EQ(image->fillAmount(), 0.f);

    auto copy = std::make_shared<Material>(image->materialForRendering());
    // Changes the copy before the image uses it. The default is shared by images without a
    // material of their own, so a change to it would reach them all.
    copy->SetInt(Material::kDepthTestMode, static_cast<int>(CompareFunction::Always));
    image->set_material(copy);
    // Written as a number, not as the enumerator, so the test also fixes the integer that Always
    // stands for.
    EXPECT_EQ(image->materialForRendering().GetInt(Material::kDepthTestMode), 8);
    // The default keeps its own depth test, so the copy shares no settings with it.
    EXPECT_EQ(Image::defaultMaterial()->GetInt(Material::kDepthTestMode), static_cast<int>(CompareFunction::LessEqual));
    EXPECT_EQ(image->materialForRendering().shaderName(), "UI/Default");
}

TEST(RichTextTest, TagsBecomeStyledRuns) {
    const TextStyle base{Color::white(), 20, false, false};
    // Builds an expected style by changing a fresh copy of the base, so each case states only what
    // its tags alter.
    auto style = [&](auto change) {
        TextStyle s = base;
        change(s);
        return s;
    };
    const TextStyle red = style([](TextStyle& s) { s.color = {1, 0, 0, 1}; });
    const TextStyle boldRed = style([](TextStyle& s) { s.color = {1, 0, 0, 1}; s.bold = true; });
    const TextStyle big = style([](TextStyle& s) { s.size = 40; });
    struct Case {
        std::string text;
        std::vector<TextRun> runs;
    };
    // Closing a tag returns to the style around it, so "SHOT" is still red after the bold ends. A
    // tag left open lasts to the end of the text. Whatever is not a valid tag stays in the text as
    // written: an unknown name, a closing tag that matches nothing, a colour with too few digits,
    // a size of 0. Tags with nothing between them give no run at all.
    const std::vector<Case> cases = {
        {"plain", {{"plain", base}}},
        {"Kill <color=#ff0000>3</color> enemies", {{"Kill ", base}, {"3", red}, {" enemies", base}}},
        {"<color=#FF0000><b>HEAD</b>SHOT</color>", {{"HEAD", boldRed}, {"SHOT", red}}},
        {"<size=40>big", {{"big", big}}},
        {"<color=red>r</color>", {{"r", red}}},
        {"a <c> b", {{"a <c> b", base}}},
        {"<b>x</i>", {{"x</i>", style([](TextStyle& s) { s.bold = true; })}}},
        {"<color=#12>x</color>", {{"<color=#12>x</color>", base}}},
        {"<size=0>x", {{"<size=0>x", base}}},
        {"1 < 2 <b>ok</b>", {{"1 < 2 ", base}, {"ok", style([](TextStyle& s) { s.bold = true; })}}},
        {"<b></b>", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(RichText::Parse(c.text, base), c.runs) << c.text;
    const auto half = RichText::Parse("<color=#00ff0080>g</color>", base);
    // Guards the index on the next line.
    ASSERT_EQ(half.size(), 1u);
    // The last two hex digits are the alpha: 80 is 128, out of 255.
    EXPECT_NEAR(half[0].style.color.a, 128.f / 255.f, 1e-6);
}

TEST_F(UiTest, LabelsShowTheirTextWithOrWithoutTags) {
    auto* label = Make<Text>(MakeCanvas(), "label", {0, 0}, {100, 30});
    label->text = "<b>87</b>m";
    label->fontStyle = FontStyle::Italic;
    EXPECT_EQ(label->plainText(), "87m");
    // Two runs: "87" in bold and "m" without it. The label's italic belongs to the base style, so
    // the bold run has both.
    ASSERT_EQ(label->Runs().size(), 2u);
    EXPECT_TRUE(label->Runs()[0].style.bold);
    EXPECT_TRUE(label->Runs()[0].style.italic);
    // With rich text off, the tags are ordinary characters and are shown.
    label->supportRichText = false;
    EXPECT_EQ(label->plainText(), "<b>87</b>m");
}

TEST_F(UiTest, AClickThatStartsTheFirstSoundAddsTheMixerMidFrame) {
    // The mixer is added by the source's first enabling, inside the input system's turn.
    auto clip = AudioClip::CreateSilent("click", 1.f);
    GameObject* speaker = GameObject::Create("speaker");
    // The speaker is switched off before the source is added. Otherwise the source would be
    // enabled at once and the mixer would exist before the click.
    speaker->SetActive(false);
    // The clip is handed over as a plain pointer, so the local owner has to live until the last
    // check of the test.
    speaker->AddComponent<AudioSource>()->clip = clip.get();
    int clicks = 0;
    Button* button = MakeButton(MakeCanvas(), "play", {0, 0}, clicks);
    button->onClick.AddListener([speaker] { speaker->SetActive(true); });
    // Confirms the starting point: without it, a mixer added during set-up would let the test pass
    // for the wrong reason.
    ASSERT_EQ(world.GetSystem<AudioMixer>(), nullptr);
    script->Click(*button);
    // The click is handled in this step, so the world gains a system while it is in the middle of
    // running its systems.
    Step();
    ASSERT_NE(world.GetSystem<AudioMixer>(), nullptr);
    EXPECT_TRUE(world.GetSystem<AudioMixer>()->IsPlaying(clip.get()));
}

// Gives each test a content folder of its own on disk and points the world's content library at
// it.
class UiContentTest : public test::UiWorld {
protected:
    UiContentTest() {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        root = std::filesystem::temp_directory_path() / ("deadeye-ui-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "scenes");
        world.content().SetRoot(root);
    }
    ~UiContentTest() override { std::filesystem::remove_all(root); }
    std::filesystem::path root;
};

TEST_F(UiContentTest, AWiredButtonFromContentCallsItsTarget) {
    // The stream is a temporary, so it is flushed and closed at the end of the statement. The
    // files are therefore complete on disk before the scene is loaded.
    std::ofstream(root / "project.json") << R"({"scenes": ["Menu"]})";
    // The button names its target by object, component and method, and the target lies outside the
    // canvas. The sound is told not to play on awake, so only the click can start it. The slider's
    // 80 is above its maximum of 60 on purpose.
    std::ofstream(root / "scenes/Menu.json") << R"({"objects": [
      {"name": "Music", "components": [{"type": "AudioSource", "fields": {"playOnAwake": false, "loop": true,
                                         "clip": {"asset": "music.json"}}}]},
      {"name": "Canvas", "components": [{"type": "Canvas", "fields": {"sortingOrder": 2}}, {"type": "CanvasScaler"}],
       "children": [
         {"name": "Play", "components": [
            {"type": "RectTransform", "fields": {"anchoredPosition": [0, -100], "sizeDelta": [300, 120]}},
            {"type": "Image", "fields": {"color": [0, 0.5, 1], "sprite": "button"}},
            {"type": "Button", "fields": {"onClick": [{"target": "Music", "component": "AudioSource", "method": "Play"}]}}]},
         {"name": "Zoom", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [40, 400],
                                                  "anchoredPosition": [100, 300]}},
            {"type": "Image"},
            {"type": "Slider", "fields": {"direction": 2, "minValue": 0, "maxValue": 60, "value": 80}}]}]}
    ]})";
    // The scene's audio source refers to this file by name, so it has to be written before the
    // load.
    std::ofstream(root / "music.json") << R"({"type": "AudioClip", "fields": {"length": 30}})";
    std::vector<std::string> errors;
    // Shows the first load error when the load fails, and guards against calling front() on an
    // empty list.
    ASSERT_TRUE(world.scenes().LoadNow("Menu", errors)) << (errors.empty() ? "" : errors.front());
    auto* play = GameObject::Find("Canvas/Play")->GetComponent<Button>();
    auto* music = GameObject::Find("Music")->GetComponent<AudioSource>();
    auto* zoom = GameObject::Find("Canvas/Zoom")->GetComponent<Slider>();
    // Silent before the click, so the later check proves that the wired call did it.
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(zoom->value(), 60.f) << "a designer value outside the range reads clamped";
    script->Click(*play);
    Step();
    EXPECT_TRUE(music->isPlaying());
    // Drives the slider by pointer, which shows that one built from content, with its own anchors
    // and direction, can be dragged to a value as well.
    script->SetSlider(*zoom, 30.f);
    Step();
    EXPECT_FLOAT_EQ(zoom->value(), 30.f);
}

}  // namespace
}  // namespace deadeye
