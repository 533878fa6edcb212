/*
 * Draws one node of the growth tree and the road that belongs to it. Initialize runs a master pass
 * that stores the node's full set of levels; a later player pass stores the bought ones. Both go
 * through the same UpdateNode, which sets lock, icon, label and completeness. Enabling comes from
 * outside through set_IsEnabled, after the player pass, because it depends on the parent node.
 * UpdateEffect then hands the enabled and complete flags to the flash and the road. A tap finds
 * the highest bought level among the master rows and reports the one after it.
 */
#include "game/menus/soul-piece/SoulPieceNode.h"

#include <string>

#include "framework/core/lang/Callables.h"
#include "game/common/AspectCameras.h"
#include "game/common/I18n.h"
#include "game/common/StringUtils.h"
#include "game/common/UIParts.h"
#include "game/common/WidgetUtils.h"
#include "game/masterdata/records/MSoulPiece.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Collections.h"
#include "scripting-api/animation/Animator.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"

namespace Vantor::Menus::SoulPiece {
namespace {
using Model::Orvels::MSoulPiece;
using System::String;

bool TypeIs(MSoulPiece* piece, const char* type) {
    // A piece without a type matches no name.
    String* t = piece->get_Type();
    return t != nullptr && t->ToUTF8() == type;
}

namespace Widgets = ::Vantor::Common::Widgets;
}  // namespace

// --- road ---

namespace View {

void SoulPieceRoadView::Initialize(bool enabled, bool maxLevel) {
    Widgets::Show(maxLine.Get(), enabled && maxLevel);
    Widgets::Show(availableLine.Get(), enabled && !maxLevel);
    // The state is played just when the line is active together with its parents, since an
    // animator cannot run on an inactive object.
    if (availableLine && availableLine->get_activeInHierarchy() && availableAnimator)
        availableAnimator->Play(MORVA_LITERAL("UI_SOL_010_01"));
}

void SoulPieceRoadView::PlayNewRoad(FinishedAction* finished) {
    // The node is looked up on the transform directly above the road, so the road object has to
    // stay an immediate child of its node; otherwise finished receives null.
    MorvaEngine::Transform* parent = get_transform()->get_parent();
    SoulPieceNode* node = parent != nullptr ? parent->get_gameObject()->GetComponent<SoulPieceNode>() : nullptr;
    Widgets::Show(availableLine.Get(), true);
    if (availableFinished) {
        // Reported once: the open road's state plays again whenever the board redraws it, and a second report
        // would open the child a second time.
        Vantor::Common::AnimatorFinishedEventBridge* bridge = availableFinished.Get();
        availableFinished->Initialize(managed::NewDelegate<System::Action>([finished, node, bridge] {
            // The delegate runs later, when the bridge may already be destroyed, hence the check.
            // It is cleared before the handler is invoked.
            if (managed::IsAlive(bridge)) bridge->Initialize(nullptr);
            if (finished != nullptr) finished->Invoke(node);
        }));
    }
}

}  // namespace View

// --- node ---

void SoulPieceNode::Initialize(Pieces* masterPieces, int32_t level, int32_t parent, ClickedAction* clicked) {
    // The level has to be stored before the master pass, which compares it with the unlock level.
    characterLevel = level;
    parentNodeId_ = parent;
    onClicked = clicked;
    UpdateNode(masterPieces, true);
    // UpdateNode sets isMaxLevel_ last, after set_IsLocked may already have refreshed the effects
    // with the old value, so the effects are refreshed once more.
    UpdateEffect();
}

void SoulPieceNode::UpdateNode(Pieces* playerPieces) {
    UpdateNode(playerPieces, false);
    UpdateEffect();
}

MSoulPiece* SoulPieceNode::GetMaxLevelNode(Pieces* pieces) {
    MSoulPiece* top = nullptr;
    if (pieces == nullptr) return nullptr;
    for (int32_t i = 0; i < pieces->get_Count(); ++i) {
        MSoulPiece* p = pieces->get_Item(i);
        if (p != nullptr && (top == nullptr || p->get_Level() > top->get_Level())) top = p;
    }
    return top;
}

const char* SoulPieceNode::TypeSuffix(MSoulPiece* top, const char** prefixKey) {
    *prefixKey = nullptr;
    // Tested before the type names: a link skill row of type "atk" gets "ability" and no prefix,
    // not "3" with "common_atk".
    if (top->get_IsLinkSkill() >= 1) return "ability";
    static constexpr struct {
        const char* type;
        const char* suffix;
        const char* prefix;
    } kTypes[] = {{"hp", "1", "common_hp"},
                  {"sp", "2", "common_sp"},
                  {"atk", "3", "common_atk"},
                  {"def", "4", "common_def"},
                  {"crt", "5", "common_crt"},
                  {MSoulPiece::LinkSlotType, "link", nullptr},
                  {MSoulPiece::LevelLimitBreakType, "level", nullptr}};
    for (const auto& entry : kTypes) {
        if (!TypeIs(top, entry.type)) continue;
        *prefixKey = entry.prefix;
        return entry.suffix;
    }
    return nullptr;  // the type itself
}

void SoulPieceNode::UpdateNode(Pieces* pieces, bool isMaster) {
    // An empty list returns before anything is touched, so a node without bought levels keeps the
    // lock, icon and label of its master pass.
    if (pieces == nullptr || pieces->get_Count() == 0) return;
    // The rows are copied into an array of the node's own, so later changes to the caller's list
    // do not shift them.
    auto* stored = PieceArray::New(pieces->get_Count());
    for (int32_t i = 0; i < pieces->get_Count(); ++i) (*stored)[i] = pieces->get_Item(i);
    if (isMaster) {
        mSoulPieceNodes = stored;
    } else {
        playerSoulPieceNodes = stored;
    }
    Widgets::Show(nodeOpenEffect.Get(), false);
    MSoulPiece* top = GetMaxLevelNode(pieces);
    if (top == nullptr) return;
    const MSoulPiece::Nullable unlock = top->get_UnlockCharacterLevel();
    // With an unlock level of 30, a level 29 character finds the node locked and a level 30 one
    // finds it open. A row without an unlock level does not lock.
    const bool locked = unlock.get_HasValue() && characterLevel < unlock.get_Value();
    // The master pass counts as level 0, so a node with levels to buy is not complete before its
    // player pass.
    const int32_t levelForCompleteness = isMaster ? 0 : top->get_Level();

    const char* prefixKey = nullptr;
    const char* suffix = TypeSuffix(top, &prefixKey);
    const std::string typeText = top->get_Type() != nullptr ? top->get_Type()->ToUTF8() : std::string();
    if (nodeTypeSprite) nodeTypeSprite->set_spriteName(String::New("bt_tree_" + (suffix ? suffix : typeText)));
    // Locking also disables the node. Unlocking leaves isEnabled as it was; the board decides that
    // afterwards.
    set_IsLocked(locked);

    if (locked) {
        if (paramLabel) {
            paramLabel->set_fontSize(20);
            paramLabel->set_text(String::New("Lv." + std::to_string(unlock.get_Value())));
        }
    } else if (isSpecialNode) {
        if (paramLabel) paramLabel->set_text(String::Empty());
        // Leaves before the completeness check, so isMaxLevel_ keeps its value on an unlocked
        // special node.
        return;
    } else if (paramLabel) {
        paramLabel->set_fontSize(24);
        // The label shows the total of the master rows, bought or not: parameters 10, 20 and 30
        // give 60 in both passes. The unsigned addition wraps on overflow instead of being
        // undefined.
        int32_t sum = 0;
        if (mSoulPieceNodes) {
            for (int32_t i = 0; i < mSoulPieceNodes->Length(); ++i) {
                if ((*mSoulPieceNodes)[i] != nullptr)
                    sum = int32_t(uint32_t(sum) + uint32_t((*mSoulPieceNodes)[i]->get_Parameter()));
            }
        }
        String* value = Utils::StringUtils::GetStringValueWithSign(sum);
        if (top->get_IsLinkSkill() != 1 && prefixKey != nullptr)
            value = String::Concat(I18n::GetMessage(String::New(prefixKey), nullptr), value);
        paramLabel->set_text(value);
    }
    isMaxLevel_ = levelForCompleteness == get_MaxLevel();
}

int32_t SoulPieceNode::get_NodeId() {
    // The id is cached at the first read after the master pass and not reset by a later one, so a
    // view has to stand for the same node throughout its life.
    if (nodeId != kUnknownNodeId) return nodeId;
    if (!mSoulPieceNodes) return kUnknownNodeId;
    nodeId =
        mSoulPieceNodes->Length() > 0 && (*mSoulPieceNodes)[0] != nullptr ? (*mSoulPieceNodes)[0]->get_NodeId() : 0;
    return nodeId;
}

// Counts the bought rows instead of reading their level. It compares with get_MaxLevel as long as
// the player holds one row per level, starting at 1.
int32_t SoulPieceNode::get_Level() const { return playerSoulPieceNodes ? playerSoulPieceNodes->Length() : 0; }

int32_t SoulPieceNode::get_MaxLevel() {
    MSoulPiece* top = MSoulPiece::GetMaxLevelPieceFromNode(MSoulPiece::get_TreePatternId(), get_NodeId());
    return top != nullptr ? top->get_Level() : 0;
}

void SoulPieceNode::set_IsEnabled(bool value) {
    // The lock wins: a locked node stays disabled whatever the caller asks for.
    isEnabled = isLocked ? false : value;
    if (nodeTypeSprite) {
        nodeTypeSprite->set_color(isEnabled ? Vantor::Common::UIParts::get_EnableColor().ToColor()
                                            : Vantor::Common::UIParts::get_DisableColor().ToColor());
    }
    // Reads isMaxLevel_, so UpdateNode has to run before the node is enabled.
    Widgets::Show(availableAnimation.Get(), isEnabled && !isMaxLevel_);
    UpdateEffect();
}

void SoulPieceNode::set_IsLocked(bool value) {
    isLocked = value;
    if (nodeLockSprite) nodeLockSprite->get_gameObject()->SetActive(value);
    if (value) set_IsEnabled(false);
}

void SoulPieceNode::UpdateEffect() {
    Widgets::Show(nodeFlashAnimation.Get(), isMaxLevel_);
    if (nodePathAnimator) nodePathAnimator->Initialize(isEnabled, isMaxLevel_);
}

void SoulPieceNode::NodeClicked() {
    if (!onClicked) return;
    MSoulPiece* reported = nullptr;
    // With master levels 1, 2, 3 at indexes 0 to 2 and level 2 bought, from is 1 and index 2 is
    // reported. With level 3 bought, from is 2, nothing follows, and level 3 itself is reported.
    // With nothing bought, the level 1 row is. This relies on the master rows being in ascending
    // level order.
    if (playerSoulPieceNodes && playerSoulPieceNodes->Length() > 0) {
        MSoulPiece* highest = nullptr;
        for (int32_t i = 0; i < playerSoulPieceNodes->Length(); ++i) {
            MSoulPiece* p = (*playerSoulPieceNodes)[i];
            if (p != nullptr && (highest == nullptr || p->get_Level() > highest->get_Level())) highest = p;
        }
        int32_t from = -1;
        const int32_t count = mSoulPieceNodes ? mSoulPieceNodes->Length() : 0;
        for (int32_t i = 0; highest != nullptr && i < count; ++i) {
            if ((*mSoulPieceNodes)[i] != nullptr && (*mSoulPieceNodes)[i]->get_Id() == highest->get_Id()) {
                from = i;
                break;
            }
        }
        if (from >= 0) reported = count - from > 1 ? (*mSoulPieceNodes)[from + 1] : (*mSoulPieceNodes)[from];
    } else if (mSoulPieceNodes) {
        for (int32_t i = 0; i < mSoulPieceNodes->Length(); ++i) {
            if ((*mSoulPieceNodes)[i] != nullptr && (*mSoulPieceNodes)[i]->get_Level() == 1) {
                reported = (*mSoulPieceNodes)[i];
                break;
            }
        }
    }
    // reported is still null when no master row matched, so the handler has to accept null.
    onClicked->Invoke(reported);
}

void SoulPieceNode::PlayOpenNodeEffect() {
    if (!nodeOpenEffect) return;
    nodeOpenEffect->SetActive(true);
    // Changes the colour alone; isEnabled follows when the board next updates its nodes.
    if (nodeTypeSprite) nodeTypeSprite->set_color(Vantor::Common::UIParts::get_EnableColor().ToColor());
}

}  // namespace Vantor::Menus::SoulPiece

