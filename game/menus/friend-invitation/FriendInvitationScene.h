#pragma once
// The friend invitation popup: how many players were invited, the campaign's reward, and five ways to share
// the invitation. The invitation texts come from the server on the first share press and are kept while the
// popup is open; presses while that request is in flight share it.
#include "game/api/FriendApis.h"
#include "game/common/BaseScene.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"

namespace MorvaEngine {
class GameObject;
}
namespace Pinwale {
template <class... A>
class Action;
}
namespace Vantor::Common {
class CommonThumbnailView;
namespace Api {
class FriendsInvitationInfoResponse;
class FriendsInvitationUriResponse;
}  // namespace Api
}  // namespace Vantor::Common
class UILabel;
class UISprite;
class UITexture;

namespace Vantor::Menus::FriendInvitation {

// "invite/create_url" that also reports a failure the central handling takes, so a press waiting for the
// texts is not left waiting.
class InvitationUriRequest : public Vantor::Common::Api::FriendsInvitationApi {
    MORVA_CLASS("Vantor.Menus.FriendInvitation", InvitationUriRequest, Vantor::Common::Api::FriendsInvitationApi)
  public:
    bool BeforeHandleErrorCode(Vantor::Common::HTTPResponseWrapper* response) override;
    System::Action* onFailed = nullptr;
};

class FriendInvitationScene : public Vantor::Common::BasePopupScene {
    MORVA_CLASS("Vantor.Menus.FriendInvitation", FriendInvitationScene, Vantor::Common::BasePopupScene)
  public:
    using MessagesCallback = Pinwale::Action<Vantor::Common::Api::FriendsInvitationUriResponse*>;

    static constexpr const char* iPhoneIconName = "ico_other_iphone";
    static constexpr const char* androidIconName = "ico_other_android";

    managed::Ref<UILabel> SuccessNumber;
    managed::Ref<UILabel> GetItemLabel;
    managed::Ref<Vantor::Common::CommonThumbnailView> thumbnailView;
    managed::Ref<UITexture> thumbnail;
    managed::Ref<UITexture> thumbnailBackGround;
    managed::Ref<UISprite> thumbnailFrame;
    managed::Ref<UISprite> iconSprite;
    managed::Ref<MorvaEngine::GameObject> element;
    managed::Ref<UISprite> platformIcon;
    managed::Ref<UILabel> platformInviteMessage;

    void Initialize();
    void SetInviteInfo();
    System::String* GetItemMessage(System::String* name);
    void LoadMessagesIfNotYet(MessagesCallback* onSuccess);
    void OnTwitterClick();
    void OnFacebookClick();
    void OnLineClick();
    void OnEmailClick();
    void OnOtherClick();
    void CloseButtonClicked();

    Vantor::Common::Api::FriendsInvitationUriResponse* get_Messages() const { return Messages; }
    void set_Messages(Vantor::Common::Api::FriendsInvitationUriResponse* value) { Messages = value; }
    Vantor::Common::Api::FriendsInvitationInfoResponse* get_Info() const { return Info; }
    void set_Info(Vantor::Common::Api::FriendsInvitationInfoResponse* value) { Info = value; }

  protected:
    void RegisteringTaskPhase() override;

  private:
    void Share(const char* logLine, MessagesCallback* action);

    Vantor::Common::Api::FriendsInvitationUriResponse* Messages = nullptr;
    Vantor::Common::Api::FriendsInvitationInfoResponse* Info = nullptr;
    // The share actions waiting for the texts while "invite/create_url" is in flight.
    System::Object* waiting = nullptr;
};

}  // namespace Vantor::Menus::FriendInvitation
