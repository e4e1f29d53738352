// BootScene: the first scene of every start and of every restart after a lost connection. It
// seeds the random source, points the web requests at the web root, asks for the client version
// and (until one succeeded) the web login, reads the image and animation tables, loads the sprite
// groups a few frames apart under the loading form, initialises the feature modules once, and a
// second later hands over to the game scene layer.
#pragma once

#include "engine/layer.h"
#include "login/LoadingUI.h"

#include <string>

namespace engine
{
class Scene;
}

class BootScene : public engine::Layer, public LoadingOwner
{
public:
    // The sprite groups the boot loads, in loading order.
    static constexpr const char* kGroups[] = {"main",   "face",    "img001", "item",   "bigimg",
                                              "duihua", "skill",   "skill2", "tx",     "person",
                                              "font",   "ui_face", "fight",  "fight2", "resultother"};
    static constexpr const char* kSplashImage = "BootScene.png";
    static constexpr float kSplashDelay = 1.0f;

    // The web server's directory; the build's default until the program names another.
    static void setWebRoot(const std::string& url);
    static const std::string& webRoot();

    // A scene holding a new boot layer (an empty scene when the layer cannot be made).
    static engine::Scene* scene();
    // Replaces the running scene with a new boot scene, or runs it first.
    static void show();
    static BootScene* create();

    bool init() override;

    void OnEnterFrame(float dt);
    void onAsyncLoad();
    void OnSplashTimer(float dt);
    void showLoadingUI();
    void hideLoadingUI();
    void onDateEnd() override {}

    LoadingUI* loadingUI() const { return m_pLoadingUI; }

private:
    LoadingUI* m_pLoadingUI = nullptr;
};
