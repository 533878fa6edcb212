// The system views painted over the game: the keyboard's edit view shows the text being typed, its composition and
// caret as they are, the field's placeholder, a secure field's bullets, and nothing once the keyboard is done; a
// web view shows its page's text inside its frame.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Classes/SystemViews.h"
#include "platform/ios/Application.h"
#include "platform/ios/OnScreenKeyboard.h"
#include "platform/ios/SystemFontFolders.h"
#include "platform/ios/TextInput.h"
#include "platform/ios/WebView.h"

namespace {

// SetUp links these two files under the names of the fonts the views ask for. A machine that lacks
// either one skips the fixture's tests.
const char* const kJapaneseFont = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
const char* const kLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The keyboard's view provider is a lambda without captures, so it reaches the fixture's root view
// through this variable. It is set only between SetUp and TearDown.
ios::View* s_Root = nullptr;

class SystemViewsTest : public ::testing::Test {
  protected:
    // The skip comes before fonts_ is given a value, and TearDown relies on that. Everything after
    // it changes state shared by the process, which TearDown puts back.
    void SetUp() override {
        if (!std::filesystem::exists(kJapaneseFont) || !std::filesystem::exists(kLatinFont))
            GTEST_SKIP() << "needs fonts-ipafont-gothic and fonts-dejavu-core";
        // The process id keeps test processes running side by side out of each other's folder.
        // Within one process the tests share the name, so TearDown must remove the folder:
        // create_symlink throws when the link is already there.
        fonts_ = std::filesystem::temp_directory_path() / ("morva-system-views-" + std::to_string(::getpid()));
        std::filesystem::create_directories(fonts_);
        std::filesystem::create_symlink(kJapaneseFont, fonts_ / "HiraginoKakuGothicW3.ttf");
        std::filesystem::create_symlink(kLatinFont, fonts_ / "Helvetica.ttf");
        savedFolders_ = ios::GetSystemFontFolders();
        ios::SetSystemFontFolders({fonts_.string()});
        ios::GetMainRunLoop().Reset();
        ios::ResetKeyboard();
        s_Root = &root_;
        ios::SetKeyboardMainViewProvider([] { return s_Root; });
        // The keyboard covers the lowest 216 of the 640 points, so its top edge is at 424. The
        // 48-point strip above it spans 376 to 424, the numbers the tests check against.
        ios::SetSystemKeyboardFrame(ios::MakeRect(0, 424, 960, 216));
        picture_.Reset(960, 640, 1);
    }
    void TearDown() override {
        // TearDown also runs after a skipped SetUp. An empty path means nothing was set up, so
        // there is nothing to restore, and savedFolders_ would be an empty list.
        if (fonts_.empty()) return;
        ios::ResetKeyboard();
        ios::SetKeyboardMainViewProvider(nullptr);
        ios::GetMainRunLoop().Reset();
        ios::SetSystemFontFolders(savedFolders_);
        std::filesystem::remove_all(fonts_);
        s_Root = nullptr;
    }

    // Opens the keyboard as the game does and leaves it on screen, ready to be typed into. The
    // work is queued for the main thread in two stages, so the queue is run twice; after one run
    // the keyboard would not have arrived yet.
    void Open(bool multiline, bool secure, const char* text, const char* placeholder) {
        MorvaKeyboardShow(0, true, multiline, secure, false, text, placeholder);
        ios::RunPendingMainThreadCalls();  // showUI, then the keyboard's arrival
        ios::RunPendingMainThreadCalls();
    }
    // Starts from a blank picture, so a pixel left by an earlier Paint cannot satisfy a check. The
    // result is false when there was no view with anything to show.
    bool Paint() {
        picture_.Reset(960, 640, 1);
        return shellviews::PaintSystemViews(root_, picture_);
    }
    // Finds a run by its whole text, not a part of it, and gives null when none was painted. The
    // pointer leads into the list of the last paint, so look the run up again after painting.
    const shellviews::PaintedText* Painted(const std::string& text) const {
        for (const shellviews::PaintedText& painted : shellviews::LastPaintedTexts())
            if (painted.text == text) return &painted;
        return nullptr;
    }
    // Pixels of a colour (each channel within 40) in the point rectangle.
    int Count(float x, float y, float w, float h, uint32_t rgb) const {
        // Both edges are cut down to whole pixels and the far one is left out: x 10.6 with w 4
        // covers columns 10 to 13.
        int n = 0;
        for (int py = int(y); py < int(y + h); ++py)
            for (int px = int(x); px < int(x + w); ++px) {
                const uint32_t p = picture_.Pixel(px, py);
                // The lowest byte is alpha. A blank pixel is 0, whose colour channels equal black,
                // so without this test the empty background would count as black ink.
                bool near = (p & 0xFF) > 200;
                for (int shift : {24, 16, 8})
                    near = near && std::abs(int((p >> shift) & 0xFF) - int((rgb >> shift) & 0xFF)) <= 40;
                n += near ? 1 : 0;
            }
        return n;
    }

