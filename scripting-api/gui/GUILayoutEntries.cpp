/*
 * Computes the sizes and positions of a tree of layout entries, one axis at a time. CalcWidth and
 * CalcHeight work from the children upwards, turning child limits, margins, padding and options
 * into a minimum, a maximum and a stretch weight; SetHorizontal and SetVertical then work
 * downwards, dividing the space actually given. The order is CalcWidth, SetHorizontal, CalcHeight,
 * SetVertical, because wrapped text needs its final width before its height can be measured, and a
 * scroll group decides on its horizontal bar while widths are set. Adjacent margins overlap
 * instead of adding up, and a limit of 0 stands for one that has not been set. During replay,
 * GetNext walks the finished entries in the order they were added.
 */
#include "scripting-api/gui/GUILayoutEntries.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"
#include "scripting-api/gui/GUIEvent.h"
#include "scripting-api/gui/GUILayout.h"

namespace MorvaEngine {

Rect GUILayoutEntry::kDummyRect{0, 0, 1, 1};
// Leading spaces for ToString, shared by the whole tree: a group raises it by 4 around its
// children and lowers it again afterwards.
int32_t GUILayoutEntry::indent = 0;

namespace {
using EntryList = System::Collections::Generic::List<GUILayoutEntry*>;

[[noreturn]] void ThrowLayoutNullReference() {
    managed::ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
}
// Turns a null pointer into a managed NullReferenceException and otherwise returns the pointer, so
// the check can sit inside an expression.
template <class T>
T* LayoutNotNull(T* value) {
    if (value == nullptr) ThrowLayoutNullReference();
    return value;
}
// Tests the lower bound first, so a value below both bounds returns lo even when lo is greater
// than hi: 5 with bounds 10 and 3 gives 10.
float LayoutClamp(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}
// Halves away from zero.
float LayoutRound(float v) { return std::round(v); }

std::string LayoutNumber(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(v));
    return buffer;
}

const char* EventTypeName(EventType type) {
    // Indexed by the numeric value of EventType, so the order of the names has to follow the enum.
    // The range check below turns values outside the table into "Unknown".
    static const char* const kNames[] = {"MouseDown",   "MouseUp",     "MouseMove", "MouseDrag",       "KeyDown",
                                         "KeyUp",       "ScrollWheel", "Repaint",   "Layout",          "DragUpdated",
                                         "DragPerform", "Ignore",      "Used",      "ValidateCommand", "ExecuteCommand",
                                         "DragExited",  "ContextClick"};
    const auto index = static_cast<int32_t>(type);
    return index >= 0 && index < static_cast<int32_t>(sizeof kNames / sizeof kNames[0]) ? kNames[index] : "Unknown";
}

// Compares pointers, not contents: a different style with identical settings does not count as a
// spacer.
bool IsSpaceEntry(GUILayoutEntry* child, GUIStyle* spaceStyle) { return child->m_Style == spaceStyle; }
}  // namespace

const char* GUILayoutEventTypeName(EventType type) { return EventTypeName(type); }

// ----- GUILayoutEntry -----

void GUILayoutEntry::Ctor(float _minWidth, float _maxWidth, float _minHeight, float _maxHeight, GUIStyle* _style) {
    minWidth = _minWidth;
    maxWidth = _maxWidth;
    minHeight = _minHeight;
    maxHeight = _maxHeight;
    // This overload accepts a null style and uses the shared none style instead. The overload with
    // options has no such fallback, so a null style there ends in a NullReferenceException from
    // ApplyStyleSettings.
    if (_style == nullptr) _style = GUIStyle::get_none();
    set_style(_style);
}

void GUILayoutEntry::Ctor(float _minWidth, float _maxWidth, float _minHeight, float _maxHeight, GUIStyle* _style,
                          GUILayoutOptions* options) {
    minWidth = _minWidth;
    maxWidth = _maxWidth;
    minHeight = _minHeight;
    maxHeight = _maxHeight;
    set_style(_style);
    // Runs after the style because ApplyStyleSettings assigns the stretch fields outright; in the
    // reverse order, the style would overwrite stretch options given by the caller.
    ApplyOptions(options);
}

// ApplyStyleSettings is virtual, so for a group this also refreshes m_Margin, which must already
// exist.
void GUILayoutEntry::set_style(GUIStyle* value) {
    m_Style = value;
    ApplyStyleSettings(value);
}

RectOffset* GUILayoutEntry::get_margin() { return LayoutNotNull(m_Style)->get_margin(); }

void GUILayoutEntry::SetHorizontal(float x, float width) {
    rect.m_XMin = x;
    rect.m_Width = width;
}

void GUILayoutEntry::SetVertical(float y, float height) {
    rect.m_YMin = y;
    rect.m_Height = height;
}

void GUILayoutEntry::ApplyStyleSettings(GUIStyle* style) {
    LayoutNotNull(style);
    // A fixed size wins over stretching: a style with fixedWidth 100 and stretchWidth true still
    // gets weight 0. Any earlier stretch option is overwritten too.
    stretchWidth = style->get_fixedWidth() == 0 && style->get_stretchWidth() ? 1 : 0;
    stretchHeight = style->get_fixedHeight() == 0 && style->get_stretchHeight() ? 1 : 0;
    m_Style = style;
}

