// The shop's views in the game world: the purchase button (price text, the gold shortage, the full box, the
// confirmation with the gold before and after, one request for a double tap, the animation opened with the
// draw and the command, not stacked, also once the button is gone, the failure popup shown again for the same
// text), the gacha page's carousel (wrapping pages, lights, the ten-second advance, centring on the front
// banner keeping the timer, the page's 3D model by name and index), the ticket badge's sizes and the scene's
// set-up ending once whichever of its two reports comes last.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/bindings/BindableObject.h"
#include "game/common/QuantityConfirmPopup.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/TutorialManager.h"
#include "game/menus/shop/ShopCommand.h"
#include "game/menus/shop/ShopItemView.h"
#include "game/menus/shop/ShopViews.h"
#include "game/menus/shop/tests/ShopTestWorld.h"
#include "game/model/GachaModels.h"
#include "game/model/ShopModels.h"
#include "platform/managed/Array.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIScrollView.h"

namespace shop_view_tests {
namespace {
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using namespace Vantor::Menus::Shop;
using rewardstest::Child;
using rewardstest::Part;
using shoptest::Character;
using shoptest::Gacha;
using shoptest::Layout;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;

// The tests compare popup and button texts with these rows, so changing a text here means changing
// the expected strings below. {amount} is filled in at run time: a price of 500 turns the confirm
// row into "Draw for 500 gold?".
const rewardstest::Texts kTexts = {
    {"shop_purchase_failed", "The purchase failed"},
    {"ui_common_purchase_confirm_caption", "Confirm"},
    {"error_exception_not-enough-gold", "Not enough gold"},
    {"ui_close", "Close"},
    {"ui_purchase", "Buy"},
    {"shop_gacha_purchase_title", "Draw"},
    {"shop_gacha_purchase_confirm", "Draw for {amount} gold?"},
    {"ui_cancel", "Cancel"},
    {"ui_ok", "OK"},
    {"ui_yes", "Yes"},
};

// Returns a confirmation box that is active in the hierarchy, or null when there is none. Tests
// use the null to prove that no confirmation was opened, so a closed but still existing box must
// not be returned.
Vantor::Common::QuantityConfirmPopupComponent* QuantityBox() {
    auto* all = MorvaEngine::Object::FindObjectsOfType<Vantor::Common::QuantityConfirmPopupComponent>();
    // Walks from the end of the found array. The index is signed, so an empty array starts at -1
    // and the loop body never runs.
    for (int32_t i = all->Length() - 1; i >= 0; --i)
        if (all->Get()[i]->get_gameObject()->get_activeInHierarchy()) return all->Get()[i];
    return nullptr;
}

// Base fixture for the purchase button, badge and set-up tests, and the parent of the page
// fixtures below. It writes the master data, enters the shop scene and builds buttons. The player
// is left to each test, because gold and box space decide which way a purchase goes.
class ShopViewTest : public shoptest::ShopWorldTest {
  protected:
    void SetUp() override {
        ShopWorldTest::SetUp();
        Vantor::Managers::TutorialManager::ResetForTests();
        // The three layout rows belong to gacha 1 and name characters 11, 12 and 11: three
        // banners, two distinct characters. Gacha 4 has no layout row at all. The banner counts
        // and page tests further down depend on exactly this split.
        WriteMaster(shoptest::ShopMaster(
            kTexts, {{"m_gacha", {Gacha(1, "GACHA_NORMAL", "normal", 500), Gacha(4, "GACHA_LIMITED", "limited", 50)}},
                     {"m_gacha_layout", {Layout(1, 1, 3, 11), Layout(2, 1, 2, 12), Layout(3, 1, 1, 11)}},
                     {"m_character", {Character(11, 5), Character(12, 4)}},
                     {"m_apple_product",
                      {{{"id", "1"},
                        {"product_id", "gold_100"},
                        {"is_enable", "1"},
                        {"price", "120"},
                        {"content_quantity", "100"},
                        {"name", "gold_100"}}}}}));
        SceneManager::get_Instance()->ChangeSceneImmediate(Scenes::Shop, true);
        TakeLoggerLines();
    }

