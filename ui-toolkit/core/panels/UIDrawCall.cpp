/*
 * Turns a batch of quads into a mesh, with its own copy of a material and a renderer to show it,
 * and pools the objects that hold them. The caller gets a draw call from Create, fills the vertex
 * lists and calls UpdateGeometry, which builds the mesh and settles the material. Before
 * rendering, OnWillRenderObject checks the material again and writes the clip rectangles into it.
 * The active and inactive lists, the index cache and the shader property IDs are static and shared
 * by all draw calls. While playing, Destroy pools an object; otherwise it destroys it at once.
 */
#include "ui-toolkit/core/panels/UIDrawCall.h"

#include <climits>
#include <cmath>
#include <string>

#include "framework/core/logging/DebugFacade.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Mesh.h"
#include "scripting-api/rendering/Renderer.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/util/LiroMath.h"
#include "ui-toolkit/core/util/LiroTools.h"

namespace {
using DVec2 = MorvaEngine::Vector2;
using DVec3 = MorvaEngine::Vector3;
using DVec4 = MorvaEngine::Vector4;

managed::StaticRoot<BetterList<UIDrawCall*>> s_activeList;
managed::StaticRoot<BetterList<UIDrawCall*>> s_inactiveList;
managed::StaticRoot<managed::List<managed::Array<int32_t>*>> s_indexCache;
// Shader property IDs by clip level, filled once by the first Awake; SetClipping uses the same
// index into both arrays.
int32_t s_clipRange[4];
int32_t s_clipArgs[4];
bool s_propertyIDsSet = false;

bool DrawCallsPlaying() { return MorvaEngine::Application::get_isPlaying(); }

managed::List<managed::Array<int32_t>*>* IndexCache() {
    if (s_indexCache.Get() == nullptr) s_indexCache = managed::New<managed::List<managed::Array<int32_t>*>>(10);
    return s_indexCache.Get();
}

System::String* Text(const std::string& s) { return System::String::New(s); }

// The search goes on after the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, as it would match at every position and
// the loop would not end.
void ReplaceAll(std::string& s, const std::string& what, const std::string& with) {
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
}

MorvaEngine::Shader* FindShader(const std::string& name) { return MorvaEngine::Shader::Find(Text(name)); }

managed::Array<MorvaEngine::Material*>* OneMaterial(MorvaEngine::Material* mat) {
    auto* mats = managed::Array<MorvaEngine::Material*>::New(1);
    mats->Get()[0] = mat;
    return mats;
}

// Wraps every Euler angle into -180..180 by steps of 360.
float WrapDegrees(float a) {
    while (a > 180.0f) a -= 360.0f;
    while (a < -180.0f) a += 360.0f;
    return a;
}
}  // namespace

BetterList<UIDrawCall*>* UIDrawCall::ActiveList() {
    if (s_activeList.Get() == nullptr) s_activeList = managed::New<BetterList<UIDrawCall*>>();
    return s_activeList.Get();
}

BetterList<UIDrawCall*>* UIDrawCall::InactiveList() {
    if (s_inactiveList.Get() == nullptr) s_inactiveList = managed::New<BetterList<UIDrawCall*>>();
    return s_inactiveList.Get();
}

int32_t UIDrawCall::CachedIndexBufferCount() { return IndexCache()->get_Count(); }

// --- Properties ---

void UIDrawCall::set_renderQueue(int32_t value) {
    if (mRenderQueue == value) return;
    mRenderQueue = value;
    // The wanted queue is stored even when there is no material yet; RebuildMaterial applies it to
    // the next one.
    if (mDynamicMat) mDynamicMat->set_renderQueue(value);
}

int32_t UIDrawCall::get_sortingOrder() { return mRenderer ? mRenderer->get_sortingOrder() : 0; }

void UIDrawCall::set_sortingOrder(int32_t value) {
    if (mRenderer && mRenderer->get_sortingOrder() != value) mRenderer->set_sortingOrder(value);
}

int32_t UIDrawCall::get_finalRenderQueue() { return mDynamicMat ? mDynamicMat->get_renderQueue() : mRenderQueue; }

