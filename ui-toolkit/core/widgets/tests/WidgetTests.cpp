// The base widget: its defaults, sizing through anchors and the aspect rules, pivot changes that keep
// the drawn rectangle, corners, the setters' failures, panel membership and the panel order.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Material.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/util/LiroMath.h"
#include "ui-toolkit/core/widgets/UIWidget.h"
#include "ui-toolkit/tests/TestWidgets.h"
#include "ui-toolkit/tests/ToolkitWorld.h"

namespace widgettest {
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using Pivot = UIWidget::Pivot;

// Each test but the last builds a small UI and adds widgets under its root, then reads sizes,
// corners or the panel's widget list back. A new widget has no panel until frames.Frame() has run,
// so tests that need the panel or its anchors run a frame first, while the others work on the bare
// component. The two ordering tests keep a plain vector beside the panel's list, update it with
// PanelCompareFunc, and compare both after every change.
class WidgetTest : public liroTest::ToolkitTest {};

void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

TEST_F(WidgetTest, ANewWidgetIsAWhiteCentredHundredSquareThatFindsItsPanel) {
    liroTest::TestUI ui = MakeUI();
    UIWidget* w = scene.Child(ui.root, "W")->AddComponent<UIWidget>();
    EXPECT_EQ(w->get_width(), 100);
    EXPECT_EQ(w->get_height(), 100);
    EXPECT_EQ(w->get_pivot(), Pivot::Center);
    EXPECT_EQ(w->get_depth(), 0);
    EXPECT_EQ(w->get_color(), (MorvaEngine::Color{1, 1, 1, 1}));
    EXPECT_FALSE(w->panel);
    // Adding the component does not attach the widget; the panel is found, and its list filled,
    // during this frame.
    frames.Frame();
    EXPECT_TRUE(w->panel == ui.panel);
    EXPECT_EQ(ui.panel->widgets->get_Count(), 1);
}

TEST_F(WidgetTest, ACentredWidgetAnchoredOnBothSidesChangesWidthInEvenSteps) {
    liroTest::TestUI ui = MakeUI();
    UIWidget* target = scene.Child(ui.root, "Target")->AddComponent<UIWidget>();
    target->SetDimensions(300, 100);
    UIWidget* w = scene.Child(ui.root, "W")->AddComponent<UIWidget>();
    // The target spans -150 to 150, so offsets of 100 and -100 place the sides at -50 and 50, a
    // width of 100.
    w->SetAnchor(target->get_gameObject(), 100, 0, -100, 0);
    frames.Frame();
    ASSERT_EQ(w->get_width(), 100);
    struct Case {
        // The halved difference is rounded down, which is why one pixel more is dropped while one
        // pixel less costs two. The request for 1 is first limited by the minimum width of 2, so
        // 49 pixels come off each side.
        int32_t set;
        int32_t width;
    };
    // From 100: 103 widens by 2 (one pixel each side); 101 changes nothing; 99 narrows by 2.
    for (const Case& c : {Case{103, 102}, Case{101, 100}, Case{99, 98}, Case{1, 2}}) {
        // Every case starts again from 100, because the result depends on the difference from the
        // current width.
        w->set_width(100);
        frames.Frame();
        ASSERT_EQ(w->get_width(), 100);
        w->set_width(c.set);
        EXPECT_EQ(w->get_width(), c.width) << "set " << c.set;
        // The size is worked out from the anchors again here, so a setter that changed the width
        // without moving the anchors would be undone.
        frames.Frame();  // the anchors reproduce the new size
        EXPECT_EQ(w->get_width(), c.width) << "after a frame, set " << c.set;
        // Both sides moved by the same whole number of pixels, so the centre has not shifted.
        EXPECT_NEAR(w->get_cachedTransform()->get_localPosition().x, 0.0f, 1e-4f) << "set " << c.set;
    }
}

TEST_F(WidgetTest, TheMinimumWidthAndTheAspectRules) {
    liroTest::TestUI ui = MakeUI();
    UIWidget* w = scene.Child(ui.root, "W")->AddComponent<UIWidget>();
    w->set_width(1);
    EXPECT_EQ(w->get_width(), 2);

    w->SetDimensions(300, 100);
    EXPECT_FLOAT_EQ(w->aspectRatio, 3.0f);  // Free keeps the ratio of what was set

    w->keepAspectRatio = UIWidget::AspectRatioSource::BasedOnHeight;
    w->aspectRatio = 2.0f;
    w->set_width(500);  // the height drives the width: nothing happens
    EXPECT_EQ(w->get_width(), 300);
    // The height decides, so the 300 asked for is ignored and the width becomes 101 x 2 = 202.
    w->SetDimensions(300, 100 + 1);
    EXPECT_EQ(w->get_width(), 202);
    EXPECT_EQ(w->get_height(), 101);

    w->keepAspectRatio = UIWidget::AspectRatioSource::BasedOnWidth;
    // Now the width drives the height, and a height set on its own is ignored.
    w->set_height(10);
    EXPECT_EQ(w->get_height(), 101);
    // The 1 is ignored in the same way: 400 / 2 = 200.
    w->SetDimensions(400, 1);
    EXPECT_EQ(w->get_height(), 200);
}

TEST_F(WidgetTest, APivotChangeKeepsTheDrawnRectangleWhileRawPivotMovesIt) {
    liroTest::TestUI ui = MakeUI();
    UIWidget* w = scene.Child(ui.root, "W")->AddComponent<UIWidget>();
    w->SetDimensions(100, 50);
    managed::Array<Vector3>* c = w->get_worldCorners();
    // The corners are copied as values, because later corner calls write into the same array and
    // would change what c refers to.
    Vector3 before0 = c->Get()[0], before2 = c->Get()[2];
    w->set_pivot(Pivot::TopLeft);
    // Centred on the origin, a 100 by 50 rectangle has its top-left corner at (-50, 25), so the
    // transform moves there to keep the drawing in place.
    ExpectNear(w->get_cachedTransform()->get_localPosition(), Vector3{-50, 25, 0}, "moved to the old top-left");
    c = w->get_worldCorners();
    ExpectNear(c->Get()[0], before0, "bottom-left stays");
    ExpectNear(c->Get()[2], before2, "top-right stays");

    // Only the meaning of the transform's position changes: the point (-50, 25) was the top-left
    // corner and is now the bottom-left one.
    w->set_rawPivot(Pivot::BottomLeft);
    ExpectNear(w->get_cachedTransform()->get_localPosition(), Vector3{-50, 25, 0}, "the transform stays");
    // Local corners are measured from the pivot and run clockwise from the bottom-left. They are
    // checked before the world corners are requested, since that call refills this array.
    managed::Array<Vector3>* local = w->get_localCorners();
    ExpectNear(local->Get()[0], Vector3{0, 0, 0}, "corner 0");
    ExpectNear(local->Get()[1], Vector3{0, 50, 0}, "corner 1");
    ExpectNear(local->Get()[2], Vector3{100, 50, 0}, "corner 2");
    ExpectNear(local->Get()[3], Vector3{100, 0, 0}, "corner 3");
    EXPECT_EQ(local, w->get_worldCorners());  // one shared array per widget
}

TEST_F(WidgetTest, TheMaterialSettersOfAPlainWidgetFailWithTheClassName) {
    liroTest::TestUI ui = MakeUI();
    UIWidget* w = scene.Child(ui.root, "W")->AddComponent<UIWidget>();
    // The calls are wrapped in functions so that each runs inside the try block and a throw ends
    // only its own case.
    const struct {
        std::function<void()> set;
        const char* message;
    } cases[] = {{[&] { w->set_material(nullptr); }, "UIWidget has no material setter"},
                 {[&] { w->set_mainTexture(nullptr); }, "UIWidget has no mainTexture setter"},
                 {[&] { w->set_shader(nullptr); }, "UIWidget has no shader setter"}};
    for (const auto& c : cases) {
        try {
            c.set();
            // This is reached only when a setter returns normally, which would otherwise pass
            // unnoticed.
            ADD_FAILURE() << c.message;
        } catch (const managed::ManagedException& e) {
            EXPECT_EQ(e.Get()->GetClass()->GetName(), "NotImplementedException");
            EXPECT_EQ(e.Get()->get_Message()->ToUTF8(), c.message);
        }
    }
}

TEST_F(WidgetTest, WidgetsOfOneDepthSortByMaterialInstanceIDWithAMaterialBeforeNone) {
    liroTest::TestUI ui = MakeUI();
    MorvaEngine::Material* m1 = shaders.MaterialFor("Unlit/Transparent Colored");
    MorvaEngine::Material* m2 = shaders.MaterialFor("Unlit/Text");
    LiroTestQuad* a = AddQuad(ui.root, "A", 3, m1);
    LiroTestQuad* b = AddQuad(ui.root, "B", 3, m2);
    LiroTestQuad* none = AddQuad(ui.root, "None", 3);
    LiroTestQuad* deeper = AddQuad(ui.root, "Deeper", 2);
    // The instance IDs are not fixed by the test, so the expected sign is worked out from them.
    int32_t expected = m1->GetInstanceID() < m2->GetInstanceID() ? -1 : 1;
    EXPECT_EQ(UIWidget::PanelCompareFunc(a, b), expected);
    EXPECT_EQ(UIWidget::PanelCompareFunc(b, a), -expected);
    EXPECT_EQ(UIWidget::PanelCompareFunc(a, none), -1);
    EXPECT_EQ(UIWidget::PanelCompareFunc(none, a), 1);
    // Depth is compared before material: the widget at depth 2 goes first although it has no
    // material and the other has one.
    EXPECT_EQ(UIWidget::PanelCompareFunc(deeper, a), -1);
    EXPECT_EQ(UIWidget::PanelCompareFunc(a, a), 0);
}

TEST_F(WidgetTest, DepthWithoutAPanelIsStoredAndWithOneReordersThePanelsList) {
    liroTest::TestUI ui = MakeUI();
    LiroTestQuad* a = AddQuad(ui.root, "A", 5);
    EXPECT_EQ(a->get_depth(), 5);
    EXPECT_EQ(a->get_raycastDepth(), 5);  // no panel before start
    LiroTestQuad* b = AddQuad(ui.root, "B", 1);
    frames.Frame();
    ASSERT_EQ(ui.panel->widgets->get_Count(), 2);
    EXPECT_EQ((*ui.panel->widgets)[0], b);
    // The list is reordered within the setter, with no frame in between.
    a->set_depth(0);
    EXPECT_EQ((*ui.panel->widgets)[0], a);
    ui.panel->set_depth(2);
    // The panel's depth of 2 counts for 2000, and the widget's own depth of 0 adds nothing.
    EXPECT_EQ(a->get_raycastDepth(), 2000);
}

// A depth change puts the widget back where a walk from the list's end to the first widget it does not
// go before would: checked against that walk, step by step, over depths and materials that tie.
TEST_F(WidgetTest, ADepthChangePutsTheWidgetAfterTheLastOneItDoesNotGoBefore) {
    liroTest::TestUI ui = MakeUI();
    MorvaEngine::Material* materials[] = {shaders.MaterialFor("Unlit/Transparent Colored"),
                                          shaders.MaterialFor("Unlit/Text"), nullptr};
    // Five depths and three material choices make 15 combinations for 30 widgets, so each occurs
    // twice and full ties are certain.
    std::vector<UIWidget*> quads;
    for (int i = 0; i < 30; ++i)
        quads.push_back(AddQuad(ui.root, ("Q" + std::to_string(i)).c_str(), (i * 7) % 5, materials[i % 3]));
    frames.Frame();
    ASSERT_EQ(ui.panel->widgets->get_Count(), 30);
    // The model starts from the panel's actual order, so ties that are already settled begin the
    // same way in both.
    std::vector<UIWidget*> model;
    for (int i = 0; i < 30; ++i) model.push_back((*ui.panel->widgets)[i]);
    for (int step = 0; step < 60; ++step) {
        // 11 and 30 share no factor, so the 60 steps visit every widget twice; the depths run from
        // -1 to 5.
        UIWidget* w = quads[(step * 11) % 30];
        const int depth = (step * 13) % 7 - 1;
        // Taking a widget out of the model and putting it back at an unchanged depth could move it
        // behind its equals, so such steps are skipped.
        if (depth == w->get_depth()) continue;
        w->set_depth(depth);
        // The widget leaves the model before the walk, because comparing it with itself gives 0
        // and would stop the walk there.
        model.erase(std::find(model.begin(), model.end(), w));
        // The walk goes on only while the result is -1, so a tie stops it and the widget lands
        // behind its equals.
        size_t at = model.size();
        while (at > 0 && UIWidget::PanelCompareFunc(w, model[at - 1]) == -1) --at;
        model.insert(model.begin() + long(at), w);
        for (int i = 0; i < 30; ++i)
            ASSERT_EQ((*ui.panel->widgets)[i], model[size_t(i)]) << "step " << step << " at " << i;
    }
}

// A widget joining its panel goes where the same walk puts it, built one widget a frame as a long list's rows
// join: depths that tie, runs of one material, materials made in an order other than their use, none, and a
// destroyed one.
TEST_F(WidgetTest, AWidgetJoiningItsPanelGoesAfterTheLastOneItDoesNotGoBefore) {
    liroTest::TestUI ui = MakeUI();
    MorvaEngine::Material* made[4];
    for (auto*& m : made) m = shaders.MaterialFor("Unlit/Transparent Colored");
    MorvaEngine::Material* gone = shaders.MaterialFor("Unlit/Text");
    // The pointer stays in the table below after its object is destroyed, so the comparison also
    // has to handle such a material.
    MorvaEngine::Object::DestroyImmediate(gone);
    MorvaEngine::Material* materials[] = {made[2], made[0], nullptr, made[3], made[2], gone, made[1], made[2]};
    // The panel gets a frame of its own first, so every later frame brings in exactly one widget.
    frames.Frame();
    std::vector<UIWidget*> model;
    for (int i = 0; i < 64; ++i) {
        const int depth = (i * 5) % 3;
        // Each run of eight widgets uses every entry of the table once, since 3 and 8 share no
        // factor, and i / 8 shifts the starting entry from run to run.
        UIWidget* w = AddQuad(ui.root, ("Q" + std::to_string(i)).c_str(), depth, materials[(i * 3 + i / 8) % 8]);
        frames.Frame();
        size_t at = model.size();
        while (at > 0 && UIWidget::PanelCompareFunc(w, model[at - 1]) == -1) --at;
        model.insert(model.begin() + long(at), w);
        // The count is checked before the list is indexed, so a widget that failed to join ends
        // the test before anything past the end is read.
        ASSERT_EQ(ui.panel->widgets->get_Count(), int32_t(model.size()));
        for (size_t k = 0; k < model.size(); ++k)
            ASSERT_EQ((*ui.panel->widgets)[int32_t(k)], model[k]) << "widget " << i << " at " << k;
    }
}

TEST_F(WidgetTest, ASnapshotPointTagsItsObjectEditorOnly) {
    GameObject* go = scene.Make("Snapshot");
    auto* point = go->AddComponent<UISnapshotPoint>();
    EXPECT_TRUE(point->isOrthographic);
    EXPECT_EQ(point->fieldOfView, 35);
    // The tag is read only after a frame, once the component has had its start-up calls.
    frames.Frame();
    EXPECT_EQ(go->get_tag()->ToUTF8(), "EditorOnly");
}

}  // namespace widgettest
