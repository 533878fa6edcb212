/*
 * Runs the two popups that interrupt a quest battle, one offering to continue for gold and one for
 * pausing. In both, the scene registers Initialize as a task, fills a model from the scene
 * parameters, and builds a view model and a command around it. The view binds its labels and item
 * grid to the view model, then has the command copy the model's values across, which is what fills
 * the screen. Button clicks lead back to the battle controller, directly or through the command.
 * The sound is paused when a popup is initialized and resumed when its scene is destroyed.
 */
#include "game/battle/result/QuestBattlePopups.h"

#include <string>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "framework/core/logging/Logger.h"
#include "game/battle/hud/UIController.h"
#include "game/battle/quest/QuestBattleController.h"
#include "game/battle/result/ResultGridItems.h"
#include "game/common/CommonPopup.h"
#include "game/common/GridChildren.h"
#include "game/common/I18n.h"
#include "game/common/PopupButton.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/SoundManager.h"
#include "game/common/User.h"
#include "game/masterdata/store/MConstant.h"
#include "game/menus/shop/ShopCommand.h"
#include "game/model/PlayerModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/util/LiroTools.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/interaction/UIGrid.h"

namespace Vantor::Battle {
namespace {
using System::String;
using Vantor::Common::CommonPopup;
using Vantor::Common::PopupButton;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using Texts = System::Collections::Generic::Dictionary<String*, String*>;
using IntHandler = Pinwale::BindableObject<int32_t>::Handler;
using IntChanged = Pinwale::PropertyChangedEventArgs<int32_t>;
using DropHandler = Pinwale::BindableList<ItemModel*>::Handler;

// Looks up a message and fills its named placeholders with decimal numbers: {"value", 5} passes
// the text 5 under the name value.
String* Text(const char* key, std::initializer_list<std::pair<const char*, int32_t>> values) {
    auto* args = managed::New<Texts>();
    for (auto [name, value] : values) args->set_Item(String::New(name), String::New(std::to_string(value)));
    return I18n::GetMessage(String::New(key), args);
}
PopupButton* Button(const char* label, System::Action* action) {
    return managed::New<PopupButton>(I18n::GetMessage(label), action, Vantor::Common::ButtonSoundType::Default);
}
// Reads the gold from the current player at the moment of the call; without a player it counts as
// 0, so a continue that costs anything is then refused.
int32_t PlayerGold() {
    Model::PlayerModel* player = Vantor::Common::User::get_Player();
    return player != nullptr ? player->get_Gold() : 0;
}
// Both scenes call this with true at the end of Initialize and with false in OnDestroy. The two
// calls must stay paired, or the sound would remain paused after the popup is gone. Without a
// sound manager nothing happens.
void PostSound(bool pause) {
    if (auto* sound = Vantor::Common::SoundManager::get_Instance()) pause ? sound->SetPause() : sound->SetResume();
}
// A drop list stored by the controller, or an empty one.
ItemModels* StoredDrops(Model::SceneParameter* parameter) {
    auto* list = parameter->Get<ItemModels*>("temp_dropped_items");
    return list != nullptr ? list : managed::New<ItemModels>();
}
// Falls back to an empty list as StoredDrops does, so the models get a list even when the battle
// stored none.
SoulPieces* StoredSoulPieces(Model::SceneParameter* parameter) {
    auto* list = parameter->Get<SoulPieces*>("dropped_soul_pieces");
    return list != nullptr ? list : managed::New<SoulPieces>();
}
}  // namespace

}  // namespace Vantor::Battle

