#pragma once
// UIWrapContent turns a few children of a scroll view into a long or endless list: they stand at a
// fixed pitch along the view's axis, and whenever the panel moves a child that left the strip on one
// side is moved to the other end and initialised again with its new item index (within optional
// limits). Children far outside the view are switched off, unless a touch holds them.

#include <cstdint>

#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace MorvaEngine {
class GameObject;
class Transform;
}  // namespace MorvaEngine
class UIPanel;
class UIScrollView;

// UIWrapContent/OnInitializeItem: (object, index in the strip, item index).
class UIWrapContentOnInitializeItem : public managed::DelegateOf<void(MorvaEngine::GameObject*, int32_t, int32_t)> {
    MORVA_CLASS_NAMED("", UIWrapContentOnInitializeItem, "UIWrapContent/OnInitializeItem", System::MulticastDelegate)
};

class UIWrapContent : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", UIWrapContent, MorvaEngine::MonoBehaviour)
  public:
    using OnInitializeItem = UIWrapContentOnInitializeItem;
    using Transform = MorvaEngine::Transform;

    UIWrapContent();

    virtual void Start();
    void SortBasedOnScrollMovement();
    void SortAlphabetically();
    void WrapContent();
    void OnValidate();

    int32_t itemSize = 100;
    bool cullContent = true;
    int32_t minIndex = 0;
    int32_t maxIndex = 0;
    OnInitializeItem* onInitializeItem = nullptr;

  protected:
    virtual void OnMove(UIPanel* panel);
    virtual void UpdateItem(Transform* item, int32_t index);
    bool CacheScrollView();

    managed::Ref<Transform> mTrans;
    managed::Ref<UIPanel> mPanel;
    managed::Ref<UIScrollView> mScroll;
    bool mHorizontal = false;
    bool mFirstTime = true;
    managed::List<Transform*>* mChildren = nullptr;

  private:
    void ResetChildPositions();
    void Rebuild(bool alphabetic);
};
