#pragma once
// The screen of the draw animation: it reads the draw from the parameter the shop stored, hands it to the
// animation player, completes its set-up once every texture has arrived, starts the animation after the
// fade-in, turns taps that no widget takes into skips and leaves once, for the character detail after a single
// draw or the result screen after several. Two views, one per animation player; the debug view plays any
// character by id.
#include <cstdint>

#include "game/common/BaseScene.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"

class UIInput;
namespace managed {
template <class T>
class Array;
}
namespace MorvaEngine {
class GameObject;
class Transform;
}  // namespace MorvaEngine
namespace Vantor::Model {
class GachaDrawInfo;
}

namespace Vantor::Menus::Gacha {

class CharaGachaController;
class CharaGachaAnimationController;

// What both views share: the set-up task, the start coroutine, taps and the one leave.
class GachaAnimationScreen : public Vantor::Common::BaseScene {
    MORVA_CLASS("Vantor.Menus.Gacha", GachaAnimationScreen, Vantor::Common::BaseScene)
  public:
    using InfoArray = managed::Array<Model::GachaDrawInfo*>;

    virtual void Initialize();
    virtual managed::Enumerator AnimationStart();
    virtual void OnClick();
    void SkipClicked() { SkipClicked(true); }
    void SkipClicked(bool playSe);
    void OnEnable();
    void OnDisable();

    bool get_Ready() const { return ready; }
    bool get_IsNextScene() const { return isNextScene; }
    InfoArray* get_GachaDrawInfos() const { return gachaDrawInfos.Get(); }

    managed::Ref<MorvaEngine::GameObject> skipButton;

  protected:
    void RegisteringTaskPhase() override;
    void PlayBGM() override;

    // The player's side.
    virtual void CreateController() {}
    virtual void InitializeController() = 0;
    virtual void SetLastCharacterHook() = 0;
    virtual bool ControllerWasCached() = 0;
    virtual bool ControllerHasStarted() = 0;
    virtual bool ControllerTapSkip() = 0;
    virtual void ControllerStart() = 0;

    bool isNextScene = false;
    bool ready = false;
    managed::Ptr<InfoArray> gachaDrawInfos;
};

class GachaAnimationView : public GachaAnimationScreen {
    MORVA_CLASS("Vantor.Menus.Gacha", GachaAnimationView, GachaAnimationScreen)
  public:
    managed::Ref<CharaGachaController> charaGachaController;

  protected:
    void InitializeController() override;
    void SetLastCharacterHook() override;
    bool ControllerWasCached() override;
    bool ControllerHasStarted() override;
    bool ControllerTapSkip() override;
    void ControllerStart() override;
};

class CharaGachaAnimationView : public GachaAnimationScreen {
    MORVA_CLASS("Vantor.Menus.Gacha", CharaGachaAnimationView, GachaAnimationScreen)
  public:
    managed::Ref<MorvaEngine::Transform> animationRoot;
    managed::Ref<MorvaEngine::Transform> anchorCenter;
    managed::Ref<MorvaEngine::Transform> anchorBottom;
    managed::Ref<MorvaEngine::Transform> anchorCenterObi;
    managed::Ref<MorvaEngine::Transform> anchorLeftBottom;

    CharaGachaAnimationController* get_AnimationController() const { return animationController.Get(); }

  protected:
    void CreateController() override;
    void InitializeController() override;
    void SetLastCharacterHook() override;
    bool ControllerWasCached() override;
    bool ControllerHasStarted() override;
    bool ControllerTapSkip() override;
    void ControllerStart() override;

    managed::Ptr<CharaGachaAnimationController> animationController;
};

namespace Debug {

class DebugCharacterGachaView : public CharaGachaAnimationView {
    MORVA_CLASS("Vantor.Menus.Gacha.Debug", DebugCharacterGachaView, CharaGachaAnimationView)
  public:
    void PlayGachaClicked();
    void Initialize() override;
    void DisableAllObject();
    static void DisableChildren(MorvaEngine::Transform* transform);
    managed::Enumerator AnimationStart() override;
    void OnClick() override;
    void BackClicked();

    managed::Ref<UIInput> input;

  protected:
    void RegisteringTaskPhase() override {}
    void PlayBGM() override;
};

}  // namespace Debug

}  // namespace Vantor::Menus::Gacha
