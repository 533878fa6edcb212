// The quest characters' base built in code: bones found by exact name (later ones winning, a missing hip
// falling back to the character), root motion only on a repeated non-transition frame of a moving state,
// the evade switches and their warnings, knock-back on the ground plane, the melee hit tests and the
// hit-effect position, invincibility counting down to exactly 0, and the velocities' decay.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/battle/common/MotionSetting.h"
#include "game/battle/quest/characters/CharaBase.h"
#include "game/battle/quest/characters/ShiftCharaEventReceiver.h"
#include "game/masterdata/records/MAttackCollision.h"
#include "game/model/CharacterElementType.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/math/Bounds.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "testsupport/GameWorld.h"

namespace charabasetest {
namespace {
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using MorvaEngine::Quaternion;
using MorvaEngine::Transform;
using MorvaEngine::Vector3;
using Vantor::Games::QuestBattle::Characters::CharaBase;

// Characters are built as live objects with a small bone tree, and the tests call the character
// base's methods directly, standing in for the animator, the animation events and the frame loop,
// then read its fields back. Map layers are installed before a character is made, because setup
// records the layer its object is on, and the bones hang in place before setup searches them. Root
// motion, velocities and flashes depend on what the previous step left behind, so those tests
// first bring the character into a known state. Checks of silence empty the engine log first and
// read it again afterwards.
constexpr int32_t kPlayable = 8, kEnemy = 9, kEvade = 10, kInvisible = 11;

class CharaBaseTest : public gametest::GameWorldTest {
  protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        // The layer map is static and so shared by every character. It has to be set before Make,
        // and each layer gets its own number, so that a wrong switch shows up as a wrong number.
        CharaBase::MapLayers layers;
        layers.Playable = kPlayable;
        layers.Enemy = kEnemy;
        layers.Evade = kEvade;
        layers.Invisible = kInvisible;
        layers.Default = 0;
        CharaBase::SetMapLayers(layers);
    }
    void TearDown() override {
        // An empty map is put back because the static one would otherwise carry these numbers into
        // tests that run later in the same process.
        CharaBase::SetMapLayers(CharaBase::MapLayers{});
        GameWorldTest::TearDown();
    }
    static Transform* Child(Transform* parent, const char* name, Vector3 local = {}) {
        auto* go = managed::New<GameObject>(S(name));
        Transform* t = go->get_transform();
        t->set_parent(parent);
        // The local position is set after the parent, so it is measured from the parent: a Hip at
        // (0, 1, 0) stands 1 above Root wherever the character is.
        t->set_localPosition(local);
        return t;
    }
    // A character with the model's hierarchy: Root/center, the spine and head bones, and a hip unless
    // left out.
    CharaBase* Make(bool withHip = true, int32_t layer = kPlayable) {
        auto* go = managed::New<GameObject>(S("Chara"));
        // The layer goes on before setup runs, since BaseCommonSetup takes the object's current
        // layer as the character's own, the one it returns to after an evade.
        go->set_layer(layer);
        go->AddComponent<MorvaEngine::Rigidbody>();
        Transform* root = Child(go->get_transform(), "Root");
        // Kept in the fixture because the root motion test moves this node by hand, as an
        // animation clip would.
        center_ = Child(root, "center");
        Transform* spine = Child(root, "Spine_01");
        Child(spine, "Spine_02");
        Child(spine, "Head");
        if (withHip) hip_ = Child(root, "Hip", Vector3{0, 1, 0});
        auto* chara = go->AddComponent<CharaBase>();
        // Resources come first, then the common setup that looks up the bones. The second step can
        // be run again on the same character to search a changed tree.
        chara->BaseResourceSetup(nullptr);
        chara->BaseCommonSetup();
        return chara;
    }
    // Belongs to the character made last; a second Make in the same test replaces it.
    Transform* center_ = nullptr;
    Transform* hip_ = nullptr;
};

TEST_F(CharaBaseTest, SetupFindsBonesByExactNameAndFallsBackToTheCharacter) {
    // Drops whatever the world's own start logged, so the check below speaks only of Make.
    TakeEngineLog();
    CharaBase* chara = Make(/*withHip=*/false);
    // The missing parts are told to the game's quiet debug facade: the engine log stays empty.
    EXPECT_TRUE(TakeEngineLog().empty());
    // The fallback is the character's own transform, so code that follows the hip has a node to
    // read even on a model without one.
    EXPECT_EQ(chara->get_NodeHip(), chara->get_transform());
    EXPECT_EQ(U(chara->get_NodeHead()->get_name()), "Head");
    EXPECT_EQ(chara->CenterNode.Get(), center_);
    EXPECT_EQ(chara->get_MyLayer(), kPlayable);
    ASSERT_TRUE(chara->effectRootNode);
    EXPECT_EQ(U(chara->effectRootNode->get_name()), "Effect Root");
    EXPECT_EQ(chara->effectRootNode->get_parent(), chara->get_transform());

    // Without a hip the effect root keeps its place; it still turns with the character.
    chara->get_transform()->set_rotation(Quaternion::Euler(0, 90, 0));
    // Put at the character's origin so that a lift by the update would show as a height other than
    // 0.
    chara->effectRootNode->set_localPosition(Vector3{0, 0, 0});
    chara->BaseUpdate(1);
    EXPECT_NEAR(chara->effectRootNode->get_position().y, 0.0f, 1e-5f);
    EXPECT_NEAR(chara->effectRootNode->get_eulerAngles().y, 90.0f, 1e-3f);

    // A later bone of the same name wins; the hip then carries the effect root.
    Transform* extraHead = Child(chara->get_transform(), "Head");
    // Added after the extra Head on purpose: if names were matched by their beginning, the rule
    // that later bones win would pick this one.
    Child(chara->get_transform(), "HeadTop");  // not an exact name
    // The character stands at height 0, so a hip 2 above it must bring the effect root to a height
    // of 2 after one update.
    Child(chara->get_transform(), "Hip", Vector3{0, 2, 0});
    // The second setup must replace the hip fallback and the first Head, not keep what the earlier
    // search found.
    chara->BaseCommonSetup();
    EXPECT_EQ(chara->get_NodeHead(), extraHead);
    chara->BaseUpdate(1);
    EXPECT_NEAR(chara->effectRootNode->get_position().y, 2.0f, 1e-5f);
}

// Layer 0 is the map's default, neither the playable nor the enemy one. Setup records it as it
// stands and picks no side, so code that reads MyLayer must not assume it is one of the two.
TEST_F(CharaBaseTest, SetupKeepsALayerThatIsNeitherSide) {
    TakeEngineLog();
    EXPECT_EQ(Make(true, kEnemy)->get_MyLayer(), kEnemy);
    // Its "Layer set not yet?" warning goes to the game's quiet debug facade.
    EXPECT_EQ(Make(true, 0)->get_MyLayer(), 0);
    EXPECT_TRUE(TakeEngineLog().empty());
}

// The step is the centre node's move since the recorded frame, times the rate, turned by the
// character's rotation. From (0, 0, 0) to (0, 0.5, 1) at a yaw of 90 degrees gives (1, 0.5, 0); at
// half rate it gives (0.5, 0.25, 0).
TEST_F(CharaBaseTest, RootMotionOnlyOnARepeatedFrameOfAMovingState) {
    CharaBase* chara = Make();
    chara->get_transform()->set_rotation(Quaternion::Euler(0, 90, 0));  // local +z becomes world +x
    struct Case {
        const char* what;
        // State hashes are fields of the character, so the table holds pointers to members and the
        // loop reads the value from the character under test.
        int32_t CharaBase::*state;
        // Whether the recorded state already equals this one when the measured call comes. On a
        // state's first frame the recorded node position belongs to another clip, and the
        // difference would be a jump.
        bool sameStateBefore;
        bool inTransition;
        bool cutout;
        float rate;
        // Height is expected to be half of this, because the node rises 0.5 for each 1 it goes
        // forward.
        float expectedX;
    };
    const Case cases[] = {
        {"repeated frame of an attack", &CharaBase::stateAttack1, true, false, false, 1, 1},
        {"half rate", &CharaBase::stateAttack1, true, false, false, 0.5f, 0.5f},
        {"first frame of a state", &CharaBase::stateAttack1, false, false, false, 1, 0},
        {"in a transition", &CharaBase::stateRun, true, true, false, 1, 0},
        {"idle", &CharaBase::stateIdle, true, false, false, 1, 0},
        {"dash", &CharaBase::stateDash, true, false, false, 1, 0},
        {"rate 0", &CharaBase::stateSp1, true, false, false, 0, 0},
        {"in a cut-out", &CharaBase::stateSkill, true, false, true, 1, 0},
    };
    // One character serves all the cases, so each pass has to undo what the previous one left in
    // the record, the position and the cut-out flag.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t hash = chara->*c.state;
        // The node returns to its origin before the priming calls, so that the recorded position
        // is zero and the later move is exactly (0, 0.5, 1).
        center_->set_localPosition(Vector3{0, 0, 0});
        chara->ApplyRootMotion(chara->stateIdle, false, 1);             // idle never moves: only records
        if (c.sameStateBefore) chara->ApplyRootMotion(hash, false, 1);  // the state's first frame: records
        // Cleared after the priming calls, so the position read below comes from the measured call
        // alone.
        chara->get_transform()->set_position(Vector3{});
        // Raised only now, so the record is made under normal conditions and the cut-out affects
        // just the measured call.
        chara->IsInCutout = c.cutout;
        center_->set_localPosition(Vector3{0, 0.5f, 1});
        chara->ApplyRootMotion(hash, c.inTransition, c.rate);
        const Vector3 at = chara->get_transform()->get_position();
        EXPECT_NEAR(at.x, c.expectedX, 1e-4f);
        EXPECT_NEAR(at.y, c.expectedX * 0.5f, 1e-4f);
        EXPECT_NEAR(at.z, 0.0f, 1e-4f);
        // Whatever moved, the node and the state are recorded for the next frame.
        EXPECT_EQ(chara->beforeAnimationStateHash, hash);
        // The recorded value is the node's local position: z is 1 although the character faces
        // world +x. The character's rotation comes in only when the step is applied.
        EXPECT_FLOAT_EQ(chara->centerNodePosBefore.z, 1.0f);
        chara->IsInCutout = false;
    }
}

