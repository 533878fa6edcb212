/*
 * Draws textures as screen-space rectangles, through a grid of 3 x 3 cells where borders must keep
 * their texel size, for the GUITexture component and for callers of DrawGUITexture. Both routes
 * share the vertex layout, the index tables and one material and shader, which
 * InitGUITextureMaterial resolves from instance IDs. The component keeps its own property sheet,
 * rebuilt when its texture, the texture's size or the mip limit changes, and passes it straight to
 * the shader. DrawGUITexture instead writes the texture into the material it draws with. It also
 * relies on matrices the caller has set, while RenderGUIElement loads a pixel projection and
 * restores the previous matrices.
 */
#include "Runtime/GUIElements/GUITexture.h"

#include <cmath>
#include <cstring>
#include <map>
#include <string>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/MathSerializeTraits.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GUIElements/GUIElementTransfer.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Resources/ResourceManager.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Shaders/runtime/TexEnv.h"
#include "Runtime/Textures/Texture.h"

using Morva::GameObject;
using Morva::Material;

namespace {

// One interleaved GUI vertex: position, colour, first texture coordinate (channel mask 13).
struct GUITextureVertex {
    float x, y, z;
    ColorRGBA32 color;
    float u, v;
};
// Chunk memory is written through this struct, so its size has to match the channels in the mask:
// 12 bytes of position, 4 of colour and 8 of texture coordinates.
static_assert(sizeof(GUITextureVertex) == 24, "the GUI quad vertex");
constexpr uint32_t kGUITextureChannelMask = 13;

// The nine cells of the 4 x 4 grid, two triangles each, cells row by row.
const uint16_t kGUITextureGridIndices[54] = {0, 4,  1, 1, 4,  5,  1, 5,  2,  2,  5,  6,  2,  6,  3,  3,  6,  7,
                                             4, 8,  5, 5, 8,  9,  5, 9,  6,  6,  9,  10, 6,  10, 7,  7,  10, 11,
                                             8, 12, 9, 9, 12, 13, 9, 13, 10, 10, 13, 14, 10, 14, 11, 11, 14, 15};
// Same winding as one grid cell: vertices 0 and 1 are the first row and 2 and 3 the second, so 0,
// 2, 1 here corresponds to 0, 4, 1 in the grid.
const uint16_t kGUITextureQuadIndices[6] = {0, 2, 1, 1, 2, 3};

// Kept by instance ID, so a destroyed material or shader is looked up again rather than dereferenced.
int32_t gGUITextureMaterialID = 0;
int32_t gGUITextureShaderID = 0;
Material* gGUITextureMaterial = nullptr;  // valid after InitGUITextureMaterial
Morva::Shader* gGUITextureShader = nullptr;

// The function-local static is built on first use, so an override can be set even while other
// static objects are still being constructed.
std::map<std::string, int32_t>& GUIBuiltinShaderOverrides() {
    static std::map<std::string, int32_t> overrides;
    return overrides;
}

// Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2, where std::round would give
// -3. A rectangle moved by whole pixels therefore keeps its rounded size, even across zero.
float GUIEdgeRound(float v) { return std::floor(v + 0.5f); }

// Looked up on each use: the shader system hands out new name indices when it starts again.
int GUIMainTexName() { return FastPropertyName("_MainTex").index; }

// v & (v - 1) clears the lowest set bit: 64 & 63 is 0, but 48 & 47 leaves 32. Zero would pass that
// test, hence the check for v > 0.
bool IsPowerOfTwoSize(int v) { return v > 0 && (v & (v - 1)) == 0; }

// A texture without mips reports 0 whatever the global limit is, so a change of the limit does not
// make RenderGUIElement rebuild its sheet.
int GUITextureMipLimit(const Morva::Texture& texture) {
    return texture.HasMipMap() ? Morva::Texture::GetMasterTextureLimit() : 0;
}

// Ratios of data size to GPU size when the device keeps the texture in a larger, padded image; false
// when the texture is sampled at its own size.
bool GUIPaddedTextureRatios(const Morva::Texture& texture, float* rx, float* ry) {
    const int w = texture.GetDataWidth(), h = texture.GetDataHeight();
    if (texture.GetDimension() != 2 || (IsPowerOfTwoSize(w) && IsPowerOfTwoSize(h)) ||
        texture.SupportsNonPowerOfTwo() || texture.GetUsageMode() == 6)
        return false;
    // The mask keeps the shift count within 0..31, the range in which shifting a 32-bit int is
    // defined.
    const int shift = texture.HasMipMap() ? (Morva::Texture::GetMasterTextureLimit() & 31) : 0;
    // Both sizes are shifted before dividing, because truncation changes the ratio: 75 data texels
    // in a 128-texel image give 75 / 128 = 0.586 at full size, but 37 / 64 = 0.578 with one level
    // dropped. A GPU size that shifts down to 0 yields a ratio of 1 instead of a division by zero.
    const int gw = texture.GetGLWidth() >> shift, gh = texture.GetGLHeight() >> shift;
    *rx = gw < 1 ? 1.0f : float(w >> shift) / float(gw);
    *ry = gh < 1 ? 1.0f : float(h >> shift) / float(gh);
    return true;
}

// Refreshes the two cached pointers from their instance IDs and must run before either is read. If
// one of the pair no longer resolves, both are dropped and made anew, so material and shader stay
// matched. When the shader or material cannot be had, the pointers stay null and the IDs 0, which
// makes the next call try again.
void InitGUITextureMaterial() {
    gGUITextureMaterial = gGUITextureMaterialID != 0 ? PPtr<Material>(gGUITextureMaterialID).Get() : nullptr;
    gGUITextureShader = gGUITextureShaderID != 0 ? PPtr<Morva::Shader>(gGUITextureShaderID).Get() : nullptr;
    if (gGUITextureMaterial != nullptr && gGUITextureShader != nullptr) return;
    gGUITextureMaterialID = gGUITextureShaderID = 0;
    gGUITextureMaterial = nullptr;
    gGUITextureShader = nullptr;
    Morva::Shader* shader = FindGUIBuiltinShader("Internal-GUITexture.shader");
    if (shader == nullptr) return;
    gGUITextureMaterial = Material::CreateMaterialWithShader(shader, kHideAndDontSave);
    gGUITextureShader = gGUITextureMaterial != nullptr ? gGUITextureMaterial->GetShader() : nullptr;
    if (gGUITextureMaterial == nullptr || gGUITextureShader == nullptr) {
        gGUITextureMaterial = nullptr;
        gGUITextureShader = nullptr;
        return;
    }
    // The IDs are stored only once both objects exist, so a nonzero ID stands for a complete pair.
    gGUITextureMaterialID = gGUITextureMaterial->GetInstanceID();
    gGUITextureShaderID = gGUITextureShader->GetInstanceID();
}

void WriteGUIVertex(GUITextureVertex& v, float x, float y, ColorRGBA32 color, float u, float tv) {
    v.x = x, v.y = y, v.z = 0;
    v.color = color;
    v.u = u, v.v = tv;
}

}  // namespace

