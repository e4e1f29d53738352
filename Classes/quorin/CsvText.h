// The comma-separated table format shared by quorin::BaseCSV and the module loader: the file is
// copied once, every comma and line end in the copy becomes NUL, and the cells point into it.
// No quoting, no escaping, no trimming; LF or CR LF end a line, a lone CR is data.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quorin
{

class CsvText
{
public:
    // Parses bytes; cells past the header's width or after the last line end are dropped with a
    // soft assertion. Header names enter `header` unless already present (first column wins).
    void parse(std::string_view bytes, std::map<std::string, int>& header);
    void clear();

    bool loaded() const { return m_text != nullptr; }
    int columns() const { return m_cols; }
    int rows() const { return m_rows; }
    const char* get(int col, int row) const;

private:
    std::unique_ptr<char[]> m_text;
    std::unique_ptr<const char*[]> m_cells; // rows x columns, row-major; null where a row is short
    int m_cols = 0;
    int m_rows = 0;
};

// A safe view of one data row: missing columns and cells read as empty text, 0 or 0.0.
class CsvRow
{
public:
    CsvRow(const CsvText& text, const std::map<std::string, int>& header, int row)
        : m_text(text), m_header(header), m_row(row)
    {
    }
    const char* cell(const char* name) const; // null when missing
    std::string text(const char* name) const;
    int integer(const char* name, int fallback = 0) const;
    long long integer64(const char* name, long long fallback = 0) const;
    double real(const char* name, double fallback = 0.0) const;
    bool has(const char* name) const { return cell(name) != nullptr; }
    int index() const { return m_row; }

private:
    const CsvText& m_text;
    const std::map<std::string, int>& m_header;
    int m_row;
};

} // namespace quorin