    // Stays empty when SetUp skipped the test.
    std::filesystem::path fonts_;
    std::vector<std::string> savedFolders_;
    ios::View root_{ios::MakeRect(0, 0, 960, 640)};
    shellviews::Picture picture_;
};

TEST_F(SystemViewsTest, TheFieldStripShowsWhatIsTypedItsCompositionAndCaretAboveTheKeyboard) {
    ASSERT_TRUE(shellviews::SystemViewFontsAvailable());
    Open(false, false, "", "名前");
    ASSERT_TRUE(Paint());
    // The strip stands on the keyboard: 48 points over its top edge, the width of the screen.
    EXPECT_EQ(picture_.Pixel(5, 424 - 24), shellviews::kToolbarColor);
    EXPECT_EQ(picture_.Pixel(5, 424 + 5), 0u) << "nothing is painted over the keyboard's own area";
    // Five points above the strip's top edge the picture is still blank.
    EXPECT_EQ(picture_.Pixel(5, 376 - 5), 0u);
    ASSERT_NE(Painted("名前"), nullptr) << "an empty field shows its placeholder";
    ASSERT_NE(Painted("完了"), nullptr);
    ASSERT_NE(Painted("キャンセル"), nullptr);

    // One state of the field. An empty composing string means that the text is typed outright.
    struct Step {
        const char* committed;
        const char* composing;
        const char* seen;  // a text run painted
    };
    // The second step keeps "Hana" committed and composes after it. Since Painted matches whole
    // runs, finding "はな" shows that the composition is painted as a run of its own. The third step
    // commits the converted character, and the field is one run again.
    const Step steps[] = {{"Hana", "", "Hana"}, {"Hana", "はな", "はな"}, {"Hana花", "", "Hana花"}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.seen);
        if (*step.composing != 0)
            ios::KeyboardCompose(step.committed, step.composing);
        else
            ios::KeyboardType(step.committed);
        ASSERT_TRUE(Paint());
        EXPECT_EQ(Painted("名前"), nullptr) << "the placeholder goes once there is text";
        const shellviews::PaintedText* text = Painted(step.seen);
        ASSERT_NE(text, nullptr);
        EXPECT_GE(text->y, 376);
        EXPECT_LE(text->y + text->height, 424);
        EXPECT_GT(Count(text->x, text->y, text->width, text->height, 0x000000FF), 20) << "the text is black ink";
        // The caret follows the last character; the composition is underlined.
        EXPECT_GT(Count(text->x + text->width, text->y, 4, text->height, shellviews::kCaretColor), 10);
        // Looks at the four rows directly under the text. A composition must give more coloured
        // pixels there than the text is wide, which is more than one full row; committed text must
        // give none.
        const int underline = Count(text->x, text->y + text->height, text->width, 4, shellviews::kCompositionColor);
        if (*step.composing != 0)
            EXPECT_GT(underline, int(text->width));
        else
            EXPECT_EQ(underline, 0);
    }

    // Done: the strip goes with the keyboard.
    ios::KeyboardPressDone();
    // Paint has just blanked the picture, so the pixel below, inside the strip's old place, stays
    // 0 unless something is still drawn there.
    EXPECT_FALSE(Paint());
    EXPECT_EQ(picture_.Pixel(5, 400), 0u);
}

