/*
 * Holds two read-only records, the looks of a character slot and the request to play a theater.
 * Each is filled once by its constructor and has getters but no setters, so one holder cannot
 * change what another reads. Two of the looks getters derive a flag from a stored value. The
 * resource manager walks the looks of its rows and takes the visual ids from them to know which
 * visuals to load.
 */
#pragma once
// How one character slot of a theater row looks (built by the row from its slot's columns), and the
// scene parameter that asks for a theater to be played.
#include <cstdint>

#include "game/common/Scenes.h"
#include "game/menus/character-theater/TheaterTypes.h"
#include "game/model/CharacterFaceModel.h"
#include "game/model/CharacterTheaterTypes.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace Vantor::Model {

class CharacterTheaterLooksModel : public System::Object {
    MORVA_CLASS("Vantor.Model", CharacterTheaterLooksModel, System::Object)
  public:
    using EmotionIcon = Menus::CharacterTheater::EmotionIcon;
    using CharacterShakeType = Menus::CharacterTheater::CharacterShakeType;
    using CharacterShakeTiming = Menus::CharacterTheater::CharacterShakeTiming;

    // The arguments are stored unchecked. visualId and positionNumber are both int32_t, so
    // swapping them compiles without an error.
    CharacterTheaterLooksModel(TheaterPosition position, int32_t visualId, CharacterFaceType face, EmotionIcon emotion,
                               int32_t positionNumber, CharacterTheaterAppearanceType appearance,
                               CharacterTheaterExitType exit, bool forceHighlight, CharacterShakeType shakeType,
                               CharacterShakeTiming shakeTiming)
        : Position(position),
          VisualId(visualId),
          Face(face),
          Emotion(emotion),
          PositionNumber(positionNumber),
          Appearance(appearance),
          Exit(exit),
          ForceHighlight(forceHighlight),
          ShakeType(shakeType),
          ShakeTiming(shakeTiming) {}

    TheaterPosition get_Position() const { return Position; }
    int32_t get_VisualId() const { return VisualId; }
    CharacterFaceType get_Face() const { return Face; }
    EmotionIcon get_Emotion() const { return Emotion; }
    int32_t get_PositionNumber() const { return PositionNumber; }
    CharacterTheaterAppearanceType get_Appearance() const { return Appearance; }
    CharacterTheaterExitType get_Exit() const { return Exit; }
    bool get_ForceHighlight() const { return ForceHighlight; }
    CharacterShakeType get_ShakeType() const { return ShakeType; }
    CharacterShakeTiming get_ShakeTiming() const { return ShakeTiming; }
    // True for a tackle from either side; a caller that needs the side has to read Appearance
    // itself.
    bool get_IsTackleAppearance() const {
        return Appearance == CharacterTheaterAppearanceType::TackleFromLeft ||
               Appearance == CharacterTheaterAppearanceType::TackleFromRight;
    }
    // Id 0 means that the slot has no visual; any other value counts, also a negative one.
    // CacheResources in the resource manager skips id 0 by the same rule, so a change here must be
    // made there too.
    bool get_HasVisualId() const { return VisualId != 0; }

  private:
    TheaterPosition Position;
    int32_t VisualId;
    CharacterFaceType Face;
    EmotionIcon Emotion;
    int32_t PositionNumber;
    CharacterTheaterAppearanceType Appearance;
    CharacterTheaterExitType Exit;
    bool ForceHighlight;
    CharacterShakeType ShakeType;
    CharacterShakeTiming ShakeTiming;
};

class CharacterTheaterTransitionModel : public System::Object {
    MORVA_CLASS("Vantor.Model", CharacterTheaterTransitionModel, System::Object)
  public:
    static constexpr const char* SceneParameterKey = "character-theater-transition";

    CharacterTheaterTransitionModel(int32_t theaterId, Common::Scenes goToFinished)
        : TheaterId(theaterId), GoToFinished(goToFinished) {}

    int32_t get_TheaterId() const { return TheaterId; }
    Common::Scenes get_GoToFinished() const { return GoToFinished; }

  private:
    int32_t TheaterId;
    Common::Scenes GoToFinished;
};

}  // namespace Vantor::Model
