// Interaction components drawn on Mesa (ES 3): a progress bar at half covers exactly the left half of its
// background, a list scrolled by its scroll view shows its content only inside the clip window, a
// focused input field draws its caret and a selection over two lines in its own colours, and a popup list
// opens above its button with the highlight under the chosen item.

#include "platform/managed/String.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/interaction/UIInput.h"
#include "ui-toolkit/interaction/UIPopupList.h"
#include "ui-toolkit/interaction/UIProgressBar.h"
#include "ui-toolkit/interaction/UIScrollView.h"
#include "ui-toolkit/tests/LiroPixelFixture.h"
#include "ui-toolkit/tests/SampleAtlas.h"
#include "ui-toolkit/tests/TestFonts.h"

namespace liropixeltest {

class LiroInteractionPixelTest : public LiroPixelTest {
  protected:
    // Pixels of the 64 x 64 display that are not black in [x0, x1) x [y0, y1), and those of colour c.
    int Count(int x0, int y0, int x1, int y1, const std::vector<int>& c) {
        const std::vector<uint8_t> pixels = ReadPixelsRGBA(0, 0, 64, 64);
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint8_t* p = &pixels[(size_t(y) * 64 + size_t(x)) * 4];
                n += std::vector<int>{p[0], p[1], p[2]} == c ? 1 : 0;
            }
        return n;
    }
};

#if MORVA_GLES_TEST_LEVEL == 3

// A red background of 40 x 20 (pixels 12..51 across, 22..41 up) under a green foreground of the same size.
TEST_F(LiroInteractionPixelTest, ABarAtHalfCoversExactlyTheLeftHalfOfItsBackground) {
    GameObject* go = scene.Child(root, "Bar");
    LiroTestQuad* bg = Quad(go, 0, 0, 40, 20, Color{1, 0, 0, 1}, 1);
    LiroTestQuad* fg = Quad(go, 0, 0, 40, 20, Color{0, 1, 0, 1}, 2);
    auto* bar = go->AddComponent<UIProgressBar>();
    bar->set_backgroundWidget(bg);
    bar->set_foregroundWidget(fg);
    bar->set_value(0.5f);
    Draw();
    EXPECT_EQ(Count(12, 22, 32, 42, kGreen), 20 * 20);
    EXPECT_EQ(Count(32, 22, 52, 42, kRed), 20 * 20);
    EXPECT_EQ(Count(0, 0, 64, 64, kBlack), 64 * 64 - 40 * 20);
    // From the right: the right half.
    bar->set_fillDirection(UIProgressBar::FillDirection::RightToLeft);
    Draw();
    EXPECT_EQ(Count(12, 22, 32, 42, kRed), 20 * 20);
    EXPECT_EQ(Count(32, 22, 52, 42, kGreen), 20 * 20);
}

// A 40 x 40 window (pixels 12..51) over a column: red from 20 down to -80, green from -80 to -180. Scrolled
// up by 100 units the window shows green only, and nothing of either shows outside it.
TEST_F(LiroInteractionPixelTest, AListScrolledBy100ShowsNothingOutsideTheClip) {
    UIPanel* clip = ClipPanel(root, Vector4{0, 0, 40, 40}, Vector2{0, 0});
    auto* sv = clip->get_gameObject()->AddComponent<UIScrollView>();
    sv->movement = UIScrollView::Movement::Vertical;
    Quad(clip->get_gameObject(), 0, -30, 40, 100, Color{1, 0, 0, 1});
    Quad(clip->get_gameObject(), 0, -130, 40, 100, Color{0, 1, 0, 1});
    Draw();
    ExpectRectangle(12, 12, 52, 52, kRed, "before scrolling");
    sv->MoveRelative(Vector3{0, 100, 0});
    Draw();
    ExpectRectangle(12, 12, 52, 52, kGreen, "scrolled by 100");
}

