// The shop's goods (ordinary goods and one-time goods, each with the VIP level it needs) and the
// list of activities the activity hub shows. Purchases are checked here and carried out by the bag.
#pragma once

#include "Module/Module.h"

#include <string>
#include <vector>

// Refusal codes of Mod_Shop::buy (tips key "Mod_Shop" + code).
enum ShopResult
{
    kShopSwitchedOff = 11, // a one-time good already bought
    kShopVipTooLow = 12,
    kShopNotEnoughIngots = 13,
    kShopBagFull = 14,
};

class Mod_Shop : public Module
{
public:
    struct Prop
    {
        int itemId = 0;
        int vip = 0; // VIP level required
        bool enabled = true;
    };

    // One entry of the activity hub.
    struct Play
    {
        int id = 0;
        std::string name;
        std::string ui; // the screen it opens
        int lv = 0;     // level required
        std::string time;
        std::string explain;
        std::string award;
    };

    static Mod_Shop& getSingleton();

    void Init() override;
    void OnLoadEnd(const char* file) override;

    int buy(int itemId, int count);
    void onMask(int bits);

    const std::vector<Prop>& GetProps() const { return m_props; }
    const std::vector<Prop>& GetOnceProps() const { return m_onceProps; }
    const std::vector<Play>& GetPlays() const { return m_plays; }

private:
    Mod_Shop() = default;
    const Prop* find(int itemId) const;

    std::vector<Prop> m_props;     // goods without a purchase bit
    std::vector<Prop> m_onceProps; // goods that can be bought once
    std::vector<Play> m_plays;
};
