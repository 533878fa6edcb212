// The item box's command over the suite's master data and the loopback server: the soul-piece list (empty stacks
// kept), the six groups in the box's order, the character order from the preferences (stable, the filter only
// hiding), the selection of at most ten, prices, both sales' fields and what each leaves selected, and the error
// text reaching the view on every call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/SortConditions.h"
#include "game/common/User.h"
#include "game/masterdata/records/MItemSoulPieceCategory.h"
#include "game/menus/item-box/ItemBox.h"
#include "game/menus/item-box/tests/ItemBoxWorld.h"
#include "game/model/CharacterModel.h"
#include "game/model/SoulPieceModels.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"

namespace itemboxtest {
namespace {
using gametest::S;
using gametest::U;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using Vantor::Common::SortAttr;
using Vantor::Common::SortCharacterCondition;
using Vantor::Model::CharacterModel;
using namespace Vantor::Menus::ItemBox;

class ItemBoxCommandTest : public ItemBoxWorld {
  protected:
    std::vector<int32_t> Ids(CharacterList* list) {
        std::vector<int32_t> ids;
        for (CharacterModel* c : *list) ids.push_back(c->get_Id());
        return ids;
    }
    std::vector<int32_t> ShownIds() {
        std::vector<int32_t> ids;
        for (CharacterModel* c : *model_->CharacterList) {
            if (c->get_Visible()) ids.push_back(c->get_Id());
        }
        return ids;
    }
};

TEST_F(ItemBoxCommandTest, TheSoulPieceListKeepsEmptyStacksAndTheGroupsComeInTheBoxOrder) {
    OwnItems({{1, 5}, {kAtkSmall, 3}, {kDefSmall, 0}, {999, 2}, {kAtkSmall, 4}});
    Open();
    ASSERT_EQ(model_->ItemList->get_Count(), 3);  // the orb and the unknown item are not soul pieces
    EXPECT_EQ(model_->ItemList->get_Item(0)->get_MItemId(), kAtkSmall);
    EXPECT_EQ(model_->ItemList->get_Item(0)->get_Amount(), 3);
    EXPECT_EQ(U(model_->ItemList->get_Item(0)->get_Type()), "atk");
    EXPECT_EQ(U(model_->ItemList->get_Item(0)->get_Size()), "SMALL");
    EXPECT_EQ(model_->ItemList->get_Item(1)->get_MItemId(), kDefSmall);
    EXPECT_EQ(model_->ItemList->get_Item(1)->get_Amount(), 0);

    // The table lists def before crt; "zzz" and the row without a type are left out.
    CategoryGroups* groups = command_->FormatItemsList();
    std::vector<std::string> types;
    for (CategoryList* group : *groups)
        types.push_back(group->Count() > 0 ? U((*group)[0]->get_Type()) : std::string("-"));
    EXPECT_EQ(types, (std::vector<std::string>{"atk", "hp", "crt", "def", "sp", "exp"}));
    ASSERT_EQ((*groups)[0]->Count(), 3);
    EXPECT_EQ((*(*groups)[0])[2]->get_MItemId(), kAtkLarge);
    EXPECT_EQ((*groups)[1]->Count(), 1);
}

TEST_F(ItemBoxCommandTest, CharactersFollowTheStoredOrderStablyAndTheFilterOnlyHides) {
    // Ties in rarity keep the account's order; elements 1 and 2.
    Own({Chara(1, 4, 100, R"(,"character_element":1)"), Chara(2, 2, 100, R"(,"character_element":2)"),
         Chara(3, 4, 100, R"(,"character_element":2)"), Chara(4, 3, 100, R"(,"character_element":1)")});
    Open();
    EXPECT_EQ(Ids(model_->CharacterList->AsList()), (std::vector<int32_t>{2, 4, 1, 3}));  // rarity ascending
    EXPECT_EQ(ShownIds(), (std::vector<int32_t>{2, 4, 1, 3}));

    struct Case {
        const char* name;
        std::vector<SortAttr> on;
        std::vector<int32_t> shown;
    };
    for (const Case& c :
         {Case{"all off shows all", {}, {4, 3, 2, 1}}, Case{"element 1 only", {SortAttr::Attr1}, {4, 1}},
          Case{"all on",
               {SortAttr::Attr1, SortAttr::Attr2, SortAttr::Attr3, SortAttr::Attr4, SortAttr::Attr5},
               {4, 3, 2, 1}}}) {
        SCOPED_TRACE(c.name);
        auto* condition = managed::New<SortCharacterCondition>();
        condition->set_SortType(Vantor::Common::SortType::Id);
        condition->set_SortOrder(Vantor::Common::SortOrder::Descent);
        auto* attrs = managed::New<Vantor::Common::SortAttrMap>();
        for (SortAttr a : {SortAttr::Attr1, SortAttr::Attr2, SortAttr::Attr3, SortAttr::Attr4, SortAttr::Attr5})
            attrs->set_Item(a, false);
        for (SortAttr a : c.on) attrs->set_Item(a, true);
        condition->set_SortAttrs(attrs);
        command_->SortCharacters(condition);
        EXPECT_EQ(model_->CharacterList->get_Count(), 4);  // hidden ones stay in the list
        EXPECT_EQ(ShownIds(), c.shown);
    }
    // The last condition was stored and comes back after a restart.
    using Vantor::Common::PlayerPrefsManager;
    EXPECT_EQ(PlayerPrefsManager::GetInt(S(PlayerPrefsManager::PrefsSortItemBoxCharacterType), 0), 5);
    EXPECT_EQ(PlayerPrefsManager::GetInt(S(PlayerPrefsManager::PrefsSortItemBoxCharacterOrder), 0), 1);
    ItemBoxCommand::ResetSortConditionForTests();
    EXPECT_EQ(Ids(ItemBoxCommand::SortCharacters()), (std::vector<int32_t>{4, 3, 2, 1}));
}

TEST_F(ItemBoxCommandTest, TheSelectionTakesTenAndCountsTheNumberTheNextWouldGet) {
    // A managed list, which the collector sees into, as a vector's storage it does not.
    auto* characters = managed::New<managed::List<CharacterModel*>>();
    for (int32_t i = 1; i <= 11; ++i) characters->Add(Chara(i, 2));
    Open();
    EXPECT_EQ(command_->GetSelectedCharacterCount(), 1);
    for (CharacterModel* c : *characters) command_->AddSelectedCharacter(c);
    EXPECT_EQ(model_->SelectedCharacter->get_Count(), 10);
    EXPECT_TRUE(command_->IsSelectedCharacter((*characters)[9]));
    EXPECT_FALSE(command_->IsSelectedCharacter((*characters)[10]));
    EXPECT_EQ(command_->GetSelectedCharacterCount(), 11);
    EXPECT_EQ(command_->GetSelectedCharacterIndex((*characters)[3]), 3);
    EXPECT_EQ(command_->GetSelectedCharacterIndex((*characters)[10]), -1);
    command_->RemoveSelectedCharacter((*characters)[0]);
    EXPECT_EQ(command_->GetSelectedCharacterIndex((*characters)[3]), 2);
    auto* bag = SceneManager::get_Instance()->GetParameter(Scenes::ItemBox);
    command_->SetSelectedCharacter(bag);
    EXPECT_EQ(bag->Get<CharacterList*>("selectedCharacters", nullptr)->Count(), 9);
}

TEST_F(ItemBoxCommandTest, SalesSendTheirFieldsAndOnlyACharacterSaleEmptiesTheSelection) {
    CharacterModel* a = Chara(12, 2, 100);
    CharacterModel* b = Chara(7, 2, 200);
    CharacterModel* c = Chara(30, 2, 300);
    Own({a, b, c});
    OwnItems({{kAtkLarge, 5}});
    Open();
    EXPECT_EQ(U(command_->GetPriceSum(kAtkMiddle, 0)), "0");
    EXPECT_EQ(U(command_->GetPriceSum(kAtkMiddle, 3)), "150");
    EXPECT_EQ(U(command_->GetPriceSum(kAtkLarge, 2147483647)), "429496729400");  // no overflow
    for (CharacterModel* chosen : {a, b, c}) command_->AddSelectedCharacter(chosen);
    EXPECT_EQ(command_->GetCharactersSellValue(), 600);

    // A soul-piece sale keeps the selection.
    Server().Answer("resource/sell", gameapitest::SignedBody(R"({"player":{"id":1,"coin":400},)"
                                                             R"("items":[{"m_item_id":203,"amount":3}]})"));
    command_->SellRequestSoulPieces(kAtkLarge, 2);
    Pump([this] { return Popup().shown; });
    gameapitest::GameRequest sent = Server().Requests().back();
    EXPECT_EQ(sent.Field("type"), "1");
    EXPECT_EQ(sent.Field("ids"), "203");
    EXPECT_EQ(sent.Field("amount"), "2");
    EXPECT_EQ(Popup().title, "Sold");
    EXPECT_EQ(model_->SelectedCharacter->get_Count(), 3);
    EXPECT_EQ(model_->ItemList->get_Item(0)->get_Amount(), 3);  // the list reloaded from the answer
    ClearPopups();

    // A character sale sends the ids in the selection's order and empties it.
    SceneManager::get_Instance()->GetParameter(Scenes::CharactersSellConfirmPopup)->Set("chara_models", S("kept"));
    Server().Answer("resource/sell", gameapitest::SignedBody(R"({"player":{"id":1,"coin":1000},"characters":[]})"));
    command_->SellRequestCharacters(model_->SelectedCharacter->AsList());
    Pump([this] { return Popup().shown; });
    sent = Server().Requests().back();
    EXPECT_EQ(sent.Field("type"), "0");
    EXPECT_EQ(sent.Field("ids"), "12,7,30");
    EXPECT_EQ(sent.Field("amount"), "1");
    EXPECT_EQ(model_->SelectedCharacter->get_Count(), 0);
    EXPECT_EQ(model_->CharacterList->get_Count(), 0);
    EXPECT_FALSE(
        SceneManager::get_Instance()->GetParameter(Scenes::CharactersSellConfirmPopup)->Contains(S("chara_models")));
    ClearPopups();

    // A refused sale changes nothing here.
    Own({a});
    command_->AddSelectedCharacter(a);
    Server().Fail("resource/sell", 1002, "error_validation");
    command_->SellRequestCharacters(model_->SelectedCharacter->AsList());
    Pump([this] { return Server().RequestCount("resource/sell") == 3u; });
    Settle();
    EXPECT_EQ(model_->SelectedCharacter->get_Count(), 1);
}

TEST_F(ItemBoxCommandTest, TheSameErrorTextTwiceOpensTwoPopups) {
    Open();
    command_->ForceUpdateErrorString(S("5001"));
    command_->ForceUpdateErrorString(S("5001"));
    ASSERT_TRUE(Popup().shown);
    EXPECT_EQ(Popup().title, "CommError");
    EXPECT_EQ(Popup().message, "5001");
    PressLeftOrMiddle();
    Frames(3);
    ASSERT_TRUE(Popup().shown);  // the second, waiting behind the first
    EXPECT_EQ(Popup().message, "5001");
}

}  // namespace
}  // namespace itemboxtest
