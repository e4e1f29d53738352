/*
 * Starts a server on a copy of a stored save and checks the login download at fixed byte offsets.
 */
#include "RawKit.h"

#include <filesystem>

// The prepared mid-game account stays loadable and is what it says it is.
TEST(MidgameFixture, LoadsWithEveryFeatureOpenMasksOnAndTheCampaignUnfinished)
{
    const char* src = std::getenv("KV_SOURCE_DIR");
    ASSERT_TRUE(src);
    TempDir dir;
    // The server works on a copy, so the stored fixture stays unchanged. This form of copy takes
    // the files of the directory but does not descend into subdirectories.
    std::filesystem::copy(std::string(src) + "/tests/fixtures/midgame", dir.path() + "/data");
    localserver::LocalServer server;
    ASSERT_FALSE(server.start(dir.path() + "/data").empty()) << server.error();
    Web w = webLogin(server.webPort(), "midgame");
    RawClient c(server.gamePort());
    std::map<int, Bytes> got = enter(c, w, "");
    // Checked before indexing, since the map's operator[] would insert an empty message for a
    // missing id and the reads below would run past its end.
    ASSERT_TRUE(got.count(5) && got.count(10) && got.count(18));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&got[5][13])), "曹孟德");
    EXPECT_EQ(got[5][85], 35) << "level";
    EXPECT_GE(i32At(got[5], 89 + 4 * 11), 45) << "tutorial over";
    int masksOn = 0;
    for (int slot = 0; slot < 4; ++slot) masksOn += i32At(got[10], 81 + 8 * slot) != 0;
    EXPECT_GE(masksOn, 1);
    int last = i32At(got[18], 5);
    EXPECT_GT(last, 10101);
    EXPECT_LT(last, 90503) << "campaign unfinished";
    EXPECT_TRUE(got.count(8)) << "masks owned";
}