namespace Vantor::Battle::QuestBattleContinue {
namespace {
using System::String;
using Vantor::Common::CommonPopup;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
}  // namespace

// The bindables are created once here, and both numbers start at 0. That starting value matters to
// the gold setters below.
QuestBattleContinueViewModel::QuestBattleContinueViewModel()
    : dropItems(managed::New<Pinwale::BindableList<ItemModel*>>()),
      dropSoulPieces(managed::New<Pinwale::BindableList<int32_t>>()),
      haveGoldNum(managed::New<Number>(0)),
      useContinueGoldNum(managed::New<Number>(0)) {}

void QuestBattleContinueCommand::Ctor(QuestBattleContinueViewModel* popupViewModel,
                                      QuestBattleContinueModel* popupModel) {
    logger = Pinwale::Logger::Get<QuestBattleContinueCommand>();
    viewModel = popupViewModel;
    model = popupModel;
}

// A cost of 0 equals the value the bindable starts with, so setting it is no change. The forced
// update makes the label's handler run all the same, and the text gets written.
void QuestBattleContinueCommand::SetUseGoldNum() {
    viewModel->get_UseContinueGoldNum()->set_Value(model->UseGoldNum);
    if (model->UseGoldNum <= 0) viewModel->get_UseContinueGoldNum()->ForceUpdate();
}

void QuestBattleContinueCommand::SetHaveGoldNum() {
    viewModel->get_HaveGoldNum()->set_Value(model->HaveGoldNum);
    // Needed for the same reason as with the cost: a player with no gold must still see a 0 in the
    // label.
    if (model->HaveGoldNum <= 0) viewModel->get_HaveGoldNum()->ForceUpdate();
}

// Reads the player's gold afresh into the model before showing it. A completed purchase ends here,
// and without the fresh read the label would keep the amount from when the popup opened.
void QuestBattleContinueCommand::UpdateHaveGoldNum() {
    model->HaveGoldNum = PlayerGold();
    SetHaveGoldNum();
}

// Hands the model's whole list to the bindable, whose change handler in the view updates the grid.
// The view therefore has to bind before it calls this.
void QuestBattleContinueCommand::SetQuestDropItems() { viewModel->get_DropItems()->Edit(model->DropItems.Get()); }

// Passes the request on without leaving the scene, unlike ContinueFailed. Without a controller the
// click has no effect.
void QuestBattleContinueCommand::ContinueRequest() {
    if (model->QuestBattleController) model->QuestBattleController->ContinueRequest();
}

// Leaves the popup first and then tells the controller, so the scene goes back even when no
// controller was stored.
void QuestBattleContinueCommand::ContinueFailed() {
    SceneManager::get_Instance()->BackScene();
    if (model->QuestBattleController) model->QuestBattleController->ContinueFailed();
}

// The order matters: old grid items are cleared, handlers are bound, and then the command pushes
// the values that those handlers display. The model must already be filled, because the pushes
// read from it.
void QuestBattleContinueView::Initialize(QuestBattleContinueViewModel* popupViewModel,
                                         QuestBattleContinueCommand* popupCommand) {
    viewModel = popupViewModel;
    command = popupCommand;
    shopItemCommand =
        managed::New<Vantor::Menus::Shop::ShopItemCommand>(managed::New<Menus::Shop::ShopItemViewModel>());
    ClearItemGrid();
    QuestBattleContinueView* self = this;
    viewModel->get_HaveGoldNum()->Bind(managed::NewDelegate<IntHandler>([self](System::Object*, IntChanged* e) {
        self->haveItemValueLabel->set_text(Text("quest_continue_item_have", {{"value", e->get_NewValue()}}));
    }));
    viewModel->get_UseContinueGoldNum()->Bind(managed::NewDelegate<IntHandler>([self](System::Object*, IntChanged* e) {
        self->useItemValueLabel->set_text(Text("quest_continue_confirm", {{"value", e->get_NewValue()}}));
    }));
    viewModel->get_DropItems()->Bind(managed::NewDelegate<DropHandler>(
        [self](System::Object* sender, DropListChanged* e) { self->OnUpdateDropItems(sender, e); }));
    command->SetUseGoldNum();
    command->SetHaveGoldNum();
    command->SetQuestDropItems();
    // Comes last, once the drop items have been pushed into the list.
    ItemListResetPosition();
}

// Compares the cost in the master data with the player's current gold, not with the amounts shown
// in the labels. With 3 gold and a cost of 5 the difference is -2, so the purchase popup opens and
// no request is sent; with exactly 5 gold the difference is 0 and the continue goes ahead.
void QuestBattleContinueView::ContinueEnterButtonClicked() {
    // Stays 0 when the constant is missing, and then a player without gold passes the check too.
    int32_t cost = 0;
    if (auto* constant = Model::Orvels::MConstant::LoadById("quest.used_continuation_gold"))
        managed::corlib::TryParseInt32(constant->get_Value(), cost);
    const int32_t gold = PlayerGold();
    // Widened: a cost near the 32-bit bound must not wrap into a passing check.
    if (static_cast<int64_t>(gold) - cost < 0) {
        QuestBattleContinueView* self = this;
        auto* close = managed::NewDelegate<System::Action>([] { CommonPopup::get_Instance()->Close(); });
        // The confirmation is closed before the purchase starts, so it does not stay open over the
        // shop's own steps.
        auto* buy = managed::NewDelegate<System::Action>([self] {
            CommonPopup::get_Instance()->Close();
            self->ContinueShopGoldClicked();
        });
        // The message receives the cost as value and the player's gold as num; swapping them would
        // still compile but would tell the player the wrong amounts.
        CommonPopup::get_Instance()->Open(
            I18n::GetMessage("ui_common_purchase_confirm_caption"),
            Text("error_exception_not-enough-gold-quest-continue", {{"value", cost}, {"num", gold}}),
            Button("ui_close", close), Button("ui_purchase", buy), false, false);
        return;
    }
    command->ContinueRequest();
}

// Buying gold does not continue the battle by itself. The callback refreshes the displayed amount,
// and the player has to press the continue button again, which repeats the check with the new
// gold.
void QuestBattleContinueView::ContinueShopGoldClicked() {
    QuestBattleContinueView* self = this;
    shopItemCommand->GoldPurchase(managed::NewDelegate<System::Action>([self] { self->CompleteGoldPurchase(); }));
}

void QuestBattleContinueView::ContinueGiveUpButtonClicked() { command->ContinueFailed(); }

// Ends the popup along the same path as the give-up button, for a caller that has to close it
// without a click.
void QuestBattleContinueView::ForceContinueEnd() { command->ContinueFailed(); }

void QuestBattleContinueView::CompleteGoldPurchase() { command->UpdateHaveGoldNum(); }

// Initialize runs as a registered task and must reach CompleteTask, which reports it as done.
void QuestBattleContinueScene::RegisteringTaskPhase() {
    QuestBattleContinueScene* self = this;
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->Initialize(); }));
}

