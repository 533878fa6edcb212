#pragma once
// The growth board's view: binds the node views of the layout's rows to the character's board pattern and to the
// player's bought levels, shows the character's model, opens the status-up or the exp-orb popup on a tap, plays a
// purchase's flash and the roads that open towards the children, then applies the answer and slides in the
// status panel with the values before and after.
#include <cstdint>

#include "platform/managed/Enumerator.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace System::Collections::Generic {
template <class T>
class List;
}
namespace managed {
template <class T>
class Array;
}
namespace MorvaEngine {
class Camera;
class GameObject;
class Transform;
}  // namespace MorvaEngine
namespace Vantor::Model {
class CharacterModel;
class SoulPieceTree;
namespace Orvels {
class MSoulPiece;
}
}  // namespace Vantor::Model
namespace Vantor::Common {
class CharacterThumbnailHolder;
}
namespace Vantor::Menus::CharacterTheater {
class CharacterTheaterController;
}
class TweenAlpha;
class TweenPosition;
class UIGrid;
class UILabel;
class UIPanel;
class UIScrollView;
class UISprite;
class UITable;

namespace Vantor::Menus::SoulPiece {

class SoulPieceCommand;
class SoulPieceNode;
class SoulPieceViewModel;
namespace View::PowerUp {
class LinkSlotBaseView;
}

class SoulPieceView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.SoulPiece", SoulPieceView, MorvaEngine::MonoBehaviour)
  public:
    using Piece = Model::Orvels::MSoulPiece;
    using PieceArray = managed::Array<Piece*>;
    using PieceList = System::Collections::Generic::List<Piece*>;
    using NodeList = System::Collections::Generic::List<SoulPieceNode*>;
    static constexpr int32_t kTutorialTheater = 9002;
    static constexpr const char* TutorialPreference = "first_view_tutorial_soultree";

    SoulPieceView();

    // --- the board ---
    managed::Ref<MorvaEngine::GameObject> treeRoot;
    managed::Ref<MorvaEngine::GameObject> treeHolder;
    managed::Ptr<managed::Array<MorvaEngine::GameObject*>> soulTreeRanks;
    managed::Ref<SoulPieceNode> specialNode;
    managed::Ref<UILabel> levelLabel;
    managed::Ref<MorvaEngine::Transform> animationRootTransform;
    managed::Ref<MorvaEngine::GameObject> absorptionEffectPrefab;
    managed::Ref<MorvaEngine::GameObject> absorptionMaxEffectPrefab;
    managed::Ref<MorvaEngine::GameObject> touchBlocker;
    managed::Ref<CharacterTheater::CharacterTheaterController> characterTheater;
    managed::Ref<MorvaEngine::Transform> characterContainer;
    managed::Ref<MorvaEngine::Camera> camera3d;
    managed::Ref<MorvaEngine::Camera> cameraUI;
    // The created model (set when the character first arrives).
    managed::Ref<MorvaEngine::Transform> character3d;

    // --- the status panel ---
    managed::Ref<UIPanel> updatedStatusRoot;
    managed::Ref<TweenPosition> updatedStatusSlideInEffect;
    managed::Ref<TweenAlpha> updatedStatusAlphaEffect;
    managed::Ref<MorvaEngine::GameObject> updatedStatusPanel;
    managed::Ref<UILabel> hpValueLabel, attackValueLabel, defenseValueLabel, criticalValueLabel, spValueLabel;
    managed::Ref<UILabel> hpDiffLabel, attackDiffLabel, defenseDiffLabel, criticalDiffLabel, spDiffLabel;
    managed::Ref<TweenAlpha> hpDiffAnimation, attackDiffAnimation, defenseDiffAnimation, criticalDiffAnimation,
        spDiffAnimation;
    managed::Ref<MorvaEngine::GameObject> updatedStatusSoulPanel;
    managed::Ref<UILabel> updatedSoulLevelLabel;
    managed::Ref<MorvaEngine::GameObject> updatedSoulLinkPanel;
    managed::Ref<UITable> updatedSoulLinkValueTable;
    managed::Ref<UISprite> updatedSoulLinkAttrbuteSprite;
    managed::Ref<UILabel> updatedSoulLinkValueLabel, updatedSoulLinkBeforeLabel, updatedSoulLinkAfterLabel;
    managed::Ref<MorvaEngine::GameObject> updatedCharaLinkPanel;
    managed::Ref<UILabel> updatedCharaLinkValueLabel;
    managed::Ref<UIGrid> updatedCharaLinkHolderGrid;
    managed::Ref<UIGrid> updatedCharaLinkBaseGrid;
    managed::Ptr<managed::Array<View::PowerUp::LinkSlotBaseView*>> updatedCharaLinkBaseGridList;
    managed::Ptr<managed::Array<Vantor::Common::CharacterThumbnailHolder*>> updatedCharaLinkThumbnails;
    managed::Ref<MorvaEngine::GameObject> updatedLevelLimitPanel;
    managed::Ref<UILabel> updatedLevelLimitValueLabel, updatedLevelLimitBeforeLabel, updatedLevelLimitAfterLabel;

