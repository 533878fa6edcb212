#pragma once
// Vantor.Common.UIParts and ExtSpringPanel: the colours screens give enabled and disabled widgets, and a
// panel spring that snaps to its target from a larger distance than the toolkit's.

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/math/Shapes.h"
#include "ui-toolkit/core/anim/SpringPosition.h"

namespace Vantor::Common {

class UIParts : public System::Object {
    MORVA_CLASS("Vantor.Common", UIParts, System::Object)
  public:
    static MorvaEngine::Color32 get_EnableColor() { return {255, 255, 255, 255}; }
    static MorvaEngine::Color32 get_DisableColor() { return {128, 128, 128, 255}; }
    static MorvaEngine::Color32 get_DisableCharacterColor() { return {255, 255, 255, 128}; }
};

}  // namespace Vantor::Common

class ExtSpringPanel : public SpringPanel {
    MORVA_CLASS("", ExtSpringPanel, SpringPanel)
  public:
    // Below this squared distance the spring lands on its target.
    static constexpr float kSnapSqrDistance = 10.0f;

    void Start();

  protected:
    void AdvanceTowardsPosition() override;

  private:
    managed::Ref<UIPanel> mPanel;
    managed::Ref<MorvaEngine::Transform> mTrans;
    managed::Ref<UIScrollView> mDrag;
};
