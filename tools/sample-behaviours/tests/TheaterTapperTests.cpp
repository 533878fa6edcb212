// The stand-in finger on the theaters: it listens to a theater's end, which still comes once, and keeps nothing of
// the theater once its player has gone.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/masterdata/tests/RecordTables.h"
#include "game/menus/character-theater/CharacterTheaterController.h"
#include "game/menus/character-theater/tests/TheaterStage.h"
#include "game/menus/character-theater/views/TapDispatcherView.h"
#include "game/menus/character-theater/views/WindowView.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "testsupport/ManagedLeaks.h"
#include "tools/sample-behaviours/SceneStandIns.h"

namespace theatertest {
namespace {

using Vantor::Menus::CharacterTheater::CharacterTheaterController;
using Vantor::Menus::CharacterTheater::TapDispatcherView;
using Vantor::Menus::CharacterTheater::WindowView;

// The stand-ins' classes are registered once for the suite, beside the master data gate's tests.

class TheaterTapperTest : public TheaterStageTest {
  protected:
    void SetUp() override {
        TheaterStageTest::SetUp();
        ServeStage();
        WriteMasterDatabase(
            {Theaters({{{"id", "1"}, {"theater_id", "7"}, {"background_resource_2d_id", "0"}, {"window_text", "Hi"}},
                       {{"id", "2"}, {"theater_id", "7"}, {"background_resource_2d_id", "0"}, {"window_text", "Bye"}}}),
             PlainVisuals({})});
    }
    // A theater played to its end under the finger, its player and panels then gone with their level; a weak handle to
    // the player (made out of the test's frame, so no stale slot of it keeps it). True when the play ended.
    [[gnu::noinline]] bool PlayUnderTheFinger(Sample::TheaterTapper* finger, int& finished, uint32_t& weak) {
        CharacterTheaterController* player = MakePlayer();
        player->OnFinished = managed::NewDelegate<System::Action>([&finished] { ++finished; });
        player->Play(7, true, true, nullptr);
        bool ended = false;
        for (int frame = 0; frame < 2000 && !ended; ++frame) {
            finger->Update();
            // Tapped here too: a play loaded by another case of the suite leaves the taps to its steps.
            WindowView* window = WindowView::get_Instance();
            if (window != nullptr && window->get_IsWaitingTap()) TapDispatcherView::get_Instance()->OnTapped();
            Frame();
            ended = !player->get_IsPlaying();
        }
        weak = managed::NewWeakGCHandle(player);
        // The screen's level goes: the player, and the panels it loaded under the UI root.
        MorvaEngine::Object::DestroyImmediate(player->get_gameObject());
        MorvaEngine::Object::DestroyImmediate(uiRoot_.Get());
        player_ = nullptr;
        uiRoot_ = nullptr;
        managed::ReleaseStaticsOfDestroyedEngineObjects();  // as a level load does
        return ended;
    }
};

TEST_F(TheaterTapperTest, TheFingerKeepsNothingOfAFinishedTheatersGonePlayer) {
    auto* finger = Make("Finger")->AddComponent<Sample::TheaterTapper>();
    finger->interval = 1;
    int finished = 0;
    uint32_t weak = 0;
    ASSERT_TRUE(PlayUnderTheFinger(finger, finished, weak));
    EXPECT_EQ(finished, 1);
    managed::ClearStackBelowCaller();
    managed::Collect();
    ExpectGoneOrLeftOnlyByStaleWords(weak);
    managed::FreeGCHandle(weak);
}

}  // namespace
}  // namespace theatertest
