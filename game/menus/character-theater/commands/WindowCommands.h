#pragma once
// The theater's talk-window, system-window and tap commands.

#include "game/menus/character-theater/commands/TheaterEffect.h"

namespace System::Collections::Generic {
template <class T>
class List;
}
namespace Vantor::Model {
class CharacterTheaterLooksModel;
}
namespace Vantor::Model::Orvels {
class MCharacterTheater;
}

namespace Vantor::Menus::CharacterTheater {

class SystemWindowEffect : public TheaterEffect {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", SystemWindowEffect, TheaterEffect)

  public:
    SystemWindowEffect(System::String* text, TextSize textSize) : text(text), textSize(textSize) {}
    int32_t GetExecutionOrder() override { return int32_t(ExecutionOrder::TextWindowEffector); }
    managed::Enumerator Execute(Resource* resource) override;

    System::String* text;
    TextSize textSize;
};

// Rows without text wait here for a tap on the end-page ring; screens add it under other orders.
class WaitForTapEffect : public TheaterEffect {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", WaitForTapEffect, TheaterEffect)

  public:
    explicit WaitForTapEffect(ExecutionOrder order) : order(order) {}
    int32_t GetExecutionOrder() override { return int32_t(order); }
    managed::Enumerator Execute(Resource* resource) override;

    ExecutionOrder order;

  private:
    bool tapped_ = false;
};

class SystemWindowDisposeEffect : public TheaterEffect {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", SystemWindowDisposeEffect, TheaterEffect)

  public:
    SystemWindowDisposeEffect() = default;
    int32_t GetExecutionOrder() override { return int32_t(ExecutionOrder::PreviousEffectDisposer); }
    managed::Enumerator Execute(Resource* resource) override;
};

// The row's text in the talk window, typed out at the row's speed, with the speakers highlighted (bouncing or
// shouting) and the others dimmed.
class TalkWindowEffect : public TheaterEffect {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", TalkWindowEffect, TheaterEffect)

  public:
    explicit TalkWindowEffect(Model::Orvels::MCharacterTheater* theater);
    int32_t GetExecutionOrder() override { return int32_t(ExecutionOrder::TextWindowEffector); }
    managed::Enumerator Execute(Resource* resource) override;
    // Seconds per character; 0 for a code outside the table.
    static float SpeedOf(TextSpeed speed);

    Model::Orvels::MCharacterTheater* theater;
    float speed;

  private:
    // Zooms the highlighted characters and the background while the shout's camera shake runs.
    void Shout();
    int32_t bouncing = 0;
    int32_t highlightAnimating = 0;
    int32_t totalHighlighted = 0;
};

// Fades the talk window before a row that brings in or changes a slot's character, or has no text.
class PreWindowDisposeEffect : public TheaterEffect {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", PreWindowDisposeEffect, TheaterEffect)

  public:
    explicit PreWindowDisposeEffect(Model::Orvels::MCharacterTheater* theater) : theater(theater) {}
    int32_t GetExecutionOrder() override { return int32_t(ExecutionOrder::PreviousEffectDisposer); }
    managed::Enumerator Execute(Resource* resource) override;

    Model::Orvels::MCharacterTheater* theater;
};

// Fades the talk window before characters leave in the same row.
class PostWindowDisposeEffect : public TheaterEffect {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", PostWindowDisposeEffect, TheaterEffect)

  public:
    using LooksList = System::Collections::Generic::List<Model::CharacterTheaterLooksModel*>;
    explicit PostWindowDisposeEffect(LooksList* looks) : looks(looks) {}
    int32_t GetExecutionOrder() override { return int32_t(ExecutionOrder::PostWindowDisposeEffector); }
    managed::Enumerator Execute(Resource* resource) override;

    LooksList* looks;
};

}  // namespace Vantor::Menus::CharacterTheater