// ----- shared helpers -----

void SetGUIBuiltinShaderOverride(const char* name, Morva::Shader* shader) {
    // Null removes the entry rather than storing an ID of 0, because FindGUIBuiltinShader treats
    // any entry it finds as the answer.
    if (shader == nullptr)
        GUIBuiltinShaderOverrides().erase(name);
    else
        GUIBuiltinShaderOverrides()[name] = shader->GetInstanceID();
    // A changed shader means a new shared material on next use.
    if (std::strcmp(name, "Internal-GUITexture.shader") == 0) gGUITextureMaterialID = gGUITextureShaderID = 0;
}

Morva::Shader* FindGUIBuiltinShader(const char* name) {
    auto found = GUIBuiltinShaderOverrides().find(name);
    // An override decides the result even if its shader no longer resolves; there is no fallback
    // to the built-in resource.
    if (found != GUIBuiltinShaderOverrides().end()) return PPtr<Morva::Shader>(found->second).Get();
    // One lookup per shader and run: a resource file without it reports once, not on every draw.
    static std::map<std::string, int32_t> s_Found;
    auto it = s_Found.find(name);
    if (it == s_Found.end()) {
        Morva::Shader* shader =
            dynamic_object_cast<Morva::Shader>(GetBuiltinResourceManager().GetResource(Morva::Shader::kClassID, name));
        // A miss is stored as 0, so a shader absent at its first lookup stays absent for the run
        // unless an override is set.
        it = s_Found.emplace(name, shader != nullptr ? shader->GetInstanceID() : 0).first;
    }
    return it->second != 0 ? PPtr<Morva::Shader>(it->second).Get() : nullptr;
}

