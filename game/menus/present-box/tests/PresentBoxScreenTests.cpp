// The present-box screen over objects made in code and the loopback game server: the set-up (tab texts, the
// first tab holding presents shown, the set-up ending), 50 cells to a page with the pager and arrows, page
// steps past either end undone, badges by digit class, receive-all sending the page on screen, received
// presents leaving their page (back to page 1, the empty state with its rocking picture), each tab keeping its
// page, a tab cleared by a reload leaving the page of the tab on screen alone, and a receive's rebuild: rows of
// the same picture keep their thumbnails, the list stands at its start, rows rebuilt together read as rows
// built alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "game/api/tests/ApiTestWorld.h"
#include "game/common/ScenePrefabs.h"
#include "game/masterdata/store/Sqlite.h"
#include "game/menus/present-box/PresentBoxCommand.h"
#include "game/menus/present-box/PresentBoxScreen.h"
#include "game/menus/present-box/PresentCell.h"
#include "game/menus/receive-confirm/tests/RewardsTestWorld.h"
#include "game/model/PresentModels.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/tween/TweenKit.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIScrollView.h"

namespace present_box_screen_tests {
namespace {
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using rewardstest::Child;
using rewardstest::Part;
using namespace Vantor::Menus::PresentBox;

const rewardstest::Texts kTexts = {
    {"common_present", "Presents"},
    {"present_soulticket_tab", "Tickets"},
    {"common_friendpoint_full", "Points"},
    {"common_presentbox", "Present box"},
    {"ui_close", "Close"},
    {"ui_present_not_receive_title", "Not received"},
    {"ui_present_not_receive_description", "Nothing to receive"},
    {"present_description_message", "{item} {amount}{figures}"},
    {"common_unit_item", " pcs"},
    {"common_unit_coin", "Coins"},
    {"chara_seven", "Seven"},
    {"chara_eight", "Eight"},
    {"item_one", "Orb"},
    {"item_two", "Gem"},
};

std::string PresentJson(int id, const char* type = "coin", int contentId = 0,
                        const char* expiration = "2015-07-30 10:00:00") {
    return "{\"id\":" + std::to_string(id) + R"(,"player_id":1,"description":"d","description_params":{},)" +
           R"("content_type":")" + type + R"(","content_id":)" + std::to_string(contentId) +
           R"(,"amount":1,"created":"2015-06-30 10:00:00","expiration":")" + expiration + "\"}";
}
// Ids first, first + 1, ... for each tab's count.
std::string Box(int other, int ap, int friendPoint) {
    std::string out = R"({"presents":{)";
    int id = 1;
    bool firstGroup = true;
    for (auto [key, count] : {std::pair{"other", other}, std::pair{"ap", ap}, std::pair{"friend_point", friendPoint}}) {
        if (count == 0) continue;
        out += std::string(firstGroup ? "" : ",") + "\"" + key + "\":[";
        firstGroup = false;
        for (int i = 0; i < count; ++i) out += (i ? "," : "") + PresentJson(id++);
        out += "]";
    }
    return out + "}}";
}

class PresentBoxScreenTest : public usertest::UserWorldTestOf<apitest::ApiWorldTest> {
  protected:
    void SetUp() override {
        UserWorldTestOf::SetUp();
        WriteMaster(rewardstest::RewardsMaster(kTexts));
        cellPrefab_.Reset(Child(nullptr, "PresentListCell"));
        cellPrefab_->SetActive(false);
        auto* cell = cellPrefab_->AddComponent<CellController>();
        cell->title = Part<UILabel>(cellPrefab_.Get(), "Title");
        cell->description = Part<UILabel>(cellPrefab_.Get(), "Description");
        cell->expiration = Part<UILabel>(cellPrefab_.Get(), "Expiration");
        cell->thumbnail = Part<Vantor::Common::CommonThumbnailHolder>(cellPrefab_.Get(), "Thumbnail");
        Vantor::Common::SetScenePrefabForTests(S(ContainerController::PresentPrefabPath), cellPrefab_.Get());
        ServeResource("Default/Prefabs/Common/CommonThumbnail", rewardstest::ThumbnailPrefab());
    }
    void TearDown() override {
        Vantor::Common::SetScenePrefabForTests(nullptr, nullptr);
        MorvaEngine::Object::DestroyImmediate(root_.Get());
        MorvaEngine::Object::DestroyImmediate(cellPrefab_.Get());
        // The cells live outside the screen's objects until their page is shown.
        auto* all = MorvaEngine::Object::FindObjectsOfType<CellController>();
        for (int32_t i = 0; i < all->Length(); ++i)
            MorvaEngine::Object::DestroyImmediate(all->Get()[i]->get_gameObject(), false);
        UserWorldTestOf::TearDown();
    }

