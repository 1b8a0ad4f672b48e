// A fresh folder for one test's files, removed with its contents when the test ends.
#pragma once

#include <filesystem>
#include <string>

namespace deadeye::test {

class PrefsTempFolder {
public:
    PrefsTempFolder();
    ~PrefsTempFolder();
    PrefsTempFolder(const PrefsTempFolder&) = delete;
    PrefsTempFolder& operator=(const PrefsTempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    static void WriteBytes(const std::filesystem::path& file, const std::string& bytes);
    static std::string ReadBytes(const std::filesystem::path& file);

private:
    std::filesystem::path path_;
};

}  // namespace deadeye::test
