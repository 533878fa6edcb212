// The scrolling text log (history recycling, the visible window, scrolling by value, wheel and drag, the
// two styles) on the grid font at size 20 in a 100-pixel label, and the tooltip over the UI camera's
// hovered object (showing and hiding, the squared fade, sizing and keeping to the screen).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Input/InputManager.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/core/input/tests/UICameraWorld.h"
#include "ui-toolkit/core/text/UITextList.h"
#include "ui-toolkit/core/text/UITooltip.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/interaction/UIProgressBar.h"
#include "ui-toolkit/tests/TestFonts.h"
#include "ui-toolkit/tests/TestWidgets.h"

namespace textlisttest {
using MorvaEngine::Vector2;
using MorvaEngine::Vector3;
using Str = System::String;

std::string Text(UILabel* lbl) { return lbl->get_text() == nullptr ? "(null)" : lbl->get_text()->ToUTF8(); }

class TextListTest : public liroTest::GridTextTest {
  protected:
    void SetUp() override {
        GridTextTest::SetUp();
        ui = MakeUI();
    }
    UITextList* List(UITextList::Style style = UITextList::Style::Text, int32_t history = 50) {
        MorvaEngine::GameObject* go = scene.Child(ui.root, "Log");
        label = scene.Child(go, "Lines")->AddComponent<UILabel>();
        label->set_bitmapFont(grid.font);
        label->set_fontSize(20);
        label->SetDimensions(400, 100);
        UITextList* list = go->AddComponent<UITextList>();
        list->style = style;
        list->paragraphHistory = history;
        frames.Frame();  // Start finds the label
        return list;
    }
    void AddLines(UITextList* list, int32_t from, int32_t to) {
        for (int32_t i = from; i <= to; ++i) list->Add(Str::New(("L" + std::to_string(i)).c_str()));
    }

    liroTest::TestUI ui;
    UILabel* label = nullptr;
};

TEST_F(TextListTest, HistoryRecyclesTheOldestParagraph) {
    struct Case {
        int32_t history;
        std::vector<std::string> kept;
    } cases[] = {{2, {"B", "C"}}, {1, {"C"}}, {0, {"C"}}, {-3, {"C"}}, {5, {"A", "B", "C"}}};
    for (const Case& c : cases) {
        UITextList* list = List(UITextList::Style::Text, c.history);
        for (const char* t : {"A", "B", "C"}) list->Add(Str::New(t));
        std::vector<std::string> kept;
        for (int32_t i = 0; i < list->get_paragraphCount(); ++i) kept.push_back(list->GetParagraph(i)->text->ToUTF8());
        EXPECT_EQ(kept, c.kept) << c.history;
        std::string window;
        for (const std::string& k : c.kept) window += (window.empty() ? "" : "\n") + k;
        EXPECT_EQ(Text(label), window) << c.history;
    }
}

TEST_F(TextListTest, TheWindowFollowsTheScrollValue) {
    UITextList* list = List();
    EXPECT_EQ(label->get_overflowMethod(), UILabel::Overflow::ClampContent);
    EXPECT_EQ(label->get_pivot(), UIWidget::Pivot::TopLeft);
    AddLines(list, 0, 11);
    EXPECT_EQ(list->get_totalLines(), 12);
    EXPECT_EQ(Text(label), "L0\nL1\nL2\nL3\nL4");  // 100 pixels of 20-pixel lines
    list->set_scrollValue(0.5f);                   // 3.5 of the 7 hidden lines rounds away from zero
    EXPECT_EQ(Text(label), "L4\nL5\nL6\nL7\nL8");
    list->set_scrollValue(7.0f);
    EXPECT_FLOAT_EQ(list->get_scrollValue(), 1.0f);
    EXPECT_EQ(Text(label), "L7\nL8\nL9\nL10\nL11");

    // A wheel unit moves one line height over the hidden lines; a drag by one line height, one line.
    list->set_scrollValue(0.0f);
    list->OnScroll(-1.0f);
    EXPECT_FLOAT_EQ(list->get_scrollValue(), 20.0f / 7.0f > 1.0f ? 1.0f : 20.0f / 7.0f);
    list->set_scrollValue(0.0f);
    list->OnDrag(Vector2{0.0f, 20.0f});
    EXPECT_FLOAT_EQ(list->get_scrollValue(), 1.0f / 7.0f);
    EXPECT_EQ(Text(label), "L1\nL2\nL3\nL4\nL5");

    list->Clear();
    EXPECT_EQ(Text(label), "");
}

TEST_F(TextListTest, AScrollBarShowsTheVisibleFractionAndDrivesTheWindow) {
    MorvaEngine::GameObject* go = scene.Child(ui.root, "Bar");
    auto* bar = go->AddComponent<UIScrollBar>();
    bar->set_foregroundWidget(AddQuad(go, "Face", 3));
    MorvaEngine::GameObject* logGo = scene.Child(ui.root, "Log");
    label = scene.Child(logGo, "Lines")->AddComponent<UILabel>();
    label->set_bitmapFont(grid.font);
    label->set_fontSize(20);
    label->SetDimensions(400, 100);
    UITextList* list = logGo->AddComponent<UITextList>();
    list->scrollBar = bar;
    frames.Frame();
    AddLines(list, 0, 11);
    EXPECT_FLOAT_EQ(bar->get_barSize(), 5.0f / 12.0f);
    // The value goes through the bar, whose change callback moves the window.
    list->set_scrollValue(0.5f);
    EXPECT_FLOAT_EQ(bar->get_value(), 0.5f);
    EXPECT_EQ(Text(label), "L4\nL5\nL6\nL7\nL8");
    bar->set_value(1.0f);
    EXPECT_FLOAT_EQ(list->get_scrollValue(), 1.0f);
    EXPECT_EQ(Text(label), "L7\nL8\nL9\nL10\nL11");
}

TEST_F(TextListTest, ChatStartsAtTheEndAndEmptyLinesStay) {
    UITextList* list = List(UITextList::Style::Chat);
    EXPECT_EQ(label->get_pivot(), UIWidget::Pivot::BottomLeft);
    EXPECT_FLOAT_EQ(list->get_scrollValue(), 1.0f);
    AddLines(list, 0, 5);
    list->Add(Str::New("x\n\ny"));
    EXPECT_EQ(list->get_totalLines(), 9);
    EXPECT_EQ(Text(label), "L4\nL5\nx\n\ny");

    // A width change wraps everything again at the next update.
    list->Add(Str::New("aaaa bbbb"));
    EXPECT_EQ(list->get_totalLines(), 10);
    label->set_width(60);
    frames.Frame();
    EXPECT_EQ(list->get_totalLines(), 11);
}

TEST_F(TextListTest, WithoutALabelNothingIsShownButTheTextIsKept) {
    UITextList* list = scene.Child(ui.root, "Bare")->AddComponent<UITextList>();
    frames.Frame();
    list->Add(Str::New("kept"));
    EXPECT_FALSE(list->get_isValid());
    EXPECT_EQ(list->get_paragraphCount(), 1);
    EXPECT_EQ(list->get_totalLines(), 0);
}

class TooltipTest : public liroTest::UICameraTest {
  protected:
    void SetUp() override {
        UICameraTest::SetUp();
        Restart();
        camera->useTouch = false;
        camera->useMouse = true;
        grid = liroTest::MakeGridFont(scene, shaders);
        star = AddButton(ui.root, "Star", 0.0f, 0.0f, 40, 40, 1);
        MorvaEngine::GameObject* go = scene.Child(ui.root, "Tooltip");
        tip = go->AddComponent<UITooltip>();
        label = scene.Child(go, "Text")->AddComponent<UILabel>();
        label->set_bitmapFont(grid.font);
        label->set_overflowMethod(UILabel::Overflow::ResizeFreely);
        label->set_pivot(UIWidget::Pivot::TopLeft);
        tip->text = label;
        frames.Frame();            // starts the tooltip
        MouseFrame(Px(0), Py(0));  // hovers the star
    }

