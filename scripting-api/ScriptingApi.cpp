/*
 * Fills the engine API's managed module by running the registration function of each area in a
 * fixed sequence. A file-level flag makes the first call do the work and turns later calls into
 * no-ops. The sequence is the contract: a class list may refer to classes that earlier lists
 * registered, so moving a call can break one further down.
 */
#include "scripting-api/ScriptingApi.h"

#include "scripting-api/animation/Animation.h"
#include "scripting-api/animation/Animator.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/audio/Audio.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/events/MorvaEvent.h"
#include "scripting-api/gui/GUIElements.h"
#include "scripting-api/gui/GUIUtility.h"
#include "scripting-api/input/Input.h"
#include "scripting-api/input/SendMouseEvents.h"
#include "scripting-api/input/TouchScreenKeyboard.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/math/Bounds.h"
#include "scripting-api/math/Gradient.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/math/MorvaString.h"
#include "scripting-api/math/Random.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/InternalCallMarks.h"
#include "scripting-api/object/Object.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/physics/Physics2D.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/ComputeBuffer.h"
#include "scripting-api/rendering/Display.h"
#include "scripting-api/rendering/Graphics.h"
#include "scripting-api/rendering/Light.h"
#include "scripting-api/rendering/LineRenderer.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/ParticleEmitter.h"
#include "scripting-api/rendering/ParticleSystem.h"
#include "scripting-api/rendering/RenderSettings.h"
#include "scripting-api/rendering/Renderer.h"
#include "scripting-api/rendering/SkinnedMeshRenderer.h"
#include "scripting-api/rendering/Sprite.h"
#include "scripting-api/rendering/TextMesh.h"
#include "scripting-api/rendering/Texture.h"
#include "scripting-api/serialization/SerializationCallbackReceiver.h"
#include "scripting-api/social/Social.h"
#include "scripting-api/terrain/Terrain.h"
#include "scripting-api/text/TextGeneration.h"
#include "scripting-api/ui/UiGenerics.h"
#include "scripting-api/ui/UiLibrary.h"
#include "scripting-api/ui/canvas/CanvasClasses.h"
#include "scripting-api/web/WWW.h"

namespace MorvaEngine {

namespace {
// Nothing sets this back to false, so registration can't be repeated within a process. It is a
// plain bool without a lock, so the first call has to finish before another thread may call.
bool s_registered = false;
}

// The engine API's module, in one order: a base before the classes that derive from it.
void RegisterScriptingApiClasses() {
    if (s_registered) return;
    // Set before the work starts, not after it, so a nested call made during registration returns
    // at once instead of running the list a second time.
    s_registered = true;
    {
        // To add a list, place its call below those that register the base classes and field types
        // it uses. For example, a list whose classes derive from terrain classes would go after
        // RegisterTerrainApiClasses.
        RegisterInternalCallMarks();
        RegisterMathApiClasses();
        RegisterBoundsClasses();
        RegisterGradientClass();
        RegisterMathfClass();
        RegisterMorvaStringClass();
        RegisterShapeClasses();
        RegisterValueTypeMembers();
        RegisterObjectApiClasses();
        RegisterSceneObjectApiClasses();
        RegisterBehaviourApiClasses();
        // Has to stay ahead of the terrain list, which uses the physics colliders.
        RegisterPhysicsApiClasses();
        RegisterApplicationApiClasses();
        RegisterInputApiClasses();
        RegisterLoggingApiClasses();
        RegisterScriptAttributeClasses();
        RegisterKeyboardApiClasses();
        RegisterApplicationDeviceClasses();
        RegisterAssetApiClasses();
        RegisterTextureApiClasses();
        RegisterMaterialApiClasses();
        RegisterSpriteApiClasses();
        RegisterTextApiClasses();
        RegisterGUIElementApiClasses();
        RegisterSendMouseEventsClasses();
        RegisterRendererApiClasses();
        RegisterCameraApiClasses();
        RegisterComputeBufferApiClasses();
        RegisterGraphicsApiClasses();
        RegisterDisplayApiClasses();
        RegisterParticleSystemApiClasses();
        RegisterLightApiClasses();
        RegisterRenderSettingsApiClasses();
        RegisterLineRendererApiClasses();
        RegisterSkinnedMeshRendererApiClasses();
        RegisterTextMeshApiClasses();
        RegisterParticleEmitterApiClasses();
        RegisterSerializationCallbackReceiver();
        Events::RegisterEventClasses();
        // After TrackedReference (the animation states) and the physics colliders (the terrain's).
        RegisterPhysics2DApiClasses();
        RegisterAudioApiClasses();
        // Registers ten classes, from the play mode enum to the state enumerator, and then asks
        // for the key array's class, so Keyframe is known by the time its array is needed.
        RegisterAnimationApiClasses();
        RegisterAnimatorApiClasses();
        // Depends on the colliders from RegisterPhysicsApiClasses, far above; the two calls can
        // move apart but can't swap.
        RegisterTerrainApiClasses();
        RegisterCanvasApiClasses();
        UI::RegisterUiGenericClasses();
        UI::RegisterUiLibraryClasses();
        RegisterWebApiClasses();
        RegisterSocialApiClasses();
        RegisterGUIApiClasses();
    }
}

}  // namespace MorvaEngine
