/*
 * Walks object trees to set layers or shift widget depths, edits camera culling masks bit by bit,
 * and converts positions between two cameras by way of screen space. The name-based layer forms
 * turn the name into an index or a one-bit mask and then call the numeric forms. An unknown name
 * is logged and ends up changing no layer and no mask. Nothing is kept between calls.
 */
#include "game/common/SceneGraphUtils.h"

#include "platform/managed/Binding.h"
#include "platform/managed/Ref.h"
#include "platform/managed/String.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "ui-toolkit/core/widgets/UIWidget.h"

namespace Vantor::Utils {
namespace {
// The UI camera's plane the converted positions are taken on.
constexpr float kUIPlaneDepth = 20.0f;

void UnknownLayer(System::String* name) {
    std::string text = "Unknown layer: " + (name != nullptr ? name->ToUTF8() : std::string("(null)"));
    MorvaEngine::Debug::LogError(System::String::New(text.c_str()));
}

// The single-bit mask of a named layer; 0 (and an error line) when the layer table does not know it.
int32_t NamedLayerMask(System::String* layer) {
    // A mask has 32 bits, so just indices 0 to 31 can be shifted. The 0 returned otherwise is
    // neutral in the callers: OR, AND with its complement and XOR leave the culling mask as it
    // was, and the includes test answers false.
    int32_t index = MorvaEngine::LayerMask::NameToLayer(layer);
    if (index < 0 || index > 31) {
        UnknownLayer(layer);
        return 0;
    }
    // Shifts an unsigned 1 so that layer 31 reaches the top bit without signed overflow. Layer 5
    // gives 32.
    return static_cast<int32_t>(1u << index);
}

int32_t CullingMask(MorvaEngine::Camera* cam) { return managed::Ref<MorvaEngine::Camera>(cam)->get_cullingMask(); }
}  // namespace

void LayersUtils::SetLayerRecursively(GameObject* obj, int32_t newLayer) {
    managed::Ref<GameObject> go(obj);
    go->set_layer(newLayer);
    MorvaEngine::Transform* transform = go->get_transform();
    int32_t count = transform->get_childCount();
    for (int32_t i = 0; i < count; ++i) SetLayerRecursively(transform->GetChild(i)->get_gameObject(), newLayer);
}

void LayersUtils::SetLayerRecursively(GameObject* obj, System::String* layerName) {
    int32_t layer = MorvaEngine::LayerMask::NameToLayer(layerName);
    if (layer < 0) {
        UnknownLayer(layerName);
        return;
    }
    SetLayerRecursively(obj, layer);
}

void LayersUtils::LayerCullingShow(Camera* cam, int32_t layerMask) {
    cam->set_cullingMask(CullingMask(cam) | layerMask);
}
void LayersUtils::LayerCullingShow(Camera* cam, System::String* layer) { LayerCullingShow(cam, NamedLayerMask(layer)); }

void LayersUtils::LayerCullingHide(Camera* cam, int32_t layerMask) {
    // Clears just the given bits: mask 0b0111 with layerMask 0b0010 becomes 0b0101.
    cam->set_cullingMask(CullingMask(cam) & ~layerMask);
}
void LayersUtils::LayerCullingHide(Camera* cam, System::String* layer) { LayerCullingHide(cam, NamedLayerMask(layer)); }

void LayersUtils::LayerCullingToggle(Camera* cam, int32_t layerMask) {
    // Flips each given bit on its own, so a mixed set comes out mixed: 0b0010 toggled with 0b0110
    // becomes 0b0100.
    cam->set_cullingMask(CullingMask(cam) ^ layerMask);
}
void LayersUtils::LayerCullingToggle(Camera* cam, System::String* layer) {
    LayerCullingToggle(cam, NamedLayerMask(layer));
}

void LayersUtils::LayerCullingToggle(Camera* cam, int32_t layerMask, bool isOn) {
    // One shared bit is enough to count as shown. With culling mask 0b0010 and layerMask 0b0110,
    // isOn true changes nothing, while isOn false clears both bits and leaves 0.
    bool any = (CullingMask(cam) & layerMask) != 0;
    if (isOn && !any) {
        LayerCullingShow(cam, layerMask);
    } else if (!isOn && any) {
        LayerCullingHide(cam, layerMask);
    }
}
void LayersUtils::LayerCullingToggle(Camera* cam, System::String* layer, bool isOn) {
    LayerCullingToggle(cam, NamedLayerMask(layer), isOn);
}

bool LayersUtils::LayerCullingIncludes(Camera* cam, int32_t layerMask) { return (CullingMask(cam) & layerMask) != 0; }
bool LayersUtils::LayerCullingIncludes(Camera* cam, System::String* layer) {
    return LayerCullingIncludes(cam, NamedLayerMask(layer));
}

// Adds to the present depth instead of setting it, so the order inside the tree is kept: depths 3
// and 5 with addDepth 100 become 103 and 105. A second call adds the amount again.
void DepthUtils::AddDepthRecursively(MorvaEngine::GameObject* obj, int32_t addDepth) {
    managed::Ref<MorvaEngine::GameObject> go(obj);
    if (UIWidget* widget = go->GetComponent<UIWidget>(); managed::IsAlive(widget))
        widget->set_depth(widget->get_depth() + addDepth);
    MorvaEngine::Transform* transform = go->get_transform();
    int32_t count = transform->get_childCount();
    for (int32_t i = 0; i < count; ++i) AddDepthRecursively(transform->GetChild(i)->get_gameObject(), addDepth);
}

MorvaEngine::Vector3 VectorUtils::ConvUIPosTo3DPos(Camera* cameraUI, Camera* camera3d, Vector3 pos, float zPos) {
    Vector3 screen = managed::Ref<Camera>(cameraUI)->WorldToScreenPoint(pos);
    // The depth measured by the UI camera means nothing to the 3-D camera, so it is replaced by
    // the wanted distance before the screen point is projected back.
    screen.z = zPos;
    return managed::Ref<Camera>(camera3d)->ScreenToWorldPoint(screen);
}

MorvaEngine::Vector3 VectorUtils::Conv3DPosToUIPos(Camera* cameraUI, Camera* camera3d, Vector3 pos) {
    Vector3 screen = managed::Ref<Camera>(camera3d)->WorldToScreenPoint(pos);
    // Screen x and y come from the 3-D camera, while the depth is the fixed UI plane, so the
    // distance of the 3-D point does not carry over into the UI position.
    Vector3 ui = managed::Ref<Camera>(cameraUI)->ScreenToWorldPoint(Vector3{screen.x, screen.y, kUIPlaneDepth});
    ui.z = 0.0f;
    return ui;
}

}  // namespace Vantor::Utils

