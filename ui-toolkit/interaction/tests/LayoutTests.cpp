// Grid and table layout: the grid's cells by arrangement, line length and pivot, its sortings (the
// older "sorted" flag among them) and cell snapping, child list operations, the first layout that never
// animates and repositionNow; the table's measured cells, rows of a column count, cell alignment,
// inactive children, an empty table, and a size tween asking the table above it for a new layout.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/anim/SpringPosition.h"
#include "ui-toolkit/core/anim/TweenWidth.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/tests/InteractionTestSupport.h"
#include "ui-toolkit/tests/TestWidgets.h"
#include "ui-toolkit/tests/ToolkitWorld.h"

namespace layouttest {
using MorvaEngine::GameObject;
using MorvaEngine::Transform;
using MorvaEngine::Vector2;
using MorvaEngine::Vector3;

class LayoutTest : public liroTest::ToolkitTest {
  protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        ui = MakeUI();
        frames.Frame();
    }
    // Children named in order, each a quad of w x h placed at (x, y).
    std::vector<Transform*> Children(GameObject* parent, std::vector<std::string> names, int32_t w = 100,
                                     int32_t h = 50) {
        std::vector<Transform*> out;
        float at = 0.0f;
        for (const std::string& n : names) {
            LiroTestQuad* q = AddQuad(parent, n.c_str(), 1);
            q->SetDimensions(w, h);
            q->get_transform()->set_localPosition(Vector3{at, -at, 0});
            at += 7.0f;
            out.push_back(q->get_transform());
        }
        return out;
    }
    static std::vector<Vector2> Positions(const std::vector<Transform*>& ts) {
        std::vector<Vector2> out;
        for (Transform* t : ts) out.push_back(Vector2{t->get_localPosition().x, t->get_localPosition().y});
        return out;
    }
    static std::vector<std::string> Names(managed::List<Transform*>* list) {
        std::vector<std::string> out;
        for (int32_t i = 0; i < list->get_Count(); ++i) out.push_back((*list)[i]->get_name()->ToUTF8());
        return out;
    }
    // Measured layouts go through widget corners in world space: equal to a thousandth.
    static void ExpectNear(const std::vector<Vector2>& got, const std::vector<Vector2>& want, const char* what = "") {
        ASSERT_EQ(got.size(), want.size()) << what;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, want[i].x, 1e-3f) << what << " child " << i;
            EXPECT_NEAR(got[i].y, want[i].y, 1e-3f) << what << " child " << i;
        }
    }
    UIGrid* Grid() { return scene.Child(ui.root, "Grid")->AddComponent<UIGrid>(); }
    UITable* Table() { return scene.Child(ui.root, "Table")->AddComponent<UITable>(); }

    liroTest::TestUI ui;
};

TEST_F(LayoutTest, GridCellsFollowArrangementLineLengthAndPivot) {
    using A = UIGrid::Arrangement;
    using P = UIWidgetPivot;
    struct Case {
        const char* name;
        A arrangement;
        int32_t maxPerLine;
        P pivot;
        std::vector<Vector2> expected;
    };
    const Case cases[] = {
        {"two per line, centred: all shifted by (-50, +50)",
         A::Horizontal,
         2,
         P::Center,
         {{-50, 50}, {50, 50}, {-50, 0}, {50, 0}, {-50, -50}}},
        {"two per line from the top left",
         A::Horizontal,
         2,
         P::TopLeft,
         {{0, 0}, {100, 0}, {0, -50}, {100, -50}, {0, -100}}},
        {"one row without a line length",
         A::Horizontal,
         0,
         P::TopLeft,
         {{0, 0}, {100, 0}, {200, 0}, {300, 0}, {400, 0}}},
        {"one column without a line length",
         A::Vertical,
         0,
         P::TopLeft,
         {{0, 0}, {0, -50}, {0, -100}, {0, -150}, {0, -200}}},
        {"columns of two, bottom right",
         A::Vertical,
         2,
         P::BottomRight,
         {{-200, 50}, {-200, 0}, {-100, 50}, {-100, 0}, {0, 50}}},
    };
    for (const Case& c : cases) {
        UIGrid* grid = Grid();
        grid->arrangement = c.arrangement;
        grid->maxPerLine = c.maxPerLine;
        grid->pivot = c.pivot;
        grid->cellWidth = 100;
        grid->cellHeight = 50;
        auto kids = Children(grid->get_gameObject(), {"a", "b", "c", "d", "e"});
        int repositioned = 0;
        grid->onReposition = managed::NewDelegate<UIGrid::OnReposition>([&] { ++repositioned; });
        frames.Frame();
        EXPECT_EQ(Positions(kids), c.expected) << c.name;
        EXPECT_EQ(repositioned, 1) << c.name;
        EXPECT_FALSE(grid->get_enabled()) << c.name;  // laid out once, then off
    }
}

