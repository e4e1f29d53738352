#include "login/LoadingUI.h"

#include "Module/Notify.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/sheetframe.h"
#include "engine/sprite.h"
#include "ui/UIThreeImage2.h"

namespace
{
// The bar is a loose picture; the three-slice bar wants a named frame, so the picture's frame is
// entered under its file name once.
bool registerLooseFrame(const char* file)
{
    auto& frames = engine::FrameLibrary::instance();
    if (frames.find(file)) return true;
    if (engine::FileSystem::instance().fullPath(file).empty()) return false;
    engine::Sprite* sprite = engine::Sprite::withFile(file);
    if (!sprite || !sprite->frame()) return false;
    frames.add(file, sprite->frame());
    return true;
}
} // namespace

// The bar fills the groove that the boot's splash draws at this height.
bool LoadingUI::init()
{
    if (!UIForm2::init()) return false;
    float h = engine::Director::instance().designSize().height;
    float y = (h - 430) * 0.5f + 34;

    registerLooseFrame(kBarImage);
    m_bar = addThreeImage2(nullptr, kBarImage, kBarLength, engine::Rect(3, 0, 1, 9), false);
    m_bar->setPosition(138, y);
    refresh(0);
    return true;
}

void LoadingUI::refresh(float fraction)
{
    if (m_bar) m_bar->chgProgress(fraction);
}

int LoadingUI::onProc(int code, int, long long)
{
    if (code == kNotifyInGame && m_owner) m_owner->onDateEnd();
    return 1;
}