Material* GetGUITextureMaterial() {
    InitGUITextureMaterial();
    return gGUITextureMaterial;
}

// Copies the values, since the device's matrices are about to be overwritten. The guard therefore
// has to be built before LoadGUIPixelMatrix is called.
GUIDeviceMatricesGuard::GUIDeviceMatricesGuard() {
    GfxDevice& device = GetGfxDevice();
    std::memcpy(m_World, device.GetWorldMatrix(), sizeof(m_World));
    std::memcpy(m_View, device.GetViewMatrix(), sizeof(m_View));
    std::memcpy(m_Projection, device.GetProjectionMatrix(), sizeof(m_Projection));
}

GUIDeviceMatricesGuard::~GUIDeviceMatricesGuard() {
    GfxDevice& device = GetGfxDevice();
    device.SetProjectionMatrix(m_Projection);
    device.SetViewMatrix(m_View);
    device.SetWorldMatrix(m_World);
}

// One unit is one pixel, with y growing upwards from 0. The GUI vertices lie at z = 0, inside the
// -1..100 depth range. The previous matrices are lost unless a GUIDeviceMatricesGuard is already
// holding them.
void LoadGUIPixelMatrix(float width, float height) {
    GfxDevice& device = GetGfxDevice();
    Matrix4x4f ortho;
    ortho.SetOrtho(0, width, 0, height, -1, 100);
    device.SetProjectionMatrix(ortho.GetPtr());
    Matrix4x4f identity;
    device.SetViewMatrix(identity.GetPtr());
    device.SetWorldMatrix(identity.GetPtr());
}

void SetGUITextureProperty(Tintora::PropertySheet& sheet, Morva::Texture* texture) {
    sheet.SetTexture(GUIMainTexName(), texture);
    const Tintora::PropertySheet::TexEnvEntry* entry = sheet.GetTexEnv(GUIMainTexName());
    // The texture has been set by now, null included; only the scale and offset are skipped when
    // the sheet has no slot for it or there is no texture to measure.
    if (entry == nullptr || entry->texEnv == nullptr || texture == nullptr) return;
    float sx = texture->GetUVScaleX(), sy = texture->GetUVScaleY();
    float rx, ry;
    if (GUIPaddedTextureRatios(*texture, &rx, &ry)) {
        // In a padded image the data fills only part of the 0..1 range, so the scale shrinks to
        // that part: 100 texels in a 128-texel image scale u by 0.78125. The texture slot's own
        // info gets the same scale as the sheet, so the two agree.
        sx *= rx, sy *= ry;
        entry->texEnv->SetTextureInfo(texture->GetUnscaledTextureID(), sx, sy);
    }
    sheet.SetTextureScale(GUIMainTexName(), sx, sy);
    sheet.SetTextureOffset(GUIMainTexName(), 0, 0);
}

