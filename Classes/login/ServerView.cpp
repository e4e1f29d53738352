/*
 * Shows the known game servers as rows of buttons and turns a press into the stored choice. The
 * table asks cellCount for the number of rows and cellAt for the content of one; both read the
 * server list of Mod_User at that moment. The id rides in the button's user data to onSelServer,
 * which hands it to the login form through the settings.
 */
#include "login/ServerView.h"

#include "Module/Mod_User.h"
#include "engine/settings.h"
#include "login/LoginUI.h"
#include "shell/GameSceneLayer.h"
#include "shell/UIMgr.h"
#include "ui/KTLabelFX.h"
#include "ui/UIForm2.h"
#include "ui/UIImage2.h"

#include <cstdint>

ServerView* ServerView::create(int width, int height)
{
    auto* view = new ServerView();
    if (!view->init(width, height))
    {
        view->release();
        return nullptr;
    }
    view->releaseLater();
    return view;
}

bool ServerView::init(int width, int height)
{
    return initList(float(width), float(height));
}

int ServerView::cellCount(engine::TableView*)
{
    return rowsFor(int(Mod_User::getSingleton().GetServers().size()));
}

engine::TableCell* ServerView::cellAt(engine::TableView* table, int index)
{
    UIForm2* form = nullptr;
    engine::TableCell* cell = makeCell(table, index, form);
    const auto& servers = Mod_User::getSingleton().GetServers();
    int rows = rowsFor(int(servers.size()));
    // The first servers stand in the top row.
    int row = fromTop(index, rows);
    for (int k = 0; k < kPerRow; ++k)
    {
        // With 7 servers there are 3 rows: row 2 starts at j = 6, fills one place and stops at 7.
        // An empty list still has one row, left without buttons.
        size_t j = size_t(row * kPerRow + k);
        if (j >= servers.size()) break;
        float x = kCellWidth * float(k);
        UIButton2* button = form->addButton(nullptr, "ui_selser_back1.png", this, &ServerView::onSelServer);
        button->setPosition(x, 0);
        linkButton(button, reinterpret_cast<void*>(intptr_t(servers[j].id)));
        KTLabelFX* name =
            form->addLabel(nullptr, "", 16, engine::HAlign::Center, 100, 24, engine::VAlign::Center, 2);
        name->setPosition(x + 12, 17);
        name->setString(servers[j].name);
        UIImage2* badge = form->addImage(nullptr, "ui_login_new.png", 3);
        badge->setPosition(x + 117, 21);
    }
    return cell;
}

void ServerView::onSelServer(_UIButton* sender, engine::ControlEvent)
{
    if (!sender) return;
    int id = int(reinterpret_cast<intptr_t>(sender->userData()));
    // Stored first, since showSelSer() reads this setting to name the chosen server.
    engine::Settings::instance().setInt("lastserid", id);
    vrm::GameSceneLayer* layer = vrm::UIMgr::getSingleton().gameLayer();
    if (LoginUI* login = layer ? layer->screen<LoginUI>() : nullptr) login->showSelSer();
}