    // Builds a purchase button with just the part these tests read, the price label. The item's id
    // matches gacha 1 in the master data, but its price comes from the argument, so a test can
    // show 12500 although the gacha's own row says 500. The label is assigned before Initialize
    // because the price text is expected as soon as this returns.
    ShopItemView* Button(int price) {
        GameObject* root = Child(nullptr, "BuyButton");
        auto* view = root->AddComponent<ShopItemView>();
        view->Price = Part<UILabel>(root, "Price");
        auto* item = managed::New<Vantor::Model::ShopItemModel>();
        item->set_Id(1);
        item->set_Price(price);
        item->set_ContentType(Vantor::Model::ShopItemModel::ItemType::Gacha);
        item->set_DrawGachaContentType(S("character"));
        view->Initialize(item);
        return view;
    }
    // The parameter bag of a scene, where a click leaves what the next scene needs. Reading it
    // lets a test check the hand-over without that scene being built.
    Vantor::Model::SceneParameter* Bag(Scenes scene) { return SceneManager::get_Instance()->GetParameter(scene); }
};

TEST_F(ShopViewTest, ThePriceShowsWithDigitGrouping) {
    shoptest::SetPlayer(0, 100, 0);
    ShopItemView* button = Button(12500);
    EXPECT_EQ(U(button->Price->get_text()), "12,500");
    auto* cheaper = managed::New<Vantor::Model::ShopItemModel>();
    cheaper->set_Price(50);
    // Swapping the item on a live button must refresh the label as well. The second price is below
    // 1000, so it must come out without a separator.
    button->ChangeItemModel(cheaper);
    EXPECT_EQ(U(button->Price->get_text()), "50");
}

TEST_F(ShopViewTest, ShortGoldOffersTheGoldPopupAndSendsNothing) {
    // The arguments are the gold, the box's capacity and the characters held. 499 against a price
    // of 500 is the closest shortage possible, and the nearly empty box rules out the limit popup
    // as the cause.
    shoptest::SetPlayer(499, 100, 0);
    ShopItemView* button = Button(500);
    button->OnClickBuy();
    const apitest::PopupView popup = Popup();
    ASSERT_TRUE(popup.shown);
    EXPECT_EQ(popup.title, "Confirm");
    EXPECT_EQ(popup.message, "Not enough gold");
    EXPECT_EQ(popup.left, "Close");
    EXPECT_EQ(popup.right, "Buy");
    // The right button leads on to buying gold. The bag is read after settling, so the popup's
    // closing has finished by then.
    PressRight();
    Settle();
    EXPECT_NE(Bag(Scenes::GoldPopup)->Get<System::Object*>("items"), nullptr);
    // Counts requests of every kind, not just draws: neither the refused purchase nor the step to
    // the gold popup may reach the server.
    EXPECT_EQ(Server().Requests().size(), 0u);
}

TEST_F(ShopViewTest, AFullBoxOpensTheLimitPopupInsteadOfTheConfirmation) {
    // Ten held out of ten is full, while 5000 gold covers the price of 500, so the box alone can
    // stop this purchase.
    shoptest::SetPlayer(5000, 10, 10);
    ShopItemView* button = Button(500);
    button->OnClickBuy();
    EXPECT_FALSE(Popup().shown);
    EXPECT_EQ(QuantityBox(), nullptr);
    // The default is false, so a bag that was never filled fails here instead of passing by
    // accident.
    EXPECT_TRUE(Bag(Scenes::CharactersLimitConfirmPopup)->Get<bool>("isLimitedCharacters", false));
    EXPECT_EQ(Server().Requests().size(), 0u);
}

TEST_F(ShopViewTest, TheConfirmedDrawOpensTheAnimationWithTheDrawAndTheCommandOnce) {
    // Gold equal to the price passes, the box one short of full too.
    shoptest::SetPlayer(500, 10, 9);
    ShopItemView* button = Button(500);
    // The answer is queued before the confirmation is pressed, so the request finds it waiting. It
    // draws 11, 12 and 11 and marks 12 as new, which is why the entry at index 1 is examined
    // below.
    Server().Answer("gacha/play", gameapitest::SignedBody(shoptest::DrawAnswer({11, 12, 11}, {12}, 0)));
    button->OnClickBuy();
    Vantor::Common::QuantityConfirmPopupComponent* box = QuantityBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(U(box->dialogMessage->get_text()), "Draw for 500 gold?");
    // Left is the gold before the draw and right the gold after it: 500 - 500 = 0.
    EXPECT_EQ(U(box->leftLabel->get_text()), "500");
    EXPECT_EQ(U(box->rightLabel->get_text()), "0");
    TakeEngineLog();
    // A second tap during the close sends nothing more.
    box->OnClickRight();
    box->OnClickRight();
    // Waits for the draw result to reach the view model, and the settling after it lets the scene
    // change that follows run. Checking the request count only then also catches a second request
    // sent late.
    Pump([&] { return button->viewModel->get_GachaResult()->get_Value() != nullptr; });
    Settle();
    EXPECT_EQ(Server().RequestCount("gacha/play"), 1u);
    EXPECT_TRUE(LevelRequested("CharaGachaAnimation"));
    Vantor::Model::SceneParameter* bag = Bag(Scenes::CharaGachaAnimation);
    // The bag hands back a plain object, so the array is recovered with a checked cast. A missing
    // entry or one of another type ends in null and stops the test at the next line.
    auto* infos = managed::As<managed::Array<Vantor::Model::GachaDrawInfo*>*>(
        bag->Get<System::Object*>(Vantor::Model::GachaDrawInfo::DrawnGachaInfos));
    ASSERT_NE(infos, nullptr);
    ASSERT_EQ(infos->Length(), 3);
    EXPECT_EQ(infos->Get()[1]->get_ContentId(), 12);
    EXPECT_TRUE(infos->Get()[1]->get_IsNew());
    // The animation receives the button's own command, not a new one, so a further draw can be
    // started from there. The next test covers that case.
    EXPECT_EQ(bag->Get<System::Object*>("shopCommand"), button->command.Get());
    // The shop is not put on the back stack.
    for (Scenes scene : SceneManager::get_Instance()->BackStack()) EXPECT_NE(scene, Scenes::Shop);
}

TEST_F(ShopViewTest, ADrawFromTheCarriedCommandOpensTheAnimationAfterTheButtonIsGone) {
    shoptest::SetPlayer(5000, 100, 0);
    ShopItemView* button = Button(500);
    // The handle keeps the command reachable once the button that owned it is destroyed. A raw
    // pointer would not do that.
    managed::Handle<ShopItemCommand> carried(button->command.Get());
    MorvaEngine::Object::DestroyImmediate(button->get_gameObject());
    Server().Answer("gacha/play", gameapitest::SignedBody(shoptest::DrawAnswer({12}, {})));
    TakeEngineLog();
    // Calls the command directly, without a confirmation box. Opening the animation must therefore
    // hang on the command and its view model, not on the destroyed button.
    carried->GachaPurchase(1, S("character"));
    Pump([&] { return carried->viewModel->get_GachaResult()->get_Value() != nullptr; });
    Settle();
    EXPECT_TRUE(LevelRequested("CharaGachaAnimation"));
    // The same command is passed on again, so the chain of draws can continue from one animation
    // to the next.
    EXPECT_EQ(Bag(Scenes::CharaGachaAnimation)->Get<System::Object*>("shopCommand"), carried.Get());
}

TEST_F(ShopViewTest, TheSameFailureIsShownAgainOnceThePopupIsClosed) {
    shoptest::SetPlayer(5000, 100, 0);
    ShopItemView* button = Button(500);
    // Two rounds with an identical text. The second is the real check, since it works only if
    // closing the first popup left the property ready to take the same message again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        button->viewModel->get_FailedMessage()->set_Value(S("The purchase failed"));
        const apitest::PopupView popup = Popup();
        ASSERT_TRUE(popup.shown);
        EXPECT_EQ(popup.title, "");
        EXPECT_EQ(popup.message, "The purchase failed");
        // The single button may sit in the middle or the left slot. Joining both texts accepts
        // either place, yet still fails if both slots carry a text.
        EXPECT_EQ(popup.middle + popup.left, "Yes");
        PressLeftOrMiddle();
        Settle();
        // Closing must empty the message. Without that, the second round would set a value equal
        // to the current one, and a property that reports only changes would show nothing.
        EXPECT_EQ(U(button->viewModel->get_FailedMessage()->get_Value()), "");
        EXPECT_FALSE(Popup().shown);
    }
}

// A page built in code: a banner grid, lights served from the light prefab, three banners of gacha 1.
class GachaPageTest : public ShopViewTest {
  protected:
    // The order matters: the banner and light prefabs are served before the page's Initialize,
    // which builds its carousel from them, and the grids are assigned before it too.
    void SetUp() override {
        ShopViewTest::SetUp();
        shoptest::SetPlayer(5000, 100, 0);
        bannerPrefab_.Reset(Child(nullptr, "ShopBannerSimple"));
        bannerPrefab_->SetActive(false);
        bannerPrefab_->AddComponent<ShopBannerView>()->bannerTexture = Part<UITexture>(bannerPrefab_.Get(), "Texture");
        ServeResource("Default/Prefabs/Menus/Shop/ShopBannerSimple", bannerPrefab_.Get());
        lightPrefab_.Reset(Child(nullptr, "Light"));
        lightPrefab_->SetActive(false);
        lightPrefab_->AddComponent<UISprite>();
        ServeResource("Default/Prefabs/Menus/Shop/Light", lightPrefab_.Get());
        model_.Reset(managed::New<ShopViewModel>());
        command_.Reset(managed::New<ShopCommand>(model_.Get()));
        container_.Reset(Child(nullptr, "Characters"));
        GameObject* root = Child(nullptr, "GachaListItem");
        page_.Reset(root->AddComponent<ShopGachaListView>());
        page_->shopBannerGrid = Part<UIGrid>(root, "Banners");
        page_->lights = Part<UIGrid>(root, "Lights");
        auto* item = managed::New<Vantor::Model::ShopItemModel>();
        item->set_Id(1);
        item->set_Price(500);
        // Makes this page the shop's current one before it is initialized. The wrapping test
        // relies on it when it expects the shop's current banner to follow the page.
        command_->ChangeGachaItem(page_.Get());
        page_->Initialize(nullptr, model_.Get(), command_->GetBannerList(1), command_.Get(), item, container_.Get(),
                          nullptr, nullptr);
    }
    // The served prefabs are destroyed by hand before the base fixture tears down. ShopPagesTest
    // does the same with its own prefab and then calls this.
    void TearDown() override {
        MorvaEngine::Object::DestroyImmediate(bannerPrefab_.Get());
        MorvaEngine::Object::DestroyImmediate(lightPrefab_.Get());
        ShopViewTest::TearDown();
    }
    // Writes the lights as one character each, "*" for lit and "." for any other sprite. With
    // three banners and the second in front the result is ".*.", so one comparison checks both the
    // number of lights and which one is on.
    std::string Lights() {
        std::string out;
        for (int32_t i = 0; i < page_->lightList->get_Count(); ++i)
            out += U(page_->lightList->get_Item(i)->get_spriteName()) == "carousel_on" ? "*" : ".";
        return out;
    }
    // Adds a stand-alone object under the characters container, where the page looks for its 3D
    // models. The name carries the meaning: "chara3d_id1_2" is gacha 1, banner index 2.
    GameObject* Model(const char* name) {
        GameObject* model = Child(container_.Get(), name);
        return model;
    }

