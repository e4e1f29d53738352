/*
 * Copies the table's rows, from row 1 on, into a map when loading ends; a lookup of an unknown key
 * gives an empty string.
 */
#include "quorin/ViewStringMgr.h"

namespace quorin
{

ViewStringMgr& ViewStringMgr::getSingleton()
{
    static ViewStringMgr mgr;
    return mgr;
}

void ViewStringMgr::onLoadEnd()
{
    for (int r = 1; r < rows(); ++r)
    {
        CsvRow cells = row(r);
        m_values.emplace(cells.text("key"), cells.text("value"));
    }
}

std::string ViewStringMgr::getValue(const std::string& key) const
{
    auto it = m_values.find(key);
    return it == m_values.end() ? std::string() : it->second;
}

} // namespace quorin
