// Game code names the scripting API's classes unqualified. The engine's own classes that share a
// name with one of them live in namespace Morva, so such a name in game code can only mean the
// scripting API's class: were the engine's class global, the lines below would not compile
// (ambiguous), and game code that forgot the using-directive would silently get the engine's.

#include <gtest/gtest.h>

#include <type_traits>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/Motion.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/RuntimeAnimatorController.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Bundles/AssetBundle.h"
#include "Runtime/Bundles/AsyncOperation.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Intersection.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Meshes/LineRenderer.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshFilter.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Meshes/SkinnedMeshRenderer.h"
#include "Runtime/Meshes/Sprites/Sprite.h"
#include "Runtime/Meshes/Sprites/SpriteRenderer.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Particles/ParticleEmitter.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsQueries.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DQueries.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Textures/Texture2D.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/animation/Animator.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/audio/Audio.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/gui/GUIStyle.h"
#include "scripting-api/math/Bounds.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/object/Component.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Object.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/physics/Physics2D.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Light.h"
#include "scripting-api/rendering/LineRenderer.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Mesh.h"
#include "scripting-api/rendering/ParticleEmitter.h"
#include "scripting-api/rendering/Renderer.h"
#include "scripting-api/rendering/SkinnedMeshRenderer.h"
#include "scripting-api/rendering/Sprite.h"
#include "scripting-api/rendering/Texture.h"
#include "scripting-api/text/TextGeneration.h"
#include "scripting-api/ui/core/Image.h"

