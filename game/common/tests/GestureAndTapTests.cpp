// Swipes read from drags (direction by the angle to up, the end message after each), the pointer
// tracker in screen and world coordinates with its release and glide, and the tap effect: one rig for
// the run, its warmed pool, the screens without effects and the one with several touches.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Managers/tests/ScopedClassFactory.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Input/InputManager.h"
#include "framework/core/lang/Callables.h"
#include "game/battle/quest/EffectLifeTime.h"
#include "game/common/MouseSwipe.h"
#include "game/common/SceneManager.h"
#include "game/common/TapEffect.h"
#include "game/common/UI/GestureController.h"
#include "game/common/tests/SceneWorld.h"
#include "game/resources/core/ResourceManager.h"
#include "platform/ios/TouchInput.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "testsupport/GameWorld.h"
#include "ui-toolkit/core/input/UICamera.h"

namespace gesturetest {
namespace {

using gametest::S;
using MorvaEngine::GameObject;
using MorvaEngine::Vector2;
using MorvaEngine::Vector3;
using Vantor::Common::MouseSwipe;
using Vantor::Common::MouseSwipeCameraMode;
using Vantor::Common::MouseSwipeState;
using Vantor::Common::TapEffect;
using Vantor::Common::UI::GestureController;

// Records the swipe messages by name.
class SwipeReceiver : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("GestureTests", SwipeReceiver, MorvaEngine::MonoBehaviour)
  public:
    std::vector<std::string> log;

  private:
    void Up() { log.push_back("up"); }
    void Down() { log.push_back("down"); }
    void Left() { log.push_back("left"); }
    void Right() { log.push_back("right"); }
    void End() { log.push_back("end"); }
};
MORVA_BIND(SwipeReceiver) {
    MORVA_METHOD(Up);
    MORVA_METHOD(Down);
    MORVA_METHOD(Left);
    MORVA_METHOD(Right);
    MORVA_METHOD(End);
}

[[maybe_unused]] const bool g_registered = [] {
    gametest::RegisterGameWorldClasses(
        [](managed::Image* image) { managed::ClassList<SwipeReceiver>::Register(image); });
    return true;
}();

// The engine's input state for the pointer, one frame at a time.
class PointerInput {
  public:
    PointerInput() : factory_(std::make_unique<ScopedClassFactory>(ScopedClassFactory::For<InputManager>())) {
        input_ = CreateObject<InputManager>();
        SetGlobalManagerAt(kInputManager, input_);
        ios::ClearFrameTouches();
    }
    ~PointerInput() {
        ios::ClearFrameTouches();
        SetGlobalManagerAt(kInputManager, nullptr);
        DestroySingleObject(input_);
    }
    // The pointer at (x, y), pressed or released this frame when asked.
    void Set(float x, float y, bool press = false, bool release = false) {
        input_->ClearFrameInput();
        input_->SetMousePosition(x, y);
        if (press) input_->SetKeyState(323, true);
        if (release) input_->SetKeyState(323, false);
    }

