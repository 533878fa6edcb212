// The item box's screen: rows for team, team-linked and free characters, masks at ten and numbering by choice,
// filtered characters without a row, the restore of tab and selection once, the coin cap and the flags of the sell
// button, the last confirmation for rare characters, link slots, soul-piece rows with their amounts and masks, and
// both sell confirmations (the soul pieces' amount by buttons and slider, the refusals).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "framework/bindings/BindableList.h"
#include "game/common/ButtonController.h"
#include "game/common/CharacterThumbnail.h"
#include "game/common/CommonThumbnail.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/SortConditions.h"
#include "game/common/UI/TabController.h"
#include "game/common/User.h"
#include "game/menus/item-box/ItemBox.h"
#include "game/menus/item-box/tests/ItemBoxWorld.h"
#include "game/model/CharacterModel.h"
#include "game/model/TeamModel.h"
#include "platform/managed/Array.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/core/widgets/UIWidget.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIProgressBar.h"
#include "ui-toolkit/interaction/UIScrollView.h"

namespace itemboxtest {
namespace {
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using Vantor::Model::CharacterModel;
using namespace Vantor::Menus::ItemBox;

// The bag belongs to the SceneManager singleton, so a test and the view under test share one
// object for each scene, and values stay in it until something removes them.
Vantor::Model::SceneParameter* Bag(Scenes scene) { return SceneManager::get_Instance()->GetParameter(scene); }

// The helpers read the grids' children afresh on each call. A row pointer kept across a rebuild of
// the list may belong to the old rows, so tests ask RowOf again after a reload.
class ItemBoxViewTest : public ItemBoxWorld {
  protected:
    std::vector<CharacterListItemView*> Rows() {
        std::vector<CharacterListItemView*> rows;
        MorvaEngine::Transform* t = view_->gridCharacter->get_transform();
        for (int32_t i = 0; i < t->get_childCount(); ++i)
            rows.push_back(t->GetChild(i)->GetComponent<CharacterListItemView>());
        return rows;
    }
    // Looks rows up by character id, not by position, so a test does not depend on the sort order.
    // A character without a row gives null, and the callers use the result unchecked, so ask only
    // for ids that are shown.
    CharacterListItemView* RowOf(int32_t id) {
        for (CharacterListItemView* row : Rows()) {
            if (row->get_Character()->get_Id() == id) return row;
        }
        return nullptr;
    }
    // The rows come in the order of the grid's children, which lets a test compare them with the
    // expected order of the groups.
    std::vector<SoulPieceListItemView*> SoulRows() {
        std::vector<SoulPieceListItemView*> rows;
        MorvaEngine::Transform* t = view_->gridSoul->get_transform();
        for (int32_t i = 0; i < t->get_childCount(); ++i)
            rows.push_back(t->GetChild(i)->GetComponent<SoulPieceListItemView>());
        return rows;
    }
    // Tells the object's own switch and not whether it is visible: an object under an inactive
    // parent still counts as active. The clipping test relies on this when it checks marks under a
    // hidden tab.
    static bool Active(const managed::Ref<GameObject>& go) { return go->get_activeSelf(); }
};

// Three characters cover the three kinds of row: 1 is in a team, 2 is tied to team 3 by its
// linked_team_ids, and 3 is free and carries the level and limit break values checked further
// down.
TEST_F(ItemBoxViewTest, TeamAndTeamLinkedCharactersCannotBeChosenAndFreeOnesToggle) {
    Own({Chara(1, 2, 100, R"(,"is_in_team":true)"), Chara(2, 2, 100, R"(,"linked_team_ids":[3])"),
         Chara(3, 2, 100, R"(,"level":12,"max_level":40,"limit_break_level":2)")});
    Open();
    ASSERT_EQ(Rows().size(), 3u);
    CharacterListItemView* team = RowOf(1);
    EXPECT_EQ(U(team->selectButtonSprite->get_spriteName()), "base_bt");
    EXPECT_TRUE(Active(team->sellbuttonMask));
    EXPECT_FALSE(team->sellButton->get_Enable());
    EXPECT_FALSE(team->checkedNum->get_gameObject()->get_activeSelf());
    // The handler is called directly, past the disabled button, so the unchanged selection shows
    // that the row itself refuses and does not lean on the button being off.
    team->OnClickSell();
    RowOf(2)->OnClickSell();
    EXPECT_EQ(model_->SelectedCharacter->get_Count(), 0);
    // The layout leaves the button's caption to the row.
    EXPECT_EQ(U(RowOf(2)->selectButtonLabel->get_text()), "Select");

    CharacterListItemView* free = RowOf(3);
    EXPECT_EQ(U(free->characterLevel->get_text()), "Lv.12/40");
    EXPECT_EQ(U(free->characterName->get_text()), "Alice");
    // Finds a mark by its object name and gives the sprite it shows. With a limit break of 2,
    // Mark_1 is lit and Mark_2 is not, which fits lighting the marks numbered below the level.
    auto mark = [free](const char* name) {
        return U(free->limitBreakObj->get_transform()->Find(S(name))->GetComponent<UISprite>()->get_spriteName());
    };
    EXPECT_EQ(mark("Mark_1"), "limitbreak_on");
    EXPECT_NE(mark("Mark_2"), "limitbreak_on");
    EXPECT_EQ(U(free->selectButtonSprite->get_spriteName()), "bt_toggle1_off");
    EXPECT_TRUE(Active(view_->sellCharacterBtnMask) || model_->SelectedCharacter->get_Count() == 0);
    // One click has to reach three places: the model's selection, the row's own sprite, caption
    // and number, and the screen's sell button, which is unmasked as soon as one character is
    // chosen.
    free->OnClickSell();
    EXPECT_EQ(model_->SelectedCharacter->get_Count(), 1);
    EXPECT_EQ(U(free->selectButtonSprite->get_spriteName()), "bt_toggle1_on");
    EXPECT_EQ(U(free->selectButtonLabel->get_text()), "Lift");
    EXPECT_EQ(U(free->checkedNum->get_text()), "1");
    EXPECT_FALSE(Active(view_->sellCharacterBtnMask));
    EXPECT_TRUE(view_->executeSellCharacterBtn->get_Enable());
    // The second click on the same row takes the choice back, and with nothing chosen the sell
    // button is masked and disabled again.
    free->OnClickSell();
    EXPECT_EQ(model_->SelectedCharacter->get_Count(), 0);
    EXPECT_EQ(U(free->selectButtonLabel->get_text()), "Select");
    EXPECT_TRUE(Active(view_->sellCharacterBtnMask));
    EXPECT_FALSE(view_->executeSellCharacterBtn->get_Enable());
}

TEST_F(ItemBoxViewTest, TenChosenMaskTheOthersAndNumbersFollowTheOrderOfChoice) {
    std::vector<CharacterModel*> characters;
    // Each character goes straight into a managed list, so the collector can reach the earlier
    // ones while the later ones are being made.
    auto* list = managed::New<managed::List<CharacterModel*>>();
    for (int32_t i = 1; i <= 12; ++i) list->Add(Chara(i, 2));
    Vantor::Common::User::set_Characters(list);
    Open();
    ASSERT_EQ(Rows().size(), 12u);
    // Removing the second of three renumbers the third.
    for (int32_t id : {5, 2, 9}) RowOf(id)->OnClickSell();
    // The order of choice was 5, 2, 9. With 2 taken out the numbers close up: 5 keeps 1 and 9
    // moves from 3 to 2.
    RowOf(2)->OnClickSell();
    EXPECT_EQ(U(RowOf(5)->checkedNum->get_text()), "1");
    EXPECT_EQ(U(RowOf(9)->checkedNum->get_text()), "2");
    // Two are still chosen, and these eight bring the selection to exactly ten. Ids 2 and 12 are
    // left over as the rows that must be masked.
    for (int32_t id : {1, 3, 4, 6, 7, 8, 10, 11}) RowOf(id)->OnClickSell();
    ASSERT_EQ(model_->SelectedCharacter->get_Count(), 10);
    for (int32_t id : {2, 12}) {
        EXPECT_TRUE(Active(RowOf(id)->checkMaxMask)) << id;
        EXPECT_FALSE(RowOf(id)->sellButton->get_Enable()) << id;
    }
    // A chosen row stays free of the mask at the limit, because it must still be possible to click
    // it and drop it.
    EXPECT_FALSE(Active(RowOf(5)->checkMaxMask));
    RowOf(12)->OnClickSell();  // the eleventh is refused
    EXPECT_EQ(model_->SelectedCharacter->get_Count(), 10);
    // Going from ten to nine lifts the mask from the rows not chosen, and 9, now the earliest
    // choice left, becomes number 1.
    RowOf(5)->OnClickSell();
    for (int32_t id : {2, 12}) {
        EXPECT_FALSE(Active(RowOf(id)->checkMaxMask)) << id;
        EXPECT_TRUE(RowOf(id)->sellButton->get_Enable()) << id;
    }
    EXPECT_EQ(U(RowOf(9)->checkedNum->get_text()), "1");
}

TEST_F(ItemBoxViewTest, AFilteredCharacterHasNoRowAndAReturnRestoresTabAndSelectionOnce) {
    // Element 1 passes the filter set below, while the other character's element 2 is switched off
    // in it.
    CharacterModel* kept = Chara(2, 2, 100, R"(,"character_element":1)");
    Own({Chara(1, 2, 100, R"(,"character_element":2)"), kept});
    auto* condition = managed::New<Vantor::Common::SortCharacterCondition>();
    condition->set_SortType(Vantor::Common::SortType::Id);
    condition->set_SortOrder(Vantor::Common::SortOrder::Ascent);
    auto* attrs = managed::New<Vantor::Common::SortAttrMap>();
    attrs->set_Item(Vantor::Common::SortAttr::Attr1, true);
    attrs->set_Item(Vantor::Common::SortAttr::Attr2, false);
    condition->set_SortAttrs(attrs);
    // Set before Open, so the very first build of the rows already follows the filter.
    ItemBoxCommand::set_SortCondition(condition);
    // As the detail leaves it: the character tab and the selection.
    auto* stored = managed::New<CharacterList>();
    stored->Add(kept);
    Bag(Scenes::ItemBox)->Set("tabIndex", int32_t(1));
    Bag(Scenes::ItemBox)->Set("selectedCharacters", stored);
    Open();
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_EQ(Rows()[0]->get_Character(), kept);
    // The filter works on the rows and not on the data: the list in the model still holds both
    // characters although one row exists.
    EXPECT_EQ(model_->CharacterList->get_Count(), 2);
    EXPECT_EQ(view_->tab->GetCurrentTabIndex(), 1);
    EXPECT_TRUE(Active(view_->sortButton));
    ASSERT_EQ(model_->SelectedCharacter->get_Count(), 1);
    EXPECT_EQ(U(Rows()[0]->checkedNum->get_text()), "1");
    // Both keys are taken out of the bag as they are used. If they stayed, the next build of the
    // rows would bring the old tab and selection back.
    EXPECT_FALSE(Bag(Scenes::ItemBox)->Contains(S("tabIndex")));
    EXPECT_FALSE(Bag(Scenes::ItemBox)->Contains(S("selectedCharacters")));
    // The owned count includes the hidden character, so a filter does not make the box look
    // emptier than it is.
    EXPECT_EQ(U(view_->haveCharacter->get_text()), "2/100");

    // A re-sort rebuilds the rows, restores nothing more and keeps the sort button.
    model_->SelectedCharacter->Clear();
    // The selection was emptied just before, so a count of 0 afterwards shows that the rebuild
    // found nothing left in the bag to restore.
    command_->SortCharacters(condition);
    EXPECT_EQ(model_->SelectedCharacter->get_Count(), 0);
    EXPECT_TRUE(Active(view_->sortButton));
    view_->OnClickTab(0);
    EXPECT_FALSE(Active(view_->sortButton));

    // Tapping a row's thumbnail keeps the tab and the selection for the return.
    model_->SelectedCharacter->Add(kept);
    Rows()[0]->OnClickCharacter();
    EXPECT_EQ(Bag(Scenes::ItemBox)->Get<int32_t>("tabIndex", 0), 1);
    EXPECT_EQ(Bag(Scenes::ItemBox)->Get<CharacterList*>("selectedCharacters", nullptr)->Count(), 1);
    // The detail scene receives the character's id as a number, here 2, and not the model itself.
    EXPECT_EQ(Bag(Scenes::CharacterDetail)->Get<int32_t>("select_chr_model", 0), 2);
}

// Each case puts its characters into the selection, presses the sell button and then reads the
// confirmation's bag: chara_models there means the confirmation was opened, while a refusal shows
// a popup instead.
TEST_F(ItemBoxViewTest, TheSellButtonChecksTheCoinCapIn64BitsAndFlagsRarityAndLinks) {
    // player.coin_max is 1000.
    struct Case {
        const char* name;
        int32_t coin;
        std::vector<std::string> characters;
        bool opened, rarity, linked;
    };
    // The first two cases stand on either side of the cap: 800 + 200 = 1000 is allowed and 801 +
    // 200 = 1001 is not. In the third the prices sum to 4294967294, which would wrap to -2 in 32
    // bits and slip under the cap.
    const std::vector<Case> cases = {
        {"equal to the cap",
         800,
         {R"({"id":1,"rarity":2,"sell_price":100})", R"({"id":2,"rarity":2,"sell_price":100})"},
         true,
         false,
         false},
        {"one over",
         801,
         {R"({"id":1,"rarity":2,"sell_price":100})", R"({"id":2,"rarity":2,"sell_price":100})"},
         false,
         false,
         false},
        {"prices past 32 bits",
         0,
         {R"({"id":1,"rarity":2,"sell_price":2147483647})", R"({"id":2,"rarity":2,"sell_price":2147483647})"},
         false,
         false,
         false},
        {"rarity 3 and a linked parent",
         0,
         {R"({"id":1,"rarity":3,"sell_price":1})", R"({"id":2,"rarity":2,"sell_price":1,"linked_character_id":9})"},
         true,
         true,
         true},
        {"a base of links",
         0,
         {R"({"id":1,"rarity":2,"sell_price":1,"character_link":{"id":1,"linked_character_info":[{"id":4}]}})"},
         true,
         false,
         true},
    };
    Own({Chara(4, 2)});  // the linked character of the base
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetPlayer(c.coin, 0, 100);
        Open();
        for (const std::string& json : c.characters) {
            // Drops the closing brace and adds the master id before a new one, so {"id":1} becomes
            // {"id":1,"m_character_id":401}. The strings must therefore end in a brace with
            // nothing after it.
            CharacterModel* chosen = Owned(json.substr(0, json.size() - 1) + R"(,"m_character_id":401})");
            // Added to the selection directly, as these characters have no rows to click.
            model_->SelectedCharacter->Add(chosen);
        }
        // The bag outlives a case, and the flags are written only when true, so a flag left from
        // the case before would be read as this one's.
        Bag(Scenes::CharactersSellConfirmPopup)->RemoveAll();
        view_->OnClickSellCharacters();
        auto* bag = Bag(Scenes::CharactersSellConfirmPopup);
        EXPECT_EQ(bag->Contains(S("chara_models")), c.opened);
        EXPECT_EQ(Popup().shown, !c.opened);
        if (!c.opened) {
            EXPECT_EQ(Popup().title, "Sale failed");
        }
        EXPECT_EQ(bag->Get<bool>("rarityCheck", false), c.rarity);
        // Get with a default of false cannot tell a missing key from a stored false, so the
        // presence of the key is checked as well.
        EXPECT_EQ(bag->Contains(S("rarityCheck")), c.rarity);  // written only when true
        EXPECT_EQ(bag->Get<bool>("linkedCheck", false), c.linked);
        ClearPopups();
    }
}

// The same OK handler takes two paths. With rarity 2 alone it sends the sale at once; with a
// rarity 3 character in the selection it asks again first, and the request waits for the right
// button.
TEST_F(ItemBoxViewTest, ARareSaleAsksALastTimeAndACommonOneSellsAtOnce) {
    Own({Chara(1, 2), Chara(2, 3)});
    Open();
    Server().Answer("resource/sell", gameapitest::SignedBody(R"({"player":{"id":1},"characters":[]})"));
    RowOf(1)->OnClickSell();
    view_->CharactersSellConfirmOkButtonClicked();
    Pump([this] { return Server().RequestCount("resource/sell") == 1u; });
    Pump([this] { return Popup().shown; });
    // The popup that reports the sale is cleared, so that the next popup seen can only be the last
    // check.
    ClearPopups();

    // The answer's empty list of characters replaced the user's own, so both are given back and
    // the lists reloaded before rows can be clicked again.
    Own({Chara(1, 2), Chara(2, 3)});
    command_->LoadItemBoxLists(nullptr);
    RowOf(1)->OnClickSell();
    RowOf(2)->OnClickSell();
    view_->CharactersSellConfirmOkButtonClicked();
    ASSERT_TRUE(Popup().shown);
    EXPECT_EQ(Popup().title, "Last check");
    EXPECT_EQ(Popup().message, "Rare ones are chosen");
    Settle(5);
    // Still the one request of the first sale after several rounds of waiting: asking must not
    // send anything by itself.
    EXPECT_EQ(Server().RequestCount("resource/sell"), 1u);
    PressRight();
    Pump([this] { return Server().RequestCount("resource/sell") == 2u; });
    // The ids follow the order in which the rows were clicked.
    EXPECT_EQ(Server().Requests().back().Field("ids"), "1,2");
}

// The slots are filled from the left: linked characters first, then the unlocked ones without a
// character, then the locked ones up to the rarity's number. Here that makes 2 + 1 + 1 = 4.
TEST_F(ItemBoxViewTest, RowsShowLinkSlotsFilledOpenAndLockedAndALinkedCharacterItsBase) {
    // Rarity 4 has four slots: two linked, one more unlocked, one locked.
    CharacterModel* base = Chara(1, 4, 100,
                                 R"(,"link_slot_count":3,"character_link":{"id":1,"linked_character_info":)"
                                 R"([{"id":2},{"id":3}]})");
    // The link is told from both sides: linked_character_id points to the base, and its own
    // character_link lists the base as well.
    CharacterModel* linkedOne = Chara(2, 2, 100,
                                      R"(,"linked_character_id":1,"character_link":{"id":2,)"
                                      R"("linked_character_info":[{"id":1}]})");
    Own({base, linkedOne, Chara(3, 2), Chara(4, 2)});
    Open();
    CharacterListItemView* row = RowOf(1);
    std::vector<std::string> slots;
    MorvaEngine::Transform* t = row->gridLink->get_transform();
    for (int32_t i = 0; i < t->get_childCount(); ++i) slots.push_back(U(t->GetChild(i)->get_gameObject()->get_name()));
    EXPECT_EQ(slots, (std::vector<std::string>{"CharaLinkSlot(Clone)", "CharaLinkSlot(Clone)", "EmptyBg(Clone)",
                                               "Lock(Clone)"}));
    EXPECT_EQ(row->gridBgLink->get_transform()->get_childCount(), 4);
    // Backgrounds are numbered from 0, so the fourth is charalinkBg_3. The locked slot has a
    // background too, which makes four and not three.
    EXPECT_EQ(U(row->gridBgLink->get_transform()->GetChild(3)->get_gameObject()->get_name()), "charalinkBg_3");
    EXPECT_TRUE(Active(row->isLinkParent));
    EXPECT_TRUE(Active(row->linkedArrow));
    // A linked character's thumbnail, shrunk into its slot, shows its picture without the texts it has at full size.
    for (int32_t i = 0; i < 2; ++i) {
        auto* holder =
            t->GetChild(i)->get_gameObject()->GetComponentInChildren<Vantor::Common::CharacterThumbnailHolder>();
        // The holder is looked for below the slot and its thumbnail may be missing, so both are
        // asserted before they are used.
        ASSERT_NE(holder, nullptr);
        Vantor::Common::CharacterThumbnailView* thumb = holder->get_Thumbnail();
        ASSERT_NE(thumb, nullptr);
        EXPECT_FALSE(thumb->level->get_gameObject()->get_activeSelf()) << i;
        EXPECT_FALSE(thumb->loupe->get_gameObject()->get_activeSelf()) << i;
        EXPECT_FALSE(thumb->limitBreakLevel->get_gameObject()->get_activeSelf()) << i;
    }

    CharacterListItemView* under = RowOf(2);
    EXPECT_TRUE(Active(under->linked));
    EXPECT_FALSE(Active(under->isLinkParent));
    // The same arrow serves both directions: a negative x scale turns it round for the character
    // linked under a base.
    EXPECT_LT(under->linkedArrow->get_transform()->get_localScale().x, 0.0f);  // mirrored
    // Whatever its own rarity would offer, a character under a base shows one slot, and that slot
    // holds the base.
    ASSERT_EQ(under->gridLink->get_transform()->get_childCount(), 1);
    auto* parentHolder = under->gridLink->get_transform()
                             ->GetChild(0)
                             ->get_gameObject()
                             ->GetComponentInChildren<Vantor::Common::CharacterThumbnailHolder>();
    ASSERT_TRUE(parentHolder != nullptr && parentHolder->get_Thumbnail() != nullptr);
    EXPECT_FALSE(parentHolder->get_Thumbnail()->level->get_gameObject()->get_activeSelf());

    CharacterListItemView* plain = RowOf(4);
    // A character with no link on either side gets the attention mark in place of slots, so its
    // grid stays empty.
    EXPECT_TRUE(Active(plain->linkAttention));
    EXPECT_EQ(plain->gridLink->get_transform()->get_childCount(), 0);
}

// Builds the same thirty rows twice. The first build makes every part at once, and its looks are
// kept as the reference; the second lies under a clipping panel on a hidden tab and makes
// thumbnails and slots bit by bit. At the end each row must look as it did in the reference.
TEST_F(ItemBoxViewTest, UnderAClippingViewARowsThumbnailAndLinkSlotsAreMadeAsItComesNearTheViewAsTheWholeBuildHasThem) {
    // Fifteen bases of rarity 4 (two linked, one more open, one locked), each with its linked character below;
    // every third base in a team, two of those in the main one; limit breaks of 0 to 3.
    // Held by a managed list from the start: the collector does not see into a vector's storage.
    auto* owned = managed::New<managed::List<CharacterModel*>>();
    auto* mainMembers = managed::New<System::Collections::Generic::List<CharacterModel*>>();
    for (int32_t k = 0; k < 15; ++k) {
        // Pair k has the ids 2k + 1 and 2k + 2, so k = 0 gives 1 and 2, and k = 14 gives 29 and
        // 30. Bases are odd and the characters under them even.
        const int32_t base = 2 * k + 1, under = base + 1;
        // Multiples of 3 are k = 0, 3, 6, 9 and 12, the bases 1, 7, 13, 19 and 25.
        const std::string team = k % 3 == 0 ? R"(,"is_in_team":true)" : "";
        owned->Add(Chara(base, 4, 100,
                         team + R"(,"level":)" + std::to_string(k + 1) + R"(,"max_level":40,"limit_break_level":)" +
                             std::to_string(k % 4) + R"(,"link_slot_count":3,"character_link":{"id":)" +
                             std::to_string(base) + R"(,"linked_character_info":[{"id":)" + std::to_string(under) +
                             "}]}"));
        // Must run before the linked character is added, as it takes the last entry of the list.
        // The condition holds for k = 0, 6 and 12, so the bases 1, 13 and 25 join the main team
        // while 7 and 19 do not.
        if (k % 6 == 0) mainMembers->Add((*owned)[owned->Count() - 1]);
        owned->Add(Chara(under, 2, 100,
                         R"(,"linked_character_id":)" + std::to_string(base) + R"(,"character_link":{"id":)" +
                             std::to_string(under) + R"(,"linked_character_info":[{"id":)" + std::to_string(base) +
                             "}]}"));
    }
    Vantor::Common::User::set_Characters(owned);
    auto* mainTeam = managed::New<Vantor::Model::TeamModel>();
    mainTeam->set_IsMain(true);
    mainTeam->set_Characters(mainMembers);
    auto* teams = managed::New<System::Collections::Generic::List<Vantor::Model::TeamModel*>>();
    // A team that was not marked as main comes first, so the main one has to be found by its flag
    // and not by its position.
    teams->Add(managed::New<Vantor::Model::TeamModel>());
    teams->Add(mainTeam);
    Vantor::Common::User::set_Teams(teams);
    // Eleven linked characters chosen, more than ten: the rows not chosen hide their thumbnail's loupe. Chosen after
    // each build, so the rows waiting for their thumbnail hear it before they have one.
    auto choose = [&] {
        // Takes indices 1, 3, up to 21, the characters with the even ids 2 to 22. Edit replaces
        // the selection as a whole and so gets past the limit of ten that clicks on the rows run
        // into.
        auto* chosen = managed::New<CharacterList>();
        for (int32_t k = 0; k < 11; ++k) chosen->Add((*owned)[2 * k + 1]);
        model_->SelectedCharacter->Edit(chosen);
    };
    ItemBoxView* view = MakeView();
    view->gridCharacter->arrangement = UIGrid::Arrangement::Vertical;
    view->gridCharacter->cellWidth = 520;
    view->gridCharacter->cellHeight = 120;
    UIPanel* panel = view->uiCharacterScrollView->get_panel();
    ASSERT_NE(panel, nullptr);
    // What a row shows of its link slots and its thumbnail: the slots' names; the thumbnail's character, which of
    // its parts show, their sprites and depths, and whether a tap on it answers.
    auto lookOf = [](CharacterListItemView* row) {
        // Turns what a row shows into one line of text, so that two builds can be compared with a
        // single check and a failure prints the part that differs.
        std::string look;
        for (UIGrid* grid : {row->gridLink.Get(), row->gridBgLink.Get()}) {
            MorvaEngine::Transform* t = grid->get_transform();
            for (int32_t i = 0; i < t->get_childCount(); ++i)
                look += U(t->GetChild(i)->get_gameObject()->get_name()) + ",";
            look += "|";
        }
        look += row->thumbnail->get_gameObject()->get_activeSelf() ? "shown " : "hidden ";
        Vantor::Common::CharacterThumbnailView* thumb = row->thumbnail->get_Thumbnail();
        // A row still waiting ends here, after its slot names and the state of its holder; the
        // fields read below need a thumbnail.
        if (thumb == nullptr) return look + "no thumbnail";
        look += std::to_string(thumb->get_Character() != nullptr ? thumb->get_Character()->get_Id() : -1) + " ";
        const std::pair<const char*, MorvaEngine::Component*> parts[] = {
            {"level", thumb->level.Get()},  {"loupe", thumb->loupe.Get()},     {"limit", thumb->limitBreakLevel.Get()},
            {"link", thumb->link.Get()},    {"team", thumb->inTeamIcon.Get()}, {"element", thumb->element.Get()},
            {"max", thumb->maxLevel.Get()}, {"picture", thumb->thumb.Get()}};
        for (auto [name, part] : parts)
            look += std::string(name) + (part->get_gameObject()->get_activeSelf() ? "+ " : "- ");
        for (GameObject* part : {thumb->content.Get(), thumb->mask.Get(), thumb->focus.Get(), thumb->select.Get()})
            look += part->get_activeSelf() ? "1" : "0";
        for (UISprite* sprite : {thumb->inTeamIcon.Get(), thumb->frame.Get(), thumb->element.Get()})
            look += " " + U(sprite->get_spriteName());
        look += " " + U(thumb->level->get_text()) + " " + U(thumb->limitBreakLevel->get_text()) + " depths";
        // The argument true includes widgets on inactive objects, so a wrong depth is noticed even
        // in a part that is hidden at the moment.
        managed::Array<UIWidget*>* widgets = thumb->get_gameObject()->GetComponentsInChildren<UIWidget>(true);
        for (int32_t i = 0; i < widgets->Length(); ++i) look += " " + std::to_string((*widgets)[i]->get_depth());
        return look + (thumb->get_ClickAction() != nullptr ? " taps" : " no taps");
    };
    Open();
    Frames(1);
    choose();
    // Keyed by character id, because the row objects themselves are replaced when the list is
    // built again.
    std::map<int32_t, std::string> whole;
    for (CharacterListItemView* row : Rows()) {
        // In the first build nothing is put off, which is what makes these looks fit to serve as
        // the reference.
        EXPECT_FALSE(row->get_PartsPending());
        whole[row->get_Character()->get_Id()] = lookOf(row);
    }
    ASSERT_EQ(whole.size(), 30u);
    // The base has one linked character, three unlocked slots and four in all: one filled, two
    // open, one locked, over four backgrounds. Cutting at "shown" leaves just the slot names; a
    // hidden thumbnail would leave the whole text and fail.
    EXPECT_EQ(whole[1].substr(0, whole[1].find("shown")),
              "CharaLinkSlot(Clone),EmptyBg(Clone),EmptyBg(Clone),Lock(Clone),|charalinkBg_0,charalinkBg_1,"
              "charalinkBg_2,charalinkBg_3,|");
    // One slot for its base and no backgrounds, hence nothing between the two bars.
    EXPECT_EQ(whole[2].substr(0, whole[2].find("shown")), "CharaLinkSlot(Clone),||");
    // The cases the comparison below stands on: a main team's member shows its mark, another team's does not, a
    // linked character its link, a character not chosen among eleven chosen no loupe, a chosen one its loupe.
    auto shows = [&](int32_t id, const char* part) { return whole[id].find(part) != std::string::npos; };
    EXPECT_TRUE(shows(1, "team+")) << whole[1];   // in the main team
    EXPECT_TRUE(shows(7, "team-")) << whole[7];   // in a team, not the main one
    EXPECT_TRUE(shows(2, "link+")) << whole[2];   // linked under a base
    EXPECT_TRUE(shows(2, "loupe+")) << whole[2];  // chosen
    EXPECT_TRUE(shows(3, "loupe-")) << whole[3];  // not chosen
    EXPECT_TRUE(shows(3, "limit+")) << whole[3];  // a limit break of 1
    EXPECT_TRUE(shows(1, "limit-")) << whole[1];  // none

    // The screen's list: a view two rows high under a tab not shown yet, so its scroll view has never woken.
    GameObject* tab = characterdetailtest::Node(view->get_gameObject(), "Container_1");
    // Switched off before the panel, scroll view and grid are added below it, so none of them has
    // been active when the rows are built.
    tab->SetActive(false);
    GameObject* scroll = characterdetailtest::Node(tab, "Scroll");
    UIPanel* clip = scroll->AddComponent<UIPanel>();
    clip->set_clipping(UIPanel::Clipping::SoftClip);
    // Centre y -60 and height 240 cover y from 60 down to -180. Rows are 120 high and centred on
    // 0, -120 and so on, so exactly two of them fit.
    clip->set_baseClipRegion(MorvaEngine::Vector4{0, -60, 520, 240});
    // The view is pointed at the new scroll view and grid before the lists are loaded, so the rows
    // of the second build go there and Rows reads them there.
    view->uiCharacterScrollView = scroll->AddComponent<UIScrollView>();
    view->gridCharacter = characterdetailtest::Node(scroll, "Grid")->AddComponent<UIGrid>();
    view->gridCharacter->arrangement = UIGrid::Arrangement::Vertical;
    view->gridCharacter->cellWidth = 520;
    view->gridCharacter->cellHeight = 120;
    command_->LoadItemBoxLists(nullptr);
    Frames(1);
    choose();
    std::vector<CharacterListItemView*> rows = Rows();
    ASSERT_EQ(rows.size(), 30u);
    auto pending = [&] {
        // Counts over the rows fetched once above, which stay valid because nothing below loads
        // the list again.
        size_t n = 0;
        for (CharacterListItemView* row : rows) n += row->get_PartsPending() ? 1 : 0;
        return n;
    };
    // Nothing of the hidden list is made: every row's thumbnail and slots wait, its marks and texts are set.
    EXPECT_EQ(pending(), 30u);
    // The row's own marks and texts do not wait for the thumbnail, so they must be right even
    // while the tab is hidden.
    EXPECT_TRUE(Active(rows.front()->linkAttention));
    EXPECT_EQ(U(RowOf(1)->characterLevel->get_text()), "Lv.1/40");
    EXPECT_EQ(rows.front()->thumbnail->get_Thumbnail(), nullptr);
    // The tab shown and tapped: the rows within the view's reach have their thumbnail and slots in the tap's own
    // frame, those far below wait.
    tab->SetActive(true);
    // No frame passes between this call and the checks after it, so the parts must be made inside
    // the call; otherwise the tab would show empty rows for a frame.
    view->OnClickTab(1);
    EXPECT_FALSE(rows.front()->get_PartsPending());
    // The selection changed while this row had no thumbnail, so a match here also shows that the
    // late thumbnail took over the right loupe state.
    EXPECT_EQ(lookOf(rows.front()), whole[rows.front()->get_Character()->get_Id()]);
    EXPECT_TRUE(rows.back()->get_PartsPending());
    // Both grids are empty, which leaves the two bars, and the holder is hidden because it has
    // nothing to show.
    EXPECT_EQ(lookOf(rows.back()), "||hidden no thumbnail");
    Frames(1);
    const size_t waitingAtFirst = pending();
    // More than 20 of 30 still waiting means that at most nine rows were made for a view that is
    // two rows high.
    EXPECT_GT(waitingAtFirst, 20u);
    // The list dragged down by five rows: more rows have come within reach, the last still waits.
    view->uiCharacterScrollView->MoveRelative(MorvaEngine::Vector3{0, 600, 0});
    Frames(1);
    EXPECT_LT(pending(), waitingAtFirst);
    EXPECT_TRUE(rows.back()->get_PartsPending());
    // To the end: every row shows what the whole list's build gave it.
    for (int i = 0; i < 6; ++i) {
        // With the first drag this makes seven moves of 600, or 4200, more than the 30 * 120 =
        // 3600 the whole list is high, so the last row is certainly reached.
        view->uiCharacterScrollView->MoveRelative(MorvaEngine::Vector3{0, 600, 0});
        Frames(1);
    }
    // Each move jumps five rows and the view shows two, so some rows never stood inside it at the
    // end of a frame. They must have been made all the same.
    EXPECT_EQ(pending(), 0u);
    for (CharacterListItemView* row : rows)
        EXPECT_EQ(lookOf(row), whole[row->get_Character()->get_Id()]) << row->get_Character()->get_Id();
    // A tap on a thumbnail made late opens its character's detail.
    rows.back()->thumbnail->get_Thumbnail()->OnClickThumbnail();
    // The thumbnail's tap must lead to this row's own character even though it was made long after
    // the row.
    EXPECT_EQ(Bag(Scenes::CharacterDetail)->Get<int32_t>("select_chr_model", 0),
              rows.back()->get_Character()->get_Id());
}

TEST_F(ItemBoxViewTest, SoulPieceRowsShowEachSizesAmountAndMaskAndOpenThePopupOfTheSize) {
    // The small size is listed twice with different amounts, the middle one is an empty stack and
    // the large one is missing altogether.
    OwnItems({{kAtkSmall, 5}, {kAtkMiddle, 0}, {kAtkSmall, 6}});
    Open();
    std::vector<SoulPieceListItemView*> rows = SoulRows();
    // Six rows although pieces of one type are owned: the rows follow the groups and not what the
    // player has.
    ASSERT_EQ(rows.size(), 6u);
    std::vector<std::string> names;
    for (SoulPieceListItemView* row : rows) names.push_back(U(row->soulPieceName->get_text()));
    EXPECT_EQ(names, (std::vector<std::string>{"Red piece", "Green piece", "Orange piece", "Blue piece", "Purple piece",
                                               "Gold piece"}));
    SoulPieceListItemView* atk = rows[0];
    EXPECT_EQ(U(atk->rarity1Amount->get_text()), "×6");  // the last entry of the id
    EXPECT_EQ(U(atk->rarity2Amount->get_text()), "×0");
    EXPECT_EQ(U(atk->rarity3Amount->get_text()), "×0");
    EXPECT_FALSE(Active(atk->rarity1Mask));
    EXPECT_TRUE(Active(atk->rarity2Mask));
    // A missing stack looks the same as an empty one: amount 0 and the mask on.
    EXPECT_TRUE(Active(atk->rarity3Mask));
    // The large size has the amount 0 here, yet its handler still fills the popup's bag; the
    // refusal to sell none comes later, in the popup.
    atk->SetCurrentButtonLarge();
    auto* bag = Bag(Scenes::SoulPieceSellConfirmPopup);
    EXPECT_EQ(U(bag->Get<System::String*>("soul_type", nullptr)), "atk");
    EXPECT_EQ(U(bag->Get<System::String*>("soul_size", nullptr)), "LARGE");
    EXPECT_EQ(bag->Get<ItemBoxCommand*>("item_box_command", nullptr), command_.Get());
    // The bag carries all three sizes of the type and not just the chosen one.
    EXPECT_EQ(bag->Get<CategoryList*>("soulpieceAll", nullptr)->Count(), 3);
}

// Builds the two sell popups by hand around the box's command. Each takes its input from its
// scene's bag when Initialize runs, so the bag must be filled first and every label and slider
// attached before that call.
class SellPopupsTest : public ItemBoxViewTest {
  protected:
    SoulPieceSellConfirmScene* OpenSoulPopup(const char* size) {
        // The box is opened once for a test, so a second popup works on the same command and the
        // same owned pieces as the first.
        if (!command_.Get()) Open();
        auto* bag = Bag(Scenes::SoulPieceSellConfirmPopup);
        bag->Set("soul_type", S("atk"));
        bag->Set("soul_size", S(size));
        bag->Set("item_box_command", command_.Get());
        GameObject* host = Node(nullptr, "SoulPieceSellConfirmPopup");
        // Off while the parts are attached, so the component is not woken with its fields still
        // empty.
        host->SetActive(false);
        prefabs_.emplace_back(host);
        auto* popup = host->AddComponent<SoulPieceSellConfirmScene>();
        popup->soulPieceName = Part<UILabel>(host, "Name");
        popup->soulPieceHaveAmount = Part<UILabel>(host, "Have");
        popup->sellPriceValueLabel = Part<UILabel>(host, "Price");
        popup->sellPriceValueSumLabel = Part<UILabel>(host, "PriceSum");
        popup->sellItemAmountSumLabel = Part<UILabel>(host, "AmountSum");
        popup->slider = Part<UISlider>(host, "Slider");
        GameObject* holder = Node(host, "Thumbnail");
        popup->sellConfirmSoulThumbnailView = holder->AddComponent<Vantor::Common::CommonThumbnailHolder>();
        popup->Initialize();
        return popup;
    }
    static std::string Amount(SoulPieceSellConfirmScene* p) { return U(p->sellItemAmountSumLabel->get_text()); }
    static std::string Sum(SoulPieceSellConfirmScene* p) { return U(p->sellPriceValueSumLabel->get_text()); }
};

// The amount and the slider drive each other: a button changes the amount and moves the bar, and
// the bar's change is read back as an amount. The test checks that this round trip does not drift.
TEST_F(SellPopupsTest, TheSoulPieceAmountMovesByButtonsAndSliderBetweenNoneAndAllOwned) {
    OwnItems({{kAtkMiddle, 7}, {kAtkSmall, 1}});
    SoulPieceSellConfirmScene* seven = OpenSoulPopup("MIDDLE");
    EXPECT_EQ(Amount(seven), "[ffff00]1[-]/7");
    EXPECT_EQ(Sum(seven), "50");
    EXPECT_EQ(U(seven->sellPriceValueLabel->get_text()), "50");
    EXPECT_EQ(U(seven->soulPieceHaveAmount->get_text()), "7");
    // The popup opens with one piece chosen, so the bar starts at one of seven and not at its left
    // end.
    EXPECT_NEAR(seven->slider->get_value(), 1.0f / 7.0f, 1e-6);
    struct Step {
        float slider;
        int32_t amount;
    };
    // The amount is rounded up: 0.5 * 7 = 3.5 gives 4 and 0.01 * 7 = 0.07 gives 1. Only a slider
    // at 0 gives 0.
    for (Step s : {Step{0.5f, 4}, Step{0.0f, 0}, Step{1.0f, 7}, Step{0.01f, 1}}) {
        seven->slider->set_value(s.slider);
        seven->ChangeSliderValue();
        EXPECT_EQ(seven->get_SellAmount(), s.amount) << s.slider;
    }
    // Every step of the buttons, there and back, lands on the next amount (4/7 of 7 is 4).
    seven->DecreaseAmount();
    // The last slider step left the amount at 1 and the decrease above took it to 0, so the first
    // increase must give 1. Because amounts round up, a fraction coming out slightly too large
    // would skip a number here.
    for (int32_t expected = 1; expected <= 7; ++expected) {
        seven->IncreaseAmount();
        seven->ChangeSliderValue();  // the bar's own report of the change
        EXPECT_EQ(seven->get_SellAmount(), expected);
    }
    seven->IncreaseAmount();
    // At the upper end a further increase is ignored, and the sum stays at 7 * 50 = 350.
    EXPECT_EQ(seven->get_SellAmount(), 7);
    EXPECT_EQ(Sum(seven), "350");
    // One decrease more than the seven needed, so the amount must stop at 0 and not go below it.
    for (int32_t i = 0; i < 8; ++i) seven->DecreaseAmount();
    EXPECT_EQ(seven->get_SellAmount(), 0);
    EXPECT_EQ(Amount(seven), "[ffff00]0[-]/7");

    SoulPieceSellConfirmScene* one = OpenSoulPopup("SMALL");
    EXPECT_EQ(Amount(one), "[ffff00]1[-]/1");
    // With one piece owned, choosing one already fills the bar.
    EXPECT_FLOAT_EQ(one->slider->get_value(), 1.0f);
    one->IncreaseAmount();
    EXPECT_EQ(one->get_SellAmount(), 1);
}

TEST_F(SellPopupsTest, OwningNoneOpensAtZeroAndTheRefusalsSendNothing) {
    OwnItems({{kAtkMiddle, 0}, {kAtkSmall, 3}});
    for (const char* size : {"MIDDLE", "LARGE"}) {  // an empty stack, and no stack at all
        SCOPED_TRACE(size);
        SoulPieceSellConfirmScene* none = OpenSoulPopup(size);
        EXPECT_EQ(Amount(none), "[ffff00]0[-]/0");
        // None of none must be shown as an empty bar; dividing 0 by 0 would give no usable number.
        EXPECT_FLOAT_EQ(none->slider->get_value(), 0.0f);
        none->IncreaseAmount();
        none->slider->set_value(1.0f);
        none->ChangeSliderValue();
        // Neither the button nor a full slider can choose a piece that is not owned.
        EXPECT_EQ(none->get_SellAmount(), 0);
        none->SellConfirmOkButtonClicked();
        ASSERT_TRUE(Popup().shown);
        EXPECT_EQ(Popup().message, "Choose at least one");
        ClearPopups();
    }
    // The coin cap (1000): the sum exactly at it is sent, one coin more refused.
    SoulPieceSellConfirmScene* small = OpenSoulPopup("SMALL");
    small->IncreaseAmount();
    small->IncreaseAmount();  // 3 × 10
    // The coins change after the popup was opened, so the cap is checked against the player's
    // coins at the moment OK is pressed: 971 + 30 = 1001 is refused, while 970 + 30 = 1000 just
    // fits.
    SetPlayer(971, 0, 100);
    small->SellConfirmOkButtonClicked();
    EXPECT_EQ(Popup().title, "Sale failed");
    ClearPopups();
    SetPlayer(970, 0, 100);
    Server().Answer("resource/sell", gameapitest::SignedBody(R"({"player":{"id":1,"coin":1000},"items":[]})"));
    small->SellConfirmOkButtonClicked();
    // A count of exactly one also proves that the three refusals before it sent no request.
    Pump([this] { return Server().RequestCount("resource/sell") == 1u; });
    EXPECT_EQ(Server().Requests().back().Field("ids"), std::to_string(kAtkSmall));
    EXPECT_EQ(Server().Requests().back().Field("amount"), "3");
}

TEST_F(SellPopupsTest, TheCharactersPopupShowsThePricesAndSellsOnceItHasClosed) {
    Own({Chara(1, 3, 120), Chara(2, 2, 30)});
    Open();
    auto* chosen = managed::New<CharacterList>();
    for (CharacterModel* c : *Vantor::Common::User::get_Characters()) chosen->Add(c);
    auto* bag = Bag(Scenes::CharactersSellConfirmPopup);
    bag->Set("chara_models", chosen);
    // The view travels in the bag, as it is the view that carries out the sale once the popup is
    // gone.
    bag->Set("item_box_view", view_.Get());
    bag->Set("rarityCheck", true);
    GameObject* host = Node(nullptr, "CharactersSellConfirmPopup");
    host->SetActive(false);
    prefabs_.emplace_back(host);
    auto* popup = host->AddComponent<CharactersSellConfirmScene>();
    popup->sellConfirmObject = Node(host, "Confirm");
    // Starts switched off, so finding it active below shows that Initialize turned it on.
    popup->sellConfirmObject->SetActive(false);
    popup->gridConfirmThumbNail = Part<UIGrid>(host, "Thumbnails");
    popup->sellPriceValueLabel = Part<UILabel>(host, "Price");
    popup->rarityCheckAttention = Node(host, "Rarity");
    popup->linkedCheckAttention = Node(host, "Linked");
    popup->Initialize();
    EXPECT_EQ(U(popup->sellPriceValueLabel->get_text()), "150");
    EXPECT_EQ(popup->gridConfirmThumbNail->get_transform()->get_childCount(), 2);
    EXPECT_TRUE(popup->sellConfirmObject->get_activeSelf());
    EXPECT_TRUE(popup->rarityCheckAttention->get_activeSelf());
    EXPECT_FALSE(popup->linkedCheckAttention->get_activeSelf());
    // The flag is removed once read, so it cannot colour a later confirmation that does not set
    // it.
    EXPECT_FALSE(bag->Contains(S("rarityCheck")));
    popup->SellConfirmOkButtonClicked();
    Frames(3);
    EXPECT_FALSE(Popup().shown);  // nothing until the popup has gone
    // OK sells nothing by itself; it leaves an action to be run when the popup has closed. The
    // test calls that action itself, in place of the scene change.
    ASSERT_NE(popup->get_ActionComplete(), nullptr);
    // The popup listed both characters, but the selection gets just the one with id 2. The request
    // below then carries that id alone, so the sale follows the box's selection and not the
    // popup's list; with the rarity 3 character left out, no last check comes between.
    model_->SelectedCharacter->Add(chosen->get_Item(1));
    Server().Answer("resource/sell", gameapitest::SignedBody(R"({"player":{"id":1},"characters":[]})"));
    popup->get_ActionComplete()->Invoke(bag);
    Pump([this] { return Server().RequestCount("resource/sell") == 1u; });
    EXPECT_EQ(Server().Requests().back().Field("ids"), "2");
}

}  // namespace
}  // namespace itemboxtest
