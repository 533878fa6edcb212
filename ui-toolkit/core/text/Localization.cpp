/*
 * Looks up UI texts by key in two tables: mDictionary, where a key has one text per CSV column,
 * and mOldDictionary, which holds one language as plain key and text pairs. A language change goes
 * through LoadAndSelect, which loads texts if the CSV table is empty and then lets SelectLanguage
 * pick the column. Get and Exists start that path themselves while localizationHasBeenSet is
 * false. The state is static and shared, with no locking. SelectLanguage and Set both store the
 * preference and update the tables before they broadcast, so a receiver already reads the new
 * texts.
 */
#include "ui-toolkit/core/text/Localization.h"

#include <string>
#include <vector>

#include "framework/core/logging/DebugFacade.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/CompositeFormat.h"
#include "platform/managed/corlib/StringOps.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/assets/Assets.h"
#include "ui-toolkit/core/panels/UIRoot.h"
#include "ui-toolkit/core/text/ByteReader.h"

managed::StaticRoot<LocalizationLoadFunction> Localization::loadFunction{managed::StaticImage::Game};
// While false, LoadDictionary asks for the "Localization" asset. It raises the flag before
// parsing, so a missing CSV isn't requested again until something lowers the flag, as Set does.
bool Localization::localizationHasBeenSet = false;
managed::StaticRoot<managed::Array<System::String*>> Localization::mLanguages{managed::StaticImage::Game};
managed::StaticRoot<Localization::TextTable> Localization::mOldDictionary{managed::StaticImage::Game};
managed::StaticRoot<Localization::CsvTable> Localization::mDictionary{managed::StaticImage::Game};
// Position in each text array of mDictionary; at -1 no column is chosen and Get reads
// mOldDictionary alone.
int32_t Localization::mLanguageIndex = -1;
managed::StaticRoot<System::String> Localization::mLanguage{managed::StaticImage::Game};

namespace {
using LocString = System::String;

bool LocEmpty(const LocString* s) { return s == nullptr || s->Length() == 0; }

bool LocEquals(const LocString* a, const LocString* b) {
    if (a == b) return true;
    if (a == nullptr || b == nullptr) return false;
    return a->View() == b->View();
}

LocString* LanguagePreference() { return MORVA_LITERAL("Language"); }

LocString* StoredLanguage() {
    return MorvaEngine::PlayerPrefs::GetString(LanguagePreference(), MORVA_LITERAL("English"));
}

void BroadcastLocalize() { UIRoot::Broadcast(MORVA_LITERAL("OnLocalize")); }
}  // namespace

// --- Tables ---

Localization::TextTable* Localization::OldDictionary() {
    if (mOldDictionary.Get() == nullptr) mOldDictionary = managed::New<TextTable>();
    return mOldDictionary.Get();
}

// A table set to null reads as an empty one.
Localization::CsvTable* Localization::Dictionary() {
    if (mDictionary.Get() == nullptr) mDictionary = managed::New<CsvTable>();
    return mDictionary.Get();
}

Localization::CsvTable* Localization::get_dictionary() {
    if (!localizationHasBeenSet) set_language(StoredLanguage());
    return Dictionary();
}

// A table handed in counts as loaded, so lookups won't start a load over it. Null lowers the flag,
// and the next lookup calls set_language with the stored language.
void Localization::set_dictionary(CsvTable* value) {
    localizationHasBeenSet = value != nullptr;
    mDictionary = value;
}

// Calls LoadDictionary directly, so a CSV load here fills the language list without choosing a
// column or broadcasting. The result is null if nothing could be loaded.
managed::Array<System::String*>* Localization::get_knownLanguages() {
    if (!localizationHasBeenSet) LoadDictionary(StoredLanguage());
    return mLanguages.Get();
}

