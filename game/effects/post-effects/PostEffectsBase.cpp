/*
 * Provides the groundwork the image effects build on: platform checks, creation and reuse of
 * materials, reporting and disabling of effects that cannot run, and low-level drawing helpers. An
 * effect calls CheckSupport first, which resets the support flags, and then asks for its
 * materials; an unsupported feature or shader goes through NotSupported, which clears isSupported
 * and disables the component. Separately, Quads and Triangles each keep a static cache of meshes
 * covering a width by height grid. They share the routines that build, reuse and destroy those
 * meshes and differ only in the shape made for each cell.
 */
#include "game/effects/post-effects/PostEffectsBase.h"

#include <cstdint>
#include <string>

#include "game/effects/EffectMaterials.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Graphics.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Mesh.h"
#include "scripting-api/rendering/Texture.h"

namespace Vantor {

using MorvaEngine::GL;
using MorvaEngine::Material;
using MorvaEngine::Mesh;
using MorvaEngine::RenderTexture;
using MorvaEngine::Shader;
using MorvaEngine::SystemInfo;

namespace {
// An engine object's text form ("Name (MorvaEngine.Class)").
std::string TextOf(MorvaEngine::Object* object) {
    // A null text form becomes an empty string, so log messages can be joined without a check.
    System::String* text = managed::Ref<MorvaEngine::Object>(object)->ToString();
    return text != nullptr ? text->ToUTF8() : std::string();
}

void LogInfo(const std::string& text) { MorvaEngine::Debug::Log(System::String::New(text)); }

// One quad of the helpers at z = 0.1 (or z), corners from the lower left, counter-clockwise, each after its
// texture coordinate.
void EmitHelperQuad(float x1, float x2, float y1, float y2, float z) {
    // The vertical texture coordinate runs against y: 1 at y1 and 0 at y2.
    GL::TexCoord2(0.0f, 1.0f);
    GL::Vertex3(x1, y1, z);
    GL::TexCoord2(1.0f, 1.0f);
    GL::Vertex3(x2, y1, z);
    GL::TexCoord2(1.0f, 0.0f);
    GL::Vertex3(x2, y2, z);
    GL::TexCoord2(0.0f, 0.0f);
    GL::Vertex3(x1, y2, z);
}

constexpr int32_t kGLQuads = 7;
}  // namespace

// --- PostEffectsBase --------------------------------------------------------------------------------

Material* PostEffectsBase::CheckShaderAndCreateMaterial(Shader* s, Material* m2Create) {
    // Disables the component but leaves isSupported as it was, so a caller that looks only at the
    // flag does not notice; it has to test the returned material as well.
    if (!managed::IsAlive(s)) {
        LogInfo("Missing shader in " + TextOf(this));
        set_enabled(false);
        return nullptr;
    }
    const managed::Ref<Material> existing(m2Create);
    // Reused only while it still carries this very shader; a material whose shader was exchanged
    // is replaced by a new one.
    if (s->get_isSupported() && existing && managed::Ref<Shader>(existing->get_shader()) == s) return m2Create;
    if (!s->get_isSupported()) {
        // Clears isSupported, which makes the CheckResources that asked for this material report
        // failure.
        NotSupported();
        LogInfo("The shader " + TextOf(s) + " on effect " + TextOf(this) + " is not supported on this platform!");
        return nullptr;
    }
    Material* made = NewEffectMaterial(s, MorvaEngine::HideFlags::DontSave);
    // A material that did not come alive is returned as plain null, so one null test covers each
    // way of failing.
    return managed::IsAlive(made) ? made : nullptr;
}

// The milder counterpart of CheckShaderAndCreateMaterial: a missing or unsupported shader gives
// null without disabling the component or touching isSupported, and the unsupported case is not
// logged. That suits a material the effect can do without.
Material* PostEffectsBase::CreateMaterial(Shader* s, Material* m2Create) {
    if (!managed::IsAlive(s)) {
        LogInfo("Missing shader in " + TextOf(this));
        return nullptr;
    }
    const managed::Ref<Material> existing(m2Create);
    if (existing && managed::Ref<Shader>(existing->get_shader()) == s && s->get_isSupported()) return m2Create;
    if (!s->get_isSupported()) return nullptr;
    Material* made = NewEffectMaterial(s, MorvaEngine::HideFlags::DontSave);
    return managed::IsAlive(made) ? made : nullptr;
}

// Support is assumed again on each enabling; the next check may withdraw it.
void PostEffectsBase::OnEnable() { isSupported = true; }

bool PostEffectsBase::CheckSupport() { return CheckSupport(false); }

// Fallback for an effect without its own override: it warns and returns the flag without checking
// anything.
bool PostEffectsBase::CheckResources() {
    MorvaEngine::Debug::LogWarning(
        System::String::New("CheckResources () for " + TextOf(this) + " should be overwritten."));
    return isSupported;
}

// The call is virtual, so a derived effect's own check runs here. The result can be dropped
// because failures are recorded in isSupported and the enabled state.
void PostEffectsBase::Start() { CheckResources(); }

// Starts from a clean flag, so it must run before the material checks; called after them, it would
// wipe out their failure. It does not enable a component that was disabled earlier.
bool PostEffectsBase::CheckSupport(bool needDepth) {
    isSupported = true;
    // Only recorded at this point. Lacking the format is a failure just for effects that ask for
    // HDR through the two-argument form.
    supportHDRTextures = SystemInfo::SupportsRenderTextureFormat(MorvaEngine::RenderTextureFormat::ARGBHalf);
    // The compute query only for a device of shader level 50 or more.
    supportDX11 = SystemInfo::get_graphicsShaderLevel() >= 50 && SystemInfo::get_supportsComputeShaders();
    if (!SystemInfo::get_supportsImageEffects() || !SystemInfo::get_supportsRenderTextures()) {
        NotSupported();
        return false;
    }
    if (needDepth) {
        if (!SystemInfo::SupportsRenderTextureFormat(MorvaEngine::RenderTextureFormat::Depth)) {
            NotSupported();
            return false;
        }
        // The depth bit is added with OR so that modes already requested on the camera, perhaps by
        // another effect, stay on.
        const managed::Ref<MorvaEngine::Camera> cam(get_camera());
        cam->set_depthTextureMode(static_cast<MorvaEngine::DepthTextureMode>(
            int32_t(cam->get_depthTextureMode()) | int32_t(MorvaEngine::DepthTextureMode::Depth)));
    }
    return true;
}

bool PostEffectsBase::CheckSupport(bool needDepth, bool needHdr) {
    // Must go first: it also fills supportHDRTextures, which the next test reads.
    if (!CheckSupport(needDepth)) return false;
    if (needHdr && !supportHDRTextures) {
        NotSupported();
        return false;
    }
    return true;
}

// Meaningful only after a CheckSupport call, which sets the flag.
bool PostEffectsBase::Dx11Support() { return supportDX11; }

// Only writes the warning; the disabling itself is done by NotSupported.
void PostEffectsBase::ReportAutoDisable() {
    MorvaEngine::Debug::LogWarning(System::String::New("The image effect " + TextOf(this) +
                                                       " has been disabled as it's not supported on the current "
                                                       "platform."));
}

// Returns false whatever the shader's state, so a caller cannot use the result to tell whether the
// shader is supported. An unsupported one additionally disables the effect.
bool PostEffectsBase::CheckShader(Shader* s) {
    LogInfo("The shader " + TextOf(s) + " on effect " + TextOf(this) +
            " is no longer part of the engine's effects suite since version 3.2. Please use the latest image "
            "effects package.");
    if (!managed::Ref<Shader>(s)->get_isSupported()) NotSupported();
    return false;
}

void PostEffectsBase::NotSupported() {
    // Both are needed: disabling the component affects later frames, while the cleared flag tells
    // the check still in progress to fail.
    set_enabled(false);
    isSupported = false;
}

void PostEffectsBase::DrawBorder(RenderTexture* dest, Material* material) {
    PostEffectsHelper::DrawBorder(dest, material);
}

// --- PostEffectsHelper ------------------------------------------------------------------------------

void PostEffectsHelper::OnRenderImage(RenderTexture*, RenderTexture*) {
    MorvaEngine::Debug::Log(MORVA_LITERAL("OnRenderImage in Helper called ..."));
}

// Draws a quad that exactly fills the camera's view at distance dist, once per material pass. The
// corners are computed in camera space from the field of view and the aspect ratio.
void PostEffectsHelper::DrawLowLevelPlaneAlignedWithCamera(float dist, RenderTexture* source, RenderTexture* dest,
                                                           Material* material,
                                                           MorvaEngine::Camera* cameraForProjectionMatrix) {
    const managed::Ref<Material> mat(material);
    const managed::Ref<MorvaEngine::Camera> cam(cameraForProjectionMatrix);
    RenderTexture::set_active(dest);
    mat->SetTexture(MORVA_LITERAL("_MainTex"), source);
    GL::PushMatrix();
    // With an identity model-view matrix the vertices are read as camera space, where the view
    // looks along negative z; hence the -dist below.
    GL::LoadIdentity();
    GL::LoadProjectionMatrix(cam->get_projectionMatrix());
    // Half the vertical angle, turned from degrees into radians. For 60 degrees this is 0.5236,
    // the cotangent is 1.732, and at dist 1 the quad reaches 0.577 up and down, and that times the
    // aspect ratio sideways.
    const float fovYHalfRad = cam->get_fieldOfView() * 0.5f * 0.017453292f;
    const float cotangent = MorvaEngine::Mathf::Cos(fovYHalfRad) / MorvaEngine::Mathf::Sin(fovYHalfRad);
    const float asp = cam->get_aspect();
    const float x1 = -asp * dist / cotangent, x2 = asp * dist / cotangent;
    const float y1 = -dist / cotangent, y2 = dist / cotangent;
    const int32_t passes = mat->get_passCount();
    // Each pass draws the same quad over the result of the one before.
    for (int32_t i = 0; i < passes; ++i) {
        mat->SetPass(i);
        GL::Begin(kGLQuads);
        EmitHelperQuad(x1, x2, y1, y2, -dist);
        GL::End();
    }
    GL::PopMatrix();
}

// Draws a frame one pixel wide along the edges of dest: in the 0..1 space of LoadOrtho a pixel is
// 1 / width or 1 / height, so 0.00052 across a 1920-pixel target. The strips overlap, so the
// corner pixels are drawn twice in each pass, which shows if the material blends.
void PostEffectsHelper::DrawBorder(RenderTexture* dest, Material* material) {
    const managed::Ref<RenderTexture> target(dest);
    const managed::Ref<Material> mat(material);
    RenderTexture::set_active(dest);
    GL::PushMatrix();
    GL::LoadOrtho();
    const int32_t passes = mat->get_passCount();
    for (int32_t i = 0; i < passes; ++i) {
        mat->SetPass(i);
        GL::Begin(kGLQuads);
        // Left, right, bottom, top; the size is read anew for each strip.
        EmitHelperQuad(0.0f, 1.0f / (float(target->get_width()) * 1.0f), 0.0f, 1.0f, 0.1f);
        EmitHelperQuad(1.0f - 1.0f / (float(target->get_width()) * 1.0f), 1.0f, 0.0f, 1.0f, 0.1f);
        EmitHelperQuad(0.0f, 1.0f, 0.0f, 1.0f / (float(target->get_height()) * 1.0f), 0.1f);
        EmitHelperQuad(0.0f, 1.0f, 1.0f - 1.0f / (float(target->get_height()) * 1.0f), 1.0f, 0.1f);
        GL::End();
    }
    GL::PopMatrix();
}

// The corners are in the 0..1 space of LoadOrtho, so (0, 1, 0, 1) covers the whole target. dest is
// left as the active target.
void PostEffectsHelper::DrawLowLevelQuad(float x1, float x2, float y1, float y2, RenderTexture* source,
                                         RenderTexture* dest, Material* material) {
    const managed::Ref<Material> mat(material);
    RenderTexture::set_active(dest);
    mat->SetTexture(MORVA_LITERAL("_MainTex"), source);
    GL::PushMatrix();
    GL::LoadOrtho();
    const int32_t passes = mat->get_passCount();
    for (int32_t i = 0; i < passes; ++i) {
        mat->SetPass(i);
        GL::Begin(kGLQuads);
        EmitHelperQuad(x1, x2, y1, y2, 0.1f);
        GL::End();
    }
    GL::PopMatrix();
}

// --- Screen-grid meshes -----------------------------------------------------------------------------

namespace {
// The grid's cell count, read as 0 when the product is negative and capped at the int range.
int32_t GridCellCount(int32_t totalWidth, int32_t totalHeight) {
    // Multiplied in 64 bits because 65536 by 65536 would overflow 32; that product is capped at
    // 2147483647.
    const int64_t n = int64_t(totalWidth) * int64_t(totalHeight);
    return n < 0 ? 0 : (n > INT32_MAX ? INT32_MAX : int32_t(n));
}

// One destroyed mesh makes the whole set count as missing, while an empty array counts as present,
// so a grid without cells is cached too.
bool GridHasMeshes(managed::Array<Mesh*>* meshes) {
    if (meshes == nullptr) return false;
    for (int32_t i = 0; i < meshes->Length(); ++i)
        if (!managed::IsAlive((*meshes)[i])) return false;
    return true;
}

// Destroys the meshes still alive and empties the slots before dropping the array, so code that
// kept a reference to the array finds nulls in it. A second call finds no array and does nothing.
void GridCleanup(managed::StaticRoot<managed::Array<Mesh*>>& meshes) {
    managed::Array<Mesh*>* list = meshes.Get();
    if (list == nullptr) return;
    for (int32_t i = 0; i < list->Length(); ++i) {
        if (managed::IsAlive((*list)[i])) MorvaEngine::Object::DestroyImmediate((*list)[i]);
        (*list)[i] = nullptr;
    }
    meshes = nullptr;
}

// The cell's place in 0..1: column over the width, row over the height (integer remainder and quotient).
// A grid without columns has no cells to place.
void GridCell(int32_t cell, int32_t totalWidth, int32_t totalHeight, float& x, float& y) {
    // Reached when GetMesh is called directly; GridGetMeshes makes no meshes for a zero width. The
    // check has to precede the integer remainder, which is undefined for zero.
    if (totalWidth == 0) managed::ThrowNew<System::ArgumentOutOfRangeException>("totalWidth");
    // In a grid 4 wide and 3 high, cell 7 is column 3, row 1, and lands at (0.75, 0.333).
    x = float(cell % totalWidth) / float(totalWidth);
    y = float(cell / totalWidth) / float(totalHeight);
}

using GridMeshMaker = Mesh* (*)(int32_t, int32_t, int32_t, int32_t);

// Returns the cached meshes while they are all alive and the cell count is unchanged; otherwise
// destroys them and builds a new set, splitting the cells into runs of at most perMesh.
managed::Array<Mesh*>* GridGetMeshes(managed::StaticRoot<managed::Array<Mesh*>>& meshes, int32_t& current,
                                     int32_t perMesh, GridMeshMaker make, int32_t totalWidth, int32_t totalHeight) {
    const int32_t n = GridCellCount(totalWidth, totalHeight);
    if (GridHasMeshes(meshes.Get()) && current == n) return meshes.Get();
    // A rebuild for another cell count lets go of the earlier grid's meshes.
    GridCleanup(meshes);
    current = n;
    // Rounds up: 25 cells at 10 per mesh give 2 + 1 = 3 meshes.
    const int32_t meshCount = n / perMesh + (n % perMesh != 0 ? 1 : 0);
    // Stored in the static root before it is filled, so the array stays reachable while the meshes
    // are being allocated.
    meshes = managed::Array<Mesh*>::New(meshCount);
    for (int32_t k = 0, i = 0; k < meshCount; ++k, i += perMesh) {
        // The last mesh takes what is left, 25 - 20 = 5 in that example.
        const int32_t count = n - i < perMesh ? n - i : perMesh;
        (*meshes.Get())[k] = make(count, i, totalWidth, totalHeight);
    }
    return meshes.Get();
}
}  // namespace

// One cache for all callers: asking for another cell count destroys the meshes handed out before,
// so callers should fetch them anew and not hold on to them.
managed::StaticRoot<managed::Array<Mesh*>> Quads::meshes{managed::StaticImage::Game};
// The starting zero is not mistaken for a cached empty grid, since the count is compared only once
// an array exists.
int32_t Quads::currentQuads = 0;
managed::StaticRoot<managed::Array<Mesh*>> Triangles::meshes{managed::StaticImage::Game};
int32_t Triangles::currentTris = 0;

bool Quads::HasMeshes() { return GridHasMeshes(meshes.Get()); }
void Quads::Cleanup() { GridCleanup(meshes); }

managed::Array<Mesh*>* Quads::GetMeshes(int32_t totalWidth, int32_t totalHeight) {
    return GridGetMeshes(meshes, currentQuads, kMaxQuadsPerMesh, &Quads::GetMesh, totalWidth, totalHeight);
}

// Builds triCount quads (the count is of quads here) starting at cell triOffset. The four vertices
// of a quad share one position and differ only in uv, so the quad has no area until a shader
// spreads the corners; uv2 tells it which cell to read. The mesh is not entered in the cache, so
// Cleanup leaves one made by a direct call alone.
Mesh* Quads::GetMesh(int32_t triCount, int32_t triOffset, int32_t totalWidth, int32_t totalHeight) {
    auto* mesh = managed::New<Mesh>();
    mesh->set_hideFlags(MorvaEngine::HideFlags::DontSave);
    auto* verts = managed::Array<MorvaEngine::Vector3>::New(triCount * 4);
    auto* uvs = managed::Array<MorvaEngine::Vector2>::New(triCount * 4);
    auto* uvs2 = managed::Array<MorvaEngine::Vector2>::New(triCount * 4);
    auto* tris = managed::Array<int32_t>::New(triCount * 6);
    static const MorvaEngine::Vector2 kCorners[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    // Two triangles sharing the edge 1-2. They wind in opposite directions, which matters to a
    // material that culls one side.
    static const int32_t kOrder[6] = {0, 1, 2, 1, 2, 3};
    for (int32_t i = 0; i < triCount; ++i) {
        const int32_t v = i * 4;
        float x = 0, y = 0;
        // The offset makes the cell number global, so a second mesh goes on where the first ended.
        GridCell(triOffset + i, totalWidth, totalHeight, x, y);
        // Positions are mapped from 0..1 to -1..1, so 0.75 becomes 0.5, while uv2 keeps the 0..1
        // value.
        for (int32_t c = 0; c < 4; ++c) {
            (*verts)[v + c] = MorvaEngine::Vector3{x * 2.0f - 1.0f, y * 2.0f - 1.0f, 1.0f};
            (*uvs)[v + c] = kCorners[c];
            (*uvs2)[v + c] = MorvaEngine::Vector2{x, y};
        }
        // Indices count within this mesh: its third quad has v = 8 and gets 8, 9, 10, 9, 10, 11.
        for (int32_t k = 0; k < 6; ++k) (*tris)[i * 6 + k] = v + kOrder[k];
    }
    // The vertices go in before the triangles that refer to them.
    mesh->set_vertices(verts);
    mesh->set_triangles(tris);
    mesh->set_uv(uvs);
    mesh->set_uv2(uvs2);
    return mesh;
}

bool Triangles::HasMeshes() { return GridHasMeshes(meshes.Get()); }
void Triangles::Cleanup() { GridCleanup(meshes); }

managed::Array<Mesh*>* Triangles::GetMeshes(int32_t totalWidth, int32_t totalHeight) {
    return GridGetMeshes(meshes, currentTris, kMaxTrianglesPerMesh, &Triangles::GetMesh, totalWidth, totalHeight);
}

// Same layout as Quads::GetMesh, with three vertices per cell at one shared position, told apart
// by uv.
Mesh* Triangles::GetMesh(int32_t triCount, int32_t triOffset, int32_t totalWidth, int32_t totalHeight) {
    auto* mesh = managed::New<Mesh>();
    mesh->set_hideFlags(MorvaEngine::HideFlags::DontSave);
    auto* verts = managed::Array<MorvaEngine::Vector3>::New(triCount * 3);
    auto* uvs = managed::Array<MorvaEngine::Vector2>::New(triCount * 3);
    auto* uvs2 = managed::Array<MorvaEngine::Vector2>::New(triCount * 3);
    auto* tris = managed::Array<int32_t>::New(triCount * 3);
    static const MorvaEngine::Vector2 kCorners[3] = {{0, 0}, {1, 0}, {0, 1}};
    for (int32_t i = 0; i < triCount; ++i) {
        const int32_t v = i * 3;
        float x = 0, y = 0;
        GridCell(triOffset + i, totalWidth, totalHeight, x, y);
        // No vertex is shared between triangles, so each index is simply its vertex's own number.
        for (int32_t c = 0; c < 3; ++c) {
            (*verts)[v + c] = MorvaEngine::Vector3{x * 2.0f - 1.0f, y * 2.0f - 1.0f, 1.0f};
            (*uvs)[v + c] = kCorners[c];
            (*uvs2)[v + c] = MorvaEngine::Vector2{x, y};
            (*tris)[v + c] = v + c;
        }
    }
    mesh->set_vertices(verts);
    mesh->set_triangles(tris);
    mesh->set_uv(uvs);
    mesh->set_uv2(uvs2);
    return mesh;
}

// --- Bindings ---------------------------------------------------------------------------------------

MORVA_BIND(PostEffectsBase) {
    using namespace managed;
    // Family is the managed form of protected: derived effects can read these three flags.
    MORVA_FIELD(supportHDRTextures, FieldAttr::Family);
    MORVA_FIELD(supportDX11, FieldAttr::Family);
    MORVA_FIELD(isSupported, FieldAttr::Family);
    MORVA_METHOD(CheckShaderAndCreateMaterial, kVirtualMethod);
    MORVA_METHOD(CreateMaterial, kVirtualMethod);
    MORVA_METHOD(OnEnable, kVirtualMethod);
    // The three forms share one name, so each is bound by its signature.
    MORVA_OVERLOAD(CheckSupport, (bool()), kVirtualMethod);
    MORVA_METHOD(CheckResources, kVirtualMethod);
    MORVA_METHOD(Start, kVirtualMethod);
    MORVA_OVERLOAD(CheckSupport, (bool(bool)), kVirtualMethod);
    MORVA_OVERLOAD(CheckSupport, (bool(bool, bool)), kVirtualMethod);
    MORVA_METHOD(Dx11Support, kVirtualMethod);
    MORVA_METHOD(ReportAutoDisable, kVirtualMethod);
    MORVA_METHOD(CheckShader, kVirtualMethod);
    MORVA_METHOD(NotSupported, kVirtualMethod);
    MORVA_METHOD(DrawBorder, kVirtualMethod);
}

MORVA_BIND(PostEffectsHelper) {
    MORVA_METHOD(Start);
    MORVA_METHOD(OnRenderImage);
    MORVA_METHOD(DrawLowLevelPlaneAlignedWithCamera);
    MORVA_METHOD(DrawBorder);
    MORVA_METHOD(DrawLowLevelQuad);
}

MORVA_BIND(Quads) {
    using namespace managed;
    // The cache and its count stay private to managed code, which reaches them through the methods
    // below.
    MORVA_STATIC_FIELD(meshes, FieldAttr::Private);
    MORVA_STATIC_FIELD(currentQuads, FieldAttr::Private);
    MORVA_METHOD(HasMeshes);
    MORVA_METHOD(Cleanup);
    MORVA_METHOD(GetMeshes);
    MORVA_METHOD(GetMesh);
}

MORVA_BIND(Triangles) {
    using namespace managed;
    MORVA_STATIC_FIELD(meshes, FieldAttr::Private);
    MORVA_STATIC_FIELD(currentTris, FieldAttr::Private);
    MORVA_METHOD(HasMeshes);
    MORVA_METHOD(Cleanup);
    MORVA_METHOD(GetMeshes);
    MORVA_METHOD(GetMesh);
}

}  // namespace Vantor
