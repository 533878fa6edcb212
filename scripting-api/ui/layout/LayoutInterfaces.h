#pragma once
// The small interfaces of the canvas UI layout: elements report sizes, controllers set them (groups
// their children, self controllers their own rectangle), ignorers keep a child out of its group.

#include <cstdint>

#include "platform/managed/ManagedClass.h"

namespace MorvaEngine::UI {

// A size below 0 means "not set"; flexible sizes are relative weights.
class ILayoutElement {
    MORVA_INTERFACE("MorvaEngine.UI", ILayoutElement)
  public:
    virtual void CalculateLayoutInputHorizontal() = 0;
    virtual void CalculateLayoutInputVertical() = 0;
    virtual float get_minWidth() = 0;
    virtual float get_preferredWidth() = 0;
    virtual float get_flexibleWidth() = 0;
    virtual float get_minHeight() = 0;
    virtual float get_preferredHeight() = 0;
    virtual float get_flexibleHeight() = 0;
    virtual int32_t get_layoutPriority() = 0;

  protected:
    ~ILayoutElement() = default;
};

class ILayoutController {
    MORVA_INTERFACE("MorvaEngine.UI", ILayoutController)
  public:
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;

  protected:
    ~ILayoutController() = default;
};

// A controller of its children.
class ILayoutGroup : public ILayoutController {
    MORVA_INTERFACE("MorvaEngine.UI", ILayoutGroup)

  protected:
    ~ILayoutGroup() = default;
};

// A controller of its own rectangle.
class ILayoutSelfController : public ILayoutController {
    MORVA_INTERFACE("MorvaEngine.UI", ILayoutSelfController)

  protected:
    ~ILayoutSelfController() = default;
};

class ILayoutIgnorer {
    MORVA_INTERFACE("MorvaEngine.UI", ILayoutIgnorer)
  public:
    virtual bool get_ignoreLayout() = 0;

  protected:
    ~ILayoutIgnorer() = default;
};

}  // namespace MorvaEngine::UI
