// The character slots on the theater's stage while a theater plays (the slots are the spawned slot prefab):
// position numbers and their x, highlight and its seven animated steps, emotion marks with their sounds and
// fresh instances, the emotion placement table, slides just beyond the screen's edges, fades in and out,
// point-of-view copies; and the character commands moving slots as rows come.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/common/SeEvent.h"
#include "game/common/SoundManager.h"
#include "game/masterdata/records/MCharacterTheater.h"
#include "game/masterdata/records/MCharacterVisual.h"
#include "game/masterdata/tests/RecordTables.h"
#include "game/menus/character-theater/CharacterTheaterController.h"
#include "game/menus/character-theater/commands/WindowCommands.h"
#include "game/menus/character-theater/tests/TheaterStage.h"
#include "game/menus/character-theater/views/CharacterViews.h"
#include "game/menus/character-theater/views/FadableView.h"
#include "game/menus/character-theater/views/FullScreenViews.h"
#include "game/menus/character-theater/views/TapDispatcherView.h"
#include "game/menus/character-theater/views/WindowView.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/tween/TweenKit.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/core/widgets/UIWidget.h"

namespace theatertest {
namespace {

using gametest::S;
using gametest::U;
using masterdatatest::MasterTable;
using Row = masterdatatest::RecordRow;
using MorvaEngine::Color;
using MorvaEngine::GameObject;
using Vantor::Common::SeEvent;
using Vantor::Common::SoundManager;
using Vantor::Model::TheaterPosition;
using Vantor::Model::Orvels::MCharacterTheater;
using Vantor::Model::Orvels::MCharacterVisual;
using namespace Vantor::Menus::CharacterTheater;

MCharacterVisual* Visual(int32_t id, const char* resource, const char* size, int32_t faceX = 0) {
    return managed::New<MCharacterVisual>(id, S("v"), S(resource), S(size), faceX, 0, 0, 0, 0, 0, 0, 0, 0);
}

// A text row whose left slot shows visual 8 at the number, entering and leaving as given.
Row SlotRow(int id, int number, int appearance, int exit, const char* text = "Hi") {
    return {{"id", std::to_string(id)},
            {"theater_id", "7"},
            {"background_resource_2d_id", "0"},
            {"window_text", text},
            {"m_character_visual_id_left", "8"},
            {"left_character_position", std::to_string(number)},
            {"left_character_appearance", std::to_string(appearance)},
            {"left_character_exit", std::to_string(exit)}};
}

class CharacterSlotTest : public TheaterStageTest {
  protected:
    void SetUp() override {
        TheaterStageTest::SetUp();
        ServeStage();
        // The star's mark: one picture, inactive, so every picture of a mark is reached.
        star_ = managed::New<GameObject>(S("Star"));
        star_->SetActive(false);
        GameObject* picture = managed::New<GameObject>(S("Picture"));
        picture->get_transform()->SetParent(star_->get_transform(), false);
        picture->AddComponent<UI2DSprite>();
        picture->SetActive(false);
        ServeResource("Default/Prefabs/Effects/Menus/CharacterTheater/UI_EMO_002", star_.Get());
    }
    void TearDown() override {
        if (managed::IsAlive(star_.Get())) MorvaEngine::Object::DestroyImmediate(star_.Get());
        TheaterStageTest::TearDown();
    }
    // A play of one text row, running: the slots exist and the resources are the play's.
    void StartPlay(std::vector<Row> rows = {}) {
        if (rows.empty()) rows.push_back({{"id", "1"}, {"theater_id", "7"}, {"window_text", "Hi"}});
        WriteMasterDatabase({Theaters(rows), PlainVisuals({8})});
        MakePlayer()->Play(7, false, false, nullptr);
        Frames(2);
    }
    CharacterPositionView* Slot(TheaterPosition position = TheaterPosition::Left) {
        return CharacterPositionContainerView::get_Instance()->GetPositionView(position);
    }
    managed::Ref<GameObject> star_;
};

TEST_F(CharacterSlotTest, PositionNumbersPlaceTheSlotOnTwelveColumnsAndRefuseOthers) {
    StartPlay();
    CharacterPositionView* slot = Slot();
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->get_Position(), TheaterPosition::Left);
    EXPECT_EQ(U(slot->get_gameObject()->get_name()), "Left");
    const struct {
        int32_t number;
        int32_t x;
    } placed[] = {{1, -473}, {6, 0}, {11, 473}, {3, -284}};
    for (const auto& c : placed) {
        slot->set_PositionNumber(c.number);
        EXPECT_EQ(slot->get_BaseX(), c.x) << c.number;
    }
    // Setting the same number again moves nothing, even when the x was changed behind its back.
    slot->set_BaseX(99);
    slot->set_PositionNumber(3);
    EXPECT_EQ(slot->get_BaseX(), 99);
    for (int32_t wrong : {0, 12, -1}) {
        EXPECT_EQ(masterdatatest::Thrown([&] { slot->set_PositionNumber(wrong); }),
                  "System.ArgumentOutOfRangeException: Invalid position number: " + std::to_string(wrong));
        EXPECT_EQ(slot->get_PositionNumber(), 3);
    }
    // A slot never placed cannot be replaced: its number 0 is handed to the fresh view.
    EXPECT_NE(masterdatatest::Thrown([&] {
                  CharacterPositionContainerView::get_Instance()->Replace(TheaterPosition::Right);
              }).find("Invalid position number: 0"),
              std::string::npos);
}

TEST_F(CharacterSlotTest, DimmingShrinksAndGreysAndTheAnimatedHighlightTakesSevenSteps) {
    StartPlay();
    CharacterPositionView* slot = Slot();
    slot->SetCharacter(Visual(8, "0", "M1"));
    EXPECT_TRUE(slot->get_IsHighlighted());
    slot->Highlight(false);
    EXPECT_FALSE(slot->get_IsHighlighted());
    EXPECT_FLOAT_EQ(slot->get_Zoom(), 0.95f);
    EXPECT_EQ(slot->get_MainTexture()->get_color(), (Color{0.5f, 0.5f, 0.5f, 1.0f}));

    int calls = 0;
    auto* done = managed::NewDelegate<System::Action>([&] { ++calls; });
    std::vector<float> zooms = {slot->get_Zoom()};
    slot->AnimatedHighlight(true, done);
    zooms.push_back(slot->get_Zoom());
    for (int i = 0; i < 10 && calls == 0; ++i) {
        Frame();
        zooms.push_back(slot->get_Zoom());
    }
    ASSERT_EQ(calls, 1);
    // The first step at once (v = 0), five more at frame ends, the last exactly at 0.05.
    const std::vector<float> expected = {0.95f, 0.95f, 0.96f, 0.97f, 0.98f, 0.99f, 1.0f, 1.0f};
    ASSERT_EQ(zooms.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(zooms[i], expected[i], 1e-5f) << i;
    EXPECT_TRUE(slot->get_IsHighlighted());
    // Nothing to change: the callback at once, no steps.
    slot->AnimatedHighlight(true, done);
    EXPECT_EQ(calls, 2);
}

TEST_F(CharacterSlotTest, EmotionMarksSoundOncePerNewIconAndComeAsFreshInstances) {
    StartPlay();
    CharacterPositionView* slot = Slot();
    // Without a 2-D resource the visual takes no mark at all.
    slot->SetCharacter(Visual(8, "0", "M1"));
    TakePostedEvents();
    slot->SetEmotion(EmotionIcon::Star);
    EXPECT_TRUE(TakePostedEvents().empty());
    EXPECT_EQ(slot->get_Emotion()->get_CurrentIcon(), EmotionIcon::Default);

    slot->SetCharacter(Visual(9, "1001", "M2"));
    slot->SetEmotion(EmotionIcon::Star);
    EXPECT_EQ(TakePostedEvents(), (std::vector<std::string>{EventOf(SeEvent::EmoJoyStar)}));
    GameObject* first = slot->get_Emotion()->get_CurrentObject();
    ASSERT_NE(first, nullptr) << "the play's resources hold the star";
    EXPECT_TRUE(first->get_activeSelf());
    EXPECT_EQ(first->get_transform()->get_parent(), slot->get_Emotion()->get_transform());
    UIWidget* point = slot->get_Emotion()->widget.Get();
    EXPECT_EQ(first->GetComponentInChildren<UI2DSprite>() == nullptr, true) << "its picture stays inactive";
    EXPECT_EQ(first->GetComponentsInChildren<UI2DSprite>(true)->Length(), 1);
    EXPECT_EQ((*first->GetComponentsInChildren<UI2DSprite>(true))[0]->get_depth(), point->get_depth());
    // (45, 166): anchors at 640 - 166 and -45.
    EXPECT_EQ(point->topAnchor->absolute, 474);
    EXPECT_EQ(point->bottomAnchor->absolute, 474);
    EXPECT_EQ(point->leftAnchor->absolute, -45);
    EXPECT_EQ(point->rightAnchor->absolute, -45);

    slot->SetEmotion(EmotionIcon::Star);
    EXPECT_TRUE(TakePostedEvents().empty()) << "the same icon is silent";
    Frame();
    EXPECT_FALSE(managed::IsAlive(first)) << "but shown anew";
    EXPECT_NE(slot->get_Emotion()->get_CurrentObject(), nullptr);

    // A mark the play does not hold still sounds; Default removes the mark silently.
    slot->SetEmotion(EmotionIcon::Exclamation);
    EXPECT_EQ(TakePostedEvents(), (std::vector<std::string>{EventOf(SeEvent::EmoBikkuri)}));
    EXPECT_EQ(slot->get_Emotion()->get_CurrentObject(), nullptr);
    slot->SetEmotion(EmotionIcon::Default);
    EXPECT_TRUE(TakePostedEvents().empty());
    EXPECT_EQ(slot->get_Emotion()->get_CurrentIcon(), EmotionIcon::Default);
}

TEST_F(CharacterSlotTest, EmotionPlacementFollowsTheSizeTypeAndTheIconsTable) {
    const struct {
        const char* size;
        EmotionIcon icon;
        int32_t x, y;
        float rotation;
    } cases[] = {
        {"M2", EmotionIcon::Star, 45, 166, 0},
        {"M2", EmotionIcon::Excite, 0, 186, 0},
        {"S", EmotionIcon::Exclamation, -40, 281, -15},
        {"L1", EmotionIcon::Question, -39, 114, -15},
        {"L2", EmotionIcon::Angry, -45, 90, 0},
        {"M3", EmotionIcon::Ill, 75, 118, 0},
        {"M1", EmotionIcon::Surprise, 35, 219, 0},
        {"XL", EmotionIcon::Sweat, 35, 186, 0},
        {"M1", EmotionIcon::ExclamationAndQuestion, -40, 234, -15},
    };
    for (const auto& c : cases) {
        const EmotionView::Placement p = EmotionView::PlacementOf(c.icon, Visual(1, "0", c.size, 40));
        EXPECT_EQ(p.x, c.x) << c.size << " " << int(c.icon);
        EXPECT_EQ(p.y, c.y) << c.size << " " << int(c.icon);
        EXPECT_FLOAT_EQ(p.rotation, c.rotation) << c.size << " " << int(c.icon);
    }
}

TEST_F(CharacterSlotTest, SlidesStartJustBeyondTheEdgeAndShortOnesDoNotFade) {
    StartPlay();
    CharacterPositionView* slot = Slot();
    CharacterSlidableView* slide = slot->slidable.Get();
    // A 100-wide slot on a 1136-wide screen: half of each beyond the edge.
    EXPECT_EQ(slide->GetOffScreenX(CharacterSlidableView::Side::Left), -618);
    EXPECT_EQ(slide->GetOffScreenX(CharacterSlidableView::Side::Right), 618);

    EXPECT_FALSE(slot->get_IsShown());
    slide->SlideInFromLeft(TweenKit::EaseType::linear, true, 0.1f);
    EXPECT_FALSE(slot->get_IsShown());
    Frame();
    EXPECT_TRUE(slot->get_IsShown()) << "shown after one frame, not faded";
    EXPECT_FLOAT_EQ(slot->widget->get_alpha(), 1.0f);
    Frames(10);
    slide->SlideOutToRight(TweenKit::EaseType::linear, true, 0.1f);
    Frame();
    EXPECT_TRUE(slot->get_IsShown());
    Frames(10);
    EXPECT_FALSE(slot->get_IsShown()) << "hidden when the tween completes";

    // Entrances and exits of type None fade like FadeIn and FadeOut, in 0.3 s.
    slot->Appear(Vantor::Model::CharacterTheaterAppearanceType::None, nullptr);
    Frames(9, 0.02);
    EXPECT_FALSE(slot->get_IsShown());
    Frames(15, 0.02);
    EXPECT_TRUE(slot->get_IsShown());
    slot->Exit(Vantor::Model::CharacterTheaterExitType::None);
    Frames(25, 0.02);
    EXPECT_FALSE(slot->get_IsShown());
}

TEST_F(CharacterSlotTest, PointOfViewCopiesGrowAboutTheFixedPointAndFade) {
    StartPlay();
    CharacterPositionView* slot = Slot();
    EXPECT_EQ(slot->CreatePOV(0)->Count(), 0);
    CharacterPOVView* pov = slot->CreatePOV();
    EXPECT_EQ(pov->get_transform()->get_parent(), slot->get_transform());
    EXPECT_EQ(pov->get_Texture()->get_depth(), 8);
    pov->get_Texture()->set_mainTexture(managed::New<MorvaEngine::Texture2D>(100, 200));
    pov->set_Zoom(1.0f);
    EXPECT_EQ(pov->get_Texture()->topAnchor->absolute, 0);
    EXPECT_EQ(pov->get_Texture()->leftAnchor->absolute, 0);
    // H x 0.4 / 200 of the 400 extra rows stay below the fixed point (H the stage's measured height).
    pov->set_Zoom(3.0f);
    const float f = float(FullScreenSizeView::get_Instance()->get_Height()) * 0.5f * 0.8f / 200.0f;
    EXPECT_EQ(pov->get_Texture()->topAnchor->absolute, int32_t((1.0f - f) * 400.0f));
    EXPECT_EQ(pov->get_Texture()->bottomAnchor->absolute, -int32_t(f * 400.0f));
    EXPECT_EQ(pov->get_Texture()->leftAnchor->absolute, -100);
    EXPECT_EQ(pov->get_Texture()->rightAnchor->absolute, 100);
    TakeEngineLog();
    pov->set_Zoom(0.9f);
    EXPECT_EQ(TakeEngineLog(), (std::vector<std::string>{"Can't set zoom value lesser than 1.0 on CharacterPOVView"}));
    EXPECT_FLOAT_EQ(pov->get_Zoom(), 3.0f);

    MorvaEngine::Coroutine* both = pov->AlphaAndZoomAnimation(0.7f, 0.0f, 1.0f, 3.0f, 0.4f);
    ASSERT_NE(both, nullptr);
    double seconds = 0;
    while (pov->get_Alpha() > 0.0f && seconds < 2.0) {
        Frame(0.05);
        seconds += 0.05;
    }
    EXPECT_NEAR(seconds, 0.4, 0.051);
    EXPECT_FLOAT_EQ(pov->get_Zoom(), 3.0f);
}

// Rows moving one character: it fades in at 3, slides to 8 (its number set after the slide), is knocked out by
// a tackle (the old view destroyed, the fresh one named for it) and slides out to the left.
TEST_F(CharacterSlotTest, CharacterCommandsBringInMoveTackleAndSendOut) {
    StartPlay({SlotRow(1, 3, 1, 0), SlotRow(2, 8, 0, 0), SlotRow(3, 0, 4, 0), SlotRow(4, 0, 0, 2)});
    WindowView* window = WindowView::get_Instance();
    auto nextTap = [&] {
        EXPECT_TRUE(FramesUntil([&] { return window->get_IsWaitingTap(); }, 300));
        TapDispatcherView::get_Instance()->OnTapped();
    };
    CharacterPositionView* slot = nullptr;
    ASSERT_TRUE(FramesUntil([&] { return window->get_IsWaitingTap(); }, 300));
    slot = Slot();
    EXPECT_TRUE(slot->get_IsShown());
    EXPECT_EQ(slot->get_PositionNumber(), 3);
    EXPECT_EQ(slot->get_CurrentVisual()->get_Id(), 8);
    nextTap();
    ASSERT_TRUE(FramesUntil([&] { return window->get_IsWaitingTap(); }, 300));
    EXPECT_EQ(Slot(), slot);
    EXPECT_EQ(slot->get_PositionNumber(), 8);
    EXPECT_EQ(slot->get_BaseX(), 189);
    nextTap();
    ASSERT_TRUE(FramesUntil([&] { return window->get_IsWaitingTap(); }, 300));
    Frame();
    EXPECT_FALSE(managed::IsAlive(slot)) << "the tackled view is destroyed";
    CharacterPositionView* tackler = Slot();
    EXPECT_EQ(U(tackler->get_gameObject()->get_name()), "Left(Replace)");
    EXPECT_TRUE(tackler->get_IsShown());
    EXPECT_EQ(tackler->get_PositionNumber(), 8);
    nextTap();
    // The last row's text, then its exit: the window goes first (group 299), the character after (300).
    nextTap();
    ASSERT_TRUE(FramesUntil([&] { return !Slot()->get_IsShown(); }, 300));
    EXPECT_FALSE(window->get_IsShown());
    EXPECT_FALSE(Slot()->get_IsHighlighted()) << "an exit leaves the slot dimmed";
}

TEST_F(CharacterSlotTest, TalkSpeedsByCode) {
    const struct {
        TextSpeed speed;
        float seconds;
    } cases[] = {{TextSpeed::Default, 0.016f},
                 {TextSpeed::Fast, 0.01f},
                 {TextSpeed::Slow, 0.05f},
                 {TextSpeed::VerySlow, 0.09f},
                 {TextSpeed(7), 0.0f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(TalkWindowEffect::SpeedOf(c.speed), c.seconds) << int(c.speed);
}

}  // namespace
}  // namespace theatertest