MORVA_BIND(Vantor::Menus::SoulPiece::View::SoulPieceRoadView) {
    MORVA_FIELD(maxLine);
    MORVA_FIELD(availableLine);
    MORVA_FIELD(availableAnimator);
    MORVA_FIELD(availableFinished);
    // The bound parameter names are given here because the definition uses shorter ones.
    MORVA_OVERLOAD(Initialize, (void(bool, bool))).Params("isEnabled, isMaxLevel");
    MORVA_METHOD(PlayNewRoad).Params("finished");
}

MORVA_BIND(Vantor::Menus::SoulPiece::SoulPieceNode) {
    MORVA_FIELD(nodeTypeSprite);
    MORVA_FIELD(nodeLockSprite);
    MORVA_FIELD(nodeFlashAnimation);
    MORVA_FIELD(availableAnimation);
    MORVA_FIELD(paramLabel);
    MORVA_FIELD(nodePathAnimator);
    MORVA_FIELD(nodeOpenEffect);
    MORVA_FIELD(isSpecialNode);
    MORVA_FIELD(nodeId, managed::FieldAttr::Private);
    MORVA_FIELD(isEnabled, managed::FieldAttr::Private);
    MORVA_FIELD(isLocked, managed::FieldAttr::Private);
    MORVA_FIELD(characterLevel, managed::FieldAttr::Private);
    MORVA_METHOD(Initialize);
    // The two UpdateNode overloads are told apart by signature, so a changed parameter list has to
    // be changed here too.
    MORVA_OVERLOAD(UpdateNode, (void(Pieces*)));
    MORVA_OVERLOAD(UpdateNode, (void(Pieces*, bool)));
    MORVA_METHOD(UpdateEffect);
    MORVA_METHOD(NodeClicked);
    MORVA_METHOD(PlayOpenNodeEffect);
    MORVA_METHOD(GetMaxLevelNode);
    MORVA_GETTER(NodeId);
    MORVA_GETTER(Level);
    MORVA_GETTER(MaxLevel);
    MORVA_GETTER(ParentNodeId);
    MORVA_GETTER(IsMaxLevel);
    MORVA_PROPERTY(IsEnabled);
    MORVA_PROPERTY(IsLocked);
    MORVA_GETTER(RoadView);
}
