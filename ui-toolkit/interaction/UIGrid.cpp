/*
 * Arranges the direct children of a transform, UIGrid in cells of fixed size and UITable in
 * columns and rows sized from measured widget bounds. Both run the same path in Reposition:
 * GetChildList filters and sorts, a layout step places the children and shifts them for the pivot,
 * the panel constraint follows if wanted, and onReposition fires last. Setting repositionNow
 * enables the component, whose next frame callback does the layout and disables it again. Init
 * must have found mPanel before the constraint can act.
 */
#include "ui-toolkit/interaction/UIGrid.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/StringOps.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/math/Bounds.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/anim/SpringPosition.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/util/LiroMath.h"
#include "ui-toolkit/core/util/LiroTools.h"
#include "ui-toolkit/core/util/LiroToolsGenerics.h"
#include "ui-toolkit/interaction/UIScrollView.h"

namespace {
using LayoutTransform = MorvaEngine::Transform;
using LayoutList = managed::List<MorvaEngine::Transform*>;
using LayoutVector3 = MorvaEngine::Vector3;

int32_t CompareFloats(float a, float b) {
    if (a < b) return -1;
    if (a > b) return 1;
    // When all three tests fail, at least one side is NaN.
    if (a == b) return 0;
    // NaN sorts first, as the platform's float comparison does.
    bool an = std::isnan(a), bn = std::isnan(b);
    // Equal flags here mean both are NaN, so they tie; otherwise the NaN side goes first, which
    // keeps the order consistent for the sort.
    return an == bn ? 0 : (an ? -1 : 1);
}

// Builds a new list, so callers may sort it or remove from it without touching the hierarchy. With
// hideInactive set the test is activeInHierarchy, so an inactive ancestor leaves the list empty.
LayoutList* DirectChildren(LayoutTransform* parent, bool hideInactive) {
    auto* list = managed::New<LayoutList>();
    for (int32_t i = 0, n = parent->get_childCount(); i < n; ++i) {
        LayoutTransform* t = parent->GetChild(i);
        if (!hideInactive || (managed::IsAlive(t) && t->get_gameObject()->get_activeInHierarchy())) list->Add(t);
    }
    return list;
}

void SortList(LayoutList* list, int32_t (*cmp)(LayoutTransform*, LayoutTransform*)) {
    list->Sort([cmp](LayoutTransform* a, LayoutTransform* b) { return cmp(a, b); });
}

void SortList(LayoutList* list, LiroTransformComparison* cmp) {
    list->Sort([cmp](LayoutTransform* a, LayoutTransform* b) { return cmp->Invoke(a, b); });
}

// Moves every child of parent by (-fx, -fy): through its position spring's target when it has one.
void ShiftChildren(LayoutTransform* parent, float fx, float fy) {
    for (int32_t i = 0, n = parent->get_childCount(); i < n; ++i) {
        LayoutTransform* t = parent->GetChild(i);
        // After an animated layout the final place is held in the spring's target, not in
        // localPosition, so the shift has to go there to change where the child ends up.
        auto* sp = t->GetComponent<SpringPosition>();
        if (managed::IsAlive(sp)) {
            sp->target.x -= fx;
            sp->target.y -= fy;
        } else {
            LayoutVector3 pos = t->get_localPosition();
            pos.x -= fx;
            pos.y -= fy;
            t->set_localPosition(pos);
        }
    }
}

// The scrollbars are updated after the constraint so that they reflect the moved target; a panel
// without a UIScrollView skips that step.
void ConstrainAndRefresh(UIPanel* panel, LayoutTransform* target) {
    panel->ConstrainTargetToBounds(target, true);
    auto* sv = panel->GetComponent<UIScrollView>();
    if (managed::IsAlive(sv)) sv->UpdateScrollbars(true);
}
}  // namespace

// --- UIGrid ---

int32_t UIGrid::SortByName(Transform* a, Transform* b) {
    // Names compare as text, not as numbers, so "Item 10" comes before "Item 2".
    return managed::StringOps::Compare(a->get_name(), b->get_name());
}

