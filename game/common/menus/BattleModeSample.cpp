/*
 * Feeds the battle-mode screen through bindable values in two layers. The controller's Awake
 * builds the list's view model and command and binds a handler; its task then asks the command for
 * records, and setting them leads to the handler, which makes one card per record. Each card
 * repeats the scheme for a single record: its own command sets the value and its own handler fills
 * the widgets. In both layers Awake has to run first, since it creates the command that the later
 * calls go through.
 */
#include "game/common/menus/BattleModeSample.h"

#include <string>

#include "framework/bindings/BindableObject.h"
#include "game/common/I18n.h"
#include "game/common/SceneManager.h"
#include "game/model/ItemModel.h"
#include "game/resources/core/ResourceTypes.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/interaction/UIGrid.h"

namespace Vantor::Menus::Battle {

namespace {

using BattleItemsChanged = Pinwale::PropertyChangedEventArgs<BattleItemList*>;
using BattleItemChanged = Pinwale::PropertyChangedEventArgs<BattleItemModel*>;

// Gives each sample the same starting values, and the caller then overrides what differs. Rank
// 34567 with 1 of 10 tickets comes out on the card as "(現在：34567位)" and "(1/10枚)".
BattleItemModel* SampleRecord(const char* name, BattleItemModel::BattleType type) {
    auto* record = managed::New<BattleItemModel>();
    record->set_Name(System::String::New(name));
    record->set_Type(type);
    record->set_Ranking(34567);
    record->set_TicketNum(1);
    record->set_MaxTicketNum(10);
    record->set_ImageUrl(System::String::New(BattleCommand::TestImagePath0));
    return record;
}

}  // namespace

// Starts with an empty list, not null, so code that reads the value before any request finds zero
// records.
BattleViewModel::BattleViewModel()
    : BattleItemModels(managed::New<Pinwale::BindableObject<BattleItemList*>>(managed::New<BattleItemList>())) {}

// Starts with no record, unlike the list above; the card's handler returns early on a null record.
BattleItemViewModel::BattleItemViewModel()
    : BattleItemModel(managed::New<Pinwale::BindableObject<::BattleItemModel*>>()) {}

// Puts a whole new list into the bindable. The change goes through set_Value, so adding records to
// the list already held would bypass it.
void BattleCommand::RequestBattleItems() { viewModel->BattleItemModels->set_Value(GetTestData()); }

// Builds a new list and new records on each call. Their order here is the order in which the cards
// are added to the grid.
BattleItemList* BattleCommand::GetTestData() {
    auto* list = managed::New<BattleItemList>();
    list->Add(SampleRecord("無限バトル", BattleItemModel::BattleType::Mugen));
    list->Add(SampleRecord("チームバトル", BattleItemModel::BattleType::Team));
    BattleItemModel* pvp = SampleRecord("PVPバトル", BattleItemModel::BattleType::Pvp);
    // With both values at 0 this record takes the card's other branches: a maximum below 1 hides
    // the ticket sprite and empties its label, and a rank below 1 leaves the rank text empty.
    pvp->set_MaxTicketNum(0);
    pvp->set_Ranking(0);
    list->Add(pvp);
    return list;
}

void BattleController::Awake() {
    viewModel = managed::New<BattleViewModel>();
    // The command gets the same view model the handler is bound to below, which is how a list set
    // by the command reaches this controller.
    command = managed::New<BattleCommand>(viewModel.Get());
    BattleController* self = this;
    viewModel->BattleItemModels->Bind(managed::NewDelegate<Pinwale::BindableObject<BattleItemList*>::Handler>(
        [self](System::Object* sender, BattleItemsChanged* e) { self->OnChangeBattleItems(sender, e); }));
}

void BattleController::RegisteringTaskPhase() {
    BattleController* self = this;
    // Initialize runs as one of the base scene's tasks, and it reports its own end through
    // CompleteTask.
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->Initialize(); }));
}

void BattleController::Initialize() {
    command->RequestBattleItems();
    // The task can end right after the request because the sample records are built in place. If
    // the records came from an asynchronous source, this call would have to move to the point
    // where they arrive.
    CompleteTask();
}

void BattleController::OnChangeBattleItems(System::Object*, BattleItemsChanged* e) {
    BattleItemList* records = e != nullptr ? e->get_NewValue() : nullptr;
    if (records == nullptr) return;
    for (int32_t i = 0; i < records->get_Count(); ++i) {
        MorvaEngine::GameObject* card = I18n::ResourcesLoad<MorvaEngine::GameObject>(
            System::String::New(BattleItemPrefabPath), nullptr, Pellings::CategoryEnum::Default,
            Pellings::LifeTimeEnum::Immediate);
        // A card that could not be loaded is passed over, and the loop goes on with the next
        // record.
        if (card == nullptr) continue;
        BattleItemView* view = card->GetComponent<BattleItemView>();
        battleItemGrid->AddChild(card->get_transform());
        if (view != nullptr) view->Initialize(records->get_Item(i));
        // Has to follow the card's Initialize, which moves the card to the world origin; laying
        // out the grid first would have its placement overwritten.
        battleItemGrid->Reposition();
    }
}

