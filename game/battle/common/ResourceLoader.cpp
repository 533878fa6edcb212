/*
 * Gathers what a battle needs by turning ids into asset paths, downloading what the device lacks,
 * then caching assets, effects and sound in that order. SetUp stores the input lists and
 * DownloadAndCache reads them back through the getters while it runs, so SetUp and the three path
 * functions have to be in place before it starts. Each step waits for the one before, because the
 * motion settings cached first decide which effects and sound banks come later. Two members carry
 * state between frames: isCaching for the cache request in progress, and banksAhead for the sound
 * banks asked for early. A failed download or too little space ends in a popup, and the finish
 * callback is then not reached.
 */
#include "game/battle/common/ResourceLoader.h"

#include "framework/core/platform/Platform.h"
#include "game/battle/common/MotionSetting.h"
#include "game/battle/managers/EffectManager.h"
#include "game/common/CommonPopup.h"
#include "game/common/I18n.h"
#include "game/common/PopupButton.h"
#include "game/common/SceneManager.h"
#include "game/common/SoundManager.h"
#include "game/menus/character-theater/CharacterTheaterController.h"
#include "game/resources/bridge/AssetBundleLoader.h"
#include "game/resources/bridge/Downloader.h"
#include "game/resources/core/ResourceTypes.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Collections.h"
#include "platform/managed/corlib/StringOps.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/Texture.h"

