#pragma once
// The world the game's suites run in: the engine with the scripting runtime and the whole game
// assembly registered as the player registers it (once per process), frames on a stepped clock with a
// settable time scale, and per test a fresh preference store, a device clock and zone of the test's
// choosing, a device language, deployment settings, built-in text resources written into a
// serialized file as the sample data writes them (so an unloaded resource loads again), level
// replacement, and the engine log and the framework loggers' lines.
//
// Link the morva_game_world target; a suite's own test classes register through
// RegisterGameWorldClasses before the first test.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/managed/corlib/DateTime.h"
#include "testsupport/ManagedText.h"

namespace System {
class String;
}
namespace managed {
class Image;
}
namespace ios {
class DeploymentSettings;
}
namespace MorvaEngine {
class Object;
}

namespace gametest {

// Classes a suite adds to the game image when the world starts (before the first EnsureGameWorld).
void RegisterGameWorldClasses(void (*registerClasses)(managed::Image* gameImage));
// The 3D physics classes in the world (colliders and ray casts), for suites that ask before the world starts.
void UseGameWorldPhysics();
// The engine classes a built level and the main data hold beyond those (audio, input, navigation, the 2D physics
// settings), for worlds that load the sample bundle's own levels.
void UseGameWorldLevelClasses();
void EnsureGameWorld();

using managedtest::S;
using managedtest::U;

struct TextResource {
    std::string path;  // as Resources.Load names it ("Default/I18n/common")
    std::string text;
};

class GameWorldTest : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override;
    void TearDown() override;

    // Advances the engine's stepped clock and runs one frame: time, delayed calls, fixed steps, Update,
    // LateUpdate, the end of the frame. The thread pool is not waited for.
    void Frame(double seconds = kFrame);
    void Frames(int count, double seconds = kFrame);
    // Frames until `done` answers true or the frame count runs out (real time passes between them, so
    // thread-pool work can finish); false when it ran out.
    template <class F>
    bool FramesUntil(F done, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            FrameAfterPause();
        }
        return done();
    }
    void FrameAfterPause();
    void SetTimeScale(float scale);
    // From now to the test's end each frame also runs the animators' and the legacy animations' passes where the
    // player's loop has them (at each fixed step around the physics, and between Update and LateUpdate).
    void RunAnimatorPasses();
    double GameTime() const;

    // The device clock (UTC) and zone; each test starts at 2015-07-01 00:00:00 UTC in UTC.
    void SetDeviceClock(const managed::corlib::DateTime& utc);
    void AdvanceDeviceClock(const managed::corlib::TimeSpan& by);
    void SetDeviceZone(const char* zoneId);
    // The device's first language ("ja", "en"); each test starts in English.
    void SetDeviceLanguage(const char* code);
    // The bundle's deployment settings; each test starts with none.
    void SetDeployment(const ios::DeploymentSettings& settings);

    // Text resources written into a file of this test's data folder and listed in the resource table.
    void AddTextResources(const std::vector<TextResource>& resources);
    // A live object listed in the resource table under `path` (as Resources.Load names it), for this test:
    // a prefab built by the test served as the sample data's would be.
    void ServeResource(const char* path, MorvaEngine::Object* object);
    // The same for an object of a file in this test's data folder, by its instance id (loaded when asked for).
    void ServeResource(const char* path, int32_t instanceID);
    // Replaces the level: objects not kept across loads are destroyed.
    void LoadEmptyLevel();

    // The framework loggers' lines since the last call: "Level Caller: message".
    std::vector<std::string> TakeLoggerLines();
    // Lines of one level ("Debug", "Info", "Warn", "Error", "Fatal"), without the level; the others are
    // dropped.
    std::vector<std::string> TakeLoggerLines(const char* level);
    // The engine log's messages since the last call.
    std::vector<std::string> TakeEngineLog();

    const std::string& Folder() const { return folder_; }

  private:
    std::string folder_;
    int resourceFiles_ = 0;
    std::vector<std::pair<std::string, int32_t>> resources_;
    std::vector<int32_t> sceneObjects_;
};

}  // namespace gametest