// Fills the model completely before the view is initialized, since the view copies its values to
// the screen at once. The drops and the controller come from the parameters stored under this
// scene's own name.
void QuestBattleContinueScene::Initialize() {
    viewModel = managed::New<QuestBattleContinueViewModel>();
    model = managed::New<QuestBattleContinueModel>();
    Model::SceneParameter* parameter = SceneManager::get_Instance()->GetParameter(Scenes::QuestBattleContinue);
    model->DropItems = StoredDrops(parameter);
    model->HaveGoldNum = PlayerGold();
    // This amount is for display. The check on the button reads its cost from the master data, so
    // a change of price has to cover both places.
    model->UseGoldNum = kShownContinueGold;
    model->QuestBattleController =
        parameter->Get<Games::QuestBattle::QuestBattleController*>("quest_battle_controller");
    model->DropSoulPieces = StoredSoulPieces(parameter);
    command = managed::New<QuestBattleContinueCommand>(viewModel.Get(), model.Get());
    view->Initialize(viewModel.Get(), command.Get());
    PostSound(true);
    CompleteTask();
}

// Resumes the sound on destruction, so it returns whichever way the scene was left.
void QuestBattleContinueScene::OnDestroy() { PostSound(false); }

}  // namespace Vantor::Battle::QuestBattleContinue

