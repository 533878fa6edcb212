// The mission screen's view and rows over objects made in code (the reward button's collider is a native
// component these objects cannot carry, so its switching is left to the main job): row states (received, receivable
// with the time left only for period rewards, in progress), the progress text's yellow target and the amount's
// separators, badges hidden, narrow and wide, a list change redrawing its grid with the empty-tab object
// (never on the free tab), the tab kept in the scene's parameter, and receive-all refused with nothing to take.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "game/api/tests/ApiTestWorld.h"
#include "game/common/AppTime.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/ScenePrefabs.h"
#include "game/common/Scenes.h"
#include "game/menus/mission/MissionCommand.h"
#include "game/menus/mission/MissionScreen.h"
#include "game/menus/receive-confirm/tests/RewardsTestWorld.h"
#include "game/model/MissionItemModel.h"
#include "game/model/RewardContent.h"
#include "platform/managed/Exception.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/DateTime.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIScrollView.h"

namespace mission_screen_tests {
namespace {
using gametest::S;
using gametest::U;
using managed::corlib::DateTime;
using managed::corlib::TimeSpan;
using MorvaEngine::GameObject;
using rewardstest::Child;
using rewardstest::Part;
using Vantor::Model::MissionItemModel;
using namespace Vantor::Menus::Mission;

// The period texts hold a placeholder in braces that the row replaces with a number. The space
// that ends "Progress " is part of the text and separates it from the count.
const rewardstest::Texts kTexts = {
    {"ui_mission_clear", "Clear"},
    {"ui_mission_progress", "Progress "},
    {"ui_receivable_period_day", "{day} days"},
    {"ui_receivable_period_hour", "{hour} h"},
    {"ui_receivable_period_minute", "{minute} min"},
    {"common_gold", "Gold"},
    {"ui_close", "Close"},
};

// Reads the object's own flag and not whether it is visible in the scene, so an inactive parent
// does not turn the result false.
bool Shown(GameObject* object) { return object->get_activeSelf(); }

// Builds the view and its row prefab in code and drives them through the view model, so the tests
// can see that the bindings work as well as the drawing.
class MissionScreenTest : public usertest::UserWorldTestOf<apitest::ApiWorldTest> {
  protected:
    void SetUp() override {
        UserWorldTestOf::SetUp();
        WriteMaster(rewardstest::RewardsMaster(kTexts));
        // Served before any row is drawn, since each row has a thumbnail holder.
        ServeResource("Default/Prefabs/Common/CommonThumbnail", rewardstest::ThumbnailPrefab());
        rowPrefab_.Reset(Child(nullptr, "MissionItem"));
        // The template stays inactive, so it is not itself a live row in the scene.
        rowPrefab_->SetActive(false);
        FillRow(rowPrefab_.Get());
        // Registers the template under the path the view uses for its rows, so that a grid redraw
        // makes copies of this object.
        Vantor::Common::SetScenePrefabForTests(S(MissionView::MissionItemPrefabPath), rowPrefab_.Get());
        root_.Reset(Child(nullptr, "Mission"));
        model_.Reset(managed::New<MissionViewModel>());
        command_.Reset(managed::New<MissionCommand>(model_.Get()));
        view_.Reset(root_->AddComponent<MissionView>());
        // The free and event badges, the scroll views and the receive-all button stay unset, so
        // these tests also run the view with those references empty. A test that needs one of them
        // has to add it here.
        MissionView* v = view_.Get();
        v->gridDaily = Part<UIGrid>(root_.Get(), "GridDaily");
        v->gridWeekly = Part<UIGrid>(root_.Get(), "GridWeekly");
        v->gridFree = Part<UIGrid>(root_.Get(), "GridFree");
        v->gridEvent = Part<UIGrid>(root_.Get(), "GridEvent");
        v->noItem = Child(root_.Get(), "NoItem");
        v->noItemImage = Part<UITexture>(v->noItem.Get(), "Image");
        v->noItemImageShadow = Part<UITexture>(v->noItem.Get(), "Shadow");
        v->newIconImageDaily = Part<UISprite>(root_.Get(), "BadgeDaily");
        v->newIconValueDaily = Part<UILabel>(root_.Get(), "BadgeDailyValue");
        v->newIconImageWeekly = Part<UISprite>(root_.Get(), "BadgeWeekly");
        v->newIconValueWeekly = Part<UILabel>(root_.Get(), "BadgeWeeklyValue");
        // Comes after the parts are assigned, because from here on a change in the model draws
        // into them.
        v->Initialize(command_.Get(), model_.Get());
        // Going through text drops the fraction of a second and the offset, leaving a plain local
        // time like the expiry texts that In makes from it.
        now_ = DateTime::Parse(Vantor::Common::AppTime::get_LocalTimeNow().ToString(u"yyyy-MM-dd HH:mm:ss"));
    }
    void TearDown() override {
        // The registration goes before the prefab is destroyed, so the path never leads to a dead
        // object. Rows made by Row have no parent and must be destroyed one by one; those in the
        // grids go with the root.
        Vantor::Common::SetScenePrefabForTests(nullptr, nullptr);
        MorvaEngine::Object::DestroyImmediate(root_.Get());
        MorvaEngine::Object::DestroyImmediate(rowPrefab_.Get());
        for (auto& row : rows_) MorvaEngine::Object::DestroyImmediate(row.Get());
        UserWorldTestOf::TearDown();
    }

