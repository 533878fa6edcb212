#pragma once
// MorvaEngine.UI.GraphicRaycaster: the raycaster of a canvas. It keeps the registered graphics of
// its canvas under the pointer whose filters accept it, front first by draw depth, drops graphics
// facing away or behind blocking physics objects, and appends one result per graphic.

#include <cstdint>
#include <vector>

#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "scripting-api/ui/canvas/CanvasClasses.h"
#include "scripting-api/ui/core/Graphic.h"
#include "scripting-api/ui/eventsystems/EventSystem.h"

namespace MorvaEngine::UI {

class GraphicRaycaster : public EventSystems::BaseRaycaster {
    MORVA_CLASS("MorvaEngine.UI", GraphicRaycaster, EventSystems::BaseRaycaster)
  public:
    enum class BlockingObjects : int32_t { None = 0, TwoD = 1, ThreeD = 2, All = 3 };
    static constexpr int32_t kNoEventMaskSet = -1;

    bool get_ignoreReversedGraphics() const { return m_IgnoreReversedGraphics; }
    void set_ignoreReversedGraphics(bool value) { m_IgnoreReversedGraphics = value; }
    BlockingObjects get_blockingObjects() const { return m_BlockingObjects; }
    void set_blockingObjects(BlockingObjects value) { m_BlockingObjects = value; }

    void Raycast(EventSystems::PointerEventData* eventData,
                 managed::List<EventSystems::RaycastResult>* resultAppendList) override;
    // Null for overlay canvases and camera canvases without a camera; a world canvas without a
    // camera is seen through the main camera.
    MorvaEngine::Camera* get_eventCamera() override;
    int32_t get_sortOrderPriority() override;
    int32_t get_renderOrderPriority() override;

    // The graphics of `canvas` under the pointer, front first (highest depth first).
    static void Raycast(MorvaEngine::Canvas* canvas, MorvaEngine::Camera* eventCamera, Vector2 pointerPosition,
                        managed::List<Graphic*>* results);
    // The same answer, found through the screen boxes this raycaster keeps for a canvas seen through
    // no camera (with a camera, as above).
    void RaycastKept(MorvaEngine::Canvas* canvas, MorvaEngine::Camera* eventCamera, Vector2 pointerPosition,
                     managed::List<Graphic*>* results);

    bool m_IgnoreReversedGraphics = true;
    BlockingObjects m_BlockingObjects = BlockingObjects::None;
    int32_t m_BlockingMask = kNoEventMaskSet;
    MorvaEngine::Canvas* m_Canvas = nullptr;
    managed::List<Graphic*>* m_RaycastResults = managed::New<managed::List<Graphic*>>();

  private:
    MorvaEngine::Canvas* get_canvas();
    void KeepBoxes(managed::List<Graphic*>* graphics);

    // A drawn graphic's screen box and its place in the registry's list the boxes were made from.
    // They hold while that list and every rect transform's place and renderer's depth stay as they
    // were (RectPlacementVersion.h); the point test runs only inside a box.
    struct KeptBox {
        float x0, y0, x1, y1;
        int32_t index;
    };
    std::vector<KeptBox> m_KeptBoxes;
    managed::List<Graphic*>* m_KeptList = nullptr;
    int32_t m_KeptListVersion = 0;
    uint32_t m_KeptPlacement = 0;
};

}  // namespace MorvaEngine::UI