TEST_F(LayoutTest, GridSortingsIncludingTheOlderSortedFlagAndCellSnap) {
    using S = UIGrid::Sorting;
    struct Case {
        const char* name;
        bool sorted;
        S sorting;
        UIGrid::Arrangement arrangement;
        std::vector<std::string> order;
    };
    // Children "c", "a", "b" stand at (0, 0), (7, -7), (14, -14) before the layout.
    const Case cases[] = {
        {"sibling order", false, S::None, UIGrid::Arrangement::Horizontal, {"c", "a", "b"}},
        {"alphabetic", false, S::Alphabetic, UIGrid::Arrangement::Horizontal, {"a", "b", "c"}},
        {"the older flag sorts by name", true, S::None, UIGrid::Arrangement::Horizontal, {"a", "b", "c"}},
        {"the older flag leaves a chosen sorting", true, S::Vertical, UIGrid::Arrangement::Horizontal, {"c", "a", "b"}},
        {"cell snap never reorders", false, S::Alphabetic, UIGrid::Arrangement::CellSnap, {"c", "a", "b"}},
    };
    for (const Case& c : cases) {
        UIGrid* grid = Grid();
        liroTest::StoredField<bool>(grid, "sorted") = c.sorted;
        grid->sorting = c.sorting;
        grid->arrangement = c.arrangement;
        Children(grid->get_gameObject(), {"c", "a", "b"});
        grid->Reposition();
        EXPECT_EQ(Names(grid->GetChildList()), c.order) << c.name;
        if (c.sorted) {
            EXPECT_FALSE(liroTest::StoredField<bool>(grid, "sorted")) << c.name;
            EXPECT_EQ(grid->sorting, c.sorting == S::None ? S::Alphabetic : c.sorting) << c.name;
        }
    }
    // Snapping with a cell width of 0 leaves x alone; y goes to the nearest 50.
    UIGrid* grid = Grid();
    grid->arrangement = UIGrid::Arrangement::CellSnap;
    grid->cellWidth = 0;
    grid->cellHeight = 50;
    auto kids = Children(grid->get_gameObject(), {"p", "q"});
    kids[1]->set_localPosition(Vector3{33, -30, 0});
    grid->Reposition();
    EXPECT_EQ(Positions(kids), (std::vector<Vector2>{{0, 0}, {33, -50}}));
}

TEST_F(LayoutTest, GridChildOperations) {
    UIGrid* grid = Grid();
    grid->cellWidth = 100;
    auto kids = Children(grid->get_gameObject(), {"a", "b", "c"});
    frames.Frame();
    EXPECT_EQ(grid->GetChild(2), kids[2]);
    EXPECT_EQ(grid->GetChild(3), nullptr);
    EXPECT_EQ(grid->GetIndex(kids[1]), 1);
    GameObject* stray = scene.Child(ui.root, "stray");
    EXPECT_EQ(grid->GetIndex(stray->get_transform()), -1);

    // Not in the list: nothing moves.
    kids[2]->set_localPosition(Vector3{999, 0, 0});
    EXPECT_FALSE(grid->RemoveChild(stray->get_transform()));
    EXPECT_EQ(kids[2]->get_localPosition().x, 999.0f);
    // In the list: the rest close up; the transform stays a child.
    EXPECT_TRUE(grid->RemoveChild(kids[0]));
    EXPECT_EQ(Positions({kids[1], kids[2]}), (std::vector<Vector2>{{0, 0}, {100, 0}}));
    EXPECT_EQ(kids[0]->get_parent(), grid->get_transform());

    int repositioned = 0;
    grid->onReposition = managed::NewDelegate<UIGrid::OnReposition>([&] { ++repositioned; });
    grid->AddChild(stray->get_transform());
    EXPECT_EQ(stray->get_transform()->get_parent(), grid->get_transform());
    EXPECT_EQ(stray->get_transform()->get_localPosition().x, 300.0f);
    EXPECT_EQ(repositioned, 0);
}

