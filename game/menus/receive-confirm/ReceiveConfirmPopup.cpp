#include "game/menus/receive-confirm/ReceiveConfirmPopup.h"

#include <string>

#include "framework/core/logging/Logger.h"
#include "game/common/CommonThumbnail.h"
#include "game/common/GridChildren.h"
#include "game/common/I18n.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/ScenePrefabs.h"
#include "game/common/SeEvent.h"
#include "game/common/SoundManager.h"
#include "game/model/RewardContent.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/util/LiroTools.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/interaction/UIGrid.h"

namespace Vantor::Menus::ReceiveConfirmPopup {
namespace {
using System::String;
using Vantor::Common::Scenes;
using ItemList = System::Collections::Generic::List<Model::ReceiveItemModel*>;

template <class C>
void Show(C* component, bool visible) {
    if (managed::IsAlive(component)) component->get_gameObject()->SetActive(visible);
}
}  // namespace

// --- ReceiveConfirmPopupCommand ---

ReceiveConfirmPopupCommand::ReceiveConfirmPopupCommand() : logger(Pinwale::Logger::Get<ReceiveConfirmPopupCommand>()) {}

void ReceiveConfirmPopupCommand::ClosePopup() { Vantor::Common::SceneManager::get_Instance()->BackScene(); }

// --- ReceiveItemView ---

void ReceiveItemView::Initialize(Model::ReceiveItemModel* item) {
    icon->Initialize(item);
    amount->set_text(String::New("×" + std::to_string(item->get_Amount())));
    itemName->set_text(I18n::GetMessage(item->get_ContentNameKey(), nullptr));
    if (Vantor::Common::CommonThumbnailView* thumbnail = icon->get_Thumbnail()) thumbnail->CorrectDepth(12);
}

// --- ReceiveConfirmPopupView ---

void ReceiveConfirmPopupView::Initialize(ReceiveConfirmPopupCommand* popupCommand) {
    command = popupCommand;
    Vantor::Common::SceneManager* manager = Vantor::Common::SceneManager::get_Instance();
    parameter = manager->GetParameter(Scenes::ReceiveConfirmPopup);
    scene = manager->get_PreviousScene();
    const bool all = parameter->Get<bool>("isReceiveAll");
    const char* title = nullptr;
    if (scene == Scenes::Mission) title = all ? "ui_receive_all_reward_title" : "ui_receive_reward_title";
    if (scene == Scenes::PresentBox) title = all ? "ui_receive_all_present_title" : "ui_present_receive";
    if (title != nullptr) titleLabel->set_text(I18n::GetMessage(title));
    MakeReceiveItemList();
}

void ReceiveConfirmPopupView::Initialize() { MakeReceiveItemList(); }

void ReceiveConfirmPopupView::OnClickClose() { command->ClosePopup(); }

void ReceiveConfirmPopupView::AddItem(UIGrid* parent, Model::ReceiveItemModel* item) {
    MorvaEngine::GameObject* made = Vantor::Common::SpawnScenePrefab(
        String::New(ReceiveItemPrefabPath), parent->get_transform(), Pellings::LifeTimeEnum{0});
    if (made == nullptr) return;  // the load has reported it
    made->GetComponent<ReceiveItemView>()->Initialize(item);
}

void ReceiveConfirmPopupView::MakeReceiveItemList() {
    // An opener that stored no list received nothing: the prefab's state stays.
    ItemList* list = parameter->Get<ItemList*>("receiveItemList");
    const bool overflow = parameter->Get<bool>("isOverflow");
    if (overflow) {
        if (scene == Scenes::Mission) overflowMessage->set_text(I18n::GetMessage("ui_receive_reward_overflow_msg"));
        if (scene == Scenes::PresentBox) overflowMessage->set_text(I18n::GetMessage("ui_receive_present_overflow_msg"));
    }
    Show(overflowMessage.Get(), overflow);
    const int32_t count = list != nullptr ? list->get_Count() : 0;
    if (count > 1) {
        Show(descriptionLabel.Get(), true);
        Show(descriptionLabelSingle.Get(), false);
        SetLabelDescription(descriptionLabel.Get());
        Show(grid.Get(), true);
        Show(gridSingle.Get(), false);
        Vantor::Common::DestroyChildren(grid.Get());
        for (int32_t i = 0; i < count; ++i) AddItem(grid.Get(), list->get_Item(i));
        grid->set_repositionNow(true);
    } else if (count == 1) {
        Show(descriptionLabel.Get(), false);
        Show(descriptionLabelSingle.Get(), true);
        SetLabelDescription(descriptionLabelSingle.Get());
        Show(grid.Get(), false);
        Show(gridSingle.Get(), true);
        AddItem(gridSingle.Get(), list->get_Item(0));
        gridSingle->set_repositionNow(true);
    }
    parameter->Remove(String::New("receiveItemList"));
    parameter->Remove(String::New("IsOverflow"));
    parameter->Remove(String::New("isReceiveAll"));
}

void ReceiveConfirmPopupView::SetLabelDescription(UILabel* label) {
    if (scene == Scenes::Mission) label->set_text(I18n::GetMessage("ui_receive_reward_description"));
    if (scene == Scenes::PresentBox) label->set_text(I18n::GetMessage("ui_receive_present_description"));
}

// --- ReceiveConfirmPopupScene ---

void ReceiveConfirmPopupScene::RegisteringTaskPhase() {
    ReceiveConfirmPopupScene* self = this;
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->Initialize(); }));
}

void ReceiveConfirmPopupScene::Initialize() {
    command = managed::New<ReceiveConfirmPopupCommand>();
    view->Initialize(command.Get());
    Vantor::Common::SoundManager::get_Instance()->PlaySe(Vantor::Common::SeEvent::ResultReward, nullptr);
    CompleteTask();
}

MORVA_BIND(ReceiveConfirmPopupCommand) {
    MORVA_FIELD(logger);
    MORVA_METHOD(ClosePopup);
}

MORVA_BIND(ReceiveItemView) {
    MORVA_FIELD(description);
    MORVA_FIELD(icon);
    MORVA_FIELD(itemName);
    MORVA_FIELD(amount);
    MORVA_FIELD(maskPanel);
    MORVA_METHOD(Initialize).Params("item");
}

MORVA_BIND(ReceiveConfirmPopupView) {
    MORVA_FIELD(command);
    MORVA_FIELD(grid);
    MORVA_FIELD(gridSingle);
    MORVA_FIELD(overflowMessage);
    MORVA_FIELD(titleLabel);
    MORVA_FIELD(descriptionLabel);
    MORVA_FIELD(descriptionLabelSingle);
    MORVA_FIELD(parameter);
    MORVA_FIELD(scene);
    MORVA_OVERLOAD(Initialize, (void(ReceiveConfirmPopupCommand*))).Params("command");
    MORVA_OVERLOAD(Initialize, (void()));
    MORVA_METHOD(OnClickClose);
    MORVA_METHOD(MakeReceiveItemList);
    MORVA_METHOD(SetLabelDescription).Params("label");
}

MORVA_BIND(ReceiveConfirmPopupScene) {
    using namespace managed;
    constexpr uint32_t kProtectedVirtual = MethodAttr::Private | MethodAttr::Virtual;
    MORVA_FIELD(command);
    MORVA_FIELD(view);
    MORVA_METHOD(RegisteringTaskPhase, kProtectedVirtual);
    MORVA_METHOD(Initialize);
}

}  // namespace Vantor::Menus::ReceiveConfirmPopup