// Applies options in array order, so a later one can override an earlier one. Minimum 200 followed
// by maximum 100 ends at 100-100, while the reverse order ends at 200-200. A null array changes
// nothing, but a null element throws after the options before it have been applied.
void GUILayoutEntry::ApplyOptions(GUILayoutOptions* options) {
    if (options == nullptr) return;
    for (int32_t i = 0; i < options->Length(); ++i) {
        GUILayoutOption* option = LayoutNotNull((*options)[i]);
        switch (option->type) {
            case GUILayoutOption::Type::fixedWidth:
                minWidth = maxWidth = managed::Unbox<float>(option->value);
                // A fixed size also clears the weight, or the entry would still take a share of
                // surplus space. A stretch option later in the array can set it again.
                stretchWidth = 0;
                break;
            case GUILayoutOption::Type::fixedHeight:
                minHeight = maxHeight = managed::Unbox<float>(option->value);
                stretchHeight = 0;
                break;
            case GUILayoutOption::Type::minWidth: {
                const float v = managed::Unbox<float>(option->value);
                minWidth = v;
                // Raises the maximum so that the range stays ordered. With the maximum still at 0,
                // a minimum of 50 gives 50-50; the stretch weight is left alone, so the entry can
                // still grow by stretching.
                if (maxWidth < v) maxWidth = v;
                break;
            }
            case GUILayoutOption::Type::maxWidth: {
                const float v = managed::Unbox<float>(option->value);
                maxWidth = v;
                if (minWidth > v) minWidth = v;
                stretchWidth = 0;
                break;
            }
            case GUILayoutOption::Type::minHeight: {
                const float v = managed::Unbox<float>(option->value);
                minHeight = v;
                if (maxHeight < v) maxHeight = v;
                break;
            }
            case GUILayoutOption::Type::maxHeight: {
                const float v = managed::Unbox<float>(option->value);
                maxHeight = v;
                if (minHeight > v) minHeight = v;
                stretchHeight = 0;
                break;
            }
            case GUILayoutOption::Type::stretchWidth:
                // An integer weight, not just a flag: along a group's main axis, an entry with
                // weight 2 receives twice the surplus of one with weight 1.
                stretchWidth = managed::Unbox<int32_t>(option->value);
                break;
            case GUILayoutOption::Type::stretchHeight:
                stretchHeight = managed::Unbox<int32_t>(option->value);
                break;
            default:
                break;
        }
    }
    // Repairs a range that was already reversed before the options ran, such as 50-30, which
    // becomes 50-50. A maximum of 0 is left alone because the measuring code reads it as not set.
    if (maxWidth != 0 && maxWidth < minWidth) maxWidth = minWidth;
    if (maxHeight != 0 && maxHeight < minHeight) maxHeight = minHeight;
}

// Writes one line with type, style name, computed rectangle and size limits; a "+" after a range
// marks a nonzero stretch weight. Tolerates a null style, which prints as "NULL".
System::String* GUILayoutEntry::ToString() {
    std::string text(static_cast<size_t>(indent > 0 ? indent : 0), ' ');
    const std::string typeName = GetClass()->GetFullName();
    text += typeName + "-" + (m_Style != nullptr ? m_Style->get_name()->ToUTF8() : std::string("NULL"));
    text += " (x:" + LayoutNumber(rect.m_XMin) + "-" + LayoutNumber(rect.get_xMax()) +
            ", y:" + LayoutNumber(rect.m_YMin) + "-" + LayoutNumber(rect.get_yMax()) + ")";
    text += "   -   W: " + LayoutNumber(minWidth) + "-" + LayoutNumber(maxWidth) + (stretchWidth != 0 ? "+" : "");
    text += ", H: " + LayoutNumber(minHeight) + "-" + LayoutNumber(maxHeight) + (stretchHeight != 0 ? "+" : "");
    return System::String::New(text);
}

// ----- GUILayoutGroup -----

void GUILayoutGroup::Ctor() {
    entries = managed::New<EntryList>();
    // Both objects have to exist before the base Ctor runs: it sets the style, which reaches the
    // group's ApplyStyleSettings override, and that writes to m_Margin.
    m_Margin = managed::New<RectOffset>();
    GUILayoutEntry::Ctor(0, 0, 0, 0, GUIStyle::get_none());
}

void GUILayoutGroup::ApplyOptions(GUILayoutOptions* options) {
    if (options == nullptr) return;
    // The base call handles the size and stretch options and throws on a null element, which is
    // why the loop below can read each option without checking it.
    GUILayoutEntry::ApplyOptions(options);
    for (int32_t i = 0; i < options->Length(); ++i) {
        GUILayoutOption* option = (*options)[i];
        switch (option->type) {
            case GUILayoutOption::Type::fixedWidth:
            case GUILayoutOption::Type::minWidth:
            case GUILayoutOption::Type::maxWidth:
                userSpecifiedHeight = true;
                break;
            case GUILayoutOption::Type::fixedHeight:
            case GUILayoutOption::Type::minHeight:
            case GUILayoutOption::Type::maxHeight:
                userSpecifiedWidth = true;
                break;
            case GUILayoutOption::Type::spacing:
                // Spacing is boxed as an integer, unlike the size options, and converted to float
                // for the layout sums.
                spacing = static_cast<float>(managed::Unbox<int32_t>(option->value));
                break;
            default:
                break;
        }
    }
}

