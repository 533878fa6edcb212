/*
 * Registers the character detail menu's managed classes with an image in one call. The classes sit
 * in a compile-time type list whose length is checked against the count published in the header,
 * and Register hands the whole list to the binding layer. A new class therefore needs an entry in
 * the list, placed after its base, and a matching change of that count.
 */
#include "game/menus/character-detail/CharacterDetailMenuClasses.h"

#include "game/menus/character-detail/CharacterDetailIntroduction.h"
#include "game/menus/character-detail/CharacterDetailScene.h"
#include "game/menus/character-detail/CharacterDetailSimple.h"
#include "game/menus/character-detail/CharacterDetailView.h"
#include "game/menus/character-detail/SellConfirmScene.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using CharacterDetailMenuClassesList =
    managed::ClassList<Menus::CharacterDetail::ParamType, Menus::CharacterDetail::SpriteVector,
                       Menus::CharacterDetail::CharacterDetailViewModel, Menus::CharacterDetail::CharacterDetailCommand,
                       Menus::CharacterDetail::CharacterDetailScene, Menus::CharacterDetail::CharacterLinkBalloonView,
                       Menus::CharacterDetail::CharacterDetailBgAnimation, Menus::CharacterDetail::CharacterDetailView,
                       Menus::CharacterDetail::CharacterDetailIntroductionScene,
                       Menus::CharacterDetailSimple::CharacterDetailSimpleViewModel,
                       Menus::CharacterDetailSimple::CharacterDetailSimpleCommand,
                       Menus::CharacterDetailSimple::CharacterDetailSimpleCharaLinkItemView,
                       Menus::CharacterDetailSimple::CharacterDetailSimpleView,
                       Menus::CharacterDetailSimple::CharacterDetailSimpleScene,
                       Menus::CharacterDetail::SellConfirmScene>;
// Stops the build when a class is added to or dropped from the list without changing kClassCount.
// The list above has 15 entries, so the header's count has to be 15 too.
static_assert(CharacterDetailMenuClassesList::kCount == CharacterDetailMenuClasses::kClassCount,
              "CharacterDetailMenuClasses.h counts the folder's list");
}  // namespace

void CharacterDetailMenuClasses::Register(managed::Image* image) { CharacterDetailMenuClassesList::Register(image); }
}  // namespace Vantor
