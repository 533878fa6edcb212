/*
 * Runs the growth board: it lays the character's tree out on the node views, opens a popup for the
 * tapped node and plays the outcome. Data arrives through two bindings; a change of the player's
 * list rebuilds the tree from the master rows and then applies the bought levels. A tap fills a
 * parameter bag whose callback brings the popup's result back here. A purchase passes through
 * StartEffect, NodeFlashEffect and a delayed FinishEffect, which reads the stats before and after
 * the command updates the nodes. An experience gain goes straight to the status panel.
 */
#include "game/menus/soul-piece/SoulPieceView.h"

#include <string>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "framework/core/lang/Callables.h"
#include "framework/core/logging/Logger.h"
#include "game/common/CharacterMenu.h"
#include "game/common/CharacterThumbnail.h"
#include "game/common/I18n.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/SceneGraphUtils.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/SeEvent.h"
#include "game/common/SoundManager.h"
#include "game/common/StringUtils.h"
#include "game/common/WidgetUtils.h"
#include "game/masterdata/records/MCharacterLinkSlot.h"
#include "game/masterdata/records/MSoulPiece.h"
#include "game/menus/character-powerup/ParticleSystemExtendCallback.h"
#include "game/menus/character-theater/CharacterTheaterController.h"
#include "game/menus/soul-piece/PowerUpPanels.h"
#include "game/menus/soul-piece/SoulPieceBoard.h"
#include "game/menus/soul-piece/SoulPieceNode.h"
#include "game/menus/soul-piece/StatusUpPopup.h"
#include "game/model/CharacterLinkModel.h"
#include "game/model/CharacterModel.h"
#include "game/model/CharacterSkillModel.h"
#include "game/model/SoulPieceModels.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Collections.h"
#include "platform/managed/corlib/StringOps.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/anim/TweenAlpha.h"
#include "ui-toolkit/core/anim/TweenPosition.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIScrollView.h"

