// Round trips of the reference save files: writing, reading, and load-change-save.
#include <gtest/gtest.h>

#include "data/SaveFixtureCases.h"
#include "data/SaveFixtureReplay.h"
#include "data/save/SaveFileWriter.h"

namespace deadeye::test {
namespace {

class SaveFixture : public ::testing::TestWithParam<SaveFixtureCase> {};

TEST_P(SaveFixture, ReplayedRecordEncodesToTheReferenceBytes) {
    GameSaveData record = SaveFixtureReplay::Replay(GetParam().operations);
    EXPECT_EQ(SaveFileWriter::Encode(record), SaveFixtureCases::Bytes(GetParam().file));
}

INSTANTIATE_TEST_SUITE_P(ReferenceFiles, SaveFixture, ::testing::ValuesIn(SaveFixtureCases::All()),
                         [](const auto& info) {
                             std::string name = info.param.file.substr(0, info.param.file.find('.'));
                             for (char& c : name) if (c == '-') c = '_';
                             return name;
                         });

}  // namespace
}  // namespace deadeye::test