MorvaEngine::Transform* UIDrawCall::get_cachedTransform() {
    if (!mTrans) mTrans = get_transform();
    return mTrans.Get();
}

void UIDrawCall::set_baseMaterial(Material* value) {
    if (mMaterial == value) return;
    mMaterial = value;
    // Only marks the change. UpdateMaterials does the rebuild later, so setting both material and
    // shader costs one rebuild.
    mRebuildMat = true;
}

void UIDrawCall::set_mainTexture(Texture* value) {
    mTexture = value;
    // A new texture needs no new material: it goes straight into the present one, and
    // RebuildMaterial puts the stored texture into any later copy.
    if (mDynamicMat) mDynamicMat->set_mainTexture(value);
}

void UIDrawCall::set_shader(Shader* value) {
    if (mShader == value) return;
    mShader = value;
    mRebuildMat = true;
}

int32_t UIDrawCall::get_triangles() { return mMesh ? mTriangles : 0; }

// --- Material ---

System::String* UIDrawCall::NormalizeShaderName(System::String* name) {
    // Brings a shader name back to its unclipped base, so that a variant chosen earlier can serve
    // as the start for another choice. "Hidden/Unlit/Text 2" loses its digit and then its prefix
    // and ends as "Unlit/Text". A null name gives an empty string. Only a space followed by one
    // digit from 1 to 9 at the very end counts as a clip count.
    std::string s = name != nullptr ? name->ToUTF8() : std::string();
    ReplaceAll(s, "GUI/Text Shader", "Unlit/Text");
    if (s.size() > 2 && s[s.size() - 2] == ' ' && s.back() >= '1' && s.back() <= '9') s.resize(s.size() - 2);
    if (s.rfind("Hidden/", 0) == 0) s = s.substr(7);
    ReplaceAll(s, " (SoftClip)", "");
    ReplaceAll(s, " (TextureClip)", "");
    return Text(s);
}

MorvaEngine::Shader* UIDrawCall::ShaderForClipping(System::String* baseName, int32_t clipCount, bool textureMask,
                                                   bool* legacy) {
    // Tries the candidates from the most specific to the most general. For "Unlit/Text" with one
    // region these are "Hidden/Unlit/Text 1", "Unlit/Text 1" and "Unlit/Text (SoftClip)". A
    // texture mask takes precedence over the count and has a single candidate. The legacy flag
    // tells OnWillRenderObject to pass the rectangle in another way.
    if (legacy != nullptr) *legacy = false;
    std::string name =
        NormalizeShaderName(baseName != nullptr ? baseName : MORVA_LITERAL("Unlit/Transparent Colored"))->ToUTF8();
    std::string count = std::to_string(clipCount);
    Shader* shader = nullptr;
    if (textureMask) {
        shader = FindShader("Hidden/" + name + " (TextureClip)");
    } else if (clipCount != 0) {
        shader = FindShader("Hidden/" + name + " " + count);
        if (!managed::IsAlive(shader)) shader = FindShader(name + " " + count);
        if (!managed::IsAlive(shader) && clipCount == 1) {
            if (legacy != nullptr) *legacy = true;
            shader = FindShader(name + " (SoftClip)");
        }
    } else {
        shader = FindShader(name);
    }
    // The last resort is the plain default shader, which is not a clipped variant. The result is a
    // live shader or a true null, so callers never get a destroyed object.
    if (!managed::IsAlive(shader)) shader = FindShader("Unlit/Transparent Colored");
    return managed::IsAlive(shader) ? shader : nullptr;
}

