/*
 * Builds the list of tab keys on the first request and returns that same shared list afterwards,
 * so a caller's change to it would last.
 */
#include "game/menus/present-box/PresentBoxTabs.h"

#include "platform/managed/Binding.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"

namespace Vantor::Menus::PresentBox {

managed::StaticRoot<PresentBoxTabController::KeyList> PresentBoxTabController::TabKeys{managed::StaticImage::Game};

PresentBoxTabController::KeyList* PresentBoxTabController::get_TabKeys() {
    if (TabKeys.Get() == nullptr) {
        auto* keys = managed::New<KeyList>();
        keys->Add(MORVA_LITERAL("other"));
        keys->Add(MORVA_LITERAL("ap"));
        keys->Add(MORVA_LITERAL("friend_point"));
        // Stored only once filled: if an Add throws, the root stays null and the next call builds
        // the list afresh.
        TabKeys = keys;
    }
    return TabKeys.Get();
}

MORVA_BIND(PresentBoxTabController) { MORVA_GETTER(TabKeys); }

}  // namespace Vantor::Menus::PresentBox