    // The screen as its prefab lays it out, set up over the given box.
    void Open(const std::string& box) {
        if (!box.empty()) Server().Answer("present/get_list", gameapitest::SignedBody(box));
        root_.Reset(Child(nullptr, "PresentBox"));
        root_->SetActive(false);
        GameObject* manager = Child(root_.Get(), "UIManager");
        ui_.Reset(manager->AddComponent<UIManager>());
        ui_->Title = Part<UILabel>(manager, "Title");
        ui_->CurrentPageLabel = Part<UILabel>(manager, "CurrentPage");
        ui_->PageSizeLabel = Part<UILabel>(manager, "PageSize");
        GameObject* bar = Child(root_.Get(), "TabBar");
        tabBar_.Reset(bar->AddComponent<PresentBoxTabController>());
        tabBar_->tabs = managed::New<PresentBoxTabController::TabList>();
        ui_->TabListController = tabBar_.Get();
        auto* scrolls = managed::Array<UIScrollView*>::New(3);
        auto* containers = managed::Array<GameObject*>::New(3);
        for (int i = 0; i < 3; ++i) {
            GameObject* tab = Child(bar, "Tab");
            auto* button = tab->AddComponent<PresentBoxTabBtn>();
            button->Sprite = tab->AddComponent<UISprite>();
            button->Title = Part<UILabel>(tab, "Label");
            button->newIcon = Part<UISprite>(tab, "Badge");
            button->newIconLong = Part<UISprite>(tab, "BadgeLong");
            button->badgeText = Part<UILabel>(tab, "BadgeText");
            GameObject* object = Child(root_.Get(), ("Container_" + std::to_string(i)).c_str());
            auto* container = object->AddComponent<ContainerController>();
            GameObject* scroll = Child(object, "Scroll");
            // The list scrolls the clipping panel it sits on, as the screen's layout has it.
            auto* panel = scroll->AddComponent<UIPanel>();
            panel->set_clipping(UIDrawCallClipping::SoftClip);
            panel->set_baseClipRegion(MorvaEngine::Vector4{0.0f, 0.0f, 800.0f, 400.0f});
            panel->set_clipSoftness(MorvaEngine::Vector2{4.0f, 4.0f});
            container->scrollView = scroll->AddComponent<UIScrollView>();
            container->grid = Part<UIGrid>(scroll, "Grid");
            container->grid->arrangement = UIGrid::Arrangement::Vertical;
            container->grid->cellWidth = 780.0f;
            container->grid->cellHeight = 110.0f;
            container->pager = Child(object, "Pager");
            container->LeftArrowBtn = Child(container->pager.Get(), "Left");
            container->RightArrowBtn = Child(container->pager.Get(), "Right");
            container->NoneItem = Child(object, "NoneItem");
            container->texture = Part<UITexture>(container->NoneItem.Get(), "Picture");
            container->shadowTexture = Part<UITexture>(container->NoneItem.Get(), "Shadow");
            button->Container = container;
            button->noItemTexture = container->texture->get_gameObject();
            tabBar_->tabs->Add(button);
            scrolls->Get()[i] = container->scrollView.Get();
            containers->Get()[i] = object;
            containers_.emplace_back(container);
            buttons_.emplace_back(button);
        }
        GameObject* viewObject = Child(root_.Get(), "View");
        auto* view = viewObject->AddComponent<PresentBoxView>();
        scene_.Reset(Child(root_.Get(), "Scene")->AddComponent<PresentBoxScene>());
        scene_->presentBoxView = view;
        scene_->scrollViewList = scrolls;
        scene_->containerList = containers;
        root_->SetActive(true);
        Pump([&] { return scene_->get_IsCompleted(); });
    }
    PresentBoxCommand* Command() { return scene_->command.Get(); }
    TabViewModel* Tab(const char* key) { return Command()->tabViewModels->get_Item(S(key)); }
    int Page(const char* key) { return Tab(key)->get_CurrentPage()->get_Value(); }
    std::vector<int64_t> OnGrid(int tab) {
        std::vector<int64_t> ids;
        auto* presents = containers_[tab]->GetPresentsOnGrid();
        for (int32_t i = 0; i < presents->get_Count(); ++i) ids.push_back(presents->get_Item(i)->get_Id());
        return ids;
    }
    static bool Shown(GameObject* object) { return object->get_activeSelf(); }
    static bool Shown(MorvaEngine::Component* part) { return part->get_gameObject()->get_activeSelf(); }
    // The badge as shown: "" none, "short 9" or "wide 51".
    std::string Badge(int tab) {
        PresentBoxTabBtn* b = buttons_[tab].Get();
        if (!Shown(b->newIcon.Get()) && !Shown(b->newIconLong.Get())) return Shown(b->badgeText.Get()) ? "text" : "";
        return std::string(Shown(b->newIcon.Get()) ? "short " : "wide ") + U(b->badgeText->get_text());
    }
    void Received(std::vector<int> ids) {
        auto* response = managed::New<Vantor::Model::PresentReceiveBulkResponse>();
        response->ReceivedIds = managed::New<Vantor::Model::PresentReceiveBulkResponse::IdList>();
        for (int id : ids) response->ReceivedIds->Add(id);
        Command()->resp = response;
        Command()->OnCompleteConfirmPopup(nullptr);
    }

