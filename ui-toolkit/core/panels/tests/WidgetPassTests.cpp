// The panels' pass over their widgets each frame gives a widget whose inputs are as they were a short answer: the
// same scripted sequence of changes (each kind of input a widget's pass reads) is played once with every widget
// asked in full and once with the short answers, and both leave the same draw calls and widget states frame by
// frame.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/managed/Delegate.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/panels/UIDrawCall.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UIWidget.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/tests/TestWidgets.h"
#include "ui-toolkit/tests/ToolkitWorld.h"

namespace widgetpasstest {
using MorvaEngine::Color;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;

// Bits, so that a difference in the last place shows.
std::string Bits(float f) {
    uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return std::to_string(u);
}

class WidgetPassTest : public liroTest::ToolkitTest {
  protected:
    void TearDown() override {
        UIPanel::SetFullWidgetChecks(false);
        liroTest::ToolkitTest::TearDown();
    }

    struct Scene {
        liroTest::TestUI ui;
        LiroTestQuad* holder = nullptr;  // draws nothing: its colour's alpha reaches its children
        LiroTestQuad* a = nullptr;
        LiroTestQuad* b = nullptr;
        LiroTestQuad* c = nullptr;
        UIPanel* sub = nullptr;
        LiroTestQuad* d = nullptr;
        LiroTestQuad* e = nullptr;
        UIGrid* grid = nullptr;
        LiroTestQuad* cell0 = nullptr;
        LiroTestQuad* cell1 = nullptr;
        LiroTestQuad* anchored = nullptr;
        std::vector<LiroTestQuad*> quads;
        int32_t changes = 0;
    };

    LiroTestQuad* Quad(Scene& s, GameObject* parent, const char* name, int32_t depth, float x, float y) {
        LiroTestQuad* q = AddQuad(parent, name, depth, shaders.MaterialFor("Unlit/Text"));
        q->SetDimensions(20, 10);
        q->get_cachedTransform()->set_localPosition(Vector3{x, y, 0});
        int32_t* changes = &s.changes;
        q->onChange = managed::NewDelegate<UIWidget::OnDimensionsChanged>([changes] { ++*changes; });
        s.quads.push_back(q);
        return q;
    }

    void Build(Scene& s) {
        s.ui = MakeUI();
        GameObject* holderGo = scene.Child(s.ui.root, "Holder");
        s.holder = holderGo->AddComponent<LiroTestQuad>();
        s.holder->SetDimensions(200, 100);
        s.quads.push_back(s.holder);
        s.a = Quad(s, holderGo, "A", 1, 10, 0);
        s.b = Quad(s, holderGo, "B", 2, -10, 20);
        s.c = Quad(s, s.ui.root, "C", 3, 50, 50);
        GameObject* subGo = scene.Child(s.ui.root, "Sub");
        s.sub = subGo->AddComponent<UIPanel>();
        s.sub->set_depth(4);
        s.d = Quad(s, subGo, "D", 0, 100, -40);
        s.e = Quad(s, s.d->get_gameObject(), "E", 1, 5, 5);
        GameObject* gridGo = scene.Child(s.ui.root, "Grid");
        gridGo->get_transform()->set_localPosition(Vector3{-200, 0, 0});
        s.grid = gridGo->AddComponent<UIGrid>();
        s.grid->cellWidth = 40;
        s.cell0 = Quad(s, gridGo, "Cell0", 5, 0, 0);
        s.cell1 = Quad(s, gridGo, "Cell1", 6, 0, 0);
        s.anchored = Quad(s, holderGo, "Anchored", 7, 0, 0);
        s.anchored->SetAnchor(holderGo, 4, 4, -4, -4);
    }