namespace Vantor::Battle::QuestBattlePause {
namespace {
using System::String;
using Vantor::Common::CommonPopup;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
}  // namespace

// Shows the result by swapping the star's sprite name; the state itself is not stored, which is
// why there is a setter and no getter.
void StageMissionControl::set_HasCleared(bool value) {
    starSprite->set_spriteName(String::New(value ? starEnableSpriteName : starDisableSpriteName));
}

String* StageMissionControl::get_MissionText() { return missionLabel->get_text(); }

void StageMissionControl::set_MissionText(String* value) { missionLabel->set_text(value); }

QuestBattlePauseViewModel::QuestBattlePauseViewModel()
    : dropItems(managed::New<Pinwale::BindableList<ItemModel*>>()),
      getCoins(managed::New<Pinwale::BindableObject<int32_t>>(0)) {}

void QuestBattlePauseCommand::Ctor(QuestBattlePauseViewModel* popupViewModel, QuestBattlePauseModel* popupModel) {
    logger = Pinwale::Logger::Get<QuestBattlePauseCommand>();
    viewModel = popupViewModel;
    model = popupModel;
}

void QuestBattlePauseCommand::SetGetCoins() { viewModel->get_GetCoins()->set_Value(model->GetCoins); }

// As in the continue popup, the list reaches the grid through the bound change handler, so binding
// has to come first.
void QuestBattlePauseCommand::SetQuestDropItems() { viewModel->get_DropItems()->Edit(model->DropItems.Get()); }

String* QuestBattlePauseView::get_Progression() { return progressionLabel->get_text(); }
void QuestBattlePauseView::set_Progression(String* value) { progressionLabel->set_text(value); }
String* QuestBattlePauseView::get_Title() { return titleLabel->get_text(); }
void QuestBattlePauseView::set_Title(String* value) { titleLabel->set_text(value); }

// Fills the popup from two sources: the title, progress, element and missions come from the stage
// selection's parameters, while the coins and drops come through the command. The controller is
// kept in the view because its buttons call it directly.
void QuestBattlePauseView::Initialize(QuestBattlePauseViewModel* popupViewModel, QuestBattlePauseCommand* popupCommand,
                                      Games::QuestBattle::QuestBattleController* controller) {
    viewModel = popupViewModel;
    command = popupCommand;
    questBattleController = controller;
    ClearItemGrid();
    // Cells already under the grid are removed first, or they would stand beside the ones created
    // below.
    Vantor::Common::DestroyChildren(missionGrid.Get());

    // These are the parameters of the stage selection scene, not of the pause scene. A missing
    // text falls back to an empty string and a missing flag to false.
    Model::SceneParameter* stage = SceneManager::get_Instance()->GetParameter(Scenes::QuestStageSelect);
    String* empty = String::New("");
    String* title = stage->Get<String*>("quest_title", empty);
    String* progression = stage->Get<String*>("quest_progression", empty);
    String* element = stage->Get<String*>("quest_stage_element_sprite_name", empty);
    const char* textKeys[] = {"stage_mission1_text", "stage_mission2_text", "stage_mission3_text"};
    const char* clearKeys[] = {"stage_mission1_clear_flg", "stage_mission2_clear_flg", "stage_mission3_clear_flg"};
    set_Progression(progression);
    set_Title(title);
    // The index joins the text and the flag of one mission, so both key arrays must keep the same
    // order and length. A stage with two missions leaves the third text empty, and
    // CreateMissionCell then adds two cells.
    for (int32_t i = 0; i < 3; ++i)
        CreateMissionCell(stage->Get<bool>(clearKeys[i], false), stage->Get<String*>(textKeys[i], empty));

    getItemListDisplayStartNum = 0;
    QuestBattlePauseView* self = this;
    viewModel->get_GetCoins()->Bind(managed::NewDelegate<Pinwale::BindableObject<int32_t>::Handler>(
        [self](System::Object*, Pinwale::PropertyChangedEventArgs<int32_t>* e) {
            // N0 groups the digits by thousands and shows no decimals, so 12345 reads as 12,345.
            self->getCoinsLabel->set_text(managed::corlib::FormatString(u"{0:N0}", e->get_NewValue()));
        }));
    viewModel->get_DropItems()->Bind(managed::NewDelegate<Pinwale::BindableList<ItemModel*>::Handler>(
        [self](System::Object* sender, DropListChanged* e) { self->OnUpdateDropItems(sender, e); }));
    stageElement->set_spriteName(element);
    // Without an element name the icon is hidden, rather than left showing a sprite with no name.
    stageElement->get_gameObject()->SetActive(element != nullptr && element->Length() > 0);
    command->SetGetCoins();
    command->SetQuestDropItems();
    // The layout is done after the mission cells have been added, so that it covers them.
    missionGrid->Reposition();
    ItemListResetPosition();
}

// A mission without text gets no cell, which is how unused slots are left out. A loaded cell that
// lacks the mission component is still placed in the grid, with its prefab's own contents.
void QuestBattlePauseView::CreateMissionCell(bool cleared, String* text) {
    if (text == nullptr || text->Length() == 0) return;
    auto* cell = Vantor::I18n::ResourcesLoad<MorvaEngine::GameObject>(String::New(MistionPrefabPath));
    if (cell == nullptr) return;  // the load has reported it
    auto* mission = cell->GetComponent<StageMissionControl>();
    if (mission != nullptr) {
        mission->set_HasCleared(cleared);
        mission->set_MissionText(text);
    }
    MorvaEngine::Transform* t = cell->get_transform();
    t->set_parent(missionGrid->get_transform());
    // Set after the parent, because moving an object under a new parent can change its local
    // scale.
    t->set_localScale(MorvaEngine::Vector3{1, 1, 1});
}

// Leaves the pause scene before calling the controller, and still leaves it when there is no
// controller.
void QuestBattlePauseView::PauseEnterButtonClicked() {
    SceneManager::get_Instance()->BackScene();
    if (questBattleController) questBattleController->PauseGame();
}

// Asks for confirmation first, so the battle is untouched until OK is pressed. Cancel closes just
// the confirmation and leaves the player in the pause popup.
void QuestBattlePauseView::PauseGiveUpButtonClicked() {
    QuestBattlePauseView* self = this;
    auto* cancel = managed::NewDelegate<System::Action>([] { CommonPopup::get_Instance()->Close(); });
    auto* ok = managed::NewDelegate<System::Action>([self] {
        CommonPopup::get_Instance()->Close();
        // Checked when OK is pressed, not when the confirmation opens, so it reflects the
        // controller at that moment.
        if (self->questBattleController) self->questBattleController->GiveUp();
    });
    CommonPopup::get_Instance()->Open(I18n::GetMessage("ui_pause_give_up_title"),
                                      I18n::GetMessage("ui_pause_give_up_description"), Button("ui_cancel", cancel),
                                      Button("ui_ok", ok), false, false);
}

void QuestBattlePauseView::PauseConfigButtonClicked() {
    SceneManager::get_Instance()->NextScene(Scenes::OtherMenuOption, nullptr, nullptr, true);
}

void QuestBattlePauseScene::RegisteringTaskPhase() {
    QuestBattlePauseScene* self = this;
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->Initialize(); }));
}

