// The game's own content, damaged on purpose: every damage is reported as "file: pointer: message"
// and keeps its scene from loading, or the content still loads cleanly; nothing ever crashes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <regex>
#include <sstream>

#include "app/ContentCheck.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/SceneDirector.h"
#include "platform/core/World.h"
#include "support/TempFolder.h"

namespace deadeye {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A scratch copy of the content folder whose files a test may damage one at a time.
class ContentCopy {
public:
    // The root is a subfolder that does not exist yet, so the recursive copy creates it. The
    // member folder is already constructed when this body runs, which is why Root() can be used
    // here.
    ContentCopy() { fs::copy(DEADEYE_CONTENT_DIR, Root(), fs::copy_options::recursive); }

    fs::path Root() const { return folder_.Path() / "content"; }
    // Reads from the source content, not from the copy, so the bytes are still undamaged after
    // Write has overwritten the copy. Restore and MutationSource::Next both depend on that.
    std::string Original(const std::string& file) const {
        return test::TempFolder::ReadBytes(fs::path(DEADEYE_CONTENT_DIR) / file);
    }
    void Write(const std::string& file, const std::string& bytes) const { test::TempFolder::WriteBytes(Root() / file, bytes); }
    void Restore(const std::string& file) const { Write(file, Original(file)); }

