// UIListView: the base of every scrolling list (bag, troops, chat, servers, ...). The view is a
// layer that serves its own table view as data source and delegate; each cell holds a fresh form
// that refuses touches, on which the cell's widgets are built, and whose buttons pass their
// touches on to the table so that a drag starting on a button still scrolls.
#pragma once

#include "engine/layer.h"
#include "engine/tableview.h"

class UIButton2;
class UIForm2;

class UIListView : public engine::Layer, public engine::TableDataSource, public engine::TableDelegate
{
public:
    engine::TableView* table() const { return m_table; }

    // Record shown by cell i of a list that keeps its first record at the top (the table stacks
    // cell 0 at the bottom).
    static int fromTop(int cell, int count) { return count - 1 - cell; }

    // Asks the table again for everything.
    void reload();

    // Views that select on a tap: set when a touch lifted on a cell without scrolling; the press
    // handler takes it, so a press that ends a scroll selects nothing.
    bool takeTap();

    void cellTapped(engine::TableView* table, engine::TableCell* cell) override;
    void cellLeaving(engine::TableView* table, engine::TableCell* cell) override;

protected:
    // The layer, then a table of that size, direction and this view as source and delegate.
    bool initList(float width, float height,
                  engine::ScrollView::Direction direction = engine::ScrollView::Direction::Vertical);

    // The reused or new cell for the index, emptied, with a touchless form on it at (0, 0).
    engine::TableCell* makeCell(engine::TableView* table, int index, UIForm2*& form);
    // A cell button carries its record and forwards its touches to the table.
    void linkButton(UIButton2* button, void* record);

    // Views that keep widgets of shown cells forget them here.
    virtual void forgetCell(int) {}
    // Views that select on a tap say so.
    void setSelectsOnTap(bool on) { m_selectsOnTap = on; }

private:
    engine::TableView* m_table = nullptr;
    bool m_selectsOnTap = false;
    bool m_tapped = false;
};
