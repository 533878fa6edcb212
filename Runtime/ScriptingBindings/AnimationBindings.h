#pragma once
// From a managed Animation or AnimationClip wrapper to the native object: the cached pointer when
// set, else the object of the instance ID when its class derives from the component's (or the
// clip's). A null result of the OrThrow forms raises NullReferenceException with an empty message.

#include "Runtime/Mono/ScriptingRuntime.h"

class Animation;
class AnimationClip;

Animation* ScriptingObjectToAnimation(ScriptingObject* wrapper);
AnimationClip* ScriptingObjectToAnimationClip(ScriptingObject* wrapper);
Animation& ScriptingObjectToAnimationOrThrow(ScriptingObject* wrapper);
AnimationClip& ScriptingObjectToAnimationClipOrThrow(ScriptingObject* wrapper);