    // Held through handles because these objects are created in SetUp and must stay reachable over
    // the many frames a test runs.
    managed::Handle<GameObject> bannerPrefab_, lightPrefab_, container_;
    managed::Handle<ShopViewModel> model_;
    managed::Handle<ShopCommand> command_;
    managed::Handle<ShopGachaListView> page_;
};

TEST_F(GachaPageTest, PagesWrapAtBothEndsAndTheLightsFollow) {
    ASSERT_EQ(page_->bannerCount, 3);
    EXPECT_EQ(Lights(), "*..");
    // Banner objects are named by their zero-based index, so the third child is number 2.
    EXPECT_EQ(U(page_->shopBannerGrid->get_transform()->GetChild(2)->get_gameObject()->get_name()), "ShopBanner2");
    struct Case {
        int set;
        int shown;
        const char* lights;
    };
    // With three banners, 3 is one past the end and wraps to 0, -1 is one before the start and
    // wraps to 2, and 1 is in range and stays.
    for (const Case& c : {Case{3, 0, "*.."}, Case{-1, 2, "..*"}, Case{1, 1, ".*."}}) {
        SCOPED_TRACE(c.set);
        page_->SetPage(c.set);
        EXPECT_EQ(page_->nowBanner, c.shown);
        EXPECT_EQ(Lights(), c.lights);
        // The page is the current one: its banner becomes the shop's.
        EXPECT_EQ(model_->get_CurrentBanner()->get_Value(), page_->bannerModelList->get_Item(c.shown));
    }
}

// A drag on the carousel turns its banners; a carousel of one banner has nothing to turn, and a drag on it turns the
// gacha pages around it. The carousel's scroll view lies on the banner frame or inside it (the frame the press scales
// holding the view that moves as it turns).
TEST_F(GachaPageTest, ADragOnTheCarouselTurnsItsBannersOrWithOneBannerThePages) {
    GameObject* pages = Child(nullptr, "Pages");
    pages->AddComponent<UIPanel>();
    // The outer scroll view, which moves the gacha pages. It is not passed to any page, so
    // Initialize has to find it by itself.
    auto* pageList = pages->AddComponent<UIScrollView>();
    auto* three = command_->GetBannerList(1);
    ASSERT_EQ(three->get_Count(), 3);
    auto* one = managed::New<ShopGachaListView::BannerList>();
    one->Add(three->get_Item(0));
    const struct { bool inside, single; } cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const auto& c : cases) {
        const bool inside = c.inside, single = c.single;
        SCOPED_TRACE(std::string(single ? "one banner" : "three banners") + (inside ? ", view inside the frame" : ""));
        GameObject* root = Child(Child(pages, "Table"), "GachaListItem");
        auto* page = root->AddComponent<ShopGachaListView>();
        GameObject* frame = Child(root, "Banners");
        // Without the extra level the frame itself carries the scroll view. With it, the view sits
        // one object deeper while the drag component stays on the frame, so looking only at the
        // frame would miss it.
        GameObject* carousel = inside ? Child(frame, "View") : frame;
        carousel->AddComponent<UIPanel>();
        auto* own = carousel->AddComponent<UIScrollView>();
        // Its target is left unset here; the last check of the loop shows which view Initialize
        // chose.
        auto* drag = frame->AddComponent<UIDragScrollView>();
        page->gachaBanner = frame;
        page->shopBannerGrid = Part<UIGrid>(carousel, "Grid");
        auto* item = managed::New<Vantor::Model::ShopItemModel>();
        item->set_Id(1);
        item->set_Price(500);
        // Called once the whole tree is in place, since the choice of scroll view depends on what
        // lies above and below the page.
        page->Initialize(nullptr, model_.Get(), single ? one : three, command_.Get(), item, container_.Get(), nullptr,
                         nullptr);
        EXPECT_EQ(page->bannerCount, single ? 1 : 3);
        EXPECT_EQ(drag->scrollView.Get(), single ? pageList : own);
    }
}

