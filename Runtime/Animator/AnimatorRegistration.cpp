#include "Runtime/Animator/AnimatorRegistration.h"

#include "Runtime/Animation/Motion.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/Avatar.h"

void RegisterAnimatorAssetClasses() {
    RegisterMotionClass();
    RegisterAvatarClass();
    RegisterRuntimeAnimatorControllerClass();
    RegisterAnimatorControllerClass();
}
