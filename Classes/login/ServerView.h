// ServerView: the list of game servers on the login form's server panel, three buttons a row,
// each with the server's name and a "new" badge. A press makes that server the chosen one and
// returns to the login form's server panel.
#pragma once

#include "ui/UIButton2.h"
#include "ui/UIListView.h"

class ServerView : public UIListView
{
public:
    static constexpr int kPerRow = 3;
    static constexpr float kCellWidth = 166;
    static constexpr float kCellHeight = 58;

    static ServerView* create(int width, int height);

    // Rows for a number of servers: at least one, the last one possibly part-filled.
    static int rowsFor(int servers) { return servers <= 0 ? 1 : (servers + kPerRow - 1) / kPerRow; }

    engine::Size cellSize(engine::TableView*) override { return {kCellWidth, kCellHeight}; }
    int cellCount(engine::TableView*) override;
    engine::TableCell* cellAt(engine::TableView* table, int index) override;

    // A server button's press: "lastserid" becomes its id and the login form shows it.
    void onSelServer(_UIButton* sender, engine::ControlEvent event);

private:
    bool init(int width, int height);
};