TEST_F(GachaPageTest, TheCarouselAdvancesEveryTenSecondsAndCentringOnTheFrontBannerKeepsTheTimer) {
    page_->SetPage(0);
    // Nine frames of one second each stay just short of the ten-second limit.
    Frames(9, 1.0);
    EXPECT_EQ(page_->nowBanner, 0);
    // Centring on the banner already in front at nine seconds must not restart the count. Two more
    // seconds make eleven and the carousel advances; after a restart only two would have passed
    // and banner 0 would still be showing.
    page_->DragBanner(page_->shopBannerGrid->get_transform()->GetChild(0)->get_gameObject());
    Frames(2, 1.0);
    EXPECT_EQ(page_->nowBanner, 1);
    // Centring on another banner turns to it and starts the timer again.
    Frames(5, 1.0);
    // Five seconds have run since the last check. If the timer went on, nine more would make
    // fourteen and turn the page, so banner 2 still being in front proves the restart. Two further
    // seconds reach eleven, and the turn wraps from 2 to 0.
    page_->DragBanner(page_->shopBannerGrid->get_transform()->GetChild(2)->get_gameObject());
    EXPECT_EQ(page_->nowBanner, 2);
    Frames(9, 1.0);
    EXPECT_EQ(page_->nowBanner, 2);
    Frames(2, 1.0);
    EXPECT_EQ(page_->nowBanner, 0);
}

