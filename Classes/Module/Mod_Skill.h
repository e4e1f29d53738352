// The skill tables: passive skills of generals and troops, the active battle skills that masks
// grant, and the visual effects those skills play. Table-only; no player state, no messages.
#pragma once

#include "Module/Module.h"

#include <map>
#include <string>
#include <vector>

class Mod_Skill : public Module
{
public:
    // A passive skill: a general's weapon skill or a troop skill.
    struct Skill
    {
        int id = 0;
        std::string name;
        std::string icon; // screens build "skill_<icon>.png"
        int num1 = 0;
        int num2 = 0;
        std::string discrible; // description
    };

    // An active battle skill granted by a mask.
    struct Skill2
    {
        int id = 0;
        std::string name;
        int usetype = 0; // 1: aimed by dragging a marker before it fires
        int gbtype = 0;  // target area kind
        int level = 0;
        int mode = 0; // effect kind
        int power1 = 0;
        int power2 = 0;
        int time = 0;
        int range = 0;
        int cd = 0; // milliseconds
        int needmana = 0;
        std::string att_ani;
        std::string att_eff; // effect played when it fires
        std::string hit_eff; // effect played on each unit hit; empty for none
        std::string effect;
        std::string description;
        std::string iconFile; // "skill2_" + icon + ".png"
        std::string num;
    };

    // An effect of up to two animation layers, placed by the battle's effect manager.
    struct SkillEffect
    {
        std::string name;
        std::string aname1, aname2;
        int type1 = 0, type2 = 0;
        int zorder1 = 0, zorder2 = 0;
        int delay1 = 0, delay2 = 0;
        int param10 = 0, param11 = 0, param12 = 0, param13 = 0;
        int param20 = 0, param21 = 0, param22 = 0, param23 = 0;
    };

    static Mod_Skill& getSingleton();

    void Init() override;
    void OnLoadEnd(const char* file) override;

    int GetSkill(int id, Skill& out) const;
    int GetSkill2(int id, Skill2& out) const;
    int getEffect(const char* name, SkillEffect& out) const;

    // Row id of a troop skill: skill 0 or 1 of a troop type at a level (1-10); 0 below level 1.
    static int TroopSkillId(int type, int skill, int level)
    {
        return level < 1 ? 0 : 20000 + 1000 * type + 100 * skill + level;
    }

    const std::vector<Skill>& skills() const { return m_skills; }
    const std::vector<Skill2>& skills2() const { return m_skills2; }
    const std::map<std::string, SkillEffect>& effects() const { return m_effects; }

private:
    Mod_Skill() = default;

    std::vector<Skill> m_skills;
    std::vector<Skill2> m_skills2;
    std::map<std::string, SkillEffect> m_effects;
};
