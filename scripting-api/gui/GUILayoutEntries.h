#pragma once
// The records of automatic layout: an entry stands for one control or space, a group stacks its
// entries vertically or in a row, a scroll group may hold content larger than its viewport, and a
// word-wrap sizer measures its height at the width it is given. A tree is recorded in the Layout
// event and sized and placed by four passes: widths bottom-up, horizontal placement top-down,
// heights bottom-up, vertical placement top-down, so wrapped text is measured at its final width.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "scripting-api/gui/GUIStyle.h"

namespace System::Collections::Generic {
template <class T>
class List;
}

namespace MorvaEngine {

enum class GUILayoutOptionType : int32_t {
    fixedWidth = 0,
    fixedHeight = 1,
    minWidth = 2,
    maxWidth = 3,
    minHeight = 4,
    maxHeight = 5,
    stretchWidth = 6,
    stretchHeight = 7,
    alignStart = 8,
    alignMiddle = 9,
    alignEnd = 10,
    alignJustify = 11,
    equalSize = 12,
    spacing = 13,
};
MORVA_ENUM_NAMED("MorvaEngine", GUILayoutOptionType, "GUILayoutOption/Type", fixedWidth, fixedHeight, minWidth,
                 maxWidth, minHeight, maxHeight, stretchWidth, stretchHeight, alignStart, alignMiddle, alignEnd,
                 alignJustify, equalSize, spacing)

class GUILayoutOption : public System::Object {
    MORVA_CLASS("MorvaEngine", GUILayoutOption, System::Object)
  public:
    using Type = GUILayoutOptionType;
    explicit GUILayoutOption(managed::NoConstructorTag) {}
    GUILayoutOption(Type type, System::Object* value) { Ctor(type, value); }
    void Ctor(Type type, System::Object* value) {
        this->type = type;
        this->value = value;
    }
    Type type = Type::fixedWidth;
    System::Object* value = nullptr;  // a boxed float (sizes) or int (stretch, spacing)
};
using GUILayoutOptions = managed::Array<GUILayoutOption*>;

class GUILayoutEntry : public System::Object {
    MORVA_CLASS("MorvaEngine", GUILayoutEntry, System::Object)
  public:
    explicit GUILayoutEntry(managed::NoConstructorTag) {}
    GUILayoutEntry(float minW, float maxW, float minH, float maxH, GUIStyle* style) {
        Ctor(minW, maxW, minH, maxH, style);
    }
    GUILayoutEntry(float minW, float maxW, float minH, float maxH, GUIStyle* style, GUILayoutOptions* options) {
        Ctor(minW, maxW, minH, maxH, style, options);
    }
    // A null style becomes GUIStyle.none.
    void Ctor(float _minWidth, float _maxWidth, float _minHeight, float _maxHeight, GUIStyle* _style);
    // The style is taken as given (null fails when its settings are read).
    void Ctor(float _minWidth, float _maxWidth, float _minHeight, float _maxHeight, GUIStyle* _style,
              GUILayoutOptions* options);

    GUIStyle* get_style() { return m_Style; }
    void set_style(GUIStyle* value);
    virtual RectOffset* get_margin();
    virtual void CalcWidth() {}
    virtual void CalcHeight() {}
    virtual void SetHorizontal(float x, float width);
    virtual void SetVertical(float y, float height);
    virtual void ApplyStyleSettings(GUIStyle* style);
    virtual void ApplyOptions(GUILayoutOptions* options);
    System::String* ToString() override;

    float minWidth = 0;
    float maxWidth = 0;
    float minHeight = 0;
    float maxHeight = 0;
    Rect rect{0, 0, 0, 0};
    int32_t stretchWidth = 0;
    int32_t stretchHeight = 0;
    GUIStyle* m_Style = nullptr;

    static Rect kDummyRect;
    static int32_t indent;
};

class GUILayoutGroup : public GUILayoutEntry {
    MORVA_CLASS("MorvaEngine", GUILayoutGroup, GUILayoutEntry)
  public:
    explicit GUILayoutGroup(managed::NoConstructorTag) : GUILayoutEntry(managed::NoConstructorTag{}) {}
    GUILayoutGroup() : GUILayoutEntry(managed::NoConstructorTag{}) { Ctor(); }
    void Ctor();

    RectOffset* get_margin() override { return m_Margin; }
    void ApplyOptions(GUILayoutOptions* options) override;
    void ApplyStyleSettings(GUIStyle* style) override;
    void ResetCursor() { cursor = 0; }
    // Raises the argument error naming the position, the count and the event when past the end.
    GUILayoutEntry* GetNext();
    void Add(GUILayoutEntry* e);
    void CalcWidth() override;
    void SetHorizontal(float x, float width) override;
    void CalcHeight() override;
    void SetVertical(float y, float height) override;
    System::String* ToString() override;

    System::Collections::Generic::List<GUILayoutEntry*>* entries = nullptr;
    bool isVertical = true;
    bool resetCoords = false;
    float spacing = 0;
    bool sameSize = true;
    bool isWindow = false;
    int32_t windowID = -1;
    int32_t cursor = 0;
    int32_t stretchableCountX = 100;
    int32_t stretchableCountY = 100;
    bool userSpecifiedWidth = false;
    bool userSpecifiedHeight = false;
    float childMinWidth = 100;
    float childMaxWidth = 100;
    float childMinHeight = 100;
    float childMaxHeight = 100;
    RectOffset* m_Margin = nullptr;
};

class GUIScrollGroup : public GUILayoutGroup {
    MORVA_CLASS("MorvaEngine", GUIScrollGroup, GUILayoutGroup)
  public:
    explicit GUIScrollGroup(managed::NoConstructorTag) : GUILayoutGroup(managed::NoConstructorTag{}) {}
    GUIScrollGroup() : GUILayoutGroup(managed::NoConstructorTag{}) { Ctor(); }
    void Ctor();

    void CalcWidth() override;
    void SetHorizontal(float x, float width) override;
    void CalcHeight() override;
    void SetVertical(float y, float height) override;

    float calcMinWidth = 0;
    float calcMaxWidth = 0;
    float calcMinHeight = 0;
    float calcMaxHeight = 0;
    float clientWidth = 0;
    float clientHeight = 0;
    bool allowHorizontalScroll = true;
    bool allowVerticalScroll = true;
    bool needsHorizontalScrollbar = false;
    bool needsVerticalScrollbar = false;
    GUIStyle* horizontalScrollbar = nullptr;
    GUIStyle* verticalScrollbar = nullptr;
};

class GUIWordWrapSizer : public GUILayoutEntry {
    MORVA_CLASS("MorvaEngine", GUIWordWrapSizer, GUILayoutEntry)
  public:
    explicit GUIWordWrapSizer(managed::NoConstructorTag) : GUILayoutEntry(managed::NoConstructorTag{}) {}
    GUIWordWrapSizer(GUIStyle* style, GUIContent* content, GUILayoutOptions* options)
        : GUILayoutEntry(managed::NoConstructorTag{}) {
        Ctor(style, content, options);
    }
    void Ctor(GUIStyle* _style, GUIContent* _content, GUILayoutOptions* options);
    void CalcWidth() override;
    void CalcHeight() override;

    GUIContent* content = nullptr;
    float forcedMinHeight = 0;
    float forcedMaxHeight = 0;
};

void RegisterGUILayoutEntryClasses();

}  // namespace MorvaEngine
