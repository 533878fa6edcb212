/*
 * Holds the shared drawing helpers for cameras: rectangle rounding and flipping, pixel and
 * full-screen projections, clip planes, immediate mesh drawing, target clears and the GL matrix
 * stacks. Nearly all of it works by changing state on the current graphics device, so code that
 * draws temporarily saves the matrices first and puts them back after. Rectangles pass through
 * FlipScreenRectIfNeeded before they become viewports, because the back buffer counts rows from
 * the other edge. The clip-plane shader values are derived from the device's view and projection,
 * so they are recomputed after those two are restored. The clear shader override and the three
 * matrix stacks are file-wide state that lasts between calls.
 */
#include "Runtime/Camera/CameraUtil.h"

#include <cmath>

#include "Runtime/Camera/BatchRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/ComputeBuffer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/gles/DrawPreparationGLES.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "platform/ios/Screen.h"

namespace {
// Null means the built-in clear shader is used. Only the pointer is kept here, so the shader must
// stay alive until another value is set.
Morva::Shader* s_ClearShaderOverride = nullptr;
// Indexed by the kGLStack constants; view, world and projection are pushed and popped together,
// which keeps their depths equal.
MatrixStack s_GLMatrixStacks[3];

// Rounds halves upward for either sign: 2.5 gives 3 and -2.5 gives -2. A plain cast would cut
// toward zero and shift negative coordinates.
int CameraUtilFloorHalf(float v) { return int(std::floor(v + 0.5f)); }
}  // namespace

// --- Rectangles --------------------------------------------------------------------------------------

RectInt RoundRectf(const Rectf& rect) {
    // Rounds the edges, not the size, so rectangles that share an edge still meet without gap or
    // overlap. With x 10.4 and width 10.4 the edges become 10 and 21, giving width 11, where
    // rounding the width alone would give 10.
    const int x = CameraUtilFloorHalf(rect.x);
    const int y = CameraUtilFloorHalf(rect.y);
    return RectInt(x, y, CameraUtilFloorHalf(rect.x + rect.width) - x, CameraUtilFloorHalf(rect.y + rect.height) - y);
}

Rectf ClipRectf(const Rectf& rect, const Rectf& clip) {
    const float x = std::max(rect.x, clip.x);
    const float y = std::max(rect.y, clip.y);
    const float xMax = std::min(rect.x + rect.width, clip.x + clip.width);
    const float yMax = std::min(rect.y + rect.height, clip.y + clip.height);
    // Rectangles that don't overlap give a zero size, never a negative one.
    return Rectf(x, y, std::max(xMax - x, 0.0f), std::max(yMax - y, 0.0f));
}

// A null active surface counts as the back buffer too. The const_cast is there only because the
// surface getters are not const.
bool IsBackBufferTarget(const GfxDevice& device) {
    GfxDevice& mutableDevice = const_cast<GfxDevice&>(device);
    RenderSurfaceHandle active = mutableDevice.GetActiveRenderColorSurface(0);
    return active == nullptr || active == mutableDevice.GetBackBufferColorSurface();
}

int GetBackBufferHeightForFlip() { return ios::GetScreenManager().GetHeight(); }

// Mirrors a rectangle vertically within the screen height. It returns the input unchanged for a
// render texture, or when the device already inverts the projection.
RectInt FlipScreenRectIfNeeded(const GfxDevice& device, const RectInt& rect) {
    if (!IsBackBufferTarget(device) || device.GetInvertProjectionMatrix()) return rect;
    const int height = GetBackBufferHeightForFlip();
    RectInt flipped = rect;
    // With height 100, y 10 and height 30 the result starts at 60 and stays 30 high. If the height
    // were 120, the start would be held at 0 and the height cut to 90, so the part beyond the
    // screen is dropped.
    flipped.y = std::max(0, height - rect.y - rect.height);
    flipped.height = (height - rect.y) - flipped.y;
    return flipped;
}