TEST_F(CharaBaseTest, StateNamesAndHashes) {
    CharaBase* chara = Make();
    // Hashes are made from the full path with the layer name in front. Hashing the bare "Damage2"
    // would give a number that does not match the field.
    EXPECT_EQ(chara->stateDamage2, MorvaEngine::Animator::StringToHash(S("Base Layer.Damage2")));
    EXPECT_EQ(U(chara->HashToStateName(chara->stateSp3)), "Sp3");
    EXPECT_EQ(U(chara->HashToStateName(chara->stateDamage2)), "Damage2");
    // A state the character has no name for gives an empty text, not an error, so callers can pass
    // any hash the animator reports.
    EXPECT_EQ(U(chara->HashToStateName(MorvaEngine::Animator::StringToHash(S("Base Layer.Run2")))), "");
    // The text a new character holds before an attack has been readied.
    EXPECT_EQ(U(chara->currentAttackReadyString), "no state");
}

TEST_F(CharaBaseTest, EvadeSwitchesMoveOnlyBetweenTheOwnAndTheEvadeLayer) {
    CharaBase* chara = Make();
    GameObject* go = chara->get_gameObject();
    TakeEngineLog();
    // Evading is done by changing the object's layer. Going out works only from the character's
    // own layer and coming back only from the evade layer; from elsewhere both calls leave the
    // layer alone.
    chara->ShiftToEvade();
    EXPECT_EQ(go->get_layer(), kEvade);
    EXPECT_TRUE(chara->get_IsEvadeLayer());
    chara->ShiftToEvade();  // already evading: nothing, silently
    EXPECT_EQ(go->get_layer(), kEvade);
    EXPECT_TRUE(TakeEngineLog().empty());
    chara->BackFromEvade();
    EXPECT_TRUE(chara->get_IsMyLayer());
    chara->BackFromEvade();  // already back: silent
    EXPECT_TRUE(TakeEngineLog().empty());

    // The invisible layer is neither of the two, so an evade that begins or ends while the
    // character is hidden must not put it back on a visible layer.
    go->set_layer(kInvisible);
    chara->ShiftToEvade();
    chara->BackFromEvade();
    EXPECT_EQ(go->get_layer(), kInvisible);
    // The refusals are told to the game's quiet debug facade.
    EXPECT_TRUE(TakeEngineLog().empty());
}