TEST(SystemViewsCaret, ItShowsTheFirstHalfOfEachSecondAfterTheFieldChanged) {
    struct Case {
        double since;
        bool shows;
    };
    // Only the part of the second counts: 1.7 is 0.7 into its second and hidden, 60.2 is 0.2 into
    // its own and shown. The half itself, 0.5, is already hidden. A time before the change, such
    // as -3, shows the caret.
    const Case cases[] = {{0, true},   {0.49, true}, {0.5, false}, {0.99, false},
                          {1.0, true}, {1.7, false}, {60.2, true}, {-3, true}};
    for (const Case& c : cases) EXPECT_EQ(shellviews::CaretShows(c.since), c.shows) << c.since;
}

// The caret blinks over the picture: the picture is painted once for what is typed, and the blink alone never paints
// it again; the caret stays steady while the person types and starts blinking once they stop.
TEST_F(SystemViewsTest, TheCaretBlinksWithoutThePictureBeingPaintedAgain) {
    ASSERT_TRUE(shellviews::SystemViewFontsAvailable());
    // The drawing is kept between frames and outlives a test. The first step expects a repaint, so
    // it must not find a picture left from before.
    shellviews::ReleaseSystemViewDrawing();
    Open(false, false, "", "");
    ios::KeyboardType("Hana");
    struct Step {
        double at;
        const char* typed;  // typed just before the frame; null: nothing
        bool repainted;
        bool caretShown;
    };
    // Typing at 1.8 and 2.2 restarts the blink. Counted from 0.0, the frame at 1.8 would fall in a
    // hidden half; counted from its own change it shows. After the last change at 2.2, 2.6 is 0.4
    // later and shown, 2.8 is 0.6 later and hidden, and 3.3 is 1.1 later and shown again.
    const Step steps[] = {
        {0.0, nullptr, true, true},  {0.3, nullptr, false, true},  {0.6, nullptr, false, false},
        {1.1, nullptr, false, true}, {1.7, nullptr, false, false}, {1.8, "Hanak", true, true},
        {2.2, "Hanako", true, true}, {2.6, nullptr, false, true},  {2.8, nullptr, false, false},
        {3.3, nullptr, false, true},
    };
    int repaints = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.at);
        if (step.typed != nullptr) ios::KeyboardType(step.typed);
        const shellviews::SystemViewsFrame frame = shellviews::PrepareSystemViews(root_, 960, 640, 1, step.at);
        ASSERT_TRUE(frame.any);
        EXPECT_EQ(frame.repainted, step.repainted);
        EXPECT_EQ(frame.caretShown, step.caretShown);
        repaints += frame.repainted;
        // The caret's place is given in the hidden half too, so the position checks below hold for
        // every step.
        ASSERT_TRUE(frame.caret.present);
        // The caret stands after the text, inside the strip, and is not in the picture itself.
        const std::string shown = step.at < 1.8 ? "Hana" : step.at < 2.2 ? "Hanak" : "Hanako";
        const shellviews::PaintedText* text = Painted(shown);
        ASSERT_NE(text, nullptr);
        EXPECT_NEAR(frame.caret.x, text->x + text->width, 1.5f);
        EXPECT_GE(frame.caret.y, 376);
        EXPECT_LE(frame.caret.y + frame.caret.height, 424);
        // Count reads picture_, so the prepared picture is put there. No caret colour may be found
        // at the caret's place even while it shows, since a caret in the picture would need a
        // repaint to blink.
        picture_ = shellviews::PreparedPicture();
        EXPECT_EQ(Count(frame.caret.x, frame.caret.y, frame.caret.width, frame.caret.height, shellviews::kCaretColor),
                  0);
    }
    // The first frame and the two with new text, at 1.8 and 2.2.
    EXPECT_EQ(repaints, 3);
    ios::KeyboardPressDone();
    const shellviews::SystemViewsFrame gone = shellviews::PrepareSystemViews(root_, 960, 640, 1, 4.0);
    EXPECT_FALSE(gone.any);
    EXPECT_FALSE(gone.caretShown);
    shellviews::ReleaseSystemViewDrawing();
}

