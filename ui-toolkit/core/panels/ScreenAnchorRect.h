#pragma once
// The container rectangle that UIAnchor and UIStretch place or size against: a widget's bounds, a
// panel's clip region (or the screen for an unclipped panel), the widget bounds of any other object,
// or a camera's pixel rectangle.

#include "scripting-api/math/Shapes.h"

namespace MorvaEngine {
class Camera;
class GameObject;
class Transform;
}  // namespace MorvaEngine
class UIPanel;
class UIRoot;
class UIWidget;

struct LiroContainerRect {
    bool found = false;
    // The rectangle is the camera's, in screen pixels.
    bool cameraCase = false;
    MorvaEngine::Rect rect{0.0f, 0.0f, 0.0f, 0.0f};
    UIWidget* widget = nullptr;
    UIPanel* panel = nullptr;
};

// Widget and other bounds are taken relative to relativeParent (none: the container's own space).
LiroContainerRect ComputeContainerRect(MorvaEngine::GameObject* container, MorvaEngine::Transform* relativeParent,
                                       MorvaEngine::Camera* uiCamera, UIRoot* root);
