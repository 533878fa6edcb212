#pragma once
// The age question before the first store purchase: 20 or over confirms at once; under 20 asks for the
// guardian's permission, and only a yes confirms. The confirmation ("age_confirm_key") is stored once;
// the gold popup reads it again when this popup closes. Main thread only.
#include "game/common/BaseScene.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace MorvaEngine {
class GameObject;
}
namespace Pinwale {
class ILogger;
}

namespace Vantor::Menus::BillingConfirm {

class BillingConfirmPopupView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.BillingConfirm", BillingConfirmPopupView, MorvaEngine::MonoBehaviour)
  public:
    static constexpr const char* AgeConfirmKey = "age_confirm_key";

    managed::Ref<MorvaEngine::GameObject> mask;

    void Initialize();
    void OnClickOver20();
    void OnClickUnder20();
    void ClosePopup();
    // Waits, then flips the mask's active state.
    managed::Enumerator SwitchMask(float waitTime);

    managed::Ptr<Pinwale::ILogger> logger;
    managed::Ptr<System::String> permissionConfirmCaption;
    managed::Ptr<System::String> permissionConfirmQuestion;
    managed::Ptr<System::String> permissionFailed;
};

class BillingConfirmPopupScene : public ::Vantor::Common::BasePopupScene {
    MORVA_CLASS("Vantor.Menus.BillingConfirm", BillingConfirmPopupScene, ::Vantor::Common::BasePopupScene)
  public:
    managed::Ref<BillingConfirmPopupView> view;

    void Initialize();

  protected:
    void RegisteringTaskPhase() override;
};

}  // namespace Vantor::Menus::BillingConfirm
