// Fuzzes the save-file reader: any input must decode or be refused without a fault, and what
// decodes must survive encoding and decoding again unchanged.
#include <cstdio>
#include <cstdlib>

#include "data/save/SaveFileRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    deadeye::SaveFileRoundTrip::Report report = deadeye::SaveFileRoundTrip::Check({data, size});
    if (report.outcome == deadeye::SaveFileRoundTrip::Outcome::Mismatch) {
        std::fprintf(stderr, "save-file round trip broke: %s\n", report.detail.c_str());
        std::abort();
    }
    return 0;
}
