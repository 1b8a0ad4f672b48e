// Look-ups of components by type across the world stay exact while objects are created,
// destroyed, activated, deactivated, disabled, kept across a scene switch or woken from staging.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/content/ContentLibrary.h"
#include "platform/content/SceneDirector.h"
#include "platform/core/World.h"
#include "support/TestPaths.h"
#include "support/TestWorld.h"
#include "LifecycleProbe.h"

namespace deadeye {
namespace {

using test::LifecycleMarker;
using test::LifecycleProbe;

// What a plain walk over the live objects finds: the answer the look-ups must give.
template <class T>
std::vector<T*> Scanned(const World& world) {
    // Only the activity of the object and its parents counts here, not whether the component is
    // enabled, so a disabled marker on an active object is still expected. The order is that of
    // world.Objects().
    std::vector<T*> found;
    for (GameObject* object : world.Objects())
        if (object->activeInHierarchy())
            for (T* component : object->GetComponents<T>()) found.push_back(component);
    return found;
}

// The tests compare the world's look-ups with Scanned(). Ask() comes before a change so that the
// look-ups already hold an answer that the change could make stale.
class WorldQueryTest : public test::TestWorld {
protected:
    WorldQueryTest() {
        // The probe's scripts are static and outlive a test, so they are cleared both before and
        // after each one.
        LifecycleProbe::Reset();
        world.content().SetRoot(test::FixturePath("lifecycle"));
    }
    ~WorldQueryTest() override { LifecycleProbe::Reset(); }

