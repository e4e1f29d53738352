// _UIButton: the inner press button of every UIButton2, the sender that button handlers receive.
// Beside the press it carries what lists and drag and drop need: a node that gets a copy of its
// touches (a list's table, so a drag that starts on a button still scrolls), a drag id with the
// half-transparent ghost that follows the finger, the drop hook, and an optional hit mask.
#pragma once

#include "engine/button.h"
#include "engine/sprite.h"
#include "engine/texture.h"

#include <functional>
#include <vector>

class _UIButton : public engine::Button
{
public:
    static constexpr int kNoDrag = -1;
    // A mask image pixel with less alpha than this lets the finger through.
    static constexpr int kAlphaThreshold = 15;
    using DropHook = std::function<void(int dragId, _UIButton* source, _UIButton* target)>;

    static _UIButton* create(const std::string& frameName);

    // Drag and drop: kNoDrag, or an id handed to the drop hook (what is dragged: mask, formation).
    void setDragId(int id) { m_dragId = id; }
    int dragId() const { return m_dragId; }
    void setDropHook(DropHook hook) { m_dropHook = std::move(hook); }
    bool hasDropHook() const { return bool(m_dropHook); }
    void setGhostFrame(engine::SheetFrame* frame) { m_ghostFrame = frame; }
    engine::SheetFrame* ghostFrame() const { return m_ghostFrame.get(); }
    // The ghost this button shows for its running drag, null otherwise.
    engine::Sprite* dragGhost() const { return m_dragGhost.get(); }
    // The ghost on the stage now, whichever button made it.
    static engine::Sprite* shownGhost();

    // Gets a copy of this button's touch down, moves and up (a list's table view).
    void setForwardNode(engine::Node* node) { m_forward = node; }
    engine::Node* forwardNode() const { return m_forward.get(); }

    // Hit mask: the image (read once per file) covers scale x its size from the lower left; a
    // finger on a nearly transparent pixel, or outside the image, is refused.
    void setAlphaImg(const std::string& file, int scale);
    bool isPixelAlpha(const engine::Touch& touch) const;

    // Every live inner button, oldest first.
    static const std::vector<_UIButton*>& liveButtons();
    // The button a drop at the world point lands on: the topmost one drawn there that is shown
    // and enabled.
    static _UIButton* buttonAt(engine::Node* root, engine::Vec2 world);

    bool fingerDown(engine::Touch& touch) override;
    void fingerMove(engine::Touch& touch) override;
    void fingerUp(engine::Touch& touch) override;
    void fingerCancel(engine::Touch& touch) override;
    std::string describe() const override;

    _UIButton();

protected:
    ~_UIButton() override;

private:
    void startGhost(const engine::Touch& touch);
    static void removeGhost();
    engine::TouchTarget* forwardTarget() const;

    DropHook m_dropHook;
    engine::Weak<engine::Node> m_forward;
    int m_dragId = kNoDrag;
    engine::Ptr<engine::SheetFrame> m_ghostFrame;
    engine::Weak<engine::Sprite> m_dragGhost;
    engine::Ptr<engine::Image> m_alphaImage;
    int m_alphaScale = 1;
};
