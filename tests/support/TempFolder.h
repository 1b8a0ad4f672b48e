// A fresh folder for one test's files, removed with its contents when the test ends.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace deadeye::test {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    static void WriteBytes(const std::filesystem::path& file, const std::string& bytes);
    static std::string ReadBytes(const std::filesystem::path& file);
    // Names of the entries of `folder` that contain `part`, such as leftover temporaries.
    static std::vector<std::string> NamesContaining(const std::filesystem::path& folder, std::string_view part);

private:
    std::filesystem::path path_;
};

}  // namespace deadeye::test
