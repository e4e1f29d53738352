/*
 * A button that can test touches against an alpha mask, pass them on to another touch target, and
 * be dragged as a ghost sprite onto another button. fingerDown checks the mask, lets the base
 * button decide, then forwards the touch and may start a ghost. fingerUp runs the press first,
 * then looks for a button under the finger and calls that button's drop hook. All buttons share
 * one ghost slot, so move, lift and cancel compare it with the button's own reference to tell
 * whether the drag is still theirs.
 */
#include "ui/_UIButton.h"

#include "engine/log.h"
#include "engine/sheetframe.h"

#include <algorithm>
#include <map>

namespace
{
std::vector<_UIButton*>& buttons()
{
    // Never freed, so a button destroyed while the program exits can still take itself off the
    // list.
    static auto* list = new std::vector<_UIButton*>;
    return *list;
}

engine::Weak<engine::Sprite>& ghost()
{
    static engine::Weak<engine::Sprite> g;
    return g;
}

// Hit masks by file; a mask is read once for all buttons that use it.
engine::Image* maskImage(const std::string& file)
{
    static auto* cache = new std::map<std::string, engine::Ptr<engine::Image>>;
    auto it = cache->find(file);
    if (it != cache->end()) return it->second.get();
    engine::Image* img = engine::Image::fromFile(file);
    // The null is stored as well, so a missing file is tried and reported once; its buttons then
    // work without a mask.
    if (!img) KV_WARN("no hit mask %s", file.c_str());
    (*cache)[file] = img;
    return img;
}

// Visits nodes in drawing order: children below z 0, the node, then the rest. Each hit replaces
// the one before, so the topmost button wins. The split relies on children being sorted by z, and
// a hidden node shuts out its whole subtree.
void lastHit(engine::Node* n, engine::Vec2 world, _UIButton*& found)
{
    if (!n->isVisible()) return;
    const auto& kids = n->children();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->z() < 0; ++i) lastHit(kids[i].get(), world, found);
    if (auto* b = dynamic_cast<_UIButton*>(n); b && b->isEnabled() && b->containsWorldPoint(world)) found = b;
    for (; i < kids.size(); ++i) lastHit(kids[i].get(), world, found);
}
} // namespace

_UIButton::_UIButton()
{
    buttons().push_back(this);
}

_UIButton::~_UIButton()
{
    auto& list = buttons();
    if (auto it = std::find(list.begin(), list.end(), this); it != list.end()) list.erase(it);
    if (m_dragGhost) removeGhost();
}

_UIButton* _UIButton::create(const std::string& frameName)
{
    auto* b = new _UIButton();
    if (!b->init())
    {
        // The constructor has already listed the button; its destructor takes it off again.
        b->release();
        return nullptr;
    }
    b->releaseLater();
    if (engine::SheetFrame* f = engine::FrameLibrary::instance().frame(frameName)) b->m_ghostFrame = f;
    return b;
}

const std::vector<_UIButton*>& _UIButton::liveButtons()
{
    return buttons();
}

engine::Sprite* _UIButton::shownGhost()
{
    return ghost().get();
}

void _UIButton::removeGhost()
{
    if (engine::Sprite* g = ghost().get()) g->leaveParent();
    ghost().reset();
}

void _UIButton::startGhost(const engine::Touch& touch)
{
    engine::Sprite* g = engine::Sprite::withFrame(m_ghostFrame.get());
    if (!g) return;
    g->setPosition(touch.location());
    g->setOpacity(128);
    root()->addChild(g, 100);
    m_dragGhost = g;
    ghost() = g;
}

engine::TouchTarget* _UIButton::forwardTarget() const
{
    return dynamic_cast<engine::TouchTarget*>(m_forward.get());
}

void _UIButton::setAlphaImg(const std::string& file, int scale)
{
    m_alphaImage = maskImage(file);
    // At least 1, because isPixelAlpha divides by it.
    m_alphaScale = std::max(1, scale);
}

bool _UIButton::isPixelAlpha(const engine::Touch& touch) const
{
    if (!m_alphaImage) return false;
    engine::Vec2 p = toLocal(touch.location());
    int w = m_alphaScale * m_alphaImage->width(), h = m_alphaScale * m_alphaImage->height();
    // A point outside the scaled mask counts as transparent, so the press is refused there.
    if (p.x < 0 || p.y < 0 || p.x >= w || p.y >= h) return true;
    int px = int(p.x) / m_alphaScale;
    // Mask rows run from the top, local y from the bottom. A mask 50 by 20 at scale 2 covers 100
    // by 40, and the point (30, 10) reads pixel 15, (40 - 10) / 2 = 15.
    int py = (h - int(p.y)) / m_alphaScale;
    return m_alphaImage->alphaAt(px, py) < kAlphaThreshold;
}

_UIButton* _UIButton::buttonAt(engine::Node* root, engine::Vec2 world)
{
    _UIButton* found = nullptr;
    if (root) lastHit(root, world, found);
    return found;
}

bool _UIButton::fingerDown(engine::Touch& touch)
{
    // A ghost left over from a drag that never ended goes with the next touch.
    if (ghost()) removeGhost();
    if (m_alphaImage && isPixelAlpha(touch)) return false;
    if (!engine::Button::fingerDown(touch)) return false;
    // Only a press the button took reaches the list: one it refused goes to the list directly.
    if (engine::TouchTarget* t = forwardTarget()) t->fingerDown(touch);
    if (m_dragId != kNoDrag && m_ghostFrame) startGhost(touch);
    return true;
}

void _UIButton::fingerMove(engine::Touch& touch)
{
    if (engine::TouchTarget* t = forwardTarget()) t->fingerMove(touch);
    if (engine::Sprite* g = m_dragGhost.get(); g && g == ghost().get()) g->setPosition(touch.location());
    engine::Button::fingerMove(touch);
}

void _UIButton::fingerUp(engine::Touch& touch)
{
    engine::Ptr<_UIButton> keep(this); // the press handler may close the screen
    engine::Sprite* g = m_dragGhost.get();
    bool dragging = g && g == ghost().get();
    // Held before any handler runs, since the ghost, and with it the way to its parent, may be
    // gone afterwards.
    engine::Ptr<engine::Node> stage(dragging ? g->parent() : nullptr);
    // The list hears of the lift before the press handler runs, so a tap it notes is ready when
    // the handler calls takeTap.
    if (engine::TouchTarget* t = forwardTarget()) t->fingerUp(touch);
    engine::Button::fingerUp(touch);
    if (!dragging) return;
    if (m_dragGhost.get() == ghost().get()) removeGhost();
    m_dragGhost.reset();
    // The press handler ran first; what it closed is no longer a place to drop on.
    if (_UIButton* target = buttonAt(stage.get(), touch.location()))
    {
        engine::Ptr<_UIButton> keepTarget(target);
        // The target may be this very button, when the finger is lifted over it.
        if (target->m_dropHook) target->m_dropHook(m_dragId, this, target);
    }
}

void _UIButton::fingerCancel(engine::Touch& touch)
{
    if (engine::TouchTarget* t = forwardTarget()) t->fingerCancel(touch);
    engine::Button::fingerCancel(touch);
    // A cancelled drag just drops its ghost; no hook is called.
    if (m_dragGhost && m_dragGhost.get() == ghost().get()) removeGhost();
    m_dragGhost.reset();
}

std::string _UIButton::describe() const
{
    return "_UIButton" + std::string(m_dragId != kNoDrag ? " drag " + std::to_string(m_dragId) : "") +
           (shownBackground() ? " [" + shownBackground()->describe() + "]" : "");
}
