/*
 * Keeps a local copy of the friend list, filled one message at a time and handed to screens by
 * reference. Records arrive through OnUserProcMessage and onFriend, which overwrite or append
 * them, and listeners hear of changes through NetListenerMgr. GetUserFriend may ask the server for
 * the list; the answer turns up later in the same vector. A refresh message clears m_fetched so
 * that a later fetch can ask again.
 */
#include "Module/Mod_Friend.h"

#include "Module/GameIds.h"
#include "Module/NetListenerMgr.h"
#include "Module/Notify.h"
#include "Module/Request.h"
#include "quorin/net/Message.h"

#include <algorithm>
#include <cstring>

Mod_Friend& Mod_Friend::getSingleton()
{
    static Mod_Friend friends;
    return friends;
}

int Mod_Friend::OnUserProcMessage(void*, void* msg, int len)
{
    quorin::MsgReader r(msg, len);
    if (r.category() != quorin::kServerMessage) return 0;
    switch (r.id())
    {
    case kMsgFriend:
        return onFriend(r, false);
    case kMsgFriendAdded:
        return onFriend(r, true);
    case kMsgRefresh:
    {
        // The kind byte sits at offset 5, so the message needs 6 bytes before it can be read.
        if (!r.atLeast(6)) return 0;
        int kind = r.u8();
        if (kind == kRefreshFriends)
        {
            NetListenerMgr::getSingleton().onProc(kNotifyFriendsChanged, 0, 0);
            m_fetched = false;
            return 1;
        }
        if (kind == kRefreshNoPlayer)
        {
            NetListenerMgr::getSingleton().onProc(kNotifyPlayerNotFound, 0, 0);
            return 1;
        }
        return 0;
    }
    default:
        return 0;
    }
}

// 1/28 and 1/29: int64 id at 5, name at 13, level at 37, int32 number at 38, online at 42.
int Mod_Friend::onFriend(quorin::MsgReader& r, bool added)
{
    if (!r.atLeast(kLenFriend)) return 1;
    UserFriend f;
    f.id = r.i64();
    f.name = r.name();
    f.level = r.u8();
    f.number = r.i32();
    f.online = r.u8() == 1;
    auto it =
        std::find_if(m_friends.begin(), m_friends.end(), [&](const UserFriend& g) { return g.id == f.id; });
    // Matching by id keeps one entry per friend, so a list that is sent again overwrites records
    // in place instead of doubling them.
    if (it != m_friends.end())
        *it = f;
    else
        m_friends.push_back(f);
    // Plain list records are stored silently; only the added form is announced.
    if (added) NetListenerMgr::getSingleton().onProc(kNotifyFriendsChanged, 0, 0);
    return 1;
}

const std::vector<Mod_Friend::UserFriend>& Mod_Friend::GetUserFriend(bool fetch)
{
    if (!m_fetched && fetch) Request(kReqList, kLenList).send();
    m_fetched = true;
    return m_friends;
}

int Mod_Friend::AddUserFriend(const char* name)
{
    // An empty name, or one longer than the name field, names no player.
    if (!name || !*name || std::strlen(name) > kMaxName)
    {
        NetListenerMgr::getSingleton().onProc(kNotifyPlayerNotFound, 0, 0);
        return kDone;
    }
    // The size is tested before the names, so with 50 friends even a name already listed is
    // answered with kFriendListFull.
    if (int(m_friends.size()) >= kMaxFriends) return kFriendListFull;
    for (const UserFriend& f : m_friends)
        if (f.name == name) return kFriendAlreadyListed;
    Request(kReqAdd, kLenAdd).name(name).send();
    return kDone;
}

int Mod_Friend::DelUserFriend(long long id)
{
    auto it =
        std::find_if(m_friends.begin(), m_friends.end(), [id](const UserFriend& f) { return f.id == id; });
    if (it == m_friends.end()) return kBadArgument;
    m_friends.erase(it);
    return kDone;
}
