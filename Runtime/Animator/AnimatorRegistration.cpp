/*
 * Registers the animation classes in a fixed sequence and finishes with the binding cache's
 * lifetime. RuntimeAnimatorController is registered ahead of AnimatorOverrideController, which
 * derives from it.
 */
#include "Runtime/Animator/AnimatorRegistration.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationBindingCache.h"
#include "Runtime/Animation/Motion.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/AnimatorOverrideController.h"
#include "Runtime/Animator/Avatar.h"

void RegisterAnimatorAssetClasses() {
    RegisterAnimationClass();
    RegisterMotionClass();
    RegisterAvatarClass();
    RegisterRuntimeAnimatorControllerClass();
    RegisterAnimatorControllerClass();
    RegisterAnimatorOverrideControllerClass();
    RegisterAnimatorClass();
    RegisterAnimationBindingCacheLifetime();
}
