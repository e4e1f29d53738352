// A key-value text table ("key" and "value" columns) read into a map; the first row of a key wins.
#pragma once

#include "quorin/BaseCSV.h"

#include <map>
#include <string>

namespace quorin
{

class ViewStringMgr : public BaseCSV
{
public:
    static ViewStringMgr& getSingleton();
    std::string getValue(const std::string& key) const;

protected:
    void onLoadEnd() override;

private:
    std::map<std::string, std::string> m_values;
};

} // namespace quorin
