#pragma once
// The base of the second image-effect set: device and shader checks that switch an effect off with a
// message, material makers, and the one-texel border strips; the low-level quad helpers; and the cached
// screen-grid meshes of many small quads or triangles that scatter-style effects draw.

#include <cstdint>

#include "platform/managed/Array.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace MorvaEngine {
class Camera;
class Material;
class Mesh;
class RenderTexture;
class Shader;
}  // namespace MorvaEngine

namespace Vantor {

class PostEffectsBase : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", PostEffectsBase, MorvaEngine::MonoBehaviour)
  public:
    // In the managed slot order. Reuses m2Create while it is a material of s; switches the effect off
    // when s is missing or unsupported.
    virtual MorvaEngine::Material* CheckShaderAndCreateMaterial(MorvaEngine::Shader* s,
                                                                MorvaEngine::Material* m2Create);
    // The same without switching the effect off.
    virtual MorvaEngine::Material* CreateMaterial(MorvaEngine::Shader* s, MorvaEngine::Material* m2Create);
    virtual void OnEnable();
    virtual bool CheckSupport();
    // Every effect overrides it; this one only warns.
    virtual bool CheckResources();
    virtual void Start();
    virtual bool CheckSupport(bool needDepth);
    virtual bool CheckSupport(bool needDepth, bool needHdr);
    virtual bool Dx11Support();
    virtual void ReportAutoDisable();
    // Outdated-shader message; always false.
    virtual bool CheckShader(MorvaEngine::Shader* s);
    virtual void NotSupported();
    virtual void DrawBorder(MorvaEngine::RenderTexture* dest, MorvaEngine::Material* material);

  protected:
    bool supportHDRTextures = true;
    bool supportDX11 = false;
    bool isSupported = true;
};

class PostEffectsHelper : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", PostEffectsHelper, MorvaEngine::MonoBehaviour)
  public:
    void Start() {}
    // Logs and writes nothing: the helper is no effect of its own.
    void OnRenderImage(MorvaEngine::RenderTexture* source, MorvaEngine::RenderTexture* destination);
    // A quad that fills the camera's view at distance dist, every pass of the material.
    static void DrawLowLevelPlaneAlignedWithCamera(float dist, MorvaEngine::RenderTexture* source,
                                                   MorvaEngine::RenderTexture* dest, MorvaEngine::Material* material,
                                                   MorvaEngine::Camera* cameraForProjectionMatrix);
    static void DrawBorder(MorvaEngine::RenderTexture* dest, MorvaEngine::Material* material);
    // A quad over (x1, y1)-(x2, y2) in 0..1 coordinates, every pass of the material.
    static void DrawLowLevelQuad(float x1, float x2, float y1, float y2, MorvaEngine::RenderTexture* source,
                                 MorvaEngine::RenderTexture* dest, MorvaEngine::Material* material);
};

// Meshes of a grid's cells, one degenerate quad per cell at the cell's position; the shader places the
// corners by uv. One cache for the process, rebuilt (the earlier meshes destroyed) for another cell count.
class Quads : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", Quads, MorvaEngine::MonoBehaviour)
  public:
    static constexpr int32_t kMaxQuadsPerMesh = 10833;  // 65000 / 6, whole

    static bool HasMeshes();
    static void Cleanup();
    static managed::Array<MorvaEngine::Mesh*>* GetMeshes(int32_t totalWidth, int32_t totalHeight);
    // triCount counts quads.
    static MorvaEngine::Mesh* GetMesh(int32_t triCount, int32_t triOffset, int32_t totalWidth, int32_t totalHeight);

    static managed::StaticRoot<managed::Array<MorvaEngine::Mesh*>> meshes;
    static int32_t currentQuads;
};

class Triangles : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", Triangles, MorvaEngine::MonoBehaviour)
  public:
    static constexpr int32_t kMaxTrianglesPerMesh = 21666;  // 65000 / 3, whole

    static bool HasMeshes();
    static void Cleanup();
    static managed::Array<MorvaEngine::Mesh*>* GetMeshes(int32_t totalWidth, int32_t totalHeight);
    static MorvaEngine::Mesh* GetMesh(int32_t triCount, int32_t triOffset, int32_t totalWidth, int32_t totalHeight);

    static managed::StaticRoot<managed::Array<MorvaEngine::Mesh*>> meshes;
    static int32_t currentTris;
};

}  // namespace Vantor
