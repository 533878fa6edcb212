// The theater player on a stage of its panel prefabs built in code, playing rows from the test's master
// database: the refusal of a second play, groups a frame apart in ascending order with hook commands after
// the row's own, the closing paths, skip, tear-down and its one OnFinished, and the class-wide state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/bindings/BindableObject.h"
#include "framework/core/lang/Callables.h"
#include "game/masterdata/records/MAssetBundle.h"
#include "game/masterdata/records/MAssetMap.h"
#include "game/masterdata/records/MCharacterTheater.h"
#include "game/masterdata/records/MCharacterVisual.h"
#include "game/masterdata/store/MConstant.h"
#include "game/masterdata/tests/RecordTables.h"
#include "game/menus/character-theater/CharacterTheaterController.h"
#include "game/menus/character-theater/commands/PanelCommands.h"
#include "game/menus/character-theater/commands/TheaterEffect.h"
#include "game/menus/character-theater/tests/TheaterStage.h"
#include "game/menus/character-theater/views/BackgroundView.h"
#include "game/menus/character-theater/views/CameraShakeView.h"
#include "game/menus/character-theater/views/CharacterViews.h"
#include "game/menus/character-theater/views/FullScreenSlidableView.h"
#include "game/menus/character-theater/views/FullScreenViews.h"
#include "game/menus/character-theater/views/SpecialEffectViews.h"
#include "game/menus/character-theater/views/TapDispatcherView.h"
#include "game/menus/character-theater/views/ThumbnailView.h"
#include "game/menus/character-theater/views/WindowView.h"
#include "game/menus/team-battle/Top/TeamBattleTop.h"
#include "game/model/CharacterTheaterResourceManagerModel.h"
#include "game/model/TeamBattleLeagueRecords.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "testsupport/ManagedLeaks.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UILabel.h"

namespace theatertest {
namespace {

using gametest::S;
using gametest::U;
using masterdatatest::MasterTable;
using Row = masterdatatest::RecordRow;
using MorvaEngine::GameObject;
using Vantor::Model::Orvels::MCharacterTheater;
using Vantor::Model::Orvels::MCharacterVisual;
using namespace Vantor::Menus::CharacterTheater;

Row TheaterRow(int id, int theater, const char* text = nullptr) {
    Row row{{"id", std::to_string(id)}, {"theater_id", std::to_string(theater)}, {"background_resource_2d_id", "0"}};
    if (text != nullptr) row["window_text"] = text;
    return row;
}

// A command that records the frame it starts and completes, optionally waiting some frames or throwing.
struct Journal {
    std::vector<std::string> lines;
    int frame = 0;
};

class RecordingEffect : public TheaterEffect {
    MORVA_CLASS("TheaterPlayerTests", RecordingEffect, TheaterEffect)
  public:
    RecordingEffect(Journal* journal, const char* name, int32_t order, int frames, bool throws)
        : journal_(journal), name_(name), order_(order), frames_(frames), throws_(throws) {}
    int32_t GetExecutionOrder() override { return order_; }
    managed::Enumerator Execute(Resource*) override {
        isExecuting = true;
        journal_->lines.push_back(std::to_string(journal_->frame) + " start " + name_);
        for (int i = 0; i < frames_; ++i) co_yield nullptr;
        if (throws_) managed::ThrowNew<System::InvalidOperationException>("%s broke", name_.c_str());
        journal_->lines.push_back(std::to_string(journal_->frame) + " end " + name_);
        isCompleted = true;
    }

