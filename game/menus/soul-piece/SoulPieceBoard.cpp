/*
 * Runs the growth board from scene start to purchase. The scene loads the character's bundle, then
 * registers the picture load and Initialize, which creates the view model and command, binds the
 * view and requests the board. Answers reach the view through the bindable values of the view
 * model, which the command writes. A purchase has two steps: KeepUpdateAnswer stores the server's
 * answer and reports the bought row, and a later UpdateSoulPieceNode call publishes it, so the
 * order buy, success callback, UpdateSoulPieceNode matters.
 */
#include "game/menus/soul-piece/SoulPieceBoard.h"

#include <string>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "framework/core/lang/Callables.h"
#include "framework/core/logging/Logger.h"
#include "game/api/SoulPieceApi.h"
#include "game/common/CommonPopup.h"
#include "game/common/PopupButton.h"
#include "game/common/RawImageLoader.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/SimpleRequest.h"
#include "game/common/SoundManager.h"
#include "game/common/User.h"
#include "game/common/menus/MenuHeaderManager.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MSoulPiece.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/menus/soul-piece/SoulPieceView.h"
#include "game/model/CharacterModel.h"
#include "game/model/EconomyRecords.h"
#include "game/model/ItemModel.h"
#include "game/model/ShopModels.h"
#include "game/model/SoulPieceModels.h"
#include "game/resources/bridge/AssetBundleLoader.h"
#include "game/resources/core/ResourceTypes.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Iteration.h"
#include "scripting-api/rendering/Texture.h"

