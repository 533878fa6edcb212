/*
 * Turns keys into texts in the language in use and loads language-specific resources through the
 * resource manager. The stored language preference drives it: it picks the column read from local
 * texts, the resource root put before a path, and the ordinal suffix. The local dictionary and the
 * four common button texts are built on demand and kept in static roots, where null means not
 * built yet. A language change therefore stores the preference first, drops what was cached, and
 * then tells the UI, whose lookups rebuild it.
 */
#include "game/common/I18n.h"

#include <string>
#include <string_view>

#include "framework/core/logging/Logger.h"
#include "framework/core/text/NamedFormat.h"
#include "framework/localization/LocalizedMessage.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/masterdata/records/MDictionary.h"
#include "game/masterdata/store/MasterSqliteClient.h"
#include "game/resources/bridge/AssetBundleLoader.h"
#include "game/resources/bridge/ResourceManagerBridge.h"
#include "game/resources/core/ResourceManager.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/NumberFormat.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/panels/UIRoot.h"

namespace Vantor {
namespace {
using TextMap = Pinwale::Extensions::TextMap;

// Null means not loaded. A dictionary without entries counts as loaded, so a search that found
// nothing isn't repeated until ClearLocalDictionaries runs.
managed::StaticRoot<TextMap> s_localDict{managed::StaticImage::Game};
uint32_t s_languageChanges = 0;

// Fills named placeholders in a local text. Null arguments hand the text back as it is,
// placeholders included.
System::String* Format(System::String* text, System::Object* args) {
    if (args == nullptr) return text;
    // The cast chooses the overload: a text map is read by its entries, while any other object
    // goes to the overload taking a plain object.
    if (auto* map = managed::As<TextMap*>(args))
        return Pinwale::Extensions::NamedFormatExtension::NamedFormat(text, map);
    return Pinwale::Extensions::NamedFormatExtension::NamedFormat(text, args);
}

// The chosen field with every two-character "\n" made a line break.
System::String* Unescape(std::u16string_view field) {
    std::u16string text;
    // The result can't be longer than the field, since a replacement turns two characters into
    // one.
    text.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        // The bounds test keeps a backslash at the very end as it is, and one before any character
        // but n is copied too. There is no escape for the backslash itself: in two backslashes
        // followed by n, the first is copied and the second makes the break.
        if (field[i] == u'\\' && i + 1 < field.size() && field[i + 1] == u'n') {
            text += u'\n';
            ++i;
        } else {
            text += field[i];
        }
    }
    return System::String::NewUtf16(text);
}

// Adds one line's entry. `field` is the zero-based column of the wanted text, column 0 being the
// key: for "k<tab>A<tab>B", field 1 stores A and field 2 stores B.
void AddLine(TextMap* dictionary, std::u16string_view line, size_t field) {
    if (line.empty() || line.starts_with(u"//")) return;
    std::u16string_view fields[3];
    size_t count = 0, start = 0;
    for (;;) {
        const size_t tab = line.find(u'\t', start);
        // With no tab left, npos as the length takes the rest of the line.
        const std::u16string_view piece = line.substr(start, tab == std::u16string_view::npos ? tab : tab - start);
        if (count < 3) fields[count] = piece;
        ++count;
        if (tab == std::u16string_view::npos || count >= 3) break;  // extra fields are ignored
        start = tab + 1;
    }
    // The line must reach the wanted column: "k<tab>A" has a count of 2, so it is kept for field 1
    // and dropped for field 2. A column that is present but empty passes and stores an empty text.
    if (fields[0].empty() || count <= field) return;
    // Only the text is unescaped; a "\n" written in a key stays two characters, and lookups must
    // use it that way.
    dictionary->set_Item(System::String::NewUtf16(fields[0]), Unescape(fields[field]));
}
}  // namespace

int32_t I18n::get_CurrentLanguage() {
    // The default of -1 doubles as the mark for no choice, so -1 can't be used as a language
    // number.
    const int32_t stored = Common::PlayerPrefsManager::GetInt(MORVA_LITERAL("CurrentLanguage"), -1);
    if (stored != -1) return stored;
    return MorvaEngine::Application::get_systemLanguage() == MorvaEngine::SystemLanguage::Japanese
               ? int32_t(LanguageCode::Ja)
               : int32_t(LanguageCode::En);
}

