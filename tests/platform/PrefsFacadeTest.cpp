// PlayerPrefs forwards every call to the installed store and works before anything is installed.
#include <gtest/gtest.h>

#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PlayerPrefs.h"

namespace deadeye {
namespace {

// Checks the static preferences facade in two states: with nothing installed, and with memory
// stores swapped in while a test holds them. The facade's store outlives a single test, so the
// teardown installs null to drop whatever the test left behind.
class PrefsFacadeTest : public testing::Test {
protected:
    void TearDown() override { PlayerPrefs::Install(nullptr); }
};

TEST_F(PrefsFacadeTest, WorksWithoutSetupAndInstallingNothingStartsEmpty) {
    PlayerPrefs::SetInt("coins", 10);
    PlayerPrefs::SetFloat("Sound", 1.0f);
    PlayerPrefs::SetString("name", "x");
    PlayerPrefs::Save();
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 10);
    EXPECT_EQ(PlayerPrefs::GetFloat("Sound"), 1.0f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "x");

    // Installing null discards the three values set above, so every read below gives its default.
    PlayerPrefs::Install(nullptr);
    EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("0zoom", 1), 1);
    EXPECT_EQ(PlayerPrefs::GetFloat("Sound"), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetString("name", "none"), "none");
}

TEST_F(PrefsFacadeTest, ForwardsEveryCallToTheInstalledStore) {
    auto first = std::make_shared<MemoryPreferenceStore>();
    PlayerPrefs::Install(first);
    PlayerPrefs::SetInt("coins", 10);
    PlayerPrefs::SetFloat("Sound", 0.5f);
    PlayerPrefs::SetString("name", "sniper");
    // Written behind the facade's back, so the reads of "cash" below show that it asks the store
    // each time.
    first->SetInt("cash", 250);
    EXPECT_EQ(first->GetInt("coins"), 10);
    EXPECT_EQ(first->GetFloat("Sound"), 0.5f);
    EXPECT_EQ(first->GetString("name"), "sniper");
    EXPECT_EQ(PlayerPrefs::GetInt("cash"), 250);
    EXPECT_TRUE(PlayerPrefs::HasKey("cash"));
    // "coins" holds an int, so a float read gives the fallback.
    EXPECT_EQ(PlayerPrefs::GetFloat("coins", -1.0f), -1.0f);

    PlayerPrefs::DeleteKey("coins");
    EXPECT_FALSE(first->HasKey("coins"));

    auto second = std::make_shared<MemoryPreferenceStore>();
    PlayerPrefs::Install(second);
    PlayerPrefs::SetInt("rate_us", 1);
    PlayerPrefs::DeleteAll();
    EXPECT_TRUE(second->Keys().empty());
    // The first store keeps its other keys after being replaced, and DeleteAll reached the second
    // alone. Keys come in byte order, capitals first.
    EXPECT_EQ(first->Keys(), (std::vector<std::string>{"Sound", "cash", "name"}));
}

}  // namespace
}  // namespace deadeye
