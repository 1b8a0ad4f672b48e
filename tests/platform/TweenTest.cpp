// Tweens: eases, curves, time bases, delays, loops, text and fill targets, cancelling.
#include <gtest/gtest.h>

#include <vector>

#include "platform/content/ContentLibrary.h"
#include "platform/core/Time.h"
#include "platform/kits/tween/AnimationCurve.h"
#include "platform/kits/tween/Ease.h"
#include "platform/kits/tween/TextReveal.h"
#include "platform/kits/tween/Tween.h"
#include "platform/kits/tween/TweenSystem.h"
#include "platform/reflect/LoadContext.h"
#include "platform/reflect/Reflector.h"
#include "support/TestWorld.h"

namespace deadeye {

// A label and a fill bar as the widgets will present themselves to tweens.
class TweenTestLabel : public Component, public TextTarget {
public:
    std::string labelText() const override { return text_; }
    void set_labelText(const std::string& text) override {
        text_ = text;
        // Keeps each written text in order, so a test can check the frames in between and not just
        // the final one.
        shown.push_back(text);
    }
    // Public so that a test can set the starting text without adding an entry to shown.
    std::string text_;
    std::vector<std::string> shown;
};

class TweenTestBar : public Component, public FillAmountTarget {
public:
    float fillAmount() const override { return fill; }
    void set_fillAmount(float amount) override { fill = amount; }
    float fill = 0.f;
};

namespace {

constexpr double kFrame = 0.125;  // exact in binary, so elapsed times add up exactly

class TweenTest : public test::TestWorld {
protected:
    Transform* NewTransform(const char* name = "Tweened") { return GameObject::Create(name)->transform(); }
};

// ---- eases ------------------------------------------------------------------------------

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    // Walks the enum by number from 0 to BounceInOut, so an ease declared after BounceInOut would
    // go unchecked. The comparisons are exact, and inputs outside 0 to 1 must give the end values
    // too.
    for (int i = 0; i <= static_cast<int>(EaseType::BounceInOut); ++i) {
        auto type = static_cast<EaseType>(i);
        EXPECT_EQ(Ease::Evaluate(type, 0.f), 0.f) << "ease " << i;
        EXPECT_EQ(Ease::Evaluate(type, 1.f), 1.f) << "ease " << i;
        EXPECT_EQ(Ease::Evaluate(type, -0.5f), 0.f) << "ease " << i;
        EXPECT_EQ(Ease::Evaluate(type, 1.5f), 1.f) << "ease " << i;
    }
}

TEST(EaseTest, InOutVariantsPassTheMiddleAtHalfWay) {
    // The stride of 3 relies on each family taking three consecutive enum values with InOut in the
    // same place. A value inserted among them would make the loop land on other variants.
    for (int i = static_cast<int>(EaseType::QuadInOut); i <= static_cast<int>(EaseType::BounceInOut); i += 3)
        EXPECT_NEAR(Ease::Evaluate(static_cast<EaseType>(i), 0.5f), 0.5f, 1e-5f) << "ease " << i;
}

TEST(EaseTest, KnownValuesOfTheFamilies) {
    struct Case {
        EaseType type;
        float t, expected;
    };
    // Worked by hand from the formulas: QuartOut is 1 - 0.5^4 = 0.9375, SineOut at a third is
    // sin(30°) = 0.5, ExpoIn is 2^-5 = 0.03125 and CircOut is sqrt(1 - 0.25). BounceIn mirrors
    // BounceOut, 1 - 0.765625 = 0.234375.
    const Case cases[] = {
        {EaseType::Linear, 0.3f, 0.3f},       {EaseType::QuadIn, 0.5f, 0.25f},
        {EaseType::QuadOut, 0.5f, 0.75f},     {EaseType::CubicIn, 0.5f, 0.125f},
        {EaseType::QuartOut, 0.5f, 0.9375f},  {EaseType::QuintIn, 0.5f, 0.03125f},
        {EaseType::SineOut, 1.f / 3.f, 0.5f}, {EaseType::ExpoIn, 0.5f, 0.03125f},
        {EaseType::CircOut, 0.5f, 0.8660254f}, {EaseType::BounceOut, 0.5f, 0.765625f},
        {EaseType::BounceIn, 0.5f, 0.234375f},
    };
    for (const Case& c : cases) EXPECT_NEAR(Ease::Evaluate(c.type, c.t), c.expected, 1e-5f) << static_cast<int>(c.type);
}

TEST(EaseTest, InBackDipsBelowZeroWithTheStandardOvershoot) {
    // t^2 ((s + 1) t - s) with s = 1.70158: its lowest point is at t = 2s / (3 (s + 1)).
    const float s = 1.70158f;
    EXPECT_NEAR(Ease::Evaluate(EaseType::BackIn, 0.5f), 0.25f * (0.5f * (s + 1.f) - s), 1e-6f);
    // About 0.42, where the derivative of the formula above is zero.
    const float lowest = 2.f * s / (3.f * (s + 1.f));
    EXPECT_NEAR(Ease::Evaluate(EaseType::BackIn, lowest), -0.0997f, 1e-3f);
    // Out-back mirrors it above one.
    EXPECT_NEAR(Ease::Evaluate(EaseType::BackOut, 1.f - lowest), 1.0997f, 1e-3f);
}

TEST(EaseTest, ElasticSwingsPastTheEnds) {
    float lowest = 0.f, highest = 0.f;
    // The swings have no handy closed position, so the inside of the range is sampled in
    // hundredths. The two ends are left out because they are pinned to 0 and 1.
    for (int i = 1; i < 100; ++i) {
        lowest = std::min(lowest, Ease::Evaluate(EaseType::ElasticIn, i / 100.f));
        highest = std::max(highest, Ease::Evaluate(EaseType::ElasticOut, i / 100.f));
    }
    EXPECT_LT(lowest, -0.1f);
    EXPECT_GT(highest, 1.1f);
}

// ---- curves -----------------------------------------------------------------------------

TEST(AnimationCurveTest, EvaluatesHermiteSegmentsAndHoldsOutsideItsKeys) {
    AnimationCurve line = AnimationCurve::Linear(0.f, 2.f, 2.f, 6.f);
    // The line climbs 2 per unit of time, so 0.5 gives 2 + 1 = 3. Times before the first key or
    // after the last hold that key's value.
    EXPECT_FLOAT_EQ(line.Evaluate(0.5f), 3.f);
    EXPECT_FLOAT_EQ(line.Evaluate(-1.f), 2.f);
    EXPECT_FLOAT_EQ(line.Evaluate(5.f), 6.f);

    AnimationCurve smooth = AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f);
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.25f), 0.15625f);  // 3s^2 - 2s^3

    // Three keys with slopes: the middle segment uses the outgoing and incoming tangents
    // scaled by the segment's length.
    AnimationCurve keyed({{0.f, 0.f, 0.f, 0.f}, {1.f, 1.f, 2.f, -1.f}, {3.f, 0.f, 0.f, 0.f}});
    // Time 2 lies halfway between the keys at 1 and 3, so s is 0.5 and the span 2. The weights h00
    // = 0.5 and h10 = 0.125 give 0.5 × 1 + 0.125 × -1 × 2 = 0.25. The middle key's incoming slope
    // of 2 belongs to the segment before and plays no part.
    const float s = 0.5f, span = 2.f;
    const float h00 = 2 * s * s * s - 3 * s * s + 1, h10 = s * s * s - 2 * s * s + s;
    const float h01 = -2 * s * s * s + 3 * s * s, h11 = s * s * s - s * s;
    EXPECT_FLOAT_EQ(keyed.Evaluate(2.f), h00 * 1.f + h10 * -1.f * span + h01 * 0.f + h11 * 0.f * span);
    EXPECT_FLOAT_EQ(keyed.Evaluate(1.f), 1.f);

    // An infinite tangent marks a step: the first value holds right up to the next key, whose own
    // value counts from its exact time. Put through the cubic, the infinity would yield an
    // infinite or NaN result.
    AnimationCurve stepped({{0.f, 1.f, 0.f, INFINITY}, {1.f, 5.f, 0.f, 0.f}});
    EXPECT_FLOAT_EQ(stepped.Evaluate(0.99f), 1.f);
    EXPECT_FLOAT_EQ(stepped.Evaluate(1.f), 5.f);
    // A curve without keys evaluates to 0 instead of reading a key that is not there.
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.3f), 0.f);
}

