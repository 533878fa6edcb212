/*
 * Declares a screen component whose public references point at widgets, prefabs, grids and
 * cameras, while the data it works on sits in private pointers. Initialize hands it the view
 * model, the command and an end callback; methods such as UpdateLinksGrid then rebuild one part of
 * the display from the character they are given. A sale leaves the view and comes back:
 * SellConfirmScene holds a reference to it and calls either SellRequest or
 * SellConfirmCancelButtonClicked. The balloon and the door animation are components of their own
 * and share no fields with the view.
 */
#pragma once
// The character detail view: decides the screen's mode from the previous scene, shows the character's
// statuses, limit-break marks, link slots and rarity doors for that mode, builds the tappable 3D model and
// handles the screen's buttons (sell, power-up, link slot, soul board, team edit, home, back) and the gacha
// result's repeated purchase. CharacterLinkBalloonView names a linked character; CharacterDetailBgAnimation
// pulses a door texture.
#include <cstdint>

#include "game/common/Scenes.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace System {
// The types up to CharacterDetailViewModel are only declared, which is enough because this header
// holds them through pointers and managed references. Code that uses their members, such as
// setting the width of slotBgSprite, has to include their own headers.
class Action;
class String;
namespace Collections::Generic {
template <class T>
class List;
}
}  // namespace System
namespace managed {
template <class T>
class Array;
}
namespace Pinwale {
template <class... A>
class Action;
}
namespace MorvaEngine {
class Camera;
class CapsuleCollider;
class GameObject;
class Transform;
}  // namespace MorvaEngine
namespace Vantor::Model {
class CharacterModel;
class GachaDrawInfo;
class TeamModel;
namespace Orvels {
class MGacha;
class MSoulPiece;
}  // namespace Orvels
}  // namespace Vantor::Model
namespace Vantor::Common {
class CharacterMenuController;
class CharacterThumbnailHolder;
namespace UI {
class Gauge;
}
}  // namespace Vantor::Common
namespace Vantor::Menus::CharacterEquipment {
class EquipmentSlotDescriptionHover;
}
namespace Vantor::Menus::Shop {
class ShopItemCommand;
}
class UIGrid;
class UILabel;
class UISprite;
class UITexture;

namespace Vantor::Menus::CharacterDetail {

class CharacterDetailCommand;
class CharacterDetailViewModel;

// The numbers are written out so that reordering the names cannot change them. MORVA_ENUM repeats
// the list, so a new parameter has to be added in both places.
enum class ParamType : int32_t { HP = 0, ATK = 1, DEF = 2, SP = 3, CRT = 4 };
MORVA_ENUM("Vantor.Menus.CharacterDetail", ParamType, HP, ATK, DEF, SP, CRT)

enum class SpriteVector : int32_t { Plus = 0, Minus = 1 };
MORVA_ENUM("Vantor.Menus.CharacterDetail", SpriteVector, Plus, Minus)

// The name of a linked character and its link skill above its slot; closes itself after the shown time.
class CharacterLinkBalloonView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.CharacterDetail", CharacterLinkBalloonView, MorvaEngine::MonoBehaviour)
  public:
    static constexpr float visibleValue = 1.0f;
    static constexpr float hideValue = 0.0f;
    static constexpr float transitionTime = 0.2f;

    managed::Ref<UISprite> balloonArrowSprite;
    managed::Ref<UILabel> characterNameLabel;
    managed::Ref<UILabel> detailLabel;

    void Awake();
    void Initialize(Model::CharacterModel* character, float arrowX);
    // A pending close is replaced: a second tap keeps the balloon for the full time again.
    void Show(float seconds);
    void Close();
    bool get_IsShowing() const { return isShowing; }

  private:
    // Private, so other code can ask through get_IsShowing but cannot change the state behind the
    // balloon's back.
    bool isShowing = false;
};

