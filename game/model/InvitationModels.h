#pragma once
// The invitation feature's answers (the invitation addresses with their messages, the invitation
// statistics) and the social-network friend records the friend update sends to the game server.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/Ref.h"

namespace System {
class String;
namespace Collections::Generic {
template <class T>
class List;
}
}  // namespace System
namespace Vantor::Common::Api {
class JsonReader;
}
namespace Vantor::Model::Orvels {
class MInvite;
}

namespace Vantor::Common::Api {

class FriendsInvitationInfoResponse : public System::Object {
    MORVA_CLASS("Vantor.Common.Api", FriendsInvitationInfoResponse, System::Object)
  public:
    static FriendsInvitationInfoResponse* CreateFromJson(JsonReader* json);

    int32_t get_InvitedUserNumber() const { return InvitedUserNumber; }
    void set_InvitedUserNumber(int32_t v) { InvitedUserNumber = v; }
    // The running campaign; null when the master data has no row of the answer's id.
    Model::Orvels::MInvite* get_Invite() const { return Invite; }
    void set_Invite(Model::Orvels::MInvite* v) { Invite = v; }

  private:
    int32_t InvitedUserNumber = -1;
    Model::Orvels::MInvite* Invite = nullptr;
};

class FriendsInvitationUriResponse : public System::Object {
    MORVA_CLASS("Vantor.Common.Api", FriendsInvitationUriResponse, System::Object)
  public:
    static constexpr const char* FACEBOOK = "facebook";
    static constexpr const char* TWITTER = "twitter";
    static constexpr const char* LINE = "line";
    static constexpr const char* EMAIL = "email";
    static constexpr const char* OTHER = "other";
    static constexpr const char* IMGURL = "image_url";
    static constexpr const char* INVITE_URI_HOLDER = "$$INVITE_URL$$";

    // FormatException for a missing channel address or message id, or a message id without its row.
    static FriendsInvitationUriResponse* CreateFromJson(JsonReader* json);
    // The invitation message of that row in the current language.
    static System::String* LoadMessage(int32_t id);
    // Every placeholder replaced by the address; an empty template comes back as it is.
    static System::String* ReplaceUri(System::String* messageTemplate, System::String* uri);

    System::String* get_Facebook() const { return Facebook; }
    System::String* get_Twitter() const { return Twitter; }
    System::String* get_Line() const { return Line; }
    System::String* get_Email() const { return Email; }
    System::String* get_Other() const { return Other; }
    System::String* get_ImgUrl() const { return ImgUrl; }

  private:
    System::String* Facebook = nullptr;
    System::String* Twitter = nullptr;
    System::String* Line = nullptr;
    System::String* Email = nullptr;
    System::String* Other = nullptr;
    System::String* ImgUrl = nullptr;
};

}  // namespace Vantor::Common::Api

namespace Vantor::Model {

class FacebookApiPictureData : public System::Object {
    MORVA_CLASS("Vantor.Model", FacebookApiPictureData, System::Object)
  public:
    System::String* url = nullptr;
    bool is_silhouette = false;
};

class FacebookApiPicture : public System::Object {
    MORVA_CLASS("Vantor.Model", FacebookApiPicture, System::Object)
  public:
    managed::Ptr<FacebookApiPictureData> data;
};

class FacebookApiFriend : public System::Object {
    MORVA_CLASS("Vantor.Model", FacebookApiFriend, System::Object)
  public:
    System::String* name = nullptr;
    System::String* id = nullptr;
    managed::Ptr<FacebookApiPicture> picture;
};

// The social network's friend-list answer ("me/friends").
class FacebookApiFriendsResult : public System::Object {
    MORVA_CLASS("Vantor.Model", FacebookApiFriendsResult, System::Object)
  public:
    using FriendList = System::Collections::Generic::List<FacebookApiFriend*>;

    FacebookApiFriendsResult();

    // Fills the records by their field names from the answer's JSON value; members of another kind are
    // left as they are, so a friend may come without a picture. Null for anything but an object.
    static FacebookApiFriendsResult* FromJsonValue(System::Object* value);
    System::String* ToString() override;

    FriendList* data = nullptr;
    System::Object* paging = nullptr;  // the network's paging record; not used
};

class UpdateFacebookFriendsRequest : public System::Object {
    MORVA_CLASS("Vantor.Model", UpdateFacebookFriendsRequest, System::Object)
  public:
    explicit UpdateFacebookFriendsRequest(FacebookApiFriendsResult* result);

    // {"data":[{"id":…,"name":…,"picture_url":…},…]}, every value a text. A friend without picture data
    // raises NullReferenceException.
    System::String* ToJsonString();

    FacebookApiFriendsResult* friends_result = nullptr;
};

}  // namespace Vantor::Model
