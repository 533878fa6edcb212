// The legacy animation from managed code: the Animation component and its states, the clip's
// length and events, script-made event records and free-standing float curves.
#include "scripting-api/bindings/AnimationBindings.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "platform/managed/Array.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/bindings/ScriptingBindings.h"
#include "scripting-api/bindings/ScriptingObjectDereference.h"

// Resolves a script wrapper to its native component, giving null when ScriptingWrapperToObject
// finds none. Callers that cannot go on without the component use the OrThrow form instead.
Morva::Animation* ScriptingObjectToAnimation(ScriptingObject* wrapper) {
    return static_cast<Morva::Animation*>(ScriptingWrapperToObject(wrapper, Morva::Animation::kClassID));
}
Morva::AnimationClip* ScriptingObjectToAnimationClip(ScriptingObject* wrapper) {
    return static_cast<Morva::AnimationClip*>(ScriptingWrapperToObject(wrapper, Morva::AnimationClip::kClassID));
}
// The raise must not return, because the next statement dereferences the pointer. The wrapper is
// passed along so that the exception can be raised for that particular object.
Morva::Animation& ScriptingObjectToAnimationOrThrow(ScriptingObject* wrapper) {
    Morva::Animation* animation = ScriptingObjectToAnimation(wrapper);
    if (animation == nullptr) RaiseNullExceptionObject(wrapper);
    return *animation;
}
// The same contract as for the component: callers receive a reference and need no null test of
// their own.
Morva::AnimationClip& ScriptingObjectToAnimationClipOrThrow(ScriptingObject* wrapper) {
    Morva::AnimationClip* clip = ScriptingObjectToAnimationClip(wrapper);
    if (clip == nullptr) RaiseNullExceptionObject(wrapper);
    return *clip;
}