void GUILayoutGroup::ApplyStyleSettings(GUIStyle* style) {
    GUILayoutEntry::ApplyStyleSettings(style);
    RectOffset* margin = style->get_margin();
    // Copies the four values into a RectOffset owned by the group. CalcWidth and CalcHeight
    // overwrite it for unstyled groups; keeping a reference to the style's margin instead would
    // alter that style for its other users.
    m_Margin->set_left(margin->get_left());
    m_Margin->set_right(margin->get_right());
    m_Margin->set_top(margin->get_top());
    m_Margin->set_bottom(margin->get_bottom());
}

void GUILayoutGroup::Add(GUILayoutEntry* e) { entries->Add(e); }

GUILayoutEntry* GUILayoutGroup::GetNext() {
    const int32_t count = entries->Count();
    // Advances on success only, so a failed request leaves the cursor at the count. A group with 3
    // entries serves indexes 0 to 2, and the fourth request reports control 3 in a group with only
    // 3 controls.
    if (cursor < count) return (*entries)[cursor++];
    Event* current = Event::get_current();
    // Reports the raw event type, and copes with there being no current event so that building the
    // message cannot itself fail on null.
    const char* eventName = current != nullptr ? EventTypeName(current->get_rawType()) : "(none)";
    managed::ThrowNew<System::ArgumentException>(
        "Getting control %d's position in a group with only %d controls when doing %s\nAborting",
        static_cast<int>(cursor), static_cast<int>(count), eventName);
}

// Measures the children first, then derives this group's width range, stretch weight and, for
// unstyled groups, margins. It reads limits set by options from the same fields it writes its
// results to.
void GUILayoutGroup::CalcWidth() {
    const int32_t count = entries->Count();
    GUIStyle* style = LayoutNotNull(m_Style);
    if (count == 0) {
        // Without children the padding alone gives the width, replacing limits set by options. The
        // child totals are not refreshed, which does not matter because SetHorizontal also returns
        // early for an empty group.
        maxWidth = minWidth = static_cast<float>(style->get_padding()->get_horizontal());
        return;
    }
    GUIStyle* spaceStyle = GUILayoutUtility::get_spaceStyle();
    childMinWidth = childMaxWidth = 0;
    stretchableCountX = 0;
    int32_t left = 0, right = 0;
    if (isVertical) {
        bool first = true;
        for (int32_t i = 0; i < count; ++i) {
            GUILayoutEntry* child = (*entries)[i];
            child->CalcWidth();
            RectOffset* m = child->get_margin();
            // Spacers add nothing to the cross-axis size or the shared margins, but their stretch
            // weight is still counted below.
            if (!IsSpaceEntry(child, spaceStyle)) {
                const int32_t ml = m->get_left(), mr = m->get_right();
                if (first) {
                    left = ml;
                    right = mr;
                    first = false;
                } else {
                    left = std::min(left, ml);
                    right = std::min(right, mr);
                }
                // Children share one column, so the widest one including its margins decides.
                // Widths 100 and 80 with side margins of 4 and 10 need 108 and 100, so 108 is
                // kept.
                childMinWidth = std::max(childMinWidth, child->minWidth + static_cast<float>(m->get_horizontal()));
                childMaxWidth = std::max(childMaxWidth, child->maxWidth + static_cast<float>(m->get_horizontal()));
            }
            stretchableCountX += child->stretchWidth;
        }
        // Takes off the smallest margins on each side, which are handled as the group's own edge
        // below. In the example above, 108 minus 4 and 4 leaves 100.
        childMinWidth -= static_cast<float>(left + right);
        childMaxWidth -= static_cast<float>(left + right);
    } else {
        int32_t last = 0;
        bool first = true;
        for (int32_t i = 0; i < count; ++i) {
            GUILayoutEntry* child = (*entries)[i];
            child->CalcWidth();
            RectOffset* m = child->get_margin();
            if (!IsSpaceEntry(child, spaceStyle)) {
                // Neighbouring margins overlap and the larger one counts: a right margin of 4 next
                // to a left margin of 6 gives a gap of 6, not 10. The first child's left margin is
                // left out here because it belongs to the group's edge.
                const int32_t gap = first ? 0 : std::max(last, m->get_left());
                first = false;
                childMinWidth += static_cast<float>(gap) + child->minWidth + spacing;
                childMaxWidth += static_cast<float>(gap) + child->maxWidth + spacing;
                last = m->get_right();
            } else {
                // A spacer adds just its own size and leaves last untouched, so the margin of the
                // child before it still takes part in the next gap.
                childMinWidth += child->minWidth;
                childMaxWidth += child->maxWidth;
            }
            stretchableCountX += child->stretchWidth;
        }
        // Each ordinary child added spacing after itself, so one surplus amount is removed. Widths
        // 50 and 30 with a gap of 6 and spacing 2 add up to 90 and end at 88.
        childMinWidth -= spacing;
        childMaxWidth -= spacing;
        left = (*entries)[0]->get_margin()->get_left();
        right = last;
    }
    float leftPad = 0, rightPad = 0;
    RectOffset* padding = style->get_padding();
    if (style != GUIStyle::get_none() || userSpecifiedWidth) {
        // Padding and the outer child margin overlap: padding 10 with margin 4 insets by 10, not
        // 14.
        leftPad = static_cast<float>(std::max(padding->get_left(), left));
        rightPad = static_cast<float>(std::max(padding->get_right(), right));
    } else {
        // An unstyled group has no edge of its own, so the child margins are passed out as the
        // group's margins. The parent can then overlap them with neighbouring margins, and
        // wrapping controls in a plain group adds no extra space.
        m_Margin->set_left(left);
        m_Margin->set_right(right);
    }
    // A minimum from the options acts as a floor: the group may become wider than asked for but
    // not narrower than its content.
    minWidth = std::max(minWidth, childMinWidth + leftPad + rightPad);
    if (maxWidth == 0) {
        // With the maximum at 0, the group inherits the summed weights of its children, plus one
        // if its own style stretches. A maximum that is already set switches stretching off
        // instead.
        stretchWidth += stretchableCountX + (style->get_stretchWidth() ? 1 : 0);
        maxWidth = childMaxWidth + leftPad + rightPad;
    } else {
        stretchWidth = 0;
    }
    maxWidth = std::max(maxWidth, minWidth);
    // Comes last so that a fixed width from the style overrides content, options and stretching
    // alike.
    if (style->get_fixedWidth() != 0) {
        maxWidth = minWidth = style->get_fixedWidth();
        stretchWidth = 0;
    }
}

