/*
 * Forwards font queries and text layout from scripts to native code through ICallCell, and keeps
 * enough state to skip repeated layouts. Populate compares the string and settings with those of
 * the last run; on a difference it stores the new inputs, marks the vertex, character and line
 * lists stale, and sends a validated copy of the settings to the native generator. The list
 * getters then refill their lists on first use, while counts and extents are read from the native
 * side at each call. Results therefore belong to the latest layout, including one started by a
 * preferred-size query. The last part describes these types to the managed runtime.
 */
#include "scripting-api/text/TextGeneration.h"

#include <algorithm>
#include <cmath>

#include "platform/managed/Binding.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/rendering/Material.h"

namespace MorvaEngine {

namespace {
bool TextSettingsClose(float a, float b) { return Mathf::Approximately(a, b); }
// Colours that convert to the same four bytes count as equal, so a change too small to move any
// channel by one 8-bit step does not cause a new layout.
bool TextSettingsSameColor(Color a, Color b) {
    const Color32 x = Color32::FromColor(a), y = Color32::FromColor(b);
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
}  // namespace

// --- Font ----------------------------------------------------------------------------------------

Material* Font::get_material() { return ICallCell<ICall::Font_get_material>::Invoke(this); }
bool Font::get_dynamic() { return ICallCell<ICall::Font_get_dynamic>::Invoke(this) != 0; }
int32_t Font::get_fontSize() { return ICallCell<ICall::Font_get_fontSize>::Invoke(this); }
bool Font::HasCharacter(char16_t c) { return ICallCell<ICall::Font_HasCharacter>::Invoke(this, c) != 0; }
// The cast is unchecked: the element type rests on the native function really returning an array
// of strings.
managed::Array<System::String*>* Font::get_fontNames() {
    return static_cast<managed::Array<System::String*>*>(ICallCell<ICall::Font_get_fontNames>::Invoke(this));
}
void Font::RequestCharactersInTexture(System::String* characters, int32_t size, FontStyle style) {
    ICallCell<ICall::Font_RequestCharactersInTexture>::Invoke(this, characters, size, static_cast<int32_t>(style));
}
bool Font::GetCharacterInfo(char16_t ch, CharacterInfo* info, int32_t size, FontStyle style) {
    return ICallCell<ICall::Font_GetCharacterInfo>::Invoke(this, ch, info, size, static_cast<int32_t>(style)) != 0;
}

// The field is read once into a local, so the pointer tested is the pointer invoked; with no
// callback set, a rebuild passes silently.
void Font::InvokeTextureRebuilt_Internal() {
    if (FontTextureRebuildCallback* callback = m_FontTextureRebuildCallback) callback->Invoke();
}

// --- TextGenerationSettings ----------------------------------------------------------------------

bool TextGenerationSettings::Equals(const TextGenerationSettings& other) const {
    // The font is compared by pointer, so two Font objects with identical content still count as
    // different. Sizes, flags and enums must match exactly; the floats go through Approximately,
    // so rounding noise in a computed extent or pivot does not defeat the cache.
    return TextSettingsSameColor(color, other.color) && fontSize == other.fontSize &&
           TextSettingsClose(scaleFactor, other.scaleFactor) && TextSettingsClose(lineSpacing, other.lineSpacing) &&
           fontStyle == other.fontStyle && richText == other.richText && textAnchor == other.textAnchor &&
           resizeTextForBestFit == other.resizeTextForBestFit && resizeTextMinSize == other.resizeTextMinSize &&
           resizeTextMaxSize == other.resizeTextMaxSize && updateBounds == other.updateBounds &&
           horizontalOverflow == other.horizontalOverflow && verticalOverflow == other.verticalOverflow &&
           TextSettingsClose(generationExtents.x, other.generationExtents.x) &&
           TextSettingsClose(generationExtents.y, other.generationExtents.y) &&
           TextSettingsClose(pivot.x, other.pivot.x) && TextSettingsClose(pivot.y, other.pivot.y) && font == other.font;
}

// --- TextGenerator -------------------------------------------------------------------------------

TextGenerator::TextGenerator(int32_t initialCapacity) {
    // Capacities are starting sizes, not limits. The default of 50 gives (50 + 1) * 4 = 204
    // vertices, four for each character plus one extra quad, then 51 character records and 20
    // lines.
    m_Verts = managed::New<managed::List<UIVertex>>((initialCapacity + 1) * 4);
    m_Characters = managed::New<managed::List<UICharInfo>>(initialCapacity + 1);
    m_Lines = managed::New<managed::List<UILineInfo>>(20);
    ICallCell<ICall::TextGenerator_Init>::Invoke(this);
}

void TextGenerator::Dispose() { ICallCell<ICall::TextGenerator_Dispose_cpp>::Invoke(this); }

void TextGenerator::Finalize() { Dispose(); }

// Works on its own copy, so the caller's settings stay as they were. With a dynamic font they pass
// through unchanged. For a bitmap font, size 24, Bold and best fit become size 0, Normal and no
// best fit, with two warnings logged.
TextGenerationSettings TextGenerator::ValidatedSettings(TextGenerationSettings settings) {
    // IsAlive has to come first, because it guards the call on the font; a null or destroyed font
    // is handled like a non-dynamic one.
    if (managed::IsAlive(settings.font) && settings.font->get_dynamic()) return settings;
    // Size 0 with Normal style means no override was asked for, so nothing is logged; one warning
    // covers both fields when either is set.
    if (settings.fontSize != 0 || settings.fontStyle != FontStyle::Normal) {
        Debug::LogWarning(System::String::New("Font size and style overrides are only supported for dynamic fonts."));
        settings.fontSize = 0;
        settings.fontStyle = FontStyle::Normal;
    }
    if (settings.resizeTextForBestFit) {
        Debug::LogWarning(System::String::New("BestFit is only suppoerted for dynamic fonts."));
        settings.resizeTextForBestFit = false;
    }
    return settings;
}

// A hit returns the stored result, false included: a failed layout is not tried again until the
// string or settings change or Invalidate is called. m_HasGenerated is tested first, so the
// initial empty state never counts as a hit.
bool TextGenerator::Populate(System::String* str, TextGenerationSettings settings) {
    if (m_HasGenerated && System::String::Equals(str, m_LastString) && settings.Equals(m_LastSettings)) {
        return m_LastValid;
    }
    return PopulateAlways(str, settings);
}

bool TextGenerator::PopulateAlways(System::String* str, TextGenerationSettings settings) {
    m_LastString = str;
    m_HasGenerated = true;
    // The lists keep their old contents for now; clearing the flags makes each getter refetch when
    // it is next asked.
    m_CachedVerts = false;
    m_CachedCharacters = false;
    m_CachedLines = false;
    // Stores the settings as the caller gave them, before validation. If the validated copy were
    // kept, a bitmap font requested at size 24 would be compared with the stored 0 on the next
    // call, miss the cache, and lay out and warn again every time.
    m_LastSettings = settings;
    const TextGenerationSettings s = ValidatedSettings(settings);
    // The native call takes the colour by address, so it gets a local that lives until the call
    // returns.
    Color color = s.color;
    // Arguments are matched by position, and many neighbours share a type, so a swapped pair would
    // compile unnoticed. Note that vertical overflow goes before horizontal. Enums travel as
    // int32_t and flags as 1 or 0.
    m_LastValid =
        ICallCell<ICall::TextGenerator_INTERNAL_CALL_Populate_Internal_cpp>::Invoke(
            this, str, static_cast<System::Object*>(s.font), &color, s.fontSize, s.scaleFactor, s.lineSpacing,
            static_cast<int32_t>(s.fontStyle), s.richText ? 1 : 0, s.resizeTextForBestFit ? 1 : 0, s.resizeTextMinSize,
            s.resizeTextMaxSize, static_cast<int32_t>(s.verticalOverflow), static_cast<int32_t>(s.horizontalOverflow),
            s.updateBounds ? 1 : 0, static_cast<int32_t>(s.textAnchor), s.generationExtents.x, s.generationExtents.y,
            s.pivot.x, s.pivot.y, s.generateOutOfBounds ? 1 : 0) != 0;
    return m_LastValid;
}

// Lifts both overflow limits so neither wrapping nor truncation shortens the measured text. This
// runs through the same cache as a normal layout: afterwards the generator holds the measured
// text, and a Populate with the caller's wrapping settings has to lay out again.
float TextGenerator::GetPreferredWidth(System::String* str, TextGenerationSettings settings) {
    settings.horizontalOverflow = HorizontalWrapMode::Overflow;
    settings.verticalOverflow = VerticalWrapMode::Overflow;
    settings.updateBounds = true;
    Populate(str, settings);
    return get_rectExtents().m_Width;
}

// Unlike the width query, horizontalOverflow stays as the caller set it, because the height
// depends on how many lines the wrapping produces.
float TextGenerator::GetPreferredHeight(System::String* str, TextGenerationSettings settings) {
    settings.verticalOverflow = VerticalWrapMode::Overflow;
    settings.updateBounds = true;
    Populate(str, settings);
    return get_rectExtents().m_Height;
}

// Returns the generator's own list, not a copy. The same object is refilled after a later layout,
// so a caller that keeps it will see its contents replaced.
managed::List<UIVertex>* TextGenerator::get_verts() {
    if (!m_CachedVerts) {
        GetVertices(m_Verts);
        m_CachedVerts = true;
    }
    return m_Verts;
}

managed::List<UICharInfo>* TextGenerator::get_characters() {
    if (!m_CachedCharacters) {
        GetCharacters(m_Characters);
        m_CachedCharacters = true;
    }
    return m_Characters;
}

managed::List<UILineInfo>* TextGenerator::get_lines() {
    if (!m_CachedLines) {
        GetLines(m_Lines);
        m_CachedLines = true;
    }
    return m_Lines;
}

// Fetches from the native side on every call and leaves the cache flags alone; the getter above is
// the cached route.
void TextGenerator::GetVertices(managed::List<UIVertex>* vertices) {
    ICallCell<ICall::TextGenerator_GetVerticesInternal>::Invoke(this, vertices);
}
void TextGenerator::GetCharacters(managed::List<UICharInfo>* characters) {
    ICallCell<ICall::TextGenerator_GetCharactersInternal>::Invoke(this, characters);
}
void TextGenerator::GetLines(managed::List<UILineInfo>* lines) {
    ICallCell<ICall::TextGenerator_GetLinesInternal>::Invoke(this, lines);
}
// Asks the native side for the array at each call, bypassing the cached list.
managed::Array<UIVertex>* TextGenerator::GetVerticesArray() {
    return static_cast<managed::Array<UIVertex>*>(ICallCell<ICall::TextGenerator_GetVerticesArray>::Invoke(this));
}
managed::Array<UICharInfo>* TextGenerator::GetCharactersArray() {
    return static_cast<managed::Array<UICharInfo>*>(ICallCell<ICall::TextGenerator_GetCharactersArray>::Invoke(this));
}
managed::Array<UILineInfo>* TextGenerator::GetLinesArray() {
    return static_cast<managed::Array<UILineInfo>*>(ICallCell<ICall::TextGenerator_GetLinesArray>::Invoke(this));
}

// Derived from the vertex count, leaving out one quad of four vertices. For "Hello" with 24
// vertices, (24 - 4) / 4 = 5. With 0 vertices the division gives -1, which max raises to 0, and
// min keeps the result within the text's length. A null or empty string returns before its length
// or the native count is needed.
int32_t TextGenerator::get_characterCountVisible() {
    if (m_LastString == nullptr || m_LastString->Length() == 0) return 0;
    const int32_t quads = std::max(0, (get_vertexCount() - 4) / 4);
    return std::min(m_LastString->Length(), quads);
}

Rect TextGenerator::get_rectExtents() { return ICallCell<ICall::TextGenerator_get_rectExtents>::Invoke(this); }
int32_t TextGenerator::get_vertexCount() { return ICallCell<ICall::TextGenerator_get_vertexCount>::Invoke(this); }
int32_t TextGenerator::get_characterCount() { return ICallCell<ICall::TextGenerator_get_characterCount>::Invoke(this); }
int32_t TextGenerator::get_lineCount() { return ICallCell<ICall::TextGenerator_get_lineCount>::Invoke(this); }
int32_t TextGenerator::get_fontSizeUsedForBestFit() {
    return ICallCell<ICall::TextGenerator_get_fontSizeUsedForBestFit>::Invoke(this);
}

// --- registration --------------------------------------------------------------------------------

MORVA_BIND(FontTextureRebuildCallback) {}

// Getters without a setter are bound with MORVA_GETTER; textureRebuildCallback has both, hence
// MORVA_PROPERTY. InvokeTextureRebuilt_Internal is bound although private because the engine finds
// it by name, so renaming it would break that call.
MORVA_BIND(Font) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed);
    MORVA_FIELD(m_FontTextureRebuildCallback, FieldAttr::Private);
    MORVA_GETTER(material);
    MORVA_GETTER(dynamic);
    MORVA_GETTER(fontSize);
    MORVA_METHOD(HasCharacter);
    MORVA_GETTER(fontNames);
    MORVA_METHOD(RequestCharactersInTexture);
    MORVA_METHOD(GetCharacterInfo);
    MORVA_PROPERTY(textureRebuildCallback);
    MORVA_METHOD(InvokeTextureRebuilt_Internal, MethodAttr::Private);
}

