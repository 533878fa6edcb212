#pragma once
// Vantor.Utils.LayersUtils, DepthUtils and VectorUtils: stateless helpers over the scene graph. A whole tree
// onto one rendering layer, camera culling masks as layer sets, widget depth of a whole tree, and positions
// carried between the UI camera and a 3-D camera through screen space.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class Camera;
class GameObject;
}  // namespace MorvaEngine

namespace Vantor::Utils {

class LayersUtils : public System::Object {
    MORVA_CLASS("Vantor.Utils", LayersUtils, System::Object)
  public:
    using Camera = MorvaEngine::Camera;
    using GameObject = MorvaEngine::GameObject;

    // obj first, then each child in child order, depth first.
    static void SetLayerRecursively(GameObject* obj, int32_t newLayer);
    // A name the layer table does not know logs an error and changes nothing.
    static void SetLayerRecursively(GameObject* obj, System::String* layerName);

    // The named forms work on the mask of that single layer.
    static void LayerCullingShow(Camera* cam, int32_t layerMask);
    static void LayerCullingShow(Camera* cam, System::String* layer);
    static void LayerCullingHide(Camera* cam, int32_t layerMask);
    static void LayerCullingHide(Camera* cam, System::String* layer);
    static void LayerCullingToggle(Camera* cam, int32_t layerMask);
    static void LayerCullingToggle(Camera* cam, System::String* layer);
    // Shows the layers only when none of them is rendered, hides them only when some are: a partly
    // rendered set stays partly rendered when asked to show.
    static void LayerCullingToggle(Camera* cam, int32_t layerMask, bool isOn);
    static void LayerCullingToggle(Camera* cam, System::String* layer, bool isOn);
    static bool LayerCullingIncludes(Camera* cam, int32_t layerMask);
    static bool LayerCullingIncludes(Camera* cam, System::String* layer);
};

class DepthUtils : public System::Object {
    MORVA_CLASS("Vantor.Utils", DepthUtils, System::Object)
  public:
    // Every widget of the tree, root included; objects without a widget are passed through.
    static void AddDepthRecursively(MorvaEngine::GameObject* obj, int32_t addDepth);
};

class VectorUtils : public System::Object {
    MORVA_CLASS("Vantor.Utils", VectorUtils, System::Object)
  public:
    using Camera = MorvaEngine::Camera;
    using Vector3 = MorvaEngine::Vector3;

    // The point the 3-D camera sees zPos in front of it where the UI camera shows pos.
    static Vector3 ConvUIPosTo3DPos(Camera* cameraUI, Camera* camera3d, Vector3 pos, float zPos);
    // The UI position over the 3-D point pos; z is always 0.
    static Vector3 Conv3DPosToUIPos(Camera* cameraUI, Camera* camera3d, Vector3 pos);
};

}  // namespace Vantor::Utils