namespace Vantor::Games::Common {
namespace {
using QuestBattle::Animations::MotionSetting;
using System::String;

// Lets the callers loop over an unset list without a null test. The new empty list is not stored
// back, so the property itself stays null.
ResourceLoader::StringList* OrEmpty(ResourceLoader::StringList* list) {
    return list != nullptr ? list : managed::New<ResourceLoader::StringList>();
}

// The text is only needed while the MotionSetting is built from it, hence the Immediate lifetime.
// A path that yields no text gives null, which each caller has to expect.
MotionSetting* ReadMotionSetting(String* path) {
    String* text = Vantor::Common::AssetBundleLoader::LoadText(path, Pellings::CategoryEnum::Default,
                                                               Pellings::LifeTimeEnum::Immediate);
    return text != nullptr ? managed::New<MotionSetting>(text) : nullptr;
}
}  // namespace

// Keeps the callers' list pointers without copying, so a list changed during a load changes what
// the later steps see. Null is accepted for each: the steps treat it as nothing to load.
void ResourceLoader::SetUp(StringList* ids, StringList* maps, IntList* theaters, StringList* textures,
                           StringList* banks) {
    set_CharacterResource3dIds(ids);
    set_MapPrefabPaths(maps);
    set_TheaterIds(theaters);
    set_TexturePaths(textures);
    set_SoundBankPaths(banks);
}

void ResourceLoader::CallOnStart() {
    if (onStart != nullptr) onStart->Invoke();
}

// Progress runs from 0 to 100, not from 0 to 1. Like the other three callbacks it may be unset,
// and the load then goes on silently.
void ResourceLoader::CallOnUpdateProgress(float progress) {
    if (onUpdateProgress != nullptr) onUpdateProgress->Invoke(progress);
}

void ResourceLoader::CallOnUpdateStatusMessage(String* message) {
    if (onUpdateStatusMessage != nullptr) onUpdateStatusMessage->Invoke(message);
}

void ResourceLoader::CallOnLoadFinish() {
    if (onLoadFinish != nullptr) onLoadFinish->Invoke();
}

ResourceLoader::StringList* ResourceLoader::Resolve3DModelPaths() {
    auto* paths = managed::New<StringList>();
    StringList* ids = OrEmpty(get_CharacterResource3dIds());
    for (int32_t i = 0; i < ids->Count(); ++i) {
        String* id = ids->get_Item(i);
        // Null ids and ids of other resources are left out: "c01_mdl" gives "_Settings/c01_mdl",
        // while "c01_tex" gives nothing.
        if (id == nullptr || id->View().find(u"_mdl") == std::u16string_view::npos) continue;
        paths->Add(String::Concat(MORVA_LITERAL("_Settings/"), id));
    }
    return paths;
}

// Reads each setting at once, without yielding, so the assets should be cached beforehand. The
// result has one entry per path in the same order, with null where a path had no text; the path
// functions that receive this list meet those nulls.
ResourceLoader::MotionSettingList* ResourceLoader::GetMotionSettings(StringList* modelPaths) {
    auto* settings = managed::New<MotionSettingList>();
    StringList* paths = OrEmpty(modelPaths);
    for (int32_t i = 0; i < paths->Count(); ++i) settings->Add(ReadMotionSetting(paths->get_Item(i)));
    return settings;
}

ResourceLoader::StringList* ResourceLoader::ResolveSkillCutPaths() {
    auto* paths = managed::New<StringList>();
    StringList* ids = OrEmpty(get_CharacterResource3dIds());
    for (int32_t i = 0; i < ids->Count(); ++i) {
        String* id = ids->get_Item(i);
        // Unlike Resolve3DModelPaths, ids without "_mdl" are kept here and a null id counts as
        // empty text. The paths made from them are candidates only: "c01_mdl" gives
        // "Skillcuts/SKL_c01/SKL_c01", and the existence filter below decides.
        String* model =
            managed::StringOps::Replace(id != nullptr ? id : String::Empty(), MORVA_LITERAL("_mdl"), String::Empty());
        paths->Add(managed::StringOps::Concat({MORVA_LITERAL("Skillcuts/SKL_"), model, MORVA_LITERAL("/SKL_"), model}));
    }
    return Vantor::Common::AssetBundleLoader::FilterByExistsAssets(paths);
}

// A null id list gives an empty result, and a theater that returns no image list adds nothing.
// Repeated images are not removed here.
ResourceLoader::StringList* ResourceLoader::ResolveCharacterTheaterRawImagePath() {
    auto* paths = managed::New<StringList>();
    IntList* ids = get_TheaterIds();
    for (int32_t i = 0; ids != nullptr && i < ids->Count(); ++i) {
        StringList* images =
            Menus::CharacterTheater::CharacterTheaterController::GetRequiredRawImagePaths(ids->get_Item(i));
        if (images != nullptr) paths->AddRange(images);
    }
    return paths;
}

// Runs from start to end in one frame. It works from the model paths and reads the motion settings
// again, so it does not depend on the list DownloadAndCache built.
void ResourceLoader::CacheSound(StringList* models) {
    Vantor::Common::SoundManager* sound = Vantor::Common::SoundManager::get_Instance();
    // Has to come before the loads below, otherwise it would drop the banks they had just brought
    // in. The bank of the music now playing stays.
    sound->UnloadExceptCurrentBGMBank();
    if (StringList* banks = get_SoundBankPaths()) sound->LoadBanks(banks);
    auto* events = managed::New<StringList>();
    StringList* paths = OrEmpty(models);
    for (int32_t i = 0; i < paths->Count(); ++i) {
        MotionSetting* setting = ReadMotionSetting(paths->get_Item(i));
        // The null stands for a model without setting text; the other models still get their
        // banks.
        if (setting == nullptr) continue;
        StringList* states = setting->get_StateNames();
        for (int32_t s = 0; s < states->Count(); ++s) {
            // A state may have no event list, which the loop condition below tests on every turn.
            MotionSetting::EventList* list = setting->GetMotionEventByState(states->get_Item(s));
            for (int32_t e = 0; list != nullptr && e < list->Count(); ++e) events->Add(list->get_Item(e)->BankEvent);
        }
    }
    // Each occurrence asks again: the sound manager knows which banks are in already.
    for (int32_t i = 0; i < events->Count(); ++i) {
        String* name = events->get_Item(i);
        if (!String::IsNullOrEmpty(name)) sound->LoadSoundBankFromEvent(name);
    }
}

// Caches one batch and waits until the callback clears isCaching. The flag is shared by the whole
// loader, so two batches must not overlap: the first to finish would release both waits.
// DownloadAndCache therefore yields on each batch before it starts the next.
managed::Enumerator ResourceLoader::CacheObjectOfType(StringList* assetPaths, System::Type* type) {
    // Set before the request is made: if the callback ran during the call itself, setting the flag
    // afterwards would leave the loop below waiting forever.
    isCaching = true;
    CallOnUpdateProgress(0);
    ResourceLoader* self = this;
    // onUpdateProgress is handed over directly, so progress reported during the batch bypasses
    // CallOnUpdateProgress; an override of that method sees only the 0 and the 100 sent from here.
    Vantor::Common::AssetBundleLoader::CacheAssetBundleAllOfType(
        assetPaths, type, Pellings::LifeTimeEnum::OnLevelChange,
        managed::NewDelegate<Vantor::Common::AssetBundleLoader::CacheCallback>([self](String*, bool) {
            self->isCaching = false;
            self->CallOnUpdateProgress(100);
        }),
        onUpdateProgress);
    while (isCaching) co_yield nullptr;
    // Gives one more frame after the batch is done before the waiting coroutine goes on.
    co_yield nullptr;
}

// Can be called at any time and any number of times: the field is cleared before the cancel, so a
// second call finds null and returns.
void ResourceLoader::ReleaseBanksAhead() {
    if (banksAhead == nullptr) return;
    StringList* banks = banksAhead;
    banksAhead = nullptr;
    Vantor::Common::SoundManager::CancelBanksAhead(banks);
}

// The only way on from this popup is its button, which leads to the title scene. The button's
// handler captures nothing of the loader, so it still works if the loader is gone by then.
void ResourceLoader::OpenFailurePopup(const char* messageKey) {
    Vantor::Common::PopupButton* yes = Vantor::Common::PopupButton::Yes(managed::NewDelegate<System::Action>([] {
        Vantor::Common::SceneManager::get_Instance()->NextScene(Vantor::Common::Scenes::Title, nullptr, nullptr, true);
        Vantor::Common::CommonPopup::get_Instance()->Close();
    }));
    Vantor::Common::CommonPopup::get_Instance()->Open(String::Empty(), I18n::GetMessage(messageKey), yes, false);
}

managed::Enumerator ResourceLoader::DownloadAndCache() {
    CallOnStart();
    // The banks are read and decoded on the sound engine's loader thread while the rest loads: the sound
    // step at the end then only hands them over, in the frame the battle starts in. A load left before its
    // sound step gives its banks up when the next one starts, or when the loader goes.
    ReleaseBanksAhead();
    // banksAhead remembers the very list that was requested, so the later cancel names the right
    // banks even if SetUp has replaced the property in the meantime.
    if (StringList* banks = get_SoundBankPaths()) {
        Vantor::Common::SoundManager::LoadBanksAhead(banks);
        banksAhead = banks;
    }
    StringList* modelPaths = Resolve3DModelPaths();
    // The motion settings have to be cached before GetMotionSettings reads them just below.
    co_yield StartCoroutine(CacheObject<String>(modelPaths));

    MotionSettingList* motionSettings = GetMotionSettings(modelPaths);
    auto* objectPaths = managed::New<StringList>();
    {
        // An effect used by several characters is named several times; the set keeps the first
        // occurrence and the order, so it is requested once. Skill cuts and maps are appended
        // afterwards without this check.
        auto* seen = managed::New<System::Collections::Generic::HashSet<String*>>();
        StringList* effects = OrEmpty(getDownloadAssetBundleEffectPathsFunc->Invoke(motionSettings));
        for (int32_t i = 0; i < effects->Count(); ++i) {
            if (seen->Add(effects->get_Item(i))) objectPaths->Add(effects->get_Item(i));
        }
    }
    objectPaths->AddRange(ResolveSkillCutPaths());
    if (StringList* maps = get_MapPrefabPaths()) objectPaths->AddRange(maps);
    StringList* rawImagePaths = ResolveCharacterTheaterRawImagePath();

    // Without a resource manager (no bundles at all) there is nothing to fetch.
    WebClientExt::FileDownloader* downloader = Vantor::Common::Downloader::Create();
    // Casting a null downloader gives null again, so this branch is skipped and both values below
    // become 0 and false.
    if (auto* pre = static_cast<Pellings::PluginVantor::PreDownloader*>(downloader)) {
        pre->AddPreDownload(
            Vantor::Common::Downloader::CreateAssetBundleRequests<MorvaEngine::GameObject>(objectPaths));
        pre->AddPreDownload(Vantor::Common::Downloader::CreateRawImageRequests(rawImagePaths));
        pre->AddPreDownload(Vantor::Common::Downloader::CreateTextureRequests(OrEmpty(get_TexturePaths())));
    }
    // Any override from 0 upwards counts, so a test can simulate a full device with 0; only a
    // negative value reads the real one, which is reported in KiB and converted to bytes.
    const int64_t freeSpace =
        freeSpaceForTests >= 0 ? freeSpaceForTests : FreeSpaceBytes(Pinwale::Platform::GetDiskFreeSpace());
    const int64_t totalSize = downloader != nullptr ? downloader->get_TotalDownloadSize() : 0;
    const bool needed = downloader != nullptr && downloader->get_IsNeededDownloading();
    // Space matters only when something has to be fetched, so a nearly full device that already
    // holds everything still loads. With 50 MiB to fetch, 52428800 + 10485760 = 62914560 bytes
    // must be free.
    if (needed && !HasFreeSpaceFor(freeSpace, totalSize)) {
        OpenFailurePopup("ui_download_free_space_error");
        // Parks the coroutine while the popup is open. Returning instead would end it like a
        // completed load for whoever waits on it.
        for (;;) co_yield nullptr;
    }
    if (needed) {
        CallOnUpdateStatusMessage(I18n::GetMessage("ui_quest_download_additional_data"));
        downloader->Start();
        for (;;) {
            const float total = float(downloader->get_TotalDownloadSize());
            // A total of 0 reports 100 instead of dividing by zero; 30 MiB of 120 MiB reports 25.
            CallOnUpdateProgress(total > 0 ? float(downloader->get_CurrentDownloadSize()) / total * 100.0f : 100.0f);
            // Tested after the progress call, so the final value is reported before the loop ends.
            if (downloader->get_HasCompleted()) break;
            co_yield nullptr;
        }
        // Failures are counted once the downloader has completed, so one failed file does not cut
        // short the others.
        if (downloader->get_FailedDownloadingCount() > 0) {
            OpenFailurePopup("ui_download_failed");
            for (;;) co_yield nullptr;
        }
    }

    CallOnUpdateStatusMessage(I18n::GetMessage("ui_quest_loading_data"));
    // Uses the same list the download requests were made from, now that the files are on the
    // device.
    co_yield StartCoroutine(CacheObject<MorvaEngine::GameObject>(objectPaths));
    CallOnUpdateStatusMessage(I18n::GetMessage("ui_quest_loading_additional_texture"));
    co_yield StartCoroutine(CacheObject<MorvaEngine::Texture2D>(OrEmpty(get_TexturePaths())));

    CallOnUpdateStatusMessage(I18n::GetMessage("ui_quest_deploying_data"));
    Managers::EffectManager* effects = Managers::EffectManager::get_Instance();
    StringList* resourcesEffectPaths = getCacheResourcesEffectPathsFunc->Invoke();
    co_yield StartCoroutine(effects->LoadResourcesEffects(resourcesEffectPaths, EffectFrameWaitCount));
    // Asks again with the same motion settings, through a separate function: the paths to deploy
    // need not equal those downloaded.
    StringList* assetBundleEffectPaths = getCacheAssetBundleEffectPathsFunc->Invoke(motionSettings);
    co_yield StartCoroutine(effects->LoadAssetBundleEffects(assetBundleEffectPaths, EffectFrameWaitCount));

    CallOnUpdateStatusMessage(I18n::GetMessage("ui_quest_deploying_sound"));
    // Leaves a frame for the status text to appear before CacheSound, which does not yield.
    co_yield nullptr;
    // Must run before the release below, which would otherwise cancel the banks read ahead before
    // they were taken over.
    CacheSound(modelPaths);
    // What no load took (a bank kept loaded is not read again).
    ReleaseBanksAhead();
    CallOnLoadFinish();
}

// For example, "e01" with variation "b" gives "Models/Character/Enemy/e01/e01_b_body_o". The path
// is only composed, not checked for existence.
String* ResourceLoader::GetEnemyTextureVariationPath(String* rscId, String* variation) {
    return managed::StringOps::Concat({MORVA_LITERAL("Models/Character/Enemy/"), rscId, MORVA_LITERAL("/"), rscId,
                                       MORVA_LITERAL("_"), variation, MORVA_LITERAL("_body_o")});
}

}  // namespace Vantor::Games::Common

