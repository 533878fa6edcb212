#include "scripting-api/ui/layout/LayoutGroups.h"

#include <cmath>
#include <limits>

#include "platform/managed/Binding.h"
#include "platform/managed/Registration.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/ui/ComponentListPool.h"
#include "scripting-api/ui/UiEquality.h"
#include "scripting-api/ui/layout/LayoutRebuilder.h"

namespace MorvaEngine::UI {
using detail::Live;

namespace {
constexpr DrivenTransformProperties kGroupDrivenChildValues = DrivenTransformProperties::Anchors |
                                                              DrivenTransformProperties::AnchoredPosition |
                                                              DrivenTransformProperties::SizeDelta;

void GroupSetAxis(Vector2& v, int32_t axis, float value) { (axis == 0 ? v.x : v.y) = value; }

// The first component of the object implementing I, enabled or not.
template <class I>
I* FirstLayoutComponent(MorvaEngine::Component* on) {
    const ComponentsOf components(on);
    const uint64_t roles = KeptLayoutRoles(components);
    for (int32_t i = 0, count = components.Count(); i < count; ++i)
        if (I* found = LayoutInterfaceAt<I>(components, roles, i)) return found;
    return nullptr;
}

int32_t GroupClampInt(int32_t value, int32_t min, int32_t max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}
float GroupClampFloat(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}
}  // namespace

// --- LayoutGroup ---------------------------------------------------------------------------------

void LayoutGroup::Ctor() { m_Padding = managed::New<MorvaEngine::RectOffset>(); }

void LayoutGroup::set_padding(MorvaEngine::RectOffset* value) {
    if (m_Padding == nullptr && value == nullptr) return;
    if (m_Padding != nullptr && m_Padding->Equals(value)) return;
    m_Padding = value;
    SetDirty();
}

void LayoutGroup::set_childAlignment(MorvaEngine::TextAnchor value) { SetProperty(m_ChildAlignment, value); }

MorvaEngine::RectTransform* LayoutGroup::get_rectTransform() {
    if (m_Rect == nullptr) m_Rect = GetComponent<MorvaEngine::RectTransform>();
    return m_Rect;
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    m_RectChildren->Clear();
    MorvaEngine::RectTransform* self = get_rectTransform();
    const int32_t count = self->get_childCount();
    for (int32_t i = 0; i < count; ++i) {
        auto* rect = managed::As<MorvaEngine::RectTransform*>(self->GetChild(i));
        if (rect == nullptr) continue;
        ILayoutIgnorer* ignorer = FirstLayoutComponent<ILayoutIgnorer>(rect);
        if (!rect->get_gameObject()->get_activeInHierarchy()) continue;
        if (ignorer != nullptr && ignorer->get_ignoreLayout()) continue;
        m_RectChildren->Add(rect);
    }
    m_Tracker.Clear();
}

float LayoutGroup::RectSize(int32_t axis) {
    Rect r = get_rectTransform()->get_rect();
    return axis == 0 ? r.m_Width : r.m_Height;
}

float LayoutGroup::GetStartOffset(int32_t axis, float requiredSpaceWithoutPadding) {
    const float required = requiredSpaceWithoutPadding +
                           static_cast<float>(axis == 0 ? m_Padding->get_horizontal() : m_Padding->get_vertical());
    const float surplus = RectSize(axis) - required;
    const int32_t alignment = static_cast<int32_t>(m_ChildAlignment);
    const float alignmentOnAxis = static_cast<float>(axis == 0 ? alignment % 3 : alignment / 3) * 0.5f;
    return static_cast<float>(axis == 0 ? m_Padding->get_left() : m_Padding->get_top()) + surplus * alignmentOnAxis;
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int32_t axis) {
    GroupSetAxis(m_TotalMinSize, axis, totalMin);
    GroupSetAxis(m_TotalPreferredSize, axis, totalPreferred);
    GroupSetAxis(m_TotalFlexibleSize, axis, totalFlexible);
}

void LayoutGroup::SetChildAlongAxis(MorvaEngine::RectTransform* rect, int32_t axis, float pos, float size) {
    if (!Live(rect)) return;
    m_Tracker.Add(this, rect, kGroupDrivenChildValues);
    rect->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransformEdge::Left : RectTransformEdge::Top, pos, size);
}

