#pragma once
// The popup shown when the character box is full: close, go to the item box's character tab to sell characters
// (its back leading home when the opener asked for it), or buy more room through the shared storage dialog.
#include "game/common/BaseScene.h"
#include "game/common/Scenes.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace System {
class Action;
}
namespace Pinwale {
class ILogger;
}
namespace MorvaEngine {
class GameObject;
}
namespace Vantor::Model {
class SceneParameter;
}

namespace Vantor::Menus::CharactersLimitConfirmPopup {

class CharactersLimitConfirmPopupCommand : public System::Object {
    MORVA_CLASS("Vantor.Menus.CharactersLimitConfirmPopup", CharactersLimitConfirmPopupCommand, System::Object)
  public:
    CharactersLimitConfirmPopupCommand();
    void ClosePopup();
    // The shared storage dialog; its success opens the success popup, its error and end say nothing more.
    void RequestExtendMaxCharacter();

  private:
    Pinwale::ILogger* logger = nullptr;
};

class CharactersLimitConfirmPopupView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.CharactersLimitConfirmPopup", CharactersLimitConfirmPopupView, MorvaEngine::MonoBehaviour)
  public:
    managed::Ref<MorvaEngine::GameObject> backGroundMask;

    void Initialize(CharactersLimitConfirmPopupCommand* popupCommand);
    void OnClickClose();
    void OnClickLeft();
    void OnClickMiddle();
    void OnClickRight();
    void CallSwwtchMaskTrue(float wait);
    void CallSwitchMaskFalse(float wait);
    void CallSwitchMaskFalseWithAction(System::Action* action);
    managed::Enumerator SwitchMask(bool isActive, float waitTime);
    managed::Enumerator SwitchMaskWithCallback(bool isActive, System::Action* callback, float waitTime);

    bool get_ForceGoToMyPage() const { return forceGoToMyPage; }

  private:
    managed::Ptr<CharactersLimitConfirmPopupCommand> command;
    managed::Ptr<Model::SceneParameter> parameter;
    Vantor::Common::Scenes scene = Vantor::Common::Scenes::None;
    bool forceGoToMyPage = true;
};

class CharactersLimitConfirmPopupScene : public Vantor::Common::BasePopupScene {
    MORVA_CLASS("Vantor.Menus.CharactersLimitConfirmPopup", CharactersLimitConfirmPopupScene,
                Vantor::Common::BasePopupScene)
  public:
    managed::Ref<CharactersLimitConfirmPopupView> view;
    managed::Ptr<CharactersLimitConfirmPopupCommand> command;
    void Initialize();

  protected:
    void RegisteringTaskPhase() override;
};

}  // namespace Vantor::Menus::CharactersLimitConfirmPopup

namespace Vantor::Menus::Evolution {

// Kept for the layouts that carry it; it has nothing to do.
class EvolutionController : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.Evolution", EvolutionController, MorvaEngine::MonoBehaviour)
  public:
    void Awake() {}
};

}  // namespace Vantor::Menus::Evolution
