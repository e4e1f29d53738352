// The game side of the player module: the record, the values, level-ups, regeneration, VIP and
// the daily gifts. The account side is in Mod_UserAccount.cpp.
#include "Module/Mod_User.h"
#include "Module/Refresh.h"

#include "Module/Mod_Chat.h"
#include "Module/Mod_Formation.h"
#include "Module/Mod_General.h"
#include "Module/Mod_Item.h"
#include "Module/Mod_Shop.h"
#include "Module/Mod_Task.h"
#include "Module/NetListenerMgr.h"
#include "Module/Notify.h"
#include "Module/Request.h"
#include "Module/rules/PlayerRules.h"
#include "quorin/net/Message.h"

#include <cmath>
#include <cstring>

namespace
{
// Server messages taken by the game side.
constexpr uint8_t kMsgUserInfo = 5; // 1/5, 141 bytes: the player record
constexpr int kUserInfoLength = 141;
constexpr uint8_t kMsgUpdUserInfo = 6; // 1/6, 10 bytes: one value
constexpr int kUpdUserInfoLength = 10;
constexpr uint8_t kMsgServerInfo = 40; // 1/40, 14 + name length
constexpr int kServerInfoLength = 14;
constexpr uint8_t kMsgIgnored = 41; // 1/41, any length: taken, nothing done
constexpr int kServerNameMax = 23;

// Requests of the game side.
constexpr uint8_t kReqRegenTick = 50; // 2/50, 6 bytes
constexpr uint8_t kReqGuideStep = 51; // 2/51, 9 bytes: 5 the step
constexpr uint8_t kReqFirstGift = 52; // 2/52, 6 bytes
constexpr uint8_t kReqVipGift = 54;   // 2/54, 6 bytes: 5 the VIP level
constexpr uint8_t kReqBuyJLorTL = 58; // 2/58, 6 bytes: 5 the kind

constexpr int kUniqueEquLevel = 26;
constexpr int kMaxVipLevel = 12;
constexpr int kVipPrivileges = 8;
constexpr int kPrivilegeBuys = 7;
constexpr int kNoCap = 100000000;

// The first-recharge gift.
using rules::kFirstGiftBook1;
using rules::kFirstGiftBook2;
using rules::kFirstGiftBookCount;
using rules::kFirstGiftCoins;
using rules::kFirstGiftMask;
using rules::kFirstGiftPlaces;

bool isBaseValue(int id)
{
    return id >= kValueLevel && id <= kValueGender;
}
bool isRecordValue(int id)
{
    return id >= kValueExp && id <= kValueRecharged;
}
bool isAddedValue(int id)
{
    return id >= kValueCoins && id <= kValueSpareCurrency;
}

void notify(int code, int a = 0, long long b = 0)
{
    NetListenerMgr::getSingleton().onProc(code, a, b);
}

Mod_Item& items()
{
    return Mod_Item::getSingleton();
}
} // namespace

Mod_User& Mod_User::getSingleton()
{
    static Mod_User user;
    return user;
}

void Mod_User::Init()
{
    load("net.csv");
    load("exp.csv");
    load("vip.csv");
    load("huoxingname.csv");
}

void Mod_User::OnLoadEnd(const char* file)
{
    std::string name = file ? file : "";
    for (int r = 1; r < rows(); ++r)
    {
        quorin::CsvRow cells = row(r);
        if (name == "net.csv")
        {
            const char* cols[4] = {"ip1", "ip2", "ip3", "ip4"};
            for (int i = 0; i < 4; ++i) m_netAddr[i] = uint8_t(cells.integer(cols[i]));
            m_netPort = cells.integer("port");
        }
        else if (name == "exp.csv")
        {
            Exp e;
            e.level = cells.integer("level");
            e.exp = cells.integer("exp");
            m_exps.push_back(e);
        }
        else if (name == "vip.csv")
        {
            Vip v;
            v.vip = cells.integer("vip");
            v.value = cells.integer("value");
            for (int k = 0; k < kVipPrivileges; ++k)
                v.param[k] = cells.integer(("param" + std::to_string(k + 1)).c_str());
            v.moneynum = cells.integer("moneynum");
            v.moralenum = cells.integer("moralenum");
            v.info = cells.text("info");
            m_vips.push_back(v);
        }
        else if (name == "huoxingname.csv")
        {
            std::string n = cells.text("name");
            if (!n.empty()) m_names.push_back({n});
        }
    }
}

