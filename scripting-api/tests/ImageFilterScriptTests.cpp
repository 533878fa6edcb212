// Scripts with OnRenderImage on a camera's game object as the camera's image filters: they join the
// after-everything or the opaque list by the method's attributes, run the script's method when the
// chain calls them, leave the lists when disabled, and scripts on objects without a camera stay out.
#include <gtest/gtest.h>

#include <mutex>
#include <string>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "platform/managed/Binding.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/rendering/Texture.h"
#include "scripting-api/tests/ScriptingWorld.h"

namespace FilterScriptTests {

// One counter shared by the script and the tests. The script instance is created by the engine, so
// the count is kept outside it; SetUp sets it back to 0.
int& RenderImageCalls() {
    static int calls = 0;
    return calls;
}

// Its method carries no attributes, which places it in the after-everything list, and it counts
// its calls to prove that the chain reaches the script.
class PlainFilter : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("FilterScriptTests", PlainFilter, MorvaEngine::MonoBehaviour)
  public:
    void OnRenderImage(MorvaEngine::RenderTexture*, MorvaEngine::RenderTexture*) { ++RenderImageCalls(); }
};
// The same method with two attributes: one moves it to the opaque list, the other sets the entry's
// transformsToLDR to 1.
class OpaqueToLDRFilter : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("FilterScriptTests", OpaqueToLDRFilter, MorvaEngine::MonoBehaviour)
  public:
    void OnRenderImage(MorvaEngine::RenderTexture*, MorvaEngine::RenderTexture*) {}
};
// The control case: a running script without OnRenderImage, which must appear in neither list.
class NoFilter : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("FilterScriptTests", NoFilter, MorvaEngine::MonoBehaviour)
  public:
    void Update() {}
};

// The bindings make the methods known to the managed runtime by name. The attributes are attached
// here and not in the class bodies, so changing a script's list means changing its binding.
MORVA_BIND(PlainFilter) { MORVA_METHOD(OnRenderImage); }
MORVA_BIND(OpaqueToLDRFilter) {
    MORVA_METHOD(OnRenderImage)
        .Attribute<MorvaEngine::ImageEffectOpaque>()
        .Attribute<MorvaEngine::ImageEffectTransformsToLDR>();
}
MORVA_BIND(NoFilter) { MORVA_METHOD(Update); }

}  // namespace FilterScriptTests

namespace {

using namespace FilterScriptTests;

class ImageFilterScriptTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scriptingtest::EnsureScriptingWorld();
        // SetUp runs before every test, but the classes must be added to the game image just once
        // per process.
        static std::once_flag registered;
        std::call_once(registered, [] {
            managed::ClassList<PlainFilter, OpaqueToLDRFilter, NoFilter>::Register(managed::GetGameImage());
        });
        RenderImageCalls() = 0;
    }
    void TearDown() override {
        // Looks objects up by id, so one that is already gone is skipped. Destroying the game
        // object takes its scripts with it.
        for (int32_t id : objects)
            if (auto* go = dynamic_object_cast<Morva::GameObject>(FindObjectFromInstanceID(id)))
                DestroyObjectImmediate(go, true);
    }
    Morva::GameObject* MakeObject(bool withCamera) {
        Morva::GameObject* go = withCamera ? CreateGameObject("Filtered", "Transform", "Camera", nullptr)
                                           : CreateGameObject("Plain", "Transform", nullptr);
        objects.push_back(go->GetInstanceID());
        return go;
    }
    // Finds the script class by name in the game image, so SetUp must have registered it first. A
    // function that returns a value cannot use ASSERT, so on failure this records the error text
    // and returns null.
    static Morva::MonoBehaviour* AddScript(Morva::GameObject& go, const char* name) {
        std::string error;
        auto* behaviour = static_cast<Morva::MonoBehaviour*>(
            AddComponentByClassID(go, Morva::MonoBehaviour::kClassID,
                                  managed::GetGameImage()->FindClass("FilterScriptTests", name), nullptr, &error));
        EXPECT_NE(behaviour, nullptr) << error;
        return behaviour;
    }
    std::vector<int32_t> objects;
};

TEST_F(ImageFilterScriptTest, ScriptsWithOnRenderImageJoinTheirCamerasListsByTheirAttributes) {
    Morva::GameObject* go = MakeObject(true);
    ImageFilters& filters = go->QueryComponent<Morva::Camera>()->GetImageFilters();
    Morva::MonoBehaviour* plain = AddScript(*go, "PlainFilter");
    Morva::MonoBehaviour* opaque = AddScript(*go, "OpaqueToLDRFilter");
    AddScript(*go, "NoFilter");
    // Three scripts were added but the lists hold one entry each, so NoFilter joined neither. The
    // sizes are asserted first because the first entries are read next.
    ASSERT_EQ(filters.GetAfterEverythingFilters().size(), 1u);
    ASSERT_EQ(filters.GetOpaqueFilters().size(), 1u);
    // A copy, not a reference, so the entry stays usable whatever happens to the list.
    const ImageFilter after = filters.GetAfterEverythingFilters()[0];
    EXPECT_EQ(after.behaviour, plain);
    EXPECT_EQ(after.transformsToLDR, 0);
    EXPECT_EQ(filters.GetOpaqueFilters()[0].behaviour, opaque);
    EXPECT_EQ(filters.GetOpaqueFilters()[0].transformsToLDR, 1);

    // The chain's call runs the script's method.
    after.callback(after.behaviour, nullptr, nullptr);
    EXPECT_EQ(RenderImageCalls(), 1);

    // Disabled, a script leaves the list; enabled again, it comes back.
    plain->SetEnabled(false);
    EXPECT_TRUE(filters.GetAfterEverythingFilters().empty());
    plain->SetEnabled(true);
    EXPECT_EQ(filters.GetAfterEverythingFilters().size(), 1u);
    // Destroying a script has to remove its entry as disabling does, or the chain would keep a
    // pointer to a dead behaviour.
    DestroyObjectImmediate(opaque);
    EXPECT_TRUE(filters.GetOpaqueFilters().empty());
}

TEST_F(ImageFilterScriptTest, AScriptOnAnObjectWithoutACameraIsNoFilter) {
    Morva::GameObject* go = MakeObject(false);
    Morva::MonoBehaviour* plain = AddScript(*go, "PlainFilter");
    // The script itself must be created normally; lacking a camera only keeps it out of the filter
    // lists.
    ASSERT_NE(plain, nullptr);
    // Adding a camera afterwards does not take in the script already running.
    std::string error;
    ASSERT_NE(AddComponentByName(*go, "Camera", &error), nullptr) << error;
    Morva::Camera* camera = go->QueryComponent<Morva::Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_FALSE(camera->GetImageFilters().HasFilters());
}

}  // namespace
