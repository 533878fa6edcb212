// Popup lists: the first item announced at start, a stale value cleared by opening, the opening rules
// (right click, a click on an open list), keys at the ends and Escape, the list above a popup in the lower
// half, the choice announced on press before the closing click, the datum of repeated texts, the list
// built and removed within the call without animation, a missing highlight sprite, and the saved option
// keeping the selection.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/managed/Box.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/anim/EventDelegate.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/core/input/UIEventListener.h"
#include "ui-toolkit/core/input/tests/UICameraWorld.h"
#include "ui-toolkit/core/text/Localization.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/interaction/LanguageSelection.h"
#include "ui-toolkit/interaction/UIPopupList.h"
#include "ui-toolkit/interaction/UIToggle.h"
#include "ui-toolkit/interaction/tests/InteractionTestSupport.h"
#include "ui-toolkit/tests/SampleAtlas.h"
#include "ui-toolkit/tests/TestFonts.h"
#include "ui-toolkit/tests/TestWidgets.h"

namespace popuptest {
using MorvaEngine::GameObject;
using MorvaEngine::KeyCode;

// A null string becomes the text <null>, so a comparison with an expected value fails with a
// readable message instead of calling through a null pointer. The change callback relies on this
// too when it records a value.
std::string Utf8(System::String* s) { return s != nullptr ? s->ToUTF8() : "<null>"; }
System::String* Str(const char* s) { return System::String::New(s); }

// Every test gets a camera UI, a sample atlas and a grid font. Popup() builds a popup whose change
// events are appended to announced, and the static helpers read the popup's stored fields by name,
// so renaming one of those fields means changing its string here.
class PopupListTest : public liroTest::UICameraTest {
  protected:
    void SetUp() override {
        UICameraTest::SetUp();
        MakeCameraUI();
        liroTest::BuildSampleAtlas(scene, shaders, sample);
        // An ASSERT that fails inside BuildSampleAtlas returns from that helper alone. This check
        // ends SetUp as well, and gtest then skips the test body, so no popup is built on a
        // half-made atlas.
        ASSERT_FALSE(HasFatalFailure());
        grid = liroTest::MakeGridFont(scene, shaders);
    }
    void TearDown() override {
        liroTest::ResetTextSettings();
        UICameraTest::TearDown();
    }
    // The button is 200 x 40 and centred at y, so its top is at y + 20 and its bottom at y - 20;
    // the placement test uses both edges. Start has not run when this returns, so a test that
    // needs the first item selected must run a frame first.
    UIPopupList* Popup(std::vector<const char*> names, float y = 0.0f, bool animated = false) {
        GameObject* go = AddButton(ui.root, "Popup", 0.0f, y, 200, 40, 1);
        auto* p = go->AddComponent<UIPopupList>();
        p->atlas = sample.atlas;
        p->bitmapFont = grid.font;
        p->backgroundSprite = Str("button");
        p->highlightSprite = Str("white");
        p->isAnimated = animated;
        for (const char* n : names) p->AddItem(Str(n));
        // The callback reads the popup through UIPopupList::current, which is valid while a change
        // is being announced. Popups built in the same test share one announced vector, so a test
        // clears it before counting the entries of a later step.
        EventDelegate::Add(p->onChange, managed::NewDelegate<EventDelegate::Callback>(
                                            [this] { announced.push_back(Utf8(UIPopupList::current->get_value())); }));
        return p;
    }
    static GameObject* ListOf(UIPopupList* p) { return liroTest::StoredField<GameObject*>(p, "mChild"); }
    static managed::List<UILabel*>* Labels(UIPopupList* p) {
        return liroTest::StoredField<managed::List<UILabel*>*>(p, "mLabelList");
    }
    static UILabel* Highlighted(UIPopupList* p) { return liroTest::StoredField<UILabel*>(p, "mHighlightedLabel"); }

