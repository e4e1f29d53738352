/*
 * Sets up a table served by this layer and prepares its cells. A derived view calls initList
 * first, then makeCell for an index and linkButton for the buttons it puts on the form.
 */
#include "ui/UIListView.h"

#include "ui/UIButton2.h"
#include "ui/UIForm2.h"

bool UIListView::initList(float width, float height, engine::ScrollView::Direction direction)
{
    if (!engine::Layer::init()) return false;
    m_table = engine::TableView::make(this, engine::Size(width, height));
    if (!m_table) return false;
    m_table->setDirection(direction);
    m_table->setTableDelegate(this);
    m_table->setAnchor(0, 0);
    addChild(m_table);
    return true;
}

void UIListView::reload()
{
    if (m_table) m_table->reload();
}

bool UIListView::takeTap()
{
    // Without tap selection each press counts; with it, reading the flag also lowers it, so one
    // tap selects once.
    if (!m_selectsOnTap) return true;
    bool tapped = m_tapped;
    m_tapped = false;
    return tapped;
}

void UIListView::cellTapped(engine::TableView*, engine::TableCell*)
{
    if (m_selectsOnTap) m_tapped = true;
}

void UIListView::cellLeaving(engine::TableView*, engine::TableCell* cell)
{
    forgetCell(cell->index());
}

engine::TableCell* UIListView::makeCell(engine::TableView* table, int index, UIForm2*& form)
{
    engine::TableCell* cell = table->takeSpareCell();
    // A spare cell still holds the widgets of its former index.
    if (cell)
        cell->clearChildren();
    else
        cell = engine::TableCell::make();
    cell->setIndex(index);
    cell->setAnchor(0, 0);
    form = UIForm2::create();
    form->setNoTouch(true);
    form->setAnchor(0, 0);
    form->setPosition(0, 0);
    cell->addChild(form);
    return cell;
}

void UIListView::linkButton(UIButton2* button, void* record)
{
    if (!button) return;
    // Set on both, since handlers receive the inner button as sender. Only the pointer is handed
    // over, so the record must outlive its use.
    button->setUserData(record);
    button->innerButton()->setUserData(record);
    button->innerButton()->setForwardNode(m_table);
}