TEST(AnimationCurveTest, AddKeyKeepsTimeOrder) {
    AnimationCurve curve;
    curve.AddKey({1.f, 10.f, 0.f, 0.f});
    curve.AddKey({0.f, 0.f, 0.f, 0.f});
    // A key at a time already taken replaces the earlier one, so two keys remain and the value at
    // time 1 becomes 20.
    curve.AddKey({1.f, 20.f, 0.f, 0.f});
    ASSERT_EQ(curve.keys.size(), 2u);
    EXPECT_EQ(curve.keys[0].time, 0.f);
    EXPECT_EQ(curve.keys[1].value, 20.f);
}

TEST(AnimationCurveTest, LoadsFromContentAndRefusesKeysOutOfOrder) {
    AnimationCurve curve;
    LoadContext good("data/curve.json");
    FieldTraits<AnimationCurve>::Load(curve, nlohmann::json::parse(R"({"keys": [{"time": 0, "value": 1}, {"time": 2, "value": 3}]})"), good);
    EXPECT_TRUE(good.ok());
    ASSERT_EQ(curve.keys.size(), 2u);
    // Asked at the last key, where the value does not depend on the tangents that the content
    // leaves out.
    EXPECT_FLOAT_EQ(curve.Evaluate(2.f), 3.f);

    LoadContext bad("data/curve.json");
    FieldTraits<AnimationCurve>::Load(curve, nlohmann::json::parse(R"({"keys": [{"time": 1}, {"time": 0.5}]})"), bad);
    // Stops the test here if nothing was reported, since the next line indexes the list. The
    // message names the content file and the JSON path of the key that comes too early.
    ASSERT_EQ(bad.errors().size(), 1u);
    EXPECT_NE(bad.errors()[0].find("data/curve.json: /keys/1"), std::string::npos) << bad.errors()[0];
}

