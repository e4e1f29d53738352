/*
 * Holds one table at a time: a failed read returns before the release and without OnLoadEnd, and
 * an unknown column name looks up as null.
 */
#include "Module/Module.h"

#include "engine/files.h"

void Module::load(const char* file)
{
    auto bytes = engine::FileSystem::instance().read(file ? file : "");
    if (!bytes) return;
    release();
    m_table.parse(*bytes, m_header);
    OnLoadEnd(file);
    release();
}

const char* Module::get(const char* name, int row) const
{
    auto it = m_header.find(name ? name : "");
    return it == m_header.end() ? nullptr : m_table.get(it->second, row);
}

void Module::release()
{
    m_table.clear();
    m_header.clear();
}