TEST_F(GachaPageTest, ThePageShowsItsOwnModelOfTheFrontBanner) {
    // Banner 1's character is missing: the names keep the banner index.
    GameObject* first = Model("chara3d_id1_0");
    GameObject* third = Model("chara3d_id1_2");
    // "chara3d_id1" is also the beginning of this name, so the id must be compared as a whole: a
    // bare prefix test would show gacha 11's model on gacha 1's page.
    GameObject* other = Model("chara3d_id11_0");
    // The part after the last underscore is not a number. Such an object must be hidden and must
    // not be taken for some banner's model.
    GameObject* bare = Model("chara3d_id1_x");
    page_->SetPage(2);
    EXPECT_FALSE(first->get_activeSelf());
    EXPECT_TRUE(third->get_activeSelf());
    EXPECT_FALSE(other->get_activeSelf());
    EXPECT_FALSE(bare->get_activeSelf());
    EXPECT_EQ(page_->rotation3d.Get(), third);
    // (0, -0.5, 0, 1) normalised: a turn of about -53.13 degrees about the vertical axis.
    const float y = third->get_transform()->get_eulerAngles().y;
    // The angle is 2 * atan(-0.5) = -53.13 degrees, read back in the range 0 to 360 as about
    // 306.87.
    EXPECT_NEAR(y, 360.0f - 53.13f, 0.05f);
    // Banner 1 has no model in the container. The one shown before must still be hidden, so the
    // page ends up with none visible and does not fall back to a neighbour.
    page_->SetPage(1);
    EXPECT_FALSE(third->get_activeSelf());
    EXPECT_FALSE(first->get_activeSelf());
}

