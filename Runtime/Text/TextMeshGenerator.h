#pragma once
// The text mesh generator cache: every layout result (its rectangle, a hidden mesh with one sub-mesh
// per material, the cursor positions) kept under the text and every layout parameter, and handed back
// while it keeps being used. Text meshes, GUI texts and the immediate-mode GUI look texts up here every
// frame. A generator reference is valid only until the next lookup, clear or expiry: users read what
// they need at once. Main thread only.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2f.h"

namespace Morva {
class Font;
}
namespace Morva {
class Mesh;
}
class ChannelAssigns;
class TextLayout;
namespace System {
class String;
}

// A run of UTF-16 code units, owned or borrowed from a managed string that outlives it.
class UTF16String {
  public:
    UTF16String() = default;
    // From zero-terminated UTF-8; an illegal sequence gives count 0.
    explicit UTF16String(const char* utf8);
    UTF16String(const uint16_t* units, int count);
    UTF16String(const UTF16String& other);
    UTF16String& operator=(const UTF16String& other);
    ~UTF16String();

    // Points at the managed string's characters without copying (nothing for null or empty).
    void BorrowManagedString(const System::String* string);
    // Equal counts, and the same code units unless other has no buffer.
    bool operator==(const UTF16String& other) const;

    const uint16_t* GetBuffer() const { return m_Buffer; }
    int GetCount() const { return m_Count; }
    bool OwnsBuffer() const { return m_Owns; }

  private:
    void Free();
    void CopyFrom(const uint16_t* units, int count);

    uint16_t* m_Buffer = nullptr;
    int m_Count = 0;
    bool m_Owns = false;
};

class TextMeshGenerator {
  public:
    TextMeshGenerator(const UTF16String& text, Morva::Font* font, int anchor, int alignment, bool richText,
                      bool pixelCorrect, ColorRGBA32 color, int fontSize, float wrapWidth, float tabSize,
                      float lineSpacing, int fontStyle);
    ~TextMeshGenerator();
    TextMeshGenerator(const TextMeshGenerator&) = delete;
    TextMeshGenerator& operator=(const TextMeshGenerator&) = delete;

    void Generate();
    bool Matches(const UTF16String& text, int fontID, int anchor, int alignment, bool richText, bool pixelCorrect,
                 ColorRGBA32 color, int fontSize, float wrapWidth, float tabSize, float lineSpacing,
                 int fontStyle) const;

    const Rectf& GetRect() const { return m_Rect; }
    Morva::Mesh* GetMesh() const { return m_Mesh; }
    const std::vector<Vector2f>& GetCursorPositions() const { return m_CursorPositions; }
    const UTF16String& GetText() const { return m_Text; }
    int GetAnchor() const { return m_Anchor; }
    int GetAlignment() const { return m_Alignment; }
    int GetLastUsedFrame() const { return m_LastUsedFrame; }
    void Stamp();

    // Where the layout origin goes so the text sits in rect at the generator's anchor.
    Vector2f GetTextOffset(const Rectf& rect) const;
    // The position of character index (clamped to the text) when the text sits in rect.
    Vector2f GetCursorPosition(const Rectf& rect, int index) const;
    // Draws the mesh at once through the device's dynamic buffer with the caller's channels.
    void RenderRaw(const ChannelAssigns& channels);

  private:
    void BuildMesh(const TextLayout& layout, const void* vertices, size_t vertexCount);

    float m_WrapWidth;
    int m_Anchor;
    int m_Alignment;
    float m_LineSpacing;
    float m_TabSize;
    bool m_RichText;
    int m_Font;
    int m_FontSize;
    int m_FontStyle;
    ColorRGBA32 m_Color;
    bool m_PixelCorrect;
    Rectf m_Rect;
    UTF16String m_Text;
    Morva::Mesh* m_Mesh = nullptr;
    std::vector<Vector2f> m_CursorPositions;
    int m_LastUsedFrame = 0;
};

// Anchor 9 matches any anchor; alignment 3 takes the anchor's column. A null font is the default font
// ("Arial.ttf" among the built-in resources). Never null.
TextMeshGenerator* GetTextMeshGenerator(const UTF16String& text, Morva::Font* font, int anchor, int alignment,
                                        bool richText, bool pixelCorrect, ColorRGBA32 color, int fontSize,
                                        float wrapWidth, float tabSize, float lineSpacing, int fontStyle);
// The loop's per-frame clean-up: generators unused for 6 or more frames go.
void ExpireTextMeshGenerators();
// After a glyph-texture rebuild, at level unload and at shutdown.
void ClearTextMeshGeneratorCache();
size_t GetTextMeshGeneratorCount();
// Tests: the font a null font means (null restores the built-in lookup).
void SetDefaultTextFontForTests(Morva::Font* font);
// Tests: the frame count the cache dates use by (null: the time manager's).
void SetTextGeneratorFrameSourceForTests(int (*frameCount)());
// Installs the cache's entries into the player loop's release and clean-up lists.
void InstallTextMeshGeneratorSeams();
