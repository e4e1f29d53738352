/*
 * Checks the mailbox of Mod_Mail, from the download of the list through reading, taking items and
 * deleting to expiry and the texts shown. The first GetUserMail call sends the request for the
 * list, and mail() then plays the server by feeding in one message per mail. Outbox and Heard are
 * created after that set-up in most tests, so they record only what the step under test sends and
 * announces.
 */
#include "Module/Mod_Item.h"
#include "Module/Mod_Mail.h"
#include "Module/Mod_User.h"
#include "Module/Notify.h"
#include "common/TempDir.h"
#include "module/WireKit.h"

#include <gtest/gtest.h>

namespace
{
// One place holds 10 pieces of item 201001, its overlay value. bagPlaces goes into param7 of the
// vip table and limits how many stacks fit in the bag.
void setUp(TempDir& dir, int bagPlaces)
{
    dir.write("item.csv", "id,name,icon,color,type,overlay\n201001,玄铁,xt,1,2,10\n");
    dir.write("vip.csv",
              "vip,value,param1,param2,param3,param4,param5,param6,param7,param8\n0,0,0,0,0,0,0,0," +
                  std::to_string(bagPlaces) + ",20\n");
    Mod_User::getSingleton().Init();
    Mod_Item::getSingleton().Init();
}

// 1/31: int64 id at 5, type at 13, item id at 14, count at 18, time at 22, seconds left at 26,
// last-of-batch at 30, read at 31, text from 32.
int mail(uint64_t id, int type, int item, int count, uint32_t secondsLeft, int last = 0,
         const std::string& text = "捷报")
{
    // The text starts at 32 and is followed by one zero byte, hence 33 plus its length in bytes.
    Wire w(31, 33 + int(text.size()));
    w.u64(5, id).u8(13, uint8_t(type)).u32(14, uint32_t(item)).u32(18, uint32_t(count)).u32(22, 700000000);
    w.u32(26, secondsLeft).u8(30, uint8_t(last)).u8(31, 0).str(32, text);
    return Mod_Mail::getSingleton().OnUserProcMessage(nullptr, w.data(), w.size());
}

// 2/43: int64 mail id at 5, operation at 13.
std::vector<uint8_t> request(uint64_t id, int op)
{
    std::vector<uint8_t> r = {0, 14, 0, 2, 43};
    for (int i = 0; i < 8; ++i) r.push_back(uint8_t(id >> (8 * i)));
    r.push_back(uint8_t(op));
    return r;
}
} // namespace

TEST(Mail, TheListIsFetchedOncePerDownload)
{
    Mod_Mail& m = Mod_Mail::getSingleton();
    Outbox out;
    Heard heard;
    m.GetUserMail();
    m.GetUserMail();
    ASSERT_EQ(out.sent.size(), 1u);
    EXPECT_EQ(out.sent[0], request(0, 0));

    EXPECT_EQ(mail(1, 0, 0, 0, 60), 1);
    EXPECT_EQ(mail(2, 2, 201001, 3, 60), 1);
    EXPECT_EQ(heard.count(kNotifyMailChanged), 0);
    // Notices wait for the mail flagged as last, so a long batch is announced once, with -1 in
    // place of a mail id.
    EXPECT_EQ(mail(3, 3, 0, 0, 60, 1), 1); // the batch's last
    ASSERT_EQ(heard.count(kNotifyMailChanged), 1);
    EXPECT_EQ(heard.calls.back().b, -1);

    const auto& list = m.GetUserMail();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1].itemId, 201001);
    EXPECT_EQ(list[1].itemCount, 3);
    // The message counts from a mark 1000000000 seconds later than the Unix epoch, so 700000000 is
    // stored as 1700000000. The time left is turned from seconds into milliseconds.
    EXPECT_EQ(list[1].time, 1700000000);
    EXPECT_EQ(list[1].timeLeft, 60000);
    EXPECT_EQ(list[1].text, "捷报");
    EXPECT_EQ(m.GetUserMail(Mod_Mail::kReports).size(), 1u);
    EXPECT_EQ(m.GetUserMail(Mod_Mail::kSystemMails).size(), 2u);
    EXPECT_EQ(m.GetUserMail(Mod_Mail::kAllMails).size(), 3u);

    // After this call the next GetUserMail sends a fresh request, and the list is empty until new
    // mails arrive.
    m.OnGetData(0);
    m.GetUserMail();
    EXPECT_EQ(out.sent.size(), 2u);
    EXPECT_TRUE(m.GetUserMail().empty());

    Wire refresh(12, 6);
    refresh.u8(5, 12);
    EXPECT_EQ(m.OnUserProcMessage(nullptr, refresh.data(), refresh.size()), 1);
    refresh.u8(5, 4);
    EXPECT_EQ(m.OnUserProcMessage(nullptr, refresh.data(), refresh.size()), 0);
}

