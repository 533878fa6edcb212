#pragma once
// Internal calls of the legacy animation (Animation, AnimationState, AnimationClip, AnimationEvent,
// AnimationCurve and Component.animation), written in AnimationBindings.cpp, and of the animator
// (Animator, AnimationInfo), written in AnimatorBindings.cpp over the Animator component.

#include <cstdint>

namespace System {
class Object;
class String;
}  // namespace System
namespace managed {
class ArrayBase;
}
namespace MorvaEngine {
struct AnimatorStateInfo;
struct Keyframe;
class Animation;
class AnimationClip;
class AnimationCurve;
class AnimationEvent;
class AnimationState;
class Animator;
class Component;
class Object;
class RuntimeAnimatorController;
}  // namespace MorvaEngine

#define MORVA_INTERNAL_CALLS_ANIMATION(X)                                                                              \
    /* Animation. */                                                                                                   \
    X(Animation_get_clip, "MorvaEngine.Animation::get_clip()", Bound,                                                  \
      MorvaEngine::AnimationClip*(MorvaEngine::Animation*))                                                            \
    X(Animation_Internal_RewindByName, "MorvaEngine.Animation::Internal_RewindByName(System.String)", Bound,           \
      void(MorvaEngine::Animation*, System::String*))                                                                  \
    X(Animation_INTERNAL_CALL_Sample, "MorvaEngine.Animation::INTERNAL_CALL_Sample(MorvaEngine.Animation)", Bound,     \
      void(MorvaEngine::Animation*))                                                                                   \
    X(Animation_get_isPlaying, "MorvaEngine.Animation::get_isPlaying()", Bound, int32_t(MorvaEngine::Animation*))      \
    X(Animation_IsPlaying, "MorvaEngine.Animation::IsPlaying(System.String)", Bound,                                   \
      int32_t(MorvaEngine::Animation*, System::String*))                                                               \
    X(Animation_Play, "MorvaEngine.Animation::Play(System.String,MorvaEngine.PlayMode)", Bound,                        \
      int32_t(MorvaEngine::Animation*, System::String*, int32_t))                                                      \
    X(Animation_CrossFade, "MorvaEngine.Animation::CrossFade(System.String,System.Single,MorvaEngine.PlayMode)",       \
      Bound, void(MorvaEngine::Animation*, System::String*, float, int32_t))                                           \
    X(Animation_AddClip,                                                                                               \
      "MorvaEngine.Animation::AddClip(MorvaEngine.AnimationClip,System.String,System.Int32,System.Int32,"              \
      "System.Boolean)",                                                                                               \
      Bound, void(MorvaEngine::Animation*, MorvaEngine::AnimationClip*, System::String*, int32_t, int32_t, int32_t))   \
    X(Animation_PlayDefaultAnimation, "MorvaEngine.Animation::PlayDefaultAnimation(MorvaEngine.PlayMode)", Bound,      \
      int32_t(MorvaEngine::Animation*, int32_t))                                                                       \
    X(Animation_INTERNAL_CALL_SyncLayer,                                                                               \
      "MorvaEngine.Animation::INTERNAL_CALL_SyncLayer(MorvaEngine.Animation,System.Int32)", Bound,                     \
      void(MorvaEngine::Animation*, int32_t))                                                                          \
    X(Animation_GetState, "MorvaEngine.Animation::GetState(System.String)", Bound,                                     \
      MorvaEngine::AnimationState*(MorvaEngine::Animation*, System::String*))                                          \
    X(Animation_GetStateAtIndex, "MorvaEngine.Animation::GetStateAtIndex(System.Int32)", Bound,                        \
      MorvaEngine::AnimationState*(MorvaEngine::Animation*, int32_t))                                                  \
    X(Animation_GetStateCount, "MorvaEngine.Animation::GetStateCount()", Bound, int32_t(MorvaEngine::Animation*))      \
    X(Component_get_animation, "MorvaEngine.Component::get_animation()", Bound,                                        \
      MorvaEngine::Animation*(MorvaEngine::Component*))                                                                \
    /* AnimationState. */                                                                                              \
    X(AnimationState_set_enabled, "MorvaEngine.AnimationState::set_enabled(System.Boolean)", Bound,                    \
      void(MorvaEngine::AnimationState*, int32_t))                                                                     \
    X(AnimationState_get_weight, "MorvaEngine.AnimationState::get_weight()", Bound,                                    \
      float(MorvaEngine::AnimationState*))                                                                             \
    X(AnimationState_set_weight, "MorvaEngine.AnimationState::set_weight(System.Single)", Bound,                       \
      void(MorvaEngine::AnimationState*, float))                                                                       \
    X(AnimationState_get_time, "MorvaEngine.AnimationState::get_time()", Bound, float(MorvaEngine::AnimationState*))   \
    X(AnimationState_set_time, "MorvaEngine.AnimationState::set_time(System.Single)", Bound,                           \
      void(MorvaEngine::AnimationState*, float))                                                                       \
    X(AnimationState_get_normalizedTime, "MorvaEngine.AnimationState::get_normalizedTime()", Bound,                    \
      float(MorvaEngine::AnimationState*))                                                                             \
    X(AnimationState_set_normalizedTime, "MorvaEngine.AnimationState::set_normalizedTime(System.Single)", Bound,       \
      void(MorvaEngine::AnimationState*, float))                                                                       \
    X(AnimationState_get_speed, "MorvaEngine.AnimationState::get_speed()", Bound, float(MorvaEngine::AnimationState*)) \
    X(AnimationState_set_speed, "MorvaEngine.AnimationState::set_speed(System.Single)", Bound,                         \
      void(MorvaEngine::AnimationState*, float))                                                                       \
    X(AnimationState_get_length, "MorvaEngine.AnimationState::get_length()", Bound,                                    \
      float(MorvaEngine::AnimationState*))                                                                             \
    X(AnimationState_set_layer, "MorvaEngine.AnimationState::set_layer(System.Int32)", Bound,                          \
      void(MorvaEngine::AnimationState*, int32_t))                                                                     \
    X(AnimationState_get_name, "MorvaEngine.AnimationState::get_name()", Bound,                                        \
      System::String*(MorvaEngine::AnimationState*))                                                                   \
    X(AnimationState_set_blendMode, "MorvaEngine.AnimationState::set_blendMode(MorvaEngine.AnimationBlendMode)",       \
      Bound, void(MorvaEngine::AnimationState*, int32_t))                                                              \
    /* AnimationClip. */                                                                                               \
    X(AnimationClip_get_length, "MorvaEngine.AnimationClip::get_length()", Bound, float(MorvaEngine::AnimationClip*))  \
    X(AnimationClip_AddEvent, "MorvaEngine.AnimationClip::AddEvent(MorvaEngine.AnimationEvent)", Bound,                \
      void(MorvaEngine::AnimationClip*, MorvaEngine::AnimationEvent*))                                                 \
    /* AnimationEvent. */                                                                                              \
    X(AnimationEvent_Create, "MorvaEngine.AnimationEvent::Create()", Bound, void(MorvaEngine::AnimationEvent*))        \
    X(AnimationEvent_Destroy, "MorvaEngine.AnimationEvent::Destroy()", Bound, void(MorvaEngine::AnimationEvent*))      \
    X(AnimationEvent_get_data, "MorvaEngine.AnimationEvent::get_data()", Bound,                                        \
      System::String*(MorvaEngine::AnimationEvent*))                                                                   \
    X(AnimationEvent_set_data, "MorvaEngine.AnimationEvent::set_data(System.String)", Bound,                           \
      void(MorvaEngine::AnimationEvent*, System::String*))                                                             \
    X(AnimationEvent_get_stringParameter, "MorvaEngine.AnimationEvent::get_stringParameter()", Bound,                  \
      System::String*(MorvaEngine::AnimationEvent*))                                                                   \
    X(AnimationEvent_set_stringParameter, "MorvaEngine.AnimationEvent::set_stringParameter(System.String)", Bound,     \
      void(MorvaEngine::AnimationEvent*, System::String*))                                                             \
    X(AnimationEvent_get_floatParameter, "MorvaEngine.AnimationEvent::get_floatParameter()", Bound,                    \
      float(MorvaEngine::AnimationEvent*))                                                                             \
    X(AnimationEvent_set_floatParameter, "MorvaEngine.AnimationEvent::set_floatParameter(System.Single)", Bound,       \
      void(MorvaEngine::AnimationEvent*, float))                                                                       \
    X(AnimationEvent_get_intParameter, "MorvaEngine.AnimationEvent::get_intParameter()", Bound,                        \
      int32_t(MorvaEngine::AnimationEvent*))                                                                           \
    X(AnimationEvent_set_intParameter, "MorvaEngine.AnimationEvent::set_intParameter(System.Int32)", Bound,            \
      void(MorvaEngine::AnimationEvent*, int32_t))                                                                     \
    X(AnimationEvent_get_objectReferenceParameter, "MorvaEngine.AnimationEvent::get_objectReferenceParameter()",       \
      Bound, MorvaEngine::Object*(MorvaEngine::AnimationEvent*))                                                       \
    X(AnimationEvent_set_objectReferenceParameter,                                                                     \
      "MorvaEngine.AnimationEvent::set_objectReferenceParameter(MorvaEngine.Object)", Bound,                           \
      void(MorvaEngine::AnimationEvent*, MorvaEngine::Object*))                                                        \
    X(AnimationEvent_get_functionName, "MorvaEngine.AnimationEvent::get_functionName()", Bound,                        \
      System::String*(MorvaEngine::AnimationEvent*))                                                                   \
    X(AnimationEvent_set_functionName, "MorvaEngine.AnimationEvent::set_functionName(System.String)", Bound,           \
      void(MorvaEngine::AnimationEvent*, System::String*))                                                             \
    X(AnimationEvent_get_time, "MorvaEngine.AnimationEvent::get_time()", Bound, float(MorvaEngine::AnimationEvent*))   \
    X(AnimationEvent_set_time, "MorvaEngine.AnimationEvent::set_time(System.Single)", Bound,                           \
      void(MorvaEngine::AnimationEvent*, float))                                                                       \
    X(AnimationEvent_get_messageOptions, "MorvaEngine.AnimationEvent::get_messageOptions()", Bound,                    \
      int32_t(MorvaEngine::AnimationEvent*))                                                                           \
    X(AnimationEvent_set_messageOptions,                                                                               \
      "MorvaEngine.AnimationEvent::set_messageOptions(MorvaEngine.SendMessageOptions)", Bound,                         \
      void(MorvaEngine::AnimationEvent*, int32_t))                                                                     \
    X(AnimationEvent_get_animationState, "MorvaEngine.AnimationEvent::get_animationState()", Bound,                    \
      MorvaEngine::AnimationState*(MorvaEngine::AnimationEvent*))                                                      \
    /* AnimationCurve. */                                                                                              \
    X(AnimationCurve_Init, "MorvaEngine.AnimationCurve::Init(MorvaEngine.Keyframe[])", Bound,                          \
      void(MorvaEngine::AnimationCurve*, managed::ArrayBase*))                                                         \
    X(AnimationCurve_Cleanup, "MorvaEngine.AnimationCurve::Cleanup()", Bound, void(MorvaEngine::AnimationCurve*))      \
    X(AnimationCurve_Evaluate, "MorvaEngine.AnimationCurve::Evaluate(System.Single)", Bound,                           \
      float(MorvaEngine::AnimationCurve*, float))                                                                      \
    X(AnimationCurve_GetKeys, "MorvaEngine.AnimationCurve::GetKeys()", Bound,                                          \
      managed::ArrayBase*(MorvaEngine::AnimationCurve*))                                                               \
    X(AnimationCurve_GetKey_Internal, "MorvaEngine.AnimationCurve::GetKey_Internal(System.Int32)", Bound,              \
      MorvaEngine::Keyframe(MorvaEngine::AnimationCurve*, int32_t))                                                    \
    X(AnimationCurve_get_length, "MorvaEngine.AnimationCurve::get_length()", Bound,                                    \
      int32_t(MorvaEngine::AnimationCurve*))