    managed::Handle<GameObject> cellPrefab_, root_;
    managed::Handle<UIManager> ui_;
    managed::Handle<PresentBoxTabController> tabBar_;
    managed::Handle<PresentBoxScene> scene_;
    std::vector<managed::Handle<ContainerController>> containers_;
    std::vector<managed::Handle<PresentBoxTabBtn>> buttons_;
};

TEST_F(PresentBoxScreenTest, TheSetUpShowsTheFirstPageOfTheFirstTabHoldingPresents) {
    Open(Box(51, 9, 10));
    EXPECT_EQ(U(ui_->Title->get_text()), "Present box");
    EXPECT_EQ(U(buttons_[0]->Title->get_text()), "Presents");
    EXPECT_EQ(U(buttons_[1]->Title->get_text()), "Tickets");
    EXPECT_EQ(U(buttons_[2]->Title->get_text()), "Points");
    EXPECT_EQ(U(buttons_[0]->Sprite->get_spriteName()), "tab_on");
    EXPECT_EQ(U(buttons_[1]->Sprite->get_spriteName()), "tab_off");
    EXPECT_TRUE(Shown(containers_[0]->get_gameObject()));
    EXPECT_FALSE(Shown(containers_[1]->get_gameObject()));
    EXPECT_EQ(OnGrid(0).size(), 50u);
    EXPECT_EQ(OnGrid(0).front(), 1);
    EXPECT_TRUE(Shown(containers_[0]->pager.Get()));
    EXPECT_TRUE(Shown(containers_[0]->RightArrowBtn.Get()));
    EXPECT_FALSE(Shown(containers_[0]->LeftArrowBtn.Get()));
    EXPECT_EQ(U(ui_->CurrentPageLabel->get_text()), "1");
    EXPECT_EQ(U(ui_->PageSizeLabel->get_text()), "2");
    // A tab has cells for its page's rows only: none for the presents off the page.
    EXPECT_EQ(containers_[0]->cells->get_Count(), 50);
    EXPECT_EQ(containers_[1]->cells->get_Count(), 9);
    EXPECT_EQ(containers_[2]->cells->get_Count(), 10);
    EXPECT_EQ(Badge(0), "wide 51");
    EXPECT_EQ(Badge(1), "short 9");
    EXPECT_EQ(Badge(2), "wide 10");
}

TEST_F(PresentBoxScreenTest, AFailedFirstListStillEndsTheSetUp) {
    // An expired present is left to the screen by the central error handling.
    Server().Fail("present/get_list", 2109, "error_present_expired");
    Open("");
    EXPECT_TRUE(scene_->get_IsCompleted());
    EXPECT_TRUE(Command()->presentBoxVM->get_CompletedGetList()->get_Value());
    EXPECT_EQ(Command()->presentBoxVM->get_CurrentTabName()->get_Value(), nullptr);
}

TEST_F(PresentBoxScreenTest, FiftyPresentsAreOnePageWithoutPager) {
    Open(Box(50, 0, 0));
    EXPECT_EQ(OnGrid(0).size(), 50u);
    EXPECT_FALSE(Shown(containers_[0]->pager.Get()));
    EXPECT_EQ(Badge(1), "");
    EXPECT_TRUE(Shown(containers_[1]->NoneItem.Get()));
}

TEST_F(PresentBoxScreenTest, PageStepsPastEitherEndAreUndone) {
    Open(Box(51, 0, 0));
    scene_->presentBoxView->OnClickLeftAllow();
    EXPECT_EQ(Page("other"), 1);
    scene_->presentBoxView->OnClickRightAllow();
    EXPECT_EQ(Page("other"), 2);
    EXPECT_EQ(OnGrid(0), std::vector<int64_t>{51});
    EXPECT_FALSE(Shown(containers_[0]->RightArrowBtn.Get()));
    EXPECT_TRUE(Shown(containers_[0]->LeftArrowBtn.Get()));
    EXPECT_EQ(U(ui_->CurrentPageLabel->get_text()), "2");
    scene_->presentBoxView->OnClickRightAllow();
    EXPECT_EQ(Page("other"), 2);
    EXPECT_EQ(OnGrid(0), std::vector<int64_t>{51});
}

TEST_F(PresentBoxScreenTest, ReceiveAllSendsExactlyThePageOnScreen) {
    Open(Box(120, 0, 0));
    scene_->presentBoxView->OnClickRightAllow();
    Server().Fail("present/receive_bulk", 2109, "error_present_expired");
    scene_->presentBoxView->OnClickReceiveBulk();
    Pump([&] { return Server().RequestCount("present/receive_bulk") == 1; });
    std::string expected;
    for (int id = 51; id <= 100; ++id) expected += (id > 51 ? "," : "") + std::to_string(id);
    EXPECT_EQ(Server().Requests().back().Field("present_ids"), expected);
    Pump([&] { return Popup().shown; });
}

TEST_F(PresentBoxScreenTest, ReceiveAllOnAnEmptyPageSaysSo) {
    Open(Box(0, 0, 0));
    scene_->presentBoxView->OnClickReceiveBulk();
    Pump([&] { return Popup().shown; });
    EXPECT_EQ(Popup().title, "Not received");
    EXPECT_EQ(Popup().message, "Nothing to receive");
    EXPECT_EQ(Server().RequestCount("present/receive_bulk"), 0u);
}

TEST_F(PresentBoxScreenTest, ReceivedPresentsLeaveTheirPageDownToTheEmptyState) {
    Open(Box(51, 0, 0));
    scene_->presentBoxView->OnClickRightAllow();
    Received({51});
    EXPECT_EQ(Page("other"), 1);
    EXPECT_EQ(OnGrid(0).size(), 50u);
    EXPECT_FALSE(Shown(containers_[0]->pager.Get()));
    EXPECT_EQ(containers_[0]->cells->get_Count(), 50);

    std::vector<int> all;
    for (int id = 1; id <= 50; ++id) all.push_back(id);
    Received(all);
    EXPECT_TRUE(OnGrid(0).empty());
    EXPECT_TRUE(Shown(containers_[0]->NoneItem.Get()));
    EXPECT_EQ(Badge(0), "");
    GameObject* picture = containers_[0]->texture->get_gameObject();
    EXPECT_EQ(TweenKit::Tween::Count(picture), 1);
    EXPECT_NEAR(picture->get_transform()->get_localEulerAngles().z, 340.0f, 0.01f);
    // Another empty-state update leaves the one rocking as it is; switching back to the tab resets it.
    containers_[0]->UpdatePageInfo();
    EXPECT_EQ(TweenKit::Tween::Count(picture), 1);
    Frames(40, 1.0 / 60.0);
    buttons_[0]->ResetCharacterTexture();
    EXPECT_NEAR(picture->get_transform()->get_localEulerAngles().z, 0.0f, 0.01f);
}

TEST_F(PresentBoxScreenTest, PresentsReceivedAnywhereInTheTabLeaveTheOthersInOrder) {
    Open(Box(120, 0, 0));
    Frames(2);
    std::vector<managed::Handle<CellController>> rows;
    for (int32_t i = 0; i < containers_[0]->cells->get_Count(); ++i)
        rows.emplace_back(containers_[0]->cells->get_Item(i));
    Received({2, 60, 61, 119});
    std::vector<int64_t> expected;
    for (int64_t id = 1; id <= 120; ++id)
        if (id != 2 && id != 60 && id != 61 && id != 119) expected.push_back(id);
    EXPECT_EQ(Badge(0), "wide 116");
    // Each page, turned to and back, shows its part of the list in order, and each row's texts its own present's.
    const auto page = [&](int p) {
        const auto from = expected.begin() + (p - 1) * 50;
        return std::vector<int64_t>(from, std::min(from + 50, expected.end()));
    };
    for (int p : {1, 2, 3, 2, 1}) {
        Tab("other")->get_CurrentPage()->set_Value(p);
        Frames(2);
        EXPECT_EQ(OnGrid(0), page(p)) << "page " << p;
        for (int32_t i = 0; i < int32_t(OnGrid(0).size()); ++i) {
            CellController* cell = containers_[0]->cells->get_Item(i);
            EXPECT_EQ(cell->get_Present()->get_Id(), page(p)[i]);
            EXPECT_EQ(U(cell->title->get_text()), "1Coins") << "page " << p << " row " << i;
        }
    }
    // The rows are the same cells throughout: receiving and turning pages makes and destroys none.
    EXPECT_EQ(containers_[0]->cells->get_Count(), 50);
    for (int32_t i = 0; i < 50; ++i) {
        EXPECT_TRUE(managed::IsAlive(rows[i].Get()));
        EXPECT_EQ(containers_[0]->cells->get_Item(i), rows[i].Get());
    }
}

TEST_F(PresentBoxScreenTest, ARowHandedAnotherPresentShowsNothingOfTheOneBefore) {
    // Row 1 of page 1 is a character about to expire (its line red, its thumbnail with the element mark), row 1
    // of page 2 an item with months left.
    std::string box = R"({"presents":{"other":[)" + PresentJson(1, "character", 7, "2015-07-02 00:00:00");
    for (int id = 2; id <= 50; ++id) box += "," + PresentJson(id);
    box += "," + PresentJson(51, "item", 1, "2999-01-01 00:00:00") + "]}}";
    Open(box);
    Frames(2);
    CellController* row = containers_[0]->cells->get_Item(0);
    UILabel* restLine = cellPrefab_->GetComponent<CellController>()->expiration.Get();
    const auto lineIsRed = [&] { return row->expiration->get_color() == MorvaEngine::Color::get_red(); };
    managed::Handle<Vantor::Common::CommonThumbnailView> before(row->thumbnail->get_Thumbnail());
    ASSERT_TRUE(before);
    EXPECT_EQ(U(row->title->get_text()), "Seven ");
    EXPECT_TRUE(lineIsRed());
    EXPECT_TRUE(before->characterElement->get_enabled());

    scene_->presentBoxView->OnClickRightAllow();
    Frames(2);
    ASSERT_EQ(OnGrid(0), std::vector<int64_t>{51});
    EXPECT_EQ(containers_[0]->cells->get_Item(0), row);
    EXPECT_EQ(U(row->title->get_text()), "Orb 1 pcs");
    EXPECT_FALSE(lineIsRed());
    EXPECT_EQ(row->expiration->get_color(), restLine->get_color());
    EXPECT_EQ(row->expiration->get_effectStyle(), restLine->get_effectStyle());
    // The same thumbnail, showing the item: no mark of the character's, its frame the item's.
    ASSERT_EQ(row->thumbnail->get_Thumbnail(), before.Get());
    EXPECT_FALSE(before->characterElement->get_enabled());
    EXPECT_EQ(U(before->frame->get_spriteName()), "thum_frame_item_s");
    EXPECT_EQ(row->thumbnail->get_transform()->get_childCount(), 1);

    scene_->presentBoxView->OnClickLeftAllow();
    Frames(2);
    EXPECT_EQ(OnGrid(0).front(), 1);
    EXPECT_EQ(U(row->title->get_text()), "Seven ");
    EXPECT_TRUE(lineIsRed());
    EXPECT_TRUE(row->thumbnail->get_Thumbnail()->characterElement->get_enabled());
    TakeLoggerLines();
}

TEST_F(PresentBoxScreenTest, AReceiveOfAlikePresentsKeepsTheRowsPicturesAndShowsEachRowsOwnTitle) {
    // 120 coins of amounts 1 to 120: every row's picture is the same coin, every title its own.
    std::string box = R"({"presents":{"other":[)";
    for (int id = 1; id <= 120; ++id) {
        std::string present = PresentJson(id);
        present.replace(present.find("\"amount\":1"), 10, "\"amount\":" + std::to_string(id));
        box += (id > 1 ? "," : "") + present;
    }
    Open(box + "]}}");
    Frames(2);
    std::vector<managed::Handle<Vantor::Common::CommonThumbnailView>> views;
    for (int32_t i = 0; i < 50; ++i) views.emplace_back(containers_[0]->cells->get_Item(i)->thumbnail->get_Thumbnail());
    std::vector<int> page;
    for (int id = 1; id <= 50; ++id) page.push_back(id);
    // A row handed a present of the same picture asks nothing for it (a thumbnail rebuilt reads two picture
    // records: 100 for the page).
    const int64_t before = ::Sqlite::OpenedConnectionTotal();
    Received(page);
    EXPECT_EQ(::Sqlite::OpenedConnectionTotal() - before, 0);
    ASSERT_EQ(OnGrid(0).size(), 50u);
    for (int32_t i = 0; i < 50; ++i) {
        CellController* cell = containers_[0]->cells->get_Item(i);
        EXPECT_EQ(cell->get_Present()->get_Id(), 51 + i);
        EXPECT_EQ(U(cell->title->get_text()), std::to_string(51 + i) + "Coins") << "row " << i;
        EXPECT_EQ(cell->thumbnail->get_Thumbnail(), views[i].Get());
        EXPECT_EQ(views[i]->get_Things(), static_cast<Vantor::Model::IObtainableThings*>(cell->get_Present()));
    }
    TakeLoggerLines();
}

TEST_F(PresentBoxScreenTest, AfterAReceiveTheListStandsAtItsStartWhereverThePlayerHadMovedIt) {
    Open(Box(160, 0, 0));
    Frames(2);
    UIScrollView* view = containers_[0]->scrollView.Get();
    ASSERT_NE(view->get_panel(), nullptr);
    const auto place = [&] {
        const MorvaEngine::Vector3 at = view->get_transform()->get_localPosition();
        const MorvaEngine::Vector2 offset = view->get_panel()->get_clipOffset();
        return std::vector<float>{at.x, at.y, at.z, offset.x, offset.y};
    };
    // The list moves up and down, as the screen's layout has it (a scroll view's waking takes its movement
    // from its old-style scale, which the layout zeroes).
    view->movement = UIScrollView::Movement::Vertical;
    Received({});
    view->ResetPosition();
    const std::vector<float> start = place();
    struct Case {
        const char* name;
        float moved;  // how far the player moved the list before the receive
        std::vector<int> ids;
    };
    const Case cases[] = {
        {"left where it was", 0.0f, {1, 2, 3}},
        {"moved down the page", 180.0f, {4, 5}},
        {"moved, the next rows alike", 60.0f, {6}},
        {"moved, down to one page", 240.0f, {}},
    };
    int next = 7;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> ids = c.ids;
        if (ids.empty())  // down to one page of 50
            while (next <= 110) ids.push_back(next++);
        if (c.moved != 0.0f) view->MoveRelative(MorvaEngine::Vector3{0.0f, c.moved, 0.0f});
        EXPECT_EQ(place() != start, c.moved != 0.0f);
        Received(ids);
        EXPECT_EQ(place(), start);
    }
    EXPECT_EQ(OnGrid(0).size(), 50u);
}