void UIDrawCall::CreateMaterial() {
    mLegacyShader = false;
    // The clip state the material is built for is recorded here; UpdateMaterials compares it with
    // the panel's present state to see whether the material is out of date.
    mClipCount = panel ? panel->get_clipCount() : 0;
    mTextureClip = panel && panel->get_clipping() == Clipping::TextureMask;

    System::String* baseName = nullptr;
    if (mShader)
        baseName = mShader->get_name();
    else if (mMaterial && managed::IsAlive(mMaterial->get_shader()))
        baseName = mMaterial->get_shader()->get_name();
    const std::string name =
        NormalizeShaderName(baseName != nullptr ? baseName : MORVA_LITERAL("Unlit/Transparent Colored"))->ToUTF8();
    const std::string count = std::to_string(mClipCount);
    // mShader now holds the clipped variant instead of the shader the caller set. The next rebuild
    // starts from that variant's name, which is why the name is normalized each time.
    set_shader(ShaderForClipping(baseName, mClipCount, mTextureClip, &mLegacyShader));

    mDynamicMat = MakeMaterial(mMaterial.Get(), mShader.Get());
    if (mMaterial && !mShader && mClipCount != 0)
        Debug::LogError(Text(name + " shader doesn't have a clipped shader version for " + count + " clip regions"));
}

// Makes a new material that the draw call owns, so that queue, texture and clip values can be
// changed without touching the shared base. A live base gives its properties and keywords, and the
// chosen shader then takes the place of its own. Without a base, a material is made from the
// shader alone.
MorvaEngine::Material* UIDrawCall::MakeMaterial(Material* base, Shader* shader) {
    Material* made = nullptr;
    if (managed::IsAlive(base)) {
        made = managed::New<Material>(base);
        made->set_name(Text("[Liro] " + base->get_name()->ToUTF8()));
        made->set_hideFlags(static_cast<MorvaEngine::HideFlags>(12));
        made->CopyPropertiesFromMaterial(base);
        if (managed::Array<System::String*>* keywords = base->get_shaderKeywords())
            for (System::String* keyword : *keywords) made->EnableKeyword(keyword);
        if (managed::IsAlive(shader)) made->set_shader(shader);
    } else if (managed::IsAlive(shader)) {
        made = managed::New<Material>(shader);
        made->set_name(Text("[Liro] " + shader->get_name()->ToUTF8()));
        made->set_hideFlags(static_cast<MorvaEngine::HideFlags>(12));
    }
    return made;  // null: not even the default shader exists, nothing to draw with
}

MorvaEngine::Material* UIDrawCall::RebuildMaterial() {
    // The old copy has to go before CreateMaterial overwrites mDynamicMat, the reference through
    // which it is destroyed.
    DestroyDynamicMaterial();
    CreateMaterial();
    if (mDynamicMat) {
        // The new copy starts with the base material's queue and texture, so the draw call's own
        // values are applied again before the renderer gets it.
        mDynamicMat->set_renderQueue(mRenderQueue);
        if (mTexture) mDynamicMat->set_mainTexture(mTexture.Get());
        if (mRenderer) mRenderer->set_sharedMaterials(OneMaterial(mDynamicMat.Get()));
    }
    return mDynamicMat.Get();
}

void UIDrawCall::UpdateMaterials() {
    bool textureMask = panel && panel->get_clipping() == Clipping::TextureMask;
    int32_t clipCount = panel ? panel->get_clipCount() : 0;
    // A rebuild is due when a setter or OnEnable asked for it, when there is no material, or when
    // the panel's clip count or texture masking has changed since the last build.
    if (mRebuildMat || !mDynamicMat || mClipCount != clipCount || mTextureClip != textureMask) {
        RebuildMaterial();
        // Cleared only after the rebuild, because CreateMaterial calls set_shader, which raises
        // the flag again when the variant differs.
        mRebuildMat = false;
    } else if (mRenderer && !(managed::Ref<Material>(mRenderer->get_sharedMaterial()) == mDynamicMat)) {
        // The material is still right but the renderer shows another one, as a newly added
        // renderer would; it is handed over without a rebuild.
        mRenderer->set_sharedMaterials(OneMaterial(mDynamicMat.Get()));
    }
}

void UIDrawCall::DestroyDynamicMaterial() {
    if (mDynamicMat) LiroTools::DestroyImmediate(mDynamicMat.Get());
    mDynamicMat = nullptr;
}

// --- Geometry ---

