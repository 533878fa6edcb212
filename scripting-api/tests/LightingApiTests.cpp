// Lights and the level's lighting settings as scripts see them: a light's colour reaching the engine
// light and its derived colour, the shadow kind stored unchanged, the light getters; the fog, the
// lightmap list and mode and the anti-aliasing level reaching their managers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/runtime/PassState.h"
#include "Runtime/Textures/Texture2D.h"
#include "platform/managed/Array.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Light.h"
#include "scripting-api/rendering/RenderSettings.h"
#include "scripting-api/rendering/Texture.h"
#include "scripting-api/tests/ScriptingLog.h"
#include "scripting-api/tests/ScriptingWorld.h"

namespace LightingApiSuite {
using MLight = MorvaEngine::Light;
using MColor = MorvaEngine::Color;
using scriptingtest::ScriptingLog;

// Creates engine objects and managers for a test and cleans them up afterwards. Whatever the
// helpers make is recorded in objects_, so tests do not destroy it themselves unless that is the
// point of the test.
class LightingApiTest : public ::testing::Test {
  protected:
    void SetUp() override { scriptingtest::EnsureScriptingWorld(); }
    void TearDown() override {
        // The slots are rewritten before any object is destroyed, so none is left pointing at a
        // manager the test created.
        for (auto& [slot, previous] : managers_) SetGlobalManagerAt(slot, previous);
        // Newest first, so objects go in the reverse of the order they were made.
        for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
            // Looked up by ID because a test may already have destroyed the object, in which case
            // nothing is found and the entry is skipped.
            Morva::Object* o = FindObjectFromInstanceID(*it);
            if (o == nullptr) continue;
            if (dynamic_cast<Morva::GameObject*>(o) != nullptr)
                DestroyObjectImmediate(o, true);
            else
                DestroySingleObject(o);
        }
    }
    // The component class names form a variadic list that must end with nullptr. The caller gets a
    // reference, while the fixture keeps responsibility for destroying the object.
    Morva::GameObject& NewObject(bool withLight) {
        Morva::GameObject* go = withLight ? CreateGameObject("Lamp", "Transform", "Light", nullptr)
                                          : CreateGameObject("Plain", "Transform", nullptr);
        objects_.push_back(go->GetInstanceID());
        return *go;
    }
    // A fresh manager of the level in its slot for the test; the previous one comes back after.
    template <class T>
    T& InstallManager(int slot) {
        T* manager = CreateObject<T>();
        manager->Reset();
        objects_.push_back(manager->GetInstanceID());
        // The current occupant has to be read before the slot is overwritten on the next line.
        managers_.push_back({slot, GlobalManagerAt(slot)});
        SetGlobalManagerAt(slot, manager);
        return *manager;
    }
    // Returns a small initialised texture, so that it has a texture ID a lightmap entry can be
    // compared with.
    Morva::Texture2D* NewTexture() {
        Morva::Texture2D* texture = CreateObject<Morva::Texture2D>();
        texture->Reset();
        texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1);
        objects_.push_back(texture->GetInstanceID());
        return texture;
    }
    // Builds the managed description of one lightmap from native textures. The entry refers to
    // their script wrappers, so a texture destroyed later leaves a wrapper with no engine object
    // behind it. Either texture may be null.
    static MorvaEngine::LightmapData* Lightmap(Morva::Texture2D* far, Morva::Texture2D* near) {
        auto* data = managed::New<MorvaEngine::LightmapData>();
        data->set_lightmapFar(far != nullptr ? static_cast<MorvaEngine::Texture2D*>(GetScriptingWrapper(far))
                                             : nullptr);
        data->m_IndirectLightmap =
            near != nullptr ? static_cast<MorvaEngine::Texture2D*>(GetScriptingWrapper(near)) : nullptr;
        return data;
    }
    // Instance IDs rather than pointers, since an ID can still be looked up after its object is
    // gone.
    std::vector<int32_t> objects_;
    // Slot numbers with the manager each one held when it was recorded.
    std::vector<std::pair<int, Morva::Object*>> managers_;
};