System::String* Localization::get_language() {
    if (LocEmpty(mLanguage.Get())) {
        managed::Array<String*>* known = get_knownLanguages();
        // The first CSV column is the default here: with languages French, English and no stored
        // preference this gives French.
        String* fallback = known != nullptr && known->Length() > 0 ? known->Get()[0] : MORVA_LITERAL("English");
        mLanguage = MorvaEngine::PlayerPrefs::GetString(LanguagePreference(), fallback);
        LoadAndSelect(mLanguage.Get());
    }
    return mLanguage.Get();
}

void Localization::set_language(String* value) {
    // Also ends the call that Get makes after Set: the flag is down, but mLanguage and the
    // preference hold the same name, so nothing loads twice.
    if (LocEquals(mLanguage.Get(), value)) return;
    mLanguage = value;
    LoadAndSelect(value);
}

// --- Loading ---

Localization::Bytes* Localization::LoadAsset(String* name) {
    // An installed hook answers for each asset name, "Localization" included, and its null is
    // final: Resources isn't tried afterwards.
    if (LoadFunction* fn = loadFunction.Get()) return fn->Invoke(name);
    auto* asset = managed::As<MorvaEngine::TextAsset*>(
        MorvaEngine::Resources::Load(name, managed::TypeOf<MorvaEngine::TextAsset>()));
    return managed::IsAlive(asset) ? asset->get_bytes() : nullptr;
}

bool Localization::LoadDictionary(String* value) {
    Bytes* bytes = nullptr;
    if (!localizationHasBeenSet) {
        bytes = LoadAsset(MORVA_LITERAL("Localization"));
        localizationHasBeenSet = true;
    }
    // With the flag already up, bytes is still null, so this fails at once and the asset named by
    // value is tried. That route ends in Set, so a true result doesn't mean mDictionary has rows.
    if (LoadCSV(bytes, false)) return true;
    if (LocEmpty(value)) return false;
    bytes = LoadAsset(value);
    if (bytes == nullptr) return false;
    Set(value, bytes);
    return true;
}

bool Localization::LoadAndSelect(String* value) {
    if (!LocEmpty(value)) {
        if (Dictionary()->Count() == 0 && !LoadDictionary(value)) return false;
        if (SelectLanguage(value)) return true;
    }
    // After a load through Set, SelectLanguage fails on the empty mDictionary; the plain texts
    // still make the call a success.
    if (OldDictionary()->Count() > 0) return true;
    OldDictionary()->Clear();
    Dictionary()->Clear();
    if (LocEmpty(value)) MorvaEngine::PlayerPrefs::DeleteKey(LanguagePreference());
    return false;
}

bool Localization::SelectLanguage(String* language) {
    // Reset first, so a failed search doesn't leave the former language's column selected.
    mLanguageIndex = -1;
    CsvTable* dict = Dictionary();
    if (dict->Count() == 0) return false;
    managed::Array<String*>* keys = nullptr;
    // LoadCSV stores the header as the row "KEY", so a language's position there is also its
    // position in the text rows. The header KEY,English,French is kept as [English, French], so
    // French gives index 1; the row play,Play,Jouer is kept as [Play, Jouer] and yields Jouer.
    if (!dict->TryGetValue(MORVA_LITERAL("KEY"), &keys) || keys == nullptr) return false;
    for (int32_t i = 0; i < keys->Length(); ++i) {
        if (!LocEquals(keys->Get()[i], language)) continue;
        // Plain texts from an earlier Set must go, or Get would fall back to them for keys the CSV
        // lacks and mix languages.
        OldDictionary()->Clear();
        mLanguageIndex = i;
        mLanguage = language;
        MorvaEngine::PlayerPrefs::SetString(LanguagePreference(), language);
        BroadcastLocalize();
        return true;
    }
    return false;
}

void Localization::Load(MorvaEngine::TextAsset* asset) {
    if (!managed::IsAlive(asset)) managed::ThrowNullReference();
    Set(asset->get_name(), managed::New<ByteReader>(asset)->ReadDictionary());
}

void Localization::Set(String* languageName, Bytes* bytes) {
    Set(languageName, managed::New<ByteReader>(bytes)->ReadDictionary());
}