int Mod_User::OnUserProcMessage(void* peer, void* msg, int len)
{
    quorin::MsgReader r(msg, len);
    if (r.category() != quorin::kServerMessage) return 0;
    switch (r.id())
    {
    case 1:
        return onLogout(r);
    case 2:
        return onReg(r);
    case 3:
        return onLogin(r);
    case 4:
        return onGetData(r);
    case kMsgUserInfo:
        return onUserInfo(r);
    case kMsgUpdUserInfo:
        return onUpdUserInfo(r);
    case kMsgRefresh:
        // The daily reset travels on to the later modules, so the answer is always 0.
        if (r.atLeast(kMsgRefreshLen) && r.u8() == kRefreshDaily)
            setValue(kValueDailyMarks,
                     int(rules::DailyMarks(GetValue(kValueDailyMarks)).afterDailyReset().packed()));
        return 0;
    case 26:
        return onReg2(r);
    case 27:
        return onCreateRole(r);
    case kMsgServerInfo:
        return onServerInfo(r);
    case kMsgIgnored:
        return 1;
    default:
        return 0;
    }
}

int Mod_User::onUserInfo(quorin::MsgReader& r)
{
    if (!r.atLeast(kUserInfoLength)) return 1;
    m_user.playerId = r.i64();
    m_user.roleName = r.name();
    m_user.lastEntryId = r.i64();
    m_user.recordNumber = r.i32();
    m_user.openMark = r.i32();
    m_user.rankHolderId = r.i64();
    m_user.serverName = r.name();
    for (Guarded& v : m_user.base) v = r.u8();
    for (Guarded& v : m_user.values) v = r.i32();

    if (gender() != 0 && GetValue(kValueDownloadFlag) == 0) SendGetData(0);
    if (gender() == 0) notify(kNotifyNoRole);
    Mod_Shop::getSingleton().onMask(GetValue(kValueOneTimeBuys));
    return 1;
}

int Mod_User::onUpdUserInfo(quorin::MsgReader& r)
{
    if (!r.atLeast(kUpdUserInfoLength)) return 1;
    int id = r.u8();
    int v = r.i32();
    ChgValue(id, v);
    return 1;
}

int Mod_User::onServerInfo(quorin::MsgReader& r)
{
    if (!r.atLeast(kServerInfoLength)) return 1;
    m_user.rankHolderId = r.i64();
    m_user.serverName = std::string(quorin::cutUtf8(r.rest(), kServerNameMax));
    return 1;
}

int Mod_User::GetValue(int id) const
{
    if (isBaseValue(id)) return int(m_user.base[id].get());
    if (isRecordValue(id)) return int(m_user.values[id - kValueExp].get());
    return 0;
}

void Mod_User::setValue(int id, int v)
{
    if (isBaseValue(id))
        m_user.base[id] = v;
    else if (isRecordValue(id))
        m_user.values[id - kValueExp] = v;
}

void Mod_User::ChgValue(int id, int v)
{
    if (v < 0 && id == kValueIngots) Mod_Task::getSingleton().CompleteTask(kTaskIngotsSpent, -v);
    if (isAddedValue(id))
    {
        setValue(id, int(int64_t(GetValue(id)) + v));
        notify(kNotifyCurrencyChanged);
        return;
    }
    if (!isBaseValue(id) && !isRecordValue(id)) return;
    if (id == kValueRecharged)
    {
        int current = GetValue(kValueRecharged);
        if (v > current) items().AddUserItem(kItemIngots, v - current, kStaminaEnergyCap);
    }
    setValue(id, v);
    if (id == kValueOneTimeBuys) Mod_Shop::getSingleton().onMask(v);
    if (id == kValueGuideStep) Request(kReqGuideStep, 9).i32(v).send();
}

int Mod_User::GetExp(int level) const
{
    for (const Exp& e : m_exps)
        if (e.level == level) return int(e.exp.get());
    return -1;
}

int Mod_User::AddExp(int n)
{
    int before = level();
    std::vector<rules::ExpStep> table;
    table.reserve(m_exps.size());
    for (const Exp& e : m_exps) table.push_back({int(e.level.get()), int(e.exp.get())});
    rules::LevelState s = rules::applyExp({before, experience()}, n, table);
    setValue(kValueExp, s.exp);
    setValue(kValueLevel, s.level);

    if (before <= kUniqueEquLevel && s.level > kUniqueEquLevel) Mod_General::getSingleton().OpenUniqueEqu();
    if (rules::opensFormationSlot(before, s.level)) Mod_General::getSingleton().General2Formation();
    if (s.level == before) return 0;
    Mod_Formation::getSingleton().UpdateArmsNum();
    notify(kNotifyLevelUp);
    return 1;
}

