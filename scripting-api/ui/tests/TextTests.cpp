/*
 * Exercises the UI text component: clamping of loaded font data, pivots for anchors, scaling and
 * preferred sizes of bitmap fonts, dirty marks, and regeneration after a font texture rebuild. The
 * fixture builds texts on a static font and the tests read the effect from the graphic rebuild
 * queue, the vertex count, the font's tracking list or the counter in CountingText.
 * SendWillRenderCanvases plays the part of a frame: it runs first to use up marks left by creating
 * a text, then again to carry out the marks under test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Serialization/FontLayout.h"
#include "Runtime/Text/Font.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/text/TextGeneration.h"
#include "scripting-api/ui/canvas/CanvasClasses.h"
#include "scripting-api/ui/core/CanvasUpdateRegistry.h"
#include "scripting-api/ui/core/Text.h"
#include "scripting-api/ui/tests/UiLibraryWorld.h"
#include "testsupport/ManagedText.h"
#include "testsupport/StaticTestFont.h"

namespace UiTextTests {
using namespace MorvaEngine::UI;
using MGameObject = MorvaEngine::GameObject;
using MorvaEngine::RectTransform;
using MorvaEngine::TextAnchor;
using MorvaEngine::Vector2;

using managedtest::S;

// A text that counts its geometry updates.
class CountingText : public Text {
    MORVA_MEMBERLESS_CLASS("UiTextTests", CountingText, Text)
  public:
    // Counts the call and still delegates, so the text behaves as it normally would while being
    // measured.
    void UpdateGeometry() override {
        ++geometryUpdates;
        Text::UpdateGeometry();
    }
    int32_t geometryUpdates = 0;
};

// Raises a font's texture-rebuilt callback from inside the layout pass, as a glyph request would.
class RebuildDuringLayout : public MorvaEngine::MonoBehaviour, public ICanvasElement {
    MORVA_MEMBERLESS_CLASS("UiTextTests", RebuildDuringLayout, MorvaEngine::MonoBehaviour)
  public:
    void Rebuild(CanvasUpdate executing) override {
        // Other stages are ignored, so the callback fires only while layout is running; a trigger
        // with no font does nothing.
        if (executing == CanvasUpdate::Layout && font != nullptr) font->InvokeTextureRebuilt_Internal();
    }
    MorvaEngine::Transform* get_transform() override { return Component::get_transform(); }
    // The pointer stays non-null after the object is destroyed, so liveness has to be asked of the
    // managed layer.
    bool IsDestroyed() override { return !managed::IsAlive(this); }
    MorvaEngine::Font* font = nullptr;
};

class TextTest : public uilibtest::UiLibraryTest {
  protected:
    static void SetUpTestSuite() {
        uilibtest::UiLibraryTest::SetUpTestSuite();
        // The static flag outlives the suite, so setting the suite up again in the same process
        // does not register the two classes twice.
        static bool registered = false;
        if (registered) return;
        registered = true;
        managed::ClassList<CountingText, RebuildDuringLayout>::Register(managed::GetGameImage());
    }
    void TearDown() override {
        // The base teardown runs while the fonts still exist; destroying them first would leave
        // remaining texts pointing at dead fonts.
        uilibtest::UiLibraryTest::TearDown();
        for (Morva::Object* o : fonts_) DestroySingleObject(o);
        fonts_.clear();
    }
    // A bitmap font of size 20 whose printable ASCII glyphs advance 10 pixels.
    MorvaEngine::Font* StaticFont() {
        Morva::Font* font = testsupport::NewStaticTestFont();
        // Recorded before the wrapper is handed out, because the fixture owns the native font and
        // TearDown destroys it.
        fonts_.push_back(font);
        return static_cast<MorvaEngine::Font*>(GetScriptingWrapper(font));
    }
    MGameObject* CanvasGo() {
        MGameObject* go = UiGo("canvas");
        go->AddComponent<MorvaEngine::Canvas>();
        return go;
    }
    template <class T = Text>
    T* MakeText(MGameObject* parent, MorvaEngine::Font* font, float w = 200, float h = 50) {
        MGameObject* go = UiGo("text", parent);
        go->AddComponent<MorvaEngine::CanvasRenderer>();
        static_cast<RectTransform*>(go->get_transform())->set_sizeDelta(Vector2{w, h});
        T* text = go->AddComponent<T>();
        // The font arrives after the component was added, and null is allowed. This assignment is
        // enough to get the text tracked, as the count of 2 in the font rebuild test shows.
        text->set_font(font);
        return text;
    }
    static bool QueuedForGraphics(Graphic* g) {
        // Looks into the queue without draining it, so checking does not disturb the pending
        // rebuild.
        return CanvasUpdateRegistry::get_instance()->m_GraphicRebuildQueue->Contains(g);
    }
    std::vector<Morva::Object*> fonts_;
};

TEST_F(TextTest, LoadClampsSizesAndAnchorsHaveTheirPivots) {
    FontData data = FontData::get_defaultFontData();
    EXPECT_EQ(data.m_FontSize, 14);
    EXPECT_EQ(data.m_MaxSize, 40);
    data.m_FontSize = 500;
    data.m_MinSize = -3;
    // 120 stays although it is below the clamped font size of 300: the maximum size is not raised
    // to match it.
    data.m_MaxSize = 120;
    data.OnAfterDeserialize();
    EXPECT_EQ(data.m_FontSize, 300);
    EXPECT_EQ(data.m_MinSize, 0);
    EXPECT_EQ(data.m_MaxSize, 120);

    // x runs from 0 at the left to 1 at the right, y from 0 at the bottom to 1 at the top. The
    // value 42 names no anchor and falls back to 0, 0.
    const struct {
        TextAnchor anchor;
        float x, y;
    } pivots[] = {{TextAnchor::UpperLeft, 0, 1},          {TextAnchor::UpperCenter, 0.5f, 1},
                  {TextAnchor::UpperRight, 1, 1},         {TextAnchor::MiddleLeft, 0, 0.5f},
                  {TextAnchor::MiddleCenter, 0.5f, 0.5f}, {TextAnchor::MiddleRight, 1, 0.5f},
                  {TextAnchor::LowerLeft, 0, 0},          {TextAnchor::LowerCenter, 0.5f, 0},
                  {TextAnchor::LowerRight, 1, 0},         {static_cast<TextAnchor>(42), 0, 0}};
    for (const auto& p : pivots) {
        const Vector2 pivot = Text::GetTextAnchorPivot(p.anchor);
        EXPECT_EQ(pivot.x, p.x);
        EXPECT_EQ(pivot.y, p.y);
    }
}

TEST_F(TextTest, BitmapFontsDrawAtTheirOwnSizeAndReportPreferredSizes) {
    MorvaEngine::Font* font = StaticFont();
    EXPECT_FALSE(font->get_dynamic());
    EXPECT_EQ(font->get_fontSize(), 20);
    Text* loose = MakeText(nullptr, font);
    EXPECT_EQ(loose->get_pixelsPerUnit(), 1);  // no canvas

    MGameObject* canvas = CanvasGo();
    Text* text = MakeText(canvas, font);
    text->set_fontSize(10);
    // The font's own size over the requested one: 20 / 10 = 2.
    EXPECT_EQ(text->get_pixelsPerUnit(), 2);
    MorvaEngine::TextGenerationSettings settings = text->GetGenerationSettings(Vector2{100, 50});
    // For a bitmap font the three sizes are passed as 0 and the scale factor carries the 2
    // instead.
    EXPECT_EQ(settings.fontSize, 0);
    EXPECT_EQ(settings.resizeTextMinSize, 0);
    EXPECT_EQ(settings.resizeTextMaxSize, 0);
    EXPECT_EQ(settings.scaleFactor, 2);
    // Size 0 cannot be a divisor, so the ratio falls back to 1.
    text->set_fontSize(0);
    EXPECT_EQ(text->get_pixelsPerUnit(), 1);

    text->set_fontSize(20);
    text->set_text(S("abcd"));
    // Four glyphs of 10 pixels each, at 20 / 20 = 1 pixel per unit.
    EXPECT_FLOAT_EQ(text->get_preferredWidth(), 40);
    // The layout generator answers; the drawing generator keeps its own result.
    EXPECT_EQ(text->get_cachedTextGenerator()->get_vertexCount(), 0);
    VertexList* vbo = managed::New<VertexList>();
    text->OnFillVBO(vbo);
    // Each quad has four vertices: (4 + 1) * 4 = 20.
    EXPECT_EQ(vbo->Count(), 20);  // four glyph quads and the generator's closing quad
    EXPECT_GT(text->get_preferredHeight(), 0);

    // Without a font nothing is drawn.
    Text* empty = MakeText(canvas, nullptr);
    empty->set_text(S("abc"));
    VertexList* none = managed::New<VertexList>();
    empty->OnFillVBO(none);
    EXPECT_EQ(none->Count(), 0);
}

TEST_F(TextTest, TextChangesMarkOnlyWhatChanged) {
    Text* text = MakeText(nullptr, StaticFont());
    // Uses up the marks from creation; otherwise the text would still be queued and the checks
    // below would prove nothing.
    MorvaEngine::Canvas::SendWillRenderCanvases();
    // Null and the empty string both equal the text's initial empty content, so neither counts as
    // a change.
    text->set_text(nullptr);
    text->set_text(S(""));
    EXPECT_FALSE(QueuedForGraphics(text));
    text->set_text(S("hello"));
    EXPECT_TRUE(QueuedForGraphics(text));
    MorvaEngine::Canvas::SendWillRenderCanvases();
    text->set_text(S("hello"));
    EXPECT_FALSE(QueuedForGraphics(text));
    // 1 is already the line spacing, so setting it marks nothing.
    text->set_lineSpacing(1.0f);
    EXPECT_FALSE(QueuedForGraphics(text));
    // Null is stored as an empty string, so readers can use the result without a null check. Going
    // from "hello" to empty is a real change and queues the text.
    text->set_text(nullptr);
    EXPECT_EQ(text->get_text()->Length(), 0);
    EXPECT_TRUE(QueuedForGraphics(text));
}

TEST_F(TextTest, FontRebuildsRegenerateTrackedTextsOnceEach) {
    MorvaEngine::Font* font = StaticFont();
    CountingText* text = MakeText<CountingText>(nullptr, font);
    // Enabling again and then tracking by hand offers the same text to the tracker repeatedly; the
    // count of 1 shows that duplicates are dropped.
    text->set_enabled(false);
    text->set_enabled(true);
    FontUpdateTracker::TrackText(text);
    ASSERT_NE(FontUpdateTracker::TrackedTexts(font), nullptr);
    EXPECT_EQ(FontUpdateTracker::TrackedTexts(font)->Count(), 1);

    // Outside a canvas pass the text is marked dirty and rebuilt with the frame.
    MorvaEngine::Canvas::SendWillRenderCanvases();
    text->geometryUpdates = 0;
    font->InvokeTextureRebuilt_Internal();
    EXPECT_TRUE(QueuedForGraphics(text));
    EXPECT_EQ(text->geometryUpdates, 0);
    MorvaEngine::Canvas::SendWillRenderCanvases();
    EXPECT_EQ(text->geometryUpdates, 1);

    // Inside the layout pass it regenerates at once.
    auto* trigger = Go("trigger")->AddComponent<RebuildDuringLayout>();
    trigger->font = font;
    text->geometryUpdates = 0;
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(trigger);
    MorvaEngine::Canvas::SendWillRenderCanvases();
    // A further mark for the graphic pass would have made this 2.
    EXPECT_EQ(text->geometryUpdates, 1);  // in the layout pass, without a dirty mark for the graphic pass

    // A text whose own Populate rebuilds the texture does not invalidate itself.
    text->m_DisableFontTextureChangedCallback = true;
    text->geometryUpdates = 0;
    font->InvokeTextureRebuilt_Internal();
    EXPECT_EQ(text->geometryUpdates, 0);
    text->m_DisableFontTextureChangedCallback = false;

    // Disabled texts are not tracked; a destroyed one leaves at the next rebuild.
    text->set_enabled(false);
    // The font's list remains when its last text leaves: it is empty, not null.
    EXPECT_EQ(FontUpdateTracker::TrackedTexts(font)->Count(), 0);
    text->set_enabled(true);
    Text* other = MakeText(nullptr, font);
    EXPECT_EQ(FontUpdateTracker::TrackedTexts(font)->Count(), 2);
    MorvaEngine::Object::DestroyImmediate(text);
    font->InvokeTextureRebuilt_Internal();
    EXPECT_EQ(FontUpdateTracker::TrackedTexts(font)->Count(), 1);
    // Checks which text survived, since the count alone would also fit if the wrong one had been
    // removed.
    EXPECT_EQ((*FontUpdateTracker::TrackedTexts(font))[0], other);
}

}  // namespace UiTextTests
