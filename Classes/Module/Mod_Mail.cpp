/*
 * Keeps a local copy of the mailbox and applies the player's actions to it at once, telling the
 * server without waiting for an answer. OnGetData marks the copy stale; the next GetUserMail()
 * without arguments empties it and asks for the list, and the mails then arrive one message each
 * through onMail, so that first call returns an empty list. Run counts the expiry times down.
 * Listeners learn of changes through changed().
 */
#include "Module/Mod_Mail.h"

#include "Module/GameIds.h"
#include "Module/Mod_Item.h"
#include "Module/NetListenerMgr.h"
#include "Module/Notify.h"
#include "Module/Request.h"
#include "quorin/net/Message.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace
{
constexpr int64_t kTimeBase = 1000000000; // the server sends times less this
}

Mod_Mail& Mod_Mail::getSingleton()
{
    static Mod_Mail mail;
    return mail;
}

int Mod_Mail::OnUserProcMessage(void*, void* msg, int len)
{
    quorin::MsgReader r(msg, len);
    if (r.category() != quorin::kServerMessage) return 0;
    if (r.id() == kMsgMail) return onMail(r);
    if (r.id() == kMsgRefresh)
    {
        // The length is tested before u8() reads the kind; a refresh of another kind returns 0,
        // which leaves it to the other modules.
        if (!r.atLeast(kMsgRefreshLen) || r.u8() != kRefreshMail) return 0;
        changed(-1);
        return 1;
    }
    return 0;
}

void Mod_Mail::OnGetData(int)
{
    m_fetched = false;
}

// 1/31: int64 id at 5, type at 13, int32 item id at 14, int32 count at 18, int32 time at 22,
// int32 seconds left at 26, last-of-batch at 30, read at 31, text from 32.
int Mod_Mail::onMail(quorin::MsgReader& r)
{
    if (!r.atLeast(kLenMailHead + 1)) return 1;
    UserMail m;
    m.id = r.i64();
    m.type = r.u8();
    m.itemId = r.i32();
    m.itemCount = r.i32();
    m.time = int64_t(r.i32()) + kTimeBase;
    // Widened before multiplying: 30 days are 2592000 s, and 2592000000 ms would overflow an
    // int32.
    m.timeLeft = int64_t(r.i32()) * 1000;
    bool last = r.u8() == 1;
    m.read = r.u8() == 1 ? 1 : 0;
    m.text = std::string(quorin::cutUtf8(r.rest(), kMaxText));
    m_mails.push_back(std::move(m));
    if (last) changed(-1);
    return 1;
}

// The pointer is valid only until m_mails grows or loses an element.
Mod_Mail::UserMail* Mod_Mail::find(int64_t id)
{
    for (UserMail& m : m_mails)
        if (m.id == id) return &m;
    return nullptr;
}

void Mod_Mail::send(int64_t id, MailOperation op)
{
    Request(kReqMail, kLenReq).i64(id).u8(uint8_t(op)).send();
}

// b is the id of the one mail that was read, or -1 when the list as a whole changed.
void Mod_Mail::changed(long long b)
{
    NetListenerMgr::getSingleton().onProc(kNotifyMailChanged, 0, b);
}

const std::vector<Mod_Mail::UserMail>& Mod_Mail::GetUserMail()
{
    if (!m_fetched)
    {
        // onMail appends without looking for duplicates, so the old mails must go before the new
        // list comes in.
        m_mails.clear();
        send(0, kOpList);
        m_fetched = true;
    }
    return m_mails;
}

std::vector<Mod_Mail::UserMail> Mod_Mail::GetUserMail(MAIL_TYPE kind) const
{
    std::vector<UserMail> out;
    for (const UserMail& m : m_mails)
    {
        bool take =
            kind == kAllMails || (kind == kReports && m.type <= 0) || (kind == kSystemMails && m.type > 0);
        if (take) out.push_back(m);
    }
    return out;
}

int Mod_Mail::ReadMail(long long id)
{
    UserMail* m = find(id);
    if (!m) return kBadArgument;
    m->read = 1;
    send(id, kOpRead);
    changed(id);
    return kDone;
}

int Mod_Mail::GetItem(long long id)
{
    UserMail* m = find(id);
    if (!m) return kBadArgument;
    if (m->itemId == 0) return kMailNoItem;
    // Every refusal comes before the request and the erase, so a mail whose item does not fit
    // stays in the mailbox.
    if (!Mod_Item::getSingleton().AddUserItem(m->itemId, m->itemCount, kStaminaEnergyCap))
        return kMailBagFull;
    send(id, kOpTakeItem);
    m_mails.erase(m_mails.begin() + (m - m_mails.data()));
    return kDone;
}

int Mod_Mail::DelMail(long long id)
{
    UserMail* m = find(id);
    if (!m) return kBadArgument;
    send(id, kOpDelete);
    m_mails.erase(m_mails.begin() + (m - m_mails.data()));
    changed(-1);
    return kDone;
}

int Mod_Mail::DelALLMail()
{
    // The ids are copied first because DelMail erases from m_mails, which would break a loop
    // running over it.
    std::vector<int64_t> ids;
    for (const UserMail& m : m_mails) ids.push_back(m.id);
    for (int64_t id : ids) DelMail(id);
    changed(-1);
    return kDone;
}

void Mod_Mail::Run(float dt)
{
    int64_t step = int64_t(double(dt) * 1000.0);
    bool deleted = false;
    for (auto it = m_mails.begin(); it != m_mails.end();)
    {
        it->timeLeft -= step;
        if (it->timeLeft <= 0)
        {
            send(it->id, kOpDelete);
            it = m_mails.erase(it);
            deleted = true;
        }
        else
            ++it;
    }
    // Told once after the loop, so that no listener runs while the iterator is in use.
    if (deleted) changed(-1);
}

// --- texts ---

std::string Mod_Mail::UserMail::GetTimeStr() const
{
    std::time_t t = std::time_t(time);
    std::tm local{};
    localtime_r(&t, &local);
    char buf[32];
    // tm_mon counts from 0, hence the + 1; nothing is padded, so 5 March 09:07 gives "3:5 9:7".
    std::snprintf(buf, sizeof buf, "%d:%d %d:%d", local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min);
    return buf;
}

std::string Mod_Mail::UserMail::GetSamllTypeName() const
{
    switch (type)
    {
    case 0:
        return "竞技场";
    case 1:
        return "面具";
    case 2:
        return "赠送";
    case 3:
        return "补偿";
    default:
        return {};
    }
}

std::string Mod_Mail::UserMail::GetBigTypeName() const
{
    return type > 0 ? "系统" : "战报";
}

std::string Mod_Mail::UserMail::GetItemName() const
{
    const Mod_Item::Item* item = Mod_Item::getSingleton().GetItemPtr(itemId);
    return itemId != 0 && item ? item->name : std::string();
}

std::string Mod_Mail::UserMail::GetResName() const
{
    const Mod_Item::Item* item = Mod_Item::getSingleton().GetItemPtr(itemId);
    if (itemId == 0 || !item) return "ui_mail_mail.png";
    return "ui_item_" + item->icon + ".png";
}
