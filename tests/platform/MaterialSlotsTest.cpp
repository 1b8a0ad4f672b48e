// Material slots of renderers: how content names them, how code replaces them (the burnt
// look), and how the frame builder draws each part of a mesh with its slot.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/app/Screen.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/Instantiate.h"
#include "platform/core/GameObject.h"
#include "platform/render/FrameBuilder.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMeshes.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

namespace deadeye {
namespace {

// Checks how a renderer's list of materials is built from template JSON, replaced from code and
// turned into mesh draws by the frame builder. The content cases write a template into a temporary
// folder, load it through the world's content library and read back either the slot colours or the
// error. The other cases build live objects in the scene; the last one adds a camera, steps the
// world and reads the draw lists of its single view. Slots are compared by colour alone, so
// nothing else about a material is checked here.
constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1}, kBlack{0, 0, 0, 1};

std::vector<Color> SlotColours(const Renderer& renderer) {
    std::vector<Color> colours;
    for (const Material& m : renderer.materials()) colours.push_back(m.color());
    return colours;
}

class MaterialSlotsTest : public test::TestWorld {
protected:
    // The content root is the folder above templates, because Shape() writes its file into
    // templates and then asks the library for the bare name without folder or extension.
    MaterialSlotsTest() {
        Screen::SetResolution(1280, 720, false);
        std::filesystem::create_directories(folder.Path() / "templates");
        world.content().SetRoot(folder.Path());
    }

    // A template of a box whose mesh renderer has these fields, under a name of its own
    // (the library reads each template once); null with errors.
    GameObject* Shape(const std::string& rendererFields) {
        const std::string name = "shape" + std::to_string(shapes++);
        // The mesh filter comes first, so the renderer is component 1 and its errors are reported
        // under /components/1/fields. The caller's text is pasted in unchanged as the value of
        // fields, so it has to be a complete JSON object with its braces.
        test::TempFolder::WriteBytes(folder.Path() / "templates" / (name + ".json"), R"({"name": "Shape", "components": [
            {"type": "MeshFilter", "fields": {"mesh": 0}},
            {"type": "MeshRenderer", "fields": )" + rendererFields + "}]}");
        errors.clear();
        return world.content().Template(name, errors);
    }

    // Builds a live object instead of a template, five units along positive z, which is straight
    // ahead of a camera that has not been moved or turned. The renderer belongs to its object, so
    // a test removes it by destroying the object.
    MeshRenderer* AddShape(PrimitiveType type, std::vector<Material> slots) {
        GameObject* object = GameObject::Create("Shape");
        object->transform()->set_position({0, 0, 5});
        object->AddComponent<MeshFilter>()->mesh = type;
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->set_materials(std::move(slots));
        return renderer;
    }

    test::TempFolder folder;
    std::vector<std::string> errors;
    int shapes = 0;
};