managed::Array<int32_t>* UIDrawCall::GenerateCachedIndexBuffer(int32_t vertexCount, int32_t indexCount) {
    managed::List<managed::Array<int32_t>*>* cache = IndexCache();
    // The index pattern depends only on the number of quads, so arrays are shared by length, also
    // between draw calls. Nobody may write to a returned array, since other meshes may be built
    // from it.
    for (int32_t i = 0, n = cache->get_Count(); i < n; ++i)
        if ((*cache)[i]->Length() == indexCount) return (*cache)[i];
    auto* rv = managed::Array<int32_t>::New(indexCount);
    int32_t* out = rv->Get();
    int32_t index = 0;
    // Each quad of four vertices becomes two triangles that share a diagonal: vertices 4..7 give
    // 4, 5, 6 and 6, 7, 4. The bounds keep an incomplete quad out and stop the writing at the end
    // of the array.
    for (int32_t i = 0; i + 3 < vertexCount && index + 6 <= indexCount; i += 4) {
        out[index++] = i;
        out[index++] = i + 1;
        out[index++] = i + 2;
        out[index++] = i + 2;
        out[index++] = i + 3;
        out[index++] = i;
    }
    // Entries are in order of creation, so the one removed is the oldest, not the least used.
    if (cache->get_Count() > maxIndexBufferCache) cache->RemoveAt(0);
    cache->Add(rv);
    return rv;
}

void UIDrawCall::UpdateGeometry(int32_t count) {
    widgetCount = count;
    int32_t n = verts->size;
    // Positions, texture coordinates and colours must be in step and come in whole quads. Anything
    // else, an empty batch included, empties the mesh on show and logs an error.
    if (n > 0 && n == uvs->size && n == cols->size && n % 4 == 0) {
        if (!mFilter) mFilter = GetComponent<MorvaEngine::MeshFilter>();
        if (!mFilter) mFilter = get_gameObject()->AddComponent<MorvaEngine::MeshFilter>();
        // The limit is exclusive, and with four vertices to a quad the largest batch accepted is
        // 64996 vertices.
        if (n < 65000) {
            // Six indices for every four vertices: 8 vertices give 4 * 3 = 12.
            int32_t indexCount = (n >> 1) * 3;
            // Equal length means equal content here, so the indices are sent again only for
            // another quad count, a new mesh or a cleared one.
            bool setIndices = mIndices == nullptr || mIndices->Length() != indexCount;
            if (!mMesh) {
                mMesh = managed::New<MorvaEngine::Mesh>();
                mMesh->set_hideFlags(MorvaEngine::HideFlags::DontSave);
                mMesh->set_name(mMaterial ? Text("[Liro] " + mMaterial->get_name()->ToUTF8())
                                          : MORVA_LITERAL("[Liro] Mesh"));
                mMesh->MarkDynamic();
                setIndices = true;
            }
            int32_t length = verts->buffer->Length();
            // Decides between sending the list storage as it is and sending exact arrays. Storage
            // can be passed whole only if all the arrays in use have the same length, since the
            // mesh takes its vertex count from it.
            bool trim = uvs->buffer->Length() != length || cols->buffer->Length() != length ||
                        (norms->buffer != nullptr && norms->buffer->Length() != length) ||
                        (tans->buffer != nullptr && tans->buffer->Length() != length);
            if (!trim && panel && panel->renderQueue != UIPanel::RenderQueue::Automatic)
                trim = mMesh->get_vertexCount() != length;
            // Unused storage above half is not worth sending: with 40 vertices in a buffer of 128,
            // 80 is less than 128 and the arrays are trimmed.
            if (!trim && (n << 1) < length) trim = true;
            mTriangles = n >> 1;
            if (trim || length > 65000) {
                if (trim || mMesh->get_vertexCount() != n) {
                    // The mesh is emptied before arrays of another length go in, so that old
                    // indices and attributes do not clash with the new vertex count. This drops
                    // the indices, hence the flag.
                    mMesh->Clear();
                    setIndices = true;
                }
                mMesh->set_vertices(verts->ToArray());
                mMesh->set_uv(uvs->ToArray());
                mMesh->set_colors32(cols->ToArray());
                mMesh->set_normals(norms->ToArray());
                mMesh->set_tangents(tans->ToArray());
            } else {
                // In step and at least half full: the arrays go to the mesh whole; the indices reach only
                // the first n vertices.
                if (mMesh->get_vertexCount() != length) {
                    mMesh->Clear();
                    setIndices = true;
                }
                mMesh->set_vertices(verts->buffer);
                mMesh->set_uv(uvs->buffer);
                mMesh->set_colors32(cols->buffer);
                mMesh->set_normals(norms->buffer);
                mMesh->set_tangents(tans->buffer);
            }
            if (setIndices) {
                mIndices = GenerateCachedIndexBuffer(n, indexCount);
                mMesh->set_triangles(mIndices);
            }
            // Geometry marked as always on screen skips the cost of new bounds, except when the
            // arrays were trimmed.
            if (trim || !alwaysOnScreen) mMesh->RecalculateBounds();
            mFilter->set_mesh(mMesh.Get());
        } else {
            mTriangles = 0;
            // The previous mesh content is removed, so a batch that is too large shows nothing
            // instead of old geometry.
            if (MorvaEngine::Mesh* shown = mFilter->get_sharedMesh(); managed::IsAlive(shown)) shown->Clear();
            Debug::LogError(Text("Too many vertices on one panel: " + std::to_string(n)));
        }
        if (!mRenderer) mRenderer = GetComponent<MorvaEngine::MeshRenderer>();
        if (!mRenderer) mRenderer = get_gameObject()->AddComponent<MorvaEngine::MeshRenderer>();
        UpdateMaterials();
    } else {
        if (mFilter) {
            if (MorvaEngine::Mesh* shown = mFilter->get_sharedMesh(); managed::IsAlive(shown)) shown->Clear();
        }
        Debug::LogError(Text("UIWidgets must fill the buffer with 4 vertices per quad. Found " + std::to_string(n)));
    }
    // The lists are emptied on success and failure alike, so the caller fills them anew before
    // each call. Their storage stays for the next fill.
    verts->Clear();
    uvs->Clear();
    cols->Clear();
    norms->Clear();
    tans->Clear();
}