    // Asks every look-up, so that each is answered from what it kept when the next change comes.
    void Ask() {
        (void)world.FindObjectsOfType<LifecycleMarker>();
        (void)world.FindObjectOfType<LifecycleMarker>();
        (void)world.FindObjectsOfType<LifecycleProbe>();
        (void)world.FindObjectsOfType<Behaviour>();
    }
    // Whole lists are compared, so order and duplicates matter as well as membership, and the
    // single look-up must give the first of the list, or null when there is none. Behaviour checks
    // a look-up by base type.
    void ExpectExact(const std::string& when) {
        SCOPED_TRACE(when);
        const auto markers = Scanned<LifecycleMarker>(world);
        EXPECT_EQ(world.FindObjectsOfType<LifecycleMarker>(), markers);
        EXPECT_EQ(world.FindObjectOfType<LifecycleMarker>(), markers.empty() ? nullptr : markers.front());
        EXPECT_EQ(world.FindObjectsOfType<LifecycleProbe>(), Scanned<LifecycleProbe>(world));
        EXPECT_EQ(world.FindObjectsOfType<Behaviour>(), Scanned<Behaviour>(world));
    }
    // Gives the first object of that name, or null. Inactive objects have to be found too, since
    // one case fetches "Child" again after switching it off. The cases use the result unchecked,
    // so the names they pass must exist in the "New" scene.
    GameObject* Named(const std::string& name) {
        for (GameObject* object : world.Objects())
            if (object->name() == name) return object;
        return nullptr;
    }
    static GameObject* WithMarker(const std::string& name, Transform* parent = nullptr) {
        GameObject* object = GameObject::Create(name, parent);
        object->AddComponent<LifecycleMarker>();
        return object;
    }
};

TEST_F(WorldQueryTest, AnswersMatchAWalkOverTheObjectsAfterEveryKindOfChange) {
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const std::vector<Case> cases = {
        {"an object created", [&] { WithMarker("Made"); }},
        {"a component added to an object created earlier", [&] { Named("Root")->AddComponent<LifecycleMarker>(); }},
        {"objects created while walking the found list",
         [&] {
             // Every pass adds a marker while the result is being walked, so the walk must stay on
             // the markers found at its start and not be disturbed by the copies.
             for (LifecycleMarker* marker : world.FindObjectsOfType<LifecycleMarker>())
                 WithMarker("Copy", marker->transform());
         }},
        {"an object destroyed", [&] { Object::Destroy(Named("Later")); }},
        {"a tree destroyed", [&] { Object::Destroy(Named("Root")); }},
        {"a component destroyed alone", [&] { Object::Destroy(Named("Child")->GetComponent<LifecycleMarker>()); }},
        {"an object destroyed that turns itself back on as it is disabled",
         [&] {
             // The object becomes active again in the middle of its own destruction, and the
             // look-ups are asked once more from onDestroy. An answer stored at that moment must
             // not keep the dying object.
             LifecycleProbe::scripts["stubborn"].onDisable = [](LifecycleProbe& p) { p.gameObject()->SetActive(true); };
             LifecycleProbe::scripts["stubborn"].onDestroy = [&](LifecycleProbe&) { Ask(); };
             GameObject* stubborn = WithMarker("Stubborn");
             stubborn->AddComponent<LifecycleProbe>()->label = "stubborn";
             Ask();
             Object::Destroy(stubborn);
         }},
        {"a parent deactivated", [&] { Named("Root")->SetActive(false); }},
        {"a parent deactivated and activated again",
         [&] {
             // Asking between the two calls makes the look-ups store the answer without the tree,
             // so switching it on again has to bring the markers back.
             Named("Root")->SetActive(false);
             Ask();
             Named("Root")->SetActive(true);
         }},
        {"an object activated under an inactive parent", [&] {
             Named("Root")->SetActive(false);
             Ask();
             // Under an inactive root the child's own switch changes nothing in the hierarchy, so
             // switching it back on must not bring its marker into the results.
             Named("Child")->SetActive(false);
             Ask();
             Named("Child")->SetActive(true);
         }},
        {"a component disabled", [&] { Named("Later")->GetComponent<LifecycleMarker>()->set_enabled(false); }},
        {"a child moved under an inactive parent",
         [&] {
             // The child is never switched off itself; moving it under an inactive parent is
             // enough to take its marker out.
             GameObject* hidden = GameObject::Create("Hidden");
             hidden->SetActive(false);
             Ask();
             Named("Child")->transform()->SetParent(hidden->transform(), false);
         }},
        {"a staged object woken",
         [&] {
             // The object is staged until Commit, and the look-ups are compared with the walk both
             // before and after it wakes.
             GameObject* staged = world.CreateGameObject("Staged", true);
             staged->AddComponent<LifecycleMarker>();
             Ask();
             ExpectExact("while staged");
             world.Commit(staged);
         }},
        {"look-ups from Awake while a tree wakes",
         [&] {
             // This runs inside Commit, while the tree is only partly awake. The label is set
             // before Commit so that the probe finds this script when it wakes.
             LifecycleProbe::scripts["late"].awake = [&](LifecycleProbe&) { ExpectExact("in Awake"); };
             GameObject* root = world.CreateGameObject("Waking", true);
             root->AddComponent<LifecycleProbe>()->label = "late";
             WithMarker("Under", root->transform());
             world.Commit(root);
         }},
        {"a child kept across a scene switch",
         [&] {
             Object::DontDestroyOnLoad(Named("Child"));
             Ask();
             std::vector<std::string> errors;
             // A failed ASSERT leaves only this lambda, so the checks after the change still run.
             ASSERT_TRUE(world.scenes().LoadNow("Old", errors));
         }},
        {"a scene switch", [&] {
             std::vector<std::string> errors;
             ASSERT_TRUE(world.scenes().LoadNow("Old", errors));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> errors;
        // Every case starts from a freshly loaded "New" scene, so the changes of one do not reach
        // the next.
        ASSERT_TRUE(world.scenes().LoadNow("New", errors));
        Step();
        Ask();
        c.change();
        ExpectExact("right after the change");
        // Destroyed objects go at the end of a frame, so the answers are compared both before and
        // after that point.
        Step();
        ExpectExact("after the frame");
        Ask();
        Step();
        ExpectExact("a frame later");
        // Scripts are cleared before the clean-up, or one left by a case could run while its
        // objects are destroyed. All roots are destroyed by hand because a kept object would
        // survive the next scene load.
        LifecycleProbe::Reset();
        for (GameObject* root : world.RootObjects()) Object::Destroy(root);
        Step();
        EXPECT_TRUE(world.FindObjectsOfType<Behaviour>().empty());
    }
}

}  // namespace
}  // namespace deadeye
