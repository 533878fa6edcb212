#pragma once
// The shop screen's components: the scene (three localized captions, then the view; its set-up ends once
// the banners and the 3D characters have reported and the theater check is over), the view (areas, tabs,
// the ticket badge, one page per offered gacha, the featured characters and their panel), a gacha page
// (banner carousel with lights, the two purchase buttons, decoration, arrow, the page's 3D character) and
// a banner.
#include <cstdint>

#include "game/common/BaseScene.h"
#include "game/menus/shop/ShopViewModels.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "platform/managed/corlib/DateTime.h"
#include "scripting-api/behaviours/Behaviour.h"

class UICenterOnChild;
class UIGrid;
class UILabel;
class UIScrollView;
class UISprite;
class UITable;
class UITexture;
class UIWrapContent;
namespace System {
class String;
}
namespace System::Collections::Generic {
template <class T>
class List;
}
namespace MorvaEngine {
class Camera;
class GameObject;
class Texture2D;
class Transform;
}  // namespace MorvaEngine
namespace Pinwale {
template <class... A>
class Action;
}
namespace Vantor::Common {
class ButtonController;
}
namespace Vantor::Model {
class CharacterModel;
class SceneParameter;
class ShopBannerModel;
class ShopItemModel;
namespace Orvels {
class MShopTheater;
class MSoulPiece;
}  // namespace Orvels
}  // namespace Vantor::Model
namespace Vantor::Menus::CharacterTheater {
class CharacterTheaterController;
}

namespace Vantor::Menus::Shop::ShopList {
class ShopListView;
}

namespace Vantor::Menus::Shop {

class ShopCommand;
class ShopItemView;
class ShopTicketView;
class ShopView;

class ShopBannerView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.Shop", ShopBannerView, MorvaEngine::MonoBehaviour)
  public:
    using KeyAction = Pinwale::Action<System::String*>;

    void Initialize(Model::ShopBannerModel* banner, KeyAction* endCallBack, KeyAction* loadCallBack);
    Model::ShopBannerModel* GetBannerModel() const { return bannerModel.Get(); }
    void OnClickHelp();
    void OnClickBannerDetail();
    void DragBanner(MorvaEngine::GameObject* centered);

    managed::Ref<UITexture> bannerTexture;
    managed::Ptr<Model::ShopBannerModel> bannerModel;
    managed::Ptr<KeyAction> endCallBack;
    managed::Ptr<KeyAction> loadCallBack;
};

class ShopGachaListView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.Shop", ShopGachaListView, MorvaEngine::MonoBehaviour)
  public:
    using KeyAction = Pinwale::Action<System::String*>;
    using BannerList = ShopViewModel::BannerList;
    using TransformList = System::Collections::Generic::List<MorvaEngine::Transform*>;
    using SpriteList = System::Collections::Generic::List<UISprite*>;
    static constexpr const char* SimpleBannerPrefabPath = "Menus/Shop/ShopBannerSimple";
    static constexpr const char* LightPrefabPath = "Default/Prefabs/Menus/Shop/Light";
    static constexpr const char* BannerNamePrefix = "ShopBanner";
    static constexpr const char* ModelNamePrefix = "chara3d_id";

    void Initialize(ShopView* shopView, ShopViewModel* shopViewModel, BannerList* banners, ShopCommand* shopCommand,
                    Model::ShopItemModel* gacha, MorvaEngine::GameObject* container, KeyAction* loadedCallback,
                    KeyAction* endCallback);
    // Wraps past either end; on the current page the banner becomes the shop's current one and its character shows.
    void SetPage(int32_t index);
    void Change3DModel();
    void SingleItemArrowView();
    void OnFinishedTutorialTheater();
    void SetBannerLists(TransformList* list) { bannerList = list; }
    void OnClickNext();
    void OnClickPrev();
    void OnClickNextGacha();
    void OnClickPrevGacha();
    void OnClickBannerDetail();
    void DragBanner(MorvaEngine::GameObject* centered);
    void Update();
    void OnChangeBanner(Model::ShopBannerModel* banner);
    void OnChangeGachaItem(ShopGachaListView* page);
    void OnUpdateBannerModelList(BannerList* list);

    int32_t get_NowBanner() const { return nowBanner; }
    float get_NowChangeBannerTime() const { return nowChangeBannerTime; }

    managed::Ref<UIGrid> shopBannerGrid;
    managed::Ref<ShopItemView> buyButton;
    managed::Ref<ShopItemView> buystraightButton;
    managed::Ref<UIGrid> lights;
    managed::Ref<UICenterOnChild> center;
    managed::Ref<UITexture> exceuteGachaTexture;
    managed::Ref<UITexture> exceuteStraightGachaTexture;
    managed::Ref<UITexture> gachaCountTexture;
    managed::Ref<UITexture> gachaStraightCountTexture;
    managed::Ref<UITexture> gachaBonusTexture;
    managed::Ref<MorvaEngine::GameObject> bannerDecoration;
    managed::Ref<MorvaEngine::GameObject> gachaItemArrow;
    managed::Ref<Vantor::Common::ButtonController> continutyButton;
    managed::Ref<MorvaEngine::GameObject> gachaBanner;
    int32_t id = 0;
    managed::Ref<MorvaEngine::GameObject> rotation3d;
    float rotationSpeed = 0.15f;
    managed::Ref<MorvaEngine::GameObject> charactersContainer;
    managed::Ptr<BannerList> bannerModelList;
    managed::Ptr<KeyAction> EndCallback;
    managed::Ptr<KeyAction> LoadedCallback;
    int32_t bannerCount = 0;
    managed::Ptr<SpriteList> lightList;
    int32_t nowBanner = 0;
    float changeBannerTime = 10.0f;
    float nowChangeBannerTime = 0.0f;
    managed::Ptr<TransformList> bannerList;
    managed::Ptr<ShopCommand> command;
    managed::Ref<ShopView> view;
    managed::Ptr<ShopViewModel> viewModel;
    managed::Ptr<Model::ShopItemModel> shopModel;
    managed::Ptr<Model::ShopItemModel> straightModel;
    bool isCurrent = false;

  private:
    void CrerateBannerList();
    void HandBannerDrag();
};