// Vertical counterpart of CalcWidth. It runs after SetHorizontal, since the height of wrapped text
// depends on the width its entry was given.
void GUILayoutGroup::CalcHeight() {
    const int32_t count = entries->Count();
    GUIStyle* style = LayoutNotNull(m_Style);
    if (count == 0) {
        maxHeight = minHeight = static_cast<float>(style->get_padding()->get_vertical());
        return;
    }
    GUIStyle* spaceStyle = GUILayoutUtility::get_spaceStyle();
    childMinHeight = childMaxHeight = 0;
    stretchableCountY = 0;
    int32_t top = 0, bottom = 0;
    if (!isVertical) {
        bool first = true;
        for (int32_t i = 0; i < count; ++i) {
            GUILayoutEntry* child = (*entries)[i];
            child->CalcHeight();
            RectOffset* m = child->get_margin();
            if (!IsSpaceEntry(child, spaceStyle)) {
                const int32_t mt = m->get_top(), mb = m->get_bottom();
                if (first) {
                    top = mt;
                    bottom = mb;
                    first = false;
                } else {
                    top = std::min(top, mt);
                    bottom = std::min(bottom, mb);
                }
                // The tallest child counts without its margins here, whereas the cross-axis branch
                // of CalcWidth includes them. The two methods are not exact mirrors, so a change
                // to one cannot simply be copied to the other.
                childMinHeight = std::max(childMinHeight, child->minHeight);
                childMaxHeight = std::max(childMaxHeight, child->maxHeight);
            }
            stretchableCountY += child->stretchHeight;
        }
    } else {
        int32_t last = 0;
        bool first = true;
        for (int32_t i = 0; i < count; ++i) {
            GUILayoutEntry* child = (*entries)[i];
            child->CalcHeight();
            RectOffset* m = child->get_margin();
            if (!IsSpaceEntry(child, spaceStyle)) {
                // Same overlap rule as between columns: a bottom margin of 4 above a top margin of
                // 6 leaves a gap of 6.
                const int32_t gap = first ? 0 : std::max(last, m->get_top());
                first = false;
                childMinHeight += static_cast<float>(gap) + child->minHeight + spacing;
                childMaxHeight += static_cast<float>(gap) + child->maxHeight + spacing;
                last = m->get_bottom();
            } else {
                childMinHeight += child->minHeight;
                childMaxHeight += child->maxHeight;
            }
            stretchableCountY += child->stretchHeight;
        }
        childMinHeight -= spacing;
        childMaxHeight -= spacing;
        // The edge margins come from the first entry and from the last entry that is not a spacer.
        top = (*entries)[0]->get_margin()->get_top();
        bottom = last;
    }
    float topPad = 0, bottomPad = 0;
    RectOffset* padding = style->get_padding();
    if (style != GUIStyle::get_none() || userSpecifiedHeight) {
        topPad = static_cast<float>(std::max(padding->get_top(), top));
        bottomPad = static_cast<float>(std::max(padding->get_bottom(), bottom));
    } else {
        // As with the widths, an unstyled group hands the outer margins of its children to its
        // parent instead of turning them into padding.
        m_Margin->set_top(top);
        m_Margin->set_bottom(bottom);
    }
    minHeight = std::max(minHeight, childMinHeight + topPad + bottomPad);
    if (maxHeight == 0) {
        stretchHeight += stretchableCountY + (style->get_stretchHeight() ? 1 : 0);
        maxHeight = childMaxHeight + topPad + bottomPad;
    } else {
        // A maximum already present means the height is bounded, so the weights gathered from the
        // children are dropped.
        stretchHeight = 0;
    }
    maxHeight = std::max(maxHeight, minHeight);
    if (style->get_fixedHeight() != 0) {
        maxHeight = minHeight = style->get_fixedHeight();
        stretchHeight = 0;
    }
}

