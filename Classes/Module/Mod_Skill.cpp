/*
 * Reads three skill tables into memory and answers lookups from them. OnLoadEnd tells the tables
 * apart by file name and fills one container for each. The lookups copy the row found into the
 * caller's object and return 1; on a miss they return 0 and leave that object untouched.
 */
#include "Module/Mod_Skill.h"

#include <cstring>

Mod_Skill& Mod_Skill::getSingleton()
{
    static Mod_Skill skill;
    return skill;
}

void Mod_Skill::Init()
{
    load("skill.csv");
    load("skill2.csv");
    load("skilleffect.csv");
}

void Mod_Skill::OnLoadEnd(const char* file)
{
    if (std::strcmp(file, "skill.csv") == 0)
    {
        for (int r = 1; r < rows(); ++r)
        {
            quorin::CsvRow c = row(r);
            // Filled by position, so the order here must follow the field order of Skill; a field
            // inserted there would shift the values after it.
            m_skills.push_back({c.integer("id"), c.text("name"), c.text("icon"), c.integer("num1"),
                                c.integer("num2"), c.text("discrible")});
        }
        return;
    }
    if (std::strcmp(file, "skill2.csv") == 0)
    {
        for (int r = 1; r < rows(); ++r)
        {
            quorin::CsvRow c = row(r);
            Skill2 s;
            s.id = c.integer("id");
            s.name = c.text("name");
            s.usetype = c.integer("usetype");
            s.gbtype = c.integer("gbtype");
            s.level = c.integer("level");
            s.mode = c.integer("mode");
            s.power1 = c.integer("power1");
            s.power2 = c.integer("power2");
            s.time = c.integer("time");
            s.range = c.integer("range");
            s.cd = c.integer("cd");
            s.needmana = c.integer("needmana");
            s.att_ani = c.text("att_ani");
            s.att_eff = c.text("att_eff");
            s.hit_eff = c.text("hit_eff");
            s.effect = c.text("effect");
            s.description = c.text("description");
            // Stored as a finished file name, unlike Skill::icon, which stays as it is in the
            // table: icon 12 becomes "skill2_12.png".
            s.iconFile = "skill2_" + c.text("icon") + ".png";
            s.num = c.text("num");
            m_skills2.push_back(std::move(s));
        }
        return;
    }
    // Whatever is not one of the two names above is read as the effect table, so another file
    // added to Init needs its own branch before this loop.
    for (int r = 1; r < rows(); ++r)
    {
        quorin::CsvRow c = row(r);
        SkillEffect e;
        e.name = c.text("name");
        e.aname1 = c.text("aname1");
        e.aname2 = c.text("aname2");
        e.type1 = c.integer("type1");
        e.type2 = c.integer("type2");
        e.zorder1 = c.integer("zorder1");
        e.zorder2 = c.integer("zorder2");
        e.delay1 = c.integer("delay1");
        e.delay2 = c.integer("delay2");
        e.param10 = c.integer("param10");
        e.param11 = c.integer("param11");
        e.param12 = c.integer("param12");
        e.param13 = c.integer("param13");
        e.param20 = c.integer("param20");
        e.param21 = c.integer("param21");
        e.param22 = c.integer("param22");
        e.param23 = c.integer("param23");
        m_effects.emplace(e.name, e); // the first row of a name wins
    }
}

// Scans in table order, so the first row wins when an id occurs twice.
int Mod_Skill::GetSkill(int id, Skill& out) const
{
    for (const Skill& s : m_skills)
        if (s.id == id)
        {
            out = s;
            return 1;
        }
    return 0;
}

int Mod_Skill::GetSkill2(int id, Skill2& out) const
{
    for (const Skill2& s : m_skills2)
        if (s.id == id)
        {
            out = s;
            return 1;
        }
    return 0;
}

int Mod_Skill::getEffect(const char* name, SkillEffect& out) const
{
    // The map's key is a std::string, and building one from a null pointer is undefined, so null
    // is answered as not found.
    if (!name) return 0;
    auto it = m_effects.find(name);
    if (it == m_effects.end()) return 0;
    out = it->second;
    return 1;
}