namespace Vantor::Menus::SoulPiece {
namespace {
using Model::CharacterModel;
using Model::Orvels::MSoulPiece;
using System::String;
using ::Vantor::Common::SceneManager;
using ::Vantor::Common::Scenes;

String* S(const std::string& text) { return String::New(text); }
// Lets the log lines below concatenate an answer or error that may be null.
String* TextOf(System::Object* o) { return o != nullptr ? o->ToString() : String::Empty(); }
}  // namespace

// --- view model ---

SoulPieceViewModel::SoulPieceViewModel()
    : character(managed::New<CharacterValue>()),
      soulPieceTree(managed::New<TreeValue>()),
      playerSoulNodes(managed::New<PieceList>()),
      currentSoulNode(managed::New<PieceValue>()),
      expMaxTexture(managed::New<TextureValue>()) {}

// --- command ---

SoulPieceCommand::SoulPieceCommand(SoulPieceViewModel* model, CharacterModel* shown)
    : logger(Pinwale::Logger::Get<SoulPieceCommand>()), viewModel(model), character(shown) {}

// Gives the currency word sent with the update request. Any value other than Gold yields COIN, so
// a new PurchaseType needs its own case here.
String* SoulPieceCommand::ConvertTypeString(PurchaseType type) {
    return type == PurchaseType::Gold ? MORVA_LITERAL("GOLD") : MORVA_LITERAL("COIN");
}

// The character is published before the request goes out, so bound views can show it while the
// nodes are still loading; the callback waits for the reply.
void SoulPieceCommand::UpdateCharacter(CharacterModel* shown, System::Action* callback) {
    viewModel->get_Character()->set_Value(shown);
    LoadSoulPieceBoardInfo(shown, callback);
}

// Uses the character given to the constructor, not the view model's current value, which
// UpdateSoulPieceNode may have replaced.
void SoulPieceCommand::UpdateCharacter(System::Action* callback) { UpdateCharacter(character.Get(), callback); }

// Publishes the character without a request; the tree and the unlocked nodes stay as they are.
void SoulPieceCommand::UpdateCharacter(CharacterModel* shown) { viewModel->get_Character()->set_Value(shown); }

// A null character is requested with id 0 instead of being dropped, so the callback still has a
// reply to wait for.
void SoulPieceCommand::LoadSoulPieceBoardInfo(CharacterModel* shown, System::Action* callback) {
    SoulPieceCommand* self = this;
    managed::New<::Vantor::Common::Api::SoulPieceApi>()->GetSoulPieceNode(
        shown != nullptr ? shown->get_Id() : 0,
        managed::NewDelegate<Pinwale::Action<Model::SoulPieceResponse*>>(
            [self, shown, callback](Model::SoulPieceResponse* answer) {
                // Applied before the callback, so whoever waits on it finds the tree and nodes
                // already filled.
                self->ApplyBoardAnswer(shown, answer);
                if (callback != nullptr) callback->Invoke();
            }),
        managed::NewDelegate<::Vantor::Common::Api::BaseApiRequest::ErrorCallback>(
            [self, callback](::Vantor::Common::HTTPResponseWrapper* error) {
                self->logger->Debug(String::Concat(MORVA_LITERAL(">> error: "), TextOf(error)));
                // Initialize passes its CompleteTask as this callback; skipping it on an error
                // would leave that scene task open. The view model is not changed on this path.
                if (callback != nullptr) callback->Invoke();
            }));
}

// Wraps the row in a list of one; a null piece is caught by the first-entry check of the list
// overload.
void SoulPieceCommand::BuySoulPieceNode(MSoulPiece* piece, PurchaseType type, BoughtAction* success) {
    auto* pieces = managed::New<PieceList>();
    pieces->Add(piece);
    BuySoulPieceNode(pieces, type, success);
}

void SoulPieceCommand::BuySoulPieceNode(PieceList* pieces, PurchaseType type, BoughtAction* success) {
    // Returns silently: no request is sent and success is not invoked. Just the first entry is
    // tested here, as it supplies the node id; later null entries are skipped when the levels are
    // collected.
    if (pieces == nullptr || pieces->get_Count() == 0 || pieces->get_Item(0) == nullptr) return;
    // One request covers one node, so the rows must all belong to the node of the first. Rows for
    // levels 2, 3 and 4 of node 7 send node 7 with levels 2, 3, 4; a row of another node would
    // have its level sent under node 7.
    const int32_t nodeId = pieces->get_Item(0)->get_NodeId();
    auto* levels = managed::New<::Vantor::Common::Api::SoulPieceApi::IntList>();
    for (int32_t i = 0; i < pieces->get_Count(); ++i) {
        if (pieces->get_Item(i) != nullptr) levels->Add(pieces->get_Item(i)->get_Level());
    }
    SoulPieceCommand* self = this;
    managed::New<::Vantor::Common::Api::SoulPieceApi>()->UpdateNode(
        character ? character->get_Id() : 0, nodeId, ConvertTypeString(type), levels,
        managed::NewDelegate<::Vantor::Common::Api::SoulPieceApi::UpdateCallback>(
            [self, nodeId, success](Model::SoulPieceUpdateResponse* answer) {
                self->KeepUpdateAnswer(nodeId, answer, success);
            }),
        managed::NewDelegate<::Vantor::Common::Api::BaseApiRequest::ErrorCallback>(
            [](::Vantor::Common::HTTPResponseWrapper* error) {
                // A null error is shown as code 0. Neither updateResponse nor the view model is
                // touched and success is not invoked, so a caller that blocks input while buying
                // gets no signal from here.
                const int32_t code = error != nullptr ? error->get_ErrorCode() : 0;
                ::Vantor::Common::CommonPopup::get_Instance()->Open(String::Empty(),
                                                                    S("通信エラー: " + std::to_string(code)),
                                                                    ::Vantor::Common::ButtonSoundType::Default);
            }));
}

// Combines two sources: the full board comes from master data by the character's pattern id, the
// unlocked rows from the server. The tree is set first, so an observer of the unlocked nodes can
// already look them up on the board.
void SoulPieceCommand::ApplyBoardAnswer(CharacterModel* shown, Model::SoulPieceResponse* answer) {
    auto* rows = managed::New<PieceList>();
    Model::Orvels::MCharacter* master = shown != nullptr ? shown->get_Master() : nullptr;
    // Without a character, master record or pattern rows the tree is still built, over an empty
    // list, so observers get an empty board and not a null one.
    if (master != nullptr) {
        if (auto* all = MSoulPiece::GetAllPieces(master->get_MSoulPiecePatternId()))
            managed::ForEach<MSoulPiece*>(all->GetEnumerator(), [rows](MSoulPiece* p) { rows->Add(p); });
    }
    viewModel->get_SoulPieceTree()->set_Value(managed::New<Model::SoulPieceTree>(rows));
    // A missing answer or list is handed on as an empty list, not as null.
    auto* unlocked = managed::New<PieceList>();
    if (answer != nullptr && answer->get_SoulPieceNodeList() != nullptr)
        unlocked->AddRange(answer->get_SoulPieceNodeList());
    viewModel->get_PlayerSoulNodes()->Edit(unlocked);
    logger->Debug(String::Concat(MORVA_LITERAL(">> success: "), TextOf(answer)));
}

void SoulPieceCommand::KeepUpdateAnswer(int32_t nodeId, Model::SoulPieceUpdateResponse* answer, BoughtAction* success) {
    // Stored before the callback check, so a purchase made without a callback can still be applied
    // by UpdateSoulPieceNode.
    updateResponse = answer;
    if (success == nullptr) return;
    MSoulPiece* bought = nullptr;
    PieceList* rows = answer != nullptr ? answer->get_SoulPieceNodeList() : nullptr;
    // There is no break, so the last matching row wins: for node 7 level 2, node 9 level 1, node 7
    // level 3, a purchase of node 7 reports level 3. This relies on the answer listing a node's
    // levels in ascending order.
    for (int32_t i = 0; rows != nullptr && i < rows->get_Count(); ++i) {
        if (rows->get_Item(i) != nullptr && rows->get_Item(i)->get_NodeId() == nodeId) bought = rows->get_Item(i);
    }
    // Passes null when the answer is missing or has no row for the node, so handlers must accept
    // null.
    success->Invoke(bought);
}

// Publishes the kept answer: user data and character first, then newly unlocked rows, item amounts
// and finally the current node, so observers of the current node find the rest up to date. The
// answer is not cleared, so a second call sets the same values again but adds no rows, as their
// ids are then held.
void SoulPieceCommand::UpdateSoulPieceNode() {
    Model::SoulPieceUpdateResponse* answer = updateResponse.Get();
    if (answer == nullptr) return;
    ::Vantor::Common::User::set_Teams(answer->get_Teams());
    ::Vantor::Common::User::set_Characters(answer->get_Characters());
    viewModel->get_Character()->set_Value(answer->get_Character());

    SoulPieceViewModel::PieceList* held = viewModel->get_PlayerSoulNodes();
    // New rows are gathered here first, because held must not grow while the loop below iterates
    // over it.
    auto* added = managed::New<PieceList>();
    PieceList* rows = answer->get_SoulPieceNodeList();
    for (int32_t i = 0; rows != nullptr && i < rows->get_Count(); ++i) {
        MSoulPiece* row = rows->get_Item(i);
        if (row == nullptr) continue;
        bool known = false;
        for (MSoulPiece* h : *held) {
            // Matched by id, not by pointer, so a separately created object for an already
            // unlocked row still counts as known.
            if (h != nullptr && h->get_Id() == row->get_Id()) {
                known = true;
                break;
            }
        }
        if (!known) added->Add(row);
    }
    // A single AddRange keeps the change to the bound list in one step, and with nothing new the
    // list is left alone.
    if (added->get_Count() > 0) held->AddRange(added);

    ::Vantor::Common::User::ItemList* items = ::Vantor::Common::User::get_Items();
    // Amounts are absolute, not differences: an entry of 12 makes the item 12 whatever it held
    // before. The first item with the id is updated, and an entry without a matching item is
    // ignored.
    Model::SoulPieceUpdateResponse::ItemList* amounts = answer->get_SoulPieceItemList();
    for (int32_t i = 0; items != nullptr && amounts != nullptr && i < amounts->get_Count(); ++i) {
        Model::SoulPieceItem* entry = amounts->get_Item(i);
        if (entry == nullptr) continue;
        for (int32_t k = 0; k < items->get_Count(); ++k) {
            Model::BaseItemModel* item = items->get_Item(k);
            if (item != nullptr && item->get_MItemId() == entry->get_MItemId()) {
                item->set_Amount(entry->get_Amount());
                break;
            }
        }
    }

    // Chosen where the answer unlocked nothing new: the rest is applied and the current node stays.
    if (added->get_Count() == 0) return;
    // The last added row stands for the purchase, so when several levels were bought at once the
    // board moves on from the last one listed.
    MSoulPiece* bought = added->get_Item(added->get_Count() - 1);
    Model::SoulPieceTree* tree = viewModel->get_SoulPieceTree()->get_Value();
    PieceList* board = tree != nullptr ? tree->get_SoulPieceNodes() : nullptr;
    // Stays -1 when the bought row is not on the board, including when there is no board; the code
    // below relies on that to avoid indexing.
    int32_t from = -1;
    for (int32_t i = 0; board != nullptr && i < board->get_Count(); ++i) {
        if (board->get_Item(i) != nullptr && board->get_Item(i)->get_Id() == bought->get_Id()) {
            from = i;
            break;
        }
    }
    MSoulPiece* current = nullptr;
    // Looks at the bought row and the one after it, keeping the later one of the same node. With
    // node 7 level 1, node 7 level 2, node 8 level 1 on the board, buying index 0 selects level 2;
    // buying index 1 keeps level 2, as index 2 belongs to node 8. A node's levels must therefore
    // be adjacent and in order.
    for (int32_t i = from; from >= 0 && i < from + 2 && i < board->get_Count(); ++i) {
        if (board->get_Item(i) != nullptr && board->get_Item(i)->get_NodeId() == bought->get_NodeId())
            current = board->get_Item(i);
    }
    viewModel->get_CurrentSoulNode()->set_Value(current);
    // The from test comes first because board may be null when it is -1. On a board of three rows,
    // from 2 skips the forced update, while 0, 1 and -1 cause it.
    const bool lastOfBoard = from >= 0 && from == board->get_Count() - 1;
    if (!lastOfBoard) viewModel->get_CurrentSoulNode()->ForceUpdate();
}

// Choosing the node already shown raises an update without storing the passed object, so a
// repeated tap still refreshes the view; another id replaces the value. Null is ignored, so this
// cannot clear the selection.
void SoulPieceCommand::ChangeCurrentSoulNode(MSoulPiece* node) {
    if (node == nullptr) return;
    MSoulPiece* current = viewModel->get_CurrentSoulNode()->get_Value();
    if (current != nullptr && current->get_Id() == node->get_Id()) {
        viewModel->get_CurrentSoulNode()->ForceUpdate();
    } else {
        viewModel->get_CurrentSoulNode()->set_Value(node);
    }
}

void SoulPieceCommand::ForceUpdatePlayerNode() { viewModel->get_PlayerSoulNodes()->ForceUpdate(); }

// With no products to offer, the popup is not opened at all. Otherwise the list is put in the
// popup's parameters before the scene change, under a key that the popup's reader has to match.
void SoulPieceCommand::GoldPurchase() {
    ProductList* products = GetGoldItemList();
    if (products == nullptr || products->get_Count() == 0) return;
    SceneManager* manager = SceneManager::get_Instance();
    Model::SceneParameter* bag = manager->GetParameter(Scenes::GoldPopup);
    bag->Set("items", products);
    manager->NextScene(Scenes::GoldPopup, bag, nullptr, true);
}

SoulPieceCommand::ProductList* SoulPieceCommand::GetGoldItemList() {
    return Menus::Common::Command::MenuHeaderCommand::GetGoldItemList();
}

// --- scene ---

CharacterModel* SoulPieceScene::SceneCharacter() {
    // Null when the scene was opened without a character; LoadCharacterAssetBundle and Initialize
    // each handle that case.
    return SceneManager::get_Instance()->GetParameter(Scenes::SoulTree)->Get<CharacterModel*>("character", nullptr);
}

// Registers just the bundle load. The other two tasks are registered from its callback, so neither
// starts before the bundle request has answered.
void SoulPieceScene::RegisteringTaskPhase() {
    SoulPieceScene* self = this;
    assetBundleLoaded = managed::NewDelegate<System::Action>([self] {
        self->RegisterTask(managed::NewDelegate<System::Action>([self] { self->GetExpMaxTexture(); }));
        self->RegisterTask(managed::NewDelegate<System::Action>([self] { self->Initialize(); }));
    });
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->LoadCharacterAssetBundle(); }));
}

