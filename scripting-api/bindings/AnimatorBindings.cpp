// The animator from managed code: parameters by name or hash, layer weights, state queries, play
// and cross-fade requests, speed, update and culling modes, the controller, manual updates and
// the name hash; and AnimationInfo's clip lookup. Every body calls the component's own operation.
#include <cstring>
#include <string>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/RuntimeAnimatorController.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "platform/managed/String.h"
#include "scripting-api/animation/Animator.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/bindings/ScriptingBindings.h"
#include "scripting-api/bindings/ScriptingObjectDereference.h"

namespace MorvaEngine {
namespace {

// Managed code drives the native animator through these functions, which nearly all follow one
// path: the managed wrapper goes through AnimatorOrThrow and the call is passed on to the native
// object it yields. Accessors that take a name first turn it into a hash and then use the same
// native calls as the ID forms. Booleans cross the boundary as int32_t in both directions. The
// functions have internal linkage, so managed code can reach them only through the pointers that
// RegisterAnimatorBindings hands over.
static_assert(sizeof(Morva::AnimatorStateInfo) == sizeof(MorvaEngine::AnimatorStateInfo),
              "state infos are copied byte for byte");

// Looks the wrapper up with the Animator class ID and turns a null result into a managed
// exception. The dereference below relies on RaiseNullExceptionObject not returning, which is why
// callers can use the reference without a check of their own.
Morva::Animator& AnimatorOrThrow(MorvaEngine::Animator* self) {
    Morva::Animator* animator =
        static_cast<Morva::Animator*>(ScriptingWrapperToObject(self, Morva::Animator::kClassID));
    if (animator == nullptr) RaiseNullExceptionObject(self);
    return *animator;
}

// Null text reads as empty text, so a null name given to the accessors below is hashed like an
// empty one and raises nothing by itself.
std::string AnimatorUTF8(System::String* text) { return text != nullptr ? text->ToUTF8() : std::string(); }

// The hash is taken over the UTF-8 form, not the managed string's own characters. The text is
// passed through c_str(), so anything after an embedded zero character does not count.
int32_t AnimatorHashOf(System::String* name) {
    std::string utf8 = AnimatorUTF8(name);
    return Morva::Animator::StringToHash(utf8.c_str());
}

// Fills the native struct first and returns its managed twin. The current flag picks the state:
// true for the one now playing, false for the next one.
MorvaEngine::AnimatorStateInfo AnimatorStateInfoOf(Morva::Animator& animator, int32_t layer, bool current) {
    Morva::AnimatorStateInfo info;
    animator.GetAnimatorStateInfo(layer, current, info);
    MorvaEngine::AnimatorStateInfo result;
    // A raw copy is right only while both structs have the same fields in the same order. The
    // static_assert compares sizes alone, so swapping two equally sized fields in one struct would
    // still compile and has to be mirrored in the other.
    std::memcpy(&result, &info, sizeof(result));
    return result;
}

// Null gives 0 here without hashing, unlike the accessors by name, which hash a null name as empty
// text.
int32_t Animator_StringToHash(System::String* name) { return name == nullptr ? 0 : AnimatorHashOf(name); }

// Any nonzero value counts as true, so 2 switches root motion on just as 1 does.
void Animator_set_applyRootMotion(MorvaEngine::Animator* self, int32_t value) {
    AnimatorOrThrow(self).SetApplyRootMotion(value != 0);
}
void Animator_set_updateMode(MorvaEngine::Animator* self, int32_t mode) { AnimatorOrThrow(self).SetUpdateMode(mode); }
float Animator_GetLayerWeight(MorvaEngine::Animator* self, int32_t layer) {
    return AnimatorOrThrow(self).GetLayerWeight(layer);
}
void Animator_SetLayerWeight(MorvaEngine::Animator* self, int32_t layer, float weight) {
    AnimatorOrThrow(self).SetLayerWeight(layer, weight);
}
MorvaEngine::AnimatorStateInfo Animator_GetCurrentAnimatorStateInfo(MorvaEngine::Animator* self, int32_t layer) {
    return AnimatorStateInfoOf(AnimatorOrThrow(self), layer, true);
}
MorvaEngine::AnimatorStateInfo Animator_GetNextAnimatorStateInfo(MorvaEngine::Animator* self, int32_t layer) {
    return AnimatorStateInfoOf(AnimatorOrThrow(self), layer, false);
}
int32_t Animator_IsInTransition(MorvaEngine::Animator* self, int32_t layer) {
    return AnimatorOrThrow(self).IsInTransition(layer) ? 1 : 0;
}
float Animator_get_speed(MorvaEngine::Animator* self) { return AnimatorOrThrow(self).GetSpeed(); }
void Animator_set_speed(MorvaEngine::Animator* self, float speed) { AnimatorOrThrow(self).SetSpeed(speed); }
// The native call takes its arguments in another order: layer first, then the hash, the start time
// and the duration. CrossFade(hash, 0.25, 1, 0.5) therefore becomes GotoState(1, hash, 0.5, 0.25,
// 0). The time and the duration are both floats, so swapping them would compile unnoticed.
void Animator_CrossFade(MorvaEngine::Animator* self, int32_t stateNameHash, float transitionDuration, int32_t layer,
                        float normalizedTime) {
    AnimatorOrThrow(self).GotoState(layer, stateNameHash, normalizedTime, transitionDuration, 0.0f);
}
// Same request as Animator_CrossFade with a transition duration of zero.
void Animator_Play(MorvaEngine::Animator* self, int32_t stateNameHash, int32_t layer, float normalizedTime) {
    AnimatorOrThrow(self).GotoState(layer, stateNameHash, normalizedTime, 0.0f, 0.0f);
}
int32_t Animator_get_cullingMode(MorvaEngine::Animator* self) { return AnimatorOrThrow(self).GetCullingMode(); }
void Animator_set_cullingMode(MorvaEngine::Animator* self, int32_t mode) { AnimatorOrThrow(self).SetCullingMode(mode); }
// An animator without a controller gives managed null; only a missing animator raises.
MorvaEngine::RuntimeAnimatorController* Animator_get_runtimeAnimatorController(MorvaEngine::Animator* self) {
    Morva::RuntimeAnimatorController* controller = AnimatorOrThrow(self).GetRuntimeAnimatorController();
    return static_cast<MorvaEngine::RuntimeAnimatorController*>(controller != nullptr ? GetScriptingWrapper(controller)
                                                                                      : nullptr);
}
void Animator_set_runtimeAnimatorController(MorvaEngine::Animator* self,
                                            MorvaEngine::RuntimeAnimatorController* value) {
    // The animator is resolved before the value, so a missing animator raises before the
    // controller is looked up. A value that resolves to no native controller is passed on as null
    // and does not raise.
    Morva::Animator& animator = AnimatorOrThrow(self);
    Morva::RuntimeAnimatorController* controller = static_cast<Morva::RuntimeAnimatorController*>(
        ScriptingWrapperToObject(value, Morva::RuntimeAnimatorController::kClassID));
    animator.SetRuntimeAnimatorController(controller);
}

// Failed accesses change nothing and return their code; the texts the codes stand for are not
// shown (readers get a zero value).
void Animator_SetFloatString(MorvaEngine::Animator* self, System::String* name, float value) {
    AnimatorOrThrow(self).SetFloat(AnimatorHashOf(name), value);
}
float Animator_GetFloatString(MorvaEngine::Animator* self, System::String* name) {
    // Must be set before the call, since a failed GetFloat leaves the variable as it was. Callers
    // cannot tell this zero from a parameter that really holds 0; the bool and integer readers
    // work the same way.
    float value = 0.0f;
    AnimatorOrThrow(self).GetFloat(AnimatorHashOf(name), value);
    return value;
}
void Animator_SetBoolString(MorvaEngine::Animator* self, System::String* name, int32_t value) {
    AnimatorOrThrow(self).SetBool(AnimatorHashOf(name), value != 0);
}
// Takes the hash directly. Passing the result of Animator_StringToHash for a non-null name reaches
// the same parameter as Animator_SetBoolString and saves converting and hashing the text on each
// call.
void Animator_SetBoolID(MorvaEngine::Animator* self, int32_t id, int32_t value) {
    AnimatorOrThrow(self).SetBool(id, value != 0);
}
int32_t Animator_GetBoolString(MorvaEngine::Animator* self, System::String* name) {
    bool value = false;
    AnimatorOrThrow(self).GetBool(AnimatorHashOf(name), value);
    return value ? 1 : 0;
}
int32_t Animator_GetBoolID(MorvaEngine::Animator* self, int32_t id) {
    bool value = false;
    AnimatorOrThrow(self).GetBool(id, value);
    return value ? 1 : 0;
}
void Animator_SetIntegerString(MorvaEngine::Animator* self, System::String* name, int32_t value) {
    AnimatorOrThrow(self).SetInteger(AnimatorHashOf(name), value);
}
int32_t Animator_GetIntegerString(MorvaEngine::Animator* self, System::String* name) {
    int32_t value = 0;
    AnimatorOrThrow(self).GetInteger(AnimatorHashOf(name), value);
    return value;
}
void Animator_SetTriggerString(MorvaEngine::Animator* self, System::String* name) {
    AnimatorOrThrow(self).SetTrigger(AnimatorHashOf(name));
}
void Animator_ResetTriggerString(MorvaEngine::Animator* self, System::String* name) {
    AnimatorOrThrow(self).ResetTrigger(AnimatorHashOf(name));
}
void Animator_Update(MorvaEngine::Animator* self, float deltaTime) { AnimatorOrThrow(self).Update(deltaTime); }

// Starts from an instance ID, not a wrapper, and needs no animator. An ID that resolves to no clip
// gives null and raises nothing.
MorvaEngine::AnimationClip* AnimationInfo_ClipInstanceToScriptingObject(int32_t instanceID) {
    Morva::AnimationClip* clip = ResolveInstanceReference<Morva::AnimationClip>(instanceID);
    return static_cast<MorvaEngine::AnimationClip*>(clip != nullptr ? GetScriptingWrapper(clip) : nullptr);
}

}  // namespace

void RegisterAnimatorBindings() {
// The one argument serves both as the ICall identifier and as the function name, so the two must
// be spelled alike: Animator_Play expands to RegisterICall<ICall::Animator_Play>(&Animator_Play);
// with the semicolon included. A new binding needs its own line in the list.
#define MORVA_REGISTER_ANIMATOR_ICALL(id) RegisterICall<ICall::id>(&id);
    MORVA_REGISTER_ANIMATOR_ICALL(Animator_StringToHash)
    MORVA_REGISTER_ANIMATOR_ICALL(Animator_set_applyRootMotion)
    MORVA_REGISTER_ANIMATOR_ICALL(Animator_set_updateMode)
    MORVA_REGISTER_ANIMATOR_ICALL(Animator_GetLayerWeight)
    MORVA_REGISTER_ANIMATOR_ICALL(Animator_SetLayerWeight)
    MORVA_REGISTER_ANIMATOR_ICALL(Animator_GetCurrentAnimatorStateInfo)
    MORVA_REGISTER_ANIMATOR_ICALL(Animator_GetNextAnimatorStateInfo)
    MORVA_REGISTER_ANIMATOR_ICALL(Animator_IsInTransition)
    MORVA_REGISTER_ANIMATOR_ICALL(Animator_get_speed)
    MORVA_REGISTER_ANIMATOR_ICALL(Animator_set_speed)
    MORVA_REGISTER_ANIMATOR_ICALL(Animator_CrossFade)
    MORVA_REGISTER_ANIMATOR_ICALL(Animator_Play)
    MORVA_REGISTER_ANIMATOR_ICALL(Animator_get_cullingMode)
    MORVA_REGISTER_ANIMATOR_ICALL(Animator_set_cullingMode)
    MORVA_REGISTER_ANIMATOR_ICALL(Animator_get_runtimeAnimatorController)
    MORVA_REGISTER_ANIMATOR_ICALL(Animator_set_runtimeAnimatorController)
    MORVA_REGISTER_ANIMATOR_ICALL(Animator_SetFloatString)
    MORVA_REGISTER_ANIMATOR_ICALL(Animator_GetFloatString)
    MORVA_REGISTER_ANIMATOR_ICALL(Animator_SetBoolString)
    MORVA_REGISTER_ANIMATOR_ICALL(Animator_SetBoolID)
    MORVA_REGISTER_ANIMATOR_ICALL(Animator_GetBoolString)
    MORVA_REGISTER_ANIMATOR_ICALL(Animator_GetBoolID)
    MORVA_REGISTER_ANIMATOR_ICALL(Animator_SetIntegerString)
    MORVA_REGISTER_ANIMATOR_ICALL(Animator_GetIntegerString)
    MORVA_REGISTER_ANIMATOR_ICALL(Animator_SetTriggerString)
    MORVA_REGISTER_ANIMATOR_ICALL(Animator_ResetTriggerString)
    MORVA_REGISTER_ANIMATOR_ICALL(Animator_Update)
    MORVA_REGISTER_ANIMATOR_ICALL(AnimationInfo_ClipInstanceToScriptingObject)
#undef MORVA_REGISTER_ANIMATOR_ICALL
}

}  // namespace MorvaEngine
