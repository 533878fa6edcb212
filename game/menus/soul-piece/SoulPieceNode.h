#pragma once
// One node of the growth board: the master levels of the node and the levels the player bought, from which
// it derives its level, lock, completeness, type icon and value label; a tap reports the level to buy next.
// The road to its parent shows the node's state and plays the opening animation when the parent completes.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace System::Collections::Generic {
template <class T>
class List;
}
namespace Pinwale {
template <class... A>
class Action;
}
namespace Vantor::Model::Orvels {
class MSoulPiece;
}
namespace Vantor::Common {
class AnimatorFinishedEventBridge;
}
namespace MorvaEngine {
class Animator;
class GameObject;
}  // namespace MorvaEngine
namespace managed {
template <class T>
class Array;
}
class UILabel;
class UISprite;

namespace Vantor::Menus::SoulPiece {

class SoulPieceNode;

namespace View {

class SoulPieceRoadView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.SoulPiece.View", SoulPieceRoadView, MorvaEngine::MonoBehaviour)
  public:
    using FinishedAction = Pinwale::Action<SoulPieceNode*>;
    static constexpr const char* AvailableState = "UI_SOL_010_01";

    managed::Ref<MorvaEngine::GameObject> maxLine;
    managed::Ref<MorvaEngine::GameObject> availableLine;
    managed::Ref<MorvaEngine::Animator> availableAnimator;
    managed::Ref<Vantor::Common::AnimatorFinishedEventBridge> availableFinished;

    // Hidden while the node is closed, animated while it can be bought, drawn complete once it is complete.
    void Initialize(bool isEnabled, bool isMaxLevel);
    // Opens the road; finished gets the node on the road's parent when the opening animation ends.
    void PlayNewRoad(FinishedAction* finished);
};

}  // namespace View

class SoulPieceNode : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.SoulPiece", SoulPieceNode, MorvaEngine::MonoBehaviour)
  public:
    using Piece = Model::Orvels::MSoulPiece;
    using PieceArray = managed::Array<Piece*>;
    using Pieces = System::Collections::Generic::List<Piece*>;
    using ClickedAction = Pinwale::Action<Piece*>;
    // The node id before the master rows are known.
    static constexpr int32_t kUnknownNodeId = INT32_MIN;

    managed::Ref<UISprite> nodeTypeSprite;
    managed::Ref<UISprite> nodeLockSprite;
    managed::Ref<MorvaEngine::GameObject> nodeFlashAnimation;
    managed::Ref<MorvaEngine::GameObject> availableAnimation;
    managed::Ref<UILabel> paramLabel;
    managed::Ref<View::SoulPieceRoadView> nodePathAnimator;
    managed::Ref<MorvaEngine::GameObject> nodeOpenEffect;
    bool isSpecialNode = false;

    // Stores the level, parent and tap handler, then runs the master pass.
    void Initialize(Pieces* masterPieces, int32_t characterLevel, int32_t parentNodeId, ClickedAction* onClicked);
    // The player pass.
    void UpdateNode(Pieces* playerPieces);
    void UpdateNode(Pieces* pieces, bool isMaster);
    void UpdateEffect();
    void NodeClicked();
    void PlayOpenNodeEffect();
    // The highest level of the pieces (the first of equals); null for none.
    static Piece* GetMaxLevelNode(Pieces* pieces);

    int32_t get_NodeId();
    int32_t get_Level() const;
    int32_t get_MaxLevel();
    int32_t get_ParentNodeId() const { return parentNodeId_; }
    bool get_IsMaxLevel() const { return isMaxLevel_; }
    bool get_IsEnabled() const { return isEnabled; }
    void set_IsEnabled(bool value);
    bool get_IsLocked() const { return isLocked; }
    void set_IsLocked(bool value);
    View::SoulPieceRoadView* get_RoadView() const { return nodePathAnimator.Get(); }
    PieceArray* get_MasterPieces() const { return mSoulPieceNodes.Get(); }
    PieceArray* get_PlayerPieces() const { return playerSoulPieceNodes.Get(); }

    // The type icon's suffix after "bt_tree_" and the label's localization key (none: no prefix).
    static const char* TypeSuffix(Piece* top, const char** prefixKey);

  private:
    managed::Ptr<PieceArray> mSoulPieceNodes;
    managed::Ptr<PieceArray> playerSoulPieceNodes;
    int32_t characterLevel = 0;
    managed::Ptr<ClickedAction> onClicked;
    int32_t nodeId = kUnknownNodeId;
    bool isEnabled = false;
    bool isLocked = false;
    int32_t parentNodeId_ = 0;
    bool isMaxLevel_ = false;
};

}  // namespace Vantor::Menus::SoulPiece
