// A comma-separated table kept in memory for the life of the process; the image-group manager,
// the animation-object manager and others derive from it and read their records in onLoadEnd().
#pragma once

#include "quorin/CsvText.h"

namespace quorin
{

class BaseCSV
{
public:
    BaseCSV() = default;
    virtual ~BaseCSV() = default;
    BaseCSV(const BaseCSV&) = delete;
    BaseCSV& operator=(const BaseCSV&) = delete;

    // Reads the file (resource pack first) and calls onLoadEnd(); an unreadable file changes nothing.
    void load(const char* path);
    const char* get(int col, int row) const { return m_text.get(col, row); }
    const char* get(const char* name, int row) const;
    CsvRow row(int r) const { return CsvRow(m_text, m_header, r); }
    int columns() const { return m_text.columns(); }
    int rows() const { return m_text.rows(); }
    void release();

protected:
    virtual void onLoadEnd() {}

private:
    CsvText m_text;
    std::map<std::string, int> m_header;
};

} // namespace quorin