void GUILayoutGroup::SetHorizontal(float x, float width) {
    GUILayoutEntry::SetHorizontal(x, width);
    const int32_t count = entries->Count();
    if (count == 0) return;
    // With resetCoords the children are placed relative to the group's own corner: for a group at
    // x 200, the first child starts from 0 while the group's rectangle keeps 200.
    float x0 = resetCoords ? 0 : x;
    GUIStyle* style = m_Style;
    const bool hasStyle = style != GUIStyle::get_none();
    if (isVertical) {
        if (hasStyle) {
            RectOffset* padding = style->get_padding();
            const int32_t padLeft = padding->get_left(), padRight = padding->get_right();
            for (int32_t i = 0; i < count; ++i) {
                GUILayoutEntry* child = (*entries)[i];
                RectOffset* m = child->get_margin();
                // Margin and padding overlap on each side separately. With width 200, padding 10
                // and child margins of 4, the child starts at 10 and has 180 available.
                const float lm = static_cast<float>(std::max(m->get_left(), padLeft));
                const float rm = static_cast<float>(std::max(m->get_right(), padRight));
                const float cw = width - rm - lm;
                // A stretching child takes the full available width, even beyond its maximum.
                // Others are clamped to their range, so a child whose minimum exceeds the space
                // sticks out instead of shrinking further.
                child->SetHorizontal(x0 + lm,
                                     child->stretchWidth != 0 ? cw : LayoutClamp(cw, child->minWidth, child->maxWidth));
            }
        } else {
            // The child margins were moved out into m_Margin by CalcWidth, so the span is widened
            // by them before each child subtracts its own. With width 100 and group margins of 4,
            // the span is 108: a child with margins of 4 gets 100, and one with margins of 10 gets
            // 88.
            const float start = x0 - static_cast<float>(m_Margin->get_left());
            const float full = width + static_cast<float>(m_Margin->get_horizontal());
            for (int32_t i = 0; i < count; ++i) {
                GUILayoutEntry* child = (*entries)[i];
                RectOffset* m = child->get_margin();
                const float cw = full - static_cast<float>(m->get_horizontal());
                child->SetHorizontal(start + static_cast<float>(m->get_left()),
                                     child->stretchWidth != 0 ? cw : LayoutClamp(cw, child->minWidth, child->maxWidth));
            }
        }
        return;
    }
    // Only styled groups inset their row. For a plain group the parent has already allowed for the
    // outer margins through m_Margin.
    if (hasStyle) {
        RectOffset* padding = style->get_padding();
        const float leftPad =
            static_cast<float>(std::max(padding->get_left(), (*entries)[0]->get_margin()->get_left()));
        const float rightPad =
            static_cast<float>(std::max(padding->get_right(), (*entries)[count - 1]->get_margin()->get_right()));
        x0 += leftPad;
        width -= rightPad + leftPad;
    }
    width -= spacing * static_cast<float>(count - 1);
    // Position between all children at minimum (0) and all at maximum (1). For totals of 100 and
    // 200 and a width of 150, t is 0.5, so a child with range 40-80 gets 60. Equal totals would
    // divide by zero and use 0 instead.
    const float t = childMinWidth == childMaxWidth
                        ? 0.0f
                        : LayoutClamp((width - childMinWidth) / (childMaxWidth - childMinWidth), 0, 1);
    // Surplus beyond the summed maximums, per unit of weight. Width 260 against a maximum of 200
    // with a total weight of 3 gives 20, so a child of weight 2 grows by 40. Without stretching
    // children, the surplus stays empty.
    const float share =
        width > childMaxWidth && stretchableCountX >= 1 ? (width - childMaxWidth) / stretchableCountX : 0.0f;
    GUIStyle* spaceStyle = GUILayoutUtility::get_spaceStyle();
    int32_t last = 0;
    bool first = true;
    for (int32_t i = 0; i < count; ++i) {
        GUILayoutEntry* child = (*entries)[i];
        const float w =
            child->minWidth + (child->maxWidth - child->minWidth) * t + share * static_cast<float>(child->stretchWidth);
        if (!IsSpaceEntry(child, spaceStyle)) {
            RectOffset* m = child->get_margin();
            // The first child's left margin is skipped because the padding step or the parent has
            // already accounted for it.
            const int32_t gap = std::max(last, first ? 0 : m->get_left());
            first = false;
            x0 += static_cast<float>(gap);
            last = m->get_right();
        }
        // Rounds what the child receives but keeps x0 and w exact, so rounding errors do not build
        // up along the row. Three children 33.4 wide start at 0, 33 and 67.
        child->SetHorizontal(LayoutRound(x0), LayoutRound(w));
        x0 += w + spacing;
    }
}