    liroTest::GridFont grid;
    MorvaEngine::GameObject* star = nullptr;
    UITooltip* tip = nullptr;
    UILabel* label = nullptr;
};

TEST_F(TooltipTest, ShowFadeAndHide) {
    ASSERT_EQ(UICamera::hoveredObject.Get(), star);
    UITooltip::ShowText(Str::New("Hi"));
    EXPECT_TRUE(UITooltip::get_isVisible());
    EXPECT_EQ(Text(label), "Hi");
    // At 60 frames a second a sixth of the way each frame; the widgets get the square.
    MouseFrame(Px(0), Py(0));
    EXPECT_NEAR(tip->get_currentVisibility(), 1.0f / 6.0f, 1e-4f);
    EXPECT_NEAR(label->get_color().a, 1.0f / 36.0f, 1e-4f);
    for (int i = 0; i < 60; ++i) MouseFrame(Px(0), Py(0));
    EXPECT_EQ(tip->get_currentVisibility(), 1.0f);  // snapped once closer than 0.001
    EXPECT_EQ(tip->get_transform()->get_localScale().x, 1.0f);

    // Empty text hides at once; the pointer leaving the star hides at the next frame.
    UITooltip::ShowText(Str::New(""));
    EXPECT_FALSE(UITooltip::get_isVisible());
    UITooltip::ShowText(Str::New("Again"));
    EXPECT_TRUE(UITooltip::get_isVisible());
    MouseFrame(Px(300), Py(300));
    EXPECT_FALSE(UITooltip::get_isVisible());
}

TEST_F(TooltipTest, KeepsToTheScreen) {
    struct Case {
        const char* name;
        float mouseX, mouseY;
        bool right, bottom;
    } cases[] = {{"right edge", 1280.0f, 360.0f, true, false}, {"bottom edge", 640.0f, 0.0f, false, true}};
    for (const Case& c : cases) {
        input->SetMousePosition(c.mouseX, c.mouseY);
        UITooltip::ShowText(Str::New("Hello there"));
        const Vector3 pos = tip->get_restingPosition();
        const Vector3 size = tip->get_size();
        ASSERT_GT(size.x, 0.0f) << c.name;
        if (c.right) {
            EXPECT_NEAR(pos.x + size.x, 640.0f, 1.0f) << c.name;
        }
        if (c.bottom) {
            EXPECT_NEAR(pos.y - size.y, -360.0f, 1.0f) << c.name;
        }
    }
    // Without a camera a pointer at the right edge is kept inside by the text's width.
    tip->uiCamera = nullptr;
    input->SetMousePosition(1280.0f, 700.0f);
    UITooltip::ShowText(Str::New("Hello there"));
    EXPECT_FLOAT_EQ(tip->get_restingPosition().x + tip->get_size().x, 640.0f);
}

}  // namespace textlisttest
