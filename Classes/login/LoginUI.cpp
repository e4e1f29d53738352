#include "login/LoginUI.h"

#include "Module/Mod_User.h"
#include "Module/ModuleMgr.h"
#include "Module/NetListenerMgr.h"
#include "Module/Notify.h"
#include "app/CAppPlatform.h"
#include "app/HttpMgr.h"
#include "app/SoundMgr.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "login/ServerView.h"
#include "shell/GameSceneLayer.h"
#include "shell/GuideMgr.h"
#include "shell/UIMgr.h"
#include "ui/KTLabelFX.h"
#include "ui/UIImage2.h"

namespace
{
// Full-window art is 600 high; the form covers its middle 450.
constexpr float kArtBand = 75;
// Message-box categories of the login road, and the code whose text is "登陆失败".
constexpr int kMsgRegister = 32;
constexpr int kMsgLogin = 33;
constexpr int kLoginFailedCode = 0;

Mod_User& user()
{
    return Mod_User::getSingleton();
}

int lastServerSetting()
{
    return engine::Settings::instance().getInt("lastserid", 0);
}

const Mod_User::Server* findServer(int id)
{
    for (const Mod_User::Server& s : user().GetServers())
        if (s.id == id) return &s;
    return nullptr;
}

vrm::GameSceneLayer* router()
{
    return vrm::UIMgr::getSingleton().gameLayer();
}

KTLabelFX* serverNameLabel(UIForm2* form, engine::Node* parent, float x, float y)
{
    KTLabelFX* l =
        form->addLabel(parent, "", 16, engine::HAlign::Center, 134, 100, engine::VAlign::Bottom, 2);
    l->setPosition(x, y);
    l->setColor({254, 242, 179});
    return l;
}
} // namespace

LoginUI::~LoginUI()
{
    NetListenerMgr::getSingleton().removeListener(this);
}

bool LoginUI::init()
{
    if (!UIForm2::init()) return false;
    NetListenerMgr::getSingleton().addListener(this);

    engine::Size win = engine::Director::instance().designSize();
    int w = int(win.width), h = int(win.height);
    // The art is 600 high for 4:3 windows; its middle 450 stand behind the form.
    addImage(nullptr, "ui_login_back.png", -1)->setPosition(0, -kArtBand);
    setPosition(float((w - 800) / 2), float((h - 450) / 2));

    m_serverPanel = engine::Node::make();
    m_listPanel = engine::Node::make();
    addChild(m_serverPanel, 1);
    addChild(m_listPanel, 2);
    buildServerPanel();
    buildListPanel(w, h);

    m_version = addLabel(nullptr, "", 16, engine::HAlign::Left, 700, 100, engine::VAlign::Bottom);
    m_version->setPosition(5, 5);
    m_version->setString("游戏版本号：" + user().GetClientVer());

    m_serverPanel->setVisible(false);
    m_listPanel->setVisible(false);

    int last = user().GetLastServerId();
    KV_LOG("当前选择的服务器id:%d", last);
    if (last != 0)
    {
        // Back at the title after having been connected: straight in again.
        user().ConnectServer(last, true);
        if (ModuleMgr::getSingleton().netState() == kNetConnected)
        {
            KV_LOG("连接服务器成功");
            const Mod_User::Account& a = user().GetAccount();
            user().SendLogin(a.id.c_str(), a.name.c_str());
            waitForAnswer();
        }
        else
        {
            // The failed connect has said so; the player picks a server again.
            user().SetLastServerId(0);
            showSelSer();
        }
    }
    else
        showSelSer();

    SoundMgr::getSingleton().playBackgroundMusic("1.mp3", true);
    vrm::GuideMgr::getSingleton().clearLock();
    return true;
}

void LoginUI::buildServerPanel()
{
    m_select = addButton(m_serverPanel, "ui_login_selser.png", this, &LoginUI::selserver);
    m_select->setPosition(289, 182);
    m_start = addButton(m_serverPanel, "ui_createrole_ks1.png", this, &LoginUI::start);
    m_start->setPosition(302, 36);
    addImage(m_serverPanel, "ui_login_tj.png", 3)->setPosition(289, 215);
    m_serverName = serverNameLabel(this, m_serverPanel, 314, 200);
    m_serverName->setString("55555");
}

void LoginUI::buildListPanel(int w, int h)
{
    UIImage2* dim = addImage(m_listPanel, "black.png", -1);
    dim->setScaleX(float(w / 64 + 1));
    dim->setScaleY(float(h / 64 + 1));
    UIImage2* back = addImage(m_listPanel, "ui_selser_back.png");
    // The dim covers the window from its bottom edge, wherever the form stands.
    dim->setPosition(float(-(w - 800) / 2), float(-(h - back->getHeight()) / 2));

    addButton(m_listPanel, "ui_form_close.png", this, &LoginUI::closeServerUI, 3)->setPosition(745, 380);
    // The chosen server's plate: pressing it does nothing.
    addButton(m_listPanel, "ui_selser_back2.png", UIButton2::Handler{})->setPosition(433, 315);
    m_listServerName = serverNameLabel(this, m_listPanel, 458, 328);
    m_listServerName->setString("55555");
    addImage(m_listPanel, "ui_login_new.png", 3)->setPosition(606, 343);
    m_view = ServerView::create(520, 251);
    if (m_view)
    {
        m_view->setPosition(250, 24);
        m_listPanel->addChild(m_view, 1);
    }
}