void SoulPieceScene::LoadCharacterAssetBundle() {
    CharacterModel* shown = SceneCharacter();
    String* model = shown != nullptr ? shown->get_Resource3dId() : nullptr;
    SoulPieceScene* self = this;
    ::Vantor::Common::AssetBundleLoader::CacheAssetBundle<String>(
        S("_Settings/" + (model != nullptr ? model->ToUTF8() : std::string())), Pellings::LifeTimeEnum::OnLevelChange,
        managed::NewDelegate<::Vantor::Common::AssetBundleLoader::CacheCallback>([self](String*, bool) {
            // The follow-up tasks are registered before this one completes; in the reverse order
            // the scene could find no task pending and finish too early. The result flag is
            // ignored, so a failed load continues the same way.
            if (self->assetBundleLoaded) self->assetBundleLoaded->Invoke();
            self->CompleteTask();
        }));
}

void SoulPieceScene::GetExpMaxTexture() {
    SoulPieceScene* self = this;
    ::Vantor::Common::LocalizeImageLoader::LoadAsync(MORVA_LITERAL("text_expmax"),
                                                     managed::NewDelegate<::Vantor::Common::RawImageLoader::Callback>(
                                                         [self](String*, MorvaEngine::Texture2D* texture) {
                                                             // Kept in the scene and not written to the view
                                                             // model, because this load and Initialize are
                                                             // registered side by side and the view model may not
                                                             // exist yet. OnCompletedTasks hands it over.
                                                             self->expMaxTexture = texture;
                                                             self->CompleteTask();
                                                         }));
}

