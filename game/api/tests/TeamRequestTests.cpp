// The character, soul-piece, team and league requests against the loopback game server: fields and
// values in order, the records handed over, what each answer does to the shared user state, the
// league's own error popup and the play request's refusals before sending.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/api/CharacterApi.h"
#include "game/api/JsonReader.h"
#include "game/api/SoulPieceApi.h"
#include "game/api/TeamBattleApi.h"
#include "game/api/tests/ApiTestWorld.h"
#include "game/common/CommonPopup.h"
#include "game/common/SimpleRequest.h"
#include "game/common/User.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "game/model/CharacterGrowthRecords.h"
#include "game/model/CharacterModel.h"
#include "game/model/ItemModel.h"
#include "game/model/PlayerModel.h"
#include "game/model/TeamBattleLeagueRecords.h"
#include "game/model/TeamModel.h"
#include "platform/managed/Array.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "testsupport/game-api/ApiTable.h"

namespace apitest {
namespace {
using gametest::S;
using Vantor::Common::HTTPResponseWrapper;
using Vantor::Common::User;
using Vantor::Common::Api::BaseApiRequest;
using Vantor::Common::Api::TeamBattleApi;
using Vantor::Model::CharacterModel;
using Form = std::vector<std::pair<std::string, std::string>>;

// Lets the tests build their models through the same CreateFromJson path that reads text, instead
// of setting fields one by one.
Vantor::Common::Api::JsonReader* Json(const std::string& text) {
    return managed::New<Vantor::Common::Api::JsonReader>(S(text.c_str()));
}

// Only the id and the level are given, so Owned(7, 1) is read from {"id":7,"level":1} with the
// other fields absent.
CharacterModel* Owned(int32_t id, int32_t level) {
    return CharacterModel::CreateFromJson(
        Json("{\"id\":" + std::to_string(id) + ",\"level\":" + std::to_string(level) + "}"));
}

// Keeps the order of the ids, which the removal tests rely on. Level 1 for all lets a replaced
// character be told from the one it replaced, since the answers there bring level 40.
User::CharacterList* Box(std::initializer_list<int32_t> ids) {
    auto* box = managed::New<User::CharacterList>();
    for (int32_t id : ids) box->Add(Owned(id, 1));
    return box;
}

// A null box and an empty one both give an empty result, so a test that must tell them apart asks
// the user directly. The ids come in box order, which lets one comparison check content and order
// together.
std::vector<int32_t> BoxIds() {
    std::vector<int32_t> ids;
    for (int32_t i = 0; User::get_Characters() != nullptr && i < User::get_Characters()->Count(); ++i)
        ids.push_back((*User::get_Characters())[i]->get_Id());
    return ids;
}

// Works on the user's static state and on a static team size, so both are put back after each
// test.
class TeamRequestTest : public ApiWorldTest {
  protected:
    void SetUp() override {
        ApiWorldTest::SetUp();
        // The size fixes how many numbers each team gets in the play request's order field, three
        // here as in "2,2,2". This world has no master row to supply it.
        TeamBattleApi::SetTeamCharacterMaxForTests(3);
    }
    void TearDown() override {
        // Zero hands the team size back to the master data, so the override does not leak into
        // other tests.
        TeamBattleApi::SetTeamCharacterMaxForTests(0);
        User::set_Player(nullptr);
        User::set_Characters(nullptr);
        User::set_Teams(nullptr);
        User::set_Items(nullptr);
        ApiWorldTest::TearDown();
    }
    // Each match overwrites the one before, so the latest request to the path is returned, without
    // its first field. At least one such request must have been seen, or the result is not about
    // this path.
    Form Sent(const std::string& path) {
        for (const gameapitest::GameRequest& request : Server().Requests()) {
            if (request.raw.path == "/" + path) last_ = request;
        }
        return Form(last_.form.begin() + 1, last_.form.end());
    }
    gameapitest::GameRequest last_;
};

// Chooses this test's rows from the shared table. The expected list below must have one line for
// each row of these classes.
const std::set<std::string> kTeamClasses = {"CharacterApi", "BookApi", "CharacterLinkApi", "LimitBreakApi",
                                            "SoulPieceApi", "TeamApi", "TeamBattleApi"};

TEST_F(TeamRequestTest, EveryOperationSendsItsFieldsInOrderAndHandsOverItsRecord) {
    // Both texts are compared character by character, so key order and spacing count. The order
    // text has one entry for each team, holding three numbers under the fixture's team size.
    const std::string order = R"({"5":"2,2,2","7":"1,1,1"})";
    const std::string result = R"({"player_hp":"12.3","enemy_hp":"0.0","battle_detail":"hogehoge"})";
    struct Expected {
        const char* operation;
        Form values;
        const char* record;
    };
    // Matched to the table's rows by position. The separators differ by request: the link joins
    // its ids as "3&4", while the limit break writes "3,4". An empty link list still sends its
    // field, with an empty value, but the first play request leaves buff_items out entirely.
    const Expected expected[] = {
        {"GetCharacterList", {}, "characters 2"},
        {"GetCharacterBookState", {}, "book 1"},
        {"RequestApplyLink", {{"linked_character_ids", "3&4"}, {"character_id", "7"}}, "characters 2"},
        {"RequestApplyLink", {{"linked_character_ids", ""}, {"character_id", "7"}}, "characters 2"},
        {"RequestExecute", {{"base_character_id", "7"}, {"material_character_ids", "3,4"}}, "base 7"},
        {"GetSoulPieceNode", {{"player_character_id", "7"}}, "chara 7"},
        {"UpdateNode",
         {{"player_character_id", "7"}, {"node_id", "12"}, {"unlock_consume_type", "GOLD"}, {"level", "2,3"}},
         "characters 1"},
        {"UpdateNode",
         {{"player_character_id", "7"}, {"node_id", "12"}, {"unlock_consume_type", "COIN"}, {"level", "2"}},
         "characters 1"},
        {"UpdateSpecialNode",
         {{"player_character_id", "7"}, {"m_item_ids", "101,102"}, {"quantities", "2,1"}},
         "character 7, max level"},
        {"GetTeamList", {}, "max 3"},
        {"UpdateTeamList", {{"json", R"({"teams":[]})"}}, "teams 0"},
        {"RequestIndex", {}, "league 3"},
        {"RequestPrepareBattle", {}, "teams 1, enemies 1"},
        {"RequestRematching", {}, "enemies 2"},
        {"RequestPlayBattle",
         {{"team_id", "5"}, {"order", order}, {"enemy_player_id", "9001"}, {"additional_battle", "0"}},
         "battle 55"},
        {"RequestPlayBattle",
         {{"team_id", "7"},
          {"order", order},
          {"enemy_player_id", "9002"},
          {"additional_battle", "1"},
          {"buff_items", "3,8"}},
         "battle 55"},
        {"RequestFinishBattle", {{"battle_id", "55"}, {"result_json", result}}, "won 130"},
        {"RequestWeeklyRankingPage", {{"is_self", "1"}, {"league_id", "4"}}, "rows 1"},
        {"RequestTotalRankingPage", {{"is_self", "0"}}, "rows 1"},
    };
    // Counts only the rows taken, and so serves both as the position in the expected list and as
    // the final total.
    size_t walked = 0;
    for (const gameapitest::ApiRow& row : gameapitest::ApiTable()) {
        if (kTeamClasses.count(row.className) == 0) continue;
        SCOPED_TRACE(std::string(row.className) + "." + row.operation + "(" + row.arguments + ")");
        // Must be fatal: with an extra row in the table the next line would read beyond the array.
        ASSERT_LT(walked, std::size(expected));
        const Expected& want = expected[walked++];
        // Fatal as well, since after one misplaced row the remaining comparisons would be between
        // unrelated operations.
        ASSERT_STREQ(row.operation, want.operation);
        const gameapitest::ApiOutcome outcome = SendAnswered(row);
        EXPECT_EQ(outcome.successes, 1);
        // Together with the single success this shows that the caller is told once, not by both
        // callbacks.
        EXPECT_EQ(outcome.errorCodes, std::vector<int>{});
        EXPECT_EQ(outcome.record, want.record);
        const gameapitest::GameRequest sent = Server().Requests().back();
        EXPECT_EQ(sent.raw.path, std::string("/") + row.path);
        EXPECT_TRUE(sent.signatureValid);
        EXPECT_EQ(sent.form.front().first, "XXX");
        const Form form(sent.form.begin() + 1, sent.form.end());
        EXPECT_EQ(form, want.values);
        std::vector<std::string> names;
        for (const auto& field : form) names.push_back(field.first);
        // The table states the field names on its own account, so this keeps it in step with the
        // values written above.
        EXPECT_EQ(names, std::vector<std::string>(row.fields.begin(), row.fields.end()));
    }
    // Without this, rows missing from the end of the table would go unnoticed.
    EXPECT_EQ(walked, std::size(expected));
}

// In the first case the box 3, 7, 4, 9 loses 3 and 4, and the answer's new 7 takes the old one's
// place, leaving 7, 9. In the second only 3 goes, and the absent base 7 is not appended, leaving
// 9.
TEST_F(TeamRequestTest, ALimitBreakRemovesTheMaterialsReplacesTheBaseInPlaceAndThePlayerButNotTheTeams) {
    struct Case {
        std::initializer_list<int32_t> box;
        std::vector<int32_t> after;
    };
    // 99 is no owned character; without 7 in the box nothing is added.
    for (const Case& c : {Case{{3, 7, 4, 9}, {7, 9}}, Case{{3, 9}, {9}}}) {
        User::set_Characters(Box(c.box));
        // The pointer is kept for comparison. The answer does carry a team, so a replaced list
        // would be noticed below.
        auto* teams = managed::New<User::TeamList>();
        User::set_Teams(teams);
        Server().Answer(
            "limit_break/execute",
            gameapitest::SignedBody(R"({"base_character":{"id":7,"level":40},"material_character_ids":[3,99,4],)"
                                    R"("teams":[{"id":1,"is_main":1,"characters":[]}],"player":{"id":31}})"));
        Vantor::Model::LimitBreakExecuteResponse* heard = nullptr;
        // The request names no materials, and still 3 and 4 leave the box: the removal goes by the
        // ids in the answer, not by those that were sent.
        managed::New<Vantor::Common::Api::LimitBreakApi>()->RequestExecute(
            7, nullptr,
            managed::NewDelegate<Pinwale::Action<Vantor::Model::LimitBreakExecuteResponse*>>(
                [&heard](Vantor::Model::LimitBreakExecuteResponse* r) { heard = r; }),
            nullptr);
        Pump([&] { return heard != nullptr; });
        EXPECT_EQ(BoxIds(), c.after);
        // Picks the case in which the base was held. In the other one, the first entry is 9 and
        // has nothing to do with the answer's base.
        if (!c.after.empty() && c.after.front() == 7) {
            // The very object handed to the caller sits in the box, so both see the same character
            // afterwards.
            EXPECT_EQ((*User::get_Characters())[0], heard->BaseCharacter);
            EXPECT_EQ((*User::get_Characters())[0]->get_Level(), 40);
        }
        EXPECT_EQ(User::get_Player(), heard->Player);
        EXPECT_EQ(User::get_Player()->get_Id(), 31);
        EXPECT_EQ(User::get_Teams(), teams);
        // A null list of materials is still sent as a field with an empty value.
        EXPECT_EQ(Sent("limit_break/execute"), (Form{{"base_character_id", "7"}, {"material_character_ids", ""}}));
    }
}

// The materials of a limit break leave a box of 100,000 in one pass, as removing each in turn did: the box's order
// kept, an id not held or named twice removing nothing more, and an id held twice stopping the removal there.
TEST_F(TeamRequestTest, ALimitBreakRemovesAHundredThousandMaterialsAsEachInTurnDid) {
    // Large enough for the method to matter: 50,000 materials, each searched for in a box of
    // 100,000, could need up to five thousand million comparisons.
    constexpr int32_t kBox = 100000;
    // The flag tells whether the success callback is expected. It is false where the removal
    // breaks off, because the rest of the answer's handling is then not reached.
    struct Case {
        const char* what;
        std::vector<int32_t> box;
        std::vector<int32_t> materials;
        std::vector<int32_t> after;
        bool heard;
    };
    std::vector<Case> cases;
    {
        // The box holds 1 to 100,000 in order and the answer names the 50,000 odd ids, so the even
        // ones remain in their order.
        Case big{"every odd id of 100,000, from the end", {}, {}, {}, true};
        for (int32_t id = 1; id <= kBox; ++id) big.box.push_back(id);
        // Starts at 99,999 and runs downwards, against the box's order, so the result cannot
        // depend on both lists running the same way.
        for (int32_t id = kBox - 1; id >= 1; id -= 2) big.materials.push_back(id);
        big.materials.push_back(kBox + 5);  // not held
        big.materials.push_back(3);         // named twice
        for (int32_t id = 2; id <= kBox; id += 2) big.after.push_back(id);
        cases.push_back(std::move(big));
    }
    // Traced: 3 is held once and goes, then 5 is found twice and ends the removal. Both fives
    // stay, and so does 4, although it is named next. What was removed before the stop is not put
    // back.
    cases.push_back({"an id held twice stops the removal", {3, 5, 5, 4, 6}, {3, 5, 4}, {5, 5, 4, 6}, false});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* box = managed::New<User::CharacterList>();
        for (int32_t id : c.box) box->Add(Owned(id, 1));
        User::set_Characters(box);
        User::set_Teams(managed::New<User::TeamList>());
        std::string ids;
        // The comma is written only once there is text before it, since a leading one would make
        // the JSON array invalid.
        for (int32_t id : c.materials) ids += (ids.empty() ? "" : ",") + std::to_string(id);
        Server().Answer("limit_break/execute",
                        gameapitest::SignedBody(R"({"base_character":{"id":2,"level":40},"material_character_ids":[)" +
                                                ids + R"(],"teams":[],"player":{"id":31}})"));
        gameapitest::ApiOutcome outcome;
        // The base is 2. The large box holds it, and replacing it in place leaves the list of ids
        // unchanged. The small box does not hold it, and it must not turn up there.
        managed::New<Vantor::Common::Api::LimitBreakApi>()->RequestExecute(
            2, nullptr,
            managed::NewDelegate<Pinwale::Action<Vantor::Model::LimitBreakExecuteResponse*>>(
                [&outcome](Vantor::Model::LimitBreakExecuteResponse*) { ++outcome.successes; }),
            managed::NewDelegate<BaseApiRequest::ErrorCallback>(
                [&outcome](HTTPResponseWrapper* r) { outcome.errorCodes.push_back(r->get_ErrorCode()); }));
        Pump([&] { return outcome.Done(); });
        EXPECT_EQ(outcome.successes, c.heard ? 1 : 0);
        EXPECT_EQ(BoxIds(), c.after);
    }
}

TEST_F(TeamRequestTest, AnAppliedLinkReplacesTheTeamsAndCharactersWhole) {
    // The starting ids 1 and 2 do not occur in the answer, so a merge with the old box would show
    // as extra ids.
    User::set_Characters(Box({1, 2}));
    User::set_Teams(managed::New<User::TeamList>());
    Server().Answer(
        "character_link/apply_link",
        gameapitest::SignedBody(R"({"teams":[{"id":4,"is_main":1,"characters":[]},{"id":5,"characters":[]}],)"
                                R"("characters":[{"id":7},{"id":3}]})"));
    Vantor::Model::CharacterLinkResponse* heard = nullptr;
    // The list of linked ids is empty, and the answer still changes everything: the new state
    // comes from the server's lists, not from what was asked for.
    auto* ids = managed::New<Vantor::Common::Api::CharacterLinkApi::IdList>();
    managed::New<Vantor::Common::Api::CharacterLinkApi>()->RequestApplyLink(
        7, ids,
        managed::NewDelegate<Pinwale::Action<Vantor::Model::CharacterLinkResponse*>>(
            [&heard](Vantor::Model::CharacterLinkResponse* r) { heard = r; }),
        managed::NewDelegate<BaseApiRequest::ErrorCallback>([](HTTPResponseWrapper*) {}));
    Pump([&] { return heard != nullptr; });
    // The user takes over the answer's own lists, so the caller's response and the shared state
    // are the same objects.
    EXPECT_EQ(User::get_Characters(), heard->Characters);
    EXPECT_EQ(User::get_Teams(), heard->Teams);
    EXPECT_EQ(BoxIds(), (std::vector<int32_t>{7, 3}));
    // Fatal, as the second team is read next. That team has no is_main field in the answer and is
    // accepted all the same.
    ASSERT_EQ(heard->Teams->Count(), 2);
    EXPECT_EQ((*heard->Teams)[1]->get_Id(), 5);

    // An error result reaches the error callback, which the caller always gives.
    Server().Fail("character_link/apply_link", 1004, "error_sample");
    std::vector<int> codes;
    managed::New<Vantor::Common::Api::CharacterLinkApi>()->RequestApplyLink(
        7, ids,
        managed::NewDelegate<Pinwale::Action<Vantor::Model::CharacterLinkResponse*>>(
            [](Vantor::Model::CharacterLinkResponse*) {}),
        managed::NewDelegate<BaseApiRequest::ErrorCallback>(
            [&codes](HTTPResponseWrapper* r) { codes.push_back(r->get_ErrorCode()); }));
    Pump([&] { return !codes.empty(); });
    // The server's code arrives unchanged and once.
    EXPECT_EQ(codes, std::vector<int>{1004});
}

// The answer names the updated character by id, and the caller gets the matching entry of the
// answer's characters, or null if there is none. Item amounts are written into the existing bag,
// and an item that is not held is not added.
TEST_F(TeamRequestTest, SpecialSoulPiecesChangeOnlyHeldItemsAndNameTheUpdatedCharacter) {
    struct Case {
        const char* answer;
        const char* heard;
        int heldAmount;
    };
    // In the first answer 8 is both updated and in the max-level list, yet no max level is
    // reported: the flag goes by character 7, for whom the request was made. Item 101 drops from
    // 10 to 3 and item 202 is ignored. The last answer names 12, which is not among its
    // characters.
    const Case cases[] = {
        {R"({"player":{"id":31},"characters":[{"id":7},{"id":8}],"update_character_id":8,"teams":[],)"
         R"("special_soul_piece_items":[{"m_item_id":202,"amount":9},{"m_item_id":101,"amount":3}],)"
         R"("be_max_level_in_spec_character_ids":[8]})",
         "character 8", 3},
        {R"({"player":{"id":31},"characters":[{"id":7}],"update_character_id":7,"teams":[],)"
         R"("be_max_level_in_spec_character_ids":[7]})",
         "character 7, max level", 10},
        {R"({"player":{"id":31},"characters":[{"id":7}],"update_character_id":12,"teams":[]})", "no character", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Item 101 is the one an answer may change. Item 5 is in none of the answers and shows
        // that the others are left alone.
        auto* items = managed::New<User::ItemList>();
        items->Add(Vantor::Model::BaseItemModel::CreateFromJson(Json(R"({"m_item_id":5,"amount":1})")));
        items->Add(Vantor::Model::BaseItemModel::CreateFromJson(Json(R"({"m_item_id":101,"amount":10})")));
        User::set_Items(items);
        User::set_Characters(Box({1}));
        Server().Answer("soul_piece/use_special_soul_piece", gameapitest::SignedBody(c.answer));
        gameapitest::ApiOutcome outcome;
        // The lists may be null here, because the server's answer is set beforehand and does not
        // depend on what is sent.
        managed::New<Vantor::Common::Api::SoulPieceApi>()->UpdateSpecialNode(
            7, nullptr, nullptr,
            managed::NewDelegate<Vantor::Common::Api::SoulPieceApi::SpecialCallback>(
                [&outcome](CharacterModel* character, bool maxLevel) {
                    ++outcome.successes;
                    // Puts both callback arguments into one text, so a single comparison covers
                    // the character and the flag.
                    outcome.record = (character ? "character " + std::to_string(character->get_Id()) : "no character") +
                                     (maxLevel ? ", max level" : "");
                }));
        Pump([&] { return outcome.Done(); });
        EXPECT_EQ(outcome.record, c.heard);
        // The bag is changed in place: the user keeps the same list, and its length stays at two
        // even when the answer names an unknown item.
        EXPECT_EQ(User::get_Items(), items);
        ASSERT_EQ(items->Count(), 2);
        EXPECT_EQ((*items)[1]->get_Amount(), c.heldAmount);
        EXPECT_EQ((*items)[0]->get_Amount(), 1);
        EXPECT_EQ(User::get_Player()->get_Id(), 31);
        // The old box held only character 1, so any other content shows that the answer's
        // characters replaced it.
        EXPECT_NE(BoxIds(), std::vector<int32_t>{1});
    }
}

// A bag and an answer of 100,000 items each, read through an index of the bag: every held item takes its amount, and
// of an id held twice only the first, as a search from the front found it.
TEST_F(TeamRequestTest, SpecialSoulPiecesUpdateEveryItemOfAHundredThousandHeldAndOnlyTheFirstOfARepeatedId) {
    // The size makes a search of the bag for each answered item too slow to go unnoticed.
    constexpr int32_t kItems = 100000;
    auto* items = managed::New<User::ItemList>();
    for (int32_t id = 1; id <= kItems; ++id) {
        auto* item = managed::New<Vantor::Model::BaseItemModel>();
        item->set_MItemId(id);
        item->set_Amount(1);
        items->Add(item);
    }
    // A second entry for id 7 at the very end, at index 100,000, while the first is at index 6.
    // The pointer is kept to read its amount later.
    auto* repeated = managed::New<Vantor::Model::BaseItemModel>();
    repeated->set_MItemId(7);
    repeated->set_Amount(1);
    items->Add(repeated);
    User::set_Items(items);
    User::set_Characters(Box({1}));
    std::string answer = R"({"player":{"id":31},"characters":[{"id":7}],"update_character_id":7,"teams":[],)"
                         R"("special_soul_piece_items":[)";
    // Item 100,000 comes first and item 1 last, so matching by position would give wrong amounts.
    // Each amount is the id plus one, 8 for item 7, which makes it differ from one item to the
    // next and from the starting 1.
    for (int32_t id = kItems; id >= 1; --id)  // the reverse of the bag's order
        answer += (id == kItems ? "" : ",") + std::string(R"({"m_item_id":)") + std::to_string(id) + R"(,"amount":)" +
                  std::to_string(id + 1) + "}";
    answer += "]}";
    Server().Answer("soul_piece/use_special_soul_piece", gameapitest::SignedBody(answer));
    gameapitest::ApiOutcome outcome;
    managed::New<Vantor::Common::Api::SoulPieceApi>()->UpdateSpecialNode(
        7, nullptr, nullptr,
        managed::NewDelegate<Vantor::Common::Api::SoulPieceApi::SpecialCallback>(
            [&outcome](CharacterModel* character, bool) {
                ++outcome.successes;
                outcome.record = character ? "character " + std::to_string(character->get_Id()) : "no character";
            }));
    Pump([&] { return outcome.Done(); });
    EXPECT_EQ(outcome.record, "character 7");
    // The repeated entry is neither merged nor removed, and nothing is added for it.
    ASSERT_EQ(items->Count(), kItems + 1);
    // Mismatches are counted so that a failure prints one number instead of up to 100,000
    // messages. The loop stops before the repeated entry, which is checked by itself.
    int32_t wrong = 0;
    for (int32_t k = 0; k < kItems; ++k) wrong += (*items)[k]->get_Amount() != (*items)[k]->get_MItemId() + 1;
    EXPECT_EQ(wrong, 0);
    // Still at its starting amount, while the first entry with id 7 now has 8.
    EXPECT_EQ(repeated->get_Amount(), 1);
}

TEST_F(TeamRequestTest, AnswersNobodyListensToAreNotReadExceptTheRematching) {
    // The shared player must be null at the start, since it is what shows below whether an answer
    // was read.
    User::set_Player(nullptr);
    Server().Answer("character/get_all", gameapitest::SignedBody(R"({"characters":[{"id":1}]})"));
    Server().Answer(
        "team_battle/play",
        gameapitest::SignedBody(R"({"player_team":{"order":{}},"enemy_team":{"order":{}},"player":{"id":8}})"));
    Server().Answer("team_battle/rematching",
                    gameapitest::SignedBody(R"({"enemy":[{"player_id":3}],"player":{"id":9}})"));
    managed::New<Vantor::Common::Api::CharacterApi>()->GetCharacterList(nullptr, nullptr);
    // The null team list is not refused. The request goes out, and its answer brings player 8, who
    // must not reach the user.
    managed::New<TeamBattleApi>()->RequestPlayBattle(nullptr, nullptr, 1, nullptr, 3, nullptr, false);
    // With no callbacks, the server's counts are all there is to wait for. The settling after it
    // gives the answers time to arrive, without which finding nothing changed would prove little.
    Pump([&] {
        return Server().RequestCount("character/get_all") == 1 && Server().RequestCount("team_battle/play") == 1;
    });
    Settle(10);
    EXPECT_EQ(User::get_Player(), nullptr);
    EXPECT_EQ(User::get_Characters(), nullptr);

    // No callbacks here either, but this answer's player 9 is applied.
    managed::New<TeamBattleApi>()->RequestRematching(nullptr, nullptr);
    // Waits on the shared player itself, the one visible effect of this answer.
    Pump([&] { return User::get_Player() != nullptr; });
    EXPECT_EQ(User::get_Player()->get_Id(), 9);
}

// Code 5704 is handled by the league request first: it puts up its own popup and then calls the
// error callback. The popup's single button leads to the TeamBattle level.
TEST_F(TeamRequestTest, AnUnfinishedBattleShowsThePopupCallsTheCallerAndLeadsToTheLeagueTop) {
    AddTextResources({{"Default/I18n/league",
                       "error_exception_team-battle-not-finish\t対戦中\tA battle is still running\n"
                       "ui_teambattle_endofbattle_gototop\tトップへ\tTo the league top\n"}});
    // The message sent by the server is a text key. The popup is expected to show its English text
    // from the resources added above.
    Server().Fail("team_battle/index", 5704, "error_exception_team-battle-not-finish");
    std::vector<int> codes;
    bool popupBeforeCallback = false;
    managed::New<TeamBattleApi>()->RequestIndex(
        nullptr, managed::NewDelegate<BaseApiRequest::ErrorCallback>([&](HTTPResponseWrapper* r) {
            // A popup may be showing already or still be queued when the callback runs. Either
            // proves that it was requested first.
            popupBeforeCallback = Vantor::Common::CommonPopup::get_Instance()->get_IsShowPopup() ||
                                  Vantor::Common::CommonPopup::get_Instance()->get_WaitingCount() > 0;
            codes.push_back(r->get_ErrorCode());
        }));
    // Waits for both, since the callback can run while the popup is still in the queue.
    Pump([&] { return !codes.empty() && Popup().shown; });
    EXPECT_EQ(codes, std::vector<int>{5704});
    EXPECT_TRUE(popupBeforeCallback);
    const PopupView view = Popup();
    EXPECT_EQ(view.title, "Error");
    EXPECT_EQ(view.message, "A battle is still running");
    // The label may be on the left or the middle button. Joining the two accepts either place and
    // fails if both carry text.
    EXPECT_EQ(view.left + view.middle, "To the league top");
    TakeEngineLog();
    PressLeftOrMiddle();
    // Leaves enough frames for the popup to close and for the level change to be requested after
    // the press.
    Settle(90);
    EXPECT_FALSE(Popup().shown);
    EXPECT_TRUE(LevelRequested("TeamBattle"));

    // Another code leaves no league popup.
    ClearPopups();
    // The 5704 collected above would otherwise end the next wait at once, before the new answer
    // had come.
    codes.clear();
    Server().Fail("team_battle/index", 1004, "error_sample");
    managed::New<TeamBattleApi>()->RequestIndex(
        nullptr, managed::NewDelegate<BaseApiRequest::ErrorCallback>(
                     [&](HTTPResponseWrapper* r) { codes.push_back(r->get_ErrorCode()); }));
    Pump([&] { return !codes.empty(); });
    // Allows some frames after the callback, so that a popup arriving late would still be caught.
    Settle(10);
    EXPECT_FALSE(Popup().shown);
}

TEST_F(TeamRequestTest, ThePlayRequestIsRefusedBeforeSendingForRepeatedTeamsOrAnUnreadableTeamSize) {
    // Each team gets the same battle order of 3, so in the expected texts below only the ids and
    // the number of repeats vary.
    auto teams = [](std::initializer_list<int32_t> ids) {
        auto* infos = managed::New<TeamBattleApi::TeamInfoList>();
        for (int32_t id : ids)
            infos->Add(Vantor::Model::TeamBattleTeamInfoModel::CreateFromJson(
                S(("{\"id\":" + std::to_string(id) + ",\"battle_order\":{\"1\":3}}").c_str())));
        return infos;
    };
    // Holds the exception's type name only. The message that follows it is not part of the
    // expectation.
    struct Case {
        std::initializer_list<int32_t> ids;
        int32_t teamSize;  // 0: the master's, and this world has no team-size row
        const char* thrown;
    };
    // In the first case the repeated 5 is not next to its twin, so comparing neighbours would not
    // find it. The second has a single team, which leaves the unreadable team size as the only
    // cause.
    for (const Case& c :
         {Case{{5, 6, 5}, 3, "System.ArgumentException"}, Case{{5}, 0, "System.InvalidOperationException"}}) {
        TeamBattleApi::SetTeamCharacterMaxForTests(c.teamSize);
        const std::string thrown = masterdatatest::Thrown([&] {
            managed::New<TeamBattleApi>()->RequestPlayBattle(nullptr, nullptr, 5, teams(c.ids), 3, nullptr, false);
        });
        // Cuts the text at the first colon to leave the type. Without a colon, find gives npos and
        // the whole text is kept.
        EXPECT_EQ(thrown.substr(0, thrown.find(':')), c.thrown);
        // A request that was queued in spite of the exception would go out during these frames and
        // be counted.
        Settle(5);
        EXPECT_EQ(Server().RequestCount("team_battle/play"), 0u);
    }
    // With a size of 2, the order 3 is written twice for each team, giving "3,3". The ids become
    // the keys of the object, so each can stand there only once.
    TeamBattleApi::SetTeamCharacterMaxForTests(2);
    EXPECT_EQ(TeamBattleApi::TeamBattleOrderToJson(teams({4, 9}))->ToUTF8(), R"({"4":"3,3","9":"3,3"})");
    // No teams give an empty object, not a null string or an exception.
    EXPECT_EQ(TeamBattleApi::TeamBattleOrderToJson(teams({}))->ToUTF8(), "{}");
}

TEST_F(TeamRequestTest, TheBattleResultWritesEachRateWithOneDecimal) {
    const struct {
        float player, enemy;
        const char* json;
    } cases[] = {
        {12.34f, 0.0f, R"({"player_hp":"12.3","enemy_hp":"0.0","battle_detail":"hogehoge"})"},
        {0.25f, 1.0f, R"({"player_hp":"0.3","enemy_hp":"1.0","battle_detail":"hogehoge"})"},
        {99.96f, 0.04f, R"({"player_hp":"100.0","enemy_hp":"0.0","battle_detail":"hogehoge"})"},
    };
    // The detail text is the same in all three results, so it does not depend on the rates.
    for (const auto& c : cases) EXPECT_EQ(TeamBattleApi::BattleResultToJson(c.player, c.enemy)->ToUTF8(), c.json);
}

}  // namespace
}  // namespace apitest