  private:
    Journal* journal_;
    std::string name_;
    int32_t order_;
    int frames_;
    bool throws_;
};

MORVA_BIND(RecordingEffect) {
    MORVA_METHOD(GetExecutionOrder, managed::MethodAttr::Public | managed::MethodAttr::Virtual);
}

void RegisterPlayerTestClasses(managed::Image* image) { managed::ClassList<RecordingEffect>::Register(image); }
const bool kRegistered = (gametest::RegisterGameWorldClasses(RegisterPlayerTestClasses), true);

class TheaterPlayerTest : public TheaterStageTest {
  protected:
    void SetUp() override {
        TheaterStageTest::SetUp();
        ServeStage();
    }
    // Frames of 1/60 s until the player is idle again; false when the cap ran out.
    bool PlayToEnd(int cap = 2000) {
        return FramesUntil([this] { return !player_->get_IsPlaying(); }, cap);
    }
    System::Action* CountFinished() {
        return managed::NewDelegate<System::Action>([this] { ++finished_; });
    }
    CharacterTheaterController::IntList* Ids(std::initializer_list<int32_t> ids) {
        auto* list = managed::New<CharacterTheaterController::IntList>();
        for (int32_t id : ids) list->Add(id);
        return list;
    }
    int finished_ = 0;
};

TEST_F(TheaterPlayerTest, AwakeLoadsTheFivePanelsUnderTheUiRootHiddenAndTheFillLifted) {
    CharacterTheaterController* player = MakePlayer();
    auto* panels = player->get_Panels();
    ASSERT_EQ(panels->Length(), 5);
    const char* names[] = {"BackgroundPanel", "CharacterPanel", "WindowPanel", "FullScreenEffectPanel", "FillPanel"};
    for (int32_t i = 0; i < 5; ++i) {
        UIPanel* panel = (*panels)[i];
        ASSERT_NE(panel, nullptr) << names[i];
        EXPECT_EQ(U(panel->get_gameObject()->get_name()).rfind(names[i], 0), 0u)
            << U(panel->get_gameObject()->get_name());
        EXPECT_EQ(panel->get_transform()->get_parent(), uiRoot_->get_transform());
        EXPECT_FALSE(panel->get_gameObject()->get_activeSelf());
    }
    EXPECT_FALSE(FullScreenFillView::get_Instance()->get_IsFilled());
    EXPECT_FALSE(player->get_IsPlaying());
    EXPECT_EQ(CharacterTheaterController::get_Playing(), nullptr);
}

TEST_F(TheaterPlayerTest, ATheaterOfTextRowsPlaysToTheEndAndTearsDownOnce) {
    WriteMasterDatabase({Theaters({TheaterRow(1, 7, "Hello"), TheaterRow(2, 7, "Again")}), PlainVisuals({})});
    CharacterTheaterController* player = MakePlayer();
    bool playingWhenFinished = true;
    player->OnFinished = managed::NewDelegate<System::Action>([&] {
        ++finished_;
        playingWhenFinished = player->get_IsPlaying() || CharacterTheaterController::get_Playing() != nullptr;
    });
    player->Play(7, true, true, nullptr);
    EXPECT_TRUE(player->get_IsPlaying());
    EXPECT_EQ(CharacterTheaterController::get_Playing(), player);
    EXPECT_NE(CharacterTheaterController::get_CurrentResource(), nullptr);
    EXPECT_TRUE(FullScreenFillView::get_Instance()->get_IsFilled());
    EXPECT_TRUE((*player->get_Panels())[0]->get_gameObject()->get_activeSelf());
    ASSERT_NE(uiRoot_->GetComponentInChildren<MorvaEngine::Camera>()->GetComponent<CameraShakeView>(), nullptr);

    WindowView* window = WindowView::get_Instance();
    ASSERT_TRUE(FramesUntil([&] { return window->get_IsWaitingTap(); }, 200));
    EXPECT_EQ(U(window->displayLabel->get_text()), "Hello");
    TapDispatcherView::get_Instance()->OnTapped();
    ASSERT_TRUE(FramesUntil([&] { return window->get_IsWaitingTap(); }, 200));
    EXPECT_EQ(U(window->displayLabel->get_text()), "Again");
    TapDispatcherView::get_Instance()->OnTapped();
    ASSERT_TRUE(PlayToEnd());
    EXPECT_EQ(finished_, 1);
    EXPECT_FALSE(playingWhenFinished) << "OnFinished may start the next theater";
    EXPECT_EQ(CharacterTheaterController::get_CurrentResource(), nullptr);
    EXPECT_FALSE((*player->get_Panels())[0]->get_gameObject()->get_activeSelf());
    EXPECT_EQ(uiRoot_->GetComponentInChildren<MorvaEngine::Camera>()->GetComponent<CameraShakeView>(), nullptr);
    Frames(30);
    EXPECT_EQ(finished_, 1);
}

TEST_F(TheaterPlayerTest, ASecondPlayIsRefusedWhileAnyPlayerPlays) {
    WriteMasterDatabase({Theaters({TheaterRow(1, 7, "Hello")}), PlainVisuals({})});
    CharacterTheaterController* first = MakePlayer();
    first->Play(7, false, false, nullptr);
    auto* other = managed::New<GameObject>(S("Other"))->AddComponent<CharacterTheaterController>();
    EXPECT_EQ(masterdatatest::Thrown([&] { other->Play(7, false, false, nullptr); }),
              "MorvaEngine.MorvaException: Can't play theater. Other theater is playing.");
    EXPECT_EQ(masterdatatest::Thrown([&] { first->Play(7, false, false, nullptr); }),
              "MorvaEngine.MorvaException: Can't play theater. Other theater is playing.");
    EXPECT_TRUE(first->get_IsPlaying());
    EXPECT_FALSE(other->get_IsPlaying());
    EXPECT_EQ(CharacterTheaterController::get_Playing(), first);
    MorvaEngine::Object::DestroyImmediate(other->get_gameObject());
}

// Groups a frame apart at least, in ascending order; the hook's commands after the row's own in the same
// group; a command that throws counts as completed with one error naming the row and the command.
TEST_F(TheaterPlayerTest, GroupsRunAFrameApartInAscendingOrderAndAThrowingCommandCompletes) {
    Row row = TheaterRow(3, 8);
    row["event_name"] = "scene";
    WriteMasterDatabase({Theaters({row}), PlainVisuals({})});
    CharacterTheaterController* player = MakePlayer();
    Journal journal;
    player->RegisterEffectHook(S("scene"),
                               managed::NewDelegate<CharacterTheaterController::EffectHook>([&](MCharacterTheater*) {
                                   auto* list = managed::New<CharacterTheaterController::EffectList>();
                                   list->Add(managed::New<RecordingEffect>(&journal, "late", 150, 0, false));
                                   list->Add(managed::New<RecordingEffect>(&journal, "early", 101, 0, false));
                                   list->Add(managed::New<RecordingEffect>(&journal, "breaks", 101, 1, true));
                                   list->Add(managed::New<RecordingEffect>(&journal, "sibling", 150, 2, false));
                                   // Group 200 is the row's own tap wait; this one joins it.
                                   list->Add(managed::New<RecordingEffect>(&journal, "with the tap", 200, 0, false));
                                   return list;
                               }));
    player->OnFinished = CountFinished();
    player->Play(8, false, false, nullptr);
    TakeEngineLog();
    for (int i = 0; i < 40; ++i) {
        journal.frame = i;
        Frame();
    }
    ASSERT_GE(journal.lines.size(), 9u);
    // Frame numbers relative to the first start.
    const int base = std::stoi(journal.lines[0]);
    std::vector<std::string> relative;
    for (const std::string& line : journal.lines) {
        const size_t space = line.find(' ');
        relative.push_back(std::to_string(std::stoi(line) - base) + line.substr(space));
    }
    // A step after a yield runs after the frame's Update: the player sees a command completed (or stopped by its
    // exception) on the next frame, and starts the next group on the frame after that. Groups 190 and 195 (the
    // row's emotion and shake commands) lie between 150 and 200.
    EXPECT_EQ(relative, (std::vector<std::string>{"0 start early", "0 end early", "0 start breaks", "3 start late",
                                                  "3 end late", "3 start sibling", "5 end sibling",
                                                  "9 start with the tap", "9 end with the tap"}));
    std::vector<std::string> errors;
    for (const std::string& line : TakeEngineLog())
        if (line.find("stopped by") != std::string::npos) errors.push_back(line);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Theater row 3"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("RecordingEffect"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("breaks"), std::string::npos) << errors[0];
    // The text-less row waits for a tap on the ring; the hook's command of that group ran beside it.
    EXPECT_TRUE(player->get_IsPlaying());
    TapDispatcherView::get_Instance()->OnTapped();
    ASSERT_TRUE(PlayToEnd());
    EXPECT_EQ(finished_, 1);
}

TEST_F(TheaterPlayerTest, TextParametersReachTheFirstRowRightAfterPlay) {
    WriteMasterDatabase({Theaters({TheaterRow(1, 7, "Hi {name}"), TheaterRow(2, 7, "Bye {name}")}), PlainVisuals({})});
    CharacterTheaterController* player = MakePlayer();
    player->Play(7, false, false, nullptr);
    auto* params = managed::New<CharacterTheaterController::TextMap>();
    params->set_Item(S("name"), S("Mira"));
    player->NamedFormattedWindowText(0, params);
    player->NamedFormattedWindowText(5, params);  // past the end: nothing
    WindowView* window = WindowView::get_Instance();
    ASSERT_TRUE(FramesUntil([&] { return window->get_IsWaitingTap(); }, 200));
    EXPECT_EQ(U(window->displayLabel->get_text()), "Hi Mira");
}

TEST_F(TheaterPlayerTest, ATheaterWithoutRowsClosesAtOnceAndClosingSendsNoOneOut) {
    WriteMasterDatabase({Theaters({TheaterRow(1, 7, "Hi")}), PlainVisuals({})});
    CharacterTheaterController* player = MakePlayer();
    player->OnFinished = CountFinished();
    player->Play(99, false, false, nullptr);
    // No cover and no picture: the closing sequence waits 0.9 s.
    Frames(10);
    EXPECT_TRUE(player->get_IsPlaying());
    ASSERT_TRUE(PlayToEnd(120));
    EXPECT_EQ(finished_, 1);
}

// A skip taken while the closing sequence runs does not tear the play down a second time.
TEST_F(TheaterPlayerTest, SkipWhileClosingEndsThePlayWithOneOnFinished) {
    WriteMasterDatabase({Theaters({TheaterRow(1, 7, "Hi")}), PlainVisuals({})});
    CharacterTheaterController* player = MakePlayer();
    player->OnFinished = CountFinished();
    player->Play(7, true, false, nullptr);
    WindowView* window = WindowView::get_Instance();
    ASSERT_TRUE(FramesUntil([&] { return window->get_IsWaitingTap(); }, 200));
    TapDispatcherView::get_Instance()->OnTapped();
    // The row ends; the closing sequence starts its 0.9 s wait, and the skip button is still offered.
    Frames(20);
    ASSERT_TRUE(player->get_IsPlaying());
    SkipButtonView::get_Instance()->OnClicked();
    ASSERT_TRUE(PlayToEnd());
    Frames(120);
    EXPECT_EQ(finished_, 1);
    EXPECT_EQ(CharacterTheaterController::get_Playing(), nullptr);
}

TEST_F(TheaterPlayerTest, SkipCoversTheSceneStartsNothingMoreAndTearsDown) {
    WriteMasterDatabase({Theaters({TheaterRow(1, 7, "One"), TheaterRow(2, 7, "Two")}), PlainVisuals({})});
    CharacterTheaterController* player = MakePlayer();
    player->OnFinished = CountFinished();
    player->Play(7, true, false, nullptr);
    WindowView* window = WindowView::get_Instance();
    ASSERT_TRUE(FramesUntil([&] { return window->get_IsWaitingTap(); }, 200));
    SkipButtonView::get_Instance()->OnClicked();
    ASSERT_TRUE(PlayToEnd());
    EXPECT_EQ(finished_, 1);
    EXPECT_FALSE(window->get_IsShown());
    EXPECT_NE(U(window->displayLabel->get_text()), "Two") << "no row starts after the skip";
}

// A shouting row needs the linework, whose download asks the asset tables; this database has none, so the play
// fails as it starts and gives its claim back: the next play is not refused.
TEST_F(TheaterPlayerTest, APlayThatFailsToStartDoesNotBlockTheNextOne) {
    Row shout = TheaterRow(1, 7, "Hey!");
    shout["talk_with_bounce"] = "2";
    WriteMasterDatabase({Theaters({shout, TheaterRow(2, 8, "Hi")}), PlainVisuals({})});
    CharacterTheaterController* player = MakePlayer();
    player->OnFinished = CountFinished();
    EXPECT_NE(masterdatatest::Thrown([&] { player->Play(7, false, false, nullptr); }), "");
    EXPECT_FALSE(player->get_IsPlaying());
    EXPECT_EQ(CharacterTheaterController::get_Playing(), nullptr);
    EXPECT_EQ(CharacterTheaterController::get_CurrentResource(), nullptr);
    EXPECT_EQ(masterdatatest::Thrown([&] { player->Play(8, false, false, nullptr); }), "");
    WindowView* window = WindowView::get_Instance();
    ASSERT_TRUE(FramesUntil([&] { return window->get_IsWaitingTap(); }, 200));
    TapDispatcherView::get_Instance()->OnTapped();
    ASSERT_TRUE(PlayToEnd());
    EXPECT_EQ(finished_, 1);
}

// A player whose panel prefabs are not there fails its play with a null reference and gives the claim back,
// instead of calling into a view that was never made.
class TheaterWithoutPanelsTest : public TheaterStageTest {};

TEST_F(TheaterWithoutPanelsTest, APlayWithoutItsPanelsFailsAndGivesItsClaimBack) {
    // As in a process that never loaded them: no view of an earlier case is left behind.
    CharacterPositionContainerView::ResetForTests();
    WriteMasterDatabase({Theaters({TheaterRow(1, 7, "Hi")}), PlainVisuals({})});
    CharacterTheaterController* player = MakePlayer();
    ASSERT_EQ(CharacterPositionContainerView::get_Instance(), nullptr);
    EXPECT_NE(masterdatatest::Thrown([&] { player->Play(7, false, false, nullptr); }), "");
    EXPECT_FALSE(player->get_IsPlaying());
    EXPECT_EQ(CharacterTheaterController::get_Playing(), nullptr);
    EXPECT_EQ(CharacterTheaterController::get_CurrentResource(), nullptr);
}

// A look naming a visual the play's resources lack brings its slot in without one; the talk then counts it as no
// speaker instead of failing on the missing visual.
TEST_F(TheaterPlayerTest, ASlotWithoutItsVisualTalksOn) {
    Row row = TheaterRow(1, 7, "Hi");
    row["m_character_visual_id_window_narrator"] = "8";
    row["m_character_visual_id_left"] = "77";
    row["left_character_position"] = "3";
    row["left_character_appearance"] = "1";
    WriteMasterDatabase({Theaters({row}), PlainVisuals({8})});
    CharacterTheaterController* player = MakePlayer();
    player->OnFinished = CountFinished();
    player->Play(7, false, false, nullptr);
    WindowView* window = WindowView::get_Instance();
    ASSERT_TRUE(FramesUntil([&] { return window->get_IsWaitingTap(); }, 300));
    CharacterPositionView* left =
        CharacterPositionContainerView::get_Instance()->GetPositionView(Vantor::Model::TheaterPosition::Left);
    EXPECT_TRUE(left->get_IsShown());
    EXPECT_EQ(left->get_CurrentVisual(), nullptr);
    EXPECT_FALSE(left->get_IsHighlighted()) << "dimmed as a listener";
    TapDispatcherView::get_Instance()->OnTapped();
    ASSERT_TRUE(PlayToEnd());
    EXPECT_EQ(finished_, 1);
}

TEST_F(TheaterPlayerTest, ADestroyedPlayerNoLongerBlocksTheNextPlay) {
    WriteMasterDatabase({Theaters({TheaterRow(1, 7, "Hi")}), PlainVisuals({})});
    CharacterTheaterController* first = MakePlayer();
    first->Play(7, false, false, nullptr);
    Frames(3);
    MorvaEngine::Object::DestroyImmediate(first->get_gameObject());
    EXPECT_EQ(CharacterTheaterController::get_Playing(), nullptr);
    EXPECT_EQ(CharacterTheaterController::get_CurrentResource(), nullptr);
    CharacterTheaterController* second = MakePlayer();
    second->OnFinished = CountFinished();
    EXPECT_EQ(masterdatatest::Thrown([&] { second->Play(7, false, false, nullptr); }), "");
    WindowView* window = WindowView::get_Instance();
    ASSERT_TRUE(FramesUntil([&] { return window->get_IsWaitingTap(); }, 200));
    TapDispatcherView::get_Instance()->OnTapped();
    ASSERT_TRUE(PlayToEnd());
    EXPECT_EQ(finished_, 1);
}

TEST_F(TheaterPlayerTest, BaseDepthAddsUpAndCloseWaitsForIdle) {
    WriteMasterDatabase({Theaters({TheaterRow(1, 7, "Hi")}), PlainVisuals({})});
    CharacterTheaterController* player = MakePlayer();
    std::vector<int32_t> before;
    for (UIPanel* panel : *player->get_Panels()) before.push_back(panel->get_depth());
    player->AddBaseDepth(100);
    player->AddBaseDepth(100);
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ((*player->get_Panels())[i]->get_depth(), before[i] + 200);

    EXPECT_TRUE(player->get_UseCameraDepth().hasValue);
    player->set_UseCameraDepth(7.0f);
    EXPECT_FLOAT_EQ(player->get_UseCameraDepth().value, 7.0f);

    player->Play(7, false, false, nullptr);
    player->Close();
    EXPECT_NE((*player->get_Panels())[1], nullptr) << "Close during a play does nothing";
    EXPECT_NE(CharacterPositionContainerView::get_Instance(), nullptr);
}

TEST_F(TheaterPlayerTest, RequiredPicturesAreTheBackgroundsThenEachVisualsPictures) {
    Row first = TheaterRow(1, 7, "Hi");
    first["background_resource_2d_id"] = "5";
    first["m_character_visual_id_window_narrator"] = "1001";
    first["m_character_visual_id_left"] = "1002";
    Row second = TheaterRow(2, 7, "Hi");
    second["background_resource_2d_id"] = "5";
    Row third = TheaterRow(3, 7, "Hi");
    third["background_resource_2d_id"] = "2";
    std::vector<Row> visuals = {{{"id", "1001"}, {"resource_2d_id", "1001"}, {"has_smile_face", "1"}},
                                {{"id", "1002"}, {"resource_2d_id", "1002"}}};
    WriteMasterDatabase({Theaters({first, second, third}),
                         masterdatatest::RecordTable(MCharacterVisual::SELECT_STMT,
                                                     {"name", "resource_2d_id", "visual_size"}, visuals)});
    std::vector<std::string> paths;
    for (System::String* path : *CharacterTheaterController::GetRequiredRawImagePaths(7)) paths.push_back(U(path));
    EXPECT_EQ(paths, (std::vector<std::string>{"Background/CharacterTheater/5", "Characters/1001/stand",
                                               "Characters/1001/faces/smile", "Characters/1002/stand"}));
}

}  // namespace
}  // namespace theatertest