// Vertical counterpart of SetHorizontal: a horizontal group gives each child the full height, and
// a vertical group divides the height among its stacked children. It relies on the totals from the
// preceding CalcHeight.
void GUILayoutGroup::SetVertical(float y, float height) {
    GUILayoutEntry::SetVertical(y, height);
    const int32_t count = entries->Count();
    if (count == 0) return;
    float y0 = resetCoords ? 0 : y;
    GUIStyle* style = m_Style;
    const bool hasStyle = style != GUIStyle::get_none();
    if (!isVertical) {
        if (hasStyle) {
            RectOffset* padding = style->get_padding();
            const int32_t padTop = padding->get_top(), padBottom = padding->get_bottom();
            for (int32_t i = 0; i < count; ++i) {
                GUILayoutEntry* child = (*entries)[i];
                RectOffset* m = child->get_margin();
                const float tm = static_cast<float>(std::max(m->get_top(), padTop));
                const float bm = static_cast<float>(std::max(m->get_bottom(), padBottom));
                const float ch = height - bm - tm;
                // Stretching children ignore their maximum height; the rest stay within their
                // range, starting at the top of the row.
                child->SetVertical(
                    y0 + tm, child->stretchHeight != 0 ? ch : LayoutClamp(ch, child->minHeight, child->maxHeight));
            }
        } else {
            // Adds the margins that CalcHeight moved out to the group back to the span, so that
            // each child can subtract its own.
            const float start = y0 - static_cast<float>(m_Margin->get_top());
            const float full = height + static_cast<float>(m_Margin->get_vertical());
            for (int32_t i = 0; i < count; ++i) {
                GUILayoutEntry* child = (*entries)[i];
                RectOffset* m = child->get_margin();
                const float ch = full - static_cast<float>(m->get_vertical());
                child->SetVertical(
                    start + static_cast<float>(m->get_top()),
                    child->stretchHeight != 0 ? ch : LayoutClamp(ch, child->minHeight, child->maxHeight));
            }
        }
        return;
    }
    if (hasStyle) {
        RectOffset* padding = style->get_padding();
        const float topPad = static_cast<float>(std::max(padding->get_top(), (*entries)[0]->get_margin()->get_top()));
        const float bottomPad =
            static_cast<float>(std::max(padding->get_bottom(), (*entries)[count - 1]->get_margin()->get_bottom()));
        // Shifts the start by the top inset but shrinks the height by both, using the same overlap
        // of padding and margin as CalcHeight.
        y0 += topPad;
        height -= bottomPad + topPad;
    }
    height -= spacing * static_cast<float>(count - 1);
    // The same interpolation as for widths: totals of 60 and 100 with a height of 70 give 0.25, so
    // a child with range 20-40 gets 25.
    const float t = childMinHeight == childMaxHeight
                        ? 0.0f
                        : LayoutClamp((height - childMinHeight) / (childMaxHeight - childMinHeight), 0, 1);
    // Stays 0 unless every child can already have its maximum, so shrinking and stretching do not
    // apply at the same time.
    const float share =
        height > childMaxHeight && stretchableCountY >= 1 ? (height - childMaxHeight) / stretchableCountY : 0.0f;
    GUIStyle* spaceStyle = GUILayoutUtility::get_spaceStyle();
    int32_t last = 0;
    bool first = true;
    for (int32_t i = 0; i < count; ++i) {
        GUILayoutEntry* child = (*entries)[i];
        const float h = child->minHeight + (child->maxHeight - child->minHeight) * t +
                        share * static_cast<float>(child->stretchHeight);
        if (!IsSpaceEntry(child, spaceStyle)) {
            RectOffset* m = child->get_margin();
            const int32_t gap = std::max(last, first ? 0 : m->get_top());
            first = false;
            y0 += static_cast<float>(gap);
            last = m->get_bottom();
        }
        child->SetVertical(LayoutRound(y0), LayoutRound(h));
        y0 += h + spacing;
    }
}

System::String* GUILayoutGroup::ToString() {
    std::string spaces(static_cast<size_t>(indent > 0 ? indent : 0), ' ');
    // The base call writes the indentation, and the spaces string above repeats it for the closing
    // brace. The figure after "Margins" is childMinHeight.
    std::string text = GUILayoutEntry::ToString()->ToUTF8() + " Margins: " + LayoutNumber(childMinHeight) + " {\n";
    indent += 4;
    for (int32_t i = 0; i < entries->Count(); ++i) text += (*entries)[i]->ToString()->ToUTF8() + "\n";
    text += spaces + "}";
    indent -= 4;
    return System::String::New(text);
}

// ----- GUIScrollGroup -----

void GUIScrollGroup::Ctor() {
    allowHorizontalScroll = allowVerticalScroll = true;
    GUILayoutGroup::Ctor();
}

void GUIScrollGroup::CalcWidth() {
    // Keeps the limits set by options, because the fields are reused to measure the content.
    const float m0 = minWidth, M0 = maxWidth;
    // Cleared so that the base class measures the natural size of the content without the caller's
    // limits; a maximum of 0 also makes it collect the stretch weights.
    if (allowHorizontalScroll) minWidth = maxWidth = 0;
    GUILayoutGroup::CalcWidth();
    calcMinWidth = minWidth;
    calcMaxWidth = maxWidth;
    if (allowHorizontalScroll) {
        // The content can scroll, so the view reports at most 32 as its minimum and a parent may
        // make it narrower than its content. Content with a minimum of 300 reports 32, or 100 if
        // the options asked for 100; calcMinWidth keeps the 300.
        if (minWidth > 32) minWidth = 32;
        if (m0 != 0) minWidth = m0;
        if (M0 != 0) {
            maxWidth = M0;
            stretchWidth = 0;
        }
    }
}

