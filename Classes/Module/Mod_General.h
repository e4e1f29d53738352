// The player's generals: the general catalogue, the unique-equipment cost table, the owned
// generals with their unique-equipment level, and the four stats a general brings to a formation
// slot. New generals are offered to the formation and queued for the main screen's popup.
#pragma once

#include "Module/Module.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace quorin
{
class MsgReader;
}

// Refusal codes of Mod_General::UpUniqueEqu (tips key "Mod_General" + code).
enum GeneralResult
{
    kGeneralUniqueClosed = 11, // unique equipment not opened yet
    kGeneralUniqueMax = 12,    // already at the top level
    kGeneralTooFewItems = 13,  // not enough of the cost item
};

class Mod_General : public Module
{
public:
    // One row of general.csv. Stat names: liliang strength, jianren toughness, naili endurance,
    // tongyu command; "cz" columns are their growth per player level, "wq" the unique weapon's gain
    // per unique-equipment level.
    struct General
    {
        int id = 0;
        std::string name;
        std::string icon;
        std::string model; // battle animation model
        int fgid = 0;
        int color = 0; // quality grade 0-3
        int level = 0;
        int type = 0; // troop type led: 0 shield, 1 halberd, 2 spear, 3 cavalry, 4 archer
        int liliang = 0, jianren = 0, naili = 0, tongyu = 0;
        float liliangcz = 0, jianrencz = 0, nailicz = 0, tongyucz = 0;
        int wuqi = 0; // the unique weapon's item id
        float wqliliang = 0, wqjianren = 0, wqnaili = 0;
        int skill1 = 0, skill2 = 0, skill3 = 0; // weapon skills from levels 10, 20, 30
        std::string describe1, describe2;
    };

    // One row of group.csv: what raising unique equipment from level `id` costs.
    struct Group
    {
        int id = 0;
        int param1 = 0; // item consumed
        int param2 = 0; // count consumed
        int param3 = 0, param4 = 0;
    };

    struct UserGeneral
    {
        int id = 0;
        int level = 0; // unique-equipment level, 0 = not opened
    };

    static constexpr int kMaxUniqueLevel = 30;
    static constexpr int kUniqueOpensAbove = 26; // player level after which unique equipment opens

    static constexpr uint8_t kMsgGeneral = 9;   // 1/9, 10 bytes
    static constexpr uint8_t kReqUpUnique = 18; // 2/18, 10 bytes
    static constexpr int kLenGeneral = 10;
    static constexpr int kLenUpUnique = 10;

    static Mod_General& getSingleton();

    void Init() override;
    void OnLoadEnd(const char* file) override;
    int OnUserProcMessage(void* peer, void* msg, int len) override;
    void OnGetData(int n) override;

    int GetGeneral(int id, General& out) const;
    const General* GetGeneralPtr(int id) const;
    int GetUserGeneral(int id, UserGeneral& out) const;
    int GetGroup(int level, Group& out) const;
    int GetUniqueEquValue(int id, int* out3) const;
    int GetProperty(int slot, int* stats8) const;
    int GetLevelProperty(int id, int level, int* out4) const;
    int GetLevelFightcap(int id, int level) const;
    int GetUpUniqueEquItem(int id, int& item, int& count) const;

    int UpUniqueEqu(int id);
    void OpenUniqueEqu();
    void General2Formation();

    const std::vector<General>& GetGenerals() const { return m_generals; }
    const std::vector<UserGeneral>& GetUserGenerals() const { return m_owned; }
    // Generals gained in the game, newest last; the main screen takes them off the back.
    std::vector<int>& NewGenerals() { return m_newGenerals; }

private:
    Mod_General() = default;
    int onGeneral(quorin::MsgReader& r);
    UserGeneral* findOwned(int id);
    const UserGeneral* findOwned(int id) const;

    std::vector<General> m_generals;
    std::map<int, Group> m_groups;
    std::vector<UserGeneral> m_owned;
    std::vector<int> m_newGenerals;
};
