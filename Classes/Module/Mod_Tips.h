// The tips table: turns a module's class name and an operation's result code into the text shown
// to the player ("Mod_Friend" and 12 give the row keyed "Mod_Friend12" of tips.csv).
#pragma once

#include "Module/Module.h"

#include <map>
#include <string>

class Mod_Tips : public Module
{
public:
    struct Tips
    {
        std::string key;
        std::string value;
        std::string p1;
    };

    static Mod_Tips& getSingleton();

    void Init() override;
    void OnLoadEnd(const char* file) override;

    std::string GetValue(const std::string& key) const;
    std::string GetValue(const std::string& key, int code) const;

private:
    std::map<std::string, Tips> m_tips;
};
