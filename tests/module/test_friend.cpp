/*
 * Checks the friend list from both sides: server messages that fill or invalidate it, and requests
 * that leave for the server. The feed helper hands a built message to the module, and the tests
 * then read the list, the bytes in Outbox and the notifications in Heard. The list lives in a
 * singleton and the size checks count from zero, so a test needs it empty at the start.
 */
#include "Module/Mod_Friend.h"
#include "Module/Notify.h"
#include "module/WireKit.h"

#include <gtest/gtest.h>

namespace
{
// 1/28 or 1/29: int64 id at 5, name at 13, level at 37, int32 number at 38, online at 42.
Wire friendMsg(uint8_t id, uint64_t player, const std::string& name, int level, uint32_t number, int online)
{
    // The name field spans the 24 bytes from 13 to 36, and the online byte at 42 is the last of
    // the 43.
    Wire w(id, 43);
    w.u64(5, player).str(13, name).u8(37, uint8_t(level)).u32(38, number).u8(42, uint8_t(online));
    return w;
}

// Taking the message by value keeps its bytes alive until the module has finished with them.
int feed(Wire w)
{
    return Mod_Friend::getSingleton().OnUserProcMessage(nullptr, w.data(), w.size());
}
} // namespace

TEST(Friend, ListEntriesUpdateInPlaceAndAddsNotify)
{
    Mod_Friend& f = Mod_Friend::getSingleton();
    Heard heard;
    EXPECT_EQ(feed(friendMsg(28, 7, "刘备", 12, 3000, 1)), 1);
    // The same player id again replaces the values and keeps the place in the list. Message 28
    // does so silently, while 29 notifies.
    EXPECT_EQ(feed(friendMsg(28, 7, "刘备", 13, 3100, 0)), 1);
    EXPECT_EQ(heard.count(kNotifyFriendsChanged), 0);
    EXPECT_EQ(feed(friendMsg(29, 8, "关羽", 20, 5, 1)), 1);
    EXPECT_EQ(heard.count(kNotifyFriendsChanged), 1);

    const auto& list = f.GetUserFriend(false);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, 7);
    EXPECT_EQ(list[0].level, 13);
    EXPECT_EQ(list[0].number, 3100);
    EXPECT_FALSE(list[0].online);
    EXPECT_EQ(list[1].name, "关羽");
    EXPECT_TRUE(list[1].online);

    // A short entry is ignored.
    Wire cut = friendMsg(28, 9, "张飞", 1, 1, 1);
    // Only the online byte is missing, yet the whole entry is dropped.
    cut.cut(42);
    feed(cut);
    EXPECT_EQ(f.GetUserFriend(false).size(), 2u);

    EXPECT_EQ(f.DelUserFriend(7), 0);
    EXPECT_EQ(f.DelUserFriend(7), -1);
}

TEST(Friend, FetchOnceUntilTheServerSaysTheListChanged)
{
    Mod_Friend& f = Mod_Friend::getSingleton();
    Outbox out;
    Heard heard;
    f.GetUserFriend(false); // marks the list fetched without asking
    f.GetUserFriend(true);
    EXPECT_TRUE(out.sent.empty());

    Wire changed(12, 6);
    // Kind 9 makes the fetched list stale, so the next GetUserFriend(true) asks again. That
    // request marks it fetched once more, which is why two calls send a single 2/35.
    changed.u8(5, 9);
    EXPECT_EQ(feed(changed), 1); // the chain stops here
    EXPECT_EQ(heard.count(kNotifyFriendsChanged), 1);
    f.GetUserFriend(true);
    f.GetUserFriend(true);
    ASSERT_EQ(out.sent.size(), 1u);
    EXPECT_EQ(out.sent[0], (std::vector<uint8_t>{0, 6, 0, 2, 35, 0}));

    Wire notFound(12, 6);
    notFound.u8(5, 10);
    EXPECT_EQ(feed(notFound), 1);
    EXPECT_EQ(heard.count(kNotifyPlayerNotFound), 1);
    Wire other(12, 6);
    other.u8(5, 4);
    // A kind this module does not know returns 0, which leaves the message for other modules.
    EXPECT_EQ(feed(other), 0);
}

TEST(Friend, AddingChecksNameRoomAndDuplicates)
{
    Mod_Friend& f = Mod_Friend::getSingleton();
    Outbox out;
    Heard heard;
    feed(friendMsg(28, 1, "刘备", 1, 0, 0));

    struct Case
    {
        std::string name;
        int result;
        bool sent;
        bool notFound;
    } cases[] = {
        {"", 0, false, true},
        {std::string(24, 'x'), 0, false, true}, // longer than the name field: no
                                                // such player
        {"刘备", 12, false, false},
        {std::string(23, 'x'), 0, true, false},
        {"诸葛亮", 0, true, false},
    };
    for (const Case& c : cases)
    {
        // Differences are compared, since outbox and notifications go on growing over the cases.
        size_t before = out.sent.size();
        int heardBefore = heard.count(kNotifyPlayerNotFound);
        EXPECT_EQ(f.AddUserFriend(c.name.c_str()), c.result) << c.name;
        EXPECT_EQ(out.sent.size() - before, c.sent ? 1u : 0u) << c.name;
        EXPECT_EQ(heard.count(kNotifyPlayerNotFound) - heardBefore, c.notFound ? 1 : 0) << c.name;
    }
    // 2/36: the name in a zero-padded 24-byte field.
    std::vector<uint8_t> expect(29, 0);
    expect[1] = 29;
    expect[3] = 2;
    expect[4] = 36;
    std::string name = "诸葛亮";
    // The name is 9 bytes in UTF-8, so the remaining 15 bytes of the field stay zero.
    std::copy(name.begin(), name.end(), expect.begin() + 5);
    EXPECT_EQ(out.sent.back(), expect);

    // Together with player 1 this makes 50 friends, and a full list refuses a new name with 11.
    for (int i = 2; i <= 50; ++i) feed(friendMsg(28, uint64_t(i), "友" + std::to_string(i), 1, 0, 0));
    EXPECT_EQ(f.AddUserFriend("新人"), 11);
}
