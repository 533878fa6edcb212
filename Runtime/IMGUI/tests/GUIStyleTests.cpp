/*
 * Checks GUI styles, buttons and windows by what they draw or change. GUIStyleTest installs a
 * recording sink and a test font and leaves a repaint open inside the root clip, so a style can
 * draw at once and the test can read the recorded draws. GUIWindowTest reuses that setup and plays
 * whole dispatches, a layout round that registers windows followed by the event itself, then looks
 * at order, focus and rectangles.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/IMGUI/GUIResources.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/tests/TextTestSupport.h"
#include "Runtime/Textures/Texture2D.h"

namespace {

// Records what styles draw.
struct RecordingGUISink : GUIDrawSink {
    struct Draw {
        std::string kind;  // "texture" or "text"
        Rectf rect;
        int textureID = 0;
        ColorRGBAf color;
        Rectf clip;
    };
    std::vector<Draw> draws;
    Rectf clip;
    // The draw is stored with the clip in force at that moment, so a test can tell how it was
    // clipped. A null texture is recorded as ID 0.
    void DrawTexture(const Rectf& rect, Morva::Texture* texture, int, int, int, int, const ColorRGBAf& color) override {
        draws.push_back({"texture", rect, texture != nullptr ? texture->GetInstanceID() : 0, color, clip});
    }
    void DrawText(const Rectf& rect, TextMeshGenerator&, Morva::Font*, const ColorRGBAf& color) override {
        draws.push_back({"text", rect, 0, color, clip});
    }
    void SetClipRect(const Rectf& rect) override { clip = rect; }
};

class GUIStyleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EnsureTextObjectModelForTests();
        DestroyGUIState();
        CreateGUIState();
        GetGUIGlobalControlState().hotControl = 0;
        SetGUIDrawSink(&sink_);
        font_ = new TestDynamicFont(ReadTestFile(DejaVuPath()), 16);
        SetDefaultGUIFont(font_->font);
        // A repaint inside the root clip.
        E().type = InputEvent::kRepaint;
        // Left open for the test body; tests that need another event call Begin again.
        S().m_Clip.Begin(E());
    }
    void TearDown() override {
        // The sink and the default font are unhooked before the font is deleted, so the GUI code
        // is not left pointing at either.
        SetGUIDrawSink(nullptr);
        SetDefaultGUIFont(nullptr);
        delete font_;
        for (Morva::Texture2D* t : textures_) DestroySingleObject(t);
        DestroyGUIState();
    }
    GUIState& S() { return GetGUIState(); }
    InputEvent& E() { return S().GetEvent(); }
    int NewTexture(int width = 8, int height = 8) {
        Morva::Texture2D* texture = CreateObject<Morva::Texture2D>();
        EXPECT_TRUE(texture->InitTexture(width, height, kTexFormatAlpha8, 0, 1));
        textures_.push_back(texture);
        return texture->GetInstanceID();
    }
    static Morva::GUIContent Text(const char* utf8) {
        Morva::GUIContent content;
        content.text = UTF16String(utf8);
        return content;
    }

    RecordingGUISink sink_;
    TestDynamicFont* font_ = nullptr;
    std::vector<Morva::Texture2D*> textures_;
};

TEST_F(GUIStyleTest, StateChoiceFollowsAvailableBackgrounds) {
    // States are picked by index: 0 is normal, 1 hover and 4 on-normal. Hover and on-normal are
    // passed over while they have no background, which is why backgrounds are added one at a time
    // between the checks.
    Morva::GUIStyle style;
    const int normal = NewTexture(), hover = NewTexture(), onNormal = NewTexture();
    style.m_States[0].background = normal;
    style.m_States[0].textColor = ColorRGBAf(0.5f, 0, 0, 1);
    // No hover background: a hovered control draws the normal state, text colour included.
    EXPECT_EQ(&style.SelectState(S(), true, false, false, false), &style.m_States[0]);
    style.m_States[1].background = hover;
    EXPECT_EQ(&style.SelectState(S(), true, false, false, false), &style.m_States[1]);
    // Focus without a focused background borrows hover's, even away from the mouse.
    EXPECT_EQ(&style.SelectState(S(), false, false, false, true), &style.m_States[1]);
    // Disabled: the on-state falls back to on-normal, or normal without its background.
    S().m_Enabled = 0;
    // On is asked for, but state 4 has no background yet, so normal is used. Hover does not count
    // while disabled, although state 1 has a background.
    EXPECT_EQ(&style.SelectState(S(), true, true, true, false), &style.m_States[0]);
    style.m_States[4].background = onNormal;
    EXPECT_EQ(&style.SelectState(S(), true, true, true, false), &style.m_States[4]);

    style.Draw(S(), Rectf(0, 0, 50, 20), Morva::GUIContent(), true, false, true, false);
    ASSERT_EQ(sink_.draws.size(), 1u);
    EXPECT_EQ(sink_.draws[0].textureID, onNormal);
    EXPECT_FLOAT_EQ(sink_.draws[0].color.a, 0.5f);  // half alpha while disabled
}

TEST_F(GUIStyleTest, ImageLeftScalesDownToFitBesideTheTextNeverUp) {
    const Rectf c(0, 0, 100, 20);
    GUIContentRects big = CalcContentRects(c, kImageLeft, 0, Vector2f(0, 0), 40, 40, 50, 10);
    EXPECT_EQ(big.image.width, 20);  // min((100-50)/40, 20/40) = 0.5
    EXPECT_EQ(big.image.height, 20);
    EXPECT_EQ(big.text.x, 21);  // one pixel gap after the image
    // The scale would be min((100-50)/8, 20/8) = 2.5 but stops at 1. The width is 8 + 50 = 58,
    // without the one pixel gap.
    GUIContentRects small = CalcContentRects(c, kImageLeft, 0, Vector2f(0, 0), 8, 8, 50, 10);
    EXPECT_EQ(small.image.width, 8);
    EXPECT_EQ(small.width, 58);
    // Alignment 4 centres on both axes: (100 - 50) / 2 = 25 and (20 - 10) / 2 = 5.
    GUIContentRects centred = CalcContentRects(c, kTextOnly, 4, Vector2f(0, 0), 0, 0, 50, 10);
    EXPECT_EQ(centred.text.x, 25);
    EXPECT_EQ(centred.text.y, 5);
}

TEST_F(GUIStyleTest, TextClippingClipsToTheMovedContentRectOrDrawsNoContent) {
    Morva::GUIStyle style;
    style.m_States[0].background = NewTexture();
    style.m_TextClipping = 1;
    // The offset moves the content rectangle, so the text's clip starts at x = 10 + 3 = 13 and
    // keeps its size.
    style.m_ContentOffset = Vector2f(3, 0);
    const Morva::GUIContent content = Text("a rather long label that overflows");
    style.Draw(S(), Rectf(10, 10, 30, 20), content, false, false, false, false);
    ASSERT_EQ(sink_.draws.size(), 2u);
    EXPECT_EQ(sink_.draws[1].kind, "text");
    EXPECT_EQ(sink_.draws[1].clip, Rectf(13, 10, 30, 20));

    // A content rect moved wholly out of the visible area: the background still, no content.
    sink_.draws.clear();
    style.m_ContentOffset = Vector2f(100000, 0);
    style.Draw(S(), Rectf(10, 10, 30, 20), content, false, false, false, false);
    ASSERT_EQ(sink_.draws.size(), 1u);
    EXPECT_EQ(sink_.draws[0].kind, "texture");
}

TEST_F(GUIStyleTest, MeasuringWithFixedSizesAndWrapping) {
    Morva::GUIStyle style;
    style.m_Padding.left = 2;
    style.m_Padding.right = 3;
    style.m_Padding.top = 1;
    style.m_Padding.bottom = 1;
    style.m_FixedWidth = 120;
    const Morva::GUIContent content = Text("Hello world");
    const Vector2f size = style.CalcSize(content);
    // The fixed width wins over the measured text and is not widened by the padding.
    EXPECT_EQ(size.x, 120);
    // Measured height plus padding, the same as the height at any width without wrapping.
    EXPECT_EQ(size.y, style.CalcHeight(content, 500));
    EXPECT_GE(size.y, 2);

    // Zero turns the fixed width off, so that the wrapping limits show.
    style.m_FixedWidth = 0;
    style.m_WordWrap = true;
    float mn = 0, mx = 0;
    style.CalcMinMaxWidth(Text("a long label that would wrap somewhere"), &mn, &mx);
    // The 5 is the left and right padding, 2 + 3.
    EXPECT_EQ(mn, 32 + 5);
    EXPECT_GT(mx, 100);
    EXPECT_GT(style.GetLineHeight(), 0);
}

TEST_F(GUIStyleTest, ButtonClicksOnlyWhenReleasedInsideAndOnSpaceWithFocus) {
    Morva::GUIStyle style;
    ObjectGUIState list;
    const Rectf r(0, 0, 50, 20);
    // Plays one event as a full OnGUI pass. The passes share one list, so the button has the same
    // control ID at mouse down and mouse up and can recognise itself as the hot control.
    auto pass = [&](int type, float x, float y, uint16_t character = 0) {
        InputEvent& e = E();
        e.type = type;
        e.mousePosition = Vector2f(x, y);
        e.delta = Vector2f(0, 0);
        e.character = character;
        S().m_Clip.Begin(e);
        S().BeginOnGUI(list);
        const bool clicked = DoButton(S(), r, Morva::GUIContent(), style);
        S().EndOnGUI();
        S().m_Clip.End(e);
        return clicked;
    };
    EXPECT_FALSE(pass(InputEvent::kMouseDown, 10, 10));
    EXPECT_EQ(E().type, InputEvent::kUsed);
    EXPECT_FALSE(pass(InputEvent::kMouseUp, 200, 200));  // released outside
    // The release is used up and frees the hot control even though it is no click, since the
    // button owned the press.
    EXPECT_EQ(E().type, InputEvent::kUsed);
    EXPECT_EQ(GetGUIGlobalControlState().hotControl, 0);

    EXPECT_FALSE(pass(InputEvent::kMouseDown, 10, 10));
    EXPECT_TRUE(pass(InputEvent::kMouseUp, 10, 10));
    EXPECT_EQ(S().m_Changed, 1);

    S().m_KeyboardControl = list.entries[0].id;
    EXPECT_TRUE(pass(InputEvent::kKeyDown, 0, 0, 32));
    EXPECT_FALSE(pass(InputEvent::kKeyDown, 0, 0, 'x'));
}

// ----- windows -----

class GUIWindowTest : public GUIStyleTest {
  protected:
    // One dispatch of an event to the windows: the layout pass registers them, then the event.
    void Dispatch(int type, float x, float y, const std::vector<int>& ids) {
        InputEvent& e = E();
        e.type = InputEvent::kLayout;
        e.mousePosition = Vector2f(x, y);
        e.delta = Vector2f(0, 0);
        BeginWindows(S(), true);
        S().m_Clip.Begin(e);
        // A null function leaves functionHandle at 0, so BeginWindows runs no window for the
        // event; order, focus and rectangles still change.
        for (int id : ids) DoWindow(S(), id, rects_[id], nullptr, Morva::GUIContent(), nullptr, nullptr, false);
        EndWindows(S());
        S().m_Clip.End(e);
        e.type = type;
        BeginWindows(S(), true);
        S().m_Clip.Begin(e);
        EndWindows(S());
        S().m_Clip.End(e);
        ReleaseWindowCallbacks(S().m_Windows);
    }
    std::vector<int> Order() {
        std::vector<int> ids;
        for (auto& w : S().m_Windows->windows) ids.push_back(w->id);
        return ids;
    }
    // Indexed by window ID, so entry 0 is a filler. Windows 1 and 2 overlap between (50, 50) and
    // (100, 100), while (10, 10) lies in window 1 alone.
    Rectf rects_[4] = {Rectf(), Rectf(0, 0, 100, 100), Rectf(50, 50, 100, 100), Rectf(300, 0, 50, 50)};
};

TEST_F(GUIWindowTest, NewWindowsComeToTheFrontClicksFocusAndSkippedWindowsGo) {
    Dispatch(InputEvent::kRepaint, 0, 0, {1});
    Dispatch(InputEvent::kRepaint, 0, 0, {1, 2});
    // Window 1 has depth 0 from the first dispatch and the new window 2 starts at -1, so 2 sorts
    // first.
    EXPECT_EQ(Order(), (std::vector<int>{2, 1}));
    // A click where only window 1 lies brings it to the front and focuses it.
    Dispatch(InputEvent::kMouseDown, 10, 10, {1, 2});
    // The click gave window 1 depth -1, ahead of window 2's 0.
    EXPECT_EQ(Order(), (std::vector<int>{1, 2}));
    EXPECT_EQ(S().m_Windows->focusedWindowID, 1);
    // A click on nothing clears the focus.
    Dispatch(InputEvent::kMouseDown, 500, 500, {1, 2});
    EXPECT_EQ(S().m_Windows->focusedWindowID, -1);
    // Window 2 is not registered in this layout pass: it is forgotten.
    Dispatch(InputEvent::kRepaint, 0, 0, {1});
    EXPECT_EQ(Order(), (std::vector<int>{1}));
    EXPECT_EQ(GetWindowRect(S(), 2), Rectf(0, 0, 0, 0));
    // Moved windows keep the new rectangle through the next registration.
    MoveWindow(S(), 1, Rectf(5, 6, 100, 100));
    Dispatch(InputEvent::kRepaint, 0, 0, {1});
    // The dispatch passed rects_[1], but the moved flag made DoWindow keep the new rectangle. That
    // also cleared the flag, so the next dispatch takes rects_[1] again.
    EXPECT_EQ(GetWindowRect(S(), 1), Rectf(5, 6, 100, 100));
    Dispatch(InputEvent::kRepaint, 0, 0, {1});
    EXPECT_EQ(GetWindowRect(S(), 1), rects_[1]);
}

TEST_F(GUIWindowTest, DraggingKeepsTheGrabOffsetAndTheSize) {
    Dispatch(InputEvent::kRepaint, 0, 0, {1});
    GUIWindow& window = *S().m_Windows->windows[0];
    // DragWindow is driven here without CallGUIWindow, so the test sets currentWindow itself and
    // later pushes the window's rectangle as the clip.
    S().m_Windows->currentWindow = &window;
    ObjectGUIState& list = window.idList;
    auto drag = [&](int type, float x, float y) {
        InputEvent& e = E();
        e.type = type;
        e.mousePosition = Vector2f(x, y);
        e.delta = Vector2f(0, 0);
        S().m_Clip.Begin(e);
        S().m_Clip.Push(e, window.rect, Vector2f(0, 0), Vector2f(0, 0), false);
        // The window's own ID list gives DragWindow the same ID in the three passes, which the
        // comparison with the hot control needs.
        S().BeginOnGUI(list);
        DragWindow(S(), Rectf(0, 0, 100, 20));
        S().EndOnGUI();
        S().m_Clip.Pop(e);
        S().m_Clip.End(e);
    };
    drag(InputEvent::kMouseDown, 30, 10);
    EXPECT_NE(GetGUIGlobalControlState().hotControl, 0);
    drag(InputEvent::kMouseDrag, 70, 45);
    // Grabbed at (30, 10) in a window at (0, 0): 70 - 30 = 40 and 45 - 10 = 35.
    EXPECT_EQ(window.rect, Rectf(40, 35, 100, 100));
    EXPECT_TRUE(window.moved);
    drag(InputEvent::kMouseUp, 70, 45);
    EXPECT_EQ(GetGUIGlobalControlState().hotControl, 0);
    S().m_Windows->currentWindow = nullptr;
}

}  // namespace
