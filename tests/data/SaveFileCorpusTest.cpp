// Replays the fuzzer's check over the reference files and the kept corpus of interesting
// inputs, so every test run covers what fuzzing found worth keeping.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "data/save/SaveFileRoundTrip.h"
#include "support/TestPaths.h"

namespace deadeye::test {
namespace {

// Feeds stored save files to the round-trip check, requiring reference files to survive it and
// allowing corpus inputs to be refused but never to mismatch.
std::vector<std::filesystem::path> FilesIn(const std::string& relative, const std::string& extension = {}) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(FixturePath(relative))) {
        // An empty extension accepts every regular file. Subfolders are skipped, so the corpus
        // inside the reference folder stays out of the first test.
        if (entry.is_regular_file() && (extension.empty() || entry.path().extension() == extension)) {
            files.push_back(entry.path());
        }
    }
    // Directory iteration has no fixed order; sorting makes runs repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::uint8_t> Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SaveFileCorpus, ReferenceFilesRoundTrip) {
    std::vector<std::filesystem::path> files = FilesIn("savefiles", ".bin");
    // Without this, an empty folder would pass, as the loop would check nothing.
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        SaveFileRoundTrip::Report report = SaveFileRoundTrip::Check(Read(file));
        EXPECT_EQ(report.outcome, SaveFileRoundTrip::Outcome::RoundTripped) << file << ": " << report.detail;
    }
}

TEST(SaveFileCorpus, KeptInputsAreRefusedOrRoundTrip) {
    std::vector<std::filesystem::path> files = FilesIn("savefiles/corpus");
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        SaveFileRoundTrip::Report report = SaveFileRoundTrip::Check(Read(file));
        // Damaged inputs are expected here, so a refusal passes; only a file that decodes but does
        // not round-trip fails.
        EXPECT_NE(report.outcome, SaveFileRoundTrip::Outcome::Mismatch) << file << ": " << report.detail;
    }
}

}  // namespace
}  // namespace deadeye::test