void I18n::set_CurrentLanguage(int32_t value) {
    System::String* key = MORVA_LITERAL("CurrentLanguage");
    // Taken before SetInt, because get_CurrentLanguage reads the same preference and would
    // afterwards equal the new value.
    const bool changes = get_CurrentLanguage() != value;
    // Compares with the stored number, not the language in use. On a Japanese device with nothing
    // stored, choosing Ja (0) finds -1 here, so it clears and saves, but `changes` is false and no
    // broadcast follows.
    if (Common::PlayerPrefsManager::GetInt(key, -1) != value) ClearLocalDictionaries();
    Common::PlayerPrefsManager::SetInt(key, value);
    Common::PlayerPrefsManager::Save();
    if (!changes) return;
    // What was looked up in the old language and outlives a screen follows, as a new screen does.
    ++s_languageChanges;
    // This and the new count must come before the broadcast: its listeners look texts up at once
    // and record the count, and would otherwise pick up old button texts or an old count.
    StaticResource::Message::ForgetLookedUpTexts();
    UIRoot::Broadcast(MORVA_LITERAL("OnLocalize"));
}

uint32_t I18n::get_LanguageChanges() { return s_languageChanges; }

System::String* I18n::get_CurrentLanguageString() {
    switch (static_cast<LanguageCode>(get_CurrentLanguage())) {
        case LanguageCode::Ja:
            return MORVA_LITERAL("ja");
        case LanguageCode::En:
            return MORVA_LITERAL("en");
    }
    // A stored number of no language: its text, as the enumeration's name would be.
    return System::String::NewUtf16(managed::corlib::ToString(get_CurrentLanguage()));
}

// Only drops the dictionary; the next GetMessageLocal rebuilds it in the language current at that
// time.
void I18n::ClearLocalDictionaries() { s_localDict = nullptr; }

System::String* I18n::GetMessage(System::String* key, System::Object* args) {
    // Once the master database is on the device its dictionary answers, with no fall-back to the local
    // one: a key it lacks gives the empty text.
    if (!Database::MasterSqliteClient::get_FileExists()) return GetMessageLocal(key, args);
    using Pinwale::Localization::LocalizedMessage;
    // The delegate is installed on the first lookup that finds the database file, and it asks
    // MDictionary for the text whenever it is called.
    if (!LocalizedMessage::get_IsInitialized()) {
        LocalizedMessage::Initialize(managed::NewDelegate<Pinwale::Localization::LangpackDelegate>(
            [](System::String* dictKey) { return Model::Orvels::MDictionary::GetTranslatedText(dictKey); }));
    }
    // No arguments are no values: a placeholder shows its name, with no missing-key error logged for it (an
    // object's property map would be empty and log one per placeholder).
    if (args == nullptr) return LocalizedMessage::Resolve(key, static_cast<TextMap*>(nullptr));
    // As in Format, a text map must be recognised here to reach its own overload instead of being
    // treated as an object with properties.
    if (auto* map = managed::As<TextMap*>(args)) return LocalizedMessage::Resolve(key, map);
    return LocalizedMessage::Resolve(key, args);
}

System::String* I18n::GetMessage(const char* key, System::Object* args) {
    return GetMessage(System::String::New(key), args);
}

System::String* I18n::GetMessageLocal(System::String* key, System::Object* args) {
    LoadLocalDictionaries();
    System::String* text = nullptr;
    // The null test comes first, so a null key never reaches the dictionary. All three misses end
    // in the empty string, so Format isn't given a null text.
    if (key == nullptr || !s_localDict->TryGetValue(key, &text) || text == nullptr) text = System::String::Empty();
    return Format(text, args);
}

System::String* I18n::Ordinalize(int32_t number) {
    std::u16string text = managed::corlib::ToString(number);
    // Zero and negative numbers get no suffix even in English, which also keeps the remainders
    // below from being negative.
    if (get_CurrentLanguage() != int32_t(LanguageCode::En) || number < 1) return System::String::NewUtf16(text);
    // The last two digits are tested before the last one, because 11 to 13 break the pattern: 112
    // leaves 12 and gives "112th", while 122 leaves 22, then 2, and gives "122nd".
    const int32_t lastTwo = number % 100;
    if (lastTwo >= 11 && lastTwo <= 13) {
        text += u"th";
    } else {
        switch (number % 10) {
            case 1:
                text += u"st";
                break;
            case 2:
                text += u"nd";
                break;
            case 3:
                text += u"rd";
                break;
            default:
                text += u"th";
                break;
        }
    }
    return System::String::NewUtf16(text);
}

