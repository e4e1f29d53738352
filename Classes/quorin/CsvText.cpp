/*
 * Cuts a comma-separated text into cells and reads them back by column name. parse() goes over its
 * copy twice, first to size the table and then to end the cells and store pointers to them. CsvRow
 * finds a column through the header map and converts the cell on each call. It holds references,
 * so the table and the map must outlive it.
 */
#include "quorin/CsvText.h"

#include "engine/log.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace quorin
{

void CsvText::clear()
{
    m_text.reset();
    m_cells.reset();
    m_cols = 0;
    m_rows = 0;
}

void CsvText::parse(std::string_view bytes, std::map<std::string, int>& header)
{
    // Frees the old copy, so cell pointers taken before a second parse() must not be used after
    // it.
    clear();
    const size_t n = bytes.size();
    m_text.reset(new char[n + 1]);
    std::memcpy(m_text.get(), bytes.data(), n);
    m_text[n] = '\0';
    char* t = m_text.get();

    int commas = 0;
    bool lineSeen = false;
    for (size_t i = 0; i < n; ++i)
    {
        // Only the first line sets the width: "id,name\n7,x\n" has one comma there, giving 2
        // columns, 2 rows and 4 cells.
        if (t[i] == ',' && !lineSeen)
            ++commas;
        else if (t[i] == '\r' && i + 1 < n && t[i + 1] == '\n')
        {
            ++m_rows;
            lineSeen = true;
            ++i;
        }
        else if (t[i] == '\n')
        {
            ++m_rows;
            lineSeen = true;
        }
    }
    m_cols = commas + 1;
    m_cells.reset(new const char*[size_t(m_rows) * size_t(m_cols)]());

    char* start = t;
    int row = 0, col = 0;
    auto store = [&](char* cellStart)
    {
        // Without the column check, a third cell in row 1 of a two-column table would get index 1
        // * 2 + 2 = 4, the first cell of row 2.
        if (row < m_rows && col < m_cols)
            m_cells[size_t(row) * m_cols + col] = cellStart;
        else
            KV_ASSERT(false, "csv cell outside the table");
    };
    for (size_t i = 0; i < n; ++i)
    {
        if (t[i] == ',')
        {
            t[i] = '\0';
            store(start);
            start = t + i + 1;
            ++col;
        }
        else if (t[i] == '\r' && i + 1 < n && t[i + 1] == '\n')
        {
            t[i] = t[i + 1] = '\0';
            store(start);
            start = t + i + 2;
            ++row;
            col = 0;
            ++i;
        }
        else if (t[i] == '\n')
        {
            t[i] = '\0';
            store(start);
            start = t + i + 1;
            ++row;
            col = 0;
        }
    }
    if (m_rows > 0)
        for (int j = 0; j < m_cols; ++j)
            if (const char* name = get(j, 0)) header.emplace(name, j);
}

const char* CsvText::get(int col, int row) const
{
    if (!m_text || col < 0 || row < 0 || col >= m_cols || row >= m_rows) return nullptr;
    return m_cells[size_t(row) * m_cols + col];
}

const char* CsvRow::cell(const char* name) const
{
    auto it = m_header.find(name);
    return it == m_header.end() ? nullptr : m_text.get(it->second, m_row);
}

std::string CsvRow::text(const char* name) const
{
    const char* c = cell(name);
    return c ? c : "";
}

// Clamps instead of wrapping: "3000000000" reads as 2147483647.
int CsvRow::integer(const char* name, int fallback) const
{
    long long v = integer64(name, fallback);
    if (v > 2147483647LL) return 2147483647;
    if (v < -2147483647LL - 1) return -2147483647 - 1;
    return int(v);
}

long long CsvRow::integer64(const char* name, long long fallback) const
{
    const char* c = cell(name);
    if (!c || !*c) return fallback;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(c, &end, 10);
    // Text that does not begin with a number gives the fallback, while "12ab" gives 12.
    return end == c ? fallback : v;
}

double CsvRow::real(const char* name, double fallback) const
{
    const char* c = cell(name);
    if (!c || !*c) return fallback;
    char* end = nullptr;
    double v = std::strtod(c, &end);
    return end == c ? fallback : v;
}

} // namespace quorin
