#include "HostGame.h"

#include "engine/application.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/scene.h"
#include "engine/sprite.h"

#include <algorithm>

namespace
{
constexpr engine::Color4 kDusk{22, 18, 16, 255};
constexpr engine::Color3 kGold{232, 200, 130};

// The title picture over the whole design area, or the game's name on a dark ground without it.
engine::Scene* splashScene()
{
    using namespace engine;
    Scene* scene = Scene::make();
    Size design = Director::instance().designSize();
    scene->addChild(ColorLayer::make(kDusk, design));
    Sprite* splash =
        FileSystem::instance().fullPath("splash.png").empty() ? nullptr : Sprite::withFile("splash.png");
    if (splash)
    {
        Size s = splash->contentSize();
        if (s.width > 0 && s.height > 0)
            splash->setScale(std::max(design.width / s.width, design.height / s.height));
        splash->setAnchor(0.5f, 0.5f);
        splash->setPosition(design.width / 2, design.height / 2);
        scene->addChild(splash);
    }
    else if (Label* name = Label::make("Kelvoran", 48))
    {
        name->setAnchor(0.5f, 0.5f);
        name->setPosition(design.width / 2, design.height / 2);
        name->setColor(kGold);
        scene->addChild(name);
    }
    return scene;
}

class SplashHooks : public engine::AppHooks
{
public:
    bool launched() override
    {
        auto& d = engine::Director::instance();
        d.setDesignSize(engine::Director::designSizeForWindow(d.pixelWidth(), d.pixelHeight()));
        d.setFrameInterval(1.0 / 60);
        d.startWith(splashScene());
        return true;
    }
    void enteredBackground() override
    {
        engine::Director::instance().pauseDrawing();
        engine::Audio::instance().pauseMusic();
    }
    void enteredForeground() override
    {
        engine::Director::instance().resumeDrawing();
        engine::Audio::instance().resumeMusic();
    }
};
} // namespace

int runHostGame(engine::Application& app, const HostOptions& options)
{
    registerStandInPlatform(options);
    SplashHooks hooks;
    return app.run(hooks);
}
