/*
 * Queues layout rebuilds for rect transforms, runs them, and answers size queries from a
 * rectangle's layout components. A change in a LayoutElement marks its rectangle, the mark climbs
 * through parents that hold an enabled layout group, and the root it reaches is registered through
 * a rebuilder kept in a static table by instance id. Rebuild then walks the tree below that root
 * once to calculate and once to control, first for the horizontal axis and then for the vertical.
 * The passes and GetSizes skip disabled behaviours and share a word of role bits kept per
 * component set, which saves repeated interface casts. The table, the sweep threshold and the
 * last-class memo are statics without locks, so all of this belongs on the main thread. The blocks
 * at the end describe the types to the managed runtime.
 */
#include "scripting-api/ui/layout/LayoutRebuilder.h"

#include <limits>

#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Registration.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/bindings/BehaviourNativeReads.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/ui/ComponentListPool.h"
#include "scripting-api/ui/SetPropertyUtility.h"
#include "scripting-api/ui/UiEquality.h"

namespace MorvaEngine::UI {
using detail::Live;
using detail::SameObject;

namespace {
using RebuilderTable = managed::Dictionary<int32_t, LayoutRebuilder*>;
// One rebuilder per root, so marking a root again finds the queued entry (the registry's set
// compares elements by identity). Entries of destroyed roots are swept as the table grows.
managed::StaticRoot<RebuilderTable> s_RebuildersByRoot{managed::StaticImage::Engine};
// Table size at which the next new root triggers a sweep. SweepDeadRebuilders moves it with the
// number of survivors, so the cost of sweeping stays spread over many insertions.
int32_t s_RebuilderSweepAt = 64;
bool s_ReapplySubscribed = false;

// Hooks the driven-property event on the first mark of a live rectangle. The flag keeps later
// marks from adding the handler again, which would mark the same rectangle several times per
// event.
void LayoutRebuilderSubscribeReapply() {
    if (s_ReapplySubscribed) return;
    s_ReapplySubscribed = true;
    MorvaEngine::RectTransform::add_reapplyDrivenProperties(managed::NewDelegate<MorvaEngine::ReapplyDrivenProperties>(
        [](MorvaEngine::RectTransform* driven) { LayoutRebuilder::ReapplyDrivenProperties(driven); }));
}

// Creates the table on first use. It is reached through the static root, which keeps the table and
// the rebuilders in it alive for the collector.
RebuilderTable* LayoutRebuilderTable() {
    if (s_RebuildersByRoot.Get() == nullptr) s_RebuildersByRoot = managed::New<RebuilderTable>();
    return s_RebuildersByRoot.Get();
}

// Drops the entries whose root has been destroyed and sets the next threshold to twice what is
// left, but at least 64: 50 survivors give 100, 20 survivors give 64. The loop indexes the key
// list while it removes from the table, so it relies on that list not shifting under removals.
void SweepDeadRebuilders(RebuilderTable* table) {
    managed::List<int32_t>* keys = table->get_Keys();
    for (int32_t i = 0; i < keys->Count(); ++i) {
        LayoutRebuilder* rebuilder = nullptr;
        if (table->TryGetValue((*keys)[i], &rebuilder) && !Live(rebuilder->m_ToRebuild)) table->Remove((*keys)[i]);
    }
    s_RebuilderSweepAt = table->Count() * 2 > 64 ? table->Count() * 2 : 64;
}

// Null when the parent is missing or is a plain transform; this null is what ends the climb in
// MarkLayoutForRebuild.
MorvaEngine::RectTransform* LayoutParentRect(MorvaEngine::RectTransform* rect) {
    return managed::As<MorvaEngine::RectTransform*>(rect->get_parent());
}

// Null for a child that is not a rect transform; the passes then skip that child and everything
// below it.
MorvaEngine::RectTransform* LayoutChildRect(MorvaEngine::RectTransform* rect, int32_t i) {
    return managed::As<MorvaEngine::RectTransform*>(rect->GetChild(i));
}

bool DisabledLayoutBehaviour(MorvaEngine::Component* c);

// Component i is a behaviour that is not enabled or not active and enabled (as
// DisabledLayoutBehaviour), by the kept roles when there are any.
bool DisabledAt(const ComponentsOf& components, uint64_t roles, int32_t i) {
    // Without kept roles nothing is known about the component's class yet, so the full test runs.
    if (roles == 0) return DisabledLayoutBehaviour(components[i]);
    if ((uint8_t(roles >> (8 * i)) & kLayoutBehaviourRole) == 0) return false;
    // The role bit has already established that the component is a Behaviour, which is what makes
    // the static_cast valid.
    return !BehaviourIsActiveAndEnabled(static_cast<MorvaEngine::Behaviour*>(components[i]));
}

// The rect's components implementing I without the disabled behaviours, in component order (what
// the interface's list with the disabled ones stripped holds), from the kept answer. Held for one
// pass as a borrowed list would hold them: the common few on the stack (the collector scans it), more
// in a list borrowed from the pool and returned at the end.
template <class I>
class EnabledLayoutComponents {
  public:
    explicit EnabledLayoutComponents(MorvaEngine::RectTransform* rect) {
        const ComponentsOf components(rect);
        const uint64_t roles = KeptLayoutRoles(components);
        const int32_t all = components.Count();
        // The choice goes by the number of components, not of matches, since the matches are not
        // known yet. An object with 17 components and one match therefore borrows a list, and with
        // 16 or fewer the stack array cannot overflow.
        if (all > kOnStack) list_ = ComponentListPool::Get();
        for (int32_t i = 0; i < all; ++i) {
            MorvaEngine::Component* component = components[i];
            if (LayoutInterfaceAt<I>(components, roles, i) == nullptr || DisabledAt(components, roles, i)) continue;
            if (list_ != nullptr) {
                list_->Add(component);
            } else {
                onStack_[count_] = component;
            }
            ++count_;
        }
        // Taken only after the last Add, because a growing list may replace its backing array.
        // With no matches items_ stays on the stack array, which must not be read while Count() is
        // 0.
        if (list_ != nullptr && count_ > 0) items_ = list_->_items->Get();
    }
    ~EnabledLayoutComponents() {
        if (list_ != nullptr) ComponentListPool::Release(list_);
    }
    // A copy would point into the other object's stack array and would return the same borrowed
    // list to the pool twice.
    EnabledLayoutComponents(const EnabledLayoutComponents&) = delete;
    EnabledLayoutComponents& operator=(const EnabledLayoutComponents&) = delete;
    int32_t Count() const { return count_; }
    // No bounds check: i must be below Count(), since stack slots past it are never initialised.
    MorvaEngine::Component* operator[](int32_t i) const { return items_[i]; }

