#include "scripting-api/animation/Animator.h"

#include "platform/managed/Binding.h"
#include "platform/managed/Registration.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/bindings/InternalCallFrame.h"

namespace MorvaEngine {

static_assert(sizeof(AnimatorStateInfo) == 24, "six 32-bit fields written by the engine");

bool AnimatorStateInfo::IsName(System::String* name) const {
    int32_t hash = Animator::StringToHash(name);
    return hash == m_Name || hash == m_Path;
}
bool AnimatorStateInfo::IsTag(System::String* tag) const { return Animator::StringToHash(tag) == m_Tag; }

bool AnimatorTransitionInfo::IsName(System::String* name) const { return Animator::StringToHash(name) == m_Name; }
bool AnimatorTransitionInfo::IsUserName(System::String* name) const {
    return Animator::StringToHash(name) == m_UserName;
}

AnimationClip* AnimationInfo::get_clip() const {
    return m_ClipInstanceID != 0 ? ClipInstanceToScriptingObject(m_ClipInstanceID) : nullptr;
}
AnimationClip* AnimationInfo::ClipInstanceToScriptingObject(int32_t instanceID) {
    return ICallCell<ICall::AnimationInfo_ClipInstanceToScriptingObject>::Invoke(instanceID);
}

int32_t Animator::StringToHash(System::String* name) { return ICallCell<ICall::Animator_StringToHash>::Invoke(name); }

void Animator::set_applyRootMotion(bool value) {
    ICallCell<ICall::Animator_set_applyRootMotion>::Invoke(this, int32_t(value));
}
void Animator::set_updateMode(AnimatorUpdateMode value) {
    ICallCell<ICall::Animator_set_updateMode>::Invoke(this, static_cast<int32_t>(value));
}
float Animator::get_speed() { return ICallCell<ICall::Animator_get_speed>::Invoke(this); }
void Animator::set_speed(float value) { ICallCell<ICall::Animator_set_speed>::Invoke(this, value); }
AnimatorCullingMode Animator::get_cullingMode() {
    return static_cast<AnimatorCullingMode>(ICallCell<ICall::Animator_get_cullingMode>::Invoke(this));
}
void Animator::set_cullingMode(AnimatorCullingMode value) {
    ICallCell<ICall::Animator_set_cullingMode>::Invoke(this, static_cast<int32_t>(value));
}
RuntimeAnimatorController* Animator::get_runtimeAnimatorController() {
    return ICallCell<ICall::Animator_get_runtimeAnimatorController>::Invoke(this);
}
void Animator::set_runtimeAnimatorController(RuntimeAnimatorController* value) {
    ICallCell<ICall::Animator_set_runtimeAnimatorController>::Invoke(this, value);
}
float Animator::GetLayerWeight(int32_t layerIndex) {
    return ICallCell<ICall::Animator_GetLayerWeight>::Invoke(this, layerIndex);
}
void Animator::SetLayerWeight(int32_t layerIndex, float weight) {
    ICallCell<ICall::Animator_SetLayerWeight>::Invoke(this, layerIndex, weight);
}
bool Animator::IsInTransition(int32_t layerIndex) {
    return ICallCell<ICall::Animator_IsInTransition>::Invoke(this, layerIndex) != 0;
}
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int32_t layerIndex) {
    return ICallCell<ICall::Animator_GetCurrentAnimatorStateInfo>::Invoke(this, layerIndex);
}
AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int32_t layerIndex) {
    return ICallCell<ICall::Animator_GetNextAnimatorStateInfo>::Invoke(this, layerIndex);
}
void Animator::Update(float deltaTime) { ICallCell<ICall::Animator_Update>::Invoke(this, deltaTime); }
void Animator::Play(int32_t stateNameHash, int32_t layer, float normalizedTime) {
    ICallCell<ICall::Animator_Play>::Invoke(this, stateNameHash, layer, normalizedTime);
}
void Animator::CrossFade(int32_t stateNameHash, float transitionDuration, int32_t layer, float normalizedTime) {
    ICallCell<ICall::Animator_CrossFade>::Invoke(this, stateNameHash, transitionDuration, layer, normalizedTime);
}