// ---- text reveal ------------------------------------------------------------------------

TEST(TextRevealTest, ReplacesCharactersFromTheLeftWithoutInventingAny) {
    // Progress counts in characters of the longer text, here 7. At 3.5/7 three are replaced,
    // giving "100" + "ding"; at 6.5/7 six are gone but the target has only three to offer, giving
    // "100" + "g". The half steps keep rounding away from a character boundary.
    TextReveal reveal("Loading", "100");
    EXPECT_EQ(reveal.At(0.f), "Loading");
    EXPECT_EQ(reveal.At(1.5f / 7.f), "1oading");
    EXPECT_EQ(reveal.At(3.5f / 7.f), "100ding");
    EXPECT_EQ(reveal.At(6.5f / 7.f), "100g");
    EXPECT_EQ(reveal.At(1.f), "100");
    EXPECT_EQ(TextReveal("", "GO").At(0.5f), "G");
}

TEST(TextRevealTest, KeepsMultiByteCharactersAndTagsWhole) {
    // Three characters count here, é, € and !, so each takes a third of the way: 0.34 shows one
    // and 0.67 two. Tags take no share; the opening one arrives with the é and the closing one
    // with the !.
    TextReveal reveal("", "<b>é€</b>!");
    EXPECT_EQ(reveal.At(0.f), "");
    EXPECT_EQ(reveal.At(0.34f), "<b>é");
    EXPECT_EQ(reveal.At(0.67f), "<b>é€");
    EXPECT_EQ(reveal.At(0.999f), "<b>é€");
    EXPECT_EQ(reveal.At(1.f), "<b>é€</b>!");
    // A lone '<' is an ordinary character.
    EXPECT_EQ(TextReveal("", "a<b").At(0.67f), "a<");
}

// ---- tweens in the frame loop -------------------------------------------------------------