namespace theatertest {
namespace {

// A long page whose narrator's visual has no name (NULL in its row: the plate stays empty rather than the window
// failing), typed one character a frame (no time between characters), with a camera shake timed with the talk.
TEST_F(TheaterPlayerTest, ANamelessNarratorsLongTextTypesOneCharacterAFrame) {
    std::string text;
    for (int i = 0; i < 60; ++i) text += "Sentence number " + std::to_string(i) + " goes on. ";
    Row row{{"id", "1"},
            {"theater_id", "7"},
            {"background_resource_2d_id", "3"},
            {"m_character_visual_id_window_narrator", "9"},
            {"window_text", text},
            {"window_text_speed", "4"},
            {"shake_screen", "2"},
            {"shake_screen_timing", "3"}};
    WriteMasterDatabase({Theaters({row}), PlainVisuals({8, 9, 10})});
    CharacterTheaterController* player = MakePlayer();
    player->Play(7, false, false, nullptr);
    WindowView* window = WindowView::get_Instance();
    ASSERT_TRUE(
        FramesUntil([&] { return window->get_IsShown() && window->displayLabel->get_text()->Length() > 0; }, 300));
    EXPECT_EQ(U(window->nameLabel->get_text()), "");
    const int32_t before = window->displayLabel->get_text()->Length();
    Frame();
    EXPECT_EQ(window->displayLabel->get_text()->Length(), before + 1);
}

// The window types a character, then waits its speed's time before the next, every character of a page alike:
// at 1/60 s a frame the very slow speed (0.09 s) shows one every sixth frame, the default (0.016 s) and a speed
// the table does not name (no wait) one a frame.
TEST_F(TheaterPlayerTest, EachCharacterWaitsItsTextSpeedsTime) {
    const std::string text = "A page long enough for a dozen steps of typing.";
    struct Case {
        int theater;
        const char* speed;
        int frames;  // from one character to the next
    } cases[] = {{7, "3", 6}, {8, "0", 1}, {9, "4", 1}};
    std::vector<Row> rows;
    for (const Case& c : cases) {
        rows.push_back(TheaterRow(c.theater, c.theater, text.c_str()));
        rows.back()["window_text_speed"] = c.speed;
    }
    WriteMasterDatabase({Theaters(rows), PlainVisuals({})});
    CharacterTheaterController* player = MakePlayer();
    for (const Case& c : cases) {
        player->Play(c.theater, false, false, nullptr);
        WindowView* window = WindowView::get_Instance();
        ASSERT_TRUE(
            FramesUntil([&] { return window->get_IsShown() && window->displayLabel->get_text()->Length() > 0; }, 300))
            << c.speed;
        std::vector<int> steps;  // frames between the characters shown
        int32_t shown = window->displayLabel->get_text()->Length();
        int frames = 0;
        while (steps.size() < 6 && frames < 100) {
            Frame();
            ++frames;
            const int32_t now = window->displayLabel->get_text()->Length();
            if (now == shown) continue;
            EXPECT_EQ(now, shown + 1) << c.speed;
            steps.push_back(frames);
            shown = now;
            frames = 0;
        }
        EXPECT_EQ(steps, std::vector<int>(6, c.frames)) << c.speed;
        const std::string typed = U(window->displayLabel->get_text());
        EXPECT_EQ(typed, text.substr(0, typed.size())) << c.speed;
        for (int i = 0; i < 400 && player->get_IsPlaying(); ++i) {
            TapDispatcherView::get_Instance()->OnTapped();
            Frame();
        }
        ASSERT_FALSE(player->get_IsPlaying()) << c.speed;
    }
}

}  // namespace
}  // namespace theatertest

