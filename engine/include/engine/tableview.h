// A scroll view of equal cells that a data source makes on demand. A vertical table stacks cell 0
// at the bottom and opens showing its top; a horizontal one runs from the left. Only the cells in
// view exist: one that scrolls out is handed to the delegate and kept for reuse.
#pragma once

#include "engine/scrollview.h"

#include <vector>

namespace engine
{

class TableView;

class TableCell : public Node
{
public:
    static TableCell* make();
    int index() const { return m_index; }
    void setIndex(int i) { m_index = i; }
    std::string describe() const override;

private:
    int m_index = -1;
};

class TableDataSource
{
public:
    virtual ~TableDataSource() = default;
    virtual Size cellSize(TableView* table) = 0;
    virtual int cellCount(TableView* table) = 0;
    // A cell for the index: table->takeSpareCell() when it has one, else a new one.
    virtual TableCell* cellAt(TableView* table, int index) = 0;
};

class TableDelegate : public ScrollViewDelegate
{
public:
    // A finger landed and lifted on the cell without scrolling.
    virtual void cellTapped(TableView*, TableCell*) {}
    // The cell leaves the view and waits for reuse.
    virtual void cellLeaving(TableView*, TableCell*) {}
};

class TableView : public ScrollView
{
public:
    static TableView* make(TableDataSource* source, Size viewport);
    bool init() override;

    void setDataSource(TableDataSource* source) { m_source = source; }
    TableDataSource* dataSource() const { return m_source; }
    void setTableDelegate(TableDelegate* d);
    TableDelegate* tableDelegate() const { return m_tableDelegate; }

    // Asks the data source again for everything and shows the opening position (the top, or the
    // left); every cell shown is recycled first.
    void reload();
    // A cell waiting for reuse, or null.
    TableCell* takeSpareCell();
    // The cell of that index while it is in view.
    TableCell* shownCell(int index) const;
    // Asks the data source again for one cell in view.
    void refreshCell(int index);
    int cellCount() const { return m_count; }
    // Indices in view, lowest first.
    std::vector<int> shownIndices() const;
    // The offset that shows the first cells of the table's opening.
    Vec2 openingOffset() const;

    // The first time the table enters the stage it loads, unless reload() came first.
    void enterStage() override;
    std::string describe() const override;

protected:
    void offsetChanged() override;
    void tapped(const Touch& touch) override;

private:
    Vec2 cellPosition(int index) const;
    void fill();
    void recycle(TableCell* cell);

    TableDataSource* m_source = nullptr;
    TableDelegate* m_tableDelegate = nullptr;
    int m_count = 0;
    Size m_cell;
    std::vector<Ptr<TableCell>> m_shown;
    std::vector<Ptr<TableCell>> m_free;
    bool m_filling = false;
    bool m_loaded = false;
};

} // namespace engine
