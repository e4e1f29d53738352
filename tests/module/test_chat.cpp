/*
 * Checks the chat module: word filter, own and received lines, and the queue of on-screen notices.
 * Own lines pass the filter before they are sent and kept, while received ones arrive as message
 * 1/30 and join the list of their channel. Outbox records what goes to the server and Heard what
 * the module announces. The word file has to be written before the first getSingleton call of a
 * test.
 */
#include "Module/Mod_Chat.h"
#include "Module/Notify.h"
#include "common/TempDir.h"
#include "module/WireKit.h"

#include <gtest/gtest.h>

namespace
{
// The banned words are read when the chat is first built, so the fixture folder comes first.
Mod_Chat& chatWithWords(TempDir& dir, const char* words = "str\nab\n\n坏话\n")
{
    // The blank line in the default list must not become a word: an empty word would match at
    // every position.
    dir.write("mgc.csv", words);
    return Mod_Chat::getSingleton();
}

// Takes ints so that numbers and character literals can share one list.
std::vector<uint8_t> bytes(std::initializer_list<int> list)
{
    std::vector<uint8_t> out;
    for (int b : list) out.push_back(uint8_t(b));
    return out;
}
} // namespace

TEST(Chat, FilterReplacesEveryOccurrenceOfEachWord)
{
    TempDir dir;
    Mod_Chat& chat = chatWithWords(dir);
    struct Case
    {
        // One star stands for one character, not one byte: the two Chinese characters take six
        // bytes in UTF-8 but become two stars. In "aab" the search must find the match that starts
        // at the second letter.
        const char* in;
        const char* out;
    } cases[] = {
        {"xabyab", "x**y**"}, {"aab", "a**"}, {"abab", "****"}, {"说坏话了", "说**了"}, {"clean", "clean"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(chat.GetRightString(c.in), c.out) << c.in;
        // A text counts as right exactly when the filter leaves it unchanged.
        EXPECT_EQ(chat.IsRightString(c.in), std::string(c.in) == c.out) << c.in;
    }
}

TEST(Chat, WorldLineIsFilteredSentAndKept)
{
    TempDir dir;
    Mod_Chat& chat = chatWithWords(dir);
    Outbox out;
    Heard heard;

    chat.ChatWorld("xab");
    ASSERT_EQ(out.sent.size(), 1u);
    // 2/41: header, filtered text "x**", terminator; 6 + 3 bytes.
    EXPECT_EQ(out.sent[0], bytes({0, 9, 0, 2, 41, 'x', '*', '*', 0}));
    // Refers to the module's own list, so the size check at the end of the test sees lines added
    // later.
    const auto& world = *chat.GetChat(Mod_Chat::kWorld);
    ASSERT_EQ(world.size(), 1u);
    EXPECT_EQ(world.back().text, "x**");
    EXPECT_EQ(world.back().fromServer, 0);
    EXPECT_EQ(world.back().name, "");
    ASSERT_EQ(heard.count(kNotifyChatLine), 1);
    // The first argument of the notification is the channel, here 0 for the world.
    EXPECT_EQ(heard.calls.back().a, 0);

    // 47 bytes is the longest own line; 48 is dropped without a trace.
    chat.ChatWorld(std::string(47, 'q').c_str());
    EXPECT_EQ(out.sent.size(), 2u);
    EXPECT_EQ(out.sent.back().size(), 6u + 47u);
    chat.ChatWorld(std::string(48, 'q').c_str());
    EXPECT_EQ(out.sent.size(), 2u);
    EXPECT_EQ(world.size(), 2u);
}

TEST(Chat, PrivateLineCarriesTheNameAndRefusesOverlongNames)
{
    TempDir dir;
    Mod_Chat& chat = chatWithWords(dir);
    Outbox out;
    Heard heard;

    chat.ChatPrivate("曹操", "hi");
    ASSERT_EQ(out.sent.size(), 1u);
    const auto& req = out.sent[0];
    // Five header bytes, 24 for the name, two of text and a terminator make 32, so the text starts
    // at 29.
    ASSERT_EQ(req.size(), 32u); // 30 + 2
    EXPECT_EQ(req[1], 32);
    EXPECT_EQ(req[4], 42);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&req[5])), "曹操");
    // The name takes six bytes in UTF-8, so the padding starts at the seventh.
    EXPECT_EQ(req[5 + 6], 0); // the name field is zero-padded
    EXPECT_EQ(req[29], 'h');
    EXPECT_EQ(req[30], 'i');
    EXPECT_EQ(req[31], 0);
    EXPECT_EQ(chat.GetChat(Mod_Chat::kPrivate)->back().name, "曹操");

    // 23 bytes fit the name field; 24 would be cut and could reach another player.
    chat.ChatPrivate(std::string(23, 'n').c_str(), "hi");
    EXPECT_EQ(out.sent.size(), 2u);
    chat.ChatPrivate(std::string(24, 'n').c_str(), "hi");
    EXPECT_EQ(out.sent.size(), 2u);
    // The refused line is not kept either; the player gets a notification instead.
    EXPECT_EQ(chat.GetChat(Mod_Chat::kPrivate)->size(), 2u);
    EXPECT_EQ(heard.count(kNotifyPlayerNotFound), 1);
}