namespace theatertest {
namespace {

using Vantor::Model::TheaterPosition;

// A row bringing three characters in at 2, 6 and 10, each forced to be highlighted, the narrator as given.
Row ThreeOnStage(int id, const char* narrator, const char* text, const char* bounce = "0") {
    Row row = TheaterRow(id, 7, text);
    row["m_character_visual_id_window_narrator"] = narrator;
    row["talk_with_bounce"] = bounce;
    const char* sides[] = {"left", "center", "right"};
    for (int i = 0; i < 3; ++i) {
        const std::string s = sides[i];
        row["m_character_visual_id_" + s] = std::to_string(8 + i);
        row[s + "_character_position"] = std::to_string(2 + 4 * i);
        row[s + "_character_appearance"] = "1";
        row[s + "_character_force_highlight"] = "1";
    }
    return row;
}

// The asset and constant tables, empty: a shouting row's linework is looked for and not found.
std::vector<SampleData::MasterTable> WithAssetTables(std::vector<SampleData::MasterTable> tables) {
    tables.push_back(masterdatatest::RecordTable(Vantor::Model::Orvels::MAssetMap::SELECT_STMT,
                                                 {"asset_bundle_name", "asset_name"}, {}));
    tables.push_back(masterdatatest::RecordTable(Vantor::Model::Orvels::MAssetBundle::SELECT_STMT,
                                                 {"asset_bundle_name", "tag", "dependencies", "updated"}, {}));
    tables.push_back(
        masterdatatest::RecordTable(Vantor::Model::Orvels::MConstant::SELECT_STMT, {"value", "description"}, {}));
    return tables;
}

DepthLevel DepthOf(TheaterPosition position) {
    return CharacterPositionContainerView::get_Instance()->GetPositionView(position)->get_Depth();
}

TEST_F(TheaterPlayerTest, ThreeHighlightedCharactersTakeBottomTopMiddleAndOneSpeakerTakesTop) {
    // The next row keeps the three where they stand, none forced: the speaker is lit, the others dimmed.
    Row single = ThreeOnStage(2, "9", "Only you");
    for (const char* s : {"left", "center", "right"}) single[std::string(s) + "_character_force_highlight"] = "0";
    WriteMasterDatabase({Theaters({ThreeOnStage(1, "0", "All of us"), single}), PlainVisuals({8, 9, 10})});
    MakePlayer()->Play(7, false, false, nullptr);
    WindowView* window = WindowView::get_Instance();
    ASSERT_TRUE(FramesUntil([&] { return window->get_IsWaitingTap(); }, 300));
    EXPECT_EQ(DepthOf(TheaterPosition::Left), DepthLevel::Bottom);
    EXPECT_EQ(DepthOf(TheaterPosition::Center), DepthLevel::Top);
    EXPECT_EQ(DepthOf(TheaterPosition::Right), DepthLevel::Middle);
    TapDispatcherView::get_Instance()->OnTapped();
    ASSERT_TRUE(FramesUntil([&] { return window->get_IsWaitingTap(); }, 300));
    // The speaker (recognised by visual id) on top and lit; the listeners dimmed.
    EXPECT_EQ(DepthOf(TheaterPosition::Center), DepthLevel::Top);
    CharacterPositionContainerView* container = CharacterPositionContainerView::get_Instance();
    EXPECT_TRUE(container->GetPositionView(TheaterPosition::Center)->get_IsHighlighted());
    EXPECT_FALSE(container->GetPositionView(TheaterPosition::Left)->get_IsHighlighted());
    EXPECT_FALSE(container->GetPositionView(TheaterPosition::Right)->get_IsHighlighted());
}

// The shout zooms the background and the highlighted characters to 1.1 while its camera shake runs (0.9 s),
// then gives their zooms back; the command ends after the shake.
TEST_F(TheaterPlayerTest, AShoutZoomsTheHighlightedAndGivesTheirZoomsBack) {
    WriteMasterDatabase(
        WithAssetTables({Theaters({ThreeOnStage(1, "9", "Get back!", "2")}), PlainVisuals({8, 9, 10})}));
    CharacterTheaterController* player = MakePlayer();
    player->OnFinished = CountFinished();
    player->Play(7, false, false, nullptr);
    CharacterPositionView* center = nullptr;
    ASSERT_TRUE(FramesUntil(
        [&] {
            center = CharacterPositionContainerView::get_Instance()->GetPositionView(TheaterPosition::Center);
            return CameraShakeView::get_Instance()->get_IsShaking();
        },
        300));
    EXPECT_FLOAT_EQ(BackgroundView::get_Instance()->get_Zoom(), 1.1f);
    EXPECT_FLOAT_EQ(center->get_Zoom(), 1.1f);
    ASSERT_TRUE(FramesUntil([&] { return !CameraShakeView::get_Instance()->get_IsShaking(); }, 120));
    EXPECT_FLOAT_EQ(BackgroundView::get_Instance()->get_Zoom(), 1.0f);
    EXPECT_FLOAT_EQ(center->get_Zoom(), 1.0f);
    WindowView* window = WindowView::get_Instance();
    ASSERT_TRUE(FramesUntil([&] { return window->get_IsWaitingTap(); }, 300));
    TapDispatcherView::get_Instance()->OnTapped();
    ASSERT_TRUE(PlayToEnd());
    EXPECT_EQ(finished_, 1);
}

// A screen's hook fades the theater's own five panels out (none named): they stay at 0.01 and the talk window
// goes.
TEST_F(TheaterPlayerTest, APanelFadeWithoutPanelsFadesTheTheatersFiveToAHundredth) {
    Row row = TheaterRow(1, 7, "Look");
    row["event_name"] = "ui_tutorial";
    WriteMasterDatabase({Theaters({row}), PlainVisuals({})});
    CharacterTheaterController* player = MakePlayer();
    player->RegisterEffectHook(
        S("ui_tutorial"), managed::NewDelegate<CharacterTheaterController::EffectHook>([](MCharacterTheater*) {
            auto* list = managed::New<CharacterTheaterController::EffectList>();
            list->Add(managed::New<PanelTransparentEffect>(ExecutionOrder::FadeOutTheaterPanel, false,
                                                           managed::Array<UIPanel*>::New(0), 0.2f));
            return list;
        }));
    player->Play(7, false, false, nullptr);
    UIPanel* window = (*player->get_Panels())[2];
    ASSERT_TRUE(FramesUntil([&] { return window->get_alpha() < 1.0f; }, 300));
    ASSERT_TRUE(FramesUntil([&] { return window->get_alpha() <= 0.01f; }, 60));
    Frame();
    for (UIPanel* panel : *player->get_Panels()) EXPECT_FLOAT_EQ(panel->get_alpha(), 0.01f);
    EXPECT_FALSE(WindowView::get_Instance()->get_IsShown());
}

}  // namespace
}  // namespace theatertest

