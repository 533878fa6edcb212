// The start-up, tutorial and player requests against the loopback game server: the fields each sends,
// the start-up record built on a worker and applied on the main thread (shared state, the option
// preferences, the user id) before the caller hears, an unreadable start-up answer reaching onError,
// the tutorial's end keeping the player, the name count's default and the warning's fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/api/JsonReader.h"
#include "game/api/PlayerApis.h"
#include "game/api/tests/ApiTestWorld.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/SimpleRequest.h"
#include "game/common/User.h"
#include "game/model/CharacterModel.h"
#include "game/model/DataLinkModel.h"
#include "game/model/GachaModels.h"
#include "game/model/InitResponse.h"
#include "game/model/PlayerModel.h"
#include "game/model/PlayerProfileResponse.h"
#include "game/model/PlayerSettingModels.h"
#include "game/model/QuestBattleResponses.h"
#include "game/model/TeamModel.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"

namespace apitest {
namespace {
using gametest::S;
using gametest::U;
using Vantor::Common::HTTPResponseWrapper;
using Vantor::Common::PlayerPrefsManager;
using Vantor::Common::User;
using namespace Vantor::Common::Api;
using Fields = std::vector<std::pair<std::string, std::string>>;

// A start-up answer without team members, so it reads no master rows.
std::string InitAnswer(const std::string& extra = "") {
    // The extra text is pasted just before the closing brace, so it has to bring its own leading
    // comma. InitAnswer(R"(,"teams":5)") therefore yields a body with two "teams" keys, the list
    // first and the number 5 last, and a test using it counts on the repeated key spoiling the
    // record.
    return R"({"player":{"id":77,"name":"Mira","user_type":1,"tutorial_status":70},)"
           R"("teams":[{"id":1,"is_main":1}],"characters":[{"id":5}],"items":[{"m_item_id":1,"amount":3}],)"
           R"("data_link":{"gpgs_id":"g"},"is_activity_notification_enabled":1,"message_speed":2,)"
           R"("is_control_position_reverse":0,"is_clear_character_theater":1,"is_ex_cut_in_skip":0,)"
           R"("invite_status":false,"warning":{"show_popup":true,"require_agreement":true,"id":4},)"
           R"("using_exp_up_item":{},"landing_news_id":9)" +
           extra + "}";
}

// Runs the text through the model's own JSON reading. The result is not shared until the test
// passes it to User::set_Player, so a test can put a known player in place without sending a
// request.
Vantor::Model::PlayerModel* PlayerNamed(const char* json) {
    return Vantor::Model::PlayerModel::CreateFromJson(managed::New<JsonReader>(S(json)));
}

// The requests write their results into static User state, which outlives a single test. Several
// tests start from, or wait on, a null shared player, so what one test shares must be gone before
// the next one begins.
class PlayerApiTest : public ApiWorldTest {
  protected:
    void TearDown() override {
        User::set_Player(nullptr);
        User::set_Teams(nullptr);
        User::set_Characters(nullptr);
        User::set_Items(nullptr);
        User::set_DataLink(nullptr);
        ApiWorldTest::TearDown();
    }
    // The fields after "XXX" of the last request.
    Fields SentFields() {
        // Looks at the newest request on any path, so a test has to call this after its own
        // request has arrived and before it sends another.
        const auto requests = Server().Requests();
        EXPECT_FALSE(requests.empty());
        // EXPECT_FALSE records the failure but carries on, so this return keeps back() from being
        // called on an empty vector.
        if (requests.empty()) return {};
        // "XXX" must be the first form field. The return below drops exactly one element on the
        // strength of that, and the remaining pairs keep their order, so comparisons against
        // Fields check order and repeats as well as values.
        EXPECT_EQ(requests.back().form.front().first, "XXX");
        EXPECT_TRUE(requests.back().signatureValid);
        return Fields(requests.back().form.begin() + 1, requests.back().form.end());
    }
    BaseApiRequest::ErrorCallback* Errors(std::vector<int>* codes) {
        // The delegate holds the bare pointer, so the vector must live until the request has
        // finished. Tests keep it in a local and pump until a code or an answer has come in.
        return managed::NewDelegate<BaseApiRequest::ErrorCallback>(
            [codes](HTTPResponseWrapper* r) { codes->push_back(r->get_ErrorCode()); });
    }
    TextCallback* Texts(std::vector<std::string>* texts) {
        // Converts each managed string to std::string inside the callback, so the texts can be
        // compared after the pump without touching managed objects.
        return managed::NewDelegate<TextCallback>([texts](System::String* t) { texts->push_back(U(t)); });
    }
};

// Two conditions are checked apart: the loop varies the push arguments under user_type 0, then one
// last request changes the player to user_type 1 with the same stored invitation.
TEST_F(PlayerApiTest, InitSendsThePushFieldsOnlyWhenSetAndTheInvitationOnlyForNormalPlayers) {
    Server().Answer("init/index", gameapitest::SignedBody(InitAnswer()));
    // A tutorial player with a complete invitation stored still sends none of it.
    PlayerPrefsManager::SetString(S("PrefKeyInvitationCode"), S("abc"));
    PlayerPrefsManager::SetString(S("PrefKeyCampaignID"), S("1"));
    PlayerPrefsManager::SetString(S("PrefKeyShareType"), S("2"));
    const struct {
        const char* objectId;
        const char* deviceToken;
        Fields fields;
    } cases[] = {
        {"", "", {}},
        {nullptr, nullptr, {}},
        {"obj", "", {{"object_id", "obj"}}},
        {"obj", "tok", {{"object_id", "obj"}, {"device_token", "tok"}}},
    };
    // Null and empty arguments expect the same result, no field at all, rather than a field with
    // an empty value.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.objectId ? c.objectId : "(null)") + "/" + (c.deviceToken ? c.deviceToken : ""));
        // Each answer makes its normal player the shared one: the tutorial player goes back first.
        User::set_Player(PlayerNamed(R"({"id":3,"user_type":0})"));
        int answered = 0;
        managed::New<InitApi>()->Init(managed::NewDelegate<Pinwale::Action<Vantor::Model::InitResponse*>>(
                                          [&answered](Vantor::Model::InitResponse*) { ++answered; }),
                                      nullptr, c.objectId ? S(c.objectId) : nullptr,
                                      c.deviceToken ? S(c.deviceToken) : nullptr);
        // The wait is for the callback, not just for the request's arrival, because the answer
        // also replaces the shared player. Going on earlier could let a late answer overwrite the
        // tutorial player set for the next case.
        Pump([&] { return answered > 0; });
        EXPECT_EQ(SentFields(), c.fields);
    }
    // A normal player with the invitation stored sends its three fields after the push data.
    User::set_Player(PlayerNamed(R"({"id":3,"user_type":1})"));
    int answered = 0;
    managed::New<InitApi>()->Init(managed::NewDelegate<Pinwale::Action<Vantor::Model::InitResponse*>>(
                                      [&answered](Vantor::Model::InitResponse*) { ++answered; }),
                                  nullptr, S("obj"), nullptr);
    Pump([&] { return answered > 0; });
    // The null device token leaves no gap: object_id is followed directly by code, campaign and
    // share_type, in that order.
    EXPECT_EQ(SentFields(), (Fields{{"object_id", "obj"}, {"code", "abc"}, {"campaign", "1"}, {"share_type", "2"}}));
}

TEST_F(PlayerApiTest, InitAppliesTheRecordOnTheMainThreadBeforeTheCallerHears) {
    Server().Answer("init/index", gameapitest::SignedBody(InitAnswer()));
    // Stored as 0 first, so that finding 77 at the end can only come from this answer.
    PlayerPrefsManager::SetInt(S("PrefKeyUserId"), 0);
    // The answer has no chapter field, yet the callback must see 1. Starting from 4 shows that
    // applying the record sets the chapter back instead of leaving the old value.
    User::set_CurrentQuestChapterId(4);
    // The state is written down inside the callback instead of being checked after the pump. A
    // value applied only after the callback would look right by then, and the wrong order would go
    // unnoticed.
    std::vector<std::string> seen;
    managed::New<InitApi>()->Init(
        managed::NewDelegate<Pinwale::Action<Vantor::Model::InitResponse*>>([&seen](Vantor::Model::InitResponse* r) {
            // Everything is in place by the time the caller hears.
            seen.push_back("player " + std::to_string(User::get_Player()->get_Id()));
            seen.push_back("teams " + std::to_string(User::get_Teams()->Count()));
            seen.push_back("characters " + std::to_string(User::get_Characters()->Count()));
            seen.push_back("items " + std::to_string(User::get_Items()->Count()));
            seen.push_back("link " + U(User::get_DataLink()->get_GpgsId()));
            seen.push_back("chapter " + std::to_string(User::get_CurrentQuestChapterId()));
            seen.push_back("news " + std::to_string(User::get_LandingNewsId()));
            // The team in the answer is only an id and is_main, so effects that are not null must
            // have been filled in on this side before the callback ran.
            seen.push_back("effects " + std::string((*r->get_Teams())[0]->get_TeamEffects() != nullptr ? "yes" : "no"));
        }),
        nullptr, nullptr, nullptr);
    Pump([&] { return !seen.empty(); });
    EXPECT_EQ(seen, (std::vector<std::string>{"player 77", "teams 1", "characters 1", "items 1", "link g", "chapter 1",
                                              "news 9", "effects yes"}));
    // The stored values are not all copies of the answer: message_speed 2 is kept as
    // option_message_speed 1, while the flags keep their 0 or 1 and the user id is the player's
    // 77.
    const struct {
        const char* key;
        int32_t value;
    } prefs[] = {
        {"option_notice_display", 1},     {"option_message_speed", 1},  {"option_use_of_hand", 0},
        {"option_show_story_cleared", 1}, {"option_ex_cut_in_skip", 0}, {"PrefKeyUserId", 77},
    };
    // The fallback of -1 separates a preference that was never written from one stored as 0, as
    // option_use_of_hand and option_ex_cut_in_skip are.
    for (const auto& p : prefs) EXPECT_EQ(PlayerPrefsManager::GetInt(S(p.key), -1), p.value) << p.key;
}

TEST_F(PlayerApiTest, AnInitAnswerWithoutARecordReachesOnErrorAndNothingIsApplied) {
    // Each body fails at a different depth: the first is not JSON, the second has the other
    // objects but no player, and the third has a readable player and breaks on its teams.
    const struct {
        const char* name;
        std::string body;
    } cases[] = {
        {"not json", "<html>"},
        {"no player", R"({"data_link":{},"warning":{},"using_exp_up_item":{}})"},
        {"teams not a list", InitAnswer(R"(,"teams":5)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Server().Answer("init/index", gameapitest::SignedBody(c.body));
        std::vector<int> codes;
        int answered = 0;
        managed::New<InitApi>()->Init(managed::NewDelegate<Pinwale::Action<Vantor::Model::InitResponse*>>(
                                          [&answered](Vantor::Model::InitResponse*) { ++answered; }),
                                      Errors(&codes), nullptr, nullptr);
        Pump([&] { return !codes.empty() || answered > 0; });
        // Comparing the whole vector also checks that onError is called once, not just that it is
        // called with 0.
        EXPECT_EQ(codes, std::vector<int>{0});
        EXPECT_EQ(answered, 0);
        // This matters most for the teams case, whose player 77 is readable. The player must still
        // be null there, so no part may be shared before the whole record has been read.
        EXPECT_EQ(User::get_Player(), nullptr);
    }
    // Nobody listening: the answer is not even read.
    Server().Answer("init/index", gameapitest::SignedBody(InitAnswer()));
    managed::New<InitApi>()->Init(nullptr, nullptr, nullptr, nullptr);
    // The count covers the whole test: three requests from the loop plus this one make 4. Adding a
    // case to the table means raising this number too.
    Pump([&] { return Server().RequestCount("init/index") == 4; });
    // The pump ends once the server has the request, which can be before its answer is handled.
    // Settling gives a wrongly applied record time to show before the null check.
    Settle();
    EXPECT_EQ(User::get_Player(), nullptr);
}

TEST_F(PlayerApiTest, TheTutorialsEndReplacesTheListsButKeepsThePlayer) {
    Server().Answer("tutorial/finish", gameapitest::SignedBody(InitAnswer()));
    // The answer carries player 77 named "Mira", so a player still named "Before" shows that this
    // part of the record is passed over while the lists from the same record are taken.
    User::set_Player(PlayerNamed(R"({"id":5,"name":"Before"})"));
    // One counter serves both requests below: the first wait ends above 0 and the second above 1,
    // so it must not be reset in between.
    int finished = 0;
    managed::New<TutorialApi>()->FinishTutorial(managed::NewDelegate<System::Action>([&finished] { ++finished; }),
                                                nullptr);
    Pump([&] { return finished > 0; });
    EXPECT_EQ(U(User::get_Player()->get_Name()), "Before");
    EXPECT_EQ(User::get_Teams()->Count(), 1);
    EXPECT_EQ(User::get_Characters()->Count(), 1);
    EXPECT_EQ(User::get_Items()->Count(), 1);
    EXPECT_EQ(U(User::get_DataLink()->get_GpgsId()), "g");
    EXPECT_EQ(SentFields(), Fields{});

    // The skip answers player, teams and characters.
    Server().Answer("debug_api/tutorial_skip",
                    gameapitest::SignedBody(R"({"player":{"id":6,"name":"Skipped"},"teams":[],)"
                                            R"("characters":[{"id":1},{"id":2}]})"));
    managed::New<TutorialApi>()->SkipTutorial(managed::NewDelegate<System::Action>([&finished] { ++finished; }),
                                              nullptr);
    Pump([&] { return finished > 1; });
    // Unlike the finish request, the skip does replace the player. Its empty team list counts as a
    // real value too: the one team shared before gives way to a list of 0, not to null.
    EXPECT_EQ(U(User::get_Player()->get_Name()), "Skipped");
    EXPECT_EQ(User::get_Teams()->Count(), 0);
    EXPECT_EQ(User::get_Characters()->Count(), 2);

    // The team edit needs its request record: nothing goes out without it.
    const size_t before = Server().Requests().size();
    // The missing record raises a managed exception during the call itself, so onError plays no
    // part, and CatchManaged hands back the exception instead of letting it end the test.
    EXPECT_NE(managed::CatchManaged([] { managed::New<TutorialApi>()->UpdateTeamList(nullptr, nullptr, nullptr); }),
              nullptr);
    // The request total is compared only after a short wait, as a request that was sent anyway
    // might reach the server late.
    Settle(5);
    EXPECT_EQ(Server().Requests().size(), before);
}

TEST_F(PlayerApiTest, TheTutorialQuestStartSharesItsPlayer) {
    std::vector<int> codes;
    Server().Answer("tutorial/quest_play",
                    gameapitest::SignedBody(R"({"player":{"id":3,"name":"Questing"},"exp_up_item":{}})"));
    int played = 0;
    managed::New<TutorialApi>()->GetQuestBattlePlay(
        managed::NewDelegate<Pinwale::Action<Vantor::Model::QuestBattlePlayResponse*>>(
            [&played](Vantor::Model::QuestBattlePlayResponse*) { ++played; }),
        Errors(&codes));
    // Waiting on either outcome lets a failed read end the pump at once, and the check on played
    // then reports it.
    Pump([&] { return played > 0 || !codes.empty(); });
    EXPECT_EQ(played, 1);
    EXPECT_EQ(U(User::get_Player()->get_Name()), "Questing");
    EXPECT_EQ(SentFields(), Fields{});
}

TEST_F(PlayerApiTest, TheTutorialDrawSharesThePlayerAndCharactersEvenWithoutACallback) {
    Server().Answer(
        "tutorial/gacha_play",
        gameapitest::SignedBody(R"({"player":{"id":9,"name":"Drawn"},"characters":[],"new_content_ids":[]})"));
    // With no callback to signal the end, the shared player turning non-null is the only sign that
    // the answer was handled. The wait works only if no player was shared beforehand.
    managed::New<TutorialApi>()->GachaPlay(nullptr, nullptr);
    Pump([&] { return User::get_Player() != nullptr; });
    EXPECT_EQ(U(User::get_Player()->get_Name()), "Drawn");
    ASSERT_NE(User::get_Characters(), nullptr);
    // An empty list in the answer is shared as an empty list, which is why the pointer is checked
    // before the count.
    EXPECT_EQ(User::get_Characters()->Count(), 0);
    EXPECT_EQ(SentFields(), Fields{});

    // A draw without its player is malformed: nothing shared, onError with 0.
    User::set_Player(nullptr);
    Server().Answer("tutorial/gacha_play", gameapitest::SignedBody(R"({"characters":[]})"));
    std::vector<int> codes;
    managed::New<TutorialApi>()->GachaPlay(nullptr, Errors(&codes));
    Pump([&] { return !codes.empty(); });
    EXPECT_EQ(codes, std::vector<int>{0});
    EXPECT_EQ(User::get_Player(), nullptr);
}

// The tutorial's draw answers with the drawn character only: it joins the box after the starter the first quest
// gave, numbered after it, where it had replaced the box (the team edit then listed one character of two).
TEST_F(PlayerApiTest, TheTutorialDrawJoinsTheBoxItFinds) {
    // The box holds character 7 before the draw, which brings character 8. The shared list must
    // end as 7 then 8, with index 1 for the newcomer since positions count from 0.
    auto* box = managed::New<System::Collections::Generic::List<Vantor::Model::CharacterModel*>>();
    auto* starter = managed::New<Vantor::Model::CharacterModel>();
    starter->set_Id(7);
    box->Add(starter);
    User::set_Characters(box);
    Server().Answer("tutorial/gacha_play",
                    gameapitest::SignedBody(R"({"player":{"id":9,"name":"Drawn"},"characters":[{"id":8,)"
                                            R"("m_character_id":13}],"new_content_ids":[13]})"));
    // Starts at -1 so that an answer with 0 characters would also end the wait and fail on the
    // count instead of running the pump out.
    int drawn = -1;
    managed::New<TutorialApi>()->GachaPlay(
        managed::NewDelegate<Pinwale::Action<Vantor::Model::GachaPlayResponse*>>(
            [&drawn](Vantor::Model::GachaPlayResponse* r) { drawn = r->get_Characters()->Count(); }),
        nullptr);
    Pump([&] { return drawn >= 0; });
    // The callback's record keeps just the 1 drawn character, while the shared box grows to 2, so
    // joining the box must not add the starter to the response.
    EXPECT_EQ(drawn, 1);
    ASSERT_NE(User::get_Characters(), nullptr);
    // ASSERT stops the test here if the box is short, since the lines below index elements 0 and
    // 1.
    ASSERT_EQ(User::get_Characters()->Count(), 2);
    EXPECT_EQ((*User::get_Characters())[0]->get_Id(), 7);
    EXPECT_EQ((*User::get_Characters())[1]->get_Id(), 8);
    EXPECT_EQ((*User::get_Characters())[1]->get_CharacterIndex(), 1);
}

TEST_F(PlayerApiTest, TheTutorialTeamEditSendsItsJsonAndSharesThePlayerAndTeams) {
    Server().Answer("tutorial/update_teams",
                    gameapitest::SignedBody(R"({"player":{"id":8,"name":"Edited"},"teams":[{"id":1},{"id":2}]})"));
    auto* teams = managed::New<Vantor::Model::TeamListRequest::TeamList>();
    int count = -1;
    managed::New<TutorialApi>()->UpdateTeamList(
        managed::NewDelegate<Pinwale::Action<Vantor::Model::TeamsResponse*>>(
            [&count](Vantor::Model::TeamsResponse* r) { count = r->get_Teams()->Count(); }),
        nullptr, managed::New<Vantor::Model::TeamListRequest>(teams, 1));
    Pump([&] { return count >= 0; });
    EXPECT_EQ(count, 2);
    EXPECT_EQ(U(User::get_Player()->get_Name()), "Edited");
    EXPECT_EQ(User::get_Teams()->Count(), 2);
    const Fields sent = SentFields();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, "json");
    // rfind with position 0 can match only at the very start, so this is a prefix test. What
    // follows the "teams" key is left open.
    EXPECT_EQ(sent[0].second.rfind("{\"teams\":", 0), 0u) << sent[0].second;
}

TEST_F(PlayerApiTest, PlayerRequestsSendTheirFieldsAndHandBackTheirTexts) {
    // Each send is a plain function pointer, so its lambda can capture nothing and has to spell
    // out its own arguments. The text differs by request: the name count hands back the value of
    // "count", or an empty string when it is missing, while the others hand back the whole body.
    // An empty name is still sent as a field, but empty push data is left out.
    const struct {
        const char* name;
        const char* path;
        std::string answer;
        void (*send)(TextCallback*);
        Fields fields;
        std::string text;  // what the callback got
    } cases[] = {
        {"count",
         "player/count_name",
         R"({"count":"3"})",
         [](TextCallback* cb) { managed::New<PlayerApi>()->GetSameNameCount(S("Mira"), cb, nullptr); },
         {{"name", "Mira"}},
         "3"},
        {"count missing",
         "player/count_name",
         R"({})",
         [](TextCallback* cb) { managed::New<PlayerApi>()->GetSameNameCount(S(""), cb, nullptr); },
         {{"name", ""}},
         ""},
        {"name",
         "player/update_profile",
         R"({"player":{"id":1,"name":"New"}})",
         [](TextCallback* cb) { managed::New<PlayerApi>()->UpdateProfileName(S("New"), cb, nullptr); },
         {{"name", "New"}},
         R"({"player":{"id":1,"name":"New"}})"},
        {"comment",
         "player/update_profile",
         R"({"player":{"id":1,"comment":"hi"}})",
         [](TextCallback* cb) { managed::New<PlayerApi>()->UpdateProfileComment(S("hi"), cb, nullptr); },
         {{"comment", "hi"}},
         R"({"player":{"id":1,"comment":"hi"}})"},
        {"token",
         "player/create_web_view_token",
         R"({"token":"t"})",
         [](TextCallback* cb) { managed::New<PlayerApi>()->CreateWebViewToken(cb, nullptr); },
         {},
         R"({"token":"t"})"},
        {"accept alone",
         "playerWarning/accept",
         "{}",
         [](TextCallback* cb) { managed::New<PlayerWarningApi>()->Accept(cb, nullptr, 7, S(""), S("")); },
         {{"message_id", "7"}},
         "{}"},
        {"accept with push data",
         "playerWarning/accept",
         "{}",
         [](TextCallback* cb) { managed::New<PlayerWarningApi>()->Accept(cb, nullptr, -2, S("o"), S("d")); },
         {{"object_id", "o"}, {"device_token", "d"}, {"message_id", "-2"}},
         "{}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Two cases use the same profile path with different answers, so the answer is set for
        // each case right before its request goes out.
        Server().Answer(c.path, gameapitest::SignedBody(c.answer));
        std::vector<std::string> texts;
        c.send(Texts(&texts));
        Pump([&] { return !texts.empty(); });
        EXPECT_EQ(texts, std::vector<std::string>{c.text});
        EXPECT_EQ(SentFields(), c.fields);
    }
    // The profile updates made the answer's player the shared one.
    EXPECT_EQ(U(User::get_Player()->get_Comment()), "hi");

    // A profile answer without its player is malformed: nothing shared, onError with 0.
    User::set_Player(nullptr);
    // The same "{}" is a good answer for the warning's accept request, which passes the body on as
    // text. The profile update also needs a player from it, so here it fails.
    Server().Answer("player/update_profile", gameapitest::SignedBody("{}"));
    std::vector<std::string> texts;
    std::vector<int> codes;
    managed::New<PlayerApi>()->UpdateProfileName(S("x"), Texts(&texts), Errors(&codes));
    Pump([&] { return !codes.empty() || !texts.empty(); });
    EXPECT_EQ(codes, std::vector<int>{0});
    EXPECT_EQ(User::get_Player(), nullptr);
}

TEST_F(PlayerApiTest, SettingsGoOutFromThePreferencesAndTheMyPageCountsStayPrivate) {
    PlayerPrefsManager::SetBool(S("option_notice_display"), true);
    PlayerPrefsManager::SetBool(S("option_use_of_hand"), false);
    Server().Answer("playerSetting/update", gameapitest::SignedBody(R"({"message_speed":1,"is_ex_cut_in_skip":1})"));
    // The value carries two facts: 0 means no answer yet, 1 an answer with the cut-in skip off,
    // and 2 an answer with it on.
    int settings = 0;
    managed::New<PlayerSettingApi>()->PlayerSettingUpdate(
        managed::NewDelegate<Pinwale::Action<Vantor::Model::PlayerSettingResponse*>>(
            [&settings](Vantor::Model::PlayerSettingResponse* r) { settings = r->get_ExCutInSkip() ? 2 : 1; }),
        nullptr);
    Pump([&] { return settings > 0; });
    EXPECT_EQ(settings, 2);
    const Fields sent = SentFields();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, "params");
    // The second record is built without arguments after the answer has been handled, so it
    // matches only while the preferences behind it are unchanged since the request was sent.
    EXPECT_EQ(U(managed::New<Vantor::Model::PlayerSettingRequest>()->ToJsonString()), sent[0].second);
    // The flag stored as true goes out as the quoted text "1", not as a JSON true or a bare
    // number.
    EXPECT_NE(sent[0].second.find("\"is_activity_notification_enabled\":\"1\""), std::string::npos) << sent[0].second;
    const std::vector<std::string> lines = DebugLines("Vantor.Common.Api.PlayerSettingApi");
    // The log line is matched in full, so rewording that message breaks this test.
    EXPECT_NE(std::find(lines.begin(), lines.end(), ">>> PlayerSettingUpdate.CreateApiRequest success"), lines.end());

    Server().Answer("mypage/index",
                    gameapitest::SignedBody(R"({"present_count":4,"opened_guerrilla_quest_event_ids":[]})"));
    int presents = -1;
    managed::New<MyPageApi>()->GetMyPageInfo(
        managed::NewDelegate<Pinwale::Action<Vantor::Model::PlayerModel*>>(
            [&presents](Vantor::Model::PlayerModel* p) { presents = p->get_PresentCount(); }),
        nullptr, false);
    Pump([&] { return presents >= 0; });
    EXPECT_EQ(presents, 4);
    // The callback got a PlayerModel with 4 presents, but it must not become the shared player.
    // Nothing earlier in this test shares one either, so null is the expected state.
    EXPECT_EQ(User::get_Player(), nullptr);
}

}  // namespace
}  // namespace apitest
