/*
 * Declares one command class for each thing a row can do to a character. The slot commands share
 * CharacterLooksEffect, which holds the looks and turns their position into a view; each subclass
 * adds an execution order and an Execute coroutine. The order tells when in the row a command
 * runs, and Execute does the work and reports through the flags of TheaterEffect.
 * FaceChangingEffect stands apart, since it takes the looks of the whole row.
 */
#pragma once
// The theater's character commands: who stands in a slot and where, entrances (tackles included), exits,
// faces, emotion marks and shakes. Each acts on the slot view of its looks' position.

#include "game/menus/character-theater/commands/TheaterEffect.h"

namespace System::Collections::Generic {
template <class T>
class List;
}
namespace Vantor::Model {
class CharacterTheaterLooksModel;
}

namespace Vantor::Menus::CharacterTheater {

class CharacterPositionView;

// The slot commands keep the row's looks of their slot.
class CharacterLooksEffect : public TheaterEffect {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", CharacterLooksEffect, TheaterEffect)

  public:
    // Keeps the pointer and makes no copy, so the looks must stay valid until the command has run.
    explicit CharacterLooksEffect(Model::CharacterTheaterLooksModel* looks) : looks(looks) {}

    Model::CharacterTheaterLooksModel* looks;

  protected:
    // Needs non-null looks, and gives the view that holds the position at the time of the call.
    CharacterPositionView* View() const;
};

// Empties the slot for a new character. CharacterAppearanceEffect depends on it: a slot still on
// show gets a slide at most, never an entrance, unless the row is a tackle.
class CharacterVisualDisposeEffect : public CharacterLooksEffect {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", CharacterVisualDisposeEffect, CharacterLooksEffect)

  public:
    using CharacterLooksEffect::CharacterLooksEffect;
    int32_t GetExecutionOrder() override { return int32_t(ExecutionOrder::PreviousEffectDisposer); }
    managed::Enumerator Execute(Resource* resource) override;
};

// Handles three cases: a tackle that swaps the whole view, an entrance into an empty slot, and a
// slide of a character already on show.
class CharacterAppearanceEffect : public CharacterLooksEffect {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", CharacterAppearanceEffect, CharacterLooksEffect)

  public:
    using CharacterLooksEffect::CharacterLooksEffect;
    int32_t GetExecutionOrder() override { return int32_t(ExecutionOrder::CharacterAppearanceEffector); }
    managed::Enumerator Execute(Resource* resource) override;
};

class EmotionChangingEffect : public CharacterLooksEffect {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", EmotionChangingEffect, CharacterLooksEffect)

  public:
    using CharacterLooksEffect::CharacterLooksEffect;
    int32_t GetExecutionOrder() override { return int32_t(ExecutionOrder::ChangingEmotionEffector); }
    managed::Enumerator Execute(Resource* resource) override;
};

// The one slot command whose order isn't fixed, since the row's shake timing chooses it.
class CharacterShakeEffect : public CharacterLooksEffect {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", CharacterShakeEffect, CharacterLooksEffect)

  public:
    using CharacterLooksEffect::CharacterLooksEffect;
    int32_t GetExecutionOrder() override;
    managed::Enumerator Execute(Resource* resource) override;
};

// Does nothing when the looks' exit is None or the slot shows nobody.
class CharacterExitEffect : public CharacterLooksEffect {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", CharacterExitEffect, CharacterLooksEffect)

  public:
    using CharacterLooksEffect::CharacterLooksEffect;
    int32_t GetExecutionOrder() override { return int32_t(ExecutionOrder::CharacterExitEffector); }
    managed::Enumerator Execute(Resource* resource) override;
};

// Every look of the row whose face is not Unknown changes its slot's face, shown or not.
class FaceChangingEffect : public TheaterEffect {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", FaceChangingEffect, TheaterEffect)

  public:
    using LooksList = System::Collections::Generic::List<Model::CharacterTheaterLooksModel*>;
    explicit FaceChangingEffect(LooksList* looks) : looks(looks) {}
    // Shares its order with the WithTalk shake, so faces change at the stage where the talk text
    // runs.
    int32_t GetExecutionOrder() override { return int32_t(ExecutionOrder::TextWindowEffector); }
    managed::Enumerator Execute(Resource* resource) override;

    LooksList* looks;
};

}  // namespace Vantor::Menus::CharacterTheater