// Full form behind the two overloads below. Without borders it emits one quad, otherwise the
// 16-vertex grid, then draws the same geometry once per material pass. The passed or shared
// material keeps this texture as its "_MainTex" after the call.
void DrawGUITexture(const Rectf& r, Morva::Texture* texture, const Rectf& src, int L, int R, int T, int B,
                    ColorRGBA32 color, Material* material) {
    InitGUITextureMaterial();
    if (texture == nullptr) {
        ReportLogMessage("DrawGUITexture: texture is null", __LINE__, kLogModeError);
        return;
    }
    if (material == nullptr) material = gGUITextureMaterial;
    if (material == nullptr) return;
    const float tw = float(texture->GetDataWidth()), th = float(texture->GetDataHeight());
    // Edges are rounded rather than the size, so two rectangles sharing an edge meet on the same
    // pixel without gap or overlap.
    const float left = GUIEdgeRound(r.x), right = GUIEdgeRound(r.x + r.width);
    const float y0 = GUIEdgeRound(r.y), y1 = GUIEdgeRound(r.y + r.height);
    const bool grid = L != 0 || R != 0 || T != 0 || B != 0;
    const uint32_t vertexCount = grid ? 16 : 4, indexCount = grid ? 54 : 6;

    DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
    void* vertexData = nullptr;
    void* indexData = nullptr;
    if (!vbo.GetChunk(kGUITextureChannelMask, vertexCount, indexCount, kDrawIndexedTriangles, &vertexData, &indexData))
        return;
    GUITextureVertex* v = static_cast<GUITextureVertex*>(vertexData);
    if (grid) {
        // Rows from the edge at y1 (the source's top, v = src.y) towards y0.
        const float ys[4] = {y1, y1 - float(B), y0 + float(T), y0};
        // Each v belongs to the row of the same index in ys: the bottom border lies against y1 and
        // the top border against y0.
        const float vs[4] = {src.y, src.y + float(B) / th, src.y + src.height - float(T) / th, src.y + src.height};
        const float xs[4] = {left, left + float(L), right - float(R), right};
        // Borders are divided by the whole texture's size, not the source's. With a 16-texel
        // texture, borders of 4 and a rectangle from 8 to 56, xs is 8, 12, 52, 56 and us is 0,
        // 0.25, 0.75, 1: the outer columns map 4 texels to 4 pixels, and the middle stretches 8
        // texels over 40.
        const float us[4] = {src.x, src.x + float(L) / tw, src.x + src.width - float(R) / tw, src.x + src.width};
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                WriteGUIVertex(v[row * 4 + column], xs[column], ys[row], color, us[column], vs[row]);
        std::memcpy(indexData, kGUITextureGridIndices, sizeof(kGUITextureGridIndices));
    } else {
        WriteGUIVertex(v[0], left, y1, color, src.x, src.y);
        WriteGUIVertex(v[1], right, y1, color, src.x + src.width, src.y);
        WriteGUIVertex(v[2], left, y0, color, src.x, src.y + src.height);
        WriteGUIVertex(v[3], right, y0, color, src.x + src.width, src.y + src.height);
        std::memcpy(indexData, kGUITextureQuadIndices, sizeof(kGUITextureQuadIndices));
    }
    // Released before the sheet is checked, so the early return below does not leave the chunk
    // open.
    vbo.ReleaseChunk(vertexCount, indexCount);

    Tintora::PropertySheet* sheet = material->GetPropertiesBuilt();
    if (sheet == nullptr) return;
    material->SetTexture(GUIMainTexName(), texture);
    // Follows the material's own SetTexture, so that the sheet about to be drawn with ends up with
    // the scale and offset worked out for this texture.
    SetGUITextureProperty(*sheet, texture);
    const int passes = material->GetPassCount();
    for (int i = 0; i < passes; ++i)
        if (const ChannelAssigns* channels = material->SetPass(i, 0)) vbo.DrawChunk(*channels);
}

void DrawGUITexture(const Rectf& r, Morva::Texture* texture, int L, int R, int T, int B, ColorRGBA32 color,
                    Material* material) {
    DrawGUITexture(r, texture, Rectf(0, 0, 1, 1), L, R, T, B, color, material);
}

void DrawGUITexture(const Rectf& r, Morva::Texture* texture, ColorRGBA32 color, Material* material) {
    DrawGUITexture(r, texture, Rectf(0, 0, 1, 1), 0, 0, 0, 0, color, material);
}

// ----- GUITexture -----

MORVA_IMPLEMENT_OBJECT_CLASS(GUITexture)

GUITexture::GUITexture(MemoryLabel label, int creationMode)
    : Super(label, creationMode),
      m_Color(0.5f, 0.5f, 0.5f, 0.5f),
      m_PixelInset(0, 0, 0, 0),
      m_LeftBorder(0),
      m_RightBorder(0),
      m_TopBorder(0),
      m_BottomBorder(0),
      m_CachedMipLimit(Morva::Texture::GetMasterTextureLimit()) {}

// The sheet is given up through Release, not delete; UpdateTextureProperties does the same with a
// sheet it replaces.
GUITexture::~GUITexture() {
    if (m_Sheet != nullptr) m_Sheet->Release();
}

// The names and their order define the stored form of the component. The sheet and the cached size
// are left out, as they are derived from the texture.
template <class TransferFunction>
void GUITexture::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.Transfer(m_Texture, "m_Texture", 0x800);
    transfer.Transfer(m_Color, "m_Color", 0x800);
    transfer.Transfer(m_PixelInset, "m_PixelInset");
    transfer.Transfer(m_LeftBorder, "m_LeftBorder");
    transfer.Transfer(m_RightBorder, "m_RightBorder");
    transfer.Transfer(m_TopBorder, "m_TopBorder");
    transfer.Transfer(m_BottomBorder, "m_BottomBorder");
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(GUITexture)

