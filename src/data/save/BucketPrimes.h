// Bucket-table lengths of the save file's dictionaries. Saved files carry the table length, so
// our dictionaries grow through exactly the same primes as the runtime that wrote the first
// files, or a loaded and re-saved record would not match what that runtime writes.
#pragma once

#include <cstdint>

namespace deadeye {

class BucketPrimes {
public:
    // The largest table length the sequence ever reaches.
    static constexpr std::int32_t kMaxLength = 0x7FEFFFFD;

    // The smallest table length of the sequence not below min (min >= 0).
    static std::int32_t AtLeast(std::int32_t min);
    // The length a full table of oldLength entries grows to.
    static std::int32_t Expanded(std::int32_t oldLength);

private:
    static bool IsPrime(std::int32_t candidate);
};

}  // namespace deadeye