TEST_F(PresentBoxScreenTest, RowsRebuiltTogetherShowTheTextsOfRowsBuiltAlone) {
    // Mixed contents, and times left of one to three days, hours and minutes, some shared between rows.
    const char* const expirations[] = {"2015-07-02 10:00:00", "2015-07-03 10:00:00", "2015-07-01 12:00:00",
                                       "2015-07-02 10:00:00", "2999-01-01 00:00:00", "2015-07-01 10:30:00"};
    const char* const types[] = {"coin", "character", "item", "coin", "character", "item", "coin"};
    const int ids[] = {0, 7, 1, 0, 8, 2, 0};
    std::string box = R"({"presents":{"other":[)";
    for (int id = 1; id <= 60; ++id)
        box += (id > 1 ? "," : "") + PresentJson(id, types[(id - 1) % std::size(types)], ids[(id - 1) % std::size(ids)],
                                                 expirations[(id - 1) % std::size(expirations)]);
    Open(box + "]}}");
    Frames(2);
    // Page 1's rows as each built itself at its start; then as they are built again together.
    const auto texts = [&] {
        std::vector<std::string> out;
        for (int32_t i = 0; i < int32_t(OnGrid(0).size()); ++i) {
            CellController* cell = containers_[0]->cells->get_Item(i);
            const bool red = cell->expiration->get_color() == MorvaEngine::Color::get_red();
            out.push_back(U(cell->title->get_text()) + "|" + U(cell->description->get_text()) + "|" +
                          U(cell->expiration->get_text()) + (red ? "|red" : ""));
        }
        return out;
    };
    const std::vector<std::string> alone = texts();
    ASSERT_EQ(alone.size(), 50u);
    EXPECT_NE(alone[0], alone[1]);
    scene_->presentBoxView->OnClickRightAllow();
    Frames(2);
    scene_->presentBoxView->OnClickLeftAllow();
    Frames(2);
    EXPECT_EQ(texts(), alone);
    TakeLoggerLines();
}