const Mod_User::Vip* Mod_User::GetVip(int level) const
{
    for (const Vip& v : m_vips)
        if (v.vip.get() == level) return &v;
    return nullptr;
}

int Mod_User::GetVipRoot(int k) const
{
    if (k < 0 || k >= kVipPrivileges) return 0;
    const Vip* v = GetVip(vipLevel());
    return v ? int(v->param[k].get()) : 0;
}

int Mod_User::GetVipRoot(int level, int k) const
{
    if (level < 0 || level > kMaxVipLevel || k < 0 || k >= kVipPrivileges) return 0;
    const Vip* v = GetVip(level);
    return v ? int(v->param[k].get()) : 0;
}

bool Mod_User::IsVipGift() const
{
    return rules::DailyMarks(dailyMarks()).vipGiftTaken();
}

int Mod_User::GetVipGift()
{
    if (IsVipGift()) return kUserVipGiftTaken;
    if (const Vip* v = GetVip(vipLevel()))
    {
        items().AddUserItem(kItemCoins, int(v->moneynum.get()), kStaminaEnergyCap);
        items().AddUserItem(kItemHonour, int(v->moralenum.get()), kStaminaEnergyCap);
        setValue(kValueDailyMarks, int(rules::DailyMarks(dailyMarks()).setVipGiftTaken(true).packed()));
    }
    Request(kReqVipGift, 6).u8(uint8_t(vipLevel())).send();
    return kDone;
}

bool Mod_User::IsFirstGift() const
{
    return recharged() != 0 && !IsGetFirstGift();
}

bool Mod_User::IsGetFirstGift() const
{
    return rules::DailyMarks(dailyMarks()).firstGiftTaken();
}

int Mod_User::GetFirstGift()
{
    if (!IsFirstGift()) return kUserFirstGiftUnavailable;
    if (items().GetFreeBag() < kFirstGiftPlaces) return kUserFirstGiftBagFull;
    setValue(kValueDailyMarks, int(rules::DailyMarks(dailyMarks()).setFirstGiftTaken(true).packed()));
    items().AddUserItem(kFirstGiftMask, 1, kStaminaEnergyCap);
    items().AddUserItem(kItemCoins, kFirstGiftCoins, kStaminaEnergyCap);
    items().AddUserItem(kFirstGiftBook1, kFirstGiftBookCount, kStaminaEnergyCap);
    items().AddUserItem(kFirstGiftBook2, kFirstGiftBookCount, kStaminaEnergyCap);
    Request(kReqFirstGift, 6).send();
    return kDone;
}

int Mod_User::GetAddJLorTLYB(int kind) const
{
    return rules::buyPrice(rules::DailyMarks(dailyMarks()).buys(kind == kBuyEnergy ? 0 : 1));
}

int Mod_User::AddJLorTL(int kind)
{
    if (kind != kBuyEnergy && kind != kBuyStamina) return kBadArgument;
    rules::DailyMarks marks(dailyMarks());
    int bought = marks.buys(kind);
    if (bought >= GetVipRoot(kPrivilegeBuys)) return kUserBuyLimitReached;
    int price = GetAddJLorTLYB(kind);
    if (ingots() < price) return kUserNotEnoughIngots;

    items().AddUserItem(kItemIngots, -price, kStaminaEnergyCap);
    items().AddUserItem(kind == kBuyEnergy ? kItemEnergy : kItemStamina, rules::kBuyAmount, kNoCap);
    setValue(kValueDailyMarks, int(rules::DailyMarks(dailyMarks()).setBuys(kind, bought + 1).packed()));
    Request(kReqBuyJLorTL, 6).u8(uint8_t(kind)).send();
    return kDone;
}

bool Mod_User::isValidStr(const char* text) const
{
    if (!text) return false;
    if (std::strpbrk(text, " ,\\'\"")) return false;
    return Mod_Chat::getSingleton().IsRightString(text);
}

void Mod_User::Run(float dt)
{
    if (m_user.playerId == 0) return;
    int left = GetValue(kValueRegenLeft);
    if (left > 0)
    {
        setValue(kValueRegenLeft, int(std::trunc(double(left) - double(dt) * 1000.0)));
        return;
    }
    setValue(kValueEnergy, rules::regenerated(energy()));
    setValue(kValueStamina, rules::regenerated(stamina()));
    setValue(kValueRegenLeft, rules::kRegenIntervalMs);
    Request(kReqRegenTick, 6).send();
}
