#pragma once
// The friend feature's records: one player of a friend list, the friend-list answer with its five
// lists, and the friend-detail answer with the friend's team and profile.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/Ref.h"

namespace System {
class String;
namespace Collections::Generic {
template <class K, class V>
class Dictionary;
template <class T>
class List;
}  // namespace Collections::Generic
}  // namespace System
namespace MorvaEngine {
class Transform;
}
namespace Vantor::Common::Api {
class JsonReader;
}
namespace Vantor::Model {
class TeamModel;
class PlayerProfileResponse;
}  // namespace Vantor::Model

namespace Vantor::Menus::Friend {

// Which answer the server returns to a friend request (sent as the member name).
enum class ResponseType : int32_t { ListAll = 0, FriendList = 1, Detail = 2 };
MORVA_ENUM("Vantor.Menus.Friend", ResponseType, ListAll, FriendList, Detail)
// How a search reads its text (sent as the member name).
enum class SearchType : int32_t { Simple = 0, Name = 1, Id = 2 };
MORVA_ENUM("Vantor.Menus.Friend", SearchType, Simple, Name, Id)

// The member name the server expects: "ListAll", "Detail", "Name", ...
System::String* ResponseTypeName(ResponseType type);
System::String* SearchTypeName(SearchType type);

class Friend : public System::Object {
    MORVA_CLASS("Vantor.Menus.Friend", Friend, System::Object)
  public:
    int32_t get_Id() const { return Id; }
    void set_Id(int32_t v) { Id = v; }
    int32_t get_PlayerId() const { return PlayerId; }
    void set_PlayerId(int32_t v) { PlayerId = v; }
    System::String* get_PlayerName() const { return PlayerName; }
    void set_PlayerName(System::String* v) { PlayerName = v; }
    System::String* get_PlayerComment() const { return PlayerComment; }
    void set_PlayerComment(System::String* v) { PlayerComment = v; }
    int32_t get_LeaderCharacterId() const { return LeaderCharacterId; }
    void set_LeaderCharacterId(int32_t v) { LeaderCharacterId = v; }
    int32_t get_Level() const { return Level; }
    void set_Level(int32_t v) { Level = v; }
    int32_t get_LastLogin() const { return LastLogin; }
    void set_LastLogin(int32_t v) { LastLogin = v; }
    System::String* get_ApprovalTime() const { return ApprovalTime; }
    void set_ApprovalTime(System::String* v) { ApprovalTime = v; }
    int32_t get_AllowLimit() const { return AllowLimit; }
    void set_AllowLimit(int32_t v) { AllowLimit = v; }
    System::String* get_Status() const { return Status; }
    void set_Status(System::String* v) { Status = v; }
    System::String* get_SNSName() const { return SNSName; }
    void set_SNSName(System::String* v) { SNSName = v; }
    System::String* get_SNSImagePath() const { return SNSImagePath; }
    void set_SNSImagePath(System::String* v) { SNSImagePath = v; }
    bool get_IsNpc() const { return IsNpc; }
    void set_IsNpc(bool v) { IsNpc = v; }
    MorvaEngine::Transform* get_GridItem() const { return GridItem.Get(); }
    void set_GridItem(MorvaEngine::Transform* v) { GridItem = v; }
    bool get_IsNew() const { return IsNew; }
    void set_IsNew(bool v) { IsNew = v; }

  private:
    int32_t Id = 0;
    int32_t PlayerId = 0;
    System::String* PlayerName = nullptr;
    System::String* PlayerComment = nullptr;
    int32_t LeaderCharacterId = 0;
    int32_t Level = 0;
    int32_t LastLogin = 0;
    System::String* ApprovalTime = nullptr;
    int32_t AllowLimit = 0;
    System::String* Status = nullptr;
    System::String* SNSName = nullptr;
    System::String* SNSImagePath = nullptr;
    bool IsNpc = false;
    managed::Ref<MorvaEngine::Transform> GridItem;
    bool IsNew = false;
};

class FriendListResponse : public System::Object {
    MORVA_CLASS("Vantor.Menus.Friend", FriendListResponse, System::Object)
  public:
    using FriendList_t = System::Collections::Generic::List<Friend*>;
    using JsonObject = System::Collections::Generic::Dictionary<System::String*, System::Object*>;

    FriendListResponse();

    // FormatException for a friend without a required key, a list key holding no list, or no
    // "sns_friends" object.
    static FriendListResponse* CreateFromJson(Vantor::Common::Api::JsonReader* json);
    // Only "search_result" is read; the other lists stay empty.
    static FriendListResponse* SearchResponseCreateFromJson(Vantor::Common::Api::JsonReader* json);
    // The friends under the reader's "facebook" key.
    static FriendList_t* CreateFromJsonToSnsList(Vantor::Common::Api::JsonReader* json);
    static Friend* SetValueToFriendObject(JsonObject* dict);

    FriendList_t* FriendList = nullptr;
    FriendList_t* SNSFriendList = nullptr;
    FriendList_t* SendDemandFriendList = nullptr;
    FriendList_t* ReceiveDemandFriendList = nullptr;
    FriendList_t* SearchFriendList = nullptr;
    int32_t sendDemandResultId = 0;
    bool isNewFriend = false;
};

// The detail answer's field is named like the class.
using FriendRecord = Friend;

class FriendTeamInfoResponse : public System::Object {
    MORVA_CLASS("Vantor.Menus.Friend", FriendTeamInfoResponse, System::Object)
  public:
    using JsonObject = System::Collections::Generic::Dictionary<System::String*, System::Object*>;

    // FormatException for a missing "team" or "profile" or a friend without a required key.
    static FriendTeamInfoResponse* CreateFromJson(Vantor::Common::Api::JsonReader* json);
    static FriendRecord* SetValueToFriendObject(JsonObject* dict);
    static int32_t GetLeagueId(JsonObject* dict);
    static int32_t GetLeagueRank(JsonObject* dict);

    FriendRecord* Friend = nullptr;
    Model::TeamModel* Team = nullptr;
    Model::PlayerProfileResponse* Profile = nullptr;
    int32_t leagueId = 0;
    int32_t rank = 0;
};

}  // namespace Vantor::Menus::Friend