  private:
    static constexpr int32_t kOnStack = 16;
    MorvaEngine::Component* onStack_[kOnStack];
    int32_t count_ = 0;
    MorvaEngine::Component** items_ = onStack_;
    managed::List<MorvaEngine::Component*>* list_ = nullptr;
};

// Not enabled, or not isActiveAndEnabled: the second alone says both (it holds only when enabled).
// Whether a class is a Behaviour is fixed, so the answer for the class asked last is kept (every layout
// query asks it of the same few classes; main thread only).
bool DisabledLayoutBehaviour(MorvaEngine::Component* c) {
    static managed::Class* s_LastClass = nullptr;
    static bool s_LastIsBehaviour = false;
    // A null entry does not count as disabled, so StripDisabledBehavioursFromList leaves nulls in
    // the list.
    if (c == nullptr) return false;
    if (c->GetClass() != s_LastClass) {
        // The answer and its class must change together; a new class with the old answer would
        // make the cast below wrong.
        s_LastIsBehaviour = managed::Is<MorvaEngine::Behaviour*>(c);
        s_LastClass = c->GetClass();
    }
    return s_LastIsBehaviour && !BehaviourIsActiveAndEnabled(static_cast<MorvaEngine::Behaviour*>(c));
}

// Seven bytes of roles fit under the byte that holds the made mark. That mark keeps the word
// non-zero even when no component has a role, so a made word is never confused with 0, which
// stands for no word.
constexpr int32_t kRoleComponents = 7;
constexpr uint64_t kRolesMade = uint64_t{1} << 63;
}  // namespace

uint64_t MakeLayoutRoles(const ComponentsOf& components) {
    // A reference, so the assignment at the end stores the word for later queries on the same
    // component set.
    uint64_t& kept = components.KeptWord();
    // With more than seven components the word stays 0, and callers take that as the signal to ask
    // each component itself.
    if (kept != 0 || components.Count() > kRoleComponents) return kept;
    uint64_t roles = kRolesMade;
    for (int32_t i = 0; i < components.Count(); ++i) {
        MorvaEngine::Component* c = components[i];
        if (c == nullptr) continue;
        uint64_t role = 0;
        if (AsLayoutInterface<ILayoutElement>(c) != nullptr) role |= kLayoutElementRole;
        if (AsLayoutInterface<ILayoutController>(c) != nullptr) role |= kLayoutControllerRole;
        if (AsLayoutInterface<ILayoutSelfController>(c) != nullptr) role |= kLayoutSelfControllerRole;
        if (AsLayoutInterface<ILayoutGroup>(c) != nullptr) role |= kLayoutGroupRole;
        if (AsLayoutInterface<ILayoutIgnorer>(c) != nullptr) role |= kLayoutIgnorerRole;
        if (managed::Is<MorvaEngine::Behaviour*>(c)) role |= kLayoutBehaviourRole;
        // Component i owns byte i. A component that is an element, an ignorer and a behaviour has
        // role 1 + 16 + 32 = 49 (0x31); at index 1 it adds 0x3100 to the word.
        roles |= role << (8 * i);
    }
    kept = roles;
    return roles;
}

namespace {
// The four pass actions use the cast result without a null check. They may only be given
// components from an EnabledLayoutComponents list of the matching interface, as the two walks do.
void PassCalculateHorizontal(MorvaEngine::Component* e) {
    AsLayoutInterface<ILayoutElement>(e)->CalculateLayoutInputHorizontal();
}
void PassControlHorizontal(MorvaEngine::Component* e) {
    AsLayoutInterface<ILayoutController>(e)->SetLayoutHorizontal();
}
void PassCalculateVertical(MorvaEngine::Component* e) {
    AsLayoutInterface<ILayoutElement>(e)->CalculateLayoutInputVertical();
}
void PassControlVertical(MorvaEngine::Component* e) { AsLayoutInterface<ILayoutController>(e)->SetLayoutVertical(); }

// Plain functions with the signature of LayoutProperty, so a query can be passed one by address
// and call it once per candidate element.
float SelectMinWidth(ILayoutElement* e) { return e->get_minWidth(); }
float SelectPreferredWidth(ILayoutElement* e) { return e->get_preferredWidth(); }
float SelectFlexibleWidth(ILayoutElement* e) { return e->get_flexibleWidth(); }
float SelectMinHeight(ILayoutElement* e) { return e->get_minHeight(); }
float SelectPreferredHeight(ILayoutElement* e) { return e->get_preferredHeight(); }
float SelectFlexibleHeight(ILayoutElement* e) { return e->get_flexibleHeight(); }
}  // namespace

// --- LayoutRebuilder -----------------------------------------------------------------------------

LayoutRebuilder::LayoutRebuilder(MorvaEngine::RectTransform* controller)
    : m_ToRebuild(controller), m_CachedHashFromTransform(controller != nullptr ? controller->GetHashCode() : 0) {}

void LayoutRebuilder::StripDisabledBehavioursFromList(managed::List<MorvaEngine::Component*>* components) {
    components->RemoveAll(&DisabledLayoutBehaviour);
}

// Climbs while the direct parent has an enabled layout group. The first parent without one ends
// the climb, even if a group sits further up: with groups on A and B in the chain A > X > B >
// rect, the root is B when X has none.
void LayoutRebuilder::MarkLayoutForRebuild(MorvaEngine::RectTransform* rect) {
    if (!Live(rect)) return;
    LayoutRebuilderSubscribeReapply();
    MorvaEngine::RectTransform* root = rect;
    for (;;) {
        MorvaEngine::RectTransform* parent = LayoutParentRect(root);
        if (!ValidLayoutGroup(parent)) break;
        root = parent;
    }
    // Nothing above lays this rectangle out and it controls nothing itself, so a rebuild would
    // have no work to do.
    if (root == rect && !ValidController(rect)) return;
    MarkLayoutRootForRebuild(root);
}

void LayoutRebuilder::MarkLayoutRootForRebuild(MorvaEngine::RectTransform* controller) {
    if (!Live(controller)) return;
    RebuilderTable* table = LayoutRebuilderTable();
    LayoutRebuilder* rebuilder = nullptr;
    const int32_t id = controller->GetInstanceID();
    // The id alone is not enough: an entry may still hold another root under the same id. The
    // identity check catches that, and set_Item then replaces the stale rebuilder.
    if (!table->TryGetValue(id, &rebuilder) || !SameObject(rebuilder->m_ToRebuild, controller)) {
        // Swept only when a new entry is about to be added, so marking known roots again never
        // pays for it.
        if (table->Count() >= s_RebuilderSweepAt) SweepDeadRebuilders(table);
        rebuilder = managed::New<LayoutRebuilder>(controller);
        table->set_Item(id, rebuilder);
    }
    // Runs for reused rebuilders as well, since being in the table does not mean being queued.
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(rebuilder);
}

bool LayoutRebuilder::ValidLayoutGroup(MorvaEngine::RectTransform* parent) {
    if (!Live(parent)) return false;
    return EnabledLayoutComponents<ILayoutGroup>(parent).Count() > 0;
}

bool LayoutRebuilder::ValidController(MorvaEngine::RectTransform* layoutRoot) {
    if (!Live(layoutRoot)) return false;
    return EnabledLayoutComponents<ILayoutController>(layoutRoot).Count() > 0;
}

// The order of the four passes matters. Control needs the sizes calculated just before it, and the
// vertical calculation may depend on the widths the horizontal control has just set, as with
// wrapped text.
void LayoutRebuilder::Rebuild(CanvasUpdate executing) {
    if (executing != CanvasUpdate::Layout) return;
    PerformLayoutCalculation(m_ToRebuild, &PassCalculateHorizontal);
    PerformLayoutControl(m_ToRebuild, &PassControlHorizontal);
    PerformLayoutCalculation(m_ToRebuild, &PassCalculateVertical);
    PerformLayoutControl(m_ToRebuild, &PassControlVertical);
}

// Visits children before the rectangle's own elements, so a group can sum up sizes its children
// have already calculated. The component list is taken before the descent, so changes made by the
// children's actions do not alter it.
void LayoutRebuilder::PerformLayoutCalculation(MorvaEngine::RectTransform* rect, ComponentAction action) {
    if (!Live(rect)) return;
    const EnabledLayoutComponents<ILayoutElement> list(rect);
    // A rectangle without enabled layout elements ends the descent: children are sized first.
    if (list.Count() > 0) {
        const int32_t children = rect->get_childCount();
        for (int32_t i = 0; i < children; ++i) PerformLayoutCalculation(LayoutChildRect(rect, i), action);
        for (int32_t i = 0; i < list.Count(); ++i) action(list[i]);
    }
}

void LayoutRebuilder::PerformLayoutControl(MorvaEngine::RectTransform* rect, ComponentAction action) {
    if (!Live(rect)) return;
    const EnabledLayoutComponents<ILayoutController> list(rect);
    // Self controllers settle the rectangle's own size before its groups place the children;
    // parents are placed before children.
    if (list.Count() > 0) {
        for (int32_t i = 0; i < list.Count(); ++i) {
            // A component that is both a self controller and a group runs here only; the second
            // loop takes just the remaining controllers, so each gets a single call.
            if (AsLayoutInterface<ILayoutSelfController>(list[i]) != nullptr) action(list[i]);
        }
        for (int32_t i = 0; i < list.Count(); ++i) {
            if (AsLayoutInterface<ILayoutSelfController>(list[i]) == nullptr) action(list[i]);
        }
        // Read after the actions, so children added or removed by a controller are taken into
        // account.
        const int32_t children = rect->get_childCount();
        for (int32_t i = 0; i < children; ++i) PerformLayoutControl(LayoutChildRect(rect, i), action);
    }
}

MorvaEngine::Transform* LayoutRebuilder::get_transform() { return m_ToRebuild; }

bool LayoutRebuilder::IsDestroyed() { return !Live(m_ToRebuild); }

// Compares roots, not rebuilders. The cast gives null for null and for other types, which makes
// them unequal.
bool LayoutRebuilder::Equals(System::Object* other) {
    auto* rebuilder = dynamic_cast<LayoutRebuilder*>(other);
    return rebuilder != nullptr && SameObject(m_ToRebuild, rebuilder->m_ToRebuild);
}

System::String* LayoutRebuilder::ToString() {
    // Tests the pointer only, not whether the object is live, so a destroyed root is still asked
    // for its text; a null text prints as nothing.
    System::String* root = m_ToRebuild != nullptr ? m_ToRebuild->ToString() : nullptr;
    return System::String::New("(Layout Rebuilder for) " + (root != nullptr ? root->ToUTF8() : std::string()));
}

// --- LayoutUtility -------------------------------------------------------------------------------

float LayoutUtility::GetMinSize(MorvaEngine::RectTransform* rect, int32_t axis) {
    return axis == 0 ? GetMinWidth(rect) : GetMinHeight(rect);
}
float LayoutUtility::GetPreferredSize(MorvaEngine::RectTransform* rect, int32_t axis) {
    return axis == 0 ? GetPreferredWidth(rect) : GetPreferredHeight(rect);
}
float LayoutUtility::GetFlexibleSize(MorvaEngine::RectTransform* rect, int32_t axis) {
    return axis == 0 ? GetFlexibleWidth(rect) : GetFlexibleHeight(rect);
}
float LayoutUtility::GetMinWidth(MorvaEngine::RectTransform* rect) {
    // The default of 0 means that a rectangle whose elements all report -1 has a minimum of 0, so
    // callers never see the "not set" value.
    return GetLayoutProperty(rect, &SelectMinWidth, 0);
}
float LayoutUtility::GetPreferredWidth(MorvaEngine::RectTransform* rect) {
    // Minimum and preferred are chosen separately and may come from different components. A
    // minimum of 100 with a preferred size of 60 gives 100.
    const float minimum = GetLayoutProperty(rect, &SelectMinWidth, 0);
    const float preferred = GetLayoutProperty(rect, &SelectPreferredWidth, 0);
    return preferred > minimum ? preferred : minimum;
}
float LayoutUtility::GetFlexibleWidth(MorvaEngine::RectTransform* rect) {
    return GetLayoutProperty(rect, &SelectFlexibleWidth, 0);
}
float LayoutUtility::GetMinHeight(MorvaEngine::RectTransform* rect) {
    return GetLayoutProperty(rect, &SelectMinHeight, 0);
}
float LayoutUtility::GetPreferredHeight(MorvaEngine::RectTransform* rect) {
    const float minimum = GetLayoutProperty(rect, &SelectMinHeight, 0);
    const float preferred = GetLayoutProperty(rect, &SelectPreferredHeight, 0);
    return preferred > minimum ? preferred : minimum;
}
float LayoutUtility::GetFlexibleHeight(MorvaEngine::RectTransform* rect) {
    return GetLayoutProperty(rect, &SelectFlexibleHeight, 0);
}

namespace {
// One size's choice as GetLayoutProperty makes it, fed one layout element at a time.
struct SizeChoice {
    float best = 0;
    int32_t bestPriority = std::numeric_limits<int32_t>::min();
    // Takes the read as a callable so that a size getter runs only when its element's priority can
    // still win. A negative value returns before bestPriority changes, so an element that leaves a
    // size unset does not block lower priorities.
    template <class Read>
    void Offer(int32_t priority, Read read) {
        if (priority < bestPriority) return;
        const float value = read();
        if (value < 0) return;
        if (priority > bestPriority) {
            best = value;
            bestPriority = priority;
        } else if (value > best) {
            best = value;
        }
    }
};
}  // namespace

void LayoutUtility::GetSizes(MorvaEngine::RectTransform* rect, int32_t axis, float& min, float& preferred,
                             float& flexible) {
    // Cleared before the check, so a missing or destroyed rectangle yields three zeros.
    min = preferred = flexible = 0;
    if (!Live(rect)) return;
    // Each size keeps its own best priority. If a priority 1 element sets only the minimum to 50
    // and a priority 0 element sets minimum 80 and preferred 120, the results are 50 and 120.
    SizeChoice minimum, preferredChoice, flexibleChoice;
    const bool width = axis == 0;
    const ComponentsOf components(rect);
    const uint64_t roles = KeptLayoutRoles(components);
    for (int32_t i = 0, count = components.Count(); i < count; ++i) {
        ILayoutElement* element = LayoutInterfaceAt<ILayoutElement>(components, roles, i);
        if (element == nullptr || DisabledAt(components, roles, i)) continue;
        const int32_t priority = element->get_layoutPriority();
        minimum.Offer(priority, [&] { return width ? element->get_minWidth() : element->get_minHeight(); });
        preferredChoice.Offer(priority,
                              [&] { return width ? element->get_preferredWidth() : element->get_preferredHeight(); });
        flexibleChoice.Offer(priority,
                             [&] { return width ? element->get_flexibleWidth() : element->get_flexibleHeight(); });
    }
    min = minimum.best;
    // The same clamp as in GetPreferredWidth and GetPreferredHeight. The flexible size is a
    // weight, not a length, so it is not raised to the minimum.
    preferred = preferredChoice.best > minimum.best ? preferredChoice.best : minimum.best;
    flexible = flexibleChoice.best;
}

float LayoutUtility::GetLayoutProperty(MorvaEngine::RectTransform* rect, LayoutProperty property, float defaultValue) {
    ILayoutElement* source = nullptr;
    return GetLayoutProperty(rect, property, defaultValue, &source);
}

float LayoutUtility::GetLayoutProperty(MorvaEngine::RectTransform* rect, LayoutProperty property, float defaultValue,
                                       ILayoutElement** source) {
    *source = nullptr;
    // Returns 0 here whatever defaultValue is; the default applies only to a live rectangle on
    // which no element qualifies.
    if (!Live(rect)) return 0;
    float best = defaultValue;
    int32_t bestPriority = std::numeric_limits<int32_t>::min();
    // The layout elements among the rect's components, in component order, as a list of them would
    // give them.
    const ComponentsOf components(rect);
    for (int32_t i = 0, count = components.Count(); i < count; ++i) {
        MorvaEngine::Component* component = components[i];
        ILayoutElement* element = AsLayoutInterface<ILayoutElement>(component);
        if (element == nullptr || DisabledLayoutBehaviour(component)) continue;
        const int32_t priority = element->get_layoutPriority();
        if (priority < bestPriority) continue;
        const float value = property(element);
        if (value < 0) continue;
        // A higher priority replaces the value even if it is smaller. Priorities 0, 1, 1, 2 with
        // values 80, 50, 70, -1 give 70: 50 displaces 80, 70 beats 50 at equal priority, and -1
        // was skipped. On a tie in both priority and value the earlier component stays the source.
        if (priority > bestPriority) {
            best = value;
            bestPriority = priority;
            *source = element;
        } else if (value > best) {
            best = value;
            *source = element;
        }
    }
    return best;
}

// --- LayoutElement -------------------------------------------------------------------------------

void LayoutElement::set_ignoreLayout(bool value) {
    // Each setter marks the layout only when SetStruct reports a change, so assigning the same
    // value again costs no rebuild.
    if (SetPropertyUtility::SetStruct(m_IgnoreLayout, value)) SetDirty();
}
void LayoutElement::set_minWidth(float value) {
    if (SetPropertyUtility::SetStruct(m_MinWidth, value)) SetDirty();
}
void LayoutElement::set_minHeight(float value) {
    if (SetPropertyUtility::SetStruct(m_MinHeight, value)) SetDirty();
}
void LayoutElement::set_preferredWidth(float value) {
    if (SetPropertyUtility::SetStruct(m_PreferredWidth, value)) SetDirty();
}
void LayoutElement::set_preferredHeight(float value) {
    if (SetPropertyUtility::SetStruct(m_PreferredHeight, value)) SetDirty();
}
void LayoutElement::set_flexibleWidth(float value) {
    if (SetPropertyUtility::SetStruct(m_FlexibleWidth, value)) SetDirty();
}
void LayoutElement::set_flexibleHeight(float value) {
    if (SetPropertyUtility::SetStruct(m_FlexibleHeight, value)) SetDirty();
}

void LayoutElement::OnEnable() {
    UIBehaviour::OnEnable();
    SetDirty();
}

void LayoutElement::OnDisable() {
    SetDirty();
    UIBehaviour::OnDisable();
}

// An inactive element stores its new values without marking anything; OnEnable marks the layout
// when it comes back. The mark starts at the element's own rectangle and reaches the enclosing
// groups through the climb.
void LayoutElement::SetDirty() {
    if (!IsActive()) return;
    LayoutRebuilder::MarkLayoutForRebuild(managed::As<MorvaEngine::RectTransform*>(Component::get_transform()));
}

// --- registration --------------------------------------------------------------------------------

MORVA_BIND(ILayoutElement) {
    MORVA_METHOD(CalculateLayoutInputHorizontal);
    MORVA_METHOD(CalculateLayoutInputVertical);
    MORVA_GETTER(minWidth);
    MORVA_GETTER(preferredWidth);
    MORVA_GETTER(flexibleWidth);
    MORVA_GETTER(minHeight);
    MORVA_GETTER(preferredHeight);
    MORVA_GETTER(flexibleHeight);
    MORVA_GETTER(layoutPriority);
}
MORVA_BIND(ILayoutController) {
    MORVA_METHOD(SetLayoutHorizontal);
    MORVA_METHOD(SetLayoutVertical);
}
// The base interface is listed explicitly, so that the managed type also counts as an
// ILayoutController.
MORVA_BIND(ILayoutGroup) { b.Interface<ILayoutController>(); }
MORVA_BIND(ILayoutSelfController) { b.Interface<ILayoutController>(); }
MORVA_BIND(ILayoutIgnorer) { MORVA_GETTER(ignoreLayout); }

MORVA_BIND(LayoutRebuilder) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed);
    b.Interface<ICanvasElement>();
    // Private to managed code although public in C++, where the sweep and the root lookup read it
    // directly.
    MORVA_FIELD(m_ToRebuild, FieldAttr::Private);
    MORVA_FIELD(m_CachedHashFromTransform, FieldAttr::Private);
    MORVA_METHOD(MarkLayoutForRebuild);
    MORVA_METHOD(ReapplyDrivenProperties, MethodAttr::Private | MethodAttr::Static);
    MORVA_METHOD(StripDisabledBehavioursFromList, MethodAttr::Private | MethodAttr::Static);
    MORVA_METHOD(Rebuild, MethodAttr::Public | MethodAttr::Virtual);
    MORVA_METHOD(IsDestroyed, MethodAttr::Public | MethodAttr::Virtual);
}

