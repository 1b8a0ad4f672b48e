// The check that the fuzzer and the corpus test run on any input: decode it and, when that
// succeeds, encode the record, decode the result again and require the same record, and
// require that encoding that record again gives the same bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace deadeye {

class SaveFileRoundTrip {
public:
    enum class Outcome { Rejected, RoundTripped, Mismatch };

    struct Report {
        Outcome outcome = Outcome::Rejected;
        // For Rejected the decoding fault, for Mismatch what differed.
        std::string detail;
    };

    static Report Check(std::span<const std::uint8_t> bytes);
};

}  // namespace deadeye
