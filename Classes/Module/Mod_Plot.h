// Story dialogues from plot.csv. Dialogues up to id 9999 (tutorial and fixed scenes) are given
// whenever asked for; those of campaign stages (stage id x 10 + moment) are given once per player,
// in increasing order, and the highest one shown is remembered in the settings.
#pragma once

#include "Module/Module.h"

#include <map>
#include <string>
#include <vector>

class Mod_Plot : public Module
{
public:
    // One line of a dialogue.
    struct Plot
    {
        int side = 0;     // 0: the speaker stands on the left
        std::string icon; // portrait without ".png"; empty: the player speaks
        std::string content;
        std::string name; // the speaker's name
    };
    using Lines = std::vector<Plot>;

    static constexpr int kFixedPlotMax = 9999;

    static Mod_Plot& getSingleton();

    void Init() override;
    void OnLoadEnd(const char* file) override;

    // The lines of a dialogue, or null (none, or a stage dialogue already shown).
    const Lines* getPlot(int id, int sub);
    // The lines of a dialogue regardless of whether it was shown; null when there is none.
    const Lines* findPlot(int key) const;
    int getPlotIndex();
    void setPlotIndex(int key);
    int shownIndex() const { return m_shown; }

private:
    Mod_Plot() = default;
    std::string settingKey() const;

    std::map<int, Lines> m_plots;
    int m_shown = 0; // key of the last stage dialogue shown; 0 until read from the settings
};
