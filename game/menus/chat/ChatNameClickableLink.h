#pragma once
// The link on a chat line's label: a tap on the sender's name opens that player's status screen with the
// details the game server gives. Nothing happens in a chat opened over a quest battle, and only a decimal
// player id is followed.
#include "game/common/WebViewBridge.h"

namespace Vantor::Menus::Friend {
class FriendTeamInfoResponse;
}

namespace Vantor::Menus::Chat {

class ChatNameClickableLink : public Utils::ClickableLink {
    MORVA_CLASS("Vantor.Menus.Chat", ChatNameClickableLink, Utils::ClickableLink)
  public:
    static constexpr int32_t FriendSceneId = 6;

  protected:
    void OnClickAction(UILabel* label) override;

  private:
    static void OpenPlayerStatus(int32_t playerId, Friend::FriendTeamInfoResponse* answer);
};

// Resets its parent's scale to 1 on start, undoing the aspect scaling the line's parent got.
class ChatAspectScaleController : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.Chat", ChatAspectScaleController, MorvaEngine::MonoBehaviour)
  public:
    void Start();
};

}  // namespace Vantor::Menus::Chat