TEST_F(PresentBoxScreenTest, ThePageNumbersShowWithMoreThanOnePageAndAreTheTabOnScreens) {
    const auto numbers = [&] {
        if (!Shown(ui_->CurrentPageLabel.Get()) && !Shown(ui_->PageSizeLabel.Get())) return std::string("hidden");
        return U(ui_->CurrentPageLabel->get_text()) + " / " + U(ui_->PageSizeLabel->get_text());
    };
    Open(Box(51, 0, 0));
    EXPECT_EQ(numbers(), "1 / 2");
    Received({51});
    EXPECT_EQ(numbers(), "hidden");
    // A reload filling the tab off screen with three pages leaves the numbers to the tab on screen.
    Server().Answer("present/get_list", gameapitest::SignedBody(Box(51, 120, 0)));
    bool reloaded = false;
    Command()->ReloadGetList(managed::NewDelegate<System::Action>([&reloaded] { reloaded = true; }));
    Pump([&] { return reloaded; });
    EXPECT_EQ(numbers(), "1 / 2");
    tabBar_->OnReleaseTab(buttons_[1]->get_gameObject());
    EXPECT_EQ(numbers(), "1 / 3");
    scene_->presentBoxView->OnClickRightAllow();
    EXPECT_EQ(numbers(), "2 / 3");
    tabBar_->OnReleaseTab(buttons_[0]->get_gameObject());
    EXPECT_EQ(numbers(), "1 / 2");
}

