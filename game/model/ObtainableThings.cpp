/*
 * Binds the icon interface's members by name: Size as a property with a setter, the other four as
 * getters.
 */
#include "game/model/ObtainableThings.h"

#include "platform/managed/Binding.h"
#include "platform/managed/String.h"

namespace Vantor::Model {

MORVA_BIND(IObtainableThings) {
    MORVA_GETTER(BackgroundSpriteName);
    MORVA_GETTER(ObtainableThingsKind);
    MORVA_GETTER(Rarity);
    MORVA_GETTER(ResourceId);
    MORVA_PROPERTY(Size);
}

}  // namespace Vantor::Model