#define MORVA_INTERNAL_CALLS_ANIMATOR(X)                                                                              \
    X(Animator_set_applyRootMotion, "MorvaEngine.Animator::set_applyRootMotion(System.Boolean)", Bound,               \
      void(MorvaEngine::Animator*, int32_t))                                                                          \
    X(Animator_set_updateMode, "MorvaEngine.Animator::set_updateMode(MorvaEngine.AnimatorUpdateMode)", Bound,         \
      void(MorvaEngine::Animator*, int32_t))                                                                          \
    X(Animator_GetLayerWeight, "MorvaEngine.Animator::GetLayerWeight(System.Int32)", Bound,                           \
      float(MorvaEngine::Animator*, int32_t))                                                                         \
    X(Animator_SetLayerWeight, "MorvaEngine.Animator::SetLayerWeight(System.Int32,System.Single)", Bound,             \
      void(MorvaEngine::Animator*, int32_t, float))                                                                   \
    X(Animator_GetCurrentAnimatorStateInfo, "MorvaEngine.Animator::GetCurrentAnimatorStateInfo(System.Int32)", Bound, \
      MorvaEngine::AnimatorStateInfo(MorvaEngine::Animator*, int32_t))                                                \
    X(Animator_GetNextAnimatorStateInfo, "MorvaEngine.Animator::GetNextAnimatorStateInfo(System.Int32)", Bound,       \
      MorvaEngine::AnimatorStateInfo(MorvaEngine::Animator*, int32_t))                                                \
    X(Animator_IsInTransition, "MorvaEngine.Animator::IsInTransition(System.Int32)", Bound,                           \
      int32_t(MorvaEngine::Animator*, int32_t))                                                                       \
    X(Animator_get_speed, "MorvaEngine.Animator::get_speed()", Bound, float(MorvaEngine::Animator*))                  \
    X(Animator_set_speed, "MorvaEngine.Animator::set_speed(System.Single)", Bound,                                    \
      void(MorvaEngine::Animator*, float))                                                                            \
    X(Animator_CrossFade, "MorvaEngine.Animator::CrossFade(System.Int32,System.Single,System.Int32,System.Single)",   \
      Bound, void(MorvaEngine::Animator*, int32_t, float, int32_t, float))                                            \
    X(Animator_Play, "MorvaEngine.Animator::Play(System.Int32,System.Int32,System.Single)", Bound,                    \
      void(MorvaEngine::Animator*, int32_t, int32_t, float))                                                          \
    X(Animator_get_cullingMode, "MorvaEngine.Animator::get_cullingMode()", Bound, int32_t(MorvaEngine::Animator*))    \
    X(Animator_set_cullingMode, "MorvaEngine.Animator::set_cullingMode(MorvaEngine.AnimatorCullingMode)", Bound,      \
      void(MorvaEngine::Animator*, int32_t))                                                                          \
    X(Animator_get_runtimeAnimatorController, "MorvaEngine.Animator::get_runtimeAnimatorController()", Bound,         \
      MorvaEngine::RuntimeAnimatorController*(MorvaEngine::Animator*))                                                \
    X(Animator_set_runtimeAnimatorController,                                                                         \
      "MorvaEngine.Animator::set_runtimeAnimatorController(MorvaEngine.RuntimeAnimatorController)", Bound,            \
      void(MorvaEngine::Animator*, MorvaEngine::RuntimeAnimatorController*))                                          \
    X(Animator_StringToHash, "MorvaEngine.Animator::StringToHash(System.String)", Bound, int32_t(System::String*))    \
    X(Animator_SetFloatString, "MorvaEngine.Animator::SetFloatString(System.String,System.Single)", Bound,            \
      void(MorvaEngine::Animator*, System::String*, float))                                                           \
    X(Animator_GetFloatString, "MorvaEngine.Animator::GetFloatString(System.String)", Bound,                          \
      float(MorvaEngine::Animator*, System::String*))                                                                 \
    X(Animator_SetBoolString, "MorvaEngine.Animator::SetBoolString(System.String,System.Boolean)", Bound,             \
      void(MorvaEngine::Animator*, System::String*, int32_t))                                                         \
    X(Animator_SetBoolID, "MorvaEngine.Animator::SetBoolID(System.Int32,System.Boolean)", Bound,                      \
      void(MorvaEngine::Animator*, int32_t, int32_t))                                                                 \
    X(Animator_GetBoolString, "MorvaEngine.Animator::GetBoolString(System.String)", Bound,                            \
      int32_t(MorvaEngine::Animator*, System::String*))                                                               \
    X(Animator_GetBoolID, "MorvaEngine.Animator::GetBoolID(System.Int32)", Bound,                                     \
      int32_t(MorvaEngine::Animator*, int32_t))                                                                       \
    X(Animator_SetIntegerString, "MorvaEngine.Animator::SetIntegerString(System.String,System.Int32)", Bound,         \
      void(MorvaEngine::Animator*, System::String*, int32_t))                                                         \
    X(Animator_GetIntegerString, "MorvaEngine.Animator::GetIntegerString(System.String)", Bound,                      \
      int32_t(MorvaEngine::Animator*, System::String*))                                                               \
    X(Animator_SetTriggerString, "MorvaEngine.Animator::SetTriggerString(System.String)", Bound,                      \
      void(MorvaEngine::Animator*, System::String*))                                                                  \
    X(Animator_ResetTriggerString, "MorvaEngine.Animator::ResetTriggerString(System.String)", Bound,                  \
      void(MorvaEngine::Animator*, System::String*))                                                                  \
    X(Animator_Update, "MorvaEngine.Animator::Update(System.Single)", Bound, void(MorvaEngine::Animator*, float))     \
    X(AnimationInfo_ClipInstanceToScriptingObject,                                                                    \
      "MorvaEngine.AnimationInfo::ClipInstanceToScriptingObject(System.Int32)", Bound,                                \
      MorvaEngine::AnimationClip*(int32_t))