void I18n::LoadLocalDictionaries() {
    if (s_localDict.Get() != nullptr) return;
    auto* dictionary = managed::New<TextMap>();
    // Stored before the resources are searched, so the early return below still leaves a loaded,
    // empty dictionary behind.
    s_localDict = dictionary;
    // Read once, so that every resource in this pass fills the dictionary from the same column.
    const int32_t language = get_CurrentLanguage();
    auto* resources = MorvaEngine::Resources::LoadAll<MorvaEngine::TextAsset>(MORVA_LITERAL("Default/I18n"));
    if (resources == nullptr) return;
    for (int32_t i = 0; i < resources->Length(); ++i) {
        MorvaEngine::TextAsset* resource = (*resources)[i];
        if (resource == nullptr) continue;
        AddDictionaryText(dictionary, resource->get_text(), language);
        // Comes after the text has been parsed, as the asset isn't needed once its entries are in
        // the dictionary.
        MorvaEngine::Resources::UnloadAsset(resource);
    }
}

// Resolving a result again in the same language changes nothing, since it then begins with the
// root.
System::String* I18n::ResolveResourcesPath(System::String* path, System::Type* type) {
    if (path == nullptr) managed::ThrowNew<System::ArgumentNullException>("path");
    // Tested before the maps are consulted, so such a path works even for a language without a
    // root or a type without a folder.
    if (path->View().starts_with(u"Stub")) return path;
    System::String* root = nullptr;
    const auto language = static_cast<LanguageCode>(get_CurrentLanguage());
    if (!Common::ResourceManagerBridge::get_ResourcesRootMap()->TryGetValue(language, &root) || root == nullptr)
        managed::ThrowNew<System::InvalidOperationException>("resources root was not defined");
    System::String* folder = nullptr;
    // Checked before the root prefix, so a path already under the root still raises when its type
    // is null or has no folder.
    if (type == nullptr || !Common::ResourceManagerBridge::get_ResourcesTypeDirMap()->TryGetValue(type, &folder) ||
        folder == nullptr)
        managed::ThrowNew<System::InvalidOperationException>("resource type directory was not defined");
    if (path->View().starts_with(root->View())) return path;
    // The parts are joined without separators, so root and folder must bring their own: a root
    // "A/" and a folder "B/" turn "c" into "A/B/c".
    return System::String::NewUtf16(std::u16string(root->View()) + std::u16string(folder->View()) +
                                    std::u16string(path->View()));
}

System::Object* I18n::ResourcesLoadObject(System::String* path, System::Type* type, MorvaEngine::Transform* parent,
                                          Pellings::CategoryEnum category, Pellings::LifeTimeEnum lifeTime) {
    using Pellings::LifeTimeEnum;
    using Pellings::PriorityEnum;
    using Pellings::ResourceManager;
    // Done before the bridge's maps and type objects are used below.
    Common::ResourceManagerBridge::Activate();
    System::String* resolved = ResolveResourcesPath(path, type);
    System::Type* gameObjectType = Common::ResourceManagerBridge::get_GameObjectType();
    // Strings and byte arrays aren't assets themselves; both are requested as a TextAsset and
    // their content is taken out in the completion.
    const bool isText = type == Common::ResourceManagerBridge::get_StringType();
    const bool isBytes = type == Common::ResourceManagerBridge::get_ByteArrayType();

    // The request is synchronous: its completion runs before AddLoadRequest returns and leaves the result
    // here (a managed holder, so a completion that came late would still write somewhere safe).
    auto* result = managed::New<managed::List<System::Object*>>();
    auto* completed = managed::NewDelegate<Pellings::LoadCallback>(
        [result, resolved, parent, category, type, isText, isBytes](System::Type*, System::String*) {
            // Managed exceptions are caught inside the completion, so they don't pass up through
            // the resource manager that invokes it; the caller sees null instead.
            System::Exception* failure = managed::CatchManaged([&] {
                if (type == Common::ResourceManagerBridge::get_GameObjectType()) {
                    result->Add(ResourceManager::Spawn(resolved, parent, category, true));
                } else if (isText || isBytes) {
                    MorvaEngine::TextAsset* asset = ResourceManager::Get<MorvaEngine::TextAsset>(resolved, category);
                    // Leaves the list empty, so the method returns null without logging anything
                    // here.
                    if (asset == nullptr) return;
                    if (isText)
                        result->Add(asset->get_text());
                    else
                        result->Add(asset->get_bytes());
                } else {
                    System::Object* asset = ResourceManager::GetObject(resolved, category);
                    // An exception raised by this cast takes the failure path below, like one
                    // raised by the load itself.
                    result->Add(managed::CastToClass(asset, managed::ClassFromTypeObject(type)));
                }
            });
            if (failure != nullptr) {
                // Empties the list so that a failure can't leave a result to be returned.
                result->Clear();
                Pinwale::Logger::Get<I18n>()->Error(failure->ToString());
            }
        });
    auto* paths = ResourceManager::OnePath(resolved);
    if (type == gameObjectType) {
        // A spawned prefab's load must outlive the frame that spawned it.
        const LifeTimeEnum kept = int32_t(lifeTime) < int32_t(LifeTimeEnum::Medium) ? LifeTimeEnum::Medium : lifeTime;
        ResourceManager::AddLoadRequest(paths, PriorityEnum::Synchronous, kept, completed);  // the pools' untyped form
    } else if (isText || isBytes) {
        ResourceManager::AddTypedLoadRequest(paths, PriorityEnum::Synchronous, lifeTime,
                                             managed::TypeOf<MorvaEngine::TextAsset>(), completed);
    } else {
        ResourceManager::AddTypedLoadRequest(paths, PriorityEnum::Synchronous, lifeTime, type, completed);
    }
    // An empty list means the completion added nothing, failed, or hasn't run, and each of these
    // gives null.
    return result->Count() > 0 ? (*result)[result->Count() - 1] : nullptr;
}

