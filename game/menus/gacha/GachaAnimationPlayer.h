#pragma once
// The draw animation over an anchored layout: the cut objects are found by child path under five anchors of
// the screen, one player per drawn character with its own rarity text and paths, the first character from
// Cut01 as soon as its textures are set, each further one from Cut03 after the hand-over point, taps to Cut04
// or to the next character's Cut04.
#include <cstdint>
#include <initializer_list>

#include "game/menus/gacha/GachaCutSequence.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"

namespace System::Collections::Generic {
template <class K, class V>
class Dictionary;
}
namespace Pinwale {
class ILogger;
}
namespace MorvaEngine {
class Texture;
class Transform;
}  // namespace MorvaEngine

namespace Vantor::Menus::Gacha {

class GachaAnimationPlayer : public GachaCutSequence {
    MORVA_CLASS("Vantor.Menus.Gacha", GachaAnimationPlayer, GachaCutSequence)
  public:
    using Transform = MorvaEngine::Transform;
    using TextureDict = System::Collections::Generic::Dictionary<System::String*, MorvaEngine::Texture2D*>;
    using Names = managed::Array<System::String*>;

    static constexpr int32_t BackgroundTextureHeightConstant = 640;
    static constexpr int32_t NeedDialogMinimumRarity = 4;
    static constexpr const char* ReplaceRarity = "%%rarity%%";
    static constexpr const char* ReplaceDialog = "%%Direction%%";
    static constexpr const char* Cut01Path = "cut01_%%rarity%%";
    static constexpr const char* Cut02Path = "cut02";
    static constexpr const char* Cut03RayPath = "cut03_ray_%%rarity%%";
    static constexpr const char* Cut03DialogPath = "cut03_dialog_%%Direction%%";
    static constexpr const char* Cut03DialogTelop = "cut03_dialog_telop";
    static constexpr const char* Cut04BgPath = "cut04_bg_%%rarity%%";
    static constexpr const char* Cut04CharaPath = "cut04_chara_%%rarity%%";
    static constexpr const char* Cut04ObiPath = "cut04_obi_%%rarity%%";
    static constexpr const char* Cut04SparksPath = "cut04_sparks_%%rarity%%";

    GachaAnimationPlayer(Model::GachaDrawInfo* info, Transform* root, Transform* center, Transform* bottom,
                         Transform* centerObi, Transform* leftBottom)
        : GachaAnimationPlayer(managed::NoConstructorTag{}) {
        Ctor(info, root, center, bottom, centerObi, leftBottom);
    }
    explicit GachaAnimationPlayer(managed::NoConstructorTag) {}
    void Ctor(Model::GachaDrawInfo* info, Transform* root, Transform* center, Transform* bottom, Transform* centerObi,
              Transform* leftBottom);

    void Initialize();
    bool NeedCut03Dialog();
    MorvaEngine::GameObject* GetCut01();
    MorvaEngine::GameObject* GetCut02();
    MorvaEngine::GameObject* GetCut03Ray();
    MorvaEngine::GameObject* GetCut03Dialog();
    MorvaEngine::GameObject* GetCut03DialogTelop();
    MorvaEngine::GameObject* GetCut04Bg();
    MorvaEngine::GameObject* GetCut04Character();
    MorvaEngine::GameObject* GetCut04Obi();
    MorvaEngine::GameObject* GetCut04Sparks();

    Names* GetCut01TextureNames();
    Names* GetCut02TextureNames();
    Names* GetCut03TextureNames();
    Names* GetCut04TextureNames();
    Names* GetCut04LocalizeTextureNames();

    void SetCut01Textures(TextureDict* dict);
    void SetCut02Textures(TextureDict* dict);
    void SetCut03Textures(TextureDict* dict);
    void SetDialogTexture(TextureDict* dict);
    void SetCut04TexturesExceptCharacter(TextureDict* dict);
    void SetCut04CharaTexture(TextureDict* dict);
    void SetCut04CharaName();

    System::String* get_CharacterRawImagePath();
    System::String* get_DialogRawImagePath();
    System::String* get_BackGroundImageName();
    System::String* get_Rarity() const { return rarity.Get(); }
    Model::GachaDrawInfo* get_GachaDrawInfo() const { return gachaDrawInfo.Get(); }
    Model::Orvels::MCharacter* get_mCharacter() const { return character.Get(); }
    float CalcScaleSize();
    System::String* ReplaceRarityPath(System::String* path);

