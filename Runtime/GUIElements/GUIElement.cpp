/*
 * Keeps the registry of enabled GUI elements and draws and hit-tests them for a camera. Enabling
 * or disabling an element queues its instance ID; RenderGUIElements applies the queue, resolves
 * the IDs, sorts by local Z and draws what the camera's mask accepts. Hit tests walk the same set
 * without applying the queue, so a newly enabled element cannot be hit until the queue has been
 * applied. GUILayer adds the camera lookup through the installed services and passes the result to
 * the free functions.
 */
#include "Runtime/GUIElements/GUIElement.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "platform/ios/Screen.h"

using Morva::GameObject;

namespace {

// The one registry. Enabling and disabling append to the pending list; the set is brought up to date
// once per draw, so toggling an element many times a frame costs nothing but the list entry.
struct GUIElementRegistry {
    // Instance IDs, not pointers, so an element that no longer exists is found missing on lookup.
    // The ordered set also gives a fixed ascending order and ignores a second insert.
    std::set<int32_t> elements;
    // True adds the ID, false removes it; the order of entries matters.
    std::vector<std::pair<bool, int32_t>> pendingChanges;
};
GUIElementRegistry* gGUIElementRegistry = nullptr;

GUIElementRegistry& GUIElementRegistryInstance() {
    // Made by the layer's class start-up; tests and tools that skip it still get one.
    if (gGUIElementRegistry == nullptr) gGUIElementRegistry = new GUIElementRegistry();
    return *gGUIElementRegistry;
}

GUIElementCameraServices gGUIElementCameraServices;

// An element without a game object or transform counts as Z 0.
float GUIElementLocalZ(GUIElement& element) {
    GameObject* gameObject = element.GetGameObjectPtr();
    Morva::Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    return transform != nullptr ? transform->GetLocalPosition().z : 0.0f;
}

// An empty mask shares no bit with any camera mask, so an element without a game object is neither
// drawn nor hit.
uint32_t GUIElementLayerMask(GUIElement& element) {
    GameObject* gameObject = element.GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetLayerMask() : 0;
}

// False means there is no camera to work with; callers must not use the output then.
bool FindGUILayerCamera(GUILayer& layer, GUILayerCamera* out) {
    GameObject* gameObject = layer.GetGameObjectPtr();
    if (gameObject == nullptr || gGUIElementCameraServices.findCamera == nullptr) return false;
    return gGUIElementCameraServices.findCamera(*gameObject, out);
}

}  // namespace

// ----- GUIElement -----

MORVA_IMPLEMENT_ABSTRACT_OBJECT_CLASS(GUIElement)

GUIElement::GUIElement(MemoryLabel label, int creationMode) : Super(label, creationMode) {}
GUIElement::~GUIElement() = default;

template <class TransferFunction>
void GUIElement::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(GUIElement)

void GUIElement::AddToManager() { GUIElementRegistryInstance().pendingChanges.emplace_back(true, GetInstanceID()); }

void GUIElement::RemoveFromManager() {
    GUIElementRegistryInstance().pendingChanges.emplace_back(false, GetInstanceID());
}

bool GUIElement::HitTest(const Vector2f& point, const Rectf& cameraRect) {
    // For a rectangle at x 10 with width 5, a point at 10 hits and one at 15 misses. A zero or
    // negative size never hits.
    const Rectf r = GetScreenRect(cameraRect);
    // Written as comparisons that are all false for NaN.
    return r.x <= point.x && point.x < r.x + r.width && r.y <= point.y && point.y < r.y + r.height;
}

// ----- registry -----

void ApplyPendingGUIElementChanges() {
    GUIElementRegistry& registry = GUIElementRegistryInstance();
    // Replayed in the order of the calls, so the last change for an ID wins: add, remove, add
    // leaves it registered, while add, remove leaves it out.
    for (const auto& change : registry.pendingChanges) {
        if (change.first)
            registry.elements.insert(change.second);
        else
            registry.elements.erase(change.second);
    }
    registry.pendingChanges.clear();
}

size_t GetRegisteredGUIElementCount() { return GUIElementRegistryInstance().elements.size(); }
bool IsGUIElementRegistered(int32_t instanceID) { return GUIElementRegistryInstance().elements.count(instanceID) != 0; }
size_t GetPendingGUIElementChangeCount() { return GUIElementRegistryInstance().pendingChanges.size(); }

void SetGUIElementCameraServices(const GUIElementCameraServices& services) { gGUIElementCameraServices = services; }

Rectf GetGUIElementWindowRect() {
    if (gGUIElementCameraServices.windowRect != nullptr) return gGUIElementCameraServices.windowRect();
    const ios::ScreenManager& screen = ios::GetScreenManager();
    return Rectf(0, 0, float(screen.GetWidth()), float(screen.GetHeight()));
}

