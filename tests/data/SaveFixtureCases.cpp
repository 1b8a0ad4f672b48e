// The save-file fixtures and the records they decode to.
#include "data/SaveFixtureCases.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "support/TestPaths.h"

namespace deadeye::test {

// Loads the list of save fixtures from a JSON file once and serves it to the tests, together with
// the raw bytes of each fixture. All fills a static list on first use, Named searches that list,
// and Bytes reads a file from disk on every call.
const std::vector<SaveFixtureCase>& SaveFixtureCases::All() {
    static const std::vector<SaveFixtureCase> cases = [] {
        std::ifstream in(FixturePath("savefiles/cases.json"));
        if (!in) throw std::runtime_error("savefiles/cases.json is missing");
        std::vector<SaveFixtureCase> loaded;
        // Ordered JSON keeps the keys as written, which tests that compare dumped text rely on.
        for (const auto& entry : nlohmann::ordered_json::parse(in)) {
            loaded.push_back({entry.at("file").get<std::string>(), entry.at("ops").get<std::string>(), entry.at("decoded")});
        }
        return loaded;
    }();
    return cases;
}

// The reference points into the static list and stays valid. An unknown name throws.
const SaveFixtureCase& SaveFixtureCases::Named(const std::string& file) {
    for (const SaveFixtureCase& fixture : All()) {
        if (fixture.file == file) return fixture;
    }
    throw std::invalid_argument("no save fixture named " + file);
}

std::vector<std::uint8_t> SaveFixtureCases::Bytes(const std::string& file) {
    std::ifstream in(FixturePath("savefiles/" + file), std::ios::binary);
    if (!in) throw std::runtime_error("cannot read fixture savefiles/" + file);
    // Returns a fresh copy, so callers may alter it freely.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace deadeye::test
