// The daily meals: a noon meal (0) and an evening meal (1), each eaten once a day for 50 stamina
// while the server holds its window open. Which meals were eaten lives in player value 108.
#pragma once

#include "Module/Module.h"
#include "Module/Refresh.h"

#include <cstdint>

// Refusal codes of Mod_Cook::GetCook (tips key "Mod_Cook" + code).
enum CookResult
{
    kCookNotOpen = 11,
    kCookEaten = 12,
};

class Mod_Cook : public Module
{
public:
    enum MealWindow
    {
        kMealNotOpen = 0,
        kMealOpen = 1,
        kMealOver = 2,
    };

    static constexpr int kMealStamina = 50;
    static constexpr int kMealCap = 1000000; // meals are not held at the usual stamina cap

    static constexpr uint8_t kMsgCook = 22; // 1/22, 6 bytes
    static constexpr uint8_t kReqCook = 29; // 2/29, 8 bytes
    static constexpr int kLenCook = 6;
    static constexpr int kLenReq = 8;

    static Mod_Cook& getSingleton();

    int OnUserProcMessage(void* peer, void* msg, int len) override;

    int IsOpen(int meal) const;
    bool IsGet(int meal) const;
    int GetCook(int meal);

    // Two digits: tens the noon meal, units the evening meal, each a MealWindow.
    int GetState() const { return m_state; }

private:
    Mod_Cook() = default;
    int m_state = 0;
};