    // Shared by the prefab and the single rows, so both have the same parts and a new field of the
    // row needs adding only here.
    static MissionItemView* FillRow(GameObject* object) {
        auto* row = object->AddComponent<MissionItemView>();
        row->Title = Part<UILabel>(object, "Title");
        row->Description = Part<UILabel>(object, "Description");
        row->Progress = Part<UILabel>(object, "Progress");
        row->RewardName = Part<UILabel>(object, "RewardName");
        row->RewardValue = Part<UILabel>(object, "RewardValue");
        row->RewardNoticeLabel = Part<UILabel>(object, "RewardNoticeLabel");
        row->ThumbnailHolder = Part<Vantor::Common::CommonThumbnailHolder>(object, "Thumbnail");
        row->RewardNotice = Child(object, "RewardNotice");
        // The notice, the receive button and the badge start hidden, so finding one shown proves
        // that Initialize switched it on. Finding one hidden proves only that it was not.
        row->RewardNotice->SetActive(false);
        row->RewardBtn = Child(object, "RewardBtn");
        row->ReceiveButton = Child(object, "ReceiveButton");
        row->ReceiveButton->SetActive(false);
        row->NewBadge = Child(object, "NewBadge");
        row->NewBadge->SetActive(false);
        row->RewardBtnBg = Part<UISprite>(object, "RewardBtnBg");
        row->ItemBaseSprite = Part<UISprite>(object, "ItemBase");
        return row;
    }
    // The default amount of 1500 is large enough to need a thousands separator. A null progress
    // stays null in the item instead of becoming an empty text.
    static MissionItemModel* Item(bool cleared, bool received, const char* requestType, const char* progress,
                                  int amount = 1500) {
        auto* item = managed::New<MissionItemModel>();
        item->Title = S("A mission");
        item->Description = S("Do it");
        item->IsCleared = cleared;
        item->IsReceived = received;
        item->RewardRequestType = S(requestType);
        item->Progress = progress != nullptr ? S(progress) : nullptr;
        item->RewardContentAmount = amount;
        item->ExpiredDate = S("2099-12-31 23:59:59");  // the command gives every period row its end
        auto* reward = managed::New<Vantor::Model::ReceiveItemModel>();
        reward->set_ContentType(Vantor::Model::RewardContentType::CommonGold);
        // A key and not the name itself: the row looks it up in the texts above and shows "Gold".
        reward->set_ContentNameKey(S("common_gold"));
        item->RewardInfo = reward;
        return item;
    }
    MissionItemView* Row(MissionItemModel* item) {
        GameObject* object = Child(nullptr, "Row");
        // The handle is stored before the row is drawn, so TearDown destroys the object even when
        // drawing raises, as the expiry test allows for.
        rows_.push_back(managed::Handle<GameObject>(object));
        MissionItemView* row = FillRow(object);
        row->Initialize(command_.Get(), item);
        return row;
    }
    // Counts from now_, taken once in SetUp, so the time left is already slightly shorter when the
    // row reads it.
    System::String* In(TimeSpan left) {
        return System::String::NewUtf16((now_ + left).ToString(u"yyyy-MM-dd HH:mm:ss"));
    }
    // Makes the plain list that Edit takes. An empty initializer gives an empty list and not null,
    // which is how a tab is emptied.
    static MissionViewModel::Rows::Items* Rows(std::initializer_list<MissionItemModel*> items) {
        auto* list = managed::New<MissionViewModel::Rows::Items>();
        for (MissionItemModel* item : items) list->Add(item);
        return list;
    }