TEST_F(PresentBoxScreenTest, EachTabKeepsItsPageAndAReloadClearingAnotherTabLeavesItAlone) {
    Open(Box(60, 60, 0));
    scene_->presentBoxView->OnClickRightAllow();
    tabBar_->OnReleaseTab(buttons_[1]->get_gameObject());
    EXPECT_EQ(U(Command()->presentBoxVM->get_CurrentTabName()->get_Value()), "ap");
    EXPECT_TRUE(Shown(containers_[1]->get_gameObject()));
    EXPECT_FALSE(Shown(containers_[0]->get_gameObject()));
    EXPECT_EQ(Page("ap"), 1);
    scene_->presentBoxView->OnClickRightAllow();
    tabBar_->OnReleaseTab(buttons_[0]->get_gameObject());
    EXPECT_EQ(Page("other"), 2);
    EXPECT_EQ(Page("ap"), 2);
    EXPECT_EQ(OnGrid(0).size(), 10u);

    // The reload leaves "ap" out: its tab empties and steps back its own page, not the one on screen.
    Server().Answer("present/get_list", gameapitest::SignedBody(Box(60, 0, 0)));
    bool reloaded = false;
    Command()->ReloadGetList(managed::NewDelegate<System::Action>([&reloaded] { reloaded = true; }));
    Pump([&] { return reloaded; });
    EXPECT_EQ(Page("other"), 2);
    EXPECT_EQ(Page("ap"), 1);
    EXPECT_TRUE(OnGrid(1).empty());
    EXPECT_TRUE(Shown(containers_[1]->NoneItem.Get()));
}

