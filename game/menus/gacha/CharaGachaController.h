#pragma once
// The draw animation over the scene's four per-rarity path managers: the best draw moved to the front, one
// player per drawn character, every texture of the draw requested before the first cut, the common textures
// put on the cuts, the first character from Cut01, each further one from Cut03 after the previous one's
// hand-over point, and taps that skip to Cut04 or to the next character.
#include <cstdint>

#include "game/menus/gacha/GachaCutSequence.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace System::Collections::Generic {
template <class K, class V>
class Dictionary;
}
namespace Pinwale {
class ILogger;
}
namespace Vantor::Model {
class GachaDrawInfo;
}

namespace Vantor::Menus::Gacha {

class CharaGachaPathManager;

class CharaGachaPlayer : public GachaCutSequence {
    MORVA_CLASS("Vantor.Menus.Gacha", CharaGachaPlayer, GachaCutSequence)
  public:
    CharaGachaPlayer(CharaGachaPathManager* manager, Model::GachaDrawInfo* info)
        : CharaGachaPlayer(managed::NoConstructorTag{}) {
        Ctor(manager, info);
    }
    explicit CharaGachaPlayer(managed::NoConstructorTag) {}
    void Ctor(CharaGachaPathManager* manager, Model::GachaDrawInfo* info);

    void Initialize();
    void SetInfos();

    Model::Orvels::MCharacter* get_MCharacter() const { return character.Get(); }
    CharaGachaPathManager* get_PathManager() const { return pathManager.Get(); }

  private:
    managed::Ref<CharaGachaPathManager> pathManager;
};

class CharaGachaController : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.Gacha", CharaGachaController, MorvaEngine::MonoBehaviour)
  public:
    using InfoArray = managed::Array<Model::GachaDrawInfo*>;
    using TextureDict = System::Collections::Generic::Dictionary<System::String*, MorvaEngine::Texture2D*>;
    using NameList = System::Collections::Generic::List<System::String*>;
    using IntList = System::Collections::Generic::List<int32_t>;
    using PlayerList = System::Collections::Generic::List<CharaGachaPlayer*>;
    using Names = managed::Array<System::String*>;
    using LastAction = Pinwale::Action<bool>;

    void Start();
    void Initialize(InfoArray* infos);
    bool get_WasCached() const { return wasCached; }
    void PreStartAnimation();
    bool TapSkip();
    // Whether the first character's Cut01 has started (a tap before it skips nothing).
    bool get_HasStarted() const;

    static IntList* GetRarities(InfoArray* infos);
    void DestoryPrevCharacterTexture(CharaGachaPlayer* previous);

    // The path manager of a rarity; a rarity outside 2-5 gets the nearest one's.
    CharaGachaPathManager* ManagerFor(int32_t rarity);

    managed::Ref<MorvaEngine::GameObject> backGroundCamera;
    managed::Ref<CharaGachaPathManager> rarity2PathManager;
    managed::Ref<CharaGachaPathManager> rarity3PathManager;
    managed::Ref<CharaGachaPathManager> rarity4PathManager;
    managed::Ref<CharaGachaPathManager> rarity5PathManager;
    managed::Ptr<LastAction> OnPlayedLastCharacterAnimation;

    // Tests and diagnostics.
    TextureDict* get_TexturesDict() const { return texturesDict.Get(); }
    NameList* get_WaitingCacheTextureList() const { return waitingCacheTextureList.Get(); }
    NameList* get_WaitingCacheLocalizeTextureList() const { return waitingCacheLocalizeTextureList.Get(); }
    IntList* get_RaritiesList() const { return rarities.Get(); }
    PlayerList* get_PlayerList() const { return playerList.Get(); }
    CharaGachaPlayer* get_CurrentPlayer() const { return currentPlayer.Get(); }
    int32_t get_CurrentPlayerNumber() const { return currentPlayerNumber; }

  private:
    void SortGachaDrawInfos();
    PlayerList* CreateCharaGachaPlayers();
    static void RegisterCacheTextureName(NameList* list, Names* names);
    void RegisterCacheTexturesName(Names* names);
    void RegisterCacheLocalizeTexturesName(Names* names);
    void CacheAllCommonTextures();
    void CacheTexture(System::String* imageName, GachaTextureLoaders::Loader* loader, bool localized);
    void LoadedTexture(System::String* imageName);
    void SetCommonTexturesCut03AndCut04(int32_t rarity);
    void SetCommonTexturesCut01AndCut02(int32_t rarity);
    void StartAnimation();
    void CacheCharacterTexture(System::Action* action);
    void CacheCharaTexture(NameList* names, System::Action* action);
    void SetCurrentPlayerInfos();
    void PlayAnimationCut01();
    void PlayAnimationCut03();
    void PlayAnimationCut04();
    void PlayNextAnimation(System::Action* next);
    void PlayNextAnimationCut03();
    void PlayNextAnimationCut04();
    void PlayedCut04();
    CharaGachaPathManager* TableEntry(int32_t rarity);

    managed::Ptr<managed::Array<CharaGachaPathManager*>> managers;
    managed::Ptr<InfoArray> gachaDrawInfos;
    managed::Ptr<TextureDict> texturesDict;
    managed::Ptr<NameList> waitingCacheTextureList;
    managed::Ptr<NameList> waitingCacheLocalizeTextureList;
    managed::Ptr<IntList> rarities;
    managed::Ptr<PlayerList> playerList;
    int32_t currentPlayerNumber = 0;
    managed::Ptr<CharaGachaPlayer> currentPlayer;
    bool wasCached = false;
};

}  // namespace Vantor::Menus::Gacha