TEST_F(TweenTest, MoveEndsExactlyOnTargetAndCompletesOnceAfterTheFinalValue) {
    Transform* t = NewTransform();
    t->set_position({0.1f, 0.2f, 0.3f});
    // Most of these decimals have no exact binary form, so adding up a computed offset could miss
    // by a bit. The exact comparisons below need the target itself to be written on the last
    // frame.
    const Vector3 target{1.7f, -3.3f, 0.9f};
    int completions = 0;
    Vector3 atCompletion{};
    Tween::Move(t, target, 1.f).setEase(EaseType::QuadOut).setOnComplete([&] {
        ++completions;
        // Read inside the callback to show that the final value was already in place when
        // completion was reported.
        atCompletion = t->position();
    });
    Step(kFrame, 4);
    EXPECT_NE(t->position(), target);
    EXPECT_EQ(completions, 0);
    Step(kFrame, 4);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(atCompletion, target);
    EXPECT_EQ(t->position(), target);
    // Half a second more, to show that a finished tween neither completes again nor stays in the
    // system.
    Step(kFrame, 4);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(TweenSystem::Get().liveCount(), 0u);
}

TEST_F(TweenTest, TransformKindsReachTheirTargets) {
    Transform* parent = NewTransform("Parent");
    parent->set_position({10, 0, 0});
    Transform* child = NewTransform("Child");
    child->SetParent(parent, false);
    Tween::MoveLocal(child, {0, 0, 2}, 0.5f);
    Tween::Scale(child, {2, 3, 4}, 0.5f);
    Tween::Rotate(parent, {0, 90, 0}, 0.5f).setEase(EaseType::BackInOut);
    Step(kFrame, 2);
    const float halfway = Quat::Angle(parent->rotation(), Quat::identity);
    // Half of the way is about 45 degrees; the wide range only shows that the turn is under way.
    EXPECT_GT(halfway, 5.f);
    EXPECT_LT(halfway, 85.f);
    Step(kFrame, 2);
    EXPECT_EQ(child->localPosition(), Vector3(0, 0, 2));
    EXPECT_EQ(child->localScale(), Vector3(2, 3, 4));
    EXPECT_LT(Quat::Angle(parent->rotation(), Quat::Euler(0, 90, 0)), 1e-3f);
    EXPECT_NEAR(child->position().x, 12.f, 1e-4f);  // the child's offset turned with its parent
}

TEST_F(TweenTest, RealTimeTweenAdvancesWhileTimeIsFrozen) {
    float gameValue = -1.f, realValue = -1.f;
    // A null owner ties the tween to no object; it lives until it completes or is cancelled
    // through its handle.
    Tween::Value(nullptr, 0.f, 1.f, 1.f, [&](float v) { gameValue = v; });
    bool realDone = false;
    Tween::Value(nullptr, 0.f, 1.f, 1.f, [&](float v) { realValue = v; })
        .setIgnoreTimeScale()
        .setOnComplete([&] { realDone = true; });
    Time::timeScale = 0.f;
    Step(kFrame, 4);
    EXPECT_FLOAT_EQ(realValue, 0.5f);
    // The value is 0 and no longer the initial -1: a frozen tween is still updated and writes its
    // start value.
    EXPECT_FLOAT_EQ(gameValue, 0.f);
    Step(kFrame, 4);
    EXPECT_TRUE(realDone);
    EXPECT_EQ(realValue, 1.f);
    EXPECT_FLOAT_EQ(gameValue, 0.f);
    Time::timeScale = 1.f;
    // The game-time tween needs all 8 frames of its 1 s, since none of the frozen frames counted.
    Step(kFrame, 8);
    EXPECT_EQ(gameValue, 1.f);
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenTheTweenBegins) {
    Transform* t = NewTransform();
    Tween::Move(t, {4, 0, 0}, 0.5f).setDelay(0.25f);
    Step(kFrame, 1);
    t->set_position({2, 0, 0});  // moved by someone else during the delay
    Step(kFrame, 1);
    EXPECT_EQ(t->position(), Vector3(2, 0, 0));
    Step(kFrame, 2);
    // Two of four frames from 2 to 4 give 3. A start read when the tween was created, at 0, would
    // give 2 here.
    EXPECT_FLOAT_EQ(t->position().x, 3.f);
    Step(kFrame, 2);
    EXPECT_EQ(t->position(), Vector3(4, 0, 0));
}

