/*
 * Feeds UTF-8 text into a TextField and checks what it keeps and what it shows. Committed text is
 * limited and deleted by whole characters, while a composition from the input method is shown
 * after it and stays outside text() until insert commits.
 */
#include "engine/textinput.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using engine::TextField;

TEST(TextField, TheLimitCountsCharactersAndNeverSplitsOne)
{
    struct Case
    {
        const char* what;
        int max;
        std::vector<std::string> typed;
        std::string expected;
    };
    // A maximum of 0 means no limit. In the second row the first commit leaves room for one of the
    // next four characters. In the broken-bytes row the cut sequence, the control characters and
    // the stray byte go, and a, b and 中 remain.
    const Case cases[] = {
        {"Chinese characters count one each, not three", 4, {"三国演义"}, "三国演义"},
        {"a commit longer than the room is cut at a character", 3, {"诸葛", "亮字孔明"}, "诸葛亮"},
        {"mixed widths", 5, {"a", "关羽", "bc", "d"}, "a关羽bc"},
        {"four-byte characters", 2, {"😀😀😀"}, "😀😀"},
        {"full: nothing more goes in", 2, {"张飞", "x"}, "张飞"},
        {"broken bytes and control characters are dropped", 0, {"a\xE4\xB8", "\n\tb\x7F", "\xFF中"}, "ab中"},
        {"no limit", 0, {"一二三四五六七八九十"}, "一二三四五六七八九十"},
    };
    for (const Case& c : cases)
    {
        TextField f;
        f.setMaxChars(c.max);
        for (const std::string& t : c.typed) f.insert(t);
        EXPECT_EQ(f.text(), c.expected) << c.what;
        if (c.max > 0)
        {
            EXPECT_LE(f.length(), c.max) << c.what;
        }
    }
}

TEST(TextField, BackspaceTakesAWholeCharacter)
{
    TextField f;
    // One, three and four bytes long: the text shrinks from 8 bytes to 4, to 1, to none.
    f.setText("a张😀");
    ASSERT_TRUE(f.backspace());
    EXPECT_EQ(f.text(), "a张");
    ASSERT_TRUE(f.backspace());
    EXPECT_EQ(f.text(), "a");
    ASSERT_TRUE(f.backspace());
    EXPECT_FALSE(f.backspace());
    EXPECT_EQ(f.text(), "");
}

TEST(TextField, TheCompositionShowsUntilCommittedAndTheLimitAppliesOnCommit)
{
    TextField f;
    f.setMaxChars(3);
    f.insert("刘");
    f.compose("bei", 3);
    EXPECT_EQ(f.shown(), "刘bei");
    EXPECT_EQ(f.text(), "刘");
    EXPECT_FALSE(f.backspace()) << "the input method edits its own composition";
    f.compose("备", 1);
    EXPECT_EQ(f.shown(), "刘备");
    // 刘 fills one of three places, so two of the three committed characters fit.
    f.insert("备玄德"); // the commit ends the composition
    EXPECT_EQ(f.composition(), "");
    EXPECT_EQ(f.text(), "刘备玄");
    // The field is full, yet composing still works; the cursor, asked for at 99, is held to the
    // composition's length.
    f.compose("x", 99);
    EXPECT_EQ(f.compositionCursor(), 1);
}

TEST(TextField, APasswordIsMaskedPerCharacterButReadsClear)
{
    TextField f;
    f.setPassword(true);
    f.setText("密码ab");
    EXPECT_EQ(f.text(), "密码ab");
    EXPECT_EQ(f.shown(), "●●●●");
}

TEST(TextField, SetTextIsCutToTheLimit)
{
    TextField f;
    f.setMaxChars(2);
    f.setText("曹操孟德");
    EXPECT_EQ(f.text(), "曹操");
}