// Pins the badge's edges: 0 hides both sprite and label, 9 is the widest count for the narrow 40
// width, 10 is the first to need 48, and 150 is shown as 99 at the same width.
TEST_F(ShopViewTest, TheTicketBadgeSizesItselfByTheCount) {
    GameObject* badge = Child(nullptr, "Badge");
    auto* sprite = badge->AddComponent<UISprite>();
    auto* label = Part<UILabel>(badge, "Count");
    struct Case {
        int count;
        bool shown;
        int width;
        const char* text;
    };
    for (const Case& c :
         {Case{0, false, 0, ""}, Case{9, true, 40, "9"}, Case{10, true, 48, "10"}, Case{150, true, 48, "99"}}) {
        SCOPED_TRACE(c.count);
        // Cleared before each case so that a text left by the previous count cannot satisfy the
        // check.
        label->set_text(S(""));
        ShopView::SetBadge(badge, c.count);
        EXPECT_EQ(sprite->get_enabled(), c.shown);
        EXPECT_EQ(label->get_enabled(), c.shown);
        // A hidden badge is not held to a size or text.
        if (!c.shown) continue;
        EXPECT_EQ(sprite->get_width(), c.width);
        EXPECT_EQ(sprite->get_height(), 40);
        EXPECT_EQ(U(label->get_text()), c.text);
    }
}

TEST_F(ShopViewTest, TheSetUpEndsOnceAfterBothReportsInEitherOrder) {
    // Runs the same steps with the banner report first and then with the model report first,
    // because the two loads can finish in either order.
    for (bool bannerFirst : {true, false}) {
        SCOPED_TRACE(bannerFirst);
        GameObject* root = Child(nullptr, "Shop");
        auto* scene = root->AddComponent<ShopScene>();
        // No view: Initialize only makes the command and the list of keys.
        scene->viewModel = managed::New<ShopViewModel>();
        scene->Initialize();
        const char* keys[] = {"BannerTextureLoaded", "CharacterModelView"};
        scene->LoadEndCallback(S(keys[bannerFirst ? 0 : 1]));
        // One report of the two must not end the set-up, whichever it is.
        EXPECT_EQ(scene->get_Completions(), 0);
        scene->LoadEndCallback(S(keys[bannerFirst ? 1 : 0]));
        EXPECT_EQ(scene->get_Completions(), 1);
        // Every banner reports its texture: a late report runs nothing again.
        scene->LoadEndCallback(S("BannerTextureLoaded"));
        scene->LoadEndCallback(S("CharacterModelView"));
        EXPECT_EQ(scene->get_Completions(), 1);
        // Removes the scene object so the second order starts with a fresh scene and a completion
        // count of its own.
        MorvaEngine::Object::DestroyImmediate(root);
    }
}

}  // namespace
}  // namespace shop_view_tests