namespace game_code_names {
using namespace MorvaEngine;

// The using-directive makes MorvaEngine's names visible as if they were declared in the global
// namespace, the nearest one enclosing both it and game_code_names. A global class called Object
// would therefore be found on equal terms and make this lookup ambiguous. A class declared
// directly in game_code_names would instead hide both, so none of the checked names may be
// declared here. Clashes only show when the headers of both sides are included in this one
// translation unit.
static_assert(std::is_same_v<Object, MorvaEngine::Object>);
static_assert(std::is_same_v<GameObject, MorvaEngine::GameObject>);
static_assert(std::is_same_v<Component, MorvaEngine::Component>);
// These four checks cover only what the unqualified name means. They do not require a class of the
// same name under Morva, which the macro below does.
static_assert(std::is_same_v<Material, MorvaEngine::Material>);

// Every other engine class sharing a scripting-API name: unqualified, game code gets the API's
// class, and the engine's is still there under Morva.
#define MORVA_GAME_CODE_NAME(Name)                          \
    static_assert(std::is_same_v<Name, MorvaEngine::Name>); \
    static_assert(!std::is_same_v<Name, Morva::Name>);      \
    static_assert(sizeof(Morva::Name) > 0);
// For AudioClip this expands to three checks: the plain name is MorvaEngine::AudioClip, it is a
// different type from Morva::AudioClip, and the latter is fully defined. The second would fail if
// one namespace merely aliased the other's class, a case the first lets through. In the third, the
// size of a complete type is never zero, so what matters is that sizeof rejects a class that is
// only forward declared. A new entry thus needs the engine header that defines the class, and
// takes no semicolon because the macro ends with one.
MORVA_GAME_CODE_NAME(AudioClip)
MORVA_GAME_CODE_NAME(AudioSource)
MORVA_GAME_CODE_NAME(AssetBundle)
MORVA_GAME_CODE_NAME(AssetBundleCreateRequest)
MORVA_GAME_CODE_NAME(AsyncOperation)
MORVA_GAME_CODE_NAME(TextAsset)
MORVA_GAME_CODE_NAME(GUIContent)
MORVA_GAME_CODE_NAME(GUIStyle)
MORVA_GAME_CODE_NAME(GUIStyleState)
MORVA_GAME_CODE_NAME(RectOffset)
MORVA_GAME_CODE_NAME(Collider)
MORVA_GAME_CODE_NAME(BoxCollider)
MORVA_GAME_CODE_NAME(CapsuleCollider)
MORVA_GAME_CODE_NAME(SphereCollider)
MORVA_GAME_CODE_NAME(MeshCollider)
MORVA_GAME_CODE_NAME(CharacterController)
MORVA_GAME_CODE_NAME(Rigidbody)
MORVA_GAME_CODE_NAME(PhysicMaterial)
MORVA_GAME_CODE_NAME(RaycastHit)
MORVA_GAME_CODE_NAME(Collider2D)
MORVA_GAME_CODE_NAME(BoxCollider2D)
MORVA_GAME_CODE_NAME(Rigidbody2D)
MORVA_GAME_CODE_NAME(RaycastHit2D)
MORVA_GAME_CODE_NAME(Coroutine)
MORVA_GAME_CODE_NAME(QualitySettings)
MORVA_GAME_CODE_NAME(Transform)
MORVA_GAME_CODE_NAME(Behaviour)
MORVA_GAME_CODE_NAME(MonoBehaviour)
MORVA_GAME_CODE_NAME(Renderer)
MORVA_GAME_CODE_NAME(MeshFilter)
MORVA_GAME_CODE_NAME(MeshRenderer)
MORVA_GAME_CODE_NAME(Texture)
MORVA_GAME_CODE_NAME(Texture2D)
MORVA_GAME_CODE_NAME(RenderTexture)
MORVA_GAME_CODE_NAME(Shader)
MORVA_GAME_CODE_NAME(Sprite)
MORVA_GAME_CODE_NAME(SpriteRenderer)
MORVA_GAME_CODE_NAME(Camera)
MORVA_GAME_CODE_NAME(Light)
MORVA_GAME_CODE_NAME(LineRenderer)
MORVA_GAME_CODE_NAME(SkinnedMeshRenderer)
MORVA_GAME_CODE_NAME(ParticleEmitter)
MORVA_GAME_CODE_NAME(Animation)
MORVA_GAME_CODE_NAME(AnimationClip)
MORVA_GAME_CODE_NAME(AnimationEvent)
MORVA_GAME_CODE_NAME(AnimationState)
MORVA_GAME_CODE_NAME(Animator)
MORVA_GAME_CODE_NAME(AnimatorStateInfo)
MORVA_GAME_CODE_NAME(Motion)
MORVA_GAME_CODE_NAME(RuntimeAnimatorController)
MORVA_GAME_CODE_NAME(Plane)
MORVA_GAME_CODE_NAME(Ray)
MORVA_GAME_CODE_NAME(Mesh)
MORVA_GAME_CODE_NAME(Font)
#undef MORVA_GAME_CODE_NAME
static_assert(std::is_base_of_v<System::Object, Object>);
// is_base_of also yields true when both arguments are the same class, so this rules out identity
// as well as direct or indirect inheritance. It supplies for Object the distinctness check that
// the macro makes for the other names. Object must be a complete type here, since a forward
// declaration does not reveal its bases.
static_assert(!std::is_base_of_v<Morva::Object, Object>);

// The static assertions stop the build when they fail, while the expectations in this body are
// evaluated when the test runs. The Morva qualifier is required because plain Object in this
// namespace is the API's class.
TEST(GameCodeNames, EngineBaseClassIsQualified) {
    // The engine's base class is still there, under its namespace, for engine code.
    EXPECT_EQ(Morva::Object::kClassID, 0);
    // The stored name carries no namespace, so it is "Object" and not "Morva::Object".
    // EXPECT_STREQ compares the characters, whereas EXPECT_EQ on C strings would compare pointers.
    EXPECT_STREQ(Morva::Object::kClassName, "Object");
}

// The canvas library's names: its Image is not the engine's pixel image.
namespace ui_code {
using namespace MorvaEngine::UI;
// The outer using-directive still applies in this nested namespace, so names from both MorvaEngine
// and MorvaEngine::UI are candidates. An Image declared directly in MorvaEngine, or globally,
// would make this line ambiguous.
static_assert(std::is_same_v<Image, MorvaEngine::UI::Image>);
static_assert(!std::is_same_v<Image, Morva::Image>);
}  // namespace ui_code
}  // namespace game_code_names
