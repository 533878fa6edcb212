#pragma once
// Answers of character growth: a limit break (the new base character, the teams, the consumed materials
// and the player), the character book's entries and the apply-link answer (teams and characters).
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace Vantor::Common::Api {
class JsonReader;
}
namespace Vantor::Model::Orvels {
class MCharacter;
}
namespace System::Collections::Generic {
template <class T>
class List;
}

namespace Vantor::Model {

class CharacterModel;
class PlayerModel;
class TeamModel;

class LimitBreakExecuteResponse : public System::Object {
    MORVA_CLASS("Vantor.Model", LimitBreakExecuteResponse, System::Object)
  public:
    using TeamList = System::Collections::Generic::List<TeamModel*>;
    using IdList = System::Collections::Generic::List<int32_t>;

    // FormatException without "base_character" or "player".
    explicit LimitBreakExecuteResponse(Common::Api::JsonReader* reader) { Ctor(reader); }
    void Ctor(Common::Api::JsonReader* reader);

    CharacterModel* BaseCharacter = nullptr;
    TeamList* Teams = nullptr;
    IdList* MaterialCharacterIds = nullptr;
    PlayerModel* Player = nullptr;
};

// One entry of the character book.
class BookModel : public System::Object {
    MORVA_CLASS("Vantor.Model", BookModel, System::Object)
  public:
    using BookList = System::Collections::Generic::List<BookModel*>;
    static constexpr const char* ResponseKeyName = "player_character_book";

    BookModel() = default;
    explicit BookModel(Orvels::MCharacter* master) : character(master) {}

    // The entries in the server's order; an answer without the list gives none. FormatException for an
    // entry that is no object or lacks "m_character_id" or "is_new".
    static BookList* CreateFromJson(Common::Api::JsonReader* reader);

    Orvels::MCharacter* character = nullptr;
    bool isAlreadyHave = false;
    int32_t characterId = 0;
    bool isNew = false;
    bool isLevelMaxInSpec = false;
};

class CharacterLinkResponse : public System::Object {
    MORVA_CLASS("Vantor.Model", CharacterLinkResponse, System::Object)
  public:
    using TeamList = System::Collections::Generic::List<TeamModel*>;
    using CharacterList = System::Collections::Generic::List<CharacterModel*>;

    // "teams" numbered by their place in the answer, then "characters" (none of them a team member).
    static CharacterLinkResponse* CreateFromJson(Common::Api::JsonReader* reader);

    TeamList* Teams = nullptr;
    CharacterList* Characters = nullptr;
};

}  // namespace Vantor::Model
