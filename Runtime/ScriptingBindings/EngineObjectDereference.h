/*
 * Gives internal call bodies a typed way from a managed wrapper to the native object of a given
 * class. The choice within a pair is about who handles absence: the pointer form leaves the null
 * test to the caller and suits optional arguments, while the reference form has no null to return
 * and suits the instance a call cannot do without. The classes are only forward declared, so
 * including this header does not pull in the engine headers.
 */
#pragma once
// The dereference pairs of the built engine classes that serve as the instance of internal calls
// (the scene classes' pairs are in SceneObjectBindings.h). The plain form gives null for a null or
// dead wrapper or an object of another class; the OrThrow form raises NullReferenceException with
// an empty message instead.

#include "Runtime/Mono/ScriptingRuntime.h"

namespace Morva {
class AssetBundle;
}
// The classes are incomplete types here. A source that calls a member on a result, or converts it
// to a base class such as Texture, has to include the header of that class as well.
class Behaviour;
class Camera;
class Mesh;
class MeshFilter;
class MonoBehaviour;
class Renderer;
class RenderTexture;
class Shader;
class Sprite;
class SpriteRenderer;
namespace Morva {
class TextAsset;
}
class Texture;
class Texture2D;
class Texture3D;
namespace Morva {
// The native material. MorvaEngine::Material is a different type, the managed wrapper, so the
// namespace has to be spelled out wherever both are in reach.
class Material;
class ParticleSystem;
}  // namespace Morva

Behaviour* BehaviourFromScriptingWrapper(ScriptingObject* wrapper);
// The exception leaves the calling body at once, so this conversion belongs before any state is
// changed.
Behaviour& ScriptingObjectToBehaviourOrThrow(ScriptingObject* wrapper);
Texture* TextureFromScriptingWrapper(ScriptingObject* wrapper);
Texture& ScriptingObjectToTextureOrThrow(ScriptingObject* wrapper);
Texture2D* Texture2DFromScriptingWrapper(ScriptingObject* wrapper);
Texture2D& ScriptingObjectToTexture2DOrThrow(ScriptingObject* wrapper);
Texture3D* Texture3DFromScriptingWrapper(ScriptingObject* wrapper);
Texture3D& ScriptingObjectToTexture3DOrThrow(ScriptingObject* wrapper);
RenderTexture* RenderTextureFromScriptingWrapper(ScriptingObject* wrapper);
RenderTexture& ScriptingObjectToRenderTextureOrThrow(ScriptingObject* wrapper);
Shader* ShaderFromScriptingWrapper(ScriptingObject* wrapper);
Shader& ScriptingObjectToShaderOrThrow(ScriptingObject* wrapper);
Sprite* SpriteFromScriptingWrapper(ScriptingObject* wrapper);
Sprite& ScriptingObjectToSpriteOrThrow(ScriptingObject* wrapper);
Morva::Material* MaterialFromScriptingWrapper(ScriptingObject* wrapper);
Morva::Material& ScriptingObjectToMaterialOrThrow(ScriptingObject* wrapper);
Morva::ParticleSystem* ParticleSystemFromScriptingWrapper(ScriptingObject* wrapper);
Morva::ParticleSystem& ScriptingObjectToParticleSystemOrThrow(ScriptingObject* wrapper);
Renderer* RendererFromScriptingWrapper(ScriptingObject* wrapper);
Renderer& ScriptingObjectToRendererOrThrow(ScriptingObject* wrapper);
MeshFilter* MeshFilterFromScriptingWrapper(ScriptingObject* wrapper);
MeshFilter& ScriptingObjectToMeshFilterOrThrow(ScriptingObject* wrapper);
Mesh* MeshFromScriptingWrapper(ScriptingObject* wrapper);
Mesh& ScriptingObjectToMeshOrThrow(ScriptingObject* wrapper);
SpriteRenderer* SpriteRendererFromScriptingWrapper(ScriptingObject* wrapper);
SpriteRenderer& ScriptingObjectToSpriteRendererOrThrow(ScriptingObject* wrapper);
Morva::TextAsset* TextAssetFromScriptingWrapper(ScriptingObject* wrapper);
Morva::TextAsset& ScriptingObjectToTextAssetOrThrow(ScriptingObject* wrapper);
MonoBehaviour* MonoBehaviourFromScriptingWrapper(ScriptingObject* wrapper);
MonoBehaviour& ScriptingObjectToMonoBehaviourOrThrow(ScriptingObject* wrapper);
Morva::AssetBundle* AssetBundleFromScriptingWrapper(ScriptingObject* wrapper);
Morva::AssetBundle& ScriptingObjectToAssetBundleOrThrow(ScriptingObject* wrapper);
Camera* CameraFromScriptingWrapper(ScriptingObject* wrapper);
Camera& ScriptingObjectToCameraOrThrow(ScriptingObject* wrapper);