void Localization::Set(String* languageName, TextTable* dictionary) {
    mLanguage = languageName;
    MorvaEngine::PlayerPrefs::SetString(LanguagePreference(), languageName);
    mOldDictionary = dictionary;
    localizationHasBeenSet = false;
    // Without a column Get skips mDictionary, so leftover CSV rows can't hide the texts just
    // installed.
    mLanguageIndex = -1;
    auto* languages = managed::Array<String*>::New(1);
    languages->Get()[0] = languageName;
    mLanguages = languages;
    BroadcastLocalize();
}

bool Localization::LoadCSV(MorvaEngine::TextAsset* asset, bool merge) {
    if (!managed::IsAlive(asset)) managed::ThrowNullReference();
    return LoadCSV(asset->get_bytes(), merge);
}

bool Localization::LoadCSV(Bytes* bytes, bool merge) {
    if (bytes == nullptr) return false;
    auto* reader = managed::New<ByteReader>(bytes);
    BetterList<String*>* header = reader->ReadCSV();
    if (header == nullptr || header->size < 2) return false;
    bool warn = true;
    managed::Array<String*>* known = mLanguages.Get();
    // Merging needs the same number of languages, with the key cell counted on top: two known
    // languages need a header of three cells. Names aren't compared, so the column order must
    // match too. Otherwise the old rows are dropped, as their arrays wouldn't line up with the new
    // header.
    if (merge && known != nullptr && header->size == known->Length() + 1) {
        warn = false;
    } else {
        Dictionary()->Clear();
    }
    // Whatever the file calls its first cell, SelectLanguage looks for "KEY". The loop below
    // starts with the header itself, which puts it into the table.
    header->buffer->Get()[0] = MORVA_LITERAL("KEY");
    auto* languages = managed::Array<String*>::New(header->size - 1);
    for (int32_t i = 1; i < header->size; ++i) languages->Get()[i - 1] = header->buffer->Get()[i];
    mLanguages = languages;
    for (BetterList<String*>* record = header; record != nullptr; record = reader->ReadCSV()) AddCSV(record, warn);
    return true;
}

// Records without a key or a text are skipped, and for a repeated key the last record wins. A
// record shorter than the header gives a shorter array, so readers must check its length.
void Localization::AddCSV(BetterList<String*>* record, bool warnOnDuplicate) {
    if (record->size < 2) return;
    String* key = record->buffer->Get()[0];
    if (LocEmpty(key)) return;
    auto* texts = managed::Array<String*>::New(record->size - 1);
    for (int32_t i = 1; i < record->size; ++i) texts->Get()[i - 1] = record->buffer->Get()[i];
    CsvTable* dict = Dictionary();
    if (dict->ContainsKey(key)) {
        dict->set_Item(key, texts);
        if (warnOnDuplicate) {
            Debug::LogWarning(managed::StringOps::Concat(
                {MORVA_LITERAL("Localization key '"), key, MORVA_LITERAL("' is already present")}));
        }
        return;
    }
    dict->Add(key, texts);
}

// --- Lookups ---

System::String* Localization::Get(String* key) {
    if (!localizationHasBeenSet) set_language(StoredLanguage());
    // No key, no text (a null key is no dictionary key).
    if (key == nullptr) return nullptr;
    // The " Mobile" variant of a key wins over the plain key, and for each of them the CSV is
    // asked before mOldDictionary.
    String* mobKey = managed::StringOps::Concat({key, MORVA_LITERAL(" Mobile")});
    CsvTable* dict = Dictionary();
    TextTable* old = OldDictionary();
    managed::Array<String*>* vals = nullptr;
    String* text = nullptr;
    if (mLanguageIndex != -1 && dict->TryGetValue(mobKey, &vals) && vals != nullptr) {
        // A mobile row too short for the chosen column falls through to the plain key.
        if (mLanguageIndex < vals->Length()) return vals->Get()[mLanguageIndex];
    } else if (old->TryGetValue(mobKey, &text)) {
        return text;
    }
    // A short row ends the search here: the key itself comes back and mOldDictionary isn't asked.
    if (mLanguageIndex != -1 && dict->TryGetValue(key, &vals) && vals != nullptr)
        return mLanguageIndex < vals->Length() ? vals->Get()[mLanguageIndex] : key;
    if (old->TryGetValue(key, &text)) return text;
    return key;
}