TEST_F(CharaBaseTest, KnockBackStaysOnTheGroundAndVelocitiesDecay) {
    CharaBase* chara = Make();
    // Given a value first, so the check below shows that a knock-back cancels the character's own
    // movement.
    chara->velocityMove = Vector3{3, 0, 0};
    chara->impactVelocityRatio = 0.5f;
    chara->SetKnockBackVelocity(Vector3{1, 5, -2}, 2);
    EXPECT_EQ(chara->velocityMove.get_magnitude(), 0.0f);
    // With strength 2 and ratio 0.5, the inputs 1 and -2 come out as 6 and -12. Both grow sixfold,
    // so the direction is not normalised and its length counts. The upward 5 is dropped.
    EXPECT_FLOAT_EQ(chara->velocityKnockback.x, 6.0f);
    EXPECT_FLOAT_EQ(chara->velocityKnockback.y, 0.0f);
    EXPECT_FLOAT_EQ(chara->velocityKnockback.z, -12.0f);

    // Set again because the knock-back has just cleared it, and both decays are to be measured in
    // one step.
    chara->velocityMove = Vector3{0, 0, 1};
    Frame();  // the frame time the fixed step sees
    chara->BaseFixedUpdate();
    const float dt = MorvaEngine::Time::get_deltaTime();
    // With a frame time of 0 the two checks below would pass without any decay at all.
    ASSERT_GT(dt, 0.0f);
    // Each velocity loses a share of itself per step, 20 per second for movement and 7 for
    // knock-back. At a frame time of 0.02, movement goes from 1 to 0.6 and knock-back from 6 to
    // 5.16, so a push outlasts a step.
    EXPECT_NEAR(chara->velocityMove.z, 1 - dt * 20, 1e-5f);
    EXPECT_NEAR(chara->velocityKnockback.x, 6 * (1 - dt * 7), 1e-4f);
}

