// The player's mailbox: battle reports and system mails, each with an optional attached item and
// an expiry time. Fetched once per download; mails are read, emptied of their item, deleted one by
// one or all at once, and expire while the player is in the game.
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

// Refusal codes of Mod_Mail::GetItem (tips key "Mod_Mail" + code).
enum MailResult
{
    kMailNoItem = 11,
    kMailBagFull = 12,
};

class Mod_Mail : public Module
{
public:
    // The mail that the delete confirmation acts on; the mail screen writes it before asking.
    int64_t m_nChoice = 0;

    struct UserMail
    {
        int64_t id = 0;
        int type = 0; // 0 arena (a battle report), 1 mask, 2 gift, 3 compensation
        int itemId = 0;
        int itemCount = 0;
        uint8_t read = 0;
        std::string text;
        int64_t time = 0;     // seconds since the epoch
        int64_t timeLeft = 0; // ms until it expires; 64 bits, mails may live for months

        std::string GetTimeStr() const;
        std::string GetSamllTypeName() const; // the small type's name
        std::string GetBigTypeName() const;   // "system" or "battle report"
        std::string GetItemName() const;
        std::string GetResName() const;
    };

    enum MAIL_TYPE
    {
        kAllMails = 1,
        kReports = 2,
        kSystemMails = 3,
    };

    enum MailOperation
    {
        kOpList = 0,
        kOpTakeItem = 1,
        kOpDelete = 2,
        kOpRead = 3,
    };

    static constexpr uint8_t kMsgMail = 31; // 1/31, 33 + text bytes
    static constexpr uint8_t kReqMail = 43; // 2/43, 14 bytes
    static constexpr int kLenMailHead = 32; // bytes before the text of 1/31
    static constexpr int kLenReq = 14;
    static constexpr size_t kMaxText = 130;

    static Mod_Mail& getSingleton();

    int OnUserProcMessage(void* peer, void* msg, int len) override;
    void OnGetData(int n) override;

    const std::vector<UserMail>& GetUserMail();
    std::vector<UserMail> GetUserMail(MAIL_TYPE kind) const;
    int ReadMail(long long id);
    int GetItem(long long id);
    int DelMail(long long id);
    int DelMail() { return DelMail(m_nChoice); }
    int DelALLMail();
    void Run(float dt);

private:
    Mod_Mail() = default;
    int onMail(quorin::MsgReader& r);
    UserMail* find(int64_t id);
    void send(int64_t id, MailOperation op);
    void changed(long long b);

    std::vector<UserMail> m_mails;
    bool m_fetched = false;
};
