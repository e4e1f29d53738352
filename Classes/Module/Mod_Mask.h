// Masks (MianJu): items worn in the four soul slots of the formation, raised by feeding other masks
// to them, made from fragments and won from other players by robbing; and the battle side of mask
// skills: the skill points that grow during a battle, each slot's skill cool-down and each slot's
// wait before its troops can be refilled. In the names: HunWei is a soul slot, BuBing a troop refill.
#pragma once

#include "Module/Guarded.h"
#include "Module/Mod_Item.h"
#include "Module/Mod_Skill.h"
#include "Module/Module.h"
#include "Module/rules/ArmyRules.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quorin
{
class MsgReader;
}

// Message layouts (offsets from the first header byte).
// 1/12 (the shared refresh message), kind 2: the robbing list is complete.
// 1/13, 54 bytes: 5 int64 player id; 13 name; 37 uint8 level; 38 four int32 general ids.
constexpr uint8_t kMsgMaskRob = 13;
constexpr int kMsgMaskRobLen = 54;
// 2/13, 9 bytes: 5 int32 fragment item id.
constexpr uint8_t kReqMaskRob = 13;
// 2/19, 38 bytes: 5 int64 the mask that eats; 13 three int64 eaten masks (0 for none); 37 uint8 new level.
constexpr uint8_t kReqMaskEat = 19;
// 2/22, 9 bytes: 5 int32 fragment item id.
constexpr uint8_t kReqMaskMix = 22;

// Refusal codes of Mod_Mask (tips key "Mod_Mask" + code). Several operations have negative codes.
enum MaskResult
{
    kMaskNoneWorn = -2,           // UnloadEquip: no mask in the slot
    kMaskNotOwned = -2,           // EatMask: the eating mask is not owned
    kMaskSkillNotReady = -2,      // StartSkill
    kMaskFoodNotOwned = -3,       // EatMask: an eaten mask is not owned (or named twice, or is the eater)
    kMaskNoPoints = -3,           // StartSkill
    kMaskSlotWithoutGeneral = -4, // Equip
    kMaskFoodWorn = -4,           // EatMask: an eaten mask is worn in a soul slot
    kMaskAtTop = 11,              // EatMask
    kMaskAllSlotsFull = 53,       // Equip with slot -1
};

class Mod_Mask : public Module
{
public:
    // A row of "mask.csv": the row (color, level) serves a mask of that colour at 0-based level - 1.
    using Mask = rules::MaskRow;

    // The battle state of one soul slot's mask skill.
    struct MaskSkill
    {
        Mod_Skill::Skill2 skill;
        int elapsed = 0; // milliseconds since it was used; -1 ready
    };

    // One robbing target.
    struct MaskRob
    {
        int64_t id = 0;
        std::string name;
        int level = 0;
        int generals[4] = {};
    };

    static constexpr int kSlots = 4;
    static constexpr int kStartPoints = 30;
    static constexpr int kMaxPoints = 150;
    static constexpr int kRefillCooldown = 10000; // milliseconds

    static Mod_Mask& getSingleton();

    void Init() override;
    void OnLoadEnd(const char* file) override;
    int OnUserProcMessage(void* peer, void* msg, int len) override;

    // --- masks and soul slots ---
    Mod_Item::UserItem* GetMaskById(int64_t id);
    const Mask* GetMaskData(int level, int color) const;
    int GetMaskAtt(int64_t id, int& kind, int& value);
    int GetHunWeiAtt(int slot, int& kind, int& value);
    int GetMaskSkill(int64_t id, Mod_Skill::Skill2& out);
    int GetHunWeiSkillId(int slot);
    int GetHunWeiSkillStaticInfo(int slot, Mod_Skill::Skill2& out);
    int GetHunWeiSkillDynamicInfo(int slot, MaskSkill& out);
    int GetHunWeiMask(int slot, Mod_Item::UserItem& out);
    int GetHunWeiIndexByMaskID(int64_t id) const;
    int GetHunWuPosBySkillId(int baseSkillId);
    std::vector<Mod_Item::UserItem*> GetCanEatLst(int64_t id);
    int GetMaskFrag(int itemId, Mod_Item::UserItem& out) const;

    int Equip(int64_t id, int slot);
    int UnloadEquip(int slot);
    int EatMaskEx(int64_t id, const std::vector<int64_t>& ids);
    int EatMask(int64_t id, int64_t a, int64_t b, int64_t c, int& exp, int& levels);
    int MaskMix(int itemId);
    int FuncMaskRob(int itemId);

    void SetMaskLstData();
    void Sort(int);
    const std::vector<Mod_Item::Item>& GetFragLst();
    void InsertFrag(const Mod_Item::Item& item);

    const std::vector<Mod_Item::UserItem>& masks() const { return m_masks; }
    const std::vector<Mod_Item::UserItem>& fragments() const { return m_frags; }
    const std::vector<MaskRob>& robList() const { return m_robs; }
    const std::vector<Mod_Item::Item>& shownFragments() const { return m_shownFrags; }

    // The robbing target's name, set by the robbing list before the battle, read by its result.
    std::string robName;

    // The tutorial's robbery: set by FuncMaskRob, read and cleared when the battle is built.
    bool IsGuideRob() const { return m_guideRob != 0; }
    void ClearGuideRob() { m_guideRob = 0; }

    // The connection was released or lost: a robbery asked of it will never be answered.
    void OnConnectionClosed() { m_guideRob = 0; }

    // --- battle ---
    void ResetSkill();
    void onIdel(float dt);
    void AddSp(int n);
    int GetSp() const { return int(m_points); }
    bool CanStartSkill(int slot) const;
    int StartSkill(int slot);
    void StartCD(int slot, int flag);
    bool CanBuBing(int slot) const;
    int GetBuBingCD(int slot) const;
    void StartBuBingCD(int slot);

    // The targeted skill waiting for its drop point; the control panel also writes the slot.
    int pendingSkillId = 0;
    int pendingSkillSlot = 0;

private:
    Mod_Mask();
    int onRefresh(quorin::MsgReader& r);
    int onMaskRob(quorin::MsgReader& r);
    bool validSlot(int slot) const { return slot >= 0 && slot < kSlots; }
    const Mod_Item::Item* fragItem(int itemId) const;
    void SendMaskEat(int64_t id, const int64_t eaten[3], int level);

    int m_timer = 0; // milliseconds towards the next skill-point gain
    MaskSkill m_skills[kSlots];
    std::vector<Mod_Item::UserItem> m_masks;
    std::vector<Mod_Item::UserItem> m_frags;
    std::vector<MaskRob> m_robs;
    std::vector<Mask> m_table;
    std::vector<Mod_Item::Item> m_fragTable;
    int m_refill[kSlots];
    std::vector<Mod_Item::Item> m_shownFrags;
    Guarded m_points = kStartPoints;
    uint8_t m_guideRob = 0;
};
