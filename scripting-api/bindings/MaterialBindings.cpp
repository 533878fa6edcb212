// Shader and Material: lookups, property values by ID (names become IDs in managed code, except for
// the texture offset and scale calls), keywords, passes and the render queue. Every Material body
// but the constructors raises NullReferenceException for a destroyed receiver.
#include <string>
#include <vector>

#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/PendingHooks.h"
#include "Runtime/Core/Utilities/StringUtilities.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Player/ShaderPropertyIDs.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/ScriptMapper.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Textures/Texture.h"
#include "platform/managed/Array.h"
#include "platform/managed/String.h"
#include "scripting-api/bindings/EngineObjectDereference.h"
#include "scripting-api/bindings/ICallString.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/bindings/MaterialPassState.h"
#include "scripting-api/bindings/ScriptingBindings.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Texture.h"

namespace MorvaEngine {
namespace {

// Written by SetPass, read by DrawMeshNow.
int32_t s_ScriptPassShader = 0;
// Borrowed from the material's SetPass; nothing here frees it. It is written together with the
// shader ID, after the pass has been accepted, so a refused pass leaves the earlier pair in place.
const ChannelAssigns* s_ScriptPassChannels = nullptr;

// Receiver check shared by the Material bodies. Calling it first means a dead receiver raises
// before the material is changed.
Morva::Material& MaterialOf(MorvaEngine::Material* self) { return ScriptingObjectToMaterialOrThrow(self); }

// Turns an engine object into its managed wrapper and lets null through, so "nothing assigned"
// reaches the script as null. The cast is unchecked: the caller picks the managed type that fits
// the engine getter it used.
template <class Managed>
Managed* WrapperOf(Morva::Object* object) {
    return object != nullptr ? static_cast<Managed*>(GetScriptingWrapper(object)) : nullptr;
}

// The last few names scripts asked for by text ("_MainTex" and "_Color" for every widget fill), compared as
// they are: no UTF-8 copy and no table lookup while the name table lives. Main thread only.
struct PropertyIDCacheEntry {
    // Kept as UTF-16, the form managed strings have, so a lookup can compare the text without
    // converting it.
    std::u16string name;
    int32_t id = -1;
    // Generation of the name table the ID was taken from, plus one. An entry from an earlier
    // generation stops matching, which retires it without a clearing pass.
    uint32_t generation = 0;
};
// Four slots shared by each caller that passes a name as text, searched from first to last.
PropertyIDCacheEntry s_PropertyIDCache[4];
// Running count of insertions; modulo 4 it gives the slot to overwrite. Unsigned wraparound keeps
// the slot order intact, since 2^32 is a multiple of 4.
uint32_t s_PropertyIDCacheNext = 0;

// Looks the text up in the small cache first and falls back to the engine's name table, then
// remembers the answer. Shader.PropertyToID and the texture offset and scale calls all come
// through here.
int32_t PropertyIDOf(System::String* name) {
    // A null name is settled before anything reads its text, because View would need a real
    // string. It is not cached either.
    if (ICallString::IsNull(name)) return ScriptingStringToFastPropertyName(nullptr);
    // Other threads skip both the search and the insertion, so the cache needs no lock.
    const bool cached = Thread::CurrentThreadIsMainThread();
    // The added one keeps a table in generation 0 apart from unused entries: its IDs are stored
    // under 1.
    const uint32_t generation = GetPropertyNameGeneration() + 1;  // 0 marks an empty entry
    if (cached) {
        // A view into the managed string, not a copy, so a hit costs a few comparisons and no
        // allocation.
        const std::u16string_view text = name->View();
        for (const PropertyIDCacheEntry& entry : s_PropertyIDCache)
            if (entry.generation == generation && entry.name == text) return entry.id;
    }
    // Conversion is left until the cache has missed; it is the cost that the cache saves.
    const std::string utf8 = ICallString::ToUTF8(name);
    const int32_t id = ScriptingStringToFastPropertyName(utf8.c_str());
    if (cached) {
        // Slots are replaced in turn, not by last use, and a hit does not protect its entry. With
        // names A, B, C and D cached in slots 0 to 3, a fifth name overwrites A even if A was
        // found a moment ago.
        PropertyIDCacheEntry& entry = s_PropertyIDCache[s_PropertyIDCacheNext++ % 4];
        entry.name.assign(name->View());
        entry.id = id;
        entry.generation = generation;
    }
    return id;
}

// Returns null both when no script mapper is loaded and when the mapper knows no such shader;
// neither case is logged here.
MorvaEngine::Shader* Shader_Find(System::String* name) {
    ScriptMapper* mapper = GetScriptMapperPtr();
    if (mapper == nullptr) return nullptr;
    return WrapperOf<MorvaEngine::Shader>(mapper->FindShader(ICallString::ToUTF8(name)));
}
int32_t Shader_get_isSupported(MorvaEngine::Shader* self) {
    return ScriptingObjectToShaderOrThrow(self).IsSupported() ? 1 : 0;
}
int32_t Shader_PropertyToID(System::String* name) { return PropertyIDOf(name); }

// The source shader is resolved first, so a failure raises before a material is created and mono
// stays unbound. mono itself is not dereferenced as a receiver: it gets its engine object on the
// next line.
void Material_Internal_CreateWithShader(MorvaEngine::Material* mono, MorvaEngine::Shader* shader) {
    Morva::Shader& source = ScriptingObjectToShaderOrThrow(shader);
    BindScriptingWrapper(mono, Morva::Material::CreateMaterialWithShader(&source, 0));
}
// Same order as the shader constructor: the source must resolve before the copy is made and bound
// to the new managed object.
void Material_Internal_CreateWithMaterial(MorvaEngine::Material* mono, MorvaEngine::Material* source) {
    Morva::Material& original = ScriptingObjectToMaterialOrThrow(source);
    BindScriptingWrapper(mono, Morva::Material::CreateMaterialFromMaterial(&original, 0));
}

MorvaEngine::Shader* Material_get_shader(MorvaEngine::Material* self) {
    return WrapperOf<MorvaEngine::Shader>(MaterialOf(self).GetShader());
}
void Material_set_shader(MorvaEngine::Material* self, MorvaEngine::Shader* shader) {
    // Resolved in its own statement, so a dead receiver raises before the shader argument is
    // looked at. The argument goes through the lookup that has no OrThrow, and its result is
    // passed on as it is.
    Morva::Material& material = MaterialOf(self);
    material.SetShader(ShaderFromScriptingWrapper(shader));
}

// The ID comes ready from the caller, so this path touches neither the name cache nor the name
// table.
void Material_INTERNAL_CALL_SetColor(MorvaEngine::Material* self, int32_t nameID, MorvaEngine::Color* color) {
    MaterialOf(self).SetColor(nameID, ColorRGBAf(color->r, color->g, color->b, color->a));
}
MorvaEngine::Color Material_GetColor(MorvaEngine::Material* self, int32_t nameID) {
    const ColorRGBAf c = MaterialOf(self).GetColor(nameID);
    return MorvaEngine::Color{c.r, c.g, c.b, c.a};
}
void Material_SetTexture(MorvaEngine::Material* self, int32_t nameID, MorvaEngine::Texture* texture) {
    // As in the shader setter, the receiver is settled before the texture wrapper is converted.
    Morva::Material& material = MaterialOf(self);
    material.SetTexture(nameID, TextureFromScriptingWrapper(texture));
}
// A property without a texture gives null through WrapperOf.
MorvaEngine::Texture* Material_GetTexture(MorvaEngine::Material* self, int32_t nameID) {
    return WrapperOf<MorvaEngine::Texture>(MaterialOf(self).GetTexture(nameID));
}
void Material_Internal_GetTextureOffset(MorvaEngine::Material* self, System::String* name,
                                        MorvaEngine::Vector2* output) {
    // The engine value is taken into a local before output is written, so a receiver that raises
    // leaves the caller's vector unchanged. The name is resolved through the cache on each call.
    const Vector2f offset = MaterialOf(self).GetTextureOffset(PropertyIDOf(name));
    *output = MorvaEngine::Vector2{offset.x, offset.y};
}
void Material_Internal_GetTextureScale(MorvaEngine::Material* self, System::String* name,
                                       MorvaEngine::Vector2* output) {
    const Vector2f scale = MaterialOf(self).GetTextureScale(PropertyIDOf(name));
    *output = MorvaEngine::Vector2{scale.x, scale.y};
}
void Material_INTERNAL_CALL_SetTextureOffset(MorvaEngine::Material* self, System::String* name,
                                             MorvaEngine::Vector2* offset) {
    // The name is text here too, so repeated calls with the same few names are served by the
    // four-entry cache.
    MaterialOf(self).SetTextureOffset(PropertyIDOf(name), Vector2f(offset->x, offset->y));
}
void Material_INTERNAL_CALL_SetTextureScale(MorvaEngine::Material* self, System::String* name,
                                            MorvaEngine::Vector2* scale) {
    MaterialOf(self).SetTextureScale(PropertyIDOf(name), Vector2f(scale->x, scale->y));
}
// The engine gets a bare pointer to the managed matrix's floats, with no conversion or length, so
// the managed element order has to be the engine's own.
void Material_INTERNAL_CALL_SetMatrix(MorvaEngine::Material* self, int32_t nameID, MorvaEngine::Matrix4x4* matrix) {
    MaterialOf(self).SetMatrix(nameID, matrix->m);
}
void Material_SetFloat(MorvaEngine::Material* self, int32_t nameID, float value) {
    MaterialOf(self).SetFloat(nameID, value);
}
int32_t Material_HasProperty(MorvaEngine::Material* self, int32_t nameID) {
    return MaterialOf(self).HasProperty(nameID) ? 1 : 0;
}
int32_t Material_get_passCount(MorvaEngine::Material* self) { return MaterialOf(self).GetPassCount(); }

// Makes a pass current for later immediate drawing. It checks the index, then the quality level,
// and only then changes the recorded state; the result is 1 when the script may draw and 0
// otherwise.
int32_t Material_SetPass(MorvaEngine::Material* self, int32_t pass) {
    Morva::Material& material = MaterialOf(self);
    // Read once, so the bounds check and the message agree. With 3 passes, 0, 1 and 2 are
    // accepted, while -1 and 3 are reported.
    const int passCount = material.GetPassCount();
    // A negative pass is refused like one past the end: the pass table is never read below 0.
    if (pass < 0 || pass >= passCount) {
        ErrorString(FormatString("Trying to access pass %d, but material '%s' subshader (0) has only %d valid passes.",
                                 pass, material.GetName(), passCount));
        // The recorded shader and channels still describe the previously activated pass after this
        // return, as they do after the quality check below. Scripts have to look at the result
        // before drawing.
        return 0;
    }
    // A pass whose requirement flags the quality level does not meet is not drawn.
    if (!CheckShouldRenderPass(pass, material)) return 0;
    s_ScriptPassShader = material.GetShaderID();
    // The engine may return null here. The shader ID has been replaced by then, the null is stored
    // as the current channels, and the script gets 0.
    s_ScriptPassChannels = material.SetPass(pass, 0);
    return s_ScriptPassChannels != nullptr ? 1 : 0;
}

// Reads the queue actually in effect, whereas the setter below works on the custom queue.
int32_t Material_get_renderQueue(MorvaEngine::Material* self) { return MaterialOf(self).GetActualRenderQueue(); }
void Material_set_renderQueue(MorvaEngine::Material* self, int32_t value) {
    Morva::Material& material = MaterialOf(self);
    // Skips a write that would change nothing. The comparison uses the custom queue rather than
    // the getter's value, because a matching effective queue does not show that the same custom
    // value is stored.
    if (material.GetCustomRenderQueue() != value) material.SetCustomRenderQueue(value);
}

void Material_CopyPropertiesFromMaterial(MorvaEngine::Material* self, MorvaEngine::Material* mat) {
    // The argument is tested before the receiver: a null source only logs, even on a dead receiver.
    Morva::Material* source = MaterialFromScriptingWrapper(mat);
    if (source == nullptr) {
        ErrorString("Trying to copy properties from null material.");
        return;
    }
    // The receiver is dereferenced at this point, with a source known to exist.
    MaterialOf(self).CopyPropertiesFromMaterial(*source);
}

// The receiver is checked before the keyword is converted to the UTF-8 text the engine takes.
void Material_EnableKeyword(MorvaEngine::Material* self, System::String* keyword) {
    Morva::Material& material = MaterialOf(self);
    material.EnableKeyword(ICallString::ToUTF8(keyword));
}

// Builds a new array of new strings on each call, so a script that edits the result does not alter
// the material. A material without keywords gives an empty array, not null.
managed::ArrayBase* Material_get_shaderKeywords(MorvaEngine::Material* self) {
    const std::vector<std::string>& keywords = MaterialOf(self).GetShaderKeywords();
    auto* result = managed::Array<System::String*>::New(static_cast<int32_t>(keywords.size()));
    for (size_t i = 0; i < keywords.size(); ++i)
        (*result)[static_cast<int32_t>(i)] = System::String::New(std::string_view(keywords[i]));
    return result;
}

}  // namespace

// Reports 0 until a pass has been activated; the channel getter reports null until then.
int32_t GetScriptPassShaderInstanceID() { return s_ScriptPassShader; }
const ChannelAssigns* GetScriptPassChannels() { return s_ScriptPassChannels; }

// Ties each body to its ICall identifier. A new body has no effect for scripts until it has a line
// here, and each line must pair an identifier with the function of the matching signature.
void RegisterMaterialBindings() {
    RegisterICall<ICall::Shader_Find>(&Shader_Find);
    RegisterICall<ICall::Shader_get_isSupported>(&Shader_get_isSupported);
    RegisterICall<ICall::Shader_PropertyToID>(&Shader_PropertyToID);
    RegisterICall<ICall::Material_Internal_CreateWithShader>(&Material_Internal_CreateWithShader);
    RegisterICall<ICall::Material_Internal_CreateWithMaterial>(&Material_Internal_CreateWithMaterial);
    RegisterICall<ICall::Material_get_shader>(&Material_get_shader);
    RegisterICall<ICall::Material_set_shader>(&Material_set_shader);
    RegisterICall<ICall::Material_INTERNAL_CALL_SetColor>(&Material_INTERNAL_CALL_SetColor);
    RegisterICall<ICall::Material_GetColor>(&Material_GetColor);
    RegisterICall<ICall::Material_SetTexture>(&Material_SetTexture);
    RegisterICall<ICall::Material_GetTexture>(&Material_GetTexture);
    RegisterICall<ICall::Material_Internal_GetTextureOffset>(&Material_Internal_GetTextureOffset);
    RegisterICall<ICall::Material_Internal_GetTextureScale>(&Material_Internal_GetTextureScale);
    RegisterICall<ICall::Material_INTERNAL_CALL_SetTextureOffset>(&Material_INTERNAL_CALL_SetTextureOffset);
    RegisterICall<ICall::Material_INTERNAL_CALL_SetTextureScale>(&Material_INTERNAL_CALL_SetTextureScale);
    RegisterICall<ICall::Material_INTERNAL_CALL_SetMatrix>(&Material_INTERNAL_CALL_SetMatrix);
    RegisterICall<ICall::Material_SetFloat>(&Material_SetFloat);
    RegisterICall<ICall::Material_HasProperty>(&Material_HasProperty);
    RegisterICall<ICall::Material_get_passCount>(&Material_get_passCount);
    RegisterICall<ICall::Material_SetPass>(&Material_SetPass);
    RegisterICall<ICall::Material_get_renderQueue>(&Material_get_renderQueue);
    RegisterICall<ICall::Material_set_renderQueue>(&Material_set_renderQueue);
    RegisterICall<ICall::Material_CopyPropertiesFromMaterial>(&Material_CopyPropertiesFromMaterial);
    RegisterICall<ICall::Material_EnableKeyword>(&Material_EnableKeyword);
    RegisterICall<ICall::Material_get_shaderKeywords>(&Material_get_shaderKeywords);
}

}  // namespace MorvaEngine
