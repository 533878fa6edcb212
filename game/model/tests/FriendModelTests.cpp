// The friend, invitation and social-network records: the friend object's optional and required keys,
// the friend-list answer's lists (a list key that holds no list refused), the search answer reading only
// its list, the detail answer's id, team and profile, the invitation addresses with their messages'
// placeholder, the invitation statistics' defaults, and the social-network friend list decoded and
// written back for the server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/masterdata/records/MInvite.h"
#include "game/model/FriendModels.h"
#include "game/model/InvitationModels.h"
#include "game/model/PlayerProfileResponse.h"
#include "game/model/TeamModel.h"
#include "game/model/tests/ModelTestWorld.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/json/Json.h"

namespace friendmodeltest {
namespace {
using gametest::U;
using modeltest::Reader;
using namespace Vantor::Menus::Friend;
using Vantor::Common::Api::FriendsInvitationInfoResponse;
using Vantor::Common::Api::FriendsInvitationUriResponse;
using Vantor::Model::FacebookApiFriendsResult;
using Vantor::Model::UpdateFacebookFriendsRequest;

// The exception class's name, empty when nothing was thrown.
template <class F>
std::string Raised(F&& fn) {
    System::Exception* e = managed::CatchManaged(fn);
    return e ? managed::GetObjectClass(e)->GetFullName() : std::string();
}

std::string FriendJson(const std::string& extra = "", const char* leave = "") {
    std::string json = "{";
    auto add = [&](const char* key, const char* value) {
        if (std::string(leave) == key) return;
        json += (json.size() > 1 ? "," : "") + std::string("\"") + key + "\":" + value;
    };
    add("player_id", "900001");
    add("name", "\"Mira\"");
    add("comment", "\"hi\"");
    add("leader_id", "\"10001\"");
    add("level", "32");
    add("last_login", "120");
    return json + extra + "}";
}

constexpr const char* kProfile =
    R"({"character":{"character_book":{}},"main_quest":{"progress":{"hard":{},"normal":{}},)"
    R"("mission_complete_rate":{"hard":{},"normal":{}}},"team_battle":{"league_id":4,"prev_ranking":17},)"
    R"("statistics":{}})";

class FriendModelTest : public modeltest::ModelWorldTest {
  protected:
    void SetUp() override {
        ModelWorldTest::SetUp();
        WriteMasterDatabase({modeltest::SampleTable("m_character"), modeltest::SampleTable("m_team_effect"),
                             modeltest::SampleTable("m_invite"), modeltest::SampleTable("m_invite_message"),
                             modeltest::SampleTable("m_dictionary")});
    }
};

TEST_F(FriendModelTest, AFriendReadsItsOptionalKeysOnlyWhenPresentAndNeedsTheSixOthers) {
    auto dict = [](const std::string& json) {
        return static_cast<FriendListResponse::JsonObject*>(managed::json::Parse(json));
    };
    Friend* f = FriendListResponse::SetValueToFriendObject(
        dict(FriendJson(R"(,"id":"7","status":"Receive","is_new":1,"allow_limit":60,"facebook_name":"M",)"
                        R"("facebook_picture_url":"u","approval_time":"t","is_npc":false)")));
    EXPECT_EQ(f->get_Id(), 7);
    EXPECT_EQ(f->get_PlayerId(), 900001);
    EXPECT_EQ(U(f->get_PlayerName()), "Mira");
    EXPECT_EQ(f->get_LeaderCharacterId(), 10001);  // a numeric text
    EXPECT_EQ(f->get_Level(), 32);
    EXPECT_EQ(f->get_LastLogin(), 120);
    EXPECT_EQ(U(f->get_Status()), "Receive");
    EXPECT_TRUE(f->get_IsNew());
    EXPECT_EQ(f->get_AllowLimit(), 60);
    EXPECT_EQ(U(f->get_SNSName()) + U(f->get_SNSImagePath()) + U(f->get_ApprovalTime()), "Mut");

    Friend* bare = FriendListResponse::SetValueToFriendObject(dict(FriendJson()));
    EXPECT_EQ(bare->get_Id(), 0);
    EXPECT_EQ(bare->get_Status(), nullptr);
    EXPECT_FALSE(bare->get_IsNew());

    for (const char* key : {"player_id", "name", "comment", "leader_id", "level", "last_login"}) {
        EXPECT_EQ(Raised([&] { FriendListResponse::SetValueToFriendObject(dict(FriendJson("", key))); }),
                  "System.FormatException")
            << key;
    }
    EXPECT_EQ(Raised([&] { FriendListResponse::SetValueToFriendObject(dict(FriendJson(R"(,"id":"x")"))); }),
              "System.FormatException");
}

TEST_F(FriendModelTest, TheFriendListAnswerFillsItsListsAndRefusesListsThatAreNone) {
    const std::string f = FriendJson();
    const std::string fNew = FriendJson(R"(,"is_new":true)");
    FriendListResponse* r = FriendListResponse::CreateFromJson(
        Reader(R"({"friend":[)" + f + "," + f + R"(],"sns_friends":{"facebook":[)" + f + R"(]},"send_demand":[],)" +
               R"("receive_demand":[)" + f + "," + fNew + R"(],"search_result":[)" + f + R"(],"demand_result_id":9})"));
    EXPECT_EQ(r->FriendList->Count(), 2);
    EXPECT_EQ(r->SNSFriendList->Count(), 1);
    EXPECT_EQ(r->SendDemandFriendList->Count(), 0);
    EXPECT_EQ(r->ReceiveDemandFriendList->Count(), 2);
    EXPECT_EQ(r->SearchFriendList->Count(), 1);
    EXPECT_EQ(r->sendDemandResultId, 9);
    EXPECT_TRUE(r->isNewFriend);

    FriendListResponse* empty = FriendListResponse::CreateFromJson(Reader(R"({"sns_friends":{}})"));
    for (auto* list : {empty->FriendList, empty->SNSFriendList, empty->SendDemandFriendList,
                       empty->ReceiveDemandFriendList, empty->SearchFriendList})
        EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(empty->sendDemandResultId, 0);
    EXPECT_FALSE(empty->isNewFriend);

    const char* refused[] = {
        R"({})",                                            // no sns_friends
        R"({"sns_friends":null})",                          // not an object
        R"({"sns_friends":{},"friend":null})",              // a list key holding null
        R"({"sns_friends":{},"friend":{}})",                // ... or an object
        R"({"sns_friends":{"facebook":5}})",                // the network's list
        R"({"sns_friends":{},"receive_demand":[3]})",       // an element that is no object
        R"({"sns_friends":{},"friend":[{"player_id":1}]})"  // a friend without its keys
    };
    for (const char* answer : refused)
        EXPECT_EQ(Raised([&] { FriendListResponse::CreateFromJson(Reader(answer)); }), "System.FormatException")
            << answer;

    // The search reads its own list only, even when the answer carries the others.
    FriendListResponse* search = FriendListResponse::SearchResponseCreateFromJson(
        Reader(R"({"friend":[)" + f + R"(],"search_result":[)" + f + R"(],"demand_result_id":3})"));
    EXPECT_EQ(search->SearchFriendList->Count(), 1);
    EXPECT_EQ(search->FriendList->Count(), 0);
    EXPECT_EQ(search->sendDemandResultId, 0);
}

TEST_F(FriendModelTest, TheDetailTakesTheDemandIdAndNeedsTeamAndProfile) {
    const std::string friendObject = FriendJson(R"(,"id":5,"demand_id":9,"is_new":true)");
    FriendTeamInfoResponse* r = FriendTeamInfoResponse::CreateFromJson(
        Reader(R"({"friend":)" + friendObject + R"(,"team":{"id":1},"profile":)" + kProfile + "}"));
    EXPECT_EQ(r->Friend->get_Id(), 9);
    EXPECT_FALSE(r->Friend->get_IsNew());  // the detail does not read it
    EXPECT_EQ(r->Team->get_Id(), 1);
    EXPECT_EQ(r->leagueId, 4);
    EXPECT_EQ(r->rank, 17);
    for (const std::string& answer : {R"({"friend":)" + friendObject + R"(,"profile":)" + kProfile + "}",
                                      R"({"friend":)" + friendObject + R"(,"team":{"id":1}})",
                                      R"({"team":{"id":1},"profile":)" + std::string(kProfile) + "}"})
        EXPECT_EQ(Raised([&] { FriendTeamInfoResponse::CreateFromJson(Reader(answer)); }), "System.FormatException")
            << answer;
    auto* dict =
        static_cast<FriendTeamInfoResponse::JsonObject*>(managed::json::Parse(R"({"league_id":"3","rank":8})"));
    EXPECT_EQ(FriendTeamInfoResponse::GetLeagueId(dict), 3);
    EXPECT_EQ(FriendTeamInfoResponse::GetLeagueRank(dict), 8);
}

TEST_F(FriendModelTest, InvitationAddressesPutTheAddressIntoTheirMessages) {
    const std::string urls = R"("invitation_url":{"facebook":"F","twitter":"T","line":"L","email":"E","other":"O"})";
    FriendsInvitationUriResponse* r = FriendsInvitationUriResponse::CreateFromJson(
        Reader("{" + urls + R"(,"invitation_messages":{"twitter":2,"line":"2","email":1},"image_url":"I"})"));
    EXPECT_EQ(U(r->get_Facebook()), "F");
    EXPECT_EQ(U(r->get_Other()), "O");
    EXPECT_EQ(U(r->get_ImgUrl()), "I");
    // The sample's messages in the current language, the placeholder replaced.
    EXPECT_NE(U(r->get_Twitter()).find("T"), std::string::npos);
    EXPECT_EQ(U(r->get_Twitter()).find("$$INVITE_URL$$"), std::string::npos);
    EXPECT_NE(U(r->get_Email()).find("E"), std::string::npos);
    EXPECT_EQ(U(r->get_Line()), U(FriendsInvitationUriResponse::ReplaceUri(FriendsInvitationUriResponse::LoadMessage(2),
                                                                           System::String::New("L"))));

    const struct {
        const char* messageTemplate;
        const char* result;
    } replaces[] = {
        {"go $$INVITE_URL$$ now", "go u now"},
        {"$$INVITE_URL$$ and $$INVITE_URL$$", "u and u"},
        {"no placeholder", "no placeholder"},
        {"", ""},
    };
    for (const auto& c : replaces)
        EXPECT_EQ(U(FriendsInvitationUriResponse::ReplaceUri(System::String::New(c.messageTemplate),
                                                             System::String::New("u"))),
                  c.result);
    EXPECT_EQ(FriendsInvitationUriResponse::ReplaceUri(nullptr, System::String::New("u")), nullptr);

    for (const std::string& answer : {
             "{" + urls + R"(,"invitation_messages":{"twitter":2,"line":2}})",             // a message id missing
             "{" + urls + R"(,"invitation_messages":{"twitter":99,"line":2,"email":1}})",  // no row of that id
             std::string(
                 R"({"invitation_url":{"facebook":"F"},"invitation_messages":{"twitter":2,"line":2,"email":1}})"),
         })
        EXPECT_EQ(Raised([&] { FriendsInvitationUriResponse::CreateFromJson(Reader(answer)); }),
                  "System.FormatException")
            << answer;

    FriendsInvitationInfoResponse* info = FriendsInvitationInfoResponse::CreateFromJson(Reader("{}"));
    EXPECT_EQ(info->get_InvitedUserNumber(), -1);
    EXPECT_EQ(info->get_Invite(), nullptr);
    info = FriendsInvitationInfoResponse::CreateFromJson(Reader(R"({"invited_user_number":2,"campaign":1})"));
    EXPECT_EQ(info->get_InvitedUserNumber(), 2);
    ASSERT_NE(info->get_Invite(), nullptr);
    EXPECT_EQ(info->get_Invite()->get_Id(), 1);
}

TEST_F(FriendModelTest, SocialNetworkFriendsAreDecodedAndWrittenAsTexts) {
    FacebookApiFriendsResult* none = FacebookApiFriendsResult::FromJsonValue(managed::json::Parse(R"({"data":[]})"));
    EXPECT_EQ(U(managed::New<UpdateFacebookFriendsRequest>(none)->ToJsonString()), R"({"data":[]})");

    FacebookApiFriendsResult* two = FacebookApiFriendsResult::FromJsonValue(
        managed::json::Parse(R"({"data":[{"name":"A","id":"1","picture":{"data":{"url":"p1","is_silhouette":true}}},)"
                             R"({"name":"B","id":2,"picture":{"data":{"url":"p2"}}}],"paging":{"next":"x"}})"));
    ASSERT_EQ(two->data->Count(), 2);
    EXPECT_TRUE((*two->data)[0]->picture->data->is_silhouette);
    EXPECT_NE(two->paging, nullptr);
    EXPECT_EQ(U(managed::New<UpdateFacebookFriendsRequest>(two)->ToJsonString()),
              R"({"data":[{"id":"1","name":"A","picture_url":"p1"},{"id":"2","name":"B","picture_url":"p2"}]})");

    // A friend without picture data cannot be written: the request fails instead of crashing.
    for (const char* answer : {R"({"data":[{"name":"A","id":"1"}]})", R"({"data":[{"id":"1","picture":{}}]})"}) {
        FacebookApiFriendsResult* partial = FacebookApiFriendsResult::FromJsonValue(managed::json::Parse(answer));
        EXPECT_EQ(Raised([&] { managed::New<UpdateFacebookFriendsRequest>(partial)->ToJsonString(); }),
                  "System.NullReferenceException")
            << answer;
    }
    EXPECT_EQ(FacebookApiFriendsResult::FromJsonValue(managed::json::Parse("[1]")), nullptr);
    EXPECT_EQ(FacebookApiFriendsResult::FromJsonValue(managed::json::Parse(R"({"data":5})"))->data->Count(), 0);
}

}  // namespace
}  // namespace friendmodeltest
