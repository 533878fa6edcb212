#pragma once
// The character requests: the full character list, the character book, applying a character link and
// executing a limit break. Each call takes a new object.
#include <cstdint>

#include "game/api/BaseApiRequest.h"

namespace Vantor::Model {
class BookModel;
class CharacterListResponse;
class CharacterLinkResponse;
class LimitBreakExecuteResponse;
}  // namespace Vantor::Model
namespace System::Collections::Generic {
template <class T>
class List;
}

namespace Vantor::Common::Api {

class JsonReader;

class CharacterApi : public BaseApiRequest {
    MORVA_CLASS("Vantor.Common.Api", CharacterApi, BaseApiRequest)
  public:
    void GetCharacterList(Pinwale::Action<Model::CharacterListResponse*>* onSuccess, ErrorCallback* onError);
};

class BookApi : public BaseApiRequest {
    MORVA_CLASS("Vantor.Common.Api", BookApi, BaseApiRequest)
  public:
    using BookList = System::Collections::Generic::List<Model::BookModel*>;
    void GetCharacterBookState(Pinwale::Action<BookList*>* onSuccess, ErrorCallback* onError);
};

class CharacterLinkApi : public BaseApiRequest {
    MORVA_CLASS("Vantor.Common.Api", CharacterLinkApi, BaseApiRequest)
  public:
    using IdList = System::Collections::Generic::List<int32_t>;
    // Both callbacks are required: the answer's teams and characters replace the shared ones and reach
    // onSuccess; every error result reaches onError.
    void RequestApplyLink(int32_t characterId, IdList* linkedCharacterIds,
                          Pinwale::Action<Model::CharacterLinkResponse*>* onSuccess, ErrorCallback* onError);
};

class LimitBreakApi : public BaseApiRequest {
    MORVA_CLASS("Vantor.Common.Api", LimitBreakApi, BaseApiRequest)
  public:
    using IdList = System::Collections::Generic::List<int32_t>;
    // The consumed materials leave the shared character list, the base character is replaced in place
    // and the player record is replaced; the answer's teams are not applied.
    void RequestExecute(int32_t baseCharacterId, IdList* materialCharacterIds,
                        Pinwale::Action<Model::LimitBreakExecuteResponse*>* onSuccess, ErrorCallback* onError);
};

// The ids in decimal, in list order, joined by the separator.
System::String* JoinRequestIds(System::Collections::Generic::List<int32_t>* ids, char separator);

}  // namespace Vantor::Common::Api
