/*
 * Keeps the list of canvases in drawing order, the sets of renderers waiting to be synced for each
 * canvas, and the service tables and default materials that canvas code shares. Canvases and
 * renderers are held as plain pointers, so they must be removed before they are destroyed. The
 * frame hooks walk a copy of the canvas list, because the calls they make can change it. Rendering
 * for one camera places the canvases, lets scripts run and then submits.
 */
#include "Runtime/UI/CanvasManager.h"

#include <algorithm>
#include <new>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/CanvasServices.h"

namespace UI {

namespace {
CanvasManager* s_CanvasManager = nullptr;
// The service tables are borrowed: they must outlive their use here, and null means not installed.
const CanvasCameraServices* s_CanvasCameraServices = nullptr;
const CanvasMaterialServices* s_CanvasMaterialServices = nullptr;
// An id of 0 means the material has not been made yet.
int32_t s_DefaultCanvasMaterial = 0;
int32_t s_DefaultCanvasTextMaterial = 0;

// Returns 0 without material services or when the shader is not found. The name is set only if the
// new id resolves to an object.
int32_t MakeDefaultCanvasMaterial(const char* shaderName, const char* materialName) {
    const CanvasMaterialServices* services = GetCanvasMaterialServices();
    if (services == nullptr) return 0;
    int32_t material = services->createMaterialWithShaderName(shaderName, kHideAndDontSave);
    if (material != 0)
        if (Morva::Object* object = FindObjectFromInstanceID(material)) object->SetName(materialName);
    return material;
}
}  // namespace

void SetCanvasCameraServices(const CanvasCameraServices* services) { s_CanvasCameraServices = services; }
const CanvasCameraServices* GetCanvasCameraServices() { return s_CanvasCameraServices; }
void SetCanvasMaterialServices(const CanvasMaterialServices* services) { s_CanvasMaterialServices = services; }
const CanvasMaterialServices* GetCanvasMaterialServices() { return s_CanvasMaterialServices; }

void CreateCanvasManager() {
    if (s_CanvasManager != nullptr) return;
    // The manager is built in labelled memory with placement new, so DestroyCanvasManager has to
    // call the destructor itself and free with the same label.
    void* memory = AllocateLabeled(sizeof(CanvasManager), alignof(CanvasManager), MemoryLabel::DynamicArray,
                                   kAllocateOptionNone, __FILE__, __LINE__);
    s_CanvasManager = new (memory) CanvasManager();
}

void DestroyCanvasManager() {
    if (s_CanvasManager == nullptr) return;
    s_CanvasManager->~CanvasManager();
    FreeWithLabel(s_CanvasManager, MemoryLabel::DynamicArray);
    // Cleared so that a later create starts afresh; GetCanvasManager would otherwise return freed
    // memory.
    s_CanvasManager = nullptr;
}

CanvasManager& GetCanvasManager() {
    // Canvases can be made by code before the class was initialised (tests, tools).
    if (s_CanvasManager == nullptr) CreateCanvasManager();
    return *s_CanvasManager;
}

void CanvasManager::AddCanvas(Canvas* canvas) {
    if (canvas == nullptr || std::find(m_Canvases.begin(), m_Canvases.end(), canvas) != m_Canvases.end()) return;
    if (canvas->GetRenderMode() == kScreenSpaceOverlay) {
        // Inserts before the first canvas with a larger sorting order, so equal orders keep their
        // order of arrival. With orders 0 and 5 listed, a 3 goes between them and another 5 goes
        // last.
        auto it = std::find_if(m_Canvases.begin(), m_Canvases.end(), [canvas](const Canvas* listed) {
            return listed->GetSortingOrder() > canvas->GetSortingOrder();
        });
        m_Canvases.insert(it, canvas);
        return;
    }
    m_Canvases.push_back(canvas);
}

void CanvasManager::RemoveCanvas(Canvas* canvas) {
    auto it = std::find(m_Canvases.begin(), m_Canvases.end(), canvas);
    if (it != m_Canvases.end()) m_Canvases.erase(it);
    // The pending set goes too, even if the canvas was not listed, so no entry stays keyed by a
    // canvas that is gone.
    m_DirtyRenderers.erase(canvas);
}

// For a canvas that is not listed this returns the size of the list, one past the last valid
// position.
int CanvasManager::GetRenderOrder(const Canvas* canvas) const {
    auto it = std::find(m_Canvases.begin(), m_Canvases.end(), canvas);
    return int(it - m_Canvases.begin());
}

void CanvasManager::SortCanvases() {
    // A merge sort: the relation compares only canvases of one mode, which a quicksort may not survive.
    std::stable_sort(m_Canvases.begin(), m_Canvases.end(), [](const Canvas* a, const Canvas* b) {
        int32_t mode = a->GetRenderMode();
        if (mode != b->GetRenderMode()) return false;
        // Camera canvases run from far to near: plane distance 100 comes before 10, so nearer ones
        // are submitted later and get higher order numbers.
        if (mode == kScreenSpaceCamera) return a->GetPlaneDistance() > b->GetPlaneDistance();
        if (mode == kScreenSpaceOverlay) return a->GetSortingOrder() < b->GetSortingOrder();
        return false;
    });
}

void CanvasManager::AddDirtyRenderer(Canvas* canvas, CanvasRenderer* renderer) {
    if (canvas == nullptr) return;
    // The set absorbs repeats, so a renderer marked several times is synced once.
    m_DirtyRenderers[canvas].insert(renderer);
}

void CanvasManager::RemoveDirtyRenderer(Canvas* canvas, CanvasRenderer* renderer) {
    if (canvas == nullptr) {
        // Every set (a renderer going away).
        for (auto it = m_DirtyRenderers.begin(); it != m_DirtyRenderers.end();) {
            it->second.erase(renderer);
            it = it->second.empty() ? m_DirtyRenderers.erase(it) : std::next(it);
        }
        return;
    }
    auto it = m_DirtyRenderers.find(canvas);
    if (it == m_DirtyRenderers.end()) return;
    it->second.erase(renderer);
    // Empty sets are removed at once, so an entry in the map means there is work for that canvas.
    if (it->second.empty()) m_DirtyRenderers.erase(it);
}

void CanvasManager::ApplyDirtyRenderers(Canvas* canvas) {
    auto it = m_DirtyRenderers.find(canvas);
    if (it == m_DirtyRenderers.end()) return;
    // The set is taken out of the map before any renderer is synced. If SyncElements marks a
    // renderer dirty again, that goes into a new entry for the next call and does not disturb this
    // loop.
    std::set<CanvasRenderer*> renderers;
    renderers.swap(it->second);
    m_DirtyRenderers.erase(it);
    for (CanvasRenderer* renderer : renderers) renderer->SyncElements();
}

size_t CanvasManager::CountDirtyRenderers(Canvas* canvas) const {
    auto it = m_DirtyRenderers.find(canvas);
    return it != m_DirtyRenderers.end() ? it->second.size() : 0;
}

// --- Frame hooks --------------------------------------------------------------------------------

void UpdateCanvasRectTransforms() {
    std::vector<Canvas*> canvases = GetCanvasManager().GetCanvases();
    for (Canvas* canvas : canvases) canvas->UpdateCanvasRectTransform(false);
}

// Only camera-space canvases are placed here; the other modes are left alone.
void UpdateCameraCanvasPlacement() {
    std::vector<Canvas*> canvases = GetCanvasManager().GetCanvases();
    for (Canvas* canvas : canvases)
        if (canvas->GetRenderMode() == kScreenSpaceCamera) canvas->UpdateCameraPlacement();
}

// Calls the static managed method of this name. Without a scripting manager or without the method
// it returns quietly, so canvases still render when no scripts are present.
void SendWillRenderCanvases() {
    if (GetScriptingManagerPtr() == nullptr) return;
    const ScriptingMethod* method =
        FindManagedMethodByName("MorvaEngine.dll", "MorvaEngine", "Canvas", "SendWillRenderCanvases");
    if (method == nullptr) return;
    ScriptingInvocation invocation(method);
    invocation.Invoke();
}

// The order matters: scripts run after placement, so they see the canvases where they will be
// drawn, and before submission, which prepares the batches and so picks up what the scripts
// changed.
void RenderCanvasesForCamera(Morva::Object* camera) {
    UpdateCameraCanvasPlacement();
    SendWillRenderCanvases();
    SubmitCanvasesForCamera(camera);
}

// --- Default materials --------------------------------------------------------------------------

int32_t GetDefaultCanvasMaterial() {
    // Made on first use. A failed attempt leaves 0 behind, so the next call tries again, for
    // example once the material services have been installed.
    if (s_DefaultCanvasMaterial == 0)
        s_DefaultCanvasMaterial = MakeDefaultCanvasMaterial("UI/Default", "Default UI Material");
    return s_DefaultCanvasMaterial;
}

int32_t GetDefaultCanvasTextMaterial() {
    if (s_DefaultCanvasTextMaterial == 0)
        s_DefaultCanvasTextMaterial = MakeDefaultCanvasMaterial("UI/Default Font", "Default Text Material");
    return s_DefaultCanvasTextMaterial;
}

// Only forgets the ids and destroys nothing; the next request for either material makes a new one.
void ResetDefaultCanvasMaterials() {
    s_DefaultCanvasMaterial = 0;
    s_DefaultCanvasTextMaterial = 0;
}

}  // namespace UI
