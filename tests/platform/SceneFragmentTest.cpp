// A scene fragment added to a loaded scene: its paths name its own objects first, then the
// scene's roots; a path that leads nowhere leaves nothing of it in the world.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/content/ContentLibrary.h"
#include "platform/content/SceneFragment.h"
#include "platform/reflect/Reflector.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

namespace deadeye {

// Each test writes a small JSON fragment under a temporary content root, builds it against the
// world's current roots and checks the references that land in a probe component. The probe is
// reflected and registered so that the JSON can name it by type and fill its two fields by path. A
// successful build is committed to the world before its references are compared.
class FragmentProbe : public Behaviour {
public:
    Ref<GameObject> own, around;
    static void Reflect(Reflector<FragmentProbe>& r) {
        r.base<Behaviour>();
        r.field("own", &FragmentProbe::own).field("around", &FragmentProbe::around);
    }
};
DEADEYE_REGISTER(FragmentProbe)

namespace {

class SceneFragmentTest : public test::TestWorld {
protected:
    SceneFragmentTest() {
        world.content().SetRoot(folder.Path());
        std::filesystem::create_directories(folder.Path() / "levels");
        hud = GameObject::Create("Hud");
        GameObject::Create("Button")->transform()->SetParent(hud->transform(), false);
        // A scene root of the fragment's own name: the fragment's paths must not reach it.
        GameObject::Create("Spot")->transform()->SetParent(GameObject::Create("Mission")->transform(), false);
    }
    // The path is spliced into the JSON text unescaped, so it must hold no quotes or backslashes.
    // Errors are cleared first, so the list speaks for this call alone.
    GameObject* Build(const std::string& around) {
        test::TempFolder::WriteBytes(folder.Path() / "levels/Mission.json", R"({"name": "Mission", "components": [
            {"type": "FragmentProbe", "fields": {"own": {"ref": "Mission/Spot"}, "around": {"ref": ")" +
                                                                                   around + R"("}}}],
            "children": [{"name": "Spot"}]})");
        errors.clear();
        return SceneFragment::Build(world, "levels/Mission.json", world.RootObjects(), errors);
    }

    test::TempFolder folder;
    GameObject* hud = nullptr;
    std::vector<std::string> errors;
};

TEST_F(SceneFragmentTest, PathsNameTheFragmentFirstAndThenTheSceneAroundIt) {
    GameObject* root = Build("Hud/Button");
    // Stops here on a failed build, since the lines below dereference the root; the first error is
    // printed only if there is one.
    ASSERT_NE(root, nullptr) << (errors.empty() ? "" : errors.front());
    world.Commit(root);
    auto* probe = root->GetComponent<FragmentProbe>();
    // Mission/Spot exists in the scene too, so comparing pointers, not names, shows which one was
    // taken.
    EXPECT_EQ(probe->own.get(), root->transform()->Find("Spot")->gameObject());
    EXPECT_EQ(probe->around.get(), hud->transform()->Find("Button")->gameObject());
}

TEST_F(SceneFragmentTest, APathThatLeadsNowhereIsReportedAndNothingIsLeft) {
    const std::size_t before = world.RootObjects().size();
    EXPECT_EQ(Build("Hud/Missing"), nullptr);
    // Only the path around is wrong; own still resolves inside the fragment and adds no second
    // error.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors.front(), "levels/Mission.json: /components/0/fields/around: no object \"Hud/Missing\" in the "
                              "fragment or the scene around it");
    EXPECT_EQ(world.RootObjects().size(), before);
}

}  // namespace
}  // namespace deadeye