namespace shop_view_tests {
namespace {

// The shop view over a served page prefab: pages chosen from the gacha list and built, the areas by state.
class ShopPagesTest : public GachaPageTest {
  protected:
    // Builds on the single-page fixture for its served banner and light prefabs, but gives the
    // view a view model and command of its own. The inherited ones already have a current gacha
    // page, which would blur the checks on which page the view selects.
    void SetUp() override {
        GachaPageTest::SetUp();
        pagePrefab_.Reset(Child(nullptr, "GachaListItem"));
        pagePrefab_->SetActive(false);
        auto* page = pagePrefab_->AddComponent<ShopGachaListView>();
        page->shopBannerGrid = Part<UIGrid>(pagePrefab_.Get(), "Banners");
        page->lights = Part<UIGrid>(pagePrefab_.Get(), "Lights");
        page->gachaItemArrow = Child(pagePrefab_.Get(), "Arrow");
        ServeResource("Default/Prefabs/Menus/Shop/GachaListItem", pagePrefab_.Get());
        GameObject* root = Child(nullptr, "ShopView");
        view_.Reset(root->AddComponent<ShopView>());
        view_->gachaItemGrid = Part<UITable>(root, "Pages");
        view_->charactersContainer = Child(root, "Characters");
        // Creates one named child per area and assigns it through a pointer to member. An area
        // added to the view needs a pair here if a test is to read it.
        for (auto [field, name] :
             {std::pair{&ShopView::gachaItemObj, "GachaArea"}, std::pair{&ShopView::ticketObj, "Tickets"},
              std::pair{&ShopView::shopListObj, "ShopList"},
              std::pair{&ShopView::introductionCharacter, "Introduction"},
              std::pair{&ShopView::ticketIcon, "TicketIcon"}, std::pair{&ShopView::gachaIcon, "GachaIcon"}})
            (view_.Get()->*field) = Child(root, name);
        view_->shopListButton = Part<UISprite>(root, "ShopListButton");
        shopModel_.Reset(managed::New<ShopViewModel>());
        shopCommand_.Reset(managed::New<ShopCommand>(shopModel_.Get()));
    }
    void TearDown() override {
        MorvaEngine::Object::DestroyImmediate(pagePrefab_.Get());
        GachaPageTest::TearDown();
    }
    // The ids of the built pages in page order, so a comparison checks both which gachas got a
    // page and how they are sorted.
    std::vector<int> PageIds() {
        std::vector<int> ids;
        for (int32_t i = 0; i < view_->get_Pages()->get_Count(); ++i)
            ids.push_back(view_->get_Pages()->get_Item(i)->id);
        return ids;
    }
    // Separate from SetUp so that a test can write other master data first and have the pages
    // built from it. The delegate records every load report in the order it arrives, and it
    // captures the fixture, so the view must not report after the fixture is gone.
    void Open() {
        reports_.clear();
        view_->Initialize(
            shopModel_.Get(), shopCommand_.Get(),
            managed::NewDelegate<ShopView::KeyAction>([this](System::String* key) { reports_.push_back(U(key)); }));
    }