int32_t UIGrid::SortHorizontal(Transform* a, Transform* b) {
    return CompareFloats(a->get_localPosition().x, b->get_localPosition().x);
}

int32_t UIGrid::SortVertical(Transform* a, Transform* b) {
    // The operands are swapped because y grows upwards and the top child should come first: with a
    // at 0 and b at -50 the call compares -50 to 0 and returns -1, putting a ahead.
    return CompareFloats(b->get_localPosition().y, a->get_localPosition().y);
}

void UIGrid::set_repositionNow(bool value) {
    // Passing false does nothing, so it cannot cancel a request already made.
    if (!value) return;
    mReposition = true;
    // Enabling lets Update run, and several requests before then end in one layout.
    set_enabled(true);
}

UIGrid::TransformList* UIGrid::GetChildList() {
    TransformList* list = DirectChildren(get_transform(), hideInactive);
    // CellSnap derives each place from the child's own position, so sort order would have no
    // effect and hierarchy order is kept.
    if (sorting != Sorting::None && arrangement != Arrangement::CellSnap) {
        switch (sorting) {
            case Sorting::Alphabetic:
                SortList(list, &UIGrid::SortByName);
                break;
            case Sorting::Horizontal:
                SortList(list, &UIGrid::SortHorizontal);
                break;
            case Sorting::Vertical:
                SortList(list, &UIGrid::SortVertical);
                break;
            default:
                // A delegate set from code wins over the Sort method.
                if (onCustomSort != nullptr)
                    SortList(list, onCustomSort);
                else
                    Sort(list);
                break;
        }
    }
    return list;
}

UIGrid::Transform* UIGrid::GetChild(int32_t index) {
    TransformList* list = GetChildList();
    // The index counts in the filtered and sorted order, not sibling order, and must be zero or
    // more. An index at or past the count gives null. Each call builds the list anew, so loops
    // should fetch it once.
    return index < list->get_Count() ? (*list)[index] : nullptr;
}

// Uses the same order as GetChild and gives -1 for a transform not in the list, such as an
// inactive child under hideInactive.
int32_t UIGrid::GetIndex(Transform* trans) { return GetChildList()->IndexOf(trans); }

// The bool is ignored; the sorting field alone decides the order. The parent is set before the
// list is built so that the newcomer is included. This path skips the panel constraint and
// onReposition.
void UIGrid::AddChild(Transform* trans, bool) {
    if (!managed::IsAlive(trans)) return;
    trans->set_parent(get_transform());
    ResetPosition(GetChildList());
}

// Takes t out of the list and closes the gap, but leaves its parent unchanged: a later Reposition
// places it again if it is still a child.
bool UIGrid::RemoveChild(Transform* t) {
    TransformList* list = GetChildList();
    if (!list->Remove(t)) return false;
    ResetPosition(list);
    return true;
}

void UIGrid::Init() {
    mInitDone = true;
    mPanel = LiroTools::FindInParents<UIPanel>(get_gameObject());
}

void UIGrid::Start() {
    if (!mInitDone) Init();
    // The first layout places the children at once, whatever animateSmoothly says.
    bool smooth = animateSmoothly;
    animateSmoothly = false;
    Reposition();
    animateSmoothly = smooth;
    set_enabled(false);
}

// Does not test mReposition, so enabling the component by any means causes one layout.
void UIGrid::Update() {
    Reposition();
    set_enabled(false);
}

void UIGrid::OnValidate() {
    if (!MorvaEngine::Application::get_isPlaying() && LiroTools::GetActive(this)) Reposition();
}

void UIGrid::Reposition() {
    // Covers a Reposition call that arrives before Start, since ConstrainWithinPanel needs the
    // panel found by Init.
    if (MorvaEngine::Application::get_isPlaying() && !mInitDone && LiroTools::GetActive(get_gameObject())) Init();
    // A set sorted flag is converted once into Alphabetic, unless another sort mode is already
    // chosen, and then cleared.
    if (sorted) {
        sorted = false;
        if (sorting == Sorting::None) sorting = Sorting::Alphabetic;
    }
    ResetPosition(GetChildList());
    if (keepWithinPanel) ConstrainWithinPanel();
    // With animated children this fires when the springs have been set up, not when they arrive.
    if (onReposition != nullptr) onReposition->Invoke();
}