void SetViewportRect(const Rectf& rect) {
    GfxDevice& device = GetGfxDevice();
    // Unlike RoundRectf, this rounds the size independently of the position, so a width of 10.4 is
    // 10 wherever the rectangle starts. The two can differ by a pixel.
    RectInt rounded(int(std::floor(rect.x + 0.5f)), int(std::floor(rect.y + 0.5f)), int(rect.width + 0.5f),
                    int(rect.height + 0.5f));
    rounded = FlipScreenRectIfNeeded(device, rounded);
    device.SetViewport(rounded.x, rounded.y, rounded.width, rounded.height);
}

// --- Matrices ----------------------------------------------------------------------------------------

Matrix4x4f BuildOrthoMatrixForRect(const Rectf& rect) {
    Matrix4x4f matrix;
    matrix.SetOrtho(rect.x, rect.x + rect.width, rect.y, rect.y + rect.height, -1.0f, 100.0f);
    return matrix;
}

// Moves the projection by half a unit of its source rectangle, on devices that need it. For a
// rectangle 200 units wide the x scale is 0.01, so the shift is 0.005 in clip space, half a pixel
// on a 200-pixel viewport. The vertical sign changes for the back buffer and again when flipped is
// set.
void ApplyTexelOffset(bool flipped, Matrix4x4f& matrix) {
    if (!IsGfxDevice()) return;
    GfxDevice& device = GetGfxDevice();
    if (!device.UsesHalfTexelOffset()) return;
    const float ox = 0.5f;
    float oy = IsBackBufferTarget(device) ? -0.5f : 0.5f;
    if (flipped) oy = -oy;
    matrix.Get(0, 3) -= ox * matrix.Get(0, 0);
    matrix.Get(1, 3) -= oy * matrix.Get(1, 1);
}

// The offset must be in the matrix before it is uploaded. Without setViewIdentity the device keeps
// its present view, and pixel coordinates are then transformed by it as well.
void LoadPixelMatrix(const Rectf& rect, GfxDevice& device, bool setViewIdentity, bool flipped) {
    Matrix4x4f matrix = BuildOrthoMatrixForRect(rect);
    ApplyTexelOffset(flipped, matrix);
    device.SetProjectionMatrix(matrix.GetPtr());
    if (setViewIdentity) device.SetViewMatrix(Matrix4x4f().GetPtr());
}

void SetupPixelMatrixForWindow() {
    GfxDevice& device = GetGfxDevice();
    const Rectf window = GetRenderManager().GetWindowRect();
    const RectInt viewport = FlipScreenRectIfNeeded(device, RoundRectf(window));
    device.SetViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    // The matrix takes the unflipped window rectangle; only the viewport is flipped.
    LoadPixelMatrix(window, device, true, false);
}

// Maps the unit square to the current viewport and resets the view, so the viewport has to be set
// beforehand. It overwrites both matrices without saving them.
void LoadFullScreenOrtho(bool noOffset, GfxDevice& device, float zNear, float zFar) {
    float ox = 0.0f, oy = 0.0f;
    if (device.UsesHalfTexelOffset() && !noOffset) {
        int viewport[4] = {};
        device.GetViewport(viewport);
        // Half a pixel expressed in the 0 to 1 range: a 200-pixel viewport gives 0.0025. An empty
        // viewport skips the division and keeps an offset of 0.
        if (viewport[2] > 0) ox = 0.5f / float(viewport[2]);
        if (viewport[3] > 0) oy = 0.5f / float(viewport[3]);
        if (IsBackBufferTarget(device)) oy = -oy;
    }
    Matrix4x4f projection;
    projection.SetOrtho(ox, 1.0f + ox, oy, 1.0f + oy, zNear, zFar);
    device.SetProjectionMatrix(projection.GetPtr());
    device.SetViewMatrix(Matrix4x4f().GetPtr());
}

