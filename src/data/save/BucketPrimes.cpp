// Bucket-table lengths of the save file's dictionaries.
#include "data/save/BucketPrimes.h"

#include <array>

namespace deadeye {

namespace {

// Primes spaced roughly 1.2 apart; past the last one the next suitable prime is searched for.
constexpr std::array<std::int32_t, 72> kPrimes = {
    3,       7,       11,      17,      23,      29,      37,      47,      59,      71,      89,
    107,     131,     163,     197,     239,     293,     353,     431,     521,     631,     761,
    919,     1103,    1327,    1597,    1931,    2333,    2801,    3371,    4049,    4861,    5839,
    7013,    8419,    10103,   12143,   14591,   17519,   21023,   25229,   30293,   36353,   43627,
    52361,   62851,   75431,   90523,   108631,  130363,  156437,  187751,  225307,  270371,  324449,
    389357,  467237,  560689,  672827,  807403,  968897,  1162687, 1395263, 1674319, 2009191, 2411033,
    2893249, 3471899, 4166287, 4999559, 5999471, 7199369};

// Searched primes p with p - 1 divisible by this are skipped: they hash poorly with the
// runtime's multiplier.
constexpr std::int32_t kHashPrime = 101;

}  // namespace

bool BucketPrimes::IsPrime(std::int32_t candidate) {
    if ((candidate & 1) == 0) return candidate == 2;
    for (std::int64_t divisor = 3; divisor * divisor <= candidate; divisor += 2) {
        if (candidate % divisor == 0) return false;
    }
    return true;
}

std::int32_t BucketPrimes::AtLeast(std::int32_t min) {
    for (std::int32_t prime : kPrimes) {
        if (prime >= min) return prime;
    }
    for (std::int64_t candidate = min | 1; candidate < INT32_MAX; candidate += 2) {
        auto value = static_cast<std::int32_t>(candidate);
        if (IsPrime(value) && (value - 1) % kHashPrime != 0) return value;
    }
    return min;
}

std::int32_t BucketPrimes::Expanded(std::int32_t oldLength) {
    std::int64_t doubled = 2 * static_cast<std::int64_t>(oldLength);
    if (doubled > kMaxLength && kMaxLength > oldLength) return kMaxLength;
    return AtLeast(static_cast<std::int32_t>(doubled));
}

}  // namespace deadeye
