/*
 * Shows a scrolling row or column of equally sized cells and keeps just the ones in view attached.
 * reload asks the source for the count and cell size, then sets the content size and opening
 * offset. Each offset change leads to fill, which recycles cells that left the view and fetches
 * missing ones through refreshCell. Recycled cells wait in m_free, where the source can pick them
 * up again with takeSpareCell. Until reload has run, fill does nothing.
 */
#include "engine/tableview.h"

#include <algorithm>
#include <cmath>

namespace engine
{

TableCell* TableCell::make()
{
    auto* c = new TableCell();
    if (!c->init())
    {
        c->release();
        return nullptr;
    }
    c->releaseLater();
    return c;
}

std::string TableCell::describe() const
{
    return "TableCell " + std::to_string(m_index);
}

TableView* TableView::make(TableDataSource* source, Size viewport)
{
    auto* t = new TableView();
    if (!t->init())
    {
        t->release();
        return nullptr;
    }
    t->m_source = source;
    t->setViewport(viewport);
    t->releaseLater();
    return t;
}

bool TableView::init()
{
    if (!ScrollView::init()) return false;
    setDirection(Direction::Vertical);
    return true;
}

// The scroll view only takes the delegate in its own terms, so the table keeps a second pointer
// for the cell callbacks. Calling setDelegate alone would leave that one unchanged.
void TableView::setTableDelegate(TableDelegate* d)
{
    m_tableDelegate = d;
    setDelegate(d);
}

// Index 0 sits at the origin, so in a vertical table, where y grows upwards, the highest index is
// at the top.
Vec2 TableView::cellPosition(int index) const
{
    return direction() == Direction::Horizontal ? Vec2(index * m_cell.width, 0)
                                                : Vec2(0, index * m_cell.height);
}

Vec2 TableView::openingOffset() const
{
    // Vertical: the top of the content at the top of the view. Horizontal: the left.
    if (direction() == Direction::Horizontal) return clamped(Vec2(0, 0));
    // A view 300 high over content 1000 high opens at -700, which fill reads as the span from 700
    // to 1000.
    return clamped(Vec2(0, viewport().height - innerSize().height));
}

void TableView::reload()
{
    // Set before the offset changes below, because fill refuses to work while this is false.
    m_loaded = true;
    // Walks a copy, since recycle erases from m_shown.
    for (auto& cell : std::vector<Ptr<TableCell>>(m_shown)) recycle(cell.get());
    m_shown.clear();
    m_count = m_source ? std::max(0, m_source->cellCount(this)) : 0;
    m_cell = m_source ? m_source->cellSize(this) : Size();
    if (m_cell.width < 0 || m_cell.height < 0) m_cell = Size();
    if (direction() == Direction::Horizontal)
        setInnerSize(Size(m_count * m_cell.width, m_cell.height));
    else
        setInnerSize(Size(m_cell.width, m_count * m_cell.height));
    Vec2 before = scrollOffset();
    setScrollOffset(openingOffset());
    // An unchanged offset announces nothing, yet the cells are gone: fill anyway.
    if (scrollOffset() == before) fill();
}

// Returns null when the pool is empty, and the source then has to make a cell itself. A reused
// cell still has its old index and contents; refreshCell sets the index and position, the source
// the rest.
TableCell* TableView::takeSpareCell()
{
    if (m_free.empty()) return nullptr;
    Ptr<TableCell> cell = m_free.back();
    m_free.pop_back();
    // The pool's reference goes; the caller's autoreleased one keeps it until it is added.
    cell->retain();
    cell->releaseLater();
    return cell.get();
}

TableCell* TableView::shownCell(int index) const
{
    for (auto& c : m_shown)
        if (c->index() == index) return c.get();
    return nullptr;
}

std::vector<int> TableView::shownIndices() const
{
    std::vector<int> out;
    for (auto& c : m_shown) out.push_back(c->index());
    std::sort(out.begin(), out.end());
    return out;
}

void TableView::recycle(TableCell* cell)
{
    // Holds the cell through the erase and leaveParent, either of which may drop the last other
    // reference.
    Ptr<TableCell> keep(cell);
    std::erase_if(m_shown, [&](const auto& c) { return c.get() == cell; });
    if (m_tableDelegate) m_tableDelegate->cellLeaving(this, cell);
    cell->leaveParent();
    m_free.push_back(keep);
}

void TableView::refreshCell(int index)
{
    if (!m_source || index < 0 || index >= m_count) return;
    // The old cell goes to the pool first, so the source can hand the same one back from cellAt.
    if (TableCell* old = shownCell(index)) recycle(old);
    TableCell* cell = m_source->cellAt(this, index);
    // The place stays empty, and a later fill asks again if the index is still in view.
    if (!cell) return;
    cell->setIndex(index);
    cell->setPosition(cellPosition(index));
    if (cell->parent() != container()) container()->addChild(cell);
    m_shown.emplace_back(cell);
}

void TableView::offsetChanged()
{
    ScrollView::offsetChanged();
    fill();
}

void TableView::enterStage()
{
    ScrollView::enterStage();
    // Later entries keep the existing cells and scroll position.
    if (!m_loaded) reload();
}

void TableView::fill()
{
    // The m_filling flag stops re-entry: the source and delegate are called from inside and may
    // scroll the table.
    if (!m_loaded || m_filling || !m_source || !container()) return;
    m_filling = true;
    // This empty range stands when there are no cells or they have no extent, so whatever is shown
    // gets recycled.
    int first = 0, last = -1;
    float extent = direction() == Direction::Horizontal ? m_cell.width : m_cell.height;
    if (m_count > 0 && extent > 0)
    {
        Vec2 off = scrollOffset();
        float from = direction() == Direction::Horizontal ? -off.x : -off.y;
        float span = direction() == Direction::Horizontal ? viewport().width : viewport().height;
        // With cells of 100, an offset of -250 and a view of 300, first is 2 and last is ceil(5.5)
        // - 1 = 5. Dragging past the start makes from negative, hence the floor at 0.
        first = std::max(0, int(std::floor(from / extent)));
        // A cell that only touches the edge is not in view.
        last = std::min(m_count - 1, int(std::ceil((from + span) / extent)) - 1);
    }
    for (auto& cell : std::vector<Ptr<TableCell>>(m_shown))
        if (cell->index() < first || cell->index() > last || cell->index() >= m_count) recycle(cell.get());
    for (int i = first; i <= last; ++i)
        if (!shownCell(i)) refreshCell(i);
    m_filling = false;
}

void TableView::tapped(const Touch& touch)
{
    if (!m_tableDelegate) return;
    Vec2 p = container()->toLocal(touch.location());
    // The callback may reload or recycle, so the loop holds its own references. Bounds are
    // half-open: with cells 100 high, y 100 belongs to cell 1 and not to cell 0.
    for (auto& c : std::vector<Ptr<TableCell>>(m_shown))
    {
        Vec2 at = c->position();
        if (p.x >= at.x && p.y >= at.y && p.x < at.x + m_cell.width && p.y < at.y + m_cell.height)
        {
            m_tableDelegate->cellTapped(this, c.get());
            return;
        }
    }
}

std::string TableView::describe() const
{
    return "TableView " + std::to_string(m_count);
}

} // namespace engine
