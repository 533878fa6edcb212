#pragma once
// The growth board's frame: the purchase type, the view model its view binds to, the command that loads the
// board, buys node levels and applies the server's answer once the view's effect is over, and the scene that
// caches the character's settings bundle and the exp-max picture before it sets the board up.
#include <cstdint>

#include "game/common/BaseScene.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"

namespace System::Collections::Generic {
template <class T>
class List;
}
namespace Pinwale {
template <class T>
class BindableObject;
template <class T>
class BindableList;
template <class... A>
class Action;
class ILogger;
}  // namespace Pinwale
namespace MorvaEngine {
class Texture2D;
}
namespace Vantor::Model {
class BillingProductModel;
class CharacterModel;
class SoulPieceResponse;
class SoulPieceTree;
class SoulPieceUpdateResponse;
namespace Orvels {
class MSoulPiece;
}
}  // namespace Vantor::Model

namespace Vantor::Menus::SoulPiece {

class SoulPieceView;

enum class PurchaseType : int32_t { Gold = 0, Coin = 1 };
MORVA_ENUM("Vantor.Menus.SoulPiece", PurchaseType, Gold, Coin)

class SoulPieceViewModel : public System::Object {
    MORVA_CLASS("Vantor.Menus.SoulPiece", SoulPieceViewModel, System::Object)
  public:
    using Piece = Model::Orvels::MSoulPiece;
    using CharacterValue = Pinwale::BindableObject<Model::CharacterModel*>;
    using TreeValue = Pinwale::BindableObject<Model::SoulPieceTree*>;
    using PieceList = Pinwale::BindableList<Piece*>;
    using PieceValue = Pinwale::BindableObject<Piece*>;
    using TextureValue = Pinwale::BindableObject<MorvaEngine::Texture2D*>;

    SoulPieceViewModel();

    CharacterValue* get_Character() const { return character; }
    TreeValue* get_SoulPieceTree() const { return soulPieceTree; }
    PieceList* get_PlayerSoulNodes() const { return playerSoulNodes; }
    PieceValue* get_CurrentSoulNode() const { return currentSoulNode; }
    TextureValue* get_ExpMaxTexture() const { return expMaxTexture; }

  private:
    CharacterValue* character = nullptr;
    TreeValue* soulPieceTree = nullptr;
    PieceList* playerSoulNodes = nullptr;
    PieceValue* currentSoulNode = nullptr;
    TextureValue* expMaxTexture = nullptr;
};

class SoulPieceCommand : public System::Object {
    MORVA_CLASS("Vantor.Menus.SoulPiece", SoulPieceCommand, System::Object)
  public:
    using Piece = Model::Orvels::MSoulPiece;
    using PieceList = System::Collections::Generic::List<Piece*>;
    using BoughtAction = Pinwale::Action<Piece*>;
    using ProductList = System::Collections::Generic::List<Model::BillingProductModel*>;

    SoulPieceCommand(SoulPieceViewModel* viewModel, Model::CharacterModel* character);
    explicit SoulPieceCommand(managed::NoConstructorTag) {}

    void UpdateCharacter(Model::CharacterModel* character, System::Action* callback);
    void UpdateCharacter(System::Action* callback);
    void UpdateCharacter(Model::CharacterModel* character);
    // "soul_piece/index"; the callback runs on success and on error (the set-up goes on either way).
    void LoadSoulPieceBoardInfo(Model::CharacterModel* character, System::Action* callback);
    void BuySoulPieceNode(Piece* piece, PurchaseType type, BoughtAction* success);
    // "soul_piece/update" of the rows' node; the answer is kept until UpdateSoulPieceNode applies it.
    void BuySoulPieceNode(PieceList* pieces, PurchaseType type, BoughtAction* success);
    void UpdateSoulPieceNode();
    // What the two answers do on success (the requests' handlers; the fuzz target feeds them directly).
    void ApplyBoardAnswer(Model::CharacterModel* character, Model::SoulPieceResponse* answer);
    void KeepUpdateAnswer(int32_t nodeId, Model::SoulPieceUpdateResponse* answer, BoughtAction* success);
    void ChangeCurrentSoulNode(Piece* node);
    void ForceUpdatePlayerNode();
    void GoldPurchase();
    static ProductList* GetGoldItemList();
    void SetNodeInfo() {}
    static System::String* ConvertTypeString(PurchaseType type);

    Model::SoulPieceUpdateResponse* get_UpdateResponse() const { return updateResponse.Get(); }

  private:
    managed::Ptr<Pinwale::ILogger> logger;
    managed::Ptr<SoulPieceViewModel> viewModel;
    managed::Ptr<Model::CharacterModel> character;
    managed::Ptr<Model::SoulPieceUpdateResponse> updateResponse;
};

class SoulPieceScene : public Vantor::Common::BaseScene {
    MORVA_CLASS("Vantor.Menus.SoulPiece", SoulPieceScene, Vantor::Common::BaseScene)
  public:
    managed::Ref<SoulPieceView> view;

    void Initialize();
    void GetExpMaxTexture();
    void LoadCharacterAssetBundle();

    SoulPieceViewModel* get_ViewModel() const { return viewModel.Get(); }
    SoulPieceCommand* get_Command() const { return command.Get(); }

  protected:
    void RegisteringTaskPhase() override;
    void OnCompletedTasks(bool success) override;

  private:
    Model::CharacterModel* SceneCharacter();

    managed::Ptr<SoulPieceViewModel> viewModel;
    managed::Ptr<SoulPieceCommand> command;
    managed::Ref<MorvaEngine::Texture2D> expMaxTexture;
    managed::Ptr<System::Action> assetBundleLoaded;
};

}  // namespace Vantor::Menus::SoulPiece