bool LayoutGroup::get_isRootLayoutGroup() {
    MorvaEngine::Transform* parent = Component::get_transform()->get_parent();
    if (!Live(parent)) return true;
    return FirstLayoutComponent<ILayoutGroup>(parent) == nullptr;
}

void LayoutGroup::SetDirty() {
    if (!IsActive()) return;
    LayoutRebuilder::MarkLayoutForRebuild(get_rectTransform());
}

void LayoutGroup::OnEnable() {
    UIBehaviour::OnEnable();
    SetDirty();
}

void LayoutGroup::OnDisable() {
    m_Tracker.Clear();
    LayoutRebuilder::MarkLayoutForRebuild(get_rectTransform());
    UIBehaviour::OnDisable();
}

void LayoutGroup::OnRectTransformDimensionsChange() {
    UIBehaviour::OnRectTransformDimensionsChange();
    // A nested group's size is set by the outer group's rebuild.
    if (get_isRootLayoutGroup()) SetDirty();
}

// --- HorizontalOrVerticalLayoutGroup -------------------------------------------------------------

void HorizontalOrVerticalLayoutGroup::ChildSizes(MorvaEngine::RectTransform* child, int32_t axis, float& min,
                                                 float& preferred, float& flexible) {
    LayoutUtility::GetSizes(child, axis, min, preferred, flexible);
    const bool forceExpand = axis == 0 ? m_ChildForceExpandWidth : m_ChildForceExpandHeight;
    if (forceExpand && flexible < 1) flexible = 1;
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int32_t axis, bool isVertical) {
    const float pad = static_cast<float>(axis == 0 ? m_Padding->get_horizontal() : m_Padding->get_vertical());
    float totalMin = pad, totalPreferred = pad, totalFlexible = 0;
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    const int32_t count = m_RectChildren->Count();
    for (int32_t i = 0; i < count; ++i) {
        float min, preferred, flexible;
        ChildSizes((*m_RectChildren)[i], axis, min, preferred, flexible);
        if (alongOtherAxis) {
            totalMin = std::max(min + pad, totalMin);
            totalPreferred = std::max(preferred + pad, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + m_Spacing;
            totalPreferred += preferred + m_Spacing;
            totalFlexible += flexible;
        }
    }
    if (!alongOtherAxis && count > 0) {
        totalMin -= m_Spacing;
        totalPreferred -= m_Spacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int32_t axis, bool isVertical) {
    const float size = RectSize(axis);
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    const float pad = static_cast<float>(axis == 0 ? m_Padding->get_horizontal() : m_Padding->get_vertical());
    const int32_t count = m_RectChildren->Count();
    if (alongOtherAxis) {
        const float inner = size - pad;
        for (int32_t i = 0; i < count; ++i) {
            MorvaEngine::RectTransform* child = (*m_RectChildren)[i];
            float min, preferred, flexible;
            ChildSizes(child, axis, min, preferred, flexible);
            const float space = GroupClampFloat(inner, min, flexible > 0 ? size : preferred);
            SetChildAlongAxis(child, axis, GetStartOffset(axis, space), space);
        }
        return;
    }
    float pos = static_cast<float>(axis == 0 ? m_Padding->get_left() : m_Padding->get_top());
    if (GetTotalFlexibleSize(axis) == 0 && size > GetTotalPreferredSize(axis)) {
        pos = GetStartOffset(axis, GetTotalPreferredSize(axis) - pad);
    }
    float t = 0;
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis)) {
        t = Mathf::Clamp01((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
    }
    float extraPerFlex = 0;
    if (size > GetTotalPreferredSize(axis) && GetTotalFlexibleSize(axis) > 0) {
        extraPerFlex = (size - GetTotalPreferredSize(axis)) / GetTotalFlexibleSize(axis);
    }
    for (int32_t i = 0; i < count; ++i) {
        MorvaEngine::RectTransform* child = (*m_RectChildren)[i];
        float min, preferred, flexible;
        ChildSizes(child, axis, min, preferred, flexible);
        const float childSize = Mathf::Lerp(min, preferred, t) + extraPerFlex * flexible;
        SetChildAlongAxis(child, axis, pos, childSize);
        pos += childSize + m_Spacing;
    }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}

// --- GridLayoutGroup -----------------------------------------------------------------------------

void GridLayoutGroup::set_cellSize(Vector2 value) {
    if (value.x == m_CellSize.x && value.y == m_CellSize.y) return;
    m_CellSize = value;
    SetDirty();
}

void GridLayoutGroup::set_spacing(Vector2 value) {
    if (value.x == m_Spacing.x && value.y == m_Spacing.y) return;
    m_Spacing = value;
    SetDirty();
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int32_t n = m_RectChildren->Count();
    int32_t minColumns, preferredColumns;
    if (m_Constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = m_ConstraintCount;
    } else if (m_Constraint == Constraint::FixedRowCount) {
        minColumns = preferredColumns =
            Mathf::CeilToInt(static_cast<float>(n) / static_cast<float>(m_ConstraintCount) - 0.001f);
    } else {
        minColumns = 1;
        preferredColumns = Mathf::CeilToInt(std::sqrt(static_cast<float>(n)));
    }
    const float pad = static_cast<float>(m_Padding->get_horizontal());
    SetLayoutInputForAxis(pad + (m_CellSize.x + m_Spacing.x) * static_cast<float>(minColumns) - m_Spacing.x,
                          pad + (m_CellSize.x + m_Spacing.x) * static_cast<float>(preferredColumns) - m_Spacing.x, -1,
                          0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int32_t n = m_RectChildren->Count();
    int32_t rows;
    if (m_Constraint == Constraint::FixedColumnCount) {
        rows = Mathf::CeilToInt(static_cast<float>(n) / static_cast<float>(m_ConstraintCount) - 0.001f);
    } else if (m_Constraint == Constraint::FixedRowCount) {
        rows = m_ConstraintCount;
    } else {
        // A cell step of zero or less would divide by it: the grid counts one column then.
        const float step = m_CellSize.x + m_Spacing.x;
        int32_t cellCountX = 1;
        if (step > 0) {
            const float width = RectSize(0);
            cellCountX = std::max(
                1, Mathf::FloorToInt((width - static_cast<float>(m_Padding->get_horizontal()) + m_Spacing.x + 0.001f) /
                                     step));
        }
        rows = Mathf::CeilToInt(static_cast<float>(n) / static_cast<float>(cellCountX));
    }
    const float space = static_cast<float>(m_Padding->get_vertical()) +
                        (m_CellSize.y + m_Spacing.y) * static_cast<float>(rows) - m_Spacing.y;
    SetLayoutInputForAxis(space, space, -1, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int32_t axis) {
    const int32_t n = m_RectChildren->Count();
    if (axis == 0) {
        // Sizes only; positions come with the vertical pass.
        for (int32_t i = 0; i < n; ++i) {
            MorvaEngine::RectTransform* rect = (*m_RectChildren)[i];
            m_Tracker.Add(this, rect, kGroupDrivenChildValues);
            rect->set_anchorMin(Vector2{0, 1});
            rect->set_anchorMax(Vector2{0, 1});
            rect->set_sizeDelta(m_CellSize);
        }
        return;
    }
    const float width = RectSize(0);
    const float height = RectSize(1);
    int32_t cellCountX = 1, cellCountY = 1;
    if (m_Constraint == Constraint::FixedColumnCount) {
        cellCountX = m_ConstraintCount;
        cellCountY = Mathf::CeilToInt(static_cast<float>(n) / static_cast<float>(cellCountX) - 0.001f);
    } else if (m_Constraint == Constraint::FixedRowCount) {
        cellCountY = m_ConstraintCount;
        cellCountX = Mathf::CeilToInt(static_cast<float>(n) / static_cast<float>(cellCountY) - 0.001f);
    } else {
        const float stepX = m_CellSize.x + m_Spacing.x;
        const float stepY = m_CellSize.y + m_Spacing.y;
        cellCountX =
            stepX <= 0
                ? std::numeric_limits<int32_t>::max()
                : std::max(
                      1, Mathf::FloorToInt(
                             (width - static_cast<float>(m_Padding->get_horizontal()) + m_Spacing.x + 0.001f) / stepX));
        cellCountY =
            stepY <= 0
                ? std::numeric_limits<int32_t>::max()
                : std::max(
                      1, Mathf::FloorToInt(
                             (height - static_cast<float>(m_Padding->get_vertical()) + m_Spacing.y + 0.001f) / stepY));
    }
    const int32_t cornerX = static_cast<int32_t>(m_StartCorner) % 2;
    const int32_t cornerY = static_cast<int32_t>(m_StartCorner) / 2;
    int32_t perLine, actualX, actualY;
    if (m_StartAxis == Axis::Horizontal) {
        perLine = cellCountX;
        actualX = GroupClampInt(cellCountX, 1, n);
        actualY = GroupClampInt(cellCountY, 1, Mathf::CeilToInt(static_cast<float>(n) / static_cast<float>(perLine)));
    } else {
        perLine = cellCountY;
        actualY = GroupClampInt(cellCountY, 1, n);
        actualX = GroupClampInt(cellCountX, 1, Mathf::CeilToInt(static_cast<float>(n) / static_cast<float>(perLine)));
    }
    const Vector2 required{static_cast<float>(actualX) * m_CellSize.x + static_cast<float>(actualX - 1) * m_Spacing.x,
                           static_cast<float>(actualY) * m_CellSize.y + static_cast<float>(actualY - 1) * m_Spacing.y};
    const Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int32_t i = 0; i < n; ++i) {
        int32_t px, py;
        if (m_StartAxis == Axis::Horizontal) {
            px = i % perLine;
            py = i / perLine;
        } else {
            px = i / perLine;
            py = i % perLine;
        }
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        MorvaEngine::RectTransform* rect = (*m_RectChildren)[i];
        SetChildAlongAxis(rect, 0, start.x + (m_CellSize.x + m_Spacing.x) * static_cast<float>(px), m_CellSize.x);
        SetChildAlongAxis(rect, 1, start.y + (m_CellSize.y + m_Spacing.y) * static_cast<float>(py), m_CellSize.y);
    }
}

// --- registration --------------------------------------------------------------------------------

MORVA_BIND(LayoutGroup) {
    using namespace managed;
    constexpr uint32_t kVirtual = MethodAttr::Public | MethodAttr::Virtual;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Abstract);
    b.Interface<ILayoutElement>();
    b.Interface<ILayoutGroup>();
    b.ClassAttribute<DisallowMultipleComponent>();
    b.ClassAttribute<RequireComponent>("MorvaEngine.RectTransform");
    b.ClassAttribute<ExecuteInEditMode>();
    MORVA_CTOR();
    MORVA_FIELD(m_Padding, FieldAttr::Family).Attribute<SerializeField>();
    MORVA_FIELD(m_ChildAlignment, FieldAttr::Family)
        .Attribute<SerializeField>()
        .Attribute<MorvaEngine::Serialization::FormerlySerializedAsAttribute>("m_Alignment");
    MORVA_FIELD(m_Rect, FieldAttr::Private);
    MORVA_FIELD(m_Tracker, FieldAttr::Family);
    MORVA_FIELD(m_TotalMinSize, FieldAttr::Private);
    MORVA_FIELD(m_TotalPreferredSize, FieldAttr::Private);
    MORVA_FIELD(m_TotalFlexibleSize, FieldAttr::Private);
    MORVA_FIELD(m_RectChildren, FieldAttr::Private);
    MORVA_PROPERTY(padding);
    MORVA_PROPERTY(childAlignment);
    MORVA_GETTER(rectTransform);
    MORVA_GETTER(rectChildren);
    MORVA_METHOD(CalculateLayoutInputHorizontal, kVirtual);
    MORVA_GETTER(minWidth, kVirtual);
    MORVA_GETTER(preferredWidth, kVirtual);
    MORVA_GETTER(flexibleWidth, kVirtual);
    MORVA_GETTER(minHeight, kVirtual);
    MORVA_GETTER(preferredHeight, kVirtual);
    MORVA_GETTER(flexibleHeight, kVirtual);
    MORVA_GETTER(layoutPriority, kVirtual);
    MORVA_METHOD(OnTransformChildrenChanged, MethodAttr::Private | MethodAttr::Virtual);
}

MORVA_BIND(HorizontalOrVerticalLayoutGroup) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Abstract);
    MORVA_FIELD(m_Spacing, FieldAttr::Family).Attribute<SerializeField>();
    MORVA_FIELD(m_ChildForceExpandWidth, FieldAttr::Family).Attribute<SerializeField>();
    MORVA_FIELD(m_ChildForceExpandHeight, FieldAttr::Family).Attribute<SerializeField>();
    MORVA_PROPERTY(spacing);
    MORVA_PROPERTY(childForceExpandWidth);
    MORVA_PROPERTY(childForceExpandHeight);
}