void Animator::SetFloatString(System::String* name, float value) {
    ICallCell<ICall::Animator_SetFloatString>::Invoke(this, name, value);
}
float Animator::GetFloatString(System::String* name) {
    return ICallCell<ICall::Animator_GetFloatString>::Invoke(this, name);
}
void Animator::SetBoolString(System::String* name, bool value) {
    ICallCell<ICall::Animator_SetBoolString>::Invoke(this, name, int32_t(value));
}
void Animator::SetBoolID(int32_t id, bool value) {
    ICallCell<ICall::Animator_SetBoolID>::Invoke(this, id, int32_t(value));
}
bool Animator::GetBoolString(System::String* name) {
    return ICallCell<ICall::Animator_GetBoolString>::Invoke(this, name) != 0;
}
bool Animator::GetBoolID(int32_t id) { return ICallCell<ICall::Animator_GetBoolID>::Invoke(this, id) != 0; }
void Animator::SetIntegerString(System::String* name, int32_t value) {
    ICallCell<ICall::Animator_SetIntegerString>::Invoke(this, name, value);
}
int32_t Animator::GetIntegerString(System::String* name) {
    return ICallCell<ICall::Animator_GetIntegerString>::Invoke(this, name);
}
void Animator::SetTriggerString(System::String* name) {
    ICallCell<ICall::Animator_SetTriggerString>::Invoke(this, name);
}
void Animator::ResetTriggerString(System::String* name) {
    ICallCell<ICall::Animator_ResetTriggerString>::Invoke(this, name);
}

// --- Registration ----------------------------------------------------------------------------------

MORVA_BIND(RuntimeAnimatorController) {}

MORVA_BIND(AnimatorStateInfo) {
    using namespace managed;
    MORVA_FIELD(m_Name, FieldAttr::Private);
    MORVA_FIELD(m_Path, FieldAttr::Private);
    MORVA_FIELD(m_NormalizedTime, FieldAttr::Private);
    MORVA_FIELD(m_Length, FieldAttr::Private);
    MORVA_FIELD(m_Tag, FieldAttr::Private);
    MORVA_FIELD(m_Loop, FieldAttr::Private);
    MORVA_METHOD(IsName);
    MORVA_METHOD(IsTag);
    MORVA_GETTER(nameHash);
    MORVA_GETTER(normalizedTime);
    MORVA_GETTER(length);
    MORVA_GETTER(tagHash);
    MORVA_GETTER(loop);
}

MORVA_BIND(AnimatorTransitionInfo) {
    using namespace managed;
    MORVA_FIELD(m_Name, FieldAttr::Private);
    MORVA_FIELD(m_UserName, FieldAttr::Private);
    MORVA_FIELD(m_NormalizedTime, FieldAttr::Private);
    MORVA_METHOD(IsName);
    MORVA_METHOD(IsUserName);
    MORVA_GETTER(nameHash);
    MORVA_GETTER(userNameHash);
    MORVA_GETTER(normalizedTime);
}

MORVA_BIND(AnimationInfo) {
    using namespace managed;
    MORVA_FIELD(m_ClipInstanceID, FieldAttr::Private);
    MORVA_FIELD(m_Weight, FieldAttr::Private);
    MORVA_GETTER(clip);
    MORVA_GETTER(weight);
    MORVA_METHOD(ClipInstanceToScriptingObject, MethodAttr::Private | MethodAttr::Static);
}

MORVA_BIND(HumanLimit) {
    using namespace managed;
    MORVA_FIELD(m_Min, FieldAttr::Private);
    MORVA_FIELD(m_Max, FieldAttr::Private);
    MORVA_FIELD(m_Center, FieldAttr::Private);
    MORVA_FIELD(m_AxisLength, FieldAttr::Private);
    MORVA_FIELD(m_UseDefaultValues, FieldAttr::Private);
}

MORVA_BIND(HumanBone) {
    using namespace managed;
    b.HoldsReferences();
    MORVA_FIELD(m_BoneName, FieldAttr::Private);
    MORVA_FIELD(m_HumanName, FieldAttr::Private);
    MORVA_FIELD(limit);
    MORVA_PROPERTY(boneName);
    MORVA_PROPERTY(humanName);
}