TEST_F(SystemViewsTest, ALongTextScrollsToItsCaretASecureOneShowsBulletsAndAMultiLineOneItsView) {
    ASSERT_TRUE(shellviews::SystemViewFontsAvailable());
    Open(false, false, "", "");
    std::string longText;
    // Twelve times seven characters, 84 in all, which do not fit the field's 806 points.
    for (int i = 0; i < 12; ++i) longText += "とても長い名前";
    ios::KeyboardType(longText);
    ASSERT_TRUE(Paint());
    const shellviews::PaintedText* text = Painted(longText);
    ASSERT_NE(text, nullptr);
    const float fieldRight = 8 + (960 - 154);
    // The run's box covers the whole text, also what is scrolled away, so its x goes below 0
    // although the field starts at 8.
    EXPECT_LT(text->x, 0) << "the start is scrolled out of the field";
    EXPECT_LE(text->x + text->width, fieldRight) << "the end and the caret stay in it";
    EXPECT_GT(Count(text->x + text->width, text->y, 4, text->height, shellviews::kCaretColor), 10);
    // Starts two points past the field's right edge at 814, so a glyph edge or the caret on the
    // border does not count.
    EXPECT_EQ(Count(fieldRight + 2, 376, 10, 48, 0x000000FF), 0) << "nothing runs past the field";
    // Closes this keyboard before the next Open, which starts with another kind of field.
    ios::KeyboardPressCancel();

    Open(false, true, "", "");
    ios::KeyboardType("secret");
    ASSERT_TRUE(Paint());
    EXPECT_EQ(Painted("secret"), nullptr);
    // Six letters give six bullets in one run, and the typed text is in no run at all.
    EXPECT_NE(Painted("●●●●●●"), nullptr);
    ios::KeyboardPressDone();

    // Here the text is handed over at opening instead of being typed, and it must show without a
    // key press.
    Open(true, false, "line one", "");
    ASSERT_TRUE(Paint());
    const shellviews::PaintedText* line = Painted("line one");
    ASSERT_NE(line, nullptr);
    EXPECT_GE(line->y, 424 - 100);  // the 100-point text view over the keyboard
    EXPECT_LE(line->y + line->height, 424);
}

