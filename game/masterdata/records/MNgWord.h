/*
 * Carries one word with its language as plain values, set once by the constructor; matching a text
 * against the words is left to the caller.
 */
#pragma once
// The words that texts players enter must not contain (table m_ng_word).
#include "game/masterdata/store/MasterRecord.h"

namespace Vantor::Model::Orvels {

class MNgWord : public BaseMasterData {
    MORVA_CLASS("Vantor.Model.Orvels", MNgWord, BaseMasterData)

  public:
    static constexpr const char* SELECT_STMT = "SELECT id, lang, word FROM m_ng_word";

    MNgWord(int32_t id, System::String* lang, System::String* word) : id_(id), lang_(lang), word_(word) {}

    int32_t get_Id() const { return id_; }
    // Kept as stored text, so a caller that wants one language has to filter by it, for instance
    // through LoadAll's whereClause.
    System::String* get_Lang() const { return lang_; }
    System::String* get_Word() const { return word_; }

    static MNgWord* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    System::String* ToString() override;

    static auto Fields();

  private:
    int32_t id_;
    System::String* lang_;
    System::String* word_;
};

}  // namespace Vantor::Model::Orvels