// Touches no widget itself: setting the value leads to the view's OnChangeBattleItem, which does
// the drawing.
void BattleItemCommand::SetModel(::BattleItemModel* record) { viewModel->BattleItemModel->set_Value(record); }

void BattleItemView::Awake() {
    viewModel = managed::New<BattleItemViewModel>();
    command = managed::New<BattleItemCommand>(viewModel.Get());
    BattleItemView* self = this;
    viewModel->BattleItemModel->Bind(managed::NewDelegate<Pinwale::BindableObject<::BattleItemModel*>::Handler>(
        [self](System::Object* sender, BattleItemChanged* e) { self->OnChangeBattleItem(sender, e); }));
}

void BattleItemView::Initialize(::BattleItemModel* record) {
    command->SetModel(record);
    InitCoodinate();
}

// The position is set in world space but the scale relative to the parent, so the card takes on
// the grid's own scale. The controller lays out the grid afterwards.
void BattleItemView::InitCoodinate() {
    MorvaEngine::Transform* self = get_transform();
    self->set_position(MorvaEngine::Vector3{0.0f, 0.0f, 0.0f});
    self->set_localScale(MorvaEngine::Vector3{1.0f, 1.0f, 1.0f});
}

void BattleItemView::OnChangeBattleItem(System::Object*, BattleItemChanged* e) {
    BattleItemModel* record = e != nullptr ? e->get_NewValue() : nullptr;
    // Without a record the card keeps its texts, its picture and the record it had.
    if (record == nullptr) return;
    nameLabel->set_text(record->get_Name());
    joinBtnLabel->set_text(System::String::New("バトル参加"));
    image->set_mainTexture(GetTestImage(record->get_ImageUrl()));
    // Ranks count from 1, so 0 or less means there is no rank and the label is emptied rather than
    // showing "0位".
    rankingLabel->set_text(record->get_Ranking() >= 1
                               ? System::String::New("(現在：" + std::to_string(record->get_Ranking()) + "位)")
                               : System::String::Empty());
    if (record->get_MaxTicketNum() < 1) {
        ticketNumLabel->set_text(System::String::Empty());
        ticket->get_gameObject()->SetActive(false);
    } else {
        ticketNumLabel->set_text(System::String::New("(" + std::to_string(record->get_TicketNum()) + "/" +
                                                     std::to_string(record->get_MaxTicketNum()) + "枚)"));
    }
    // From here on the join button has a record to act on.
    model = record;
}

void BattleItemView::OnClickJoin() {
    // A click that comes before the card has been given a record does nothing.
    if (!model) return;
    ::Vantor::Common::SceneManager* manager = ::Vantor::Common::SceneManager::get_Instance();
    switch (model->get_Type()) {
        case BattleItemModel::BattleType::Mugen:
            manager->NextScene(::Vantor::Common::Scenes::MugenBattle, nullptr, nullptr, true);
            break;
        case BattleItemModel::BattleType::Team:
            manager->NextScene(::Vantor::Common::Scenes::TeamBattle, nullptr, nullptr, true);
            break;
        // Other types, Pvp among them, have no scene to enter here, so the click leaves the screen
        // as it is.
        default:
            break;
    }
}

// The path is a resource path such as "Samples/battle-img-mugen", even though the record holds it
// as its image URL.
MorvaEngine::Texture* BattleItemView::GetTestImage(System::String* path) {
    return I18n::ResourcesLoad<MorvaEngine::Texture2D>(path, nullptr, Pellings::CategoryEnum::Default,
                                                       Pellings::LifeTimeEnum::Immediate);
}

MORVA_BIND(BattleViewModel) { MORVA_FIELD(BattleItemModels); }

MORVA_BIND(BattleCommand) {
    using namespace managed;
    MORVA_FIELD(viewModel, FieldAttr::Private);
    MORVA_METHOD(RequestBattleItems);
    MORVA_METHOD(GetTestData);
}

MORVA_BIND(BattleController) {
    using namespace managed;
    MORVA_FIELD(battleItemGrid);
    MORVA_FIELD(viewModel, FieldAttr::Private);
    MORVA_FIELD(command, FieldAttr::Private);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(OnChangeBattleItems);
}

MORVA_BIND(BattleItemViewModel) { MORVA_FIELD(BattleItemModel); }

MORVA_BIND(BattleItemCommand) {
    using namespace managed;
    MORVA_FIELD(viewModel, FieldAttr::Private);
    MORVA_METHOD(SetModel);
}

MORVA_BIND(BattleItemView) {
    using namespace managed;
    MORVA_FIELD(nameLabel);
    MORVA_FIELD(ticketNumLabel);
    MORVA_FIELD(rankingLabel);
    MORVA_FIELD(joinBtnLabel);
    MORVA_FIELD(image);
    MORVA_FIELD(ticket);
    MORVA_FIELD(command, FieldAttr::Private);
    MORVA_FIELD(viewModel, FieldAttr::Private);
    MORVA_FIELD(model, FieldAttr::Private);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(InitCoodinate);
    MORVA_METHOD(OnChangeBattleItem);
    MORVA_METHOD(OnClickJoin);
    MORVA_METHOD(GetTestImage);
}

}  // namespace Vantor::Menus::Battle
