// The seven-day login reward table: what the reward of each day (0 to 6) holds. The server grants
// the same amounts.
#pragma once

namespace rules
{

struct LoginAward
{
    int coins = 0;
    int honour = 0;
    int ingots = 0;
};

constexpr int kLoginDays = 7;

// The award of day 0-6; any other day holds nothing.
inline LoginAward loginAward(int day)
{
    static constexpr LoginAward table[kLoginDays] = {
        {50000, 5000, 20},  {100000, 10000, 30}, {150000, 15000, 0},  {200000, 20000, 0},
        {250000, 25000, 0}, {300000, 30000, 0},  {400000, 40000, 50},
    };
    return day >= 0 && day < kLoginDays ? table[day] : LoginAward{};
}

} // namespace rules