TEST_F(TweenTest, CurveEaseShapesTheWayButTheEndIsExact) {
    // A curve that ends short of 1 must still put the tween on its target at the end.
    AnimationCurve curve({{0.f, 0.f, 0.f, 0.f}, {0.5f, 0.8f, 0.f, 0.f}, {1.f, 0.9f, 0.f, 0.f}});
    float value = 0.f;
    Tween::Value(nullptr, 0.f, 10.f, 1.f, [&](float v) { value = v; }).setEase(curve);
    // Four frames reach 0.5 s, right on the key with value 0.8, hence 8. At the end the last key
    // alone would give 9, not 10.
    Step(kFrame, 4);
    EXPECT_FLOAT_EQ(value, 8.f);
    Step(kFrame, 4);
    EXPECT_EQ(value, 10.f);
}

TEST_F(TweenTest, LoopsRestartOrPingPongAndCompleteAfterTheLastCycle) {
    std::vector<float> restart, pingPong;
    int restartDone = 0, pingPongDone = 0;
    Tween::Value(nullptr, 0.f, 1.f, 0.5f, [&](float v) { restart.push_back(v); }).setLoopCount(2).setOnComplete([&] {
        ++restartDone;
    });
    Tween::Value(nullptr, 0.f, 1.f, 0.5f, [&](float v) { pingPong.push_back(v); })
        .setLoopPingPong(2)
        .setOnComplete([&] { ++pingPongDone; });
    Step(kFrame, 8);
    // A restarting tween is back at its start on the frame a cycle ends; only the last ends on 1.
    EXPECT_EQ(restart, (std::vector<float>{0.25f, 0.5f, 0.75f, 0.f, 0.25f, 0.5f, 0.75f, 1.f}));
    // The second cycle runs backwards, so a ping-pong with an even count finishes at its start
    // value.
    EXPECT_EQ(pingPong, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.f, 0.75f, 0.5f, 0.25f, 0.f}));
    EXPECT_EQ(restartDone, 1);
    EXPECT_EQ(pingPongDone, 1);

    int endless = 0;
    // A loop count of 0 means endless. The 40 frames below cover 5 s, or twenty cycles of 0.25 s.
    TweenHandle forever = Tween::Value(nullptr, 0.f, 1.f, 0.25f, [&](float) { ++endless; }).setLoopCount(0);
    Step(kFrame, 40);
    EXPECT_TRUE(forever.isActive());
    forever.Cancel();
    EXPECT_FALSE(forever.isActive());
}

TEST_F(TweenTest, LoopsFarShorterThanAFrameCostOneStepAndKeepTheirCount) {
    // Durations below the float resolution of a second's elapsed time, and a plain short one.
    const std::vector<std::pair<float, TweenLoop>> loops = {
        {1e-9f, TweenLoop::Restart}, {1e-30f, TweenLoop::PingPong}, {std::numeric_limits<float>::denorm_min(), TweenLoop::Restart}};
    // One 0.125 s frame holds 125 million cycles of 1e-9 s, and for the smallest float the
    // quotient overflows to infinity. Walking cycle by cycle would stall the frame, so each frame
    // must cost exactly one update.
    for (const auto& [duration, kind] : loops) {
        SCOPED_TRACE(duration);
        int updates = 0;
        TweenHandle forever = Tween::Value(nullptr, 0.f, 1.f, duration, [&](float v) {
            ++updates;
            // Written as a range test so that a NaN, which fails both comparisons, is caught as
            // well.
            EXPECT_TRUE(v >= 0.f && v <= 1.f);
        });
        if (kind == TweenLoop::PingPong) forever.setLoopPingPong(0);
        else forever.setLoopCount(0);
        Step(kFrame, 3);
        EXPECT_EQ(updates, 3);
        EXPECT_TRUE(forever.isActive());
        forever.Cancel();
    }
    // A counted loop whose cycles all end within one frame completes on that frame, on its end.
    float last = -1.f;
    int done = 0;
    // 100001 cycles of 1e-6 s take about 0.1 s, less than the 0.125 s frame. The count is odd, so
    // the last cycle runs forwards and ends on 1.
    Tween::Value(nullptr, 0.f, 1.f, 1e-6f, [&](float v) { last = v; }).setLoopPingPong(100001).setOnComplete([&] { ++done; });
    Step(kFrame);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(last, 1.f);
}

