/*
 * Builds the popup once, in init, from the general id that announce left in a static, so the id
 * must be set before the form is made. The owned general leads to his table row, the general
 * module supplies the numbers for the player's level, and figures turns them into row texts
 * without touching the screen. The OK button leaves the closing to the game layer.
 */
#include "city/general/HuoDeWuJiangUI.h"

#include "Module/Mod_General.h"
#include "Module/Mod_User.h"
#include "engine/director.h"
#include "shell/GameSceneLayer.h"
#include "shell/GuideMgr.h"
#include "shell/UIMgr.h"
#include "ui/KTLabelFX.h"
#include "ui/UIImage2.h"

#include <cstdio>

namespace
{
constexpr engine::Color4 kCream{254, 242, 179, 255};
constexpr engine::Color4 kLime{126, 255, 0, 255};
constexpr double kBonusShare = 0.3; // a figure lifts its troops by 30 % of itself

// Name colours by the general's grade 0-3; palette entries 15 to 18.
constexpr int kGradePalette = 15;

// The pattern must take exactly one int; text past 127 bytes is cut off.
std::string fmt(const char* pattern, int n)
{
    char buf[128];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

engine::Color4 opaque(engine::Color3 c)
{
    return {c.r, c.g, c.b, 255};
}
} // namespace

HuoDeWuJiangUI::Figures HuoDeWuJiangUI::figures(const int p[4], const int u[3])
{
    Figures f;
    // The sources run attack, defence, life but the rows run attack, life, defence, so indices 1
    // and 2 cross over. The int cast drops fractions: attack 100 plus 25 from the weapon is 125,
    // and 37.5 shows as 37%.
    const int attack = p[0] + u[0];
    const int life = p[2] + u[2];
    const int defence = p[1] + u[1];
    f.value[0] = getNumString(attack);
    f.bonus[0] = fmt("提升部队攻击力%d%%", int(attack * kBonusShare));
    f.value[1] = getNumString(life);
    f.bonus[1] = fmt("提升部队生命%d%%", int(life * kBonusShare));
    f.value[2] = getNumString(defence);
    f.bonus[2] = fmt("提升部队防御%d%%", int(defence * kBonusShare));
    f.value[3] = getNumString(p[3]);
    f.bonus[3] = fmt("可统率兵力%d", p[3]);
    return f;
}

bool HuoDeWuJiangUI::init()
{
    if (!UIForm2::init()) return false;
    auto& generals = Mod_General::getSingleton();
    // Nothing to announce for a general the player does not own or the table lacks.
    Mod_General::UserGeneral owned;
    Mod_General::General row;
    // s_generalId picks the player's own general, while owned.id is the key of the table row, so
    // the first lookup must succeed before the second can be made.
    if (!generals.GetUserGeneral(s_generalId, owned) || !generals.GetGeneral(owned.id, row)) return false;
    const int L = Mod_User::getSingleton().level();

    setBackImage("ui_hdwj_back.png");
    engine::Size win = engine::Director::instance().designSize();
    setPosition(float((int(win.width) - getWidth()) / 2), float((int(win.height) - getHeight()) / 2));

    m_portrait = addImage(nullptr, "ui_hero_img_" + row.model + ".png");
    // Centres the portrait in a 264-wide column that starts at x 31: a 200-wide picture lands at
    // 63.
    m_portrait->setPosition(float((264 - m_portrait->getWidth()) * 0.5 + 31), 210);
    // Row types count from 0, the picture names from 1.
    m_type = addImage(nullptr, fmt("ui_hero_type%d.png", row.type + 1));
    m_type->setPosition(37, 312);

    m_name = addLabel(nullptr, "", 16, engine::HAlign::Left, 700, 100, engine::VAlign::Bottom);
    m_name->setPosition(111, 362);
    char name[160];
    std::snprintf(name, sizeof name, "%s 等级 %d", row.name.c_str(), L);
    m_name->setString(name);
    // Grade 2 takes palette entry 17; a grade outside 0-3 keeps the label's own colour.
    if (row.color >= 0 && row.color <= 3)
        m_name->setFillColor(opaque(vrm::UIMgr::color(kGradePalette + row.color)));

    m_fight = addLabel(nullptr, "", 17, engine::HAlign::Left, 700, 100, engine::VAlign::Bottom);
    m_fight->setPosition(164, 192);
    m_fight->setString(getNumString(generals.GetLevelFightcap(s_generalId, L)));
    m_fight->setFillColor(kLime);

    // Zeroed so that a figure left unfilled reads 0 instead of garbage.
    int property[4] = {}, unique[3] = {};
    generals.GetLevelProperty(s_generalId, L, property);
    generals.GetUniqueEquValue(s_generalId, unique);
    const Figures f = figures(property, unique);
    for (int r = 0; r < 4; ++r)
    {
        // The rows step down by 25: 160, 135, 110, 85.
        const float y = float(160 - 25 * r);
        m_figure[r] = addLabel(nullptr, "", 16, engine::HAlign::Left, 700, 100, engine::VAlign::Bottom);
        m_figure[r]->setPosition(81, y);
        m_figure[r]->setFillColor(kCream);
        m_figure[r]->setString(f.value[r]);
        m_bonus[r] = addLabel(nullptr, "", 16, engine::HAlign::Left, 700, 100, engine::VAlign::Bottom);
        m_bonus[r]->setPosition(134, y);
        m_bonus[r]->setFillColor(kLime);
        m_bonus[r]->setString(f.bonus[r]);
    }

    m_describe = addLabel(nullptr, "", 16, engine::HAlign::Left, 242, 205, engine::VAlign::Top);
    m_describe->setPosition(342, 162);
    m_describe->setFillColor(kCream);
    m_describe->setString("    " + row.describe1);
    m_describe2 = addLabel(nullptr, "", 16, engine::HAlign::Left, 700, 100, engine::VAlign::Bottom);
    m_describe2->setPosition(370, 108);
    m_describe2->setFillColor(kCream);
    m_describe2->setString(row.describe2);

    m_ok = addButton(nullptr, "ui_main_btn_ok.png", this, &HuoDeWuJiangUI::clickOk);
    m_ok->setPosition(269, 22);
    addImage(nullptr, "ui__ydc.png", 10)->setPosition(307, 137);

    // During the tutorial only this OK reacts, so the popup can always be closed.
    vrm::GuideMgr::getSingleton().setLockedButton(m_ok);
    setTouchPriority(kTouchPriority);
    return true;
}

void HuoDeWuJiangUI::clickOk(_UIButton*, engine::ControlEvent)
{
    // The form does not remove itself; without a game layer the click does nothing.
    if (vrm::GameSceneLayer* layer = vrm::UIMgr::getSingleton().gameLayer()) layer->hideHuoDeWuJiangUI();
}
