// Reward contents and items: wire names, display texts, received contents per builder, the icons the
// records show, item stacks, points from text, and the soul-piece board records.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/core/lang/Callables.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MItem.h"
#include "game/masterdata/records/MItemSoulPieceCategory.h"
#include "game/masterdata/records/MSoulPiece.h"
#include "game/model/CharacterFaceModel.h"
#include "game/model/CharacterModel.h"
#include "game/model/ItemModel.h"
#include "game/model/MissionResponse.h"
#include "game/model/Point.h"
#include "game/model/PresentModels.h"
#include "game/model/RewardContent.h"
#include "game/model/SoulPieceModels.h"
#include "game/model/tests/ModelTestWorld.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"

namespace rewarditemtest {
namespace {
using gametest::U;
using masterdatatest::Thrown;
using modeltest::Reader;
using namespace Vantor::Model;
using Vantor::Model::Orvels::MCharacter;
using Vantor::Model::Orvels::MItem;
using Vantor::Model::Orvels::MItemSoulPieceCategory;

// Fixture for tests that read small JSON texts and compare the answers with master rows. SetUp
// writes the same tables before each test, so ids such as item 1 and character 10001 mean the same
// rows throughout, while 424242 and 7 serve as ids without a row. Tests that need a received
// content go through Present or Mission, the others build their records directly.
class RewardAndItemTest : public modeltest::ModelWorldTest {
  protected:
    void SetUp() override {
        ModelWorldTest::SetUp();
        // Texts of their own for the names, so that a wrong or missing name shows in the display texts.
        std::vector<modeltest::Cells> texts;
        // The texts differ from their keys on purpose. Character 10001 has the name key "Ren" and
        // the text "Ren the Dawn", so a check that expects the one cannot pass with the other.
        for (const auto& [key, text] : {std::pair<const char*, const char*>{"common_unit_coin", "Coins"},
                                        {"common_friendpoint", "FP"},
                                        {"common_bp", "BP"},
                                        {"item_exp_orb_s", "Orb"},
                                        {"Ren", "Ren the Dawn"}})
            texts.push_back(
                {{"dictkey", std::string(key)}, {"content_ja", std::string(text)}, {"content_en", std::string(text)}});
        // A test that looks up a row of another table must add that table here, because the tests
        // of this fixture write no database of their own. The dictionary comes from the texts
        // above rather than from the sample.
        WriteMasterDatabase({modeltest::SampleTable("m_character"), modeltest::SampleTable("m_item"),
                             modeltest::SampleTable("m_item_soul_piece_category"), modeltest::SampleTable("m_constant"),
                             modeltest::RowsLike("m_dictionary", texts)});
    }
    // Through the two responses, so that their own name tables are the ones checked.
    static ReceiveItemModel* Present(const std::string& json) {
        // A present carries its count under "amount", a mission under "content_amount". The JSON
        // handed to each helper has to use the matching key.
        return PresentReceiveBulkResponse::CreateFromJson(Reader(json));
    }
    static ReceiveItemModel* Mission(const std::string& json) {
        return MissionReceiveResponse::CreateFromJson(Reader(json));
    }
};

TEST_F(RewardAndItemTest, WireNamesAreExact) {
    struct Case {
        const char* text;
        RewardContentType type;
    };
    // Matching is exact: a capital letter as in "Coin" or a trailing blank as in "coin " falls to
    // None, and so does the empty text. Unknown names are answered, not thrown.
    const Case cases[] = {{"character", RewardContentType::Character},
                          {"drop_character", RewardContentType::DropCharacter},
                          {"bp", RewardContentType::BP},
                          {"ap", RewardContentType::AP},
                          {"Coin", RewardContentType::None},
                          {"", RewardContentType::None},
                          {"coin ", RewardContentType::None}};
    for (const Case& c : cases)
        EXPECT_EQ(RewardContentTypeUtility::ToEnum(System::String::New(c.text)), c.type) << c.text;
    // A null text is a legal input and gives None like an unknown name.
    EXPECT_EQ(RewardContentTypeUtility::ToEnum(nullptr), RewardContentType::None);
}

// Both overloads are covered, the one taking the enum value and the one taking the wire name. The
// amount is grouped in thousands, so 1234567 becomes "1,234,567" and 1000 becomes "1,000".
TEST_F(RewardAndItemTest, DisplayTextsGroupTheAmountAndPlaceTheName) {
    // Coins and friend points put their name after the amount, the rest before "x"; an item without a row
    // has no name.
    EXPECT_EQ(U(RewardContentTypeUtility::GetDisplayText(RewardContentType::Coin, 0, 1234567)), "1,234,567Coins");
    EXPECT_EQ(U(RewardContentTypeUtility::GetDisplayText(RewardContentType::Item, 1, 3)), "Orbx3");
    // With no row for 424242 the name part is empty and only "x3" is left; the call does not fail.
    EXPECT_EQ(U(RewardContentTypeUtility::GetDisplayText(RewardContentType::Item, 424242, 3)), "x3");
    EXPECT_EQ(U(RewardContentTypeUtility::GetDisplayText(System::String::New("friend_point"), 0, 1000)), "1,000FP");
    EXPECT_EQ(U(RewardContentTypeUtility::GetDisplayText(System::String::New("bp"), 0, 2)), "BPx2");
    EXPECT_EQ(U(RewardContentTypeUtility::GetDisplayText(RewardContentType::Character, 10001, 1)), "Ren the Dawnx1");
    // A character without a row throws, unlike the item above. Thrown gives a text for what was
    // raised, so a non-empty result is the proof.
    EXPECT_NE(Thrown([] { RewardContentTypeUtility::GetDisplayText(RewardContentType::Character, 424242, 1); }), "");
}

TEST_F(RewardAndItemTest, ReceivedContentsFollowTheirBuildersTable) {
    // These are the defaults that a builder leaves in place for a content type it does not know.
    // The content type already reads Character before anything is set, so that value alone does
    // not prove that a character was received.
    ReceiveItemModel* fresh = managed::New<ReceiveItemModel>();
    EXPECT_EQ(fresh->get_ContentType(), RewardContentType::Character);
    EXPECT_EQ(fresh->get_Size(), SizeKind::Small);
    EXPECT_TRUE(fresh->get_IsEmpty());

    // "bp" is the mission's only: the present keeps the defaults.
    ReceiveItemModel* presentBp = Present(R"({"content_type":"bp","amount":2,"content_id":0})");
    // Character here is the untouched default, not something read from the text. The amount is
    // still taken over, so an unknown type loses its name and kind but not its count.
    EXPECT_EQ(presentBp->get_ContentType(), RewardContentType::Character);
    EXPECT_EQ(U(presentBp->get_ContentNameKey()), "");
    EXPECT_EQ(presentBp->get_Amount(), 2);
    ReceiveItemModel* missionBp = Mission(R"({"content_type":"bp","content_amount":2})");
    // The same wire name does have an entry in the mission's table, which sets the type, the name
    // key and the background together.
    EXPECT_EQ(missionBp->get_ContentType(), RewardContentType::BP);
    EXPECT_EQ(U(missionBp->get_ContentNameKey()), "common_bp");
    EXPECT_EQ(missionBp->get_Amount(), 2);
    EXPECT_EQ(U(missionBp->get_BackgroundSpriteName()), "bg_item");
    // The fixed contents' picture ids are the master constants'.
    EXPECT_EQ(U(missionBp->get_ResourceId()), "battle_ticket");

    // Only the id and amount come from the JSON. Rarity 5, the name key and the background are
    // completed from the row of character 10001, which is why an id without a row has to fail.
    ReceiveItemModel* character = Present(R"({"content_type":"character","amount":1,"content_id":10001})");
    EXPECT_EQ(character->get_ContentType(), RewardContentType::Character);
    EXPECT_EQ(character->get_Rarity(), 5);
    EXPECT_EQ(U(character->get_ResourceId()), "10001");
    EXPECT_EQ(U(character->get_ContentNameKey()), "Ren");
    EXPECT_EQ(U(character->get_BackgroundSpriteName()), "ch_frame_bg5");
    // A received character reports Character, whereas the master record of the same character
    // reports MasterCharacter in the next test. Code that switches on the kind has to handle both.
    EXPECT_EQ(character->get_ObtainableThingsKind(), ObtainableThingsKind::Character);

    ReceiveItemModel* item = Mission(R"({"content_type":"item","content_amount":3,"content_id":1})");
    EXPECT_EQ(item->get_ContentType(), RewardContentType::Item);
    EXPECT_EQ(U(item->get_ResourceId()), "item_exp_s");
    EXPECT_EQ(U(item->get_ContentNameKey()), "item_exp_orb_s");
    // The received item keeps rarity 0 although the master row of item 1 answers 1 when asked
    // itself, so the row's rarity is not passed on.
    EXPECT_EQ(item->get_Rarity(), 0);
    EXPECT_EQ(item->get_ObtainableThingsKind(), ObtainableThingsKind::Item);

    // An amount of -1 counts as empty, so emptiness is not a plain test for zero. The name key and
    // the background are filled in all the same.
    ReceiveItemModel* coin = Present(R"({"content_type":"coin","amount":-1})");
    EXPECT_EQ(U(coin->get_BackgroundSpriteName()), "bg_coin");
    EXPECT_EQ(U(coin->get_ContentNameKey()), "common_unit_coin");
    EXPECT_TRUE(coin->get_IsEmpty());
    EXPECT_EQ(U(coin->get_ResourceId()), "0001");
    EXPECT_EQ(U(Present(R"({"content_type":"common_gold","amount":1})")->get_ResourceId()), "0017");
    EXPECT_EQ(U(Present(R"({"content_type":"friend_point","amount":1})")->get_ResourceId()), "friend_point");
    EXPECT_EQ(U(Present(R"({"content_type":"ap","amount":1})")->get_ResourceId()), "0007");
    EXPECT_EQ(U(Present(R"({"content_type":"common_gold","amount":1})")->get_BackgroundSpriteName()), "bg_gold");
    // The name key need not resemble the wire name: "ap" is shown under "common_soulticket".
    EXPECT_EQ(U(Present(R"({"content_type":"ap","amount":1})")->get_ContentNameKey()), "common_soulticket");
    // The enum has a value of its own for dropped characters, but the received content answers
    // Character. There is no content_id here and the read still succeeds.
    EXPECT_EQ(Present(R"({"content_type":"drop_character","amount":1})")->get_ContentType(),
              RewardContentType::Character);

    // A character or item id without a row cannot be completed.
    EXPECT_NE(
        Thrown([] { Present(R"({"content_type":"item","amount":1,"content_id":424242})"); }).find("FormatException"),
        std::string::npos);
    // The mission's builder fails in the same way for a character id without a row. The search is
    // for the exception's type name inside the reported text, so the rest of the message may
    // change freely.
    EXPECT_NE(Thrown([] {
                  Mission(R"({"content_type":"character","content_amount":1,"content_id":7})");
              }).find("FormatException"),
              std::string::npos);
}

// Three different master records are asked through the one interface that the display code can
// share. Each has to answer for its background, kind, rarity, picture and size.
TEST_F(RewardAndItemTest, MasterRecordsAnswerAsObtainableThings) {
    MItem* item = MItem::LoadFromPK(1);
    MItemSoulPieceCategory* category = MItemSoulPieceCategory::LoadFromPK(1);
    MCharacter* character = MCharacter::LoadFromPK(10001);
    // The table below calls through these pointers, so a missing sample row must stop the test
    // here instead of crashing in the loop.
    ASSERT_TRUE(item && category && character);
    struct Case {
        IObtainableThings* thing;
        const char* background;
        ObtainableThingsKind kind;
        int32_t rarity;
        const char* resource;
    };
    // An item and a soul-piece category share the kind Item, but the category has no background,
    // only a picture. For the character both the background's last digit and the rarity are 5.
    const Case cases[] = {{item, "it_empty", ObtainableThingsKind::Item, 1, "item_exp_s"},
                          {category, "", ObtainableThingsKind::Item, 1, "soul_atk_small"},
                          {character, "ch_frame_bg5", ObtainableThingsKind::MasterCharacter, 5, "10001"}};
    for (const Case& c : cases) {
        EXPECT_EQ(U(c.thing->get_BackgroundSpriteName()), c.background);
        EXPECT_EQ(c.thing->get_ObtainableThingsKind(), c.kind);
        EXPECT_EQ(c.thing->get_Rarity(), c.rarity);
        EXPECT_EQ(U(c.thing->get_ResourceId()), c.resource);
        EXPECT_EQ(c.thing->get_Size(), SizeKind::Small);
        // The display size starts as Small on each record and can be changed by the caller.
        // Reading it back shows that the value is stored in the record and not worked out from the
        // row.
        c.thing->set_Size(SizeKind::Large);
        EXPECT_EQ(c.thing->get_Size(), SizeKind::Large);
    }
    // The category keeps its own size text beside the display size.
    EXPECT_EQ(U(category->get_Size()), "SMALL");
}

TEST_F(RewardAndItemTest, ItemStacksAndTheirMasterRow) {
    BaseItemModel* stack = BaseItemModel::CreateFromJson(Reader(R"({"m_item_id":2,"player_id":9,"amount":4})"));
    EXPECT_EQ(stack->get_MItemId(), 2);
    EXPECT_EQ(stack->get_PlayerId(), 9);
    EXPECT_EQ(stack->get_Amount(), 4);
    // An empty object still makes a stack, with amount 0. Compare ItemModel below, which gives
    // null for the same input.
    EXPECT_EQ(BaseItemModel::CreateFromJson(Reader("{}"))->get_Amount(), 0);

    auto* item = managed::New<ItemModel>(stack);
    MItem* row = item->get_Master();
    ASSERT_NE(row, nullptr);
    // A second call gives the same row object, so callers may compare master rows by pointer.
    EXPECT_EQ(item->get_Master(), row);
    // The copy has to carry the amount and still reach a master row of its own accord.
    ItemModel* copy = item->Clone();
    EXPECT_EQ(copy->get_Amount(), 4);
    EXPECT_NE(copy->get_Master(), nullptr);
    // Callers must check for null here, since an object without fields makes no item at all.
    EXPECT_EQ(ItemModel::CreateFromJson(Reader("{}")), nullptr);

    auto* list = ItemListResponse::CreateFromJson(
        Reader(R"({"characters":[{"id":1},{"id":2}],"soulpieces":[{"m_item_id":101,"amount":3}]})"));
    EXPECT_EQ(list->get_Characters()->Count(), 2);
    ASSERT_EQ(list->get_Soulpieces()->Count(), 1);
    // The type is the text "0" for this piece, not null or an empty text. An ordinary item gives
    // the same answer in the soul-piece test further down.
    EXPECT_EQ(U((*list->get_Soulpieces())[0]->get_Type()), "0");
    // A list missing from the answer reads as an empty list, so callers can count it without a
    // null check.
    EXPECT_EQ(ItemListResponse::CreateFromJson(Reader("{}"))->get_Soulpieces()->Count(), 0);
}

TEST_F(RewardAndItemTest, PointsFromText) {
    struct Case {
        const char* text;
        float x, z;
        int32_t angle;
    };
    // The first two numbers are hundredths, so "150&-250" gives X 1.5 and Z -2.5. A third number
    // is the angle and is taken as it stands. It counts only when there are exactly three parts:
    // "1&2&3&4" keeps angle 0.
    const Case cases[] = {{"150&-250", 1.5f, -2.5f, 0}, {"150&-250&90", 1.5f, -2.5f, 90}, {"1&2&3&4", 0.01f, 0.02f, 0}};
    for (const Case& c : cases) {
        Point p = Point::FromString(System::String::New(c.text));
        EXPECT_FLOAT_EQ(p.X, c.x) << c.text;
        EXPECT_FLOAT_EQ(p.Z, c.z) << c.text;
        EXPECT_EQ(p.AngleY, c.angle) << c.text;
        EXPECT_FLOAT_EQ(p.get_Position().z, c.z);
        // The text has no height, so the position's y stays 0 and the second number goes to z.
        EXPECT_FLOAT_EQ(p.get_Position().y, 0.0f);
    }
    // Too few parts and unreadable parts fail differently. The empty text counts as too few, like
    // "1", and therefore raises the index error and not the format error.
    const char* bad[][2] = {{"1", "IndexOutOfRangeException"},
                            {"a&b", "FormatException"},
                            {"1&2&x", "FormatException"},
                            {"", "IndexOutOfRangeException"}};
    for (const auto& b : bad) {
        const std::string thrown = Thrown([&] { Point::FromString(System::String::New(b[0])); });
        EXPECT_NE(thrown.find(b[1]), std::string::npos) << b[0] << ": " << thrown;
    }
    EXPECT_NE(Thrown([] { Point::FromString(nullptr); }).find("NullReferenceException"), std::string::npos);
}

TEST_F(RewardAndItemTest, FacesWithoutAPathCallBackAtOnce) {
    // A face made without a visual has the empty text as its path, which leaves nothing to load.
    CharacterFaceModel* face = CharacterFaceModel::CreateDefault(nullptr);
    EXPECT_EQ(face->Type, CharacterFaceType::Default);
    EXPECT_EQ(U(face->get_FaceRawImagePath()), "");
    int called = 0;
    CharacterFaceType seen = CharacterFaceType::Unknown;
    // The lambda holds references to the two locals, so it must not be called after this test has
    // returned. The immediate call checked below keeps that rule.
    auto* callback = managed::NewDelegate<CharacterFaceModel::LoadedCallback>([&](CharacterFaceType type) {
        ++called;
        seen = type;
    });
    face->PreLoad(callback);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(seen, CharacterFaceType::Default);
    // The callback is optional, so a preload without one must not fail.
    face->PreLoad(nullptr);
    // A smile face waits for its visual's 2D id: no path yet, and the callback still comes.
    auto* smile = managed::New<CharacterFaceModel>(nullptr, CharacterFaceType::Smile);
    smile->PreLoad(callback);
    EXPECT_EQ(seen, CharacterFaceType::Smile);
    EXPECT_EQ(smile->get_Texture(), nullptr);
    // Unloading is allowed when no texture was ever loaded, as the null texture just above shows.
    smile->UnLoadTexture();
}

TEST_F(RewardAndItemTest, SoulPieceBoardAnswers) {
    // The second argument is the pattern id, which the node's own JSON does not contain. Level,
    // type and small-piece count are missing from the text too, and the record still answers 0,
    // "hp" and 1.
    auto* node = Vantor::Model::Orvels::MSoulPiece::CreateFromJson(Reader(R"({"id":1,"node_id":2})"), 7);
    EXPECT_EQ(node->get_Level(), 0);
    EXPECT_EQ(U(node->get_Type()), "hp");
    EXPECT_EQ(node->get_SmallPiece(), 1);

    SoulPieceResponse* board = SoulPieceResponse::CreateFromJson(
        Reader(R"({"player_soul_piece_chara":{"id":3,"m_soul_piece_pattern_id":7,"limit_level":2,)"
               R"("player_soul_piece_node":[{"id":1,"node_id":1,"level":1},{"id":2,"node_id":1,"level":2}]}})"));
    EXPECT_EQ(board->get_SoulPieceChara()->get_LimitLevel(), 2);
    ASSERT_EQ(board->get_SoulPieceNodeList()->Count(), 2);
    // Neither node names a pattern. The 7 is the chara object's m_soul_piece_pattern_id, handed
    // down to every node while the list is read.
    EXPECT_EQ((*board->get_SoulPieceNodeList())[0]->get_PatternId(), 7);
    EXPECT_EQ((*board->get_SoulPieceNodeList())[1]->get_PatternId(), 7);
    EXPECT_EQ(board->get_SoulPieceItemList()->Count(), 0);
    // The node list sits inside the chara object, not beside it.
    SoulPieceResponse* beside = SoulPieceResponse::CreateFromJson(
        Reader(R"({"player_soul_piece_chara":{},"player_soul_piece_node":[{"id":1}]})"));
    EXPECT_EQ(beside->get_SoulPieceNodeList()->Count(), 0);
    // The chara object itself is required: an empty one is accepted above, but leaving it out
    // raises a format error.
    EXPECT_NE(Thrown([] { SoulPieceResponse::CreateFromJson(Reader("{}")); }).find("FormatException"),
              std::string::npos);

    // The updated character is found by its id, not by its place: 42 is the second entry. The
    // chara object carries no pattern id here, so the nodes take theirs from the master row of
    // that character, 10001.
    SoulPieceUpdateResponse* update = SoulPieceUpdateResponse::CreateFromJson(Reader(
        R"({"update_character_id":42,"characters":[{"id":41,"m_character_id":10002},{"id":42,"m_character_id":10001}],)"
        R"("soul_piece_item":[{"m_item_id":101}],"player_soul_piece_chara":{"player_soul_piece_node":[{"id":5}]}})"));
    ASSERT_NE(update->get_Character(), nullptr);
    EXPECT_EQ(update->get_Character()->get_Id(), 42);
    EXPECT_EQ((*update->get_SoulPieceNodeList())[0]->get_PatternId(),
              MCharacter::LoadFromPK(10001)->get_MSoulPiecePatternId());
    EXPECT_EQ(U((*update->get_SoulPieceItemList())[0]->get_Size()), "0");
    // An update without a player is valid and leaves null, so callers have to check before using
    // it.
    EXPECT_EQ(update->get_Player(), nullptr);

    // Drops the lines logged so far, so that the count at the end covers only the read that
    // follows.
    TakeLoggerLines();
    SoulPieceUpdateResponse* unmatched = SoulPieceUpdateResponse::CreateFromJson(
        Reader(R"({"update_character_id":1,"player_soul_piece_chara":{"player_soul_piece_node":[{"id":5}]}})"));
    EXPECT_EQ(unmatched->get_Character(), nullptr);
    // With no character of id 1 there is no master row to ask, so the nodes get pattern 0. The
    // read goes on and logs exactly one warning.
    EXPECT_EQ((*unmatched->get_SoulPieceNodeList())[0]->get_PatternId(), 0);
    EXPECT_EQ(TakeLoggerLines("Warn").size(), 1u);
}

TEST_F(RewardAndItemTest, SoulPieceItemsAndTheBoardTree) {
    auto* stack = BaseItemModel::CreateFromJson(Reader(R"({"m_item_id":102,"amount":6})"));
    auto* piece = managed::New<SoulPieceItem>(stack);
    EXPECT_EQ(piece->get_Amount(), 6);
    EXPECT_EQ(U(piece->get_Type()), "hp");
    EXPECT_EQ(U(piece->get_Size()), "MIDDLE");
    // Item 1 is no soul piece. Wrapping it is allowed and gives the type "0" in place of an error.
    auto* plain = managed::New<SoulPieceItem>(BaseItemModel::CreateFromJson(Reader(R"({"m_item_id":1})")));
    EXPECT_EQ(U(plain->get_Type()), "0");

    auto* nodes = managed::New<SoulPieceTree::NodeList>();
    for (const char* json : {R"({"id":10,"node_id":3,"level":1})", R"({"id":11,"node_id":3,"level":2})",
                             R"({"id":12,"node_id":4,"level":1})", R"({"id":-5,"node_id":6,"level":1})"}) {
        nodes->Add(Vantor::Model::Orvels::MSoulPiece::CreateFromJson(Reader(json), 1));
    }
    // Node 3 has the records 10 at level 1 and 11 at level 2, so 11 is the answer.
    EXPECT_EQ(SoulPieceTree::GetMaxLevelId(nodes, 3), 11);
    EXPECT_EQ(SoulPieceTree::GetMaxLevelId(nodes, 5), 0);
    // The only record of node 6 has the id -5, and the answer is 0, the same as for node 5, which
    // has no record. So 0 means that there is no usable id.
    EXPECT_EQ(SoulPieceTree::GetMaxLevelId(nodes, 6), 0);
    EXPECT_EQ(SoulPieceTree::GetParentNodes(nodes, 3)->Count(), 2);
    auto* tree = managed::New<SoulPieceTree>(nodes);
    SoulPieceTree* levelOne = tree->GetLevelOneNodes();
    // The records 10, 12 and -5 are at level 1, and 11 is left out. Their order is that of the
    // input, which puts 12 at index 1.
    ASSERT_EQ(levelOne->get_SoulPieceNodes()->Count(), 3);
    EXPECT_EQ((*levelOne->get_SoulPieceNodes())[1]->get_Id(), 12);
    EXPECT_EQ(levelOne->get_ParentIds()->Count(), 0);
    // A tree made from null holds an empty list, so it can be walked without a check.
    EXPECT_EQ(managed::New<SoulPieceTree>(nullptr)->get_SoulPieceNodes()->Count(), 0);
}

}  // namespace
}  // namespace rewarditemtest
