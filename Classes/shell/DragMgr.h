// vrm::DragMgr: the drag manager. Decides what a drop means by the drag id: a mask dropped on a
// soul slot of the mask screen is equipped, a general or a formation cell dropped on the formation
// screen is placed or swapped. The screens concerned implement the small interfaces below.
#pragma once

#include "ui/DropHandler.h"

namespace vrm
{

// Drag ids carried by the inner buttons.
constexpr int kDragMask = 1;
constexpr int kDragFormation = 2;

// The mask screen, told that a dropped mask was equipped: it redraws and reloads its list.
class MaskDropTarget
{
public:
    virtual ~MaskDropTarget() = default;
    virtual void maskEquipped() = 0;
};

// The formation screen: a general placed on a cell, two cells swapped.
class FormationDropTarget
{
public:
    virtual ~FormationDropTarget() = default;
    virtual void up(int cell, int generalId) = 0;
    virtual void swap(int from, int to) = 0;
};

class DragMgr : public DropHandler
{
public:
    static DragMgr& getSingleton();
    void onDrag(int dragId, _UIButton* source, _UIButton* target) override;

    // General ids lie above the formation's cell numbers.
    static constexpr int kLastCell = 9;
    static constexpr int kMaskSlots = 4;
};

} // namespace vrm