// Builds each plane by adding or subtracting one of the first three matrix rows to or from the
// fourth. The order is left, right, bottom, top, near, far, and normals point inward, so a point
// inside has a non-negative distance to all six. Given projection times view, the planes come out
// in world space.
void ExtractProjectionPlanes(const Matrix4x4f& m, Morva::Plane outPlanes[6]) {
    auto row = [&m](int r, float out[4]) {
        for (int c = 0; c < 4; ++c) out[c] = m.Get(r, c);
    };
    float r0[4], r1[4], r2[4], r3[4];
    row(0, r0);
    row(1, r1);
    row(2, r2);
    row(3, r3);
    const float sign[6] = {1, -1, 1, -1, 1, -1};
    const float* source[6] = {r0, r0, r1, r1, r2, r2};
    for (int i = 0; i < 6; ++i) {
        const float* s = source[i];
        Vector3f normal(r3[0] + sign[i] * s[0], r3[1] + sign[i] * s[1], r3[2] + sign[i] * s[2]);
        float distance = r3[3] + sign[i] * s[3];
        const float length = Magnitude(normal);
        // Normalising makes distances true lengths. A zero normal is left as it is, to avoid
        // dividing by zero.
        if (length > 0.0f) {
            normal = normal / length;
            distance /= length;
        }
        outPlanes[i] = Morva::Plane(normal, distance);
    }
}

// Reads the matrices back from the device, so it must run after both view and projection have been
// set.
void SetClippingPlaneShaderProps(GfxDevice& device) {
    Matrix4x4f projection(device.GetProjectionMatrix());
    Matrix4x4f view(device.GetViewMatrix());
    Morva::Plane planes[6];
    ExtractProjectionPlanes(projection * view, planes);
    // Kept between calls so that each name is looked up once: -2 means not looked up yet, -1 means
    // no such parameter, and 0 or more is the index.
    static int s_PlaneIndices[6] = {-2, -2, -2, -2, -2, -2};
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    for (int i = 0; i < 6; ++i) {
        if (s_PlaneIndices[i] == -2) {
            const char name[] = {'m', 'o', 'r', 'v', 'a', '_', 'C', 'a', 'm', 'e', 'r', 'a', 'W',           'o', 'r',
                                 'l', 'd', 'C', 'l', 'i', 'p', 'P', 'l', 'a', 'n', 'e', 's', char('0' + i), '\0'};
            if (!BuiltinShaderParams::FindVector(name, &s_PlaneIndices[i])) s_PlaneIndices[i] = -1;
        }
        if (s_PlaneIndices[i] >= 0)
            values.SetVectorParam(s_PlaneIndices[i], planes[i].normal.x, planes[i].normal.y, planes[i].normal.z,
                                  planes[i].distance);
    }
}

// Saves the matrices at construction and restores them at scope end, on early returns too. It
// holds a reference to the device, which must outlive it.
DeviceMatricesGuard::DeviceMatricesGuard(GfxDevice& device)
    : m_Device(device),
      m_World(device.GetWorldMatrix()),
      m_View(device.GetViewMatrix()),
      m_Projection(device.GetProjectionMatrix()) {}

DeviceMatricesGuard::~DeviceMatricesGuard() {
    m_Device.SetProjectionMatrix(m_Projection.GetPtr());
    m_Device.SetViewMatrix(m_View.GetPtr());
    m_Device.SetWorldMatrix(m_World.GetPtr());
    // Has to follow the restored view and projection, or the clip planes would still describe the
    // temporary ones.
    SetClippingPlaneShaderProps(m_Device);
}

// The variant for code that leaves the world matrix alone; a world matrix changed inside the scope
// is not put back.
ViewProjectionMatricesGuard::ViewProjectionMatricesGuard(GfxDevice& device)
    : m_Device(device), m_View(device.GetViewMatrix()), m_Projection(device.GetProjectionMatrix()) {}

ViewProjectionMatricesGuard::~ViewProjectionMatricesGuard() {
    m_Device.SetProjectionMatrix(m_Projection.GetPtr());
    m_Device.SetViewMatrix(m_View.GetPtr());
    SetClippingPlaneShaderProps(m_Device);
}

// --- Drawing -----------------------------------------------------------------------------------------

