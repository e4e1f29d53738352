#include "quorin/BaseCSV.h"

#include "engine/files.h"

namespace quorin
{

void BaseCSV::load(const char* path)
{
    auto bytes = engine::FileSystem::instance().read(path ? path : "");
    if (!bytes) return;
    m_text.parse(*bytes, m_header); // a second load keeps the names it already holds
    onLoadEnd();
}

const char* BaseCSV::get(const char* name, int row) const
{
    auto it = m_header.find(name ? name : "");
    return it == m_header.end() ? nullptr : m_text.get(it->second, row);
}

void BaseCSV::release()
{
    m_text.clear();
    m_header.clear();
}

} // namespace quorin