// --- Rendering ---

void UIDrawCall::OnWillRenderObject() {
    if (!panel) return;
    // The panel's clipping may have changed since UpdateGeometry, and the clip values below must
    // go into a material built for the present count.
    UpdateMaterials();
    // Runs for unclipped draw calls too, and before the clip values are written, so a callback
    // cannot override those.
    if (onRender != nullptr) onRender->Invoke(mDynamicMat ? mDynamicMat.Get() : mMaterial.Get());
    if (!mDynamicMat || mClipCount == 0) return;

    if (mTextureClip) {
        Vector4 cr = panel->drawCallClipRange;
        // Packs offset and scale so that position * scale + offset is the distance from the centre
        // in units of z and w. For (100, 50, 200, 100) the offsets are -0.5 and the scales 0.005
        // and 0.01, so x = 300 maps to 1. Both z and w must be non-zero.
        mDynamicMat->SetVector(s_clipRange[0], Vector4{-cr.x / cr.z, -cr.y / cr.w, 1.0f / cr.z, 1.0f / cr.w});
        mDynamicMat->SetTexture(MORVA_LITERAL("_ClipTex"), clipTexture.Get());
    } else if (!mLegacyShader) {
        UIPanel* currentPanel = panel.Get();
        // Walks from the draw call's own panel up through its parents. The index moves on only for
        // panels that clip, so level 0 is the innermost clipping panel and panels without clipping
        // leave no gap.
        for (int32_t i = 0; managed::IsAlive(currentPanel);) {
            if (currentPanel->get_hasClipping()) {
                float angle = 0.0f;
                Vector4 cr = currentPanel->drawCallClipRange;
                if (currentPanel != panel.Get()) {
                    // The outer panel's rectangle, relative to the draw call's panel.
                    Vector3 pos = currentPanel->get_cachedTransform()->InverseTransformPoint(
                        panel->get_cachedTransform()->get_position());
                    // With the outer rectangle centred at x = 100 and this panel at x = 30 in the
                    // outer panel's space, the centre seen from this panel is 70.
                    cr.x -= pos.x;
                    cr.y -= pos.y;
                    Vector3 v0 = panel->get_cachedTransform()->get_rotation().get_eulerAngles();
                    Vector3 v1 = currentPanel->get_cachedTransform()->get_rotation().get_eulerAngles();
                    // Wrapping keeps a small turn small across the full circle: 350 - 10 = 340
                    // becomes -20. X and Y should come out as 0, since only the Z turn is passed
                    // on to the shader.
                    Vector3 diff{WrapDegrees(v1.x - v0.x), WrapDegrees(v1.y - v0.y), WrapDegrees(v1.z - v0.z)};
                    if (std::fabs(diff.x) > 0.001f || std::fabs(diff.y) > 0.001f)
                        Debug::LogWarning(
                            MORVA_LITERAL("Panel can only be clipped properly if X and Y rotation is left at 0"),
                            panel.Get());
                    angle = diff.z;
                }
                SetClipping(i++, cr, currentPanel->get_clipSoftness(), angle);
            }
            currentPanel = currentPanel->get_parentPanel();
        }
    } else {
        // The legacy shader handles a single region and takes it through the main texture's offset
        // and scale, so only this panel's own rectangle is used and no parent is visited.
        Vector2 soft = panel->get_clipSoftness();
        Vector4 cr = panel->drawCallClipRange;
        Vector2 v0{-cr.x / cr.z, -cr.y / cr.w};
        Vector2 v1{1.0f / cr.z, 1.0f / cr.w};
        Vector2 sharpness{1000.0f, 1000.0f};
        if (soft.x > 0.0f) sharpness.x = cr.z / soft.x;
        if (soft.y > 0.0f) sharpness.y = cr.w / soft.y;
        mDynamicMat->set_mainTextureOffset(v0);
        mDynamicMat->set_mainTextureScale(v1);
        mDynamicMat->SetVector(MORVA_LITERAL("_ClipSharpness"), Vector4{sharpness.x, sharpness.y, 0.0f, 0.0f});
    }
}

