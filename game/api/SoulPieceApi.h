#pragma once
// The soul-piece board's requests: read a character's board, buy node levels with gold or coins, and
// feed special soul pieces. Each call takes a new object.
#include <cstdint>

#include "game/api/BaseApiRequest.h"

namespace Vantor::Model {
class CharacterModel;
class SoulPieceResponse;
class SoulPieceUpdateResponse;
}  // namespace Vantor::Model
namespace System::Collections::Generic {
template <class T>
class List;
}

namespace Vantor::Common::Api {

class JsonReader;

class SoulPieceApi : public BaseApiRequest {
    MORVA_CLASS("Vantor.Common.Api", SoulPieceApi, BaseApiRequest)
  public:
    using IntList = System::Collections::Generic::List<int32_t>;
    using UpdateCallback = Pinwale::Action<Model::SoulPieceUpdateResponse*>;
    // The updated character (or none) and whether it reached its spec's maximum level.
    using SpecialCallback = Pinwale::Action<Model::CharacterModel*, bool>;

    void GetSoulPieceNode(int32_t playerCharacterId, Pinwale::Action<Model::SoulPieceResponse*>* onSuccess,
                          ErrorCallback* onError);
    // unlockConsumeType is "GOLD" or "COIN"; levels are the node levels bought at once.
    void UpdateNode(int32_t playerCharacterId, int32_t nodeId, System::String* unlockConsumeType, IntList* levels,
                    UpdateCallback* onSuccess, ErrorCallback* onError);
    void UpdateNode(int32_t playerCharacterId, int32_t nodeId, System::String* unlockConsumeType, int32_t level,
                    UpdateCallback* onSuccess, ErrorCallback* onError);
    // No error callback: a failure meets only the central handling. The answer's player, characters and
    // teams replace the shared ones; held items take the answer's amounts.
    void UpdateSpecialNode(int32_t playerCharacterId, IntList* itemIds, IntList* quantities,
                           SpecialCallback* onSuccess);

    // The special soul-piece answer: read whole (FormatException before anything changes), then handed to
    // the shared user state; gives the updated character and whether it reached its spec's maximum level.
    static Model::CharacterModel* ApplySpecialNodeAnswer(JsonReader* reader, int32_t playerCharacterId,
                                                         bool& reachedMaxLevel);

  private:
    void SendUpdate(int32_t playerCharacterId, int32_t nodeId, System::String* unlockConsumeType, System::String* level,
                    UpdateCallback* onSuccess, ErrorCallback* onError);
};

}  // namespace Vantor::Common::Api
