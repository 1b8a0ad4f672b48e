// The map a tree copy keeps from originals to copies: inside the tree to the copy, anything
// else to itself, whatever the order the pairs were added and looked up in.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/World.h"
#include "platform/reflect/CloneMap.h"

namespace deadeye {
namespace {

TEST(CloneMapTest, OriginalsMapToTheirCopiesAndEverythingElseToItself) {
    World world;
    std::vector<GameObject*> originals, copies;
    for (int i = 0; i < 40; ++i) {
        originals.push_back(world.CreateGameObject("original", true));
        copies.push_back(world.CreateGameObject("copy", true));
    }
    GameObject* outside = world.CreateGameObject("outside", true);
    GameObject* laterCopy = world.CreateGameObject("later copy", true);

    CloneMap map;
    // Added in an order unlike the objects' addresses.
    for (std::size_t i = 0; i < originals.size(); i += 2) map.Add(originals[i], copies[i]);
    for (std::size_t i = originals.size() - 1; i < originals.size(); i -= 2) map.Add(originals[i], copies[i]);
    for (std::size_t i = 0; i < originals.size(); ++i) EXPECT_EQ(map.Remap(originals[i]), copies[i]) << i;
    EXPECT_EQ(map.Remap(outside), outside);
    EXPECT_EQ(map.Remap(nullptr), nullptr);
    EXPECT_EQ(map.Remap(copies[3]), copies[3]) << "a copy is not an original";

    // Pairs added after a look-up count too, and an original added again maps to the later copy.
    map.Add(outside, laterCopy);
    map.Add(originals[5], laterCopy);
    EXPECT_EQ(map.Remap(outside), laterCopy);
    EXPECT_EQ(map.Remap(originals[5]), laterCopy);
    EXPECT_EQ(map.Remap(originals[6]), copies[6]);
    EXPECT_EQ(CloneMap().Remap(outside), outside) << "an empty map";
}

}  // namespace
}  // namespace deadeye