    // The check's report, or the text of whatever escaped it.
    std::string Check() const {
        // The count that CheckContent returns is dropped here; the tests judge the text alone.
        std::ostringstream out;
        try {
            CheckContent(Root().string(), out);
        } catch (const std::exception& e) {
            // This text cannot match the summary pattern, so ExpectSoundReport fails with the
            // description of the damage, and the mutation loop goes on to its next round instead
            // of ending at the exception.
            return std::string("escaped the check: ") + e.what();
        }
        return out.str();
    }

private:
    test::TempFolder folder_;
};

// A final newline adds no empty line: "a\nb\n" gives two lines, and empty text gives none. The
// tests count on this when they take the last line as the summary or compare the size with 1.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A report is sound when it ends with the summary and every line above it names a content
// file and, unless the file could not be read, a JSON pointer into it. The message may be the
// error of another file that the pointer refers to, never the same file's prefix again.
void ExpectSoundReport(const std::string& report, const std::string& mutation) {
    static const std::regex kSummary(R"(^\d+ scenes, \d+ templates, \d+ data assets checked: \d+ errors?$)");
    // The backreference rejects a message that starts with the same file again. "a.json: /x:
    // b.json: /y: text" passes, "a.json: /x: a.json: /y: text" does not. A pointer may be a bare
    // "/" but holds no space, and "cannot be read" must end its line.
    static const std::regex kError(R"(^([\w./-]+\.json): (cannot be read|/[^ ]*: (?!\1: ).+)$)");
    const std::vector<std::string> lines = Lines(report);
    // Stops this helper before lines.back() would read from an empty vector. It returns from the
    // helper alone, so the calling test carries on.
    ASSERT_FALSE(lines.empty()) << mutation;
    EXPECT_TRUE(std::regex_match(lines.back(), kSummary)) << mutation << "\n" << report;
    // Adding to i rather than subtracting from the unsigned size leaves out the summary line
    // without any risk of wrapping.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        EXPECT_TRUE(std::regex_match(lines[i], kError)) << mutation << "\n" << lines[i];
}

// One value to replace in one content file. The replacement is parsed as JSON, so a string needs
// its own quotes inside the literal, and the expected text must equal a whole report line, not a
// part of one.
struct DamageCase {
    const char* name;
    const char* file;
    const char* pointer;
    const char* replacement;  // JSON text
    const char* expected;     // a line of the report
};

class ContentDamageTest : public testing::TestWithParam<DamageCase> {};

TEST_P(ContentDamageTest, IsReportedAtItsPointerAndKeepsTheSceneFromLoading) {
    const DamageCase& damage = GetParam();
    ContentCopy content;
    json document = json::parse(content.Original(damage.file));
    // Indexing a mutable document by pointer would create a missing member instead of failing, so
    // a pointer that no longer fits the content adds a field rather than damaging one.
    document[json::json_pointer(damage.pointer)] = json::parse(damage.replacement);
    content.Write(damage.file, document.dump(2));

    const std::string report = content.Check();
    ExpectSoundReport(report, damage.name);
    const std::vector<std::string> lines = Lines(report);
    EXPECT_NE(std::find(lines.begin(), lines.end(), damage.expected), lines.end()) << report;

    const std::string file = damage.file;
    // Scenes are loaded by name, here the file's stem: "scenes/GamePlay.json" becomes "GamePlay".
    // Damage to levels, templates, data or the project file is judged by the report alone.
    if (!file.starts_with("scenes/")) return;
    World world;
    world.content().SetRoot(content.Root());
    std::vector<std::string> errors;
    EXPECT_FALSE(world.scenes().LoadNow(fs::path(file).stem().string(), errors));
    EXPECT_FALSE(errors.empty());
    // A failed load may leave templates among the roots, but any other root would be a piece of
    // the scene that was refused. An empty list passes too.
    const std::vector<GameObject*> roots = world.RootObjects();
    EXPECT_TRUE(std::all_of(roots.begin(), roots.end(), [](GameObject* root) { return root->isTemplate(); }));
}

// The numeric cases sit beyond the limits of their fields: 4294967296 is above 2147483647, and
// 1e300 is a valid double but far above the largest float, about 3.4e38. Each case name becomes
// part of the test's name, so it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentDamageTest,
    testing::Values(
        DamageCase{"SceneNodeNameIsANumber", "scenes/MissionStart.json", "/objects/0/name", "5",
                   "scenes/MissionStart.json: /objects/0/name: expected a string, found a whole number"},
        DamageCase{"TemplateNameIsAnArray", "templates/bullet.json", "/name", R"(["Bullet"])",
                   "templates/bullet.json: /name: expected a string, found an array"},
        DamageCase{"InstanceNameIsAnObject", "scenes/GamePlay.json", "/objects/1/name", "{}",
                   "scenes/GamePlay.json: /objects/1/name: expected a string, found an object"},
        DamageCase{"WiredArgumentIsAnArray", "levels/Mission0.json",
                   "/children/2/children/5/components/2/fields/onClick/0/argument", "[false]",
                   "levels/Mission0.json: /children/2/children/5/components/2/fields/onClick/0/argument: "
                   "expected a boolean, number or text argument, found an array"},
        DamageCase{"ReferenceComponentIsANumber", "templates/player.json", "/components/3/fields/Guns/0/component", "3",
                   "templates/player.json: /components/3/fields/Guns/0/component: expected a component type name, "
                   "found a whole number"},
        DamageCase{"ProjectTagIsAnObject", "project.json", "/tags/0", R"({"name": "Enemy"})",
                   "project.json: /tags/0: expected a tag name"},
        DamageCase{"DataTextIsANumber", "data/levels/mission0.json", "/fields/levelName", "12",
                   "data/levels/mission0.json: /fields/levelName: expected a string, found a whole number"},
        DamageCase{"WholeNumberBeyondItsField", "data/guns/gun0.json", "/fields/cashPrise", "4294967296",
                   "data/guns/gun0.json: /fields/cashPrise: the number 4294967296 is out of range (-2147483648 to "
                   "2147483647)"},
        DamageCase{"WholeNumberWrittenHugeInFloat", "data/levels/mission0.json", "/fields/modeNo", "1e30",
                   "data/levels/mission0.json: /fields/modeNo: the number 1e+30 is out of range (-2147483648 to "
                   "2147483647)"},
        DamageCase{"NumberBeyondAFloat", "data/guns/gun0.json", "/fields/damage", "1e300",
                   "data/guns/gun0.json: /fields/damage: the number 1e+300 is too large"},
        DamageCase{"InstancePositionBeyondAFloat", "scenes/Sandbox.json", "/objects/4/position/1", "-1e300",
                   "scenes/Sandbox.json: /objects/4/position/1: the number -1e+300 is too large"}),
    [](const testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

// Random damage, the same on every run: a field given another kind of value, a field or list
// element removed, or the file cut short.
struct Mutation {
    // The path is relative to the content root with forward slashes, the form that Write and
    // Original take, and the bytes are the whole new file rather than a patch.
    std::string file;
    std::string description;
    std::string bytes;
};

// Draws a repeatable series of mutations. Every choice takes the next number from one generator,
// so adding, removing or reordering a draw changes all the mutations after it.
class MutationSource {
public:
    MutationSource(const ContentCopy& content, std::uint32_t seed) : content_(content), random_(seed) {
        // Files are grouped by folder, and Next picks the group first, so a folder with few files
        // is damaged as often as one with many. Each folder must hold at least one JSON file, or
        // Pick would divide by zero.
        for (const char* folder : {"scenes", "levels", "templates", "data"}) {
            std::vector<std::string>& files = groups_.emplace_back();
            for (const auto& entry : fs::recursive_directory_iterator(content.Root() / folder))
                if (entry.path().extension() == ".json") files.push_back(fs::relative(entry.path(), content.Root()).generic_string());
            // Directory iteration has no fixed order; without sorting, the same seed would damage
            // different files on different machines.
            std::sort(files.begin(), files.end());
        }
        // As a group of its own, project.json is drawn in about one of five mutations.
        groups_.push_back({"project.json"});
    }

    Mutation Next() {
        const std::vector<std::string>& group = groups_[Pick(groups_.size())];
        Mutation mutation{group[Pick(group.size())], {}, {}};
        const std::string original = content_.Original(mutation.file);
        const std::size_t kind = Pick(10);
        // Of the ten kinds, 0 and 1 cut the file, 2 to 4 remove a value and 5 to 9 replace one.
        if (kind < 2) {
            // The cut lies between 0 and size - 1, so at least one byte is lost, and a cut at 0
            // leaves an empty file.
            const std::size_t cut = Pick(original.size());
            mutation.description = mutation.file + " cut at byte " + std::to_string(cut);
            mutation.bytes = original.substr(0, cut);
            return mutation;
        }
        json document = json::parse(original);
        std::vector<json::json_pointer> pointers;
        Collect(document, json::json_pointer(), pointers);
        // Collect leaves out the document's root, so the target has a parent and a last token for
        // the removal below.
        const json::json_pointer target = pointers[Pick(pointers.size())];
        if (kind < 5) {
            json& parent = document[target.parent_pointer()];
            // Objects erase by key and arrays by position, so the last token, which is text, must
            // become a number for an array. Later elements then move down by one.
            if (parent.is_object()) parent.erase(target.back());
            else parent.erase(static_cast<std::size_t>(std::stoul(target.back())));
            mutation.description = mutation.file + ": " + target.to_string() + " removed";
        } else {
            json& value = document[target];
            json replacement;
            // Draws again until the JSON type differs, so a string is not merely swapped for
            // another string. The loop ends because the palette holds several types.
            do replacement = Palette()[Pick(Palette().size())];
            while (replacement.type() == value.type());
            // The description has to be built before the replacement is moved into the document.
            mutation.description = mutation.file + ": " + target.to_string() + " set to " + replacement.dump();
            value = std::move(replacement);
        }
        mutation.bytes = document.dump(2);
        return mutation;
    }

private:
    // Values of every JSON kind, with numbers no field can hold among them.
    static const std::vector<json>& Palette() {
        static const std::vector<json> values = {7, -1, 2.5, 1e30, 4294967296, "text", "", true, nullptr,
                                                 json::array(), json::array({1, 2}), json::object(), json{{"x", 1}}};
        return values;
    }

    // Lists a value's descendants depth first, each parent before its children: {"a": [5]} gives
    // /a and then /a/0. A scalar adds nothing and ends the recursion.
    static void Collect(const json& value, const json::json_pointer& at, std::vector<json::json_pointer>& out) {
        if (value.is_object())
            for (const auto& [key, member] : value.items()) {
                out.push_back(at / key);
                Collect(member, at / key, out);
            }
        else if (value.is_array())
            for (std::size_t i = 0; i < value.size(); ++i) {
                out.push_back(at / i);
                Collect(value[i], at / i, out);
            }
    }

    // The engine's output, unlike the distributions', is the same in every standard library.
    std::size_t Pick(std::size_t count) { return static_cast<std::size_t>(random_() % count); }

    // Held by reference, so the ContentCopy must outlive this source.
    const ContentCopy& content_;
    std::mt19937 random_;
    std::vector<std::vector<std::string>> groups_;
};

constexpr std::uint32_t kSeed = 20240611;
constexpr int kMutations = 200;

TEST(ContentMutationTest, EveryMutationOfTheGamesContentIsReportedOrLoadsCleanly) {
    ContentCopy content;
    // One line means the summary alone. Were the content already in error, every round would count
    // as reported and the final threshold would prove nothing.
    ASSERT_EQ(Lines(content.Check()).size(), 1u) << "the undamaged content has errors:\n" << content.Check();
    MutationSource source(content, kSeed);
    int reported = 0;
    for (int i = 0; i < kMutations; ++i) {
        const Mutation mutation = source.Next();
        content.Write(mutation.file, mutation.bytes);
        const std::string report = content.Check();
        ExpectSoundReport(report, mutation.description);
        if (Lines(report).size() > 1) ++reported;
        // Puts the file back so that the next report shows one mutation and not the sum of all
        // earlier ones.
        content.Restore(mutation.file);
    }
    // Most damage is an error somewhere; a clean load is the exception.
    EXPECT_GT(reported, kMutations / 2);
}

}  // namespace
}  // namespace deadeye
