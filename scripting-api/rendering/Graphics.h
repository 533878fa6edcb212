#pragma once
// MorvaEngine.Graphics, MorvaEngine.GL and MorvaEngine.GeometryUtility: drawing a mesh with the pass
// Material.SetPass made current, full-screen blits, render and random-write targets; immediate-mode
// primitives, the device matrices with their three stacks, clears; frustum planes and box tests.
// All three are static classes.

#include <cstdint>

#include "platform/managed/Array.h"
#include "platform/managed/ManagedClass.h"
#include "scripting-api/math/Bounds.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {

class Camera;
class ComputeBuffer;
class Material;
class Mesh;
class RenderTexture;
class Texture;

// The device's own topology numbers, passed on unchanged.
enum class MeshTopology : int32_t { Triangles = 0, Quads = 2, Lines = 3, LineStrip = 4, Points = 5 };
MORVA_ENUM("MorvaEngine", MeshTopology, Triangles, Quads, Lines, LineStrip, Points)

class Graphics : public System::Object {
    MORVA_CLASS("MorvaEngine", Graphics, System::Object)
  public:
    // Every submesh, with the pass the last successful Material.SetPass made current; without one
    // only "DrawMesh requires material.SetPass before!" is logged.
    static void DrawMeshNow(Mesh* mesh, Matrix4x4 matrix) { Internal_DrawMeshNow2(mesh, matrix, -1); }
    static void DrawProceduralIndirect(MeshTopology topology, ComputeBuffer* bufferWithArgs, int32_t argsOffset);
    // A null destination is the back buffer.
    static void Blit(Texture* source, RenderTexture* dest);
    static void Blit(Texture* source, RenderTexture* dest, Material* mat) { Blit(source, dest, mat, -1); }
    // pass -1 runs every pass; a null material logs and draws nothing.
    static void Blit(Texture* source, RenderTexture* dest, Material* mat, int32_t pass) {
        Internal_BlitMaterial(source, dest, mat, pass, true);
    }
    static void BlitMultiTap(Texture* source, RenderTexture* dest, Material* mat, managed::Array<Vector2>* offsets);
    // Null makes the back buffer current.
    static void SetRenderTarget(RenderTexture* rt) { Internal_SetRT(rt, 0, -1); }
    // "GetRef" for a null or released buffer.
    static void SetRandomWriteTarget(int32_t index, ComputeBuffer* uav);
    static void ClearRandomWriteTargets();

  private:
    static void Internal_DrawMeshNow2(Mesh* mesh, Matrix4x4 matrix, int32_t materialIndex);
    static void Internal_BlitMaterial(Texture* source, RenderTexture* dest, Material* mat, int32_t pass, bool setRT);
    static void Internal_BlitMultiTap(Texture* source, RenderTexture* dest, Material* mat,
                                      managed::Array<Vector2>* offsets);
    static void Internal_SetRT(RenderTexture* rt, int32_t mipLevel, int32_t face);
    static void Internal_SetRandomWriteTargetBuffer(int32_t index, ComputeBuffer* uav);
};

class GL : public System::Object {
    MORVA_CLASS("MorvaEngine", GL, System::Object)
  public:
    static void Vertex3(float x, float y, float z);
    // Every texture unit.
    static void TexCoord2(float x, float y);
    static void MultiTexCoord2(int32_t unit, float x, float y);
    // 1 lines, 4 triangles, 5 triangle strip, 7 quads; any other mode raises "Invalid mode for GL.Begin".
    static void Begin(int32_t mode);
    static void End();
    // Projection over 0..1 in x and y (near -1, far 100), view identity.
    static void LoadOrtho();
    static void LoadProjectionMatrix(Matrix4x4 mat);
    // The view matrix becomes the identity.
    static void LoadIdentity();
    // Saves view, world and projection; fifteen levels at most.
    static void PushMatrix();
    // Loads the level the matching push saved (the identity when nothing was saved).
    static void PopMatrix();
    // Unchanged on devices with the OpenGL clip space; otherwise y flipped for textures and depth
    // mapped to 0..1.
    static Matrix4x4 GetGPUProjectionMatrix(Matrix4x4 proj, bool renderIntoTexture);
    static void Clear(bool clearDepth, bool clearColor, Color backgroundColor) {
        Clear(clearDepth, clearColor, backgroundColor, 1.0f);
    }
    static void Clear(bool clearDepth, bool clearColor, Color backgroundColor, float depth) {
        Internal_Clear(clearDepth, clearColor, backgroundColor, depth);
    }
    // Nothing for a null or destroyed camera or one without a sky box.
    static void ClearWithSkybox(bool clearDepth, Camera* camera);

  private:
    static void Internal_Clear(bool clearDepth, bool clearColor, Color backgroundColor, float depth);
};

class GeometryUtility : public System::Object {
    MORVA_CLASS("MorvaEngine", GeometryUtility, System::Object)
  public:
    // Left, right, bottom, top, near, far of projectionMatrix × worldToCameraMatrix; a null camera
    // raises NullReferenceException.
    static managed::Array<Plane>* CalculateFrustumPlanes(Camera* camera);
    static managed::Array<Plane>* CalculateFrustumPlanes(Matrix4x4 worldToProjectionMatrix);
    // False when the box lies wholly behind one of the planes; true for a null or empty array.
    static bool TestPlanesAABB(managed::Array<Plane>* planes, Bounds bounds);

  private:
    static void Internal_ExtractPlanes(managed::Array<Plane>* planes, Matrix4x4 worldToProjectionMatrix);
};

void RegisterGraphicsApiClasses();

}  // namespace MorvaEngine