void UIDrawCall::SetClipping(int32_t index, Vector4 cr, Vector2 soft, float angle) {
    angle *= -0.017453292f;  // degrees to radians, negated
    // A softness of zero or less keeps 1000, a practically hard edge. Otherwise the sharpness is
    // the size divided by the softness: 200 with a softness of 20 gives 10.
    Vector2 sharpness{1000.0f, 1000.0f};
    if (soft.x > 0.0f) sharpness.x = cr.z / soft.x;
    if (soft.y > 0.0f) sharpness.y = cr.w / soft.y;
    // Levels beyond the fourth are ignored.
    if (index < 4) {
        mDynamicMat->SetVector(s_clipRange[index], Vector4{-cr.x / cr.z, -cr.y / cr.w, 1.0f / cr.z, 1.0f / cr.w});
        mDynamicMat->SetVector(s_clipArgs[index], Vector4{sharpness.x, sharpness.y, std::sin(angle), std::cos(angle)});
    }
}

// --- Life cycle ---

void UIDrawCall::Awake() {
    if (s_propertyIDsSet) return;
    // The IDs are the same for every draw call, so one lookup by the first instance serves them
    // all.
    s_propertyIDsSet = true;
    // The fourth range is "_ClipRange4" while the fourth arguments are "_ClipArgs3".
    const char* ranges[4] = {"_ClipRange0", "_ClipRange1", "_ClipRange2", "_ClipRange4"};
    const char* args[4] = {"_ClipArgs0", "_ClipArgs1", "_ClipArgs2", "_ClipArgs3"};
    for (int i = 0; i < 4; ++i) {
        s_clipRange[i] = Shader::PropertyToID(Text(ranges[i]));
        s_clipArgs[i] = Shader::PropertyToID(Text(args[i]));
    }
}

