/*
 * Groups the rows of plot.csv into dialogues by id, keeping table order within each, and hands
 * them out by key. Stage dialogues pass a gate: their key must lie above m_shown, which is read
 * from the settings on first use and written back when a dialogue is given.
 */
#include "Module/Mod_Plot.h"

#include "Module/Mod_User.h"
#include "Module/Mod_War.h"
#include "engine/settings.h"

#include <climits>

Mod_Plot& Mod_Plot::getSingleton()
{
    static Mod_Plot plot;
    return plot;
}

void Mod_Plot::Init()
{
    load("plot.csv");
}

void Mod_Plot::OnLoadEnd(const char* file)
{
    for (int r = 1; r < rows(); ++r)
    {
        quorin::CsvRow cells = row(r);
        if (!cells.has("id")) continue;
        Plot p;
        p.side = cells.integer("direct");
        p.icon = cells.text("icon");
        p.content = cells.text("content");
        p.name = cells.text("name");
        m_plots[cells.integer("id")].push_back(p);
    }
}

const Mod_Plot::Lines* Mod_Plot::findPlot(int key) const
{
    auto it = m_plots.find(key);
    return it == m_plots.end() ? nullptr : &it->second;
}

const Mod_Plot::Lines* Mod_Plot::getPlot(int id, int sub)
{
    if (id <= kFixedPlotMax) return findPlot(id);
    // sub is a single decimal digit, so keys of different ids cannot collide. The bound keeps the
    // key inside int: with sub 9 the largest id accepted is 214748363.
    if (sub < 0 || sub > 9 || id > (INT_MAX - sub) / 10) return nullptr;
    int key = id * 10 + sub;
    if (m_shown == 0) getPlotIndex();
    if (m_shown >= key) return nullptr;
    // Looked up before m_shown moves, so a key without a dialogue does not use up the ones below
    // it.
    const Lines* lines = findPlot(key);
    if (!lines) return nullptr;
    m_shown = key;
    setPlotIndex(key);
    return lines;
}

std::string Mod_Plot::settingKey() const
{
    int64_t id = Mod_User::getSingleton().GetPlayerId();
    return "plot_" + std::to_string(int32_t(uint32_t(uint64_t(id))));
}

int Mod_Plot::getPlotIndex()
{
    engine::Settings& settings = engine::Settings::instance();
    m_shown = settings.getInt(settingKey(), 0);
    if (m_shown == 0)
    {
        // With nothing stored, the mark starts from the last war id: 10005 gives 100050, so 100050
        // counts as shown and 100051 can still come.
        int furthest = Mod_War::getSingleton().GetLastWarId();
        m_shown = furthest > 0 && furthest <= INT_MAX / 10 ? furthest * 10 : 0;
        settings.setInt(settingKey(), m_shown);
        settings.flush();
    }
    return m_shown;
}

void Mod_Plot::setPlotIndex(int key)
{
    engine::Settings& settings = engine::Settings::instance();
    settings.setInt(settingKey(), m_shown);
    settings.flush();
}
