// Scene switches seen from the objects they unload and wake: hooks that destroy, create or
// load during a switch, listeners of unloaded objects, singletons and held background loads.
#include <gtest/gtest.h>

#include "data/Brell/Singleton.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/SceneDirector.h"
#include "platform/content/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "support/TestPaths.h"
#include "LifecycleProbe.h"
#include "UiTestSupport.h"

namespace deadeye {

using test::LifecycleMarker;
using test::LifecycleProbe;

// A persistent singleton that counts what its copies ran.
class LifecycleKeeper : public Brell::Singleton<LifecycleKeeper> {
public:
    // Static, because the tests need totals over all copies, including ones already destroyed.
    // They outlive a test too, so a test that reads them sets them to zero first.
    static inline int copies = 0, starts = 0, updatesOfLaterCopies = 0;
    int copy = 0;
    // The number is taken before the base Awake runs, so a copy that the base turns away as a
    // duplicate has still been counted and knows that it is a later one.
    void Awake() override {
        copy = ++copies;
        Brell::Singleton<LifecycleKeeper>::Awake();
    }
    void Start() override { ++starts; }
    // The comparison adds 0 or 1: the first copy has number 1 and adds nothing, while the second
    // adds 1 for each Update it receives.
    void Update() override { updatesOfLaterCopies += copy > 1; }
    static void Reflect(Reflector<LifecycleKeeper>& r) { r.base<Behaviour>(); }
};

DEADEYE_REGISTER(LifecycleProbe)
DEADEYE_REGISTER(LifecycleMarker)
DEADEYE_REGISTER(LifecycleKeeper)

namespace {

class SceneLoadLifecycleTest : public test::UiWorld {
protected:
    // The probe keeps its scripts and trace in static members, so they are cleared before the test
    // loads anything, and the content root must be set before the first load by name.
    SceneLoadLifecycleTest() {
        LifecycleProbe::Reset();
        world.content().SetRoot(test::FixturePath("lifecycle"));
    }
    // Scripts may hold lambdas that captured locals of the finished test by reference. This body
    // runs before the base class destructor, so they are gone before the base tears anything down.
    ~SceneLoadLifecycleTest() override { LifecycleProbe::Reset(); }
    // Clears the messages first, so that errors holds those of the latest load only.
    bool LoadNow(const std::string& scene) {
        errors.clear();
        return world.scenes().LoadNow(scene, errors);
    }
    std::vector<std::string> errors;
};

// Hooks of the old scene that destroy or create objects while it unloads.
TEST_F(SceneLoadLifecycleTest, HooksRunningDuringAnUnloadNeitherCrashNorLeakIntoTheNextScene) {
    enum Hook { kOnDisable, kOnDestroy };
    struct Case {
        const char* what;
        Hook hook;
        std::function<void(LifecycleProbe&)> action;
        bool survivorExpected;  // does "Leftover" (made by the hook) live on in the new scene
    };
    // The hook is run by the probe labelled "a1" in each case. A root made by a hook is expected
    // to go with the old scene unless the hook marked it to be kept.
    const Case cases[] = {
        {"destroy itself in OnDisable", kOnDisable, [](LifecycleProbe& p) { Object::Destroy(p.gameObject()); }, false},
        {"destroy a sibling root in OnDestroy", kOnDestroy, [](LifecycleProbe&) { Object::Destroy(GameObject::Find("B")); },
         false},
        {"destroy a component in OnDestroy", kOnDestroy, [](LifecycleProbe& p) { Object::Destroy(&p); }, false},
        {"create a root in OnDestroy", kOnDestroy, [](LifecycleProbe&) { GameObject::Create("Leftover"); }, false},
        {"create a root in OnDisable", kOnDisable, [](LifecycleProbe&) { GameObject::Create("Leftover"); }, false},
        {"create a kept root in OnDestroy", kOnDestroy,
         [](LifecycleProbe&) { Object::DontDestroyOnLoad(GameObject::Create("Leftover")); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the previous case's hook before "Old" loads again. The new hook is set only after
        // that load, so it acts during the switch to "New" and not earlier.
        LifecycleProbe::Reset();
        ASSERT_TRUE(LoadNow("Old"));
        (c.hook == kOnDisable ? LifecycleProbe::scripts["a1"].onDisable : LifecycleProbe::scripts["a1"].onDestroy) = c.action;
        ASSERT_TRUE(LoadNow("New"));
        // Two frames run in the new scene, so that anything the hooks left pending shows up before
        // the checks.
        Step(1.0 / 60, 2);
        EXPECT_NE(GameObject::Find("Root"), nullptr);
        EXPECT_EQ(GameObject::Find("A1"), nullptr);
        int leftovers = 0;
        // Counts instead of using Find, so that a second leftover would be noticed too. The comma
        // expression adds 0 or 1 and then returns false to the visitor.
        world.VisitObjects([&](GameObject* o) { return leftovers += o->name() == "Leftover", false; });
        EXPECT_EQ(leftovers, c.survivorExpected ? 1 : 0);
        // A kept root survives scene switches, so without this it would still be there for a
        // following case to count.
        if (GameObject* kept = GameObject::Find("Leftover")) world.DestroyNow({kept});
    }
}

TEST_F(SceneLoadLifecycleTest, ListenersOfUnloadedObjectsAreNotCalled) {
    ASSERT_TRUE(LoadNow("Old"));
    auto* a = GameObject::Find("A")->GetComponent<LifecycleProbe>();
    // This listener is tied to an object of the old scene, the one below to no object at all. Only
    // the second may be left after the switch.
    SceneManager::sceneLoaded().AddListener(a, &LifecycleProbe::OnSceneLoaded);
    int loads = 0;
    SceneManager::sceneLoaded().AddListener([&](const Scene&) { ++loads; });
    ASSERT_TRUE(LoadNow("New"));
    EXPECT_EQ(loads, 1);
    // No frame runs between the two loads, so Start and Update are missing here, and nothing
    // follows OnDestroy.
    EXPECT_EQ(test::HookTrace(LifecycleProbe::trace, "a"),
              (std::vector<std::string>{"Awake", "OnEnable", "OnDisable", "OnDestroy"}));
    EXPECT_EQ(SceneManager::sceneLoaded().listenerCount(), 1u);
}

// Awake of a loaded scene sees the whole scene awake-ready, and its AddComponent wakes once.
TEST_F(SceneLoadLifecycleTest, AwakeDuringALoadSeesEveryObjectAndAddsComponentsOnce) {
    bool childFound = false, laterFound = false, markerFound = false;
    // Set before the load, because Awake runs inside LoadNow. The results go to locals and are
    // checked once the load has returned.
    LifecycleProbe::scripts["root"].awake = [&](LifecycleProbe& p) {
        childFound = p.GetComponentInChildren<LifecycleMarker>() != nullptr;
        laterFound = GameObject::Find("Later") != nullptr;
        markerFound = FindObjectOfType<LifecycleMarker>() != nullptr;
        p.gameObject()->AddComponent<LifecycleProbe>()->label = "added";
    };
    ASSERT_TRUE(LoadNow("New"));
    EXPECT_TRUE(childFound);
    EXPECT_TRUE(laterFound);
    EXPECT_TRUE(markerFound);
    // Its Awake ran inside AddComponent, before the label was set.
    EXPECT_EQ(test::HookTrace(LifecycleProbe::trace, "p"), (std::vector<std::string>{"Awake", "OnEnable"}));
    // The component carries this label from the moment AddComponent returned. Had the load woken
    // it a second time, those hooks would be listed here.
    EXPECT_EQ(test::HookTrace(LifecycleProbe::trace, "added"), (std::vector<std::string>{}));
}

// LoadNow from a hook or a listener inside a frame switches at the frame's end.
TEST_F(SceneLoadLifecycleTest, LoadNowInsideAFrameSwitchesAtItsEnd) {
    ASSERT_TRUE(LoadNow("Old"));
    // One frame on the old scene gets first-frame hooks out of the way, so the trace cleared below
    // starts with a plain Update.
    Step();
    bool loaded = false;
    // LoadNow reports success here although the old scene is still active. The flag keeps the
    // script from asking again.
    LifecycleProbe::scripts["a"].update = [&](LifecycleProbe&) {
        std::vector<std::string> e;
        if (!loaded) loaded = world.scenes().LoadNow("New", e);
    };
    LifecycleProbe::trace.clear();
    Step();
    EXPECT_TRUE(loaded);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "New");
    // The rest of the frame still ran on the old scene, then it unloaded.
    EXPECT_EQ(test::HookTrace(LifecycleProbe::trace, "b"), (std::vector<std::string>{"Update", "OnDisable", "OnDestroy"}));

    std::vector<std::string> e;
    // The flag is still true from the first switch, so finding it false afterwards proves that
    // this call ran and was refused.
    LifecycleProbe::scripts["root"].update = [&](LifecycleProbe&) { loaded = world.scenes().LoadNow("Missing", e); };
    Step();
    EXPECT_FALSE(loaded) << "a scene that cannot load is refused at once";
    EXPECT_FALSE(e.empty());
    EXPECT_EQ(SceneManager::GetActiveScene().name, "New");
}

TEST_F(SceneLoadLifecycleTest, AButtonWhoseListenerLoadsNowOutlivesItsListeners) {
    auto* button = Make<Button>(MakeCanvas(), "Play", {0, 0}, {200, 80});
    // Turns false once the button is destroyed, which a raw pointer could not show.
    Ref<Button> alive(button);
    std::vector<std::string> order;
    // Runs before the second listener, which then checks that the requested switch has not yet
    // destroyed the button whose listeners are being called.
    button->onClick.AddListener([&] {
        std::vector<std::string> e;
        order.push_back(world.scenes().LoadNow("Old", e) ? "loading" : "refused");
    });
    button->onClick.AddListener([&] { order.push_back(alive ? "button alive" : "button gone"); });
    Step();
    script->Click(*button);
    Step();
    EXPECT_EQ(order, (std::vector<std::string>{"loading", "button alive"}));
    EXPECT_FALSE(alive);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Old");
}

TEST_F(SceneLoadLifecycleTest, ADuplicateSingletonFromAReloadNeverStarts) {
    // Another test loads "Single" as well, so the counts cannot be assumed to start at zero.
    LifecycleKeeper::copies = LifecycleKeeper::starts = LifecycleKeeper::updatesOfLaterCopies = 0;
    ASSERT_TRUE(LoadNow("Single"));
    Step(1.0 / 60, 2);
    // The first keeper persists through this reload, so the scene brings a second copy: two copies
    // wake, but one start is counted and one object remains.
    SceneManager::LoadScene("Single");
    Step(1.0 / 60, 3);
    EXPECT_EQ(LifecycleKeeper::copies, 2);
    EXPECT_EQ(LifecycleKeeper::starts, 1);
    EXPECT_EQ(LifecycleKeeper::updatesOfLaterCopies, 0);
    EXPECT_EQ(FindObjectsOfType<LifecycleKeeper>().size(), 1u);
}

// Requests switch in order; a held background load holds the ones after it.
TEST_F(SceneLoadLifecycleTest, ALoadRequestedBehindAHeldOneWaitsForIt) {
    ASSERT_TRUE(LoadNow("Single"));
    auto held = SceneManager::LoadSceneAsync("New");
    // Must be set before the next Step, or the load could switch scenes before the test holds it.
    held->allowSceneActivation = false;
    Step(1.0 / 60, 5);
    SceneManager::LoadScene("Old");
    Step(1.0 / 60, 5);
    // Five frames after the request for "Old", neither scene has come in: the held load is first
    // in line and the later one does not overtake it.
    EXPECT_FALSE(held->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Single");
    held->allowSceneActivation = true;
    // Releasing the hold lets one switch through per frame: "New" in this one, "Old" in the next.
    Step();
    EXPECT_TRUE(held->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name, "New");
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Old");
}

TEST_F(SceneLoadLifecycleTest, DontDestroyOnLoadOnAChildKeepsThatChildOnly) {
    ASSERT_TRUE(LoadNow("Old"));
    GameObject* a = GameObject::Find("A");
    // The child's x of 3 comes from its parent, so the check after the detach shows that the world
    // position is kept when the parent link is cut.
    a->transform()->set_position({3, 0, 0});
    // Both are found while the scene is loaded. After the switch the references tell which of the
    // two objects still exists.
    Ref<GameObject> child(GameObject::Find("A/A1")), parent(a);
    Object::DontDestroyOnLoad(child.get());
    EXPECT_EQ(child->transform()->parent(), nullptr);
    EXPECT_FLOAT_EQ(child->transform()->position().x, 3.f);
    ASSERT_TRUE(LoadNow("New"));
    EXPECT_TRUE(child);
    EXPECT_FALSE(parent);
}

}  // namespace
}  // namespace deadeye
