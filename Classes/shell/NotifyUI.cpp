/*
 * Draws the head of the chat module's notice queue and also feeds that queue. An item-count change
 * reaches onProc(), is worded by changeText() and joins the queue; the frame timer then copies the
 * first three entries to the labels, entry i to label i. The notices live in the queue, and their
 * age is only read here, not advanced. The bar listens to the notification hub from init() until
 * its destruction.
 */
#include "shell/NotifyUI.h"

#include "Module/Mod_Chat.h"
#include "Module/Mod_Item.h"
#include "Module/ModuleMgr.h"
#include "Module/Notify.h"
#include "engine/director.h"
#include "quorin/net/TCPClient.h"
#include "shell/GameSceneLayer.h"
#include "shell/UIMgr.h"
#include "ui/KTLabelFX.h"

#include <cstdlib>

namespace
{
constexpr int kNoticeMs = 2000;
constexpr int kNoticeY = 200;
constexpr int kMaskListItem = 3; // Item::type of items held in the mask list
// The bar's own colours; gains take the green one.
constexpr engine::Color3 kNoticeColours[5] = {
    {242, 240, 240}, {155, 250, 4}, {0, 221, 254}, {246, 0, 255}, {254, 149, 0}};
constexpr engine::Color3 kGainColour = kNoticeColours[1];
constexpr engine::Color3 kLossColour{255, 254, 237};
} // namespace

NotifyUI::~NotifyUI()
{
    NetListenerMgr::getSingleton().removeListener(this);
}

bool NotifyUI::init()
{
    if (!UIForm2::init()) return false;
    NetListenerMgr::getSingleton().addListener(this);
    setNoTouch(true);
    setZ(200);
    float width = engine::Director::instance().designSize().width;
    for (int i = 0; i < kLabels; ++i)
    {
        KTLabelFX* l = addLabel(nullptr, "", 25, engine::HAlign::Center, width, 100, engine::VAlign::Bottom);
        l->setPosition({0, float(50 * i)});
        m_labels[size_t(i)] = l;
    }
    startTimer("notices", [this](float dt) { OnEnterFrame(dt); });
    return true;
}

// Rises from 0 to 255 at half the duration and falls back to 0. For 2000, age 500 gives 127, age
// 1000 gives 255 and age 1500 gives 127 again. The clamp keeps ages outside the duration at 0, and
// the first test avoids dividing by zero.
int NotifyUI::opacityAt(int age, int duration)
{
    if (duration <= 0) return 0;
    double half = duration * 0.5;
    double f = age <= duration / 2 ? age / half : 1 - (age - duration / 2) / half;
    if (f < 0) f = 0;
    if (f > 1) f = 1;
    return int(255 * f);
}

void NotifyUI::OnEnterFrame(float)
{
    vrm::GameSceneLayer* layer = vrm::UIMgr::getSingleton().gameLayer();
    // While the treasure hunt is open the labels are blanked, but the queue is left untouched, so
    // notices still in it afterwards are drawn again.
    bool hunting = layer && layer->isShown(vrm::Screen::XunBaoUI);
    const auto& queue = Mod_Chat::getSingleton().GetNotify();
    for (int i = 0; i < kLabels; ++i)
    {
        KTLabelFX* l = m_labels[size_t(i)];
        // The size test comes before the indexing. A delayed notice keeps its label blank; later
        // entries do not move up into it.
        if (hunting || queue.size() <= size_t(i) || queue[size_t(i)].delay > 0)
        {
            l->setString("");
            continue;
        }
        const Mod_Chat::Notify& n = queue[size_t(i)];
        l->setPosition(l->position().x, float(n.y));
        l->setOpacity(uint8_t(opacityAt(n.age, n.duration)));
        l->setString(n.text);
        l->setColor({n.r, n.g, n.b});
    }
    // A link that never came up yet is the login screen's business, not a lost one.
    ModuleMgr& net = ModuleMgr::getSingleton();
    if (!net.client().isConnected() && net.netState() != kNetConnected)
        vrm::UIMgr::getSingleton().showMsg(vrm::kMsgCategoryLink, 1);
}

// The count is added only when it is not one: 5 ends in "*5", while 1 and -1 show the name alone.
// Zero takes the loss wording. Losing an item of the mask list gives no text, though gaining one
// does.
std::string NotifyUI::changeText(int itemId, long long change)
{
    const Mod_Item::Item* item = Mod_Item::getSingleton().GetItemPtr(itemId);
    if (!item) return {};
    bool gain = change > 0;
    if (!gain && item->type == kMaskListItem) return {};
    std::string text = (gain ? "您获得了" : "您失去了") + item->name;
    if (change != (gain ? 1 : -1)) text += "*" + getNumString(std::llabs(static_cast<int32_t>(change)));
    return text;
}

// For an item change, a is the item id and b the signed change. Returning 1 lets the other
// listeners hear the code as well; 0 ends it here, and that also holds for a known item whose
// change has no text.
int NotifyUI::onProc(int code, int a, long long b)
{
    if (code == kNotifyConnectionLost)
    {
        vrm::UIMgr::getSingleton().showMsg(vrm::kMsgCategoryLink, 1);
        return 1;
    }
    if (code != kNotifyItemCount || !Mod_Item::getSingleton().GetItemPtr(a)) return 1;
    std::string text = changeText(a, b);
    if (!text.empty())
    {
        Mod_Chat::Notify n;
        n.text = text;
        n.age = 0;
        n.duration = kNoticeMs;
        n.y = kNoticeY;
        n.delay = 0;
        engine::Color3 c = b > 0 ? kGainColour : kLossColour;
        n.r = c.r;
        n.g = c.g;
        n.b = c.b;
        Mod_Chat::getSingleton().AddNotify(n);
    }
    // One change makes one notice, however many bars listen.
    return 0;
}
