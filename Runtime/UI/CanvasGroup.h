#pragma once
// CanvasGroup (class 225): one alpha and three flags for a whole subtree of the canvas UI. The
// native side stores them, tells the renderers below when they may have changed, and computes the
// combined alpha the canvas batcher bakes into vertex colours. Main thread only.

#include <cstdint>

#include "Runtime/Core/Managers/Behaviour.h"

namespace Morva {
class Transform;
}

namespace UI {

class Canvas;

class CanvasGroup : public Morva::Behaviour {
    MORVA_DECLARE_OBJECT_CLASS(CanvasGroup, 225)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Morva::Behaviour Super;
    ~CanvasGroup() override;

    void AwakeAfterLoad(int awakeMode) override;
    void CheckConsistency() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    float GetAlpha() const { return m_Alpha; }
    bool GetInteractable() const { return m_Interactable != 0; }
    bool GetBlocksRaycasts() const { return m_BlocksRaycasts != 0; }
    bool GetIgnoreParentGroups() const { return m_IgnoreParentGroups != 0; }
    // Store the value (alpha clamped to 0 ... 1) and tell the renderers below.
    void SetAlpha(float alpha);
    void SetInteractable(bool value);
    void SetBlocksRaycasts(bool value);
    void SetIgnoreParentGroups(bool value);

    // "OnCanvasGroupChanged" to the game object and all its descendants while active.
    void SendCanvasGroupChanged();

    static void InitializeClass();

  private:
    float m_Alpha;
    uint8_t m_Interactable;
    uint8_t m_BlocksRaycasts;
    uint8_t m_IgnoreParentGroups;
};

// The product of the enabled groups' alphas from transform up to (not including) stop, times start;
// a group that ignores its parents ends the walk and its product is returned without start.
float GetGroupAlpha(Morva::Transform* transform, Morva::Transform* stop, float start);
// The canvas's own alpha: its parent canvas's alpha (1 for a root) through the groups up to the
// parent canvas's transform.
float GetCanvasAlpha(Canvas& canvas);

}  // namespace UI