TEST_F(SystemViewsTest, AWebViewShowsItsPagesTextInsideItsFrame) {
    ASSERT_TRUE(shellviews::SystemViewFontsAvailable());
    // In this mode the page arrives when the test calls FinishLoad, so the loading state can be
    // looked at. The mode is shared by the process and is set back to Fetch at the end.
    ios::SetWebViewLoading(ios::WebViewLoading::Driven);
    ios::WebView web(ios::MakeRect(100, 50, 400, 300));
    // The root view belongs to the fixture and outlives web, which is local to this test, so web
    // is taken out again before the test ends.
    root_.AddSubview(&web);
    EXPECT_FALSE(Paint()) << "a page still loading shows nothing of its own";

    ios::URLRequest request;
    request.url = "https://127.0.0.1/page/terms";
    web.LoadRequest(request);
    std::string paragraph;
    for (int i = 0; i < 6; ++i) paragraph += "この規約は、本サービスの利用条件を定めるものです。";
    web.FinishLoad(
        "<html><head><title>利用規約</title><script>document.write('x')</script></head>"
        "<body bgcolor=\"#f4f1ea\" text=\"#203040\"><h1>利用規約</h1><p>" +
        paragraph + "</p><p><a href=\"#\">閉じる</a></p></body></html>");
    ASSERT_TRUE(Paint());
    // Two points inside the view's corner at (100, 50): the page's bgcolor with full alpha.
    EXPECT_EQ(picture_.Pixel(102, 52), 0xF4F1EAFFu) << "the page's background fills the view";
    EXPECT_EQ(picture_.Pixel(98, 52), 0u) << "and nothing outside it";
    ASSERT_NE(Painted("利用規約"), nullptr);
    ASSERT_NE(Painted("閉じる"), nullptr);
    EXPECT_EQ(Painted("x"), nullptr) << "scripts never show";
    int lines = 0;
    for (const shellviews::PaintedText& text : shellviews::LastPaintedTexts()) {
        EXPECT_GE(text.x, 100);
        EXPECT_LE(text.x + text.width, 500 + 0.5f) << text.text;
        EXPECT_LE(text.y, 350);
        // A line holding both pieces counts once, so the sum is a number of lines and not of
        // matches.
        lines += text.text.find("規約は") != std::string::npos || text.text.find("です") != std::string::npos;
    }
    EXPECT_GE(lines, 3) << "the paragraph is wrapped to the view's width";
    const shellviews::PaintedText* heading = Painted("利用規約");
    EXPECT_GT(Count(heading->x, heading->y, heading->width, heading->height, 0x203040FF), 30);

    // A page longer than the view: the scroll view learns its height, and the wheel over it scrolls it, a notch at a
    // time, from its top to where its bottom meets the view's.
    std::string articles;
    for (int i = 1; i <= 12; ++i) articles += "<h2>第" + std::to_string(i) + "条</h2><p>" + paragraph + "</p>";
    // The same view loads a second page, which replaces the first one's text.
    web.LoadRequest(request);
    web.FinishLoad("<body><h1>利用規約</h1>" + articles + "<p>最後の行</p></body>");
    ASSERT_TRUE(Paint());
    const float height = web.GetScrollView()->ContentSize().height;
    EXPECT_GT(height, 1500);
    EXPECT_NE(Painted("利用規約"), nullptr);
    // Lines outside the visible part are not painted and so are not in the list. Painted therefore
    // tells what is in view, here and after each scroll below.
    EXPECT_EQ(Painted("最後の行"), nullptr) << "the page's end lies below the view";
    EXPECT_FALSE(ios::WebViewTakesWheelAt(root_, ios::Point{50, 100}, -1)) << "beside the view";
    // Negative notches move down the page: -2 raises the offset by two notches' worth of points.
    ASSERT_TRUE(ios::WebViewTakesWheelAt(root_, ios::Point{300, 200}, -2));
    EXPECT_FLOAT_EQ(web.GetScrollView()->ContentOffset().y, 2 * ios::kWebViewWheelNotchPoints);
    ASSERT_TRUE(Paint());
    EXPECT_EQ(Painted("利用規約"), nullptr) << "the heading scrolled out at the top";
    EXPECT_EQ(picture_.Pixel(300, 40), 0u) << "nothing is painted above the view";
    // Far more notches than the page has. The offset stops where the last 300 points fill the
    // view: a page 1800 high would stop at 1500.
    ASSERT_TRUE(ios::WebViewTakesWheelAt(root_, ios::Point{300, 200}, -1000));
    EXPECT_FLOAT_EQ(web.GetScrollView()->ContentOffset().y, height - 300);
    ASSERT_TRUE(Paint());
    EXPECT_NE(Painted("最後の行"), nullptr) << "the page's end in view";
    // The same at the other end: the offset stops at 0 and does not go negative.
    ASSERT_TRUE(ios::WebViewTakesWheelAt(root_, ios::Point{300, 200}, 1000));
    EXPECT_FLOAT_EQ(web.GetScrollView()->ContentOffset().y, 0);
    web.RemoveFromSuperview();
    ios::SetWebViewLoading(ios::WebViewLoading::Fetch);
}

