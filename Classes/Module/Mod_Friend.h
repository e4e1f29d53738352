// The player's friend list, fetched from the server the first time a screen asks for it, and
// friend requests sent by name.
#pragma once

#include "Module/Module.h"
#include "Module/Refresh.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quorin
{
class MsgReader;
}

// Refusal codes of Mod_Friend::AddUserFriend (tips key "Mod_Friend" + code).
enum FriendResult
{
    kFriendListFull = 11,
    kFriendAlreadyListed = 12,
};

class Mod_Friend : public Module
{
public:
    struct UserFriend
    {
        int64_t id = 0;
        std::string name;
        int level = 0;
        int number = 0; // the figure the list shows beside the level
        bool online = false;
    };

    static constexpr int kMaxFriends = 50;
    static constexpr size_t kMaxName = 23; // bytes that fit the name field

    static constexpr uint8_t kMsgFriend = 28;      // 1/28, 43 bytes
    static constexpr uint8_t kMsgFriendAdded = 29; // 1/29, 43 bytes
    static constexpr uint8_t kReqList = 35;        // 2/35, 6 bytes
    static constexpr uint8_t kReqAdd = 36;         // 2/36, 29 bytes
    static constexpr int kLenFriend = 43;
    static constexpr int kLenList = 6;
    static constexpr int kLenAdd = 29;

    static Mod_Friend& getSingleton();

    int OnUserProcMessage(void* peer, void* msg, int len) override;

    const std::vector<UserFriend>& GetUserFriend(bool fetch);
    int AddUserFriend(const char* name);
    int DelUserFriend(long long id);

private:
    Mod_Friend() = default;
    int onFriend(quorin::MsgReader& r, bool added);

    std::vector<UserFriend> m_friends;
    bool m_fetched = false;
};