// OnDisable destroyed the material, so a draw call that comes back from the pool has to build a
// new one.
void UIDrawCall::OnEnable() { mRebuildMat = true; }

void UIDrawCall::OnDisable() {
    // The smallest value above the largest is an empty depth range, which the first real depth
    // replaces on both sides.
    depthStart = INT32_MAX;
    depthEnd = INT32_MIN;
    panel = nullptr;
    manager = nullptr;
    mMaterial = nullptr;
    mTexture = nullptr;
    clipTexture = nullptr;
    // The renderer lets go of the material before it is destroyed, so it is not left pointing at a
    // dead one.
    if (mRenderer) mRenderer->set_sharedMaterials(managed::Array<Material*>::New(0));
    DestroyDynamicMaterial();
    // The geometry lists give back their storage too (the mesh keeps its own copy): a pooled draw call would hold the
    // largest geometry it was filled with, for as long as it waits and for the screen that takes it next.
    verts->Release();
    norms->Release();
    tans->Release();
    uvs->Release();
    cols->Release();
}

void UIDrawCall::OnDestroy() {
    // The mesh outlives disabling so that a pooled draw call can use it again; only the end of the
    // object frees it.
    if (mMesh) LiroTools::DestroyImmediate(mMesh.Get());
    mMesh = nullptr;
}

// --- Pool ---

UIDrawCall* UIDrawCall::Create(UIPanel* pan, Material* mat, Texture* tex, Shader* shader) {
    return Create(nullptr, pan, mat, tex, shader);
}

UIDrawCall* UIDrawCall::Create(System::String* name, UIPanel* pan, Material* mat, Texture* tex, Shader* shader) {
    UIDrawCall* dc = Create(name);
    // The panel must not be null. It becomes the manager, by which Count finds its draw calls, but
    // the panel field is left to the caller, and OnWillRenderObject does nothing until that is
    // set.
    dc->get_gameObject()->set_layer(pan->get_cachedGameObject()->get_layer());
    dc->set_baseMaterial(mat);
    dc->set_mainTexture(tex);
    dc->set_shader(shader);
    dc->set_renderQueue(pan->startingRenderQueue);
    dc->set_sortingOrder(pan->get_sortingOrder());
    dc->manager = pan;
    return dc;
}

UIDrawCall* UIDrawCall::Create(System::String* name) {
    BetterList<UIDrawCall*>* inactive = InactiveList();
    // The last one pooled is taken first, and it keeps its old name if none is given.
    if (inactive->size > 0) {
        UIDrawCall* dc = inactive->Pop();
        ActiveList()->Add(dc);
        if (name != nullptr) dc->set_name(name);
        LiroTools::SetActive(dc->get_gameObject(), true);
        return dc;
    }
    auto* go = managed::New<MorvaEngine::GameObject>(name);
    // The static lists outlive a level, so the objects they name must do so too.
    MorvaEngine::Object::DontDestroyOnLoad(go);
    UIDrawCall* newDC = go->AddComponent<UIDrawCall>();
    ActiveList()->Add(newDC);
    return newDC;
}

void UIDrawCall::Destroy(UIDrawCall* dc) {
    if (!managed::IsAlive(dc)) return;
    // The callback is dropped first, so that the next user of the pooled object does not call into
    // the former one's code.
    dc->onRender = nullptr;
    if (DrawCallsPlaying()) {
        // Only a draw call found in the active list is pooled, so destroying it twice cannot put
        // it in the pool twice. Deactivating it runs OnDisable, which gives up its material and
        // lists.
        if (ActiveList()->Remove(dc)) {
            LiroTools::SetActive(dc->get_gameObject(), false);
            InactiveList()->Add(dc);
        }
    } else {
        ActiveList()->Remove(dc);
        MorvaEngine::Object::DestroyImmediate(dc->get_gameObject());
    }
}

