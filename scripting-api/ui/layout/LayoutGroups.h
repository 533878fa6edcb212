#pragma once
// MorvaEngine.UI layout groups: a row, a column or a grid of equal cells placing the child rect
// transforms of their own rectangle. Each group is also a layout element reporting the size of
// its content to its parent.

#include <cstdint>

#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "scripting-api/gui/GUIStyle.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/ui/canvas/CanvasClasses.h"
#include "scripting-api/ui/eventsystems/EventSystem.h"
#include "scripting-api/ui/layout/LayoutInterfaces.h"

namespace MorvaEngine::UI {

class LayoutGroup : public EventSystems::UIBehaviour, public ILayoutElement, public ILayoutGroup {
    MORVA_CLASS("MorvaEngine.UI", LayoutGroup, EventSystems::UIBehaviour)
  public:
    LayoutGroup() : LayoutGroup(managed::NoConstructorTag{}) { Ctor(); }
    explicit LayoutGroup(managed::NoConstructorTag) {}
    void Ctor();

    MorvaEngine::RectOffset* get_padding() { return m_Padding; }
    void set_padding(MorvaEngine::RectOffset* value);
    MorvaEngine::TextAnchor get_childAlignment() const { return m_ChildAlignment; }
    void set_childAlignment(MorvaEngine::TextAnchor value);
    MorvaEngine::RectTransform* get_rectTransform();
    managed::List<MorvaEngine::RectTransform*>* get_rectChildren() { return m_RectChildren; }

    // Collects the children taking part (active, not ignoring layout).
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override = 0;
    float get_minWidth() override { return m_TotalMinSize.x; }
    float get_preferredWidth() override { return m_TotalPreferredSize.x; }
    float get_flexibleWidth() override { return m_TotalFlexibleSize.x; }
    float get_minHeight() override { return m_TotalMinSize.y; }
    float get_preferredHeight() override { return m_TotalPreferredSize.y; }
    float get_flexibleHeight() override { return m_TotalFlexibleSize.y; }
    int32_t get_layoutPriority() override { return 0; }
    void SetLayoutHorizontal() override = 0;
    void SetLayoutVertical() override = 0;
    virtual void OnTransformChildrenChanged() { SetDirty(); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDidApplyAnimationProperties() override { SetDirty(); }
    void OnRectTransformDimensionsChange() override;

    MorvaEngine::RectOffset* m_Padding = nullptr;
    MorvaEngine::TextAnchor m_ChildAlignment = MorvaEngine::TextAnchor::UpperLeft;
    MorvaEngine::RectTransform* m_Rect = nullptr;
    MorvaEngine::DrivenRectTransformTracker m_Tracker{};
    Vector2 m_TotalMinSize{0, 0};
    Vector2 m_TotalPreferredSize{0, 0};
    Vector2 m_TotalFlexibleSize{0, 0};
    managed::List<MorvaEngine::RectTransform*>* m_RectChildren =
        managed::New<managed::List<MorvaEngine::RectTransform*>>();

  protected:
    float GetTotalMinSize(int32_t axis) const { return axis == 0 ? m_TotalMinSize.x : m_TotalMinSize.y; }
    float GetTotalPreferredSize(int32_t axis) const {
        return axis == 0 ? m_TotalPreferredSize.x : m_TotalPreferredSize.y;
    }
    float GetTotalFlexibleSize(int32_t axis) const { return axis == 0 ? m_TotalFlexibleSize.x : m_TotalFlexibleSize.y; }
    // Inset from the left (axis 0) or top (axis 1) edge where content of that size starts.
    float GetStartOffset(int32_t axis, float requiredSpaceWithoutPadding);
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int32_t axis);
    void SetChildAlongAxis(MorvaEngine::RectTransform* rect, int32_t axis, float pos, float size);
    bool get_isRootLayoutGroup();
    template <class T>
    void SetProperty(T& currentValue, T newValue) {
        if (currentValue == newValue) return;
        currentValue = newValue;
        SetDirty();
    }
    void SetDirty();
    float RectSize(int32_t axis);
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
    MORVA_CLASS("MorvaEngine.UI", HorizontalOrVerticalLayoutGroup, LayoutGroup)
  public:
    using LayoutGroup::LayoutGroup;

