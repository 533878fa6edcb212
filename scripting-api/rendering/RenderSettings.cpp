/*
 * Hands the level's fog and lightmap settings from scripts to the engine and describes their types
 * to the managed runtime. Nothing is stored in the static classes: each setter goes straight to an
 * engine call. LightmapData differs in that it is an ordinary object scripts fill first and then
 * pass in an array to set_lightmaps.
 */
#include "scripting-api/rendering/RenderSettings.h"

#include "platform/managed/Binding.h"
#include "platform/managed/Registration.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/rendering/Texture.h"

namespace MorvaEngine {

void RenderSettings::set_fog(bool value) { ICallCell<ICall::RenderSettings_set_fog>::Invoke(value ? 1 : 0); }
// Takes the colour by address. set_fogColor passes the address of its own parameter, so the
// pointer is good only for the duration of the call.
void RenderSettings::INTERNAL_set_fogColor(Color* value) {
    ICallCell<ICall::RenderSettings_INTERNAL_set_fogColor>::Invoke(value);
}
void RenderSettings::set_fogStartDistance(float value) {
    ICallCell<ICall::RenderSettings_set_fogStartDistance>::Invoke(value);
}
void RenderSettings::set_fogEndDistance(float value) {
    ICallCell<ICall::RenderSettings_set_fogEndDistance>::Invoke(value);
}

void LightmapSettings::set_lightmaps(managed::Array<LightmapData*>* value) {
    ICallCell<ICall::LightmapSettings_set_lightmaps>::Invoke(value);
}
// The enum travels as its int32_t value without a range check here, so 3, which has no enumerator,
// still reaches the engine call.
void LightmapSettings::set_lightmapsMode(LightmapsMode value) {
    ICallCell<ICall::LightmapSettings_set_lightmapsMode>::Invoke(static_cast<int32_t>(value));
}

MORVA_BIND(RenderSettings) {
    using namespace managed;
    // SpecialName is the metadata mark of property accessors. It is given by hand because these
    // setters are bound as plain methods.
    constexpr uint32_t kStaticSetter = MethodAttr::Public | MethodAttr::Static | MethodAttr::SpecialName;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed);
    MORVA_METHOD(set_fog, kStaticSetter);
    MORVA_METHOD(set_fogColor, kStaticSetter);
    MORVA_METHOD(set_fogStartDistance, kStaticSetter);
    MORVA_METHOD(set_fogEndDistance, kStaticSetter);
    MORVA_METHOD(INTERNAL_set_fogColor, MethodAttr::Private | MethodAttr::Static);
}

MORVA_BIND(LightmapData) {
    using namespace managed;
    constexpr uint32_t kCtor = MethodAttr::Public | MethodAttr::SpecialName;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed);
    // Assembly is the visibility C# calls internal: code outside the assembly cannot name the
    // fields and sets the far map through set_lightmapFar.
    MORVA_FIELD(m_Lightmap, FieldAttr::Assembly);
    MORVA_FIELD(m_IndirectLightmap, FieldAttr::Assembly);
    // Instance constructors carry the name .ctor in managed metadata, so Ctor is bound under that
    // name.
    MORVA_OVERLOAD_AS(Ctor, ".ctor", (void()), kCtor);
    MORVA_METHOD(set_lightmapFar, MethodAttr::Public | MethodAttr::SpecialName);
}

MORVA_BIND(LightmapSettings) {
    using namespace managed;
    constexpr uint32_t kStaticSetter = MethodAttr::Public | MethodAttr::Static | MethodAttr::SpecialName;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed);
    MORVA_METHOD(set_lightmaps, kStaticSetter);
    MORVA_METHOD(set_lightmapsMode, kStaticSetter);
}

void RegisterRenderSettingsApiClasses() {
    managed::ClassList<RenderSettings, LightmapsMode, LightmapData, LightmapSettings>::Register(
        managed::GetEngineImage());
}

}  // namespace MorvaEngine
