/*
 * Registers the getters of the theater looks and transition records with the managed binding,
 * where the two derived flags, IsTackleAppearance and HasVisualId, stand beside the stored values
 * like ordinary properties.
 */
#include "game/model/CharacterTheaterLooksModel.h"

#include "platform/managed/Binding.h"

namespace Vantor::Model {

MORVA_BIND(CharacterTheaterLooksModel) {
    MORVA_GETTER(Position);
    MORVA_GETTER(VisualId);
    MORVA_GETTER(Face);
    MORVA_GETTER(Emotion);
    MORVA_GETTER(PositionNumber);
    MORVA_GETTER(Appearance);
    MORVA_GETTER(Exit);
    MORVA_GETTER(ForceHighlight);
    MORVA_GETTER(ShakeType);
    MORVA_GETTER(ShakeTiming);
    MORVA_GETTER(IsTackleAppearance);
    MORVA_GETTER(HasVisualId);
}

MORVA_BIND(CharacterTheaterTransitionModel) {
    MORVA_GETTER(TheaterId);
    MORVA_GETTER(GoToFinished);
}

}  // namespace Vantor::Model
