// The talk and system windows over labels of a test bitmap font (10 units a character at size 32): revealing,
// stops at window and page ends, taps, the tap sound, the frame's clamp, the slide down, the arrow and the ring.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/common/SoundManager.h"
#include "game/masterdata/records/MCharacterVisual.h"
#include "game/menus/character-theater/tests/TheaterTestWorld.h"
#include "game/menus/character-theater/text/TheaterText.h"
#include "game/menus/character-theater/views/FadableView.h"
#include "game/menus/character-theater/views/WindowView.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/tween/TweenEasing.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/core/widgets/UIWidget.h"

namespace theatertest {
namespace {

using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using namespace Vantor::Menus::CharacterTheater;
using Vantor::Common::SeEvent;
using Vantor::Common::SoundManager;

// The single sound the windows are expected to post; the tests compare whole event lists with it,
// so a second sound would fail them too.
std::string StoryTap() { return U(SoundManager::GetSeEventName(SeEvent::StoryTap)); }

// No speakers: the name plate stays hidden.
WindowView::NarratorList* Nobody() { return managed::New<WindowView::NarratorList>(); }

// Builds a talk window by hand: frame, name plate, text, arrow and ring, joined through the view's
// fields. The tests drive it with Next for one revealed character and OnTapped for the player,
// mostly without frames.
class WindowTest : public TheaterTest {
  protected:
    void SetUp() override {
        TheaterTest::SetUp();
        MakeScreen();
        UIWidget* window = MakeWidget("TalkWindow", 1000, 200);
        GameObject* go = window->get_gameObject();
        go->AddComponent<FadableView>();
        background_ = Make("Frame", go)->AddComponent<UISprite>();
        // The name label sits inside the plate, and the plate is what the window hides. The tests
        // therefore read its visibility from name_->get_parent().
        UIWidget* plate = MakeWidget("NamePlate", 200, 40, go);
        name_ = MakeLabel("Name", 200, 40, plate->get_gameObject());
        // At 10 units a character this holds 40 characters a line, and its height gives three
        // lines at size 32. The stops expected in the tests follow from both numbers.
        text_ = MakeLabel("Text", 400, 120, go);
        arrow_ = Make("Arrow", go)->AddComponent<UISprite>();
        auto* arrow = arrow_->get_gameObject()->AddComponent<NextPageButtonView>();
        GameObject* ring = Make("Ring", go);
        auto* end = ring->AddComponent<EndPageButtonView>();
        end->outer = Make("Outer", ring)->AddComponent<UISprite>();
        end->inner = Make("Inner", ring)->AddComponent<UISprite>();
        view_ = go->AddComponent<WindowView>();
        view_->background = background_.Get();
        view_->nameLabel = name_.Get();
        view_->displayLabel = text_.Get();
        view_->nextPage = arrow;
        view_->endPage = end;
        // One frame lets the new views start up. Events posted during the setup are then thrown
        // away, so a test counts its own sounds alone.
        Frame(0.02);
        TakePostedEvents();
    }
    std::string Shown() { return U(text_->get_text()); }
    bool ArrowShown() { return arrow_->get_alpha() == 1.0f; }
    // Read from the inner part, because the outer one fades out in each cycle while the ring is on
    // show.
    bool RingShown() { return view_->endPage->inner->get_alpha() == 1.0f; }
    // Next until the window waits (at most `limit` calls); the calls made.
    int RevealToStop(int limit = 1000) {
        int calls = 0;
        while (!view_->get_IsWaitingTap() && calls < limit) {
            view_->Next();
            ++calls;
        }
        return calls;
    }

