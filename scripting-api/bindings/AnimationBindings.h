#pragma once
// From a managed Animation or AnimationClip wrapper to the native object: the cached pointer when
// set, else the object of the instance ID when its class derives from the component's (or the
// clip's). A null result of the OrThrow forms raises NullReferenceException with an empty message.

#include "Runtime/Mono/ScriptingRuntime.h"

namespace Morva {
class Animation;
}
namespace Morva {
class AnimationClip;
}

Morva::Animation* ScriptingObjectToAnimation(ScriptingObject* wrapper);
Morva::AnimationClip* ScriptingObjectToAnimationClip(ScriptingObject* wrapper);
Morva::Animation& ScriptingObjectToAnimationOrThrow(ScriptingObject* wrapper);
Morva::AnimationClip& ScriptingObjectToAnimationClipOrThrow(ScriptingObject* wrapper);
