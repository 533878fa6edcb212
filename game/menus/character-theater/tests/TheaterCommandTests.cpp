// The theater's commands: the timing codes as groups, the coroutine contract (executing on the first step,
// completed on the last, never rewound), and the sound, tap and system-window commands on a small stage.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/common/SeEvent.h"
#include "game/common/SoundManager.h"
#include "game/menus/character-theater/commands/ScreenCommands.h"
#include "game/menus/character-theater/commands/SoundCommands.h"
#include "game/menus/character-theater/commands/TheaterEffect.h"
#include "game/menus/character-theater/commands/WindowCommands.h"
#include "game/menus/character-theater/tests/TheaterTestWorld.h"
#include "game/menus/character-theater/views/BackgroundView.h"
#include "game/menus/character-theater/views/FadableView.h"
#include "game/menus/character-theater/views/SpecialEffectViews.h"
#include "game/menus/character-theater/views/TapDispatcherView.h"
#include "game/menus/character-theater/views/WindowView.h"
#include "platform/managed/Array.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/Renderer.h"
#include "scripting-api/rendering/Sprite.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/core/widgets/UIWidget.h"

namespace theatertest {
namespace {

using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using namespace Vantor::Menus::CharacterTheater;
using Vantor::Common::SeEvent;
using Vantor::Common::SoundManager;

// Gives the cue name the sound manager uses for an event, so expected lists can be compared
// directly with what TakePostedEvents returns.
std::string CueOf(SeEvent e) { return U(SoundManager::GetSeEventName(e)); }

using TheaterOrderTest = TheaterTest;

// Each kind of command has its own fallback for codes outside its table: 299 for music, 195 for
// shakes, 0 for flashes and sounds. The orders are compared as plain numbers, so renumbering the
// enum fails here even if the names still match.
TEST_F(TheaterOrderTest, TimingCodesGiveTheirGroupsAndUnknownCodesTheLastRow) {
    struct Case {
        const char* label;
        TheaterEffect* effect;
        int32_t order;
    };
    // The builders cast raw integers to the timing enums, which lets codes such as 8 or 9 reach
    // the fallback. The "x" is a placeholder cue; nothing in this test plays it.
    auto se = [](int32_t code) { return managed::New<SeEffect>(managed::New<SePoint>(S("x"), SeTiming(code))); };
    auto bgm = [](int32_t code) { return managed::New<BgmEffect>(S("x"), BgmTiming(code)); };
    auto shake = [](int32_t code) { return managed::New<CameraShakeEffect>(ShakeType::Short, ShakeTiming(code)); };
    auto flash = [](int32_t code) { return managed::New<FlashEffect>(FlashType::Simple, FlashTiming(code), 0.0f); };
    // For music, code 1 gives 11, code 2 gives 100, and 0, 3 and 9 all give 299. The rows after
    // the sounds take no timing code: some have a fixed order, while the tap wait and the two
    // rank-up commands return the order passed to their constructor, such as FadeInTheaterPanel as
    // 144.
    const Case cases[] = {
        {"bgm 1", bgm(1), 11},
        {"bgm 2", bgm(2), 100},
        {"bgm 0", bgm(0), 299},
        {"bgm 3", bgm(3), 299},
        {"bgm 9", bgm(9), 299},
        {"shake 2", shake(2), 250},
        {"shake 3", shake(3), 200},
        {"shake 0", shake(0), 195},
        {"shake 1", shake(1), 195},
        {"shake 7", shake(7), 195},
        {"flash 1", flash(1), 195},
        {"flash 2", flash(2), 250},
        {"flash 0", flash(0), 0},
        {"flash 5", flash(5), 0},
        {"se 1", se(1), 100},
        {"se 2", se(2), 300},
        {"se 3", se(3), 200},
        {"se 4", se(4), 195},
        {"se 5", se(5), 250},
        {"se 6", se(6), 11},
        {"se 7", se(7), 200000},
        {"se 0", se(0), 0},
        {"se 8", se(8), 0},
        {"fill", managed::New<FullScreenFillEffect>(nullptr), 10},
        {"background", managed::New<BackgroundVisualEffect>(4, BackgroundEffectType::Sepia), 10},
        {"system window", managed::New<SystemWindowEffect>(S("a"), TextSize::Big), 200},
        {"system window dispose", managed::New<SystemWindowDisposeEffect>(), 1},
        {"wait for tap", managed::New<WaitForTapEffect>(ExecutionOrder::WaitForUiDescriptionTap), 142},
        {"rank up", managed::New<RankUpEffect>(ExecutionOrder::FadeInTheaterPanel, 6, 0, 0.5f, 1.0f), 144},
        {"rank up dispose", managed::New<RankUpDisposeEffect>(ExecutionOrder::LastEffector), 200000},
    };
    // The order is asked for twice because reading it must not change it; a getter that altered
    // state on the first call would fail on the second.
    for (const Case& c : cases) {
        EXPECT_EQ(c.effect->GetExecutionOrder(), c.order) << c.label;
        EXPECT_EQ(c.effect->GetExecutionOrder(), c.order) << c.label << " (asked again)";
    }
    struct Special {
        int32_t code;
        ExecutionOrder order;
    };
    // Only exact codes match. 25 lies between the known 20 and 30, yet it is not rounded to either
    // and gives Caching, just as 0 does.
    const Special specials[] = {{10, ExecutionOrder::SpecialFullScreenEffectorBeforeCharacter},
                                {20, ExecutionOrder::CharacterAppearanceEffector},
                                {30, ExecutionOrder::ShakeCameraBeforeTalk},
                                {40, ExecutionOrder::ShakeCameraAfterTalk},
                                {0, ExecutionOrder::Caching},
                                {25, ExecutionOrder::Caching}};
    for (const Special& s : specials) {
        EXPECT_EQ(SpecialFullScreenEffectTimingExt::ToExecutionOrder(SpecialFullScreenEffectTiming(s.code)), s.order)
            << s.code;
    }
}

TEST_F(TheaterOrderTest, EveryCommandGetsItsOwnKey) {
    std::set<std::string> keys;
    // A set drops duplicates, so 64 insertions leave 64 entries only if no two commands share a
    // key text.
    for (int i = 0; i < 64; ++i) keys.insert(U(managed::New<SystemWindowDisposeEffect>()->GuidText()));
    EXPECT_EQ(keys.size(), 64u);
}

// Small stage for running single commands without a player: a screen, plus one host object that
// both runs the coroutines and receives the taps.
class CommandTest : public TheaterTest {
  protected:
    // The base set-up comes first because the objects are built in its world. The final take
    // discards lines posted during building, so each test counts only its own sounds.
    void SetUp() override {
        TheaterTest::SetUp();
        MakeScreen();
        host_ = Make("Host")->AddComponent<TapDispatcherView>();
        TakePostedLines();
    }
    void TearDown() override {
        // The listener is held statically by SeEffect and would outlive the test, so it is cleared
        // before the base tears the world down.
        SeEffect::ResetListener();
        TheaterTest::TearDown();
    }
    // Started as the player starts a command: at once, up to its first wait.
    void Start(TheaterEffect* effect) { host_->StartCoroutine(effect->Execute(nullptr)); }

