/*
 * Pins the exact results of the URL helpers, of the key cut from a call string and of the bounds
 * of QRandom, mostly through tables of input and expected output.
 */
#include "app/QRandom.h"
#include "app/Utility.h"

#include <gtest/gtest.h>

TEST(Utility, UrlEncodeAndDecode)
{
    struct Case
    {
        const char* in;
        const char* encoded;
    };
    const Case encodes[] = {
        {"a b", "a%20b"},
        {"\xC3\xA9", "%C3%A9"},
        {"a+b=c&d%", "a+b=c&d%"},
        {"", ""},
    };
    for (const Case& c : encodes) EXPECT_EQ(vrm::UrlEncode(c.in), c.encoded) << c.in;

    // The struct is reused the other way round: "in" is the encoded text and "encoded" holds the
    // expected decoded one.
    const Case decodes[] = {
        {"%41", "%41"}, // a letter needs no encoding: left as it is
        {"%20", " "},           {"%zz", "%zz"},   {"a+b", "a b"},
        {"%C3%A9", "\xC3\xA9"}, {"100%", "100%"}, {"%4", "%4"},
    };
    for (const Case& c : decodes) EXPECT_EQ(vrm::UrlDecode(c.in), c.encoded) << c.in;
}

TEST(Utility, GetSubIsTheTipsKeyOfACall)
{
    struct Case
    {
        const char* call;
        const char* key;
    };
    // The key is the text before the first colon; without a colon the last character is dropped,
    // so "abc" gives "ab".
    const Case cases[] = {
        {"Mod_Divine::getSingleton().ChangeCards(m_arr)", "Mod_Divine"},
        {"Mod_War::getSingleton().Sweep(id)", "Mod_War"},
        {"abc", "ab"},
        {":", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(_GetSub(c.call), c.key) << c.call;
}

TEST(QRandom, StaysInRangeAndRefusesNoRange)
{
    QRandom& r = QRandom::getSingleton();
    // A fixed seed makes the 200 draws repeatable.
    QRandom::Seed(7);
    for (int i = 0; i < 200; ++i)
    {
        EXPECT_EQ(r.Random(1), 0);
        int v = r.Random(6);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 6);
    }
    EXPECT_EQ(r.Random(0), 0);
    EXPECT_EQ(r.Random(-3), 0);
}
