/*
 * Ties the application's life cycle to the director, the audio and the module manager. Going to
 * the background stores the time, and coming back uses it to choose between catching up and
 * cutting the connection.
 */
#include "app/boot/AppDelegate.h"

#include "Module/ModuleMgr.h"
#include "app/boot/BootScene.h"
#include "engine/audio.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/log.h"

AppDelegate::AppDelegate(std::string webRoot) : m_webRoot(std::move(webRoot)) {}

bool AppDelegate::launched()
{
    auto& d = engine::Director::instance();
    d.setDesignSize(engine::Director::designSizeForWindow(d.pixelWidth(), d.pixelHeight()));
    d.setFrameInterval(1.0 / 60);
    // The root is handed over before the first scene is created.
    BootScene::setWebRoot(m_webRoot);
    d.startWith(BootScene::scene());
    return true;
}

void AppDelegate::enteredBackground()
{
    ModuleMgr::getSingleton().backgroundTime = int(engine::nowSeconds());
    engine::Director::instance().pauseDrawing();
    engine::Audio::instance().pauseMusic();
}

void AppDelegate::enteredForeground()
{
    ModuleMgr& mgr = ModuleMgr::getSingleton();
    if (mgr.netState() == kNetInGame)
    {
        // Unsigned, so a clock that went back while away counts as a long absence.
        unsigned away = unsigned(int(engine::nowSeconds()) - mgr.backgroundTime);
        if (away <= kMaxAbsenceSeconds)
        {
            // A short absence is made up in one step: 30 seconds away gives Run(30), then Heart
            // follows.
            mgr.Run(float(away));
            mgr.Heart();
        }
        else
        {
            KV_LOG("my:ModuleMgr::getSingleton().Cut()");
            mgr.Cut();
        }
    }
    // Drawing and music resume whatever the network state, matching the unconditional pause.
    engine::Director::instance().resumeDrawing();
    engine::Audio::instance().resumeMusic();
}

void AppDelegate::exiting()
{
    engine::Audio::instance().shutdown();
}