MORVA_BIND(SkeletonBone) {
    b.HoldsReferences();
    MORVA_FIELD(name);
    MORVA_FIELD(position);
    MORVA_FIELD(rotation);
    MORVA_FIELD(scale);
    MORVA_FIELD(transformModified);
}

MORVA_BIND(Animator) {
    using namespace managed;
    using System::String;
    constexpr uint32_t kSetter = MethodAttr::Public | MethodAttr::SpecialName;
    constexpr uint32_t kHidden = MethodAttr::Private;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed);
    MORVA_METHOD(GetFloat);
    MORVA_METHOD(SetFloat);
    MORVA_OVERLOAD(GetBool, (bool(String*))).Params("name");
    MORVA_OVERLOAD(SetBool, (void(String*, bool))).Params("name, value");
    MORVA_OVERLOAD(GetBool, (bool(int32_t))).Params("id");
    MORVA_OVERLOAD(SetBool, (void(int32_t, bool))).Params("id, value");
    MORVA_METHOD(GetInteger);
    MORVA_METHOD(SetInteger);
    MORVA_METHOD(SetTrigger);
    MORVA_METHOD(ResetTrigger);
    MORVA_METHOD(set_applyRootMotion, kSetter);
    MORVA_METHOD(set_updateMode, kSetter);
    MORVA_PROPERTY(speed);
    MORVA_PROPERTY(cullingMode);
    MORVA_PROPERTY(runtimeAnimatorController);
    MORVA_METHOD(GetLayerWeight);
    MORVA_METHOD(SetLayerWeight);
    MORVA_METHOD(IsInTransition);
    MORVA_METHOD(GetCurrentAnimatorStateInfo);
    MORVA_METHOD(GetNextAnimatorStateInfo);
    MORVA_METHOD(Update);
    MORVA_OVERLOAD(Play, (void(int32_t, int32_t, float))).Params("stateNameHash, layer, normalizedTime");
    MORVA_OVERLOAD(Play, (void(String*, int32_t, float))).Params("stateName, layer, normalizedTime");
    MORVA_OVERLOAD(Play, (void(String*, int32_t))).Params("stateName, layer");
    MORVA_OVERLOAD(Play, (void(String*))).Params("stateName");
    MORVA_OVERLOAD(CrossFade, (void(int32_t, float, int32_t, float)))
        .Params("stateNameHash, transitionDuration, layer, normalizedTime");
    MORVA_OVERLOAD(CrossFade, (void(int32_t, float, int32_t))).Params("stateNameHash, transitionDuration, layer");
    MORVA_OVERLOAD(CrossFade, (void(String*, float, int32_t, float)))
        .Params("stateName, transitionDuration, layer, normalizedTime");
    MORVA_OVERLOAD(CrossFade, (void(String*, float, int32_t))).Params("stateName, transitionDuration, layer");
    MORVA_OVERLOAD(CrossFade, (void(String*, float))).Params("stateName, transitionDuration");
    MORVA_METHOD(ForceStateNormalizedTime);
    MORVA_METHOD(StringToHash, MethodAttr::Public | MethodAttr::Static);
    MORVA_METHOD(SetFloatString, kHidden);
    MORVA_METHOD(GetFloatString, kHidden);
    MORVA_METHOD(SetBoolString, kHidden);
    MORVA_METHOD(SetBoolID, kHidden);
    MORVA_METHOD(GetBoolString, kHidden);
    MORVA_METHOD(GetBoolID, kHidden);
    MORVA_METHOD(SetIntegerString, kHidden);
    MORVA_METHOD(GetIntegerString, kHidden);
    MORVA_METHOD(SetTriggerString, kHidden);
    MORVA_METHOD(ResetTriggerString, kHidden);
}

using AnimatorApiClasses =
    managed::ClassList<AnimatorCullingMode, AnimatorUpdateMode, RuntimeAnimatorController, AnimatorStateInfo,
                       AnimatorTransitionInfo, AnimationInfo, HumanLimit, HumanBone, SkeletonBone, Animator>;
static_assert(AnimatorApiClasses::kCount == 10);

void RegisterAnimatorApiClasses() { AnimatorApiClasses::Register(managed::GetEngineImage()); }

}  // namespace MorvaEngine
