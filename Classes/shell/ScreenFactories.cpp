// One case per screen of the game: the router builds a screen only through this switch. A slot
// without a case stays empty until its screen is written.
#include "city/general/HuoDeWuJiangUI.h"
#include "city/main/MainUI.h"
#include "city/status/BaseUI.h"
#include "login/CreateRoleUI.h"
#include "login/LoginUI.h"
#include "shell/GameSceneLayer.h"
#include "shell/MsgUI.h"
#include "shell/MsgUI2.h"

namespace vrm
{

UIForm2* createScreen(Screen id, int mode)
{
    (void)mode;
    switch (id)
    {
    case Screen::MsgUI:
        return MsgUI::create();
    case Screen::MsgUI2:
        return MsgUI2::create();
    case Screen::LoginUI:
        return LoginUI::create();
    case Screen::CreateRoleUI:
        return CreateRoleUI::create();
    case Screen::MainUI:
        return MainUI::create();
    case Screen::BaseUI:
        return BaseUI::create();
    case Screen::HuoDeWuJiangUI:
        return HuoDeWuJiangUI::create();
    default:
        return nullptr;
    }
}

} // namespace vrm
