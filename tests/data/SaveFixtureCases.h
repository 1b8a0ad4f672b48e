// The save-file fixtures: each reference file with the operations that built it and the record
// it decodes to.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace deadeye::test {

struct SaveFixtureCase {
    std::string file;
    std::string operations;
    nlohmann::ordered_json decoded;
};

// Test names show the file, not the object's bytes.
inline void PrintTo(const SaveFixtureCase& fixture, std::ostream* out) { *out << fixture.file; }

class SaveFixtureCases {
public:
    static const std::vector<SaveFixtureCase>& All();
    static const SaveFixtureCase& Named(const std::string& file);
    // The bytes of a file under tests/fixtures/savefiles/.
    static std::vector<std::uint8_t> Bytes(const std::string& file);
};

}  // namespace deadeye::test
