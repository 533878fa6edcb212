/*
 * Turns a string and its font settings into canvas vertices and keeps them valid when the font's
 * texture changes. Setters store a value and mark the graphic dirty; OnFillVBO later packs the
 * settings, runs the text generator, and scales and shifts the resulting vertices. Preferred sizes
 * are measured with a second generator. While enabled, a text is listed under its font in
 * FontUpdateTracker, whose callback calls FontTextureChanged when the font's texture is rebuilt.
 * The list is looked up through the text's current font, so a text must be untracked before its
 * font is replaced.
 */
#include "scripting-api/ui/core/Text.h"

#include "platform/managed/Binding.h"
#include "platform/managed/Registration.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Texture.h"
#include "scripting-api/ui/UiEquality.h"
#include "scripting-api/ui/core/CanvasUpdateRegistry.h"

namespace MorvaEngine::UI {
using detail::Live;
using detail::SameObject;

namespace {
// Fetched once by get_defaultMaterial and then shared by all texts.
managed::StaticRoot<MorvaEngine::Material> s_DefaultText{managed::StaticImage::Engine};
// Maps each font to the texts that want to hear about its texture rebuilds.
managed::StaticRoot<FontUpdateTracker::Table> s_TrackedFonts{managed::StaticImage::Engine};
managed::StaticRoot<System::String> s_EmptyText{managed::StaticImage::Engine};

// Upper limit applied to the sizes in FontData after deserialization.
constexpr int32_t kMaxStoredFontSize = 300;

// One shared empty string, so clearing a text allocates nothing after the first use.
System::String* TextEmptyString() {
    if (s_EmptyText.Get() == nullptr) s_EmptyText = System::String::New("");
    return s_EmptyText.Get();
}

// Limits a loaded size to 0..300: -5 becomes 0, 450 becomes 300 and 14 stays.
int32_t TextClampStoredSize(int32_t value) {
    if (value < 0) return 0;
    return value > kMaxStoredFontSize ? kMaxStoredFontSize : value;
}

// A missing or destroyed font counts as not dynamic, which makes GetGenerationSettings pass 0 for
// the sizes.
bool TextFontIsDynamic(MorvaEngine::Font* font) { return Live(font) && font->get_dynamic(); }
}  // namespace

// --- FontData ------------------------------------------------------------------------------------

FontData FontData::get_defaultFontData() {
    // The Text constructor starts from these values. No font is set, and OnFillVBO adds no
    // vertices until there is one.
    FontData data{};
    data.m_Font = nullptr;
    data.m_FontSize = 14;
    data.m_FontStyle = MorvaEngine::FontStyle::Normal;
    data.m_BestFit = false;
    data.m_MinSize = 10;
    data.m_MaxSize = 40;
    data.m_Alignment = MorvaEngine::TextAnchor::UpperLeft;
    data.m_RichText = true;
    data.m_HorizontalOverflow = MorvaEngine::HorizontalWrapMode::Wrap;
    data.m_VerticalOverflow = MorvaEngine::VerticalWrapMode::Truncate;
    data.m_LineSpacing = 1.0f;
    return data;
}

// Loaded data does not pass through the setters, so the sizes are brought into range here, each on
// its own.
void FontData::OnAfterDeserialize() {
    m_FontSize = TextClampStoredSize(m_FontSize);
    m_MinSize = TextClampStoredSize(m_MinSize);
    m_MaxSize = TextClampStoredSize(m_MaxSize);
}

// --- FontUpdateTracker ---------------------------------------------------------------------------

FontUpdateTracker::Table* FontUpdateTracker::Tracked() {
    if (s_TrackedFonts.Get() == nullptr) s_TrackedFonts = managed::New<Table>();
    return s_TrackedFonts.Get();
}

// Null means the font was never tracked. A font whose texts have all left gives an empty list
// instead.
FontUpdateTracker::TextList* FontUpdateTracker::TrackedTexts(MorvaEngine::Font* font) {
    TextList* texts = nullptr;
    return Tracked()->TryGetValue(font, &texts) ? texts : nullptr;
}

// Lists the text under its current font and does nothing without a live one. Calling it twice for
// the same text is harmless.
void FontUpdateTracker::TrackText(Text* t) {
    MorvaEngine::Font* font = t->get_font();
    if (!Live(font)) return;
    TextList* texts = nullptr;
    // The first text of a font creates the list and attaches the callback. Both remain when the
    // list becomes empty, so a text that comes back finds the list and no second callback is
    // combined.
    if (!Tracked()->TryGetValue(font, &texts)) {
        texts = managed::New<TextList>();
        Tracked()->Add(font, texts);
        // One callback per font, whatever the number of its texts.
        font->set_textureRebuildCallback(managed::Combine(font->get_textureRebuildCallback(), RebuildForFont(font)));
    }
    // OnEnable and set_font can both track the same text. A second entry would make one rebuild
    // notify it twice.
    for (int32_t i = 0; i < texts->Count(); ++i) {
        if (SameObject((*texts)[i], t)) return;
    }
    texts->Add(t);
}

// Finds the list through the text's current font, so it has to run before that font is changed.
void FontUpdateTracker::UntrackText(Text* t) {
    MorvaEngine::Font* font = t->get_font();
    if (!Live(font)) return;
    TextList* texts = nullptr;
    if (!Tracked()->TryGetValue(font, &texts)) return;
    // Only the text leaves; the list and the font's callback stay for later texts.
    texts->Remove(t);
}

MorvaEngine::FontTextureRebuildCallback* FontUpdateTracker::RebuildForFont(MorvaEngine::Font* f) {
    // The delegate captures the font, not the list, and looks the list up each time it runs.
    return managed::NewDelegate<MorvaEngine::FontTextureRebuildCallback>([f]() {
        TextList* texts = nullptr;
        if (!Tracked()->TryGetValue(f, &texts)) return;
        // The count is read before every call: texts that untrack themselves shorten the walk.
        for (int32_t i = 0; i < texts->Count(); ++i) (*texts)[i]->FontTextureChanged();
    });
}

// --- Text ----------------------------------------------------------------------------------------

Text::Text() : m_FontData(FontData::get_defaultFontData()), m_Text(TextEmptyString()) {}

MorvaEngine::TextGenerator* Text::get_cachedTextGenerator() {
    if (m_TextCache == nullptr) {
        // A non-empty text passes its length to the new generator. This happens once: later,
        // longer texts reuse the same generator.
        const int32_t length = m_Text != nullptr ? m_Text->Length() : 0;
        m_TextCache =
            length != 0 ? managed::New<MorvaEngine::TextGenerator>(length) : managed::New<MorvaEngine::TextGenerator>();
    }
    return m_TextCache;
}

// Kept apart from the drawing generator, so that measuring with other extents does not replace the
// vertices generated for display.
MorvaEngine::TextGenerator* Text::get_cachedTextGeneratorForLayout() {
    if (m_TextCacheForLayout == nullptr) m_TextCacheForLayout = managed::New<MorvaEngine::TextGenerator>();
    return m_TextCacheForLayout;
}

MorvaEngine::Material* Text::get_defaultMaterial() {
    if (s_DefaultText.Get() == nullptr) s_DefaultText = MorvaEngine::Canvas::GetDefaultCanvasTextMaterial();
    return s_DefaultText.Get();
}

// Looks for a texture in the font's material first, then in the graphic's own material, then in
// the base class. Glyph coordinates refer to the font's texture, hence the font comes first.
MorvaEngine::Texture* Text::get_mainTexture() {
    MorvaEngine::Font* font = get_font();
    if (Live(font)) {
        MorvaEngine::Material* material = font->get_material();
        if (Live(material)) {
            MorvaEngine::Texture* texture = material->get_mainTexture();
            if (Live(texture)) return texture;
        }
    }
    if (Live(m_Material)) return m_Material->get_mainTexture();
    return Graphic::get_mainTexture();
}

void Text::set_font(MorvaEngine::Font* value) {
    // Assigning the same font again leaves tracking and dirty state as they are.
    if (SameObject(m_FontData.m_Font, value)) return;
    // The order matters: untracking needs the old font still in place, and tracking needs the new
    // one.
    FontUpdateTracker::UntrackText(this);
    m_FontData.m_Font = value;
    FontUpdateTracker::TrackText(this);
    SetAllDirty();
}

void Text::set_text(System::String* value) {
    // Null and empty are treated alike and stored as the shared empty string, so this setter never
    // leaves m_Text null.
    if (value == nullptr || value->Length() == 0) {
        if (m_Text->Length() == 0) return;
        m_Text = TextEmptyString();
        SetVerticesDirty();
        return;
    }
    // Compares contents, not references: an equal string in another object causes no rebuild.
    if (System::String::Equals(m_Text, value)) return;
    m_Text = value;
    SetVerticesDirty();
    SetLayoutDirty();
}

// Shared by the setters below. A changed setting can alter both the drawn glyphs and the preferred
// size, so vertices and layout are both marked; an equal value marks nothing. The value is stored
// as given.
template <class T>
void Text::SetFontDataValue(T& field, T value) {
    if (field == value) return;
    field = value;
    SetVerticesDirty();
    SetLayoutDirty();
}

void Text::set_supportRichText(bool value) { SetFontDataValue(m_FontData.m_RichText, value); }
void Text::set_resizeTextForBestFit(bool value) { SetFontDataValue(m_FontData.m_BestFit, value); }
void Text::set_resizeTextMinSize(int32_t value) { SetFontDataValue(m_FontData.m_MinSize, value); }
void Text::set_resizeTextMaxSize(int32_t value) { SetFontDataValue(m_FontData.m_MaxSize, value); }
void Text::set_alignment(MorvaEngine::TextAnchor value) { SetFontDataValue(m_FontData.m_Alignment, value); }
void Text::set_fontSize(int32_t value) { SetFontDataValue(m_FontData.m_FontSize, value); }
void Text::set_horizontalOverflow(MorvaEngine::HorizontalWrapMode value) {
    SetFontDataValue(m_FontData.m_HorizontalOverflow, value);
}
void Text::set_verticalOverflow(MorvaEngine::VerticalWrapMode value) {
    SetFontDataValue(m_FontData.m_VerticalOverflow, value);
}
void Text::set_lineSpacing(float value) { SetFontDataValue(m_FontData.m_LineSpacing, value); }
void Text::set_fontStyle(MorvaEngine::FontStyle value) { SetFontDataValue(m_FontData.m_FontStyle, value); }

// Generator pixels per canvas unit, which OnFillVBO and the preferred sizes divide by. A bitmap
// font of size 16 in a text of size 32 gives 0.5, so positions are multiplied by 2. The size
// checks keep the result from being zero or a division by zero.
float Text::get_pixelsPerUnit() {
    MorvaEngine::Canvas* c = get_canvas();
    if (!Live(c)) return 1;
    MorvaEngine::Font* font = get_font();
    if (Live(font) && !font->get_dynamic()) {
        // A bitmap font draws at its own size: scale it to the text's.
        if (m_FontData.m_FontSize <= 0) return 1;
        const int32_t own = font->get_fontSize();
        if (own <= 0) return 1;
        return static_cast<float>(own) / static_cast<float>(m_FontData.m_FontSize);
    }
    // Dynamic fonts are generated at the canvas scale and scaled back afterwards. A text without a
    // font takes this path too.
    return c->get_scaleFactor();
}

// Collects the settings for one generator run. Callers differ in the extents: drawing passes the
// whole rectangle, the preferred width 0 by 0, and the preferred height the current width by 0.
MorvaEngine::TextGenerationSettings Text::GetGenerationSettings(Vector2 extents) {
    MorvaEngine::TextGenerationSettings s{};
    const bool dynamic = TextFontIsDynamic(get_font());
    s.font = m_FontData.m_Font;
    s.color = m_Color;
    // A font that is not dynamic cannot be rasterised at another size, so 0 is passed and
    // get_pixelsPerUnit does the scaling.
    s.fontSize = dynamic ? m_FontData.m_FontSize : 0;
    s.lineSpacing = m_FontData.m_LineSpacing;
    s.richText = m_FontData.m_RichText;
    s.scaleFactor = get_pixelsPerUnit();
    s.fontStyle = m_FontData.m_FontStyle;
    s.textAnchor = m_FontData.m_Alignment;
    s.resizeTextForBestFit = m_FontData.m_BestFit;
    // The best-fit limits follow the same rule as the font size.
    s.resizeTextMinSize = dynamic ? m_FontData.m_MinSize : 0;
    s.resizeTextMaxSize = dynamic ? m_FontData.m_MaxSize : 0;
    s.updateBounds = false;
    s.verticalOverflow = m_FontData.m_VerticalOverflow;
    s.horizontalOverflow = m_FontData.m_HorizontalOverflow;
    s.generationExtents = extents;
    s.pivot = get_rectTransform()->get_pivot();
    s.generateOutOfBounds = false;
    return s;
}

// Gives the anchor as a fraction of the rectangle: x runs from 0 at the left to 1 at the right, y
// from 0 at the bottom to 1 at the top. OnFillVBO compares the results with exactly 0 and 1, so
// those edge values must stay exact.
Vector2 Text::GetTextAnchorPivot(MorvaEngine::TextAnchor anchor) {
    switch (anchor) {
        case MorvaEngine::TextAnchor::UpperLeft:
            return Vector2{0, 1};
        case MorvaEngine::TextAnchor::UpperCenter:
            return Vector2{0.5f, 1};
        case MorvaEngine::TextAnchor::UpperRight:
            return Vector2{1, 1};
        case MorvaEngine::TextAnchor::MiddleLeft:
            return Vector2{0, 0.5f};
        case MorvaEngine::TextAnchor::MiddleCenter:
            return Vector2{0.5f, 0.5f};
        case MorvaEngine::TextAnchor::MiddleRight:
            return Vector2{1, 0.5f};
        case MorvaEngine::TextAnchor::LowerLeft:
            return Vector2{0, 0};
        case MorvaEngine::TextAnchor::LowerCenter:
            return Vector2{0.5f, 0};
        case MorvaEngine::TextAnchor::LowerRight:
            return Vector2{1, 0};
        // A value outside the nine anchors is treated like LowerLeft.
        default:
            return Vector2{0, 0};
    }
}

// Runs from the font's callback. The generated vertices refer to the old texture layout, so they
// have to be generated again.
void Text::FontTextureChanged() {
    // A destroyed text can still be listed; it takes itself off the list instead of redrawing.
    if (!Live(this)) {
        FontUpdateTracker::UntrackText(this);
        return;
    }
    // A rebuild caused by this text's own Populate: its generator is running.
    if (m_DisableFontTextureChangedCallback) return;
    // Done before the active check, so an inactive text does not keep outdated glyph coordinates
    // either.
    get_cachedTextGenerator()->Invalidate();
    if (!IsActive()) return;
    // A dirty mark would be dropped or deferred inside a running canvas pass.
    if (CanvasUpdateRegistry::IsRebuildingGraphics() || CanvasUpdateRegistry::IsRebuildingLayout()) {
        // Rebuilds the vertices at once, within the running pass.
        UpdateGeometry();
    } else {
        SetAllDirty();
    }
}

void Text::OnEnable() {
    MaskableGraphic::OnEnable();
    // A disabled text is untracked and misses rebuilds of the font's texture, so its cached result
    // cannot be relied on.
    get_cachedTextGenerator()->Invalidate();
    FontUpdateTracker::TrackText(this);
}

void Text::OnDisable() {
    // From here on, a texture rebuild no longer reaches this text.
    FontUpdateTracker::UntrackText(this);
    MaskableGraphic::OnDisable();
}

void Text::UpdateGeometry() {
    if (Live(get_font())) Graphic::UpdateGeometry();
}

void Text::OnFillVBO(VertexList* vbo) {
    // Leaves before the callback flag is set, so this exit has nothing to reset.
    if (!Live(get_font())) return;
    // Populate can make a dynamic font rebuild its texture, which calls FontTextureChanged on this
    // same text. The flag makes that call return before it invalidates the generator in use.
    m_DisableFontTextureChangedCallback = true;
    const Rect extentsRect = get_rectTransform()->get_rect();
    MorvaEngine::TextGenerationSettings settings =
        GetGenerationSettings(Vector2{extentsRect.m_Width, extentsRect.m_Height});
    get_cachedTextGenerator()->Populate(m_Text, settings);
    const Rect rect = get_rectTransform()->get_rect();
    // Picks the point of the rectangle that is aligned to pixels. For UpperLeft the pivot is (0,
    // 1), so a rectangle at (-50, -20) sized 100 by 40 gives the reference (-50, 20).
    const Vector2 anchorPivot = GetTextAnchorPivot(m_FontData.m_Alignment);
    // A centred alignment takes the left or top edge as its reference.
    const Vector2 reference{anchorPivot.x == 1 ? rect.m_XMin + rect.m_Width : rect.m_XMin,
                            anchorPivot.y == 0 ? rect.m_YMin : rect.m_YMin + rect.m_Height};
    const Vector2 snapped = PixelAdjustPoint(reference);
    // If the reference (-50, 20) snaps to (-50, 20.25), every vertex moves by (0, 0.25). Moving
    // them all alike keeps the spacing between glyphs.
    const Vector2 offset{snapped.x - reference.x, snapped.y - reference.y};
    // The generator works in pixels: at a canvas scale of 2 this is 0.5, so a vertex at x = 80
    // lands at 40 units.
    const float unitsPerPixel = 1.0f / get_pixelsPerUnit();
    // Compares the squared length, so shifts shorter than about 0.00001 units are ignored.
    const bool shift = offset.get_sqrMagnitude() >= 9.99999944e-11f;
    managed::List<UIVertex>* verts = get_cachedTextGenerator()->get_verts();
    for (int32_t i = 0; i < verts->Count(); ++i) {
        // Works on a copy. The generator's own list stays in pixels and is not scaled a second
        // time when it is reused.
        UIVertex v = (*verts)[i];
        v.position = Vector3{v.position.x * unitsPerPixel, v.position.y * unitsPerPixel, v.position.z * unitsPerPixel};
        if (shift) {
            // The offset is already in canvas units, so it is added after the scaling.
            v.position.x += offset.x;
            v.position.y += offset.y;
        }
        vbo->Add(v);
    }
    // Must be reached on every path after the flag was set; otherwise the text would ignore later
    // texture rebuilds.
    m_DisableFontTextureChangedCallback = false;
}

// Measures without a given width and converts pixels to units: 200 pixels at a canvas scale of 2
// give 100.
float Text::get_preferredWidth() {
    MorvaEngine::TextGenerationSettings settings = GetGenerationSettings(Vector2{0, 0});
    return get_cachedTextGeneratorForLayout()->GetPreferredWidth(m_Text, settings) / get_pixelsPerUnit();
}

// Depends on the current width, since wrapped text gets taller as it gets narrower. The
// rectangle's width must therefore be settled before the height is asked for.
float Text::get_preferredHeight() {
    const float width = get_rectTransform()->get_rect().m_Width;
    MorvaEngine::TextGenerationSettings settings = GetGenerationSettings(Vector2{width, 0});
    return get_cachedTextGeneratorForLayout()->GetPreferredHeight(m_Text, settings) / get_pixelsPerUnit();
}

// --- registration --------------------------------------------------------------------------------

MORVA_BIND(FontData) {
    using namespace managed;
    using MorvaEngine::Serialization::FormerlySerializedAsAttribute;
    b.HoldsReferences();
    b.Interface<MorvaEngine::ISerializationCallbackReceiver>();
    // The former names on this and other fields let data saved under the older names still load.
    MORVA_FIELD(m_Font, FieldAttr::Private)
        .Attribute<SerializeField>()
        .Attribute<FormerlySerializedAsAttribute>("font");
    MORVA_FIELD(m_FontSize, FieldAttr::Private)
        .Attribute<SerializeField>()
        .Attribute<FormerlySerializedAsAttribute>("fontSize");
    MORVA_FIELD(m_FontStyle, FieldAttr::Private)
        .Attribute<SerializeField>()
        .Attribute<FormerlySerializedAsAttribute>("fontStyle");
    MORVA_FIELD(m_BestFit, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_MinSize, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_MaxSize, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_Alignment, FieldAttr::Private)
        .Attribute<SerializeField>()
        .Attribute<FormerlySerializedAsAttribute>("alignment");
    MORVA_FIELD(m_RichText, FieldAttr::Private)
        .Attribute<SerializeField>()
        .Attribute<FormerlySerializedAsAttribute>("richText");
    MORVA_FIELD(m_HorizontalOverflow, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_VerticalOverflow, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_LineSpacing, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_GETTER(defaultFontData);
    MORVA_PROPERTY(font);
    MORVA_PROPERTY(fontSize);
    MORVA_PROPERTY(fontStyle);
    MORVA_PROPERTY(bestFit);
    MORVA_PROPERTY(minSize);
    MORVA_PROPERTY(maxSize);
    MORVA_PROPERTY(alignment);
    MORVA_PROPERTY(richText);
    MORVA_PROPERTY(horizontalOverflow);
    MORVA_PROPERTY(verticalOverflow);
    MORVA_PROPERTY(lineSpacing);
    MORVA_METHOD(OnBeforeSerialize);
    MORVA_METHOD(OnAfterDeserialize);
}

MORVA_BIND(FontUpdateTracker) {
    using namespace managed;
    // Abstract plus sealed marks a static class in managed metadata.
    b.ClassFlags(TypeAttr::Public | TypeAttr::Abstract | TypeAttr::Sealed);
    MORVA_METHOD(TrackText);
    MORVA_METHOD(UntrackText);
}

MORVA_BIND(Text) {
    using namespace managed;
    constexpr uint32_t kVirtual = MethodAttr::Public | MethodAttr::Virtual;
    b.Interface<ILayoutElement>();
    b.ClassAttribute<AddComponentMenu>("UI/Text", 11);
    // Only the font data and the string are serialized. The generators and the callback flag below
    // are run-time state, recreated as needed.
    MORVA_FIELD(m_FontData, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_Text, FieldAttr::Family).Attribute<SerializeField>();
    MORVA_FIELD(m_TextCache, FieldAttr::Private);
    MORVA_FIELD(m_TextCacheForLayout, FieldAttr::Private);
    MORVA_FIELD(m_DisableFontTextureChangedCallback, FieldAttr::Family);
    MORVA_GETTER(cachedTextGenerator);
    MORVA_GETTER(cachedTextGeneratorForLayout);
    MORVA_GETTER(defaultMaterial, kVirtual);
    MORVA_GETTER(mainTexture, kVirtual);
    MORVA_PROPERTY(font);
    MORVA_PROPERTY(text, kVirtual);
    MORVA_PROPERTY(supportRichText);
    MORVA_PROPERTY(resizeTextForBestFit);
    MORVA_PROPERTY(resizeTextMinSize);
    MORVA_PROPERTY(resizeTextMaxSize);
    MORVA_PROPERTY(alignment);
    MORVA_PROPERTY(fontSize);
    MORVA_PROPERTY(horizontalOverflow);
    MORVA_PROPERTY(verticalOverflow);
    MORVA_PROPERTY(lineSpacing);
    MORVA_PROPERTY(fontStyle);
    MORVA_GETTER(pixelsPerUnit);
    MORVA_METHOD(GetGenerationSettings);
    MORVA_METHOD(GetTextAnchorPivot);
    MORVA_METHOD(FontTextureChanged);
    MORVA_METHOD(CalculateLayoutInputHorizontal, kVirtual);
    MORVA_METHOD(CalculateLayoutInputVertical, kVirtual);
    MORVA_GETTER(minWidth, kVirtual);
    MORVA_GETTER(preferredWidth, kVirtual);
    MORVA_GETTER(flexibleWidth, kVirtual);
    MORVA_GETTER(minHeight, kVirtual);
    MORVA_GETTER(preferredHeight, kVirtual);
    MORVA_GETTER(flexibleHeight, kVirtual);
    MORVA_GETTER(layoutPriority, kVirtual);
}

}  // namespace MorvaEngine::UI