void UIDrawCall::ClearAll() {
    bool playing = DrawCallsPlaying();
    BetterList<UIDrawCall*>* active = ActiveList();
    for (int32_t i = active->size; i > 0;) {
        UIDrawCall* dc = active->buffer->Get()[--i];
        if (!managed::IsAlive(dc)) continue;
        if (playing) {
            LiroTools::SetActive(dc->get_gameObject(), false);
            // Pooled, so ReleaseAll reaches it (it is kept across level loads with its mesh).
            InactiveList()->Add(dc);
        } else {
            MorvaEngine::Object::DestroyImmediate(dc->get_gameObject());
        }
    }
    // Released, not cleared: a cleared list keeps its storage, and with it every draw call it named reachable.
    active->Release();
}

void UIDrawCall::ReleaseAll() {
    // The order matters: while playing, ClearAll moves the active draw calls into the pool, and
    // only then can ReleaseInactive destroy them.
    ClearAll();
    ReleaseInactive();
}

void UIDrawCall::ReleaseInactive() {
    // Destroys the waiting draw calls only; those in the active list are not touched.
    BetterList<UIDrawCall*>* inactive = InactiveList();
    for (int32_t i = inactive->size; i > 0;) {
        UIDrawCall* dc = inactive->buffer->Get()[--i];
        if (managed::IsAlive(dc)) MorvaEngine::Object::DestroyImmediate(dc->get_gameObject());
    }
    // The destroyed draw calls' buffers go with them only once no storage names them.
    inactive->Release();
}

int32_t UIDrawCall::Count(UIPanel* pan) {
    int32_t count = 0;
    BetterList<UIDrawCall*>* active = ActiveList();
    for (int32_t i = 0; i < active->size; ++i)
        if (active->buffer->Get()[i]->manager == pan) ++count;
    return count;
}

MORVA_BIND(UIDrawCallOnRenderCallback) {}

MORVA_BIND(UIDrawCall) {
    using namespace managed;
    // These fields are visible to managed code but are not saved, as they hold state that is built
    // while running.
    constexpr uint32_t kRunTime = FieldAttr::Public | FieldAttr::NotSerialized;
    MORVA_FIELD(widgetCount, kRunTime);
    MORVA_FIELD(depthStart, kRunTime);
    MORVA_FIELD(depthEnd, kRunTime);
    MORVA_FIELD(manager, kRunTime);
    MORVA_FIELD(panel, kRunTime);
    MORVA_FIELD(clipTexture, kRunTime);
    MORVA_FIELD(alwaysOnScreen, kRunTime);
    MORVA_FIELD(verts, kRunTime);
    MORVA_FIELD(norms, kRunTime);
    MORVA_FIELD(tans, kRunTime);
    MORVA_FIELD(uvs, kRunTime);
    MORVA_FIELD(cols, kRunTime);
    MORVA_FIELD(isDirty, kRunTime);
    MORVA_FIELD(onRender, kRunTime);
    MORVA_GETTER(list);
    MORVA_GETTER(activeList);
    MORVA_GETTER(inactiveList);
    MORVA_PROPERTY(renderQueue);
    MORVA_PROPERTY(sortingOrder);
    MORVA_GETTER(finalRenderQueue);
    MORVA_GETTER(cachedTransform);
    MORVA_PROPERTY(baseMaterial);
    MORVA_GETTER(dynamicMaterial);
    MORVA_PROPERTY(mainTexture);
    MORVA_PROPERTY(shader);
    MORVA_GETTER(triangles);
    MORVA_GETTER(isClipped);
    MORVA_OVERLOAD(Create, (UIDrawCall * (UIPanel*, Material*, Texture*, Shader*)));
    MORVA_METHOD(UpdateGeometry);
    MORVA_METHOD(Destroy);
    MORVA_METHOD(ClearAll);
    MORVA_METHOD(ReleaseAll);
    MORVA_METHOD(ReleaseInactive);
    MORVA_METHOD(Count);
    MORVA_METHOD(Awake);
    MORVA_METHOD(OnEnable);
    MORVA_METHOD(OnDisable);
    MORVA_METHOD(OnDestroy);
    MORVA_METHOD(OnWillRenderObject);
}