namespace MorvaEngine {
namespace {

// AnimationCurve_Init and AnimationCurve_GetKeys copy whole key arrays with memcpy between the two
// types. The assertion compares sizes only, so the order and types of the fields must also be kept
// the same when either struct changes.
static_assert(sizeof(::Keyframe) == sizeof(MorvaEngine::Keyframe), "keys are copied byte for byte");

// Gives the script wrapper of a native object, or null for null. The cast is unchecked, so the
// caller must name the managed type that belongs to the object's native class.
template <class Managed>
Managed* AnimationWrapperOf(Morva::Object* object) {
    return static_cast<Managed*>(object != nullptr ? GetScriptingWrapper(object) : nullptr);
}

// The length is passed explicitly, so the text does not depend on a terminating zero and may
// contain zero bytes.
System::String* AnimationStringOf(const std::string& text) {
    return CreateScriptingStringWithLength(text.data(), static_cast<int>(text.size()));
}

// The one managed object of a native state, kept alive by the state's handle.
MorvaEngine::AnimationState* TrackedAnimationState(Morva::AnimationState* state) {
    // A null state becomes a null reference in script and must not reach GetManagedHandleSlot.
    if (state == nullptr) return nullptr;
    return static_cast<MorvaEngine::AnimationState*>(GetOrCreateTrackedScriptingObject(
        state->GetManagedHandleSlot(), managed::ClassOf<MorvaEngine::AnimationState>(), state));
}

// --- Animation -------------------------------------------------------------------------------------

MorvaEngine::AnimationClip* Animation_get_clip(MorvaEngine::Animation* self) {
    return AnimationWrapperOf<MorvaEngine::AnimationClip>(ScriptingObjectToAnimationOrThrow(self).GetClip());
}
void Animation_Internal_RewindByName(MorvaEngine::Animation* self, System::String* name) {
    ScriptingObjectToAnimationOrThrow(self).Rewind(ScriptingStringToUTF8(name));
}
// Like the other bindings for the component, this resolves the wrapper on each call and keeps no
// native pointer between calls.
void Animation_INTERNAL_CALL_Sample(MorvaEngine::Animation* self) { ScriptingObjectToAnimationOrThrow(self).Sample(); }
// Booleans are returned as int32_t 0 or 1, which is the form in which they cross the internal call
// boundary.
int32_t Animation_get_isPlaying(MorvaEngine::Animation* self) {
    return ScriptingObjectToAnimationOrThrow(self).IsAnyStatePlaying() ? 1 : 0;
}
int32_t Animation_IsPlaying(MorvaEngine::Animation* self, System::String* name) {
    return ScriptingObjectToAnimationOrThrow(self).IsPlaying(ScriptingStringToUTF8(name)) ? 1 : 0;
}
// True whether or not a state has that name; the component reports a missing one.
int32_t Animation_Play(MorvaEngine::Animation* self, System::String* name, int32_t mode) {
    // The play mode goes to the component as the plain integer the script passed; no range is
    // tested here.
    ScriptingObjectToAnimationOrThrow(self).Play(ScriptingStringToUTF8(name), mode);
    return 1;
}
void Animation_CrossFade(MorvaEngine::Animation* self, System::String* name, float fadeLength, int32_t mode) {
    ScriptingObjectToAnimationOrThrow(self).CrossFade(ScriptingStringToUTF8(name), fadeLength, mode);
}
void Animation_AddClip(MorvaEngine::Animation* self, MorvaEngine::AnimationClip* clip, System::String* name,
                       int32_t firstFrame, int32_t lastFrame, int32_t addLoopFrame) {
    // The component is resolved before the clip, so when both are missing the exception is about
    // the component. Both are resolved before AddClip runs, so a failure leaves the component
    // unchanged.
    Morva::Animation& animation = ScriptingObjectToAnimationOrThrow(self);
    Morva::AnimationClip& nativeClip = ScriptingObjectToAnimationClipOrThrow(clip);
    animation.AddClip(nativeClip, ScriptingStringToUTF8(name), firstFrame, lastFrame, addLoopFrame != 0);
}
// Unlike Animation_Play, this reports what the component answers, so script can see a 0.
int32_t Animation_PlayDefaultAnimation(MorvaEngine::Animation* self, int32_t mode) {
    return ScriptingObjectToAnimationOrThrow(self).PlayDefaultAnimation(mode) ? 1 : 0;
}
void Animation_INTERNAL_CALL_SyncLayer(MorvaEngine::Animation* self, int32_t layer) {
    ScriptingObjectToAnimationOrThrow(self).SyncLayer(layer);
}
// Asking twice for the same state gives the same managed object while its handle lives, so scripts
// can compare the results by reference.
MorvaEngine::AnimationState* Animation_GetState(MorvaEngine::Animation* self, System::String* name) {
    return TrackedAnimationState(ScriptingObjectToAnimationOrThrow(self).GetState(ScriptingStringToUTF8(name)));
}
MorvaEngine::AnimationState* Animation_GetStateAtIndex(MorvaEngine::Animation* self, int32_t index) {
    Morva::Animation& animation = ScriptingObjectToAnimationOrThrow(self);
    // Valid indices run from 0 to count - 1: with three states, 2 is accepted, while 3 and -1
    // raise. The test has to precede GetStateAtIndex, which is given the index as it is.
    if (index < 0 || index >= animation.GetStateCount()) RaiseMorvaException("Animation State out of bounds!");
    return TrackedAnimationState(animation.GetStateAtIndex(index));
}
int32_t Animation_GetStateCount(MorvaEngine::Animation* self) {
    return ScriptingObjectToAnimationOrThrow(self).GetStateCount();
}
// Works from any component, not just an Animation: it goes to the owning game object and searches
// there. Null is returned when the component has no game object or the search finds no Animation,
// while a missing component itself raises.
MorvaEngine::Animation* Component_get_animation(MorvaEngine::Component* self) {
    auto* component = static_cast<Morva::Component*>(ScriptingWrapperToObject(self, Morva::Component::kClassID));
    if (component == nullptr) RaiseNullExceptionObject(self);
    Morva::GameObject* go = component->GetGameObjectPtr();
    return go != nullptr
               ? AnimationWrapperOf<MorvaEngine::Animation>(go->FindComponentOfClass(Morva::Animation::kClassID))
               : nullptr;
}

// --- AnimationState --------------------------------------------------------------------------------

Morva::AnimationState& AnimationStateOrThrow(MorvaEngine::AnimationState* self) {
    // The managed state holds its native address in m_Ptr. A null object and an object without an
    // address raise the same exception, and the accessors below rely on this instead of testing
    // for themselves.
    if (self == nullptr || self->m_Ptr == 0) RaiseNullException("GetRef");
    return *reinterpret_cast<Morva::AnimationState*>(self->m_Ptr);
}

void AnimationState_set_enabled(MorvaEngine::AnimationState* self, int32_t value) {
    AnimationStateOrThrow(self).SetEnabled(value != 0);
}
float AnimationState_get_weight(MorvaEngine::AnimationState* self) { return AnimationStateOrThrow(self).GetWeight(); }
// The weight alone: a fade under way keeps its target.
void AnimationState_set_weight(MorvaEngine::AnimationState* self, float value) {
    AnimationStateOrThrow(self).SetWeight(value);
}
// The native time is converted to float, the type of the script property, so a time held with more
// precision is rounded on reading.
float AnimationState_get_time(MorvaEngine::AnimationState* self) {
    return static_cast<float>(AnimationStateOrThrow(self).GetTime());
}
void AnimationState_set_time(MorvaEngine::AnimationState* self, float value) {
    AnimationStateOrThrow(self).SetTime(value);
}
float AnimationState_get_normalizedTime(MorvaEngine::AnimationState* self) {
    return AnimationStateOrThrow(self).GetNormalizedTime();
}
void AnimationState_set_normalizedTime(MorvaEngine::AnimationState* self, float value) {
    AnimationStateOrThrow(self).SetNormalizedTime(value);
}
float AnimationState_get_speed(MorvaEngine::AnimationState* self) { return AnimationStateOrThrow(self).GetSpeed(); }
void AnimationState_set_speed(MorvaEngine::AnimationState* self, float value) {
    AnimationStateOrThrow(self).SetSpeed(value);
}
float AnimationState_get_length(MorvaEngine::AnimationState* self) { return AnimationStateOrThrow(self).GetLength(); }
// The layer number is handed on as given; no limits are applied at this level.
void AnimationState_set_layer(MorvaEngine::AnimationState* self, int32_t value) {
    AnimationStateOrThrow(self).SetLayer(value);
}
// Each read creates a managed string from the state's name, so scripts that compare names every
// frame allocate each time.
System::String* AnimationState_get_name(MorvaEngine::AnimationState* self) {
    return AnimationStringOf(AnimationStateOrThrow(self).GetName());
}
// The blend mode arrives as the integer value of the script's enum and is not checked here.
void AnimationState_set_blendMode(MorvaEngine::AnimationState* self, int32_t value) {
    AnimationStateOrThrow(self).SetBlendMode(value);
}

// --- AnimationClip ---------------------------------------------------------------------------------

float AnimationClip_get_length(MorvaEngine::AnimationClip* self) {
    return ScriptingObjectToAnimationClipOrThrow(self).GetLength();
}
// The clip keeps a copy of the record, so the managed event may be changed or dropped afterwards.
void AnimationClip_AddEvent(MorvaEngine::AnimationClip* self, MorvaEngine::AnimationEvent* evt) {
    // The event is tested before the clip is resolved, so a missing event is reported first even
    // if the clip is missing too. An event whose record was destroyed has m_Ptr 0 and is refused
    // the same way.
    if (evt == nullptr || evt->m_Ptr == 0) RaiseNullException("(null)");
    Morva::AnimationClip& clip = ScriptingObjectToAnimationClipOrThrow(self);
    clip.AddEvent(*reinterpret_cast<const Morva::AnimationEvent*>(evt->m_Ptr));
}

// --- AnimationEvent --------------------------------------------------------------------------------

Morva::AnimationEvent& AnimationEventRecordOrThrow(MorvaEngine::AnimationEvent* self) {
    // The property accessors of the event go through this check. After AnimationEvent_Destroy has
    // set m_Ptr to 0, they raise instead of reading freed memory.
    if (self == nullptr || self->m_Ptr == 0) RaiseNullException("Animation Event is out of scope");
    return *reinterpret_cast<Morva::AnimationEvent*>(self->m_Ptr);
}

// Gives a managed event its native record. An earlier record is deleted only if m_OwnsData says
// that this object owns it; a record lent by the engine is left to its owner.
void AnimationEvent_Create(MorvaEngine::AnimationEvent* self) {
    if (self == nullptr) RaiseNullException("Animation Event is out of scope");
    // A second creation on one object would leak the first record.
    if (self->m_Ptr != 0 && self->m_OwnsData != 0) delete reinterpret_cast<Morva::AnimationEvent*>(self->m_Ptr);
    // The record's address is kept as an integer in the managed object, so the garbage collector
    // will not free it. AnimationEvent_Destroy has to be called for that.
    self->m_Ptr = reinterpret_cast<intptr_t>(new Morva::AnimationEvent());
}
// Cleared afterwards, so a second call frees nothing twice.
void AnimationEvent_Destroy(MorvaEngine::AnimationEvent* self) {
    // An object without a record is accepted silently here, unlike in the accessors, so destroying
    // an event that never got a record does nothing.
    if (self == nullptr || self->m_Ptr == 0) return;
    delete reinterpret_cast<Morva::AnimationEvent*>(self->m_Ptr);
    self->m_Ptr = 0;
}
System::String* AnimationEvent_get_data(MorvaEngine::AnimationEvent* self) {
    return AnimationStringOf(AnimationEventRecordOrThrow(self).data);
}
// The same function also serves stringParameter, so writing either property changes what both of
// them return.
void AnimationEvent_set_data(MorvaEngine::AnimationEvent* self, System::String* value) {
    AnimationEventRecordOrThrow(self).data = ScriptingStringToUTF8(value);
}
float AnimationEvent_get_floatParameter(MorvaEngine::AnimationEvent* self) {
    return AnimationEventRecordOrThrow(self).floatParameter;
}
void AnimationEvent_set_floatParameter(MorvaEngine::AnimationEvent* self, float value) {
    AnimationEventRecordOrThrow(self).floatParameter = value;
}
int32_t AnimationEvent_get_intParameter(MorvaEngine::AnimationEvent* self) {
    return AnimationEventRecordOrThrow(self).intParameter;
}
void AnimationEvent_set_intParameter(MorvaEngine::AnimationEvent* self, int32_t value) {
    AnimationEventRecordOrThrow(self).intParameter = value;
}
// The stored reference is resolved on each read, and a reference that gives no object is returned
// as null.
MorvaEngine::Object* AnimationEvent_get_objectReferenceParameter(MorvaEngine::AnimationEvent* self) {
    return AnimationWrapperOf<MorvaEngine::Object>(AnimationEventRecordOrThrow(self).objectReferenceParameter.Get());
}
void AnimationEvent_set_objectReferenceParameter(MorvaEngine::AnimationEvent* self, MorvaEngine::Object* value) {
    Morva::AnimationEvent& record = AnimationEventRecordOrThrow(self);
    Morva::Object* object = ScriptingObjectToObject(value);
    // The record keeps the object's instance ID and not its address, so it does not keep a pointer
    // that could go stale. Null is stored as ID 0.
    record.objectReferenceParameter.SetInstanceID(object != nullptr ? object->GetInstanceID() : 0);
}
System::String* AnimationEvent_get_functionName(MorvaEngine::AnimationEvent* self) {
    return AnimationStringOf(AnimationEventRecordOrThrow(self).functionName);
}
void AnimationEvent_set_functionName(MorvaEngine::AnimationEvent* self, System::String* value) {
    AnimationEventRecordOrThrow(self).functionName = ScriptingStringToUTF8(value);
}
float AnimationEvent_get_time(MorvaEngine::AnimationEvent* self) { return AnimationEventRecordOrThrow(self).time; }
void AnimationEvent_set_time(MorvaEngine::AnimationEvent* self, float value) {
    AnimationEventRecordOrThrow(self).time = value;
}
// The options are stored and returned as a plain integer; the setter below accepts each value
// without a check.
int32_t AnimationEvent_get_messageOptions(MorvaEngine::AnimationEvent* self) {
    return AnimationEventRecordOrThrow(self).messageOptions;
}
void AnimationEvent_set_messageOptions(MorvaEngine::AnimationEvent* self, int32_t value) {
    AnimationEventRecordOrThrow(self).messageOptions = value;
}
// Only an event lent to a callback knows its firing state.
MorvaEngine::AnimationState* AnimationEvent_get_animationState(MorvaEngine::AnimationEvent* self) {
    // A null state in the record, as in an event that is not being fired, comes back as null
    // through TrackedAnimationState.
    return TrackedAnimationState(AnimationEventRecordOrThrow(self).state);
}

// --- AnimationCurve --------------------------------------------------------------------------------

::AnimationCurve& AnimationCurveOrThrow(MorvaEngine::AnimationCurve* self) {
    // The curve counterpart of AnimationStateOrThrow: an object whose curve was never made or was
    // cleaned up raises here, before its address is used.
    if (self == nullptr || self->m_Ptr == 0) RaiseNullException("GetRef");
    return *reinterpret_cast<::AnimationCurve*>(self->m_Ptr);
}

void AnimationCurve_Init(MorvaEngine::AnimationCurve* self, managed::ArrayBase* keys) {
    if (self == nullptr) RaiseNullException("GetRef");
    // The new curve is completed before the old one is deleted, so m_Ptr refers to a valid curve
    // until it is replaced.
    auto* curve = new ::AnimationCurve();
    // With no keys the curve stays empty but still exists, so later calls such as get_length work
    // on it and do not raise.
    const int count = GetScriptingArrayLength(keys);
    if (count > 0) {
        // Sorting is done on a copy, which leaves the script's array in its own order.
        std::vector<::Keyframe> sorted(static_cast<size_t>(count));
        std::memcpy(static_cast<void*>(sorted.data()),
                    GetScriptingArrayElementAddress(keys, 0, sizeof(MorvaEngine::Keyframe)),
                    sorted.size() * sizeof(::Keyframe));
        // Keys may be given in any order. The sort is stable, so keys at the same time keep their
        // given order: times 2 (a), 0, 2 (b) become 0, 2 (a), 2 (b).
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const ::Keyframe& a, const ::Keyframe& b) { return a.time < b.time; });
        // The range is half open: the second pointer is one past the last key.
        curve->Assign(sorted.data(), sorted.data() + sorted.size());
    }
    // A second initialisation on one object would leak the first curve.
    if (self->m_Ptr != 0) delete reinterpret_cast<::AnimationCurve*>(self->m_Ptr);
    self->m_Ptr = reinterpret_cast<intptr_t>(curve);
}
// Setting m_Ptr to 0 after the delete makes a repeated cleanup harmless and makes later use raise
// in AnimationCurveOrThrow.
void AnimationCurve_Cleanup(MorvaEngine::AnimationCurve* self) {
    if (self == nullptr || self->m_Ptr == 0) return;
    delete reinterpret_cast<::AnimationCurve*>(self->m_Ptr);
    self->m_Ptr = 0;
}
float AnimationCurve_Evaluate(MorvaEngine::AnimationCurve* self, float time) {
    return AnimationCurveOrThrow(self).Evaluate(time);
}
managed::ArrayBase* AnimationCurve_GetKeys(MorvaEngine::AnimationCurve* self) {
    const ::AnimationCurve& curve = AnimationCurveOrThrow(self);
    const int count = curve.GetKeyCount();
    // An empty curve gives an array of length 0, not null. The array is a copy, so changes to its
    // elements do not reach the curve.
    auto* keys = managed::Array<MorvaEngine::Keyframe>::New(count);
    // With no keys there is no key 0 to take the address of. The copy starts at that address and
    // runs over all the keys, so it relies on the curve storing them contiguously.
    if (count > 0)
        std::memcpy(GetScriptingArrayElementAddress(keys, 0, sizeof(MorvaEngine::Keyframe)), &curve.GetKey(0),
                    static_cast<size_t>(count) * sizeof(::Keyframe));
    return keys;
}
// A negative index is refused before the curve is looked at.
MorvaEngine::Keyframe AnimationCurve_GetKey_Internal(MorvaEngine::AnimationCurve* self, int32_t index) {
    if (index < 0) RaiseIndexOutOfRangeException("GetKey");
    const ::AnimationCurve& curve = AnimationCurveOrThrow(self);
    // The upper limit needs the curve's key count, so it can be tested only once the curve is
    // resolved. With two keys, index 1 is the last one accepted.
    if (index >= curve.GetKeyCount()) RaiseIndexOutOfRangeException("GetKey");
    const ::Keyframe& key = curve.GetKey(index);
    // A single key is copied field by field and returned by value, so changing it in script does
    // not alter the curve.
    return MorvaEngine::Keyframe{key.time, key.value, key.inSlope, key.outSlope};
}
int32_t AnimationCurve_get_length(MorvaEngine::AnimationCurve* self) {
    return AnimationCurveOrThrow(self).GetKeyCount();
}

}  // namespace

