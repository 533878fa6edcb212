#pragma once
// Texts by key in Japanese or English: from the master database's dictionary once the master data is
// on the device, before that from the local dictionaries shipped as text resources under
// "Default/I18n" (lines of key, Japanese and English text, tab-separated). The current language is a
// preference, taken from the device language until a world is chosen. Main thread only.
#include <cstdint>

#include "framework/core/lang/Callables.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/corlib/TypeInfo.h"

namespace System {
class String;
class Type;
namespace Collections::Generic {
template <class K, class V>
class Dictionary;
}
}  // namespace System
namespace MorvaEngine {
class Transform;
}
namespace Pellings {
enum class CategoryEnum : int32_t;
enum class LifeTimeEnum : int32_t;
enum class PriorityEnum : int32_t;
}  // namespace Pellings

namespace Vantor {

class I18n : public System::Object {
    MORVA_CLASS("Vantor", I18n, System::Object)
  public:
    enum class LanguageCode : int32_t { Ja = 0, En = 1 };
    static constexpr const char* LocalDictionaryFolder = "Default/I18n";

    // The stored language (-1: none chosen), else Ja on a Japanese device and En on any other;
    // reading stores nothing.
    static int32_t get_CurrentLanguage();
    // A value other than the stored one empties the local dictionary; the value is stored and saved. A value
    // other than the language in use changes the language: the common button texts are looked up again and
    // "OnLocalize" goes to every UI root, so that the localized labels of what is shown, the objects kept across
    // screens among them, read the new language (a label shown later follows when it is enabled again).
    static void set_CurrentLanguage(int32_t value);
    // How many times the language has changed in this run: a localized label compares it with the count its
    // text was set at.
    static uint32_t get_LanguageChanges();
    // "ja" or "en": the request headers, the web view and the localized image paths use it.
    static System::String* get_CurrentLanguageString();

    static void ClearLocalDictionaries();
    // The master dictionary's text once the master database exists, else the local one; its named
    // placeholders filled from `args` (a dictionary of texts, or an object's readable properties;
    // null: no formatting). A missing key gives "".
    static System::String* GetMessage(System::String* key, System::Object* args = nullptr);
    // The same for a key written in the code.
    static System::String* GetMessage(const char* key, System::Object* args = nullptr);
    static System::String* GetMessageLocal(System::String* key, System::Object* args);
    // "1st", "2nd", "3rd", "11th", … in English; the plain number in any other language.
    static System::String* Ordinalize(int32_t number);
    // Builds the local dictionary from every text resource of the folder, once until cleared.
    static void LoadLocalDictionaries();

    // A path beginning with "Stub", or already under the language's resource root, unchanged; otherwise
    // root + the type's folder + path. InvalidOperationException when the language has no root or the
    // type no folder.
    static System::String* ResolveResourcesPath(System::String* path, System::Type* type);

    // One built-in resource, loaded at once through the resource manager: a game object is spawned
    // (under `parent`, in `category`; its load lives at least Medium), a text or byte array comes from
    // the text asset, anything else is the loaded asset. A failed load is logged and gives null; a path
    // that cannot be resolved raises.
    template <class T>
    static T* ResourcesLoad(System::String* path, MorvaEngine::Transform* parent = nullptr,
                            Pellings::CategoryEnum category = Pellings::CategoryEnum{0},
                            Pellings::LifeTimeEnum lifeTime = Pellings::LifeTimeEnum{0}) {
        return managed::As<T*>(ResourcesLoadObject(path, managed::TypeOf<T>(), parent, category, lifeTime));
    }
    static System::Object* ResourcesLoadObject(System::String* path, System::Type* type, MorvaEngine::Transform* parent,
                                               Pellings::CategoryEnum category, Pellings::LifeTimeEnum lifeTime);
    // The prefab at `path` loaded as ResourcesLoad loads it, at once, and kept for `lifeTime`, without a copy
    // made: a later ResourcesLoad of it finds it loaded. A failed load is logged by the resource manager; a path
    // that cannot be resolved raises.
    static void ResourcesLoadPrefab(System::String* path, Pellings::LifeTimeEnum lifeTime);

    // How LoadAssetBundle asks the asset-bundle loader; null: no parent, the default category, an
    // asynchronous request and the immediate lifetime.
    class AssetBundleOption : public System::Object {
        MORVA_CLASS_NAMED("Vantor", AssetBundleOption, "I18n/AssetBundleOption", System::Object)
      public:
        MorvaEngine::Transform* Parent = nullptr;
        int32_t Category = 0;  // Pellings::CategoryEnum
        int32_t Priority = 1;  // Pellings::PriorityEnum
        int32_t LifeTime = 0;  // Pellings::LifeTimeEnum
    };
    // An asset of T from the downloaded bundles: onCompleted(name, true, asset) on success,
    // onCompleted(failure text, false, null) on failure.
    using AssetBundleCompletion = Pinwale::Action<System::String*, bool, System::Object*>;
    template <class T>
    static void LoadAssetBundle(System::String* path, Pinwale::Action<System::String*, bool, T*>* onCompleted,
                                AssetBundleOption* option = nullptr) {
        using Typed = Pinwale::Action<System::String*, bool, T*>;
        AssetBundleCompletion* completion = nullptr;
        if (onCompleted != nullptr) {
            completion = managed::NewDelegate<AssetBundleCompletion>(
                [onCompleted](System::String* text, bool success, System::Object* asset) {
                    static_cast<Typed*>(onCompleted)->Invoke(text, success, managed::As<T*>(asset));
                });
        }
        LoadAssetBundleObject(path, managed::TypeOf<T>(), completion, option);
    }
    static void LoadAssetBundleObject(System::String* path, System::Type* type, AssetBundleCompletion* onCompleted,
                                      AssetBundleOption* option);

    using TextDictionary = System::Collections::Generic::Dictionary<System::String*, System::String*>;
    // The entries of one local dictionary text for the language, a later key replacing an earlier
    // one. Skipped: empty lines, "//" comments, lines without a key, lines with fewer fields than the
    // language needs, and every line for a language other than Ja and En.
    static void AddDictionaryText(TextDictionary* dictionary, System::String* text, int32_t language);
};
MORVA_ENUM_NAMED("Vantor", I18n::LanguageCode, "I18n/LanguageCode", Ja, En)

}  // namespace Vantor

namespace Vantor::StaticResource {

// The common button texts, looked up once in the language current at first use, and three fixed
// confirmation texts.
class Message : public System::Object {
    MORVA_CLASS("Vantor.StaticResource", Message, System::Object)
  public:
    static System::String* get_Ok();
    static System::String* get_Yes();
    static System::String* get_No();
    static System::String* get_Close();
    static System::String* get_ConfirmApplicationQuit();
    static System::String* get_TitleCacheClear();
    static System::String* get_CacheClear();

    // The next use looks the four texts up again (a language change, and tests).
    static void ForgetLookedUpTexts();
    static void ResetForTests() { ForgetLookedUpTexts(); }
};

}  // namespace Vantor::StaticResource
