// The typewriter: the reveal schedule on the unscaled clock at several frame rates, inline codes shown
// whole, sentence pauses, the full size kept by a hidden rest, the speed floor, an empty label, a reset
// while revealing, and the alpha codes of a fade.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "ui-toolkit/core/anim/EventDelegate.h"
#include "ui-toolkit/core/util/RealTime.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/interaction/TypewriterEffect.h"
#include "ui-toolkit/tests/TestFonts.h"
#include "ui-toolkit/tests/ToolkitWorld.h"

namespace typewritertest {
using MorvaEngine::GameObject;

// A null text becomes "<null>", so a comparison with it fails with a readable message instead of
// dereferencing a null string.
std::string Utf8(System::String* s) { return s != nullptr ? s->ToUTF8() : "<null>"; }

class TypewriterTest : public liroTest::ToolkitTest {
  protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        ui = MakeUI();
        grid = liroTest::MakeGridFont(scene, shaders);
        // The stepped clock's first two frames are uneven; the cases start on a steady one.
        frames.Frame();
        frames.Frame();
    }
    void TearDown() override {
        liroTest::ResetTextSettings();
        ToolkitTest::TearDown();
    }
    // Each call makes a new "Body" object and points `label` at it, so Shown() reads the latest
    // writer only. Earlier writers stay in the scene and share the `finished` counter, which is
    // why a case zeroes it before calling again. The label has its font and text before the effect
    // is added.
    TypewriterEffect* Writer(const char* text) {
        GameObject* go = scene.Child(ui.root, "Body");
        label = go->AddComponent<UILabel>();
        label->set_bitmapFont(grid.font);
        label->set_overflowMethod(UILabelOverflow::ResizeFreely);
        label->set_text(System::String::New(text));
        auto* tw = go->AddComponent<TypewriterEffect>();
        EventDelegate::Add(tw->onFinished, managed::NewDelegate<EventDelegate::Callback>([this, tw] {
                               ++finished;
                               EXPECT_EQ(TypewriterEffect::current.Get(), tw);
                           }));
        return tw;
    }
    std::string Shown() { return Utf8(label->get_text()); }

    liroTest::TestUI ui;
    liroTest::GridFont grid;
    UILabel* label = nullptr;
    int finished = 0;
};

// No speed is set here, so the case also relies on the component starting out at 20 characters a
// second.
TEST_F(TypewriterTest, FortyCharactersAtTwentyPerSecondEndOnTheFirstFrameAfterTheirDueTime) {
    const std::string text(40, 'x');
    for (double fps : {60.0, 30.0, 7.0}) {
        Writer(text.c_str());
        const double step = 1.0 / fps;
        frames.Frame(step);
        ASSERT_EQ(Shown().size(), 1u) << fps;  // the first character at once
        const float start = RealTime::get_time();
        // The first character is already up at `start`, leaving 39 gaps: 39 * 0.05 = 1.95 seconds.
        const float due = start + 39 * 0.05f;
        float before = start;
        while (Shown().size() < 40u) {
            // Ends up as the time of the last frame that still lacked characters. That time lying
            // before `due` shows that no frame past the due time was left incomplete.
            before = RealTime::get_time();
            frames.Frame(step);
            // Stops a stalled reveal from looping forever; 3 seconds is well beyond the 1.95
            // needed.
            ASSERT_LT(RealTime::get_time(), start + 3.0f) << fps;
        }
        const float shownAt = RealTime::get_time();
        EXPECT_GE(shownAt, due - 1e-3f) << fps;
        EXPECT_LT(before, due + 1e-3f) << fps;
        frames.Frame(step);
        EXPECT_EQ(finished, 1) << fps;
        finished = 0;
    }
}

TEST_F(TypewriterTest, InlineCodesAppearWithTheCharacterAfterThem) {
    Writer("a[ff0000]bc[-]d");
    std::vector<std::string> seen;
    for (int i = 0; i < 10; ++i) {
        // A frame shorter than the 0.05 second character gap lets at most one character appear at
        // a time, so no intermediate text is skipped.
        frames.Frame(0.03);
        // Only changes are recorded, as several frames can show the same text.
        if (seen.empty() || seen.back() != Shown()) seen.push_back(Shown());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "a[ff0000]b", "a[ff0000]bc", "a[ff0000]bc[-]d"}));
    EXPECT_EQ(finished, 1);

    // A text ending in a code still finishes, with the code written.
    finished = 0;
    TypewriterEffect* tw = Writer("[ff0000]Hi[-]");
    for (int i = 0; i < 5; ++i) frames.Frame(0.05);
    EXPECT_EQ(Shown(), "[ff0000]Hi[-]");
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(tw->get_isActive());
}

