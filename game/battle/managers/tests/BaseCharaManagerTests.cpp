// The character managers' base: the engine events made from a state's motion events (sound marks, the
// hit windows' floats 1 until the last one's 0, effect texts otherwise) and the clips configured once per
// state and clip for the whole battle.
#include <gtest/gtest.h>

#include <string>

#include "game/battle/common/MotionSetting.h"
#include "game/battle/managers/BaseCharaManager.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/animation/Animator.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "testsupport/GameWorld.h"

namespace basecharamanagertest {
namespace {
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using Vantor::Games::QuestBattle::Animations::MotionEvent;
using Vantor::Games::QuestBattle::Animations::MotionSetting;
using Vantor::Managers::BaseCharaManager;

// Checks two static helpers of BaseCharaManager: one turns a state's motion events into engine
// animation events, the other records which state and clip pairs are configured. The first test
// compares input and output lists index by index. The second loads one motion setting for two
// characters and reads the shared key list afterwards.
class BaseCharaManagerTest : public gametest::GameWorldTest {
  protected:
    // The key list belongs to the class, not to an object, so it outlives a test. It is emptied
    // before the world is torn down; otherwise keys left by one test would already count as
    // configured in the next.
    void TearDown() override {
        BaseCharaManager::ClearConfiguredAnimationClipList();
        GameWorldTest::TearDown();
    }
};

TEST_F(BaseCharaManagerTest, HitWindowsCarryOneUntilTheLastAndSoundsTheirBank) {
    auto* events = managed::New<BaseCharaManager::MotionEventList>();
    // The hit windows sit at indices 0, 2 and 4 with a sound and an effect between them, so the
    // last window has to be found among hit windows, not among neighbouring events.
    for (const char* line :
         {"OnStartedHitJudge,0.1,,,,,,,,", "OnSound,0.15,,,,,,,,se_swing", "OnStartedHitJudge,0.2,,,,,,,,",
          "OnEffect,0.25,Default/Prefabs/FX/fx_01,0,1,0,0,90,0,", "OnStartedHitJudge,0.3,,,,,,,,"}) {
        events->Add(MotionEvent::FromString(S(line)));
    }
    BaseCharaManager::AnimationEventList* made = BaseCharaManager::CreateAnimationEvents(events);
    ASSERT_EQ(made->Count(), 5);
    // Windows 0 and 2 have another after them and carry 1; window 4 is the last and carries 0. The
    // sound and the effect carry 0 as well.
    const float floats[] = {1, 0, 1, 0, 0};
    for (int32_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        MorvaEngine::AnimationEvent* e = made->get_Item(i);
        EXPECT_EQ(e->get_time(), events->get_Item(i)->Time);
        EXPECT_EQ(U(e->get_functionName()), U(events->get_Item(i)->Function));
        EXPECT_EQ(e->get_floatParameter(), floats[i]);
        EXPECT_EQ(e->get_intParameter(), events->get_Item(i)->FaceNumber);
    }
    EXPECT_EQ(U(made->get_Item(1)->get_stringParameter()), "_SND_se_swing_SND_");
    // The expected text comes from the encoder itself, so this holds the manager to using that
    // encoder and does not pin down the text's format.
    EXPECT_EQ(U(made->get_Item(3)->get_stringParameter()),
              U(Vantor::Games::Common::AnimationEventUtility::EncodeEffectStringParameter(events->get_Item(3))));
    // A lone hit window is the last one.
    auto* single = managed::New<BaseCharaManager::MotionEventList>();
    single->Add(MotionEvent::FromString(S("OnStartedHitJudge,0.1,,,,,,,,")));
    EXPECT_EQ(BaseCharaManager::CreateAnimationEvents(single)->get_Item(0)->get_floatParameter(), 0.0f);
}

TEST_F(BaseCharaManagerTest, EachStateAndClipIsConfiguredOncePerBattle) {
    // The third line is the number of states. The event line under Attack is not one of them; it
    // matches the 1 that ends Attack's line, while Idle and Run end in 0.
    const char* text =
        "Default/Prefabs/Chara/ch001\nDefault/Prefabs/Chara/ch_ctrl\n3\n"
        "Idle,idle,0\nAttack,attack_a,1\nOnStartedHitJudge,0.1,,,,,,,,\nRun,run,0\n";
    auto* motion = managed::New<MotionSetting>(S(text));
    auto* character = managed::New<GameObject>(S("ch001"));
    character->AddComponent<MorvaEngine::Animator>();
    BaseCharaManager::LoadCharacterAnimationFile(motion, character);
    // A second character of the same model: nothing new (a clip that does not load keeps its key too).
    auto* second = managed::New<GameObject>(S("ch001"));
    second->AddComponent<MorvaEngine::Animator>();
    BaseCharaManager::LoadCharacterAnimationFile(motion, second);
    BaseCharaManager::StringList* keys = BaseCharaManager::get_configuredAnimationClipList();
    // Three states loaded twice still give three keys, not six.
    ASSERT_EQ(keys->Count(), 3);
    EXPECT_EQ(U(keys->get_Item(0)), "Idle:Chara/idle");
    EXPECT_EQ(U(keys->get_Item(1)), "Attack:Chara/attack_a");
    // Clearing leaves an empty list that can still be read, not a null one.
    BaseCharaManager::ClearConfiguredAnimationClipList();
    EXPECT_EQ(BaseCharaManager::get_configuredAnimationClipList()->Count(), 0);
}

}  // namespace
}  // namespace basecharamanagertest
