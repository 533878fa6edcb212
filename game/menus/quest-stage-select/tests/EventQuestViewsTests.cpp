// The event-quest item's views made in code over master rows the suite writes: the remaining-time texts, the
// banner's announced, closed and new looks, a difficulty box locked or cleared with its stars, and the detail pane
// hidden without an item and filled with a box per difficulty of the selected one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/lang/Callables.h"
#include "game/api/JsonReader.h"
#include "game/masterdata/records/MLimitedQuest.h"
#include "game/menus/quest-stage-select/event-select/EventQuestViews.h"
#include "game/menus/quest-stage-select/tests/QuestSelectTestWorld.h"
#include "game/model/QuestStateResponse.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/interaction/UIGrid.h"

namespace event_quest_views_tests {
namespace {
using gametest::S;
using gametest::U;
using managed::corlib::TimeSpan;
using MorvaEngine::GameObject;
using questselecttest::Child;
using questselecttest::Part;
using questselecttest::Values;
using namespace Vantor::Menus::QuestStageSelect::EventSelect;
using Level = EventQuestItemModel::Level;

// Assembles the event-quest views by hand and checks their texts, sprites, alphas and callbacks
// against one limited quest. The parts are made as child objects and assigned to the view's
// fields, and the star and box prefabs are served under resource paths. Item builds the model from
// quest 5, a banner or the pane is initialised with it, and the test reads the widgets back; the
// box test passes its record and mission flags directly. Callbacks are lambdas that collect what
// was tapped in a local vector.
Values Limited(int id, int event, int normal, int hard, int nightmare) {
    return {{"id", std::to_string(id)},
            {"event_id", std::to_string(event)},
            {"m_limited_quest_stage_id_normal", std::to_string(normal)},
            {"m_limited_quest_stage_id_hard", std::to_string(hard)},
            {"m_limited_quest_stage_id_nightmare", std::to_string(nightmare)},
            {"title", "t"},
            {"sub_description", "event_sub"}};
}

class EventQuestViewsTest : public usertest::UserWorldTest {
  protected:
    void SetUp() override {
        UserWorldTest::SetUp();
        // Quest 5 belongs to event 50 and has normal stage 5 with two missions, hard stage 6 with
        // none, and no nightmare stage. The sub_description column holds a text key, event_sub,
        // which the pane is expected to show as "A festival".
        WriteMaster(rewardstest::RewardsMaster(
            {{"ui_event_quest_period_days", "{days} days"},
             {"ui_event_quest_period_hours", "{hours} hours"},
             {"ui_event_quest_period_minutes", "{minutes} min"},
             {"ui_event_quest_period_seconds", "{seconds} s"},
             {"ui_event_quest_check", "Soon"},
             {"ui_event_quest_period_closed", "Closed"},
             {"ui_teambattle_endofbattle_summary_text", "Ended"},
             {"ui_event_quest_please_select", "Please select"},
             {"event_sub", "A festival"},
             {"ui_difficulty_hard", "Hard"}},
            {{"m_limited_quest", {Limited(5, 50, 5, 6, 0)}},
             {"m_limited_quest_stage",
              {{{"id", "5"}, {"m_stage_mission_id1", "11"}, {"m_stage_mission_id2", "12"}}, {{"id", "6"}}}}}));
        // The fixture keeps the two prefabs in handles for the length of a test. Both are served
        // before a view is initialised, because a box fills its grid with stars and the pane fills
        // its grid with boxes.
        star_.Reset(Child(nullptr, "Star"));
        star_->AddComponent<UISprite>();
        ServeResource("Default/Prefabs/Menus/QuestStageSelect/EventSelect/MissionStar", star_.Get());
        box_.Reset(BoxPrefab());
        ServeResource("Default/Prefabs/Menus/QuestStageSelect/EventSelect/EventQuestDifficultyButton", box_.Get());
    }
    void TearDown() override {
        // The handles are let go before the base class takes the world down, so that they do not
        // outlast the objects they hold.
        star_.Reset(nullptr);
        box_.Reset(nullptr);
        UserWorldTest::TearDown();
    }
    static GameObject* BoxPrefab() {
        GameObject* root = Child(nullptr, "Box");
        // The component's fields are wired here as a prefab asset would have them. The parts hang
        // below the root, so the whole box is cloned with it.
        auto* box = root->AddComponent<EventQuestDifficultyBoxView>();
        box->bgSprite = Part<UISprite>(root, "Bg");
        box->difficultyLabel = Part<UILabel>(root, "Label");
        box->missionsGrid = Part<UIGrid>(root, "Stars");
        box->lockSprite = Part<UISprite>(root, "Lock");
        box->clearedSprite = Part<UISprite>(root, "Cleared");
        return root;
    }
    // The model for quest 5. The announced numbers are event ids: {50} makes it coming soon, an
    // empty list does not. Without a progress text the list itself is null, as for a player with
    // no record. The schedule is null, so the item has no dates.
    static EventQuestItemModel* Item(std::vector<int> announced, bool closed, const char* progress = nullptr) {
        auto* ids = managed::New<EventQuestItemModel::IntList>();
        for (int id : announced) ids->Add(id);
        EventQuestItemModel::ProgressList* progresses = nullptr;
        if (progress != nullptr) {
            progresses = managed::New<EventQuestItemModel::ProgressList>();
            progresses->Add(Vantor::Model::QuestProgressModel::CreateFromJson(
                managed::New<Vantor::Common::Api::JsonReader>(S(progress)), Vantor::Model::QuestType::Limited));
        }
        return managed::New<EventQuestItemModel>(Vantor::Model::Orvels::MLimitedQuest::LoadFromPK(5), progresses, ids,
                                                 nullptr, closed);
    }
    // A banner with its parts, built anew for each look, so that nothing an earlier Initialize set
    // can pass for the result of a later one.
    EventQuestItemView* Banner() {
        GameObject* root = Child(nullptr, "Banner");
        auto* view = root->AddComponent<EventQuestItemView>();
        view->bannerTexture = Part<UITexture>(root, "Banner");
        view->bannerFrameSprite = Part<UISprite>(root, "Frame");
        view->newNotificationSprite = Part<UISprite>(root, "New");
        view->comingSoonSprite = Part<UISprite>(root, "Soon");
        view->timeLabel = Part<UILabel>(root, "Time");
        view->closedLabel = Part<UILabel>(root, "Closed");
        return view;
    }

