#pragma once
// Internal calls of immediate drawing and GPU buffers: Graphics, GL and GeometryUtility
// (GraphicsBindings.cpp), ComputeBuffer and Material.SetBuffer (ComputeBufferBindings.cpp), and the
// display calls of Display (DisplayBindings.cpp), answered by the shell's display manager. Included by
// InternalCallList.h.

#include <cstdint>

namespace managed {
class ArrayBase;
}
namespace System {
class String;
}
namespace MorvaEngine {
struct Bounds;
struct Color;
struct Matrix4x4;
struct RenderBuffer;
class Camera;
class ComputeBuffer;
class Material;
class Mesh;
class RenderTexture;
class Texture;
}  // namespace MorvaEngine

#define MORVA_INTERNAL_CALLS_GRAPHICS(X)                                                                               \
    /* Graphics: mesh drawing after SetPass, blits, render and random-write targets. */                                \
    X(Graphics_INTERNAL_CALL_Internal_DrawMeshNow2,                                                                    \
      "MorvaEngine.Graphics::INTERNAL_CALL_Internal_DrawMeshNow2(MorvaEngine.Mesh,MorvaEngine.Matrix4x4&,"             \
      "System.Int32)",                                                                                                 \
      Bound, void(MorvaEngine::Mesh*, MorvaEngine::Matrix4x4*, int32_t))                                               \
    X(Graphics_DrawProceduralIndirect,                                                                                 \
      "MorvaEngine.Graphics::DrawProceduralIndirect(MorvaEngine.MeshTopology,MorvaEngine.ComputeBuffer,System.Int32)", \
      Bound, void(int32_t, MorvaEngine::ComputeBuffer*, int32_t))                                                      \
    X(Graphics_Blit, "MorvaEngine.Graphics::Blit(MorvaEngine.Texture,MorvaEngine.RenderTexture)", Bound,               \
      void(MorvaEngine::Texture*, MorvaEngine::RenderTexture*))                                                        \
    X(Graphics_Internal_BlitMaterial,                                                                                  \
      "MorvaEngine.Graphics::Internal_BlitMaterial(MorvaEngine.Texture,MorvaEngine.RenderTexture,"                     \
      "MorvaEngine.Material,System.Int32,System.Boolean)",                                                             \
      Bound, void(MorvaEngine::Texture*, MorvaEngine::RenderTexture*, MorvaEngine::Material*, int32_t, int32_t))       \
    X(Graphics_Internal_BlitMultiTap,                                                                                  \
      "MorvaEngine.Graphics::Internal_BlitMultiTap(MorvaEngine.Texture,MorvaEngine.RenderTexture,"                     \
      "MorvaEngine.Material,MorvaEngine.Vector2[])",                                                                   \
      Bound, void(MorvaEngine::Texture*, MorvaEngine::RenderTexture*, MorvaEngine::Material*, managed::ArrayBase*))    \
    X(Graphics_Internal_SetRT,                                                                                         \
      "MorvaEngine.Graphics::Internal_SetRT(MorvaEngine.RenderTexture,System.Int32,System.Int32)", Bound,              \
      void(MorvaEngine::RenderTexture*, int32_t, int32_t))                                                             \
    X(Graphics_Internal_SetRandomWriteTargetBuffer,                                                                    \
      "MorvaEngine.Graphics::Internal_SetRandomWriteTargetBuffer(System.Int32,MorvaEngine.ComputeBuffer)", Bound,      \
      void(int32_t, MorvaEngine::ComputeBuffer*))                                                                      \
    X(Graphics_ClearRandomWriteTargets, "MorvaEngine.Graphics::ClearRandomWriteTargets()", Bound, void())              \
    /* GL: immediate primitives, matrices and their stacks, clears. */                                                 \
    X(GL_Vertex3, "MorvaEngine.GL::Vertex3(System.Single,System.Single,System.Single)", Bound,                         \
      void(float, float, float))                                                                                       \
    X(GL_TexCoord2, "MorvaEngine.GL::TexCoord2(System.Single,System.Single)", Bound, void(float, float))               \
    X(GL_MultiTexCoord2, "MorvaEngine.GL::MultiTexCoord2(System.Int32,System.Single,System.Single)", Bound,            \
      void(int32_t, float, float))                                                                                     \
    X(GL_Begin, "MorvaEngine.GL::Begin(System.Int32)", Bound, void(int32_t))                                           \
    X(GL_End, "MorvaEngine.GL::End()", Bound, void())                                                                  \
    X(GL_LoadOrtho, "MorvaEngine.GL::LoadOrtho()", Bound, void())                                                      \
    X(GL_INTERNAL_CALL_LoadProjectionMatrix,                                                                           \
      "MorvaEngine.GL::INTERNAL_CALL_LoadProjectionMatrix(MorvaEngine.Matrix4x4&)", Bound,                             \
      void(MorvaEngine::Matrix4x4*))                                                                                   \
    X(GL_LoadIdentity, "MorvaEngine.GL::LoadIdentity()", Bound, void())                                                \
    X(GL_PushMatrix, "MorvaEngine.GL::PushMatrix()", Bound, void())                                                    \
    X(GL_PopMatrix, "MorvaEngine.GL::PopMatrix()", Bound, void())                                                      \
    X(GL_INTERNAL_CALL_GetGPUProjectionMatrix,                                                                         \
      "MorvaEngine.GL::INTERNAL_CALL_GetGPUProjectionMatrix(MorvaEngine.Matrix4x4&,System.Boolean)", Bound,            \
      MorvaEngine::Matrix4x4(MorvaEngine::Matrix4x4*, int32_t))                                                        \
    X(GL_INTERNAL_CALL_Internal_Clear,                                                                                 \
      "MorvaEngine.GL::INTERNAL_CALL_Internal_Clear(System.Boolean,System.Boolean,MorvaEngine.Color&,System.Single)",  \
      Bound, void(int32_t, int32_t, MorvaEngine::Color*, float))                                                       \
    X(GL_ClearWithSkybox, "MorvaEngine.GL::ClearWithSkybox(System.Boolean,MorvaEngine.Camera)", Bound,                 \
      void(int32_t, MorvaEngine::Camera*))                                                                             \
    /* GeometryUtility: frustum planes and the box test. */                                                            \
    X(GeometryUtility_INTERNAL_CALL_Internal_ExtractPlanes,                                                            \
      "MorvaEngine.GeometryUtility::INTERNAL_CALL_Internal_ExtractPlanes(MorvaEngine.Plane[],MorvaEngine.Matrix4x4&)", \
      Bound, void(managed::ArrayBase*, MorvaEngine::Matrix4x4*))                                                       \
    X(GeometryUtility_INTERNAL_CALL_TestPlanesAABB,                                                                    \
      "MorvaEngine.GeometryUtility::INTERNAL_CALL_TestPlanesAABB(MorvaEngine.Plane[],MorvaEngine.Bounds&)", Bound,     \
      int32_t(managed::ArrayBase*, MorvaEngine::Bounds*))                                                              \
    /* ComputeBuffer: the native buffer's life and uploads; Material.SetBuffer binds one. */                           \
    X(ComputeBuffer_InitBuffer,                                                                                        \
      "MorvaEngine.ComputeBuffer::InitBuffer(MorvaEngine.ComputeBuffer,System.Int32,System.Int32,"                     \
      "MorvaEngine.ComputeBufferType)",                                                                                \
      Bound, void(MorvaEngine::ComputeBuffer*, int32_t, int32_t, int32_t))                                             \
    X(ComputeBuffer_DestroyBuffer, "MorvaEngine.ComputeBuffer::DestroyBuffer(MorvaEngine.ComputeBuffer)", Bound,       \
      void(MorvaEngine::ComputeBuffer*))                                                                               \
    X(ComputeBuffer_InternalSetData, "MorvaEngine.ComputeBuffer::InternalSetData(System.Array,System.Int32)", Bound,   \
      void(MorvaEngine::ComputeBuffer*, managed::ArrayBase*, int32_t))                                                 \
    X(ComputeBuffer_CopyCount,                                                                                         \
      "MorvaEngine.ComputeBuffer::CopyCount(MorvaEngine.ComputeBuffer,MorvaEngine.ComputeBuffer,System.Int32)", Bound, \
      void(MorvaEngine::ComputeBuffer*, MorvaEngine::ComputeBuffer*, int32_t))                                         \
    X(Material_SetBuffer, "MorvaEngine.Material::SetBuffer(System.String,MorvaEngine.ComputeBuffer)", Bound,           \
      void(MorvaEngine::Material*, System::String*, MorvaEngine::ComputeBuffer*))                                      \
    /* Display: the shell's display surfaces, answered by the display manager's services. */                           \
    X(Display_GetSystemExtImpl, "MorvaEngine.Display::GetSystemExtImpl(System.IntPtr,System.Int32&,System.Int32&)",    \
      Bound, void(intptr_t, int32_t*, int32_t*))                                                                       \
    X(Display_GetRenderingExtImpl,                                                                                     \
      "MorvaEngine.Display::GetRenderingExtImpl(System.IntPtr,System.Int32&,System.Int32&)", Bound,                    \
      void(intptr_t, int32_t*, int32_t*))                                                                              \
    X(Display_GetRenderingBuffersImpl,                                                                                 \
      "MorvaEngine.Display::GetRenderingBuffersImpl(System.IntPtr,MorvaEngine.RenderBuffer&,"                          \
      "MorvaEngine.RenderBuffer&)",                                                                                    \
      Bound, void(intptr_t, MorvaEngine::RenderBuffer*, MorvaEngine::RenderBuffer*))                                   \
    X(Display_SetRenderingResolutionImpl,                                                                              \
      "MorvaEngine.Display::SetRenderingResolutionImpl(System.IntPtr,System.Int32,System.Int32)", Bound,               \
      void(intptr_t, int32_t, int32_t))                                                                                \
    X(Display_ActivateDisplayImpl, "MorvaEngine.Display::ActivateDisplayImpl(System.IntPtr)", Bound, void(intptr_t))
