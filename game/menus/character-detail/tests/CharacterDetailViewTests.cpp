// The character detail view over widgets made in code and a master database of the suite's own: the status
// display of each mode (names, levels, experience, parameters and deltas, limit-break marks, link skills, stars),
// the link slots, the doors and their pulse, the link balloon, the sell refusals and the moves to other screens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/bindings/BindableObject.h"
#include "game/common/CharacterThumbnail.h"
#include "game/common/QuantityConfirmPopup.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/UI/Gauge.h"
#include "game/common/User.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "game/menus/character-detail/CharacterDetailScene.h"
#include "game/menus/character-detail/CharacterDetailView.h"
#include "game/menus/character-detail/tests/CharacterDetailWorld.h"
#include "game/menus/character-powerup/EquipmentSlotDescriptionHover.h"
#include "game/menus/shop/ShopCommand.h"
#include "game/menus/shop/ShopViewModels.h"
#include "game/model/CharacterModel.h"
#include "game/model/GachaModels.h"
#include "game/model/PlayerModel.h"
#include "game/model/TeamModel.h"
#include "platform/managed/Array.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/interaction/UIGrid.h"

namespace characterdetailtest {
namespace {
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using Vantor::Model::CharacterModel;
using namespace Vantor::Menus::CharacterDetail;

// Feeds characters to the detail view and reads its widgets back as short texts, without the scene
// around it. Json and Owned make a model, Open builds view, view model and command for one
// previous scene, and Show sends the model through the command as the scene would. The view
// answers with named reports, which the fixture collects and the tests count. Parameter bags, the
// player, the owned characters and the master data are shared by the cases of a test, so they have
// to be set or cleared before the Open or the click that reads them.
std::string Json(int id, int master, int rarity, const std::string& extra) {
    return R"({"id":)" + std::to_string(id) + R"(,"m_character_id":)" + std::to_string(master) + R"(,"rarity":)" +
           std::to_string(rarity) + R"(,"resource_3d_id":"none")" + (extra.empty() ? "" : ",") + extra + "}";
}

std::string Text(UILabel* label) { return U(label->get_text()); }
// Judges by the red channel alone, so it only parts the view's two delta colours; a white label
// would count as red.
const char* Colour(UILabel* label) { return label->get_color().r > 0.5f ? "red" : "green"; }

// "thumb", "empty" or "lock" per slot item, "+button" for a tappable one.
std::string Slots(UIGrid* grid) {
    std::string text;
    MorvaEngine::Transform* t = grid->get_transform();
    for (int32_t i = 0; i < t->get_childCount(); ++i) {
        GameObject* item = t->GetChild(i)->get_gameObject();
        if (!text.empty()) text += " ";
        // Asked first, so the sprite below is read only from items that are not thumbnails.
        if (item->GetComponent<Vantor::Common::CharacterThumbnailView>() != nullptr) {
            text += "thumb";
        } else {
            // Whatever sprite is not "slot_lock" counts as an empty slot.
            text += U(item->GetComponent<UISprite>()->get_spriteName()) == "slot_lock" ? "lock" : "empty";
            if (item->GetComponent<Vantor::Common::ButtonController>() != nullptr) text += "+button";
        }
    }
    return text;
}

class CharacterDetailViewTest : public CharacterDetailWorld {
  protected:
    // The view initialised as the scene does, opened from `previous`; every report recorded.
    CharacterDetailView* Open(Scenes previous) {
        // Set before the view is initialised, since the previous scene decides its mode.
        SceneManager::get_Instance()->set_PreviousScene(previous);
        // Each call replaces the view, the view model and the command, so a test that loops over
        // cases starts every one with a fresh view. The reports are not emptied here.
        view_.Reset(MakeView());
        viewModel_.Reset(managed::New<CharacterDetailViewModel>());
        command_.Reset(managed::New<CharacterDetailCommand>(viewModel_.Get()));
        // The delegate keeps this pointer to the fixture's list, so reports that arrive later,
        // from Show for instance, land there too.
        std::vector<std::string>* reports = &reports_;
        CharacterDetailView* view = view_.Get();
        CharacterDetailViewModel* model = viewModel_.Get();
        CharacterDetailCommand* command = command_.Get();
        // An exception during the set-up is turned into text, which makes the test fail with its
        // message.
        EXPECT_EQ(masterdatatest::Thrown([&] {
                      view->Initialize(model, command,
                                       managed::NewDelegate<CharacterDetailView::EndCallback>(
                                           [reports](System::String* name) { reports->push_back(U(name)); }));
                  }),
                  "");
        return view_.Get();
    }
    // The scene's two updates; a managed exception fails the test with its message.
    void Show(CharacterModel* character) {
        CharacterDetailCommand* command = command_.Get();
        EXPECT_EQ(masterdatatest::Thrown([&] {
                      // The team goes first and is null, so a test that needs a team calls the two
                      // updates on the command itself.
                      command->UpdateTeam(nullptr);
                      command->UpdateCharacter(character);
                  }),
                  "");
    }
    // Counts since the list was last cleared, across several calls of Show and Open.
    int Reported(const std::string& name) const { return int(std::count(reports_.begin(), reports_.end(), name)); }