TEST_F(TweenTest, ZeroDurationAppliesTheEndOnTheNextFrame) {
    Transform* t = NewTransform();
    bool done = false;
    // Elapsed time over a duration of 0 gives no usable fraction, so the tween has to go straight
    // to its end.
    Tween::Rotate(t, {0, 45, 0}, 0.f).setOnComplete([&] { done = true; });
    Step(kFrame);
    EXPECT_TRUE(done);
    // Compared by angle, because a quaternion and its negation stand for the same rotation.
    EXPECT_LT(Quat::Angle(t->rotation(), Quat::Euler(0, 45, 0)), 1e-3f);
}

TEST_F(TweenTest, TextTweenWritesTowardsTheTargetAndItsLastFrameIsExact) {
    auto* label = GameObject::Create("Label")->AddComponent<TweenTestLabel>();
    // Written directly and not through the setter, so that shown holds the tween's own writes
    // alone.
    label->text_ = "Loading...";
    std::string atCompletion;
    Tween::Text(label, "100", 2.1f).setOnComplete([&] { atCompletion = label->labelText(); });
    RunFor(3.0, 1.0 / 60.0);
    ASSERT_FALSE(label->shown.empty());
    EXPECT_EQ(label->shown.back(), "100");
    EXPECT_EQ(atCompletion, "100");
    // Every frame in between is the target's beginning followed by the old text's end.
    const std::string from = "Loading...", to = "100";
    for (const std::string& frame : label->shown) {
        bool explained = false;
        // Tries each cut n: the first n characters of the target, or all of it once n passes its
        // length, then the old text from n on. For n = 5 that is "100" + "ng...". Bytes may stand
        // for characters because both texts are ASCII.
        for (std::size_t n = 0; n <= from.size() && !explained; ++n)
            explained = frame == to.substr(0, std::min(n, to.size())) + from.substr(n);
        EXPECT_TRUE(explained || frame == to) << '"' << frame << '"';
    }
}

TEST_F(TweenTest, FillTweenAnimatesAWidgetThroughItsAccessor) {
    auto* bar = GameObject::Create("Bar")->AddComponent<TweenTestBar>();
    bar->fill = 0.2f;
    Tween::Fill(bar, 0.6f, 0.5f);
    Step(kFrame, 2);
    // Two of four frames from 0.2 to 0.6 give 0.4, with a tolerance because the sum is rounded.
    // The end below is compared exactly.
    EXPECT_NEAR(bar->fill, 0.4f, 1e-6f);
    Step(kFrame, 2);
    EXPECT_EQ(bar->fill, 0.6f);
}

