/*
 * Keeps a fixed table of engine class IDs and names, and runs the registration function of each
 * engine module once per process. The two halves are not connected in code: the table is only
 * handed out for reading, and RegisterAllEngineClasses never looks at it. Adding a row therefore
 * registers nothing, and a class newly registered by a module does not appear in the table by
 * itself. Whoever adds a class has to change both places to keep them in step.
 */
#include "scripting-api/bindings/EngineClassList.h"

#include <mutex>

#include "Runtime/Animator/AnimatorRegistration.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/GfxDevice/GraphicsModule.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Navigation/NavigationModule.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Text/TextModule.h"
#include "Runtime/UI/UIModule.h"

namespace MorvaEngine {
namespace {
// Recording order of the lifecycle list; the registry later registers in class-ID order, so the
// order carries no meaning beyond being fixed.
const EngineClassEntry kEngineClasses[] = {
    {54, "Rigidbody", ""},
    {56, "Collider", ""},
    {65, "BoxCollider", ""},
    {135, "SphereCollider", ""},
    {64, "MeshCollider", ""},
    {136, "CapsuleCollider", ""},
    {143, "CharacterController", ""},
    {154, "TerrainCollider", ""},
    {50, "Rigidbody2D", ""},
    {53, "Collider2D", ""},
    {61, "BoxCollider2D", ""},
    {83, "AudioClip", ""},
    {82, "AudioSource", ""},
    {74, "AnimationClip", ""},
    {111, "Animation", ""},
    {1, "GameObject", ""},
    {95, "Animator", ""},
    {156, "TerrainData", ""},
    {224, "RectTransform", ""},
    {223, "Canvas", ""},
    {225, "CanvasGroup", ""},
    {222, "CanvasRenderer", ""},
    {142, "AssetBundle", ""},
    {104, "RenderSettings", ""},
    {47, "QualitySettings", ""},
    {33, "MeshFilter", ""},
    {43, "Mesh", ""},
    {137, "SkinnedMeshRenderer", ""},
    {25, "Renderer", ""},
    {102, "TextMesh", ""},
    {88, "ParticleEmitter", ""},
    {120, "LineRenderer", ""},
    {157, "LightmapSettings", ""},
    {27, "Texture", ""},
    {28, "Texture2D", ""},
    {117, "Texture3D", ""},
    {84, "RenderTexture", ""},
    {133, "GUIElement", ""},
    {131, "GUITexture", ""},
    {132, "GUIText", ""},
    {128, "Font", ""},
    {92, "GUILayer", ""},
    {198, "ParticleSystem", ""},
    {49, "TextAsset", ""},
    {48, "Shader", ""},
    {21, "Material", ""},
    {213, "Sprite", ""},
    {212, "SpriteRenderer", ""},
    {8, "Behaviour", ""},
    {20, "Camera", ""},
    {114, "MonoBehaviour", ""},
    {2, "Component", ""},
    {108, "Light", ""},
    {4, "Transform", ""},
    {23, "MeshRenderer", ""},
    {93, "RuntimeAnimatorController", ""},
    {96, "TrailRenderer", ""},
    {45, "Skybox", ""},
    {81, "AudioListener", ""},
    {134, "PhysicMaterial", ""},
    {150, "PreloadData", ""},
    {89, "Cubemap", ""},
    {3, "LevelGameManager", ""},
    {9, "GameManager", ""},
    {18, "EditorExtension", ""},
    {29, "SceneSettings", ""},
    {90, "Avatar", ""},
    {91, "AnimatorController", ""},
    {115, "MonoScript", ""},
    {124, "FlareLayer", ""},
    {127, "HaloManager", ""},
    {130, "NamedObject", ""},
    {180, "AudioBehaviour", ""},
    {196, "NavMeshSettings", ""},
    {199, "ParticleSystemRenderer", ""},
    {207, "Motion", ""},
    {5, "TimeManager", ""},
    {11, "AudioManager", ""},
    {13, "InputManager", ""},
    {19, "Physics2DSettings", ""},
    {30, "GraphicsSettings", ""},
    {55, "PhysicsManager", ""},
    {78, "TagManager", ""},
    {94, "ScriptMapper", ""},
    {98, "DelayedCallManager", ""},
    {116, "MonoManager", ""},
    {126, "NavMeshLayers", ""},
    {129, "PlayerSettings", ""},
    {141, "BuildSettings", ""},
    {147, "ResourceManager", ""},
};
}  // namespace

// The span is a view of the constant array: nothing is copied, the caller owns nothing, and it
// stays valid for the life of the program. Its size follows the array, so a new row is counted
// without further change. The rows are not sorted by ID (the first four are 54, 56, 65 and 135),
// so finding an ID takes a linear scan, not a binary search.
std::span<const EngineClassEntry> GetEngineClassList() { return kEngineClasses; }

}  // namespace MorvaEngine

// May be called repeatedly and from several threads: later calls return without registering again,
// and a call that arrives during the first one waits until it has finished.
void RegisterAllEngineClasses() {
    // Static, so that all calls share the one flag; an ordinary local would run the registrations
    // on each call.
    static std::once_flag s_once;
    // If a registration throws, the exception reaches the caller and the flag stays unset, so the
    // next call starts again from the first module. None of these functions may call
    // RegisterAllEngineClasses themselves: entering call_once again on the same flag from inside
    // it deadlocks.
    std::call_once(s_once, [] {
        // Each module records its own classes (and the bases it needs); together they cover the
        // built entries of the list above.
        RegisterPlayerClasses();
        RegisterGraphicsClasses();
        // Some steps cover a whole module and others, like this one, a single class. A class whose
        // module has no step in this list is not recorded by this function.
        RegisterMonoManagerClass();
        RegisterTextAssetClass();
        RegisterShaderAssetClasses();
        RegisterMonoBehaviourClass();
        RegisterAnimatorAssetClasses();
        RegisterAudioClasses();
        RegisterPhysicsClasses();
        RegisterPhysics2DClasses();
        RegisterNavigationClasses();
        RegisterTerrainClasses();
        RegisterUIClasses();
        RegisterTextClasses();
        // The GUI manager and its player-loop seams and script-component hooks.
        RegisterIMGUIModule();
    });
}
