#pragma once
// MorvaEngine.UI.Text: the text graphic. It lays its string out with a TextGenerator inside its
// rectangle (a second generator answers the layout's size queries, so they never evict the drawn
// result) and hands the glyph quads to its renderer. FontUpdateTracker hooks each font's texture
// rebuild once and regenerates the enabled texts that draw with it.

#include <cstdint>

#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "scripting-api/serialization/SerializationCallbackReceiver.h"
#include "scripting-api/text/TextGeneration.h"
#include "scripting-api/ui/core/Masking.h"
#include "scripting-api/ui/layout/LayoutInterfaces.h"

namespace MorvaEngine::UI {

class Text;

// The font settings of one text, held inline.
struct FontData {
    MORVA_VALUE_TYPE("MorvaEngine.UI", FontData)
  public:
    MorvaEngine::Font* m_Font;
    int32_t m_FontSize;
    MorvaEngine::FontStyle m_FontStyle;
    bool m_BestFit;
    int32_t m_MinSize;
    int32_t m_MaxSize;
    MorvaEngine::TextAnchor m_Alignment;
    bool m_RichText;
    MorvaEngine::HorizontalWrapMode m_HorizontalOverflow;
    MorvaEngine::VerticalWrapMode m_VerticalOverflow;
    float m_LineSpacing;

    // A fresh value with the defaults on every read.
    static FontData get_defaultFontData();
    MorvaEngine::Font* get_font() const { return m_Font; }
    void set_font(MorvaEngine::Font* value) { m_Font = value; }
    int32_t get_fontSize() const { return m_FontSize; }
    void set_fontSize(int32_t value) { m_FontSize = value; }
    MorvaEngine::FontStyle get_fontStyle() const { return m_FontStyle; }
    void set_fontStyle(MorvaEngine::FontStyle value) { m_FontStyle = value; }
    bool get_bestFit() const { return m_BestFit; }
    void set_bestFit(bool value) { m_BestFit = value; }
    int32_t get_minSize() const { return m_MinSize; }
    void set_minSize(int32_t value) { m_MinSize = value; }
    int32_t get_maxSize() const { return m_MaxSize; }
    void set_maxSize(int32_t value) { m_MaxSize = value; }
    MorvaEngine::TextAnchor get_alignment() const { return m_Alignment; }
    void set_alignment(MorvaEngine::TextAnchor value) { m_Alignment = value; }
    bool get_richText() const { return m_RichText; }
    void set_richText(bool value) { m_RichText = value; }
    MorvaEngine::HorizontalWrapMode get_horizontalOverflow() const { return m_HorizontalOverflow; }
    void set_horizontalOverflow(MorvaEngine::HorizontalWrapMode value) { m_HorizontalOverflow = value; }
    MorvaEngine::VerticalWrapMode get_verticalOverflow() const { return m_VerticalOverflow; }
    void set_verticalOverflow(MorvaEngine::VerticalWrapMode value) { m_VerticalOverflow = value; }
    float get_lineSpacing() const { return m_LineSpacing; }
    void set_lineSpacing(float value) { m_LineSpacing = value; }

    void OnBeforeSerialize() {}
    // Stored sizes are clamped to 0..300.
    void OnAfterDeserialize();
};

class FontUpdateTracker : public System::Object {
    MORVA_CLASS("MorvaEngine.UI", FontUpdateTracker, System::Object)
  public:
    using TextList = managed::List<Text*>;
    using Table = managed::Dictionary<MorvaEngine::Font*, TextList*>;

    static void TrackText(Text* t);
    static void UntrackText(Text* t);
    // The font's entry (tests read it); null when the font was never tracked.
    static TextList* TrackedTexts(MorvaEngine::Font* font);

  private:
    static Table* Tracked();
    static MorvaEngine::FontTextureRebuildCallback* RebuildForFont(MorvaEngine::Font* f);
};

class Text : public MaskableGraphic, public ILayoutElement {
    MORVA_CLASS("MorvaEngine.UI", Text, MaskableGraphic)
  public:
    Text();

    MorvaEngine::TextGenerator* get_cachedTextGenerator();
    MorvaEngine::TextGenerator* get_cachedTextGeneratorForLayout();
    MorvaEngine::Material* get_defaultMaterial() override;
    MorvaEngine::Texture* get_mainTexture() override;
    MorvaEngine::Font* get_font() const { return m_FontData.m_Font; }
    void set_font(MorvaEngine::Font* value);
    virtual System::String* get_text() { return m_Text; }
    virtual void set_text(System::String* value);

    bool get_supportRichText() const { return m_FontData.m_RichText; }
    void set_supportRichText(bool value);
    bool get_resizeTextForBestFit() const { return m_FontData.m_BestFit; }
    void set_resizeTextForBestFit(bool value);
    int32_t get_resizeTextMinSize() const { return m_FontData.m_MinSize; }
    void set_resizeTextMinSize(int32_t value);
    int32_t get_resizeTextMaxSize() const { return m_FontData.m_MaxSize; }
    void set_resizeTextMaxSize(int32_t value);
    MorvaEngine::TextAnchor get_alignment() const { return m_FontData.m_Alignment; }
    void set_alignment(MorvaEngine::TextAnchor value);
    int32_t get_fontSize() const { return m_FontData.m_FontSize; }
    void set_fontSize(int32_t value);
    MorvaEngine::HorizontalWrapMode get_horizontalOverflow() const { return m_FontData.m_HorizontalOverflow; }
    void set_horizontalOverflow(MorvaEngine::HorizontalWrapMode value);
    MorvaEngine::VerticalWrapMode get_verticalOverflow() const { return m_FontData.m_VerticalOverflow; }
    void set_verticalOverflow(MorvaEngine::VerticalWrapMode value);
    float get_lineSpacing() const { return m_FontData.m_LineSpacing; }
    void set_lineSpacing(float value);
    MorvaEngine::FontStyle get_fontStyle() const { return m_FontData.m_FontStyle; }
    void set_fontStyle(MorvaEngine::FontStyle value);

    // Generator pixels per local unit: 1 without a canvas, a bitmap font's own size over the text's
    // size, else the canvas's scale factor.
    float get_pixelsPerUnit();
    MorvaEngine::TextGenerationSettings GetGenerationSettings(Vector2 extents);
    static Vector2 GetTextAnchorPivot(MorvaEngine::TextAnchor anchor);
    // The font's texture was rebuilt: regenerate now inside a canvas pass, else mark dirty.
    void FontTextureChanged();

    void OnEnable() override;
    void OnDisable() override;
    void UpdateGeometry() override;
    void OnFillVBO(VertexList* vbo) override;

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float get_minWidth() override { return 0; }
    float get_preferredWidth() override;
    float get_flexibleWidth() override { return -1; }
    float get_minHeight() override { return 0; }
    float get_preferredHeight() override;
    float get_flexibleHeight() override { return -1; }
    int32_t get_layoutPriority() override { return 0; }

    FontData m_FontData{};
    System::String* m_Text = nullptr;
    MorvaEngine::TextGenerator* m_TextCache = nullptr;
    MorvaEngine::TextGenerator* m_TextCacheForLayout = nullptr;
    bool m_DisableFontTextureChangedCallback = false;

  private:
    template <class T>
    void SetFontDataValue(T& field, T value);
};

}  // namespace MorvaEngine::UI