    managed::Handle<GameObject> pagePrefab_;
    managed::Handle<ShopView> view_;
    managed::Handle<ShopViewModel> shopModel_;
    managed::Handle<ShopCommand> shopCommand_;
    std::vector<std::string> reports_;
};

TEST_F(ShopPagesTest, TheLimitedPageComesFirstAndIsCurrent) {
    Open();
    // Gacha 1 stands first in the master data, yet the limited gacha 4 leads.
    ASSERT_EQ(PageIds(), (std::vector<int>{4, 1}));
    EXPECT_EQ(shopModel_->get_CurrentGachaItem()->get_Value(), view_->get_Pages()->get_Item(0));
    EXPECT_EQ(shopCommand_->GetInitItem(), view_->get_Pages()->get_Item(0));
    // The limited page hides its arrow; the normal one shows it.
    EXPECT_FALSE(view_->get_Pages()->get_Item(0)->gachaItemArrow->get_activeSelf());
    EXPECT_TRUE(view_->get_Pages()->get_Item(1)->gachaItemArrow->get_activeSelf());
    // The limited gacha has no banner row with a character; the normal one's three bring two characters' bundles,
    // which the test world cannot load: the models' report still comes.
    Pump([&] { return !reports_.empty(); });
    EXPECT_EQ(reports_, (std::vector<std::string>{"CharacterModelView"}));
}

TEST_F(ShopPagesTest, ALoneNormalPageIsCurrentWithoutItsArrow) {
    // Replaces the fixture's master data before the view is opened. Gacha 2 is of the same normal
    // type but gets no page of its own, and the empty layout table leaves gacha 1 without banners.
    WriteMaster(shoptest::ShopMaster(
        kTexts, {{"m_gacha", {Gacha(1, "GACHA_NORMAL", "normal", 500), Gacha(2, "GACHA_NORMAL", "normal", 5000, "10")}},
                 {"m_gacha_layout", {}},
                 {"m_character", {Character(11, 5)}}}));
    Open();
    ASSERT_EQ(PageIds(), (std::vector<int>{1}));
    EXPECT_EQ(shopModel_->get_CurrentGachaItem()->get_Value(), view_->get_Pages()->get_Item(0));
    // In the previous test a normal page behind a limited one shows its arrow; here there is no
    // other page to go to.
    EXPECT_FALSE(view_->get_Pages()->get_Item(0)->gachaItemArrow->get_activeSelf());
    // No banner anywhere: the models' report comes at once, nothing waits for a texture.
    EXPECT_EQ(reports_, (std::vector<std::string>{"CharacterModelView"}));
    EXPECT_EQ(view_->CountBanners(), 0);
}

TEST_F(ShopPagesTest, TheAreasFollowTheState) {
    Open();
    struct Case {
        ShopSceneState state;
        bool gacha, ticket, list, introduction;
        const char* listButton;
    };
    // Each case changes the state from the one before, and the last returns to the gacha area, so
    // areas are seen being switched off as well as on. The characters container goes with the
    // gacha area, and the introduction character is its exact opposite.
    for (const Case& c : {Case{ShopSceneState::Ticket, false, true, false, true, "bt_toggle1_off"},
                          Case{ShopSceneState::ShopList, false, false, true, true, "bt_toggle1_on"},
                          Case{ShopSceneState::Gacha, true, false, false, false, "bt_toggle1_off"}}) {
        SCOPED_TRACE(int(c.state));
        shopCommand_->ChangeShopState(c.state);
        EXPECT_EQ(view_->gachaItemObj->get_activeSelf(), c.gacha);
        EXPECT_EQ(view_->charactersContainer->get_activeSelf(), c.gacha);
        EXPECT_EQ(view_->ticketObj->get_activeSelf(), c.ticket);
        EXPECT_EQ(view_->shopListObj->get_activeSelf(), c.list);
        EXPECT_EQ(view_->introductionCharacter->get_activeSelf(), c.introduction);
        EXPECT_EQ(U(view_->shopListButton->get_spriteName()), c.listButton);
        EXPECT_EQ(view_->get_IsGachaTop(), c.gacha);
    }
    // The ticket tab is kept in the shop's bag, so the next visit opens on it.
    view_->OnTicketView();
    // The default passed here is the opposite of the expected state, so an entry that was never
    // written fails. The check after the return to the gacha view swaps the two for the same
    // reason.
    EXPECT_EQ(SceneManager::get_Instance()
                  ->GetParameter(Scenes::Shop)
                  ->Get<ShopSceneState>("ShopState", ShopSceneState::Gacha),
              ShopSceneState::Ticket);
    view_->OnGachaView();
    EXPECT_EQ(SceneManager::get_Instance()
                  ->GetParameter(Scenes::Shop)
                  ->Get<ShopSceneState>("ShopState", ShopSceneState::Ticket),
              ShopSceneState::Gacha);
}

}  // namespace
}  // namespace shop_view_tests
