#include "Runtime/Animator/AnimatorRegistration.h"

#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/Avatar.h"

void RegisterAnimatorAssetClasses() {
    RegisterAvatarClass();
    RegisterRuntimeAnimatorControllerClass();
    RegisterAnimatorControllerClass();
}
