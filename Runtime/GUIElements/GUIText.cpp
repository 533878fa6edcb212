/*
 * Draws a GUIText and computes its screen rectangle. Both paths first settle on a font and
 * material, then request a text mesh generator with the element's settings, then combine its size
 * and anchor offset with the transform's position. In pixel-correct mode the placement is rounded
 * to whole pixels and the transform's scale is ignored; otherwise the text is scaled in viewport
 * units. The default font is looked up when first needed and shared by all texts through its
 * instance ID.
 */
#include "Runtime/GUIElements/GUIText.h"

#include <cmath>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/MathSerializeTraits.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GUIElements/GUIElementTransfer.h"
#include "Runtime/GUIElements/GUITexture.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Resources/ResourceManager.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextMeshGenerator.h"

using Morva::GameObject;
using Morva::Material;

namespace {

// The default font, kept by instance ID once found.
int32_t gGUITextDefaultFont = 0;
// While this is not 0 it replaces the built-in font lookup, even if the ID no longer resolves.
int32_t gGUITextDefaultFontOverride = 0;

Morva::Font* LookUpGUITextDefaultFont() {
    if (gGUITextDefaultFontOverride != 0) return PPtr<Morva::Font>(gGUITextDefaultFontOverride).Get();
    return dynamic_object_cast<Morva::Font>(
        GetBuiltinResourceManager().GetResource(Morva::Font::kClassID, "Arial.ttf"));
}

Material* GUITextFontMaterial(Morva::Font* font) {
    return font != nullptr ? dynamic_object_cast<Material>(font->GetMaterial()) : nullptr;
}

// Halves go up: 2.5 becomes 3 and -2.5 becomes -2.
float GUITextRound(float v) { return std::floor(v + 0.5f); }

// Without a transform the text sits at the origin with scale 1.
void GUITextPlacement(GUIElement& element, Vector3f* position, Vector3f* scale) {
    *position = Vector3f(0, 0, 0);
    *scale = Vector3f(1, 1, 1);
    if (GameObject* gameObject = element.GetGameObjectPtr())
        if (Morva::Transform* transform = gameObject->GetTransform()) {
            *position = transform->GetPosition();
            *scale = transform->GetWorldScaleLossy();
        }
}

}  // namespace

MORVA_IMPLEMENT_OBJECT_CLASS(GUIText)

GUIText::GUIText(MemoryLabel label, int creationMode)
    : Super(label, creationMode),
      m_Anchor(0),
      m_Alignment(0),
      m_PixelOffset(0, 0),
      m_LineSpacing(1),
      m_TabSize(4),
      m_FontSize(0),
      m_FontStyle(0),
      m_Color(255, 255, 255, 255),
      m_PixelCorrect(true),
      m_RichText(true) {}

GUIText::~GUIText() = default;

template <class TransferFunction>
void GUIText::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    // The names and the order of the transfers below define the stored form, so a change here
    // affects existing data.
    transfer.SetVersion(3);
    transfer.Transfer(m_Text, "m_Text", 0x800);
    transfer.Transfer(m_Anchor, "m_Anchor", 0x800);
    transfer.Transfer(m_Alignment, "m_Alignment", 0x800);
    transfer.Transfer(m_PixelOffset, "m_PixelOffset", 0x200000);
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_TabSize, "m_TabSize");
    transfer.Transfer(m_Font, "m_Font");
    transfer.Transfer(m_Material, "m_Material");
    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_FontStyle, "m_FontStyle");
    // The view refers to m_Color, so reading through it writes the member directly.
    GUIColorPackedView color{m_Color};
    transfer.Transfer(color, "m_Color");
    transfer.Transfer(m_PixelCorrect, "m_PixelCorrect");
    transfer.Transfer(m_RichText, "m_RichText");
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(GUIText)

void GUIText::Reset() {
    Super::Reset();
    m_Anchor = 0;
    m_Alignment = 0;
    m_PixelOffset = Vector2f(0, 0);
    m_LineSpacing = 1;
    m_TabSize = 4;
    m_PixelCorrect = true;
}

void GUIText::SetDefaultFontForTests(Morva::Font* font) {
    gGUITextDefaultFontOverride = font != nullptr ? font->GetInstanceID() : 0;
    // Forgets the cached font, otherwise the next text would go on using it and not see the new
    // setting.
    gGUITextDefaultFont = 0;
}

