/*
 * Computes event outcomes from plain numbers: hand codes and their awards, key positions, score
 * awards, card digits, recharge tiers and goal checks. Several results are packed into decimal
 * digits, which other functions here take apart again: divineHandCode builds the code that
 * divineAwardPart splits into base and bonus, and kfhdWithCard relies on kfhdCardDigit to replace
 * one digit. Nothing is stored between calls, so the caller keeps claimed flags and progress and
 * passes them in. Input outside the handled range mostly yields zero, false or the unchanged
 * value.
 */
#include "Module/rules/EventRules.h"

#include <climits>
#include <cmath>

namespace rules
{

namespace
{
// The day's four-and-one target by the tens digit: {four of, one of}.
constexpr int kFourAndOne[5][2] = {{2, 4}, {3, 2}, {1, 3}, {4, 5}, {5, 1}};
// The three-and-two target by the ones digit: {three of, two of}.
constexpr int kThreeAndTwo[5][2] = {{3, 4}, {1, 2}, {2, 5}, {5, 4}, {4, 1}};

// Coins, green and blue crystals of the seven base patterns and the two bonuses.
constexpr int kBaseAward[7][3] = {{60000, 5, 2}, {30000, 3, 1}, {30000, 2, 0}, {20000, 1, 0},
                                  {10000, 0, 0}, {8000, 0, 0},  {5000, 0, 0}};
constexpr int kFourAndOneAward[3] = {40000, 3, 1};
constexpr int kThreeAndTwoAward[3] = {30000, 2, 1};

int pow10(int n)
{
    int p = 1;
    while (n-- > 0) p *= 10;
    return p;
}
} // namespace

int divineHandCode(const int cards[kDivineCards], int luckyTarget)
{
    int count[6] = {};
    for (int i = 0; i < kDivineCards; ++i)
    {
        if (cards[i] < 1 || cards[i] > 5) return 0;
        ++count[cards[i]];
    }
    // Counting how often each count occurs makes the pattern independent of card order: 2,2,4,2,2
    // gives times[4] = 1 and times[1] = 1, hence code 200.
    int times[6] = {}; // times[k]: how many values appear k times
    for (int v = 1; v <= 5; ++v) ++times[count[v]];

    // The triple with a pair must be tested before the plain triple, which would also match it.
    // Every complete hand fits one branch, so 0 is left to hands with an unturned card.
    int code = 0;
    if (times[5])
        code = 100;
    else if (times[4])
        code = 200;
    else if (times[1] == 5)
        code = 300;
    else if (times[3] && times[2])
        code = 400;
    else if (times[3])
        code = 500;
    else if (times[2] == 2)
        code = 600;
    else if (times[2] == 1)
        code = 700;

    // Target digits outside 1-5 match nothing. For target 11 the hand above has four 2s and one 4,
    // so it returns 210. No hand can meet both targets, as their counts differ.
    int t = luckyTarget / 10, u = luckyTarget % 10;
    if (t >= 1 && t <= 5 && count[kFourAndOne[t - 1][0]] == 4 && count[kFourAndOne[t - 1][1]] == 1)
        return code + 10;
    if (u >= 1 && u <= 5 && count[kThreeAndTwo[u - 1][0]] == 3 && count[kThreeAndTwo[u - 1][1]] == 2)
        return code + 1;
    return code;
}

void divineAwardPart(int code, bool bonus, int counts[3])
{
    const int* award = nullptr;
    if (!bonus)
    {
        int pattern = code / 100;
        if (pattern >= 1 && pattern <= 7) award = kBaseAward[pattern - 1];
    }
    else if (code % 100 >= 10)
        award = kFourAndOneAward;
    else if (code % 100 > 0)
        award = kThreeAndTwoAward;
    // Code 0, or a code without bonus digits, leaves award null and writes three zeros.
    for (int i = 0; i < 3; ++i) counts[i] = award ? award[i] : 0;
}

int cavalryKeyPos(int level, int chanceDraw, int difficultyDraw, int kindDraw)
{
    int chance = level <= 20 ? 30 : level <= 30 ? 50 : level <= 40 ? 80 : 100;
    if (chanceDraw >= chance) return 0;
    // Difficulty 3 takes 15 of 100 draws, 2 takes 30 and 1 takes 55. At level 25, draws 49, 10 and
    // 90 pass the 50 chance and give kind 3, difficulty 3: position 33.
    int difficulty = difficultyDraw < 15 ? 3 : difficultyDraw > 44 ? 1 : 2;
    int kind = kindDraw < 50 ? 1 : kindDraw > 84 ? 3 : 2;
    return kind * 10 + difficulty;
}

int cavalryAward(int step, int items[3])
{
    static constexpr int kCoins[16] = {0,     1000,  2000,  3000,  5000,  5000,  10000, 15000,
                                       20000, 25000, 30000, 35000, 40000, 45000, 50000, 80000};
    items[0] = items[1] = items[2] = 0;
    if (step < 1 || step > 15) return 0;
    // Steps 10-11 give the first item, 12-13 the second and 14-15 the third, so the range check
    // above also keeps this index within 0-2.
    if (step >= 10) items[(step - 10) / 2] = 1;
    return kCoins[step];
}

int taskHighestAward(const int thresholds[8], int score)
{
    int best = -1;
    // The loop runs to the end, so the last threshold reached decides, even if an earlier one is
    // not met.
    for (int j = 0; j < 8; ++j)
        if (score >= thresholds[j]) best = j;
    return best;
}

int kfhdCardDigit(int cards, int card)
{
    if (card < 0 || card >= kKfhdCards || cards < 0) return 0;
    // Card 0 is the leftmost of seven digits: in 1234567, card 2 is 1234567 / 10000 % 10 = 3. The
    // remainder also drops the claimed digit above the cards.
    return cards / pow10(kKfhdCards - 1 - card) % 10;
}

int kfhdWithCard(int cards, int card, int value)
{
    if (card < 0 || card >= kKfhdCards || value < 0 || value > 9) return cards;
    // Adding the difference at the card's place changes that digit alone, with no carry: setting
    // card 2 of 1234567 to 9 adds 6 x 10000.
    return cards + (value - kfhdCardDigit(cards, card)) * pow10(kKfhdCards - 1 - card);
}

int kfhdClaimTiers(const std::vector<int>& cznum, const std::vector<int>& flnum, int claimed, int recharge,
                   int& bonus)
{
    bonus = 0;
    if (claimed < 0) claimed = 0;
    while (std::size_t(claimed) < cznum.size() && recharge >= cznum[std::size_t(claimed)])
    {
        // A tier with no bonus entry still counts as claimed; it just adds nothing.
        if (std::size_t(claimed) < flnum.size() && flnum[std::size_t(claimed)] > 0)
            bonus += flnum[std::size_t(claimed)];
        ++claimed;
    }
    return claimed;
}

int blissAward(int blessingsToday, int level, bool streak)
{
    // The division is on integers, so the factor rises in steps: 0.8 for 0-3 blessings today, 1.8
    // for 4-8.
    double a = double((blessingsToday + 1) / 5) + 0.8;
    double b = double(powf(float(level), 0.5f)) * 0.2 + 0.25;
    double award = a * 12500.0 * b * (streak ? 2.0 : 1.0);
    // Written as a negation so that the NaN from a negative level's root also returns 0.
    if (!(award > 0)) return 0;
    return award >= double(INT_MAX) ? INT_MAX : int(award);
}

bool kfhdReachable(int goal, const KfhdFacts& f)
{
    if (goal < 0 || goal >= kKfhdGoals) return false;
    // Goals 0 and 1 do not use this array; tierReached and cardsClaimed carry their claim state.
    if (goal > 1 && f.claimed[goal]) return false;
    switch (goal)
    {
    case 0:
        return f.tierReached;
    case 1:
        return !f.cardsClaimed && f.lastCardTurned;
    case 2:
        return f.soulLevel0 >= kKfhdSoulGoal;
    case 3:
        return f.holdsRanking;
    case 4:
        return f.elitePassed;
    case 5:
        return f.masks >= kKfhdMaskGoal;
    case 6:
        return f.lowestTier >= kKfhdEquTierGoal;
    case 8:
        return f.lowestMorale >= kKfhdMoraleGoal;
    case 9:
        return f.waveFlag;
    case 10:
        // The last goal needs these goals claimed, not merely reached; goal 3 is not required.
        for (int g : {2, 4, 5, 6, 8, 9})
            if (!f.claimed[g]) return false;
        return f.lowestTroopSkill >= kKfhdTroopSkillGoal;
    default:
        return false;
    }
}

bool kfhd2Reachable(int goal, const int (&values)[kKfhd2Goals], int masks)
{
    if (goal < 0 || goal >= kKfhd2Goals || kfhd2Claimed(values[goal])) return false;
    int progress = values[goal] % kKfhd2Claimed;
    switch (goal)
    {
    case 0:
        return progress >= 2;
    case 1:
        return progress >= 40;
    case 2:
        return progress >= 30;
    case 3:
        return masks >= kKfhd2MaskGoal;
    case 4:
        return progress >= 35;
    case 5:
        for (int g = 0; g < 5; ++g)
            if (!kfhd2Claimed(values[g])) return false;
        return true;
    default:
        return false;
    }
}

} // namespace rules