TEST_F(CharaBaseTest, InvincibilityCountsDownToExactlyZero) {
    CharaBase* chara = Make();
    // Chosen to survive one frame but not two. At a frame time of 0.016 the first call leaves
    // 0.004, and the second would reach -0.012 but is cut to 0.
    chara->invincibleCount = 0.02f;
    EXPECT_TRUE(chara->get_IsInvincible());
    Frame();
    chara->InvincibleRoutine();
    EXPECT_NEAR(chara->invincibleCount, 0.02f - MorvaEngine::Time::get_deltaTime(), 1e-6f);
    // No new frame is started, so the same frame time is taken off a second time.
    chara->InvincibleRoutine();
    // Compared exactly, with no tolerance: the counter must not stay slightly above or below 0
    // once the time is used up.
    EXPECT_EQ(chara->invincibleCount, 0.0f);
    EXPECT_FALSE(chara->get_IsInvincible());
}

TEST_F(CharaBaseTest, HitTests) {
    CharaBase* chara = Make();
    Transform* attacker = chara->get_transform();
    attacker->set_position(Vector3{1, 0, 1});
    // Since the attacker faces +x, distance ahead is read on x and sideways distance on z, both
    // counted from (1, 0, 1).
    attacker->set_rotation(Quaternion::Euler(0, 90, 0));  // facing +x
    auto* targetGo = managed::New<GameObject>(S("Target"));
    Transform* target = targetGo->get_transform();

    // The belt counts both directions along the line; only the sideways distance matters.
    target->set_position(Vector3{-20, 0, 1.9f});
    // The 2 is the full width, so 1 counts on either side. A target at z 1.9 is 0.9 off the line
    // and is hit, though it is 21 behind; at 2.1 it is 1.1 off and is missed.
    EXPECT_TRUE(CharaBase::CheckHitShapeBelt(attacker, target, 2));
    target->set_position(Vector3{30, 0, 2.1f});
    EXPECT_FALSE(CharaBase::CheckHitShapeBelt(attacker, target, 2));
    target->set_position(Vector3{5, 0, -3});
    // The target is 5 away from the line along z. A width of 11 reaches 5.5 and hits, a width of 9
    // reaches 4.5 and misses. Standing behind the first point, at z -3, does not matter.
    EXPECT_TRUE(CharaBase::CheckHitShapeTail(target, Vector3{0, 0, 0}, Vector3{0, 0, 1}, 11));
    EXPECT_FALSE(CharaBase::CheckHitShapeTail(target, Vector3{0, 0, 0}, Vector3{0, 0, 1}, 9));
    // The ray is given a direction of length 3 to show that the length does not scale the result:
    // (4, 0, 9) is 4 from the z axis.
    EXPECT_NEAR(CharaBase::DistanceToLine(MorvaEngine::Ray::Make(Vector3{}, Vector3{0, 0, 3}), Vector3{4, 0, 9}), 4.0f,
                1e-5f);

    // The rectangle: ahead for a positive length, behind for a negative one, nothing for 0.
    struct Case {
        // A place in the world, not relative to the attacker.
        Vector3 at;
        float length;
        bool hit;
    };
    // Width 1 allows 0.5 to each side of z 1, so 1.4 hits and 1.6 misses. With length 3 from x 1
    // the reach ends at x 4, so 4.5 is too far. With length -3 the range lies behind, where x -1
    // is 2 back and hits.
    const Case rect[] = {
        {{3, 0, 1.4f}, 3, true}, {{3, 0, 1.6f}, 3, false}, {{4.5f, 0, 1}, 3, false}, {{0, 0, 1}, 3, false},
        {{-1, 0, 1}, -3, true},  {{2, 0, 1}, -3, false},   {{1.5f, 0, 1}, 0, false}, {{0.5f, 0, 1}, 0, false},
    };
    for (const Case& c : rect) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.z << " length " << c.length);
        EXPECT_EQ(CharaBase::CheckBeltHitRect(attacker, c.at, 1, c.length), c.hit);
    }
}

