#pragma once
// What of a long list comes near its clipped view. The parts of a list's cells that only show (a thumbnail, a
// row's slots) can wait until the cell comes within one view's height and width of the view, so that a drag never
// brings in a cell still to be made; the cells are looked at again only once the view has moved or changed.
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class Transform;
}
class UIPanel;
class UIScrollView;

namespace Vantor::Common {

// The panel a list's scroll view moves. The scroll view finds it when it wakes, which a list under a tab not yet
// shown has not done; the panel is on the scroll view's own object. Null without a scroll view.
UIPanel* ListPanel(UIScrollView* scroll);
// Whether the list's view clips, so that its cells' shown parts can wait for it.
bool ListClips(UIScrollView* scroll);

class ListReach {
  public:
    // Starts a look at the cells: false when `view` is gone or has neither moved nor changed its clip since the
    // last look began (nothing new can have come near).
    bool Begin(UIPanel* view);
    // Whether the cell of `halfWidth` by `halfHeight` around `local` in `parent`'s space is near the view the last
    // Begin was given.
    bool Near(UIPanel* view, MorvaEngine::Transform* parent, MorvaEngine::Vector3 local, float halfWidth,
              float halfHeight) const;
    // The next Begin looks whatever the view does (the cells have changed).
    void Forget() { looked = false; }

  private:
    MorvaEngine::Vector3 at{};
    MorvaEngine::Vector4 clip{};
    MorvaEngine::Vector3 reach{};
    bool looked = false;
};

}  // namespace Vantor::Common