// Connects each function above to its internal call identifier. A binding added to this file also
// needs an entry here, since defining the function alone does not register it.
void RegisterAnimationBindings() {
// The identifier in ICall and the function have the same name, so one macro argument supplies
// both. A function under a different name has to call RegisterICall directly.
#define MORVA_REGISTER_ANIMATION_ICALL(id) RegisterICall<ICall::id>(&id);
    MORVA_REGISTER_ANIMATION_ICALL(Animation_get_clip)
    MORVA_REGISTER_ANIMATION_ICALL(Animation_Internal_RewindByName)
    MORVA_REGISTER_ANIMATION_ICALL(Animation_INTERNAL_CALL_Sample)
    MORVA_REGISTER_ANIMATION_ICALL(Animation_get_isPlaying)
    MORVA_REGISTER_ANIMATION_ICALL(Animation_IsPlaying)
    MORVA_REGISTER_ANIMATION_ICALL(Animation_Play)
    MORVA_REGISTER_ANIMATION_ICALL(Animation_CrossFade)
    MORVA_REGISTER_ANIMATION_ICALL(Animation_AddClip)
    MORVA_REGISTER_ANIMATION_ICALL(Animation_PlayDefaultAnimation)
    MORVA_REGISTER_ANIMATION_ICALL(Animation_INTERNAL_CALL_SyncLayer)
    MORVA_REGISTER_ANIMATION_ICALL(Animation_GetState)
    MORVA_REGISTER_ANIMATION_ICALL(Animation_GetStateAtIndex)
    MORVA_REGISTER_ANIMATION_ICALL(Animation_GetStateCount)
    MORVA_REGISTER_ANIMATION_ICALL(Component_get_animation)
    MORVA_REGISTER_ANIMATION_ICALL(AnimationState_set_enabled)
    MORVA_REGISTER_ANIMATION_ICALL(AnimationState_get_weight)
    MORVA_REGISTER_ANIMATION_ICALL(AnimationState_set_weight)
    MORVA_REGISTER_ANIMATION_ICALL(AnimationState_get_time)
    MORVA_REGISTER_ANIMATION_ICALL(AnimationState_set_time)
    MORVA_REGISTER_ANIMATION_ICALL(AnimationState_get_normalizedTime)
    MORVA_REGISTER_ANIMATION_ICALL(AnimationState_set_normalizedTime)
    MORVA_REGISTER_ANIMATION_ICALL(AnimationState_get_speed)
    MORVA_REGISTER_ANIMATION_ICALL(AnimationState_set_speed)
    MORVA_REGISTER_ANIMATION_ICALL(AnimationState_get_length)
    MORVA_REGISTER_ANIMATION_ICALL(AnimationState_set_layer)
    MORVA_REGISTER_ANIMATION_ICALL(AnimationState_get_name)
    MORVA_REGISTER_ANIMATION_ICALL(AnimationState_set_blendMode)
    MORVA_REGISTER_ANIMATION_ICALL(AnimationClip_get_length)
    MORVA_REGISTER_ANIMATION_ICALL(AnimationClip_AddEvent)
    MORVA_REGISTER_ANIMATION_ICALL(AnimationEvent_Create)
    MORVA_REGISTER_ANIMATION_ICALL(AnimationEvent_Destroy)
    MORVA_REGISTER_ANIMATION_ICALL(AnimationEvent_get_data)
    MORVA_REGISTER_ANIMATION_ICALL(AnimationEvent_set_data)
    // The string parameter is the record's data under its second name.
    RegisterICall<ICall::AnimationEvent_get_stringParameter>(&AnimationEvent_get_data);
    // The getter and the setter must both be redirected to the data functions, or the two
    // properties would no longer agree.
    RegisterICall<ICall::AnimationEvent_set_stringParameter>(&AnimationEvent_set_data);
    MORVA_REGISTER_ANIMATION_ICALL(AnimationEvent_get_floatParameter)
    MORVA_REGISTER_ANIMATION_ICALL(AnimationEvent_set_floatParameter)
    MORVA_REGISTER_ANIMATION_ICALL(AnimationEvent_get_intParameter)
    MORVA_REGISTER_ANIMATION_ICALL(AnimationEvent_set_intParameter)
    MORVA_REGISTER_ANIMATION_ICALL(AnimationEvent_get_objectReferenceParameter)
    MORVA_REGISTER_ANIMATION_ICALL(AnimationEvent_set_objectReferenceParameter)
    MORVA_REGISTER_ANIMATION_ICALL(AnimationEvent_get_functionName)
    MORVA_REGISTER_ANIMATION_ICALL(AnimationEvent_set_functionName)
    MORVA_REGISTER_ANIMATION_ICALL(AnimationEvent_get_time)
    MORVA_REGISTER_ANIMATION_ICALL(AnimationEvent_set_time)
    MORVA_REGISTER_ANIMATION_ICALL(AnimationEvent_get_messageOptions)
    MORVA_REGISTER_ANIMATION_ICALL(AnimationEvent_set_messageOptions)
    MORVA_REGISTER_ANIMATION_ICALL(AnimationEvent_get_animationState)
    MORVA_REGISTER_ANIMATION_ICALL(AnimationCurve_Init)
    MORVA_REGISTER_ANIMATION_ICALL(AnimationCurve_Cleanup)
    MORVA_REGISTER_ANIMATION_ICALL(AnimationCurve_Evaluate)
    MORVA_REGISTER_ANIMATION_ICALL(AnimationCurve_GetKeys)
    MORVA_REGISTER_ANIMATION_ICALL(AnimationCurve_GetKey_Internal)
    MORVA_REGISTER_ANIMATION_ICALL(AnimationCurve_get_length)
#undef MORVA_REGISTER_ANIMATION_ICALL
}

}  // namespace MorvaEngine