namespace {
void DrawMeshNowWithWorld(const ChannelAssigns& channels, Morva::Mesh& mesh, const Matrix4x4f& world, int type,
                          int subMesh) {
    GfxDevice& device = GetGfxDevice();
    // Copies are needed because the device's own matrices are overwritten below.
    const Matrix4x4f savedWorld(device.GetWorldMatrix());
    const Matrix4x4f savedView(device.GetViewMatrix());
    // Without a current camera the view already on the device is used.
    if (Morva::Camera* camera = GetRenderManager().GetCurrentCamera())
        device.SetViewMatrix(camera->GetWorldToCameraMatrix().GetPtr());
    device.SetWorldMatrixAndType(world.GetPtr(), type);
    // -1 draws every submesh in order; other values are passed on as a single index.
    if (subMesh == -1) {
        const int count = int(mesh.GetSubMeshCount());
        for (int i = 0; i < count; ++i) DrawMeshSubMesh(channels, mesh, i);
    } else {
        DrawMeshSubMesh(channels, mesh, subMesh);
    }
    device.SetViewMatrix(savedView.GetPtr());
    device.SetWorldMatrix(savedWorld.GetPtr());
}
}  // namespace

void DrawMeshNow(const ChannelAssigns& channels, Morva::Mesh& mesh, const Matrix4x4f& matrix, int subMesh) {
    DrawMeshNowWithWorld(channels, mesh, matrix, 1, subMesh);
}

// The world matrix comes from position and rotation alone, with no scale, and is passed with type
// 0, where DrawMeshNow passes 1 for a matrix that may hold anything.
void DrawMeshNowTR(const ChannelAssigns& channels, Morva::Mesh& mesh, const Vector3f& position,
                   const Quaternionf& rotation, int subMesh) {
    Matrix4x4f world;
    world.SetTR(position, rotation);
    DrawMeshNowWithWorld(channels, mesh, world, 0, subMesh);
}

void DrawProceduralIndirect(int topology, const ComputeBuffer* buffer, uint32_t argumentsOffset) {
    if (!GetGraphicsCaps().hasDrawIndirect) {
        ErrorString("Can't do indirect Graphics.DrawProcedural");
        return;
    }
    // The buffer is checked before its handle is read, and a handle of 0 is refused as well.
    // Either failure logs an error and draws nothing.
    if (buffer == nullptr || buffer->GetBufferHandle() == 0) {
        ErrorString("Graphics.DrawProcedural with invalid buffer");
        return;
    }
    GfxDevice& device = GetGfxDevice();
    device.DrawProceduralIndirect(topology, buffer->GetBufferHandle(), argumentsOffset);
    device.GetFrameStats().draw.calls++;
}

// Passing null goes back to the built-in clear shader.
void SetClearShaderOverride(Morva::Shader* shader) { s_ClearShaderOverride = shader; }

void ClearRenderTarget(uint32_t flags, const float color[4], float depth, int stencil) {
    GfxDevice& device = GetGfxDevice();
    int viewport[4] = {};
    device.GetViewport(viewport);
    // Only a viewport that starts at 0, 0 and matches the target's size counts as whole. Anything
    // smaller or shifted is cleared by drawing a quad, which stays inside the viewport.
    const bool whole = viewport[0] == 0 && viewport[1] == 0 && viewport[2] == device.GetCurrentTargetWidth() &&
                       viewport[3] == device.GetCurrentTargetHeight();
    if (!whole) {
        ClearRectWithQuad(flags, color);
        return;
    }
    if (device.GetRenderer() != kGfxRendererGLES30) {
        device.Clear(flags, color, depth, stencil);
        return;
    }
    // The ES 3 device, which reports its target's size for this, clears a whole target as the quad it drew before:
    // in the quad's vertex colour, each channel cut to a byte, so a target reads back what the quad wrote (the
    // driver's own clear rounds the channels instead).
    float quadColor[4];
    // For example, 0.5 is 127.5 on the byte scale, is cut to 127 and goes to the driver as about
    // 0.498; rounding would have stored 128.
    for (int i = 0; i < 4; ++i) quadColor[i] = float(ImmediateColorByteGLES(color[i])) / 255.0f;
    device.Clear(flags, quadColor, depth, stencil);
}

