// Game code names the scripting API's classes unqualified. The engine's own classes that share a
// name with one of them live in namespace Morva, so such a name in game code can only mean the
// scripting API's class: were the engine's class global, the lines below would not compile
// (ambiguous), and game code that forgot the using-directive would silently get the engine's.

#include <gtest/gtest.h>

#include <type_traits>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Bundles/AssetBundle.h"
#include "Runtime/Bundles/AsyncOperation.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/TextAsset.h"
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
#include "scripting-api/assets/Assets.h"
#include "scripting-api/audio/Audio.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/gui/GUIStyle.h"
#include "scripting-api/object/Component.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Object.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/physics/Physics2D.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Texture.h"

namespace game_code_names {
using namespace MorvaEngine;

static_assert(std::is_same_v<Object, MorvaEngine::Object>);
static_assert(std::is_same_v<GameObject, MorvaEngine::GameObject>);
static_assert(std::is_same_v<Component, MorvaEngine::Component>);
static_assert(std::is_same_v<Material, MorvaEngine::Material>);

// Every other engine class sharing a scripting-API name: unqualified, game code gets the API's
// class, and the engine's is still there under Morva.
#define MORVA_GAME_CODE_NAME(Name)                          \
    static_assert(std::is_same_v<Name, MorvaEngine::Name>); \
    static_assert(!std::is_same_v<Name, Morva::Name>);      \
    static_assert(sizeof(Morva::Name) > 0);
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
#undef MORVA_GAME_CODE_NAME
static_assert(std::is_base_of_v<System::Object, Object>);
static_assert(!std::is_base_of_v<Morva::Object, Object>);

TEST(GameCodeNames, EngineBaseClassIsQualified) {
    // The engine's base class is still there, under its namespace, for engine code.
    EXPECT_EQ(Morva::Object::kClassID, 0);
    EXPECT_STREQ(Morva::Object::kClassName, "Object");
}
}  // namespace game_code_names