void GUITexture::Reset() {
    Super::Reset();
    // Only the tint, inset and borders go back to defaults here; the texture reference and its
    // sheet are untouched.
    m_Color = ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f);
    m_PixelInset = Rectf(0, 0, 0, 0);
    m_LeftBorder = m_RightBorder = m_TopBorder = m_BottomBorder = 0;
}

void GUITexture::CheckConsistency() {
    Super::CheckConsistency();
    // Stored borders are texel counts: a negative one from a damaged file would fold the grid inside out.
    auto clampBorder = [](int32_t& b) {
        if (b < 0) b = 0;
    };
    clampBorder(m_LeftBorder);
    clampBorder(m_RightBorder);
    clampBorder(m_TopBorder);
    clampBorder(m_BottomBorder);
}

// The sheet is not part of the stored data, so it has to be built once the texture reference has
// been read.
void GUITexture::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    UpdateTextureProperties();
}

// Forgets the shared pair without destroying it; the next InitGUITextureMaterial makes a new one.
void GUITexture::CleanupClass() {
    gGUITextureMaterialID = gGUITextureShaderID = 0;
    gGUITextureMaterial = nullptr;
    gGUITextureShader = nullptr;
}

Morva::Texture* GUITexture::GetTexture() const { return m_Texture.Get(); }

void GUITexture::SetTexture(Morva::Texture* texture) {
    if (texture != nullptr) {
        m_Texture = PPtr<Morva::Texture>(texture);
        // Recording the size and limit here keeps the next RenderGUIElement from seeing a change
        // and building the sheet a second time.
        m_CachedWidth = texture->GetDataWidth();
        m_CachedHeight = texture->GetDataHeight();
        m_CachedMipLimit = GUITextureMipLimit(*texture);
    } else {
        m_Texture = PPtr<Morva::Texture>();
        // With no texture the old sheet stays in place, since UpdateTextureProperties returns
        // early, but RenderGUIElement returns before using it.
        m_CachedMipLimit = Morva::Texture::GetMasterTextureLimit();
    }
    UpdateTextureProperties();
}

void GUITexture::SetColor(const ColorRGBAf& color) {
    m_Color = color;
    UpdateTextureProperties();
}

// Borders go into the vertices at draw time, so no sheet rebuild is needed. The values are stored
// as given; CheckConsistency is where negative ones become 0.
void GUITexture::SetBorders(int left, int right, int top, int bottom) {
    m_LeftBorder = left, m_RightBorder = right, m_TopBorder = top, m_BottomBorder = bottom;
}

void GUITexture::UpdateTextureProperties() {
    InitGUITextureMaterial();
    Morva::Texture* texture = m_Texture.Get();
    // Leaves any earlier sheet standing, so a shader that is missing for the moment does not
    // discard it.
    if (texture == nullptr || gGUITextureShader == nullptr) return;
    if (m_Sheet != nullptr) m_Sheet->Release();
    m_Sheet = gGUITextureShader->MakeProperties();
    // An empty sheet stands in when the shader supplies none, so m_Sheet is non-null from here on.
    if (m_Sheet == nullptr) m_Sheet = new Tintora::PropertySheet();
    m_Sheet->SetTexture(GUIMainTexName(), texture);
    if (m_Sheet->GetTexEnv(GUIMainTexName()) == nullptr) return;
    float rx, ry;
    if (GUIPaddedTextureRatios(*texture, &rx, &ry)) {
        const float sx = rx * texture->GetUVScaleX(), sy = ry * texture->GetUVScaleY();
        m_Sheet->GetTexEnv(GUIMainTexName())->texEnv->SetTextureInfo(texture->GetUnscaledTextureID(), sx, sy);
        m_Sheet->SetTextureScale(GUIMainTexName(), sx, sy);
    } else {
        m_Sheet->SetTextureScale(GUIMainTexName(), 1, 1);
    }
    m_Sheet->SetTextureOffset(GUIMainTexName(), 0, 0);
}