    float get_spacing() const { return m_Spacing; }
    void set_spacing(float value) { SetProperty(m_Spacing, value); }
    bool get_childForceExpandWidth() const { return m_ChildForceExpandWidth; }
    void set_childForceExpandWidth(bool value) { SetProperty(m_ChildForceExpandWidth, value); }
    bool get_childForceExpandHeight() const { return m_ChildForceExpandHeight; }
    void set_childForceExpandHeight(bool value) { SetProperty(m_ChildForceExpandHeight, value); }

    float m_Spacing = 0;
    bool m_ChildForceExpandWidth = true;
    bool m_ChildForceExpandHeight = true;

  protected:
    void CalcAlongAxis(int32_t axis, bool isVertical);
    void SetChildrenAlongAxis(int32_t axis, bool isVertical);

  private:
    void ChildSizes(MorvaEngine::RectTransform* child, int32_t axis, float& min, float& preferred, float& flexible);
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    MORVA_CLASS("MorvaEngine.UI", HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup)
  public:
    using HorizontalOrVerticalLayoutGroup::HorizontalOrVerticalLayoutGroup;
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    MORVA_CLASS("MorvaEngine.UI", VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup)
  public:
    using HorizontalOrVerticalLayoutGroup::HorizontalOrVerticalLayoutGroup;
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, true); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

enum class GridCorner : int32_t { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
MORVA_ENUM_NAMED("MorvaEngine.UI", GridCorner, "GridLayoutGroup/Corner", UpperLeft, UpperRight, LowerLeft, LowerRight)
enum class GridAxis : int32_t { Horizontal = 0, Vertical = 1 };
MORVA_ENUM_NAMED("MorvaEngine.UI", GridAxis, "GridLayoutGroup/Axis", Horizontal, Vertical)
enum class GridConstraint : int32_t { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };
MORVA_ENUM_NAMED("MorvaEngine.UI", GridConstraint, "GridLayoutGroup/Constraint", Flexible, FixedColumnCount,
                 FixedRowCount)

class GridLayoutGroup : public LayoutGroup {
    MORVA_CLASS("MorvaEngine.UI", GridLayoutGroup, LayoutGroup)
  public:
    using Corner = GridCorner;
    using Axis = GridAxis;
    using Constraint = GridConstraint;
    using LayoutGroup::LayoutGroup;

    Corner get_startCorner() const { return m_StartCorner; }
    void set_startCorner(Corner value) { SetProperty(m_StartCorner, value); }
    Axis get_startAxis() const { return m_StartAxis; }
    void set_startAxis(Axis value) { SetProperty(m_StartAxis, value); }
    Vector2 get_cellSize() const { return m_CellSize; }
    void set_cellSize(Vector2 value);
    Vector2 get_spacing() const { return m_Spacing; }
    void set_spacing(Vector2 value);
    Constraint get_constraint() const { return m_Constraint; }
    void set_constraint(Constraint value) { SetProperty(m_Constraint, value); }
    int32_t get_constraintCount() const { return m_ConstraintCount; }
    // Stores at least 1.
    void set_constraintCount(int32_t value) { SetProperty(m_ConstraintCount, value < 1 ? 1 : value); }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }

    Corner m_StartCorner = Corner::UpperLeft;
    Axis m_StartAxis = Axis::Horizontal;
    Vector2 m_CellSize{100, 100};
    Vector2 m_Spacing{0, 0};
    Constraint m_Constraint = Constraint::Flexible;
    int32_t m_ConstraintCount = 2;

  private:
    void SetCellsAlongAxis(int32_t axis);
};

}  // namespace MorvaEngine::UI