MORVA_BIND(CharacterInfo) {
    MORVA_FIELD(index);
    MORVA_FIELD(uv);
    MORVA_FIELD(vert);
    MORVA_FIELD(width);
    MORVA_FIELD(size);
    MORVA_FIELD(style);
    MORVA_FIELD(flipped);
}

// These records are copied as raw blocks: a two-float position and a width make the 12 bytes
// asserted in the header, so adding or resizing a field means changing the native layout too.
MORVA_BIND(UICharInfo) {
    MORVA_FIELD(cursorPos);
    MORVA_FIELD(charWidth);
}

MORVA_BIND(UILineInfo) {
    MORVA_FIELD(startCharIdx);
    MORVA_FIELD(height);
}

MORVA_BIND(TextGenerationSettings) {
    // Needed here because font is a managed reference inside a value type; the other value types
    // bound in this section hold plain data only.
    b.HoldsReferences();
    MORVA_FIELD(font);
    MORVA_FIELD(color);
    MORVA_FIELD(fontSize);
    MORVA_FIELD(lineSpacing);
    MORVA_FIELD(richText);
    MORVA_FIELD(scaleFactor);
    MORVA_FIELD(fontStyle);
    MORVA_FIELD(textAnchor);
    MORVA_FIELD(resizeTextForBestFit);
    MORVA_FIELD(resizeTextMinSize);
    MORVA_FIELD(resizeTextMaxSize);
    MORVA_FIELD(updateBounds);
    MORVA_FIELD(verticalOverflow);
    MORVA_FIELD(horizontalOverflow);
    MORVA_FIELD(generationExtents);
    MORVA_FIELD(pivot);
    MORVA_FIELD(generateOutOfBounds);
}