void SoulPieceScene::Initialize() {
    CharacterModel* shown = SceneCharacter();
    // A blank character stands in for a missing one, so the command and view have an object to
    // work with.
    if (shown == nullptr) shown = managed::New<CharacterModel>();
    viewModel = managed::New<SoulPieceViewModel>();
    command = managed::New<SoulPieceCommand>(viewModel.Get(), shown);
    // The view is bound before UpdateCharacter sets the first value, so it can observe the
    // character and the loaded nodes as they arrive.
    if (view) view->Initialize(viewModel.Get(), command.Get());
    SoulPieceScene* self = this;
    command->UpdateCharacter(shown, managed::NewDelegate<System::Action>([self] { self->CompleteTask(); }));
}

void SoulPieceScene::OnCompletedTasks(bool success) {
    // Runs after both follow-up tasks, so the picture and view model can be joined here whichever
    // finished first. The check covers a start that ended before Initialize ran.
    if (viewModel) viewModel->get_ExpMaxTexture()->set_Value(expMaxTexture.Get());
    BaseScene::OnCompletedTasks(success);
}

}  // namespace Vantor::Menus::SoulPiece

MORVA_BIND(Vantor::Menus::SoulPiece::SoulPieceViewModel) {
    MORVA_GETTER(Character);
    MORVA_GETTER(SoulPieceTree);
    MORVA_GETTER(PlayerSoulNodes);
    MORVA_GETTER(CurrentSoulNode);
    MORVA_GETTER(ExpMaxTexture);
}

