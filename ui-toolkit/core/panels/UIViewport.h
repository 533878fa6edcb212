#pragma once
// UIViewport: every frame, sets its camera's viewport rectangle to the screen area between two marker
// transforms seen through another camera, and its orthographic size in proportion to that height.

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace MorvaEngine {
class Camera;
class Transform;
}  // namespace MorvaEngine

class UIViewport : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", UIViewport, MorvaEngine::MonoBehaviour)
  public:
    void Start();
    void LateUpdate();

    // The main camera when not set.
    managed::Ref<MorvaEngine::Camera> sourceCamera;
    managed::Ref<MorvaEngine::Transform> topLeft;
    managed::Ref<MorvaEngine::Transform> bottomRight;
    // The orthographic size for a viewport of the full screen height.
    float fullSize = 1.0f;

  private:
    managed::Ref<MorvaEngine::Camera> mCam;
};