void UIGrid::ConstrainWithinPanel() {
    if (mPanel) ConstrainAndRefresh(mPanel.Get(), get_transform());
}

void UIGrid::ResetPosition(TransformList* list) {
    mReposition = false;
    // x counts along the current line and y counts lines; in the vertical arrangement a line is a
    // column, so x then runs downwards.
    int32_t x = 0, y = 0, maxX = 0, maxY = 0;
    const bool animate = animateSmoothly && MorvaEngine::Application::get_isPlaying();
    for (int32_t i = 0, n = list->get_Count(); i < n; ++i) {
        Transform* t = (*list)[i];
        LayoutVector3 pos = t->get_localPosition();
        const float depth = pos.z;
        if (arrangement == Arrangement::CellSnap) {
            // Snaps to the nearest multiple: with cellWidth 200, 290 becomes 200 and 310 becomes
            // 400. A size of zero or less leaves that axis alone, which also avoids dividing by
            // zero.
            if (cellWidth > 0.0f) pos.x = std::round(pos.x / cellWidth) * cellWidth;
            if (cellHeight > 0.0f) pos.y = std::round(pos.y / cellHeight) * cellHeight;
        } else if (arrangement == Arrangement::Horizontal) {
            // With three per line and cells of 200 by 100, the fourth child has x 0 and y 1 and
            // lands at (0, -100); the vertical branch below puts it at (200, 0). Depth is kept in
            // both.
            pos = LayoutVector3{cellWidth * static_cast<float>(x), -cellHeight * static_cast<float>(y), depth};
        } else {
            pos = LayoutVector3{cellWidth * static_cast<float>(y), -cellHeight * static_cast<float>(x), depth};
        }
        if (animate) {
            SpringPosition* sp = SpringPosition::Begin(t->get_gameObject(), pos, 15.0f);
            sp->updateScrollView = true;
            sp->ignoreTimeScale = true;
        } else {
            t->set_localPosition(pos);
        }
        // Recorded before the wrap below resets x, or the last cell of a full line would be
        // missed.
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
        // The increment must stay in the first operand: with maxPerLine at zero the second is
        // false, yet x still has to advance to give one endless line.
        if (++x >= maxPerLine && maxPerLine > 0) {
            x = 0;
            ++y;
        }
    }
    // The loop already grows right and down from the origin, so this pivot needs no shift.
    if (pivot == UIWidgetPivot::TopLeft) return;
    MorvaEngine::Vector2 po = LiroMath::GetPivotOffset(pivot);
    float fx, fy;
    if (arrangement == Arrangement::Horizontal) {
        // The extent runs between cell positions, hence highest indices rather than counts. For 3
        // by 2 cells of 200 by 100 and an offset of (0.5, 0.5), fx is 200 and fy is -50, so the
        // first child moves from (0, 0) to (-200, 50).
        fx = MorvaEngine::Mathf::Lerp(0.0f, static_cast<float>(maxX) * cellWidth, po.x);
        fy = MorvaEngine::Mathf::Lerp(-static_cast<float>(maxY) * cellHeight, 0.0f, po.y);
    } else {
        // Lines are columns here, so maxY measures the width and maxX the height.
        fx = MorvaEngine::Mathf::Lerp(0.0f, static_cast<float>(maxY) * cellWidth, po.x);
        fy = MorvaEngine::Mathf::Lerp(-static_cast<float>(maxX) * cellHeight, 0.0f, po.y);
    }
    ShiftChildren(get_transform(), fx, fy);
}

// --- UITable ---

void UITable::set_repositionNow(bool value) {
    if (!value) return;
    mReposition = true;
    set_enabled(true);
}