MORVA_BIND(Vantor::Menus::SoulPiece::SoulPieceCommand) {
    // Each overload is picked by its spelled-out signature, so a parameter change in the class has
    // to be repeated here; the names in Params follow the argument order.
    MORVA_OVERLOAD(UpdateCharacter, (void(Model::CharacterModel*, System::Action*))).Params("character, callback");
    MORVA_OVERLOAD(UpdateCharacter, (void(System::Action*))).Params("callback");
    MORVA_OVERLOAD(UpdateCharacter, (void(Model::CharacterModel*))).Params("character");
    MORVA_METHOD(LoadSoulPieceBoardInfo).Params("character, callback");
    MORVA_OVERLOAD(BuySoulPieceNode, (void(Piece*, PurchaseType, BoughtAction*))).Params("piece, type, success");
    MORVA_OVERLOAD(BuySoulPieceNode, (void(PieceList*, PurchaseType, BoughtAction*))).Params("pieces, type, success");
    MORVA_METHOD(UpdateSoulPieceNode);
    MORVA_METHOD(ChangeCurrentSoulNode).Params("node");
    MORVA_METHOD(ForceUpdatePlayerNode);
    MORVA_METHOD(GoldPurchase);
    MORVA_METHOD(GetGoldItemList);
    MORVA_METHOD(SetNodeInfo);
    MORVA_METHOD(ConvertTypeString);
}

// Exposes the view field and the task steps by name; renaming one in the class means renaming it
// here too.
MORVA_BIND(Vantor::Menus::SoulPiece::SoulPieceScene) {
    MORVA_FIELD(view);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(GetExpMaxTexture);
    MORVA_METHOD(LoadCharacterAssetBundle);
}