    void Start();
    void Initialize(SoulPieceViewModel* viewModel, SoulPieceCommand* command);
    // The board is gone: the popups' scene parameters it filled let go of what names the board itself (its node view,
    // its view model's list of bought rows, its result handlers), which they kept, parameter by parameter, across
    // every later screen with the whole board behind them. Their plain data stays; the board writes every entry
    // again before it opens either popup.
    void OnDestroy();
    void OnClickGoToItem();
    void SoulPieceNodeClicked(Piece* piece);
    void StartEffect(Piece* piece);
    void FinishEffect();
    void EndExpEffect();

    void CreateSoulTree(Model::CharacterModel* character, Model::SoulPieceTree* tree, bool keepScroll);
    void UpdateSoulTree(PieceList* playerPieces);
    void ShowPopup(Piece* piece);
    void OnExpResult(Model::CharacterModel* character);
    void OnStatusUpResult();
    void NodeFlashEffect(SoulPieceNode* node, bool lastLevel);
    managed::Enumerator NewNodePathEffect(NodeList* nodes, SoulPieceNode* node);

    // --- the status panel ---
    void SetupStatusPanelBefore();
    void SetupStatusPanelAfter();
    void PlayStatusPanelEffect();
    void StartExpEffect();
    // "ico_<word>_l" of a status type; empty for any other type.
    static System::String* GetTypeSpriteName(System::String* type);
    // "" for the status types, "%" for every other type and for none.
    static System::String* GetValueSuffix(System::String* type);

    // The active node views of the rows, row by row.
    NodeList* CollectNodes();
    Piece* get_SpecialSoulPiece() const { return specialSoulPiece.Get(); }
    SoulPieceNode* get_SelectedNodeObject() const { return selectedNodeObject.Get(); }
    bool get_EffectPlaying() const { return effectPlaying; }
    MorvaEngine::Transform* get_Character3d() const { return character3d.Get(); }

  private:
    void OnCharacterChanged(Model::CharacterModel* character);
    void OnPlayerNodesChanged(System::Object* sender, bool keepScroll);
    void OnRoadFinished(SoulPieceNode* child);
    void OnSlideFinished();
    void OnAlphaFinished();
    void ShowStatusDiffs();

    managed::Ptr<SoulPieceViewModel> viewModel;
    managed::Ptr<SoulPieceCommand> command;
    managed::Ref<UIScrollView> treeScrollView;
    managed::Ref<UIPanel> treePanel;
    managed::Ref<SoulPieceNode> selectedNodeObject;
    managed::Ptr<Piece> specialSoulPiece;
    managed::Ptr<PieceArray> updatedPieces;
    managed::Ptr<Model::CharacterModel> expUpdatedCharacter;
    bool bornedCharacter = false;
    bool filledStatusUpParameters = false;
    bool filledOrbParameters = false;
    bool effectPlaying = false;
    bool playingFinishEffect = false;
    bool roadFinishedOnce = false;
};

}  // namespace Vantor::Menus::SoulPiece