    managed::Ref<UISprite> background_;
    managed::Ref<UILabel> name_;
    managed::Ref<UILabel> text_;
    managed::Ref<UISprite> arrow_;
    managed::Ref<WindowView> view_;
};

// A visual named by its own text (no dictionary holds it).
Vantor::Model::Orvels::MCharacterVisual* Visual(int32_t id, const char* name) {
    return managed::New<Vantor::Model::Orvels::MCharacterVisual>(id, S(name), S("0"), S("M1"), 0, 0, 0, 0, 0, 0, 0, 0,
                                                                 0);
}

WindowView::NarratorList* Narrators(std::vector<Vantor::Model::Orvels::MCharacterVisual*> visuals) {
    auto* list = Nobody();
    for (auto* visual : visuals) list->Add(visual);
    return list;
}

// Keeps the order of the list, since one of the tests checks that a comparison has sorted it.
std::vector<int32_t> NarratorIds(WindowView::NarratorList* list) {
    std::vector<int32_t> ids;
    for (auto* visual : *list) ids.push_back(visual->get_Id());
    return ids;
}

TEST_F(WindowTest, SpeakersNameThePlateAndStayUntilTheNextSpeakers) {
    EXPECT_EQ(view_->get_CurrentNarrators()->Count(), 0);
    view_->SetText(Narrators({Visual(7, "Ren"), Visual(3, "Mio")}), S("hi"), TextSize::Default);
    // The names are joined by & in the order given, not by Id: 7 stands before 3.
    EXPECT_EQ(U(name_->get_text()), "Ren&Mio");
    EXPECT_FLOAT_EQ(name_->get_parent()->get_alpha(), 1.0f);

    // No speakers: the plate hides, the speakers stay.
    view_->SetText(Nobody(), S("..."), TextSize::Default);
    EXPECT_EQ(U(name_->get_text()), "");
    EXPECT_FLOAT_EQ(name_->get_parent()->get_alpha(), 0.0f);
    // The current speakers outlive a text without any, so a later IsSameNarrator still compares
    // with the last ones who spoke.
    EXPECT_EQ(NarratorIds(view_->get_CurrentNarrators()), (std::vector<int32_t>{7, 3}));

    // By Id, whatever the object.
    EXPECT_TRUE(view_->IsCurrentNarrator(Visual(3, "another")));
    EXPECT_FALSE(view_->IsCurrentNarrator(Visual(4, "Mio")));
    auto* same = Narrators({Visual(3, "x"), Visual(7, "y")});
    // The order does not matter: 3, 7 matches the stored 7, 3, because the lists are sorted by Id
    // for the comparison. Code that needs the speaking order must read it before this call.
    EXPECT_TRUE(view_->IsSameNarrator(same));
    EXPECT_EQ(NarratorIds(view_->get_CurrentNarrators()), (std::vector<int32_t>{3, 7}));  // sorted in place
    // One speaker fewer must fail although Id 3 is among the current ones; in the next check the
    // count agrees and a single Id differs.
    EXPECT_FALSE(view_->IsSameNarrator(Narrators({Visual(3, "x")})));
    EXPECT_FALSE(view_->IsSameNarrator(Narrators({Visual(3, "x"), Visual(8, "y")})));
    // An empty list means that nobody speaks, but null is an error and throws.
    EXPECT_NE(managed::CatchManaged([&] { view_->SetText(nullptr, S("x"), TextSize::Default); }), nullptr);
}

TEST_F(WindowTest, OneLineRevealedByCharacterThenTheRingAndOneTapSound) {
    view_->SetText(Nobody(), S("abcd"), TextSize::Default);
    EXPECT_EQ(Shown(), "");
    EXPECT_FLOAT_EQ(name_->get_parent()->get_alpha(), 0.0f);  // no narrator: no name plate
    for (const char* expected : {"a", "ab", "abc"}) {
        view_->Next();
        EXPECT_EQ(Shown(), expected);
        EXPECT_FALSE(view_->get_IsWaitingTap());
    }
    // The fourth call shows the last character and stops the window in the same step; no further
    // Next is needed to reach the waiting state.
    view_->Next();
    EXPECT_EQ(Shown(), "abcd");
    EXPECT_TRUE(view_->get_IsWaitingTap());
    EXPECT_TRUE(view_->get_HasShownAll());
    EXPECT_TRUE(RingShown());
    EXPECT_FALSE(ArrowShown());
    view_->Next();  // waiting: nothing
    EXPECT_EQ(Shown(), "abcd");

    // The tap on the finished text sets Done and posts the sound. The text stays in place, and a
    // further tap is silent.
    view_->OnTapped();
    EXPECT_TRUE(view_->get_Done());
    EXPECT_FALSE(RingShown());
    EXPECT_EQ(Shown(), "abcd");
    EXPECT_EQ(TakePostedEvents(), (std::vector<std::string>{StoryTap()}));
    view_->OnTapped();
    EXPECT_TRUE(TakePostedEvents().empty());
}

TEST_F(WindowTest, AFullWindowStopsAtTheArrowAndATapStartsItEmpty) {
    view_->SetText(Nobody(), S("1\n2\n3\n4"), TextSize::Default);
    // A line feed takes a step like any other character: 1, feed, 2, feed, 3, feed are six calls.
    // The feed that ends the third line fills the window.
    EXPECT_EQ(RevealToStop(), 6);
    EXPECT_EQ(Shown(), "1\n2\n3\n");
    EXPECT_TRUE(ArrowShown());
    EXPECT_FALSE(RingShown());
    EXPECT_FALSE(view_->get_HasShownAll());
    // This tap only empties the window. The fourth line is typed by the calls to Next that follow.
    view_->OnTapped();
    EXPECT_EQ(Shown(), "");
    EXPECT_FALSE(ArrowShown());
    EXPECT_TRUE(TakePostedEvents().empty());  // turning a window makes no sound
    EXPECT_EQ(RevealToStop(), 1);
    EXPECT_EQ(Shown(), "4");
    EXPECT_TRUE(RingShown());
    EXPECT_TRUE(view_->get_HasShownAll());
}

TEST_F(WindowTest, BigTextStopsAfterEveryLineButThePagesLast) {
    view_->SetText(Nobody(), S("1\n2\n3"), TextSize::Big);
    EXPECT_EQ(text_->get_fontSize(), 60);
    EXPECT_EQ(text_->get_pivot(), UIWidgetPivot::Left);
    // One line a window, so the feed after 1 and the one after 2 each bring a stop with the arrow.
    // The third line ends the page and the text, and brings the ring.
    EXPECT_EQ(view_->get_MaxLine(), 1);
    for (const char* line : {"1\n", "2\n"}) {
        RevealToStop();
        EXPECT_EQ(Shown(), line);
        EXPECT_TRUE(ArrowShown());
        view_->OnTapped();
    }
    RevealToStop();
    EXPECT_EQ(Shown(), "3");
    EXPECT_TRUE(RingShown());
    // The size and the pivot are set anew with each text, so nothing of the big style carries
    // over.
    view_->SetText(Nobody(), S("x"), TextSize::Default);
    EXPECT_EQ(text_->get_fontSize(), 32);
    EXPECT_EQ(text_->get_pivot(), UIWidgetPivot::TopLeft);
}

TEST_F(WindowTest, ATapDuringRevealingCompletesUpToTheNextStopOnly) {
    view_->SetText(Nobody(), S("ab\ncd\nef\ngh[p]ij"), TextSize::Default);
    // One character is out and the window is not waiting, so the next tap falls in the middle of
    // the reveal.
    view_->Next();
    view_->OnTapped();
    EXPECT_EQ(Shown(), "ab\ncd\nef\n");
    EXPECT_TRUE(view_->get_IsWaitingTap());
    EXPECT_TRUE(ArrowShown());
    view_->OnTapped();  // turns the window
    view_->OnTapped();  // completes the page's last line, not the next page
    EXPECT_EQ(Shown(), "gh");
    EXPECT_TRUE(RingShown());
    // The ring marks the end of a page, not of the text: ij on the second page is still to come,
    // and HasShownAll tells the two apart.
    EXPECT_FALSE(view_->get_HasShownAll());
    view_->OnTapped();  // the next page starts in an empty window
    EXPECT_EQ(Shown(), "");
    EXPECT_FALSE(view_->get_Done());
    // Five taps so far, and none of them ended the text, so none made a sound.
    EXPECT_TRUE(TakePostedEvents().empty());
    view_->OnTapped();
    EXPECT_EQ(Shown(), "ij");
    view_->OnTapped();
    EXPECT_TRUE(view_->get_Done());
    EXPECT_EQ(TakePostedEvents(), (std::vector<std::string>{StoryTap()}));
}

TEST_F(WindowTest, ColouredCharactersAreShownInTheLabelsColourCode) {
    // The colour's name becomes its code in the shown text, and the closing mark stays as it is.
    view_->SetText(Nobody(), S("[red]A[-]b"), TextSize::Default);
    view_->OnTapped();
    EXPECT_EQ(Shown(), "[FF0000]A[-]b");
}

TEST_F(WindowTest, LongLinesAreWrappedForTheLabelsWidth) {
    // 40 characters fit a line of the 400-unit label; the wrap breaks at the space.
    const std::string first(30, 'a'), second(20, 'b');
    view_->SetText(Nobody(), S((first + " " + second).c_str()), TextSize::Default);
    view_->OnTapped();
    EXPECT_EQ(Shown(), first + "\n" + second);
}

// Each step shows the text so far followed by the typed character's own text, a coloured one in its colour markup
// (the shown string is made anew from the two at each step).
TEST_F(WindowTest, EachStepShowsTheTextSoFarThenTheTypedCharactersMarkup) {
    // Markup takes no step of its own: the seven plain or coloured signs around the letters add
    // none, and H, i, the space and t need four calls.
    view_->SetText(Nobody(), S("[red]Hi[-] t"), TextSize::Default);
    for (const char* expected :
         {"[FF0000]H[-]", "[FF0000]H[-][FF0000]i[-]", "[FF0000]H[-][FF0000]i[-] ", "[FF0000]H[-][FF0000]i[-] t"}) {
        view_->Next();
        EXPECT_EQ(Shown(), expected);
    }
    EXPECT_TRUE(view_->get_IsWaitingTap());
}

TEST_F(WindowTest, EachRevealStepReadsAsTheTypedTextWrappedAnew) {
    // The window lays each stretch up to its next stop out once and types within it; a twin label given the
    // same typed text every step, and processing it in full as before, must show the same lines and sizes.
    UILabel* twin = MakeLabel("Twin", 400, 120, view_->get_gameObject());
    const struct {
        const char* text;
        TextSize size;
    } cases[] = {
        {"ab cd\nef", TextSize::Default},
        {"[red]Al[-]ice and [blue]Bob[-] talk\nfor a while", TextSize::Default},
        // Lines the page's wrap cut at spaces and inside a long word, over two windows.
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbbbb ccccccccccccccccccccccccccccccccccccccccccccc dd e\nf",
         TextSize::Default},
        {"one\ntwo[p]three", TextSize::Big},
    };
    for (const auto& c : cases) {
        view_->SetText(Nobody(), S(c.text), c.size);
        twin->set_fontSize(text_->get_fontSize());
        twin->set_pivot(text_->get_pivot());
        // Counts the steps in which the label took the text as already laid out. With none, the
        // test would compare two full layouts and prove nothing about the shortcut.
        int shortcuts = 0;
        for (int step = 0; step < 1000 && !view_->get_Done(); ++step) {
            if (view_->get_IsWaitingTap()) {
                view_->OnTapped();
            } else {
                view_->Next();
            }
            // The twin gets the bare text and lays it out by itself, which makes it the measure
            // for the window's label.
            twin->set_text(text_->get_text());
            System::String* shown = text_->get_processedText();
            // Compares the objects, not their characters: the same string object means the label
            // did not make a processed copy. Empty text is left out, as it says nothing about the
            // layout.
            if (shown == text_->get_text() && shown->Length() > 0) ++shortcuts;
            EXPECT_EQ(U(shown), U(twin->get_processedText())) << c.text << " step " << step;
            EXPECT_EQ(text_->get_printedSize().x, twin->get_printedSize().x) << c.text << " step " << step;
            EXPECT_EQ(text_->get_printedSize().y, twin->get_printedSize().y) << c.text << " step " << step;
            EXPECT_EQ(text_->get_height(), twin->get_height()) << c.text << " step " << step;
        }
        EXPECT_TRUE(view_->get_Done()) << c.text;
        EXPECT_GT(shortcuts, 0) << c.text;
    }
}

// The text's pages on the old road: the parse's list of every entry made at once, a page per page break, each
// page cut against the label's wrap of its characters.
TheaterTextPages* PagesMadeAtOnce(UILabel* label, const char* text) {
    std::u16string withFeed(S(text)->View());
    // Closes the last line with a feed unless it has one already. An empty text becomes a single
    // feed, so there is an entry to parse.
    if (withFeed.empty() || withFeed.back() != u'\n') withFeed.push_back(u'\n');
    TheaterTextList* entries = TextParser::Parse(System::String::NewUtf16(withFeed));
    auto* pages = managed::New<TheaterTextPages>();
    auto* page = managed::New<TheaterTextList>();
    const auto cut = [&] {
        std::u16string plain;
        // The characters go in without their colour marks, so wrapping measures the visible text.
        // The entries keep their colour and are cut into lines by the wrapped result.
        for (int32_t k = 0; k < page->get_Count(); ++k) plain.push_back(page->get_Item(k)->get_Character());
        System::String* wrapped = nullptr;
        // Uses the label's present font size, so the text must have been set on the window before
        // the pages are made.
        label->Wrap(System::String::NewUtf16(plain), wrapped);
        pages->Add(TextProcessor::CutPage(page, wrapped));
        page = managed::New<TheaterTextList>();
    };
    for (int32_t i = 0; i < entries->get_Count(); ++i) {
        // An entry that cannot be printed stands for the page break. It ends the current page and
        // is not itself put on one.
        if (entries->get_Item(i)->get_IsPrintable()) {
            page->Add(entries->get_Item(i));
        } else {
            cut();
        }
    }
    // No break follows the last page, so it is cut here; without this the text after the last
    // break would be lost.
    cut();
    return pages;
}

TEST_F(WindowTest, EachFrameOfTheRevealShowsWhatTheTextMadeAtOnceShows) {
    // The window types lines whose entries are made as it reaches them; revealing the same text from its pages
    // made at once, by the window's own steps (one character a Next, a stop at the window's last line or the page's
    // end, a tap clearing the window unless the text is done), must show the same text at every step.
    const struct {
        const char* text;
        TextSize size;
    } cases[] = {
        {"abcd", TextSize::Default},
        {"[red]Al[-]ice and [blue]Bob[-] talk\nfor a [green]long[-] while, on and on, past the window's width",
         TextSize::Default},
        {"one\ntwo\nthree\nfour\nfive[p]six [red]seven[-]\n\n", TextSize::Default},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbbbb cccccccccccccccccccccccccccccccc dd e\nf[p][p]g",
         TextSize::Big},
        {"[red]a[p]b[-] [x y] [-] [", TextSize::Default},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        view_->SetText(Nobody(), S(c.text), c.size);
        const int32_t maxLine = view_->get_MaxLine();
        // Comes after SetText, which has just given the label the size of this case. Wrapping at
        // the size of the case before would cut the lines elsewhere.
        TheaterTextPages* made = PagesMadeAtOnce(text_.Get(), c.text);
        auto* pages = managed::New<TheaterTextPages>();  // the pages with lines, where the collector sees them
        // Drops pages without lines, as they make no stop in the window. In the case with two
        // breaks in a row the text goes on directly with g.
        for (int32_t p = 0; p < made->get_Count(); ++p)
            if (made->get_Item(p)->get_Count() > 0) pages->Add(made->get_Item(p));
        int32_t page = 0;
        int32_t shownLine = 0;
        bool waiting = false, done = false;
        std::u16string expected;
        int step = 0;
        for (; step < 2000 && !view_->get_Done(); ++step) {
            if (view_->get_IsWaitingTap()) {
                view_->OnTapped();
                waiting = false;
                // The page index has moved on at the stop itself, so here it already tells whether
                // the tap ends the text or opens another page.
                done = page == pages->get_Count();
                shownLine = 0;
                // The finished text stays in view; any other tap leaves an empty window for the
                // next lines.
                if (!done) expected.clear();
            } else {
                view_->Next();
                TheaterTextPage* lines = pages->get_Item(page);
                TheaterTextLine* line = lines->Peek();
                // An empty line still costs one Next but adds no text, hence the check before
                // taking an entry.
                if (line->get_Count() > 0) expected += line->Dequeue()->ToString()->View();
                if (line->get_Count() == 0) {
                    ++shownLine;
                    // A line goes as soon as its last entry is out, so the stop below is decided
                    // in the same step as that character.
                    lines->Dequeue();
                }
                // With three lines a window, a page of five lines stops after the third and again
                // after the fifth. The page index moves on at the second stop alone, when the page
                // has no lines left.
                if (shownLine == maxLine || lines->get_Count() == 0) {
                    if (lines->get_Count() == 0) ++page;
                    waiting = true;
                }
            }
            // Stops the test at the first difference. After one, the expected state and the window
            // would run apart and the later steps would tell nothing.
            ASSERT_EQ(Shown(), U(System::String::NewUtf16(expected))) << "step " << step;
            ASSERT_EQ(view_->get_IsWaitingTap(), waiting) << "step " << step;
            ASSERT_EQ(view_->get_Done(), done) << "step " << step;
        }
        EXPECT_TRUE(view_->get_Done());
        // All pages have been used up, so the window did not end early with text left over.
        EXPECT_EQ(page, pages->get_Count());
    }
}

