/*
 * Lets a new player choose a figure and a name, sends the request, and moves on to the city once
 * the game reports that the player is in. The figure and the tick are the state that the click
 * handlers change, and refresh redraws the form from them. A name comes from getRandName or from
 * typing, and login passes it through submit. The answer arrives later in onProc, so the form
 * stays registered as a network listener for its whole life.
 */
#include "login/CreateRoleUI.h"

#include "Module/Mod_User.h"
#include "Module/NetListenerMgr.h"
#include "Module/Notify.h"
#include "app/QRandom.h"
#include "engine/director.h"
#include "engine/editbox.h"
#include "login/RoleNames.h"
#include "shell/GameSceneLayer.h"
#include "shell/GuideMgr.h"
#include "shell/UIMgr.h"
#include "ui/UIImage2.h"
#include "ui/UIInput2.h"

#include <cstdlib>

namespace
{
// Full-window art is 600 high; the form covers its middle 450.
constexpr float kArtBand = 75;
constexpr int kMsgCreateRole = 34; // the message box's category: "创建失败"
constexpr int kCreateRefused = 0;
constexpr int kCreateDone = 1;

constexpr engine::Color3 kBright{255, 255, 255};
constexpr engine::Color3 kDim{111, 111, 111};

vrm::GameSceneLayer* router()
{
    return vrm::UIMgr::getSingleton().gameLayer();
}

// A figure button: made with the figure's frame so it takes its size, then the figure goes on it
// as an image the redraw can tint, and the button itself shows nothing.
UIButton2* figureButton(CreateRoleUI* form, const char* frame, float x, float y,
                        void (CreateRoleUI::*handler)(_UIButton*, engine::ControlEvent))
{
    UIButton2* b = form->addButton(nullptr, frame, form, handler);
    b->setPosition(x, y);
    UIImage2* figure = UIImage2::create(frame);
    figure->setAnchor(0, 0);
    b->addChild(figure, 1);
    b->reload("null.png", false);
    // Keeps the image where refresh can reach it, since the button's own picture is now empty.
    b->setUserData(figure);
    return b;
}
} // namespace

CreateRoleUI::~CreateRoleUI()
{
    // The listener manager would otherwise keep a pointer to a destroyed form.
    NetListenerMgr::getSingleton().removeListener(this);
}

bool CreateRoleUI::init()
{
    if (!UIForm2::init()) return false;
    NetListenerMgr::getSingleton().addListener(this);

    engine::Size win = engine::Director::instance().designSize();
    int w = int(win.width), h = int(win.height);
    // The art is 600 high for 4:3 windows; its middle 450 stand behind the form.
    addImage(nullptr, "ui_createrole_back.png", -1)->setPosition(0, -kArtBand);
    setPosition(float((w - 800) / 2), float((h - 450) / 2));

    m_pPortrait = addImage(nullptr, "ui_createrole_role1.png", 1);
    m_pPortrait->setPosition(0, 0);

    m_pMale = figureButton(this, "ui_createrole_n1.png", 474, 250, &CreateRoleUI::clickNan);
    m_pFemale = figureButton(this, "ui_createrole_nv1.png", 595, 250, &CreateRoleUI::clickNv);

    m_pTick = addButton(nullptr, "ui_createrole_selgou.png", this, &CreateRoleUI::clickGou);
    m_pTick->setPosition(601, 114);
    addButton(nullptr, "ui_createrole_sz1.png", this, &CreateRoleUI::clickShaiZi)->setPosition(646, 145);
    addButton(nullptr, "ui_createrole_ks1.png", this, &CreateRoleUI::login)->setPosition(482, 36);

    m_pInput = addInput(engine::Size(194, 40), "null.png");
    m_pInput->setPosition(453, 152);
    m_pInput->m_pInput->setPlaceholder("Input your name.");
    // This limit counts characters, while submit counts bytes, so a name that fits the field can
    // still be refused for its length.
    m_pInput->m_pInput->setMaxChars(kInputMaxChars);
    m_pInput->m_pInput->setFontSize(18);
    m_pInput->m_pInput->setFontColor({254, 242, 179});
    // The field starts with a random name, so the player can go on without typing.
    m_pInput->m_pInput->setText(getRandName());

    // Needs the portrait, both figures and the tick, so it comes after they are made.
    refresh();
    return true;
}

// Treats the two lists as one, single surnames first. With 100 single ones, t = 102 gives compound
// entry 2. An index outside both lists gives an empty string.
std::string CreateRoleUI::surname(int t)
{
    auto single = rolenames::singleSurnames();
    auto compound = rolenames::compoundSurnames();
    if (t >= 0 && size_t(t) < single.size()) return single[size_t(t)];
    t -= int(single.size());
    if (t >= 0 && size_t(t) < compound.size()) return compound[size_t(t)];
    return {};
}

