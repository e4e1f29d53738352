#include "Module/Mod_Tips.h"

Mod_Tips& Mod_Tips::getSingleton()
{
    static Mod_Tips tips;
    return tips;
}

void Mod_Tips::Init()
{
    load("tips.csv");
}

void Mod_Tips::OnLoadEnd(const char* file)
{
    for (int r = 1; r < rows(); ++r)
    {
        quorin::CsvRow cells = row(r);
        Tips t{cells.text("key"), cells.text("value"), cells.text("p1")};
        m_tips.emplace(t.key, t); // the first row with a key keeps it
    }
}

std::string Mod_Tips::GetValue(const std::string& key) const
{
    auto it = m_tips.find(key);
    return it == m_tips.end() ? std::string() : it->second.value;
}

std::string Mod_Tips::GetValue(const std::string& key, int code) const
{
    return GetValue(key + std::to_string(code));
}