// Passes no completion, so nothing is spawned. Unlike ResourcesLoadObject, it takes the lifetime
// as given, without raising it to Medium.
void I18n::ResourcesLoadPrefab(System::String* path, Pellings::LifeTimeEnum lifeTime) {
    Common::ResourceManagerBridge::Activate();
    System::String* resolved = ResolveResourcesPath(path, Common::ResourceManagerBridge::get_GameObjectType());
    Pellings::ResourceManager::AddLoadRequest(Pellings::ResourceManager::OnePath(resolved),
                                              Pellings::PriorityEnum::Synchronous, lifeTime);
}

void I18n::LoadAssetBundleObject(System::String* path, System::Type* type, AssetBundleCompletion* onCompleted,
                                 AssetBundleOption* option) {
    using Pellings::CategoryEnum;
    using Pellings::LifeTimeEnum;
    using Pellings::PriorityEnum;
    // Adapts the loader's two callbacks to the single completion: success swaps the order to name,
    // then asset, and failure passes on the first text and drops the second. Both accept a null
    // completion.
    auto* success = managed::NewDelegate<Common::AssetBundleLoader::ObjectSuccess>(
        [onCompleted](System::Object* asset, System::String* name) {
            if (onCompleted != nullptr) onCompleted->Invoke(name, true, asset);
        });
    auto* failure =
        managed::NewDelegate<Common::AssetBundleLoader::Failure>([onCompleted](System::String* text, System::String*) {
            if (onCompleted != nullptr) onCompleted->Invoke(text, false, nullptr);
        });
    // The option's values are read here, while the request is being made, so changing the option
    // afterwards doesn't affect it.
    Common::AssetBundleLoader::LoadAssetBundleObject(
        path, type, option != nullptr ? option->Parent : nullptr,
        option != nullptr ? CategoryEnum(option->Category) : CategoryEnum::Default,
        option != nullptr ? PriorityEnum(option->Priority) : PriorityEnum::Asynchronous,
        option != nullptr ? LifeTimeEnum(option->LifeTime) : LifeTimeEnum::Immediate, success, failure);
}

// Chooses the column for the language, then walks the text line by line and leaves the filtering
// of lines to AddLine. Entries are added to what the dictionary already holds, which lets
// LoadLocalDictionaries merge several resources into one.
void I18n::AddDictionaryText(TextDictionary* dictionary, System::String* text, int32_t language) {
    size_t field;
    if (language == int32_t(LanguageCode::Ja))
        field = 1;
    else if (language == int32_t(LanguageCode::En))
        field = 2;
    else
        return;
    if (dictionary == nullptr || text == nullptr) return;
    // Lines end at CR LF, CR or LF, as a text reader reads them.
    const std::u16string_view all = text->View();
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find_first_of(u"\r\n", start);
        if (end == std::u16string_view::npos) end = all.size();
        AddLine(dictionary, all.substr(start, end - start), field);
        // Steps over the LF of a CR LF pair. In "a\r\nb" the line ends at 1, `end` moves to 2, and
        // the next line starts at 3. Without this the LF would produce an extra empty line, which
        // AddLine would drop.
        if (end < all.size() && all[end] == u'\r' && end + 1 < all.size() && all[end + 1] == u'\n') ++end;
        start = end + 1;
    }
}