#define MORVA_UI_BIND_LINEAR_GROUP(Group, Menu)                                 \
    MORVA_BIND(Group) {                                                         \
        using namespace managed;                                                \
        constexpr uint32_t kVirtual = MethodAttr::Public | MethodAttr::Virtual; \
        b.ClassAttribute<AddComponentMenu>(Menu);                               \
        MORVA_METHOD(CalculateLayoutInputHorizontal, kVirtual);                 \
        MORVA_METHOD(CalculateLayoutInputVertical, kVirtual);                   \
        MORVA_METHOD(SetLayoutHorizontal, kVirtual);                            \
        MORVA_METHOD(SetLayoutVertical, kVirtual);                              \
    }
MORVA_UI_BIND_LINEAR_GROUP(HorizontalLayoutGroup, "Layout/Horizontal Layout Group")
MORVA_UI_BIND_LINEAR_GROUP(VerticalLayoutGroup, "Layout/Vertical Layout Group")
#undef MORVA_UI_BIND_LINEAR_GROUP

MORVA_BIND(GridLayoutGroup) {
    using namespace managed;
    constexpr uint32_t kVirtual = MethodAttr::Public | MethodAttr::Virtual;
    b.ClassAttribute<AddComponentMenu>("Layout/Grid Layout Group");
    MORVA_FIELD(m_StartCorner, FieldAttr::Family).Attribute<SerializeField>();
    MORVA_FIELD(m_StartAxis, FieldAttr::Family).Attribute<SerializeField>();
    MORVA_FIELD(m_CellSize, FieldAttr::Family).Attribute<SerializeField>();
    MORVA_FIELD(m_Spacing, FieldAttr::Family).Attribute<SerializeField>();
    MORVA_FIELD(m_Constraint, FieldAttr::Family).Attribute<SerializeField>();
    MORVA_FIELD(m_ConstraintCount, FieldAttr::Family).Attribute<SerializeField>();
    MORVA_PROPERTY(startCorner);
    MORVA_PROPERTY(startAxis);
    MORVA_PROPERTY(cellSize);
    MORVA_PROPERTY(spacing);
    MORVA_PROPERTY(constraint);
    MORVA_PROPERTY(constraintCount);
    MORVA_METHOD(CalculateLayoutInputHorizontal, kVirtual);
    MORVA_METHOD(CalculateLayoutInputVertical, kVirtual);
    MORVA_METHOD(SetLayoutHorizontal, kVirtual);
    MORVA_METHOD(SetLayoutVertical, kVirtual);
}

}  // namespace MorvaEngine::UI
