// Role creation: the check of a typed name before it is sent, the figure and tick buttons, the
// random names they draw, and the answers of the server.
#include "LoginKit.h"

#include "Module/NetListenerMgr.h"
#include "Module/Notify.h"
#include "engine/editbox.h"
#include "login/CreateRoleUI.h"
#include "login/RoleNames.h"
#include "shell/GuideMgr.h"
#include "ui/UIImage2.h"
#include "ui/UIInput2.h"

#include <algorithm>

namespace
{
constexpr int kReqCreateRole = 40;

// The comparison is strict, so a bare given name with nothing in front fails. A drawn name must
// therefore carry at least one byte of surname before the given name.
bool endsWithOneOf(const std::string& name, std::span<const char* const> given)
{
    return std::any_of(given.begin(), given.end(),
                       [&](const char* g)
                       {
                           std::string s = g;
                           return name.size() > s.size() &&
                                  name.compare(name.size() - s.size(), s.size(), s) == 0;
                       });
}

class CreateRoleTest : public loginkit::LoginTest
{
protected:
    // The login form is hidden before role creation is shown, and one frame runs so that the form
    // has been stepped once before a test reads it. The result is null if the screen did not open,
    // hence the ASSERT in each test.
    CreateRoleUI* open()
    {
        vrm::GameSceneLayer* layer = openRouter();
        layer->hideLoginUI();
        layer->showCreateRoleUI();
        driver.frames(1);
        return layer->screen<CreateRoleUI>();
    }
    // The colour sits on the image hung on the button as user data, not on the button itself. The
    // cast is unchecked, so pass a figure button and nothing else.
    static engine::Color3 tint(UIButton2* figureButton)
    {
        return static_cast<UIImage2*>(figureButton->userData())->color();
    }
};
} // namespace

TEST_F(CreateRoleTest, NamesAreCheckedByTheirBytesBeforeSending)
{
    CreateRoleUI* form = open();
    ASSERT_TRUE(form);
    // Length is counted in UTF-8 bytes and 4 to 23 are accepted. A Chinese character takes three:
    // seven make 21 and pass, eight make 24 and fail. The names with a space, comma, quote or
    // backslash are all within the length range, so the character alone must refuse them.
    struct Case
    {
        const char* name;
        int result;
    } cases[] = {
        {"赵", CreateRoleUI::kNameBadLength},                       // 3 bytes
        {"abc", CreateRoleUI::kNameBadLength},                      // 3 bytes
        {"abcd", 0},                                                // 4 bytes
        {"abcdefghijklmnopqrstuvw", 0},                             // 23 bytes
        {"abcdefghijklmnopqrstuvwx", CreateRoleUI::kNameBadLength}, // 24 letters fit the box
        {"诸葛孔明先生", 0},                                        // 18 bytes
        {"诸葛孔明先生你", 0},                                      // 21 bytes
        {"诸葛孔明先生你好", CreateRoleUI::kNameBadLength},         // 24 bytes
        {"张 三", CreateRoleUI::kNameBadCharacter},
        {"张,三丰", CreateRoleUI::kNameBadCharacter},
        {"it's", CreateRoleUI::kNameBadCharacter},
        {"a\\bcd", CreateRoleUI::kNameBadCharacter},
        {"\"张三\"", CreateRoleUI::kNameBadCharacter},
    };
    for (const Case& c : cases)
    {
        // Each accepted name waits for its answer, so the next one may go out.
        Mod_User::getSingleton().OnConnectionClosed();
        // The difference in the outbox size shows that a refused name sends nothing and an
        // accepted one sends exactly one message.
        size_t before = sent.size();
        EXPECT_EQ(form->submit(c.name), c.result) << c.name;
        EXPECT_EQ(sent.size() - before, c.result == 0 ? 1u : 0u) << c.name;
    }
}

TEST_F(CreateRoleTest, StartSaysWhatIsWrongWithTheName)
{
    CreateRoleUI* form = open();
    ASSERT_TRUE(form);
    // One Chinese character is three bytes, one short of the minimum, so the start must end in the
    // message without a request.
    form->nameInput()->m_pInput->setText("赵");
    form->login(nullptr, {});
    EXPECT_EQ(shownMessage(), "名字不符合规范");
    EXPECT_EQ(sentCount(kReqCreateRole), 0);
}

