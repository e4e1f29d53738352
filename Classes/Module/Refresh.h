// The refresh message 1/12, which several modules share: byte 5 names what changed. It travels the
// whole dispatch chain; the daily reset (kind 4) is answered 0 by every module so that all see it.
#pragma once

#include <cstdint>

constexpr uint8_t kMsgRefresh = 12; // 1/12
constexpr int kMsgRefreshLen = 6;

enum RefreshKind : uint8_t
{
    kRefreshBagSorted = 0,
    kRefreshBagAndMasks = 1,
    kRefreshMasks = 2,
    kRefreshArena = 3,
    kRefreshDaily = 4,
    kRefreshMeal10 = 5,
    kRefreshMeal20 = 6,
    kRefreshMeal21 = 7,
    kRefreshMeal22 = 8,
    kRefreshFriends = 9,
    kRefreshNoPlayer = 10,
    kRefreshMail = 12,
    kRefreshWave = 13,
};
