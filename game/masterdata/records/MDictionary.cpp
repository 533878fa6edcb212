/*
 * Serves the game's texts by key out of a cache that holds the whole table. A lookup takes the
 * class-wide cache, fills it through CacheAll when it is empty, finds the record and picks the
 * content of one language. CacheAll builds a new cache aside and installs it only once every row
 * is in; Cache forces a fresh read.
 */
#include "game/masterdata/records/MDictionary.h"

#include "game/common/I18n.h"
#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"

namespace Vantor::Model::Orvels {
namespace {
using DictionaryTable = family::Table<MDictionary>;
}  // namespace

// The entries run in the same order as the constructor's parameters and the columns of
// SELECT_STMT; a new column belongs at the same place in all three.
auto MDictionary::Fields() {
    return std::make_tuple(
        family::Field{"Dictkey", &MDictionary::dictkey_}, family::Field{"MemoCategory", &MDictionary::memoCategory_},
        family::Field{"ContentJa", &MDictionary::contentJa_}, family::Field{"MemoJa", &MDictionary::memoJa_},
        family::Field{"ContentEn", &MDictionary::contentEn_}, family::Field{"MemoEn", &MDictionary::memoEn_},
        family::Field{"BuiltinTsv", &MDictionary::builtinTsv_},
        family::Field{"MemoUsedInPlace", &MDictionary::memoUsedInPlace_},
        family::Field{"MemoMaxCharactersJa", &MDictionary::memoMaxCharactersJa_},
        family::Field{"MemoMaxRowsJa", &MDictionary::memoMaxRowsJa_},
        family::Field{"MemoMaxCharactersEn", &MDictionary::memoMaxCharactersEn_},
        family::Field{"MemoMaxRowsEn", &MDictionary::memoMaxRowsEn_});
}

MDictionary* MDictionary::LoadFromPK(System::String* dictkey) {
    return DictionaryTable::LoadFromPKBound("dictkey", dictkey);
}

MasterRecordSequence* MDictionary::LoadAll(System::String* whereClause) {
    return DictionaryTable::LoadAll(whereClause);
}

RecordCache* MDictionary::CacheAll() {
    auto* data = managed::New<RecordCache>();
    // Any failure to read the table (no database yet, a damaged one, a repeated key) leaves the cache
    // as it was; the next lookup tries again.
    System::Exception* failure = managed::CatchManaged([data] {
        managed::ForEach<MDictionary*>(DictionaryTable::LoadAll(std::string_view())->GetEnumerator(),
                                       [data](MDictionary* record) { data->Add(record->dictkey_, record); });
    });
    if (failure != nullptr) return nullptr;
    return SetCache<MDictionary>(data, 0);
}

// Because the clearing comes first, a failed read here leaves an empty cache, not the earlier
// texts, and the next lookup reads the table again.
void MDictionary::Cache() {
    GetCache<MDictionary>()->Clear();
    CacheAll();
}

System::String* MDictionary::GetTranslatedText(System::String* dictKey, int32_t lang) {
    RecordCache* cache = GetCache<MDictionary>();
    if (cache->get_Count() == 0) cache = CacheAll();
    // Null can only come from a failed CacheAll. The key is tested after the fill, so even an
    // empty key can trigger the table read.
    if (cache == nullptr || System::String::IsNullOrEmpty(dictKey)) return System::String::Empty();
    MDictionary* entry = cache->Find<MDictionary>(dictKey);
    if (entry == nullptr) return System::String::Empty();
    switch (lang) {
        case int32_t(I18n::LanguageCode::Ja):
            // A content goes out as stored, with no fallback to the other language.
            return entry->contentJa_;
        case int32_t(I18n::LanguageCode::En):
            return entry->contentEn_;
        default:
            return System::String::Empty();
    }
}

System::String* MDictionary::GetTranslatedText(System::String* dictKey) {
    // The language is asked for on each call and a record holds both contents, so a language
    // switch needs no new cache.
    return GetTranslatedText(dictKey, I18n::get_CurrentLanguage());
}

System::String* MDictionary::ToString() { return DictionaryTable::ToString(this); }

MORVA_BIND(MDictionary) {
    MORVA_GETTER(Dictkey);
    MORVA_GETTER(MemoCategory);
    MORVA_GETTER(ContentJa);
    MORVA_GETTER(MemoJa);
    MORVA_GETTER(ContentEn);
    MORVA_GETTER(MemoEn);
    MORVA_GETTER(MemoUsedInPlace);
    MORVA_METHOD(LoadFromPK).Params("dictkey");
    MORVA_METHOD(LoadAll).Params("whereClause");
    MORVA_METHOD(CacheAll);
    MORVA_METHOD(Cache);
    // Two methods share this name, so each binding spells out its signature to pick one.
    MORVA_OVERLOAD(GetTranslatedText, (System::String * (System::String*, int32_t))).Params("dictKey, lang");
    MORVA_OVERLOAD(GetTranslatedText, (System::String * (System::String*))).Params("dictKey");
}

}  // namespace Vantor::Model::Orvels