    managed::Handle<GameObject> star_;
    managed::Handle<GameObject> box_;
};

TEST_F(EventQuestViewsTest, TheRemainingTimeShowsItsLargestPart) {
    // TimeSpan takes days first with four arguments and hours first with three, so (1, 3, 0, 0) is
    // 27 hours and (0, 59, 59) one second short of an hour. The largest nonzero part is shown and
    // the rest dropped, not rounded: "1 days", "59 min". At 400 ms the whole days, hours, minutes
    // and seconds are all zero, which yields null.
    const struct {
        TimeSpan left;
        const char* text;  // nullptr: the closed look
    } cases[] = {
        {TimeSpan(1, 3, 0, 0), "1 days"},
        {TimeSpan(0, 59, 59), "59 min"},
        {TimeSpan(2, 0, 0), "2 hours"},
        {TimeSpan(0, 0, 5), "5 s"},
        {TimeSpan::FromMilliseconds(400), nullptr},
    };
    for (const auto& c : cases) {
        System::String* text = EventQuestItemView::RemainingText(c.left);
        // Null is a result of its own here, so it is compared as a pointer and not converted to
        // text.
        if (c.text == nullptr)
            EXPECT_EQ(text, nullptr);
        else
            EXPECT_EQ(U(text), c.text);
    }
}

TEST_F(EventQuestViewsTest, TheBannerShowsAnnouncedClosedAndNewLooks) {
    EventQuestItemView* soon = Banner();
    // A banner can be initialised without a click delegate. The quest has no record, yet the new
    // mark stays hidden, because an announced quest is not shown as new.
    soon->Initialize(Item({50}, false), nullptr);
    EXPECT_EQ(U(soon->timeLabel->get_text()), "Soon");
    EXPECT_EQ(soon->comingSoonSprite->get_alpha(), 1.0f);
    EXPECT_EQ(soon->newNotificationSprite->get_alpha(), 0.0f);
    EXPECT_EQ(U(soon->bannerFrameSprite->get_spriteName()), "bnframe_close");

    EventQuestItemView* closed = Banner();
    // Event 50 is in the announced list as well, so this also shows closed winning over coming
    // soon.
    closed->Initialize(Item({50}, true), nullptr);
    EXPECT_EQ(U(closed->timeLabel->get_text()), "Ended");
    EXPECT_EQ(U(closed->closedLabel->get_text()), "Closed");
    EXPECT_EQ(closed->closedLabel->get_alpha(), 1.0f);

    EventQuestItemView* fresh = Banner();
    std::vector<EventQuestItemModel*> tapped;
    fresh->Initialize(Item({}, false), managed::NewDelegate<EventQuestItemView::Clicked>(
                                           [&](EventQuestItemModel* item) { tapped.push_back(item); }));
    // Neither announced nor closed and without a record, the item counts as new and gets the
    // unselected frame.
    EXPECT_EQ(fresh->newNotificationSprite->get_alpha(), 1.0f);
    EXPECT_EQ(fresh->comingSoonSprite->get_alpha(), 0.0f);
    EXPECT_EQ(U(fresh->bannerFrameSprite->get_spriteName()), "bnframe_off");
    // Selecting and deselecting swap the frame sprite; the round trip shows that the mark is
    // undone.
    fresh->Select();
    EXPECT_EQ(U(fresh->bannerFrameSprite->get_spriteName()), "bnframe_on");
    fresh->Deselect();
    EXPECT_EQ(U(fresh->bannerFrameSprite->get_spriteName()), "bnframe_off");
    fresh->OnClicked();
    ASSERT_EQ(tapped.size(), 1u);
    // The tap hands over the very model the view holds, compared by pointer.
    EXPECT_EQ(tapped[0], fresh->Model.Get());
}

TEST_F(EventQuestViewsTest, ABoxShowsItsLockClearMarkAndStars) {
    // The stars come from this list and not from the record, whose own mission lists are empty.
    // Two entries give two stars, lit and unlit in the same order.
    auto* missions = managed::New<EventQuestItemModel::BoolList>();
    missions->Add(true);
    missions->Add(false);
    auto* progress = Vantor::Model::QuestProgressModel::CreateFromJson(
        managed::New<Vantor::Common::Api::JsonReader>(
            S(R"({"quest_id":5,"has_cleared_hard":true,"stage_missions":{"normal":[],"hard":[],"nightmare":[]}})")),
        Vantor::Model::QuestType::Limited);
    // Both passes use the same record with hard cleared, which matches the level passed in. A
    // locked box therefore still carries its cleared mark: lock and clear are independent.
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "open" : "locked");
        // A fresh clone for each pass keeps the stars of the first from being counted in the
        // second.
        auto* box = managed::As<GameObject*>(MorvaEngine::Object::Instantiate(box_.Get()))
                        ->GetComponent<EventQuestDifficultyBoxView>();
        std::vector<Level> clicks;
        box->Initialize(
            Level::Hard, enabled, progress, missions,
            managed::NewDelegate<EventQuestDifficultyBoxView::Clicked>([&](Level l) { clicks.push_back(l); }));
        EXPECT_EQ(U(box->bgSprite->get_spriteName()), "bt_hard");
        EXPECT_EQ(U(box->difficultyLabel->get_text()), "Hard");
        EXPECT_TRUE(box->isCleared);
        EXPECT_EQ(box->clearedSprite->get_alpha(), 1.0f);
        EXPECT_EQ(box->lockSprite->get_alpha(), enabled ? 0.0f : 1.0f);
        // Locking dims the background and the stars to half colour besides showing the lock. One
        // colour channel is read as a sample, red here and green for the star.
        EXPECT_EQ(box->bgSprite->get_color().r, enabled ? 1.0f : 0.5f);
        MorvaEngine::Transform* stars = box->missionsGrid->get_transform();
        // The count is asserted first, so the test stops before GetChild asks for a star that is
        // not there.
        ASSERT_EQ(stars->get_childCount(), 2);
        EXPECT_EQ(U(stars->GetChild(0)->get_gameObject()->GetComponent<UISprite>()->get_spriteName()), "star_on");
        EXPECT_EQ(U(stars->GetChild(1)->get_gameObject()->GetComponent<UISprite>()->get_spriteName()), "star_off");
        EXPECT_FLOAT_EQ(stars->GetChild(0)->get_localScale().x, 0.75f);
        EXPECT_EQ(stars->GetChild(1)->get_gameObject()->GetComponent<UISprite>()->get_color().g, enabled ? 1.0f : 0.5f);
        box->OnButtonClicked();  // a locked box reports its level too
        EXPECT_EQ(clicks, std::vector<Level>{Level::Hard});
    }
}

