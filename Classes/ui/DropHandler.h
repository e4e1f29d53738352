// What a drop means is decided above the toolkit (the drag manager knows the screens); the
// toolkit only carries the ghost and finds the button under the finger. Every button made by a
// form hands its drops to the handler installed here.
#pragma once

class _UIButton;

class DropHandler
{
public:
    virtual ~DropHandler() = default;
    // source was dragged by the player and released over target (which may be source itself).
    virtual void onDrag(int dragId, _UIButton* source, _UIButton* target) = 0;

    static void install(DropHandler* handler);
    static DropHandler* installed();
};