void GUIScrollGroup::SetHorizontal(float x, float width) {
    float cw = width;
    if (needsVerticalScrollbar) {
        GUIStyle* bar = LayoutNotNull(verticalScrollbar);
        // Reserves the vertical bar's width and its left margin: a view of 200 with a bar of 15
        // and a margin of 1 leaves 184 for the content.
        cw = width - bar->get_fixedWidth() - static_cast<float>(bar->get_margin()->get_left());
    }
    if (allowHorizontalScroll && cw < calcMinWidth) {
        needsHorizontalScrollbar = true;
        minWidth = calcMinWidth;
        maxWidth = calcMaxWidth;
        // Content that does not fit is laid out at its full minimum width and scrolled. With 184
        // available and a minimum of 300, the children are spread over 300.
        GUILayoutGroup::SetHorizontal(x, calcMinWidth);
        // The base call stored the content width in rect, so the visible width is put back;
        // clientWidth keeps the content width.
        rect.m_Width = width;
        clientWidth = calcMinWidth;
        return;
    }
    needsHorizontalScrollbar = false;
    if (allowHorizontalScroll) {
        minWidth = calcMinWidth;
        maxWidth = calcMaxWidth;
    }
    GUILayoutGroup::SetHorizontal(x, cw);
    rect.m_Width = width;
    clientWidth = cw;
}

void GUIScrollGroup::CalcHeight() {
    const float m0 = minHeight, M0 = maxHeight;
    if (allowVerticalScroll) minHeight = maxHeight = 0;
    GUILayoutGroup::CalcHeight();
    calcMinHeight = minHeight;
    calcMaxHeight = maxHeight;
    // Depends on the flag that SetHorizontal has just set. The bar's height is added after
    // calcMinHeight is stored, so that value describes the content alone.
    if (needsHorizontalScrollbar) {
        GUIStyle* bar = LayoutNotNull(horizontalScrollbar);
        const float s = bar->get_fixedHeight() + static_cast<float>(bar->get_margin()->get_top());
        minHeight += s;
        maxHeight += s;
    }
    if (allowVerticalScroll) {
        // The same 32 limit as for widths, applied after the bar was added, so a tall view can
        // still be squeezed by its parent.
        if (minHeight > 32) minHeight = 32;
        if (m0 != 0) minHeight = m0;
        if (M0 != 0) {
            maxHeight = M0;
            stretchHeight = 0;
        }
    }
}

void GUIScrollGroup::SetVertical(float y, float height) {
    float ah = height;
    if (needsHorizontalScrollbar) {
        GUIStyle* bar = LayoutNotNull(horizontalScrollbar);
        ah = height - (bar->get_fixedHeight() + static_cast<float>(bar->get_margin()->get_top()));
    }
    if (allowVerticalScroll && ah < calcMinHeight) {
        if (!needsHorizontalScrollbar && !needsVerticalScrollbar) {
            // Room for a vertical bar: the content is laid out again at the narrower width.
            GUIStyle* bar = LayoutNotNull(verticalScrollbar);
            // Never goes below the content's minimum width, or the second pass would bring up a
            // horizontal bar as well. A view of 200 with a bar taking 16 gives 184, but a content
            // minimum of 190 keeps it at 190.
            clientWidth = std::max(
                rect.m_Width - bar->get_fixedWidth() - static_cast<float>(bar->get_margin()->get_left()), calcMinWidth);
            // SetHorizontal below writes the narrower width into rect, so the outer width is saved
            // here and restored afterwards.
            const float width = rect.m_Width;
            SetHorizontal(rect.m_XMin, clientWidth);
            // Narrower text may wrap onto more lines, so calcMinHeight has to be measured again
            // before it is used below.
            CalcHeight();
            rect.m_Width = width;
        }
        // The content limits are in place just for the base call. The saved values are what the
        // view reports to its parent, and they are put back afterwards.
        const float savedMin = minHeight, savedMax = maxHeight;
        minHeight = calcMinHeight;
        maxHeight = calcMaxHeight;
        GUILayoutGroup::SetVertical(y, calcMinHeight);
        minHeight = savedMin;
        maxHeight = savedMax;
        // With height 100 and content of 400, the children are laid out over 400, the rectangle
        // shows 100 and clientHeight holds 400.
        rect.m_Height = height;
        clientHeight = calcMinHeight;
        return;
    }
    if (allowVerticalScroll) {
        minHeight = calcMinHeight;
        maxHeight = calcMaxHeight;
    }
    GUILayoutGroup::SetVertical(y, ah);
    // Restores the full height, since the base call received the height without the horizontal
    // bar.
    rect.m_Height = height;
    clientHeight = ah;
}

// ----- GUIWordWrapSizer -----

void GUIWordWrapSizer::Ctor(GUIStyle* _style, GUIContent* _content, GUILayoutOptions* options) {
    GUILayoutEntry::Ctor(0, 0, 0, 0, _style);
    // Holds its own GUIContent built from the argument instead of the caller's reference. A null
    // content throws here.
    content = managed::New<GUIContent>(LayoutNotNull(_content));
    GUILayoutEntry::ApplyOptions(options);
    // Read after the options, when nonzero heights can only have come from them. They are stored
    // separately because CalcHeight overwrites minHeight and maxHeight and may run again at
    // another width.
    forcedMinHeight = minHeight;
    forcedMaxHeight = maxHeight;
}

void GUIWordWrapSizer::CalcWidth() {
    // Text is measured only if at least one limit is still open, so an entry with a fixed width
    // skips the work. Limits already set are kept, and just the ones at 0 are filled in.
    if (minWidth != 0 && maxWidth != 0) return;
    float a = 0, b = 0;
    m_Style->CalcMinMaxWidth(content, &a, &b);
    if (minWidth == 0) minWidth = a;
    if (maxWidth == 0) maxWidth = b;
}