// Fades its door texture in and out with a period of twice bgVectorChangeTime while enabled.
class CharacterDetailBgAnimation : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.CharacterDetail", CharacterDetailBgAnimation, MorvaEngine::MonoBehaviour)
  public:
    managed::Ref<UITexture> bgTexture;
    // Half of the fade's period, in seconds: at the default 2.0 the door goes from one end to the
    // other in 2 seconds and is back where it began after 4.
    float bgVectorChangeTime = 2.0f;
    float delayTime = 0.0f;
    SpriteVector spriteVector = SpriteVector::Plus;
    bool ignoreTimeScale = false;
    bool isPlay = false;
    bool mStarted = false;
    float mStartTime = 0.0f;
    float mChangeTime = 0.0f;
    float mDuration = 0.0f;
    float textureBaseAlpha = 0.0f;

    void Awake();
    void OnDisable();
    // Takes its time from the frame and leaves the work to Step, so the fade can also be advanced
    // by a chosen dt without real frames.
    void Update();
    void PlayingNow();
    void Reset();
    // One frame's step of dt seconds (Update passes the frame time).
    void Step(float dt);
};

class CharacterDetailView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.CharacterDetail", CharacterDetailView, MorvaEngine::MonoBehaviour)
  public:
    using EndCallback = Pinwale::Action<System::String*>;
    using PieceArray = managed::Array<Model::Orvels::MSoulPiece*>;

    static constexpr const char* RarityStarPrefabPath = "Menus/CharacterDetail/Star";
    static constexpr const char* CharacterThumbnailSmallPrefabPath = "Common/CharacterThumbnailSmall";
    // A colour tag for label text, with two hex digits each for red, green and blue: FF, 00, 00 is
    // full red.
    static constexpr const char* RedColorCode = "[FF0000]";
    // The shader is identified by this string, so it has to match the shader's own name exactly,
    // spaces included.
    static constexpr const char* CharacterShadowShader = "VANTOR/Characters/Character One Light Shadow";

    // Status display.
    managed::Ref<UILabel> characterName;
    managed::Ref<UILabel> levelLabel;
    managed::Ref<UILabel> expLabel;
    // The value and delta labels come in pairs, one pair for each of the five ParamType values. A
    // sixth parameter would need its own pair here as well as the enum entry.
    managed::Ref<UILabel> hpValueLabel;
    managed::Ref<UILabel> hpDeltaLabel;
    managed::Ref<UILabel> atkValueLabel;
    managed::Ref<UILabel> atkDeltaLabel;
    managed::Ref<UILabel> defValueLabel;
    managed::Ref<UILabel> defDeltaLabel;
    managed::Ref<UILabel> crtValueLabel;
    managed::Ref<UILabel> crtDeltaLabel;
    managed::Ref<UILabel> spValueLabel;
    managed::Ref<UILabel> spDeltaLabel;
    managed::Ref<UILabel> specialAttackNameLabel;
    managed::Ref<UILabel> specialAttackDescLabel;
    managed::Ref<UILabel> linkSkillNameLabel;
    managed::Ref<UILabel> linkSkillDescLabel;
    managed::Ref<UILabel> charaLinkEmptyLabel;
    managed::Ref<UILabel> getCharacterName;
    managed::Ref<UISprite> characterNameBg;
    managed::Ref<UISprite> maxLevelSprite;
    // Its width is the length of the link row and so sets the cell size: 350 units shared by four
    // slots give cells of 87 units, the fraction of 87.5 being dropped. Resizing this sprite moves
    // the slots.
    managed::Ref<UISprite> slotBgSprite;
    managed::Ref<UITexture> rarityBgLeftTexture;
    managed::Ref<UITexture> rarityBgRightTexture;
    managed::Ref<UITexture> rarityBgLeftAnimTexture;
    managed::Ref<UITexture> rarityBgRightAnimTexture;
    managed::Ref<UITexture> retryGoldTexture;
    managed::Ref<UITexture> retryTicketTexture;
    managed::Ref<UITexture> soulupTexture;
    managed::Ref<UITexture> powerupTexture;
    managed::Ref<UITexture> charalinkTexture;
    managed::Ref<Vantor::Common::CharacterThumbnailHolder> characterThumbnailView;
    managed::Ref<Vantor::Common::UI::Gauge> expGauge;
    managed::Ref<MorvaEngine::GameObject> expGaugeValue;
    managed::Ref<MorvaEngine::GameObject> limitBreakLevelContainer;
    managed::Ref<UIGrid> charaLinkBgGrid;
    // Holds one child per slot, open or locked: a character with two open slots out of four leaves
    // four children here, not two.
    managed::Ref<UIGrid> charaLinkGrid;
    managed::Ref<UIGrid> rarityGrid;
    // Template for an open slot, with lockPrefab as the one for a locked slot. Copies of them are
    // placed in the row, so the templates themselves can stay under an inactive parent and are not
    // drawn.
    managed::Ref<MorvaEngine::GameObject> emptyBgPrefab;
    managed::Ref<MorvaEngine::GameObject> lockPrefab;
    managed::Ref<CharacterEquipment::EquipmentSlotDescriptionHover> slotDescriptionHover;
    managed::Ref<CharacterLinkBalloonView> characterLinkBalloon;
    // Mode objects and buttons.
    managed::Ref<MorvaEngine::GameObject> characterGetObj;
    managed::Ref<MorvaEngine::GameObject> datailObj;
    managed::Ref<MorvaEngine::GameObject> datailName;
    managed::Ref<MorvaEngine::GameObject> sellButton;
    managed::Ref<MorvaEngine::GameObject> homeIcon;
    managed::Ref<MorvaEngine::GameObject> retryButton;
    managed::Ref<MorvaEngine::GameObject> backButton;
    managed::Ref<MorvaEngine::GameObject> newBadgeObject;
    managed::Ref<MorvaEngine::GameObject> retryBtnGold;
    managed::Ref<MorvaEngine::GameObject> retryBtnTicket;
    managed::Ref<UILabel> amountBefore;
    managed::Ref<UILabel> amountNeedTicket;
    // The 3D model.
    managed::Ref<MorvaEngine::GameObject> character;
    managed::Ref<MorvaEngine::CapsuleCollider> characterCollider;
    managed::Ref<MorvaEngine::Transform> charactersContainer;
    managed::Ref<MorvaEngine::Transform> characterPositionRef;
    // The model has a camera of its own, drawn after the background's camera and before this one,
    // so a popup covers the model. That holds only while this camera's culling mask leaves out the
    // model's layer and the background's.
    managed::Ref<MorvaEngine::Camera> cameraUI;
    managed::Ref<MorvaEngine::Camera> cameraCharacter;

    void Start();
    void Initialize(CharacterDetailViewModel* model, CharacterDetailCommand* detailCommand, EndCallback* endCallback);
    void CalledSceneCheck();
    void SetLocalizeLoad();
    void EnableCharacterTap(bool enable);
    void ShowTutorialNav();

    // Status display.
    void OnChangeTeam(System::Object* sender, System::Object* change);
    void OnChangeCharacter(System::Object* sender, System::Object* change);
    void UpdateCharacterStatuses(Model::CharacterModel* character, System::Action* callback);
    int32_t GetMaxParameter(Model::CharacterModel* character, ParamType type);
    // Static like GetCharacterFullMaxLevel and SetParamDelta: it has no view to read from, so
    // everything it needs must come in through the arguments.
    static int32_t GetSoulMaxParam(PieceArray* pieces, ParamType type);
    static int32_t GetCharacterFullMaxLevel(Model::CharacterModel* character);
    static void SetParamDelta(UILabel* label, int32_t value, int32_t correction);
    // Reads the link slot master row for the character's rarity and places the open slots first,
    // then the locked ones. With a slot_quantity of 4 and a LinkSlotCount of 2 the row reads open,
    // open, locked, locked. It also works on a view that never went through Initialize and has
    // just the link row's references set, so it must not come to depend on the view model.
    void UpdateLinksGrid(Model::CharacterModel* character);
    void UpdateSlidingDoors(Model::CharacterModel* character, System::Action* callback);
    void UpdateSellButton(Model::CharacterModel* character, System::Action* callback);
    static System::String* GetInitDelta();
    // The colour word of the door images; empty outside rarities 1 to 5.
    static const char* DoorWord(int32_t rarity);

    // The model and the buttons.
    void CreateCharacterView(System::Action* callback);
    void UpdateCharacterModelPosition();
    void PlayAttackAnimation(Vantor::Common::CharacterMenuController* controller);
    void OnClickSell();
    void OnClickBuy();
    void OnClickUse();
    void OnClickPowerup();
    void OnClickLinkSlot();
    void OnClickSoul();
    void OnClickCharacterEdit();
    void OnClickBack();
    void OnClickMyPage();
    void SellConfirmOkButtonClicked();
    // Called by the confirm popup, which does not close itself on cancel but leaves what follows
    // to this method.
    void SellConfirmCancelButtonClicked();
    void CallPlaySellSE();
    // Public because the confirm popup calls it directly, from a callback that runs after the
    // popup has closed. It takes no argument, so the character to sell has to come from the view's
    // own state.
    void SellRequest();
    void GachaResultInit();
    void BuySucceed(System::Object* sender, System::Object* change);
    int32_t GetAmount();

    // Tests and diagnostics.
    Model::CharacterModel* get_CharacterModel() const { return characterModel.Get(); }
    Vantor::Common::Scenes get_Scene() const { return scene; }
    bool get_IsNotSell() const { return isNotSell; }
    bool get_IsBookItem() const { return isBookItem; }
    bool get_IsClickSlot() const { return isClickSlot; }
    int32_t get_PlayAnimationNo() const { return playAnimationNo; }
    // Returns the view's own list and not a copy, so a caller that edits it changes the view.
    System::Collections::Generic::List<System::String*>* get_PlayAnimationNames() const {
        return playAnimationNames.Get();
    }
    Model::GachaDrawInfo* get_GachaDrawInfo() const { return gachaDrawInfo.Get(); }
    int32_t get_Price() const { return price; }

  private:
    // The same gacha again through the shop command, whose handlers lead to the draw's animation.
    void RepeatDraw();
    // Returns an Enumerator, so it is a coroutine that advances in steps; CallPlaySellSE is the
    // public method with a plain void signature.
    managed::Enumerator PlaySellSE();
    void SetCharacterName(System::String* nameKey);
    void OpenCloseOnlyPopup(const char* title, const char* message);
    void OpenBoxFullPopup();
    bool BoxHasRoom();
    void Report(const char* name);

    managed::Ptr<CharacterDetailViewModel> viewModel;
    managed::Ptr<CharacterDetailCommand> command;
    managed::Ptr<EndCallback> BindEndCallback;
    managed::Ptr<Model::CharacterModel> characterModel;
    managed::Ptr<Model::TeamModel> team;
    managed::Ptr<System::Collections::Generic::List<System::String*>> playAnimationNames;
    int32_t playAnimationNo = 0;
    bool isClickSlot = false;
    bool isNotSell = false;
    bool isBookItem = false;
    // Starts as None, so get_Scene returns None until a scene has been stored here.
    Vantor::Common::Scenes scene = Vantor::Common::Scenes::None;
    managed::Ptr<Model::Orvels::MGacha> mGacha;
    managed::Ptr<Model::GachaDrawInfo> gachaDrawInfo;
    int32_t price = 0;
    managed::Ptr<Shop::ShopItemCommand> shopCommand;
};

}  // namespace Vantor::Menus::CharacterDetail