  private:
    std::unique_ptr<ScopedClassFactory> factory_;
    InputManager* input_ = nullptr;
};

class GestureTest : public gametest::GameWorldTest {};

TEST_F(GestureTest, TheDragsDirectionFollowsItsAngleToUpAndTheEndMessageAlwaysFollows) {
    auto* receiver = managed::New<GameObject>(S("Screen"))->AddComponent<SwipeReceiver>();
    auto* gesture = managed::New<GameObject>(S("Pad"))->AddComponent<GestureController>();
    gesture->target = receiver->get_gameObject();
    gesture->actionSwipeUp = S("Up");
    gesture->actionSwipeDown = S("Down");
    gesture->actionSwipeLeft = S("Left");
    gesture->actionSwipeRight = S("Right");
    gesture->actionSwipeEnd = S("End");
    struct Case {
        std::vector<Vector2> drags;
        const char* direction;
    };
    const Case cases[] = {
        {{{4, 5}, {6, 6}}, "up"},       // (10, 11): just under 45 degrees from up
        {{{10, -9}}, "right"},          // just over 90
        {{{-10, 0}}, "left"},           // exactly 90, leftwards
        {{{-10, -11}}, "down"},         // over 135
        {{{5, 5}, {-5, -5}}, "right"},  // back where it began: no direction reads as 90
        {{{0, 10}, {10, 0}}, "up"},     // exactly 45
        {{{-10, -10}}, "left"},         // exactly 135
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        receiver->log.clear();
        gesture->OnDragStart();
        for (Vector2 d : c.drags) gesture->OnDrag(d);
        gesture->OnDragEnd();
        EXPECT_EQ(receiver->log, (std::vector<std::string>{c.direction, "end"}));
    }

    // A direction without a message name sends only the end; the next drag starts from zero.
    gesture->actionSwipeDown = nullptr;
    gesture->actionSwipeUp = S("");
    receiver->log.clear();
    for (Vector2 d : {Vector2{0, -10}, Vector2{0, 10}}) {
        gesture->OnDragStart();
        gesture->OnDrag(d);
        gesture->OnDragEnd();
    }
    EXPECT_EQ(receiver->log, (std::vector<std::string>{"end", "end"}));
    EXPECT_TRUE(TakeEngineLog().empty());
}

class MouseSwipeTest : public gametest::GameWorldTest {
  protected:
    // The input manager is made once the world is up: made with the fixture, before its set-up, a suite run on its
    // own crashed at the first pointer frame.
    void SetUp() override {
        GameWorldTest::SetUp();
        pointer_ = std::make_unique<PointerInput>();
    }
    void TearDown() override {
        pointer_.reset();
        GameWorldTest::TearDown();
    }
    MouseSwipe* Make(MouseSwipeCameraMode mode, bool smooth) {
        auto* swipe = managed::New<GameObject>(S("Swipe"))->AddComponent<MouseSwipe>();
        swipe->CameraSwipeMode = mode;
        swipe->UseSmooth = smooth;
        return swipe;
    }
    std::unique_ptr<PointerInput> pointer_;
};

TEST_F(MouseSwipeTest, PressMoveAndReleaseInScreenPixels) {
    MouseSwipe* swipe = Make(MouseSwipeCameraMode::Raw, false);
    std::vector<MouseSwipe*> released;
    swipe->OnMouseUp = managed::NewDelegate<MouseSwipe::ReleaseAction>([&](MouseSwipe* s) { released.push_back(s); });

    pointer_->Set(100, 200, /*press=*/true);
    swipe->Update();
    EXPECT_EQ(swipe->State, MouseSwipeState::Dragging);
    EXPECT_TRUE(swipe->IsMouseDown);
    EXPECT_FALSE(swipe->HasBeenMoved);
    EXPECT_FALSE(swipe->IsMoving);
    EXPECT_EQ(swipe->MovementX, 0.0f);

    pointer_->Set(110, 195);
    swipe->Update();
    EXPECT_EQ(swipe->MovementX, 10.0f);
    EXPECT_EQ(swipe->MovementY, -5.0f);
    EXPECT_EQ(swipe->DistanceXFromOrigin, 0.0f);  // up to last frame's position
    EXPECT_TRUE(swipe->HasBeenMoved);
    EXPECT_TRUE(swipe->IsMoving);

    pointer_->Set(110, 195);  // held still: no movement, but it has moved
    swipe->Update();
    EXPECT_FALSE(swipe->IsMoving);
    EXPECT_TRUE(swipe->HasBeenMoved);
    EXPECT_EQ(swipe->DistanceXFromOrigin, 10.0f);
    EXPECT_EQ(swipe->DistanceYFromOrigin, -5.0f);

    pointer_->Set(140, 195, false, /*release=*/true);
    swipe->Update();
    EXPECT_EQ(swipe->State, MouseSwipeState::Default);
    EXPECT_FALSE(swipe->IsMouseDown);
    EXPECT_EQ(swipe->MovementX, 0.0f);
    EXPECT_EQ(swipe->DistanceXFromOrigin, 10.0f);  // the release position itself is not taken
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0], swipe);

    pointer_->Set(300, 300);  // a pointer that moves unpressed is not followed
    swipe->Update();
    EXPECT_EQ(swipe->MovementX, 0.0f);
    EXPECT_EQ(released.size(), 1u);
}

TEST_F(MouseSwipeTest, ASmoothReleaseGlidesWithAPerFrameDecayUntilStopped) {
    MouseSwipe* swipe = Make(MouseSwipeCameraMode::Raw, true);
    pointer_->Set(0, 0, true);
    swipe->Update();
    pointer_->Set(10, 20);
    swipe->Update();
    pointer_->Set(20, 20, false, true);  // the release frame already decays
    swipe->Update();
    EXPECT_FLOAT_EQ(swipe->MovementX, 9.4f);
    EXPECT_FLOAT_EQ(swipe->MovementY, 18.8f);
    pointer_->Set(20, 20);
    swipe->Update();
    EXPECT_NEAR(swipe->MovementX, 8.836f, 1e-4);
    EXPECT_TRUE(swipe->IsMoving);

    swipe->StopMovementX();
    EXPECT_EQ(swipe->MovementX, 0.0f);
    EXPECT_TRUE(swipe->IsMoving);
    swipe->StopMovements();
    EXPECT_EQ(swipe->MovementY, 0.0f);
    EXPECT_FALSE(swipe->IsMoving);
}