TEST_F(LayoutTest, TheFirstLayoutPlacesAtOnceAndRepositionNowAnimatesTheNextOne) {
    UIGrid* grid = Grid();
    grid->cellWidth = 100;
    grid->animateSmoothly = true;
    auto kids = Children(grid->get_gameObject(), {"a", "b"});
    frames.Frame();
    EXPECT_EQ(Positions(kids), (std::vector<Vector2>{{0, 0}, {100, 0}}));
    EXPECT_TRUE(grid->animateSmoothly);
    EXPECT_EQ(kids[0]->GetComponent<SpringPosition>(), nullptr);

    grid->cellWidth = 200;
    grid->set_repositionNow(false);
    EXPECT_FALSE(grid->get_enabled());
    grid->set_repositionNow(true);
    EXPECT_TRUE(grid->get_enabled());
    frames.Frame();
    EXPECT_FALSE(grid->get_enabled());
    auto* sp = kids[1]->GetComponent<SpringPosition>();
    ASSERT_NE(sp, nullptr);
    EXPECT_EQ(sp->target, (Vector3{200, 0, 0}));
    EXPECT_TRUE(sp->ignoreTimeScale);
    EXPECT_TRUE(sp->updateScrollView);
    EXPECT_LT(kids[1]->get_localPosition().x, 200.0f);
    for (int i = 0; i < 120; ++i) frames.Frame();
    EXPECT_EQ(kids[1]->get_localPosition().x, 200.0f);
}

TEST_F(LayoutTest, ATableOfThreeColumnsPlacesSevenChildrenInRowsOfThreeThreeAndOne) {
    UITable* table = Table();
    table->columns = 3;
    auto kids = Children(table->get_gameObject(), {"0", "1", "2", "3", "4", "5", "6"});
    frames.Frame();
    std::vector<Vector2> expected;
    for (int i = 0; i < 7; ++i)
        expected.push_back(
            Vector2{50.0f + 100.0f * static_cast<float>(i % 3), -25.0f - 50.0f * static_cast<float>(i / 3)});
    ExpectNear(Positions(kids), expected);
    // Padding adds its amount on each side of every cell; Up grows the rows upwards.
    table->padding = Vector2{5, 10};
    table->direction = UITable::Direction::Up;
    table->Reposition();
    ExpectNear(Positions({kids[0], kids[4]}), {{55, 35}, {165, 105}});
}

// A stored column count far above the number of children (screen data is outside input) lays the children
// out in one row, as any count of at least the children does, without cells for the empty columns.
TEST_F(LayoutTest, AHugeStoredColumnCountIsOneRow) {
    UITable* table = Table();
    table->columns = 2147483647;
    auto kids = Children(table->get_gameObject(), {"a", "b", "c"});
    table->Reposition();
    ExpectNear(Positions(kids), {{50, -25}, {150, -25}, {250, -25}});
}

TEST_F(LayoutTest, CellAlignmentSlidesANarrowChildAcrossItsColumn) {
    using P = UIWidgetPivot;
    struct Case {
        P alignment;
        float x;
    };
    for (const Case& c : {Case{P::TopLeft, 30}, Case{P::Top, 50}, Case{P::TopRight, 70}}) {
        UITable* table = Table();
        table->columns = 1;
        table->cellAlignment = c.alignment;
        auto wide = Children(table->get_gameObject(), {"wide"}, 100, 50);
        auto narrow = Children(table->get_gameObject(), {"narrow"}, 60, 50);
        table->Reposition();
        EXPECT_NEAR(wide[0]->get_localPosition().x, 50.0f, 1e-3f);
        EXPECT_NEAR(narrow[0]->get_localPosition().x, c.x, 1e-3f) << static_cast<int>(c.alignment);
    }
}

TEST_F(LayoutTest, InactiveChildrenTakeACellOnlyWhenNotHiddenAndAnEmptyTableStillReports) {
    for (bool hide : {true, false}) {
        UITable* table = Table();
        table->hideInactive = hide;
        auto kids = Children(table->get_gameObject(), {"a", "b", "c"});
        kids[1]->get_gameObject()->SetActive(false);
        table->Reposition();
        EXPECT_NEAR(kids[2]->get_localPosition().x, hide ? 150.0f : 250.0f, 1e-3f) << hide;
    }
    UITable* empty = Table();
    int repositioned = 0;
    empty->onReposition = managed::NewDelegate<UITable::OnReposition>([&] { ++repositioned; });
    frames.Frame();
    EXPECT_EQ(repositioned, 1);
    EXPECT_FALSE(empty->get_enabled());
}

TEST_F(LayoutTest, AWidthTweenAsksTheTableAboveForALayout) {
    UITable* table = Table();
    auto kids = Children(table->get_gameObject(), {"a", "b"});
    frames.Frame();
    ASSERT_NEAR(kids[1]->get_localPosition().x, 150.0f, 1e-3f);
    TweenWidth* tw = TweenWidth::Begin(kids[0]->GetComponent<UIWidget>(), 0.0f, 300);
    tw->updateTable = true;
    tw->Sample(1.0f, true);
    EXPECT_TRUE(table->get_enabled());
    frames.Frame();
    EXPECT_NEAR(kids[1]->get_localPosition().x, 350.0f, 1e-3f);
    EXPECT_FALSE(table->get_enabled());
}

}  // namespace layouttest
