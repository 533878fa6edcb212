/*
 * Binds the managed animation classes to the engine: most methods forward their arguments through
 * an ICallCell, one per engine function, and convert bools and enums to int32_t on the way. Events
 * and curves hold an engine record in m_Ptr, made on construction and freed by their finalizers.
 * Event accessors first check that the record exists, and the enumerator walks an Animation's
 * states by index. The binding blocks at the end describe these classes to the managed runtime,
 * and RegisterAnimationApiClasses puts them into the engine image.
 */
#include "scripting-api/animation/Animation.h"

#include <cstddef>

#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Registration.h"
#include "scripting-api/bindings/InternalCallFrame.h"

namespace MorvaEngine {

// Four floats of 4 bytes each make 16. A new field or padding would shift every key after the
// first in a copied array, so the build stops here instead.
static_assert(sizeof(Keyframe) == 16, "key arrays are copied byte for byte: four floats");

// --- Animation -------------------------------------------------------------------------------------

AnimationClip* Animation::get_clip() { return ICallCell<ICall::Animation_get_clip>::Invoke(this); }
void Animation::Internal_RewindByName(System::String* name) {
    ICallCell<ICall::Animation_Internal_RewindByName>::Invoke(this, name);
}
void Animation::Sample() { ICallCell<ICall::Animation_INTERNAL_CALL_Sample>::Invoke(this); }
// The engine answers with an integer, and comparing it with zero turns any non-zero answer into
// true. The other bool results of this class are converted the same way.
bool Animation::get_isPlaying() { return ICallCell<ICall::Animation_get_isPlaying>::Invoke(this) != 0; }
bool Animation::IsPlaying(System::String* name) {
    return ICallCell<ICall::Animation_IsPlaying>::Invoke(this, name) != 0;
}
// The enum crosses as its int32_t value, so the numbering of PlayMode is part of the agreement
// with the engine and can't be changed on one side alone.
bool Animation::Play(System::String* animation, PlayMode mode) {
    return ICallCell<ICall::Animation_Play>::Invoke(this, animation, static_cast<int32_t>(mode)) != 0;
}
void Animation::CrossFade(System::String* animation, float fadeLength, PlayMode mode) {
    ICallCell<ICall::Animation_CrossFade>::Invoke(this, animation, fadeLength, static_cast<int32_t>(mode));
}
// The bool is widened to int32_t, so the engine receives 0 or 1 in a full integer argument.
void Animation::AddClip(AnimationClip* clip, System::String* newName, int32_t firstFrame, int32_t lastFrame,
                        bool addLoopFrame) {
    ICallCell<ICall::Animation_AddClip>::Invoke(this, clip, newName, firstFrame, lastFrame, int32_t(addLoopFrame));
}
bool Animation::PlayDefaultAnimation(PlayMode mode) {
    return ICallCell<ICall::Animation_PlayDefaultAnimation>::Invoke(this, static_cast<int32_t>(mode)) != 0;
}
void Animation::SyncLayer(int32_t layer) { ICallCell<ICall::Animation_INTERNAL_CALL_SyncLayer>::Invoke(this, layer); }
AnimationState* Animation::GetState(System::String* name) {
    return ICallCell<ICall::Animation_GetState>::Invoke(this, name);
}
// Together with GetStateCount this is what AnimationEnumerator runs on. The index goes to the
// engine as given, with no range check on this side.
AnimationState* Animation::GetStateAtIndex(int32_t index) {
    return ICallCell<ICall::Animation_GetStateAtIndex>::Invoke(this, index);
}
int32_t Animation::GetStateCount() { return ICallCell<ICall::Animation_GetStateCount>::Invoke(this); }
// Each call makes a new enumerator with its own position, so nested loops over one Animation don't
// disturb each other.
System::Collections::IEnumerator* Animation::GetEnumerator() { return managed::New<AnimationEnumerator>(this); }

Animation* Component::get_animation() { return ICallCell<ICall::Component_get_animation>::Invoke(this); }

namespace {
// The message is passed as an argument to "%s" and not as the format itself, so a percent sign in
// it is printed literally. Because the function doesn't return, callers may use the pointer right
// after their check.
[[noreturn]] void ThrowAnimationNullReference(const char* message) {
    managed::ThrowNew<System::NullReferenceException>("%s", message);
}
}  // namespace

// The count is read before the step, so a state added meanwhile is seen at the next step.
bool AnimationEnumerator::MoveNext() {
    // Checked before the index moves, so a failed call leaves the position unchanged.
    if (m_Outer == nullptr) ThrowAnimationNullReference("");
    int32_t count = m_Outer->GetStateCount();
    // The index is raised before the comparison, so it must start one below the first state. From
    // -1 with two states, the calls reach 0 (true), 1 (true) and 2 (false).
    ++m_CurrentIndex;
    return m_CurrentIndex < count;
}
// Looks the state up anew on each read and keeps no copy. The index isn't compared with the count
// here, so the result is meaningful only after MoveNext has returned true.
System::Object* AnimationEnumerator::get_Current() {
    if (m_Outer == nullptr) ThrowAnimationNullReference("");
    return m_Outer->GetStateAtIndex(m_CurrentIndex);
}

// --- AnimationState and AnimationClip --------------------------------------------------------------

void AnimationState::set_enabled(bool value) {
    // Widened to int32_t as in AddClip, since the engine call takes an integer for a bool.
    ICallCell<ICall::AnimationState_set_enabled>::Invoke(this, int32_t(value));
}
float AnimationState::get_weight() { return ICallCell<ICall::AnimationState_get_weight>::Invoke(this); }
void AnimationState::set_weight(float value) { ICallCell<ICall::AnimationState_set_weight>::Invoke(this, value); }
float AnimationState::get_time() { return ICallCell<ICall::AnimationState_get_time>::Invoke(this); }
void AnimationState::set_time(float value) { ICallCell<ICall::AnimationState_set_time>::Invoke(this, value); }
float AnimationState::get_normalizedTime() { return ICallCell<ICall::AnimationState_get_normalizedTime>::Invoke(this); }
void AnimationState::set_normalizedTime(float value) {
    ICallCell<ICall::AnimationState_set_normalizedTime>::Invoke(this, value);
}
float AnimationState::get_speed() { return ICallCell<ICall::AnimationState_get_speed>::Invoke(this); }
void AnimationState::set_speed(float value) { ICallCell<ICall::AnimationState_set_speed>::Invoke(this, value); }
float AnimationState::get_length() { return ICallCell<ICall::AnimationState_get_length>::Invoke(this); }
void AnimationState::set_layer(int32_t value) { ICallCell<ICall::AnimationState_set_layer>::Invoke(this, value); }
System::String* AnimationState::get_name() { return ICallCell<ICall::AnimationState_get_name>::Invoke(this); }
void AnimationState::set_blendMode(AnimationBlendMode value) {
    ICallCell<ICall::AnimationState_set_blendMode>::Invoke(this, static_cast<int32_t>(value));
}

float AnimationClip::get_length() { return ICallCell<ICall::AnimationClip_get_length>::Invoke(this); }
void AnimationClip::AddEvent(AnimationEvent* evt) { ICallCell<ICall::AnimationClip_AddEvent>::Invoke(this, evt); }

// --- AnimationEvent --------------------------------------------------------------------------------

void AnimationEvent::Ctor() {
    // Marks this object as the one that must free the record. If Create then fails, m_Ptr is still
    // 0 and Finalize skips the release, so setting the mark first does no harm.
    m_OwnsData = 1;
    Create();
}
void AnimationEvent::Create() { ICallCell<ICall::AnimationEvent_Create>::Invoke(this); }
void AnimationEvent::Destroy() { ICallCell<ICall::AnimationEvent_Destroy>::Invoke(this); }
// A record that was never made (its creation failed) has nothing to free.
void AnimationEvent::Finalize() {
    // Both conditions are needed. An event with m_OwnsData 0 refers to a record that it must not
    // free, even though m_Ptr is set; freeing it here would pull it from under its owner.
    if (m_OwnsData != 0 && m_Ptr != 0) Destroy();
}
// Shared gate of the event accessors below. It turns a missing record into a managed
// NullReferenceException, which scripts can catch, before the engine is called. It tells zero from
// non-zero and nothing more, so it says nothing about whether a non-zero record is still alive.
void AnimationEvent::RequireRecord() const {
    if (m_Ptr == 0) ThrowAnimationNullReference("Animation Event is out of scope");
}

System::String* AnimationEvent::get_data() {
    // Must come before the engine call; a new accessor that reads or writes the record needs the
    // same first line.
    RequireRecord();
    return ICallCell<ICall::AnimationEvent_get_data>::Invoke(this);
}
void AnimationEvent::set_data(System::String* value) {
    RequireRecord();
    ICallCell<ICall::AnimationEvent_set_data>::Invoke(this, value);
}
System::String* AnimationEvent::get_stringParameter() {
    RequireRecord();
    return ICallCell<ICall::AnimationEvent_get_stringParameter>::Invoke(this);
}
void AnimationEvent::set_stringParameter(System::String* value) {
    RequireRecord();
    ICallCell<ICall::AnimationEvent_set_stringParameter>::Invoke(this, value);
}
float AnimationEvent::get_floatParameter() {
    RequireRecord();
    return ICallCell<ICall::AnimationEvent_get_floatParameter>::Invoke(this);
}
void AnimationEvent::set_floatParameter(float value) {
    RequireRecord();
    ICallCell<ICall::AnimationEvent_set_floatParameter>::Invoke(this, value);
}
int32_t AnimationEvent::get_intParameter() {
    RequireRecord();
    return ICallCell<ICall::AnimationEvent_get_intParameter>::Invoke(this);
}
void AnimationEvent::set_intParameter(int32_t value) {
    RequireRecord();
    ICallCell<ICall::AnimationEvent_set_intParameter>::Invoke(this, value);
}
Object* AnimationEvent::get_objectReferenceParameter() {
    RequireRecord();
    return ICallCell<ICall::AnimationEvent_get_objectReferenceParameter>::Invoke(this);
}
void AnimationEvent::set_objectReferenceParameter(MorvaEngine::Object* value) {
    RequireRecord();
    ICallCell<ICall::AnimationEvent_set_objectReferenceParameter>::Invoke(this, value);
}
System::String* AnimationEvent::get_functionName() {
    RequireRecord();
    return ICallCell<ICall::AnimationEvent_get_functionName>::Invoke(this);
}
void AnimationEvent::set_functionName(System::String* value) {
    RequireRecord();
    ICallCell<ICall::AnimationEvent_set_functionName>::Invoke(this, value);
}
float AnimationEvent::get_time() {
    RequireRecord();
    return ICallCell<ICall::AnimationEvent_get_time>::Invoke(this);
}
void AnimationEvent::set_time(float value) {
    RequireRecord();
    ICallCell<ICall::AnimationEvent_set_time>::Invoke(this, value);
}
SendMessageOptions AnimationEvent::get_messageOptions() {
    RequireRecord();
    // The integer is cast without a range check, so a value that the enum doesn't name would reach
    // the caller unchanged.
    return static_cast<SendMessageOptions>(ICallCell<ICall::AnimationEvent_get_messageOptions>::Invoke(this));
}
void AnimationEvent::set_messageOptions(SendMessageOptions value) {
    RequireRecord();
    ICallCell<ICall::AnimationEvent_set_messageOptions>::Invoke(this, static_cast<int32_t>(value));
}
// Has no matching setter: the state can be read from an event but not assigned through it.
AnimationState* AnimationEvent::get_animationState() {
    RequireRecord();
    return ICallCell<ICall::AnimationEvent_get_animationState>::Invoke(this);
}

// --- AnimationCurve --------------------------------------------------------------------------------

void AnimationCurve::Init(managed::Array<Keyframe>* keys) { ICallCell<ICall::AnimationCurve_Init>::Invoke(this, keys); }
void AnimationCurve::Cleanup() { ICallCell<ICall::AnimationCurve_Cleanup>::Invoke(this); }
// A curve that was never made (its creation failed) has nothing to free.
void AnimationCurve::Finalize() {
    // There is no ownership flag as in AnimationEvent: a curve with a record frees it whenever it
    // is finalized.
    if (m_Ptr != 0) Cleanup();
}
float AnimationCurve::Evaluate(float time) { return ICallCell<ICall::AnimationCurve_Evaluate>::Invoke(this, time); }
managed::Array<Keyframe>* AnimationCurve::GetKeys() {
    // The result is dropped on purpose; the call makes sure that the key array's class exists
    // before the engine has to answer with such an array.
    managed::ClassOf<managed::Array<Keyframe>>();
    // An unchecked cast from the call's more general return type. It relies on the engine
    // returning an array whose elements have Keyframe's 16-byte layout.
    return static_cast<managed::Array<Keyframe>*>(ICallCell<ICall::AnimationCurve_GetKeys>::Invoke(this));
}
// Every read makes another engine call, so a loop over the keys should fetch the array once and
// hold on to it.
managed::Array<Keyframe>* AnimationCurve::get_keys() { return GetKeys(); }
Keyframe AnimationCurve::GetKey_Internal(int32_t index) {
    return ICallCell<ICall::AnimationCurve_GetKey_Internal>::Invoke(this, index);
}
// The indexer of managed code, as in curve[2]. The index goes to the engine unchecked, and the key
// comes back by value, so changing the returned key doesn't alter the curve.
Keyframe AnimationCurve::get_Item(int32_t index) { return GetKey_Internal(index); }
int32_t AnimationCurve::get_length() { return ICallCell<ICall::AnimationCurve_get_length>::Invoke(this); }

// --- Registration ----------------------------------------------------------------------------------

MORVA_BIND(Keyframe) {
    using namespace managed;
    // The four fields stand in the order of the two constructors' parameters: time, value, then
    // the tangents. They are private to managed code.
    MORVA_FIELD(m_Time, FieldAttr::Private);
    MORVA_FIELD(m_Value, FieldAttr::Private);
    MORVA_FIELD(m_InTangent, FieldAttr::Private);
    MORVA_FIELD(m_OutTangent, FieldAttr::Private);
    // With two constructors the name alone is ambiguous, so the signature picks the overload. The
    // parameter names are given as text because a C++ function type doesn't carry them.
    MORVA_OVERLOAD_AS(Ctor, ".ctor", (void(float, float)), kConstructorFlags).Params("time, value");
    MORVA_OVERLOAD_AS(Ctor, ".ctor", (void(float, float, float, float)), kConstructorFlags)
        .Params("time, value, inTangent, outTangent");
    MORVA_GETTER(time);
}

// Has no members to bind, but still needs this block because it takes its place in the class list
// below, ahead of AnimationClip.
MORVA_BIND(Motion) {}

MORVA_BIND(AnimationClip) {
    MORVA_GETTER(length);
    MORVA_METHOD(AddEvent);
}

MORVA_BIND(AnimationState) {
    using namespace managed;
    // For properties that have a setter but no getter. MORVA_PROPERTY covers pairs, so enabled,
    // layer and blendMode are bound as plain methods, with SpecialName marking them as accessors.
    constexpr uint32_t kSetter = MethodAttr::Public | MethodAttr::SpecialName;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed);
    MORVA_METHOD(set_enabled, kSetter);
    MORVA_PROPERTY(weight);
    MORVA_PROPERTY(time);
    MORVA_PROPERTY(normalizedTime);
    MORVA_PROPERTY(speed);
    MORVA_GETTER(length);
    MORVA_METHOD(set_layer, kSetter);
    MORVA_GETTER(name);
    MORVA_METHOD(set_blendMode, kSetter);
}

