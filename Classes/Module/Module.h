// Base of the feature modules. A module loads its configuration tables from Init(), one load()
// each, and sees a table's cells only inside OnLoadEnd(); the cells are freed when it returns.
#pragma once

#include "quorin/CsvText.h"

#include <map>
#include <string>

class Module
{
public:
    Module() = default;
    virtual ~Module() = default;
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    // Offered every inbound message in registration order; non-zero means taken.
    virtual int OnUserProcMessage(void* peer, void* msg, int len) { return 0; }
    // Called for every module before the full data download is requested.
    virtual void OnGetData(int n) {}
    // Called once per successful load() while the cells are readable.
    virtual void OnLoadEnd(const char* file) {}
    // Loads the module's tables; called once by ModuleMgr::InitModule.
    virtual void Init() {}

    void load(const char* file);
    const char* get(int col, int row) const { return m_table.get(col, row); }
    const char* get(const char* name, int row) const;
    void release();

protected:
    // Inside OnLoadEnd: the data rows are 1 to rows() - 1.
    int rows() const { return m_table.rows(); }
    int columns() const { return m_table.columns(); }
    quorin::CsvRow row(int r) const { return quorin::CsvRow(m_table, m_header, r); }

private:
    quorin::CsvText m_table;
    std::map<std::string, int> m_header;
};
