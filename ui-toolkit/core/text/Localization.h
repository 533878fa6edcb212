#pragma once
// Localization: the class-wide table from keys to texts. A CSV asset "Localization" holds one column per
// language (read once per run); without one, a key = value asset named like the language is used. The
// language is kept in the preference "Language" and every selection broadcasts "OnLocalize" to the UI
// roots. Lookups return the key itself when nothing matches.

#include <cstdint>

#include "platform/managed/Delegate.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/StaticRoot.h"

namespace MorvaEngine {
class TextAsset;
}
template <class T>
class BetterList;
namespace System::Collections::Generic {
template <class K, class V>
class Dictionary;
}

// Localization/LoadFunction: the bytes of a named asset, or null.
class LocalizationLoadFunction : public managed::DelegateOf<managed::Array<uint8_t>*(System::String*)> {
    MORVA_CLASS_NAMED("", LocalizationLoadFunction, "Localization/LoadFunction", System::MulticastDelegate)
};

class Localization : public System::Object {
    MORVA_CLASS("", Localization, System::Object)
  public:
    using String = System::String;
    using LoadFunction = LocalizationLoadFunction;
    using Bytes = managed::Array<uint8_t>;
    using TextTable = System::Collections::Generic::Dictionary<String*, String*>;
    using CsvTable = System::Collections::Generic::Dictionary<String*, managed::Array<String*>*>;

    static managed::StaticRoot<LoadFunction> loadFunction;
    static bool localizationHasBeenSet;

    static CsvTable* get_dictionary();
    static void set_dictionary(CsvTable* value);
    static managed::Array<String*>* get_knownLanguages();
    static String* get_language();
    static void set_language(String* value);

    static void Load(MorvaEngine::TextAsset* asset);
    static void Set(String* languageName, Bytes* bytes);
    static void Set(String* languageName, TextTable* dictionary);
    static bool LoadCSV(MorvaEngine::TextAsset* asset) { return LoadCSV(asset, false); }
    static bool LoadCSV(MorvaEngine::TextAsset* asset, bool merge);
    static bool LoadCSV(Bytes* bytes) { return LoadCSV(bytes, false); }
    static bool LoadCSV(Bytes* bytes, bool merge);
    static String* Get(String* key);
    // Composite formatting of the key's text: a malformed text raises its format exception.
    static String* Format(String* key, managed::Array<System::Object*>* parameters);
    static String* Localize(String* key) { return Get(key); }
    static bool Exists(String* key);
    static bool get_isActive() { return true; }

    // Tests: a fresh process's state.
    static void ResetForTests();

  private:
    static bool LoadDictionary(String* value);
    static bool LoadAndSelect(String* value);
    static bool SelectLanguage(String* language);
    static void AddCSV(BetterList<String*>* record, bool warnOnDuplicate);
    static Bytes* LoadAsset(String* name);
    static TextTable* OldDictionary();
    static CsvTable* Dictionary();

    static managed::StaticRoot<managed::Array<String*>> mLanguages;
    static managed::StaticRoot<TextTable> mOldDictionary;
    static managed::StaticRoot<CsvTable> mDictionary;
    static int32_t mLanguageIndex;
    static managed::StaticRoot<String> mLanguage;
};