MORVA_BIND(AnimationEvent) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed);
    // Assembly visibility opens both fields to code in the same managed assembly and hides them
    // from game scripts, which could otherwise upset the ownership rule that Finalize relies on.
    MORVA_FIELD(m_Ptr, FieldAttr::Assembly);
    MORVA_FIELD(m_OwnsData, FieldAttr::Assembly);
    MORVA_CTOR();
    MORVA_METHOD(Create, MethodAttr::Private);
    MORVA_METHOD(Destroy, MethodAttr::Private);
    MORVA_PROPERTY(data);
    MORVA_PROPERTY(stringParameter);
    MORVA_PROPERTY(floatParameter);
    MORVA_PROPERTY(intParameter);
    MORVA_PROPERTY(objectReferenceParameter);
    MORVA_PROPERTY(functionName);
    MORVA_PROPERTY(time);
    MORVA_PROPERTY(messageOptions);
    MORVA_GETTER(animationState);
}

MORVA_BIND(AnimationCurve) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed);
    MORVA_FIELD(m_Ptr, FieldAttr::Assembly);
    // The form without keys is bound separately, because managed code picks a constructor by its
    // exact parameter list.
    MORVA_OVERLOAD_AS(Ctor, ".ctor", (void(managed::Array<Keyframe>*)), kConstructorFlags).Params("keys");
    MORVA_OVERLOAD_AS(Ctor, ".ctor", (void()), kConstructorFlags);
    MORVA_METHOD(Init, MethodAttr::Private);
    MORVA_METHOD(Cleanup, MethodAttr::Private);
    MORVA_METHOD(Evaluate);
    MORVA_GETTER(keys);
    MORVA_GETTER(Item);
    MORVA_GETTER(length);
    MORVA_METHOD(GetKeys, MethodAttr::Private);
    MORVA_METHOD(GetKey_Internal, MethodAttr::Private);
}

