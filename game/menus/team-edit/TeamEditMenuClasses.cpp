/*
 * Hands the managed classes of the team-edit screens to a runtime image in one call, from a single
 * compile-time list whose length is checked against the count published in the header.
 */
#include "game/menus/team-edit/TeamEditMenuClasses.h"

#include "game/menus/team-edit/TeamEditCommand.h"
#include "game/menus/team-edit/TeamEditScene.h"
#include "game/menus/team-edit/TeamEditView.h"
#include "game/menus/team-edit/TeamEffectViews.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using TeamEditMenuClassesList =
    managed::ClassList<Menus::TeamEdit::ErrorType, Menus::TeamEdit::TeamEditViewModel, Menus::TeamEdit::TeamEditCommand,
                       Menus::TeamEdit::TeamEditScene, Menus::TeamEdit::TeamEditView::NextScene,
                       Menus::TeamEdit::TeamEditView, Menus::TeamEdit::TeamEffectView::Item,
                       Menus::TeamEdit::TeamEffectView, Menus::TeamEdit::TeamEffectContainerView,
                       Menus::TeamEdit::CharacterStatusView, Menus::TeamEdit::TeamEditNotDragView>;
// Adding or dropping a class without changing kClassCount stops the build here; the list holds
// eleven entries, the nested NextScene and Item included.
static_assert(TeamEditMenuClassesList::kCount == TeamEditMenuClasses::kClassCount,
              "TeamEditMenuClasses.h counts the folder's list");
}  // namespace

void TeamEditMenuClasses::Register(managed::Image* image) { TeamEditMenuClassesList::Register(image); }
}  // namespace Vantor