namespace Vantor::Menus::SoulPiece {
namespace {
using Model::CharacterModel;
using Model::Orvels::MSoulPiece;
using MorvaEngine::GameObject;
using System::String;
using ::Vantor::Common::SceneManager;
using ::Vantor::Common::Scenes;
using ::Vantor::Common::SeEvent;
using Texts = System::Collections::Generic::Dictionary<String*, String*>;
using CharacterAction = Pinwale::Action<CharacterModel*>;
using PieceListArgs = Pinwale::ListChangedEventArgs<MSoulPiece*>;
using PieceListHandler = Pinwale::EventHandler<PieceListArgs>;
using CharacterArgs = Pinwale::PropertyChangedEventArgs<CharacterModel*>;
using CharacterHandler = Pinwale::EventHandler<CharacterArgs>;

String* S(const std::string& text) { return String::New(text); }
String* Num(int32_t value) { return S(std::to_string(value)); }

namespace Widgets = ::Vantor::Common::Widgets;
void SetText(UILabel* label, String* text) {
    // A label that is unset or already destroyed is skipped, so callers pass layout references
    // without checking them.
    if (managed::IsAlive(label)) label->set_text(text);
}

// Decides both which panel a purchase shows and whether a value is written without a percent sign.
bool IsStatusType(const std::string& type) {
    return type == "hp" || type == "atk" || type == "def" || type == "crt" || type == "sp";
}

String* Localized(const char* key, std::initializer_list<std::pair<const char*, String*>> values) {
    auto* texts = managed::New<Texts>();
    for (const auto& [name, value] : values) texts->set_Item(String::New(name), value);
    return ::Vantor::I18n::GetMessage(String::New(key), texts);
}

Model::CharacterSkillModel* FirstUnlockedSkill(CharacterModel* character) {
    auto* skills = character != nullptr ? character->get_UnlockedSkills() : nullptr;
    return skills != nullptr && skills->Length() > 0 ? (*skills)[0] : nullptr;
}

int32_t SumParameters(managed::Array<MSoulPiece*>* pieces) {
    // Summed unsigned so that an overflow wraps instead of being undefined. Null entries are
    // skipped and a null array gives 0.
    uint32_t sum = 0;
    for (int32_t i = 0; pieces != nullptr && i < pieces->Length(); ++i) {
        if ((*pieces)[i] != nullptr) sum += uint32_t((*pieces)[i]->get_Parameter());
    }
    return int32_t(sum);
}

Model::Orvels::MCharacterLinkSlot* SlotRecord(int32_t rarity) {
    Model::Orvels::MCharacterLinkSlot* found = nullptr;
    // Rarity 5 gives the filter rarity='5'. The result stays null when no row matches, and the
    // caller then counts zero slots.
    auto* rows = Model::Orvels::MCharacterLinkSlot::LoadAll(S("rarity='" + std::to_string(rarity) + "'"));
    if (rows != nullptr) {
        managed::ForEach<Model::Orvels::MCharacterLinkSlot*>(rows->GetEnumerator(),
                                                             [&found](Model::Orvels::MCharacterLinkSlot* row) {
                                                                 found = row;
                                                                 return false;
                                                             });
    }
    return found;
}

String* StatText(CharacterModel* c, int32_t which) {
    if (c == nullptr) return String::Empty();
    // The index order is hp, atk, def, crt, sp. The label arrays passed through in
    // SetupStatusPanelBefore, SetupStatusPanelAfter and StartExpEffect follow the same order, and
    // which has to stay within 0 to 4.
    const int32_t values[] = {c->get_Hp(), c->get_Atk(), c->get_Def(), c->get_Crt(), c->get_Sp()};
    return Num(values[which]);
}
}  // namespace

// This one object stands for the experience node. Clicks are recognised by comparing pointers with
// it, so it must not be replaced or copied during the view's life.
SoulPieceView::SoulPieceView()
    : specialSoulPiece(managed::New<MSoulPiece>(0, 0, 0, 1, MORVA_LITERAL("exp"), 1, MSoulPiece::Nullable(),
                                                MORVA_LITERAL("exp"), 0, 0, 0, 0, 0)) {}

void SoulPieceView::Start() {
    // The tree stays hidden until the first list change has something to draw;
    // OnPlayerNodesChanged shows it.
    Widgets::Show(treeRoot.Get(), false);
    if (!treeHolder) return;
    // The scroll view and its panel sit on the object above the holder. Without them both
    // references stay null, and CreateSoulTree skips the scroll reset.
    MorvaEngine::Transform* parent = treeHolder->get_transform()->get_parent();
    if (parent == nullptr) return;
    treeScrollView = parent->get_gameObject()->GetComponent<UIScrollView>();
    treePanel = parent->get_gameObject()->GetComponent<UIPanel>();
}

void SoulPieceView::Initialize(SoulPieceViewModel* model, SoulPieceCommand* boardCommand) {
    viewModel = model;
    command = boardCommand;
    SoulPieceView* self = this;
    // Both bindings capture the view by pointer and can fire after it is destroyed, so each
    // handler checks that it is still alive.
    model->get_Character()->Bind(managed::NewDelegate<CharacterHandler>([self](System::Object*, CharacterArgs* e) {
        if (managed::IsAlive(self)) self->OnCharacterChanged(e != nullptr ? e->get_NewValue() : nullptr);
    }));
    model->get_PlayerSoulNodes()->Bind(
        managed::NewDelegate<PieceListHandler>([self](System::Object* sender, PieceListArgs* e) {
            if (!managed::IsAlive(self) || e == nullptr) return;
            // An added piece or a forced update keeps the scroll position, so the board does not
            // jump after a purchase. Other kinds of change move it back to the start.
            self->OnPlayerNodesChanged(sender, e->KindIsAnyOf(Pinwale::ListChangedEventKind::Add,
                                                              {Pinwale::ListChangedEventKind::ForceUpdate}));
        }));
    String* key = MORVA_LITERAL("first_view_tutorial_soultree");
    // A missing key counts as true, which marks the first visit. The flag is cleared before the
    // theater starts, so the tutorial is not started again on the next visit.
    if (::Vantor::Common::PlayerPrefsManager::GetBool(key, true)) {
        ::Vantor::Common::PlayerPrefsManager::SetBool(key, false);
        if (characterTheater) characterTheater->Play(kTutorialTheater, true, false, nullptr);
    }
}

void SoulPieceView::OnCharacterChanged(CharacterModel* character) {
    if (character == nullptr) return;
    // The 3D figure and the camera position are set up for the first character alone; later
    // changes refresh just the level label.
    if (!bornedCharacter) {
        bornedCharacter = true;
        GameObject* model = characterContainer ? ::Vantor::Common::CharacterMesh::InstantiateCharacter(
                                                     characterContainer.Get(), character, true, true)
                                               : nullptr;
        if (model != nullptr) {
            if (auto* controller = model->GetComponent<::Vantor::Common::CharacterMenuController>()) {
                controller->set_CharacterModel(character);
                controller->SetIdleAndFaceMotions();
            }
            // Kept so that PlayStatusPanelEffect can slide the panel to the figure.
            character3d = model->get_transform();
        }
        if (camera3d) {
            MorvaEngine::Transform* t = camera3d->get_transform();
            MorvaEngine::Vector3 p = t->get_localPosition();
            // At 1920 by 1080 the offset is 1920 * 0.78 / 1080 - 0.78, about 0.61; a square screen
            // gives 0. A height of 0 skips the division and gives -0.78.
            const float height = float(MorvaEngine::Screen::get_height());
            // The camera looks back along -z at the figure's face, so its right is -x: a wider screen moves it
            // towards +x to keep the figure at the same place right of the board.
            p.x = (height > 0.0f ? float(MorvaEngine::Screen::get_width()) * 0.78f / height : 0.0f) - 0.78f;
            t->set_localPosition(p);
        }
    }
    // The level is padded to two places so that the label keeps its width: level 7 of 80 reads
    // "Lv. 7/80".
    String* level = managed::StringOps::PadLeft(Num(character->get_Level()), 2);
    SetText(levelLabel.Get(), S("Lv." + managed::ToUTF8(level) + "/" + std::to_string(character->get_MaxLevel())));
}

void SoulPieceView::OnPlayerNodesChanged(System::Object* sender, bool keepScroll) {
    auto* list = managed::As<SoulPieceViewModel::PieceList*>(sender);
    if (list == nullptr) return;
    Widgets::Show(treeRoot.Get(), true);
    // The tree is created first, because UpdateSoulTree matches pieces by the node ids and parent
    // ids that this step gives the views.
    CreateSoulTree(viewModel->get_Character()->get_Value(), viewModel->get_SoulPieceTree()->get_Value(), keepScroll);
    // Copied into a plain list, the type UpdateSoulTree takes, since the sender is the bindable
    // one.
    auto* pieces = managed::New<PieceList>();
    for (MSoulPiece* p : *list) pieces->Add(p);
    UpdateSoulTree(pieces);
}

// Gathers the views row by row in the order of soulTreeRanks. That order decides which view gets
// which node, and rows that are hidden are left out.
SoulPieceView::NodeList* SoulPieceView::CollectNodes() {
    auto* nodes = managed::New<NodeList>();
    for (int32_t r = 0; soulTreeRanks && r < soulTreeRanks->Length(); ++r) {
        GameObject* rank = (*soulTreeRanks)[r];
        if (!managed::IsAlive(rank) || !rank->get_activeInHierarchy()) continue;
        auto* found = rank->GetComponentsInChildren<SoulPieceNode>(false);
        for (int32_t i = 0; found != nullptr && i < found->Length(); ++i) nodes->Add((*found)[i]);
    }
    return nodes;
}

// Binds groups of master rows to the views by position, then hides the unused rows and, unless
// keepScroll is set, moves the board back to its start.
void SoulPieceView::CreateSoulTree(CharacterModel* character, Model::SoulPieceTree* tree, bool keepScroll) {
    const int32_t level = character != nullptr ? character->get_Level() : 0;
    // Groups by node id in order of first appearance.
    auto* keys = managed::New<System::Collections::Generic::List<int32_t>>();
    // keys and groups run in parallel: rows with node ids 1, 1, 2, 1, 3 give keys 1, 2, 3 and
    // groups of 3, 1 and 1 rows.
    auto* groups = managed::New<System::Collections::Generic::List<PieceList*>>();
    PieceList* rows = tree != nullptr ? tree->get_SoulPieceNodes() : nullptr;
    for (int32_t i = 0; rows != nullptr && i < rows->get_Count(); ++i) {
        MSoulPiece* piece = rows->get_Item(i);
        if (piece == nullptr) continue;
        const int32_t at = keys->IndexOf(piece->get_NodeId());
        if (at >= 0) {
            groups->get_Item(at)->Add(piece);
        } else {
            keys->Add(piece->get_NodeId());
            auto* group = managed::New<PieceList>();
            group->Add(piece);
            groups->Add(group);
        }
    }
    NodeList* views = CollectNodes();
    SoulPieceView* self = this;
    // One delegate serves the whole board; the piece it receives tells which node was tapped.
    auto* clicked = managed::NewDelegate<SoulPieceNode::ClickedAction>(self, &SoulPieceView::SoulPieceNodeClicked);
    if (specialNode) {
        // The special node gets a list holding just the marker object, so a tap on it reports that
        // same pointer.
        auto* special = managed::New<PieceList>();
        special->Add(specialSoulPiece.Get());
        specialNode->Initialize(special, level, 0, clicked);
    }
    int32_t bound = 0;
    bool overrun = false;
    for (int32_t g = 0; g < groups->get_Count(); ++g) {
        if (keys->get_Item(g) == 0) continue;  // the special node never joins the tree
        if (bound >= views->get_Count()) {
            overrun = true;
            break;
        }
        // The n-th group goes to the n-th view, so the order of the master rows has to match the
        // order of the layout. bound counts the views used and lags behind g once node 0 has been
        // skipped.
        views->get_Item(bound)->Initialize(groups->get_Item(g), level, MSoulPiece::GetParentNodeId(keys->get_Item(g)),
                                           clicked);
        ++bound;
    }
    // The layout must offer a view per node; the nodes past the last view stay unshown.
    if (overrun) {
        Pinwale::Logger::Get<SoulPieceView>()->Error(S("Soul tree: the pattern has more nodes than the layout's " +
                                                       std::to_string(views->get_Count()) + " views"));
    }
    if (bound > 0 && soulTreeRanks) {
        // The last bound view tells which row is the last one in use, provided the view sits
        // directly under its row.
        MorvaEngine::Transform* rowOfLast = views->get_Item(bound - 1)->get_transform()->get_parent();
        int32_t lastRow = -1;
        for (int32_t r = 0; rowOfLast != nullptr && r < soulTreeRanks->Length(); ++r) {
            if ((*soulTreeRanks)[r] == rowOfLast->get_gameObject()) lastRow = r;
        }
        // With five rows and the last node in the row at index 2, rows 3 and 4 are hidden. When
        // the row is not found, lastRow stays -1 and nothing is hidden.
        for (int32_t r = lastRow + 1; lastRow >= 0 && r < soulTreeRanks->Length(); ++r)
            Widgets::Show((*soulTreeRanks)[r], false);
    }
    if (!keepScroll) {
        if (treeScrollView) treeScrollView->ResetPosition();
        if (treeHolder) {
            float colliderWidth = 0.0f;
            if (auto* box = treeHolder->GetComponent<MorvaEngine::BoxCollider>()) colliderWidth = box->get_size().x;
            const float clipWidth = treePanel ? treePanel->get_baseClipRegion().z : 0.0f;
            MorvaEngine::Transform* t = treeHolder->get_transform();
            MorvaEngine::Vector3 p = t->get_localPosition();
            // A clip 800 wide and a collider 1200 wide give 400 - 600 = -200. If both are centred,
            // their right edges then meet at 400. A missing collider or panel counts as width 0.
            p.x = clipWidth * 0.5f - colliderWidth * 0.5f;
            t->set_localPosition(p);
        }
        // The holder has just moved, so the scroll view is reset again for its new place.
        if (treeScrollView) treeScrollView->ResetPosition();
    }
}

// Works in two passes over the views: the first stores the bought levels, the second enables nodes
// by their parents' levels.
void SoulPieceView::UpdateSoulTree(PieceList* playerPieces) {
    NodeList* views = CollectNodes();
    for (SoulPieceNode* view : *views) {
        auto* mine = managed::New<PieceList>();
        const int32_t id = view->get_NodeId();
        for (int32_t i = 0; playerPieces != nullptr && i < playerPieces->get_Count(); ++i) {
            MSoulPiece* p = playerPieces->get_Item(i);
            if (p != nullptr && p->get_NodeId() == id) mine->Add(p);
        }
        // mine is empty for a node without bought levels; UpdateNode then leaves the master look
        // in place.
        view->UpdateNode(mine, false);
        view->UpdateEffect();
    }
    // Needs the first pass finished for the whole board, since a parent may come after its child
    // in the view order.
    for (SoulPieceNode* view : *views) {
        // A parent id of 0 marks a node that hangs from no other, so it is open from the start.
        bool enabled = view->get_ParentNodeId() == 0;
        if (!enabled) {
            for (SoulPieceNode* parent : *views) {
                if (parent->get_NodeId() != view->get_ParentNodeId()) continue;
                // A child opens once its parent is complete: with a maximum of 5, a parent at
                // level 4 keeps it closed. A parent id that matches no view leaves it closed as
                // well.
                enabled = parent->get_Level() == parent->get_MaxLevel();
                break;
            }
        }
        // A node locked by character level stays disabled even when true is passed.
        view->set_IsEnabled(enabled);
    }
}

void SoulPieceView::SoulPieceNodeClicked(MSoulPiece* piece) {
    // The command learns of the new selection before the popup is opened.
    if (command) command->ChangeCurrentSoulNode(piece);
    if (piece == specialSoulPiece.Get()) {
        // The selection is kept because StartEffect, which runs after the popup has answered,
        // needs the view to play on.
        selectedNodeObject = specialNode.Get();
    } else if (piece != nullptr) {
        selectedNodeObject = nullptr;
        for (SoulPieceNode* view : *CollectNodes()) {
            if (view->get_NodeId() == piece->get_NodeId()) {
                selectedNodeObject = view;
                break;
            }
        }
    }
    // A null piece gets this far, but it changes no selection and opens no popup.
    ShowPopup(piece);
}

void SoulPieceView::ShowPopup(MSoulPiece* piece) {
    if (piece == nullptr || !viewModel) return;
    SceneManager* manager = SceneManager::get_Instance();
    SoulPieceView* self = this;
    if (piece == specialSoulPiece.Get()) {
        // Remembers that this view filled the bag, so OnDestroy knows which callback to take out.
        filledOrbParameters = true;
        Model::SceneParameter* bag = manager->GetParameter(Scenes::SoulTreeOrbSelectPopup);
        bag->Set("character", viewModel->get_Character()->get_Value());
        bag->Set("expmax_tex", viewModel->get_ExpMaxTexture()->get_Value());
        // The bag can outlive the view, so the callback checks for that before using it.
        bag->Set("callback", managed::NewDelegate<CharacterAction>([self](CharacterModel* c) {
                     if (managed::IsAlive(self)) self->OnExpResult(c);
                 }));
        manager->NextScene(Scenes::SoulTreeOrbSelectPopup, bag, nullptr, true);
        return;
    }
    SoulPieceNode* view = nullptr;
    for (SoulPieceNode* candidate : *CollectNodes()) {
        if (candidate->get_NodeId() == piece->get_NodeId()) {
            view = candidate;
            break;
        }
    }
    // A piece whose node has no visible view opens nothing, because the popup is given the view as
    // well.
    if (view == nullptr) return;
    filledStatusUpParameters = true;
    Model::SceneParameter* bag = manager->GetParameter(Scenes::SoulTreeStatusUpPopup);
    Model::SoulPieceTree* tree = viewModel->get_SoulPieceTree()->get_Value();
    bag->Set("character", viewModel->get_Character()->get_Value());
    bag->Set("node", piece);
    bag->Set("nodeView", view);
    bag->Set("master", tree != nullptr ? tree->get_SoulPieceNodes() : nullptr);
    // The bindable list itself goes into the bag, not its current contents.
    bag->Set("unlocked", viewModel->get_PlayerSoulNodes());
    bag->Set("callback", managed::NewDelegate<System::Action>([self] {
                 if (managed::IsAlive(self)) self->OnStatusUpResult();
             }));
    // This bag is handed over through StoreParameter, so NextScene gets null in its place; the orb
    // popup passes its bag in the call instead.
    manager->StoreParameter(Scenes::SoulTreeStatusUpPopup, bag);
    manager->NextScene(Scenes::SoulTreeStatusUpPopup, nullptr, nullptr, true);
}

void SoulPieceView::OnDestroy() {
    SceneManager* manager = SceneManager::get_Instance();
    // Touches just the bags this view has filled, and takes out the entries that lead back to its
    // objects: the node view, the player's list and the callbacks. Plain data such as the
    // character stays.
    if (filledStatusUpParameters) {
        Model::SceneParameter* statusUp = manager->GetParameter(Scenes::SoulTreeStatusUpPopup);
        statusUp->Remove(MORVA_LITERAL("nodeView"));
        statusUp->Remove(MORVA_LITERAL("unlocked"));
        statusUp->Remove(MORVA_LITERAL("callback"));
    }
    if (filledOrbParameters) manager->GetParameter(Scenes::SoulTreeOrbSelectPopup)->Remove(MORVA_LITERAL("callback"));
}

void SoulPieceView::OnExpResult(CharacterModel* character) {
    // Stored first, because StartExpEffect and the command read the new stats from here.
    expUpdatedCharacter = character;
    CharacterModel* current = viewModel ? viewModel->get_Character()->get_Value() : nullptr;
    // Without a result or a change of level there is nothing to animate, so the nodes are merely
    // refreshed. With no current character the comparison is skipped and the effect runs.
    if (character == nullptr || (current != nullptr && character->get_Level() == current->get_Level())) {
        if (command) command->ForceUpdatePlayerNode();
        return;
    }
    // Raises the status panel's depth for the effect; OnAlphaFinished sets it back to 100.
    if (updatedStatusRoot) updatedStatusRoot->set_depth(300);
    StartExpEffect();
}

// Reads what the popup left in its bag and picks the purchase by it: "gold" or "coin" buys the one
// piece under "strengthen", and other values buy the pieces of "strengthen_list" with coins.
void SoulPieceView::OnStatusUpResult() {
    Model::SceneParameter* bag = SceneManager::get_Instance()->GetParameter(Scenes::SoulTreeStatusUpPopup);
    const std::string consume = managed::ToUTF8(bag->Get<String*>("consume_type", String::Empty()));
    auto* start = managed::NewDelegate<SoulPieceCommand::BoughtAction>(this, &SoulPieceView::StartEffect);
    if (consume == "gold" || consume == "coin") {
        auto* piece = bag->Get<MSoulPiece*>("strengthen", nullptr);
        auto* one = PieceArray::New(1);
        (*one)[0] = piece;
        // Set before the command is called, since StartEffect can follow from it and the status
        // panel reads these pieces at the end.
        updatedPieces = one;
        command->BuySoulPieceNode(piece, consume == "gold" ? PurchaseType::Gold : PurchaseType::Coin, start);
        return;
    }
    PieceList* pieces =
        View::PowerUp::Status::StatusUpPopupScene::ToPieces(bag->Get<System::Object*>("strengthen_list", nullptr));
    // An empty list ends here with updatedPieces unchanged and no request sent.
    if (pieces->get_Count() == 0) return;
    // Several levels may be bought at once. The last entry then decides which panel is shown,
    // while sums and counts use the whole array.
    updatedPieces = pieces->ToArray();
    command->BuySoulPieceNode(pieces, PurchaseType::Coin, start);
}

void SoulPieceView::StartEffect(MSoulPiece* piece) {
    // Without a selected view there is nothing to play on, and the touch blocker stays off.
    if (!selectedNodeObject) return;
    Widgets::Show(touchBlocker.Get(), true);
    // The blocker and this flag stay set until FinishEffect, which also uses the flag to run once
    // per purchase.
    effectPlaying = true;
    NodeFlashEffect(selectedNodeObject.Get(),
                    piece != nullptr && piece->get_Level() == selectedNodeObject->get_MaxLevel());
}

void SoulPieceView::NodeFlashEffect(SoulPieceNode* node, bool lastLevel) {
    // A second call while an effect is running is dropped. FinishEffect clears the flag at its
    // very end.
    if (playingFinishEffect) return;
    playingFinishEffect = true;
    NodeList* nodes = CollectNodes();
    GameObject* prefab = lastLevel ? absorptionMaxEffectPrefab.Get() : absorptionEffectPrefab.Get();
    // The particle effect is optional; the sound and the steps that lead to FinishEffect run
    // without it too.
    if (managed::IsAlive(prefab)) {
        auto* effect = static_cast<GameObject*>(MorvaEngine::Object::Instantiate(
            prefab, node->get_transform()->get_position(), MorvaEngine::Quaternion::get_identity()));
        if (animationRootTransform) effect->get_transform()->set_parent(animationRootTransform.Get());
        if (auto* callback = effect->GetComponent<ParticleSystemExtendCallback>())
            callback->ForceDestroy(lastLevel ? 1.0f : 0.7f);
    }
    Widgets::PlaySe(SeEvent::IconShine);
    if (lastLevel) {
        StartCoroutine(NewNodePathEffect(nodes, node));
    } else {
        // Invoke finds the method by name, so a rename of FinishEffect has to reach this string
        // and the others like it.
        Invoke(MORVA_LITERAL("FinishEffect"), 0.7f);
    }
}

managed::Enumerator SoulPieceView::NewNodePathEffect(NodeList* nodes, SoulPieceNode* node) {
    // The children are picked before the first wait, from the views and locks as they stand when
    // the effect starts.
    auto* children = managed::New<NodeList>();
    const int32_t bought = node->get_NodeId();
    for (SoulPieceNode* view : *nodes) {
        // Children still locked by character level are left out, as completing the parent does not
        // open them.
        if (MSoulPiece::GetParentNodeId(view->get_NodeId()) == bought && !view->get_IsLocked()) children->Add(view);
    }
    co_yield managed::New<MorvaEngine::WaitForSeconds>(0.2f);
    if (children->get_Count() == 0) {
        // With no road to play, no road can report its end, so FinishEffect is scheduled directly.
        // Without it the blocker would stay up.
        Invoke(MORVA_LITERAL("FinishEffect"), 0.1f);
        co_return;
    }
    Widgets::PlaySe(SeEvent::StagePath);
    // Reset for this batch of roads, so that the first one to finish plays the sound again.
    roadFinishedOnce = false;
    auto* finished =
        managed::NewDelegate<View::SoulPieceRoadView::FinishedAction>(this, &SoulPieceView::OnRoadFinished);
    for (SoulPieceNode* child : *children) {
        if (child->get_RoadView() != nullptr) {
            child->get_RoadView()->PlayNewRoad(finished);
        } else {
            // A child drawn without a road opens at once, so the board is never left blocked.
            OnRoadFinished(child);
        }
    }
}

void SoulPieceView::OnRoadFinished(SoulPieceNode* child) {
    if (!roadFinishedOnce) {
        // Several roads can end together; the sound is played for the first and the later ones
        // stay silent.
        roadFinishedOnce = true;
        Widgets::PlaySe(SeEvent::IconFlash);
    }
    if (managed::IsAlive(child)) child->PlayOpenNodeEffect();
    // Each finished road schedules FinishEffect. With three children it is called three times, and
    // the first call clears effectPlaying so that the other two return at once.
    Invoke(MORVA_LITERAL("FinishEffect"), 1.1f);
}

void SoulPieceView::FinishEffect() {
    // Lets through one call per purchase; without it the status panel would be set up and slid in
    // again for each child.
    if (!effectPlaying) return;
    effectPlaying = false;
    // The order matters: the old values have to be written while the view model still holds them,
    // then the command updates the nodes, and then the new values are read.
    SetupStatusPanelBefore();
    if (command) command->UpdateSoulPieceNode();
    SetupStatusPanelAfter();
    PlayStatusPanelEffect();
    Widgets::Show(touchBlocker.Get(), false);
    // Cleared last, so no other flash can start while the panel is being prepared.
    playingFinishEffect = false;
}

void SoulPieceView::EndExpEffect() {
    // Runs after the delay set in StartExpEffect and refreshes the nodes for the new character
    // level, which may unlock some.
    if (command) command->ForceUpdatePlayerNode();
}

void SoulPieceView::OnClickGoToItem() {
    SceneManager::get_Instance()->NextScene(Scenes::ItemBox, nullptr, nullptr, true);
}

// --- the status panel ---

String* SoulPieceView::GetTypeSpriteName(String* type) {
    // "atk" gives "ico_attack_l" and "sp" gives "ico_skillpoint_l". An unknown type gives the
    // empty string, which the callers take as a sign to hide the sprite.
    static constexpr std::pair<const char*, const char*> kWords[] = {
        {"atk", "attack"}, {"def", "defense"}, {"crt", "critical"}, {"sp", "skillpoint"}, {"hp", "hp"}};
    const std::string t = managed::ToUTF8(type);
    for (const auto& [name, word] : kWords) {
        if (t == name) return S(std::string("ico_") + word + "_l");
    }
    return String::Empty();
}

String* SoulPieceView::GetValueSuffix(String* type) {
    // Stat types are plain numbers; other types, and a null type, are written with a percent sign.
    return type != nullptr && IsStatusType(managed::ToUTF8(type)) ? String::Empty() : MORVA_LITERAL("%");
}

void SoulPieceView::SetupStatusPanelBefore() {
    // The five panels start hidden, so what an earlier purchase showed does not remain beside the
    // new one.
    for (GameObject* panel : {updatedStatusPanel.Get(), updatedStatusSoulPanel.Get(), updatedSoulLinkPanel.Get(),
                              updatedLevelLimitPanel.Get(), updatedCharaLinkPanel.Get()})
        Widgets::Show(panel, false);
    if (!updatedPieces || updatedPieces->Length() == 0) return;
    // The last piece stands for the purchase: with levels 2, 3 and 4 bought together, level 4
    // picks the panel.
    MSoulPiece* piece = (*updatedPieces)[updatedPieces->Length() - 1];
    CharacterModel* character = viewModel ? viewModel->get_Character()->get_Value() : nullptr;
    if (piece == nullptr) return;
    const std::string type = managed::ToUTF8(piece->get_Type());
    // Handled before the type tests, because a link skill row may carry a stat type, which here
    // just chooses the icon and the suffix.
    if (piece->get_IsLinkSkill() == 1) {
        Widgets::Show(updatedSoulLinkPanel.Get(), true);
        Widgets::Show(updatedStatusSoulPanel.Get(), true);
        if (updatedSoulLinkAttrbuteSprite) {
            String* icon = GetTypeSpriteName(piece->get_Type());
            updatedSoulLinkAttrbuteSprite->set_spriteName(icon);
            if (icon->Length() == 0) updatedSoulLinkAttrbuteSprite->get_gameObject()->SetActive(false);
        }
        if (updatedSoulLinkValueTable) updatedSoulLinkValueTable->Reposition();
        // The skill value before the purchase; SetupStatusPanelAfter writes the new one into a
        // separate label.
        if (auto* skill = FirstUnlockedSkill(character)) {
            SetText(updatedSoulLinkBeforeLabel.Get(),
                    S(std::to_string(skill->get_Value()) + managed::ToUTF8(GetValueSuffix(piece->get_Type()))));
        }
        return;
    }
    if (IsStatusType(type)) {
        Widgets::Show(updatedStatusPanel.Get(), true);
        // Same order as the values in StatText, because both are read with one index.
        UILabel* labels[] = {hpValueLabel.Get(), attackValueLabel.Get(), defenseValueLabel.Get(),
                             criticalValueLabel.Get(), spValueLabel.Get()};
        for (int32_t i = 0; i < 5; ++i) SetText(labels[i], StatText(character, i));
    } else if (type == MSoulPiece::LinkSlotType) {
        Widgets::Show(updatedCharaLinkPanel.Get(), true);
        Widgets::Show(updatedStatusSoulPanel.Get(), true);
    } else if (type == MSoulPiece::LevelLimitBreakType) {
        Widgets::Show(updatedLevelLimitPanel.Get(), true);
        Widgets::Show(updatedStatusSoulPanel.Get(), true);
        // The message shows the total gain of the pieces bought together: two pieces of 5 give 10.
        SetText(updatedLevelLimitValueLabel.Get(),
                Localized("ui_soulpiece_updated-status_levellimit_message",
                          {{"level", Utils::StringUtils::GetStringValueWithSign(SumParameters(updatedPieces.Get()))}}));
        if (character != nullptr) {
            // Character level over the old maximum, such as "50/60"; the new maximum goes into the
            // after label later.
            SetText(updatedLevelLimitBeforeLabel.Get(),
                    S(std::to_string(character->get_Level()) + "/" + std::to_string(character->get_MaxLevel())));
        }
    }
}

// Expects the value labels to hold the old numbers and the diff labels the new ones, so both have
// to be filled before the call.
void SoulPieceView::ShowStatusDiffs() {
    UILabel* values[] = {hpValueLabel.Get(), attackValueLabel.Get(), defenseValueLabel.Get(), criticalValueLabel.Get(),
                         spValueLabel.Get()};
    UILabel* diffs[] = {hpDiffLabel.Get(), attackDiffLabel.Get(), defenseDiffLabel.Get(), criticalDiffLabel.Get(),
                        spDiffLabel.Get()};
    TweenAlpha* tweens[] = {hpDiffAnimation.Get(), attackDiffAnimation.Get(), defenseDiffAnimation.Get(),
                            criticalDiffAnimation.Get(), spDiffAnimation.Get()};
    // Put back to the start whether used or not, so a tween left over from an earlier run does not
    // begin half way.
    for (TweenAlpha* tween : tweens) {
        if (managed::IsAlive(tween)) tween->ResetToBeginning();
    }
    for (int32_t i = 0; i < 5; ++i) {
        // Compares the shown texts: hp going from "120" to "135" turns its label and tween on,
        // while def at "80" in both turns them off. A missing label counts as no difference.
        const bool differs = managed::IsAlive(values[i]) && managed::IsAlive(diffs[i]) &&
                             managed::ToUTF8(values[i]->get_text()) != managed::ToUTF8(diffs[i]->get_text());
        if (managed::IsAlive(tweens[i])) tweens[i]->set_enabled(differs);
        if (managed::IsAlive(diffs[i])) diffs[i]->set_enabled(differs);
    }
}

// Fills in the values as they are after the command has run. The panels themselves were chosen and
// shown by SetupStatusPanelBefore, so it has to be called first.
void SoulPieceView::SetupStatusPanelAfter() {
    if (!updatedPieces || updatedPieces->Length() == 0) return;
    MSoulPiece* piece = (*updatedPieces)[updatedPieces->Length() - 1];
    CharacterModel* character = viewModel ? viewModel->get_Character()->get_Value() : nullptr;
    if (piece == nullptr) return;
    // Supplies the maximum for the soul level text; a node unknown to the master data shows 0.
    MSoulPiece* top = MSoulPiece::GetMaxLevelPieceFromNode(MSoulPiece::get_TreePatternId(), piece->get_NodeId());
    String* soulLevel = Localized("ui_soulpiece_soul-level", {{"level", Num(piece->get_Level())},
                                                              {"max", Num(top != nullptr ? top->get_Level() : 0)}});
    SetText(updatedSoulLevelLabel.Get(), soulLevel);
    const std::string type = managed::ToUTF8(piece->get_Type());
    if (piece->get_IsLinkSkill() == 1) {
        const std::string suffix = managed::ToUTF8(GetValueSuffix(piece->get_Type()));
        if (updatedSoulLinkAttrbuteSprite) {
            String* icon = GetTypeSpriteName(piece->get_Type());
            updatedSoulLinkAttrbuteSprite->set_spriteName(icon);
            if (icon->Length() == 0) updatedSoulLinkAttrbuteSprite->get_gameObject()->SetActive(false);
        }
        // A total parameter of 3 is written with its sign and the suffix of the type, so a type
        // outside the five stats ends in "%".
        SetText(updatedSoulLinkValueLabel.Get(),
                S(managed::ToUTF8(Utils::StringUtils::GetStringValueWithSign(SumParameters(updatedPieces.Get()))) +
                  suffix));
        if (updatedSoulLinkValueTable) updatedSoulLinkValueTable->Reposition();
        if (auto* skill = FirstUnlockedSkill(character))
            SetText(updatedSoulLinkAfterLabel.Get(), S(std::to_string(skill->get_Value()) + suffix));
        return;
    }
    if (IsStatusType(type)) {
        SetText(levelLabel.Get(), soulLevel);
        UILabel* diffs[] = {hpDiffLabel.Get(), attackDiffLabel.Get(), defenseDiffLabel.Get(), criticalDiffLabel.Get(),
                            spDiffLabel.Get()};
        for (int32_t i = 0; i < 5; ++i) SetText(diffs[i], StatText(character, i));
        // The old numbers are still in the value labels from the step before, so the comparison
        // can be made now.
        ShowStatusDiffs();
    } else if (type == MSoulPiece::LinkSlotType && character != nullptr) {
        Model::Orvels::MCharacterLinkSlot* slot = SlotRecord(character->get_Rarity());
        // Two limits apply to the slots: quantity is how many the rarity offers, and the
        // character's link slot count is how many are open.
        const int32_t quantity = slot != nullptr ? slot->get_SlotQuantity() : 0;
        for (int32_t i = 0; updatedCharaLinkBaseGridList && i < updatedCharaLinkBaseGridList->Length(); ++i) {
            View::PowerUp::LinkSlotBaseView* base = (*updatedCharaLinkBaseGridList)[i];
            if (!managed::IsAlive(base)) continue;
            const int32_t number = i + 1;
            base->get_gameObject()->SetActive(true);
            base->set_IsLocked(false);
            base->set_IsSelected(false);
            // With a quantity of 4 and 2 open slots, bases 1 and 2 are shown open, 3 and 4 are
            // shown locked, and those from 5 on are hidden.
            if (quantity < number) base->get_gameObject()->SetActive(false);
            if (character->get_LinkSlotCount() < number) base->set_IsLocked(true);
        }
        Model::CharacterLinkModel* link = character->get_CharacterLink();
        auto* linked = link != nullptr ? link->get_LinkedCharacters() : nullptr;
        for (int32_t i = 0; updatedCharaLinkThumbnails && i < updatedCharaLinkThumbnails->Length(); ++i) {
            ::Vantor::Common::CharacterThumbnailHolder* holder = (*updatedCharaLinkThumbnails)[i];
            if (!managed::IsAlive(holder)) continue;
            const int32_t number = i + 1;
            holder->get_gameObject()->SetActive(true);
            if (quantity < number) holder->get_gameObject()->SetActive(false);
            CharacterModel* shown = linked != nullptr && i < linked->Length() ? (*linked)[i] : nullptr;
            // An empty slot is filled with a shared placeholder character, recognised by its
            // pointer; a holder is not initialized for it.
            if (shown != nullptr && shown != CharacterModel::get_EmptyCharacter()) holder->Initialize(shown);
        }
        SetText(updatedCharaLinkValueLabel.Get(),
                Localized("ui_soulpiece_updated-status_charalink_message", {{"value", Num(updatedPieces->Length())}}));
        // The grids are arranged after the bases and holders have been switched on or off.
        if (updatedCharaLinkBaseGrid) updatedCharaLinkBaseGrid->Reposition();
        if (updatedCharaLinkHolderGrid) updatedCharaLinkHolderGrid->Reposition();
    } else if (type == MSoulPiece::LevelLimitBreakType && character != nullptr) {
        // The markup colours just the new maximum yellow: "50/[ffff00]65[-]".
        SetText(updatedLevelLimitAfterLabel.Get(), S(std::to_string(character->get_Level()) + "/[ffff00]" +
                                                     std::to_string(character->get_MaxLevel()) + "[-]"));
    }
}

// Starts the slide; the alpha tween follows from OnSlideFinished when the slide ends, and
// OnAlphaFinished closes the chain.
void SoulPieceView::PlayStatusPanelEffect() {
    // Without the figure, a camera or the panel, the slide keeps the target set in the layout.
    if (character3d && camera3d && cameraUI && updatedCharaLinkPanel && updatedStatusSlideInEffect) {
        MorvaEngine::Vector3 ui =
            Utils::VectorUtils::Conv3DPosToUIPos(cameraUI.Get(), camera3d.Get(), character3d->get_position());
        // The panel's local units are the UI root's pixels: the UI offset is scaled into them as well as turned, or
        // the panel lands a fraction of a pixel from the screen's middle instead of on the character.
        MorvaEngine::Vector3 local = updatedCharaLinkPanel->get_transform()->InverseTransformVector(ui);
        // Only x is replaced, so the panel keeps the height given in the layout.
        updatedStatusSlideInEffect->to.x = local.x;
    }
    if (updatedStatusSlideInEffect) {
        updatedStatusSlideInEffect->AddOnFinished(
            managed::NewDelegate<UITweener::Callback>(this, &SoulPieceView::OnSlideFinished));
    }
    // The alpha tween goes back to its start before the slide, so the panel does not arrive with
    // the fade of an earlier run already done.
    if (updatedStatusAlphaEffect) updatedStatusAlphaEffect->ResetToBeginning();
    if (updatedStatusSlideInEffect) {
        updatedStatusSlideInEffect->ResetToBeginning();
        updatedStatusSlideInEffect->set_enabled(true);
        updatedStatusSlideInEffect->PlayForward();
    }
    Widgets::PlaySe(SeEvent::PopupSlidein);
}

void SoulPieceView::OnSlideFinished() {
    // Without an alpha tween the chain ends here, and OnAlphaFinished is not reached.
    if (!updatedStatusAlphaEffect) return;
    updatedStatusAlphaEffect->set_enabled(true);
    updatedStatusAlphaEffect->ResetToBeginning();
    updatedStatusAlphaEffect->PlayForward();
    updatedStatusAlphaEffect->AddOnFinished(
        managed::NewDelegate<UITweener::Callback>(this, &SoulPieceView::OnAlphaFinished));
}

void SoulPieceView::OnAlphaFinished() {
    for (UILabel* diff : {hpDiffLabel.Get(), attackDiffLabel.Get(), defenseDiffLabel.Get(), criticalDiffLabel.Get(),
                          spDiffLabel.Get()}) {
        // The diff labels may be left partly faded by their tweens, so they are set fully opaque.
        if (managed::IsAlive(diff)) diff->set_alpha(1.0f);
    }
    // Takes back the raised depth that OnExpResult set for an experience gain.
    if (updatedStatusRoot) updatedStatusRoot->set_depth(100);
}

// The experience counterpart of FinishEffect: it fills the stat panel from the old and the new
// character around the command's update, with no node effect before it.
void SoulPieceView::StartExpEffect() {
    Widgets::Show(updatedStatusPanel.Get(), true);
    for (GameObject* panel : {updatedStatusSoulPanel.Get(), updatedSoulLinkPanel.Get(), updatedLevelLimitPanel.Get(),
                              updatedCharaLinkPanel.Get()})
        Widgets::Show(panel, false);
    CharacterModel* before = viewModel ? viewModel->get_Character()->get_Value() : nullptr;
    UILabel* values[] = {hpValueLabel.Get(), attackValueLabel.Get(), defenseValueLabel.Get(), criticalValueLabel.Get(),
                         spValueLabel.Get()};
    // Written before UpdateCharacter, while the view model still holds the old character.
    for (int32_t i = 0; i < 5; ++i) SetText(values[i], StatText(before, i));
    if (command) command->UpdateCharacter(expUpdatedCharacter.Get());
    UILabel* diffs[] = {hpDiffLabel.Get(), attackDiffLabel.Get(), defenseDiffLabel.Get(), criticalDiffLabel.Get(),
                        spDiffLabel.Get()};
    // The new values come from the stored result, not from the view model.
    for (int32_t i = 0; i < 5; ++i) SetText(diffs[i], StatText(expUpdatedCharacter.Get(), i));
    ShowStatusDiffs();
    // The refresh of the nodes is put off for four seconds while the panel's animation runs.
    Invoke(MORVA_LITERAL("EndExpEffect"), 4.0f);
    PlayStatusPanelEffect();
}

}  // namespace Vantor::Menus::SoulPiece

