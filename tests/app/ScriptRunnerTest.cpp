// Input scripts played into a small menu scene: clicks by path and by label reach what
// the previous lines opened, sliders move, and a line that cannot be done stops the script
// with FILE:LINE and the reason.
#include <gtest/gtest.h>

#include <memory>

#include "app/ScriptRunner.h"
#include "platform/app/Screen.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/SceneDirector.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Slider.h"
#include "support/TestPaths.h"
#include "support/TestWorld.h"

namespace deadeye {
namespace {

// Plays scripts inside the test process, against a world that the fixture steps itself. The
// constructor installs a new in-memory preference store, makes a ScriptedInputSource the world's
// input and loads the Menu scene; Play then parses the text and alternates ScriptRunner::Advance
// with world.Step until the runner finishes or fails. The runner and the world meet in that one
// input source. Since one world serves a whole test, tables whose scripts change the scene load
// Menu again before each case.
class ScriptRunnerTest : public test::TestWorld {
protected:
    ScriptRunnerTest() {
        Screen::SetResolution(1280, 720, false);
        // Install is static, so without a new store here preferences set by one test could reach
        // the next; the "volume is not set" case depends on that.
        PlayerPrefs::Install(std::make_shared<MemoryPreferenceStore>());
        // The root has to be set before LoadNow, which looks for Menu in this content.
        world.content().SetRoot(test::FixturePath("script-content"));
        input = &InputSystem::For(world).UseSource<ScriptedInputSource>();
        std::vector<std::string> errors;
        // googletest's ASSERT macros cannot be used in a constructor, so a failed load is recorded
        // and the test body still runs.
        EXPECT_TRUE(world.scenes().LoadNow("Menu", errors)) << ::testing::PrintToString(errors);
    }

    // Plays the script to its end; the failure, empty when every line was done.
    std::string Play(const std::string& text) {
        std::vector<std::string> errors;
        auto script = InputScript::Parse(text, "menu.txt", errors);
        // Parse errors come back as text, so a mistyped script fails the caller's comparison and
        // shows its reasons.
        if (!script) return ::testing::PrintToString(errors);
        ScriptRunner runner(std::move(*script), *input);
        for (int frame = 0; frame < kFrameLimit; ++frame) {
            // The runner acts before the world steps, so a script that ends returns without
            // another frame passing.
            const ScriptRunner::Progress progress = runner.Advance();
            if (progress == ScriptRunner::Progress::Finished) return "";
            if (progress == ScriptRunner::Progress::Failed) return runner.failure();
            // A frame line sets its own step length; other frames last 1/60 s.
            world.Step(runner.frameTime().value_or(1.0 / 60));
        }
        return "still running";
    }
    // Relies on Find passing over inactive objects, so a null result means absent or inactive.
    static bool Active(const char* path) { return GameObject::Find(path) != nullptr; }

