// The troops: for each of the five troop types (shield, halberd, spear, cavalry, archer) the troops
// held, a morale level and two troop skills; the unit table of every unit a battle can place and
// the morale table; recruiting, raising morale and raising troop skills.
#pragma once

#include "Module/Module.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace quorin
{
class MsgReader;
}

// Message layouts (offsets from the first header byte).
// 1/11, 55 bytes: 5 five int32 troops held; 25 five int32 morale levels; 45 five uint8 troop
// skill 1 levels; 50 five uint8 troop skill 2 levels.
constexpr uint8_t kMsgUserArms = 11;
constexpr int kMsgUserArmsLen = 55;
// 2/6, 14 bytes: 5 uint8 troop type; 6 int32 troops recruited; 10 int32 troops of the type now held.
constexpr uint8_t kReqBuyArms = 6;
// 2/20, 7 bytes: 5 uint8 troop type; 6 uint8 new morale level.
constexpr uint8_t kReqUpMorale = 20;
// 2/21, 9 bytes: 5 uint8 troop type; 6 uint8 skill (0, 1); 7, 8 uint8 both skill levels after the raise.
constexpr uint8_t kReqUpArmsSkill = 21;

// Refusal codes of Mod_Arms (tips key "Mod_Arms" + code).
enum ArmsResult
{
    kArmsNoCoins = 11,
    kArmsOverTroopCap = 12,
    kArmsMoraleAtTop = 21,
    kArmsNoHonour = 22,
    kArmsMoraleAtPlayerLevel = 23,
    kArmsSkillAtTop = 31,
    kArmsNoSkillBook = 32,
};

enum TroopType
{
    kTroopShield = 0,
    kTroopHalberd = 1,
    kTroopSpear = 2,
    kTroopCavalry = 3,
    kTroopArcher = 4,
};

class Mod_Arms : public Module
{
public:
    // One unit of "npc.csv": ids 0-4 are the five troop types, other ids the squads of battle maps.
    struct Arms
    {
        int id = 0;
        std::string name, icon, model;
        int type = 0;
        int level = 0;
        int attack = 0, defence = 0, life = 0, crit = 0;
        int speed = 0, view = 0;
        int bodyl = 0, bodyr = 0, bodyt = 0, bodyb = 0;
        int fightl = 0, fightr = 0, fightt = 0, fightb = 0;
        int harml = 0, harmr = 0, harmt = 0, harmb = 0;
        std::string effect1, effect2, effect3, effect4;
        int skillexp = 0; // skill points a fallen unit yields
        int skill1 = 0, skill2 = 0;
        std::string describe;
    };

    // One morale level: honour to reach it, coins per troop recruited at it, and two property
    // codes per troop type (type t has property 2t+1 and 2t+2).
    struct Morale
    {
        int level = 0;
        int cost1 = 0;
        int cost2 = 0;
        int property[10] = {};
    };

    static constexpr int kTypes = 5;
    static constexpr int kSkillBookBase = 404101; // + the skill's current level

    static Mod_Arms& getSingleton();

    void Init() override;
    void OnLoadEnd(const char* file) override;
    int OnUserProcMessage(void* peer, void* msg, int len) override;

    int GetArms(int id, Arms& out) const;
    int GetMorale(int level, Morale& out) const;
    int GetMoraleValue(int type, int* out2, int level = -1) const;
    int GetProperty(int slot, int* stats8) const;
    int GetBaseProperty(int slot, int* out4) const;
    int GetBuyArmsPrice(int type, int n) const;
    int BuyArms(int type, int n);
    int GetUpMoraleExp(int type) const;
    int IsUpMorale(int type) const;
    int UpMorale(int type);
    int GetUpArmsSkillItem(int type, int skill) const;
    int IsUpArmsSkill(int type, int skill) const;
    int UpArmsSkill(int type, int skill);

    // Player state per troop type, read by the battle, the task board and the screens.
    int GetArmsNum(int type) const { return validType(type) ? m_held[size_t(type)] : 0; }
    int GetMoraleLevel(int type) const { return validType(type) ? m_morale[size_t(type)] : 0; }
    int GetSkillLevel(int type, int skill) const;
    // The campaign lowers held troops after a battle.
    void SetArmsNum(int type, int n);
    const std::array<int, kTypes>& heldTroops() const { return m_held; }

    static const char* TypeName(int type);

private:
    Mod_Arms() = default;
    int onUserArms(quorin::MsgReader& r);
    static bool validType(int type) { return type >= 0 && type < kTypes; }
    const Morale* moraleRow(int level) const;

    std::map<int, Arms> m_arms;
    std::map<int, Morale> m_morales;
    std::array<int, kTypes> m_held{};
    std::array<int, kTypes> m_morale{};
    std::array<int, kTypes> m_skill1{};
    std::array<int, kTypes> m_skill2{};
};
