// The role-name tables: their sizes, the draws at the edges of the surname range, and the repeated
// given names that weight the draw.
#include "login/CreateRoleUI.h"
#include "login/RoleNames.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace
{
// Counts how often each name occurs, then how many names share each count. Names seen once are
// left out, so {2: 3} reads as three names that occur twice.
std::map<int, int> repeats(std::span<const char* const> names)
{
    std::map<std::string, int> count;
    for (const char* n : names) ++count[n];
    std::map<int, int> byTimes; // times seen -> how many names
    for (auto& [name, times] : count)
        if (times > 1) ++byTimes[times];
    return byTimes;
}
} // namespace

TEST(RoleNames, TablesHoldTheirEntries)
{
    EXPECT_EQ(rolenames::singleSurnames().size(), 444u);
    EXPECT_EQ(rolenames::compoundSurnames().size(), 60u);
    EXPECT_EQ(rolenames::maleGivenNames().size(), 1200u);
    EXPECT_EQ(rolenames::femaleGivenNames().size(), 1379u);
    EXPECT_STREQ(rolenames::maleGivenNames().front(), "安邦");
    EXPECT_STREQ(rolenames::maleGivenNames().back(), "泽语");
    EXPECT_STREQ(rolenames::femaleGivenNames().front(), "梦琪");
    EXPECT_STREQ(rolenames::femaleGivenNames().back(), "觅云");
    // Six bytes are two Chinese characters in UTF-8.
    for (const char* n : rolenames::maleGivenNames()) EXPECT_EQ(std::string(n).size(), 6u) << n;
    for (const char* n : rolenames::femaleGivenNames()) EXPECT_EQ(std::string(n).size(), 6u) << n;
}

TEST(RoleNames, DrawsAtTheEdgesOfTheSurnames)
{
    struct Case
    {
        // One number covers both surname tables: 0 to 443 fall in the 444 single ones, 444 to 503
        // in the 60 compound ones. Anything outside gives an empty surname.
        int draw;
        const char* surname;
    } cases[] = {{0, "赵"}, {443, "福"}, {444, "万俟"}, {503, "第五"}, {504, ""}, {-1, ""}};
    for (const Case& c : cases) EXPECT_EQ(CreateRoleUI::surname(c.draw), c.surname) << c.draw;
}

TEST(RoleNames, RepeatedNamesWeightTheDraw)
{
    EXPECT_EQ(repeats(rolenames::singleSurnames()), (std::map<int, int>{{2, 3}}));
    EXPECT_EQ(repeats(rolenames::maleGivenNames()), (std::map<int, int>{{2, 3}}));
    // The repeats take up 112 + 2 * 8 = 128 extra places, so the 1379 entries hold 1251 different
    // names. Removing repeats would change the odds of a draw.
    EXPECT_EQ(repeats(rolenames::femaleGivenNames()), (std::map<int, int>{{2, 112}, {3, 8}}));
}
