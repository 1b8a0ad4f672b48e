// The menu's small widgets: the stepping loading label and the carousel item scaling.
#include <gtest/gtest.h>

#include "menus/LoadingSmoothSceneScript.h"
#include "menus/ScrollScaleEffect.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

namespace deadeye {
namespace {

// Runs two small menu widgets on bare objects in a stepped test world, with no scene loaded. One
// test lets time pass and reads a label that moves through its texts and then counts; the other
// places items at set distances from the middle of a scroll view and reads their scale. The
// destructor clears the static start flag, which would otherwise outlive the test.
class MenuWidgetsTest : public test::TestWorld {
protected:
    ~MenuWidgetsTest() override { ScrollScaleEffect::isStart = false; }
};

TEST_F(MenuWidgetsTest, TheLoadingLabelStepsThroughItsTextsThenCountsToOneHundred) {
    GameObject* object = GameObject::Create("Loading");
    // Kept inactive until the label and texts are assigned, so that the script first wakes with
    // its fields filled.
    object->SetActive(false);
    auto* label = object->AddComponent<Text>();
    auto* script = object->AddComponent<LoadingSmoothSceneScript>();
    script->loadingText = label;
    script->loadingTexts = {"LOADING", "LOADING.", "LOADING.."};
    object->SetActive(true);
    Step();
    struct Case {
        double at;  // seconds since the start
        const char* shown;
    };
    // The Step above already used one frame, so the first run lasts 0.25 - 1/60 s and the checks
    // fall on absolute times.
    double now = 1.0 / 60;
    for (const Case& c : {Case{0.25, "LOADING"}, Case{0.75, "LOADING."}, Case{1.25, "LOADING.."}, Case{4.0, "100"}}) {
        RunFor(c.at - now);
        now = c.at;
        EXPECT_EQ(label->text, c.shown) << c.at;
    }
}

TEST_F(MenuWidgetsTest, ACarouselItemShrinksFromItsCentreSizeTowardsTheBorderOfTheView) {
    GameObject* view = GameObject::Create("View");
    view->AddComponent<RectTransform>()->set_sizeDelta(Vector2(800, 300));
    view->AddComponent<ScrollRect>();
    struct Case {
        float x;  // the item's distance from the view's middle
        float scale;
    };
    // The default curve falls linearly from 1 in the middle to 0 at half the view's width.
    for (const Case& c : {Case{0, 1.2f}, Case{200, 1.0f}, Case{400, 0.8f}}) {
        SCOPED_TRACE(c.x);
        // The flag is static: a value left by the previous item would carry over to this one.
        ScrollScaleEffect::isStart = false;
        GameObject* item = GameObject::Create("Item", view->transform());
        item->transform()->set_localPosition(Vector3(c.x, 0, 0));
        item->AddComponent<ScrollScaleEffect>();
        RunFor(0.4);
        EXPECT_FLOAT_EQ(item->transform()->localScale().x, 1.f) << "no scaling before the start";
        RunFor(0.2);
        // With the curve at 0.5 for x = 200, the scale is 0.8 + 0.5 * (1.2 - 0.8) = 1.0.
        EXPECT_NEAR(item->transform()->localScale().x, c.scale, 1e-4);
        EXPECT_NEAR(item->transform()->localScale().z, c.scale, 1e-4);
        Object::Destroy(item);
        Step();
    }
}

}  // namespace
}  // namespace deadeye