// A page's links show as links (the page's link colour, underlined) and the view learns where each lies, so a tap
// on the text a person sees finds its link, whether the link starts its line, follows other text or wraps.
TEST_F(SystemViewsTest, APagesLinksAreLaidOutWhereTheirTextIsPainted) {
    ASSERT_TRUE(shellviews::SystemViewFontsAvailable());
    ios::SetWebViewLoading(ios::WebViewLoading::Driven);
    ios::WebView web(ios::MakeRect(100, 50, 400, 300));
    root_.AddSubview(&web);
    ios::URLRequest request;
    request.url = "https://127.0.0.1/page/terms";
    web.LoadRequest(request);
    std::string words;
    // Eight words, put into the link twice below. The sixteen words are too wide for the 400-point
    // view, so the link must wrap.
    for (int i = 0; i < 8; ++i) words += "word" + std::to_string(i) + " ";
    web.FinishLoad(
        "<body link=\"#c02020\"><h1>利用規約</h1><p>まずは<a href=\"help/1\">ヘルプ</a>をどうぞ</p>"
        "<p><a href=\"#\" onclick=\"window.morva.send('command=close');return false;\">閉じる</a></p>"
        "<p><a href=\"long\">" +
        words + words + "</a></p></body>");
    ASSERT_TRUE(Paint());
    const std::vector<ios::WebView::LinkArea>& areas = web.LinkAreas();
    // The areas follow the order of the page: 0 is the help link, 1 the closing link, and 2
    // onwards the lines of the long one. The check also guards the indexing up to areas[3] below.
    ASSERT_GE(areas.size(), 4u) << "the long link wraps over two lines or more";
    struct Case {
        const char* text;  // the run painted
        size_t area;
        const char* href;
    };
    const Case cases[] = {{"ヘルプ", 0, "help/1"}, {"閉じる", 1, "#"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const shellviews::PaintedText* text = Painted(c.text);
        ASSERT_NE(text, nullptr) << "a link is a run of its own";
        // Areas are measured from the page's corner and painted texts from the root view's. With
        // the view at (100, 50) and nothing scrolled, adding 100 and 50 turns one into the other,
        // and LinkAt's point is made by taking them off.
        const ios::WebView::LinkArea& area = areas[c.area];
        EXPECT_EQ(area.href, c.href);
        EXPECT_NEAR(area.x + 100, text->x, 0.5f);
        EXPECT_NEAR(area.width, text->width, 0.5f);
        EXPECT_LE(area.y + 50, text->y);
        EXPECT_GE(area.y + 50 + area.height, text->y + text->height);
        EXPECT_GT(Count(text->x, text->y, text->width, text->height, 0xC02020FF), 10) << "in the page's link colour";
        // The three rows under the text hold the underline; it must colour more than half as many
        // pixels as the text is wide.
        EXPECT_GT(Count(text->x, text->y + text->height, text->width, 3, 0xC02020FF), int(text->width) / 2)
            << "underlined";
        // The middle of the text a person sees finds the link.
        const ios::WebView::LinkArea* found =
            web.LinkAt(ios::Point{text->x + text->width / 2 - 100, text->y + text->height / 2 - 50});
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->href, c.href);
    }
    EXPECT_EQ(areas[1].onclick, "window.morva.send('command=close');return false;");
    const shellviews::PaintedText* before = Painted("まずは");
    ASSERT_NE(before, nullptr) << "the text before a link is a plain run";
    // This text shares its line with the help link, so an area reaching over the whole line would
    // wrongly be found here.
    EXPECT_EQ(web.LinkAt(ios::Point{before->x + 2 - 100, before->y + before->height / 2 - 50}), nullptr);
    EXPECT_EQ(Count(before->x, before->y, before->width, before->height, 0xC02020FF), 0);
    // A wrapped link gives one area per line, each with the same href.
    EXPECT_EQ(areas[2].href, "long");
    EXPECT_EQ(areas[3].href, "long");
    EXPECT_GT(areas[3].y, areas[2].y) << "a wrapped link lies on each of its lines";

    // Scrolled, a point of the view finds the link now shown there.
    const ios::WebView::LinkArea close = areas[1];
    // Scrolling by the link's own y brings its top to the top of the view. The view's point at
    // height 1 is then page height close.y + 1, just inside the link, and is found only if LinkAt
    // adds the scroll offset.
    web.GetScrollView()->SetContentOffset(ios::Point{0, close.y});
    const ios::WebView::LinkArea* scrolled = web.LinkAt(ios::Point{close.x + 1, 1});
    ASSERT_NE(scrolled, nullptr);
    EXPECT_EQ(scrolled->href, "#");
    web.RemoveFromSuperview();
    ios::SetWebViewLoading(ios::WebViewLoading::Fetch);
}

}  // namespace
