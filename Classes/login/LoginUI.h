// LoginUI: the login form, the first screen while the player is not in the game. It names the
// chosen game server, lets the player pick another from the server list, and on start connects
// to it and logs in with the account of the web login; then role creation or the main city
// follows. It offers the client update when a newer client is out, and reconnects by itself when
// the player comes back to the title after having been connected. A refused or failed login, or
// a failed web login, is said and the player may start again.
#pragma once

#include "ui/UIForm2.h"

class KTLabelFX;
class ServerView;

class LoginUI : public UIForm2
{
public:
    // Seconds a login may go unanswered before the form gives up on the server.
    static constexpr float kAnswerWaitSeconds = 20;

    static LoginUI* create() { return make<LoginUI>(); }
    ~LoginUI() override;

    bool init() override;

    // The server panel with the chosen server, buttons enabled.
    void showSelSer();
    void refresh() { showSelSer(); }
    // The server list panel.
    void showServer();

    void selserver(_UIButton* sender, engine::ControlEvent event);
    void start(_UIButton* sender, engine::ControlEvent event);
    void closeServerUI(_UIButton* sender, engine::ControlEvent event);

    int onProc(int code, int a, long long b) override;

    engine::Node* serverPanel() const { return m_serverPanel; }
    engine::Node* listPanel() const { return m_listPanel; }
    UIButton2* startButton() const { return m_start; }
    UIButton2* selectButton() const { return m_select; }
    KTLabelFX* serverLabel() const { return m_serverName; }
    ServerView* serverView() const { return m_view; }

    // The text of the update question for a new version.
    static std::string updateText(const std::string& version);

private:
    void buildServerPanel();
    void buildListPanel(int w, int h);
    // Says the login failed and offers the server panel again.
    void loginFailed();
    void askWebLogin();
    // Login sent: the answer is awaited for a while, then the link is dropped.
    void waitForAnswer();

    engine::Node* m_serverPanel = nullptr;
    engine::Node* m_listPanel = nullptr;
    UIButton2* m_start = nullptr;
    UIButton2* m_select = nullptr;
    KTLabelFX* m_serverName = nullptr;
    KTLabelFX* m_listServerName = nullptr;
    KTLabelFX* m_version = nullptr;
    ServerView* m_view = nullptr;
    bool m_connecting = false; // a start is under way: connected, login sent, no answer yet
};