MORVA_BIND(Vantor::Menus::SoulPiece::SoulPieceView) {
    MORVA_FIELD(treeRoot);
    MORVA_FIELD(treeHolder);
    MORVA_FIELD(soulTreeRanks);
    MORVA_FIELD(specialNode);
    MORVA_FIELD(levelLabel);
    MORVA_FIELD(animationRootTransform);
    MORVA_FIELD(absorptionEffectPrefab);
    MORVA_FIELD(absorptionMaxEffectPrefab);
    MORVA_FIELD(touchBlocker);
    MORVA_FIELD(characterTheater);
    MORVA_FIELD(characterContainer);
    MORVA_FIELD(camera3d);
    MORVA_FIELD(cameraUI);
    MORVA_FIELD(updatedStatusRoot);
    MORVA_FIELD(updatedStatusSlideInEffect);
    MORVA_FIELD(updatedStatusAlphaEffect);
    MORVA_FIELD(updatedStatusPanel);
    MORVA_FIELD(hpValueLabel);
    MORVA_FIELD(attackValueLabel);
    MORVA_FIELD(defenseValueLabel);
    MORVA_FIELD(criticalValueLabel);
    MORVA_FIELD(spValueLabel);
    MORVA_FIELD(hpDiffLabel);
    MORVA_FIELD(attackDiffLabel);
    MORVA_FIELD(defenseDiffLabel);
    MORVA_FIELD(criticalDiffLabel);
    MORVA_FIELD(spDiffLabel);
    MORVA_FIELD(hpDiffAnimation);
    MORVA_FIELD(attackDiffAnimation);
    MORVA_FIELD(defenseDiffAnimation);
    MORVA_FIELD(criticalDiffAnimation);
    MORVA_FIELD(spDiffAnimation);
    MORVA_FIELD(updatedStatusSoulPanel);
    MORVA_FIELD(updatedSoulLevelLabel);
    MORVA_FIELD(updatedSoulLinkPanel);
    MORVA_FIELD(updatedSoulLinkValueTable);
    MORVA_FIELD(updatedSoulLinkAttrbuteSprite);
    MORVA_FIELD(updatedSoulLinkValueLabel);
    MORVA_FIELD(updatedSoulLinkBeforeLabel);
    MORVA_FIELD(updatedSoulLinkAfterLabel);
    MORVA_FIELD(updatedCharaLinkPanel);
    MORVA_FIELD(updatedCharaLinkValueLabel);
    MORVA_FIELD(updatedCharaLinkHolderGrid);
    MORVA_FIELD(updatedCharaLinkBaseGrid);
    MORVA_FIELD(updatedCharaLinkBaseGridList);
    MORVA_FIELD(updatedCharaLinkThumbnails);
    MORVA_FIELD(updatedLevelLimitPanel);
    MORVA_FIELD(updatedLevelLimitValueLabel);
    MORVA_FIELD(updatedLevelLimitBeforeLabel);
    MORVA_FIELD(updatedLevelLimitAfterLabel);
    // Run-time state rather than layout references, so these are bound as private.
    MORVA_FIELD(bornedCharacter, managed::FieldAttr::Private);
    MORVA_FIELD(effectPlaying, managed::FieldAttr::Private);
    MORVA_FIELD(playingFinishEffect, managed::FieldAttr::Private);
    MORVA_METHOD(Start);
    MORVA_METHOD(Initialize).Params("viewModel, command");
    MORVA_METHOD(OnDestroy);
    MORVA_METHOD(OnClickGoToItem);
    MORVA_METHOD(SoulPieceNodeClicked).Params("piece");
    MORVA_METHOD(StartEffect).Params("piece");
    // FinishEffect and EndExpEffect are started by name through Invoke, so their bound names have
    // to match the strings used there.
    MORVA_METHOD(FinishEffect);
    MORVA_METHOD(EndExpEffect);
    MORVA_METHOD(CreateSoulTree);
    MORVA_METHOD(UpdateSoulTree);
    MORVA_METHOD(NodeFlashEffect);
    MORVA_METHOD(NewNodePathEffect);
    MORVA_METHOD(SetupStatusPanelBefore);
    MORVA_METHOD(SetupStatusPanelAfter);
    MORVA_METHOD(PlayStatusPanelEffect);
    MORVA_METHOD(StartExpEffect);
    MORVA_METHOD(GetTypeSpriteName);
    MORVA_METHOD(OnSlideFinished);
    MORVA_METHOD(OnAlphaFinished);
    MORVA_METHOD(OnRoadFinished);
}