TEST_F(CreateRoleTest, TypedChineseNameIsSentWithTheFigure)
{
    CreateRoleUI* form = open();
    ASSERT_TRUE(form);
    driver.tap(form->femaleButton()->innerButton());
    driver.tap(form->nameInput()->m_pInput);
    // The form opens with a drawn name in the box. It has to be emptied first, or its remains
    // would be sent in front of the typed name.
    for (int i = 0; i < 8; ++i) driver.backspace();
    driver.type("貂蝉");
    // The second piece of typing must be added to the first, not replace it.
    driver.type("儿");
    form->login(nullptr, {});
    ASSERT_EQ(sentCount(kReqCreateRole), 1);
    // Reads advance through the message, so the name has to be taken before the figure byte.
    quorin::MsgReader r(sent.back().bytes.data(), int(sent.back().bytes.size()));
    EXPECT_EQ(r.name(), "貂蝉儿");
    EXPECT_EQ(r.u8(), CreateRoleUI::kFemale);
    EXPECT_EQ(shownMessage(), "");
}

TEST_F(CreateRoleTest, FiguresTintTheirButtonsAndDrawTheirOwnNames)
{
    CreateRoleUI* form = open();
    ASSERT_TRUE(form);
    const engine::Color3 bright{255, 255, 255}, dim{111, 111, 111};

    EXPECT_EQ(form->figure(), CreateRoleUI::kMale);
    EXPECT_FALSE(form->stylised());
    EXPECT_EQ(form->portrait()->frameName(), "ui_createrole_role1.png");
    EXPECT_EQ(tint(form->maleButton()), bright);
    EXPECT_EQ(tint(form->femaleButton()), dim);
    EXPECT_TRUE(endsWithOneOf(form->nameInput()->m_pInput->text(), rolenames::maleGivenNames()));

    // Choosing the figure that is already chosen must leave it bright; the button selects and does
    // not toggle.
    form->clickNan(nullptr, {});
    EXPECT_EQ(tint(form->maleButton()), bright);

    // The name is kept before the tap, because a figure change may alter the portrait and tints
    // but not the text. The female names come with the next draw.
    std::string name = form->nameInput()->m_pInput->text();
    driver.tap(form->femaleButton()->innerButton());
    EXPECT_EQ(form->nameInput()->m_pInput->text(), name) << "a new figure keeps the name";
    EXPECT_EQ(form->portrait()->frameName(), "ui_createrole_role2.png");
    EXPECT_EQ(tint(form->maleButton()), dim);
    EXPECT_EQ(tint(form->femaleButton()), bright);
    // The draw is random, so it is repeated to give a name from the wrong table a chance to show
    // up.
    for (int i = 0; i < 20; ++i)
    {
        form->clickShaiZi(nullptr, {});
        EXPECT_TRUE(endsWithOneOf(form->nameInput()->m_pInput->text(), rolenames::femaleGivenNames()))
            << form->nameInput()->m_pInput->text();
    }
}

TEST_F(CreateRoleTest, TickDrawsStylisedNames)
{
    CreateRoleUI* form = open();
    ASSERT_TRUE(form);
    const auto& names = Mod_User::getSingleton().GetNames();
    ASSERT_FALSE(names.empty()) << "huoxingname.csv is part of the tables";
    EXPECT_TRUE(driver.findFrame("ui_createrole_sel.png")) << "a new form shows the tick off";
    driver.tap(form->tickButton()->innerButton());
    EXPECT_TRUE(form->stylised());
    EXPECT_TRUE(driver.findFrame("ui_createrole_selgou.png"));
    EXPECT_FALSE(driver.findFrame("ui_createrole_sel.png"));
    // Here the whole drawn name must equal an entry of the table, not just end in one: stylised
    // names get no surname in front.
    for (int i = 0; i < 10; ++i)
    {
        std::string drawn = form->getRandName();
        EXPECT_TRUE(std::any_of(names.begin(), names.end(),
                                [&](const Mod_User::_Name& n) { return n.name == drawn; }))
            << drawn;
    }
    // The same handler that turned the tick on turns it off again.
    form->clickGou(nullptr, {});
    EXPECT_FALSE(form->stylised());
    EXPECT_TRUE(driver.findFrame("ui_createrole_sel.png"));
}

TEST_F(CreateRoleTest, AnswersOfTheServer)
{
    CreateRoleUI* form = open();
    ASSERT_TRUE(form);
    auto& hub = NetListenerMgr::getSingleton();

    // Code 0 is the refusal. The form must stay open so that the player can try another name.
    hub.onProc(kNotifyCreateRoleResult, 0, 0);
    EXPECT_EQ(shownMessage(), "创建失败");
    EXPECT_TRUE(vrm::UIMgr::getSingleton().gameLayer()->isShown(vrm::Screen::CreateRoleUI));

    // The step starts at a non-zero value so that the reset on success can be seen.
    vrm::GuideMgr::getSingleton().step = 7;
    hub.onProc(kNotifyCreateRoleResult, 1, 0);
    EXPECT_EQ(vrm::GuideMgr::getSingleton().step, 0);
}
