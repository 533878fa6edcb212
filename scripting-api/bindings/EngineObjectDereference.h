/*
 * Declares the functions that lead from a managed wrapper to the native object behind it, two for
 * each class: one returns a pointer, the other a reference. The native classes are only forward
 * declared, so a binding unit can include this without pulling in every engine header. A unit that
 * uses members of the object must include that class's own header as well. The functions are
 * global, while the types are qualified with Morva:: because the managed API has classes of the
 * same names in MorvaEngine.
 */
#pragma once
// The dereference pairs of the built engine classes that serve as the instance of internal calls
// (the scene classes' pairs are in SceneObjectBindings.h). The plain form gives null for a null or
// dead wrapper or an object of another class; the OrThrow form raises NullReferenceException with
// an empty message instead.

#include "Runtime/Mono/ScriptingRuntime.h"

namespace Morva {
// An incomplete type is enough for the pointers and references below. Until the full header is
// included, the compiler also does not know the base classes, so the result cannot be converted to
// a base pointer.
class AssetBundle;
}
namespace Morva {
class Behaviour;
}
namespace Morva {
class Camera;
}
namespace Morva {
class Mesh;
}
namespace Morva {
class MeshFilter;
}
namespace Morva {
class MonoBehaviour;
}
namespace Morva {
class Renderer;
}
namespace Morva {
class RenderTexture;
}
namespace Morva {
class Shader;
}
namespace Morva {
class Sprite;
}
namespace Morva {
class SpriteRenderer;
}
namespace Morva {
class TextAsset;
}
namespace Morva {
class Texture;
}
namespace Morva {
class Texture2D;
}
namespace Morva {
class Texture3D;
}
namespace Morva {
// Not to be confused with MorvaEngine::Material, the managed class: Material_SetBuffer takes that
// one as its instance and gets this one from the dereference.
class Material;
class ParticleSystem;
}  // namespace Morva
namespace Morva {
class Light;
class LineRenderer;
class ParticleEmitter;
class SkinnedMeshRenderer;
}  // namespace Morva
// Must stay at global scope. Declared inside Morva it would be a second, unrelated type, and the
// two functions at the end would no longer match their definitions.
class TextMesh;

// The pointer form suits an optional argument, where null is an acceptable answer; the caller has
// to test the result before using it. Neither form gives the caller ownership of the object.
Morva::Behaviour* BehaviourFromScriptingWrapper(ScriptingObject* wrapper);
// The reference form suits the instance of a call. Take it before anything else is changed, so
// that a raised exception leaves no half-done work; the caller needs no null test afterwards.
Morva::Behaviour& ScriptingObjectToBehaviourOrThrow(ScriptingObject* wrapper);
Morva::Texture* TextureFromScriptingWrapper(ScriptingObject* wrapper);
Morva::Texture& ScriptingObjectToTextureOrThrow(ScriptingObject* wrapper);
// The texture classes have separate pairs because each checks against its own class ID. Use the
// pair of the class whose members are needed, rather than casting the result of
// TextureFromScriptingWrapper.
Morva::Texture2D* Texture2DFromScriptingWrapper(ScriptingObject* wrapper);
Morva::Texture2D& ScriptingObjectToTexture2DOrThrow(ScriptingObject* wrapper);
Morva::Texture3D* Texture3DFromScriptingWrapper(ScriptingObject* wrapper);
Morva::Texture3D& ScriptingObjectToTexture3DOrThrow(ScriptingObject* wrapper);
Morva::RenderTexture* RenderTextureFromScriptingWrapper(ScriptingObject* wrapper);
Morva::RenderTexture& ScriptingObjectToRenderTextureOrThrow(ScriptingObject* wrapper);
Morva::Shader* ShaderFromScriptingWrapper(ScriptingObject* wrapper);
Morva::Shader& ScriptingObjectToShaderOrThrow(ScriptingObject* wrapper);
Morva::Sprite* SpriteFromScriptingWrapper(ScriptingObject* wrapper);
Morva::Sprite& ScriptingObjectToSpriteOrThrow(ScriptingObject* wrapper);
Morva::Material* MaterialFromScriptingWrapper(ScriptingObject* wrapper);
// Material_SetBuffer shows the usual pattern: it resolves its instance with this first, and only
// then converts the name and reads the buffer.
Morva::Material& ScriptingObjectToMaterialOrThrow(ScriptingObject* wrapper);
Morva::ParticleSystem* ParticleSystemFromScriptingWrapper(ScriptingObject* wrapper);
Morva::ParticleSystem& ScriptingObjectToParticleSystemOrThrow(ScriptingObject* wrapper);
Morva::Renderer* RendererFromScriptingWrapper(ScriptingObject* wrapper);
Morva::Renderer& ScriptingObjectToRendererOrThrow(ScriptingObject* wrapper);
Morva::MeshFilter* MeshFilterFromScriptingWrapper(ScriptingObject* wrapper);
Morva::MeshFilter& ScriptingObjectToMeshFilterOrThrow(ScriptingObject* wrapper);
Morva::Mesh* MeshFromScriptingWrapper(ScriptingObject* wrapper);
Morva::Mesh& ScriptingObjectToMeshOrThrow(ScriptingObject* wrapper);
Morva::SpriteRenderer* SpriteRendererFromScriptingWrapper(ScriptingObject* wrapper);
Morva::SpriteRenderer& ScriptingObjectToSpriteRendererOrThrow(ScriptingObject* wrapper);
Morva::TextAsset* TextAssetFromScriptingWrapper(ScriptingObject* wrapper);
Morva::TextAsset& ScriptingObjectToTextAssetOrThrow(ScriptingObject* wrapper);
Morva::MonoBehaviour* MonoBehaviourFromScriptingWrapper(ScriptingObject* wrapper);
Morva::MonoBehaviour& ScriptingObjectToMonoBehaviourOrThrow(ScriptingObject* wrapper);
Morva::AssetBundle* AssetBundleFromScriptingWrapper(ScriptingObject* wrapper);
Morva::AssetBundle& ScriptingObjectToAssetBundleOrThrow(ScriptingObject* wrapper);
Morva::Camera* CameraFromScriptingWrapper(ScriptingObject* wrapper);
Morva::Camera& ScriptingObjectToCameraOrThrow(ScriptingObject* wrapper);
Morva::Light* LightFromScriptingWrapper(ScriptingObject* wrapper);
Morva::Light& ScriptingObjectToLightOrThrow(ScriptingObject* wrapper);
Morva::LineRenderer* LineRendererFromScriptingWrapper(ScriptingObject* wrapper);
Morva::LineRenderer& ScriptingObjectToLineRendererOrThrow(ScriptingObject* wrapper);
Morva::SkinnedMeshRenderer* SkinnedMeshRendererFromScriptingWrapper(ScriptingObject* wrapper);
Morva::SkinnedMeshRenderer& ScriptingObjectToSkinnedMeshRendererOrThrow(ScriptingObject* wrapper);
Morva::ParticleEmitter* ParticleEmitterFromScriptingWrapper(ScriptingObject* wrapper);
Morva::ParticleEmitter& ScriptingObjectToParticleEmitterOrThrow(ScriptingObject* wrapper);
// The result type carries no Morva:: here, in line with the global forward declaration above.
TextMesh* TextMeshFromScriptingWrapper(ScriptingObject* wrapper);
TextMesh& ScriptingObjectToTextMeshOrThrow(ScriptingObject* wrapper);
