/*
 * Takes hash and address from the server's answer and decides by comparing hashes whether a
 * download is due.
 */
#include "game/masterdata/store/MasterData.h"

#include "game/api/JsonReader.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"

namespace Vantor::Database {

MasterData::MasterData(Common::Api::JsonReader* reader)
    : hash_(reader->GetString(MORVA_LITERAL("hash"), System::String::Empty())),
      url_(reader->GetString(MORVA_LITERAL("url"), System::String::Empty())) {}

bool MasterData::UpdateCheck(System::String* localHash) {
    // The comparison is exact, so hashes differing just in letter case count as an update.
    isUpdate_ = !System::String::Equals(hash_, localHash);
    return isUpdate_;
}

MORVA_BIND(MasterData) {
    MORVA_PROPERTY(Hash);
    MORVA_PROPERTY(Url);
    MORVA_PROPERTY(IsUpdate);
    MORVA_METHOD(UpdateCheck).Params("localHash");
}

}  // namespace Vantor::Database