// The result is relative to the camera rectangle's corner, whose own x and y are not used. Each
// edge is computed separately, which makes the width cw * scale.x + inset.width. In a 64-pixel
// view, a centre at 0.5 with scale 0 and an inset of (-24, -24, 48, 48) gives x = 32 - 24 = 8 and
// width = 32 - 24 + 48 - 8 = 48. Without a game object the centre is 0 and the scale 1.
Rectf GUITexture::GetScreenRect(const Rectf& cameraRect) {
    const float cw = cameraRect.width, ch = cameraRect.height;
    Vector3f pos(0, 0, 0), s(1, 1, 1);
    if (GameObject* gameObject = GetGameObjectPtr())
        if (Morva::Transform* transform = gameObject->GetTransform()) {
            pos = transform->GetPosition();
            s = transform->GetWorldScaleLossy();
        }
    const Rectf& inset = m_PixelInset;
    const float x = inset.x + cw * (pos.x - s.x / 2);
    const float y = ch * (pos.y - s.y / 2) + inset.y;
    const float width = cw * (pos.x + s.x / 2) + inset.x + inset.width - x;
    const float height = ch * (pos.y + s.y / 2) + inset.y + inset.height - y;
    return Rectf(x, y, width, height);
}

void GUITexture::RenderGUIElement(const Rectf& cameraRect) {
    Morva::Texture* texture = m_Texture.Get();
    if (texture == nullptr) return;
    const int mipLimit = GUITextureMipLimit(*texture);
    // The texture can change size, or the mip limit can move, without a call to this element. The
    // padding ratios in the sheet depend on both, so they are compared on every draw.
    if (texture->GetDataWidth() != m_CachedWidth || texture->GetDataHeight() != m_CachedHeight ||
        mipLimit != m_CachedMipLimit) {
        m_CachedWidth = texture->GetDataWidth();
        m_CachedHeight = texture->GetDataHeight();
        m_CachedMipLimit = mipLimit;
        UpdateTextureProperties();
    }
    // Declared before the projection is replaced; its destructor restores the matrices after the
    // grid has been drawn.
    GUIDeviceMatricesGuard guard;
    LoadGUIPixelMatrix(cameraRect.width, cameraRect.height);
    DrawBorderGrid(GetScreenRect(cameraRect), *texture);
}

// Uses the full 16-vertex grid even without borders: a border of 0 puts two columns or rows on the
// same coordinates, and those cells cover no pixels. The tint travels in the vertex colour, not in
// the sheet.
void GUITexture::DrawBorderGrid(const Rectf& r, Morva::Texture& texture) {
    InitGUITextureMaterial();
    if (gGUITextureShader == nullptr || m_Sheet == nullptr) return;
    const ColorRGBA32 color(m_Color);
    const float tw = float(texture.GetDataWidth()), th = float(texture.GetDataHeight());
    const float left = GUIEdgeRound(r.x), right = GUIEdgeRound(r.x + r.width);
    const float bottom = GUIEdgeRound(r.y), top = GUIEdgeRound(r.y + r.height);

    DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
    void* vertexData = nullptr;
    void* indexData = nullptr;
    if (!vbo.GetChunk(kGUITextureChannelMask, 16, 54, kDrawIndexedTriangles, &vertexData, &indexData)) return;
    GUITextureVertex* v = static_cast<GUITextureVertex*>(vertexData);
    // Rows bottom to top, columns left to right.
    const float ys[4] = {bottom, bottom + float(m_BottomBorder), top - float(m_TopBorder), top};
    const float vs[4] = {0, float(m_BottomBorder) / th, 1 - float(m_TopBorder) / th, 1};
    const float xs[4] = {left, left + float(m_LeftBorder), right - float(m_RightBorder), right};
    // A 32-texel texture with borders of 8 gives 0, 0.25, 0.75, 1; over a rectangle from 8 to 56,
    // xs is 8, 16, 48, 56, so the corners stay at one texel per pixel.
    const float us[4] = {0, float(m_LeftBorder) / tw, 1 - float(m_RightBorder) / tw, 1};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            WriteGUIVertex(v[row * 4 + column], xs[column], ys[row], color, us[column], vs[row]);
    std::memcpy(indexData, kGUITextureGridIndices, sizeof(kGUITextureGridIndices));
    vbo.ReleaseChunk(16, 54);

    const int subShader = gGUITextureShader->GetActiveSubShaderIndex();
    const int passes = gGUITextureShader->GetPassCount(subShader);
    // A pass for which ApplyPass returns no channels is skipped; the others reuse the same chunk.
    for (int i = 0; i < passes; ++i)
        if (const ChannelAssigns* channels = gGUITextureShader->ApplyPass(0, i, 0, m_Sheet)) vbo.DrawChunk(*channels);
}