void ClearRectWithQuad(uint32_t flags, const float color[4]) {
    Morva::Shader* shader = s_ClearShaderOverride != nullptr ? s_ClearShaderOverride : Morva::Shader::GetClearShader();
    if (shader == nullptr) return;
    // Parsing has to come first, since the check below relies on its result.
    shader->ParseIfNeeded();
    if (shader->GetShaderLabShader() == nullptr) return;
    const int subShader = shader->GetActiveSubShaderIndex();
    // The low three flag bits select the pass, so the shader needs one for each of the 8
    // combinations; flags of 5 use pass 5. A shader with another count is refused and nothing is
    // cleared.
    if (shader->GetPassCount(subShader) != 8) return;
    GfxDevice& device = GetGfxDevice();
    shader->ApplyPass(subShader, int(flags & 7u), 0, Tintora::GetGlobalProperties());
    const bool wireframe = device.GetWireframe();
    // In wireframe mode only the quad's outline would be drawn, so the mode is off for the draw
    // and restored afterwards.
    if (wireframe) device.SetWireframe(false);
    {
        // The inner scope ends the guard right after the quad, so the caller's matrices are back
        // before the function goes on.
        DeviceMatricesGuard guard(device);
        LoadFullScreenOrtho(false, device, -1.0f, 100.0f);
        device.SetWorldMatrix(Matrix4x4f().GetPtr());
        device.ImmediateBegin(kPrimitiveQuads);
        device.ImmediateColor(color[0], color[1], color[2], color[3]);
        // The corners span the unit square that LoadFullScreenOrtho maps to the viewport. Their
        // depth of -100 goes with the far value of 100 passed there, so change the two together.
        device.ImmediateVertex(0.0f, 0.0f, -100.0f);
        device.ImmediateVertex(0.0f, 1.0f, -100.0f);
        device.ImmediateVertex(1.0f, 1.0f, -100.0f);
        device.ImmediateVertex(1.0f, 0.0f, -100.0f);
        device.ImmediateEnd();
    }
    if (wireframe) device.SetWireframe(true);
}

// --- Matrix stacks -----------------------------------------------------------------------------------

void MatrixStack::Reset() {
    // The depth starts at 1, not 0, so there is always a top entry to read.
    m_Depth = 1;
    m_Entries[0].SetIdentity();
}

bool MatrixStack::Push(const Matrix4x4f& matrix) {
    if (m_Depth >= kMaxDepth) {
        ErrorString("Matrix stack full depth reached");
        return false;
    }
    // Stores into the current top slot and then moves up, so the matching Pop makes the stored
    // matrix the top again. From depth 1 the matrix lands in slot 0, the depth becomes 2, and Pop
    // returns it to 1.
    m_Entries[m_Depth - 1] = matrix;
    ++m_Depth;
    return true;
}

bool MatrixStack::Pop() {
    // The last entry is never removed; an extra Pop logs an error and changes nothing.
    if (m_Depth <= 1) {
        ErrorString("Matrix stack empty");
        return false;
    }
    --m_Depth;
    return true;
}

// The index must be 0 to 2, best given as a kGLStack constant. The reference is to the shared
// stack itself, so changes affect later pushes and pops.
MatrixStack& GetGLMatrixStack(int index) { return s_GLMatrixStacks[index]; }

// Saves copies only; the device's matrices stay as they are, so drawing continues with the same
// transforms until the caller changes them.
void GLPushMatrix() {
    GfxDevice& device = GetGfxDevice();
    s_GLMatrixStacks[kGLStackView].Push(Matrix4x4f(device.GetViewMatrix()));
    s_GLMatrixStacks[kGLStackWorld].Push(Matrix4x4f(device.GetWorldMatrix()));
    s_GLMatrixStacks[kGLStackProjection].Push(Matrix4x4f(device.GetProjectionMatrix()));
}

void GLPopMatrix() {
    GfxDevice& device = GetGfxDevice();
    // All three stacks are popped before any top is read, because the saved matrices become the
    // tops only then.
    for (MatrixStack& stack : s_GLMatrixStacks) stack.Pop();
    device.SetViewMatrix(s_GLMatrixStacks[kGLStackView].GetTop().GetPtr());
    device.SetWorldMatrix(s_GLMatrixStacks[kGLStackWorld].GetTop().GetPtr());
    device.SetProjectionMatrix(s_GLMatrixStacks[kGLStackProjection].GetTop().GetPtr());
}