// Follows one light from script to engine and back, then checks the two ways of having no light:
// an object that never had one and an object whose light was destroyed.
TEST_F(LightingApiTest, LightColourReachesTheEngineLightAndItsDerivedColour) {
    Morva::GameObject& go = NewObject(true);
    auto& native = *static_cast<Morva::Light*>(go.FindComponentOfClass(Morva::Light::kClassID));
    // An intensity other than 1 makes the derived colour differ from the plain one, so the scaling
    // by 2 can be seen.
    native.SetIntensity(2.0f);
    auto* managedGo = static_cast<MorvaEngine::GameObject*>(GetScriptingWrapper(&go));
    MLight* light = managedGo->get_light();
    ASSERT_NE(light, nullptr);
    // The game object, its transform and the wrapper lookup must all give the same managed object,
    // not equal copies.
    EXPECT_EQ(light, GetScriptingWrapper(&native));
    EXPECT_EQ(managedGo->get_transform()->get_light(), light);

    // These channel values are exact in binary, which is why the checks that read them back can
    // compare for equality.
    light->set_color(MColor{0.25f, 0.5f, 0.125f, 1.0f});
    EXPECT_EQ(native.GetColor().g, 0.5f);
    MColor back = light->get_color();
    EXPECT_EQ(back.r, 0.25f);
    EXPECT_EQ(back.b, 0.125f);
    // The light's derived colour is scaled by its intensity at once, not on the next load.
    EXPECT_NEAR(native.GetFinalColor().g, 2.0f * LightingColorInActiveSpace(native.GetColor()).g, 1e-5f);

    // The shadow kind is stored unchanged, out-of-range values too.
    for (int32_t kind : {2, 0, 7}) {
        light->set_shadows(static_cast<MorvaEngine::LightShadows>(kind));
        EXPECT_EQ(native.GetShadowType(), kind);
        EXPECT_EQ(static_cast<int32_t>(light->get_shadows()), kind);
    }

    Morva::GameObject& plain = NewObject(false);
    auto* plainGo = static_cast<MorvaEngine::GameObject*>(GetScriptingWrapper(&plain));
    // A missing light is answered with null, without an exception.
    EXPECT_EQ(plainGo->get_light(), nullptr);
    EXPECT_EQ(plainGo->get_transform()->get_light(), nullptr);

    // Destroys only the engine light and leaves its game object. The script still holds the
    // wrapper, and using it must raise a NullReferenceException, while asking the game object
    // again gives null.
    DestroyObjectImmediate(&native, true);
    System::Exception* ex = managed::CatchManaged([&] { light->set_color(MColor{1, 1, 1, 1}); });
    EXPECT_NE(dynamic_cast<System::NullReferenceException*>(ex), nullptr);
    EXPECT_EQ(managedGo->get_light(), nullptr);
}

// The fog values are kept in the level's RenderSettings, while the fog mode used for rendering is
// global. Turning fog on copies the stored mode to the global one, and turning it off sets the
// global mode to off.
TEST_F(LightingApiTest, FogSettersReachTheLevelsRenderSettingsAndReapplyTheFog) {
    {
        // Before a level provides its render settings the setter is reported, not dropped silently.
        managers_.push_back({kRenderSettings, GlobalManagerAt(kRenderSettings)});
        SetGlobalManagerAt(kRenderSettings, nullptr);
        // Has to exist before the setter runs in order to catch its message, and goes away at the
        // end of the block.
        ScriptingLog log;
        MorvaEngine::RenderSettings::set_fog(true);
        EXPECT_EQ(log.Count("RenderSettings.fog: no render settings are loaded"), 1u);
    }
    RenderSettings& settings = InstallManager<RenderSettings>(kRenderSettings);
    // Chosen on the engine side before fog is enabled, so that set_fog(true) has a mode other than
    // off to apply.
    settings.SetFogMode(kFogModeLinear);
    MorvaEngine::RenderSettings::set_fogColor(MColor{0.1f, 0.2f, 0.3f, 0.4f});
    MorvaEngine::RenderSettings::set_fogStartDistance(12.0f);
    MorvaEngine::RenderSettings::set_fogEndDistance(-3.0f);  // stored as given
    EXPECT_EQ(Tintora::GetGlobalFogMode(), kFogModeOff) << "fog is still off";
    MorvaEngine::RenderSettings::set_fog(true);
    EXPECT_TRUE(settings.GetUseFog());
    EXPECT_EQ(Tintora::GetGlobalFogMode(), kFogModeLinear);
    EXPECT_EQ(settings.GetFogColor().b, 0.3f);
    EXPECT_EQ(settings.GetFogColor().a, 0.4f);
    EXPECT_EQ(settings.GetFogStartDistance(), 12.0f);
    EXPECT_EQ(settings.GetFogEndDistance(), -3.0f);
    MorvaEngine::RenderSettings::set_fog(false);
    EXPECT_FALSE(settings.GetUseFog());
    EXPECT_EQ(Tintora::GetGlobalFogMode(), kFogModeOff);
}

