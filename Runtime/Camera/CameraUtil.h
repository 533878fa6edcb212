#pragma once
// Small services of the rendering code: pixel rectangles (rounding, clipping, flipping for the back
// buffer), orthographic and pixel matrices with the device's texel offset, guards that put the device
// matrices back, the clip-plane shader constants, immediate mesh drawing, clearing the current target
// (with a quad where only part of it is covered) and the three matrix stacks of the managed GL class.

#include <cstdint>

#include "Runtime/Camera/Intersection.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Rect.h"

class GfxDevice;
namespace Morva {
class Mesh;
}
class ChannelAssigns;
class ComputeBuffer;
namespace Morva {
class Shader;
}
struct Quaternionf;

// --- Rectangles ---
// Near edges rounded (floor(v + 0.5)); the far edges rounded too, and the size is their difference.
RectInt RoundRectf(const Rectf& rect);
// x and y raised to the clip rectangle's, the far edges cut at its far edges; sizes never below 0.
Rectf ClipRectf(const Rectf& rect, const Rectf& clip);
// GL counts rows from the bottom: while the back buffer is the target (and the device's projection is
// not inverted) a top-down rectangle is mirrored over the back buffer's height.
RectInt FlipScreenRectIfNeeded(const GfxDevice& device, const RectInt& rect);
// True while the device draws into its back buffer (no render texture is active).
bool IsBackBufferTarget(const GfxDevice& device);
// The height FlipScreenRectIfNeeded mirrors over: the screen's (the shell's screen manager).
int GetBackBufferHeightForFlip();
// Rounds (sizes truncated after +0.5), flips and sets the device viewport.
void SetViewportRect(const Rectf& rect);

// --- Matrices ---
Matrix4x4f BuildOrthoMatrixForRect(const Rectf& rect);
// The device's texel offset applied to the translation column (devices without half-texel offsets: none).
void ApplyTexelOffset(bool flipped, Matrix4x4f& matrix);
void LoadPixelMatrix(const Rectf& rect, GfxDevice& device, bool setViewIdentity, bool flipped);
// Viewport = the render manager's window rectangle (rounded, flipped), then a pixel matrix over it.
void SetupPixelMatrixForWindow();
// Projection over 0..1 in x and y (with the half-texel shift unless noOffset); view identity.
void LoadFullScreenOrtho(bool noOffset, GfxDevice& device, float zNear, float zFar);
// Left, right, bottom, top, near, far planes of a world-to-clip matrix, normalised.
void ExtractProjectionPlanes(const Matrix4x4f& matrix, Morva::Plane outPlanes[6]);
// "morva_CameraWorldClipPlanes0".."5" from the device's projection × view.
void SetClippingPlaneShaderProps(GfxDevice& device);
// (SetDeviceWorldMatrixAndType lives with the batch renderer, BatchRenderer.h.)

// Saves world, view and projection; puts back projection, view, world and the clip-plane constants.
class DeviceMatricesGuard {
  public:
    explicit DeviceMatricesGuard(GfxDevice& device);
    ~DeviceMatricesGuard();
    DeviceMatricesGuard(const DeviceMatricesGuard&) = delete;
    DeviceMatricesGuard& operator=(const DeviceMatricesGuard&) = delete;

  private:
    GfxDevice& m_Device;
    Matrix4x4f m_World, m_View, m_Projection;
};

// The same for view and projection only.
class ViewProjectionMatricesGuard {
  public:
    explicit ViewProjectionMatricesGuard(GfxDevice& device);
    ~ViewProjectionMatricesGuard();
    ViewProjectionMatricesGuard(const ViewProjectionMatricesGuard&) = delete;
    ViewProjectionMatricesGuard& operator=(const ViewProjectionMatricesGuard&) = delete;

  private:
    GfxDevice& m_Device;
    Matrix4x4f m_View, m_Projection;
};

// --- Drawing ---
// Sub-mesh -1 draws every sub-mesh in order; another index is clamped to the mesh's last sub-mesh.
// The view becomes the current camera's world-to-camera matrix while it draws.
void DrawMeshNow(const ChannelAssigns& channels, Morva::Mesh& mesh, const Matrix4x4f& matrix, int subMesh);
void DrawMeshNowTR(const ChannelAssigns& channels, Morva::Mesh& mesh, const Vector3f& position,
                   const Quaternionf& rotation, int subMesh);
// The device's indirect draw with arguments from a compute buffer, counted as one draw call; an error
// and nothing drawn when the device cannot draw indirectly or the buffer has no device buffer.
void DrawProceduralIndirect(int topology, const ComputeBuffer* buffer, uint32_t argumentsOffset);

enum ClearBufferBits : uint32_t { kClearColorBit = 1, kClearDepthBit = 2, kClearStencilBit = 4 };
// Device clear when the viewport covers the whole target, else a quad over the viewport only.
void ClearRenderTarget(uint32_t flags, const float color[4], float depth, int stencil);
// Pass (flags & 7) of the built-in clear shader over the viewport; nothing unless it has 8 passes.
void ClearRectWithQuad(uint32_t flags, const float color[4]);
// Tests hand in the clear shader they built; null returns to the built-in resource.
void SetClearShaderOverride(Morva::Shader* shader);

// --- The GL matrix stacks ---
class MatrixStack {
  public:
    static constexpr int kMaxDepth = 16;
    MatrixStack() { Reset(); }
    void Reset();
    // False (and a logged error) when the stack is full.
    bool Push(const Matrix4x4f& matrix);
    // False (and a logged error) when only the base entry is left.
    bool Pop();
    const Matrix4x4f& GetTop() const { return m_Entries[m_Depth - 1]; }
    int GetDepth() const { return m_Depth; }

  private:
    Matrix4x4f m_Entries[kMaxDepth];
    int m_Depth = 1;
};

enum GLMatrixStackIndex { kGLStackWorld = 0, kGLStackView = 1, kGLStackProjection = 2 };
MatrixStack& GetGLMatrixStack(int index);
// GL.PushMatrix: the device's view, world and projection go onto the stacks.
void GLPushMatrix();
// GL.PopMatrix: pops all three and loads their tops into the device (view, world, projection).
void GLPopMatrix();