void GUIWordWrapSizer::CalcHeight() {
    if (forcedMinHeight != 0 && forcedMaxHeight != 0) return;
    // Uses the width assigned by SetHorizontal; called before that, it would measure the wrapping
    // against an outdated width.
    const float h = m_Style->CalcHeight(content, rect.m_Width);
    // Each limit falls back to the measured height on its own. With a forced maximum of 60 and
    // text 35 high, the range becomes 35-60.
    minHeight = forcedMinHeight != 0 ? forcedMinHeight : h;
    maxHeight = forcedMaxHeight != 0 ? forcedMaxHeight : h;
}

// ----- registration -----

MORVA_BIND(GUILayoutOption) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed);
    MORVA_FIELD(type, FieldAttr::Assembly);
    MORVA_FIELD(value, FieldAttr::Assembly);
    MORVA_CTOR();
}

MORVA_BIND(GUILayoutEntry) {
    using namespace managed;
    // These methods are called through GUILayoutEntry pointers while a group walks its children,
    // so they are registered as virtual.
    constexpr uint32_t kVirtual = MethodAttr::Public | MethodAttr::Virtual;
    MORVA_FIELD(minWidth);
    MORVA_FIELD(maxWidth);
    MORVA_FIELD(minHeight);
    MORVA_FIELD(maxHeight);
    MORVA_FIELD(rect);
    MORVA_FIELD(stretchWidth);
    MORVA_FIELD(stretchHeight);
    MORVA_FIELD(m_Style, FieldAttr::Private);
    MORVA_STATIC_FIELD(kDummyRect, FieldAttr::Assembly);
    MORVA_STATIC_FIELD(indent, FieldAttr::Assembly);
    // Ctor is overloaded, so each registration spells out its parameter list to select one
    // version; both go under the name ".ctor".
    MORVA_OVERLOAD_AS(Ctor, ".ctor", (void(float, float, float, float, GUIStyle*)), kConstructorFlags);
    MORVA_OVERLOAD_AS(Ctor, ".ctor", (void(float, float, float, float, GUIStyle*, GUILayoutOptions*)),
                      kConstructorFlags);
    MORVA_PROPERTY(style);
    MORVA_METHOD(get_margin, kVirtual | MethodAttr::SpecialName);
    MORVA_METHOD(CalcWidth, kVirtual);
    MORVA_METHOD(CalcHeight, kVirtual);
    MORVA_METHOD(SetHorizontal, kVirtual);
    MORVA_METHOD(SetVertical, kVirtual);
    MORVA_METHOD(ApplyStyleSettings, kVirtual);
    MORVA_METHOD(ApplyOptions, kVirtual);
}

MORVA_BIND(GUILayoutGroup) {
    using namespace managed;
    MORVA_FIELD(entries);
    MORVA_FIELD(isVertical);
    MORVA_FIELD(resetCoords);
    MORVA_FIELD(spacing);
    MORVA_FIELD(sameSize);
    MORVA_FIELD(isWindow);
    MORVA_FIELD(windowID);
    MORVA_FIELD(cursor, FieldAttr::Private);
    MORVA_FIELD(stretchableCountX, FieldAttr::Family);
    MORVA_FIELD(stretchableCountY, FieldAttr::Family);
    MORVA_FIELD(userSpecifiedWidth, FieldAttr::Family);
    MORVA_FIELD(userSpecifiedHeight, FieldAttr::Family);
    MORVA_FIELD(childMinWidth, FieldAttr::Family);
    MORVA_FIELD(childMaxWidth, FieldAttr::Family);
    MORVA_FIELD(childMinHeight, FieldAttr::Family);
    MORVA_FIELD(childMaxHeight, FieldAttr::Family);
    MORVA_FIELD(m_Margin, FieldAttr::Private);
    MORVA_CTOR();
    // Only the methods that groups add are bound here; the layout methods they override are bound
    // under GUILayoutEntry.
    MORVA_METHOD(ResetCursor);
    MORVA_METHOD(GetNext);
    MORVA_METHOD(Add);
}

MORVA_BIND(GUIScrollGroup) {
    using namespace managed;
    MORVA_FIELD(calcMinWidth);
    MORVA_FIELD(calcMaxWidth);
    MORVA_FIELD(calcMinHeight);
    MORVA_FIELD(calcMaxHeight);
    MORVA_FIELD(clientWidth);
    MORVA_FIELD(clientHeight);
    MORVA_FIELD(allowHorizontalScroll);
    MORVA_FIELD(allowVerticalScroll);
    MORVA_FIELD(needsHorizontalScrollbar);
    MORVA_FIELD(needsVerticalScrollbar);
    MORVA_FIELD(horizontalScrollbar);
    MORVA_FIELD(verticalScrollbar);
    MORVA_CTOR();
}

MORVA_BIND(GUIWordWrapSizer) {
    using namespace managed;
    MORVA_FIELD(content, FieldAttr::Private);
    MORVA_FIELD(forcedMinHeight, FieldAttr::Private);
    MORVA_FIELD(forcedMaxHeight, FieldAttr::Private);
    MORVA_CTOR();
}

void RegisterGUILayoutEntryClasses() {
    // Base classes are listed ahead of the classes derived from them: entry, group, then scroll
    // group.
    managed::ClassList<GUILayoutOptionType, GUILayoutOption, GUILayoutEntry, GUILayoutGroup, GUIScrollGroup,
                       GUIWordWrapSizer>::Register(managed::GetEngineImage());
}

}  // namespace MorvaEngine