TEST_F(CharaBaseTest, HitEffectPosition) {
    CharaBase* chara = Make();
    chara->get_transform()->set_position(Vector3{2, 0, 0});
    // The attacker on the character: its own position raised by 1.
    Vector3 at = chara->GetPosForHitEffect(Vector3{2, 0, 0});
    EXPECT_NEAR(at.x, 2.0f, 1e-5f);
    // With the attacker on the same spot there is no direction to shift in, and the result must
    // still be a plain position.
    EXPECT_NEAR(at.y, 1.0f, 1e-5f);
    // Far: half a unit towards the attacker.
    at = chara->GetPosForHitEffect(Vector3{12, 0, 0});
    // The attacker is 10 away, yet the effect moves just 0.5, so it stays near the body however
    // long the range.
    EXPECT_NEAR(at.x, 2.5f, 1e-5f);
    // Close: squared distance minus 0.5 (0.8 × 0.8 − 0.5 = 0.14, within 0.4 × the size).
    at = chara->GetPosForHitEffect(Vector3{2.8f, 0, 0});
    EXPECT_NEAR(at.x, 2.14f, 1e-4f);
    // Very close: nothing towards it.
    at = chara->GetPosForHitEffect(Vector3{2.5f, 0, 0});
    // At 0.5 away the sum is 0.25 - 0.5 = -0.25. It is held at 0, as a negative shift would move
    // the effect away from the attacker.
    EXPECT_NEAR(at.x, 2.0f, 1e-5f);
}