System::String* Localization::Format(String* key, managed::Array<System::Object*>* parameters) {
    String* text = Get(key);
    if (text == nullptr)
        managed::ThrowNew<System::ArgumentNullException>("Value cannot be null.\nParameter name: format");
    std::vector<managed::corlib::FormatArg> args;
    if (parameters != nullptr) {
        args.reserve(static_cast<size_t>(parameters->Length()));
        for (int32_t i = 0; i < parameters->Length(); ++i) args.emplace_back(parameters->Get()[i]);
    }
    return String::NewUtf16(managed::corlib::FormatComposite(text->View(), args));
}

bool Localization::Exists(String* key) {
    if (!localizationHasBeenSet) set_language(StoredLanguage());
    if (key == nullptr) return false;
    String* mobKey = managed::StringOps::Concat({key, MORVA_LITERAL(" Mobile")});
    CsvTable* dict = Dictionary();
    TextTable* old = OldDictionary();
    // Tests for rows, not for a text in the chosen column: a key whose row is too short exists,
    // though Get returns the key for it.
    return dict->ContainsKey(mobKey) || old->ContainsKey(mobKey) || dict->ContainsKey(key) || old->ContainsKey(key);
}

void Localization::ResetForTests() {
    loadFunction = nullptr;
    localizationHasBeenSet = false;
    mLanguages = nullptr;
    mOldDictionary = nullptr;
    mDictionary = nullptr;
    mLanguageIndex = -1;
    mLanguage = nullptr;
}

MORVA_BIND(LocalizationLoadFunction) {}

MORVA_BIND(Localization) {
    using namespace managed;
    constexpr uint32_t kPrivate = FieldAttr::Private;
    // Abstract together with sealed is how managed metadata expresses a static class.
    b.ClassFlags(TypeAttr::Public | TypeAttr::Abstract | TypeAttr::Sealed);
    MORVA_STATIC_FIELD(loadFunction);
    MORVA_STATIC_FIELD(localizationHasBeenSet);
    MORVA_STATIC_FIELD(mLanguages, kPrivate);
    MORVA_STATIC_FIELD(mOldDictionary, kPrivate);
    MORVA_STATIC_FIELD(mDictionary, kPrivate);
    MORVA_STATIC_FIELD(mLanguageIndex, kPrivate);
    MORVA_STATIC_FIELD(mLanguage, kPrivate);
    MORVA_PROPERTY(dictionary);
    MORVA_GETTER(knownLanguages);
    MORVA_PROPERTY(language);
    MORVA_METHOD(Load).Params("asset");
    MORVA_OVERLOAD(Set, (void(String*, Bytes*))).Params("languageName, bytes");
    MORVA_OVERLOAD(Set, (void(String*, TextTable*))).Params("languageName, dictionary");
    MORVA_OVERLOAD(LoadCSV, (bool(MorvaEngine::TextAsset*, bool)), Defaults(false)).Params("asset, merge");
    MORVA_OVERLOAD(LoadCSV, (bool(Bytes*, bool)), Defaults(false)).Params("bytes, merge");
    MORVA_METHOD(Get).Params("key");
    MORVA_METHOD(Format).Params("key, parameters");
    MORVA_METHOD(Localize).Params("key");
    MORVA_METHOD(Exists).Params("key");
    MORVA_GETTER(isActive);
    MORVA_METHOD(LoadDictionary).Params("value");
    MORVA_METHOD(LoadAndSelect).Params("value");
    MORVA_METHOD(SelectLanguage).Params("language");
    MORVA_METHOD(AddCSV).Params("newValues, warnOnDuplicate");
}