TEST_F(MouseSwipeTest, WorldModeMeasuresThroughTheCamera) {
    auto* camera = managed::New<GameObject>(S("Camera"))->AddComponent<MorvaEngine::Camera>();
    camera->set_orthographic(true);
    camera->set_orthographicSize(2.0f);
    MouseSwipe* swipe = Make(MouseSwipeCameraMode::ScreenToWorldPoint, false);
    swipe->Camera = camera;
    pointer_->Set(100, 100, true);
    swipe->Update();
    pointer_->Set(300, 100);
    swipe->Update();
    const float expected =
        camera->ScreenToWorldPoint(Vector3{300, 100, 0}).x - camera->ScreenToWorldPoint(Vector3{100, 100, 0}).x;
    EXPECT_GT(expected, 0.0f);
    EXPECT_LT(expected, 200.0f);  // world units, not pixels
    EXPECT_FLOAT_EQ(swipe->MovementX, expected);
}

class TapEffectTest : public scenetest::SceneWorldTest {
  protected:
    static constexpr const char* kRig = "Default/Prefabs/Effects/GUI/Common/TapEffect";
    static constexpr const char* kEffect = "Default/Prefabs/Effects/GUI/Common/FX_COM_002";

    void SetUp() override {
        SceneWorldTest::SetUp();
        TapEffect::ResetForTests();
        auto* rig = managed::New<GameObject>(S("TapEffect"));
        auto* eye = managed::New<GameObject>(S("EffectCamera"));
        eye->get_transform()->SetParent(rig->get_transform(), false);
        eye->AddComponent<MorvaEngine::Camera>()->set_orthographic(true);
        rig->SetActive(false);
        auto* effect = managed::New<GameObject>(S("FX_COM_002"));
        effect->SetActive(false);
        for (GameObject* t : {rig, effect}) MorvaEngine::Object::DontDestroyOnLoad(t);
        ServeResource(kRig, rig);
        ServeResource(kEffect, effect);
        pointer_ = std::make_unique<PointerInput>();
    }
    void TearDown() override {
        TapEffect::ResetForTests();
        pointer_.reset();
        SceneWorldTest::TearDown();
    }
    // A screen with a toolkit camera taking events: the first one the loaded level, later ones moved to
    // through the scene manager (which keeps the current screen once it knows one).
    UICamera* Screen(Vantor::Common::Scenes scene, const char* level) {
        if (scene == Vantor::Common::Scenes::None) {
            LoadLevelNow(level);
        } else {
            Vantor::Common::SceneManager::get_Instance()->ChangeSceneImmediate(scene, true);
            FinishLoad();
        }
        auto* go = managed::New<GameObject>(S("UI Camera"));
        go->AddComponent<MorvaEngine::Camera>();
        return go->AddComponent<UICamera>();
    }
    void Tap() {
        pointer_->Set(300, 200, true);
        Frame();
        pointer_->Set(300, 200, false, true);
        Frame();
    }
    // The flashes on screen: effects under the effect camera that are not back in the pool.
    static int ShownEffects() {
        MorvaEngine::Transform* eye = TapEffect::get_currentCamera()->get_transform();
        int shown = 0;
        for (int32_t i = 0; i < eye->get_childCount(); ++i)
            shown += eye->GetChild(i)->get_gameObject()->get_activeSelf();
        return shown;
    }
    static uint64_t Failures() { return GetLogMessageCount(LogType::Exception) + GetLogMessageCount(LogType::Error); }
    std::unique_ptr<PointerInput> pointer_;
};

TEST_F(TapEffectTest, OneRigForTheRunWithItsEffectCameraAndAWarmedPool) {
    LoadLevelNow("MyPage");
    TapEffect::Create();
    TapEffect* first = TapEffect::get_instance();
    ASSERT_NE(first, nullptr);
    TapEffect::Create();
    EXPECT_EQ(TapEffect::get_instance(), first);
    ASSERT_NE(TapEffect::get_currentCamera(), nullptr);
    EXPECT_EQ(TapEffect::get_currentCamera()->get_gameObject()->get_name()->ToUTF8(), "EffectCamera");
    EXPECT_EQ(TapEffect::get_currentCamera()->get_transform()->get_parent(), first->get_transform());

    // The ten warmed effects are back in the pool, so the next ones are pooled instances under the camera.
    GameObject* effect = first->LoadEffect();
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(Pellings::ResourceManager::IsPoolManaged(effect));
    EXPECT_EQ(effect->get_transform()->get_parent(), TapEffect::get_currentCamera()->get_transform());
    Pellings::ResourceManager::Unspawn(effect);

    LoadLevelNow("Shop");  // kept across level loads
    EXPECT_TRUE(managed::IsAlive(first));
    TapEffect::Create();
    EXPECT_EQ(TapEffect::get_instance(), first);
}