TEST_F(CharaBaseTest, AttackCycleFlagsAndTheUnimplementedElement) {
    CharaBase* chara = Make();
    // The flags and the combo index start from values the cycle must change, so that a handler
    // doing nothing would be caught.
    chara->IsAttackActionState = true;
    chara->IsAbleToAttack = false;
    chara->IsHeavyAttacking = true;
    chara->normalAttackCurrentIndex = 2;
    auto* open = managed::New<MorvaEngine::AnimationEvent>();
    // Three fields are too few to create an effect from, but enough here: taking the hit effect
    // for a melee attack needs only field 1.
    open->set_stringParameter(S("x_EFF_Fx/Hit_01_EFF_0,0,0"));
    open->set_floatParameter(0.5f);
    // A leftover name, set so that its clearing at the start of a new hit judgement can be seen.
    chara->currentAttack.Name = S("COL ID = 3");
    chara->currentAttack.RangeType = Vantor::Model::Orvels::AttackRangeType::Fighting;
    chara->OnStartedHitJudge(open);
    EXPECT_TRUE(chara->IsAtkHitJudgeActive);
    EXPECT_EQ(U(chara->currentAttack.Name), "");
    EXPECT_TRUE(chara->currentAttack.isShorFixedBlow);
    EXPECT_EQ(U(chara->currentAttack.UniqueHitFxPath), "Fx/Hit_01");  // a melee attack takes field 1
    chara->hittedList->Add(chara->get_gameObject());
    // A null event is accepted, so this handler and the input one below can be called without an
    // animation event at hand.
    chara->OnFinishedHitJudge(nullptr);
    EXPECT_FALSE(chara->IsAtkHitJudgeActive);
    // The end of hit judgement opens the window for cancelling; the attack itself goes on until
    // the input handler closes it.
    EXPECT_TRUE(chara->IsCancelAbleTiming);
    chara->OnFinishedInput(nullptr);
    EXPECT_FALSE(chara->IsAttackActionState);
    EXPECT_TRUE(chara->IsAbleToAttack);
    EXPECT_FALSE(chara->IsHeavyAttacking);
    // The combo starts over from its first attack once the input phase ends.
    EXPECT_EQ(chara->normalAttackCurrentIndex, 0);
    // Both flags go up again because the clear has to work in the middle of an attack, not just
    // after a finished one.
    chara->IsAttackActionState = chara->IsAtkHitJudgeActive = true;
    chara->ClearAttackHitState();
    EXPECT_FALSE(chara->IsAttackActionState || chara->IsAtkHitJudgeActive);
    EXPECT_EQ(chara->hittedList->Count(), 0);

    // The base throws instead of returning a default element, so asking a plain base character for
    // one has to be expected to fail.
    System::Exception* e = managed::CatchManaged([&] { chara->GetCharacterElementType(); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(U(e->get_Message()), "GetCharacterElement methos hasn't implemented.");
}

TEST_F(CharaBaseTest, EffectStringsThatDoNotReadChangeNothing) {
    CharaBase* chara = Make();
    // For a projectile the hit effect is field 7, which the longer string below does have, so the
    // error cannot come from that field being absent.
    chara->currentAttack.RangeType = Vantor::Model::Orvels::AttackRangeType::Projectile;
    auto* e = managed::New<MorvaEngine::AnimationEvent>();
    e->set_stringParameter(S("a_EFF_b"));  // under 3 fields: nothing, silently
    chara->OnEffect(e);
    EXPECT_EQ(chara->keepableFxs->Count(), 0);

    // Eight fields: an index error before the projectile's hit effect or anything else is taken.
    e->set_stringParameter(S("0_EFF_Fx/A_EFF_0,0,0_EFF_0,0,0_EFF_true_EFF_false_EFF_false_EFF_Fx/Hit"));
    // Fields count from 0 and the last required one is number 8, so eight fields end one short.
    // The error must come before an effect is made or listed.
    System::Exception* error = managed::CatchManaged([&] { chara->OnEffect(e); });
    ASSERT_NE(error, nullptr);
    EXPECT_NE(U(error->ToString()).find("IndexOutOfRange"), std::string::npos);
    EXPECT_FALSE(chara->currentBuffEffect);
    EXPECT_EQ(chara->keepableFxs->Count(), 0);
}

TEST_F(CharaBaseTest, SoundsPlayOnlyForTheStatesThatHaveThem) {
    using Vantor::Games::QuestBattle::Animations::MotionSetting;
    CharaBase* chara = Make();
    // The text has two path lines, a count of states, then per state its name, clip and number of
    // events, followed by that many event lines. The counts must match: Attack1 and Dead have one
    // event each and Idle none.
    chara->_setting =
        managed::New<MotionSetting>(S("Default/Prefabs/Chara/ch001\nDefault/Prefabs/Chara/ch_ctrl\n3\n"
                                      "Attack1,atk1,1\nOnSound,0.3,,,,,,,,VOX_a\n"
                                      "Dead,dead,1\nOnSound,0.5,,,,,,,,se_dead\n"
                                      "Idle,idle,0\n"));
    auto* ex = managed::New<MotionSetting>(
        S("Default/Prefabs/Chara/ex001\nDefault/Prefabs/Chara/ch_ctrl\n1\nSkill,skl,1\nOnSound,1,,,,,,,,ex_v\n"));
    // The character has no such state, so there is no setting to compare with, and the sound is
    // let through instead of being dropped.
    const int32_t unknown = MorvaEngine::Animator::StringToHash(S("Base Layer.Pose"));
    struct Case {
        const char* what;
        const char* sound;
        float time;
        // The next state is 0 where nothing is being blended.
        int32_t current, next;
        bool inTransition, withEx, plays;
    };
    // A sound must belong to a playing state and match in both name and time. During a blend the
    // next state counts too, so Idle turning into Attack1 allows VOX_a. A blend into Dead silences
    // the old state, so VOX_a stops although Attack1 is still current.
    const Case cases[] = {
        {"its state at its time", "VOX_a", 0.3f, chara->stateAttack1, 0, false, false, true},
        {"another time", "VOX_a", 0.31f, chara->stateAttack1, 0, false, false, false},
        {"another sound", "VOX_b", 0.3f, chara->stateAttack1, 0, false, false, false},
        {"a listed state without it", "VOX_a", 0.3f, chara->stateIdle, 0, false, false, false},
        {"a state outside the list", "anything", 9, unknown, 0, false, false, true},
        {"blending into its state", "VOX_a", 0.3f, chara->stateIdle, chara->stateAttack1, true, false, true},
        {"blending into Dead: Dead only", "VOX_a", 0.3f, chara->stateAttack1, chara->stateDead, true, false, false},
        {"Dead's own sound", "se_dead", 0.5f, chara->stateAttack1, chara->stateDead, true, false, true},
        {"the EX model's skill", "ex_v", 1, chara->stateSkill, 0, false, true, true},
        {"no EX model", "ex_v", 1, chara->stateSkill, 0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set anew on every pass, so the EX setting of one case does not reach the next.
        chara->ex_Setting = c.withEx ? ex : nullptr;
        EXPECT_EQ(chara->IsSoundOfPlayingStates(S(c.sound), c.time, c.current, c.next, c.inTransition), c.plays);
    }
}

TEST_F(CharaBaseTest, ExPreActionTimeIsTheLastMatchingSkillEventPreferringTheExModel) {
    using Vantor::Games::QuestBattle::Animations::MotionSetting;
    CharaBase* chara = Make();
    // The second matching event carries a suffix and still counts, so names are not compared
    // whole. Of 0.4 and 0.8 the later entry stays, and OnEffect at 0.6 is passed over.
    chara->_setting = managed::New<MotionSetting>(
        S("Default/Prefabs/Chara/ch001\nDefault/Prefabs/Chara/ch_ctrl\n1\nSkill,skl,3\n"
          "OnExPreActionFinished,0.4,,,,,,,,\nOnEffect,0.6,,,,,,,,\nOnExPreActionFinished_B,0.8,,,,,,,,\n"));
    chara->GetTimeOnExPreActionFinished();
    EXPECT_FLOAT_EQ(chara->exSkillPreActionFinishTime, 0.8f);
    // The character's own setting remains in place with its 0.8, so a result of 1.5 shows that the
    // EX model's events take precedence.
    chara->ex_Setting =
        managed::New<MotionSetting>(S("Default/Prefabs/Chara/ex001\nDefault/Prefabs/Chara/ch_ctrl\n1\nSkill,skl,1\n"
                                      "OnExPreActionFinished,1.5,,,,,,,,\n"));
    chara->GetTimeOnExPreActionFinished();
    EXPECT_FLOAT_EQ(chara->exSkillPreActionFinishTime, 1.5f);
}

TEST_F(CharaBaseTest, TheExModelsEventsReachTheCharacter) {
    using Vantor::Games::QuestBattle::Characters::ShiftCharaEventReceiver;
    CharaBase* chara = Make();
    auto* model = managed::New<GameObject>(S("ExModel"));
    auto* receiver = model->AddComponent<ShiftCharaEventReceiver>();
    auto* e = managed::New<MorvaEngine::AnimationEvent>();
    // Events need a bound character: one that arrives before Initialize ends in a null reference
    // error, so binding has to come before the model starts to animate.
    System::Exception* unbound = managed::CatchManaged([&] { receiver->OnStartedInput(e); });
    ASSERT_NE(unbound, nullptr);
    EXPECT_NE(U(unbound->ToString()).find("NullReferenceException"), std::string::npos);

    receiver->Initialize(chara);
    EXPECT_EQ(receiver->parent.Get(), chara->get_gameObject());
    // Set to the opposite of what the event brings, so the change can only come through the
    // receiver.
    chara->IsAbleToAttack = false;
    receiver->OnStartedInput(e);
    EXPECT_TRUE(chara->IsAbleToAttack);
    // The event's integer is the face number; the handlers called before and after pay it no
    // attention here.
    e->set_intParameter(4);
    receiver->OnChangedFace(e);
    EXPECT_EQ(chara->currentFaceIndex, 4);
    chara->IsAttackActionState = true;
    chara->normalAttackCurrentIndex = 2;
    receiver->OnFinishedInput(e);
    EXPECT_FALSE(chara->IsAttackActionState);
    EXPECT_EQ(chara->normalAttackCurrentIndex, 0);
    receiver->OnFinishedHitJudge(e);
    EXPECT_TRUE(chara->IsCancelAbleTiming);
    // No EX skill was started, so the call has nothing to end and passes by not throwing.
    receiver->OnExFinished();
}

TEST_F(CharaBaseTest, WithoutACutInTheCharacterStaysWhereItStoodInGameTime) {
    CharaBase* chara = Make();
    Transform* self = chara->get_transform();
    self->set_position(Vector3{3, 0, 4});
    self->set_rotation(Quaternion::Euler(0, 90, 0));
    // Both velocities are set so that the start of the skill has something to clear. The sum of
    // their lengths checked below is 0 only if both are gone.
    chara->velocityMove = Vector3{1, 0, 0};
    chara->velocityKnockback = Vector3{0, 0, 2};
    // The Tail shape makes this a skill that moves the character, with its length as the distance.
    chara->currentAttack.ShapeType = Vantor::Model::Orvels::ShapeType::Tail;
    chara->currentAttack.ShapeLength = 5;
    // Null means that no cut-in was made. The start and end points are stored all the same, and
    // the finish call relies on them, so the two calls belong together in this order.
    EXPECT_EQ(chara->ExCreateWithPositionControl(), nullptr);
    EXPECT_NEAR(self->get_position().x, 3.0f, 1e-5f);  // not left out of the map
    EXPECT_NEAR(self->get_position().z, 4.0f, 1e-5f);
    EXPECT_EQ(MorvaEngine::Time::get_timeScale(), 1.0f);
    EXPECT_FALSE(chara->IsSkillCutInView);
    EXPECT_EQ(chara->velocityMove.get_magnitude() + chara->velocityKnockback.get_magnitude(), 0.0f);
    // A moving skill's end: nothing ahead, so the full length forward at the character's height.
    EXPECT_NEAR(chara->exMoveEndPoint.x, 8.0f, 1e-4f);
    EXPECT_NEAR(chara->exMoveEndPoint.z, 4.0f, 1e-4f);
    EXPECT_NEAR(chara->get_ExMoveDif().x, 5.0f, 1e-4f);

    chara->ExFinishWithPositionControl();
    // After a moving shape the character is placed at the stored end point.
    EXPECT_NEAR(self->get_position().x, 8.0f, 1e-4f);
    // With a shape that does not move, the finish returns to the stored start. It gives 3 again
    // although the character now stands at 8, so the start point outlives the first finish.
    chara->currentAttack.ShapeType = Vantor::Model::Orvels::ShapeType::Fan;
    chara->ExFinishWithPositionControl();
    EXPECT_NEAR(self->get_position().x, 3.0f, 1e-5f);
    EXPECT_EQ(MorvaEngine::Time::get_timeScale(), 1.0f);

    // Without a character model nothing is set up; the line goes to the game's quiet debug facade.
    TakeEngineLog();
    // The null model ends the call early, before the other arguments matter.
    chara->SetExResourceParam(nullptr, chara->get_gameObject(), false, nullptr);
    EXPECT_TRUE(TakeEngineLog().empty());
}

TEST_F(CharaBaseTest, FacesAndBodyFlashesDecay) {
    CharaBase* chara = Make();
    auto* face = managed::New<MorvaEngine::AnimationEvent>();
    face->set_intParameter(3);
    chara->OnChangedFace(face);
    EXPECT_EQ(chara->currentFaceIndex, 3);

    chara->StartDamageBodyFlash();
    chara->StartOutlineFlash();
    chara->SetAdditveBodyColorOnAttackStart();
    // The parts lie outside 0 to 1 and are kept unclamped: red is pushed up while green and blue
    // are pulled slightly down.
    EXPECT_EQ(chara->additiveBodyColor, (MorvaEngine::Color{2, -0.2f, -0.2f, 1}));
    Frame();
    const float dt = MorvaEngine::Time::get_deltaTime();
    chara->BodyFlashColorRoutine();
    // Each flash starts at 1. At a frame time of 0.02 one call leaves 0.88 for damage and outline,
    // and 0.92 for the attack colour, which fades at 4 per second instead of 6.
    EXPECT_NEAR(chara->damageBodyColorIntensity, 1 - dt * 6, 1e-5f);
    EXPECT_NEAR(chara->outlineFlashColorIntensity, 1 - dt * 6, 1e-5f);
    EXPECT_NEAR(chara->additiveBodyColorIntensity, 1 - dt * 4, 1e-5f);
    // Repeats the same frame time without starting new frames. The check is a small bound, not
    // exact zero.
    for (int i = 0; i < 300; ++i) chara->BodyFlashColorRoutine();
    EXPECT_LT(chara->damageBodyColorIntensity, 1e-3f);
}

}  // namespace
}  // namespace charabasetest
