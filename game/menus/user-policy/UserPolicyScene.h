#pragma once
// The user-policy popup: the terms and privacy pages, and the consent the title asks for before the game
// starts, stored as "PrefsKeyUserPolicy".
#include "game/common/BaseScene.h"
#include "platform/managed/ManagedClass.h"

namespace Vantor::Menus::UserPolicy {

// The client's common code, never the menus' own Common namespace.
namespace Common = ::Vantor::Common;

class UserPolicyScene : public Common::BasePopupScene {
    MORVA_CLASS("Vantor.Menus.UserPolicy", UserPolicyScene, Common::BasePopupScene)
  public:
    void OnClickUserPolicy();
    void OnClickPrivacyPolicy();
    void OnClickAgree();
    void OnClickDisagree();

  protected:
    void RegisteringTaskPhase() override;
};

}  // namespace Vantor::Menus::UserPolicy
