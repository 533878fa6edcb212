/*
 * Draws the mission screen: one scrolling grid per tab, a count badge on each tab, the rows with
 * their reward buttons, and a picture for an empty list. MissionScene creates the view model and
 * the command, lets MissionView bind its handlers to the model, and only then starts the load.
 * From there data flows one way: the command fills the model's lists and counts, the bound
 * handlers rebuild the matching grid or badge, and each new row reads its own item. Taps go back
 * through the command, which is shared by the view and all rows. Scene parameters carry the two
 * values that other steps need: the remembered tab, and whether the receive popup concerns one
 * reward or all.
 */
#include "game/menus/mission/MissionScreen.h"

#include <string>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "framework/core/logging/Logger.h"
#include "game/common/AppTime.h"
#include "game/common/ButtonController.h"
#include "game/common/CommonPopup.h"
#include "game/common/CommonThumbnail.h"
#include "game/common/GridChildren.h"
#include "game/common/I18n.h"
#include "game/common/PopupButton.h"
#include "game/common/RawImageLoader.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/ScenePrefabs.h"
#include "game/common/Scenes.h"
#include "game/common/UI/TabController.h"
#include "game/common/WidgetUtils.h"
#include "game/menus/mission/MissionCommand.h"
#include "game/model/MissionItemModel.h"
#include "game/model/RewardContent.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/DateTime.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "platform/tween/TweenKit.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIScrollView.h"

