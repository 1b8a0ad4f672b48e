// Input script lines carried out on the world, one frame at a time.
#include "app/ScriptRunner.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <variant>

#include "app/MissionBot.h"
#include "app/MissionRun.h"
#include "app/WindowedFrontInput.h"
#include "mission/GameManager.h"
#include "platform/app/Screen.h"
#include "platform/content/SceneDirector.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/log/Log.h"
#include "platform/log/PrintableText.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace deadeye {

namespace {

using Kind = InputScriptCommand::Kind;

// A clock reading that equals a deadline up to rounding counts as having reached it.
constexpr double kClockSlack = 1e-9;

// Commands that depend on the state of the scene or the preferences. Advance does not begin them
// until a frame has passed and earlier input has been consumed, so they see the effect of the
// lines before them. Perform also logs these when they begin.
bool LooksAtScene(Kind kind) {
    switch (kind) {
    case Kind::Click:
    case Kind::Slider:
    case Kind::UntilActive:
    case Kind::ExpectActive:
    case Kind::ExpectPref:
    case Kind::Bot: return true;
    default: return false;
    }
}

std::string SceneName() { return World::Current().scenes().activeScene().name; }

// The cast to unsigned char is needed because tolower is undefined for negative values, which
// plain char can hold for bytes above 127.
std::string Folded(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Text of nothing but whitespace becomes empty. For "  Play " the first kept index is 2 and the
// last 5, so four characters are taken.
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The object at a scene path, active or not; of several, an active one first.
GameObject* ObjectAt(const std::string& path) {
    // Splits off the root's name: "Canvas/Menu/Play" looks for roots named "Canvas" and then for
    // "Menu/Play" below them. Without a slash the whole path is the root's name.
    const auto slash = path.find('/');
    const std::string head = path.substr(0, slash);
    GameObject* inactive = nullptr;
    for (GameObject* root : World::Current().RootObjects()) {
        if (root->isTemplate() || root->name() != head) continue;
        GameObject* found = root;
        if (slash != std::string::npos) {
            Transform* below = root->transform()->Find(std::string_view(path).substr(slash + 1));
            found = below ? below->gameObject() : nullptr;
        }
        if (found && found->activeInHierarchy()) return found;
        // The first inactive match is kept while the search goes on, because another root of the
        // same name may hold an active one. Returning it lets the caller say "not active" instead
        // of "no object".
        if (found && !inactive) inactive = found;
    }
    return inactive;
}

// Exactly one of the two is set when ActiveTarget returns, so callers test the object alone and
// pass the problem on to Fail.
struct Target {
    GameObject* object = nullptr;  // active when found
    std::string problem;           // why there is none
};

// The active object a target names: the object at the path, or the one active button whose
// text reads the label, compared without regard to case.
Target ActiveTarget(const InputScriptCommand& command) {
    Target target;
    if (!command.label) {
        target.object = ObjectAt(command.target);
        if (!target.object) target.problem = "no object " + command.target + " in scene '" + SceneName() + "'";
        else if (!target.object->activeInHierarchy()) target.problem = command.target + " is not active";
        if (!target.problem.empty()) target.object = nullptr;
        return target;
    }
    const std::string wanted = Folded(Trimmed(command.target));
    int matches = 0;
    // Goes through all the buttons even after a match, so that an ambiguous label is refused: two
    // buttons reading "OK" give "2 active buttons read" instead of a press on whichever came
    // first.
    for (Button* button : World::Current().FindObjectsOfType<Button>()) {
        const Text* text = button->gameObject()->GetComponentInChildren<Text>();
        if (!text || Folded(Trimmed(text->plainText())) != wanted) continue;
        if (++matches == 1) target.object = button->gameObject();
    }
    if (matches != 1) {
        target.object = nullptr;
        target.problem = matches == 0 ? "no active button reads \"" + command.target + "\""
                                      : std::to_string(matches) + " active buttons read \"" + command.target + "\"";
    }
    return target;
}

// Why a press at the point would not reach the widget: another element above it, or no
// graphic of its own to catch the pointer. Empty when it would.
template <class Widget>
std::string Covered(Widget& widget, const Vector2& point) {
    const std::vector<Graphic*> hits = EventSystem::For(World::Current()).RaycastAll(point);
    if (hits.empty()) return "it has no graphic to catch the pointer";
    // The front hit is the topmost element. Looking up through its parents lets a part of the
    // widget, such as a button's label, count as the widget itself.
    if (hits.front()->template GetComponentInParent<Widget>() == &widget) return "";
    return "it is covered by " + hits.front()->gameObject()->name();
}

// Stream formatting keeps messages short: 0.5 prints as "0.5", where std::to_string would give
// "0.500000".
std::string Number(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

}  // namespace

ScriptRunner::ScriptRunner(InputScript script, ScriptedInputSource& input) : script_(std::move(script)), input_(input) {}
ScriptRunner::~ScriptRunner() = default;

double ScriptRunner::Now() { return World::Current().clock().Now(); }

// Carries out as many lines as possible before the next frame and stops at the first one that
// needs a frame. The caller runs a frame after each Running and calls again. A failure is final:
// later calls return Failed without performing anything.
ScriptRunner::Progress ScriptRunner::Advance() {
    // A frame length set by a script line holds for one frame only.
    frameTime_.reset();
    if (!failure_.empty()) return Progress::Failed;
    const auto& commands = script_.commands();
    for (;;) {
        if (next_ >= commands.size()) {
            // With every line done, the script still runs until the queued input is consumed, so a
            // last shot or click takes effect.
            if (!input_.idle()) break;
            finished_ = true;
            return Progress::Finished;
        }
        const InputScriptCommand& command = commands[next_];
        // Only the beginning of a line is held back. One already begun, such as a wait for an
        // object or the bot's mission, continues while input is queued; the bot itself queues
        // input and would otherwise be stalled by it.
        if (!begun_ && LooksAtScene(command.kind) && (!framesPassed_ || !input_.idle())) break;
        const Step step = Perform(command);
        if (step == Step::Failed) return Progress::Failed;
        if (step == Step::NeedsFrame) break;
        // Cleared only when the line is done; a line that needs more frames is resumed and keeps
        // its deadline.
        begun_ = false;
        ++next_;
    }
    framesPassed_ = true;
    return Progress::Running;
}

// Turns quitting early into a failure. The index is clamped because all lines may be done while
// input is still queued: with five lines, next_ is then 5 and the last line, index 4, is named.
ScriptRunner::Progress ScriptRunner::End() {
    const auto& commands = script_.commands();
    if (finished_ || commands.empty()) return Progress::Finished;
    if (failure_.empty()) Fail(commands[std::min(next_, commands.size() - 1)], "the game quit before this line was done");
    return Progress::Failed;
}

// Records the script position with the reason and drops the bot. Returning the failed step lets
// callers fail and return in one statement.
ScriptRunner::Step ScriptRunner::Fail(const InputScriptCommand& command, const std::string& reason) {
    failure_ = script_.Where(command) + ": " + reason;
    bot_.reset();
    return Step::Failed;
}

ScriptRunner::Step ScriptRunner::Perform(const InputScriptCommand& command) {
    // True on the first attempt at a line only; that is when deadlines are set and the bot is
    // created.
    const bool starting = !begun_;
    begun_ = true;
    if (starting && LooksAtScene(command.kind))
        Log::Line("script ", PrintableText::Of(script_.Where(command)), ": ", PrintableText::Of(command.written));
    const auto& n = command.numbers;
    switch (command.kind) {
    case Kind::Wait:
        // The deadline is fixed once, so repeated calls do not extend the wait. Begun at 10.0 with
        // 0.5, it is done at 10.5, or at a reading less than a billionth of a second short of
        // that. A wait of 0 passes without a frame.
        if (starting) deadline_ = Now() + n[0];
        return Now() + kClockSlack >= deadline_ ? Step::Done : Step::NeedsFrame;
    case Kind::Frame:
        // The first attempt asks for a frame and the second finds it has passed, so each such line
        // lasts exactly one frame.
        if (!starting) return Step::Done;
        if (!n.empty()) frameTime_ = n[0];
        return Step::NeedsFrame;
    case Kind::Swipe: input_.Swipe(static_cast<float>(n[0]), static_cast<float>(n[1]), 1); return Step::Done;
    case Kind::Fire:
        input_.PressFire();
        input_.ReleaseFire();
        return Step::Done;
    case Kind::Pointer: {
        // A line without coordinates gets the origin; a cancel does not use the position.
        const Vector2 at = n.empty() ? Vector2(0.f) : Vector2(static_cast<float>(n[0]), static_cast<float>(n[1]));
        switch (command.phase) {
        case PointerInput::Phase::Down: input_.PointerDown(at, command.pointerId); break;
        case PointerInput::Phase::Move: input_.PointerMove(at, command.pointerId); break;
        case PointerInput::Phase::Up: input_.PointerUp(at, command.pointerId); break;
        case PointerInput::Phase::Cancel: input_.PointerCancel(command.pointerId); break;
        }
        return Step::Done;
    }
    case Kind::Wheel: {
        const Vector2 at(static_cast<float>(n[0]), static_cast<float>(n[1]));
        const float steps = static_cast<float>(n[2]);
        // Captured by value because both are locals and the action may run after this function has
        // returned.
        input_.RunAtPoll([at, steps] { WindowedFrontInput::StepWheelSlider(at, steps); });
        return Step::Done;
    }
    case Kind::Screen:
        // Passes the current full-screen setting back in, so only the size changes.
        Screen::SetResolution(static_cast<int>(n[0]), static_cast<int>(n[1]), Screen::fullScreen);
        return Step::Done;
    case Kind::Click: return Click(command);
    case Kind::Slider: return MoveSlider(command);
    case Kind::UntilActive: return WaitUntilActive(command, starting);
    case Kind::ExpectActive: {
        // Checked once and failed at once, unlike the waiting form, which retries until its
        // deadline.
        const Target target = ActiveTarget(command);
        return target.object ? Step::Done : Fail(command, target.problem);
    }
    case Kind::ExpectPref: return ExpectPreference(command);
    case Kind::Bot: return PlayMission(command, starting);
    }
    return Step::Done;
}

// The checks run from finding the object to reaching it on the screen, so the message names the
// first obstacle. No input is queued unless all of them pass, which keeps a script from pressing
// what a player could not.
ScriptRunner::Step ScriptRunner::Click(const InputScriptCommand& command) {
    const Target target = ActiveTarget(command);
    if (!target.object) return Fail(command, target.problem);
    Button* button = target.object->GetComponent<Button>();
    if (!button) return Fail(command, command.target + " is not a button");
    if (!button->IsInteractable()) return Fail(command, command.target + " is not interactable");
    auto* rect = button->GetComponent<RectTransform>();
    if (!rect) return Fail(command, command.target + " has no place on the screen");
    // Only the centre of the button is tested, so an element over its edge does not count as
    // covering it.
    if (std::string covered = Covered(*button, rect->ScreenRect().center()); !covered.empty())
        return Fail(command, "cannot click " + command.target + ": " + covered);
    input_.Click(*button);
    return Step::Done;
}

ScriptRunner::Step ScriptRunner::MoveSlider(const InputScriptCommand& command) {
    const Target target = ActiveTarget(command);
    if (!target.object) return Fail(command, target.problem);
    Slider* slider = target.object->GetComponent<Slider>();
    if (!slider) return Fail(command, command.target + " is not a slider");
    if (!slider->IsInteractable()) return Fail(command, command.target + " is not interactable");
    const double value = command.numbers[0];
    // A value out of range is refused, not clamped: 1.5 on a slider from 0 to 1 fails with both
    // limits in the message.
    if (value < slider->minValue() || value > slider->maxValue())
        return Fail(command, Number(value) + " is outside the range of " + command.target + ", " +
                                 Number(slider->minValue()) + " to " + Number(slider->maxValue()));
    // Tested at the point for the current value, where the drag has to take hold, not at the point
    // for the wanted one.
    if (std::string covered = Covered(*slider, slider->ScreenPointForValue(slider->value())); !covered.empty())
        return Fail(command, "cannot drag " + command.target + ": " + covered);
    input_.SetSlider(*slider, static_cast<float>(value));
    return Step::Done;
}

ScriptRunner::Step ScriptRunner::WaitUntilActive(const InputScriptCommand& command, bool starting) {
    const double limit = command.numbers.empty() ? kDefaultUntilSeconds : command.numbers[0];
    if (starting) deadline_ = Now() + limit;
    // Looked up before the deadline is tested, so an object that becomes active on the last frame
    // still counts, and a limit of 0 means one look. On a timeout the latest problem goes into the
    // message.
    const Target target = ActiveTarget(command);
    if (target.object) return Step::Done;
    if (Now() + kClockSlack >= deadline_)
        return Fail(command, command.target + " did not become active within " + Number(limit) + " s (" + target.problem + ")");
    return Step::NeedsFrame;
}

ScriptRunner::Step ScriptRunner::ExpectPreference(const InputScriptCommand& command) {
    const std::shared_ptr<PreferenceStore> store = PlayerPrefs::Installed();
    if (!store) return Fail(command, "there is no preference store to read");
    const std::optional<PreferenceValue> stored = store->Find(command.key);
    if (!stored) return Fail(command, "preference " + command.key + " is not set");
    bool equal = false;
    std::string shown;
    // The stored type decides how the expected text is read, so "1" can match an int, a float or a
    // string.
    if (auto* i = std::get_if<std::int32_t>(&*stored)) {
        shown = std::to_string(*i);
        char* stop = nullptr;
        const long long wanted = std::strtoll(command.value.c_str(), &stop, 10);
        // The whole text must be a number: "12x" stops at the x and does not match 12. Empty text
        // is excluded separately, since parsing it gives 0 and also stops at the terminator.
        // Comparing as long long keeps 4294967297 from wrapping round to 1.
        equal = !command.value.empty() && *stop == '\0' && wanted == *i;
    } else if (auto* f = std::get_if<float>(&*stored)) {
        shown = Number(*f);
        char* stop = nullptr;
        const float wanted = std::strtof(command.value.c_str(), &stop);
        // Parsed as a float, not a double, so that "0.1" equals a stored 0.1f; the double nearest
        // 0.1 would not.
        equal = !command.value.empty() && *stop == '\0' && wanted == *f;
    } else {
        shown = "\"" + std::get<std::string>(*stored) + "\"";
        equal = std::get<std::string>(*stored) == command.value;
    }
    if (equal) return Step::Done;
    return Fail(command, "preference " + command.key + " is " + shown + ", not " + command.value);
}

// Called once a frame until the mission ends. The bot lives in a member between calls, and its
// time limit is the default one of a headless run, 240 s.
ScriptRunner::Step ScriptRunner::PlayMission(const InputScriptCommand& command, bool starting) {
    if (starting) {
        if (!GameManager::Instance()) return Fail(command, "there is no mission to play in scene '" + SceneName() + "'");
        bot_ = std::make_unique<MissionBot>(input_);
        bot_->onAction = [](const std::string& line) { Log::Line("bot ", line); };
        deadline_ = Now() + MissionRunOptions().maxSeconds;
    }
    // Tested before the deadline and before the bot thinks, so a mission ending on the last frame
    // counts as ended and the bot does not act once a panel shows. The line is done whether the
    // mission was won or lost.
    if (const auto outcome = ShownMissionOutcome(); outcome != MissionRunResult::Outcome::NotStarted) {
        Log::Line("bot: the mission ended in ", OutcomeName(outcome), " after ", bot_->shotsFired(), " shots");
        bot_.reset();
        return Step::Done;
    }
    if (Now() + kClockSlack >= deadline_)
        return Fail(command, "the mission did not end within " + Number(MissionRunOptions().maxSeconds) + " s");
    // Thinks before the frame runs, the same order as in the headless run.
    bot_->Think();
    return Step::NeedsFrame;
}

}  // namespace deadeye
