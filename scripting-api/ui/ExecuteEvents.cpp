#include "scripting-api/ui/ExecuteEvents.h"

#include <cstdint>
#include <string>

#include "Runtime/Core/SceneGraph/ComponentListVersion.h"
#include "platform/managed/Binding.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/Ref.h"
#include "platform/managed/Registration.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/ui/ComponentListPool.h"
#include "scripting-api/ui/ObjectPool.h"
#include "scripting-api/ui/UiGenerics.h"
#include "scripting-api/ui/UiLog.h"

namespace MorvaEngine::EventSystems {
namespace {
using managed::Class;
using TransformList = managed::List<MorvaEngine::Transform*>;
using HandlerPool = MorvaEngine::UI::ObjectPool<HandlerList*>;

managed::StaticRoot<HandlerPool> s_HandlerListPool{managed::StaticImage::Engine};
managed::StaticRoot<TransformList> s_InternalTransformList{managed::StaticImage::Engine};
Class* g_eventFunction = nullptr;

// Made on first use (and again after the engine image's statics were reset).
HandlerPool* HandlerListPool() {
    if (s_HandlerListPool.Get() == nullptr) {
        s_HandlerListPool = managed::New<HandlerPool>(
            nullptr, managed::NewDelegate<Events::MorvaAction<HandlerList*>>([](HandlerList* l) { l->Clear(); }));
    }
    return s_HandlerListPool.Get();
}

bool IsLive(MorvaEngine::Object* o) { return managed::IsAlive(o); }
}  // namespace

namespace detail {
HandlerList* GetHandlerList() { return HandlerListPool()->Get(); }
void ReleaseHandlerList(HandlerList* list) { HandlerListPool()->Release(list); }

void AppendHandlers(MorvaEngine::GameObject* go, HandlerList* results, bool (*accept)(MorvaEngine::Component*)) {
    if (results == nullptr) {
        managed::ThrowNew<System::ArgumentException>("Results array is null\nParameter name: results");
    }
    if (!IsLive(go) || !go->get_activeInHierarchy()) return;
    managed::List<MorvaEngine::Component*>* components = MorvaEngine::UI::ComponentListPool::Get();
    go->GetComponents<MorvaEngine::Component>(components);
    for (int32_t i = 0; i < components->Count(); ++i) {
        MorvaEngine::Component* component = (*components)[i];
        if (accept(component)) results->Add(component);
    }
    MorvaEngine::UI::ComponentListPool::Release(components);
}

bool MaySendToComponent(MorvaEngine::Component* component) {
    auto* behaviour = managed::As<MorvaEngine::Behaviour*>(component);
    if (MorvaEngine::Object::op_Inequality(behaviour, nullptr)) {
        return behaviour->get_enabled() && behaviour->get_isActiveAndEnabled();
    }
    return true;
}

void ReportConversionFailure(Class* expected, System::Object* handler) {
    std::string text = "Type " + (expected ? expected->GetName() : std::string()) + " expected " +
                       (handler ? handler->GetClass()->GetName() : std::string()) + " received.";
    auto* cast = managed::New<System::InvalidCastException>(System::String::New("Specified cast is not valid."));
    MorvaEngine::UI::detail::LogException(managed::New<System::Exception>(System::String::New(text), cast));
}

void ReportHandlerException(System::Exception* exception) { MorvaEngine::UI::detail::LogException(exception); }

void ThrowNullFunctor() {
    managed::ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
}

void ThrowInvalidEventData(BaseEventData* data, Class* expected) {
    System::Type* type = managed::GetType(data);  // a null event raises here
    managed::ThrowNew<System::ArgumentException>("Invalid type: %s passed to event expecting %s",
                                                 type->get_FullName()->ToUTF8().c_str(),
                                                 expected->GetFullName().c_str());
}

TransformList* InternalTransformList() {
    if (s_InternalTransformList.Get() == nullptr) s_InternalTransformList = managed::New<TransformList>(30);
    return s_InternalTransformList.Get();
}

MorvaEngine::GameObject* GameObjectOf(MorvaEngine::Transform* transform) { return transform->get_gameObject(); }
MorvaEngine::Transform* TransformOf(MorvaEngine::GameObject* go) { return IsLive(go) ? go->get_transform() : nullptr; }
MorvaEngine::Transform* LiveParent(MorvaEngine::Transform* transform) {
    MorvaEngine::Transform* parent = transform->get_parent();
    return IsLive(parent) ? parent : nullptr;
}

Class* EventFunctionDefinition() {
    if (g_eventFunction == nullptr) managed::FatalUnregisteredClass("ExecuteEvents/EventFunction`1");
    return g_eventFunction;
}
}  // namespace detail

void ExecuteEvents::GetEventChain(MorvaEngine::GameObject* root, TransformList* eventChain) {
    eventChain->Clear();
    for (MorvaEngine::Transform* t = detail::TransformOf(root); t != nullptr; t = detail::LiveParent(t)) {
        eventChain->Add(t);
    }
}

MORVA_BIND(IEventSystemHandler) {}

MORVA_BIND(BaseEventData) {
    using namespace managed;
    MORVA_FIELD(m_Used, FieldAttr::Private);
    MORVA_METHOD(Reset);
    MORVA_METHOD(Use);
    MORVA_GETTER(used);
}

MORVA_BIND(ExecuteEvents) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Abstract | TypeAttr::Sealed);
}

