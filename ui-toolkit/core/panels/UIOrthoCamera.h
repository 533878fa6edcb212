#pragma once
// UIOrthoCamera: keeps its orthographic camera's size at half the camera's pixel height (times the
// transform's world scale), so one world unit is one screen pixel.

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace MorvaEngine {
class Camera;
class Transform;
}  // namespace MorvaEngine

class UIOrthoCamera : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", UIOrthoCamera, MorvaEngine::MonoBehaviour)
  public:
    void Start();
    void Update();

  private:
    managed::Ref<MorvaEngine::Camera> mCam;
    managed::Ref<MorvaEngine::Transform> mTrans;
};