// Lists the members by name for the managed side, so renaming or removing one in the class means
// changing its entry here too. The names in Params follow the order of the method's parameters.
MORVA_BIND(Vantor::Games::Common::ResourceLoader) {
    using namespace managed;
    MORVA_PROPERTY(OnStart);
    MORVA_PROPERTY(OnUpdateProgress);
    MORVA_PROPERTY(OnUpdateStatusMessage);
    MORVA_PROPERTY(OnLoadFinish);
    MORVA_PROPERTY(GetCacheResourcesEffectPathsFunc);
    MORVA_PROPERTY(GetDownloadAssetBundleEffectPathsFunc);
    MORVA_PROPERTY(GetCacheAssetBundleEffectPathsFunc);
    MORVA_METHOD(get_CharacterResource3dIds, MethodAttr::Virtual);
    MORVA_METHOD(set_CharacterResource3dIds, MethodAttr::Virtual);
    MORVA_METHOD(get_TexturePaths, MethodAttr::Virtual);
    MORVA_METHOD(set_TexturePaths, MethodAttr::Virtual);
    MORVA_METHOD(get_MapPrefabPaths, MethodAttr::Virtual);
    MORVA_METHOD(set_MapPrefabPaths, MethodAttr::Virtual);
    MORVA_METHOD(get_TheaterIds, MethodAttr::Virtual);
    MORVA_METHOD(set_TheaterIds, MethodAttr::Virtual);
    MORVA_METHOD(get_SoundBankPaths, MethodAttr::Virtual);
    MORVA_METHOD(set_SoundBankPaths, MethodAttr::Virtual);
    MORVA_METHOD(CallOnStart, MethodAttr::Virtual);
    MORVA_METHOD(CallOnUpdateProgress, MethodAttr::Virtual).Params("progress");
    MORVA_METHOD(CallOnUpdateStatusMessage, MethodAttr::Virtual).Params("message");
    MORVA_METHOD(CallOnLoadFinish, MethodAttr::Virtual);
    MORVA_METHOD(Resolve3DModelPaths, MethodAttr::Virtual);
    MORVA_METHOD(GetMotionSettings, MethodAttr::Virtual).Params("modelPaths");
    MORVA_METHOD(ResolveSkillCutPaths, MethodAttr::Virtual);
    MORVA_METHOD(ResolveCharacterTheaterRawImagePath, MethodAttr::Virtual);
    MORVA_METHOD(CacheSound, MethodAttr::Virtual).Params("models");
    MORVA_METHOD(OnFinalize, MethodAttr::Virtual);
    MORVA_METHOD(SetUp).Params("CharacterResource3dIds, MapPrefabPaths, TheaterIds, TexturePaths, SoundBankPaths");
    MORVA_METHOD(DownloadAndCache);
    // Stands for the CacheObject template as well, which forwards here with its type as an
    // argument.
    MORVA_METHOD(CacheObjectOfType).Params("assetPaths, type");
    MORVA_METHOD(GetEnemyTextureVariationPath).Params("rscId, variation");
    // Takes KiB and returns bytes, while HasFreeSpaceFor below expects bytes for both of its
    // arguments.
    MORVA_METHOD(FreeSpaceBytes).Params("freeKiB");
    MORVA_METHOD(HasFreeSpaceFor).Params("freeBytes, downloadBytes");
    MORVA_FIELD(onStart, managed::FieldAttr::Private);
    MORVA_FIELD(onUpdateProgress, managed::FieldAttr::Private);
    MORVA_FIELD(onUpdateStatusMessage, managed::FieldAttr::Private);
    MORVA_FIELD(onLoadFinish, managed::FieldAttr::Private);
    MORVA_FIELD(getCacheResourcesEffectPathsFunc, managed::FieldAttr::Private);
    MORVA_FIELD(getDownloadAssetBundleEffectPathsFunc, managed::FieldAttr::Private);
    MORVA_FIELD(getCacheAssetBundleEffectPathsFunc, managed::FieldAttr::Private);
    MORVA_FIELD(characterResource3dIds, managed::FieldAttr::Private);
    MORVA_FIELD(texturePaths, managed::FieldAttr::Private);
    MORVA_FIELD(mapPrefabPaths, managed::FieldAttr::Private);
    MORVA_FIELD(theaterIds, managed::FieldAttr::Private);
    MORVA_FIELD(soundBankPaths, managed::FieldAttr::Private);
    MORVA_FIELD(freeSpaceForTests, managed::FieldAttr::Private);
    MORVA_FIELD(isCaching, managed::FieldAttr::Private);
    MORVA_FIELD(banksAhead, managed::FieldAttr::Private);
}