// Prepares the model, then the command, then the view, in the order in which each needs the one
// before. CompleteTask comes last, when the popup is filled and the sound is paused.
void QuestBattlePauseScene::Initialize() {
    viewModel = managed::New<QuestBattlePauseViewModel>();
    model = managed::New<QuestBattlePauseModel>();
    Model::SceneParameter* parameter = SceneManager::get_Instance()->GetParameter(Scenes::QuestBattlePause);
    model->QuestBattleController =
        parameter->Get<Games::QuestBattle::QuestBattleController*>("quest_battle_controller");
    model->DropItems = StoredDrops(parameter);
    model->DropSoulPieces = StoredSoulPieces(parameter);
    Games::QuestBattle::UI::UIController* hud = Games::QuestBattle::UI::UIController::get_Instance();
    // The coins are read from the battle display and not from the scene parameters. If the display
    // or its options part is missing, the count is 0.
    model->GetCoins = hud != nullptr && hud->OptionsUI ? hud->OptionsUI->get_Coins() : 0;
    set_PopupTransitionTarget(targetPopupTransitionObject.Get());
    command = managed::New<QuestBattlePauseCommand>(viewModel.Get(), model.Get());
    view->Initialize(viewModel.Get(), command.Get(), model->QuestBattleController.Get());
    PostSound(true);
    CompleteTask();
}

void QuestBattlePauseScene::OnDestroy() { PostSound(false); }

}  // namespace Vantor::Battle::QuestBattlePause