TEST_F(EventQuestViewsTest, TheDetailPaneHidesWithoutAnItemAndShowsABoxPerDifficulty) {
    GameObject* root = Child(nullptr, "Detail");
    auto* pane = root->AddComponent<EventQuestSelectDetailView>();
    // The pane switches these groups on and off as whole game objects, so they need no widget. The
    // notice is hidden through its alpha instead.
    pane->infoButton = Child(root, "Info");
    pane->limitedObjs = Child(root, "Limited");
    pane->descriptionObjs = Child(root, "Description");
    pane->holdingPeriodlabel = Part<UILabel>(root, "Period");
    pane->difficultyGrid = Part<UIGrid>(root, "Boxes");
    pane->descpriptionLabel = Part<UILabel>(root, "Text");
    pane->notificationLabel = Part<UILabel>(root, "Notice");
    // Without an item the pane shows its notice and switches the info and description groups off.
    // The same pane is then given an item, so the second half also proves that the hidden groups
    // come back.
    pane->Initialize(nullptr, nullptr);
    EXPECT_EQ(U(pane->notificationLabel->get_text()), "Please select");
    EXPECT_FALSE(pane->infoButton->get_activeSelf());
    EXPECT_FALSE(pane->descriptionObjs->get_activeSelf());

    std::vector<Level> chosen;
    // The record has normal cleared with both missions done and nothing for hard, so an open hard
    // box can come only from the normal clear.
    pane->Initialize(Item({}, false, R"({"quest_id":5,"has_cleared_normal":true,
                                       "stage_missions":{"normal":[true,true],"hard":[],"nightmare":[]}})"),
                     managed::NewDelegate<EventQuestSelectDetailView::Chosen>([&](Level l) { chosen.push_back(l); }));
    EXPECT_TRUE(pane->infoButton->get_activeSelf());
    EXPECT_FALSE(pane->limitedObjs->get_activeSelf());
    EXPECT_TRUE(pane->descriptionObjs->get_activeSelf());
    EXPECT_EQ(pane->notificationLabel->get_alpha(), 0.0f);
    EXPECT_EQ(U(pane->descpriptionLabel->get_text()), "A festival");
    MorvaEngine::Transform* boxes = pane->difficultyGrid->get_transform();
    ASSERT_EQ(boxes->get_childCount(), 2);  // normal and hard; no nightmare stage
    // Boxes follow the order of the difficulties that have a stage: ids 5, 6 and 0 give two boxes,
    // child 0 for normal and child 1 for hard.
    auto* normal = boxes->GetChild(0)->get_gameObject()->GetComponent<EventQuestDifficultyBoxView>();
    auto* hard = boxes->GetChild(1)->get_gameObject()->GetComponent<EventQuestDifficultyBoxView>();
    EXPECT_TRUE(normal->isEnabled);
    EXPECT_TRUE(hard->isEnabled);  // opened by the normal clear
    // The star counts follow the stages: stage 5 has missions 11 and 12, stage 6 has none, so the
    // hard box keeps an empty grid.
    EXPECT_EQ(normal->missionsGrid->get_transform()->get_childCount(), 2);
    EXPECT_EQ(hard->missionsGrid->get_transform()->get_childCount(), 0);
    // The tap travels from the box through the pane to the delegate the pane was given, carrying
    // the box's level.
    hard->OnButtonClicked();
    EXPECT_EQ(chosen, std::vector<Level>{Level::Hard});
}
}  // namespace
}  // namespace event_quest_views_tests
