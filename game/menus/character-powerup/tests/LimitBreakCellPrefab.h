#pragma once
// The limit-break tab's candidate cell as its prefab wires it: every overlay and a thumbnail holder, on an object the
// caller made (kept inactive, as a prefab is).

#include "game/common/CharacterThumbnail.h"
#include "game/menus/character-detail/tests/CharacterDetailWorld.h"
#include "game/menus/character-powerup/LimitBreakViews.h"
#include "scripting-api/object/GameObject.h"
#include "ui-toolkit/core/widgets/UILabel.h"

namespace characterdetailtest {

inline Vantor::Menus::LimitBreak::CellView* AddLimitBreakCellView(MorvaEngine::GameObject* cell) {
    auto* view = cell->AddComponent<Vantor::Menus::LimitBreak::CellView>();
    view->overlay = Node(cell, "Overlay");
    view->bonusOverlay = Node(cell, "Bonus");
    view->basedOverlay = Node(cell, "Based");
    view->basedOverlayLabel = Part<UILabel>(cell, "BasedLabel");
    view->selectedOverlay = Node(cell, "Selected");
    view->selectedOverlayNumberLabel = Part<UILabel>(cell, "Number");
    view->thumbnailHolder = Part<Vantor::Common::CharacterThumbnailHolder>(cell, "Holder");
    return view;
}

}  // namespace characterdetailtest