    managed::Handle<CharacterDetailView> view_;
    managed::Handle<CharacterDetailViewModel> viewModel_;
    managed::Handle<CharacterDetailCommand> command_;
    // The names in the order they came in; filled by the delegate made in Open and cleared by the
    // tests themselves.
    std::vector<std::string> reports_;
};

// Each case opens a new view, and the checks after the loop read the view of the last one.
TEST_F(CharacterDetailViewTest, NormalModeShowsTheOwnedCharactersStatusesWithDeltasAndExperience) {
    struct Case {
        const char* name;
        int master;
        std::string extra;
        const char* characterName;
        int nameBgWidth;
        const char* level;
        const char* exp;
        bool fillShown;
        const char* hpDelta;
        const char* hpColour;
    };
    // The experience is shown within the level: level 2 starts at 100 and needs 150 more, so 100
    // reads "0/150" with no fill and 160 reads "60/150". The delta is the corrected value minus
    // the plain one, 488 - 500 giving -12 in red; zero counts as green.
    const Case cases[] = {
        {"five letters keep the background, a level start hides the fill", kAlice,
         R"("level":2,"max_level":40,"exp":100,"hp":500,"correction_hp":488)", "Alice", 120, "2/40", "0/150", false,
         "(-12)", "red"},
        {"six letters widen it, experience within the level", kBobbie,
         R"("level":2,"max_level":40,"exp":160,"hp":500,"correction_hp":512)", "Bobbie", 6 * kNameFontSize + 100,
         "2/40", "60/150", true, "(+12)", "green"},
        {"at the maximum level: MAX and a full gauge", kAlice,
         R"("level":40,"max_level":40,"exp":9999,"hp":500,"correction_hp":500)", "Alice", 120, "40/40", "MAX", true,
         "(0)", "green"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CharacterDetailView* view = Open(Scenes::ItemBox);
        Show(Owned(Json(1, c.master, 4, c.extra)));
        EXPECT_EQ(Text(view->characterName.Get()), c.characterName);
        // Up to five letters the background keeps its 120; the six of "Bobbie" give six font sizes
        // plus 100.
        EXPECT_EQ(view->characterNameBg->get_width(), c.nameBgWidth);
        EXPECT_EQ(Text(view->levelLabel.Get()), c.level);
        EXPECT_EQ(Text(view->expLabel.Get()), c.exp);
        EXPECT_EQ(view->expGaugeValue->get_activeSelf(), c.fillShown);
        EXPECT_EQ(Text(view->hpValueLabel.Get()), "500");
        EXPECT_EQ(Text(view->hpDeltaLabel.Get()), c.hpDelta);
        EXPECT_STREQ(Colour(view->hpDeltaLabel.Get()), c.hpColour);
        // One Open and one Show give one report of each kind. The list is cleared at the end of
        // the round, or the next round would count 2.
        EXPECT_EQ(Reported("OnChangeCharacter"), 1);
        EXPECT_EQ(Reported("CharacterDetailViewInitialize"), 1);
        reports_.clear();
    }
    // The view of the last case: Alice at her maximum level, opened from the item box.
    CharacterDetailView* view = view_.Get();
    EXPECT_EQ(Text(view->specialAttackNameLabel.Get()), "Alice Ex");
    EXPECT_EQ(Text(view->specialAttackDescLabel.Get()), "-");
    // Without an unlocked skill the first link piece names the skill and shows its locked text with the most the
    // link gives, the sum over its pieces, as the book does (never the placeholder's name).
    EXPECT_EQ(Text(view->linkSkillNameLabel.Get()), "Link attack");
    // The sum of both link pieces, 7 + 5; the gacha test below shows the first piece alone as +7.
    EXPECT_EQ(Text(view->linkSkillDescLabel.Get()), "Locked: attack +12");
    EXPECT_TRUE(view->datailObj->get_activeSelf());
    EXPECT_TRUE(view->sellButton->get_activeSelf());
}

TEST_F(CharacterDetailViewTest, LimitBreakMarksLightUpToTheLevelAndStopAtTheLastChild) {
    CharacterDetailView* view = Open(Scenes::ItemBox);
    // Finds the four marks by name and writes 1 for a lit and 0 for an unlit one, in order, so
    // "1100" means that the first two are lit.
    auto marks = [view] {
        std::string lit;
        for (int i = 0; i < 4; ++i) {
            auto* mark =
                view->limitBreakLevelContainer->get_transform()->Find(S(("Mark_" + std::to_string(i)).c_str()));
            lit += U(mark->get_gameObject()->GetComponent<UISprite>()->get_spriteName()) == "limitbreak_on" ? "1" : "0";
        }
        return lit;
    };
    Show(Owned(Json(1, kAlice, 4, R"("level":1,"max_level":40,"limit_break_level":2)")));
    EXPECT_EQ(marks(), "1100");
    // Level 9 with four marks lights them all and must not reach for a fifth; Show would report an
    // exception.
    Show(Owned(Json(1, kAlice, 4, R"("level":1,"max_level":40,"limit_break_level":9)")));
    EXPECT_EQ(marks(), "1111");
}

TEST_F(CharacterDetailViewTest, LinkSlotsShowLinkedThumbnailsOpenAndLockedSlotsByMode) {
    auto* owned = managed::New<managed::List<CharacterModel*>>();
    // The ids 11 and 12 are those in the link record below, so both linked characters are among
    // the user's own.
    owned->Add(Owned(Json(11, kBobbie, 4, R"("level":3)")));
    owned->Add(Owned(Json(12, kCy, 2, R"("level":4)")));
    Vantor::Common::User::set_Characters(owned);
    const std::string linked =
        R"("character_link":{"id":5,"linked_character_info":[{"id":11,"m_character_id":402},{"id":12,"m_character_id":201}]})";
    struct Case {
        const char* name;
        Scenes previous;
        std::string extra;
        const char* slots;
    };
    // A rarity 4 character has four slots. With three open and two linked that leaves one empty
    // and one locked. A count of 0 falls back to the rarity's single open slot, and the book shows
    // four empty ones whatever the count.
    const Case cases[] = {
        {"three open with two linked", Scenes::ItemBox, R"("link_slot_count":3,)" + linked,
         "thumb thumb empty+button lock+button"},
        {"no count takes the rarity's initial one", Scenes::ItemBox, R"("link_slot_count":0)",
         "empty+button lock+button lock+button lock+button"},
        {"the book shows no locks and no buttons", Scenes::OtherMenuBook, R"("link_slot_count":0)",
         "empty empty empty empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CharacterDetailView* view = Open(c.previous);
        Show(Owned(Json(1, kAlice, 4, R"("level":1,"max_level":40,)" + c.extra)));
        EXPECT_EQ(Slots(view->charaLinkGrid.Get()), c.slots);
        // The backgrounds are there for all four slots in every mode, linked, open or locked.
        EXPECT_EQ(view->charaLinkBgGrid->get_transform()->get_childCount(), 4);
        EXPECT_EQ(U(view->charaLinkBgGrid->get_transform()->GetChild(3)->get_gameObject()->get_name()),
                  "charalinkBg_3");
        // 350 / 4 in whole numbers.
        EXPECT_FLOAT_EQ(view->charaLinkGrid->cellWidth, 87.0f);
        EXPECT_FLOAT_EQ(view->charaLinkBgGrid->cellWidth, 87.0f);
        // The text for a rarity without slots is hidden by its alpha, so the alpha is what has to
        // be zero.
        EXPECT_FLOAT_EQ(view->charaLinkEmptyLabel->get_alpha(), 0.0f);
    }
}

TEST_F(CharacterDetailViewTest, EveryRebuildAddsFiftyToTheHoverAndARarityWithoutSlotsShowsTheEmptyText) {
    CharacterDetailView* view = Open(Scenes::ItemBox);
    // The hover's background, whose depth shows how often the slots were rebuilt.
    auto* hoverBg =
        view->slotDescriptionHover->get_transform()->Find(S("HoverBg"))->get_gameObject()->GetComponent<UISprite>();
    CharacterModel* alice = Owned(Json(1, kAlice, 4, R"("level":1,"max_level":40)"));
    Show(alice);
    // The depth starts at 3 and each rebuild adds 50: 53 after the first draw and 103 after the
    // second.
    EXPECT_EQ(hoverBg->get_depth(), 53);
    Show(alice);  // the same character again still redraws
    EXPECT_EQ(hoverBg->get_depth(), 103);
    EXPECT_EQ(Reported("OnChangeCharacter"), 2);
    Show(Owned(Json(2, kCy, 2, R"("level":1,"max_level":20)")));
    // The four slots of the character before are gone, not merely hidden.
    EXPECT_EQ(view->charaLinkGrid->get_transform()->get_childCount(), 0);
    EXPECT_FLOAT_EQ(view->charaLinkEmptyLabel->get_alpha(), 1.0f);
    // No slots were built for this rarity, so the depth stays at 103 instead of going to 153.
    EXPECT_EQ(hoverBg->get_depth(), 103);
}

// The character comes straight from a master row without any owned data, so the view has to work
// out the values of its best state.
TEST_F(CharacterDetailViewTest, BookModeShowsTheMaximumWithTheSummedLockedLinkValue) {
    CharacterDetailView* view = Open(Scenes::OtherMenuBook);
    auto* character = managed::New<CharacterModel>(Vantor::Model::Orvels::MCharacter::LoadFromPK(kAlice));
    Show(character);
    // 60 at the top limit break plus the 5 of the "max_level" piece, the second number in red.
    EXPECT_EQ(Text(view->levelLabel.Get()), "65/[FF0000]65");
    EXPECT_EQ(Text(view->expLabel.Get()), "MAX");
    EXPECT_EQ(Text(view->hpValueLabel.Get()), "2150");  // 2000 + 100 + 50
    // The two link pieces give 7 and 5, so 700 + 30 + 12 makes 742.
    EXPECT_EQ(Text(view->atkValueLabel.Get()), "742");  // 700 + 30 + both link pieces
    EXPECT_EQ(Text(view->defValueLabel.Get()), "600");
    EXPECT_EQ(Text(view->hpDeltaLabel.Get()), "(0)");
    EXPECT_EQ(Text(view->linkSkillDescLabel.Get()), "Locked: attack +12");
    EXPECT_TRUE(view->get_IsBookItem());
    // The book has no localized button pictures to wait for, so the report comes by itself; the
    // scene's set-up relies on this to complete in this mode.
    EXPECT_EQ(Reported("LocalizeTextureLoad"), 1);
}

// A drawn character has no level yet, and the view has to show it as a new one at level 1.
TEST_F(CharacterDetailViewTest, GachaModeStartsAtLevelOneWithStarsAndTheFirstLinkPiecesValue) {
    CharacterDetailView* view = Open(Scenes::CharaGachaResult);
    auto* character = managed::New<CharacterModel>(Vantor::Model::Orvels::MCharacter::LoadFromPK(kAlice));
    character->set_Level(0);
    Show(character);
    // The 1 is written into the model itself, so whoever holds the character sees the change as
    // well.
    EXPECT_EQ(character->get_Level(), 1);
    EXPECT_EQ(Text(view->levelLabel.Get()), "1/40");
    // Level 1 needs 100 experience, which is also where level 2 starts in the normal mode cases.
    EXPECT_EQ(Text(view->expLabel.Get()), "0/100");
    EXPECT_FALSE(view->expGaugeValue->get_activeSelf());
    EXPECT_EQ(Text(view->getCharacterName.Get()), "Alice");
    // Here the value is that of the first piece alone, +7, not the sum of 12 that the book and the
    // normal mode show.
    EXPECT_EQ(Text(view->linkSkillDescLabel.Get()), "Attack +7");
    // One star for each step of rarity, four for Alice.
    EXPECT_EQ(view->rarityGrid->get_transform()->get_childCount(), 4);
    Show(character);  // old stars go first
    EXPECT_EQ(view->rarityGrid->get_transform()->get_childCount(), 4);
}

// Rarity 7 has no door pictures to load. Both reports still have to come, and without a frame
// being run, or a set-up waiting for them would never end.
TEST_F(CharacterDetailViewTest, ARarityWithoutDoorPicturesReportsBothDoorLoadsAtOnce) {
    Open(Scenes::ItemBox);
    Show(Owned(Json(1, kOdd, 7, R"("level":1,"max_level":10)")));
    EXPECT_EQ(Reported("SlidingDoorsLoad"), 1);
    EXPECT_EQ(Reported("SlidingDoorsEffectLoad"), 1);
    // The word for a rarity's door; a rarity without one gives an empty string, never null.
    EXPECT_STREQ(CharacterDetailView::DoorWord(4), "silver");
    EXPECT_STREQ(CharacterDetailView::DoorWord(2), "normal");
    EXPECT_STREQ(CharacterDetailView::DoorWord(0), "");
}

TEST_F(CharacterDetailViewTest, TheDoorPulseWaitsItsDelayThenFadesBackAndForthAndResetsWhenDisabled) {
    CharacterDetailView* view = MakeView();
    UITexture* door = view->rarityBgLeftAnimTexture.Get();
    // Set before Awake, which keeps this alpha as the resting value that OnDisable brings back.
    door->set_alpha(0.8f);
    auto* pulse = door->get_gameObject()->GetComponent<CharacterDetailBgAnimation>();
    pulse->Awake();
    pulse->delayTime = 0.5f;
    pulse->PlayingNow();
    // The time counts from the start, delay included, and a fade takes 2.0. After 0.25 + 0.75 the
    // alpha is 1.0 / 2.0 = 0.5. At 2.5 it stays full while the time turns back to 0.5, and one
    // second later 1 - 1.5 / 2.0 leaves 0.25.
    const std::pair<float, float> steps[] = {{0.25f, 0.8f},   // within the delay: untouched
                                             {0.75f, 0.5f},   // 1.0 of 2.0
                                             {1.0f, 1.0f},    // 2.0: full
                                             {0.5f, 1.0f},    // 2.5: past full, flipped back to 0.5
                                             {1.0f, 0.25f}};  // 1.5 into the fade-out
    for (const auto& [dt, alpha] : steps) {
        // Stepped by hand rather than by frames, so the elapsed times are exactly those of the
        // table.
        pulse->Step(dt);
        EXPECT_NEAR(door->get_alpha(), alpha, 1e-4) << "after " << dt;
    }
    pulse->OnDisable();
    EXPECT_FALSE(pulse->isPlay);
    EXPECT_NEAR(door->get_alpha(), 0.8f, 1e-4);
    // Disabled, the pulse ignores further steps, so the resting alpha must hold.
    pulse->Step(1.0f);
    EXPECT_NEAR(door->get_alpha(), 0.8f, 1e-4);
}

TEST_F(CharacterDetailViewTest, ASecondTapKeepsTheBalloonForThreeSecondsAfterIt) {
    CharacterDetailView* view = MakeView();
    CharacterLinkBalloonView* balloon = view->characterLinkBalloon.Get();
    balloon->Initialize(Owned(Json(11, kBobbie, 4, "")), 12.0f);
    EXPECT_EQ(Text(balloon->characterNameLabel.Get()), "Bobbie");
    balloon->Show(3.0f);
    // Sixty frames of 2/60 s each, two seconds in all, so the balloon is still up when it is
    // tapped again.
    Frames(60, 2.0 / 60);
    // Starts the three seconds anew and moves the end from 3 s to 5 s. A countdown left over from
    // the first tap would hide the balloon before the check at 4 s.
    balloon->Show(3.0f);
    Frames(60, 2.0 / 60);  // 4 s after the first tap, 2 after the second
    EXPECT_TRUE(balloon->get_IsShowing());
    // Another 1.5 s brings the time to 5.5 s, past the new end.
    Frames(45, 1.5 / 45);
    EXPECT_FALSE(balloon->get_IsShowing());
}

TEST_F(CharacterDetailViewTest, TheSellFlagFollowsTeamsAndLinksAndTheCoinCapIsTestedInSixtyFourBits) {
    struct Case {
        const char* name;
        std::string extra;
        int32_t coin;
        bool opensConfirmation;
        const char* popup;
    };
    // The cap is 1000: 900 + 100 just reaches it and is allowed, 901 + 100 is refused. The last
    // price plus 901 is 2147484501, above the largest 32-bit value of 2147483647; wrapped it would
    // be negative and would pass the cap.
    const Case cases[] = {
        {"in a team", R"("is_in_team":true,"sell_price":100)", 0, false, "Cannot sell"},
        {"linked into a team", R"("linked_team_ids":[2],"sell_price":100)", 0, false, "Cannot sell"},
        {"coins exactly at the cap after the sale", R"("sell_price":100)", 900, true, ""},
        {"one coin more", R"("sell_price":100)", 901, false, "Too many coins"},
        {"a price that would wrap in 32 bits", R"("sell_price":2147483600)", 901, false, "Too many coins"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearPopups();
        // The confirmation is recognised by a key in this bag, so what an earlier case left there
        // has to go first.
        SceneManager::get_Instance()->GetParameter(Scenes::SellConfirmPopup)->RemoveAll();
        SetPlayer(c.coin, 0, 100);
        CharacterDetailView* view = Open(Scenes::ItemBox);
        Show(Owned(Json(1, kAlice, 4, R"("level":1,"max_level":40,)" + c.extra)));
        view->OnClickSell();
        Frames(3);
        Vantor::Model::SceneParameter* confirm = SceneManager::get_Instance()->GetParameter(Scenes::SellConfirmPopup);
        // The character in the bag is the sign that the confirmation was opened; a refusal must
        // leave the bag without it.
        EXPECT_EQ(confirm->Contains(S("base_character_model")), c.opensConfirmation);
        EXPECT_EQ(Popup().message, c.popup);
        if (c.opensConfirmation) {
            EXPECT_EQ(U(confirm->Get<System::String*>("confirm_type")), "SellConfirm");
            // The popup calls back into the view that opened it to sell, so it has to be this very
            // view.
            EXPECT_EQ(confirm->Get<CharacterDetailView*>("character_detail_view"), view);
        }
    }
}

// A coin cap the master cannot give refuses the sale as a cap the coins would pass does, raising nothing.
TEST_F(CharacterDetailViewTest, ACoinCapThatDoesNotReadRefusesTheSale) {
    for (const usertest::HostileConstant& stored : usertest::HostileConstants()) {
        SCOPED_TRACE(stored.what);
        // The master is written anew for each stored value and before the view opens, so the view
        // never works with the cap of the round before.
        WriteMaster(usertest::WithConstant(master_, "player.coin_max", stored));
        ClearPopups();
        SceneManager::get_Instance()->GetParameter(Scenes::SellConfirmPopup)->RemoveAll();
        CharacterDetailView* view = Open(Scenes::ItemBox);
        Show(Owned(Json(1, kAlice, 4, R"("level":1,"max_level":40,"sell_price":100)")));
        // The unreadable value must end in a refusal and not in an exception out of the click.
        EXPECT_EQ(masterdatatest::Thrown([&] { view->OnClickSell(); }), "");
        Frames(3);
        EXPECT_FALSE(
            SceneManager::get_Instance()->GetParameter(Scenes::SellConfirmPopup)->Contains(S("base_character_model")));
        // The same message as for coins above the cap, so the player gets an answer in this case
        // too.
        EXPECT_EQ(Popup().message, "Too many coins");
    }
}

// The book's highest limit break the master cannot give lights no mark and takes the level table's row of no
// limit break; the row is looked up by the number, so a text meant as a condition reads as none.
TEST_F(CharacterDetailViewTest, ABookLimitBreakMaximumThatDoesNotReadLightsNoMarks) {
    // A copy of the shared list, extended by two texts that start with a 4. Were the leading digit
    // taken as the number, all four marks would light up; the expected "0000" shows that the whole
    // text reads as none.
    std::vector<usertest::HostileConstant> cases = usertest::HostileConstants();
    cases.push_back({"a condition", "4 and 0"});
    cases.push_back({"a second statement", "4; DROP TABLE m_character_max_level"});
    for (const usertest::HostileConstant& stored : cases) {
        SCOPED_TRACE(stored.what);
        // Written before the book opens, since the view takes the highest limit break from the
        // master while showing the character.
        WriteMaster(usertest::WithConstant(master_, "character.limit_break.max", stored));
        CharacterDetailView* view = Open(Scenes::OtherMenuBook);
        Show(managed::New<CharacterModel>(Vantor::Model::Orvels::MCharacter::LoadFromPK(kAlice)));
        std::string lit;
        for (int i = 0; i < 4; ++i) {
            auto* mark =
                view->limitBreakLevelContainer->get_transform()->Find(S(("Mark_" + std::to_string(i)).c_str()));
            lit += U(mark->get_gameObject()->GetComponent<UISprite>()->get_spriteName()) == "limitbreak_on" ? "1" : "0";
        }
        EXPECT_EQ(lit, "0000");
        // 40 at no limit break plus the 5 of the "max_level" piece.
        EXPECT_EQ(Text(view->levelLabel.Get()), "45/[FF0000]45");
    }
}

TEST_F(CharacterDetailViewTest, ASlotTapOpensThePowerUpOnItsLinkTabAndThePowerUpButtonOnLimitBreak) {
    CharacterDetailView* view = Open(Scenes::ItemBox);
    auto* team = managed::New<Vantor::Model::TeamModel>();
    // Both updates are called directly, because Show would hand over a null team and the power-up
    // has to receive this one.
    command_->UpdateTeam(team);
    CharacterModel* alice = Owned(Json(1, kAlice, 4, R"("level":1,"max_level":40)"));
    command_->UpdateCharacter(alice);
    Vantor::Model::SceneParameter* powerup = SceneManager::get_Instance()->GetParameter(Scenes::CharacterPowerup);
    view->OnClickPowerup();
    // The number picks the tab: 0 for the power-up button, 1 for a slot. The default of -1 keeps a
    // missing key from passing as the first tab.
    EXPECT_EQ(powerup->Get<int32_t>("powerup_scenes", -1), 0);
    EXPECT_EQ(powerup->Get<CharacterModel*>("character"), alice);
    EXPECT_EQ(powerup->Get<Vantor::Model::TeamModel*>("team"), team);
    // The open slot's button calls the view by name.
    GameObject* open = view->charaLinkGrid->get_transform()->GetChild(0)->get_gameObject();
    auto* button = open->GetComponent<Vantor::Common::ButtonController>();
    ASSERT_NE(button, nullptr);
    // The tap is made by calling the view's method; above it is only checked that the slot has a
    // button at all.
    view->OnClickLinkSlot();
    EXPECT_TRUE(view->get_IsClickSlot());
    // The same key as before, so the slot's 1 has replaced the 0 written by the button.
    EXPECT_EQ(powerup->Get<int32_t>("powerup_scenes", -1), 1);
}

// Goes through the ways a repeated draw can end, in order: drawn, box full, gold short and ticket
// missing. The player is set anew before each gold attempt.
TEST_F(CharacterDetailViewTest, AGachaResultShowsTheNewBadgeAndPriceAndDrawsAgainThroughTheShopCommandOrRefuses) {
    // Puts a single draw of Alice into the detail scene's bag; the gacha number decides between
    // gold (1) and ticket (2). It replaces the earlier draw, so it has to run before Open.
    auto drawn = [](int32_t gacha, bool isNew) {
        auto* infos = managed::Array<Vantor::Model::GachaDrawInfo*>::New(1);
        (*infos)[0] = managed::New<Vantor::Model::GachaDrawInfo>(
            gacha, Vantor::Model::Orvels::MCharacter::LoadFromPK(kAlice), isNew);
        SceneManager::get_Instance()
            ->GetParameter(Scenes::CharacterDetail)
            ->Set(Vantor::Model::GachaDrawInfo::DrawnGachaInfos, infos);
    };
    drawn(1, true);
    // The shop command is handed over in the bag, and the repeated draw is sent through it, so it
    // has to be there before the view is used.
    SceneManager::get_Instance()
        ->GetParameter(Scenes::CharacterDetail)
        ->Set("shopCommand", managed::New<Vantor::Menus::Shop::ShopItemCommand>(
                                 managed::New<Vantor::Menus::Shop::ShopItemViewModel>()));
    // 300 gold against a price of 300: having just enough must be accepted.
    SetPlayer(0, 300, 100);  // gold exactly the price
    CharacterDetailView* view = Open(Scenes::CharaGachaResult);
    EXPECT_TRUE(view->newBadgeObject->get_activeSelf());
    EXPECT_EQ(Text(view->amountBefore.Get()), "300");
    EXPECT_EQ(view->get_Price(), 300);
    EXPECT_EQ(Text(view->characterName.Get()), "Alice");
    auto* quantity = Vantor::Common::QuantityConfirmPopup::get_Instance();
    view->OnClickBuy();
    Frames(3);
    EXPECT_TRUE(quantity->get_IsShowPopup());
    // Its OK draws the same gacha again through the shop command.
    Server().Answer("gacha/play",
                    gameapitest::SignedBody(R"({"player":{"id":1},"characters":[],"m_character_ids":[401]})"));
    // The popup's component is looked up by type in the running world, as the test did not build
    // it and holds no pointer to it.
    auto* box = managed::As<Vantor::Common::QuantityConfirmPopupComponent*>(
        MorvaEngine::Object::FindObjectOfType(managed::TypeOf<Vantor::Common::QuantityConfirmPopupComponent>()));
    ASSERT_NE(box, nullptr);
    box->OnClickRight();
    // Waits for the request itself, since it goes out some time after the press.
    Pump([this] { return Server().RequestCount("gacha/play") > 0; });
    EXPECT_EQ(Server().Requests().back().Field("gacha_id"), "1");
    ClearPopups();
    Frames(3);
    // A full box asks for room instead.
    SetPlayer(0, 300, 0);
    // There is gold enough but no room, so neither the quantity popup nor the common one may
    // appear.
    view->OnClickBuy();
    Frames(3);
    EXPECT_FALSE(quantity->get_IsShowPopup());
    EXPECT_FALSE(Popup().shown);
    // One gold short: the shortage popup.
    SetPlayer(0, 299, 100);
    // 299 against 300, the nearest amount that has to be refused.
    view->OnClickBuy();
    Frames(3);
    EXPECT_EQ(Popup().message, "Not enough gold");
    ClearPopups();

    // A ticket gacha without the ticket among the items.
    drawn(2, false);
    // A new view for the ticket gacha; the handle of the fixture now points to this one and `view`
    // is no longer used.
    CharacterDetailView* ticket = Open(Scenes::CharaGachaResult);
    EXPECT_FALSE(ticket->newBadgeObject->get_activeSelf());
    EXPECT_FALSE(ticket->retryBtnGold->get_activeSelf());
    EXPECT_TRUE(ticket->retryBtnTicket->get_activeSelf());
    EXPECT_EQ(Text(ticket->amountNeedTicket.Get()), "1");
    // The player has no such ticket while the label asks for 1, which leads to the refusal below.
    EXPECT_EQ(ticket->GetAmount(), 0);
    ticket->OnClickBuy();  // not a gold gacha: the ticket path
    Frames(3);
    EXPECT_EQ(Popup().title, "");
    EXPECT_EQ(Popup().message, "No ticket");
}

}  // namespace
}  // namespace characterdetailtest
