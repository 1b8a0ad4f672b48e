// The save-file fixtures: each reference file with the operations that built it and the record
// it decodes to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace deadeye::test {

struct SaveFixtureCase {
    std::string file;
    std::string operations;
    nlohmann::ordered_json decoded;
};

class SaveFixtureCases {
public:
    static const std::vector<SaveFixtureCase>& All();
    static const SaveFixtureCase& Named(const std::string& file);
    // The bytes of a file under tests/fixtures/savefiles/.
    static std::vector<std::uint8_t> Bytes(const std::string& file);
};

}  // namespace deadeye::test