    liroTest::SampleAtlas sample;
    liroTest::GridFont grid;
    std::vector<std::string> announced;
};

TEST_F(PopupListTest, StartAnnouncesTheFirstItemOnceAndOpeningClearsAStaleValue) {
    UIPopupList* p = Popup({"Easy", "Normal", "Hard"});
    frames.Frame();
    // One frame runs Start, which selects item 0 and raises one change. A second entry here would
    // mean the popup announced its initial state twice.
    EXPECT_EQ(announced, (std::vector<std::string>{"Easy"}));
    EXPECT_EQ(Utf8(p->get_value()), "Easy");

    p->set_value(Str("Nightmare"));  // kept, and announced, until the list opens
    EXPECT_EQ(Utf8(p->get_value()), "Nightmare");
    // Nightmare matches none of the three items, so opening finds no label for it: the value
    // becomes null and the highlight falls back to the first label.
    p->Show();
    EXPECT_EQ(p->get_value(), nullptr);
    // ASSERT rather than EXPECT, because the lines below index the label list and need all three
    // entries.
    ASSERT_EQ(Labels(p)->Count(), 3);
    EXPECT_EQ(Highlighted(p), (*Labels(p))[0]);
    EXPECT_EQ(Utf8((*Labels(p))[2]->get_text()), "Hard");
}

TEST_F(PopupListTest, OpeningFollowsTheButtonRuleAndAClickOnAnOpenListClosesIt) {
    UIPopupList* p = Popup({"A", "B"});
    p->openOn = UIPopupList::OpenOn::RightClick;
    frames.Frame();
    // The current touch ID tells the popup which button made the click. Under RightClick an ID of
    // -1 is refused and -2 opens the list.
    UICamera::currentTouchID = -1;
    p->OnClick();
    EXPECT_FALSE(p->get_isOpen());
    UICamera::currentTouchID = -2;
    p->OnClick();
    EXPECT_TRUE(p->get_isOpen());
    EXPECT_EQ(Utf8(ListOf(p)->get_name()), "Drop-down List");
    // The same call that opened the list now closes it, with the touch ID still at -2.
    p->OnClick();
    EXPECT_FALSE(p->get_isOpen());

    p->openOn = UIPopupList::OpenOn::DoubleClick;
    // Under DoubleClick a single click on the closed popup does nothing, even with the ID that
    // opened it before; OnDoubleClick is the way in.
    p->OnClick();
    EXPECT_FALSE(p->get_isOpen());
    p->OnDoubleClick();
    EXPECT_TRUE(p->get_isOpen());
}

TEST_F(PopupListTest, KeysStopAtTheEndsAndEscapeCloses) {
    UIPopupList* p = Popup({"A", "B", "C"});
    frames.Frame();
    p->Show();
    // Drops the A that Start announced, so the vector holds what the keys announce and nothing
    // else.
    announced.clear();
    p->OnKey(KeyCode::UpArrow);  // on the first: nothing
    EXPECT_TRUE(announced.empty());
    // Each move selects and announces at once: A to B, then B to C. The third press is already at
    // index 2 and neither wraps round to A nor announces C again, which leaves exactly two
    // entries.
    p->OnKey(KeyCode::DownArrow);
    p->OnKey(KeyCode::DownArrow);
    p->OnKey(KeyCode::DownArrow);  // on the last: nothing
    EXPECT_EQ(announced, (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(Highlighted(p), (*Labels(p))[2]);
    p->OnKey(KeyCode::Escape);
    EXPECT_FALSE(p->get_isOpen());
}

TEST_F(PopupListTest, AutoOpensAboveInTheLowerHalfAndBelowInTheUpperHalf) {
    struct Case {
        float y;
        bool above;
    };
    // At -250 the popup's top edge is at -230 and the list's top must lie higher. At 250 the
    // bottom edge is at 230 and the list must start there or lower, with 0.001 allowed for
    // rounding.
    for (const Case& c : {Case{-250.0f, true}, Case{250.0f, false}}) {
        UIPopupList* p = Popup({"A", "B", "C"}, c.y);
        frames.Frame();
        p->Show();
        ASSERT_TRUE(p->get_isOpen()) << c.y;
        // The list is added under the popup's own parent, so its local y and c.y are measured in
        // the same space and can be compared directly.
        float listTop = ListOf(p)->get_transform()->get_localPosition().y;
        if (c.above)
            EXPECT_GT(listTop, c.y + 20.0f) << c.y;  // its top above the popup's top
        else
            EXPECT_LE(listTop, c.y - 20.0f + 1e-3f) << c.y;  // hanging from the popup's bottom
        // Without animation this removes the list at once, so the second case starts with no open
        // list left from the first.
        p->Close();
    }
}

TEST_F(PopupListTest, APressChoosesAndAnnouncesBeforeTheClickCloses) {
    UIPopupList* p = Popup({"A", "B"});
    frames.Frame();
    p->Show();
    announced.clear();
    GameObject* second = (*Labels(p))[1]->get_gameObject();
    // Each item's label object carries a listener with the popup's handlers. The test invokes them
    // directly, so no camera or collider takes part.
    UIEventListener* listener = second->GetComponent<UIEventListener>();
    ASSERT_NE(listener, nullptr);
    // The press alone selects B and announces it while the list stays open. The click that follows
    // only has to close the list, which is why there is still one entry and the value is unchanged
    // afterwards.
    listener->onPress->Invoke(second, true);
    EXPECT_EQ(announced, (std::vector<std::string>{"B"}));
    EXPECT_TRUE(p->get_isOpen());
    listener->onClick->Invoke(second);
    EXPECT_FALSE(p->get_isOpen());
    EXPECT_EQ(Utf8(p->get_value()), "B");
}

TEST_F(PopupListTest, RepeatedTextsGiveTheFirstDatum) {
    // No frame runs in this test, so the datum lookup is checked without Start having selected
    // anything.
    UIPopupList* p = Popup({});
    p->AddItem(Str("Same"), managed::Box(1));
    p->AddItem(Str("Same"), managed::Box(2));
    p->AddItem(Str("Other"));
    // The datum is found through the text, so the first of two equal texts wins: Same gives 1 and
    // the 2 cannot be reached this way. Other was added without a datum and Missing is not in the
    // list; both give null.
    p->set_value(Str("Same"));
    EXPECT_EQ(managed::Unbox<int32_t>(p->get_data()), 1);
    p->set_value(Str("Other"));
    EXPECT_EQ(p->get_data(), nullptr);
    p->set_value(Str("Missing"));
    EXPECT_EQ(p->get_data(), nullptr);
}

TEST_F(PopupListTest, WithoutAnimationTheListComesAndGoesWithinTheCall) {
    UIPopupList* p = Popup({"A", "B"});
    frames.Frame();
    // The list becomes a sibling of the popup and not its child, so it has to be counted under the
    // parent.
    MorvaEngine::Transform* parent = p->get_transform()->get_parent();
    const int32_t before = parent->get_childCount();
    p->Show();
    EXPECT_EQ(parent->get_childCount(), before + 1);
    p->Close();
    // The count is back before any frame has run, so the list is removed inside Close and not at
    // the end of a frame.
    EXPECT_EQ(parent->get_childCount(), before);

    // Animated: the list stays for the fade while the popup already counts as closed.
    p->isAnimated = true;
    p->Show();
    // Taken while the list is open, so that the object can still be examined once the popup counts
    // as closed.
    GameObject* list = ListOf(p);
    p->Close();
    EXPECT_FALSE(p->get_isOpen());
    EXPECT_TRUE(managed::IsAlive(list));
    // Fifteen frames of 0.02 s make 0.3 s, long enough for the fade to finish and the list to be
    // destroyed.
    for (int i = 0; i < 15; ++i) frames.Frame(0.02);
    EXPECT_FALSE(managed::IsAlive(list));
}

TEST_F(PopupListTest, AMissingHighlightSpriteLeavesAHalfBuiltListOpen) {
    UIPopupList* p = Popup({"A", "B"});
    // The atlas has no sprite of this name. Show creates the background and the highlight before
    // the labels and stops when the lookup fails, so the list object exists and counts as open,
    // but its label list is empty.
    p->highlightSprite = Str("no such sprite");
    frames.Frame();
    p->Show();
    EXPECT_TRUE(p->get_isOpen());
    EXPECT_EQ(Labels(p)->Count(), 0);
    EXPECT_EQ(ListOf(p)->get_transform()->get_childCount(), 2);  // background and highlight
}

TEST_F(PopupListTest, ASavedOptionKeepsTheSelection) {
    MorvaEngine::PlayerPrefs::SetString(Str("difficulty"), Str("Hard"));
    UIPopupList* p = Popup({"Easy", "Normal", "Hard"});
    auto* saved = p->get_gameObject()->AddComponent<UISavedOption>();
    saved->keyName = Str("difficulty");
    // The key name can be set only after AddComponent, so the life cycle is replayed by hand:
    // OnDisable ends the earlier enabling, and Awake and OnEnable then run with the key in place
    // and load Hard.
    saved->OnDisable();
    saved->Awake();
    saved->OnEnable();
    EXPECT_EQ(Utf8(p->get_value()), "Hard");
    // The change event is what writes the preference, so the stored text follows the selection
    // without any call on the saved option.
    p->set_value(Str("Normal"));
    EXPECT_EQ(Utf8(MorvaEngine::PlayerPrefs::GetString(Str("difficulty"))), "Normal");
    // Preferences outlive the test. The checks above are EXPECTs, so this line is reached even
    // when one of them fails and no later test finds the key.
    MorvaEngine::PlayerPrefs::DeleteKey(Str("difficulty"));
}

TEST_F(PopupListTest, LanguagesFillTheListAndAChoiceSwitchesTheLanguageAndRelocalizesBoundLabels) {
    // The language tables are static, so they are reset before the test and again at its end to
    // keep it independent of its neighbours.
    Localization::ResetForTests();
    // The first row names the languages and each later row starts with a key. English is a key as
    // well as a language, so the popup's own item text can be translated: English in the English
    // column, Anglais in the French one.
    const std::string table = "KEY,English,French\nTitle,Options,Options FR\nEnglish,English,Anglais\n";
    auto* bytes = managed::Array<uint8_t>::New(static_cast<int32_t>(table.size()));
    for (size_t i = 0; i < table.size(); ++i) bytes->Get()[i] = static_cast<uint8_t>(table[i]);
    ASSERT_TRUE(Localization::LoadCSV(bytes));
    Localization::set_language(Str("English"));

    // This item must be gone after the first frame, when the list holds the two languages of the
    // table instead.
    UIPopupList* p = Popup({"stale"});
    p->isLocalized = true;
    p->get_gameObject()->AddComponent<LanguageSelection>();
    UILabel* shown = scene.Child(ui.root, "Shown")->AddComponent<UILabel>();
    shown->set_bitmapFont(grid.font);
    // The label listens to the same change event that switches the language, so the text it takes
    // depends on which language is current when its callback runs.
    EventDelegate::Add(p->onChange,
                       managed::NewDelegate<EventDelegate::Callback>(shown, &UILabel::SetCurrentSelection));
    frames.Frame();
    ASSERT_EQ(p->items->Count(), 2);
    EXPECT_EQ(Utf8((*p->items)[1]), "French");
    EXPECT_EQ(Utf8(shown->get_text()), "English");

    p->set_value(Str("French"));
    EXPECT_EQ(Utf8(Localization::get_language()), "French");
    // The label looks up the key English during this announcement. Anglais comes from the French
    // column, so it shows that the label's callback ran before the language had changed back.
    p->set_value(Str("English"));
    EXPECT_EQ(Utf8(shown->get_text()), "Anglais");  // announced while French was current
    Localization::ResetForTests();
}

}  // namespace popuptest
