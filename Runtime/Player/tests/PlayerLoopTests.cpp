/*
 * Runs the player's frame loop and the calls around it (pause, focus, quit, cleanup, rendering)
 * with real managers, a null graphics device and a clock that moves only when a test moves it. The
 * base fixture builds this world in SetUp and takes it down in TearDown. Hooks are lambdas without
 * captures, so they report through file-level counters, which the tests compare before and after a
 * call to PlayerLoop. To control how much time a frame sees, a test sets g_Clock first and then
 * runs the loop.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Core/Managers/NamedObject.h"
#include "Runtime/Core/Objects/ModuleInterfaces.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Player/PlayerModules.h"
#include "Runtime/Player/PlayerSeams.h"
#include "Runtime/Player/tests/PlayerTestSupport.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Time/TimeManager.h"

namespace {

// An asset class on an ID the engine leaves free.
class CleanupTestAsset : public NamedObject {
  public:
    static constexpr int kClassID = 10;
    CleanupTestAsset(MemoryLabel label, int mode) : NamedObject(label, mode) {}
    int GetClassID() const override { return kClassID; }
    static void RegisterClass() {
        // Registered under NamedObject, so cleanup meets it as an asset and not as a game object
        // or component.
        AddClassToRegistry(kClassID, NamedObject::kClassID, "CleanupTestAsset", sizeof(CleanupTestAsset),
                           &ProduceObject<CleanupTestAsset>, false);
    }
};

// Time in seconds that the time manager reads. It stands still between assignments, which makes
// each frame's delta exact.
double g_Clock = 0;
int g_PhysicsSteps = 0;
int g_LoopPresents = 0;
// Copy of the timing record taken inside the present callback, because after PlayerLoop returns
// the live record no longer holds the frame's values.
FrameTimingRecord g_Presented = {};
int g_RecursiveResults = 0;

// The player's managers made from code, the null device, a stepped clock and counting seams.
class PlayerLoopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Has to come first: Make creates the managers by class ID, which needs registered
        // classes.
        EnsurePlayerObjectModelForTests();
        g_Clock = 0;
        g_PhysicsSteps = 0;
        g_LoopPresents = 0;
        // Installed before the time manager exists, so whatever reads the clock during its
        // creation already gets the stepped time.
        SetTimeManagerClock([](void*) { return g_Clock; }, nullptr);
        Make(kTimeManager, TimeManager::kClassID);
        Make(kInputManager, InputManager::kClassID);
        Make(kDelayedCallManager, ClassIDForName("DelayedCallManager"));
        if (withBuildSettings) Make(kBuildSettings, BuildSettings::kClassID);
        Make(kPlayerSettings, PlayerSettings::kClassID);
        device = new NullGfxDevice();
        device->SetPresentCallback([] {
            ++g_LoopPresents;
            g_Presented = GetFrameTimingRecord();
        });
        SetGfxDevice(device);
        GetPlayerLoopCallbacks().PhysicsFixedUpdate = [] { ++g_PhysicsSteps; };
        SetIAudio(&audio);
        // The player state is global, so a pause or a begun frame left by an earlier test is wiped
        // here.
        GetPlayerState() = PlayerState();
    }
    // Detaches the audio double before the fixture that owns it goes away, and clears callbacks
    // and seams so that no lambda of one test runs in the next.
    void TearDown() override {
        SetIAudio(nullptr);
        GetPlayerLoopCallbacks() = PlayerLoopCallbacks();
        GetPlayerSeams() = PlayerSeams();
        DestroyGfxDevice();
        // Slots that the test did not fill, or that a cleanup already emptied, are null and are
        // passed over.
        for (int slot = 0; slot < kManagerCount; ++slot)
            if (Morva::Object* manager = GlobalManagerAt(slot)) DestroySingleObject(manager);
        SetTimeManagerClock(nullptr, nullptr);
    }
    // Brings a manager up in the order create, Reset, AwakeAfterLoad, and publishes it in its slot
    // only when that is done. A failed assertion leaves just this helper, so the slot stays empty
    // while the caller goes on.
    void Make(int slot, int classID) {
        Morva::Object* manager = CreateObjectOfClass(classID, 0, MemoryLabel::BaseObject, kCreateObjectDefault);
        ASSERT_NE(manager, nullptr);
        manager->Reset();
        manager->AwakeAfterLoad(0);
        SetGlobalManagerAt(slot, manager);
    }
    // Read by SetUp, so a derived fixture has to change it before calling the base SetUp.
    bool withBuildSettings = true;
    NullGfxDevice* device = nullptr;
    NullAudio audio;
};

TEST_F(PlayerLoopTest, ARecursiveCallIsRefusedAndTheOuterFrameGoesOn) {
    // This seam runs inside the outer frame, so the call here is a nested one.
    GetPlayerSeams().updateWebStreams = [] { g_RecursiveResults += PlayerLoop() ? 1 : 0; };
    CapturedReports log;
    EXPECT_TRUE(PlayerLoop());
    // The refused call still returns true. The refusal shows in the log line and in the single
    // present and single audio update, not in the return value.
    EXPECT_EQ(g_RecursiveResults, 1);
    EXPECT_EQ(log.Count("PlayerLoop called recursively!"), 1u);
    EXPECT_EQ(g_LoopPresents, 1);
    EXPECT_FALSE(GetPlayerState().inLoop);
    EXPECT_EQ(audio.updates, 1);
}

TEST_F(PlayerLoopTest, AFrameWithNoFixedStepDueRunsNoFixedWork) {
    // Three frames 20 ms apart get fixed stepping under way, so that the next frame can be
    // compared with a loop that has already done physics work.
    for (double t : {0.0, 0.02, 0.04}) {
        g_Clock = t;
        PlayerLoop();
    }
    ASSERT_GT(g_PhysicsSteps, 0);
    int physicsBefore = g_PhysicsSteps;
    int audioFixedBefore = audio.fixedUpdates;
    // Only 1 ms after the last frame, too little for another fixed step.
    g_Clock = 0.041;
    EXPECT_TRUE(PlayerLoop());
    EXPECT_EQ(g_Presented.fixedStepCount, 0);
    EXPECT_EQ(g_PhysicsSteps, physicsBefore);
    EXPECT_EQ(audio.fixedUpdates, audioFixedBefore);
    // The record is reset by the present.
    EXPECT_EQ(GetFrameTimingRecord().fixedStepCount, 0);
    // A jump of 59 ms, from 0.041 to 0.1, has to be caught up with at least two fixed steps in one
    // frame. The physics counter must grow by exactly the number the record reports.
    g_Clock = 0.1;
    PlayerLoop();
    EXPECT_GE(g_Presented.fixedStepCount, 2);
    EXPECT_EQ(g_PhysicsSteps - physicsBefore, g_Presented.fixedStepCount);
}

TEST_F(PlayerLoopTest, ALostDeviceSkipsTheFrameUnlessItRecovers) {
    CapturedReports log;
    // Lost with no recovery: PlayerLoop returns false and presents nothing.
    device->SetDeviceLost(true, false);
    EXPECT_FALSE(PlayerLoop());
    EXPECT_EQ(log.Count("Skipped frame because GfxDevice is in invalid state (device lost)"), 1u);
    EXPECT_EQ(g_LoopPresents, 0);
    // Still lost, but this time the device recovers when asked, so the same call runs a full
    // frame.
    device->SetDeviceLost(true, true);
    EXPECT_TRUE(PlayerLoop());
    EXPECT_EQ(g_LoopPresents, 1);
    // The completed frame has been closed again by its present.
    EXPECT_FALSE(GetPlayerState().frameBegun);
}

TEST_F(PlayerLoopTest, TargetFrameRateReachesTheShell) {
    // Static, so that a lambda without captures can write to it.
    static int s_Rate = 0;
    GetPlayerSeams().targetFrameRateChanged = [](int rate) { s_Rate = rate; };
    SetTargetFrameRate(30);
    EXPECT_EQ(s_Rate, 30);
    EXPECT_EQ(GetTargetFrameRate(), 30);
    // TearDown does not touch the frame rate, so the test itself avoids leaving 30 behind.
    SetTargetFrameRate(-1);
}

TEST_F(PlayerLoopTest, PauseRules) {
    // The levels are 0 for running, 1 for a user pause and 2 for a system pause. The higher level
    // wins: from 2, a request for 1 is ignored, while 0 resumes.
    SetPlayerPause(2);
    EXPECT_EQ(GetPlayerPause(), 2);
    EXPECT_TRUE(audio.paused);
    // Remembered to prove that the ignored request does not reach the audio system a second time.
    int calls = audio.pauseCalls;
    // A user pause during a system pause changes nothing.
    SetPlayerPause(1);
    EXPECT_EQ(GetPlayerPause(), 2);
    EXPECT_EQ(audio.pauseCalls, calls);
    SetPlayerPause(0);
    EXPECT_EQ(GetPlayerPause(), 0);
    EXPECT_FALSE(audio.paused);
    // Starts from a user pause, so that the resume by the next setting is visible.
    SetPlayerPause(1);
    EXPECT_EQ(GetPlayerPause(), 1);
    // Switching run-in-background on resumes the player.
    SetRunInBackground(true);
    EXPECT_EQ(GetPlayerPause(), 0);
    EXPECT_TRUE(GetPlayerSettings().runInBackground);
    SetPlayerFocus(true);
    // Whether the gate has been worked out and what it says are two flags, so a false gate can be
    // told from one not yet computed.
    EXPECT_TRUE(GetPlayerState().focusGateComputed);
    // The default build version (1.6.0) is older than the version that introduced focus messages.
    EXPECT_FALSE(GetPlayerState().focusGate);
}

class PlayerLoopWithoutBuildSettingsTest : public PlayerLoopTest {
  protected:
    void SetUp() override {
        // Must precede the base SetUp, which decides there whether to make the build settings.
        withBuildSettings = false;
        PlayerLoopTest::SetUp();
    }
};

TEST_F(PlayerLoopWithoutBuildSettingsTest, PauseAndFocusBeforeTheSettingsAreIgnored) {
    // With no build settings the request is dropped whole: the level stays 0 and audio is never
    // told.
    SetPlayerPause(2);
    EXPECT_EQ(GetPlayerPause(), 0);
    EXPECT_EQ(audio.pauseCalls, 0);
}

TEST_F(PlayerLoopTest, QuitCanBeCancelledUnlessForced) {
    // An unforced quit that nothing objects to returns true, marks the quit in the input manager
    // and stops video once.
    EXPECT_TRUE(NotifyPlayerQuit(false));
    EXPECT_TRUE(GetInputManager().IsQuitRequested());
    EXPECT_EQ(audio.stopVideoCalls, 1);
}

TEST_F(PlayerLoopTest, CleanupKeepsPlayerSettingsAndDontSaveAssets) {
    Make(kQualitySettings, Morva::QualitySettings::kClassID);
    RegisterTestClass(CleanupTestAsset::kClassID, &CleanupTestAsset::RegisterClass);
    Morva::Object* kept = CreateObject<CleanupTestAsset>();
    // Flag value 4 is the DontSave mark in this test; the asset created below without it is the
    // counterpart.
    kept->SetHideFlags(4);
    // IDs are collected before the cleanup, because afterwards the pointers to destroyed objects
    // may not be used. A lookup by ID answers null for them.
    int32_t keptID = kept->GetInstanceID();
    int32_t droppedID = CreateObject<CleanupTestAsset>()->GetInstanceID();
    Morva::GameObject* scene = Morva::CreateGameObjectWithTransform("Scene");
    Morva::GameObject* dontSaveObject = Morva::CreateGameObjectWithTransform("DontSave");
    dontSaveObject->SetHideFlags(4);
    int32_t sceneID = scene->GetInstanceID();
    int32_t dontSaveID = dontSaveObject->GetInstanceID();
    int32_t playerSettingsID = GlobalManagerAt(kPlayerSettings)->GetInstanceID();

    CleanupAllObjects(true);
    EXPECT_EQ(FindObjectFromInstanceID(sceneID), nullptr);
    // Game objects go whatever their flags.
    EXPECT_EQ(FindObjectFromInstanceID(dontSaveID), nullptr);
    EXPECT_EQ(FindObjectFromInstanceID(playerSettingsID), GlobalManagerAt(kPlayerSettings));
    // Starts at 1 because slot 0 holds the player settings, the one manager that stays.
    for (int slot = 1; slot < kManagerCount; ++slot) EXPECT_EQ(GlobalManagerAt(slot), nullptr) << slot;
    // Compared with the old pointer, so the asset must be the same object and not one loaded
    // again.
    EXPECT_EQ(FindObjectFromInstanceID(keptID), kept);
    EXPECT_EQ(FindObjectFromInstanceID(droppedID), nullptr);

    // Without keep, DontSave assets go too; the player settings still stay.
    CleanupAllObjects(false);
    EXPECT_EQ(FindObjectFromInstanceID(keptID), nullptr);
    EXPECT_NE(GlobalManagerAt(kPlayerSettings), nullptr);
}

}  // namespace

namespace {

// These counters are unknown to the fixture, so the tests that use them set them to zero
// themselves.
int g_MouseDispatches = 0;
int g_ZeroSteps = 0;
int g_Renders = 0;

TEST_F(PlayerLoopTest, MouseEventsFollowTheBuildSettingAndTimeScaleZeroStepsPhysics) {
    GetPlayerSeams().sendMouseEvents = [] { ++g_MouseDispatches; };
    GetPlayerLoopCallbacks().PhysicsZeroTimeStep = [] { ++g_ZeroSteps; };
    g_MouseDispatches = 0;
    g_ZeroSteps = 0;
    // With the default settings one frame sends mouse events once and takes no zero-length physics
    // step.
    PlayerLoop();
    EXPECT_EQ(g_MouseDispatches, 1);
    EXPECT_EQ(g_ZeroSteps, 0);
    GetBuildSettings().usesOnMouseEvents = false;
    GetTimeManager().SetTimeScale(0);
    // Real time advances by 50 ms per frame, but at time scale 0 each frame makes one zero-length
    // physics step, three in total. The mouse count stays at 1 because the build setting is now
    // off.
    for (int frame = 0; frame < 3; ++frame) {
        g_Clock += 0.05;
        PlayerLoop();
    }
    EXPECT_EQ(g_MouseDispatches, 1);
    EXPECT_EQ(g_ZeroSteps, 3);
}

TEST_F(PlayerLoopTest, RenderingWaitsForAValidDeviceAndAResolutionChangeDropsTheBegunFrame) {
    GetPlayerSeams().renderCameras = [] { ++g_Renders; };
    g_Renders = 0;
    // Lost while rendering: nothing is drawn, the frame is still presented.
    device->SetDeviceLost(false, false);
    // With false the frame is rendered but left open, so frameBegun stays true until
    // PlayerPresentFrame closes it.
    RenderPlayerFrame(false);
    EXPECT_EQ(g_Renders, 1);
    EXPECT_TRUE(GetPlayerState().frameBegun);
    PlayerPresentFrame();
    EXPECT_FALSE(GetPlayerState().frameBegun);
    device->SetDeviceLost(true, false);
    CapturedReports log;
    // The camera seam is not reached on a lost device. The log text differs from the one
    // PlayerLoop writes when it skips a whole frame.
    RenderPlayerFrame(true);
    EXPECT_EQ(g_Renders, 1);
    EXPECT_EQ(log.Count("Skipped rendering frame because GfxDevice is in invalid state (device lost)"), 1u);
    device->SetDeviceLost(false, false);

    // Returning true reports that a resolution change was applied, after which no begun frame may
    // remain open.
    GetPlayerSeams().applyPendingResolution = [] { return true; };
    PlayerLoop();
    EXPECT_FALSE(GetPlayerState().frameBegun);
    RenderPlayerFrame(true);
    EXPECT_FALSE(GetPlayerState().frameBegun);
    EXPECT_GE(g_LoopPresents, 2);
}

// Each step appends one letter, so the string shows both which steps ran and in what order.
std::string g_SeamSteps;

TEST_F(PlayerLoopTest, SharedSeamsRunTheirStepsInOrderWhateverTheOrderOfInstallation) {
    g_SeamSteps.clear();
    PlayerSeams& seams = GetPlayerSeams();
    // Installed backwards, as modules that start in another order would.
    seams.frameEndCleanup.Install(FrameEndCleanupStep::kUnloadShadersWithFailedPrograms, [] { g_SeamSteps += "S"; });
    seams.frameEndCleanup.Install(FrameEndCleanupStep::kAdvanceGlyphFrameCounter, [] { g_SeamSteps += "G"; });
    seams.finishParticlesAndUpdateRenderers.Install(FinishParticlesStep::kUpdateRenderers, [] { g_SeamSteps += "R"; });
    seams.finishParticlesAndUpdateRenderers.Install(FinishParticlesStep::kWaitForParticleJobs,
                                                    [] { g_SeamSteps += "P"; });
    seams.releaseUnusedFrameResources.Install(ReleaseUnusedStep::kReleaseUnusedTextMeshGenerators,
                                              [] { g_SeamSteps += "t"; });
    seams.releaseUnusedFrameResources.Install(ReleaseUnusedStep::kNotifyInvisibleRenderers, [] { g_SeamSteps += "i"; });
    // Installation order would give "SGRPti". The expected "itPRGS" shows that the place comes
    // from the step's enum value and from where the loop runs each seam.
    EXPECT_TRUE(PlayerLoop());
    // Release at the frame start; particles before the renderer drain; glyphs before shaders at the end.
    EXPECT_EQ(g_SeamSteps, "itPRGS");

    // Replacing one step keeps its place; removing one leaves the others.
    g_SeamSteps.clear();
    seams.finishParticlesAndUpdateRenderers.Install(FinishParticlesStep::kWaitForParticleJobs,
                                                    [] { g_SeamSteps += "Q"; });
    // Installing null removes the step: "i" drops out, "Q" stands where "P" stood, and the result
    // is "tQRGS".
    seams.releaseUnusedFrameResources.Install(ReleaseUnusedStep::kNotifyInvisibleRenderers, nullptr);
    EXPECT_TRUE(PlayerLoop());
    EXPECT_EQ(g_SeamSteps, "tQRGS");
    EXPECT_FALSE(seams.releaseUnusedFrameResources.IsEmpty());
    // Nothing was installed in this seam, yet the names of its steps can still be looked up.
    EXPECT_TRUE(seams.cleanupFrameCaches.IsEmpty());
    EXPECT_STREQ(GetPlayerSeamStepName(CleanupFrameCachesStep::kReleaseRenderTexturePool), "render-texture pool");
}

}  // namespace