TEST(Chat, ReceivedLinesFillTheirChannelUpToTwenty)
{
    TempDir dir;
    Mod_Chat& chat = chatWithWords(dir);
    Heard heard;
    for (int i = 0; i < 21; ++i)
    {
        std::string text = "line" + std::to_string(i);
        // The text starts at 39 and needs one more byte for its terminator, hence 40 plus its
        // length.
        Wire w(30, 40 + int(text.size()));
        // Eight different bytes in the sender id make a wrong byte order or a lost half show up.
        w.u8(5, 2).u64(6, 0x1122334455667788ull).str(14, "孙权").u8(38, 7).str(39, text);
        EXPECT_EQ(chat.OnUserProcMessage(nullptr, w.data(), w.size()), 1);
    }
    const auto& lines = *chat.GetChat(2);
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines.front().text, "line1"); // the first line was pushed out
    EXPECT_EQ(lines.back().text, "line20");
    EXPECT_EQ(lines.back().senderId, 0x1122334455667788ll);
    EXPECT_EQ(lines.back().name, "孙权");
    EXPECT_EQ(lines.back().vip, 7);
    EXPECT_EQ(lines.back().fromServer, 1);
    // Each line is announced, even the one whose arrival pushed out the oldest.
    EXPECT_EQ(heard.count(kNotifyChatLine), 21);
    EXPECT_EQ(heard.calls.back().a, 2);
}

TEST(Chat, BadLinesChangeNothing)
{
    TempDir dir;
    Mod_Chat& chat = chatWithWords(dir);
    Heard heard;

    Wire channel(30, 42);
    // Channels run from 0 to 2, so 3 is the first number outside the range.
    channel.u8(5, 3).str(39, "x");
    chat.OnUserProcMessage(nullptr, channel.data(), channel.size());
    Wire shortLine(30, 40);
    // Bytes 0 to 38 end with the VIP level, so there is no text at all.
    shortLine.cut(39);
    chat.OnUserProcMessage(nullptr, shortLine.data(), shortLine.size());
    EXPECT_EQ(heard.count(kNotifyChatLine), 0);
    EXPECT_EQ(chat.GetChat(3), nullptr);
    EXPECT_EQ(chat.GetChat(-1), nullptr);
    for (int c = 0; c < 3; ++c) EXPECT_TRUE(chat.GetChat(c)->empty());

    // A text without a terminator is cut to 99 bytes on a character boundary.
    std::string longText;
    for (int i = 0; i < 40; ++i) longText += "汉"; // 120 bytes
    Wire unterminated(30, 39 + int(longText.size()));
    unterminated.str(39, longText);
    chat.OnUserProcMessage(nullptr, unterminated.data(), unterminated.size());
    ASSERT_EQ(chat.GetChat(0)->size(), 1u);
    // 99 bytes are 33 whole characters of three bytes each.
    EXPECT_EQ(chat.GetChat(0)->back().text.size(), 99u);
    EXPECT_EQ(chat.GetChat(0)->back().text, longText.substr(0, 99));
}

TEST(Chat, MissingWordTableFiltersNothing)
{
    TempDir dir;
    Mod_Chat& chat = Mod_Chat::getSingleton();
    // Without mgc.csv in the folder the word list is empty, and texts pass unchanged.
    EXPECT_TRUE(chat.GetWords().empty());
    EXPECT_EQ(chat.GetRightString("ab"), "ab");
    EXPECT_TRUE(chat.IsRightString("ab"));
}

TEST(Chat, NoticesStartApartAndExpireAfterTheirDuration)
{
    TempDir dir;
    Mod_Chat& chat = chatWithWords(dir);
    Mod_Chat::Notify n;
    n.text = "获得铜钱";
    chat.AddNotify(n);
    chat.AddNotify(n);
    ASSERT_EQ(chat.GetNotify().size(), 2u);
    // The second notice waits 400 ms behind the first, so the two do not start together.
    EXPECT_EQ(chat.GetNotify()[1].delay, 400);

    // After 100 ms the first runs; a third starts 400 ms after the second, which starts in 300.
    chat.onIdel(0.1f);
    EXPECT_EQ(chat.GetNotify()[0].age, 100);
    EXPECT_EQ(chat.GetNotify()[0].y, 206);
    EXPECT_EQ(chat.GetNotify()[1].age, 0);
    chat.AddNotify(n);
    EXPECT_EQ(chat.GetNotify()[2].delay, 300 + 400);

    // The first lives until its age passes 2000 ms.
    for (int i = 0; i < 19; ++i) chat.onIdel(0.1f);
    // The first notice is now exactly 2000 ms old, 100 + 19 * 100, and still there; the next step
    // makes it 2100 and removes it.
    EXPECT_EQ(chat.GetNotify().size(), 3u);
    chat.onIdel(0.1f);
    EXPECT_EQ(chat.GetNotify().size(), 2u);

    // The queue holds at most eleven; the connection's end empties it.
    for (int i = 0; i < 20; ++i) chat.AddNotify(n);
    EXPECT_EQ(chat.GetNotify().size(), 11u);
    chat.ClearNotify();
    EXPECT_TRUE(chat.GetNotify().empty());
}
