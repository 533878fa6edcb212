#pragma once
// MorvaEngine.Font (the font asset as scripts see it, with its texture-rebuilt callback) and
// MorvaEngine.TextGenerator: text laid out by the native generator into UI vertices, cached on its
// string and settings so an unchanged text is not laid out again.

#include <cstdint>

#include "platform/managed/Array.h"
#include "platform/managed/CoreTypes.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "scripting-api/gui/GUIStyle.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/object/Object.h"
#include "scripting-api/ui/canvas/CanvasClasses.h"

namespace MorvaEngine {

class Material;

class FontTextureRebuildCallback : public managed::DelegateOf<void()> {
    MORVA_CLASS_NAMED("MorvaEngine", FontTextureRebuildCallback, "Font/FontTextureRebuildCallback",
                      System::MulticastDelegate)
};

// A glyph of a font as scripts read it: texture and quad rectangles, advance, size and style.
struct CharacterInfo {
    MORVA_VALUE_TYPE("MorvaEngine", CharacterInfo)
  public:
    int32_t index;
    Rect uv;
    Rect vert;
    float width;
    int32_t size;
    FontStyle style;
    bool flipped;
};

// The generator's per-character and per-line records, laid out as the native generator's.
struct UICharInfo {
    MORVA_VALUE_TYPE("MorvaEngine", UICharInfo)
  public:
    Vector2 cursorPos;
    float charWidth;
};
static_assert(sizeof(UICharInfo) == 12, "copied as raw blocks from the native generator");

struct UILineInfo {
    MORVA_VALUE_TYPE("MorvaEngine", UILineInfo)
  public:
    int32_t startCharIdx;
    int32_t height;
};
static_assert(sizeof(UILineInfo) == 8, "copied as raw blocks from the native generator");

class Font : public Object {
    MORVA_CLASS("MorvaEngine", Font, Object)
  public:
    // Null when the font has none.
    Material* get_material();
    bool get_dynamic();
    // The font's own size.
    int32_t get_fontSize();
    bool HasCharacter(char16_t c);
    // A new array of the font's family names, in stored order.
    managed::Array<System::String*>* get_fontNames();
    // Puts the characters at that size and style into a dynamic font's texture; nothing for others.
    void RequestCharactersInTexture(System::String* characters, int32_t size, FontStyle style);
    // False, with info untouched, when the font lacks the character at that size and style.
    bool GetCharacterInfo(char16_t ch, CharacterInfo* info, int32_t size, FontStyle style);
    FontTextureRebuildCallback* get_textureRebuildCallback() { return m_FontTextureRebuildCallback; }
    void set_textureRebuildCallback(FontTextureRebuildCallback* value) { m_FontTextureRebuildCallback = value; }
    // Called by the engine by name after it rebuilt the font's texture.
    void InvokeTextureRebuilt_Internal();

    FontTextureRebuildCallback* m_FontTextureRebuildCallback = nullptr;
};

enum class HorizontalWrapMode : int32_t { Wrap = 0, Overflow = 1 };
MORVA_ENUM("MorvaEngine", HorizontalWrapMode, Wrap, Overflow)
enum class VerticalWrapMode : int32_t { Truncate = 0, Overflow = 1 };
MORVA_ENUM("MorvaEngine", VerticalWrapMode, Truncate, Overflow)

struct TextGenerationSettings {
    MORVA_VALUE_TYPE("MorvaEngine", TextGenerationSettings)
  public:
    Font* font;
    Color color;
    int32_t fontSize;
    float lineSpacing;
    bool richText;
    float scaleFactor;
    FontStyle fontStyle;
    TextAnchor textAnchor;
    bool resizeTextForBestFit;
    int32_t resizeTextMinSize;
    int32_t resizeTextMaxSize;
    bool updateBounds;
    VerticalWrapMode verticalOverflow;
    HorizontalWrapMode horizontalOverflow;
    Vector2 generationExtents;
    Vector2 pivot;
    bool generateOutOfBounds;

    // For the populate cache: colours as 8-bit colours, scale, spacing, extents and pivot
    // approximately, the same font, everything else but generateOutOfBounds exactly.
    bool Equals(const TextGenerationSettings& other) const;
};

class TextGenerator : public System::Object {
    MORVA_CLASS("MorvaEngine", TextGenerator, System::Object)
  public:
    TextGenerator() : TextGenerator(50) {}
    explicit TextGenerator(int32_t initialCapacity);
    // Frees the native generator; a second call, and the finalizer after it, do nothing, and later
    // calls raise "GetRef".
    void Dispose();
    void Finalize();

    // Lays the text out unless string and settings equal the last run's; the result says whether
    // the layout succeeded.
    bool Populate(System::String* str, TextGenerationSettings settings);
    // The next Populate lays out again even with equal inputs.
    void Invalidate() { m_HasGenerated = false; }
    float GetPreferredWidth(System::String* str, TextGenerationSettings settings);
    float GetPreferredHeight(System::String* str, TextGenerationSettings settings);

    // Four vertices per visible character, in generator units (pixels at the scale factor).
    managed::List<UIVertex>* get_verts();
    managed::List<UICharInfo>* get_characters();
    managed::List<UILineInfo>* get_lines();
    Rect get_rectExtents();
    int32_t get_vertexCount();
    int32_t get_characterCount();
    // Characters that got a quad: at most the text's length.
    int32_t get_characterCountVisible();
    int32_t get_lineCount();
    int32_t get_fontSizeUsedForBestFit();
    // Fill the list with the native records, growing its storage only when it is too short.
    void GetVertices(managed::List<UIVertex>* vertices);
    void GetCharacters(managed::List<UICharInfo>* characters);
    void GetLines(managed::List<UILineInfo>* lines);
    managed::Array<UIVertex>* GetVerticesArray();
    managed::Array<UICharInfo>* GetCharactersArray();
    managed::Array<UILineInfo>* GetLinesArray();

    intptr_t m_Ptr = 0;
    System::String* m_LastString = nullptr;
    TextGenerationSettings m_LastSettings{};
    bool m_HasGenerated = false;
    bool m_LastValid = false;
    managed::List<UIVertex>* m_Verts = nullptr;
    managed::List<UICharInfo>* m_Characters = nullptr;
    managed::List<UILineInfo>* m_Lines = nullptr;
    bool m_CachedVerts = false;
    bool m_CachedCharacters = false;
    bool m_CachedLines = false;

  private:
    // A bitmap font takes no size, style or best fit: they are dropped with a warning.
    TextGenerationSettings ValidatedSettings(TextGenerationSettings settings);
    bool PopulateAlways(System::String* str, TextGenerationSettings settings);
};

void RegisterTextApiClasses();

}  // namespace MorvaEngine