    managed::Ref<TapDispatcherView> host_;
};

TEST_F(CommandTest, ACommandIsExecutingFromItsFirstStepAndCannotBeRewound) {
    auto* bgm = managed::New<BgmEffect>(S(kTestBgm), BgmTiming::FullScreenFilled);
    EXPECT_FALSE(bgm->get_IsExecuting());
    managed::Enumerator routine = bgm->Execute(nullptr);
    // Execute only builds the coroutine.
    EXPECT_FALSE(bgm->get_IsExecuting());
    EXPECT_TRUE(TakePostedEvents().empty());
    // The refused Reset leaves the routine usable: the same one is started on the next line and
    // runs to its end.
    EXPECT_THROW(routine->Reset(), managed::ManagedException);
    host_->StartCoroutine(routine);
    // A command that never waits is completed as soon as it is started.
    EXPECT_TRUE(bgm->get_IsExecuting());
    // Completion does not clear the executing flag; a finished command reports both as true.
    EXPECT_TRUE(bgm->get_IsCompleted());
    EXPECT_EQ(TakePostedEvents(), (std::vector<std::string>{kTestBgm}));
}

TEST_F(CommandTest, SoundCuesPlayOnTheListenerAndTheLastOneHoldsItsRow) {
    GameObject* listener = managed::New<GameObject>(S("AudioListener"));
    // The object has to exist before this call, which is what makes it the listener that later
    // cues play on.
    SeEffect::UpdateListener();
    EXPECT_EQ(SeEffect::get_Listener(), listener);

    auto* cue = managed::New<SeEffect>(managed::New<SePoint>(S(kTestSe), SeTiming::WithTalking));
    Start(cue);
    EXPECT_TRUE(cue->get_IsCompleted());
    // Whole lines are taken here rather than cue names, because the part before " flags" is what
    // tells the two sounding objects apart when the cue is the same.
    const std::vector<std::string> onListener = TakePostedLines();
    ASSERT_EQ(onListener.size(), 1u);

    SeEffect::ResetListener();
    EXPECT_EQ(SeEffect::get_Listener(), nullptr);
    Start(managed::New<SeEffect>(managed::New<SePoint>(S(kTestSe), SeTiming::WithTalking)));
    const std::vector<std::string> onManager = TakePostedLines();
    ASSERT_EQ(onManager.size(), 1u);
    // Without a listener the manager's own object sounds.
    EXPECT_NE(onListener[0].substr(0, onListener[0].find(" flags")),
              onManager[0].substr(0, onManager[0].find(" flags")));

    auto* last = managed::New<SeEffect>(managed::New<SePoint>(S(kTestSe), SeTiming::AfterPostFullScreen));
    Start(last);
    // The cue is posted at the start, before the hold, so the wait delays only the completion.
    EXPECT_EQ(TakePostedEvents(), (std::vector<std::string>{kTestSe}));
    EXPECT_TRUE(last->get_IsExecuting());
    // Five frames of 0.39 s make 1.95 s and the command still holds; two more of 0.1 s bring it to
    // 2.15 s and it is done. The hold therefore ends between those two sums.
    Frames(5, 0.39);
    EXPECT_FALSE(last->get_IsCompleted());
    Frames(2, 0.1);
    EXPECT_TRUE(last->get_IsCompleted());
}

TEST_F(CommandTest, RankUpSoundsTheRankUpThenTheOffsetsStarAndRefusesOtherOffsets) {
    GameObject* root = Make("RankUp");
    auto* view = root->AddComponent<RankUpView>();
    view->icon = Make("Icon", root)->AddComponent<MorvaEngine::SpriteRenderer>();
    view->iconAdd = Make("IconAdd", root)->AddComponent<MorvaEngine::SpriteRenderer>();
    view->icons = managed::Array<MorvaEngine::Sprite*>::New(2);
    view->mainEffect = Make("Main", root);
    // The offset is the index into this array, so two entries cover the accepted offsets 0 and 1.
    view->subEffects = managed::Array<GameObject*>::New(2);
    (*view->subEffects)[0] = Make("Sub1", root);
    (*view->subEffects)[1] = Make("Sub2", root);
    Frame(0.02);
    // Drops whatever was posted while the view came up, so the first pass sees exactly the
    // command's two cues.
    TakePostedEvents();

    struct Case {
        int32_t offset;
        SeEvent star;
    };
    // Both passes share one view, so the disposer at the end of the first must switch the main
    // effect off before the second starts.
    for (const Case& c : {Case{0, SeEvent::PromotionStarHigh}, Case{1, SeEvent::PromotionStarMiddle}}) {
        auto* rankUp = managed::New<RankUpEffect>(ExecutionOrder::TextWindowEffector, 6, c.offset, 0.5f, 1.2f);
        Start(rankUp);
        EXPECT_EQ(TakePostedEvents(), (std::vector<std::string>{CueOf(SeEvent::PromotionRankUp), CueOf(c.star)}));
        EXPECT_TRUE(view->mainEffect->get_activeSelf());
        EXPECT_FALSE((*view->subEffects)[c.offset]->get_activeSelf());
        // Six frames make 0.6 s, past the 0.5 s delay of the sub-effect but short of the end.
        // Eight more make 1.4 s, past 1.2 s. The 1.2 s counts from the start, not from the
        // sub-effect, since 0.5 + 1.2 would be 1.7 s.
        Frames(6, 0.1);
        EXPECT_TRUE((*view->subEffects)[c.offset]->get_activeSelf());
        EXPECT_FALSE(rankUp->get_IsCompleted());
        Frames(8, 0.1);
        EXPECT_TRUE(rankUp->get_IsCompleted());
        Start(managed::New<RankUpDisposeEffect>(ExecutionOrder::LastEffector));
        EXPECT_FALSE(view->mainEffect->get_activeSelf());
    }
    auto* wrong = managed::New<RankUpEffect>(ExecutionOrder::TextWindowEffector, 6, 2, 0.5f, 1.2f);
    managed::Enumerator routine = wrong->Execute(nullptr);
    // The routine is stepped by hand instead of through the host, so the exception arrives
    // directly in the test.
    EXPECT_THROW(routine->MoveNext(), managed::ManagedException);
    EXPECT_FALSE(wrong->get_IsCompleted());
    // The offset is refused before the first cue: not even the rank-up sound, which does not
    // depend on the offset, is posted.
    EXPECT_TRUE(TakePostedEvents().empty());
}

TEST_F(CommandTest, WaitForTapShowsTheRingUntilTheNextTap) {
    GameObject* bg = Make("Background");
    auto* background = bg->AddComponent<BackgroundView>();
    GameObject* ring = Make("Ring", bg);
    auto* end = ring->AddComponent<EndPageButtonView>();
    end->outer = Make("Outer", ring)->AddComponent<UISprite>();
    end->inner = Make("Inner", ring)->AddComponent<UISprite>();
    // The command receives only an execution order, so the ring must be wired to the background
    // view before it starts.
    background->endPageButton = end;
    Frame(0.02);

    auto* wait = managed::New<WaitForTapEffect>(ExecutionOrder::TextWindowEffector);
    Start(wait);
    EXPECT_TRUE(wait->get_IsExecuting());
    host_->OnTapped();  // before the ring shows: not this command's tap
    Frames(8, 0.02);
    EXPECT_FLOAT_EQ(end->inner->get_alpha(), 1.0f);
    // After 0.16 s the ring is fully visible and the command still waits, which shows that the
    // early tap was not saved up for it.
    EXPECT_FALSE(wait->get_IsCompleted());
    host_->OnTapped();
    // The tap is noticed when the coroutine next runs, so one frame is needed before completion
    // can be seen.
    Frame(0.02);
    EXPECT_TRUE(wait->get_IsCompleted());
    EXPECT_FLOAT_EQ(end->inner->get_alpha(), 0.0f);
}

TEST_F(CommandTest, TheSystemWindowCommandWaitsForTheWindowsNextAndItsDisposerFadesIt) {
    UIWidget* window = MakeWidget("SystemWindow", 1000, 600);
    GameObject* go = window->get_gameObject();
    go->AddComponent<FadableView>();
    auto* view = go->AddComponent<SystemWindowView>();
    view->background = Make("Background", go)->AddComponent<UITexture>();
    view->measureLabel = MakeLabel("Measure", 400, 600, go);
    view->displayLabel = MakeLabel("Display", 400, 600, go);
    Frame(0.02);

    // The [p] splits the text into pages: only "one" is on the display label until the window is
    // tapped.
    auto* show = managed::New<SystemWindowEffect>(S("one[p]two"), TextSize::Default);
    Start(show);
    Frames(30, 0.05);
    EXPECT_TRUE(view->get_IsShown());
    EXPECT_EQ(U(view->displayLabel->get_text()), "one");
    EXPECT_FALSE(show->get_IsCompleted());
    // Two taps with no frame between them take the window past its two pages; the command itself
    // completes on the following frame.
    view->OnTapped();
    view->OnTapped();
    Frame(0.02);
    EXPECT_TRUE(show->get_IsCompleted());

    auto* dispose = managed::New<SystemWindowDisposeEffect>();
    Start(dispose);
    // The disposer stays incomplete while the window fades, so commands waiting on it do not
    // overlap a half-visible window.
    EXPECT_FALSE(dispose->get_IsCompleted());
    Frames(30, 0.05);
    EXPECT_TRUE(dispose->get_IsCompleted());
    EXPECT_FALSE(view->get_IsShown());
    // Already hidden: nothing to wait for.
    auto* again = managed::New<SystemWindowDisposeEffect>();
    Start(again);
    EXPECT_TRUE(again->get_IsCompleted());
}

}  // namespace
}  // namespace theatertest
