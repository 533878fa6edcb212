/*
 * Turns server JSON into the records for limit breaks, the character book and character links.
 * Nested characters, teams and the player go through shared readers, while book entries are
 * checked field by field here. A bad book entry raises an exception, so no partly filled book is
 * returned.
 */
#include "game/model/CharacterGrowthRecords.h"

#include "game/api/JsonReader.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/model/CharacterModel.h"
#include "game/model/PlayerModel.h"
#include "game/model/RequiredJson.h"
#include "game/model/TeamModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"

namespace Vantor::Model {
namespace {
using Common::Api::JsonReader;

// A book entry's required integer (a number or numeric text).
int32_t RequiredBookInt(JsonReader* entry, const char* key) {
    System::String* name = System::String::New(key);
    // Tested first because GetValue would give its default of 0 for a missing field, which would
    // look like a real value.
    if (!entry->HasField(name))
        managed::RaiseException("System", "FormatException", "Key \"%s\": missing in a book entry", key);
    return entry->GetValue<int32_t>(name, 0);
}
}  // namespace

void LimitBreakExecuteResponse::Ctor(JsonReader* reader) {
    // The character and the player are fetched through RequiredJsonReader, while the material ids
    // are read straight from the reader.
    BaseCharacter = CharacterModel::CreateFromJson(RequiredJsonReader(reader, "base_character"), 0, 0);
    Teams = ReadTeams(reader, "teams", true);
    MaterialCharacterIds = reader->GetIntList(MORVA_LITERAL("material_character_ids"));
    Player = PlayerModel::CreateFromJson(RequiredJsonReader(reader, "player"));
}

BookModel::BookList* BookModel::CreateFromJson(JsonReader* reader) {
    // The list is looked up under the class's own ResponseKeyName. An empty list gives an empty
    // book, and entries keep the order of the response.
    auto* entries = reader->GetJsonReaderList(MORVA_LITERAL(ResponseKeyName));
    auto* book = managed::New<BookList>(entries->Count());
    for (int32_t i = 0; i < entries->Count(); ++i) {
        JsonReader* entry = (*entries)[i];
        // Rejected before any field is read, so the error names the entry itself rather than a
        // missing key.
        if (entry->IsNull()) managed::RaiseException("System", "FormatException", "a book entry is no object");
        auto* model = managed::New<BookModel>();
        model->characterId = RequiredBookInt(entry, "m_character_id");
        // The flag arrives as a number: 0 is false and anything else is true.
        model->isNew = RequiredBookInt(entry, "is_new") != 0;
        // Unlike the two fields above, this one is optional, and a missing key reads as 0 and so
        // as false.
        model->isLevelMaxInSpec = entry->GetValue<int64_t>(MORVA_LITERAL("is_max_level_in_spec"), 0) != 0;
        book->Add(model);
    }
    return book;
}

// A static factory that fills a new object, where the limit-break response above reads its JSON in
// Ctor.
CharacterLinkResponse* CharacterLinkResponse::CreateFromJson(JsonReader* reader) {
    auto* response = managed::New<CharacterLinkResponse>();
    response->Teams = ReadTeams(reader, "teams", true);
    response->Characters = ReadCharacters(reader, "characters");
    return response;
}

MORVA_BIND(LimitBreakExecuteResponse) {
    MORVA_CTOR().Params("reader");
    MORVA_FIELD(BaseCharacter);
    MORVA_FIELD(Teams);
    MORVA_FIELD(MaterialCharacterIds);
    MORVA_FIELD(Player);
}

MORVA_BIND(BookModel) {
    // CreateFromJson leaves this field and isAlreadyHave alone; it fills the three bound after
    // them.
    MORVA_FIELD(character);
    MORVA_FIELD(isAlreadyHave);
    MORVA_FIELD(characterId);
    MORVA_FIELD(isNew);
    MORVA_FIELD(isLevelMaxInSpec);
    MORVA_METHOD(CreateFromJson).Params("reader");
}

MORVA_BIND(CharacterLinkResponse) {
    MORVA_FIELD(Teams);
    MORVA_FIELD(Characters);
    MORVA_METHOD(CreateFromJson).Params("reader");
}

}  // namespace Vantor::Model
