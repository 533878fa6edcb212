// The exp-orb popup on the stepped clock: the counters' limits (what is held, the maximum level's exp), holding a
// button, the preview capped at the maximum level, the strengthen button, and a feeding against the loopback
// server: counts back to 0, the held amounts from the answer, the board told; a failed one keeps the selection; a
// first feeding to the maximum level brings the rarity's gold in the reward popup.
#include <gtest/gtest.h>

#include <string>

#include "framework/bindings/BindableObject.h"
#include "game/common/CommonThumbnail.h"
#include "game/common/RewardGetPopup.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/User.h"
#include "game/menus/soul-piece/ExpSelectionPopup.h"
#include "game/menus/soul-piece/tests/SoulBoardWorld.h"
#include "game/model/CharacterModel.h"
#include "game/model/ItemModel.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/anim/TweenWidth.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/interaction/UIButton.h"
#include "ui-toolkit/interaction/UIProgressBar.h"

namespace soulboardtest {
namespace {
using MorvaEngine::GameObject;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using Vantor::Common::User;
using Vantor::Model::CharacterModel;
using namespace Vantor::Menus::SoulPiece::View::PowerUp::Exp;

// Builds the popup by hand on top of the soul board's test world. A test calls Hold first, so the
// amounts are in place when Open runs the scene's Initialize, then works the counters through Tap.
// What the popup reports back arrives in told_ through the callback that Open puts in the
// parameter bag.
class ExpSelectionPopupTest : public SoulBoardWorld {
  protected:
    // Replaces the whole item list instead of adding to it, so an id left out counts as not held
    // and an empty list means nothing is held. In these tests 116, 117 and 118 are the small,
    // medium and large sizes, worth 100, 1000 and, for the large, an amount no test here relies
    // on.
    void Hold(std::initializer_list<std::pair<int32_t, int32_t>> amounts) {
        auto* items = managed::New<User::ItemList>();
        for (auto [id, amount] : amounts) {
            auto* item = managed::New<Vantor::Model::BaseItemModel>();
            item->set_MItemId(id);
            item->set_Amount(amount);
            items->Add(item);
        }
        User::set_Items(items);
    }
    // Each button gets a child named "Disabled" that no field points to. It can be reached only
    // through the hierarchy, so its name and its place directly under the button matter.
    ExpOrbSelector* MakeSelector(GameObject* parent, const char* name) {
        GameObject* go = Node(parent, name);
        auto* selector = go->AddComponent<ExpOrbSelector>();
        selector->possessionLabel = Part<UILabel>(go, "Possession");
        selector->selectionLabel = Part<UILabel>(go, "Selection");
        selector->plusButton = Node(go, "Plus");
        Node(selector->plusButton.Get(), "Disabled");
        selector->minusButton = Node(go, "Minus");
        Node(selector->minusButton.Get(), "Disabled");
        return selector;
    }
    // Character 7 at level 2 of 4 with 1500 exp; the cap (level 4) is 6000.
    ExpSelectionPopupScene* Open(int32_t level = 2, int32_t maxLevel = 4, int32_t exp = 1500) {
        // The bag has to hold the character and the callback before Initialize runs at the end.
        // The defaults leave 6000 - 1500 = 4500 exp to the cap, which the counter tests calculate
        // with.
        Vantor::Model::SceneParameter* bag = SceneManager::get_Instance()->GetParameter(Scenes::SoulTreeOrbSelectPopup);
        bag->Set("character", Owned(CharacterJson(7, kCharacter, level, maxLevel, ",\"exp\":" + std::to_string(exp))));
        // The delegate captures the address of the member, so the character it is handed lands in
        // the fixture, where the test can read it after the call.
        CharacterModel** told = &told_;
        bag->Set("callback",
                 managed::NewDelegate<Pinwale::Action<CharacterModel*>>([told](CharacterModel* c) { *told = c; }));
        GameObject* parent = Node(nullptr, "Popup");
        // The handle holds the root of everything built below, which lets TearDown destroy the
        // whole popup through one object.
        popup_.Reset(parent);
        Node(parent, "MainPanel");
        GameObject* root = Node(parent, "View");
        auto* view = root->AddComponent<ExpSelectionPopupView>();
        // The loop walks pointers to members, so all five labels are made the same way. They share
        // one object name, and only the view's fields tell them apart.
        for (auto field : {&ExpSelectionPopupView::totalExpLabel, &ExpSelectionPopupView::currentLevelLabel,
                           &ExpSelectionPopupView::afterLevelLabel, &ExpSelectionPopupView::leftExpLabel,
                           &ExpSelectionPopupView::progressLabel})
            (view->*field) = Part<UILabel>(root, "Label");
        view->expMaxBalloonSprite = Part<UISprite>(root, "Balloon");
        view->currentExpBar = Part<UIProgressBar>(root, "Current");
        view->additionalExpBar = Part<UIProgressBar>(root, "Additional");
        view->additionalExpBarSprite = Part<UISprite>(root, "AdditionalSprite");
        view->additionalExpBarSprite->set_width(200);
        view->animatedExpBarSprite = Part<UISprite>(root, "Animated");
        // The tween sits on the animated sprite's own object. Its 0.5 s is the time the tests step
        // over after a feeding, so a change here must be matched by their frame counts. It starts
        // disabled so that nothing runs before a feeding.
        view->progressWidthTween = view->animatedExpBarSprite->get_gameObject()->AddComponent<TweenWidth>();
        view->progressWidthTween->duration = 0.5f;
        view->progressWidthTween->set_enabled(false);
        view->strengthenButton = Part<UIButton>(root, "Strengthen");
        view->touchBlocker = Node(root, "Blocker");
        // The blocker and both effects start inactive, so a later check that finds one active
        // proves that the feeding switched it on.
        view->touchBlocker->SetActive(false);
        view->gaugeMaxEffect = Node(root, "GaugeMax");
        view->gaugeMaxEffect->SetActive(false);
        view->levelUpAnimation = Node(root, "LevelUp");
        view->levelUpAnimation->SetActive(false);
        view->smallSelector = MakeSelector(root, "Small");
        view->mediumSelector = MakeSelector(root, "Medium");
        view->largeSelector = MakeSelector(root, "Large");
        auto* scene = Node(parent, "Scene")->AddComponent<ExpSelectionPopupScene>();
        // The scene gets its view before Initialize, which is called by hand once the bag is
        // filled and every part is in place.
        scene->view = view;
        scene->Initialize();
        return scene;
    }
    // One tap is a press followed by a release. Without the release the button would count as
    // held, and stepped frames would add further steps to the count.
    void Tap(ExpOrbSelector* selector, bool plus, int times = 1) {
        for (int i = 0; i < times; ++i) {
            plus ? selector->PlusButtonClick() : selector->MinusButtonClick();
            selector->ButtonRelease();
        }
    }
    void TearDown() override {
        // A test that never opened the popup leaves the handle empty, hence the check. The popup
        // goes at once and before the base class takes down the world it was built in.
        if (popup_.Get() != nullptr) MorvaEngine::Object::DestroyImmediate(popup_.Get());
        popup_.Reset(nullptr);
        SoulBoardWorld::TearDown();
    }
    managed::Handle<GameObject> popup_;
    // Stays null until the popup calls back, so null after a request means that the board was not
    // told.
    CharacterModel* told_ = nullptr;
};

// The two limits are tried in turn: first the held amount stops the small counter, then the exp
// cap stops the large one although two are held.
TEST_F(ExpSelectionPopupTest, CountersStopAtWhatIsHeldAndAtTheMaximumLevelsExp) {
    Hold({{116, 3}, {117, 5}, {118, 2}});
    ExpSelectionPopupScene* scene = Open();
    ExpSelectionPopupView* view = scene->view.Get();
    ExpOrbSelector* small = view->smallSelector.Get();
    ExpOrbSelector* medium = view->mediumSelector.Get();
    ExpOrbSelector* large = view->largeSelector.Get();
    EXPECT_FALSE(view->get_StrengthenEnabled());  // a total of 0
    EXPECT_EQ(U(small->possessionLabel->get_text()), "\u00d73");
    // Four presses against three held: the fourth changes nothing, and the total stays at 3 x 100
    // = 300.
    Tap(small, true, 4);
    EXPECT_EQ(small->get_CurrentValue(), 3);
    EXPECT_EQ(U(small->selectionLabel->get_text()), "\u00d73");
    EXPECT_EQ(scene->get_ViewModel()->get_TotalExp()->get_Value(), 300);
    EXPECT_TRUE(view->get_StrengthenEnabled());
    EXPECT_FALSE(view->expMaxBalloonSprite->get_gameObject()->get_activeSelf());
    // 1500 + 300 + 4 x 1000 = 5800 falls short of 6000; the fifth reaches it and stands.
    Tap(medium, true, 5);
    EXPECT_EQ(medium->get_CurrentValue(), 5);
    EXPECT_TRUE(view->expMaxBalloonSprite->get_gameObject()->get_activeSelf());
    Tap(large, true);
    EXPECT_EQ(large->get_CurrentValue(), 0);  // increases are refused at the cap
    // One medium less gives 1500 + 300 + 4000 = 5800, below 6000 again, so the balloon goes away.
    Tap(medium, false);
    EXPECT_EQ(medium->get_CurrentValue(), 4);  // decreases stay possible
    EXPECT_FALSE(view->expMaxBalloonSprite->get_gameObject()->get_activeSelf());
    // Both counters return to 0, and with them the total, which disables the strengthen button
    // just as it was on opening.
    Tap(medium, false, 4);
    Tap(small, false, 3);
    EXPECT_FALSE(view->get_StrengthenEnabled());

    // The preview never passes the maximum level, whatever the exp.
    view->UpdateExp(scene->get_ViewModel()->get_Character()->get_Value(), 50000);
    // The view is given 50000 directly, past the counters and their limits, so the clamping seen
    // here is the view's own. The level stops at 4 and the progress text reads as full, with both
    // sides equal.
    EXPECT_EQ(U(view->afterLevelLabel->get_text()), "4");
    EXPECT_TRUE(view->get_IsLevelUp());
    EXPECT_EQ(U(view->progressLabel->get_text()), "2000/2000");

    // A size that is not held stays disabled.
    Hold({});
    // A new popup is opened because the first one was initialized with the earlier amounts. With
    // no items the label shows dashes instead of a count, and a press leaves the value at 0.
    ExpSelectionPopupScene* none = Open();
    EXPECT_FALSE(none->view->smallSelector->get_IsEnabled());
    EXPECT_EQ(U(none->view->smallSelector->selectionLabel->get_text()), "---");
    Tap(none->view->smallSelector.Get(), true);
    EXPECT_EQ(none->view->smallSelector->get_CurrentValue(), 0);
}

TEST_F(ExpSelectionPopupTest, HoldingPlusStepsOnPressThenEveryFifthOfASecondAfterHalfASecond) {
    // Fifty small ones keep both limits out of the way: the cap lies 4500 / 100 = 45 steps off,
    // far above the few steps that are counted here.
    Hold({{116, 50}});
    ExpOrbSelector* small = Open()->view->smallSelector.Get();
    small->PlusButtonClick();
    EXPECT_EQ(small->get_CurrentValue(), 1);
    // Ten frames of 0.05 s end exactly at the half second, before the first repeat.
    Frames(10, 0.05);  // 0.5 s: still the first step
    EXPECT_EQ(small->get_CurrentValue(), 1);
    Frames(20, 0.05);  // to 1.5 s
    // One further second at a step each 0.2 s adds about five to the first, so 6 is expected. The
    // range from 5 to 7 allows for a repeat falling on either side of a frame.
    EXPECT_GE(small->get_CurrentValue(), 5);
    EXPECT_LE(small->get_CurrentValue(), 7);
    small->ButtonRelease();
    const int32_t held = small->get_CurrentValue();
    // Another full second would bring about five more steps if the release had not ended the hold.
    Frames(20, 0.05);
    EXPECT_EQ(small->get_CurrentValue(), held);
}

// Runs three requests through one popup: a failed one, one that stays within the level and one
// that raises it. Each starts from the state the previous one left, so their order matters.
TEST_F(ExpSelectionPopupTest, AFeedingResetsTheCountsTakesTheAnswersAmountsAndTellsTheBoard) {
    Hold({{116, 3}, {117, 5}, {118, 2}});
    ExpSelectionPopupScene* scene = Open();
    ExpSelectionPopupView* view = scene->view.Get();
    // A failed request keeps the selection and plays nothing.
    Server().Fail("soul_piece/use_special_soul_piece", 5001, "");
    Tap(view->smallSelector.Get(), true, 2);
    view->OnClickOk();
    // The request count shows only that the request has reached the server. Settle then lets the
    // failure be handled before the state is checked.
    Pump([&] { return Server().RequestCount("soul_piece/use_special_soul_piece") == 1; });
    Settle();
    EXPECT_EQ(view->smallSelector->get_CurrentValue(), 2);
    EXPECT_FALSE(view->touchBlocker->get_activeSelf());
    EXPECT_EQ(told_, nullptr);
    ClearPopups();

    // The answer fits the selection: 1500 + 2 x 100 = 1700 exp, and 3 - 2 = 1 small one left.
    Server().Answer("soul_piece/use_special_soul_piece",
                    gameapitest::SignedBody(R"({"player":{"id":1},"characters":[)" +
                                            CharacterJson(7, kCharacter, 2, 4, R"(,"exp":1700)") +
                                            R"(],"update_character_id":7,"teams":[],)"
                                            R"("special_soul_piece_items":[{"m_item_id":116,"amount":1}],)"
                                            R"("be_max_level_in_spec_character_ids":[]})"));
    // Nothing is tapped again: the two small ones kept through the failure are what this request
    // sends.
    view->OnClickOk();
    // The blocker coming up marks the start of the gauge, so the frames stepped afterwards are
    // counted from there.
    Pump([&] { return view->touchBlocker->get_activeSelf(); });
    const std::vector<std::pair<std::string, std::string>> sent = [&] {
        std::vector<std::pair<std::string, std::string>> form;
        // Each pass overwrites the form, so the last request's fields remain. The first field of
        // each form is left out of the comparison. All three sizes are sent, with 0 for those not
        // selected.
        for (const auto& request : Server().Requests()) form.assign(request.form.begin() + 1, request.form.end());
        return form;
    }();
    EXPECT_EQ(sent, (std::vector<std::pair<std::string, std::string>>{
                        {"player_character_id", "7"}, {"m_item_ids", "116,117,118"}, {"quantities", "2,0,0"}}));
    Frames(15, 0.05);                                    // the gauge's 0.5 s
    EXPECT_FALSE(view->touchBlocker->get_activeSelf());  // no level-up: finished at once
    EXPECT_EQ(view->smallSelector->get_CurrentValue(), 0);
    EXPECT_EQ(U(view->smallSelector->possessionLabel->get_text()), "\u00d71");
    ASSERT_NE(told_, nullptr);
    EXPECT_EQ(told_->get_Exp(), 1700);
    EXPECT_EQ(scene->get_ViewModel()->get_TotalExp()->get_Value(), 0);

    // A feeding that raises the level plays the gauge-max effect for 0.7 s and holds the blocker for 4 s.
    Server().Answer("soul_piece/use_special_soul_piece",
                    gameapitest::SignedBody(R"({"player":{"id":1},"characters":[)" +
                                            CharacterJson(7, kCharacter, 3, 4, R"(,"exp":3700)") +
                                            R"(],"update_character_id":7,"teams":[],)"
                                            R"("special_soul_piece_items":[{"m_item_id":117,"amount":3}],)"
                                            R"("be_max_level_in_spec_character_ids":[]})"));
    // Two medium ones bring 1700 to 3700, which is also the exp in the prepared answer, so the
    // preview and the answer agree on level 3.
    Tap(view->mediumSelector.Get(), true, 2);  // 1700 + 2000 passes level 3's 3000
    EXPECT_TRUE(view->get_IsLevelUp());
    view->OnClickOk();
    Pump([&] { return view->touchBlocker->get_activeSelf(); });
    // Twelve frames make 0.6 s, just past the gauge's 0.5 s and well inside the effect's 0.7 s.
    Frames(12, 0.05);  // the gauge
    EXPECT_TRUE(view->gaugeMaxEffect->get_activeSelf());
    EXPECT_TRUE(view->levelUpAnimation->get_activeSelf());
    EXPECT_EQ(U(view->afterLevelLabel->get_text()), "3");
    // Another 0.8 s ends the gauge-max effect but not the blocker. The 70 frames after it add 3.5
    // s, which together pass the blocker's 4 s.
    Frames(16, 0.05);
    EXPECT_FALSE(view->gaugeMaxEffect->get_activeSelf());
    EXPECT_TRUE(view->touchBlocker->get_activeSelf());
    Frames(70, 0.05);
    EXPECT_FALSE(view->touchBlocker->get_activeSelf());
    EXPECT_FALSE(view->levelUpAnimation->get_activeSelf());
    EXPECT_EQ(told_->get_Level(), 3);
    EXPECT_EQ(U(view->mediumSelector->possessionLabel->get_text()), "\u00d73");
}

// The reward popup and the thumbnail it shows, as the common popups' prefabs hold them.
GameObject* RewardPopupPrefab() {
    GameObject* root = Node(nullptr, "RewardGetPopup");
    // Made inactive before any component is added, so the template itself is never active with a
    // component on it.
    root->SetActive(false);
    auto* popup = root->AddComponent<Vantor::Common::RewardGetPopupComponent>();
    GameObject* container = Node(root, "Container");
    popup->container = container;
    popup->titleObj = Node(container, "TitleFrame");
    // The title label hangs under the title frame, while the other labels are direct children of
    // the container.
    popup->titleLabel = Part<UILabel>(popup->titleObj.Get(), "Title");
    popup->messageLabel = Part<UILabel>(container, "Message");
    popup->itemNameLabel = Part<UILabel>(container, "ItemName");
    popup->buttonLabel = Part<UILabel>(container, "ButtonLabel");
    auto* holder = Part<Vantor::Common::CommonThumbnailHolder>(container, "Thumbnail");
    holder->size = Vantor::Common::CommonThumbnailHolder::ThumbnailSize::Small;
    popup->thumbnailHolder = holder;
    return root;
}
GameObject* ThumbnailPrefab() {
    GameObject* root = Node(nullptr, "CommonThumbnail");
    // Inactive from the start, like the reward popup's template, and filled with one named child
    // for each picture the view refers to.
    root->SetActive(false);
    root->AddComponent<UISprite>();
    auto* view = root->AddComponent<Vantor::Common::CommonThumbnailView>();
    view->background = Part<UITexture>(root, "Background");
    view->thumbnail = Part<UITexture>(root, "Thumbnail");
    view->frame = Part<UISprite>(root, "Frame");
    view->enemyElement = Part<UISprite>(root, "EnemyElement");
    view->characterElement = Part<UISprite>(root, "CharacterElement");
    view->mask = Part<UISprite>(root, "Mask");
    return root;
}

TEST_F(ExpSelectionPopupTest, TheFirstFeedingToTheMaximumLevelBringsTheRaritysGoldInARewardPopup) {
    // The reward popup is one shared instance, so its state is reset here and again at the end to
    // keep it from reaching other tests.
    Vantor::Common::RewardGetPopup::ResetForTests();
    // The handles hold the two templates for the whole test, while the resource paths below serve
    // them.
    managed::Handle<GameObject> popupPrefab(RewardPopupPrefab());
    managed::Handle<GameObject> thumbnailPrefab(ThumbnailPrefab());
    ServeResource("Default/Prefabs/Common/RewardGetPopup", popupPrefab.Get());
    ServeResource("Default/Prefabs/Common/CommonThumbnail", thumbnailPrefab.Get());
    Hold({{116, 3}, {117, 5}, {118, 2}});
    // Level 3 of 4 with 3000 exp, one level below the maximum. No rarity is passed here; the
    // answer brings rarity 4, and the reward text is checked against that.
    ExpSelectionPopupScene* scene = Open(3, 4, 3000);
    ExpSelectionPopupView* view = scene->view.Get();
    // The text in maxed goes unquoted between the array's brackets: "7" gives [7], and an empty
    // string gives an empty list.
    auto answer = [](int32_t level, int32_t exp, const char* maxed) {
        return gameapitest::SignedBody(
            R"({"player":{"id":1},"characters":[)" +
            CharacterJson(7, kCharacter, level, 4, ",\"rarity\":4,\"exp\":" + std::to_string(exp)) +
            R"(],"update_character_id":7,"teams":[],)"
            R"("special_soul_piece_items":[{"m_item_id":117,"amount":2}],)"
            R"("be_max_level_in_spec_character_ids":[)" +
            maxed + "]}");
    };
    // 3000 + 3 x 1000 reaches level 4, the maximum; the answer names the character as reaching it first.
    Server().Answer("soul_piece/use_special_soul_piece", answer(4, 6000, "7"));
    Tap(view->mediumSelector.Get(), true, 3);
    view->OnClickOk();
    Pump([&] { return view->touchBlocker->get_activeSelf(); });
    Frames(12, 0.05);  // the gauge: the level-up, the popup 0.6 s after it
    // After 0.6 s the gauge has finished but the popup's own delay of 0.6 s has hardly begun. The
    // next 14 frames add 0.7 s and pass it.
    EXPECT_FALSE(Vantor::Common::RewardGetPopup::get_Instance()->get_IsShowPopup());
    Frames(14, 0.05);
    ASSERT_TRUE(Vantor::Common::RewardGetPopup::get_Instance()->get_IsShowPopup());
    auto* shown = managed::As<Vantor::Common::RewardGetPopupComponent*>(
        MorvaEngine::Object::FindObjectOfType(managed::TypeOf<Vantor::Common::RewardGetPopupComponent>()));
    // Stops the test here on null, because the checks that follow read the labels through this
    // pointer.
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(U(shown->titleLabel->get_text()), "Lv.4 reached");
    EXPECT_NE(U(shown->messageLabel->get_text()).find("*4"), std::string::npos) << U(shown->messageLabel->get_text());
    EXPECT_NE(U(shown->itemNameLabel->get_text()).find("x100"), std::string::npos)
        << U(shown->itemNameLabel->get_text());  // rarity 4's present, not rarity 3's 50
    Vantor::Common::RewardGetPopup::get_Instance()->Close();
    // Four seconds let the closing and the first feeding's blocker run out before the next popup
    // is opened.
    Frames(80, 0.05);

    // A feeding that does not name the character (it had reached the maximum before) opens none.
    Server().Answer("soul_piece/use_special_soul_piece", answer(4, 6000, ""));
    // Level, exp and taps are the same as before, so only the empty list in the answer can account
    // for a different outcome.
    scene = Open(3, 4, 3000);
    view = scene->view.Get();
    Tap(view->mediumSelector.Get(), true, 3);
    view->OnClickOk();
    Pump([&] { return view->touchBlocker->get_activeSelf(); });
    // Two seconds are well past the 0.5 s gauge plus 0.6 s delay after which the first popup
    // appeared, so it would be showing by now.
    Frames(40, 0.05);
    EXPECT_FALSE(Vantor::Common::RewardGetPopup::get_Instance()->get_IsShowPopup());
    Vantor::Common::RewardGetPopup::ResetForTests();
}

}  // namespace
}  // namespace soulboardtest