UITable::TransformList* UITable::GetChildList() {
    TransformList* list = DirectChildren(get_transform(), hideInactive);
    switch (sorting) {
        case Sorting::None:
            break;
        case Sorting::Alphabetic:
            SortList(list, &UIGrid::SortByName);
            break;
        case Sorting::Horizontal:
            SortList(list, &UIGrid::SortHorizontal);
            break;
        case Sorting::Vertical:
            SortList(list, &UIGrid::SortVertical);
            break;
        default:
            if (onCustomSort != nullptr)
                SortList(list, onCustomSort);
            else
                Sort(list);
            break;
    }
    return list;
}

// Custom sorting without a delegate falls back to names unless a subclass overrides this.
void UITable::Sort(TransformList* list) { SortList(list, &UIGrid::SortByName); }

void UITable::Start() {
    Init();
    Reposition();
    set_enabled(false);
}

void UITable::Init() {
    mInitDone = true;
    mPanel = LiroTools::FindInParents<UIPanel>(get_gameObject());
}

void UITable::LateUpdate() {
    // Unlike UIGrid's Update, this lays out only on a pending request; merely enabling the table
    // just disables it again.
    if (mReposition) Reposition();
    set_enabled(false);
}

void UITable::OnValidate() {
    if (!MorvaEngine::Application::get_isPlaying() && LiroTools::GetActive(this)) Reposition();
}

void UITable::Reposition() {
    if (MorvaEngine::Application::get_isPlaying() && !mInitDone && LiroTools::GetActive(this)) Init();
    mReposition = false;
    TransformList* list = GetChildList();
    // An empty table skips the layout, but the constraint and the callback below still run.
    if (list->get_Count() > 0) RepositionVariableSize(list);
    if (keepWithinPanel && mPanel) ConstrainAndRefresh(mPanel.Get(), get_transform());
    if (onReposition != nullptr) onReposition->Invoke();
}

namespace {
// A column's or row's extent: grown from the origin, as bounds made empty at the origin grow.
struct TableSpan {
    LayoutVector3 min{0.0f, 0.0f, 0.0f};
    LayoutVector3 max{0.0f, 0.0f, 0.0f};
    // Because the span starts at the origin, a lone cell from 10 to 60 gives a width of 60, not
    // 50.
    void Grow(const LayoutVector3& lo, const LayoutVector3& hi) {
        min = LayoutVector3{std::min(min.x, lo.x), std::min(min.y, lo.y), std::min(min.z, lo.z)};
        max = LayoutVector3{std::max(max.x, hi.x), std::max(max.y, hi.y), std::max(max.z, hi.z)};
    }
    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
};
// A cell's measured bounds as corners.
struct TableCell {
    LayoutVector3 min{0.0f, 0.0f, 0.0f};
    LayoutVector3 max{0.0f, 0.0f, 0.0f};
};
}  // namespace

