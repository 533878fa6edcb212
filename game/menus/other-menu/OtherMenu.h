#pragma once
// The other menu: a popup listing the secondary screens. Every entry moves on with the current screen
// pushed; the serial-code entry is hidden while the store reviews the build.
#include "game/common/BaseScene.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace Vantor::Menus::OtherMenu {

class OtherMenuPopupView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.OtherMenu", OtherMenuPopupView, MorvaEngine::MonoBehaviour)
  public:
    void OnClickTitleBack();
};

class OtherMenuController : public Vantor::Common::BasePopupScene {
    MORVA_CLASS("Vantor.Menus.OtherMenu", OtherMenuController, Vantor::Common::BasePopupScene)
  public:
    static constexpr const char* SerialButtonName = "sirialBtn";

    managed::Ref<OtherMenuPopupView> view;

    void Initialize();
    void OnClickClose();
    void OnClickInfo();
    void OnClickHelp();
    void OnClickAchievement();
    void OnClickAgreement();
    void OnClickStatus();
    void OnClickBook();
    void OnClickHistory();
    void OnClickUseDetail();
    void OnClickSerial();
    void OnClickUseStatus();
    void OnClickSupport();
    void OnClickDataLinking();
    void OnClickOption();
    void OnClickTitle();
    void OnClickDebug();

  protected:
    void RegisteringTaskPhase() override;
};

}  // namespace Vantor::Menus::OtherMenu
