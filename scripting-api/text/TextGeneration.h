#pragma once
// MorvaEngine.Font (the font asset as scripts see it, with its texture-rebuilt callback) and
// MorvaEngine.TextGenerator: text laid out by the native generator into UI vertices, cached on its
// string and settings so an unchanged text is not laid out again.

#include <cstdint>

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

class Font : public Object {
    MORVA_CLASS("MorvaEngine", Font, Object)
  public:
    // Null when the font has none.
    Material* get_material();
    bool get_dynamic();
    // The font's own size.
    int32_t get_fontSize();
    bool HasCharacter(char16_t c);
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
    Rect get_rectExtents();
    int32_t get_vertexCount();
    int32_t get_characterCount();
    int32_t get_lineCount();
    int32_t get_fontSizeUsedForBestFit();
    void GetVertices(managed::List<UIVertex>* vertices);

    intptr_t m_Ptr = 0;
    System::String* m_LastString = nullptr;
    TextGenerationSettings m_LastSettings{};
    bool m_HasGenerated = false;
    bool m_LastValid = false;
    managed::List<UIVertex>* m_Verts = nullptr;
    bool m_CachedVerts = false;

  private:
    // A bitmap font takes no size, style or best fit: they are dropped with a warning.
    TextGenerationSettings ValidatedSettings(TextGenerationSettings settings);
    bool PopulateAlways(System::String* str, TextGenerationSettings settings);
};

void RegisterTextApiClasses();

}  // namespace MorvaEngine