void UITable::RepositionVariableSize(TransformList* children) {
    const int32_t n = children->get_Count();
    const int32_t c = columns;
    // The extra row covers a partly filled last line: 7 children in 3 columns need 7 / 3 + 1 = 3
    // rows. With 6 the third row stays unused. Zero or negative columns mean a single row.
    const int32_t rowsOfCells = c > 0 ? n / c + 1 : 1;
    // Columns past the last child stay empty and are never read: a stored column count larger than the
    // number of children allocates no more cells than there are children.
    const int32_t cellsPerRow = c > 0 ? std::min(c, n) : n;
    std::vector<TableCell> cells(static_cast<size_t>(rowsOfCells) * static_cast<size_t>(cellsPerRow));
    std::vector<TableSpan> colSpans(static_cast<size_t>(cellsPerRow));
    std::vector<TableSpan> rowSpans(static_cast<size_t>(rowsOfCells));
    auto cell = [&](int32_t row, int32_t col) -> TableCell& {
        return cells[static_cast<size_t>(row) * static_cast<size_t>(cellsPerRow) + static_cast<size_t>(col)];
    };

    int32_t x = 0, y = 0;
    // The first pass only measures. Every span must be complete before anything is placed, since
    // an early cell's position depends on the widest cell of its column.
    for (int32_t i = 0; i < n; ++i) {
        Transform* t = (*children)[i];
        MorvaEngine::Bounds b = LiroMath::CalculateRelativeWidgetBounds(t, !hideInactive);
        LayoutVector3 scale = t->get_localScale();
        TableCell& cb = cell(y, x);
        // The bounds are multiplied by the child's local scale so that they share units with the
        // positions written below.
        cb.min = LayoutVector3::Scale(b.get_min(), scale);
        cb.max = LayoutVector3::Scale(b.get_max(), scale);
        colSpans[static_cast<size_t>(x)].Grow(cb.min, cb.max);
        rowSpans[static_cast<size_t>(y)].Grow(cb.min, cb.max);
        if (++x >= c && c > 0) {
            x = 0;
            ++y;
        }
    }

    x = y = 0;
    float xOffset = 0.0f, yOffset = 0.0f;
    MorvaEngine::Vector2 po = LiroMath::GetPivotOffset(cellAlignment);
    for (int32_t i = 0; i < n; ++i) {
        Transform* t = (*children)[i];
        const TableCell& b = cell(y, x);
        const TableSpan& col = colSpans[static_cast<size_t>(x)];
        const TableSpan& row = rowSpans[static_cast<size_t>(y)];
        const float sizeX = b.max.x - b.min.x, sizeY = b.max.y - b.min.y;
        const float extX = sizeX * 0.5f, extY = sizeY * 0.5f;
        const float ctrX = b.min.x + extX, ctrY = b.min.y + extY;
        LayoutVector3 pos = t->get_localPosition();
        // This reduces to xOffset minus b.min.x, putting the cell's left edge at xOffset.
        pos.x = xOffset + extX - ctrX;
        // Spreads the slack by alignment and adds the left padding: a 60 wide cell in a 100 wide
        // column with padding 5 and po.x 0.5 moves right by 20 + 5 = 25.
        pos.x -= MorvaEngine::Mathf::Lerp(0.0f, sizeX - col.Width(), po.x) - padding.x;
        if (direction == Direction::Down) {
            // Puts the top edge at -yOffset. The next line lowers it by the padding, plus the full
            // slack when po.y is 0 and none when it is 1.
            pos.y = -yOffset - extY - ctrY;
            pos.y += MorvaEngine::Mathf::Lerp(sizeY - row.Height(), 0.0f, po.y) - padding.y;
        } else {
            // Growing upwards, the bottom edge starts at yOffset instead, so slack and padding
            // push the cell up.
            pos.y = yOffset + extY - ctrY;
            pos.y -= MorvaEngine::Mathf::Lerp(0.0f, sizeY - row.Height(), po.y) - padding.y;
        }
        t->set_localPosition(pos);
        // Padding counts on both sides, so a 100 wide column with padding 5 advances by 110.
        xOffset += col.Width() + padding.x * 2.0f;
        if (++x >= c && c > 0) {
            x = 0;
            ++y;
            xOffset = 0.0f;
            // row still refers to the line just finished, although y has already moved on.
            yOffset += row.Height() + padding.y * 2.0f;
        }
    }

    if (pivot == UIWidgetPivot::TopLeft) return;
    po = LiroMath::GetPivotOffset(pivot);
    // Measured after the loop because it depends on the new positions. A size of 300 by 120 with
    // offset (0.5, 0.5) gives fx 150 and fy -60, moving children by (-150, 60).
    MorvaEngine::Bounds whole = LiroMath::CalculateRelativeWidgetBounds(get_transform());
    float fx = MorvaEngine::Mathf::Lerp(0.0f, whole.get_size().x, po.x);
    float fy = MorvaEngine::Mathf::Lerp(-whole.get_size().y, 0.0f, po.y);
    ShiftChildren(get_transform(), fx, fy);
}

MORVA_BIND(LiroTransformComparison) {}
MORVA_BIND(UIGridOnReposition) {}
MORVA_BIND(UITableOnReposition) {}