  private:
    // The game object at the path under the anchor; a missing one is the scene's fault (one error line),
    // unless it may be missing.
    MorvaEngine::GameObject* Child(Transform* anchor, const char* path, bool optional = false);
    System::String* Path(const char* pattern);
    MorvaEngine::Texture2D* Texture(TextureDict* dict, System::String* name);
    void SetImage(std::initializer_list<const char*> paths, MorvaEngine::Texture* texture, Transform* anchor,
                  bool withSize);
    void SetImageChild(std::initializer_list<const char*> paths, MorvaEngine::Texture* texture, Transform* anchor);
    void SetParticleImage(std::initializer_list<const char*> paths, MorvaEngine::Texture* texture, Transform* anchor);
    void SetParticleImageChild(std::initializer_list<const char*> paths, MorvaEngine::Texture* texture,
                               Transform* anchor);
    void SetCharaTexture(MorvaEngine::GameObject* target, MorvaEngine::Texture* texture);
    void SetScaleSize(MorvaEngine::GameObject* target, MorvaEngine::Texture* texture);

    managed::Ptr<System::String> rarity;
    int32_t contentRarity = 0;
    managed::Ptr<Model::GachaDrawInfo> gachaDrawInfo;
    managed::Ref<Transform> animationRoot;
    managed::Ref<Transform> anchorCenter;
    managed::Ref<Transform> anchorBottom;
    managed::Ref<Transform> anchorCenterObi;
    managed::Ref<Transform> anchorLeftBottom;
};

class CharaGachaAnimationController : public System::Object {
    MORVA_CLASS("Vantor.Menus.Gacha", CharaGachaAnimationController, System::Object)
  public:
    using Transform = MorvaEngine::Transform;
    using InfoArray = managed::Array<Model::GachaDrawInfo*>;
    using TextureDict = GachaAnimationPlayer::TextureDict;
    using NameList = System::Collections::Generic::List<System::String*>;
    using PlayerList = System::Collections::Generic::List<GachaAnimationPlayer*>;
    using Names = managed::Array<System::String*>;
    using LastAction = Pinwale::Action<bool>;

    CharaGachaAnimationController(Transform* root, Transform* center, Transform* bottom, Transform* rightBottom,
                                  Transform* leftBottom)
        : CharaGachaAnimationController(managed::NoConstructorTag{}) {
        Ctor(root, center, bottom, rightBottom, leftBottom);
    }
    explicit CharaGachaAnimationController(managed::NoConstructorTag) {}
    void Ctor(Transform* root, Transform* center, Transform* bottom, Transform* rightBottom, Transform* leftBottom);

    void Initialize(InfoArray* infos);
    bool get_WasCached() const { return wasCached; }
    void StartAnimation();
    bool TapSkip();
    bool get_HasStarted() const;
    static void SortGachaDrawInfos(InfoArray* infos) { MoveBestDrawFirst(infos); }
    GachaAnimationPlayer* CreateGachaAnimationPlayer(Model::GachaDrawInfo* info);
    void SetBaseTexture(managed::Array<GachaAnimationPlayer*>* players);

    managed::Ptr<LastAction> OnPlayedLastCharacterAnimation;

    // Tests and diagnostics.
    PlayerList* get_PlayerList() const { return gachaAnimationPlayerList.Get(); }
    GachaAnimationPlayer* get_CurrentPlayer() const { return currentPlayer.Get(); }
    int32_t get_CurrentPlayerNumber() const { return currentPlayerNumber; }
    NameList* get_WaitingCacheTextureList() const { return waitingCacheTextureList.Get(); }
    NameList* get_WaitingCacheLocalizeTextureList() const { return waitingCacheLocalizeTextureList.Get(); }
    TextureDict* get_TextureDict() const { return textureDict.Get(); }

  private:
    static void RegisterCacheTextureName(NameList* list, Names* names);
    void RegisterCacheTexturesName(Names* names);
    void RegisterCacheLocalizeTexturesName(Names* names);
    void CacheAllTextures();
    void CacheTexture(System::String* name);
    void CacheLocalizeTexture(System::String* name);
    void LoadedTexture(System::String* name);
    void PlayedCut04();
    // The subtitle object under the bottom anchor is shared by all players: this one's text again.
    void ReapplySubtitle(GachaAnimationPlayer* player);

    managed::Ptr<PlayerList> gachaAnimationPlayerList;
    managed::Ptr<TextureDict> textureDict;
    managed::Ptr<NameList> waitingCacheTextureList;
    managed::Ptr<NameList> waitingCacheLocalizeTextureList;
    managed::Ptr<GachaAnimationPlayer> currentPlayer;
    int32_t currentPlayerNumber = 0;
    managed::Ref<Transform> animationRoot;
    managed::Ref<Transform> anchorCenter;
    managed::Ref<Transform> anchorBottom;
    managed::Ref<Transform> anchorRightBottom;
    managed::Ref<Transform> anchorLeftBottom;
    bool wasCached = false;
};

}  // namespace Vantor::Menus::Gacha