TEST_F(PresentBoxScreenTest, ATabsCellsNameTheirContentsFromOneReadOfTheMasterRows) {
    // Characters, items (one of each without its row) and coins, two pages of them.
    struct Content {
        const char* type;
        int id;
        const char* title;
    };
    const Content contents[] = {{"character", 7, "Seven "}, {"item", 1, "Orb 1 pcs"}, {"coin", 0, "1Coins"},
                                {"character", 8, "Eight "}, {"item", 2, "Gem 1 pcs"}, {"character", 99, " "},
                                {"item", 99, " 1 pcs"}};
    std::string box = R"({"presents":{"other":[)";
    for (int id = 1; id <= 60; ++id) {
        const Content& c = contents[(id - 1) % std::size(contents)];
        box += (id > 1 ? "," : "") + PresentJson(id, c.type, c.id);
    }
    Open(box + "]}}");
    Frames(2);
    const auto titles = [&](int from) {
        for (int id = from; id < from + int(OnGrid(0).size()); ++id) {
            const Content& c = contents[(id - 1) % std::size(contents)];
            CellController* cell = containers_[0]->cells->get_Item(id - from);
            EXPECT_EQ(U(cell->title->get_text()), c.title) << "present " << id;
        }
    };
    titles(1);
    // The second page's cells show their contents without another read of a character's or an item's row.
    const int64_t before = ::Sqlite::OpenedConnectionTotal();
    scene_->presentBoxView->OnClickRightAllow();
    Frames(2);
    ASSERT_EQ(OnGrid(0).size(), 10u);
    titles(51);
    // What the page asks of the database is its pictures' records, which this master lacks: a background's and a
    // thumbnail's a cell (reading a cell's rows itself took another five queries a character and two an item).
    EXPECT_EQ(::Sqlite::OpenedConnectionTotal() - before, 2 * 10);
    TakeLoggerLines();
}

}  // namespace
}  // namespace present_box_screen_tests
