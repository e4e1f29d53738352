/*
 * Drives the boot as a chain of callbacks around one layer. init queues the image groups and
 * starts the loader, a frame timer then feeds the loader and the modules, and the loader's reports
 * to onAsyncLoad move the bar until the counts match. That match arms the splash timer, whose
 * first tick opens the game scene. The web root is kept outside the layer, so it survives
 * restarts, and a change takes effect with the next boot scene made.
 */
#include "app/boot/BootScene.h"

#include "Module/Mod_Chat.h"
#include "Module/Mod_User.h"
#include "Module/ModuleMgr.h"
#include "app/CAppPlatform.h"
#include "app/HttpMgr.h"
#include "app/QNCrypt.h"
#include "app/QRandom.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/settings.h"
#include "engine/sprite.h"
#include "quorin/AniObjMgr.h"
#include "quorin/ImgMgr.h"
#include "shell/GameSceneLayer.h"
#include "shell/GuideMgr.h"
#include "shell/UIMgr.h"

namespace
{
// The local static is built on first use and returned by mutable reference, so the setter and the
// getter share one string.
std::string& webRootSetting()
{
    static std::string root = KV_WEB_ROOT;
    return root;
}

// The pack is consulted before the loose files from the first boot on; once is enough.
void installPack()
{
    static bool installed = false;
    if (installed) return;
    installed = true;
    QNCrypt::install();
}
} // namespace

void BootScene::setWebRoot(const std::string& url)
{
    webRootSetting() = url.empty() ? std::string(KV_WEB_ROOT) : url;
}

const std::string& BootScene::webRoot()
{
    return webRootSetting();
}

BootScene* BootScene::create()
{
    auto* layer = new BootScene();
    if (!layer->init())
    {
        layer->release();
        return nullptr;
    }
    layer->releaseLater();
    return layer;
}

engine::Scene* BootScene::scene()
{
    engine::Scene* scene = engine::Scene::make();
    // A failed init gives no layer, and the scene is then returned empty rather than null, so show
    // need not tell the cases apart.
    if (BootScene* layer = create()) scene->addChild(layer);
    return scene;
}

void BootScene::show()
{
    auto& director = engine::Director::instance();
    engine::Scene* next = scene();
    if (director.currentScene())
        director.switchTo(next);
    else
        director.startWith(next);
}

bool BootScene::init()
{
    // The engine's clock, so a test that fixes the clock also fixes every draw.
    QRandom::Seed(long(engine::nowSeconds()));
    installPack();

    // The root is handed over before the two user requests below go out.
    HttpMgr::getSingleton().Init(webRoot());
    Mod_User& user = Mod_User::getSingleton();
    user.GetNewVer();
    if (user.GetAccount().id.empty())
        user.SendLoginFrom360(CAppPlatform::sharedAppPlatform()->getWAPSUserID().c_str());

    if (!engine::Layer::init()) return false;

    KV_LOG("BootScene::init");
    quorin::ImgMgr::getSingleton().load("imgmgr.csv");
    quorin::AniObjMgr::getSingleton().load("aniobj.csv");
    // Groups are queued before the load starts, because progress is measured against the queued
    // count.
    for (const char* group : kGroups) quorin::ImgMgr::getSingleton().addAsyncImg(group);

    Mod_Chat::getSingleton();
    KV_LOG("BootScene: tables read");

    m_pLoadingUI = nullptr;
    if (engine::FileSystem::instance().fullPath(kSplashImage).empty()) return false;
    engine::Sprite* splash = engine::Sprite::withFile(kSplashImage);
    if (!splash) return false;
    // The picture is drawn for 4:3 and 16:9 alike: unscaled and centred, its loading groove
    // lies where the loading form puts its bar.
    engine::Size design = engine::Director::instance().designSize();
    splash->setAnchor(0.5f, 0.5f);
    splash->setPosition(design.width / 2, design.height / 2);
    addChild(splash, 0);

    vrm::UIMgr& ui = vrm::UIMgr::getSingleton();
    ui.clearWarLayer();
    // The lost-connection notice's OK starts the game again from here.
    ui.setRestart([] { BootScene::show(); });
    showLoadingUI();
    startTimer("boot.frame", [this](float dt) { OnEnterFrame(dt); });
    quorin::ImgMgr::getSingleton().startAsyncLoad(this, &BootScene::onAsyncLoad);
    KV_LOG("BootScene: loading");
    return true;
}

void BootScene::OnEnterFrame(float dt)
{
    quorin::ImgMgr::getSingleton().onIdle_Load(dt);
    ModuleMgr::getSingleton().Run(dt);
}

void BootScene::onAsyncLoad()
{
    auto& images = quorin::ImgMgr::getSingleton();
    int loaded = images.loadedCount();
    int queued = images.queuedCount();
    // With 6 of 15 groups loaded the bar stands at 0.4; an empty queue counts as full, which also
    // avoids dividing by zero.
    if (m_pLoadingUI) m_pLoadingUI->refresh(queued > 0 ? float(loaded) / float(queued) : 1.0f);
    // The pending splash timer marks the finish as handled: a further report with equal counts
    // must not initialise the modules again.
    if (loaded != queued || hasTimer("boot.splash")) return;

    KV_LOG("BootScene: groups loaded");
    ModuleMgr::getSingleton().InitModule();
    KV_LOG("BootScene: modules ready");
    vrm::GuideMgr::getSingleton().guideSetting = engine::Settings::instance().getInt("guide", 0);
    startTimer(
        "boot.splash", [this](float dt) { OnSplashTimer(dt); }, kSplashDelay);
}

void BootScene::OnSplashTimer(float)
{
    KV_LOG("BootScene::OnSplashTimer");
    // Stopped before the handover, so a second tick cannot open the game scene twice.
    stopTimer("boot.splash");
    vrm::GameSceneLayer::show();
}

void BootScene::showLoadingUI()
{
    m_pLoadingUI = LoadingUI::create();
    if (!m_pLoadingUI) return;
    m_pLoadingUI->setOwner(this);
    addChild(m_pLoadingUI, 1);
}

void BootScene::hideLoadingUI()
{
    // Clearing the pointer lets onAsyncLoad go on taking reports when there is no form left to
    // refresh.
    if (m_pLoadingUI) m_pLoadingUI->leaveParent(true);
    m_pLoadingUI = nullptr;
}
