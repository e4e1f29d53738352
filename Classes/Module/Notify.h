// Notification codes broadcast through NetListenerMgr::onProc(code, a, b).
#pragma once

enum NotifyCode
{
    kNotifyConnectFailed = 0,
    kNotifyConnected = 1,
    kNotifyInGame = 2,         // player data complete
    kNotifyConnectionLost = 3, // a: 0, or the server's logout reason
    kNotifyRegisterResult = 4,
    kNotifyLoginResult = 5,
    kNotifyNoRole = 6,
    kNotifyCreateRoleResult = 7,
    kNotifyBagChanged = 9,
    kNotifyBagAndMasksChanged = 10,
    kNotifyTroopsChanged = 11,
    kNotifyCurrencyChanged = 12,
    kNotifyMasksChanged = 14,
    kNotifyFormationChanged = 15, // a: refine outcome 1 or 2, else 0
    kNotifyGeneralUpgraded = 16,  // a: general id
    kNotifyGeneralGained = 17,    // a: general id
    kNotifyBattleMayBegin = 18,
    kNotifyBattleOver = 19, // a: the battle's kind
    kNotifyArenaChanged = 20,
    kNotifyEliteReset = 21,
    kNotifyTasksChanged = 22,
    kNotifyTreasureReset = 23,
    kNotifyDivineChanged = 24,
    kNotifyMealsChanged = 25,
    kNotifyBlissReset = 26,
    kNotifyCavalryReset = 27,
    kNotifyFriendsChanged = 28,
    kNotifyPlayerNotFound = 29,
    kNotifyChatLine = 31,    // a: channel
    kNotifyMailChanged = 32, // b: the mail read, or -1
    kNotifyWaveReset = 33,
    kNotifyWaveChanged = 34,
    kNotifyBossFight = 35, // a: result byte
    kNotifyBossRanking = 36,
    kNotifyOnlineReset = 38,
    kNotifyKfhdClaim = 39, // a: goal, b: result
    kNotifyLevelUp = 40,
    kNotifyItemCount = 41, // a: item id, b: change of count
    kNotifyTreasureMove = 42,
    kNotifyWebLogin = 43, // a: the reply's result
};
