// The friend, invitation and social-network requests against the loopback game server: each
// operation's fields in order (the response type and search type as member names, the search text only
// when given), the records or texts handed back, and the social-network update's one callback.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/api/FriendApis.h"
#include "game/api/tests/ApiTestWorld.h"
#include "game/common/SimpleRequest.h"
#include "game/model/InvitationModels.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/json/Json.h"

namespace apitest {
namespace {
using gametest::S;
using gametest::U;
using Vantor::Common::HTTPResponseWrapper;
using Vantor::Common::Api::FacebookApi;
using Vantor::Common::Api::FriendApi;
using Vantor::Common::Api::FriendsInvitationApi;
using Vantor::Menus::Friend::FriendListResponse;
using Vantor::Menus::Friend::ResponseType;
using Fields = std::vector<std::pair<std::string, std::string>>;

// Checks the friend requests with a table whose rows give a path, a function that sends, the form
// expected and what the callback should collect. The loop sets the same kLists answer for each
// row, sends, pumps until something was collected, and then compares the answer, the form and the
// path. The second test covers what does not fit the table: an answer that cannot be read, and the
// social-network update with its single callback.
const std::string kFriend =
    R"({"id":4,"player_id":900001,"name":"Mira","comment":"","leader_id":10001,"level":3,"last_login":5})";
// Uses kFriend, so it must stay below it: constants of one file are initialised from top to
// bottom. One friend against two search results keeps the sizes apart, so swapped lists would give
// "2/1" and fail.
const std::string kLists = R"({"friend":[)" + kFriend + R"(],"sns_friends":{"facebook":[]},"search_result":[)" +
                           kFriend + "," + kFriend + "]}";

class FriendApiTest : public ApiWorldTest {
  protected:
    Fields SentFields() {
        const auto requests = Server().Requests();
        // Returns before front() is called, which needs at least one request.
        if (requests.empty()) return {};
        // The leading field is checked here and then cut off, so the tables list only what the
        // operation itself adds.
        EXPECT_EQ(requests.back().form.front().first, "XXX");
        return Fields(requests.back().form.begin() + 1, requests.back().form.end());
    }
};

TEST_F(FriendApiTest, EveryOperationSendsItsFieldsAndHandsBackItsAnswer) {
    const struct {
        const char* name;
        const char* path;
        // A plain function pointer, so the lambdas in the table cannot capture anything and take
        // the target vector as their argument. The callbacks inside keep that pointer, so the
        // vector must live until they have run.
        void (*send)(std::vector<std::string>* got);
        Fields fields;
        const char* got;  // "text" for the answer text, else the lists' sizes
    } cases[] = {
        {"allow",
         "friend_list/allow_demand",
         [](std::vector<std::string>* got) {
             // The id goes out as decimal text and the enum as its member name, "Detail", not as
             // its number.
             managed::New<FriendApi>()->AllowDemand(
                 12, ResponseType::Detail,
                 managed::NewDelegate<FriendApi::TextCallback>([got](System::String* t) { got->push_back(U(t)); }),
                 nullptr);
         },
         {{"demand_id", "12"}, {"response_type", "Detail"}},
         "text"},
        {"send",
         "friend_list/send_demand",
         [](std::vector<std::string>* got) {
             managed::New<FriendApi>()->SendDemand(
                 900003, ResponseType::ListAll,
                 managed::NewDelegate<FriendApi::TextCallback>([got](System::String* t) { got->push_back(U(t)); }),
                 nullptr);
         },
         {{"player_id", "900003"}, {"response_type", "ListAll"}},
         "text"},
        {"refuse",
         "friend_list/refuse_demand",
         [](std::vector<std::string>* got) {
             // This operation takes the id as text, and the leading zeros of "0012" must survive;
             // passing through a number would send "12".
             managed::New<FriendApi>()->RefuseDemand(
                 S("0012"), ResponseType::FriendList,
                 managed::NewDelegate<FriendApi::TextCallback>([got](System::String* t) { got->push_back(U(t)); }),
                 nullptr);
         },
         {{"demand_id", "0012"}, {"response_type", "FriendList"}},
         "text"},
        {"cancel",
         "friend_list/cancel_demand",
         [](std::vector<std::string>* got) {
             // A negative id is sent as it is, sign included, without a range check on the way.
             managed::New<FriendApi>()->CancelDemand(
                 -3, ResponseType::ListAll,
                 managed::NewDelegate<FriendApi::TextCallback>([got](System::String* t) { got->push_back(U(t)); }),
                 nullptr);
         },
         {{"demand_id", "-3"}, {"response_type", "ListAll"}},
         "text"},
        {"remove",
         "friend_list/remove_friend",
         [](std::vector<std::string>* got) {
             managed::New<FriendApi>()->RemoveFriend(
                 900002, ResponseType::FriendList,
                 managed::NewDelegate<FriendApi::TextCallback>([got](System::String* t) { got->push_back(U(t)); }),
                 nullptr);
         },
         {{"friend_id", "900002"}, {"response_type", "FriendList"}},
         "text"},
        {"lists",
         "friend_list/get_lists",
         [](std::vector<std::string>* got) {
             managed::New<FriendApi>()->GetLists(
                 managed::NewDelegate<FriendApi::ListCallback>([got](FriendListResponse* r) {
                     // Writes both list sizes as one text, so the answer with one friend and two
                     // search results reads "1/2".
                     got->push_back(std::to_string(r->FriendList->Count()) + "/" +
                                    std::to_string(r->SearchFriendList->Count()));
                 }),
                 nullptr);
         },
         {},
         "1/2"},
        {"refuse all",
         "friend_list/refuse_all_receive_demand",
         [](std::vector<std::string>* got) {
             // Answers with the lists like GetLists, although it is a refusal like the text
             // operations above.
             managed::New<FriendApi>()->RefuseAllReceiveDemand(
                 managed::NewDelegate<FriendApi::ListCallback>([got](FriendListResponse* r) {
                     got->push_back(std::to_string(r->FriendList->Count()) + "/" +
                                    std::to_string(r->SearchFriendList->Count()));
                 }),
                 nullptr);
         },
         {},
         "1/2"},
        {"search without text",
         "friend_list/friend_search",
         [](std::vector<std::string>* got) {
             // With empty search text the "param" field is left out and not sent empty. The same
             // answer now gives "0/2": a search result takes the search list and leaves the friend
             // list empty, even though the answer has a friend in it.
             managed::New<FriendApi>()->SearchFriend(
                 S("Name"), S(""), managed::NewDelegate<FriendApi::ListCallback>([got](FriendListResponse* r) {
                     got->push_back(std::to_string(r->FriendList->Count()) + "/" +
                                    std::to_string(r->SearchFriendList->Count()));
                 }),
                 nullptr);
         },
         {{"type", "Name"}},
         "0/2"},
        {"search",
         "friend_list/friend_search",
         [](std::vector<std::string>* got) {
             // With text given, "param" follows "type", and the order counts because the fields
             // are compared as a list of pairs.
             managed::New<FriendApi>()->SearchFriend(
                 S("Id"), S("42"), managed::NewDelegate<FriendApi::ListCallback>([got](FriendListResponse* r) {
                     got->push_back(std::to_string(r->FriendList->Count()) + "/" +
                                    std::to_string(r->SearchFriendList->Count()));
                 }),
                 nullptr);
         },
         {{"type", "Id"}, {"param", "42"}},
         "0/2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Must be set before sending. The text operations hand this body back unchanged, so it is
        // also their expected value.
        Server().Answer(c.path, gameapitest::SignedBody(kLists));
        std::vector<std::string> got;
        c.send(&got);
        Pump([&] { return !got.empty(); });
        // Compares with a list of exactly one entry, so a callback that ran twice before the pump
        // returned would fail as well.
        EXPECT_EQ(got, std::vector<std::string>{std::string(c.got) == "text" ? kLists : c.got});
        EXPECT_EQ(SentFields(), c.fields);
        EXPECT_EQ(Server().Requests().back().raw.path, std::string("/") + c.path);
    }
}

TEST_F(FriendApiTest, AMalformedFriendAnswerReachesOnErrorAndTheSocialUpdateHearsOnlySuccess) {
    Server().Answer("friend_list/get_lists", gameapitest::SignedBody(R"({"friend":[]})"));  // no sns_friends
    std::vector<int> codes;
    int lists = 0;
    managed::New<FriendApi>()->GetLists(
        managed::NewDelegate<FriendApi::ListCallback>([&lists](FriendListResponse*) { ++lists; }),
        managed::NewDelegate<FriendApi::ErrorCallback>(
            [&codes](HTTPResponseWrapper* r) { codes.push_back(r->get_ErrorCode()); }));
    // Waits for either callback, so a wrongly accepted answer ends the wait and fails below.
    Pump([&] { return !codes.empty() || lists > 0; });
    // The server reported no error of its own, so the wrapper handed to the error callback carries
    // code 0 although the record could not be read.
    EXPECT_EQ(codes, std::vector<int>{0});
    EXPECT_EQ(lists, 0);

    // The network's own shape, with the picture address nested under picture.data.url. The request
    // flattens it to picture_url and puts the id before the name, as the sent field below shows.
    auto* result = Vantor::Model::FacebookApiFriendsResult::FromJsonValue(
        managed::json::Parse(R"({"data":[{"name":"A","id":"1","picture":{"data":{"url":"p"}}}]})"));
    auto* request = managed::New<Vantor::Model::UpdateFacebookFriendsRequest>(result);
    Server().Answer("facebook/update_facebook_friends", gameapitest::SignedBody(R"({"ok":1})"));
    std::vector<std::string> heard;
    // The same callback serves both updates, so the size of heard tells whether the failed one
    // called it too.
    auto* callback =
        managed::NewDelegate<Pinwale::Action<System::String*>>([&heard](System::String* t) { heard.push_back(U(t)); });
    managed::New<FacebookApi>()->UpdateFacebookFriends(callback, request);
    Pump([&] { return !heard.empty(); });
    EXPECT_EQ(heard, std::vector<std::string>{R"({"ok":1})"});
    EXPECT_EQ(SentFields(), (Fields{{"friends_info", R"({"data":[{"id":"1","name":"A","picture_url":"p"}]})"}}));

    // A failure goes to the central handling only: the one callback stays silent.
    gameapitest::GameReply failure;
    failure.errorCode = "9009";
    Server().Answer("facebook/update_facebook_friends", failure);
    managed::New<FacebookApi>()->UpdateFacebookFriends(callback, request);
    // No callback is expected this time, so the wait watches the server instead; the count is 2
    // because the successful update is included.
    Pump([&] { return Server().RequestCount("facebook/update_facebook_friends") == 2; });
    // The server counts a request before the client has dealt with its reply, so this leaves time
    // for a wrong callback to show.
    Settle();
    EXPECT_EQ(heard.size(), 1u);

    // Only builds a path from the language code and sends nothing.
    EXPECT_EQ(U(FriendsInvitationApi::CreateFirstLaunchUriString(S("en"))), "static/contents/en/invite/redirect.html");
}

}  // namespace
}  // namespace apitest