namespace Vantor::Menus::Mission {
namespace {
using System::String;
using Vantor::Common::Scenes;
using Arguments = System::Collections::Generic::Dictionary<String*, String*>;

// Builds a localized text with a single named argument. The number is passed as decimal text
// because the argument table maps strings to strings, so name "day" and value 3 give the entry day
// = "3".
String* Message(const char* key, const char* name, int32_t value) {
    auto* arguments = managed::New<Arguments>();
    arguments->set_Item(String::New(name), String::New(std::to_string(value)));
    return I18n::GetMessage(String::New(key), arguments);
}

// A null text becomes an empty one, so a label set through this loses whatever text it had before
// instead of keeping it.
String* OrEmpty(String* text) { return text != nullptr ? text : String::Empty(); }

namespace Widgets = ::Vantor::Common::Widgets;

// Turns a button's touch area on or off without hiding the button. A button that is gone, or has
// no BoxCollider, is left as it is.
void SetCollider(MorvaEngine::GameObject* button, bool on) {
    if (!managed::IsAlive(button)) return;
    if (auto* collider = button->GetComponent<MorvaEngine::BoxCollider>(); managed::IsAlive(collider))
        collider->set_enabled(on);
}

// The scene named here need not be the one on display: the screen writes into the receive popup's
// parameter before that popup is opened.
Model::SceneParameter* ParameterOf(Scenes scene) {
    return Vantor::Common::SceneManager::get_Instance()->GetParameter(scene);
}
}  // namespace

// --- MissionItemView ---

void MissionItemView::Initialize(MissionCommand* command, Model::MissionItemModel* item) {
    // Both references are stored before drawing, because SetFirstViewData reads the item at once
    // and OnClickReward later needs the command as well.
    missionCommand = command;
    missionItem = item;
    SetFirstViewData();
}

// Puts a colour tag after every slash, so that the target number stands out, and prefixes the
// progress caption: "3/10" becomes the caption followed by "3/[ffff00]10". An empty text and the
// localized "clear" text come back unchanged, without caption or colour.
String* MissionItemView::FixedProgresText(String* progress) {
    if (String::IsNullOrEmpty(progress) || progress->Equals(I18n::GetMessage("ui_mission_clear"))) return progress;
    std::string text = progress->ToUTF8();
    // The search resumes just behind the slash it found. The inserted tag holds no slash itself,
    // so the loop visits each original slash once and ends.
    for (size_t at = text.find('/'); at != std::string::npos; at = text.find('/', at + 1))
        text.insert(at + 1, "[ffff00]");
    return String::Concat(I18n::GetMessage("ui_mission_progress"), String::New(text));
}

// Expects a freshly spawned row. Each branch below changes only what its state needs and does not
// undo what another branch did, for example the hidden progress label, which is why UpdateGrid
// spawns new rows instead of redrawing old ones.
void MissionItemView::SetFirstViewData() {
    Model::MissionItemModel* item = missionItem.Get();
    if (item == nullptr) return;
    if (Title) Title->set_text(OrEmpty(item->Title));
    if (Description) Description->set_text(OrEmpty(item->Description));
    if (Progress) Progress->set_text(OrEmpty(FixedProgresText(item->Progress)));
    // An item without reward info keeps the holder untouched, and its reward name is skipped
    // further down too.
    if (ThumbnailHolder && item->RewardInfo != nullptr) {
        ThumbnailHolder->Initialize(item->RewardInfo);
        if (Vantor::Common::CommonThumbnailView* thumbnail = ThumbnailHolder->get_Thumbnail())
            thumbnail->CorrectDepth(5);
    }
    // Three states, tested from the most to the least finished: received, cleared but waiting to
    // be received, and still in progress. Only the middle one leaves the reward button open to
    // taps.
    if (item->IsCleared && item->IsReceived) {
        SetCollider(RewardBtn.Get(), false);
        Widgets::Show(RewardNotice.Get(), false);
        if (ItemBaseSprite) ItemBaseSprite->set_spriteName(MORVA_LITERAL("list_5"));
    } else if (item->IsCleared) {
        SetCollider(RewardBtn.Get(), true);
        Widgets::Show(ReceiveButton.Get(), true);
        Widgets::Show(NewBadge.Get(), true);
        if (Progress) Progress->get_gameObject()->SetActive(false);
        // Only a mission requested as "period" shows how long its reward can still be fetched; for
        // other kinds the notice is not switched on here.
        if (item->RewardRequestType != nullptr && item->RewardRequestType->Equals(MORVA_LITERAL("period"))) {
            if (RewardNoticeLabel) RewardNoticeLabel->set_text(GetExpration());
            Widgets::Show(RewardNotice.Get(), true);
        }
    } else {
        if (RewardBtnBg) RewardBtnBg->set_spriteName(MORVA_LITERAL("reward_off"));
        SetCollider(RewardBtn.Get(), false);
        Widgets::Show(RewardNotice.Get(), false);
    }
    if (item->RewardInfo != nullptr && RewardName)
        RewardName->set_text(OrEmpty(I18n::GetMessage(item->RewardInfo->get_ContentNameKey(), nullptr)));
    // The format groups thousands and prints at least one digit, so 12000 shows as ×12,000 and 0
    // as ×0.
    if (RewardValue)
        RewardValue->set_text(
            String::Concat(String::New("×"), managed::corlib::FormatString(u"{0:#,0}", item->RewardContentAmount)));
}

// Names the time left in its largest whole unit and drops the rest: 1 day 5 hours gives "day" with
// 1, 23 hours 59 minutes gives "hour" with 23, and 40 seconds gives "minute" with 0.
String* MissionItemView::GetExpration() {
    // An expiry that does not read shows no period.
    Vantor::Common::AppTime::DateTimeOffset expires;
    if (!Vantor::Common::AppTime::TryParseRecord(missionItem->ExpiredDate, expires, "a mission's expiry"))
        return String::Empty();
    const managed::corlib::TimeSpan remaining = expires - Vantor::Common::AppTime::get_LocalTimeNow();
    // Days, Hours and Minutes are the separate parts of the span, not totals. Testing from the
    // largest down is what makes the smaller part correct: Hours alone would read 5 for a span of
    // 1 day 5 hours.
    if (remaining.Days() >= 1) return Message("ui_receivable_period_day", "day", remaining.Days());
    if (remaining.Hours() >= 1) return Message("ui_receivable_period_hour", "hour", remaining.Hours());
    return Message("ui_receivable_period_minute", "minute", remaining.Minutes());
}

// Receives this row's reward. The limit check comes first, so a refused tap sends no request and
// leaves the popup's parameter unchanged.
void MissionItemView::OnClickReward() {
    Model::MissionItemModel* item = missionItem.Get();
    if (item == nullptr || missionCommand.Get() == nullptr) return;
    // A mission without reward info is still requested; its content type is then passed to the
    // limit check as None.
    const Model::RewardContentType type =
        item->RewardInfo != nullptr ? item->RewardInfo->get_ContentType() : Model::RewardContentType::None;
    if (missionCommand->CheckSingleOverflow(item->RewardContentAmount, type)) return;  // the message is shown
    // Has to be written before the request, and on every single receive, since the receive-all
    // path stores true under the same key.
    ParameterOf(Scenes::ReceiveConfirmPopup)->Set("isReceiveAll", false);
    missionCommand->RequestReceive(item->RewardRequestId, item->RewardRequestType);
}

// --- MissionView ---

void MissionView::Initialize(MissionCommand* missionCommand, MissionViewModel* missionViewModel) {
    // Handlers must be bound before the command loads anything, because they are the path by which
    // loaded lists and counts reach the widgets.
    command = missionCommand;
    viewModel = missionViewModel;
    MissionView* self = this;
    using ListHandler = MissionViewModel::Rows::Handler;
    using CountHandler = MissionViewModel::Count::Handler;
    // Wraps a member function as a list handler. The event arguments are ignored, as each handler
    // rereads its whole list from the view model. The delegate holds a plain pointer to the view,
    // so it tests that the view is still alive before calling into it.
    auto onList = [self](void (MissionView::*handler)()) {
        return managed::NewDelegate<ListHandler>([self, handler](System::Object*, MissionViewModel::Rows::Args*) {
            if (managed::IsAlive(self)) (self->*handler)();
        });
    };
    // The same for the counts, except that the new value is handed on, which spares the badge
    // handlers a look into the model.
    auto onCount = [self](void (MissionView::*handler)(int32_t)) {
        return managed::NewDelegate<CountHandler>([self, handler](System::Object*, MissionViewModel::Count::Args* e) {
            if (managed::IsAlive(self)) (self->*handler)(e->get_NewValue());
        });
    };
    viewModel->DailyMissionList->Bind(onList(&MissionView::OnChangeDaily));
    viewModel->WeeklyMissionList->Bind(onList(&MissionView::OnChangeWeekly));
    viewModel->FreeMissionList->Bind(onList(&MissionView::OnChangeFree));
    viewModel->EventMissionList->Bind(onList(&MissionView::OnChangeEvent));
    viewModel->DailyMissionRewardCount->Bind(onCount(&MissionView::ChangeNewIconDaily));
    viewModel->WeeklyMissionRewardCount->Bind(onCount(&MissionView::ChangeNewIconWeekly));
    viewModel->FreeMissionRewardCount->Bind(onCount(&MissionView::ChangeNewIconFree));
    viewModel->EventMissionRewardCount->Bind(onCount(&MissionView::ChangeNewIconEvent));
    // Optional: until the picture arrives, or if it never does, the widgets stay as they are.
    auto* loaded = managed::NewDelegate<Vantor::Common::RawImageLoader::Callback>(
        [self](String*, MorvaEngine::Texture2D* picture) {
            // The picture arrives asynchronously, and the screen may have been closed by then.
            if (!managed::IsAlive(self)) return;
            if (self->noItemImage) self->noItemImage->set_mainTexture(picture);
            if (self->noItemImageShadow) self->noItemImageShadow->set_mainTexture(picture);
        });
    Vantor::Common::RawImageLoader::LoadAsync(String::New(NoneItemCharacterpath), loaded);
    // The swing starts at once and does not wait for the picture.
    if (noItemImage) RotateNoImage(noItemImage->get_gameObject());
}

// Records the tab in two places: the scene parameter, from which MissionScene::Initialize reads it
// when the screen is built again, and the view model, which the receive-all button and the grid
// updates consult. No load happens here, because the lists of all tabs are filled by the one load
// at the start.
void MissionView::OnChangeTab(int32_t tabIndex) {
    ParameterOf(Scenes::Mission)->Set("memoryTabIndex", tabIndex);
    viewModel->TabIndex->set_Value(tabIndex);
    ReceiveAllBottonControl(tabIndex);
    // Both swing steps turn the picture relative to its present angle, so a tab change puts it
    // back to its upright position.
    if (noItemImage) noItemImage->get_transform()->set_localRotation(MorvaEngine::Quaternion::get_identity());
}

void MissionView::OnClickRewardAll() {
    const int32_t tabIndex = viewModel->TabIndex->get_Value();
    // Starts as true so that an index outside the four tabs is not stopped here but goes on to the
    // command.
    bool receivable = true;
    switch (MissionType(tabIndex)) {
        case MissionType::Daily:
            receivable = viewModel->IsReceivableRewardDaily;
            break;
        case MissionType::Weekly:
            receivable = viewModel->IsReceivableRewardWeekly;
            break;
        case MissionType::Free:
            receivable = viewModel->IsReceivableRewardFree;
            break;
        case MissionType::Event:
            receivable = viewModel->IsReceivableRewardEvent;
            break;
    }
    // The button stays enabled even when nothing can be received, so this popup is the answer to
    // such a tap. It returns before the parameter is written and before any request is sent.
    if (!receivable) {
        auto* close =
            managed::NewDelegate<System::Action>([] { Vantor::Common::CommonPopup::get_Instance()->Close(); });
        Vantor::Common::CommonPopup::get_Instance()->Open(
            I18n::GetMessage("ui_present_not_receive_title"), I18n::GetMessage("ui_reward_not_receive_description"),
            managed::New<Vantor::Common::PopupButton>(I18n::GetMessage("ui_close"), close,
                                                      Vantor::Common::ButtonSoundType::Default),
            false);
        return;
    }
    // Set before the request, so that the receive popup finds the right mode when it opens.
    ParameterOf(Scenes::ReceiveConfirmPopup)->Set("isReceiveAll", true);
    command->RequestReceiveAll();
}

// The four list handlers differ only in the list and grid they pair; a list handed to another
// tab's grid would show its rows there.
void MissionView::OnChangeDaily() {
    UpdateGrid(viewModel->DailyMissionList->AsList(), gridDaily.Get(), MORVA_LITERAL(MissionItemPrefabPath));
}
void MissionView::OnChangeWeekly() {
    UpdateGrid(viewModel->WeeklyMissionList->AsList(), gridWeekly.Get(), MORVA_LITERAL(MissionItemPrefabPath));
}
void MissionView::OnChangeFree() {
    UpdateGrid(viewModel->FreeMissionList->AsList(), gridFree.Get(), MORVA_LITERAL(MissionItemPrefabPath));
}
void MissionView::OnChangeEvent() {
    UpdateGrid(viewModel->EventMissionList->AsList(), gridEvent.Get(), MORVA_LITERAL(MissionItemPrefabPath));
}

// Has no entry for the free tab, which gives null; UpdateGrid recognises the free list by its grid
// instead.
UIScrollView* MissionView::ScrollViewOf(int32_t tabIndex) const {
    switch (MissionType(tabIndex)) {
        case MissionType::Daily:
            return scrollViewDaily.Get();
        case MissionType::Weekly:
            return scrollViewWeekly.Get();
        case MissionType::Event:
            return scrollViewEvent.Get();
        default:
            return nullptr;
    }
}

// Rebuilds a grid from nothing whenever its list changes. A null or empty list leaves the grid
// without rows.
void MissionView::UpdateGrid(Rows* rows, UIGrid* grid, String* prefabPath) {
    const int32_t tabIndex = viewModel->TabIndex->get_Value();
    // Runs before the grid is tested, so the empty-list picture follows the new contents even when
    // the grid itself is gone.
    ReceiveAllBottonControl(tabIndex);
    if (!managed::IsAlive(grid)) return;
    MorvaEngine::Transform* parent = grid->get_transform();
    // The old rows have to go first, otherwise each change of the list would add a second set
    // below them.
    Vantor::Common::DestroyChildren(parent);
    for (int32_t i = 0; rows != nullptr && i < rows->get_Count(); ++i) {
        MorvaEngine::GameObject* row =
            Vantor::Common::SpawnScenePrefab(prefabPath, parent, Pellings::LifeTimeEnum::Medium);
        if (row == nullptr) return;  // the load has reported it
        MissionItemView* item = row->GetComponent<MissionItemView>();
        // A prefab instance without the row component cannot be filled; it is passed over and the
        // remaining missions are still drawn.
        if (item == nullptr) continue;
        item->Initialize(command.Get(), rows->get_Item(i));
    }
    grid->set_repositionNow(true);
    // Apart from the free list, the scroll view is chosen by the open tab and not by the grid
    // being rebuilt. With the free tab open, a change to a period list therefore resets no scroll
    // position.
    UIScrollView* scroll = grid == gridFree.Get() ? scrollViewFree.Get() : ScrollViewOf(tabIndex);
    if (managed::IsAlive(scroll)) scroll->ResetPosition();
}

// Enables the receive-all button on every tab and decides whether the empty-list picture shows.
// Daily, weekly and event show it exactly when their list has no rows.
void MissionView::ReceiveAllBottonControl(int32_t tabIndex) {
    if (receiveAllBtn) receiveAllBtn->set_Enable(true);
    MissionViewModel::Rows* list = nullptr;
    switch (MissionType(tabIndex)) {
        case MissionType::Daily:
            list = viewModel->DailyMissionList;
            break;
        case MissionType::Weekly:
            list = viewModel->WeeklyMissionList;
            break;
        case MissionType::Event:
            list = viewModel->EventMissionList;
            break;
        case MissionType::Free:
            // The free tab hides the picture without looking at its list.
            Widgets::Show(noItem.Get(), false);
            return;
        default:
            // An unknown index leaves the picture as the previous tab set it.
            return;
    }
    Widgets::Show(noItem.Get(), list->get_Count() == 0);
}

void MissionView::ChangeNewIconDaily(int32_t count) {
    ResizeIcon(newIconImageDaily.Get(), newIconValueDaily.Get(), count);
}
void MissionView::ChangeNewIconWeekly(int32_t count) {
    ResizeIcon(newIconImageWeekly.Get(), newIconValueWeekly.Get(), count);
}
void MissionView::ChangeNewIconFree(int32_t count) {
    ResizeIcon(newIconImageFree.Get(), newIconValueFree.Get(), count);
}
void MissionView::ChangeNewIconEvent(int32_t count) {
    ResizeIcon(newIconImageEvent.Get(), newIconValueEvent.Get(), count);
}

// Shows a tab's badge with its count, or hides both icon and number when the count is 0 or below.
// The two widgets are tested separately, so one can be missing without affecting the other.
void MissionView::ResizeIcon(UISprite* sprite, UILabel* label, int32_t count) {
    const bool on = count > 0;
    if (managed::IsAlive(sprite)) sprite->get_gameObject()->SetActive(on);
    if (managed::IsAlive(label)) label->get_gameObject()->SetActive(on);
    if (!on) return;
    if (managed::IsAlive(sprite)) {
        MorvaEngine::Transform* badge = sprite->get_transform();
        // Read before the resize and written back after it. The width depends on the digits: 9
        // gives 38 units, 10 and above give 64, while the height stays 38.
        const MorvaEngine::Vector3 at = badge->get_localPosition();
        // Setting the rectangle moves the widget; the badge keeps its place.
        sprite->SetRect(at.x, at.y, count < 10 ? 38.0f : 64.0f, 38.0f);
        badge->set_localPosition(at);
    }
    if (managed::IsAlive(label)) label->set_text(String::New(std::to_string(count)));
}

// Uses a half-second value tween purely as a timer: no update callback is given, so the running
// value is not used. When it ends, the method called next is invoked on this view's game object
// with the image as its argument. The method is passed as text, so renaming RotateNoImage or
// RotateTo means changing these strings too.
void MissionView::Swing(MorvaEngine::GameObject* image, const char* next) {
    TweenKit::Tween::ValueTo(
        image, TweenKit::MakeHash("from", 0.0f, "to", 100.0f, "time", 0.5f, "oncomplete", next, "oncompleteparams",
                                  image, "oncompletetarget", get_gameObject()));
}

// First half of an endless swing: it tilts by 20 degrees and, half a second later, RotateTo tilts
// back by 20, which schedules this method again. Starting upright, the angle goes 20, 0, 20, 0.
// The chain ends when the image is found to be gone, as nothing new is scheduled then.
void MissionView::RotateNoImage(MorvaEngine::GameObject* image) {
    if (!managed::IsAlive(image)) return;
    image->get_transform()->Rotate(0.0f, 0.0f, 20.0f);
    Swing(image, "RotateTo");
}

void MissionView::RotateTo(MorvaEngine::GameObject* image) {
    if (!managed::IsAlive(image)) return;
    image->get_transform()->Rotate(0.0f, 0.0f, -20.0f);
    Swing(image, "RotateNoImage");
}

// --- MissionScene ---

void MissionScene::RegisteringTaskPhase() {
    // Initialization runs as a registered task. The task is finished by CompleteTask in the load
    // callback, not by the return of Initialize.
    MissionScene* self = this;
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->Initialize(); }));
}

