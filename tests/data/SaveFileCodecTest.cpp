// Round trips of the reference save files: writing, reading, and load-change-save.
#include <gtest/gtest.h>

#include "data/SaveFixtureCases.h"
#include "data/SaveFixtureReplay.h"
#include "data/save/SaveFileReader.h"
#include "data/save/SaveFileWriter.h"
#include "data/save/SaveRecordJson.h"

namespace deadeye::test {
namespace {

std::string CaseName(const std::string& file) {
    std::string name = file.substr(0, file.find('.'));
    for (char& c : name) {
        if (c == '-') c = '_';
    }
    return name;
}

GameSaveData DecodeOrFail(const std::vector<std::uint8_t>& bytes) {
    SaveDecodeResult result = SaveFileReader::Decode(bytes);
    EXPECT_TRUE(result.Ok()) << (result.Ok() ? "" : result.Error().Describe());
    return result.Ok() ? result.Record() : GameSaveData{};
}

class ReferenceFile : public ::testing::TestWithParam<SaveFixtureCase> {};

TEST_P(ReferenceFile, ReplayedOperationsEncodeToTheReferenceBytes) {
    GameSaveData record = SaveFixtureReplay::Replay(GetParam().operations);
    EXPECT_EQ(SaveFileWriter::Encode(record), SaveFixtureCases::Bytes(GetParam().file));
}

TEST_P(ReferenceFile, DecodesToTheListedRecordWithTheReplayedCounters) {
    GameSaveData decoded = DecodeOrFail(SaveFixtureCases::Bytes(GetParam().file));
    EXPECT_EQ(SaveRecordJson::ToJson(decoded).dump(), GetParam().decoded.dump());
    // Equality covers what the JSON does not show: modification counts, table lengths, capacity.
    EXPECT_TRUE(decoded == SaveFixtureReplay::Replay(GetParam().operations));
}

TEST_P(ReferenceFile, DecodedRecordEncodesToTheSameBytes) {
    std::vector<std::uint8_t> bytes = SaveFixtureCases::Bytes(GetParam().file);
    EXPECT_EQ(SaveFileWriter::Encode(DecodeOrFail(bytes)), bytes);
}

INSTANTIATE_TEST_SUITE_P(SaveFiles, ReferenceFile, ::testing::ValuesIn(SaveFixtureCases::All()),
                         [](const auto& info) { return CaseName(info.param.file); });

// Every fixture whose operations extend another fixture's: load the shorter one, apply the
// rest, save, and expect the longer one's bytes.
TEST(SaveFileLoadChangeSave, ContinuingFromAStoredFileWritesWhatTheLongerReplayWrote) {
    int pairs = 0;
    for (const SaveFixtureCase& start : SaveFixtureCases::All()) {
        for (const SaveFixtureCase& goal : SaveFixtureCases::All()) {
            if (goal.operations.rfind(start.operations + " ", 0) != 0) continue;
            SCOPED_TRACE(start.file + " -> " + goal.file);
            GameSaveData record = DecodeOrFail(SaveFixtureCases::Bytes(start.file));
            SaveFixtureReplay::Apply(record, goal.operations.substr(start.operations.size() + 1));
            EXPECT_EQ(SaveFileWriter::Encode(record), SaveFixtureCases::Bytes(goal.file));
            ++pairs;
        }
    }
    EXPECT_GE(pairs, 6);  // first-run leads to all five others, all-modes to five-modes
}

// Past the reference files: a loaded table keeps growing through the prime sequence, and the
// saved counters survive another load.
TEST(SaveFileLoadChangeSave, GrowthContinuesFromTheLoadedCounters) {
    GameSaveData record = DecodeOrFail(SaveFixtureCases::Bytes("eight-rifles.bin"));
    ASSERT_EQ(record.gunsModels->BucketLength(), 17);
    for (int rifle = 8; rifle < 18; ++rifle) SaveFixtureReplay::Apply(record, "gun " + std::to_string(rifle));
    for (int mode = 1; mode < 6; ++mode) SaveFixtureReplay::Apply(record, "mode " + std::to_string(mode));

    GameSaveData reloaded = DecodeOrFail(SaveFileWriter::Encode(record));
    EXPECT_EQ(reloaded.gunsModels->BucketLength(), 37);  // the 18th entry outgrows 17
    EXPECT_EQ(reloaded.gunsModels->Version(), 18);
    EXPECT_EQ(reloaded.gunsModels->Size(), 18U);
    EXPECT_EQ(reloaded.modes->Capacity(), 8);
    EXPECT_EQ(reloaded.modes->Version(), 6);
    EXPECT_TRUE(reloaded == record);
}

// Table lengths written by other writers need not be primes of the sequence; they are kept,
// and the table grows from them once full, as the original runtime does after loading.
TEST(SaveFileLoadChangeSave, StoredTableLengthsOutsideTheSequenceAreKept) {
    GameSaveData record = DecodeOrFail(SaveFixtureCases::Bytes("corpus/table-length-not-prime.bin"));
    ASSERT_EQ(record.gunsModels->BucketLength(), 5);
    SaveFixtureReplay::Apply(record, "gun 1 gun 2 gun 3 gun 4");
    EXPECT_EQ(record.gunsModels->BucketLength(), 5);
    SaveFixtureReplay::Apply(record, "gun 5");
    EXPECT_EQ(record.gunsModels->BucketLength(), 11);
    EXPECT_EQ(DecodeOrFail(SaveFileWriter::Encode(record)).gunsModels->BucketLength(), 11);

    // Two entries stored with a table of 1: the table grows while they are restored.
    EXPECT_EQ(DecodeOrFail(SaveFixtureCases::Bytes("corpus/more-entries-than-table.bin")).gunsModels->BucketLength(), 3);
}

TEST(SaveFileWriter, EqualTextsAreWrittenOnceAndReferredToAfter) {
    GameSaveData record = SaveFixtureReplay::Replay("new gun 1 update 0 scopeUpdate 1 update 1 scopeUpdate 2");
    std::vector<std::uint8_t> bytes = SaveFileWriter::Encode(record);
    const std::string key = "scopeUpdate";
    auto first = std::search(bytes.begin(), bytes.end(), key.begin(), key.end());
    ASSERT_NE(first, bytes.end());
    EXPECT_EQ(std::search(first + 1, bytes.end(), key.begin(), key.end()), bytes.end());
    GameSaveData decoded = DecodeOrFail(bytes);
    EXPECT_EQ(*decoded.gunsModels->Find("gun_1")->update.Find(key), 2);
    EXPECT_TRUE(decoded == record);
}

TEST(SaveFileWriter, ARecordWithoutRiflesStoresANullTable) {
    GameSaveData fresh;  // as constructed, before the first-run contents
    GameSaveData decoded = DecodeOrFail(SaveFileWriter::Encode(fresh));
    EXPECT_FALSE(decoded.gunsModels.has_value());
    EXPECT_EQ(decoded.modes->Capacity(), 0);
    EXPECT_EQ(SaveRecordJson::ToJson(decoded)["gunsModels"], nullptr);
    EXPECT_TRUE(decoded == fresh);

    // A file without a mode list keeps that absence, so the mode-0 repair can see it.
    fresh.modes.reset();
    GameSaveData withoutModes = DecodeOrFail(SaveFileWriter::Encode(fresh));
    EXPECT_FALSE(withoutModes.modes.has_value());
    EXPECT_EQ(SaveRecordJson::ToJson(withoutModes)["modes"], nullptr);
}

TEST(SaveFileWriter, LongRunsOfEmptyListSlotsUseTheCountedNullRecord) {
    GameSaveData record = SaveFixtureReplay::FirstRun();
    auto wide = VersionedList<std::string>::Restored(3, 1000);
    wide.RestoreItem("mode_0");
    record.modes = wide;
    std::vector<std::uint8_t> bytes = SaveFileWriter::Encode(record);
    GameSaveData decoded = DecodeOrFail(bytes);
    EXPECT_EQ(decoded.modes->Capacity(), 1000);
    EXPECT_EQ(decoded.modes->Items(), std::vector<std::string>{"mode_0"});
    EXPECT_LT(bytes.size(), 3000U);  // 999 nulls take one 5-byte record, not one byte each
}

}  // namespace
}  // namespace deadeye::test