class ShopView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.Shop", ShopView, MorvaEngine::MonoBehaviour)
  public:
    using KeyAction = Pinwale::Action<System::String*>;
    using ItemList = ShopViewModel::ItemList;
    using PageList = System::Collections::Generic::List<ShopGachaListView*>;
    using StringList = System::Collections::Generic::List<System::String*>;
    using ObjectList = System::Collections::Generic::List<MorvaEngine::GameObject*>;
    using SoulPieceList = System::Collections::Generic::List<Model::Orvels::MSoulPiece*>;
    enum class ParamType : int32_t { HP = 0, ATK = 1, DEF = 2 };
    static constexpr const char* GachaItemPrefabPath = "Menus/Shop/GachaListItem";
    static constexpr const char* RarityStarPrefabPath = "Menus/Shop/ShopRarityStar";
    static constexpr const char* ShadowShaderName = "VANTOR/Characters/Character One Light Shadow";
    static constexpr int32_t TutorialTheaterId = 9210;

    void Initialize(ShopViewModel* model, ShopCommand* shopCommand, KeyAction* endCallback);
    void OnGachaView();
    void OnTicketView();
    void OnShopListView();
    void OnOrbGachaView();
    void NextGachaItem(ShopGachaListView* page);
    void LoadedCallback(System::String* key);
    int32_t GetHaveTicket();
    static void SetBadge(MorvaEngine::GameObject* badge, int32_t count);
    void OnUpdateShopItemsList(ItemList* list);
    void OnChangeShopState(ShopSceneState state);
    void OnChangeGacha(ShopGachaListView* page);
    void OnChangeBanner(Model::ShopBannerModel* banner);
    void CheckCurrentState();
    void DragBanner(MorvaEngine::GameObject* centered);
    // Entering from My Page, the viewable shop theaters with plays left today are queued (their counts grown) and
    // played with the base depth raised by 300, onEnd running when they start; otherwise onEnd runs at once.
    void TheaterStartCheck(System::Action* onEnd);
    // The theater's count back to 0 once its reset time of day has passed since the stored reset moment.
    static void TheaterCountCheck(Model::Orvels::MShopTheater* theater);
    // Today's reset moment as text: the application date "yyyy/MM/dd " and the reset time "HH:mm:ss".
    static System::String* GetTodayResetTime(Model::Orvels::MShopTheater* theater);
    // The application time is strictly later than the moment.
    static bool TimeOverCheck(managed::corlib::DateTimeOffset moment);
    // Today's reset moment is strictly later than the last one.
    static bool ResetCheck(managed::corlib::DateTimeOffset last, managed::corlib::DateTimeOffset todayReset);
    static constexpr const char* TheaterCountKey = "shop_theater_count";
    static constexpr const char* TheaterResetTimeKey = "shop_theater_reset_time";
    static constexpr int32_t TheaterBaseDepth = 300;

    void LoadCharacterModelAssetBundle(System::Action* callback);
    void CreateCharacters(System::Action* callback);
    MorvaEngine::GameObject* InstantiateCharacter(Model::CharacterModel* character);
    MorvaEngine::GameObject* SetInitButton3dCameraPos(MorvaEngine::GameObject* model);
    System::String* GetMaxParameter(Model::CharacterModel* character, ParamType type);
    static int32_t GetSoulMaxParam(SoulPieceList* pieces, ParamType type);
    void SetCharacterAbilityLabel(SoulPieceList* pieces);
    void IntroductionCharacterMove();
    void StartHandler();
    void CompleteHandler();
    void Update();

    PageList* get_Pages() const { return shopGachaListViews.Get(); }
    // The banners of every page built.
    int32_t CountBanners() const;
    bool get_IsGachaTop() const { return isGachaTop; }

    managed::Ref<MorvaEngine::GameObject> gachaItemObj;
    managed::Ref<MorvaEngine::GameObject> charactersContainer;
    managed::Ref<MorvaEngine::GameObject> characterInfo;
    managed::Ref<MorvaEngine::GameObject> stageObj;
    managed::Ref<MorvaEngine::GameObject> ticketObj;
    managed::Ref<ShopTicketView> ticketView;
    managed::Ref<MorvaEngine::GameObject> shopListObj;
    managed::Ref<ShopList::ShopListView> shopListView;
    managed::Ref<MorvaEngine::GameObject> introductionCharacter;
    managed::Ref<MorvaEngine::GameObject> shopBackGround;
    managed::Ref<UITable> gachaItemGrid;
    managed::Ref<UIScrollView> gachaItemScrollView;
    managed::Ref<UICenterOnChild> center;
    managed::Ref<UITexture> toTicketTexture;
    managed::Ref<Vantor::Common::ButtonController> changeGachaButton;
    managed::Ref<UISprite> shopListButton;
    managed::Ref<MorvaEngine::GameObject> ticketBadge;
    managed::Ref<MorvaEngine::GameObject> ticketIcon;
    managed::Ref<MorvaEngine::GameObject> gachaIcon;
    managed::Ref<CharacterTheater::CharacterTheaterController> theater;
    managed::Ref<MorvaEngine::Camera> cameraUI;
    managed::Ref<MorvaEngine::Camera> camera3d;
    managed::Ref<MorvaEngine::GameObject> characterTargetPos;
    managed::Ref<MorvaEngine::GameObject> characterStage;
    managed::Ref<UILabel> characterName;
    managed::Ref<UILabel> specialAttackName;
    managed::Ref<UILabel> specialAttackDescription;
    managed::Ref<UISprite> characterElement;
    managed::Ref<UILabel> statusHPValue;
    managed::Ref<UILabel> statusATKValue;
    managed::Ref<UILabel> statusDEFValue;
    managed::Ref<UILabel> abilityName;
    managed::Ref<UILabel> abilityDescription;
    managed::Ref<UIGrid> rarityGrid;
    managed::Ptr<ObjectList> buttonList;
    int32_t positionCount = 0;
    managed::Ref<MorvaEngine::GameObject> rotation3d;
    float rotationSpeed = 0.15f;
    bool isIntroductionCharacterMoved = false;

    managed::Ptr<ShopViewModel> viewModel;
    managed::Ptr<ShopCommand> command;
    managed::Ptr<Model::SceneParameter> parameter;
    managed::Ptr<KeyAction> EndCallback;
    managed::Ptr<Model::ShopItemModel> commonGachaItemModel;
    managed::Ptr<Model::ShopItemModel> limitedGachaItemModel;
    managed::Ptr<ItemList> shopItemModelList;
    managed::Ptr<PageList> shopGachaListViews;
    managed::Ptr<StringList> loadList;
    bool isTicketGachaDone = false;
    bool isGachaTop = true;

  private:
    void UpdateBannerModelList();
    void SetInitPage();
    void SetToggleTexture(const char* image);
};