namespace theatertest {
namespace {

// The paths handed to downloads are made from numbers only: a background id and a visual's 2-D id that must be a
// decimal number, so a hostile 2-D id ("../../x") names no picture at all.
TEST_F(TheaterPlayerTest, AHostileVisualIdNamesNoPictureToDownload) {
    Row row = TheaterRow(1, 7, "Hi");
    row["m_character_visual_id_window_narrator"] = "1001";
    WriteMasterDatabase({Theaters({row}), masterdatatest::RecordTable(
                                              MCharacterVisual::SELECT_STMT, {"name", "resource_2d_id", "visual_size"},
                                              {{{"id", "1001"}, {"resource_2d_id", "../../x"}}})});
    std::vector<std::string> paths;
    for (System::String* path : *CharacterTheaterController::GetRequiredRawImagePaths(7)) paths.push_back(U(path));
    EXPECT_TRUE(paths.empty()) << paths.front();
}

// Each view the theater reaches through its class's instance, as the class names it now.
std::vector<MorvaEngine::MonoBehaviour*> TheaterViewInstances() {
    return {BackgroundView::get_Instance(),
            ConcentratedLineworkView::get_Instance(),
            CharacterPositionContainerView::get_Instance(),
            FullScreenSlidableView::get_Instance(),
            FullScreenSizeView::get_Instance(),
            FullScreenFillView::get_Instance(),
            FullScreenFadableView::get_Instance(),
            FullScreenSpecialEffectView::get_Instance(),
            RankUpView::get_Instance(),
            TapDispatcherView::get_Instance(),
            SkipButtonView::get_Instance(),
            ThumbnailView::get_Instance(),
            WindowView::get_Instance(),
            SystemWindowView::get_Instance()};
}

class TheaterInstancesTest : public TheaterPlayerTest {
  protected:
    // A theater of its own (a popup's: its player and its panels): the views its
    // panels woke, and weak handles to them (made out of the test's frame, so no stale slot of it keeps them).
    [[gnu::noinline]] CharacterTheaterController* OpenTheater(std::vector<MorvaEngine::MonoBehaviour*>& views,
                                                              std::vector<uint32_t>& weak) {
        CharacterTheaterController* player = MakePlayer();
        views = TheaterViewInstances();
        for (MorvaEngine::MonoBehaviour* view : views) weak.push_back(managed::NewWeakGCHandle(view));
        return player;
    }
    [[gnu::noinline]] static void CloseTheater(CharacterTheaterController* player) {
        for (UIPanel* panel : *player->get_Panels())
            if (managed::IsAlive(panel)) MorvaEngine::Object::DestroyImmediate(panel->get_gameObject());
        MorvaEngine::Object::DestroyImmediate(player->get_gameObject());
    }
};

// A closed theater's views (a login bonus popup's, over the home page's) are held by nothing once its panels are
// gone: each class's instance lets go of them, and their widgets with them. A theater that woke after it keeps its
// own views as the instances.
TEST_F(TheaterInstancesTest, AClosedTheatersViewsAreCollectedAndANewerTheatersStay) {
    for (const bool newer : {false, true}) {
        SCOPED_TRACE(newer ? "a newer theater" : "alone");
        std::vector<MorvaEngine::MonoBehaviour*> oldViews, newViews;
        std::vector<uint32_t> oldWeak, newWeak;
        CharacterTheaterController* old = OpenTheater(oldViews, oldWeak);
        for (MorvaEngine::MonoBehaviour* view : oldViews) ASSERT_NE(view, nullptr);
        CharacterTheaterController* next = newer ? OpenTheater(newViews, newWeak) : nullptr;
        CloseTheater(old);
        old = nullptr;
        oldViews.clear();
        managed::ClearStackBelowCaller();
        managed::Collect();
        const std::vector<MorvaEngine::MonoBehaviour*> now = TheaterViewInstances();
        for (size_t i = 0; i < now.size(); ++i) EXPECT_EQ(now[i], newer ? newViews[i] : nullptr) << i;
        for (uint32_t handle : oldWeak) ExpectGoneOrLeftOnlyByStaleWords(handle);
        for (uint32_t handle : oldWeak) managed::FreeGCHandle(handle);
        for (uint32_t handle : newWeak) managed::FreeGCHandle(handle);
        if (next != nullptr) CloseTheater(next);
    }
}

// The league top's weekly result on a first visit, while the first-view tutorial plays: the result is not refused
// by the running theater but follows its end, and the tutorial's own end handler still runs once.
TEST_F(TheaterPlayerTest, TheLeagueTopsWeeklyResultFollowsARunningTheater) {
    WriteMasterDatabase(
        {Theaters({TheaterRow(1, 7, "Tutorial"), TheaterRow(2, 8, "Result")}), PlainVisuals({}),
         masterdatatest::RecordTable(Vantor::Model::Orvels::MConstant::SELECT_STMT, {"id", "value", "description"},
                                     {{{"id", "team_battle.rank_stay_theater_id"}, {"value", "8"}}})});
    CharacterTheaterController* player = MakePlayer();
    player->OnFinished = CountFinished();
    player->Play(7, false, false, nullptr);
    using namespace Vantor::Menus::TeamBattle::Top;
    auto* view = managed::New<GameObject>(S("TeamBattleTopView"))->AddComponent<TeamBattleTopView>();
    view->characterTheater = player;
    view->viewModel = managed::New<TeamBattleTopViewModel>();
    auto* index = Vantor::Model::TeamBattleIndexResponse::CreateFromJson(S("{}"));
    index->IsAlreadyShowRankChange = false;
    index->LeagueRankChange = Vantor::Model::LeagueRankChangeState::Stay;
    view->viewModel->BattleIndex->set_Value(index);
    ASSERT_EQ(TeamBattleTopView::BattleResultTheaterIds(index)->Count(), 1);
    EXPECT_EQ(masterdatatest::Thrown([&] { view->ShowBattleResult(); }), "");
    WindowView* window = WindowView::get_Instance();
    auto tapThrough = [&](const char* text) {
        ASSERT_TRUE(FramesUntil([&] { return window->get_IsWaitingTap(); }, 200)) << text;
        EXPECT_EQ(U(window->displayLabel->get_text()), text);
        TapDispatcherView::get_Instance()->OnTapped();
    };
    tapThrough("Tutorial");
    ASSERT_TRUE(FramesUntil([&] { return finished_ == 1; }, 400));
    EXPECT_TRUE(player->get_IsPlaying()) << "the result started at the tutorial's end";
    tapThrough("Result");
    ASSERT_TRUE(PlayToEnd());
    Frames(30);
    EXPECT_FALSE(player->get_IsPlaying()) << "the result played once";
}

}  // namespace
}  // namespace theatertest
