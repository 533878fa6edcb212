/*
 * Passes the outcome of a draw from the scene through a command and view model to a view and its
 * list items. The scene waits for its own images, then gives the view the draw list, the shop
 * command and a callback; the view reports finished loads by name through that callback, and the
 * scene completes once the expected names have arrived. The box size travels separately: the
 * command refreshes it, and the view's count and button colour follow. Drawing again depends on
 * the list received at set-up, so a tap before then has no effect.
 */
#pragma once
// The result screen after a multi-draw: the first drawn character large over its rarity's background, band,
// letters and stars, one list item per drawn character, the box count against its size and the gacha's price;
// from here the player draws again through the shop's kept command, extends the box, edits teams or opens a
// character's detail.
#include <cstdint>

#include "game/common/BaseScene.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

class UIGrid;
class UILabel;
class UIScrollView;
class UISprite;
class UITexture;
namespace System {
class String;
namespace Collections::Generic {
template <class T>
class List;
}
}  // namespace System
namespace Pinwale {
template <class T>
class BindableList;
template <class T>
class BindableObject;
template <class... A>
class Action;
}  // namespace Pinwale
namespace MorvaEngine {
class GameObject;
class Texture2D;
}  // namespace MorvaEngine
namespace Vantor::Model {
class CharacterModel;
class GachaDrawInfo;
}  // namespace Vantor::Model
namespace Vantor::Common {
class CharacterThumbnailHolder;
}
namespace Vantor::Menus::Shop {
class ShopItemCommand;
}

namespace Vantor::Menus::CharaGachaResult {

class CharaGachaResultViewModel : public System::Object {
    MORVA_CLASS("Vantor.Menus.CharaGachaResult", CharaGachaResultViewModel, System::Object)
  public:
    using DrawList = Pinwale::BindableList<Model::GachaDrawInfo*>;
    using IntValue = Pinwale::BindableObject<int32_t>;
    using TextValue = Pinwale::BindableObject<System::String*>;

    CharaGachaResultViewModel();

    DrawList* get_DrawGachaInfoList() const { return drawGachaInfoList; }
    IntValue* get_MaxCharacter() const { return maxCharacter; }
    TextValue* get_ErrorString() const { return errorString; }
    MorvaEngine::Texture2D* get_ExecuteGachaTexture() const { return executeGachaTexture; }
    void set_ExecuteGachaTexture(MorvaEngine::Texture2D* value) { executeGachaTexture = value; }
    MorvaEngine::Texture2D* get_GachaCountTexture() const { return gachaCountTexture; }
    void set_GachaCountTexture(MorvaEngine::Texture2D* value) { gachaCountTexture = value; }
    MorvaEngine::Texture2D* get_GachaBonusTexture() const { return gachaBonusTexture; }
    void set_GachaBonusTexture(MorvaEngine::Texture2D* value) { gachaBonusTexture = value; }

  private:
    DrawList* drawGachaInfoList = nullptr;
    // Bindable, so that a change of box size reaches a view already on screen without a second
    // Initialize.
    IntValue* maxCharacter = nullptr;
    TextValue* errorString = nullptr;
    MorvaEngine::Texture2D* executeGachaTexture = nullptr;
    MorvaEngine::Texture2D* gachaCountTexture = nullptr;
    MorvaEngine::Texture2D* gachaBonusTexture = nullptr;
};

class CharaGachaResultCommand : public System::Object {
    MORVA_CLASS("Vantor.Menus.CharaGachaResult", CharaGachaResultCommand, System::Object)
  public:
    using InfoList = System::Collections::Generic::List<Model::GachaDrawInfo*>;

    explicit CharaGachaResultCommand(CharaGachaResultViewModel* model)
        : CharaGachaResultCommand(managed::NoConstructorTag{}) {
        viewModel = model;
    }
    // Leaves viewModel null; the constructor above delegates here first and then fills it in.
    explicit CharaGachaResultCommand(managed::NoConstructorTag) {}

    void SetValue(InfoList* list);
    void RequestExtendMaxCharacter();
    // A new box size on the player shows on the screen after this call, not at the moment the
    // player changes.
    void UpdateMaxCharacter();
    CharaGachaResultViewModel* GetViewModel() const { return viewModel.Get(); }

  private:
    managed::Ptr<CharaGachaResultViewModel> viewModel;
};

class CharaGachaResultItemView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.CharaGachaResult", CharaGachaResultItemView, MorvaEngine::MonoBehaviour)
  public:
    // Level at which a drawn character's maximum is looked up. If rarity 3 has rows of 60 at level
    // 1 and 40 at level 0, the label says 40; without a row at this level the label keeps its
    // text.
    static constexpr int32_t InitLimitBreakLevel = 0;

    void Initialize(Model::GachaDrawInfo* info);
    void OnClickDetailButton();