    // Keeps a script that never ends from hanging the test: at 1/60 s a frame, 2000 frames are
    // about 33 s of game time.
    static constexpr int kFrameLimit = 2000;
    ScriptedInputSource* input = nullptr;
};

TEST_F(ScriptRunnerTest, ClicksThroughTheMenuAndMovesItsSlider) {
    EXPECT_EQ(Play("click Canvas/Home/PlayButton\n"
                   "expect-active Canvas/Levels\n"
                   "slider Canvas/Levels/VolumeSlider 0.75\n"
                   "click Canvas/Levels/StartButton\n"
                   "until-active Canvas/Levels/Ready 1\n"),
              "");
    EXPECT_FALSE(Active("Canvas/Home"));
    EXPECT_TRUE(Active("Canvas/Levels/Ready"));
    // The slider is moved through input, so its value is compared with a small tolerance.
    EXPECT_NEAR(GameObject::Find("Canvas/Levels/VolumeSlider")->GetComponent<Slider>()->value(), 0.75f, 1e-4f);
}

TEST_F(ScriptRunnerTest, AQuotedLabelClicksTheActiveButtonReadingSoWhateverTheCase) {
    struct Case {
        const char* label;
        const char* failure;  // empty: the click opens the mission list
    };
    // Case and outer spaces are ignored, but the whole label must match, so "Pla" finds nothing.
    // "Start" fails because its button sits in the mission list, which is still closed.
    for (const Case& c : {Case{"PLAY", ""}, Case{"play", ""}, Case{"  Play ", ""}, Case{"Pla", "no active button reads \"Pla\""},
                          Case{"Start", "no active button reads \"Start\""}}) {
        std::vector<std::string> errors;
        // A successful click leaves the mission list open, which would hide PLAY from the next
        // case.
        ASSERT_TRUE(world.scenes().LoadNow("Menu", errors));
        const std::string failure = Play(std::string("click \"") + c.label + "\"\nexpect-active Canvas/Levels\n");
        EXPECT_EQ(failure, *c.failure ? std::string("menu.txt:1: ") + c.failure : "") << c.label;
    }
}

TEST_F(ScriptRunnerTest, ALineThatCannotBeDoneStopsTheScriptThereWithItsReason) {
    struct Case {
        const char* script;
        const char* failure;
    };
    const std::vector<Case> cases{
        {"expect-active Canvas/Levels", "menu.txt:1: Canvas/Levels is not active"},
        {"click Canvas/Nowhere", "menu.txt:1: no object Canvas/Nowhere in scene 'Menu'"},
        {"click Canvas/Home", "menu.txt:1: Canvas/Home is not a button"},
        {"click Canvas/Home/PlayButton\nclick Canvas/Home/PlayButton", "menu.txt:2: Canvas/Home/PlayButton is not active"},
        {"click Canvas/Home/PlayButton\nslider Canvas/Levels/VolumeSlider 2",
         "menu.txt:2: 2 is outside the range of Canvas/Levels/VolumeSlider, 0 to 1"},
        {"slider Canvas/Home/PlayButton 1", "menu.txt:1: Canvas/Home/PlayButton is not a slider"},
        {"until-active Canvas/Levels 0.5",
         "menu.txt:1: Canvas/Levels did not become active within 0.5 s (Canvas/Levels is not active)"},
        {"expect-pref volume 1", "menu.txt:1: preference volume is not set"},
        {"bot", "menu.txt:1: there is no mission to play in scene 'Menu'"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        ASSERT_TRUE(world.scenes().LoadNow("Menu", errors));
        EXPECT_EQ(Play(c.script), c.failure) << c.script;
    }
}

TEST_F(ScriptRunnerTest, AClickOnAButtonUnderAnotherElementIsRefusedNotLost) {
    // Cover starts inactive, so it is reached through its parent's transform, not
    // GameObject::Find.
    GameObject::Find("Canvas")->transform()->Find("Cover")->gameObject()->SetActive(true);
    EXPECT_EQ(Play("click \"Play\""), "menu.txt:1: cannot click Play: it is covered by Cover");
    // Home still being open shows that the refused click had no effect.
    EXPECT_TRUE(Active("Canvas/Home"));
}

TEST_F(ScriptRunnerTest, ExpectPrefComparesTheStoredValueOfEachType) {
    PlayerPrefs::SetInt("cash", 550);
    PlayerPrefs::SetFloat("volume", 0.5f);
    PlayerPrefs::SetString("name", "two words");
    struct Case {
        const char* line;
        const char* failure;
    };
    // The whole word must be a number for numeric preferences: 550x does not pass as 550. A stored
    // string is matched in full, so two fails against "two words".
    for (const Case& c : {Case{"expect-pref cash 550", ""}, Case{"expect-pref volume 0.5", ""},
                          Case{"expect-pref name \"two words\"", ""},
                          Case{"expect-pref cash 551", "menu.txt:1: preference cash is 550, not 551"},
                          Case{"expect-pref cash 550x", "menu.txt:1: preference cash is 550, not 550x"},
                          Case{"expect-pref volume 0.25", "menu.txt:1: preference volume is 0.5, not 0.25"},
                          Case{"expect-pref name two", "menu.txt:1: preference name is \"two words\", not two"}})
        EXPECT_EQ(Play(c.line), c.failure) << c.line;
}

TEST_F(ScriptRunnerTest, FramesWaitsAndFrameTimesPassOnTheWorldsClock) {
    const double start = world.clock().Now();
    EXPECT_EQ(Play("frame 0.25\nframe 0.5\nwait 1\n"), "");
    // The two frame lines last 0.25 + 0.5 = 0.75 s and the wait 1 s, 1.75 s in all. A wait ends on
    // a frame boundary, hence the tolerance of one 1/60 s frame; 1e-9 covers rounding.
    EXPECT_NEAR(world.clock().Now() - start, 0.75 + 1.0, 1.0 / 60 + 1e-9);
}

TEST_F(ScriptRunnerTest, AScriptTheGameQuitInTheMiddleOfFailsAtTheLineLeftUndone) {
    std::vector<std::string> errors;
    ScriptRunner runner(*InputScript::Parse("fire\nwait 5\nfire\n", "menu.txt", errors), *input);
    // Driven by hand because Play would go on to the end. Thirty frames are 0.5 s, so fire is done
    // and the 5 s wait is still running.
    for (int frame = 0; frame < 30; ++frame) {
        ASSERT_EQ(runner.Advance(), ScriptRunner::Progress::Running);
        world.Step(1.0 / 60);
    }
    EXPECT_EQ(runner.End(), ScriptRunner::Progress::Failed);
    EXPECT_EQ(runner.failure(), "menu.txt:2: the game quit before this line was done");
}

}  // namespace
}  // namespace deadeye
