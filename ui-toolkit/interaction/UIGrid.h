/*
 * Declares two separate layout components, UIGrid and UITable, with the enums and delegate types
 * their fields use. They share no layout base of their own: each has its own repositionNow setter,
 * child list, Reposition and Sort, so a change to one does not reach the other. The public fields
 * are plain settings, and writing one starts no layout by itself; set_repositionNow asks for that.
 * Sort and Reposition are virtual, which lets a subclass change the order or the whole pass.
 */
#pragma once
// Layout of an object's children. UIGrid puts each child in a cell of fixed size, row after row or
// column after column, optionally sorted, animated and pulled back inside its panel; UITable measures
// each child's widgets and packs children of different sizes into columns and rows with padding and a
// per-cell alignment. Both lay out once at Start and then only when repositionNow asks again.

#include <cstdint>

#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/math/ValueTypes.h"
#include "ui-toolkit/core/widgets/WidgetEnums.h"
#include "ui-toolkit/interaction/UIButton.h"

namespace MorvaEngine {
class Transform;
}
class UIPanel;

// A comparison of two transforms (negative, zero or positive), the order of a custom sort.
class LiroTransformComparison : public managed::DelegateOf<int32_t(MorvaEngine::Transform*, MorvaEngine::Transform*)> {
    MORVA_CLASS("", LiroTransformComparison, System::MulticastDelegate)
};

// UIGrid/Arrangement, UIGrid/Sorting, UIGrid/OnReposition.
enum class UIGridArrangement : int32_t { Horizontal = 0, Vertical = 1, CellSnap = 2 };
// The third argument is the managed name: the type is nested there but stands at file level in
// C++, and the aliases inside UIGrid and UITable bring back the nested spelling.
MORVA_ENUM_NAMED("", UIGridArrangement, "UIGrid/Arrangement", Horizontal, Vertical, CellSnap)
enum class UIGridSorting : int32_t { None = 0, Alphabetic = 1, Horizontal = 2, Vertical = 3, Custom = 4 };
MORVA_ENUM_NAMED("", UIGridSorting, "UIGrid/Sorting", None, Alphabetic, Horizontal, Vertical, Custom)
class UIGridOnReposition : public managed::DelegateOf<void()> {
    MORVA_CLASS_NAMED("", UIGridOnReposition, "UIGrid/OnReposition", System::MulticastDelegate)
};
// UITable/Direction, UITable/Sorting, UITable/OnReposition.
enum class UITableDirection : int32_t { Down = 0, Up = 1 };
MORVA_ENUM_NAMED("", UITableDirection, "UITable/Direction", Down, Up)
enum class UITableSorting : int32_t { None = 0, Alphabetic = 1, Horizontal = 2, Vertical = 3, Custom = 4 };
// The numbers match UIGridSorting, but the two are distinct enum classes, so a value of one needs
// a cast to serve as the other.
MORVA_ENUM_NAMED("", UITableSorting, "UITable/Sorting", None, Alphabetic, Horizontal, Vertical, Custom)
class UITableOnReposition : public managed::DelegateOf<void()> {
    MORVA_CLASS_NAMED("", UITableOnReposition, "UITable/OnReposition", System::MulticastDelegate)
};

class UIGrid : public UIWidgetContainer {
    MORVA_CLASS("", UIGrid, UIWidgetContainer)
  public:
    using Arrangement = UIGridArrangement;
    using Sorting = UIGridSorting;
    using OnReposition = UIGridOnReposition;
    using Transform = MorvaEngine::Transform;
    using TransformList = managed::List<Transform*>;

    // Declared without a getter, so a caller can ask for a layout but cannot read the request
    // back.
    void set_repositionNow(bool value);
    TransformList* GetChildList();
    Transform* GetChild(int32_t index);
    int32_t GetIndex(Transform* trans);
    void AddChild(Transform* trans) { AddChild(trans, true); }
    void AddChild(Transform* trans, bool sort);
    bool RemoveChild(Transform* t);
    virtual void Reposition();
    void ConstrainWithinPanel();

    static int32_t SortByName(Transform* a, Transform* b);
    static int32_t SortHorizontal(Transform* a, Transform* b);
    static int32_t SortVertical(Transform* a, Transform* b);

    virtual void Init();
    virtual void Start();
    virtual void Update();
    void OnValidate();

    Arrangement arrangement = Arrangement::Horizontal;
    Sorting sorting = Sorting::None;
    UIWidgetPivot pivot = UIWidgetPivot::TopLeft;
    int32_t maxPerLine = 0;
    float cellWidth = 200.0f;
    float cellHeight = 200.0f;
    bool animateSmoothly = false;
    bool hideInactive = false;
    bool keepWithinPanel = false;
    OnReposition* onReposition = nullptr;
    LiroTransformComparison* onCustomSort = nullptr;

  protected:
    // Does nothing in this class; an override gets the list by pointer and can reorder it in
    // place.
    virtual void Sort(TransformList*) {}
    virtual void ResetPosition(TransformList* list);

    bool sorted = false;
    bool mReposition = false;
    managed::Ref<UIPanel> mPanel;
    bool mInitDone = false;
};

class UITable : public UIWidgetContainer {
    MORVA_CLASS("", UITable, UIWidgetContainer)
  public:
    using Direction = UITableDirection;
    using Sorting = UITableSorting;
    using OnReposition = UITableOnReposition;
    using Transform = MorvaEngine::Transform;
    using TransformList = managed::List<Transform*>;

    void set_repositionNow(bool value);
    TransformList* GetChildList();
    virtual void Reposition();

    virtual void Start();
    virtual void Init();
    virtual void LateUpdate();
    void OnValidate();

    int32_t columns = 0;
    Direction direction = Direction::Down;
    Sorting sorting = Sorting::None;
    UIWidgetPivot pivot = UIWidgetPivot::TopLeft;
    UIWidgetPivot cellAlignment = UIWidgetPivot::TopLeft;
    // Starts true here but false in UIGrid, so a new table and a new grid begin with opposite
    // settings.
    bool hideInactive = true;
    bool keepWithinPanel = false;
    MorvaEngine::Vector2 padding{0.0f, 0.0f};
    OnReposition* onReposition = nullptr;
    LiroTransformComparison* onCustomSort = nullptr;

  protected:
    virtual void Sort(TransformList* list);
    // Not virtual, unlike Sort and Reposition, so a subclass changes the packing by overriding
    // Reposition.
    void RepositionVariableSize(TransformList* children);

    managed::Ref<UIPanel> mPanel;
    bool mInitDone = false;
    bool mReposition = false;
};
