#pragma once
// Everything a battle shows or plays, on the device and warm in the caches before it starts: the
// characters' motion settings and the effects they name, skill cut-ins, map prefabs, textures, the raw
// images of the theaters the battle may play, and the sound banks. One coroutine does it all and reports
// start, progress, status texts and the end through callbacks the loading screen binds to.
#include <cstdint>

#include "framework/core/lang/Callables.h"
#include "game/common/Singletons.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"

namespace System {
class String;
class Type;
}  // namespace System
namespace Vantor::Games::QuestBattle::Animations {
class MotionSetting;
}

namespace Vantor::Games::Common {

class ResourceLoader : public Vantor::Common::MonoSingleton<ResourceLoader> {
    MORVA_CLASS("Vantor.Games.Common", ResourceLoader, Vantor::Common::MonoSingleton<ResourceLoader>)
  public:
    using StringList = System::Collections::Generic::List<System::String*>;
    using IntList = System::Collections::Generic::List<int32_t>;
    using MotionSettingList = System::Collections::Generic::List<QuestBattle::Animations::MotionSetting*>;
    using PathsFunc = Pinwale::Func<StringList*>;
    using MotionPathsFunc = Pinwale::Func<MotionSettingList*, StringList*>;

    static constexpr int64_t FreeSpaceMargin = 10485760;  // 10 MiB beyond the download
    static constexpr int32_t EffectFrameWaitCount = 5;

    void SetUp(StringList* characterResource3dIds, StringList* mapPrefabPaths, IntList* theaterIds,
               StringList* texturePaths, StringList* soundBankPaths);
    managed::Enumerator DownloadAndCache();

    virtual StringList* get_CharacterResource3dIds() { return characterResource3dIds; }
    virtual void set_CharacterResource3dIds(StringList* value) { characterResource3dIds = value; }
    virtual StringList* get_TexturePaths() { return texturePaths; }
    virtual void set_TexturePaths(StringList* value) { texturePaths = value; }
    virtual StringList* get_MapPrefabPaths() { return mapPrefabPaths; }
    virtual void set_MapPrefabPaths(StringList* value) { mapPrefabPaths = value; }
    virtual IntList* get_TheaterIds() { return theaterIds; }
    virtual void set_TheaterIds(IntList* value) { theaterIds = value; }
    virtual StringList* get_SoundBankPaths() { return soundBankPaths; }
    virtual void set_SoundBankPaths(StringList* value) { soundBankPaths = value; }
    virtual void CallOnStart();
    virtual void CallOnUpdateProgress(float progress);
    virtual void CallOnUpdateStatusMessage(System::String* message);
    virtual void CallOnLoadFinish();
    // "_Settings/" + id for each id naming a model ("_mdl"), in order.
    virtual StringList* Resolve3DModelPaths();
    virtual MotionSettingList* GetMotionSettings(StringList* modelPaths);
    // "Skillcuts/SKL_m/SKL_m" for each id (m: the id without "_mdl"), kept only when the asset exists.
    virtual StringList* ResolveSkillCutPaths();
    virtual StringList* ResolveCharacterTheaterRawImagePath();
    // The battle's banks, then one bank request per non-empty bank event of the models' motion events.
    virtual void CacheSound(StringList* models);
    // The battle left (its loader destroyed with the level) before its sound step: the banks it read ahead go.
    void OnFinalize() override { ReleaseBanksAhead(); }

    template <class T>
    managed::Enumerator CacheObject(StringList* assetPaths) {
        return CacheObjectOfType(assetPaths, managed::TypeOf<T>());
    }
    managed::Enumerator CacheObjectOfType(StringList* assetPaths, System::Type* type);

    static System::String* GetEnemyTextureVariationPath(System::String* rscId, System::String* variation);
    // The device's free KiB as bytes, in 64 bits (in 32 bits 2 GiB free would overflow and refuse the download).
    static int64_t FreeSpaceBytes(int32_t freeKiB) { return int64_t(freeKiB) * 1024; }
    // A download fits when the free bytes reach its size plus the margin.
    static bool HasFreeSpaceFor(int64_t freeBytes, int64_t downloadBytes) {
        return freeBytes >= downloadBytes + FreeSpaceMargin;
    }

    System::Action* get_OnStart() const { return onStart; }
    void set_OnStart(System::Action* value) { onStart = value; }
    Pinwale::Action<float>* get_OnUpdateProgress() const { return onUpdateProgress; }
    void set_OnUpdateProgress(Pinwale::Action<float>* value) { onUpdateProgress = value; }
    Pinwale::Action<System::String*>* get_OnUpdateStatusMessage() const { return onUpdateStatusMessage; }
    void set_OnUpdateStatusMessage(Pinwale::Action<System::String*>* value) { onUpdateStatusMessage = value; }
    System::Action* get_OnLoadFinish() const { return onLoadFinish; }
    void set_OnLoadFinish(System::Action* value) { onLoadFinish = value; }
    PathsFunc* get_GetCacheResourcesEffectPathsFunc() const { return getCacheResourcesEffectPathsFunc.Get(); }
    void set_GetCacheResourcesEffectPathsFunc(PathsFunc* value) { getCacheResourcesEffectPathsFunc = value; }
    MotionPathsFunc* get_GetDownloadAssetBundleEffectPathsFunc() const {
        return getDownloadAssetBundleEffectPathsFunc.Get();
    }
    void set_GetDownloadAssetBundleEffectPathsFunc(MotionPathsFunc* value) {
        getDownloadAssetBundleEffectPathsFunc = value;
    }
    MotionPathsFunc* get_GetCacheAssetBundleEffectPathsFunc() const { return getCacheAssetBundleEffectPathsFunc.Get(); }
    void set_GetCacheAssetBundleEffectPathsFunc(MotionPathsFunc* value) { getCacheAssetBundleEffectPathsFunc = value; }

    System::Action* onStart = nullptr;
    Pinwale::Action<float>* onUpdateProgress = nullptr;
    Pinwale::Action<System::String*>* onUpdateStatusMessage = nullptr;
    System::Action* onLoadFinish = nullptr;
    managed::Ptr<PathsFunc> getCacheResourcesEffectPathsFunc;
    managed::Ptr<MotionPathsFunc> getDownloadAssetBundleEffectPathsFunc;
    managed::Ptr<MotionPathsFunc> getCacheAssetBundleEffectPathsFunc;
    StringList* characterResource3dIds = nullptr;
    StringList* texturePaths = nullptr;
    StringList* mapPrefabPaths = nullptr;
    IntList* theaterIds = nullptr;
    StringList* soundBankPaths = nullptr;
    // Tests: the free bytes the space check reads instead of the device's (-1: the device's).
    int64_t freeSpaceForTests = -1;

  private:
    bool isCaching = false;
    StringList* banksAhead = nullptr;  // asked to be read ahead by this load, not yet given up
    void ReleaseBanksAhead();
    void OpenFailurePopup(const char* messageKey);
};

}  // namespace Vantor::Games::Common