// The order matters: the command needs the view model, the view needs both, and the load must come
// after the view has bound its handlers.
void MissionScene::Initialize() {
    logger = Pinwale::Logger::Get<MissionScene>();
    viewModel = managed::New<MissionViewModel>();
    command = managed::New<MissionCommand>(viewModel.Get());
    view->Initialize(command.Get(), viewModel.Get());
    MissionScene* self = this;
    // Success and failure alike: tabs without data stay as the command left them, and the loading ends.
    command->LoadMissionLists(managed::NewDelegate<System::Action>([self] {
        // The answer can come after the player has left the screen.
        if (!managed::IsAlive(self)) return;
        // Storing the rows here triggers the view's list handlers, which draw the grids. The
        // view's tab values are passed as plain numbers, so they have to agree with the command's
        // own MissionType.
        self->command->CreateViewDataFree();
        self->command->CreateViewDataPeriod(int32_t(MissionView::MissionType::Daily));
        self->command->CreateViewDataPeriod(int32_t(MissionView::MissionType::Weekly));
        self->command->CreateViewDataPeriod(int32_t(MissionView::MissionType::Event));
        self->CompleteTask();
    }));
    // The remembered tab comes from the scene parameter and not from the view model, which is new
    // on each initialization. Without a stored value the index is 0.
    const int32_t remembered = ParameterOf(Scenes::Mission)->Get<int32_t>("memoryTabIndex", 0);
    if (tab) tab->SwitchTab(remembered, false);
}