// ValidatedSettings and PopulateAlways are left out of the binding, so Populate and the
// preferred-size queries remain the bound ways to start a layout.
MORVA_BIND(TextGenerator) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed);
    b.Interface<System::IDisposable>();
    MORVA_FIELD(m_Ptr, FieldAttr::Private);
    MORVA_FIELD(m_LastString, FieldAttr::Private);
    MORVA_FIELD(m_LastSettings, FieldAttr::Private);
    MORVA_FIELD(m_HasGenerated, FieldAttr::Private);
    MORVA_FIELD(m_LastValid, FieldAttr::Private);
    MORVA_FIELD(m_Verts, FieldAttr::Private);
    MORVA_FIELD(m_Characters, FieldAttr::Private);
    MORVA_FIELD(m_Lines, FieldAttr::Private);
    MORVA_FIELD(m_CachedVerts, FieldAttr::Private);
    MORVA_FIELD(m_CachedCharacters, FieldAttr::Private);
    MORVA_FIELD(m_CachedLines, FieldAttr::Private);
    MORVA_METHOD(Dispose);
    MORVA_METHOD(Populate);
    MORVA_METHOD(Invalidate);
    MORVA_METHOD(GetPreferredWidth);
    MORVA_METHOD(GetPreferredHeight);
    MORVA_GETTER(verts);
    MORVA_GETTER(characters);
    MORVA_GETTER(lines);
    MORVA_GETTER(rectExtents);
    MORVA_GETTER(vertexCount);
    MORVA_GETTER(characterCount);
    MORVA_GETTER(characterCountVisible);
    MORVA_GETTER(lineCount);
    MORVA_GETTER(fontSizeUsedForBestFit);
    MORVA_METHOD(GetVertices);
    MORVA_METHOD(GetCharacters);
    MORVA_METHOD(GetLines);
    MORVA_METHOD(GetVerticesArray);
    MORVA_METHOD(GetCharactersArray);
    MORVA_METHOD(GetLinesArray);
}

// Names the seven types bound above plus the two wrap-mode enums, whose descriptions come from
// MORVA_ENUM in the header instead of a MORVA_BIND block.
void RegisterTextApiClasses() {
    managed::ClassList<CharacterInfo, UICharInfo, UILineInfo, FontTextureRebuildCallback, Font, HorizontalWrapMode,
                       VerticalWrapMode, TextGenerationSettings, TextGenerator>::Register(managed::GetEngineImage());
}

}  // namespace MorvaEngine
