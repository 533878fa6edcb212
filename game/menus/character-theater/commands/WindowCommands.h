#pragma once
// The theater's talk-window, system-window and tap commands.

#include "game/menus/character-theater/commands/TheaterEffect.h"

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

// The row's text in the talk window, with the speakers highlighted; it needs the character slots.
class TalkWindowEffect : public TheaterEffect {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", TalkWindowEffect, TheaterEffect)

  public:
    explicit TalkWindowEffect(Model::Orvels::MCharacterTheater* theater) : theater(theater) {}
    int32_t GetExecutionOrder() override { return int32_t(ExecutionOrder::TextWindowEffector); }
    managed::Enumerator Execute(Resource* resource) override;

    Model::Orvels::MCharacterTheater* theater;
};

// Fades the talk window before a row that changes a slot's character or has no text; it reads the row's looks.
class PreWindowDisposeEffect : public TheaterEffect {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", PreWindowDisposeEffect, TheaterEffect)

  public:
    explicit PreWindowDisposeEffect(Model::Orvels::MCharacterTheater* theater) : theater(theater) {}
    int32_t GetExecutionOrder() override { return int32_t(ExecutionOrder::PreviousEffectDisposer); }
    managed::Enumerator Execute(Resource* resource) override;

    Model::Orvels::MCharacterTheater* theater;
};

}  // namespace Vantor::Menus::CharacterTheater