// Overloads share one name, so each is bound with its full signature to tell the versions apart.
MORVA_BIND(Vantor::Utils::LayersUtils) {
    using Cam = MorvaEngine::Camera;
    using Go = MorvaEngine::GameObject;
    MORVA_OVERLOAD(SetLayerRecursively, (void(Go*, int32_t)));
    MORVA_OVERLOAD(SetLayerRecursively, (void(Go*, System::String*)));
    MORVA_OVERLOAD(LayerCullingShow, (void(Cam*, int32_t)));
    MORVA_OVERLOAD(LayerCullingShow, (void(Cam*, System::String*)));
    MORVA_OVERLOAD(LayerCullingHide, (void(Cam*, int32_t)));
    MORVA_OVERLOAD(LayerCullingHide, (void(Cam*, System::String*)));
    MORVA_OVERLOAD(LayerCullingToggle, (void(Cam*, int32_t)));
    MORVA_OVERLOAD(LayerCullingToggle, (void(Cam*, System::String*)));
    MORVA_OVERLOAD(LayerCullingToggle, (void(Cam*, int32_t, bool)));
    MORVA_OVERLOAD(LayerCullingToggle, (void(Cam*, System::String*, bool)));
    MORVA_OVERLOAD(LayerCullingIncludes, (bool(Cam*, int32_t)));
    MORVA_OVERLOAD(LayerCullingIncludes, (bool(Cam*, System::String*)));
}

MORVA_BIND(Vantor::Utils::DepthUtils) { MORVA_METHOD(AddDepthRecursively); }

MORVA_BIND(Vantor::Utils::VectorUtils) {
    MORVA_METHOD(ConvUIPosTo3DPos);
    MORVA_METHOD(Conv3DPosToUIPos);
}