TEST_F(WindowTest, EmptyPagesAndLinesNeverStallTheWindow) {
    // A page without lines makes no stop, but a text with nothing in it still makes one. With four
    // feeds between A and B, three lines fill the first window, A and two empty ones, and the
    // second holds an empty line and B.
    const struct {
        const char* text;
        std::vector<std::string> stops;  // what each stop shows, in order
    } cases[] = {
        {"", {""}}, {"[p]A", {"A"}}, {"A[p][p]B", {"A", "B"}}, {"A\n\n", {"A\n"}}, {"A\n\n\n\nB", {"A\n\n\n", "\nB"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        view_->SetText(Nobody(), S(c.text), TextSize::Default);
        std::vector<std::string> stops;
        // Ten rounds are more than any case needs, so a window that stalls fails the Done check
        // and does not hang the test.
        for (int i = 0; i < 10 && !view_->get_Done(); ++i) {
            RevealToStop();
            stops.push_back(Shown());
            view_->OnTapped();
        }
        EXPECT_EQ(stops, c.stops);
        EXPECT_TRUE(view_->get_Done());
    }
}

TEST_F(WindowTest, ATextThatDoesNotParseIsLoggedAndShownAsItStands) {
    // Throws away what was logged before, so the single entry counted below belongs to this text.
    TakeEngineLog();
    view_->SetText(Nobody(), S("[Red]x[-]\ny"), TextSize::Default);
    const std::vector<std::string> log = TakeEngineLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("[Red]x[-]"), std::string::npos);
    // The text that did not parse still runs through the usual reveal: one tap completes it, with
    // its marks as plain characters and its line feed kept.
    view_->OnTapped();
    EXPECT_EQ(Shown(), "[Red]x[-]\ny");
    EXPECT_TRUE(view_->get_HasShownAll());
}

TEST_F(WindowTest, FadingInClampsTheFrameToTheScreenAndHidesTheName) {
    const struct {
        int32_t left, right, leftAfter, rightAfter;
    } cases[] = {{-700, 700, -568, 568}, {-500, 500, -500, 500}, {700, -700, -568, -700}};
    // The limit is half the screen's width, 568 to each side. A frame from -700 to 700 is brought
    // in to -568..568, and one from -500 to 500 fits and stays.
    for (const auto& c : cases) {
        background_->leftAnchor->absolute = c.left;
        background_->rightAnchor->absolute = c.right;
        view_->Hide();
        view_->FadeIn();
        EXPECT_EQ(background_->leftAnchor->absolute, c.leftAfter);
        EXPECT_EQ(background_->rightAnchor->absolute, c.rightAfter);
    }
    // Fading in empties both the text and the name, so a window opens without anything from its
    // last use.
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(U(name_->get_text()), "");
    EXPECT_FLOAT_EQ(name_->get_parent()->get_alpha(), 0.0f);
    Frames(12, 0.05);
    EXPECT_TRUE(view_->get_IsShown());
    view_->FadeOut();
    Frames(3, 0.05);
    EXPECT_FALSE(view_->get_IsShown());
}

TEST_F(WindowTest, SlidingDownMovesTheWindowThenPutsItBackHidden) {
    UIWidget* widget = view_->widget.Get();
    const int32_t top = view_->defaultTopAnchor;
    view_->SlideDown();
    EXPECT_TRUE(view_->get_IsShown());  // shown at once
    // Four frames are 0.2 s, half of the slide, hence the 0.5 given to the easing below.
    Frames(4, 0.05);
    // The distance is the top anchor's offset and 100 more. The offset is cut to whole units,
    // which is why the top is compared with a tolerance of one.
    const float eased = TweenKit::Ease(TweenKit::EaseType::easeInOutBack, 0.0f, float(top + 100), 0.5f);
    EXPECT_NEAR(widget->topAnchor->absolute, top - int32_t(eased), 1);
    // This easing swings back past its start before it moves on, so the eased value can be
    // negative for a while. The bottom anchor is held at 0 then and does not rise.
    EXPECT_EQ(widget->bottomAnchor->absolute, std::min(-int32_t(eased), 0));
    Frames(4, 0.05);
    EXPECT_TRUE(view_->hasCompletedSlideDown);
    EXPECT_FALSE(view_->get_IsShown());
    // The anchors are back at their defaults once the window is hidden, so the next showing starts
    // from the right place and not from below.
    EXPECT_EQ(widget->topAnchor->absolute, top);
    EXPECT_EQ(widget->bottomAnchor->absolute, 0);
}

TEST_F(WindowTest, TheArrowBobsAndTheRingCyclesEveryOnePointFourSeconds) {
    NextPageButtonView* arrow = view_->nextPage.Get();
    const int32_t top = arrow->anchorTop;
    arrow->Show();
    EXPECT_EQ(arrow_->topAnchor->absolute, top);
    // A whole bob takes 0.8 s, so 0.2 s is a quarter. The arrow moves between anchorTop and 12
    // above it, which makes its lowest point the resting place itself.
    Frames(4, 0.05);  // a quarter bob: the top
    EXPECT_EQ(arrow_->topAnchor->absolute, top + 12);
    Frames(8, 0.05);  // three quarters: the bottom
    EXPECT_EQ(arrow_->topAnchor->absolute, top);

    EndPageButtonView* ring = view_->endPage.Get();
    ring->Show();
    EXPECT_TRUE(ring->scalingNow);
    // The growing takes 1.2 s of the cycle and the other 0.2 s are a pause, during which
    // scalingNow is false.
    Frames(24, 0.05);  // 1.2 s: grown to 1.3 and faded out
    EXPECT_FALSE(ring->scalingNow);
    EXPECT_NEAR(ring->outer->get_transform()->get_localScale().x, 1.3f, 1e-5f);
    EXPECT_NEAR(ring->outer->get_alpha(), 0.0f, 1e-5f);
    Frames(5, 0.05);  // the rest of 0.2 s, then the next cycle
    EXPECT_TRUE(ring->scalingNow);
    // The new cycle sets the outer part back to full alpha, so the fade begins afresh and does not
    // go on from 0.
    EXPECT_FLOAT_EQ(ring->outer->get_alpha(), 1.0f);
    ring->Hide();
    EXPECT_FALSE(ring->scalingNow);
    // Hiding also lets go of the running scaling, so a hidden ring does not start another cycle.
    EXPECT_EQ(ring->scaling, nullptr);
    EXPECT_FLOAT_EQ(ring->inner->get_alpha(), 0.0f);
}

TEST_F(TheaterTest, TheSystemWindowShowsTheFirstPageAndSoundsOncePerText) {
    UIWidget* window = MakeWidget("SystemWindow", 1000, 600);
    GameObject* go = window->get_gameObject();
    go->AddComponent<FadableView>();
    auto* view = go->AddComponent<SystemWindowView>();
    view->background = Make("Background", go)->AddComponent<UITexture>();
    view->backgroundColor = MorvaEngine::Color{0.0f, 0.0f, 0.0f, 0.5f};
    // The measuring label has the width of the shown one and gets the same font size, so lines
    // wrapped on it fit the display.
    view->measureLabel = MakeLabel("Measure", 400, 600, go);
    view->displayLabel = MakeLabel("Display", 400, 600, go);
    Frame(0.02);
    EXPECT_NE(view->background->get_mainTexture(), nullptr);
    TakePostedEvents();

    view->SetText(S("[blue]N[-]ight\nfalls[p]second page"), TextSize::Big);
    // The text is complete at once, with no reveal, and ends at the page break: the second page is
    // not shown.
    EXPECT_EQ(U(view->displayLabel->get_text()), "[0000FF]N[-]ight\nfalls");
    // Big is 66 here and 60 in the talk window, so the two windows have sizes of their own.
    EXPECT_EQ(view->displayLabel->get_fontSize(), 66);
    EXPECT_EQ(view->measureLabel->get_fontSize(), 66);
    EXPECT_FALSE(view->get_IsPushedNext());
    view->OnTapped();
    // The first tap sets IsPushedNext and posts the sound; the second finds it set and stays
    // silent. A new text clears it, and the next tap sounds again.
    view->OnTapped();
    EXPECT_TRUE(view->get_IsPushedNext());
    EXPECT_EQ(TakePostedEvents(), (std::vector<std::string>{StoryTap()}));
    view->SetText(S("again"), TextSize::Default);
    EXPECT_FALSE(view->get_IsPushedNext());
    view->OnTapped();
    EXPECT_EQ(TakePostedEvents().size(), 1u);
}

}  // namespace
}  // namespace theatertest