class ShopScene : public Vantor::Common::BaseScene {
    MORVA_CLASS("Vantor.Menus.Shop", ShopScene, Vantor::Common::BaseScene)
  public:
    using State = ShopSceneState;
    using StringList = System::Collections::Generic::List<System::String*>;

    void Initialize();
    void LoadEndCallback(System::String* key);
    // Draws off-screen, ahead of the shop, one of the pairings its first frames draw its loaded pictures with: the
    // toolkit's default shader with a picture of the kind an image file loads as (32-bit colour, sides no power of
    // two, bilinear, repeating, no mipmaps), under one clipping panel (the gacha's texts) and under two (its banners),
    // the next one not drawn yet at each call, on the driver's warm-up thread where the device has one
    // (UIWarmUp::WarmUpWidgetPairing): on a device whose shader cache is empty each built its driver code in a shop
    // frame of its own. The home page, which the shop opens from, calls it while it stands still. Returns 1 when one
    // was drawn, 0 once both have been (or on a device that draws nothing off-screen).
    static int32_t WarmUpAhead();
    // The picture WarmUpAhead draws those pairings with, made at its first call and kept for the process.
    static MorvaEngine::Texture2D* AheadPicture();
    // Tests and diagnostics: how often the set-up's completion (theater check, then the task's end) ran.
    int32_t get_Completions() const { return completions; }

    managed::Ref<ShopView> view;
    managed::Ptr<ShopViewModel> viewModel;
    managed::Ptr<ShopCommand> command;
    managed::Ptr<StringList> loadingList;

  protected:
    void RegisteringTaskPhase() override;

  private:
    int32_t completions = 0;
};

}  // namespace Vantor::Menus::Shop