void MissionScene::OnClickClose() { Vantor::Common::SceneManager::get_Instance()->BackScene(); }

// The names in these tables are the members' own names, spelled as in the class, so a renamed
// member has to be renamed here as well.
MORVA_BIND(MissionItemView) {
    MORVA_FIELD(Title);
    MORVA_FIELD(Description);
    MORVA_FIELD(Progress);
    MORVA_FIELD(RewardName);
    MORVA_FIELD(RewardValue);
    MORVA_FIELD(RewardNoticeLabel);
    MORVA_FIELD(ThumbnailHolder);
    MORVA_FIELD(RewardNotice);
    MORVA_FIELD(RewardBtn);
    MORVA_FIELD(ReceiveButton);
    MORVA_FIELD(NewBadge);
    MORVA_FIELD(RewardBtnBg);
    MORVA_FIELD(ItemBaseSprite);
    MORVA_FIELD(missionCommand);
    MORVA_FIELD(missionItem);
    MORVA_METHOD(Initialize).Params("command, missionItem");
    MORVA_METHOD(SetFirstViewData);
    MORVA_METHOD(OnClickReward);
    MORVA_METHOD(FixedProgresText).Params("progress");
    MORVA_METHOD(GetExpration);
}

MORVA_BIND(MissionView) {
    MORVA_FIELD(command);
    MORVA_FIELD(viewModel);
    MORVA_FIELD(gridDaily);
    MORVA_FIELD(scrollViewDaily);
    MORVA_FIELD(gridWeekly);
    MORVA_FIELD(scrollViewWeekly);
    MORVA_FIELD(gridFree);
    MORVA_FIELD(scrollViewFree);
    MORVA_FIELD(gridEvent);
    MORVA_FIELD(scrollViewEvent);
    MORVA_FIELD(noItem);
    MORVA_FIELD(noItemImage);
    MORVA_FIELD(noItemImageShadow);
    MORVA_FIELD(receiveAllBtn);
    MORVA_FIELD(newIconImageDaily);
    MORVA_FIELD(newIconValueDaily);
    MORVA_FIELD(newIconImageWeekly);
    MORVA_FIELD(newIconValueWeekly);
    MORVA_FIELD(newIconImageFree);
    MORVA_FIELD(newIconValueFree);
    MORVA_FIELD(newIconImageEvent);
    MORVA_FIELD(newIconValueEvent);
    MORVA_METHOD(Initialize).Params("missionCommand, missionViewModel");
    MORVA_METHOD(OnChangeTab).Params("tabIndex");
    MORVA_METHOD(OnClickTab);
    MORVA_METHOD(OnClickRewardAll);
    MORVA_METHOD(OnChangeDaily);
    MORVA_METHOD(OnChangeWeekly);
    MORVA_METHOD(OnChangeFree);
    MORVA_METHOD(OnChangeEvent);
    MORVA_METHOD(ChangeNewIconDaily).Params("count");
    MORVA_METHOD(ChangeNewIconWeekly).Params("count");
    MORVA_METHOD(ChangeNewIconFree).Params("count");
    MORVA_METHOD(ChangeNewIconEvent).Params("count");
    MORVA_METHOD(ReceiveAllBottonControl).Params("tabIndex");
    MORVA_METHOD(ResizeIcon).Params("sprite, label, count");
    MORVA_METHOD(RotateNoImage).Params("image");
    MORVA_METHOD(RotateTo).Params("image");
}

MORVA_BIND(MissionScene) {
    using namespace managed;
    // Used for RegisteringTaskPhase alone, the one method here bound as virtual; the others are
    // bound without explicit flags.
    constexpr uint32_t kProtectedVirtual = MethodAttr::Private | MethodAttr::Virtual;
    MORVA_FIELD(view);
    MORVA_FIELD(tab);
    MORVA_FIELD(viewModel);
    MORVA_FIELD(command);
    MORVA_METHOD(RegisteringTaskPhase, kProtectedVirtual);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(OnUpdate);
    MORVA_METHOD(OnClickClose);
}

}  // namespace Vantor::Menus::Mission