TEST(Mail, ReadingTakingAndDeleting)
{
    TempDir dir;
    setUp(dir, 1);
    Mod_Mail& m = Mod_Mail::getSingleton();
    m.GetUserMail();
    const uint64_t big = 0x1234567890ull; // beyond 32 bits
    mail(big, 2, 201001, 20, 60);         // needs two bag places
    mail(5, 0, 0, 0, 60);
    Outbox out;
    Heard heard;

    EXPECT_EQ(m.ReadMail(77), -1);
    EXPECT_EQ(m.GetItem(77), -1);
    EXPECT_EQ(m.DelMail(77), -1);
    // 11 means the mail holds no item. 12 means there is no room: 20 pieces at 10 a place need two
    // places and the bag has one. Neither refusal sends a request or removes the mail.
    EXPECT_EQ(m.GetItem(5), 11);
    EXPECT_EQ(m.GetItem(big), 12);
    EXPECT_TRUE(out.sent.empty());
    EXPECT_EQ(m.GetUserMail().size(), 2u);

    EXPECT_EQ(m.ReadMail(5), 0);
    EXPECT_EQ(out.sent.back(), request(5, 3));
    EXPECT_EQ(m.GetUserMail()[1].read, 1);
    EXPECT_EQ(heard.calls.back().b, 5);

    // The confirmation deletes the mail the screen chose, all 64 bits of it.
    m.m_nChoice = int64_t(big);
    EXPECT_EQ(m.DelMail(), 0);
    EXPECT_EQ(out.sent.back(), request(big, 2));
    ASSERT_EQ(m.GetUserMail().size(), 1u);
}

TEST(Mail, TakingTheItemRemovesTheMailQuietly)
{
    TempDir dir;
    setUp(dir, 5);
    Mod_Mail& m = Mod_Mail::getSingleton();
    m.GetUserMail();
    mail(9, 2, 201001, 20, 60);
    Outbox out;
    Heard heard;
    EXPECT_EQ(m.GetItem(9), 0);
    EXPECT_EQ(out.sent.back(), request(9, 1));
    EXPECT_TRUE(m.GetUserMail().empty());
    EXPECT_EQ(Mod_Item::getSingleton().GetItemNum(201001), 20);
    // Unlike a deletion, a successful take drops the mail without a mail notice.
    EXPECT_EQ(heard.count(kNotifyMailChanged), 0);
}

TEST(Mail, ExpiryCountsInSixtyFourBits)
{
    Mod_Mail& m = Mod_Mail::getSingleton();
    m.GetUserMail();
    mail(1, 0, 0, 0, 5);
    mail(2, 0, 0, 0, 30 * 24 * 3600); // thirty days: more milliseconds than 32 bits hold
    mail(3, 0, 0, 0, 0xFFFFFFFFu);    // a garbled time left reads as expired
    Outbox out;
    Heard heard;
    // Mail 3 goes at once even though no time passes, because 0xFFFFFFFF is -1 as a signed 32-bit
    // number.
    m.Run(0.0f);
    EXPECT_EQ(out.sent.size(), 1u);
    // Fifty steps of 0.1 seconds take off 5000 ms, which brings mail 1 to exactly zero, and zero
    // already counts as expired. Mail 2 starts at 2592000000 ms, above the signed 32-bit limit of
    // 2147483647.
    for (int i = 0; i < 50; ++i) m.Run(0.1f);
    ASSERT_EQ(m.GetUserMail().size(), 1u);
    EXPECT_EQ(m.GetUserMail()[0].id, 2);
    EXPECT_EQ(m.GetUserMail()[0].timeLeft, 30LL * 24 * 3600 * 1000 - 5000);
    ASSERT_EQ(out.sent.size(), 2u);
    EXPECT_EQ(out.sent[0], request(3, 2));
    EXPECT_EQ(out.sent[1], request(1, 2));
    EXPECT_EQ(heard.count(kNotifyMailChanged), 2); // once per call that deleted
}

TEST(Mail, DeletingAllSendsOnePerMailAndNotifiesOnceMore)
{
    Mod_Mail& m = Mod_Mail::getSingleton();
    m.GetUserMail();
    for (uint64_t id = 1; id <= 3; ++id) mail(id, 1, 0, 0, 60);
    Outbox out;
    Heard heard;
    EXPECT_EQ(m.DelALLMail(), 0);
    EXPECT_EQ(out.sent.size(), 3u);
    // Each of the three deletions raises its own notice, and one more follows at the end.
    EXPECT_EQ(heard.count(kNotifyMailChanged), 4);
    EXPECT_TRUE(m.GetUserMail().empty());
}

TEST(Mail, TextsOfAMail)
{
    TempDir dir;
    setUp(dir, 5);
    // Only type 0 is a battle report; the others fall under the system heading. The unknown type 9
    // has an empty small name but still gets that heading.
    struct Case
    {
        int type;
        const char* small;
        const char* big;
    } cases[] = {{0, "竞技场", "战报"},
                 {1, "面具", "系统"},
                 {2, "赠送", "系统"},
                 {3, "补偿", "系统"},
                 {9, "", "系统"}};
    for (const Case& c : cases)
    {
        Mod_Mail::UserMail mail;
        mail.type = c.type;
        EXPECT_EQ(mail.GetSamllTypeName(), c.small) << c.type;
        EXPECT_EQ(mail.GetBigTypeName(), c.big) << c.type;
    }
    Mod_Mail::UserMail withItem;
    withItem.itemId = 201001;
    EXPECT_EQ(withItem.GetResName(), "ui_item_xt.png");
    EXPECT_EQ(withItem.GetItemName(), "玄铁");
    Mod_Mail::UserMail none;
    EXPECT_EQ(none.GetResName(), "ui_mail_mail.png");
    EXPECT_EQ(none.GetItemName(), "");

    // GetTimeStr gives local time, so the zone is fixed to make the expected text the same on
    // every machine; tzset makes the C library pick up the new value.
    setenv("TZ", "UTC", 1);
    tzset();
    Mod_Mail::UserMail dated;
    dated.time = 1700000000; // 2023-11-14 22:13 UTC
    EXPECT_EQ(dated.GetTimeStr(), "11:14 22:13");
}
