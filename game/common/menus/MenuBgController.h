#pragma once
// Vantor.Menus.Common.MenuBgController: the background the menu screens share, on "MenuBg(Clone)" with its
// own camera and three full-screen texture layers (the newest section's, the played section's at its
// difficulty, a fixed one). It decides per scene which kind shows, loads that image only when a layer's
// path changed or its texture was released, and switches the layers and the camera.
// Vantor.Menus.Common.MenuBgManager: how the scene manager reaches it; every operation does nothing
// without the background object. Main thread only.

#include <cstdint>
#include <optional>
#include <vector>

#include "game/common/Scenes.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace System {
class Action;
class String;
}  // namespace System
namespace MorvaEngine {
class GameObject;
}
namespace Pinwale {
class ILogger;
}
class UITexture;

namespace Vantor::Menus::Common {

enum class MenuBgType : int32_t { None = 0, Disable = 1, NotDoEnything = 2, Newest = 3, Quest = 4, Unique = 5 };
MORVA_ENUM_NAMED("Vantor.Menus.Common", MenuBgType, "MenuBgController/MenuBgType", None, Disable, NotDoEnything, Newest,
                 Quest, Unique)

class MenuBgController : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.Common", MenuBgController, MorvaEngine::MonoBehaviour)
  public:
    using Scenes = Vantor::Common::Scenes;
    using SceneArray = std::vector<Scenes>;

    static constexpr const char* UniqueBgPath = "Background/Menus/bg_001_normal";

    MenuBgController() : MenuBgController(managed::NoConstructorTag{}) { Ctor(); }
    explicit MenuBgController(managed::NoConstructorTag) {}
    void Ctor();

    void Awake();
    void Initialize();
    bool get_IsAlreadyInitialized() const { return isAlreadyInitialized; }

    bool CheckBgEnableScene(Scenes scene);
    MenuBgType GetBgType(Scenes scene);
    System::String* GetBgPath(MenuBgType type);
    void LoadBg(System::String* path, MenuBgType type, System::Action* onComplete);
    void ChangeBg(Scenes scene, System::Action* onComplete);
    // The camera on exactly when the current scene is not disabled.
    void UpdateBgActive();
    void UpdateBgActive(Scenes scene);
    void ForceUpdateBgActive(bool active);
    // Onto the quest layer, its old path kept.
    void ForceUpdateBg(System::String* path, System::Action* onComplete);
    // Destroys the three textures; the old paths stay, so the next load of the same path loads again.
    void AllReleaseBg();

    managed::Ref<MorvaEngine::GameObject> cameraObj;
    managed::Ref<UITexture> newestBgTexture;
    managed::Ref<UITexture> questBgTexture;
    managed::Ref<UITexture> uniqueBgTexture;

  private:
    UITexture* LayerOf(MenuBgType type);
    System::String** OldPathOf(MenuBgType type);
    System::String* SectionBgPath(int32_t sectionId, const char* suffix);
    static bool Contains(const SceneArray& list, Scenes scene);

    Pinwale::ILogger* logger = nullptr;
    SceneArray disableSceneList;
    SceneArray notDoEnythingSceneList;
    SceneArray newestSceneList;
    SceneArray questSceneList;
    SceneArray uniqueBgSceneList;
    System::String* oldNewestBgPath = nullptr;
    System::String* oldQuestBgPath = nullptr;
    System::String* oldUniqueBgPath = nullptr;
    bool isAlreadyInitialized = false;
};

class MenuBgManager : public System::Object {
    MORVA_CLASS("Vantor.Menus.Common", MenuBgManager, System::Object)
  public:
    static MenuBgManager* get_Instance();

    void Initialize();
    void ChangeBg(Vantor::Common::Scenes scene, System::Action* onComplete);
    void UpdateBgActive();
    void UpdateBgActive(Vantor::Common::Scenes scene);
    void ForceUpdateBgActive(bool active);
    void ForceUpdateBg(System::String* path, System::Action* onComplete);
    void AllReleaseBg();
    // No value without the background object.
    std::optional<bool> CheckBgEnableScene(Vantor::Common::Scenes scene);

  private:
    MenuBgController* GetController();

    managed::Ref<MenuBgController> controller;
};

}  // namespace Vantor::Menus::Common