void RenderGUIElements(const GUILayerCamera& camera) {
    ApplyPendingGUIElementChanges();
    GUIElementRegistry& registry = GUIElementRegistryInstance();
    if (registry.elements.empty()) return;
    // Z is read once per element, so the sort does not walk to the transform at each comparison.
    struct Entry {
        float z;
        GUIElement* element;
    };
    std::vector<Entry> sorted;
    sorted.reserve(registry.elements.size());
    // IDs that do not resolve are passed over here but stay in the set until a removal is applied.
    for (int32_t id : registry.elements)
        if (GUIElement* element = PPtr<GUIElement>(id).Get()) sorted.push_back({GUIElementLocalZ(*element), element});
    // Smaller Z first, so larger Z ends up on top; equal Z keeps instance-ID order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) { return a.z < b.z; });
    for (const Entry& entry : sorted)
        if ((GUIElementLayerMask(*entry.element) & camera.cullingMask) != 0)
            entry.element->RenderGUIElement(camera.pixelRect);
}

GUIElement* HitTestGUIElements(const GUILayerCamera& camera, const Vector2f& screenPoint) {
    const Rectf& p = camera.pixelRect;
    // The negated comparisons turn away NaN as well as zero and negative sizes, which protects the
    // divisions below.
    if (!(p.width > 0) || !(p.height > 0)) return nullptr;
    // With a pixel rectangle at (100, 0) sized 200 by 100, the screen point (150, 25) becomes the
    // viewport point (0.25, 0.25).
    return HitTestGUIElementsAtViewport(camera,
                                        Vector2f((screenPoint.x - p.x) / p.width, (screenPoint.y - p.y) / p.height));
}

GUIElement* HitTestGUIElementsAtViewport(const GUILayerCamera& camera, const Vector2f& viewportPoint) {
    const Rectf& p = camera.pixelRect;
    const float vx = viewportPoint.x, vy = viewportPoint.y;
    // Accepts 0 up to but not including 1 on both axes; NaN fails the comparisons and so finds
    // nothing.
    if (!(vx >= 0 && vx < 1 && vy >= 0 && vy < 1)) return nullptr;
    const Rectf window = GetGUIElementWindowRect();
    // Scaled by the window, not by the camera's rectangle, to match the space
    // GUIText::GetScreenRect returns. In a 960 by 640 window the viewport point (0.25, 0.5)
    // becomes (240, 320).
    const Vector2f point(window.width * vx, window.height * vy);
    // Layer 2 ("Ignore Raycast") is never hit.
    const uint32_t mask = camera.cullingMask & ~(1u << 2);
    GUIElement* best = nullptr;
    // Starts below any finite Z, so elements with negative Z can be hit too.
    float bestZ = -std::numeric_limits<float>::infinity();
    // The set as the last draw left it: hit tests never apply pending changes.
    for (int32_t id : GUIElementRegistryInstance().elements) {
        GUIElement* element = PPtr<GUIElement>(id).Get();
        if (element == nullptr || (GUIElementLayerMask(*element) & mask) == 0) continue;
        if (!element->HitTest(point, p)) continue;
        const float z = GUIElementLocalZ(*element);
        // The strict comparison keeps the first element found at equal Z, which is the one with
        // the lower instance ID.
        if (z > bestZ) {
            bestZ = z;
            best = element;
        }
    }
    return best;
}

// ----- GUILayer -----

MORVA_IMPLEMENT_OBJECT_CLASS(GUILayer)

GUILayer::GUILayer(MemoryLabel label, int creationMode) : Super(label, creationMode) {}
GUILayer::~GUILayer() = default;

template <class TransferFunction>
void GUILayer::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(GUILayer)

void GUILayer::InitializeClass() { GUIElementRegistryInstance(); }

// Pending changes go with the set. The pointer must be nulled, because GUIElementRegistryInstance
// tests it to decide whether to make a new registry.
void GUILayer::CleanupClass() {
    delete gGUIElementRegistry;
    gGUIElementRegistry = nullptr;
}

void GUILayer::RenderGUILayer() {
    GUILayerCamera camera;
    if (!FindGUILayerCamera(*this, &camera)) return;
    RenderGUIElements(camera);
}

GUIElement* GUILayer::HitTest(const Vector2f& screenPoint) {
    GUILayerCamera camera;
    if (!FindGUILayerCamera(*this, &camera)) return nullptr;
    Vector2f viewport;
    GameObject* gameObject = GetGameObjectPtr();
    // The game object is not null here, since FindGUILayerCamera has already succeeded with it.
    // The camera's own conversion is preferred; without it, or if it reports failure, the pixel
    // rectangle is used.
    if (gGUIElementCameraServices.screenToViewport != nullptr &&
        gGUIElementCameraServices.screenToViewport(*gameObject, screenPoint, &viewport))
        return HitTestGUIElementsAtViewport(camera, viewport);
    return HitTestGUIElements(camera, screenPoint);
}