MORVA_BIND(AnimationEnumerator) {
    using namespace managed;
    constexpr uint32_t kVirtual = MethodAttr::Public | MethodAttr::Virtual;
    // Without the Public flag the type isn't visible outside its assembly; scripts see it through
    // IEnumerator.
    b.ClassFlags(TypeAttr::Sealed);
    // The interface's members are bound as virtual below, since the runtime requires a virtual
    // method wherever an interface method is implemented.
    b.Interface<System::Collections::IEnumerator>();
    MORVA_FIELD(m_Outer, FieldAttr::Private);
    MORVA_FIELD(m_CurrentIndex, FieldAttr::Private);
    // Private to managed code, so scripts get an enumerator from Animation.GetEnumerator, which
    // creates it from C++.
    MORVA_OVERLOAD_AS(Ctor, ".ctor", (void(Animation*)), MethodAttr::Private | MethodAttr::SpecialName).Params("outer");
    MORVA_METHOD(MoveNext, kVirtual);
    MORVA_GETTER(Current, kVirtual);
    MORVA_METHOD(Reset, kVirtual);
}

MORVA_BIND(Animation) {
    using namespace managed;
    using System::String;
    constexpr uint32_t kHidden = MethodAttr::Private;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed);
    // Lets a managed foreach run over the animation's states, through GetEnumerator bound as
    // virtual further down.
    b.Interface<System::Collections::IEnumerable>();
    MORVA_GETTER(clip);
    MORVA_METHOD(Rewind);
    MORVA_METHOD(Sample);
    MORVA_GETTER(isPlaying);
    MORVA_METHOD(IsPlaying);
    MORVA_GETTER(Item);
    // Each shorter form is a managed method in its own right and needs its own line with its exact
    // signature. A C++ default argument wouldn't be enough, because it leaves no trace in the
    // function's type.
    MORVA_OVERLOAD(Play, (bool()));
    MORVA_OVERLOAD(Play, (bool(PlayMode))).Params("mode");
    MORVA_OVERLOAD(Play, (bool(String*, PlayMode))).Params("animation, mode");
    MORVA_OVERLOAD(Play, (bool(String*))).Params("animation");
    MORVA_OVERLOAD(CrossFade, (void(String*, float, PlayMode))).Params("animation, fadeLength, mode");
    MORVA_OVERLOAD(CrossFade, (void(String*, float))).Params("animation, fadeLength");
    MORVA_OVERLOAD(CrossFade, (void(String*))).Params("animation");
    // AddClip is bound with two, four and five parameters. A caller can't give firstFrame without
    // lastFrame, and addLoopFrame needs both.
    MORVA_OVERLOAD(AddClip, (void(AnimationClip*, String*))).Params("clip, newName");
    MORVA_OVERLOAD(AddClip, (void(AnimationClip*, String*, int32_t, int32_t)))
        .Params("clip, newName, firstFrame, lastFrame");
    MORVA_OVERLOAD(AddClip, (void(AnimationClip*, String*, int32_t, int32_t, bool)))
        .Params("clip, newName, firstFrame, lastFrame, addLoopFrame");
    MORVA_METHOD(SyncLayer);
    MORVA_METHOD(GetEnumerator, MethodAttr::Public | MethodAttr::Virtual);
    MORVA_METHOD(Internal_RewindByName, MethodAttr::Private);
    MORVA_METHOD(PlayDefaultAnimation, MethodAttr::Private);
    // Private in managed code, while the C++ enumerator calls GetStateAtIndex and GetStateCount
    // directly, without going through this binding.
    MORVA_METHOD(GetState, kHidden);
    MORVA_METHOD(GetStateAtIndex, kHidden);
    MORVA_METHOD(GetStateCount, kHidden);
}

using AnimationApiClasses =
    managed::ClassList<PlayMode, AnimationBlendMode, Keyframe, Motion, AnimationClip, AnimationState, AnimationEvent,
                       AnimationCurve, Animation, AnimationEnumerator>;
// Guards against a class being added to or lost from the list unnoticed; whoever changes the list
// on purpose has to change this number too.
static_assert(AnimationApiClasses::kCount == 10);

void RegisterAnimationApiClasses() {
    AnimationApiClasses::Register(managed::GetEngineImage());
    // Requested after the list, because the array's element class, Keyframe, has to be registered
    // first. GetKeys makes the same request again before its engine call.
    managed::ClassOf<managed::Array<Keyframe>>();
}

}  // namespace MorvaEngine
