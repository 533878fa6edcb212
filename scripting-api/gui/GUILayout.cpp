/*
 * Implements automatic GUI layout in two passes over the same script calls. During a Layout event
 * each control call adds an entry to the current group and gets a placeholder rectangle; Layout()
 * then computes sizes and positions, and on later events the same calls read the finished
 * rectangles back in order. Calls must therefore come in the same order and nesting in both
 * passes. GUILayoutUtility keeps one entry tree per instance or window ID and a stack of open
 * groups, while the GUILayout functions choose styles, ask it for a rectangle and pass that to
 * GUI.
 */
#include "scripting-api/gui/GUILayout.h"

#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Invoke.h"
#include "platform/managed/List.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"
#include "platform/managed/Type.h"
#include "platform/managed/corlib/StringOps.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/gui/GUISkin.h"
#include "scripting-api/gui/GUIUtility.h"
#include "scripting-api/input/Input.h"

namespace MorvaEngine {

// Keyed by instance ID, while storedWindows is keyed by window ID. Two maps keep an instance and a
// window with the same number from sharing a tree.
managed::StaticRoot<GUILayoutUtility::CacheMap> GUILayoutUtility::storedLayouts{managed::StaticImage::Engine};
managed::StaticRoot<GUILayoutUtility::CacheMap> GUILayoutUtility::storedWindows{managed::StaticImage::Engine};
// One long-lived object whose three references are pointed at whichever stored cache is in use. It
// is a view of that cache, not a separate tree.
managed::StaticRoot<LayoutCache> GUILayoutUtility::current{managed::StaticImage::Engine};
// Handed out when no real rectangle is available, which is during Layout and Used events.
Rect GUILayoutUtility::kDummyRect{0, 0, 1, 1};
managed::StaticRoot<GUIStyle> GUILayoutUtility::s_SpaceStyle{managed::StaticImage::Engine};

namespace {
[[noreturn]] void ThrowGUILayoutNullReference() {
    managed::ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
}
// Returns the pointer unchanged or raises a managed NullReferenceException, so a null style, skin
// or array fails as an exception before it is dereferenced.
template <class T>
T* GUILayoutNotNull(T* value) {
    if (value == nullptr) ThrowGUILayoutNullReference();
    return value;
}
// Reads the current event afresh on each call and throws when there is none.
EventType LayoutEventType() { return GUILayoutNotNull(Event::get_current())->get_type(); }
// The lower bound is tested first, so it wins if the bounds cross: 50 with bounds 100 and 80 gives
// 100.
float LayoutUtilityClamp(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}
GUILayoutGroup* AsLayoutGroup(System::Object* o) { return managed::As<GUILayoutGroup*>(o); }
GUILayoutGroup* TopOfStack(MorvaEngineInternal::GenericStack* stack) {
    System::Object* top = stack->Peek();
    auto* group = AsLayoutGroup(top);
    // A null on top is passed through as null; only an object of another type raises the cast
    // error.
    if (top != nullptr && group == nullptr)
        managed::ThrowNew<System::InvalidCastException>("Specified cast is not valid.");
    return group;
}
GUILayoutOptions* OneOption(GUILayoutOption* option) {
    auto* options = GUILayoutOptions::New(1);
    (*options)[0] = option;
    return options;
}
GUISkin* LayoutSkin() { return GUILayoutNotNull(GUI::get_skin()); }
}  // namespace

// ----- LayoutCache -----

void LayoutCache::Ctor() {
    topLevel = managed::New<GUILayoutGroup>();
    layoutGroups = managed::New<MorvaEngineInternal::GenericStack>();
    windows = managed::New<GUILayoutGroup>();
    // The root group sits at the bottom of the stack, so topLevel and the top of the stack agree
    // from the start. Balanced begin and end calls come back to it.
    layoutGroups->Push(topLevel);
}

// ----- GUILayoutUtility -----

LayoutCache* GUILayoutUtility::GetCurrent() {
    // The two maps and the current cache are created together, so a non-null current means the
    // maps exist too. Code that touches the maps has to come through here first.
    if (current.Get() == nullptr) {
        storedLayouts = managed::New<CacheMap>();
        storedWindows = managed::New<CacheMap>();
        current = managed::New<LayoutCache>();
    }
    return current.Get();
}

// Finds or creates the cache for an ID and makes it current. After this call the shared current
// object refers to the same groups and the same stack as the returned cache.
LayoutCache* GUILayoutUtility::SelectIDList(int32_t instanceID, bool isWindow) {
    LayoutCache* now = GetCurrent();
    CacheMap* map = isWindow ? storedWindows.Get() : storedLayouts.Get();
    LayoutCache* cache = nullptr;
    // A null stored under the ID is treated like a missing entry and replaced.
    if (!map->TryGetValue(instanceID, &cache) || cache == nullptr) {
        cache = managed::New<LayoutCache>();
        map->set_Item(instanceID, cache);
    }
    now->topLevel = cache->topLevel;
    now->layoutGroups = cache->layoutGroups;
    now->windows = cache->windows;
    return cache;
}

// Opens a layout pass for one instance. A Layout event throws away the old tree and starts an
// empty one; any other event keeps the tree that the last Layout event built, so its rectangles
// can be read.
void GUILayoutUtility::Begin(int32_t instanceID) {
    LayoutCache* cache = SelectIDList(instanceID, false);
    LayoutCache* now = current.Get();
    if (LayoutEventType() == EventType::Layout) {
        // The new root is written to both objects. Setting only the current one would lose the
        // tree at the next SelectIDList, which copies from the stored cache.
        now->topLevel = cache->topLevel = managed::New<GUILayoutGroup>();
        // The stack object is shared by both caches, so clearing and refilling it once is enough.
        // Clearing also drops groups left open by an earlier pass.
        now->layoutGroups->Clear();
        now->layoutGroups->Push(now->topLevel);
        now->windows = cache->windows = managed::New<GUILayoutGroup>();
    } else {
        now->topLevel = cache->topLevel;
        now->layoutGroups = cache->layoutGroups;
        now->windows = cache->windows;
    }
}

// Does for a window what Begin does for an instance, using the window map. The root also gets the
// window's style, ID and options here, and an ID other than -1 is what makes Layout() treat the
// root as a single group instead of fitting it to the screen.
void GUILayoutUtility::BeginWindow(int32_t windowID, GUIStyle* style, GUILayoutOptions* options) {
    LayoutCache* cache = SelectIDList(windowID, true);
    LayoutCache* now = current.Get();
    if (LayoutEventType() == EventType::Layout) {
        now->topLevel = cache->topLevel = managed::New<GUILayoutGroup>();
        now->topLevel->set_style(style);
        now->topLevel->windowID = windowID;
        if (options != nullptr) now->topLevel->ApplyOptions(options);
        now->layoutGroups->Clear();
        now->layoutGroups->Push(now->topLevel);
        now->windows = cache->windows = managed::New<GUILayoutGroup>();
    } else {
        now->topLevel = cache->topLevel;
        now->layoutGroups = cache->layoutGroups;
        now->windows = cache->windows;
    }
}

// Opens a nested group inside the current one. Layout and Used events build a new group and add it
// to the parent; other events take the parent's next entry, which has to be the group made by the
// matching call during Layout.
GUILayoutGroup* GUILayoutUtility::BeginLayoutGroup(GUIStyle* style, GUILayoutOptions* options,
                                                   System::Type* LayoutType) {
    LayoutCache* now = GetCurrent();
    GUILayoutGroup* g = nullptr;
    const EventType type = LayoutEventType();
    if (type == EventType::Layout || type == EventType::Used) {
        g = CreateGUILayoutGroupInstanceOfType(LayoutType);
        g->set_style(style);
        if (options != nullptr) g->ApplyOptions(options);
        // Added to the parent before topLevel moves to the new group; the other way round the
        // group would be added to itself.
        now->topLevel->Add(g);
    } else {
        g = AsLayoutGroup(now->topLevel->GetNext());
        // Reached when the next entry is not a group, for example when a script draws a label
        // during Layout and opens a group at that point on Repaint.
        if (g == nullptr)
            managed::ThrowNew<System::ArgumentException>("GUILayout: Mismatched LayoutGroup.%s",
                                                         GUILayoutEventTypeName(type));
        // Reading restarts at the group's first child, whatever an earlier event has already read.
        g->ResetCursor();
    }
    // The top of the stack and topLevel change together here. EndLayoutGroup depends on that,
    // because it restores topLevel from the stack.
    now->layoutGroups->Push(g);
    now->topLevel = g;
    return g;
}

void GUILayoutUtility::EndLayoutGroup() {
    LayoutCache* now = GetCurrent();
    // With root, A and B on the stack, popping B leaves A on top, so controls that follow land in
    // A again.
    now->layoutGroups->Pop();
    now->topLevel = TopOfStack(now->layoutGroups);
}

// Like BeginLayoutGroup, but the group is kept in the windows list instead of the current group.
// The area thus takes no space among the surrounding controls and is placed by LayoutFreeGroup,
// yet it still goes on the stack so that nested controls fall inside it.
GUILayoutGroup* GUILayoutUtility::BeginLayoutArea(GUIStyle* style, System::Type* LayoutType) {
    LayoutCache* now = GetCurrent();
    GUILayoutGroup* g = nullptr;
    const EventType type = LayoutEventType();
    if (type == EventType::Layout || type == EventType::Used) {
        g = CreateGUILayoutGroupInstanceOfType(LayoutType);
        g->set_style(style);
        now->windows->Add(g);
    } else {
        g = AsLayoutGroup(now->windows->GetNext());
        if (g == nullptr)
            managed::ThrowNew<System::ArgumentException>("GUILayout: Mismatched LayoutGroup.%s",
                                                         GUILayoutEventTypeName(type));
        g->ResetCursor();
    }
    now->layoutGroups->Push(g);
    now->topLevel = g;
    return g;
}

Rect GUILayoutUtility::GetRect(GUIContent* content, GUIStyle* style, GUILayoutOptions* options) {
    return DoGetRect(content, style, options);
}
Rect GUILayoutUtility::GetRect(float width, float height, GUIStyle* style, GUILayoutOptions* options) {
    // Minimum and maximum are equal, so the entry starts with a fixed size before its style and
    // options are considered.
    return DoGetRect(width, width, height, height, style, options);
}

// Layout records the content's size and returns the placeholder, Used returns the placeholder
// without reading the tree, and other events take the next entry's rectangle. Each reading call
// consumes one entry, so a skipped or extra call shifts the rectangles of the controls after it.
Rect GUILayoutUtility::DoGetRect(GUIContent* content, GUIStyle* style, GUILayoutOptions* options) {
    GUIUtility::CheckOnGUI();
    LayoutCache* now = GetCurrent();
    const EventType type = LayoutEventType();
    if (type == EventType::Layout) {
        if (GUILayoutNotNull(style)->get_isHeightDependantOnWidth()) {
            // The height of wrapped text is unknown until its width is settled, so the content
            // itself is stored and measured later.
            now->topLevel->Add(managed::New<GUIWordWrapSizer>(style, content, options));
        } else {
            const Vector2 size = style->CalcSize(content);
            // Content with no such dependency is measured at once, and its size serves as both
            // minimum and maximum.
            now->topLevel->Add(managed::New<GUILayoutEntry>(size.x, size.x, size.y, size.y, style, options));
        }
        return kDummyRect;
    }
    if (type == EventType::Used) return kDummyRect;
    return now->topLevel->GetNext()->rect;
}

// The same three cases for a caller that already knows its size limits, so no content is measured.
Rect GUILayoutUtility::DoGetRect(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle* style,
                                 GUILayoutOptions* options) {
    LayoutCache* now = GetCurrent();
    const EventType type = LayoutEventType();
    if (type == EventType::Layout) {
        now->topLevel->Add(managed::New<GUILayoutEntry>(minWidth, maxWidth, minHeight, maxHeight, style, options));
        return kDummyRect;
    }
    if (type == EventType::Used) return kDummyRect;
    return now->topLevel->GetNext()->rect;
}

// Turns the entries collected during a Layout event into rectangles. Widths are settled before
// heights because some entries, such as wrapped text, get their height from their width.
void GUILayoutUtility::Layout() {
    LayoutCache* now = GetCurrent();
    GUILayoutGroup* root = now->topLevel;
    if (root->windowID == -1) {
        root->CalcWidth();
        // The root takes the smaller of the screen and its own maximum. On a screen 800 wide, a
        // maximum of 300 gives 300 and a maximum of 2000 gives 800.
        root->SetHorizontal(0, std::min(static_cast<float>(Screen::get_width()), root->maxWidth));
        root->CalcHeight();
        root->SetVertical(0, std::min(static_cast<float>(Screen::get_height()), root->maxHeight));
        LayoutFreeGroup(now->windows);
    } else {
        // A root with a window ID is sized against its own limits or its window's rectangle, not
        // against the screen.
        LayoutSingleGroup(root);
        LayoutFreeGroup(now->windows);
    }
}

// Unlike Layout(), this gives the root the full screen size even when its maximum is smaller, and
// it does not look at the root's window ID.
void GUILayoutUtility::LayoutFromEditorWindow() {
    LayoutCache* now = GetCurrent();
    GUILayoutGroup* root = now->topLevel;
    root->CalcWidth();
    root->SetHorizontal(0, static_cast<float>(Screen::get_width()));
    root->CalcHeight();
    root->SetVertical(0, static_cast<float>(Screen::get_height()));
    LayoutFreeGroup(now->windows);
}

// Places each group in the list on its own, since areas and windows do not share space with one
// another. Every entry has to be a group; a null or plain entry raises the cast error.
void GUILayoutUtility::LayoutFreeGroup(GUILayoutGroup* toplevel) {
    for (int32_t i = 0; i < toplevel->entries->Count(); ++i) {
        GUILayoutEntry* entry = (*toplevel->entries)[i];
        auto* group = AsLayoutGroup(entry);
        if (group == nullptr) managed::ThrowNew<System::InvalidCastException>("Specified cast is not valid.");
        LayoutSingleGroup(group);
    }
    // Rewinds the list so that the BeginLayoutArea calls of the next event read it from the first
    // area.
    toplevel->ResetCursor();
}

void GUILayoutUtility::LayoutSingleGroup(GUILayoutGroup* i) {
    if (!i->isWindow) {
        // The limits are saved first because CalcWidth may replace them with values taken from the
        // contents. An area 200 wide has both limits at 200, so contents with a maximum of 350 are
        // still clamped to 200. The height below is handled the same way.
        const float mw = i->minWidth, Mw = i->maxWidth;
        i->CalcWidth();
        i->SetHorizontal(i->rect.m_XMin, LayoutUtilityClamp(i->maxWidth, mw, Mw));
        const float mh = i->minHeight, Mh = i->maxHeight;
        i->CalcHeight();
        i->SetVertical(i->rect.m_YMin, LayoutUtilityClamp(i->maxHeight, mh, Mh));
        return;
    }
    i->CalcWidth();
    // A window starts from the rectangle the engine holds for it, and here the limits are read
    // after the calculation. A window 120 wide whose contents need between 150 and 400 becomes 150
    // wide.
    const Rect r = Internal_GetWindowRect(i->windowID);
    i->SetHorizontal(r.m_XMin, LayoutUtilityClamp(r.m_Width, i->minWidth, i->maxWidth));
    i->CalcHeight();
    i->SetVertical(r.m_YMin, LayoutUtilityClamp(r.m_Height, i->minHeight, i->maxHeight));
    // Reports the settled rectangle back, so the engine's window matches the layout.
    Internal_MoveWindow(i->windowID, i->rect);
}

// Creates a group of the requested class, such as GUIScrollGroup. BeginVertical passes
// GUILayoutGroup itself, so the subclass test has to accept the base class too.
GUILayoutGroup* GUILayoutUtility::CreateGUILayoutGroupInstanceOfType(System::Type* LayoutType) {
    managed::Class* groupClass = managed::ClassOf<GUILayoutGroup>();
    managed::Class* klass = LayoutType != nullptr ? managed::ClassFromTypeObject(LayoutType) : nullptr;
    if (klass == nullptr || !klass->IsSubclassOf(groupClass))
        managed::ThrowNew<System::ArgumentException>("LayoutType needs to be of type GUILayoutGroup");
    System::Object* created = klass->CreateInstance();
    System::Exception* exception = nullptr;
    // Allocation and construction are separate steps. An exception from the constructor is caught
    // in a local and thrown again, so a half-built group is never returned.
    managed::RunDefaultConstructor(created, &exception);
    if (exception != nullptr) managed::Throw(exception);
    return static_cast<GUILayoutGroup*>(created);
}

Rect GUILayoutUtility::Internal_GetWindowRect(int32_t windowID) {
    Rect result{};
    ICallCell<ICall::GUILayoutUtility_Internal_GetWindowRect>::Invoke(windowID, &result);
    return result;
}
void GUILayoutUtility::Internal_MoveWindow(int32_t windowID, Rect r) {
    ICallCell<ICall::GUILayoutUtility_INTERNAL_CALL_Internal_MoveWindow>::Invoke(windowID, &r);
}

GUIStyle* GUILayoutUtility::get_spaceStyle() {
    if (s_SpaceStyle.Get() == nullptr) s_SpaceStyle = managed::New<GUIStyle>();
    // Set on each call, not just at creation, so a change made to the shared style elsewhere does
    // not last. A stretching spacer would take up width that Space never asked for.
    s_SpaceStyle->set_stretchWidth(false);
    return s_SpaceStyle.Get();
}

// ----- LayoutedWindow -----

void LayoutedWindow::Ctor(WindowFunction* f, Rect _screenRect, GUIContent* /*_content*/, GUILayoutOptions* _options,
                          GUIStyle* _style) {
    // Keeps what DoWindow needs when the engine calls it later. The content argument is not
    // stored, because the window's title goes straight to GUI::Window.
    func = f;
    screenRect = _screenRect;
    options = _options;
    style = _style;
}

// Runs as the window's function in place of the script's own. During Layout it turns the current
// root group into a window group; in other events it rewinds that group so its controls read from
// the first entry. The script's function runs last, with the group ready.
void LayoutedWindow::DoWindow(int32_t windowID) {
    GUILayoutGroup* g = GUILayoutUtility::GetCurrent()->topLevel;
    if (LayoutEventType() == EventType::Layout) {
        g->resetCoords = true;
        g->rect = screenRect;
        if (options != nullptr) g->ApplyOptions(options);
        // Sends LayoutSingleGroup down its window branch, which uses this ID to fetch and move the
        // engine's rectangle.
        g->isWindow = true;
        g->windowID = windowID;
        g->set_style(style);
    } else {
        g->ResetCursor();
    }
    GUILayoutNotNull(func)->Invoke(windowID);
}

// ----- GUILayout -----

GUILayoutOption* GUILayout::Width(float width) {
    return managed::New<GUILayoutOption>(GUILayoutOption::Type::fixedWidth, managed::Box(width));
}
GUILayoutOption* GUILayout::Height(float height) {
    return managed::New<GUILayoutOption>(GUILayoutOption::Type::fixedHeight, managed::Box(height));
}
GUILayoutOption* GUILayout::ExpandWidth(bool expand) {
    // The flag is stored as a boxed integer, 1 or 0, while Width and Height box a float. Code that
    // reads an option has to unbox the matching type.
    return managed::New<GUILayoutOption>(GUILayoutOption::Type::stretchWidth, managed::Box<int32_t>(expand ? 1 : 0));
}
GUILayoutOption* GUILayout::ExpandHeight(bool expand) {
    return managed::New<GUILayoutOption>(GUILayoutOption::Type::stretchHeight, managed::Box<int32_t>(expand ? 1 : 0));
}

void GUILayout::Label(MorvaEngine::Object* image, GUILayoutOptions* options) {
    DoLabel(GUIContent::Temp(image), LayoutSkin()->get_label(), options);
}
void GUILayout::Label(System::String* text, GUILayoutOptions* options) {
    DoLabel(GUIContent::Temp(text), LayoutSkin()->get_label(), options);
}
void GUILayout::Label(System::String* text, GUIStyle* style, GUILayoutOptions* options) {
    DoLabel(GUIContent::Temp(text), style, options);
}
void GUILayout::DoLabel(GUIContent* content, GUIStyle* style, GUILayoutOptions* options) {
    // The common pattern of the controls here: reserve or read a rectangle, then pass it on with
    // the same content and style. GUI is called during Layout as well, then with the placeholder
    // rectangle.
    GUI::Label(GUILayoutUtility::GetRect(content, style, options), content, style);
}

bool GUILayout::Button(System::String* text, GUILayoutOptions* options) {
    return DoButton(GUIContent::Temp(text), LayoutSkin()->get_button(), options);
}
bool GUILayout::DoButton(GUIContent* content, GUIStyle* style, GUILayoutOptions* options) {
    return GUI::Button(GUILayoutUtility::GetRect(content, style, options), content, style);
}

System::String* GUILayout::TextField(System::String* text, GUILayoutOptions* options) {
    return DoTextField(text, -1, false, LayoutSkin()->get_textField(), options);
}
System::String* GUILayout::TextArea(System::String* text, GUIStyle* style, GUILayoutOptions* options) {
    return DoTextField(text, -1, true, style, options);
}
System::String* GUILayout::DoTextField(System::String* text, int32_t maxLength, bool multiline, GUIStyle* style,
                                       GUILayoutOptions* options) {
    // The ID is needed before the rectangle, because whether this field has keyboard focus decides
    // which text is measured.
    const int32_t id = GUIUtility::GetControlID(FocusType::Keyboard);
    // A composition in progress is measured with the field, but not edited as its text.
    System::String* shown = text;
    // With "ab" in the focused field and "c" being composed, "abc" is measured. A null text counts
    // as empty for this purpose.
    if (GUIUtility::get_keyboardControl() == id)
        shown = managed::StringOps::Concat(
            {text != nullptr ? text : System::String::Empty(), Input::get_compositionString()});
    GUIContent* content = GUIContent::Temp(shown);
    const Rect rect = GUILayoutUtility::GetRect(content, style, options);
    // Goes back to the plain text before editing; otherwise the unfinished composition would
    // become part of the returned string.
    if (GUIUtility::get_keyboardControl() == id) content = GUIContent::Temp(text);
    GUI::DoTextField(rect, id, content, multiline, maxLength, style, nullptr, 0);
    // The edited text is read back from the content object that was passed to GUI::DoTextField.
    return content->get_text();
}

bool GUILayout::Toggle(bool value, System::String* text, GUILayoutOptions* options) {
    return DoToggle(value, GUIContent::Temp(text), LayoutSkin()->get_toggle(), options);
}
bool GUILayout::DoToggle(bool value, GUIContent* content, GUIStyle* style, GUILayoutOptions* options) {
    return GUI::Toggle(GUILayoutUtility::GetRect(content, style, options), value, content, style);
}

int32_t GUILayout::Toolbar(int32_t selected, managed::Array<System::String*>* texts, GUILayoutOptions* options) {
    return Toolbar(selected, GUIContent::Temp(texts), LayoutSkin()->get_button(), options);
}

// Reserves one rectangle for the whole row, with every button as wide and as tall as the largest.
// The loop finds that size and adds up the margins between buttons.
int32_t GUILayout::Toolbar(int32_t selected, managed::Array<GUIContent*>* contents, GUIStyle* style,
                           GUILayoutOptions* options) {
    GUIStyle *firstStyle = nullptr, *midStyle = nullptr, *lastStyle = nullptr;
    // The style is passed by address, so the call may replace it as well as fill in the three
    // variants.
    GUI::FindStyles(&style, &firstStyle, &midStyle, &lastStyle, MORVA_LITERAL("left"), MORVA_LITERAL("mid"),
                    MORVA_LITERAL("right"));
    const int32_t n = GUILayoutNotNull(contents)->Length();
    GUIStyle* currentStyle = firstStyle;
    GUIStyle* nextStyle = midStyle;
    GUIStyle* endStyle = lastStyle;
    // A single button has no neighbours, so the plain style serves for all positions.
    if (n < 2) currentStyle = nextStyle = endStyle = style;
    int32_t margins = currentStyle->get_margin()->get_left();
    Vector2 size{0, 0};
    for (int32_t i = 0; i < n; ++i) {
        if (i == n - 2) {
            currentStyle = nextStyle;
            nextStyle = endStyle;
        }
        if (i == n - 1) currentStyle = endStyle;
        const Vector2 s = currentStyle->CalcSize((*contents)[i]);
        if (s.x > size.x) size.x = s.x;
        if (s.y > size.y) size.y = s.y;
        if (i == n - 1)
            margins += currentStyle->get_margin()->get_right();
        else
            margins += std::max(currentStyle->get_margin()->get_right(), nextStyle->get_margin()->get_left());
    }
    // Three buttons, the widest 60, with margins of 4 on both sides give 3 * 60 + (4 + 4 + 4 + 4)
    // = 196.
    const float width = size.x * static_cast<float>(n) + static_cast<float>(margins);
    const Rect rect = GUILayoutUtility::GetRect(width, size.y, style, options);
    return GUI::Toolbar(rect, selected, contents, style);
}

float GUILayout::HorizontalSlider(float value, float leftValue, float rightValue, GUILayoutOptions* options) {
    GUISkin* skin = LayoutSkin();
    return DoHorizontalSlider(value, leftValue, rightValue, skin->get_horizontalSlider(),
                              skin->get_horizontalSliderThumb(), options);
}
float GUILayout::DoHorizontalSlider(float value, float leftValue, float rightValue, GUIStyle* slider, GUIStyle* thumb,
                                    GUILayoutOptions* options) {
    // The sample text only gives the slider a default size and is not passed on to be drawn.
    // Options can still change that size.
    const Rect rect = GUILayoutUtility::GetRect(GUIContent::Temp(MORVA_LITERAL("mmmm")), slider, options);
    return GUI::HorizontalSlider(rect, value, leftValue, rightValue, slider, thumb);
}

void GUILayout::Space(float pixels) {
    GUIUtility::CheckOnGUI();
    // The gap runs along the group's direction, so it becomes height in a vertical group and width
    // in a horizontal one. Its size across that direction is 0.
    if (GUILayoutUtility::GetCurrent()->topLevel->isVertical)
        GUILayoutUtility::GetRect(0, pixels, GUILayoutUtility::get_spaceStyle(), OneOption(Height(pixels)));
    else
        GUILayoutUtility::GetRect(pixels, 0, GUILayoutUtility::get_spaceStyle(), OneOption(Width(pixels)));
}

void GUILayout::FlexibleSpace() {
    GUIUtility::CheckOnGUI();
    GUILayoutOption* option =
        GUILayoutUtility::GetCurrent()->topLevel->isVertical ? ExpandHeight(true) : ExpandWidth(true);
    // Replaces the 1 stored by ExpandWidth or ExpandHeight, giving the spacer a far larger stretch
    // value than an ordinary expanding control.
    option->value = managed::Box<int32_t>(10000);
    GUILayoutUtility::GetRect(0, 0, GUILayoutUtility::get_spaceStyle(), OneOption(option));
}

void GUILayout::BeginHorizontal(GUILayoutOptions* options) {
    BeginHorizontal(GUIContent::GetNone(), GUIStyle::get_none(), options);
}
void GUILayout::BeginHorizontal(GUIStyle* style, GUILayoutOptions* options) {
    BeginHorizontal(GUIContent::GetNone(), style, options);
}
void GUILayout::BeginHorizontal(GUIContent* content, GUIStyle* style, GUILayoutOptions* options) {
    GUILayoutGroup* g = GUILayoutUtility::BeginLayoutGroup(style, options, managed::TypeOf<GUILayoutGroup>());
    // The group is created without a direction, so it is set right after opening and before any
    // child is added. Space and FlexibleSpace read it to choose their axis.
    g->isVertical = false;
    // The shared "none" objects are compared by reference. A group that uses both draws no box and
    // only arranges its children.
    if (style != GUIStyle::get_none() || content != GUIContent::GetNone()) GUI::Box(g->rect, content, style);
}
void GUILayout::EndHorizontal() { GUILayoutUtility::EndLayoutGroup(); }

void GUILayout::BeginVertical(GUILayoutOptions* options) {
    BeginVertical(GUIContent::GetNone(), GUIStyle::get_none(), options);
}
void GUILayout::BeginVertical(GUIContent* content, GUIStyle* style, GUILayoutOptions* options) {
    GUILayoutGroup* g = GUILayoutUtility::BeginLayoutGroup(style, options, managed::TypeOf<GUILayoutGroup>());
    g->isVertical = true;
    // Only the style is tested here, so content given with the "none" style is not drawn.
    if (style != GUIStyle::get_none()) GUI::Box(g->rect, content, style);
}
void GUILayout::EndVertical() { GUILayoutUtility::EndLayoutGroup(); }

void GUILayout::BeginArea(Rect screenRect) { BeginArea(screenRect, GUIContent::GetNone(), GUIStyle::get_none()); }
void GUILayout::BeginArea(Rect screenRect, GUIStyle* style) { BeginArea(screenRect, GUIContent::GetNone(), style); }
// Opens an area at a fixed place on the screen. The layout group and the GUI group are opened
// together, and EndArea closes them.
void GUILayout::BeginArea(Rect screenRect, GUIContent* content, GUIStyle* style) {
    GUIUtility::CheckOnGUI();
    GUILayoutGroup* g = GUILayoutUtility::BeginLayoutArea(style, managed::TypeOf<GUILayoutGroup>());
    if (LayoutEventType() == EventType::Layout) {
        g->resetCoords = true;
        // Equal limits pin the area to the requested size; LayoutSingleGroup clamps the contents
        // to them.
        g->minWidth = g->maxWidth = screenRect.m_Width;
        g->minHeight = g->maxHeight = screenRect.m_Height;
        const float xMax = g->rect.get_xMax(), yMax = g->rect.get_yMax();
        // Moves the left and top edges and keeps the right and bottom ones. LayoutSingleGroup
        // starts from the left and top, then sets the final size from the limits above.
        g->rect = Rect::MinMaxRect(screenRect.m_XMin, screenRect.m_YMin, xMax, yMax);
    }
    GUI::BeginGroup(g->rect, content, style);
}

void GUILayout::EndArea() {
    GUIUtility::CheckOnGUI();
    if (LayoutEventType() == EventType::Used) return;
    LayoutCache* now = GUILayoutUtility::GetCurrent();
    // Returns to the group that was current before the area, then closes the GUI group that
    // BeginArea opened.
    now->layoutGroups->Pop();
    now->topLevel = TopOfStack(now->layoutGroups);
    GUI::EndGroup();
}

Vector2 GUILayout::BeginScrollView(Vector2 scrollPosition, GUILayoutOptions* options) {
    GUISkin* skin = LayoutSkin();
    return BeginScrollView(scrollPosition, false, false, skin->get_horizontalScrollbar(), skin->get_verticalScrollbar(),
                           skin->get_scrollView(), options);
}

Vector2 GUILayout::BeginScrollView(Vector2 scrollPosition, bool alwaysShowHorizontal, bool alwaysShowVertical,
                                   GUIStyle* horizontalScrollbar, GUIStyle* verticalScrollbar, GUIStyle* background,
                                   GUILayoutOptions* options) {
    GUIUtility::CheckOnGUI();
    // The caller's options are held back here and applied further down, after the defaults. The
    // cast result is only tested, not dereferenced, until the check below confirms its type, which
    // fails if another kind of group was recorded at this position.
    auto* g = static_cast<GUIScrollGroup*>(
        GUILayoutUtility::BeginLayoutGroup(background, nullptr, managed::TypeOf<GUIScrollGroup>()));
    if (!managed::Is<GUIScrollGroup>(g))
        managed::ThrowNew<System::InvalidCastException>("Specified cast is not valid.");
    if (LayoutEventType() == EventType::Layout) {
        g->resetCoords = true;
        g->isVertical = true;
        // Scroll views stretch both ways by default. ApplyOptions comes after this, so the
        // caller's options override it.
        g->stretchWidth = g->stretchHeight = 1;
        g->verticalScrollbar = verticalScrollbar;
        g->horizontalScrollbar = horizontalScrollbar;
        g->needsVerticalScrollbar = alwaysShowVertical;
        g->needsHorizontalScrollbar = alwaysShowHorizontal;
        g->ApplyOptions(options);
    }
    // The group's rectangle is the visible part, and its client size is the extent of the scrolled
    // contents, with its origin at 0, 0. The returned position has to be passed in again on the
    // next call.
    return GUI::BeginScrollView(g->rect, scrollPosition, Rect{0, 0, g->clientWidth, g->clientHeight},
                                alwaysShowHorizontal, alwaysShowVertical, horizontalScrollbar, verticalScrollbar,
                                background);
}

void GUILayout::EndScrollView() { EndScrollView(true); }
void GUILayout::EndScrollView(bool handleScrollWheel) {
    // Closes the layout group first, so the controls that follow belong to the parent, then ends
    // the view on the GUI side.
    GUILayoutUtility::EndLayoutGroup();
    GUI::EndScrollView(handleScrollWheel);
}

Rect GUILayout::Window(int32_t id, Rect screenRect, WindowFunction* func, System::String* text,
                       GUILayoutOptions* options) {
    return DoWindow(id, screenRect, func, GUIContent::Temp(text), LayoutSkin()->get_window(), options);
}

// Wraps the script's function in a LayoutedWindow and gives GUI::Window a delegate to that object.
// When the window is drawn, DoWindow prepares the layout group and then calls the script's
// function. A new wrapper is made on each call, so it carries that call's rectangle, options and
// style.
Rect GUILayout::DoWindow(int32_t id, Rect screenRect, WindowFunction* func, GUIContent* content, GUIStyle* style,
                         GUILayoutOptions* options) {
    GUIUtility::CheckOnGUI();
    auto* w = managed::New<LayoutedWindow>(func, screenRect, content, options, style);
    auto* fn = managed::NewDelegate<WindowFunction>(w, &LayoutedWindow::DoWindow);
    return GUI::Window(id, screenRect, fn, content, style);
}

// ----- registration -----

MORVA_BIND(LayoutCache) {
    using namespace managed;
    MORVA_FIELD(topLevel, FieldAttr::Assembly);
    MORVA_FIELD(layoutGroups, FieldAttr::Assembly);
    MORVA_FIELD(windows, FieldAttr::Assembly);
    MORVA_CTOR();
}

MORVA_BIND(GUILayoutUtility) {
    using namespace managed;
    constexpr uint32_t kPublic = MethodAttr::Public | MethodAttr::Static;
    constexpr uint32_t kInternal = MethodAttr::Public | MethodAttr::Static;
    constexpr uint32_t kPrivate = MethodAttr::Private | MethodAttr::Static;
    b.ClassFlags(TypeAttr::Public);
    MORVA_STATIC_FIELD(storedLayouts, FieldAttr::Private);
    MORVA_STATIC_FIELD(storedWindows, FieldAttr::Private);
    MORVA_STATIC_FIELD(current, FieldAttr::Assembly);
    MORVA_STATIC_FIELD(kDummyRect, FieldAttr::Private);
    MORVA_STATIC_FIELD(s_SpaceStyle, FieldAttr::Private);
    MORVA_METHOD(SelectIDList, kInternal);
    MORVA_METHOD(Begin, kInternal);
    MORVA_METHOD(BeginWindow, kInternal);
    MORVA_METHOD(BeginLayoutGroup, kInternal);
    MORVA_METHOD(EndLayoutGroup, kInternal);
    MORVA_METHOD(BeginLayoutArea, kInternal);
    MORVA_METHOD(EndGroup, kPublic);
    // Overloaded names need the full signature, because the name alone does not say which function
    // is meant.
    MORVA_OVERLOAD(GetRect, (Rect(GUIContent*, GUIStyle*, GUILayoutOptions*)), kPublic);
    MORVA_OVERLOAD(GetRect, (Rect(float, float, GUIStyle*, GUILayoutOptions*)), kPublic);
    MORVA_OVERLOAD(DoGetRect, (Rect(GUIContent*, GUIStyle*, GUILayoutOptions*)), kPrivate);
    MORVA_OVERLOAD(DoGetRect, (Rect(float, float, float, float, GUIStyle*, GUILayoutOptions*)), kPrivate);
    MORVA_METHOD(Layout, kInternal);
    MORVA_METHOD(LayoutFromEditorWindow, kInternal);
    MORVA_METHOD(LayoutFreeGroup, kInternal);
    MORVA_METHOD(LayoutSingleGroup, kPrivate);
    MORVA_METHOD(CreateGUILayoutGroupInstanceOfType, kPrivate);
    MORVA_METHOD(Internal_GetWindowRect, kPrivate);
    MORVA_METHOD(Internal_MoveWindow, kPrivate);
    MORVA_GETTER(spaceStyle, kInternal);
}

MORVA_BIND(LayoutedWindow) {
    using namespace managed;
    MORVA_FIELD(func, FieldAttr::Private);
    MORVA_FIELD(screenRect, FieldAttr::Private);
    MORVA_FIELD(options, FieldAttr::Private);
    MORVA_FIELD(style, FieldAttr::Private);
    MORVA_CTOR();
    MORVA_METHOD(DoWindow);
}

MORVA_BIND(GUILayout) {
    using namespace managed;
    constexpr uint32_t kPublic = MethodAttr::Public | MethodAttr::Static;
    constexpr uint32_t kPrivate = MethodAttr::Private | MethodAttr::Static;
    b.ClassFlags(TypeAttr::Public);
    MORVA_METHOD(Width, kPublic);
    MORVA_METHOD(Height, kPublic);
    MORVA_METHOD(ExpandWidth, kPublic);
    MORVA_METHOD(ExpandHeight, kPublic);
    MORVA_OVERLOAD(Label, (void(MorvaEngine::Object*, GUILayoutOptions*)), kPublic);
    MORVA_OVERLOAD(Label, (void(System::String*, GUILayoutOptions*)), kPublic);
    MORVA_OVERLOAD(Label, (void(System::String*, GUIStyle*, GUILayoutOptions*)), kPublic);
    MORVA_METHOD(Button, kPublic);
    MORVA_METHOD(TextField, kPublic);
    MORVA_METHOD(TextArea, kPublic);
    MORVA_METHOD(Toggle, kPublic);
    MORVA_OVERLOAD(Toolbar, (int32_t(int32_t, managed::Array<System::String*>*, GUILayoutOptions*)), kPublic);
    MORVA_OVERLOAD(Toolbar, (int32_t(int32_t, managed::Array<GUIContent*>*, GUIStyle*, GUILayoutOptions*)), kPublic);
    MORVA_METHOD(HorizontalSlider, kPublic);
    MORVA_METHOD(Space, kPublic);
    MORVA_METHOD(FlexibleSpace, kPublic);
    MORVA_OVERLOAD(BeginHorizontal, (void(GUILayoutOptions*)), kPublic);
    MORVA_OVERLOAD(BeginHorizontal, (void(GUIStyle*, GUILayoutOptions*)), kPublic);
    MORVA_OVERLOAD(BeginHorizontal, (void(GUIContent*, GUIStyle*, GUILayoutOptions*)), kPublic);
    MORVA_METHOD(EndHorizontal, kPublic);
    MORVA_OVERLOAD(BeginVertical, (void(GUILayoutOptions*)), kPublic);
    MORVA_OVERLOAD(BeginVertical, (void(GUIContent*, GUIStyle*, GUILayoutOptions*)), kPublic);
    MORVA_METHOD(EndVertical, kPublic);
    MORVA_OVERLOAD(BeginArea, (void(Rect)), kPublic);
    MORVA_OVERLOAD(BeginArea, (void(Rect, GUIStyle*)), kPublic);
    MORVA_OVERLOAD(BeginArea, (void(Rect, GUIContent*, GUIStyle*)), kPublic);
    MORVA_METHOD(EndArea, kPublic);
    MORVA_OVERLOAD(BeginScrollView, (Vector2(Vector2, GUILayoutOptions*)), kPublic);
    MORVA_OVERLOAD(BeginScrollView, (Vector2(Vector2, bool, bool, GUIStyle*, GUIStyle*, GUIStyle*, GUILayoutOptions*)),
                   kPublic);
    MORVA_OVERLOAD(EndScrollView, (void()), kPublic);
    MORVA_OVERLOAD(EndScrollView, (void(bool)), MethodAttr::Public | MethodAttr::Static);
    MORVA_METHOD(Window, kPublic);
    MORVA_METHOD(DoLabel, kPrivate);
    MORVA_METHOD(DoButton, kPrivate);
    MORVA_METHOD(DoTextField, kPrivate);
    MORVA_METHOD(DoToggle, kPrivate);
    MORVA_METHOD(DoHorizontalSlider, kPrivate);
    MORVA_METHOD(DoWindow, kPrivate);
}

void RegisterGUILayoutClasses() {
    // Registers the entry and group types first, then the classes here that use them.
    RegisterGUILayoutEntryClasses();
    managed::ClassList<LayoutCache, GUILayoutUtility, LayoutedWindow, GUILayout>::Register(managed::GetEngineImage());
}

}  // namespace MorvaEngine