MORVA_BIND(UIGrid) {
    using namespace managed;
    constexpr uint32_t kVirtual = kVirtualMethod;
    // Public to scripts but not serialized: the delegates must be assigned again in each run.
    constexpr uint32_t kRunTime = FieldAttr::Public | FieldAttr::NotSerialized;
    constexpr uint32_t kHidden = FieldAttr::Family | FieldAttr::NotSerialized;
    using T = MorvaEngine::Transform;
    MORVA_FIELD(arrangement);
    MORVA_FIELD(sorting);
    MORVA_FIELD(pivot);
    MORVA_FIELD(maxPerLine);
    MORVA_FIELD(cellWidth);
    MORVA_FIELD(cellHeight);
    MORVA_FIELD(animateSmoothly);
    MORVA_FIELD(hideInactive);
    MORVA_FIELD(keepWithinPanel);
    MORVA_FIELD(onReposition, kRunTime);
    MORVA_FIELD(onCustomSort, kRunTime);
    // Protected yet marked SerializeField, so a stored value reaches the conversion in Reposition.
    MORVA_FIELD(sorted, FieldAttr::Family).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mReposition, kHidden);
    MORVA_FIELD(mPanel, kHidden);
    MORVA_FIELD(mInitDone, kHidden);
    MORVA_METHOD(set_repositionNow, MethodAttr::Public | MethodAttr::SpecialName).Params("value");
    MORVA_METHOD(GetChildList);
    MORVA_METHOD(GetChild).Params("index");
    MORVA_METHOD(GetIndex).Params("trans");
    // AddChild has two overloads, so each is bound by its full signature.
    MORVA_OVERLOAD(AddChild, (void(T*))).Params("trans");
    MORVA_OVERLOAD(AddChild, (void(T*, bool))).Params("trans, sort");
    MORVA_METHOD(RemoveChild).Params("t");
    MORVA_METHOD(Init, kVirtual);
    MORVA_METHOD(Start, kVirtual);
    MORVA_METHOD(Update, kVirtual);
    MORVA_METHOD(Sort, kVirtual).Params("list");
    MORVA_METHOD(Reposition, kVirtual);
    MORVA_METHOD(ResetPosition, kVirtual).Params("list");
    MORVA_METHOD(ConstrainWithinPanel);
    MORVA_METHOD(SortByName).Params("a, b");
    MORVA_METHOD(SortHorizontal).Params("a, b");
    MORVA_METHOD(SortVertical).Params("a, b");
    MORVA_METHOD(OnValidate);
}

MORVA_BIND(UITable) {
    using namespace managed;
    constexpr uint32_t kVirtual = kVirtualMethod;
    constexpr uint32_t kRunTime = FieldAttr::Public | FieldAttr::NotSerialized;
    // Request, panel and init state are not serialized, so a loaded table looks its panel up
    // afresh.
    constexpr uint32_t kHidden = FieldAttr::Family | FieldAttr::NotSerialized;
    MORVA_FIELD(columns);
    MORVA_FIELD(direction);
    MORVA_FIELD(sorting);
    MORVA_FIELD(pivot);
    MORVA_FIELD(cellAlignment);
    MORVA_FIELD(hideInactive);
    MORVA_FIELD(keepWithinPanel);
    MORVA_FIELD(padding);
    MORVA_FIELD(onReposition, kRunTime);
    MORVA_FIELD(onCustomSort, kRunTime);
    MORVA_FIELD(mPanel, kHidden);
    MORVA_FIELD(mInitDone, kHidden);
    MORVA_FIELD(mReposition, kHidden);
    MORVA_METHOD(set_repositionNow, MethodAttr::Public | MethodAttr::SpecialName).Params("value");
    MORVA_METHOD(GetChildList);
    MORVA_METHOD(Sort, kVirtual).Params("list");
    MORVA_METHOD(Start, kVirtual);
    MORVA_METHOD(Init, kVirtual);
    MORVA_METHOD(LateUpdate, kVirtual);
    MORVA_METHOD(Reposition, kVirtual);
    MORVA_METHOD(RepositionVariableSize).Params("children");
    MORVA_METHOD(OnValidate);
}
