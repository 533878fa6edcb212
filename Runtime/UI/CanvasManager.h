#pragma once
// The process-wide canvas manager: the listed canvases in draw order and the set of renderers whose
// state changed since their canvas last prepared; and the canvas hooks of the player loop. Main
// thread only.

#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace Morva {
class Object;
}

namespace UI {

class Canvas;
class CanvasRenderer;

class CanvasManager {
  public:
    // Overlay canvases go before the first listed canvas with a greater sorting order; others last.
    void AddCanvas(Canvas* canvas);
    // Also drops the canvas's dirty-renderer set.
    void RemoveCanvas(Canvas* canvas);
    // The index in the list; the list's size when absent.
    int GetRenderOrder(const Canvas* canvas) const;
    void SortCanvases();
    const std::vector<Canvas*>& GetCanvases() const { return m_Canvases; }

    void AddDirtyRenderer(Canvas* canvas, CanvasRenderer* renderer);
    void RemoveDirtyRenderer(Canvas* canvas, CanvasRenderer* renderer);
    // Each renderer's SyncElements in set order; the set is emptied.
    void ApplyDirtyRenderers(Canvas* canvas);
    size_t CountDirtyRenderers(Canvas* canvas) const;

  private:
    std::vector<Canvas*> m_Canvases;
    std::map<Canvas*, std::set<CanvasRenderer*>> m_DirtyRenderers;
};

CanvasManager& GetCanvasManager();
void CreateCanvasManager();
void DestroyCanvasManager();

// The frame's canvas hooks, in the order the player loop runs them.
void UpdateCanvasRectTransforms();
void UpdateCameraCanvasPlacement();
void SendWillRenderCanvases();
void SubmitWorldCanvases();
void SubmitCameraCanvases();
void DrawOverlayCanvases();
// An on-demand camera render: placement, the will-render event, then this camera's canvases.
void RenderCanvasesForCamera(Morva::Object* camera);
void SubmitCanvasesForCamera(Morva::Object* camera);

// Drawing of one canvas (the hooks above call them).
void DrawOverlay(Canvas& canvas);
void SubmitForCamera(Canvas& canvas, Morva::Object* camera, uint16_t& counter, bool updateRect, bool force);

// The two default UI materials, made on first request and kept for the process; 0 while the
// material services are not installed or the shader is missing.
int32_t GetDefaultCanvasMaterial();
int32_t GetDefaultCanvasTextMaterial();
void ResetDefaultCanvasMaterials();

}  // namespace UI