std::string CreateRoleUI::getRandName() const
{
    const auto& stylisedNames = Mod_User::getSingleton().GetNames();
    // With no stylised names loaded the tick falls back to an ordinary name.
    if (m_bStylised && !stylisedNames.empty())
        return stylisedNames[size_t(static_cast<unsigned long>(lrand48()) % stylisedNames.size())].name;

    auto& random = QRandom::getSingleton();
    int surnames = int(rolenames::singleSurnames().size() + rolenames::compoundSurnames().size());
    // Random is asked for an index below the combined size, so a compound surname is as likely as
    // any single one if the draw is even.
    std::string name = surname(random.Random(surnames));
    if (m_nFigure == kMale)
    {
        auto given = rolenames::maleGivenNames();
        // The index isn't checked, so this relies on Random(n) staying within 0 to n - 1 and on a
        // list that isn't empty.
        name += given[size_t(random.Random(int(given.size())))];
    }
    else if (m_nFigure == kFemale)
    {
        auto given = rolenames::femaleGivenNames();
        name += given[size_t(random.Random(int(given.size())))];
    }
    return name;
}

void CreateRoleUI::refresh()
{
    // Whatever isn't kMale is drawn as female, while getRandName gives such a figure a surname
    // alone.
    bool male = m_nFigure == kMale;
    if (auto* img = static_cast<UIImage2*>(m_pMale->userData())) img->setColor(male ? kBright : kDim);
    if (auto* img = static_cast<UIImage2*>(m_pFemale->userData())) img->setColor(male ? kDim : kBright);
    m_pPortrait->reload(male ? "ui_createrole_role1.png" : "ui_createrole_role2.png");
    m_pTick->reload(m_bStylised ? "ui_createrole_selgou.png" : "ui_createrole_sel.png", false);
}

void CreateRoleUI::clickNan(_UIButton*, engine::ControlEvent)
{
    // The name in the field stays as it is, even if it was drawn for the other figure; only the
    // next roll uses the new choice.
    m_nFigure = kMale;
    refresh();
}

void CreateRoleUI::clickNv(_UIButton*, engine::ControlEvent)
{
    m_nFigure = kFemale;
    refresh();
}

void CreateRoleUI::clickGou(_UIButton*, engine::ControlEvent)
{
    // Changes the kind of name for the next roll and leaves the present text alone.
    m_bStylised = !m_bStylised;
    refresh();
}

void CreateRoleUI::clickShaiZi(_UIButton*, engine::ControlEvent)
{
    // Replaces whatever is in the field, typed names included.
    m_pInput->m_pInput->setText(getRandName());
}

int CreateRoleUI::submit(const std::string& name)
{
    Mod_User& user = Mod_User::getSingleton();
    // Characters are checked before length, so a name that fails both is reported for its
    // characters.
    if (!user.isValidStr(name.c_str())) return kNameBadCharacter;
    // size() counts bytes, and both limits are themselves allowed. In UTF-8 a common Chinese
    // character takes three.
    if (name.size() < kNameMinBytes || name.size() > kNameMaxBytes) return kNameBadLength;
    user.SendCreateRole(name.c_str(), m_nFigure);
    // 0 means only that the request was sent; whether the role was created is told by
    // kNotifyCreateRoleResult.
    return 0;
}

void CreateRoleUI::login(_UIButton*, engine::ControlEvent)
{
    // Editing ends before the text is read, so that the finished name is the one submitted.
    m_pInput->m_pInput->endEditing();
    int result = submit(m_pInput->m_pInput->text());
    vrm::UIMgr::getSingleton().showMsgEx(
        result, {{kNameBadLength, "名字不符合规范"}, {kNameBadCharacter, "名字中含有非法字符"}});
}

void CreateRoleUI::close(_UIButton*, engine::ControlEvent)
{
    // The stored server id is reset to 0 before the login screen opens, and also when there is no
    // layer to open it.
    Mod_User::getSingleton().SetLastServerId(0);
    if (vrm::GameSceneLayer* r = router())
    {
        r->hideCreateRoleUI();
        r->showLoginUI();
    }
}

int CreateRoleUI::onProc(int code, int a, long long)
{
    // Success only puts the tutorial at its first step, and the form stays until kNotifyInGame. A
    // refusal shows a message and also leaves the form open for another try.
    if (code == kNotifyCreateRoleResult)
    {
        if (a == kCreateRefused)
            vrm::UIMgr::getSingleton().showMsg(kMsgCreateRole, 0);
        else if (a == kCreateDone)
            vrm::GuideMgr::getSingleton().step = 0;
    }
    else if (code == kNotifyInGame)
    {
        auto& guide = vrm::GuideMgr::getSingleton();
        // The order matters: the guide is set up first, then the city replaces this form, and only
        // then is the step refreshed, so that its step is drawn with the city already in place.
        guide.init();
        if (vrm::GameSceneLayer* r = router())
        {
            r->hideCreateRoleUI();
            r->showMainUI();
        }
        // The step is read after init, so it is the one init leaves, and it begins at sub-step 0.
        guide.refresh(guide.step, 0);
    }
    return 1;
}