    managed::Handle<GameObject> rowPrefab_;
    managed::Handle<GameObject> root_;
    managed::Handle<MissionViewModel> model_;
    managed::Handle<MissionCommand> command_;
    managed::Handle<MissionView> view_;
    std::vector<managed::Handle<GameObject>> rows_;
    DateTime now_;
};

TEST_F(MissionScreenTest, RowStatesDrawButtonsNoticesAndTexts) {
    // "Clear" has no target after a slash, so it is drawn as it stands, with neither the prefix
    // nor the colour.
    MissionItemView* received = Row(Item(true, true, "period", "Clear"));
    EXPECT_FALSE(Shown(received->RewardNotice.Get()));
    EXPECT_EQ(U(received->ItemBaseSprite->get_spriteName()), "list_5");
    EXPECT_EQ(U(received->Progress->get_text()), "Clear");

    MissionItemView* progress = Row(Item(false, false, "free", "3/10"));
    EXPECT_EQ(U(progress->RewardBtnBg->get_spriteName()), "reward_off");
    // The prefix comes first, the count and its slash stay plain, and the colour code goes in just
    // before the target: "3/10" becomes "Progress 3/[ffff00]10".
    EXPECT_EQ(U(progress->Progress->get_text()), "Progress 3/[ffff00]10");
    EXPECT_EQ(U(progress->RewardValue->get_text()), "×1,500");
    EXPECT_EQ(U(progress->RewardName->get_text()), "Gold");
    EXPECT_EQ(U(progress->Title->get_text()), "A mission");

    // A free reward has no receive period: the notice stays hidden.
    MissionItemView* free = Row(Item(true, false, "free", "Clear"));
    // For a waiting reward the receive button takes the place of the progress text, whose object
    // is switched off.
    EXPECT_TRUE(Shown(free->ReceiveButton.Get()));
    EXPECT_TRUE(Shown(free->NewBadge.Get()));
    EXPECT_FALSE(Shown(free->Progress->get_gameObject()));
    EXPECT_FALSE(Shown(free->RewardNotice.Get()));

    // The label gets an empty text for a null progress, without the prefix standing alone.
    MissionItemView* absent = Row(Item(false, false, "free", nullptr));
    EXPECT_EQ(U(absent->Progress->get_text()), "");
}

TEST_F(MissionScreenTest, PeriodRewardShowsTheTimeLeftToReceive) {
    const TimeSpan slack = TimeSpan::FromSeconds(30);  // the clock runs on while the row is drawn
    // Each case falls in a different unit. At 3 hours 20 minutes the days are zero, so hours are
    // shown and the 20 minutes dropped; minutes appear only when no whole hour is left. Without
    // the slack, 2 days would already be 1 day 23 hours by the time it is read.
    struct Case {
        TimeSpan left;
        const char* text;
    } cases[] = {
        {TimeSpan::FromDays(2) + slack, "2 days"},
        {TimeSpan::FromHours(3) + TimeSpan::FromMinutes(20) + slack, "3 h"},
        {TimeSpan::FromMinutes(20) + slack, "20 min"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        MissionItemModel* item = Item(true, false, "period", "Clear");
        // Replaces the far end date that Item gives, which would read as thousands of days.
        item->ExpiredDate = In(c.left);
        MissionItemView* row = Row(item);
        EXPECT_TRUE(Shown(row->RewardNotice.Get()));
        EXPECT_EQ(U(row->RewardNoticeLabel->get_text()), c.text);
    }
}

TEST_F(MissionScreenTest, AnExpiryThatDoesNotReadShowsNoTimeLeft) {
    // A word, an empty text and a time that is well formed but passes the last DateTime once its
    // offset is applied; each may fail at a different point of the reading.
    for (const char* expiry : {"tomorrow", "", "9999-12-31T23:59:59-14:00"}) {
        SCOPED_TRACE(expiry);
        MissionItemModel* item = Item(true, false, "period", "Clear");
        item->ExpiredDate = S(expiry);
        MissionItemView* row = nullptr;
        EXPECT_EQ(managed::CatchManaged([&] { row = Row(item); }), nullptr);
        // The row is assigned inside the lambda and stays null if drawing raised, so this stops
        // the test before it is used.
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(U(row->RewardNoticeLabel->get_text()), "");
    }
}

TEST_F(MissionScreenTest, BadgesHideAtZeroAndWidenFromTen) {
    // The values sit on both sides of each boundary: 0 and 1 for showing, 9 and 10 for the width.
    // The width of a hidden case is a filler that is not compared.
    struct Case {
        int count;
        bool shown;
        int width;
    } cases[] = {{0, false, 0}, {-1, false, 0}, {1, true, 38}, {9, true, 38}, {10, true, 64}, {123, true, 64}};
    UISprite* badge = view_->newIconImageDaily.Get();
    // An x other than zero, so that a resize which also moved the badge would be noticed.
    badge->get_transform()->set_localPosition(MorvaEngine::Vector3{40.0f, 12.0f, 0.0f});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // Sets the bound count and never calls the view, so this also checks that Initialize
        // connected the two.
        model_->DailyMissionRewardCount->set_Value(c.count);
        EXPECT_EQ(Shown(badge->get_gameObject()), c.shown);
        EXPECT_EQ(Shown(view_->newIconValueDaily->get_gameObject()), c.shown);
        // A hidden badge's size and text are not part of the rule and may be left over from an
        // earlier count.
        if (!c.shown) continue;
        EXPECT_EQ(badge->get_width(), c.width);
        EXPECT_EQ(badge->get_height(), 38);
        EXPECT_EQ(badge->get_transform()->get_localPosition().x, 40.0f);
        EXPECT_EQ(U(view_->newIconValueDaily->get_text()), std::to_string(c.count));
    }
}

TEST_F(MissionScreenTest, ListChangesRedrawTheGridAndTheEmptyTab) {
    // Edit replaces the whole content and notifies the view, which redraws before the call
    // returns, so the grid can be checked on the next line without pumping.
    model_->DailyMissionList->Edit(Rows({Item(false, false, "period", "0/3"), Item(true, false, "period", "Clear")}));
    EXPECT_EQ(view_->gridDaily->get_transform()->get_childCount(), 2);
    EXPECT_FALSE(Shown(view_->noItem.Get()));
    model_->DailyMissionList->Edit(Rows({Item(true, true, "period", "Clear")}));
    // One child and not three: the two earlier rows are gone from the grid by now. The sprite
    // checked below shows that the remaining row is the new, received one.
    ASSERT_EQ(view_->gridDaily->get_transform()->get_childCount(), 1);
    auto* drawn = view_->gridDaily->get_transform()->GetChild(0)->get_gameObject()->GetComponent<MissionItemView>();
    EXPECT_EQ(U(drawn->ItemBaseSprite->get_spriteName()), "list_5");
    // A row in the grid must hold the view's own command, since its single receive goes through
    // it.
    EXPECT_EQ(drawn->missionCommand.Get(), command_.Get());

    model_->DailyMissionList->Edit(Rows({}));
    EXPECT_EQ(view_->gridDaily->get_transform()->get_childCount(), 0);
    EXPECT_TRUE(Shown(view_->noItem.Get()));

    // The free tab never shows the empty-tab object, even with nothing listed.
    view_->OnChangeTab(int32_t(MissionView::MissionType::Free));
    EXPECT_FALSE(Shown(view_->noItem.Get()));
    model_->FreeMissionList->Edit(Rows({}));
    EXPECT_FALSE(Shown(view_->noItem.Get()));
    // The event list was never filled and nothing edits it here, so the tab change alone has to
    // find it empty and show the object again.
    view_->OnChangeTab(int32_t(MissionView::MissionType::Event));
    EXPECT_TRUE(Shown(view_->noItem.Get()));
}

TEST_F(MissionScreenTest, TheTabIsRememberedAndReceiveAllNeedsSomethingToReceive) {
    view_->OnChangeTab(3);
    EXPECT_EQ(model_->TabIndex->get_Value(), 3);
    Vantor::Model::SceneParameter* kept =
        Vantor::Common::SceneManager::get_Instance()->GetParameter(Vantor::Common::Scenes::Mission);
    // The default of -1 is no tab index, so a missing entry cannot pass for a remembered tab.
    EXPECT_EQ(kept->Get<int32_t>("memoryTabIndex", -1), 3);

    Vantor::Model::SceneParameter* popup =
        Vantor::Common::SceneManager::get_Instance()->GetParameter(Vantor::Common::Scenes::ReceiveConfirmPopup);
    // The parameter belongs to the scene manager and not to this view, so an entry left from
    // before is removed first.
    popup->Remove(S("isReceiveAll"));
    // The event flag is the one that matters, because the tab was changed to 3 above.
    model_->IsReceivableRewardEvent = false;
    view_->OnClickRewardAll();
    // The default is false, so an absent entry and a stored false both count as refused.
    EXPECT_EQ(popup->Get<bool>("isReceiveAll", false), false);
}

}  // namespace
}  // namespace mission_screen_tests