void RegisterEventSystemHandlerClasses() {
    using namespace managed;
    managed::Image* image = GetEngineImage();
    managed::ClassList<IEventSystemHandler, BaseEventData, ExecuteEvents>::Register(image);
    auto* definition = new Class(image, "MorvaEngine.EventSystems", "ExecuteEvents/EventFunction`1",
                                 ClassKind::Reference, ClassOf<System::MulticastDelegate>());
    definition->SetGenericDefinition(true);
    definition->SetFlags(TypeAttr::Public | TypeAttr::Sealed);
    AddClassToImage(image, definition);
    g_eventFunction = definition;
}

}  // namespace MorvaEngine::EventSystems

namespace MorvaEngine::UI {
namespace {
using HandlerComponentList = managed::List<MorvaEngine::Component*>;
using ComponentPool = ObjectPool<HandlerComponentList*>;
managed::StaticRoot<ComponentPool> s_ComponentListPool{managed::StaticImage::Engine};

ComponentPool* Pool() {
    if (s_ComponentListPool.Get() == nullptr) {
        s_ComponentListPool =
            managed::New<ComponentPool>(nullptr, managed::NewDelegate<Events::MorvaAction<HandlerComponentList*>>(
                                                     [](HandlerComponentList* l) { l->Clear(); }));
    }
    return s_ComponentListPool.Get();
}
}  // namespace

HandlerComponentList* ComponentListPool::Get() { return Pool()->Get(); }
void ComponentListPool::Release(HandlerComponentList* toRelease) { Pool()->Release(toRelease); }
}  // namespace MorvaEngine::UI