void GUIText::SetFont(Morva::Font* font) { m_Font = PPtr<Morva::Font>(font); }

void GUIText::SetMaterial(Material* material) { m_Material = PPtr<Material>(material); }

// Uses the element's own font and material where set, with the font's material as second choice.
// What is then still absent comes from the default font: a text with a material but no font gets
// the default font and keeps its material. Both outputs are null if the default font cannot be
// found.
void GUIText::GetFontAndMaterial(Morva::Font** outFont, Material** outMaterial) {
    Morva::Font* font = m_Font.Get();
    Material* material = m_Material.Get();
    // Tried before the default font, so a text whose own font has a material never causes the
    // default lookup.
    if (font != nullptr && material == nullptr) material = GUITextFontMaterial(font);
    if (font != nullptr && material != nullptr) {
        *outFont = font;
        *outMaterial = material;
        return;
    }
    *outFont = nullptr;
    *outMaterial = nullptr;
    Morva::Font* defaultFont = gGUITextDefaultFont != 0 ? PPtr<Morva::Font>(gGUITextDefaultFont).Get() : nullptr;
    if (defaultFont == nullptr) {
        defaultFont = LookUpGUITextDefaultFont();
        if (defaultFont == nullptr) {
            ReportLogMessage("Couldn't load default font!", __LINE__, kLogModeLog);
            return;
        }
        // Stored as an ID, so a default font that has gone away is looked up again on the next
        // call.
        gGUITextDefaultFont = defaultFont->GetInstanceID();
        // Checked once, when the default font is first stored.
        if (GUITextFontMaterial(defaultFont) == nullptr) {
            ReportLogMessage("Couldn't load default font material!", __LINE__, kLogModeLog);
            return;
        }
    }
    if (font == nullptr) font = defaultFont;
    // This can still give null, so callers that need a material have to check for it.
    if (material == nullptr) material = GUITextFontMaterial(defaultFont);
    *outFont = font;
    *outMaterial = material;
}

// Drawing and measuring both build their request here, so equal settings ask for the same text
// layout.
TextMeshGenerator* GUIText::RequestGenerator(Morva::Font* font) {
    return GetTextMeshGenerator(UTF16String(m_Text.c_str()), font, m_Anchor, m_Alignment, m_RichText, m_PixelCorrect,
                                m_Color, m_FontSize, 0.0f, m_TabSize, m_LineSpacing, m_FontStyle);
}

// The generator is given a rectangle of width -w and height 2h: a 40 by 10 text passes (0, 0, -40,
// 20). Drawing and GetScreenRect both start from this offset.
Vector2f GUIText::AnchorOffset(const TextMeshGenerator& generator) const {
    const float w = generator.GetRect().width, h = generator.GetRect().height;
    return generator.GetTextOffset(Rectf(0, 0, -w, 2 * h));
}

