#pragma once
// The receiver of friend-invitation launch arguments: keeps the invitation code, the shared link's
// campaign and its share channel in preferences until the first init request of the new account sends
// them, and says whether they can be sent now. ExternalCallManager is the component native calls are
// addressed to; it has nothing of its own. Main thread only.
#include "framework/plugins/FriendsInvitation.h"
#include "platform/managed/ManagedClass.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace Vantor::Managers {

class FriendsInvitationManager : public FriendsInvitationPlugin::FriendsInvitationMessageReceiver {
    MORVA_CLASS("Vantor.Managers", FriendsInvitationManager, FriendsInvitationPlugin::FriendsInvitationMessageReceiver)
  public:
    void Awake();
    // `extra` is "<campaign>/<share type>[/...]", each part percent-encoded; fewer than two parts store
    // nothing, not even the code.
    void OnInvitationCodeReceived(System::String* invitationCode, System::String* extra) override;
    // A normal player is logged in and all three values are stored.
    static bool IsInvitationCodePrepared();
};

class ExternalCallManager : public MorvaEngine::MonoBehaviour {
    MORVA_MEMBERLESS_CLASS("Vantor.Managers", ExternalCallManager, MorvaEngine::MonoBehaviour)
};

}  // namespace Vantor::Managers