namespace MorvaEngine::UI {
namespace {
// The answers kept for GetComponentsOf: sets of four entries by object. An entry is eight words of
// one managed array (which holds what it names while kept): the object asked, then its components
// when six or fewer, else an array of them in the last word. One line of memory per look-up. A GC
// handle keeps the array, never freed, and not a static root: the unused-asset walk must not count
// what is kept here as used by scripts. Entries belong to one component-list version; the first
// look-up after it moved empties the table, so nothing is held past the change that made it stale.
// Emptying clears only the entries filled since the last time (wrappers made while screens are
// built move the version often; clearing all 256 KB each time cost more than the queries saved).
constexpr int32_t kAnswerWays = 4;
constexpr int32_t kAnswerSets = 1024;
constexpr int32_t kAnswerSlots = kAnswerWays * kAnswerSets;
constexpr int32_t kAnswerWords = 8;
constexpr int32_t kAnswerInline = kAnswerWords - 2;
// Per entry its count and a word that one caller (the layout: its components' roles) fills from the
// kept components, 0 until then and again when the entry is emptied or taken by another object. Side
// by side, so a look-up reads one line for both.
struct AnswerMeta {
    uint64_t word;
    int32_t count;
};
AnswerMeta s_AnswerMeta[kAnswerSlots];
uint8_t s_AnswerNextWay[kAnswerSets];
// The slots whose entries were filled since the table was last emptied, each once.
int16_t s_FilledSlots[kAnswerSlots];
int32_t s_FilledCount = 0;
static_assert(kAnswerSlots <= INT16_MAX + 1, "slot numbers are kept in 16 bits");
System::Object** s_AnswerTable = nullptr;
uint32_t s_AnswerVersion = 0;
// The entry found last: a layout group asks for one child's components several times in a row.
const Component* s_LastAnswerOn = nullptr;
System::Object* const* s_LastAnswerItems = nullptr;
int32_t s_LastAnswerCount = 0;
int32_t s_LastAnswerSlot = 0;

// The table for the current version: emptied first when the version moved since it was filled.
inline System::Object** CurrentAnswerTable() {
    const uint32_t version = GetComponentListVersion();
    if (s_AnswerTable == nullptr) {
        auto* table = managed::Array<System::Object*>::New(kAnswerWords * kAnswerSlots);
        managed::NewGCHandle(table);
        s_AnswerTable = table->Get();
        s_AnswerVersion = version;
        s_FilledCount = 0;
    } else if (version != s_AnswerVersion) {
        for (int32_t i = 0; i < s_FilledCount; ++i) {
            System::Object** entry = s_AnswerTable + kAnswerWords * s_FilledSlots[i];
            for (int32_t w = 0; w < kAnswerWords; ++w) entry[w] = nullptr;
            s_AnswerMeta[s_FilledSlots[i]].word = 0;
        }
        s_FilledCount = 0;
        s_AnswerVersion = version;
        s_LastAnswerOn = nullptr;
    }
    return s_AnswerTable;
}

// The first slot of the object's set.
inline int32_t AnswerSet(const Component* on) {
    static_assert(kAnswerSets == 1024, "the set hash keeps 10 bits");
    const uint64_t bits = reinterpret_cast<uintptr_t>(on) >> 4;
    return static_cast<int32_t>((bits * 0x9E3779B97F4A7C15ull) >> 54) * kAnswerWays;
}

// The kept components of `on`, by its entry's words (read back as what they were stored as).
inline System::Object* const* AnswerItems(System::Object** entry, int32_t count) {
    if (count <= kAnswerInline) return entry + 1;
    return static_cast<managed::Array<System::Object*>*>(entry[kAnswerWords - 1])->Get();
}

// The kept answer for `on`: read from the table while current; otherwise asked of the engine into
// `list` (a borrowed one when null; `asked` says the list holds the answer) and kept. The returned
// items are the table's own (rewritten by a later miss), so callers copy them at once; `slot` is the
// entry's.
System::Object* const* KeptComponentsOf(Component* on, managed::List<Component*>* list, int32_t& count, bool& asked,
                                        int32_t& slotOut) {
    System::Object** table = CurrentAnswerTable();
    asked = false;
    if (on != nullptr && on == s_LastAnswerOn) {
        count = s_LastAnswerCount;
        slotOut = s_LastAnswerSlot;
        return s_LastAnswerItems;
    }
    const int32_t first = AnswerSet(on);
    if (on != nullptr)
        for (int32_t slot = first; slot < first + kAnswerWays; ++slot)
            if (table[kAnswerWords * slot] == on) {
                count = s_AnswerMeta[slot].count;
                slotOut = slot;
                s_LastAnswerOn = on;
                s_LastAnswerSlot = slot;
                s_LastAnswerCount = count;
                s_LastAnswerItems = AnswerItems(table + kAnswerWords * slot, count);
                return s_LastAnswerItems;
            }
    managed::List<Component*>* into = list != nullptr ? list : ComponentListPool::Get();
    on->GetComponents(managed::TypeOf<MorvaEngine::Component>(), into);  // a null `on` raises there
    // Afterwards: the wrappers the query made for the components moved the version, and nothing else
    // runs meanwhile.
    table = CurrentAnswerTable();
    count = into->Count();
    // An empty way of the set, else the ways in turn.
    int32_t slot = first;
    while (slot < first + kAnswerWays && table[kAnswerWords * slot] != nullptr) ++slot;
    if (slot == first + kAnswerWays) {
        uint8_t& next = s_AnswerNextWay[first / kAnswerWays];
        slot = first + next;
        next = uint8_t((next + 1) % kAnswerWays);
    }
    System::Object** entry = table + kAnswerWords * slot;
    if (entry[0] == nullptr) s_FilledSlots[s_FilledCount++] = static_cast<int16_t>(slot);
    s_LastAnswerOn = nullptr;  // the entry rewritten may be the one found last
    for (int32_t w = 0; w < kAnswerWords; ++w) entry[w] = nullptr;
    if (count > kAnswerInline) {
        auto* items = managed::Array<System::Object*>::New(count);
        for (int32_t i = 0; i < count; ++i) items->Get()[i] = (*into)[i];
        entry[kAnswerWords - 1] = items;
    } else {
        for (int32_t i = 0; i < count; ++i) entry[1 + i] = (*into)[i];
    }
    entry[0] = on;
    s_AnswerMeta[slot].count = count;
    s_AnswerMeta[slot].word = 0;
    slotOut = slot;
    if (list == nullptr) ComponentListPool::Release(into);
    asked = list != nullptr;
    return AnswerItems(entry, count);
}
}  // namespace

void GetComponentsOf(Component* on, managed::List<Component*>* list) {
    int32_t count = 0, slot = 0;
    bool asked = false;
    System::Object* const* items = KeptComponentsOf(on, list, count, asked, slot);
    if (asked) return;
    list->Clear();
    for (int32_t i = 0; i < count; ++i) list->Add(static_cast<Component*>(items[i]));
}

int32_t CopyComponentsOf(Component* on, Component** out, int32_t capacity, uint64_t** keptWord) {
    // The common case first, without the general road's bookkeeping: the table is current and holds
    // the object's few components in its entry.
    if (s_AnswerTable != nullptr && on != nullptr && GetComponentListVersion() == s_AnswerVersion) {
        const int32_t first = AnswerSet(on);
        System::Object* const* entry = s_AnswerTable + kAnswerWords * first;
        for (int32_t way = 0; way < kAnswerWays; ++way, entry += kAnswerWords) {
            if (entry[0] != on) continue;
            const AnswerMeta& meta = s_AnswerMeta[first + way];
            if (meta.count > kAnswerInline) break;
            for (int32_t i = 0; i < meta.count && i < capacity; ++i) out[i] = static_cast<Component*>(entry[1 + i]);
            if (keptWord != nullptr) *keptWord = &s_AnswerMeta[first + way].word;
            return meta.count;
        }
    }
    int32_t count = 0, slot = 0;
    bool asked = false;
    System::Object* const* items = KeptComponentsOf(on, nullptr, count, asked, slot);
    for (int32_t i = 0; i < count && i < capacity; ++i) out[i] = static_cast<Component*>(items[i]);
    if (keptWord != nullptr) *keptWord = &s_AnswerMeta[slot].word;
    return count;
}
}  // namespace MorvaEngine::UI
