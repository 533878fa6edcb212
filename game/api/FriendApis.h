#pragma once
// The friend requests (the lists, requests, search, removal and detail), the invitation requests (the
// addresses and the statistics) and the social-network friend update. None changes shared state.
#include <cstdint>

#include "game/api/BaseApiRequest.h"
#include "game/model/FriendModels.h"

namespace Vantor::Model {
class UpdateFacebookFriendsRequest;
}

namespace Vantor::Common::Api {

class FriendsInvitationInfoResponse;
class FriendsInvitationUriResponse;

class FriendApi : public BaseApiRequest {
    MORVA_CLASS("Vantor.Common.Api", FriendApi, BaseApiRequest)
  public:
    using ResponseType = Menus::Friend::ResponseType;
    using SearchType = Menus::Friend::SearchType;
    using TextCallback = Pinwale::Action<System::String*>;
    using ListCallback = Pinwale::Action<Menus::Friend::FriendListResponse*>;
    using DetailCallback = Pinwale::Action<Menus::Friend::FriendTeamInfoResponse*>;

    static constexpr const char* ParamNameDemandId = "demand_id";
    static constexpr const char* ParamNameFriendId = "friend_id";
    static constexpr const char* ParamNamePlayerId = "player_id";
    static constexpr const char* ParamNameSearch = "param";
    static constexpr const char* ParamNameSearchType = "type";
    static constexpr const char* ParamNameResponseType = "response_type";

    void GetLists(ListCallback* onSuccess, ErrorCallback* onError);
    void AllowDemand(int32_t id, ResponseType responseType, TextCallback* onSuccess, ErrorCallback* onError);
    void SendDemand(int32_t id, ResponseType responseType, TextCallback* onSuccess, ErrorCallback* onError);
    // The demand id arrives as text.
    void RefuseDemand(System::String* id, ResponseType responseType, TextCallback* onSuccess, ErrorCallback* onError);
    void RefuseAllReceiveDemand(ListCallback* onSuccess, ErrorCallback* onError);
    void CancelDemand(int32_t id, ResponseType responseType, TextCallback* onSuccess, ErrorCallback* onError);
    // "param" only when not empty; only the search list is read.
    void SearchFriend(System::String* type, System::String* param, ListCallback* onSuccess, ErrorCallback* onError);
    void RemoveFriend(int32_t id, ResponseType responseType, TextCallback* onSuccess, ErrorCallback* onError);
    void DetailFriend(int32_t id, DetailCallback* onSuccess, ErrorCallback* onError);

  private:
    void SendTextRequest(const char* path, const char* idField, System::String* id, ResponseType responseType,
                         TextCallback* onSuccess, ErrorCallback* onError);
};

class FriendsInvitationApi : public BaseApiRequest {
    MORVA_CLASS("Vantor.Common.Api", FriendsInvitationApi, BaseApiRequest)
  public:
    void CreateUri(Pinwale::Action<FriendsInvitationUriResponse*>* onSuccess, ErrorCallback* onError);
    // The answer text goes to the debug log first.
    void GetInfo(Pinwale::Action<FriendsInvitationInfoResponse*>* onSuccess, ErrorCallback* onError);
    // The invitation redirect page's path in one language.
    static System::String* CreateFirstLaunchUriString(System::String* lang);
};

class FacebookApi : public BaseApiRequest {
    MORVA_CLASS("Vantor.Common.Api", FacebookApi, BaseApiRequest)
  public:
    // The one callback hears the success answer's text; failures go to the central handling only.
    void UpdateFacebookFriends(Pinwale::Action<System::String*>* onError,
                               Model::UpdateFacebookFriendsRequest* requestData);
};

}  // namespace Vantor::Common::Api