MORVA_BIND(I18n) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_PROPERTY(CurrentLanguage, kStatic);
    MORVA_GETTER(CurrentLanguageString, kStatic);
    MORVA_METHOD(ClearLocalDictionaries, kStatic);
    // The overload is picked by its signature because GetMessage also has a form taking a C
    // string, which isn't bound.
    MORVA_OVERLOAD(GetMessage, (System::String * (System::String*, System::Object*)), kStatic).Params("key, args");
    MORVA_METHOD(GetMessageLocal, kStatic).Params("key, args");
    MORVA_METHOD(Ordinalize, kStatic).Params("number");
    MORVA_METHOD(LoadLocalDictionaries, kStatic);
    MORVA_METHOD(ResolveResourcesPath, kStatic).Params("path, type");
}

MORVA_BIND(I18n::AssetBundleOption) {
    MORVA_FIELD(Parent);
    MORVA_FIELD(Category);
    MORVA_FIELD(Priority);
    MORVA_FIELD(LifeTime);
}

}  // namespace Vantor

namespace Vantor::StaticResource {
namespace {
// Doubles as the flag that all four texts have been looked up; EnsureMessages tests this one
// alone.
managed::StaticRoot<System::String> s_ok{managed::StaticImage::Game};
managed::StaticRoot<System::String> s_yes{managed::StaticImage::Game};
managed::StaticRoot<System::String> s_no{managed::StaticImage::Game};
managed::StaticRoot<System::String> s_close{managed::StaticImage::Game};

// The four looked-up texts, fixed at the class's first use.
void EnsureMessages() {
    if (s_ok.Get() != nullptr) return;
    // GetMessage may read the local dictionary or the master one, so whichever answers at this
    // moment supplies the texts until they are forgotten.
    s_yes = I18n::GetMessage(MORVA_LITERAL("ui_yes"), nullptr);
    s_no = I18n::GetMessage(MORVA_LITERAL("ui_no"), nullptr);
    s_close = I18n::GetMessage(MORVA_LITERAL("ui_close"), nullptr);
    // Must stay last: if an earlier lookup raises, s_ok is still null and the next call does all
    // four again.
    s_ok = I18n::GetMessage(MORVA_LITERAL("ui_ok"), nullptr);
}
}  // namespace

System::String* Message::get_Ok() {
    EnsureMessages();
    return s_ok.Get();
}
System::String* Message::get_Yes() {
    EnsureMessages();
    return s_yes.Get();
}
System::String* Message::get_No() {
    EnsureMessages();
    return s_no.Get();
}
System::String* Message::get_Close() {
    EnsureMessages();
    return s_close.Get();
}
// Returns the same literal in every language, yet still calls EnsureMessages, so using any of
// these getters first also fixes the four looked-up texts.
System::String* Message::get_ConfirmApplicationQuit() {
    EnsureMessages();
    return MORVA_LITERAL("終了しますか?");
}
System::String* Message::get_TitleCacheClear() {
    EnsureMessages();
    return MORVA_LITERAL("人生リセット");
}
System::String* Message::get_CacheClear() {
    EnsureMessages();
    return MORVA_LITERAL("アプリのキャッシュを削除しますか？\n※セーブデータも消えます。");
}

// Clearing s_ok is what makes EnsureMessages run again; the others are cleared with it so that no
// old text stays held.
void Message::ForgetLookedUpTexts() {
    s_ok = nullptr;
    s_yes = nullptr;
    s_no = nullptr;
    s_close = nullptr;
}

MORVA_BIND(Message) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_GETTER(Ok, kStatic);
    MORVA_GETTER(Yes, kStatic);
    MORVA_GETTER(No, kStatic);
    MORVA_GETTER(Close, kStatic);
    MORVA_GETTER(ConfirmApplicationQuit, kStatic);
    MORVA_GETTER(TitleCacheClear, kStatic);
    MORVA_GETTER(CacheClear, kStatic);
}

}  // namespace Vantor::StaticResource