// Covers the three inputs the list setter treats differently: an entry whose texture is gone is
// kept with no texture, a null entry refuses the whole array, and a null array empties the list.
TEST_F(LightingApiTest, LightmapListKeepsLiveTexturesAndRefusesNullElementsWhole) {
    LightmapSettings& settings = InstallManager<LightmapSettings>(kLightmapSettings);
    Morva::Texture2D* far = NewTexture();
    Morva::Texture2D* near = NewTexture();
    Morva::Texture2D* gone = NewTexture();
    auto* array = managed::Array<MorvaEngine::LightmapData*>::New(2);
    (*array)[0] = Lightmap(far, near);
    (*array)[1] = Lightmap(gone, nullptr);
    // Destroyed after its wrapper was put into the array but before the array is handed over, so
    // the setter meets a wrapper without a live texture.
    DestroySingleObject(gone);
    MorvaEngine::LightmapSettings::set_lightmaps(array);
    ASSERT_EQ(settings.GetLightmaps().size(), 2u);
    EXPECT_EQ(settings.GetLightmaps()[0].m_Lightmap.GetInstanceID(), far->GetInstanceID());
    EXPECT_EQ(settings.GetLightmaps()[0].m_IndirectLightmap.GetInstanceID(), near->GetInstanceID());
    EXPECT_EQ(settings.GetLightmaps()[1].m_Lightmap.GetInstanceID(), 0) << "a destroyed texture is stored as none";
    EXPECT_EQ(settings.GetLightmapTextureID(0), far->GetTextureID());

    auto* withHole = managed::Array<MorvaEngine::LightmapData*>::New(4);
    // Only element 2 is null and it has valid neighbours on both sides, so the index in the
    // message must come from the position of the hole.
    for (int32_t i = 0; i < 4; ++i) (*withHole)[i] = i == 2 ? nullptr : Lightmap(far, nullptr);
    System::Exception* ex = managed::CatchManaged([&] { MorvaEngine::LightmapSettings::set_lightmaps(withHole); });
    ASSERT_NE(dynamic_cast<System::NullReferenceException*>(ex), nullptr);
    EXPECT_EQ(ex->get_Message()->ToUTF8(), "Element 2 is null");
    EXPECT_EQ(settings.GetLightmaps().size(), 2u) << "the list is left as it was";

    // A null array is a request for no lightmaps and does not raise, unlike a null element.
    MorvaEngine::LightmapSettings::set_lightmaps(nullptr);
    EXPECT_TRUE(settings.GetLightmaps().empty());
    EXPECT_EQ(settings.GetLightmapTextureCount(), 0);
}

// Values outside 0 to 3 raise an ArgumentException and leave the stored mode alone.
TEST_F(LightingApiTest, LightmapsModeAcceptsZeroToThreeOnly) {
    LightmapSettings& settings = InstallManager<LightmapSettings>(kLightmapSettings);
    struct Case {
        int32_t value;
        bool accepted;
    } cases[] = {{0, true}, {2, true}, {3, true}, {4, false}, {-1, false}, {INT32_MIN, false}};
    for (const Case& c : cases) {
        // The table does not contain 1, so an accepted value must visibly replace it and a refused
        // one must leave it in place.
        settings.SetLightmapsMode(1);
        System::Exception* ex = managed::CatchManaged([&] {
            MorvaEngine::LightmapSettings::set_lightmapsMode(static_cast<MorvaEngine::LightmapsMode>(c.value));
        });
        if (c.accepted) {
            EXPECT_EQ(ex, nullptr) << c.value;
            EXPECT_EQ(settings.GetLightmapsMode(), c.value);
        } else {
            // Stops the test if the exception is missing or of another type, because the next line
            // dereferences ex.
            ASSERT_NE(dynamic_cast<System::ArgumentException*>(ex), nullptr) << c.value;
            EXPECT_EQ(ex->get_Message()->ToUTF8(), "Invalid value for lightmapsmode");
            EXPECT_EQ(settings.GetLightmapsMode(), 1) << c.value;
        }
    }
}

// A global because the seam is a plain function pointer: the lambda assigned to it cannot capture,
// so it has nowhere else to count.
int g_LightingApiResolutionRequests = 0;

// Replaces the call that reapplies the screen resolution with a counter. The first
// set_antiAliasing(4) changes the level and counts one request, the second finds 4 already stored
// and the count stays at 1.
TEST_F(LightingApiTest, AntiAliasingChangesTheCurrentLevelAndReappliesTheResolutionOnlyOnAChange) {
    Morva::QualitySettings& quality = InstallManager<Morva::QualitySettings>(kQualitySettings);
    // Selects the level that GetCurrent reads below.
    quality.SetCurrentIndexUnchecked(0);
    auto& seams = GetQualityEffectSeams();
    auto* previousSeam = seams.reapplyScreenResolution;
    seams.reapplyScreenResolution = [] { ++g_LightingApiResolutionRequests; };
    // Set to zero here so that repeated runs in one process start from the same count.
    g_LightingApiResolutionRequests = 0;
    MorvaEngine::QualitySettings::set_antiAliasing(4);
    EXPECT_EQ(quality.GetCurrent().antiAliasing, 4);
    EXPECT_EQ(g_LightingApiResolutionRequests, 1);
    MorvaEngine::QualitySettings::set_antiAliasing(4);
    EXPECT_EQ(g_LightingApiResolutionRequests, 1) << "an unchanged value does nothing";
    // The seam outlives the test and the fixture does not know about it, so it is put back by
    // hand. The checks above are EXPECT and not ASSERT, so a failed one still reaches this line.
    seams.reapplyScreenResolution = previousSeam;
}

}  // namespace LightingApiSuite