TEST_F(TweenTest, CancelByObjectStopsItsTweensAndSparesOthers) {
    GameObject* enemy = GameObject::Create("Enemy");
    auto* bar = enemy->AddComponent<TweenTestBar>();
    Transform* other = NewTransform("Other");
    int completions = 0;
    // Three tweens hang on the enemy by different routes: its transform, another component and the
    // object itself as owner. Cancelling by object must find all three and leave the fourth, on
    // another object, running.
    Tween::Move(enemy->transform(), {5, 0, 0}, 1.f).setOnComplete([&] { ++completions; });
    Tween::Fill(bar, 1.f, 1.f).setOnComplete([&] { ++completions; });
    Tween::Value(enemy, 0.f, 1.f, 1.f, [](float) {}).setOnComplete([&] { ++completions; });
    Tween::Move(other, {5, 0, 0}, 1.f).setOnComplete([&] { ++completions; });
    Step(kFrame, 2);
    EXPECT_TRUE(Tween::IsTweening(enemy));
    Tween::Cancel(enemy);
    EXPECT_FALSE(Tween::IsTweening(enemy));
    EXPECT_FALSE(Tween::IsTweening(bar));
    const Vector3 stoppedAt = enemy->transform()->position();
    Step(kFrame, 8);
    EXPECT_EQ(enemy->transform()->position(), stoppedAt);
    // The one completion is the other object's; cancelled tweens do not report completion.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(other->position(), Vector3(5, 0, 0));

    // Cancelling one component's tweens leaves the rest of the object's.
    Tween::Fill(bar, 0.f, 1.f);
    Tween::Move(enemy->transform(), {0, 0, 0}, 1.f);
    // Given a component, Cancel stops just that component's tweens, so the move on the same
    // object's transform goes on.
    Tween::Cancel(bar);
    EXPECT_FALSE(Tween::IsTweening(bar));
    EXPECT_TRUE(Tween::IsTweening(enemy->transform()));
}

TEST_F(TweenTest, TweenOfADestroyedTargetStopsSilently) {
    GameObject* bullet = GameObject::Create("Bullet");
    int completions = 0;
    Tween::Move(bullet->transform(), {0, 0, 50}, 1.f).setOnComplete([&] { ++completions; });
    // This callback never touches the bullet, so only the owner link can end the tween when the
    // object is destroyed.
    Tween::Value(bullet, 0.f, 1.f, 1.f, [](float) {}).setOnComplete([&] { ++completions; });
    Step(kFrame, 2);
    Object::Destroy(bullet);
    Step(kFrame, 10);
    // Completion must stay silent: the ten frames would have carried both tweens past their 1 s
    // end.
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(TweenSystem::Get().liveCount(), 0u);
}

TEST_F(TweenTest, CompletionMayStartTheNextTween) {
    Transform* t = NewTransform();
    // The callback starts a tween while another is being finished, so the system has to cope with
    // a new entry at that point. The pointer is captured by value and used a few frames later.
    Tween::Move(t, {1, 0, 0}, 0.25f).setOnComplete([t] { Tween::Move(t, {1, 1, 0}, 0.25f); });
    Step(kFrame, 2);
    // The follow-up tween has not advanced in the frame that created it, so y is still 0 and two
    // more frames finish it.
    EXPECT_EQ(t->position(), Vector3(1, 0, 0));
    Step(kFrame, 2);
    EXPECT_EQ(t->position(), Vector3(1, 1, 0));
}

// Another system's per-frame work may be the first to reach for tweens; adding the tween
// system then must not disturb the frame's walk over the systems.
class FirstUserSystem : public EngineSystem {
public:
    explicit FirstUserSystem(Transform* t) : t_(t) {}
    void EarlyUpdate() override {
        // Move brings the tween system into the world on first use, here from inside the frame's
        // pass over the systems. The flag keeps later frames from starting another.
        if (!started_) Tween::Move(t_, {3, 0, 0}, 0.25f);
        started_ = true;
    }

private:
    Transform* t_;
    bool started_ = false;
};

TEST_F(TweenTest, TweenSystemAddedFromInsideAnotherSystemsPass) {
    Transform* t = NewTransform();
    // Eight systems fill the list's storage exactly, so adding a ninth moves it while the
    // frame is still to visit the seven after the first.
    world.AddSystem<FirstUserSystem>(t);
    for (int i = 0; i < 7; ++i) world.AddSystem<EngineSystem>();
    // Guards the setup: with a tween system already present, nothing would be added during the
    // pass and the test would prove nothing.
    ASSERT_EQ(world.GetSystem<TweenSystem>(), nullptr);
    // Four frames give 0.5 s for a 0.25 s tween, so the result does not depend on whether the new
    // system already runs in the frame that adds it.
    Step(kFrame, 4);
    EXPECT_EQ(t->position(), Vector3(3, 0, 0));
}

}  // namespace
}  // namespace deadeye
