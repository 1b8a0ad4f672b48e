// The counters of the save record's collections follow the runtime that wrote the first files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/save/BucketPrimes.h"
#include "data/save/OrderedDictionary.h"
#include "data/save/VersionedList.h"

namespace deadeye {
namespace {

// Entry count at which the table grows, and the length it grows to: the smallest prime of the
// sequence not below twice the entries, across the whole table of primes.
TEST(OrderedDictionary, BucketTableGrowsThroughThePrimeSequence) {
    const std::vector<std::pair<int, int>> growth = {
        {1, 3},      {4, 7},      {8, 17},      {18, 37},     {38, 89},     {90, 197},     {198, 431},
        {432, 919},  {920, 1931}, {1932, 4049}, {4050, 8419}, {8420, 17519}, {17520, 36353}, {36354, 75431}};
    OrderedDictionary<int> dictionary;
    EXPECT_EQ(dictionary.BucketLength(), 0);
    std::size_t next = 0;
    for (int count = 1; count <= 36354; ++count) {
        int before = dictionary.BucketLength();
        dictionary.Set("k" + std::to_string(count), count);
        if (dictionary.BucketLength() != before) {
            ASSERT_LT(next, growth.size()) << "unexpected growth at entry " << count;
            EXPECT_EQ(count, growth[next].first);
            EXPECT_EQ(dictionary.BucketLength(), growth[next].second) << "at entry " << count;
            ++next;
        }
    }
    EXPECT_EQ(next, growth.size());
}

TEST(BucketPrimes, BeyondTheTableTheNextSuitablePrimeIsSearched) {
    EXPECT_EQ(BucketPrimes::Expanded(3), 7);
    EXPECT_EQ(BucketPrimes::Expanded(5999471), 11998949);  // past 7199369, the table's last
    EXPECT_EQ(BucketPrimes::AtLeast(7199370), 7199371);
    // 7200493 is prime but one more than a multiple of 101, so it is passed over.
    EXPECT_EQ(BucketPrimes::AtLeast(7200493), 7200511);
    EXPECT_EQ(BucketPrimes::Expanded(0x40000000), BucketPrimes::kMaxLength);
}

TEST(OrderedDictionary, EveryInsertOrOverwriteCountsOneModification) {
    OrderedDictionary<int> dictionary;
    dictionary.Set("scopeUpdate", 0);
    dictionary.Set("scopeUpdate", 1);
    EXPECT_TRUE(dictionary.TryAdd("ammoUpdate", 0));
    EXPECT_FALSE(dictionary.TryAdd("ammoUpdate", 5));
    EXPECT_EQ(dictionary.Version(), 3);
    EXPECT_EQ(*dictionary.Find("scopeUpdate"), 1);
    EXPECT_EQ(*dictionary.Find("ammoUpdate"), 0);
    EXPECT_EQ(dictionary.Entries().front().first, "scopeUpdate");  // insertion order
}

TEST(OrderedDictionary, RestoredTableKeepsItsLengthAndGrowsOnlyWhenFull) {
    // A stored length need not be one of the primes; it stays until the table is full.
    auto dictionary = OrderedDictionary<int>::Restored(9, 5);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(dictionary.RestoreEntry("k" + std::to_string(i), i));
    EXPECT_FALSE(dictionary.RestoreEntry("k0", 7));
    EXPECT_EQ(dictionary.BucketLength(), 5);
    EXPECT_EQ(dictionary.Version(), 9);
    dictionary.Set("k5", 5);
    EXPECT_EQ(dictionary.BucketLength(), 11);
    EXPECT_EQ(dictionary.Version(), 10);

    // More entries than the stored length: the table grows while they are restored.
    auto small = OrderedDictionary<int>::Restored(1, 1);
    for (int i = 0; i < 3; ++i) small.RestoreEntry("k" + std::to_string(i), i);
    EXPECT_EQ(small.BucketLength(), 3);
}

TEST(VersionedList, CapacityGrowsFromZeroToFourThenDoubles) {
    VersionedList<std::string> list;
    std::vector<int> capacities;
    for (int i = 0; i < 17; ++i) {
        list.Add("mode_" + std::to_string(i));
        capacities.push_back(list.Capacity());
    }
    EXPECT_EQ(capacities, (std::vector<int>{4, 4, 4, 4, 8, 8, 8, 8, 16, 16, 16, 16, 16, 16, 16, 16, 32}));
    EXPECT_EQ(list.Version(), 17);

    auto restored = VersionedList<std::string>::Restored(2, 3);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(restored.RestoreItem("m"));
    EXPECT_FALSE(restored.RestoreItem("m"));
    restored.Add("m");
    EXPECT_EQ(restored.Capacity(), 6);
    EXPECT_EQ(restored.Version(), 3);
}

}  // namespace
}  // namespace deadeye