TEST_F(TypewriterTest, ASentenceEndPausesButADecimalPointDoesNot) {
    TypewriterEffect* tw = Writer("end. 3.14");
    tw->delayOnPeriod = 0.5f;
    // Indexed by the number of characters shown, 0 to 9 for this text; -1 marks a length not yet
    // reached.
    std::vector<float> shownAt(10, -1.0f);
    for (int i = 0; i < 150; ++i) {
        frames.Frame(0.01);
        size_t n = Shown().size();
        if (n < shownAt.size() && shownAt[n] < 0.0f) shownAt[n] = RealTime::get_time();
    }
    // Length 4 is "end." and length 5 adds the space: the usual 0.05 gap plus the 0.5 pause. The
    // tolerance is just over one 0.01 second frame.
    EXPECT_NEAR(shownAt[5] - shownAt[4], 0.55f, 0.011f);  // after "end."
    EXPECT_NEAR(shownAt[8] - shownAt[7], 0.05f, 0.011f);  // after "3."
}

TEST_F(TypewriterTest, KeepingTheFullSizeWritesTheRestHidden) {
    UILabel* reference = scene.Child(ui.root, "Reference")->AddComponent<UILabel>();
    reference->set_bitmapFont(grid.font);
    reference->set_overflowMethod(UILabelOverflow::ResizeFreely);
    reference->set_text(System::String::New("Hello there"));
    TypewriterEffect* tw = Writer("Hello there");
    tw->keepFullDimensions = true;
    frames.Frame(0.05);
    // The code [00] gives the rest zero alpha, yet it still counts towards the printed size, which
    // therefore matches the plain reference label.
    EXPECT_EQ(Shown(), "H[00]ello there");
    EXPECT_EQ(label->get_printedSize(), reference->get_printedSize());
}

TEST_F(TypewriterTest, ASpeedBelowOneActsAsOne) {
    TypewriterEffect* tw = Writer("ab");
    tw->charsPerSecond = 0;
    frames.Frame(0.1);
    // The raised speed is written back to the field, not just used internally.
    EXPECT_EQ(tw->charsPerSecond, 1);
    // At one character a second, half a second after "a" is too early for "b"; the next half
    // second completes the gap.
    frames.Frame(0.5);
    EXPECT_EQ(Shown(), "a");
    frames.Frame(0.5);
    EXPECT_EQ(Shown(), "ab");
}

TEST_F(TypewriterTest, FinishingResettingAndAnEmptyLabel) {
    TypewriterEffect* tw = Writer("");
    frames.Frame();
    frames.Frame();
    EXPECT_EQ(finished, 1);
    tw->Finish();  // inactive: nothing
    EXPECT_EQ(finished, 1);

    finished = 0;
    tw = Writer("Hello");
    frames.Frame(0.05);
    frames.Frame(0.05);
    EXPECT_EQ(Shown(), "He");
    // The restart shows its first character within this call, as no frame runs before "H" is
    // checked.
    tw->ResetToBeginning();
    EXPECT_EQ(finished, 1);  // the running reveal finished first
    EXPECT_EQ(Shown(), "H");
    EXPECT_TRUE(tw->get_isActive());
    tw->Finish();
    EXPECT_EQ(Shown(), "Hello");
    EXPECT_EQ(finished, 2);
}

TEST_F(TypewriterTest, FadingPiecesCarryTheirAlphaCodes) {
    TypewriterEffect* tw = Writer("ab");
    tw->fadeInTime = 0.1f;
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        frames.Frame(0.05);
        seen.push_back(Shown() + (finished != 0 ? " finished" : ""));
    }
    // With 0.05 second frames and a 0.1 second fade, a new character is half faded in on its first
    // frame: hexadecimal 80 is 128 of 255. It is opaque one frame later, when its code disappears.
    // The finish comes only on the frame after the last fade has ended.
    EXPECT_EQ(seen, (std::vector<std::string>{"[80]a", "a[80]b", "ab", "ab finished"}));
}

}  // namespace typewritertest
