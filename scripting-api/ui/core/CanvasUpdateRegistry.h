#pragma once
// MorvaEngine.UI.CanvasUpdateRegistry: the two rebuild queues (layout, graphic) that canvas
// elements join when they are dirty, run in fixed phases each time canvases are about to render.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "scripting-api/ui/IndexedSet.h"

namespace MorvaEngine {
class Transform;
}

namespace MorvaEngine::UI {

enum class CanvasUpdate : int32_t {
    Prelayout = 0,
    Layout = 1,
    PostLayout = 2,
    PreRender = 3,
    LatePreRender = 4,
    MaxUpdateValue = 5
};
MORVA_ENUM("MorvaEngine.UI", CanvasUpdate, Prelayout, Layout, PostLayout, PreRender, LatePreRender, MaxUpdateValue)

class ICanvasElement {
    MORVA_INTERFACE("MorvaEngine.UI", ICanvasElement)
  public:
    virtual void Rebuild(CanvasUpdate executing) = 0;
    virtual MorvaEngine::Transform* get_transform() = 0;
    virtual bool IsDestroyed() = 0;

  protected:
    ~ICanvasElement() = default;
};

}  // namespace MorvaEngine::UI

// The queues hold elements by their interface.
template <>
struct managed::ClassResolver<MorvaEngine::UI::ICanvasElement*> {
    static Class* Get() { return ClassOf<MorvaEngine::UI::ICanvasElement>(); }
};

namespace MorvaEngine::UI {

class CanvasUpdateRegistry : public System::Object {
    MORVA_CLASS("MorvaEngine.UI", CanvasUpdateRegistry, System::Object)
  public:
    using Queue = Collections::IndexedSet<ICanvasElement*>;

    // Made on first use; subscribes to the canvases' will-render event for the life of the process.
    static CanvasUpdateRegistry* get_instance();
    static void RegisterCanvasElementForLayoutRebuild(ICanvasElement* element);
    static void RegisterCanvasElementForGraphicRebuild(ICanvasElement* element);
    static void UnRegisterCanvasElementForRebuild(ICanvasElement* element);
    static bool IsRebuildingLayout();
    static bool IsRebuildingGraphics();

    bool m_PerformingLayoutUpdate = false;
    bool m_PerformingGraphicUpdate = false;
    Queue* m_LayoutRebuildQueue = managed::New<Queue>();
    Queue* m_GraphicRebuildQueue = managed::New<Queue>();

    // The will-render handler (public so the engine-side benchmark and tests can drive a frame).
    void PerformUpdate();

  private:
    void InternalRegisterCanvasElementForLayoutRebuild(ICanvasElement* element);
    void InternalRegisterCanvasElementForGraphicRebuild(ICanvasElement* element);
    void InternalUnRegisterCanvasElementForLayoutRebuild(ICanvasElement* element);
    void InternalUnRegisterCanvasElementForGraphicRebuild(ICanvasElement* element);
    void RunPhases(Queue* queue, CanvasUpdate first, CanvasUpdate last);
    static bool ObjectValidForUpdate(ICanvasElement* element);
    static int32_t ParentCount(MorvaEngine::Transform* child);
    static int32_t SortLayoutList(ICanvasElement* x, ICanvasElement* y);
};

}  // namespace MorvaEngine::UI
