// Temporary folders made with mkdtemp, whole-file byte helpers and folder listings.
#include "support/TempFolder.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace deadeye::test {

// Makes a uniquely named folder on construction and removes it with its contents on destruction,
// while the static helpers work on any path and throw when a file cannot be opened.
TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "deadeye-test-XXXXXX").string();
    // mkdtemp replaces the X's inside pattern itself, so afterwards pattern is the real path.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + pattern);
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // With an error code passed in, a failed removal is dropped instead of throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void TempFolder::WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A stream that failed to open stays failed, so this one check covers opening too.
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::string TempFolder::ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> TempFolder::NamesContaining(const std::filesystem::path& folder, std::string_view part) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (name.find(part) != std::string::npos) names.push_back(std::move(name));
    }
    // The names come in directory order, which is unspecified.
    return names;
}

}  // namespace deadeye::test
