// Numbers with a meaning that several modules and screens share: player values, currency items,
// battle kinds and the contexts that a battle or sub-screen returns to.
#pragma once

// Player values kept by Mod_User (GetValue / ChgValue).
enum PlayerValue
{
    kValueLevel = 0,
    kValueDownloadFlag = 1,
    kValueVip = 2,
    kValueGender = 3, // 1 male, 2 female; 0 while the account has no role
    kValueExp = 100,
    kValueEnergy = 101,
    kValueStamina = 102,
    kValueCoins = 103,
    kValueIngots = 104,
    kValueHonour = 105,
    kValueSpareCurrency = 106,
    kValueOneTimeBuys = 107,
    kValueDailyMarks = 108,
    kValueBossCooldown = 109,
    kValueRegenLeft = 110,
    kValueGuideStep = 111,
    kValueRecharged = 112,
};

// Items that are no bag entries: Mod_Item::AddUserItem turns them into player values.
enum CurrencyItem
{
    kItemStamina = 500001,
    kItemEnergy = 500002,
    kItemExp = 500003,
    kItemCoins = 500004,
    kItemIngots = 500005,
    kItemHonour = 500006,
};

constexpr int kStaminaEnergyCap = 150;

// The kinds a battle is started with and reported by.
enum BattleKind
{
    // against computer armies
    kBattleStage = 0, // elite stages are stage battles with ids above 999999
    kBattleBlood = 1,
    kBattleBoss = 2,
    kBattleWave = 3,
    // against another player's formation
    kBattleMaskRob = 0,
    kBattleArena = 1,
};

// What notification 19 carries as its first argument when a battle ends.
enum BattleOverKind
{
    kOverStage = 0,
    kOverElite = -1,
    kOverBlood = 1,
    kOverBoss = 2,
    kOverWave = 3,
    kOverMaskRob = 1000,
    kOverArena = 1001,
};

// The screen a battle or sub-screen returns to (vrm::UIMgr::returnContext).
enum ReturnContext
{
    kReturnNone = 0,
    kReturnSouls = 1,
    kReturnCampaign = 2,
    kReturnArena = 3,
    kReturnElite = 4,
    kReturnMasks = 5,
    kReturnBlood = 6,
    kReturnActivities = 7,
    kReturnSoulsFromArena = 8,
};

// Results every module operation shares; refusal codes are each module's own.
constexpr int kDone = 0;
constexpr int kBadArgument = -1;
