#pragma once
// The friend screen's rows: a friend, social-network or request row and a search row. A row fills its
// labels from its record (other players' texts shown as typed, without inline codes), shows the leader's
// thumbnail and the action button that fits the relation, and asks before calling the friend command.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace System {
class Action;
class String;
}  // namespace System
namespace MorvaEngine {
class GameObject;
}
namespace Pinwale::Network {
class HTTPRequest;
class HTTPResponse;
}  // namespace Pinwale::Network
namespace Vantor::Common {
class CharacterThumbnailHolder;
}
class UILabel;
class UISprite;
class UITexture;

namespace Vantor::Menus::Friend {

class Friend;
class FriendCommand;
enum class Tab : int32_t;

// What the friend rows share.
namespace FriendRows {
// The first limit - 1 characters and "..." when longer than limit (surrogate pairs kept whole).
System::String* CutComment(System::String* comment, int32_t limit);
// "friend_day_ago" / "friend_hour_ago" / "friend_minute_ago" (at least 1 minute) of a duration.
System::String* LastLoginText(int64_t seconds);
// "friend_day" for a day or more, else "hours:minutes" without leading zeros.
System::String* AllowLimitText(int64_t seconds);
// Only absolute http and https addresses are fetched.
bool IsFetchablePictureAddress(System::String* address);
}  // namespace FriendRows

class FriendListItemView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.Friend", FriendListItemView, MorvaEngine::MonoBehaviour)
  public:
    static constexpr int32_t MaxCommentsNum = 19;
    static constexpr int32_t MaxCommentsReceiveNum = 14;
    static constexpr const char* AbbreviationStr = "...";

    enum class Status : int32_t { Friend = 0, Send = 1, Receive = 2, None = 3 };

    managed::Ref<UILabel> level;
    managed::Ref<UISprite> snsImage;
    managed::Ref<UITexture> snsImageTexture;
    managed::Ref<Vantor::Common::CharacterThumbnailHolder> charaView;
    managed::Ref<UILabel> userName;
    managed::Ref<UILabel> snsName;
    managed::Ref<UISprite> snsIcon;
    managed::Ref<UILabel> friendMessage;
    managed::Ref<UILabel> lastLoginDate;
    managed::Ref<UILabel> allowLimit;
    managed::Ref<MorvaEngine::GameObject> cancelFriendBtn;
    managed::Ref<MorvaEngine::GameObject> sendFriendBtn;
    managed::Ref<MorvaEngine::GameObject> allowFriendBtn;
    managed::Ref<MorvaEngine::GameObject> clearBtn;
    managed::Ptr<FriendCommand> command;
    managed::Ptr<Friend> friendModel;
    managed::Ptr<Pinwale::Network::HTTPRequest> request;

    void Initialize(FriendCommand* friendCommand, Friend* model, Tab tab);
    void SetFirstViewData(Tab tab);
    void ButtonInfoUpdate();
    void ResetActiveButton();
    void GetSnsImage();
    void SetSnsImageTexture(Pinwale::Network::HTTPRequest* sent, Pinwale::Network::HTTPResponse* response);
    void OnClickFriendButton();
    void OnClickCancelDemand();
    void OnClickAllowDemand();
    void OnClickRemoveDemand();
    void OnClickSendDemand();
    void OnClickLoupe();

    // The record's status read without regard to case; false for any other text.
    static bool TryReadStatus(System::String* text, Status& status);
};
MORVA_ENUM_NAMED("Vantor.Menus.Friend", FriendListItemView::Status, "FriendListItemView/Status", Friend, Send, Receive,
                 None)

class SearchListItemView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.Friend", SearchListItemView, MorvaEngine::MonoBehaviour)
  public:
    static constexpr int32_t MaxCommentsNum = 10;
    static constexpr const char* AbbreviationStr = "...";

    // The record's status is compared with "friend", "send", "receive" exactly, case included.

    managed::Ref<Vantor::Common::CharacterThumbnailHolder> charaView;
    managed::Ref<UILabel> userName;
    managed::Ref<UILabel> friendMessage;
    managed::Ref<UILabel> level;
    managed::Ref<UILabel> lastLoginDate;
    managed::Ref<MorvaEngine::GameObject> allowButton;
    managed::Ref<MorvaEngine::GameObject> cancelButton;
    managed::Ref<MorvaEngine::GameObject> removeButton;
    managed::Ref<MorvaEngine::GameObject> demandButton;
    managed::Ptr<FriendCommand> command;
    managed::Ptr<Friend> friendModel;

    void Initialize(FriendCommand* friendCommand, Friend* model);
    void SetFirstViewData();
    void OnClickFriendButton();
    void OnClickCancelDemand();
    void OnClickAllowDemand();
    void OnClickSendDemand();
    void OnClickLoupe();
};

}  // namespace Vantor::Menus::Friend