TEST_F(MaterialSlotsTest, ContentListsTheSlotsAndColorIsTheMainOnesColour) {
    struct Case {
        const char* fields;
        std::vector<Color> slots;
    };
    // In the last row both keys are given: materials yields green and a default white, then color
    // sets slot 0 only, which leaves red and white. In the third row the second colour has three
    // numbers and gets an alpha of 1.
    const Case cases[] = {
        {R"({"color": [1, 0, 0, 1]})", {kRed}},
        {R"({})", {kWhite}},
        {R"({"materials": [{"color": [0, 1, 0, 1]}, {"color": [0, 0, 1]}]})", {kGreen, kBlue}},
        {R"({"materials": [{"color": [0, 1, 0, 1]}, {}], "color": [1, 0, 0, 1]})", {kRed, kWhite}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        GameObject* shape = Shape(c.fields);
        ASSERT_NE(shape, nullptr) << ::testing::PrintToString(errors);
        EXPECT_EQ(SlotColours(*shape->GetComponent<MeshRenderer>()), c.slots);
        GameObject* copy = Instantiate(shape);
        EXPECT_EQ(SlotColours(*copy->GetComponent<MeshRenderer>()), c.slots) << "a copy takes every slot";
    }
}

TEST_F(MaterialSlotsTest, MalformedSlotsAreReportedAtTheirPointer) {
    struct Case {
        const char* fields;
        const char* error;
    };
    // An unknown key inside a slot is an error too, so the spelling colour is reported and not
    // ignored. The index in the pointer is that of the faulty slot: the bad second slot is named
    // materials/1.
    const Case cases[] = {
        {R"({"materials": "red"})", "/components/1/fields/materials: expected an array"},
        {R"({"materials": []})", "/components/1/fields/materials: a renderer needs at least one material"},
        {R"({"materials": [5]})", "/components/1/fields/materials/0: expected a material object"},
        {R"({"materials": [{"colour": [1, 0, 0, 1]}]})", "/components/1/fields/materials/0/colour: unknown field"},
        {R"({"materials": [{}, {"color": "red"}]})", "/components/1/fields/materials/1/color: expected an array of 4 numbers"},
        {R"({"color": [1, 0]})", "/components/1/fields/color: expected an array of 4 numbers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        EXPECT_EQ(Shape(c.fields), nullptr);
        ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
        // The search starts at the end of the file name, because the number in the name changes
        // from one shape to the next.
        EXPECT_NE(errors[0].find(std::string(".json: ") + c.error), std::string::npos) << errors[0];
    }
}

TEST_F(MaterialSlotsTest, CodeReplacesTheMainMaterialOrEverySlot) {
    MeshRenderer* renderer = AddShape(PrimitiveType::Cylinder, {Material::Colored(kRed), Material::Colored(kGreen)});
    renderer->set_material(Material::Colored(kBlack));
    EXPECT_EQ(SlotColours(*renderer), (std::vector<Color>{kBlack, kGreen})) << "the main material is slot 0";
    EXPECT_EQ(renderer->color(), kBlack);
    renderer->set_materials(std::vector<Material>(3, Material::Colored(kBlue)));
    EXPECT_EQ(SlotColours(*renderer), (std::vector<Color>{kBlue, kBlue, kBlue}));
    // Content is refused when it lists no materials, but code may pass an empty list: the renderer
    // then falls back to one white slot, so there is still a slot 0 to read.
    renderer->set_materials({});
    EXPECT_EQ(SlotColours(*renderer), (std::vector<Color>{kWhite})) << "a renderer keeps its main slot";
}

TEST_F(MaterialSlotsTest, EachPartOfTheMeshDrawsWithItsSlot) {
    const Mesh& cylinder = *PrimitiveMeshes::Get(PrimitiveType::Cylinder);
    ASSERT_EQ(cylinder.parts.size(), 2u) << "the side, then the caps";
    EXPECT_EQ(cylinder.parts[0].firstIndex, 0u);
    EXPECT_EQ(cylinder.parts[1].firstIndex, cylinder.parts[0].indexCount);
    // Part 1 starts where part 0 ends and the two counts add up to the whole index list, so no
    // triangle is left out or drawn twice.
    EXPECT_EQ(cylinder.parts[0].indexCount + cylinder.parts[1].indexCount, cylinder.triangles.size());
    EXPECT_NEAR(cylinder.normals[cylinder.triangles[0]].y, 0.f, 1e-5f) << "the side faces outwards";
    EXPECT_NEAR(std::abs(cylinder.normals[cylinder.triangles[cylinder.parts[1].firstIndex]].y), 1.f, 1e-5f) << "a cap up or down";

    struct Draw {
        // The index of the mesh part, or -1 when the whole mesh goes out as one draw.
        int part;
        Color color;
        bool operator==(const Draw&) const = default;
    };
    struct Case {
        const char* name;
        PrimitiveType type;
        std::vector<Color> slots;
        std::vector<Draw> opaque, transparent;
    };
    const Color seeThrough{0, 0, 1, 0.5f};
    const Case cases[] = {
        {"a slot per part", PrimitiveType::Cylinder, {kRed, kGreen}, {{0, kRed}, {1, kGreen}}, {}},
        {"one slot draws the whole mesh", PrimitiveType::Cylinder, {kRed}, {{-1, kRed}}, {}},
        {"slots beyond the parts are not drawn", PrimitiveType::Cylinder, {kRed, kGreen, kBlue}, {{0, kRed}, {1, kGreen}}, {}},
        {"a mesh of one part takes the main slot", PrimitiveType::Box, {kRed, kGreen}, {{-1, kRed}}, {}},
        {"a see-through slot blends its part", PrimitiveType::Cylinder, {kRed, seeThrough}, {{0, kRed}}, {{1, seeThrough}}},
    };
    // Made once, outside the loop, so that each row finds exactly one view.
    GameObject::Create("View")->AddComponent<Camera>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Material> slots;
        for (const Color& colour : c.slots) slots.push_back(Material::Colored(colour));
        MeshRenderer* renderer = AddShape(c.type, slots);
        Step();
        const auto views = FrameBuilder::Views();
        ASSERT_EQ(views.size(), 1u);
        // Also checks that each draw carries the renderer's own mesh and matrix, so the draws of
        // one mesh differ only in part and colour.
        const auto draws = [&](const std::vector<MeshDraw>& list) {
            std::vector<Draw> found;
            for (const MeshDraw& d : list) {
                EXPECT_EQ(d.mesh, renderer->mesh());
                EXPECT_EQ(d.model, renderer->transform()->localToWorldMatrix());
                found.push_back({d.part, d.color});
            }
            return found;
        };
        EXPECT_EQ(draws(views[0].opaque), c.opaque);
        EXPECT_EQ(draws(views[0].transparent), c.transparent);
        // Without this the shape would still be in the scene and its draws would turn up in the
        // next row's lists.
        Object::Destroy(renderer->gameObject());
        Step();
    }
}

}  // namespace
}  // namespace deadeye