namespace Vantor::Battle::QuestBattleContinue {
// The blocks from here on list the members by name for the managed class description, so a renamed
// member has to be renamed here too.
MORVA_BIND(QuestBattleContinueModel) {
    MORVA_FIELD(DropItems);
    MORVA_FIELD(DropSoulPieces);
    MORVA_FIELD(HaveGoldNum);
    MORVA_FIELD(UseGoldNum);
    MORVA_FIELD(QuestBattleController);
}
// The bindables are exposed through getters alone. Replacing one after the view has bound to it
// would leave the handlers attached to the old object.
MORVA_BIND(QuestBattleContinueViewModel) {
    MORVA_GETTER(DropItems);
    MORVA_GETTER(DropSoulPieces);
    MORVA_GETTER(HaveGoldNum);
    MORVA_GETTER(UseContinueGoldNum);
}
MORVA_BIND(QuestBattleContinueCommand) {
    MORVA_FIELD(logger);
    MORVA_FIELD(viewModel);
    MORVA_FIELD(model);
    MORVA_METHOD(SetUseGoldNum);
    MORVA_METHOD(SetHaveGoldNum);
    MORVA_METHOD(UpdateHaveGoldNum);
    MORVA_METHOD(SetQuestDropItems);
    MORVA_METHOD(ContinueRequest);
    MORVA_METHOD(ContinueFailed);
}
MORVA_BIND(QuestBattleContinueView) {
    MORVA_FIELD(useItemValueLabel);
    MORVA_FIELD(haveItemValueLabel);
    MORVA_FIELD(command);
    MORVA_FIELD(viewModel);
    MORVA_FIELD(shopItemCommand);
    // The names given here are the plain ones; the C++ parameters carry a popup prefix because the
    // fields already use viewModel and command.
    MORVA_METHOD(Initialize).Params("viewModel, command");
    MORVA_METHOD(ContinueEnterButtonClicked);
    MORVA_METHOD(ContinueShopGoldClicked);
    MORVA_METHOD(ContinueGiveUpButtonClicked);
    MORVA_METHOD(ForceContinueEnd);
    MORVA_METHOD(CompleteGoldPurchase);
}
MORVA_BIND(QuestBattleContinueScene) {
    using namespace managed;
    // RegisteringTaskPhase is bound as private and virtual, while Initialize and OnDestroy keep
    // the default attributes.
    constexpr uint32_t kProtectedVirtual = MethodAttr::Private | MethodAttr::Virtual;
    MORVA_FIELD(viewModel);
    MORVA_FIELD(model);
    MORVA_FIELD(command);
    MORVA_FIELD(view);
    MORVA_METHOD(RegisteringTaskPhase, kProtectedVirtual);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(OnDestroy);
}
}  // namespace Vantor::Battle::QuestBattleContinue

namespace Vantor::Battle::QuestBattlePause {
MORVA_BIND(StageMissionControl) {
    MORVA_FIELD(starSprite);
    MORVA_FIELD(missionLabel);
    // Bound as a plain method because it has no getter, whereas MissionText has both halves and is
    // bound as a property.
    MORVA_METHOD(set_HasCleared);
    MORVA_PROPERTY(MissionText);
}
MORVA_BIND(QuestBattlePauseModel) {
    MORVA_FIELD(DropItems);
    MORVA_FIELD(DropSoulPieces);
    MORVA_FIELD(QuestBattleController);
    MORVA_FIELD(GetCoins);
}
MORVA_BIND(QuestBattlePauseViewModel) {
    MORVA_GETTER(DropItems);
    MORVA_GETTER(GetCoins);
}
MORVA_BIND(QuestBattlePauseCommand) {
    MORVA_FIELD(logger);
    MORVA_FIELD(viewModel);
    MORVA_FIELD(model);
    MORVA_METHOD(SetGetCoins);
    MORVA_METHOD(SetQuestDropItems);
}
MORVA_BIND(QuestBattlePauseView) {
    MORVA_FIELD(progressionLabel);
    MORVA_FIELD(titleLabel);
    MORVA_FIELD(getCoinsLabel);
    MORVA_FIELD(missionGrid);
    MORVA_FIELD(stageElement);
    MORVA_FIELD(command);
    MORVA_FIELD(viewModel);
    MORVA_FIELD(questBattleController);
    MORVA_FIELD(getItemListDisplayStartNum);
    // The third parameter is what sets this apart from the continue view, which reaches the
    // controller through its command.
    MORVA_METHOD(Initialize).Params("viewModel, command, controller");
    MORVA_PROPERTY(Progression);
    MORVA_PROPERTY(Title);
    MORVA_METHOD(CreateMissionCell).Params("cleared, text");
    MORVA_METHOD(PauseEnterButtonClicked);
    MORVA_METHOD(PauseGiveUpButtonClicked);
    MORVA_METHOD(PauseConfigButtonClicked);
}
MORVA_BIND(QuestBattlePauseScene) {
    using namespace managed;
    // The same attributes as in the continue scene, so both scenes describe their task phase
    // alike.
    constexpr uint32_t kProtectedVirtual = MethodAttr::Private | MethodAttr::Virtual;
    MORVA_FIELD(viewModel);
    MORVA_FIELD(model);
    MORVA_FIELD(command);
    MORVA_FIELD(view);
    MORVA_FIELD(targetPopupTransitionObject);
    MORVA_METHOD(RegisteringTaskPhase, kProtectedVirtual);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(OnDestroy);
}
}  // namespace Vantor::Battle::QuestBattlePause
