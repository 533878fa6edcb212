// Lights and the level's lighting settings: the light component's colour and shadow kind, the light
// getters of components and game objects, the render settings' fog, the lightmap list and mode, and
// the current quality level's anti-aliasing. The settings bodies work on the level's managers; with
// none loaded they report the missing manager and change nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Textures/Texture2D.h"
#include "platform/managed/Array.h"
#include "scripting-api/bindings/EngineObjectDereference.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/bindings/SceneObjectBindings.h"
#include "scripting-api/bindings/ScriptingBindings.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/Light.h"
#include "scripting-api/rendering/RenderSettings.h"
#include "scripting-api/rendering/Texture.h"

namespace MorvaEngine {
namespace {

using MLight = MorvaEngine::Light;

// --- Light --------------------------------------------------------------------------------------

void Light_INTERNAL_get_color(MLight* self, Color* out) {
    // The light is resolved before out is touched, so when the receiver check raises, the caller's
    // colour keeps its old value.
    const ColorRGBAf& c = ScriptingObjectToLightOrThrow(self).GetColor();
    *out = Color{c.r, c.g, c.b, c.a};
}
// The colour arrives as a pointer to the script's struct and is read without a null test, so the
// caller has to pass a real address. Components go over one by one in r, g, b, a order.
void Light_INTERNAL_set_color(MLight* self, Color* value) {
    ScriptingObjectToLightOrThrow(self).SetColor(ColorRGBAf(value->r, value->g, value->b, value->a));
}
// The shadow kind crosses the boundary as a plain integer; neither accessor checks its range here.
int32_t Light_get_shadows(MLight* self) { return ScriptingObjectToLightOrThrow(self).GetShadowType(); }
void Light_set_shadows(MLight* self, int32_t value) { ScriptingObjectToLightOrThrow(self).SetShadowType(value); }

// Shared end of both light getters. A missing game object and a game object without a light give
// the same answer, null, and neither raises.
MLight* LightOfGameObject(Morva::GameObject* gameObject) {
    // This test lets Component_get_light hand over GetGameObjectPtr's result unchecked.
    Morva::Object* light =
        gameObject != nullptr ? gameObject->FindComponentOfExactClass(Morva::Light::kClassID) : nullptr;
    // The downcast is not checked at run time; it relies on the search above having asked for the
    // Light class ID.
    return light != nullptr ? static_cast<MLight*>(GetScriptingWrapper(light)) : nullptr;
}
// A receiver that fails the check raises, while a valid component that simply has no light beside
// it returns null.
MLight* Component_get_light(MorvaEngine::Component* self) {
    return LightOfGameObject(ScriptingObjectToComponentOrThrow(self).GetGameObjectPtr());
}
// The receiver check yields a reference, so the address passed on is not null and just the light
// can be missing.
MLight* GameObject_get_light(MorvaEngine::GameObject* self) {
    return LightOfGameObject(&ScriptingObjectToGameObjectOrThrow(self));
}

// --- RenderSettings -----------------------------------------------------------------------------

// The level's render settings; before any level provides them the setter is reported, not dropped.
::RenderSettings* LevelRenderSettings(const char* member) {
    ::RenderSettings* settings = GetRenderSettingsPtr();
    // The member name completes the message, as in "RenderSettings.fog: no render settings are
    // loaded". This logs rather than raises; the null returned afterwards is what makes the setter
    // skip its work.
    if (settings == nullptr) ErrorString(std::string("RenderSettings.") + member + ": no render settings are loaded");
    return settings;
}
// The managed bool comes in as an integer, and each nonzero value counts as true.
void RenderSettings_set_fog(int32_t value) {
    if (::RenderSettings* settings = LevelRenderSettings("fog")) settings->SetUseFog(value != 0);
}
void RenderSettings_INTERNAL_set_fogColor(Color* value) {
    if (::RenderSettings* settings = LevelRenderSettings("fogColor"))
        settings->SetFogColor(ColorRGBAf(value->r, value->g, value->b, value->a));
}
// Start and end are passed on separately and not compared here, so a script may set them in either
// order.
void RenderSettings_set_fogStartDistance(float value) {
    if (::RenderSettings* settings = LevelRenderSettings("fogStartDistance")) settings->SetFogStartDistance(value);
}
void RenderSettings_set_fogEndDistance(float value) {
    if (::RenderSettings* settings = LevelRenderSettings("fogEndDistance")) settings->SetFogEndDistance(value);
}

// --- LightmapSettings ---------------------------------------------------------------------------

::LightmapSettings* LevelLightmapSettings(const char* member) {
    ::LightmapSettings* settings = GetLightmapSettingsPtr();
    // Same contract as LevelRenderSettings: log the member, return null, and let the caller skip
    // the change.
    if (settings == nullptr)
        ErrorString(std::string("LightmapSettings.") + member + ": no lightmap settings are loaded");
    return settings;
}

// A script texture kept only while the engine texture behind it exists.
PPtr<Morva::Texture2D> LightmapTextureReference(MorvaEngine::Texture2D* texture) {
    // The result holds an instance ID, not a pointer. An ID that no longer resolves to a Texture2D
    // is replaced by 0, the empty reference, so a stale ID does not enter the level's list.
    const int32_t id = GetInstanceIDFromScriptingWrapper(texture);
    return PPtr<Morva::Texture2D>(ResolveInstanceReference<Morva::Texture2D>(id) != nullptr ? id : 0);
}

void LightmapSettings_set_lightmaps(managed::ArrayBase* value) {
    // The cast is unchecked and depends on the managed signature passing an array of LightmapData.
    // A null array counts as length 0, so it empties the list just as an empty array does.
    auto* array = static_cast<managed::Array<MorvaEngine::LightmapData*>*>(value);
    const int32_t count = array != nullptr ? array->Length() : 0;
    // Built in full first: a null element raises and leaves the level's list as it was.
    std::vector<::LightmapData> lightmaps(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        MorvaEngine::LightmapData* element = (*array)[i];
        // The index in the message is the script's own array index, counted from 0.
        if (element == nullptr) RaiseNullException("Element %d is null", i);
        lightmaps[static_cast<size_t>(i)].m_Lightmap = LightmapTextureReference(element->m_Lightmap);
        lightmaps[static_cast<size_t>(i)].m_IndirectLightmap = LightmapTextureReference(element->m_IndirectLightmap);
    }
    // The manager is looked up after the conversion, so a null element raises even when no
    // lightmap settings are loaded. The list is then handed over whole, replacing the old one in a
    // single call.
    if (::LightmapSettings* settings = LevelLightmapSettings("lightmaps")) settings->SetLightmaps(lightmaps);
}
void LightmapSettings_set_lightmapsMode(int32_t value) {
    // Compared unsigned, so negative values are refused too.
    if (static_cast<uint32_t>(value) > 3u) RaiseArgumentException("Invalid value for lightmapsmode");
    if (::LightmapSettings* settings = LevelLightmapSettings("lightmapsMode")) settings->SetLightmapsMode(value);
}

// --- QualitySettings ----------------------------------------------------------------------------

void QualitySettings_set_antiAliasing(int32_t value) {
    Morva::QualitySettings* settings = GetQualitySettingsPtr();
    if (settings == nullptr) {
        ErrorString("QualitySettings.antiAliasing: no quality settings are loaded");
        return;
    }
    // The sample count is forwarded as given, with no range check at this level.
    settings->SetCurrentAntiAliasing(value);
}

}  // namespace

// The list macro calls the helper once per entry, and the helper uses id twice: as the ICall
// enumerator and as the function's name. An entry with the id Light_get_shadows expands to
// RegisterICall<ICall::Light_get_shadows>(&Light_get_shadows), so a body must be named exactly
// like its entry. The sig, kind and type arguments are ignored here.
void RegisterLightingBindings() {
#define MORVA_REGISTER_LIGHTING_ICALL(id, sig, kind, type) RegisterICall<ICall::id>(&id);
    MORVA_INTERNAL_CALLS_LIGHTING(MORVA_REGISTER_LIGHTING_ICALL)
#undef MORVA_REGISTER_LIGHTING_ICALL
}

}  // namespace MorvaEngine