    // What a frame leaves: every panel's draw calls (vertices and colours) and each widget's pass state.
    std::string Snapshot(const Scene& s) {
        std::string out;
        managed::List<UIPanel*>* panels = UIPanel::get_list();
        for (int32_t p = 0; p < panels->get_Count(); ++p) {
            UIPanel* panel = (*panels)[p];
            out += "panel " + std::to_string(p) + ":";
            for (int32_t i = 0; i < panel->drawCalls->get_Count(); ++i) {
                UIDrawCall* dc = (*panel->drawCalls)[i];
                out += " dc" + std::to_string(i) + "[";
                for (int32_t v = 0; v < dc->verts->size; ++v) {
                    const Vector3& pt = dc->verts->buffer->Get()[v];
                    const MorvaEngine::Color32& col = dc->cols->buffer->Get()[v];
                    out += Bits(pt.x) + "," + Bits(pt.y) + "," + Bits(pt.z) + "/" + std::to_string(col.a) + " ";
                }
                out += "]";
            }
            out += "\n";
        }
        for (LiroTestQuad* q : s.quads) {
            out += q->get_gameObject()->get_name()->ToUTF8() + " fills " + std::to_string(q->fills) + " alpha " +
                   Bits(q->finalAlpha) + " vis " + std::to_string(q->get_isVisibleByAlpha()) +
                   std::to_string(q->get_isVisibleByPanel()) + " changed " +
                   std::to_string(q->get_isChangedForRebuild()) + std::to_string(q->get_isMoved()) + " w " +
                   std::to_string(q->get_width()) + "x" + std::to_string(q->get_height()) + "\n";
        }
        out += "changes " + std::to_string(s.changes) + "\n";
        return out;
    }

    // The sequence: one change of each kind a widget's pass reads, each followed by a frame and its snapshot.
    std::vector<std::string> Play(bool fullChecks) {
        UIPanel::SetFullWidgetChecks(fullChecks);
        Scene s;
        Build(s);
        const std::vector<std::function<void()>> steps = {
            [] {},  // settled
            [] {},  // nothing changed
            [&] {
                s.a->get_cachedTransform()->set_localPosition(Vector3{30, 5, 0});
            },  // own transform
            [&] {
                s.holder->get_cachedTransform()->set_localPosition(Vector3{15, 0, 0});
            },  // a parent's
            [&] {
                s.holder->get_cachedTransform()->set_localScale(Vector3{2, 1, 1});
            },
            [&] {  // re-parenting, under another panel
                s.b->get_cachedTransform()->set_parent(s.d->get_cachedTransform());
                s.b->ParentHasChanged();
            },
            [&] { s.sub->set_alpha(0.5f); },  // a parent panel's alpha
            [&] {
                s.holder->SetColorField(Color{1, 1, 1, 0.25f});
            },  // a parent's alpha, written to its field
            [&] {
                s.e->SetColorField(Color{1, 1, 1, 0.75f});
            },                                 // its own, so
            [&] { s.c->set_enabled(false); },  // disabled
            [] {},
            [&] { s.c->set_enabled(true); },  // enabled again
            [&] {                             // the layout rebuilt
                s.grid->cellWidth = 60;
                s.grid->set_repositionNow(true);
            },
            [&] { s.a->SetDimensions(40, 20); },        // a rect size
            [&] { s.holder->SetDimensions(120, 80); },  // an anchor target's size
            [&] {
                s.a->set_color(Color{1, 0, 0, 1});
            },
            [&] {  // static widgets keep their geometry where they move
                s.sub->widgetsAreStatic = true;
                s.d->get_cachedTransform()->set_localPosition(Vector3{90, -40, 0});
            },
            [&] {
                s.sub->widgetsAreStatic = false;
                s.e->get_cachedTransform()->set_localPosition(Vector3{6, 5, 0});
            },
            [&] { s.d->get_cachedTransform()->set_hasChanged(true); },  // the mark set by hand
            [&] { s.holder->get_gameObject()->SetActive(false); },
            [&] { s.holder->get_gameObject()->SetActive(true); },
            [] {},
        };
        std::vector<std::string> frames_;
        for (size_t i = 0; i < steps.size(); ++i) {
            steps[i]();
            frames.Frame();
            frames_.push_back("step " + std::to_string(i) + "\n" + Snapshot(s));
        }
        scene.Clear();
        frames.Frame();
        return frames_;
    }
};

TEST_F(WidgetPassTest, UnchangedWidgetsShortAnswersLeaveWhatTheFullPassLeaves) {
    const std::vector<std::string> full = Play(true);
    const std::vector<std::string> quick = Play(false);
    ASSERT_EQ(full.size(), quick.size());
    for (size_t i = 0; i < full.size(); ++i) EXPECT_EQ(full[i], quick[i]);
    // The sequence did change what was drawn.
    EXPECT_NE(full[1], full[2]);
    EXPECT_NE(full[6], full[7]);
    EXPECT_NE(full[7], full[8]);
}

}  // namespace widgetpasstest