// "AB" over "CD" in the grid font (letters 8 x 12 in 16-unit lines) from unit (-30, 20), the field focused
// with characters 1 to 4 selected ("B", the line break and "C"): blue highlight on both lines and a green
// caret after "C" on the second line.
TEST_F(LiroInteractionPixelTest, AFocusedFieldDrawsItsCaretAndATwoLineSelection) {
    liroTest::ResetTextSettings();
    liroTest::GridFont grid = liroTest::MakeGridFont(scene, shaders);
    GameObject* go = scene.Child(root, "Field");
    auto* lbl = go->AddComponent<UILabel>();
    lbl->set_pivot(UIWidget::Pivot::TopLeft);
    go->get_transform()->set_localPosition(Vector3{-30, 20, 0});
    lbl->set_bitmapFont(grid.font);
    lbl->set_overflowMethod(UILabel::Overflow::ResizeFreely);
    lbl->set_text(System::String::New("Name"));
    auto* in = go->AddComponent<UIInput>();
    in->label = lbl;
    in->caretColor = Color{0, 1, 0, 1};
    in->selectionColor = Color{0, 0, 1, 1};
    in->set_enabled(false);  // no frame update: the test places the selection itself
    in->set_value(System::String::New("AB\nCD"));
    in->OnSelect(true);
    in->set_selectionStart(1);
    in->set_selectionEnd(4);
    Draw();
    const std::vector<int> kBlue{0, 0, 255};
    EXPECT_GT(Count(0, 36, 64, 53, kBlue), 20) << "the first line's part";
    EXPECT_GT(Count(0, 20, 64, 36, kBlue), 20) << "the second line's part";
    EXPECT_GT(Count(0, 20, 64, 36, kGreen), 0) << "the caret on the second line";
    EXPECT_EQ(Count(0, 36, 64, 64, kGreen), 0);
    EXPECT_EQ(Count(0, 0, 64, 20, kBlue) + Count(0, 53, 64, 64, kBlue), 0);

    // Nothing selected: the caret alone.
    in->set_selectionStart(4);
    Draw();
    EXPECT_EQ(Count(0, 0, 64, 64, kBlue), 0);
    EXPECT_GT(Count(0, 20, 64, 36, kGreen), 0);
    UIInput::selection = nullptr;
    liroTest::ResetTextSettings();
}

// A white 40 x 8 button at (0, -22) (pixels 12..51 across, 6..13 up) with a list of two items opened
// above it: a red background from its top to unit 26 (pixels 14..57), items in 16-unit lines 4 apart, the
// second chosen, so the green highlight covers its line (units -14..2, pixels 18..33) and not the first's.
TEST_F(LiroInteractionPixelTest, APopupOpensAboveItsButtonWithTheHighlightUnderTheChosenItem) {
    liroTest::ResetTextSettings();
    liroTest::SampleAtlas sample;
    liroTest::BuildSampleAtlas(scene, shaders, sample);
    ASSERT_FALSE(HasFatalFailure());
    liroTest::GridFont grid = liroTest::MakeGridFont(scene, shaders);
    LiroTestQuad* button = Quad(root, 0, -22, 40, 8, Color{1, 1, 1, 1}, 1);
    auto* popup = button->get_gameObject()->AddComponent<UIPopupList>();
    popup->atlas = sample.atlas;
    popup->bitmapFont = grid.font;
    popup->backgroundSprite = System::String::New("white");
    popup->highlightSprite = System::String::New("white");
    popup->backgroundColor = Color{1, 0, 0, 1};
    popup->highlightColor = Color{0, 1, 0, 1};
    popup->textColor = Color{0, 0, 1, 1};
    popup->position = UIPopupList::Position::Above;
    popup->isAnimated = false;
    popup->AddItem(System::String::New("AB"));
    popup->AddItem(System::String::New("CD"));
    popup->set_value(System::String::New("CD"));
    popup->Show();
    ASSERT_TRUE(popup->get_isOpen());
    Draw();
    EXPECT_GE(Count(12, 18, 52, 34, kGreen), 300) << "the chosen item's line";
    EXPECT_EQ(Count(12, 38, 52, 58, kGreen), 0) << "the other item's line";
    EXPECT_GT(Count(12, 34, 52, 58, kRed), 40 * 4) << "the background above";
    EXPECT_EQ(Count(0, 0, 64, 14, kRed) + Count(0, 0, 64, 14, kGreen), 0) << "nothing below the button's top";
    EXPECT_EQ(Count(12, 6, 52, 14, kWhite), 40 * 8) << "the button";
    popup->Close();
    liroTest::ResetTextSettings();
}

#endif

}  // namespace liropixeltest
