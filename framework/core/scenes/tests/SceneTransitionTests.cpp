/*
 * Checks how a scene change hands a parameter bag to the scene being entered, and what that scene
 * can learn about the one it came from. The fixture swaps the engine's level operations for
 * lambdas over one global record, so ChangeScene merely notes the requested name and the test then
 * moves the current level itself with Enter. Bags live in the ApplicationCache singleton, which is
 * why it is destroyed before and after each test. The last test puts default operations back to
 * see how a refused load is reported.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "framework/core/caching/Caches.h"
#include "framework/core/scenes/SceneTransitionSupport.h"
#include "framework/core/threading/MainThreadDispatcher.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"
#include "testsupport/ManagedText.h"

namespace Pinwale {
namespace {

class Screen : public System::Object, public ISceneTransitionSupport {
    MORVA_CLASS("PinwaleSceneTests", Screen, System::Object)
};

// A fake engine: the current level and the loads asked for.
struct FakeLevels {
    int32_t index = 0;
    std::string name = "Title";
    std::vector<std::string> loads;
};
FakeLevels g_levels;

using managedtest::S;

MORVA_BIND(Screen) { b.Interface<ISceneTransitionSupport>(); }

class SceneTransitionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // SetUp runs again for each test, while this flag keeps the class registration to one per
        // process.
        static std::once_flag once;
        std::call_once(once, [] { managed::ClassList<Screen>::Register(managed::GetGameImage()); });
        ApplicationCache::DestroyInstance();
        g_levels = FakeLevels();
        SceneLevelOperations& ops = GetSceneLevelOperations();
        // The lambdas capture nothing and read g_levels when called, so a later Enter is seen
        // without installing them again.
        ops.loadedLevel = [] { return g_levels.index; };
        ops.loadedLevelName = [] { return g_levels.name; };
        ops.loadLevel = [](const std::string& name) {
            // The request is recorded and reported as successful, but the current level stays as
            // it was.
            g_levels.loads.push_back(name);
            return true;
        };
        self = managed::New<Screen>();
    }
    void TearDown() override {
        // The operations table outlives the fixture, so the lambdas have to be taken out or they
        // would serve later tests too.
        GetSceneLevelOperations() = SceneLevelOperations();
        ApplicationCache::DestroyInstance();
    }
    // Call this after ChangeScene: the previous scene is whatever is current during that call, so
    // entering first would record the new level as its own predecessor.
    void Enter(const char* name, int32_t index) {
        g_levels.name = name;
        g_levels.index = index;
    }
    Screen* self = nullptr;
};

TEST_F(SceneTransitionTest, TheEnteredSceneSeesTheBagAndWhereTheChangeCameFrom) {
    EXPECT_EQ(SceneTransitionSupport::GetPrevSceneName(self)->ToUTF8(), "Title");  // no bag: its own name
    EXPECT_EQ(SceneTransitionSupport::GetPrevScene(self), 0);

    Memory* bag = managed::New<Memory>();
    bag->Set<int32_t>(S("stage"), 12);
    SceneTransitionSupport::ChangeScene(self, S("Battle"), bag);
    EXPECT_EQ(g_levels.loads, (std::vector<std::string>{"Battle"}));
    Enter("Battle", 3);
    EXPECT_EQ(SceneTransitionSupport::GetSceneParameter(self, nullptr), bag);  // the stored object itself
    EXPECT_EQ(SceneTransitionSupport::GetSceneParameter<Memory>(self, S(""))->Get<int32_t>(S("stage")), 12);
    EXPECT_EQ(SceneTransitionSupport::GetPrevSceneName(self)->ToUTF8(), "Title");
    EXPECT_EQ(SceneTransitionSupport::GetPrevScene(self), 0);
    // The stored bag is a Memory, so asking for it as another type raises an exception instead of
    // returning null.
    EXPECT_NE(
        managed::CatchManaged([this] { SceneTransitionSupport::GetSceneParameter<ConcurrentMemory>(self, nullptr); }),
        nullptr);

    // A second change without a bag keeps the entries and refreshes where it came from.
    Enter("Map", 5);
    SceneTransitionSupport::ChangeScene(self, S("Battle"), nullptr);
    Enter("Battle", 3);
    EXPECT_EQ(SceneTransitionSupport::GetSceneParameter(self, nullptr)->Get<int32_t>(S("stage")), 12);
    EXPECT_EQ(SceneTransitionSupport::GetPrevSceneName(self)->ToUTF8(), "Map");
    EXPECT_EQ(SceneTransitionSupport::GetPrevScene(self), 5);

    // With a null name the current scene's bag is meant, here the one for "Battle", as the lookup
    // by that name then shows.
    SceneTransitionSupport::DeleteSceneParameter(self, nullptr);
    IMemory* fresh = SceneTransitionSupport::GetSceneParameter(self, S("Battle"));
    EXPECT_FALSE(fresh->ContainsKey(S("stage")));
    EXPECT_NE(SceneTransitionSupport::GetSceneParameter(self, S("Battle")), fresh);  // not stored by asking
}

TEST_F(SceneTransitionTest, InvalidSceneNamesFailAndLoadNothing) {
    for (const char* name : {"", "   ", " \t\n"}) {
        Memory* bag = managed::New<Memory>();
        System::Exception* error =
            managed::CatchManaged([this, name, bag] { SceneTransitionSupport::ChangeScene(self, S(name), bag); });
        ASSERT_NE(error, nullptr) << '"' << name << '"';
        EXPECT_EQ(error->get_Message()->ToUTF8(), SceneTransitionSupport::InvalidNameMessage);
    }
    // A null name fails as well, and the empty load list below shows that the check comes before
    // any request to the engine.
    EXPECT_NE(managed::CatchManaged([this] { SceneTransitionSupport::ChangeScene(self, nullptr, nullptr); }), nullptr);
    EXPECT_TRUE(g_levels.loads.empty());
}

TEST_F(SceneTransitionTest, WithoutFakesTheEngineRefusesAnUnknownLevelAfterTheBagIsStored) {
    GetSceneLevelOperations() = SceneLevelOperations();  // the engine's Application operations
    Memory* bag = managed::New<Memory>();
    MorvaEngine::AsyncOperation* operation = nullptr;
    System::Exception* error = managed::CatchManaged(
        [this, bag, &operation] { operation = SceneTransitionSupport::ChangeSceneAsync(self, S("Nowhere"), bag); });
    EXPECT_EQ(error, nullptr);
    EXPECT_EQ(operation, nullptr);  // not in the build settings: reported, nothing loads
    EXPECT_EQ(ApplicationCache::get_Instance()->Get<IMemory*>(S("SceneTransitionSupport.Scene.Nowhere")), bag);
    // The origin is written into the caller's own bag, so a bag passed to a scene change gains
    // entries.
    EXPECT_TRUE(bag->ContainsKey(S("SceneTransitionSupport.PrevSceneName")));
}

}  // namespace
}  // namespace Pinwale