MORVA_BIND(LayoutUtility) {
    using namespace managed;
    // Abstract together with sealed is how managed metadata expresses a static class: it can be
    // neither instantiated nor derived from.
    b.ClassFlags(TypeAttr::Public | TypeAttr::Abstract | TypeAttr::Sealed);
    MORVA_METHOD(GetMinSize);
    MORVA_METHOD(GetPreferredSize);
    MORVA_METHOD(GetFlexibleSize);
    MORVA_METHOD(GetMinWidth);
    MORVA_METHOD(GetPreferredWidth);
    MORVA_METHOD(GetFlexibleWidth);
    MORVA_METHOD(GetMinHeight);
    MORVA_METHOD(GetPreferredHeight);
    MORVA_METHOD(GetFlexibleHeight);
}

MORVA_BIND(LayoutElement) {
    using namespace managed;
    constexpr uint32_t kVirtual = MethodAttr::Public | MethodAttr::Virtual;
    b.Interface<ILayoutElement>();
    b.Interface<ILayoutIgnorer>();
    b.ClassAttribute<AddComponentMenu>("Layout/Layout Element");
    // SetDirty casts the object's transform to a RectTransform and marks nothing if that fails, so
    // the component depends on having one.
    b.ClassAttribute<RequireComponent>("MorvaEngine.RectTransform");
    // Lets the enable and change callbacks run in the editor outside play mode too, so edits there
    // also mark the layout.
    b.ClassAttribute<ExecuteInEditMode>();
    // The fields are registered as private, and private fields are saved with the object only when
    // they carry SerializeField.
    MORVA_FIELD(m_IgnoreLayout, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_MinWidth, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_MinHeight, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_PreferredWidth, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_PreferredHeight, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_FlexibleWidth, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_FlexibleHeight, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_PROPERTY(ignoreLayout, kVirtual);
    // Both calculate methods have empty bodies, because the sizes are stored fields; they are
    // there for the interface the passes call.
    MORVA_METHOD(CalculateLayoutInputHorizontal, kVirtual);
    MORVA_METHOD(CalculateLayoutInputVertical, kVirtual);
    MORVA_PROPERTY(minWidth, kVirtual);
    MORVA_PROPERTY(minHeight, kVirtual);
    MORVA_PROPERTY(preferredWidth, kVirtual);
    MORVA_PROPERTY(preferredHeight, kVirtual);
    MORVA_PROPERTY(flexibleWidth, kVirtual);
    MORVA_PROPERTY(flexibleHeight, kVirtual);
    // Getter only: the priority is fixed at 1, so a size set here overrides that of any element
    // with priority 0, while a size left at -1 lets the other one through.
    MORVA_GETTER(layoutPriority, kVirtual);
}

}  // namespace MorvaEngine::UI