    managed::Ref<UILabel> characterName;
    managed::Ref<UILabel> specialAttackName;
    managed::Ref<UILabel> charaMaxLevel;
    managed::Ref<UILabel> soulAbilityName;
    managed::Ref<UILabel> soulAbilityDescLabel;
    managed::Ref<Vantor::Common::CharacterThumbnailHolder> thumbnail;
    managed::Ref<MorvaEngine::GameObject> newBadge;

    Model::GachaDrawInfo* get_Result() const { return result.Get(); }

  private:
    // Kept for the detail button, which hands this same object on as an array of one.
    managed::Ptr<Model::GachaDrawInfo> result;
    managed::Ptr<Model::CharacterModel> character;
};

class CharaGachaResultView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.CharaGachaResult", CharaGachaResultView, MorvaEngine::MonoBehaviour)
  public:
    using InfoList = System::Collections::Generic::List<Model::GachaDrawInfo*>;
    using LoadEnd = Pinwale::Action<System::String*>;

    static constexpr const char* ResultItemPrefabPath = "Menus/CharaGachaResult/CharaGachaResultListItem";
    // The rarity number is appended to this prefix: rarity 3 asks for
    // "CharacterGacha/chara_obi_rarity_3".
    static constexpr const char* ObiImageName = "CharacterGacha/chara_obi_rarity_";
    static constexpr const char* MojiImaneName = "chara_moji_rarity_";

    // Reports "CharacterBgLoad", "BackGroundLoad" and "AllMethodEnded" through loadEndCallback.
    // Both itemCommand and loadEndCallback may be null; the screen is then still set up.
    void Initialize(CharaGachaResultCommand* resultCommand, CharaGachaResultViewModel* model, InfoList* infos,
                    Shop::ShopItemCommand* itemCommand, LoadEnd* loadEndCallback);
    // Gold is checked before box space, so a player short of both hears about gold. Gold equal to
    // the price is enough.
    void OnClickBuy();
    void OnClickCharacterEdit();
    void OnClickExtendMaxCharacter();

    // Widgets are assigned from outside before Initialize. Set-up also runs with some of them left
    // unset, such as the grid, the price label or mojiTexture.
    managed::Ref<UIGrid> grid;
    managed::Ref<UIScrollView> scrollView;
    managed::Ref<UITexture> charaTexture;
    managed::Ref<UITexture> charaShadowTexture;
    managed::Ref<UITexture> bgTexture;
    managed::Ref<UITexture> obiTexture;
    managed::Ref<UITexture> mojiTexture;
    managed::Ref<UITexture> exceuteGachaTexture;
    managed::Ref<UITexture> gachaCountTexture;
    managed::Ref<UITexture> gachaBonusTexture;
    managed::Ref<UIGrid> starGrid;
    managed::Ref<UILabel> priceLabel;
    managed::Ref<UILabel> haveCharacterLabel;
    // Coloured by the box size against its largest value: with a limit of 300, a box of 299 shows
    // the enabled colour and 300 the disabled one. A limit that cannot be read counts as disabled.
    managed::Ref<UISprite> extendCharacterButtonSprite;

    int32_t get_Price() const { return price; }

  private:
    void UpdateCharactersNumLabel(int32_t maxCharacter);
    void SetBackground();
    void SetResultList();
    void Report(const char* name);

    managed::Ptr<CharaGachaResultCommand> command;
    managed::Ptr<CharaGachaResultViewModel> viewModel;
    managed::Ptr<InfoList> gachaDrawInfos;
    managed::Ptr<Shop::ShopItemCommand> shopCommand;
    // Price of the whole draw, not of one character: three results from a gacha priced 300 still
    // show 300.
    int32_t price = 0;
    managed::Ptr<LoadEnd> callBack;
    int32_t maxCharacterStorageSize = 0;
};

class CharaGachaResultScene : public Vantor::Common::BaseScene {
    MORVA_CLASS("Vantor.Menus.CharaGachaResult", CharaGachaResultScene, Vantor::Common::BaseScene)
  public:
    using StringList = System::Collections::Generic::List<System::String*>;

    managed::Ref<CharaGachaResultView> view;

    // Ticks off one awaited report. The three names may come in any order; an unknown or repeated
    // name does not bring completion closer.
    void LoadEndCallback(System::String* name);
    CharaGachaResultViewModel* get_ViewModel() const { return viewModel.Get(); }
    // Null until the scene's own localized images have been answered, so null also means that the
    // view has not been given the draw yet.
    StringList* get_LoadingList() const { return loadingList.Get(); }

  protected:
    void RegisteringTaskPhase() override;
    void PlayBGM() override;

  private:
    void LoadTextures();
    void Initialize();

    managed::Ptr<CharaGachaResultViewModel> viewModel;
    managed::Ptr<CharaGachaResultCommand> command;
    managed::Ptr<Shop::ShopItemCommand> shopCommand;
    managed::Ptr<StringList> loadingList;
};

}  // namespace Vantor::Menus::CharaGachaResult