TEST_F(TapEffectTest, MultiTouchOnlyOnTheQuestBattleWhereTapsShowNothing) {
    UICamera* battle = Screen(Vantor::Common::Scenes::None, "QuestBattle");
    battle->allowMultiTouch = false;
    TapEffect::Create();
    Tap();
    EXPECT_TRUE(battle->allowMultiTouch);
    EXPECT_EQ(ShownEffects(), 0);

    UICamera* home = Screen(Vantor::Common::Scenes::MyPage, "MyPage");
    home->allowMultiTouch = true;
    Frame();
    EXPECT_FALSE(home->allowMultiTouch);
    Tap();
    EXPECT_EQ(ShownEffects(), 1);
    pointer_->Set(120, 40, true);
    Frame();
    EXPECT_EQ(ShownEffects(), 2);
    EXPECT_FALSE(home->allowMultiTouch);
}

// Each tap flashes a pooled effect where the screen was touched, which gives itself back a second later.
TEST_F(TapEffectTest, ATapFlashesWhereTheScreenWasTouchedForOneSecond) {
    Screen(Vantor::Common::Scenes::None, "MyPage");
    TapEffect::Create();
    const uint64_t failures = Failures();
    pointer_->Set(300, 200, true);
    Frame();
    MorvaEngine::Transform* eye = TapEffect::get_currentCamera()->get_transform();
    GameObject* flash = nullptr;
    for (int32_t i = 0; i < eye->get_childCount(); ++i)
        if (eye->GetChild(i)->get_gameObject()->get_activeSelf()) flash = eye->GetChild(i)->get_gameObject();
    ASSERT_NE(flash, nullptr);
    EXPECT_TRUE(Pellings::ResourceManager::IsPoolManaged(flash)) << "one of the ten warmed in advance";
    const Vector3 at = flash->get_transform()->get_position();
    const Vector3 expected = TapEffect::get_currentCamera()->ScreenToWorldPoint(Vector3{300.0f, 200.0f, 0.0f});
    EXPECT_FLOAT_EQ(at.x, expected.x);
    EXPECT_FLOAT_EQ(at.y, expected.y);
    auto* lifetime = flash->GetComponent<Vantor::Games::QuestBattle::EffectLifeTime>();
    ASSERT_NE(lifetime, nullptr);
    EXPECT_GT(lifetime->lifeTime, 0.9f);

    pointer_->Set(300, 200, false, true);
    Run(0.9);
    EXPECT_EQ(ShownEffects(), 1);
    Run(0.2);
    EXPECT_EQ(ShownEffects(), 0) << "back in the pool after a second";
    EXPECT_FALSE(flash->get_activeSelf());
    EXPECT_EQ(Failures(), failures);
}

// The lifetime by frames, by seconds, neither, and both running out in the same frame (handed back once).
TEST_F(TapEffectTest, EffectLifetimeHandsTheEffectBackByFramesOrSeconds) {
    Screen(Vantor::Common::Scenes::None, "MyPage");
    TapEffect::Create();
    const uint64_t failures = Failures();
    struct Case {
        const char* name;
        int32_t frames;
        float seconds;
        int shownFor;  // frames of 1/60 s the effect stays out of the pool
    };
    const Case cases[] = {
        {"one frame", 1, 0.0f, 0},     {"three frames", 3, 0.0f, 2},
        {"0.11 seconds", 0, 0.11f, 6}, {"two frames and one and a half frames' seconds", 2, 1.5f / 60.0f, 1},
        {"neither", 0, 0.0f, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* effect = TapEffect::get_instance()->LoadEffect();
        auto* lifetime = effect->GetComponent<Vantor::Games::QuestBattle::EffectLifeTime>();
        ASSERT_NE(lifetime, nullptr) << "given when the pool was warmed";
        lifetime->lifeFrame = c.frames;
        lifetime->lifeTime = c.seconds;
        Frames(c.shownFor);
        EXPECT_TRUE(effect->get_activeSelf());
        Frame();
        EXPECT_EQ(effect->get_activeSelf(), c.frames == 0 && c.seconds == 0.0f);
        if (effect->get_activeSelf()) Pellings::ResourceManager::Unspawn(effect);
    }
    EXPECT_EQ(Failures(), failures);
}

}  // namespace
}  // namespace gesturetest
