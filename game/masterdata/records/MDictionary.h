#pragma once
// The game's texts by dictionary key, in Japanese and English (table m_dictionary), read whole into the
// class-wide cache; lookups never build a query from a key.
#include "game/masterdata/store/MasterRecord.h"

namespace Vantor::Model::Orvels {

class MDictionary : public BaseMasterData {
    MORVA_CLASS("Vantor.Model.Orvels", MDictionary, BaseMasterData)

  public:
    static constexpr const char* SELECT_STMT =
        "SELECT dictkey, memo_category, content_ja, memo_ja, content_en, memo_en, builtin_tsv, memo_used_in_place, "
        "memo_max_characters_ja, memo_max_rows_ja, memo_max_characters_en, memo_max_rows_en FROM m_dictionary";

    MDictionary(System::String* dictkey, System::String* memoCategory, System::String* contentJa,
                System::String* memoJa, System::String* contentEn, System::String* memoEn,
                managed::Nullable<int32_t> builtinTsv, System::String* memoUsedInPlace,
                managed::Nullable<int32_t> memoMaxCharactersJa, managed::Nullable<int32_t> memoMaxRowsJa,
                managed::Nullable<int32_t> memoMaxCharactersEn, managed::Nullable<int32_t> memoMaxRowsEn)
        : dictkey_(dictkey),
          memoCategory_(memoCategory),
          contentJa_(contentJa),
          memoJa_(memoJa),
          contentEn_(contentEn),
          memoEn_(memoEn),
          builtinTsv_(builtinTsv),
          memoUsedInPlace_(memoUsedInPlace),
          memoMaxCharactersJa_(memoMaxCharactersJa),
          memoMaxRowsJa_(memoMaxRowsJa),
          memoMaxCharactersEn_(memoMaxCharactersEn),
          memoMaxRowsEn_(memoMaxRowsEn) {}

    System::String* get_Dictkey() const { return dictkey_; }
    System::String* get_MemoCategory() const { return memoCategory_; }
    System::String* get_ContentJa() const { return contentJa_; }
    System::String* get_MemoJa() const { return memoJa_; }
    System::String* get_ContentEn() const { return contentEn_; }
    System::String* get_MemoEn() const { return memoEn_; }
    managed::Nullable<int32_t> get_BuiltinTsv() const { return builtinTsv_; }
    System::String* get_MemoUsedInPlace() const { return memoUsedInPlace_; }
    managed::Nullable<int32_t> get_MemoMaxCharactersJa() const { return memoMaxCharactersJa_; }
    managed::Nullable<int32_t> get_MemoMaxRowsJa() const { return memoMaxRowsJa_; }
    managed::Nullable<int32_t> get_MemoMaxCharactersEn() const { return memoMaxCharactersEn_; }
    managed::Nullable<int32_t> get_MemoMaxRowsEn() const { return memoMaxRowsEn_; }

    // The key is bound.
    static MDictionary* LoadFromPK(System::String* dictkey);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    // The whole table into the cache (no limit); null, with the cache unchanged, when it cannot be read.
    static RecordCache* CacheAll();
    // Empties the cache, then CacheAll.
    static void Cache();
    // The key's content in the language (I18n::LanguageCode: Ja 0, En 1) from the cache, filled from the
    // whole table when empty; the empty text for a missing key, another language or an unreadable table,
    // no text for a NULL content.
    static System::String* GetTranslatedText(System::String* dictKey, int32_t lang);
    // The same in the current language.
    static System::String* GetTranslatedText(System::String* dictKey);
    System::String* ToString() override;

    static auto Fields();

  private:
    System::String* dictkey_;
    System::String* memoCategory_;
    System::String* contentJa_;
    System::String* memoJa_;
    System::String* contentEn_;
    System::String* memoEn_;
    managed::Nullable<int32_t> builtinTsv_;
    System::String* memoUsedInPlace_;
    managed::Nullable<int32_t> memoMaxCharactersJa_;
    managed::Nullable<int32_t> memoMaxRowsJa_;
    managed::Nullable<int32_t> memoMaxCharactersEn_;
    managed::Nullable<int32_t> memoMaxRowsEn_;
};

}  // namespace Vantor::Model::Orvels