void LoginUI::showSelSer()
{
    m_listPanel->setVisible(false);
    m_serverPanel->setVisible(true);
    m_version->setVisible(true);
    m_start->setEnabled(true);
    m_select->setEnabled(true);
    m_connecting = false;
    stopTimer("login.wait");

    int id = lastServerSetting();
    const auto& servers = user().GetServers();
    if (findServer(id))
        m_serverName->setString(user().GetServerName(id));
    else if (servers.empty())
        m_serverName->setString("");
    else
    {
        m_serverName->setString(servers.back().name);
        engine::Settings::instance().setInt("lastserid", servers.back().id);
    }
}

void LoginUI::showServer()
{
    m_listPanel->setVisible(true);
    m_serverPanel->setVisible(false);
    m_version->setVisible(false); // the panel's frame would cut through it
    int id = lastServerSetting();
    m_listServerName->setString(id != 0 ? user().GetServerName(id) : "");
}

void LoginUI::selserver(_UIButton*, engine::ControlEvent)
{
    showServer();
}

void LoginUI::closeServerUI(_UIButton*, engine::ControlEvent)
{
    showSelSer();
}

std::string LoginUI::updateText(const std::string& version)
{
    return "Kelvoran已更新至" + version + "版本\n" + "请更新后再进入游戏\n" +
           "点击[确定]下载客户端进行更新\n" + "点击[取消]返回\n" + "建议在Wifi环境下进行更新\n";
}

void LoginUI::start(_UIButton*, engine::ControlEvent)
{
    if (user().IsClientNeedUpdata())
    {
        vrm::UIMgr::getSingleton().showMsg2(updateText(user().GetNewestVer()), nullptr, &user(),
                                            &Mod_User::UpdateClient, "Mod_User");
        return;
    }
    if (user().GetServers().empty())
    {
        // No server list yet: the web login failed or has not answered.
        loginFailed();
        askWebLogin();
        return;
    }
    const Mod_User::Server* server = findServer(lastServerSetting());
    if (!server || m_connecting) return;

    m_start->setEnabled(false);
    m_select->setEnabled(false);
    user().ConnectServer(server->id, true);
    if (ModuleMgr::getSingleton().netState() != kNetConnected)
    {
        // The connect gave up (its notification has said so); the panel is offered again.
        user().SetLastServerId(0);
        showSelSer();
        return;
    }
    const Mod_User::Account& a = user().GetAccount();
    user().SendLogin(a.id.c_str(), a.name.c_str());
    waitForAnswer();
}

void LoginUI::waitForAnswer()
{
    m_connecting = true;
    // A server that takes the link but never answers must not hold the form for good.
    startTimerOnce(
        "login.wait",
        [this](float)
        {
            if (!m_connecting) return;
            KV_WARN("the game server did not answer the login");
            ModuleMgr::getSingleton().Release();
            user().SetLastServerId(0);
            loginFailed();
        },
        kAnswerWaitSeconds);
}

void LoginUI::loginFailed()
{
    vrm::UIMgr::getSingleton().showMsg(kMsgLogin, kLoginFailedCode);
    showSelSer();
}

void LoginUI::askWebLogin()
{
    // One web login at a time; a request still on its way is left to answer.
    if (!HttpMgr::getSingleton().inFlight().empty()) return;
    user().SendLoginFrom360(CAppPlatform::sharedAppPlatform()->getWAPSUserID().c_str());
}

int LoginUI::onProc(int code, int a, long long)
{
    switch (code)
    {
    case kNotifyInGame:
    {
        m_connecting = false;
        auto& guide = vrm::GuideMgr::getSingleton();
        guide.init();
        if (vrm::GameSceneLayer* r = router())
        {
            r->showMainUI();
            r->hideLoginUI();
        }
        guide.refresh(guide.step, 0);
        KV_LOG("登陆成功");
        break;
    }
    case kNotifyNoRole:
        m_connecting = false;
        if (vrm::GameSceneLayer* r = router())
        {
            r->hideLoginUI();
            r->showCreateRoleUI();
        }
        break;
    case kNotifyLoginResult:
        // The server answers a login only to refuse it; it then closes the link, so the link is
        // dropped here without the lost-connection notice and the player may start again.
        ModuleMgr::getSingleton().Release();
        user().SetLastServerId(0);
        vrm::UIMgr::getSingleton().showMsg(kMsgLogin, a);
        showSelSer();
        break;
    case kNotifyConnectFailed:
        user().SetLastServerId(0);
        loginFailed();
        break;
    case kNotifyConnectionLost:
        // The notice box stays silent over this form, so a login under way is ended here.
        if (m_connecting)
        {
            user().SetLastServerId(0);
            loginFailed();
        }
        break;
    case kNotifyRegisterResult:
        vrm::UIMgr::getSingleton().showMsg(kMsgRegister, a);
        break;
    case kNotifyWebLogin:
        if (a != 0)
        {
            loginFailed();
            askWebLogin();
        }
        else
        {
            if (m_view) m_view->reload();
            if (m_serverPanel->isVisible()) showSelSer();
        }
        break;
    default:
        break;
    }
    return 1;
}