void GUIText::RenderGUIElement(const Rectf& cameraRect) {
    if (m_Text.empty()) return;
    Morva::Font* font = nullptr;
    Material* material = nullptr;
    GetFontAndMaterial(&font, &material);
    if (font == nullptr || material == nullptr) return;
    TextMeshGenerator* generator = RequestGenerator(font);
    // A generator without indices, as blank text may give, has nothing to draw, so the device
    // matrices are left alone.
    if (generator == nullptr || generator->GetMesh() == nullptr || generator->GetMesh()->GetTotalIndexCount() == 0)
        return;
    GUIDeviceMatricesGuard guard;
    const float w = generator->GetRect().width;
    Vector2f offset = AnchorOffset(*generator);
    // Alignment 1 moves the text right by half its width and 2 by the full width. With width 41,
    // alignment 1 adds 21 in pixel-correct mode and 20.5 otherwise; rounding keeps the offset from
    // gaining a half pixel.
    if (m_Alignment == 1)
        offset.x += m_PixelCorrect ? GUITextRound(w * 0.5f) : w * 0.5f;
    else if (m_Alignment == 2)
        offset.x += w;

    Vector3f pos, s;
    GUITextPlacement(*this, &pos, &s);
    GfxDevice& device = GetGfxDevice();
    Matrix4x4f view;
    if (m_PixelCorrect) {
        LoadGUIPixelMatrix(cameraRect.width, cameraRect.height);
        // The position is a fraction of the camera rectangle plus a pixel offset: 0.5 of a width
        // of 961 with offset 0 is 480.5, which rounds to 481.
        const float X = GUITextRound(pos.x * cameraRect.width + m_PixelOffset.x);
        const float Y = GUITextRound(pos.y * cameraRect.height + m_PixelOffset.y);
        // A generator vertex (x, y) lands at (X + ox + x, Y + oy - y).
        view.SetTranslate(Vector3f(X + offset.x, Y + offset.y, 0));
        Matrix4x4f flip;
        flip.SetScale(Vector3f(1, -1, 1));
        view = view * flip;
    } else {
        const float f = font->GetPixelScale();
        // With scale 1 and pixel scale 1 these are 0.05 and -0.05. The negative sy turns the
        // generator's downward y into the view's upward y.
        const float sx = s.x * f * 0.05f, sy = s.y * f * -0.05f;
        Matrix4x4f ortho;
        // The view spans 0 to 1 on both axes, so the transform's position is used directly as a
        // viewport fraction.
        ortho.SetOrtho(0, 1, 0, 1, -1, 100);
        device.SetProjectionMatrix(ortho.GetPtr());
        Matrix4x4f identity;
        device.SetWorldMatrix(identity.GetPtr());
        // The offset is in generator units and must be scaled too. As sy is negative, subtracting
        // offset.y * sy moves the text up for a positive offset.
        view.SetTranslate(Vector3f(pos.x + offset.x * sx, pos.y - offset.y * sy, 0));
        Matrix4x4f scale;
        scale.SetScale(Vector3f(sx, sy, 1));
        // The scale applies to a vertex first and the translation after it, so the position itself
        // is not scaled.
        view = view * scale;
    }
    device.SetViewMatrix(view.GetPtr());
    const int passes = material->GetPassCount();
    // The generator fetched earlier served for size and offset; drawing goes through a new request
    // after SetPass.
    for (int i = 0; i < passes; ++i) {
        const ChannelAssigns* channels = material->SetPass(i, 0);
        // The pass may have run a lookup that replaced the generator; ask again with the same key.
        if (channels != nullptr) RequestGenerator(font)->RenderRaw(*channels);
    }
}

Rectf GUIText::GetScreenRect(const Rectf& cameraRect) {
    (void)cameraRect;
    // An empty rectangle can never be hit, because HitTest needs the point to lie strictly below
    // the right and top edges.
    if (m_Text.empty()) return Rectf(0, 0, 0, 0);
    Morva::Font* font = nullptr;
    Material* material = nullptr;
    GetFontAndMaterial(&font, &material);
    if (font == nullptr) return Rectf(0, 0, 0, 0);
    TextMeshGenerator* generator = RequestGenerator(font);
    if (generator == nullptr) return Rectf(0, 0, 0, 0);
    const float w = generator->GetRect().width, h = generator->GetRect().height;
    const Vector2f offset = AnchorOffset(*generator);
    // Measured against the window, the same space HitTestGUIElementsAtViewport puts its point in.
    const Rectf window = GetGUIElementWindowRect();
    const float W = window.width, H = window.height;
    Vector3f pos, s;
    GUITextPlacement(*this, &pos, &s);
    if (m_PixelCorrect) {
        const float X = GUITextRound(W * pos.x + m_PixelOffset.x);
        const float Y = GUITextRound(H * pos.y + m_PixelOffset.y);
        // The text hangs down from its top edge while y points up, so the height is subtracted to
        // get the lower edge: top 320 and height 20 give y 300.
        return Rectf(X + offset.x, Y + offset.y - h, w, h);
    }
    const float f = font->GetPixelScale();
    const float sx = s.x * f * 0.05f, sy = s.y * f * -0.05f;
    Rectf r(W * (pos.x + offset.x * sx), H * (pos.y - offset.y * sy), W * w * sx, H * h * sy);
    // The height is negative for a positive y scale. With H 640, pos.y 0.5, h 1, sy -0.05 and no
    // offset, y is 320 and the height -32, which becomes y 288 and height 32. The y must move
    // before the sign is changed.
    if (r.height < 0) {
        r.y += r.height;
        r.height = -r.height;
    }
    return r;
}
