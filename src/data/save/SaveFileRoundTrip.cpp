// The decode / encode / decode check shared by the fuzzer and the corpus test.
#include "data/save/SaveFileRoundTrip.h"

#include "data/save/SaveFileReader.h"
#include "data/save/SaveFileWriter.h"

namespace deadeye {

// Plays the reader and the writer against each other and stops at the first disagreement. Input
// the reader refuses is Rejected, but a failed second decode is a Mismatch, since the writer's own
// output must be readable.
SaveFileRoundTrip::Report SaveFileRoundTrip::Check(std::span<const std::uint8_t> bytes) {
    SaveDecodeResult first = SaveFileReader::Decode(bytes);
    if (!first) return {Outcome::Rejected, first.Error().Describe()};

    std::vector<std::uint8_t> encoded = SaveFileWriter::Encode(first.Record());
    SaveDecodeResult second = SaveFileReader::Decode(encoded);
    if (!second) return {Outcome::Mismatch, "re-encoded record does not decode: " + second.Error().Describe()};
    if (!(second.Record() == first.Record())) return {Outcome::Mismatch, "re-encoded record decodes differently"};
    // Compares the two encodings, never the input, so input laid out differently can still pass.
    if (SaveFileWriter::Encode(second.Record()) != encoded) {
        return {Outcome::Mismatch, "encoding the re-decoded record gives other bytes"};
    }
    return {Outcome::RoundTripped, {}};
}

}  // namespace deadeye
