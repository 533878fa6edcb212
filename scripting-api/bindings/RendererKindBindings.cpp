// The line, skinned-mesh and text-mesh components and the legacy particle emitter. Every body
// dereferences its receiver with its class's check (NullReferenceException for a null, destroyed or
// other object) and hands the values to the engine component unchanged; the engine checks indices.
#include <cstdint>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Meshes/LineRenderer.h"
#include "Runtime/Meshes/SkinnedMeshRenderer.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Particles/ParticleEmitter.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextMesh.h"
#include "scripting-api/bindings/EngineObjectDereference.h"
#include "scripting-api/bindings/ICallString.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/bindings/ScriptingBindings.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/rendering/LineRenderer.h"
#include "scripting-api/rendering/ParticleEmitter.h"
#include "scripting-api/rendering/SkinnedMeshRenderer.h"
#include "scripting-api/rendering/TextMesh.h"
#include "scripting-api/text/TextGeneration.h"

namespace MorvaEngine {
namespace {

// Colours arrive by pointer. The channels are copied one by one, so the managed and native colour
// types need not share a memory layout.
ColorRGBAf RendererKindColor(const Color* c) { return ColorRGBAf(c->r, c->g, c->b, c->a); }

// --- LineRenderer -------------------------------------------------------------------------------

void LineRenderer_INTERNAL_CALL_SetWidth(MorvaEngine::LineRenderer* self, float start, float end) {
    // The start width comes first and the end width second, in the order the engine call takes
    // them; no range is enforced here.
    ScriptingObjectToLineRendererOrThrow(self).SetWidth(start, end);
}
void LineRenderer_INTERNAL_CALL_SetColors(MorvaEngine::LineRenderer* self, Color* start, Color* end) {
    // Both colours are converted to native values before the call, so the engine is not handed
    // pointers into the caller's storage.
    ScriptingObjectToLineRendererOrThrow(self).SetColors(RendererKindColor(start), RendererKindColor(end));
}
void LineRenderer_INTERNAL_CALL_SetPosition(MorvaEngine::LineRenderer* self, int32_t index, Vector3* position) {
    // Builds a native vector from the three components, so the line is not given the caller's
    // pointer.
    ScriptingObjectToLineRendererOrThrow(self).SetPosition(index, Vector3f(position->x, position->y, position->z));
}

// --- SkinnedMeshRenderer ------------------------------------------------------------------------

void SkinnedMeshRenderer_set_updateWhenOffscreen(MorvaEngine::SkinnedMeshRenderer* self, int32_t value) {
    // Any nonzero value counts as true.
    ScriptingObjectToSkinnedMeshRendererOrThrow(self).SetUpdateWhenOffscreen(value != 0);
}

// --- TextMesh -----------------------------------------------------------------------------------

void TextMesh_set_text(MorvaEngine::TextMesh* self, System::String* value) {
    ::TextMesh& textMesh = ScriptingObjectToTextMeshOrThrow(self);
    // The receiver is dereferenced on the line above, so a dead text mesh raises before any text
    // is converted. The component takes UTF-8, which is why the managed string cannot be passed
    // straight on.
    textMesh.SetText(ICallString::ToUTF8(value));
}
// The receiver is checked before the font is looked up, so a dead text mesh raises even when the
// font is null.
void TextMesh_set_font(MorvaEngine::TextMesh* self, MorvaEngine::Font* value) {
    ::TextMesh& textMesh = ScriptingObjectToTextMeshOrThrow(self);
    // By reference: a font that no longer exists clears it, as null does.
    textMesh.SetFont(ResolveInstanceReference<Morva::Font>(GetInstanceIDFromScriptingWrapper(value)));
}
// The anchor crosses as a plain integer and is not checked against a range at this point.
void TextMesh_set_anchor(MorvaEngine::TextMesh* self, int32_t value) {
    ScriptingObjectToTextMeshOrThrow(self).SetAnchor(value);
}
void TextMesh_set_characterSize(MorvaEngine::TextMesh* self, float value) {
    // Passed on without a lower bound, so zero and negative sizes reach the component as given.
    ScriptingObjectToTextMeshOrThrow(self).SetCharacterSize(value);
}

// --- ParticleEmitter ----------------------------------------------------------------------------

float ParticleEmitter_get_maxEnergy(MorvaEngine::ParticleEmitter* self) {
    // The energy and emission getters return the component's stored limits with no conversion;
    // each one repeats the receiver check.
    return ScriptingObjectToParticleEmitterOrThrow(self).GetMaxEnergy();
}
float ParticleEmitter_get_minEmission(MorvaEngine::ParticleEmitter* self) {
    return ScriptingObjectToParticleEmitterOrThrow(self).GetMinEmission();
}
float ParticleEmitter_get_maxEmission(MorvaEngine::ParticleEmitter* self) {
    return ScriptingObjectToParticleEmitterOrThrow(self).GetMaxEmission();
}
void ParticleEmitter_Emit2(MorvaEngine::ParticleEmitter* self, int32_t count) {
    // Held in a local because two calls have to reach the same emitter, and the receiver then
    // needs checking only once.
    Morva::ParticleEmitter& emitter = ScriptingObjectToParticleEmitterOrThrow(self);
    // Has to run before Emit, so that the emission starts from the reset position and not from the
    // one the emitter held before.
    emitter.ResetEmitterPosition();
    // A script emission inherits no emitter motion.
    emitter.Emit(count, 0.0f);
}

}  // namespace

// Registers from the shared call list and not line by line, so a call added to that list needs a
// function of the same name in this unit, or the build fails.
void RegisterRendererKindBindings() {
// The list passes four values per entry and only the first is used, both as the call's identifier
// and as the function's name. An entry TextMesh_set_text becomes
// RegisterICall<ICall::TextMesh_set_text>(&TextMesh_set_text).
#define MORVA_REGISTER_RENDERER_KIND_ICALL(id, sig, kind, type) RegisterICall<ICall::id>(&id);
    // The macro is defined just before this expansion and undefined just after it, so it does not
    // leak into later code.
    MORVA_INTERNAL_CALLS_RENDERER_KINDS(MORVA_REGISTER_RENDERER_KIND_ICALL)
#undef MORVA_REGISTER_RENDERER_KIND_ICALL
}

}  // namespace MorvaEngine
