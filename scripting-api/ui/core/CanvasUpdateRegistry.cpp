/*
 * Collects dirty canvas elements in a layout queue and a graphic queue and rebuilds them in
 * PerformUpdate, which the single instance subscribes to the canvases' will-render event. Layout
 * runs first, parents before children, through Prelayout to PostLayout; graphics follow with
 * PreRender and LatePreRender. Each queue is cleared after its pass. Two flags mark the running
 * pass, and the register and unregister methods consult them to refuse changes that would disturb
 * the loop.
 */
#include "scripting-api/ui/core/CanvasUpdateRegistry.h"

#include <string>

#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Registration.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/ui/UiEquality.h"
#include "scripting-api/ui/canvas/CanvasClasses.h"

namespace MorvaEngine::UI {
namespace {
managed::StaticRoot<CanvasUpdateRegistry> s_Instance{managed::StaticImage::Engine};

// Every element is a managed object, and a managed object starts with its System::Object part: the
// most derived object is found from the vtable alone, without the type-name comparisons of a cross
// cast (which cost more than the rest of a graphic's rebuild check).
System::Object* RegistryElementObject(ICanvasElement* element) {
    // A null element gives null here, since dynamic_cast of a null pointer is null, so callers can
    // test the result instead of the element.
    return static_cast<System::Object*>(dynamic_cast<void*>(element));
}

std::string RegistryElementText(ICanvasElement* element) {
    System::Object* o = RegistryElementObject(element);
    if (o == nullptr) return "";
    System::String* s = o->ToString();
    return s ? s->ToUTF8() : "";
}

void RegistryLogRefusal(const char* before, ICanvasElement* element, const char* after) {
    Debug::LogError(System::String::New(before + RegistryElementText(element) + after));
}
}  // namespace

CanvasUpdateRegistry* CanvasUpdateRegistry::get_instance() {
    if (s_Instance.Get() == nullptr) {
        CanvasUpdateRegistry* registry = managed::New<CanvasUpdateRegistry>();
        s_Instance = registry;
        // Subscribing inside the creation branch ties one subscription to the one instance; a
        // second one would run PerformUpdate twice per event.
        Canvas::add_willRenderCanvases(
            managed::NewDelegate<WillRenderCanvases>(registry, &CanvasUpdateRegistry::PerformUpdate));
    }
    return s_Instance.Get();
}

bool CanvasUpdateRegistry::ObjectValidForUpdate(ICanvasElement* element) {
    // Engine objects answer null once destroyed; other elements only when they are null.
    System::Object* o = RegistryElementObject(element);
    return detail::Live(o);
}

// Counts the live ancestors: a root gives 0, its child 1, its grandchild 2. A null or destroyed
// transform also gives 0.
int32_t CanvasUpdateRegistry::ParentCount(MorvaEngine::Transform* child) {
    if (!detail::Live(child)) return 0;
    int32_t count = 0;
    for (MorvaEngine::Transform* parent = child->get_parent(); detail::Live(parent); parent = parent->get_parent()) {
        ++count;
    }
    return count;
}

int32_t CanvasUpdateRegistry::SortLayoutList(ICanvasElement* x, ICanvasElement* y) {
    // Negative when x is nearer the root, so it sorts first: a panel at depth 1 against a label at
    // depth 3 gives -2. Both counts are zero or more, so the subtraction cannot overflow.
    return ParentCount(x->get_transform()) - ParentCount(y->get_transform());
}

void CanvasUpdateRegistry::RunPhases(Queue* queue, CanvasUpdate first, CanvasUpdate last) {
    // The phase is the outer loop, so elements A and B run as A0 B0 A1 B1 A2 B2. An element that
    // joins during Layout has missed Prelayout.
    for (int32_t phase = static_cast<int32_t>(first); phase <= static_cast<int32_t>(last); ++phase) {
        // The count is read at every step: elements added during the pass are reached in it.
        for (int32_t j = 0; j < queue->Count(); ++j) {
            // Caught per element, so one failing Rebuild does not stop the rest of the queue.
            // Validity is tested again here because an earlier Rebuild in the same pass may have
            // destroyed the element.
            System::Exception* failure = managed::CatchManaged([&] {
                ICanvasElement* element = queue->get_Item(j);
                if (ObjectValidForUpdate(element)) element->Rebuild(static_cast<CanvasUpdate>(phase));
            });
            if (failure == nullptr) continue;
            MorvaEngine::Object* context = nullptr;
            // The element's transform names it in the log; an element that cannot give one is
            // logged without a context.
            managed::CatchManaged([&] {
                ICanvasElement* element = queue->get_Item(j);
                if (element != nullptr) context = element->get_transform();
            });
            Debug::LogException(failure, context);
        }
    }
}

void CanvasUpdateRegistry::PerformUpdate() {
    auto invalid = [](ICanvasElement* element) {
        // The order matters: IsDestroyed is called only once the element is known to be non-null
        // and live.
        return element == nullptr || !detail::Live(RegistryElementObject(element)) || element->IsDestroyed();
    };
    // Must come before the sort, because SortLayoutList calls get_transform on its elements
    // without testing them.
    m_LayoutRebuildQueue->RemoveAll(invalid);
    m_GraphicRebuildQueue->RemoveAll(invalid);

    // While this is set, removals from the layout queue are refused, so the indices in RunPhases
    // do not shift under the loop.
    m_PerformingLayoutUpdate = true;
    m_LayoutRebuildQueue->Sort(&CanvasUpdateRegistry::SortLayoutList);
    RunPhases(m_LayoutRebuildQueue, CanvasUpdate::Prelayout, CanvasUpdate::PostLayout);
    m_LayoutRebuildQueue->Clear();
    m_PerformingLayoutUpdate = false;
    // Set only after the layout pass, so a graphic made dirty by layout can still join the graphic
    // queue and is rebuilt in this same update.
    m_PerformingGraphicUpdate = true;

    RunPhases(m_GraphicRebuildQueue, CanvasUpdate::PreRender, CanvasUpdate::LatePreRender);
    m_GraphicRebuildQueue->Clear();
    m_PerformingGraphicUpdate = false;
}

void CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(ICanvasElement* element) {
    get_instance()->InternalRegisterCanvasElementForLayoutRebuild(element);
}
void CanvasUpdateRegistry::InternalRegisterCanvasElementForLayoutRebuild(ICanvasElement* element) {
    // Accepted at any time. An element added during the layout pass is reached in it; one added
    // during the graphic pass waits for the next PerformUpdate.
    m_LayoutRebuildQueue->Add(element);
}

void CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(ICanvasElement* element) {
    get_instance()->InternalRegisterCanvasElementForGraphicRebuild(element);
}
void CanvasUpdateRegistry::InternalRegisterCanvasElementForGraphicRebuild(ICanvasElement* element) {
    // The request is logged and dropped, not thrown, so the caller carries on.
    if (m_PerformingGraphicUpdate) {
        RegistryLogRefusal("Trying to add ", element,
                           " for graphic rebuild while we are already inside a graphic rebuild loop. This is not "
                           "supported.");
        return;
    }
    m_GraphicRebuildQueue->Add(element);
}

void CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(ICanvasElement* element) {
    // The two removals are refused independently: during a layout pass the element stays in the
    // layout queue but still leaves the graphic queue.
    get_instance()->InternalUnRegisterCanvasElementForLayoutRebuild(element);
    get_instance()->InternalUnRegisterCanvasElementForGraphicRebuild(element);
}
void CanvasUpdateRegistry::InternalUnRegisterCanvasElementForLayoutRebuild(ICanvasElement* element) {
    if (m_PerformingLayoutUpdate) {
        RegistryLogRefusal("Trying to remove ", element,
                           " from rebuild list while we are already inside a rebuild loop. This is not supported.");
        return;
    }
    m_LayoutRebuildQueue->Remove(element);
}
void CanvasUpdateRegistry::InternalUnRegisterCanvasElementForGraphicRebuild(ICanvasElement* element) {
    if (m_PerformingGraphicUpdate) {
        RegistryLogRefusal("Trying to remove ", element,
                           " from rebuild list while we are already inside a rebuild loop. This is not supported.");
        return;
    }
    m_GraphicRebuildQueue->Remove(element);
}

// Asking is enough to create the registry, which then answers false.
bool CanvasUpdateRegistry::IsRebuildingLayout() { return get_instance()->m_PerformingLayoutUpdate; }
bool CanvasUpdateRegistry::IsRebuildingGraphics() { return get_instance()->m_PerformingGraphicUpdate; }

MORVA_BIND(ICanvasElement) {
    using namespace managed;
    b.AbstractMethod("Rebuild", 1);
    b.AbstractMethod("get_transform", 0);
    b.AbstractMethod("IsDestroyed", 0, &ClassOf<bool>);
}

MORVA_BIND(CanvasUpdateRegistry) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public);
    MORVA_FIELD(m_PerformingLayoutUpdate, FieldAttr::Private);
    MORVA_FIELD(m_PerformingGraphicUpdate, FieldAttr::Private);
    MORVA_GETTER(instance);
    MORVA_METHOD(RegisterCanvasElementForLayoutRebuild);
    MORVA_METHOD(RegisterCanvasElementForGraphicRebuild);
    MORVA_METHOD(UnRegisterCanvasElementForRebuild);
    MORVA_METHOD(IsRebuildingLayout);
    MORVA_METHOD(IsRebuildingGraphics);
    // Scripts see this as private although the C++ method is public.
    MORVA_METHOD(PerformUpdate, MethodAttr::Private);
}

}  // namespace MorvaEngine::UI
