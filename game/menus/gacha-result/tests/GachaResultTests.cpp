// The gacha result screen: its set-up over the three localized images and the three view reports, the first
// result's picture, background and stars, the box count and extension colour, the draw-again paths (gold
// short, box full, the confirmation drawing through the shop's command), and the list items' texts, badge and
// detail button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/bindings/BindableObject.h"
#include "game/common/QuantityConfirmPopup.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/UIParts.h"
#include "game/common/User.h"
#include "game/menus/gacha-result/CharaGachaResult.h"
#include "game/menus/gacha/tests/GachaTestWorld.h"
#include "game/menus/shop/ShopCommand.h"
#include "game/menus/shop/ShopViewModels.h"
#include "game/model/GachaModels.h"
#include "game/model/PlayerModel.h"
#include "platform/managed/Array.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Texture.h"
#include "testsupport/game-api/LoopbackGameServer.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIScrollView.h"

namespace gacha_result_tests {
namespace {
using gachatest::Chara;
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using namespace Vantor::Menus::CharaGachaResult;
using rewardstest::Child;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;

// Searches from the back of the array and takes the first popup that is active together with its
// parents, so one hidden through a parent is passed over. Null means that no quantity popup is
// showing, which the tests below use as proof that a tap opened none.
Vantor::Common::QuantityConfirmPopupComponent* QuantityBox() {
    auto* all = MorvaEngine::Object::FindObjectsOfType<Vantor::Common::QuantityConfirmPopupComponent>();
    for (int32_t i = all->Length() - 1; i >= 0; --i)
        if (all->Get()[i]->get_gameObject()->get_activeInHierarchy()) return all->Get()[i];
    return nullptr;
}

// One row of m_soul_piece, with numbers written as strings like the rest of the table data. The id
// doubles as node_id; link is 1 for a piece that counts towards the link ability and 0 for an
// ordinary one.
rewardstest::Values Piece(int id, int pattern, int level, const char* type, int parameter, int link) {
    return {{"id", std::to_string(id)},
            {"pattern_id", std::to_string(pattern)},
            {"node_id", std::to_string(id)},
            {"level", std::to_string(level)},
            {"type", type},
            {"parameter", std::to_string(parameter)},
            {"is_link_skill", std::to_string(link)}};
}

// Prepares a master, a player and a stored draw, then lets a test either open the whole scene or
// call Initialize on a view by itself. Pictures stay unanswered until a test answers them, which
// is how the tests stop the set-up halfway.
class GachaResultTest : public gachatest::GachaTest {
  protected:
    void SetUp() override {
        GachaTest::SetUp();
        // The last argument is the image scale in percent: 150 becomes a local scale of 1.5 on the
        // picture and its shadow.
        rewardstest::Values three = Chara(301, 3, "", "", "", 150);
        // Pattern 7 has three link pieces of 5, 10 and 15, which make the "+30%" the list item
        // shows. Its hp piece of 99 is no link skill and must stay out of that sum.
        three.push_back({"m_soul_piece_pattern_id", "7"});
        rewardstest::Values four = Chara(401, 4);
        // Pattern 8 has a single link piece, at level 2 and with none at level 1; the list item is
        // expected to leave both ability labels empty for it.
        four.push_back({"m_soul_piece_pattern_id", "8"});
        // Texts carry {value}, {max} and {amount} places that the screen fills in. In the tables,
        // the max-level row for limit break 1 (60) stands before the one for 0 (40), so code that
        // took the first row of rarity 3 would show the wrong number. Rarity 4 has no such row.
        master_ = shoptest::ShopMaster(
            {{"chara_name_301", "Three"},
             {"ex_name_301", "Big swing"},
             {"ui_gacha_result_maxlevel", "Max Lv {value}"},
             {"ui_gacha_result_maxchara", "{value}/{max}"},
             {"soullink_atk", "Attack link"},
             {"soullink_atk_locked", "Attack +{value}% when linked"},
             {"error_exception_not-enough-gold", "Not enough gold"},
             {"ui_common_purchase_confirm_caption", "Purchase"},
             {"shop_gacha_purchase_title", "Draw"},
             {"shop_gacha_purchase_confirm", "Draw for {amount}?"},
             {"ui_ok", "OK"},
             {"ui_cancel", "Cancel"},
             {"ui_close", "Close"},
             {"ui_quest_prepare_timebuff_purchase", "Buy gold"}},
            {{"m_character", {three, four, Chara(501, 5)}},
             {"m_gacha", {shoptest::Gacha(1, "GACHA_NORMAL", "normal", 300)}},
             {"m_raw_image", {}},
             {"m_asset_map", {}},
             {"m_asset_bundle", {}},
             {"m_character_max_level",
              {{{"id", "1"}, {"rarity", "3"}, {"limit_break_level", "1"}, {"max_level", "60"}},
               {{"id", "2"}, {"rarity", "3"}, {"limit_break_level", "0"}, {"max_level", "40"}}}},
             {"m_soul_piece",
              {Piece(1, 7, 1, "atk", 5, 1), Piece(2, 7, 2, "atk", 10, 1), Piece(3, 7, 3, "atk", 15, 1),
               Piece(4, 7, 1, "hp", 99, 0), Piece(5, 8, 2, "atk", 10, 1)}}});
        WriteMaster(master_);
        // Gold 300, a box of 5 and 4 characters owned: just enough for one draw of gacha 1, with
        // one place free.
        shoptest::SetPlayer(300, 5, 4);
        SceneManager::get_Instance()->ChangeSceneImmediate(Scenes::CharaGachaResult, false);
    }
    // Frames with every picture answered as it is asked for (80 high), until the set-up is over.
    bool UntilSetUp(CharaGachaResultScene* scene) {
        // Answering happens inside the condition because new pictures are asked for as earlier
        // ones arrive; one round of answers at the start would leave the set-up waiting. The wait
        // gives up after 300 frames.
        return FramesUntil(
            [this, scene] {
                AnswerAll(80);
                return scene->get_IsCompleted();
            },
            300);
    }
    // The animation's stored parameter of a draw of these characters from gacha 1, with a shop command.
    void StoreDraw(const std::vector<std::pair<int, int>>& draws) {
        // Stored under the animation's scene, not the result's, since that is where the result
        // screen looks for the draw and the shop command.
        auto* parameter = managed::New<Vantor::Model::SceneParameter>(Scenes::CharaGachaAnimation);
        // The handle keeps the array alive over the frames that follow, whatever else refers to
        // it.
        infos_ = managed::Handle(Draw(draws));
        parameter->Set<System::Object*>(Vantor::Model::GachaDrawInfo::DrawnGachaInfos, infos_.Get());
        parameter->Set<System::Object*>("shopCommand", managed::New<Vantor::Menus::Shop::ShopItemCommand>(
                                                           managed::New<Vantor::Menus::Shop::ShopItemViewModel>()));
        SceneManager::get_Instance()->StoreParameter(Scenes::CharaGachaAnimation, parameter);
    }
    // Builds the screen's widgets by hand in place of its prefab. The three gacha button textures
    // and the item's other labels are left unset, which the set-up has to accept.
    CharaGachaResultView* MakeView() {
        GameObject* root = Child(Root(), "Result");
        auto* view = root->AddComponent<CharaGachaResultView>();
        view->grid = Child(root, "Grid")->AddComponent<UIGrid>();
        view->scrollView = Child(root, "Scroll")->AddComponent<UIScrollView>();
        view->charaTexture = Child(root, "Chara")->AddComponent<UITexture>();
        view->charaShadowTexture = Child(root, "Shadow")->AddComponent<UITexture>();
        view->bgTexture = Child(root, "Bg")->AddComponent<UITexture>();
        view->obiTexture = Child(root, "Obi")->AddComponent<UITexture>();
        view->mojiTexture = Child(root, "Moji")->AddComponent<UITexture>();
        view->priceLabel = Child(root, "Price")->AddComponent<UILabel>();
        view->haveCharacterLabel = Child(root, "Have")->AddComponent<UILabel>();
        view->extendCharacterButtonSprite = Child(root, "Extend")->AddComponent<UISprite>();
        view->starGrid = Child(root, "Stars")->AddComponent<UIGrid>();
        // The names run from chara_hoshi01 to chara_hoshi05 in child order, so a test can tell
        // which stars are left and not just how many.
        for (int i = 1; i <= 5; ++i)
            Child(view->starGrid->get_gameObject(), ("chara_hoshi0" + std::to_string(i)).c_str());
        // The list item prefab, served as the game loads it.
        GameObject* prefab = Child(nullptr, "CharaGachaResultListItem");
        // An inactive template without a parent stays off the screen; the list shows copies of it.
        prefab->SetActive(false);
        auto* item = prefab->AddComponent<CharaGachaResultItemView>();
        item->characterName = Child(prefab, "Name")->AddComponent<UILabel>();
        // Nothing in the hierarchy holds the parentless prefab, so the fixture keeps a handle to
        // it.
        prefabs_.emplace_back(prefab);
        ServeResource("Default/Prefabs/Menus/CharaGachaResult/CharaGachaResultListItem", prefab);
        return view;
    }
    CharaGachaResultScene* OpenScene(CharaGachaResultView* view) {
        auto* scene = Child(Root(), "Scene")->AddComponent<CharaGachaResultScene>();
        // Assigned before a frame has run, so the set-up finds the view when it gets that far.
        // Null is accepted and leaves the reports to the test.
        scene->view = view;
        return scene;
    }
    // Kept so that a test can write the same tables again with one constant changed.
    std::vector<SampleData::MasterTable> master_;
    std::vector<managed::Handle<GameObject>> prefabs_;
    managed::Handle<managed::Array<Vantor::Model::GachaDrawInfo*>> infos_;
};

TEST_F(GachaResultTest, SetUpShowsTheFirstResultAndTheList) {
    // The first entry decides the large picture and the stars, so rarity 3 leads here while higher
    // rarities follow; taking the best or last result would leave four or five stars.
    StoreDraw({{301, 3}, {401, 4}, {501, 5}});
    CharaGachaResultView* view = MakeView();
    CharaGachaResultScene* scene = OpenScene(view);
    ASSERT_TRUE(UntilSetUp(scene));
    // Completion alone does not tell a finished set-up from a failed one, so success is asked for
    // separately.
    EXPECT_TRUE(scene->get_IsSucceeded());
    // The widget takes the height of the loaded picture, here the 80 that UntilSetUp answers with.
    EXPECT_EQ(view->charaTexture->get_height(), 80);
    EXPECT_FLOAT_EQ(view->charaTexture->get_transform()->get_localScale().x, 1.5f);
    EXPECT_FLOAT_EQ(view->charaShadowTexture->get_transform()->get_localScale().y, 1.5f);
    // Scaling applies to x and y; z stays at 1.
    EXPECT_FLOAT_EQ(view->charaShadowTexture->get_transform()->get_localScale().z, 1.0f);
    EXPECT_NE(view->bgTexture->get_mainTexture(), nullptr);
    // Three characters were drawn, yet the label shows the gacha's own price of 300, not three
    // times that.
    EXPECT_EQ(U(view->priceLabel->get_text()), "300");
    EXPECT_EQ(U(view->haveCharacterLabel->get_text()), "4/5");
    // Gives the stars above the rarity time to leave the hierarchy before the children are
    // counted.
    Frames(2);
    std::vector<std::string> stars;
    MorvaEngine::Transform* grid = view->starGrid->get_transform();
    for (int32_t i = 0; i < grid->get_childCount(); ++i)
        stars.push_back(U(grid->GetChild(i)->get_gameObject()->get_name()));
    EXPECT_EQ(stars, (std::vector<std::string>{"chara_hoshi01", "chara_hoshi02", "chara_hoshi03"}));
    ASSERT_EQ(view->grid->get_transform()->get_childCount(), 3);
    EXPECT_EQ(U(view->grid->get_transform()
                    ->GetChild(0)
                    ->GetComponent<CharaGachaResultItemView>()
                    ->characterName->get_text()),
              "Three");
}

TEST_F(GachaResultTest, SetUpWaitsForEachOfTheThreeReportsInAnyOrder) {
    // Without a view nothing sends reports by itself, so the test decides which arrive and when.
    CharaGachaResultScene* scene = OpenScene(nullptr);
    Frames(3);
    // Reports make sense once the list of awaited names exists, so the images are answered until
    // it does.
    ASSERT_TRUE(FramesUntil(
        [this, scene] {
            AnswerAll();
            return scene->get_LoadingList() != nullptr;
        },
        300));
    // Four calls, but two distinct awaited names among them. A set-up that merely counted reports
    // would finish at the third call; this one must still be waiting for "BackGroundLoad" after
    // all four.
    for (const char* name : {"AllMethodEnded", "CharacterBgLoad", "unknown", "CharacterBgLoad"}) {
        scene->LoadEndCallback(S(name));
        // A frame has to pass for the scene to look at its list again; checking straight after the
        // call would prove nothing.
        Frames(1);
        EXPECT_FALSE(scene->get_IsCompleted()) << name;
    }
    scene->LoadEndCallback(S("BackGroundLoad"));
    ASSERT_TRUE(FramesUntil([scene] { return scene->get_IsCompleted(); }, 30));
}

TEST_F(GachaResultTest, ExtensionColourFollowsTheLargestBox) {
    StoreDraw({{301, 3}});
    CharaGachaResultView* view = MakeView();
    auto* model = managed::New<CharaGachaResultViewModel>();
    auto* command = managed::New<CharaGachaResultCommand>(model);
    auto* infos = managed::New<CharaGachaResultView::InfoList>();
    infos->Add((*Draw({{301, 3}}))[0]);
    // Called directly, without a scene, so there is neither a shop command nor anyone to report
    // to.
    view->Initialize(command, model, infos, nullptr, nullptr);
    const auto enabled = Vantor::Common::UIParts::get_EnableColor().ToColor();
    const auto disabled = Vantor::Common::UIParts::get_DisableColor().ToColor();
    // 299 is one below the limit and 300 is the limit itself. Going back to 5 shows that the
    // colour is worked out anew on each update and does not stay disabled.
    for (auto [box, colour] : {std::pair{299, enabled}, std::pair{300, disabled}, std::pair{5, enabled}}) {
        Vantor::Common::User::get_Player()->set_MaxCharacter(box);
        // Setting the player's value does not touch the screen; this call carries it to the count
        // and the colour.
        command->UpdateMaxCharacter();
        EXPECT_EQ(view->extendCharacterButtonSprite->get_color().r, colour.r) << box;
        EXPECT_EQ(U(view->haveCharacterLabel->get_text()), "4/" + std::to_string(box));
    }
}

// A largest box the master cannot give shows the extension as off, as its purchase refuses it; nothing raises.
TEST_F(GachaResultTest, ABoxLimitThatDoesNotReadShowsTheExtensionOff) {
    const auto disabled = Vantor::Common::UIParts::get_DisableColor().ToColor();
    for (const usertest::HostileConstant& stored : usertest::HostileConstants()) {
        SCOPED_TRACE(stored.what);
        // Starts from the unchanged tables in master_, so one round's bad value does not carry
        // over to the next. The view, model and command are new in each round as well.
        WriteMaster(usertest::WithConstant(master_, "player.max_characters", stored));
        CharaGachaResultView* view = MakeView();
        auto* model = managed::New<CharaGachaResultViewModel>();
        auto* command = managed::New<CharaGachaResultCommand>(model);
        auto* infos = managed::New<CharaGachaResultView::InfoList>();
        infos->Add((*Draw({{301, 3}}))[0]);
        // CatchManaged gives null when nothing was raised, so a bad limit must not stop the
        // set-up.
        EXPECT_EQ(managed::CatchManaged([&] { view->Initialize(command, model, infos, nullptr, nullptr); }), nullptr);
        // A box of 5 shows the enabled colour when the limit reads as 300, so the disabled colour
        // below comes from the unreadable limit and not from the box size.
        Vantor::Common::User::get_Player()->set_MaxCharacter(5);
        command->UpdateMaxCharacter();
        EXPECT_EQ(view->extendCharacterButtonSprite->get_color().r, disabled.r);
    }
}

// Moves one condition at a time: short of gold with room in the box, then enough gold with a full
// box, then both satisfied. Each step therefore has one possible reason for the popup it expects.
TEST_F(GachaResultTest, DrawAgainChecksGoldThenTheBoxThenConfirms) {
    StoreDraw({{301, 3}, {401, 4}});
    CharaGachaResultView* view = MakeView();
    CharaGachaResultScene* scene = OpenScene(view);
    ASSERT_TRUE(UntilSetUp(scene));
    // Removes what the set-up may have opened, so that Popup() below speaks of the tap.
    ClearPopups();

    // One below the price of 300, while 4 of 5 places are taken, so gold is the sole obstacle.
    Vantor::Common::User::get_Player()->set_Gold(299);
    view->OnClickBuy();
    EXPECT_EQ(Popup().message, "Not enough gold");
    EXPECT_EQ(Popup().right, "Buy gold");
    ClearPopups();

    Vantor::Common::User::get_Player()->set_Gold(300);
    // Four characters in a box of 4 leave no room, and the gold now covers the price.
    Vantor::Common::User::get_Player()->set_MaxCharacter(4);
    // Taking the log empties it, so the engine lines searched below were written after this point.
    TakeEngineLog();
    view->OnClickBuy();
    Frames(2);
    EXPECT_EQ(QuantityBox(), nullptr) << "a full box opens the limit popup instead";
    bool limit = false;
    // The limit popup is recognised by its name in a log line; either log may carry it, so both
    // are searched.
    for (const std::string& line : TakeEngineLog())
        limit = limit || line.find("CharactersLimitConfirmPopup") != std::string::npos;
    for (const std::string& line : TakeLoggerLines())
        limit = limit || line.find("CharactersLimitConfirmPopup") != std::string::npos;
    EXPECT_TRUE(limit);

    // One free place is enough for the confirmation to open, although the stored draw holds two
    // characters.
    Vantor::Common::User::get_Player()->set_MaxCharacter(5);
    view->OnClickBuy();
    Frames(2);
    Vantor::Common::QuantityConfirmPopupComponent* box = QuantityBox();
    ASSERT_NE(box, nullptr) << "gold equal to the price draws";
    EXPECT_EQ(U(box->dialogMessage->get_text()), "Draw for 300?");
    // Gold left after the draw: 300 - 300 = 0.
    EXPECT_EQ(U(box->rightLabel->get_text()), "0");
    // The shop's handlers open the animation from the command's view model; here a recorder stands in.
    auto* bag = SceneManager::get_Instance()->GetParameter(Scenes::CharaGachaAnimation);
    // The very command StoreDraw put in the bag. Listening on its view model shows that the draw
    // goes through the shop's kept command and not through a new one.
    auto* command = bag->Get<Vantor::Menus::Shop::ShopItemCommand*>("shopCommand", nullptr);
    ASSERT_NE(command, nullptr);
    int drawn = 0;
    // Bound before the confirmation is pressed, so the change of result cannot be missed.
    command->viewModel->get_GachaResult()->Bind(
        managed::NewDelegate<Pinwale::BindableObject<Vantor::Menus::Shop::ShopItemViewModel::DrawList*>::Handler>(
            [&drawn](System::Object*,
                     Pinwale::PropertyChangedEventArgs<Vantor::Menus::Shop::ShopItemViewModel::DrawList*>* e) {
                // A null result is recorded as -1: that is not 0, so the wait below ends at once
                // and the comparison with 2 fails with a clear value.
                drawn = e->get_NewValue() != nullptr ? e->get_NewValue()->get_Count() : -1;
            }));
    // The answer has to be in place before the button sends the request. It holds two characters,
    // hence the count of 2.
    Server().Answer("gacha/play", gameapitest::SignedBody(shoptest::DrawAnswer({301, 401}, {}, 0)));
    box->OnClickRight();
    Pump([&drawn] { return drawn != 0; });
    EXPECT_EQ(drawn, 2);
    ASSERT_FALSE(Server().Requests().empty());
    EXPECT_EQ(Server().Requests().back().Field("gacha_id"), "1") << "the same gacha again";
}

// The screen shows while its pictures still load; a tap on "draw again" before the set-up has read the draw found no
// list and raised a null reference. It does nothing until then, and draws again once the set-up is over.
TEST_F(GachaResultTest, DrawAgainBeforeTheSetUpHasReadTheDrawDoesNothing) {
    StoreDraw({{301, 3}});
    CharaGachaResultView* view = MakeView();
    CharaGachaResultScene* scene = OpenScene(view);
    Frames(3);  // "text_gacha_1" asked for and not answered
    // Null shows that the set-up is still waiting for its images and has not handed the draw to
    // the view.
    ASSERT_EQ(scene->get_LoadingList(), nullptr);
    ClearPopups();
    // Compared with the count after the tap, so requests made earlier do not matter.
    const size_t before = Server().Requests().size();
    view->OnClickBuy();
    Frames(2);
    EXPECT_EQ(QuantityBox(), nullptr);
    EXPECT_FALSE(Popup().shown);
    EXPECT_EQ(Server().Requests().size(), before);

    // The same scene and view go on from here, which shows that the early tap left nothing behind
    // to block a later one.
    ASSERT_TRUE(UntilSetUp(scene));
    view->OnClickBuy();
    Frames(2);
    ASSERT_NE(QuantityBox(), nullptr);
    EXPECT_EQ(U(QuantityBox()->dialogMessage->get_text()), "Draw for 300?");
}

TEST_F(GachaResultTest, ListItemTextsBadgeAndDetail) {
    struct Case {
        int id;
        bool isNew;
        std::string level, name, desc;
    };
    // 301 has a max-level row and link pieces and is new; 401 has no max-level row and no link
    // text and is not new, so its labels must stay empty and its badge hidden.
    for (const Case& c :
         {Case{301, true, "Max Lv 40", "Attack link", "Attack +30% when linked"}, Case{401, false, "", "", ""}}) {
        SCOPED_TRACE(c.id);
        GameObject* root = Child(Root(), "Item");
        auto* item = root->AddComponent<CharaGachaResultItemView>();
        item->charaMaxLevel = Child(root, "Level")->AddComponent<UILabel>();
        item->soulAbilityName = Child(root, "Ability")->AddComponent<UILabel>();
        item->soulAbilityDescLabel = Child(root, "Desc")->AddComponent<UILabel>();
        item->specialAttackName = Child(root, "Ex")->AddComponent<UILabel>();
        item->newBadge = Child(root, "New");
        // Starts hidden, so a visible badge afterwards must have been switched on by Initialize.
        item->newBadge->SetActive(false);
        // The rarity is the first digit of the id: 301 / 100 = 3 and 401 / 100 = 4.
        auto* info = (*Draw({{c.id, c.id / 100}}))[0];
        info->set_IsNew(c.isNew);
        item->Initialize(info);
        EXPECT_EQ(U(item->charaMaxLevel->get_text()), c.level) << "no row at level 0 leaves the label";
        EXPECT_EQ(U(item->soulAbilityName->get_text()), c.name);
        EXPECT_EQ(U(item->soulAbilityDescLabel->get_text()), c.desc);
        EXPECT_EQ(item->newBadge->get_activeSelf(), c.isNew);
        if (c.id != 301) continue;  // one scene move per case
        EXPECT_EQ(U(item->specialAttackName->get_text()), "Big swing");
        // The detail screen gets its character through the scene parameter, so the test checks the
        // level request first and then what was handed over.
        item->OnClickDetailButton();
        Frames(2);
        EXPECT_TRUE(LevelRequested("CharacterDetail"));
        auto* bag = SceneManager::get_Instance()->GetParameter(Scenes::CharacterDetail);
        // Handed on under the same key and array type as a full draw, though with one entry.
        auto* handed = bag->Get<managed::Array<Vantor::Model::GachaDrawInfo*>*>(
            Vantor::Model::GachaDrawInfo::DrawnGachaInfos, nullptr);
        ASSERT_NE(handed, nullptr);
        ASSERT_EQ(handed->Length(), 1);
        // Compares pointers: the detail screen receives the drawn object itself, not a copy.
        EXPECT_EQ((*handed)[0], info);
    }
}

}  // namespace
}  // namespace gacha_result_tests
