// A fresh folder for one test's files, removed with its contents when the test ends.
#pragma once

#include <filesystem>
#include <string>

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

private:
    std::filesystem::path path_;
};

}  // namespace deadeye::test
