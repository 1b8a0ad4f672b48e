// Encoding and decoding the save file of a record with eight owned rifles, one of them upgraded
// in all four parts (the reference file "eight-rifles").
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "data/save/SaveFileReader.h"
#include "data/save/SaveFileWriter.h"
#include "platform/files/SafeFile.h"
#include "support/TempFolder.h"

namespace {

// Builds the path from this source file's own name as the compiler recorded it, so the fixture
// must still be in the source tree when the benchmark runs. A file that cannot be opened throws,
// rather than handing an empty buffer to the codec.
std::vector<std::uint8_t> EightRiflesFile() {
    std::filesystem::path path =
        std::filesystem::path(__FILE__).parent_path() / ".." / "tests" / "fixtures" / "savefiles" / "eight-rifles.bin";
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    // The stream-buffer iterators copy raw bytes; formatted extraction would drop every byte that
    // happens to be white space.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The file is read once, before the loop, so only decoding is timed and not the disk.
void BM_DecodeEightRifles(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = EightRiflesFile();
    for (auto _ : state) {
        deadeye::SaveDecodeResult result = deadeye::SaveFileReader::Decode(bytes);
        if (!result.Ok()) state.SkipWithError(result.Error().Describe().c_str());
        benchmark::DoNotOptimize(result);
    }
    // Turns the run into a byte rate: 1000 iterations over a 200-byte file count as 200000 bytes.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeEightRifles);

void BM_EncodeEightRifles(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = EightRiflesFile();
    const deadeye::SaveDecodeResult decoded = deadeye::SaveFileReader::Decode(bytes);
    // Without a decoded record there is nothing to encode, so the benchmark ends before its loop
    // starts.
    if (!decoded.Ok()) {
        state.SkipWithError(decoded.Error().Describe().c_str());
        return;
    }
    for (auto _ : state) {
        std::vector<std::uint8_t> encoded = deadeye::SaveFileWriter::Encode(decoded.Record());
        benchmark::DoNotOptimize(encoded.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_EncodeEightRifles);

// What every saving operation of the progress manager costs: encode, temporary file, flush,
// rename and folder sync.
void BM_WholeSaveEightRifles(benchmark::State& state) {
    const deadeye::SaveDecodeResult decoded = deadeye::SaveFileReader::Decode(EightRiflesFile());
    // Outlives the loop, so every iteration writes to the same path and those after the first
    // replace an existing file.
    deadeye::test::TempFolder folder;
    const std::filesystem::path file = folder.Path() / "org.deadeye.sniperdataFile.txt";
    std::string error;
    for (auto _ : state)
        if (!deadeye::SafeFile::WriteAtomically(file, deadeye::SaveFileWriter::Encode(decoded.Record()), error))
            state.SkipWithError(error.c_str());
}
BENCHMARK(BM_WholeSaveEightRifles)->Unit(benchmark::kMicrosecond);

}  // namespace
