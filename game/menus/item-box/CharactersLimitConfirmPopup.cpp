/*
 * Connects a popup's buttons to closing, selling and buying room. The scene's task creates the
 * command and hands it to the view, which takes the opener's parameter and then empties it. Clicks
 * go to the command for closing and buying, or straight to the scene manager for the item box.
 * Mask changes run as coroutines on the view, and the right button hangs its close on the end of
 * one.
 */
#include "game/menus/item-box/CharactersLimitConfirmPopup.h"

#include "framework/core/lang/Callables.h"
#include "framework/core/logging/Logger.h"
#include "game/common/CommonPopup.h"
#include "game/common/Extend/CharacterListExtend.h"
#include "game/common/I18n.h"
#include "game/common/PopupButton.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/object/GameObject.h"

namespace Vantor::Menus::CharactersLimitConfirmPopup {
namespace {
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
}  // namespace

CharactersLimitConfirmPopupCommand::CharactersLimitConfirmPopupCommand()
    : logger(Pinwale::Logger::Get<CharactersLimitConfirmPopupCommand>()) {}

// The popup is a scene of its own, so closing it is a step back in the scene manager.
void CharactersLimitConfirmPopupCommand::ClosePopup() { SceneManager::get_Instance()->BackScene(); }

// The delegates capture nothing and fetch the popup singleton when they run, so they do not depend
// on this command or its view still being there when the dialog answers.
void CharactersLimitConfirmPopupCommand::RequestExtendMaxCharacter() {
    using Extend = Vantor::Common::Extend::CharacterListExtend;
    Extend::ShowDialog(
        nullptr, managed::NewDelegate<Extend::SuccessCallback>([](Model::PurchaseMaxCharacterResponse*) {
            Vantor::Common::CommonPopup::get_Instance()->Open(
                System::String::Empty(), I18n::GetMessage(MORVA_LITERAL("ui_extend_character_success"), nullptr),
                managed::New<Vantor::Common::PopupButton>(
                    I18n::GetMessage(MORVA_LITERAL("ui_close"), nullptr),
                    managed::NewDelegate<System::Action>([] { Vantor::Common::CommonPopup::get_Instance()->Close(); }),
                    Vantor::Common::ButtonSoundType::Default),
                false);
        }),
        managed::NewDelegate<Extend::ErrorCallback>([](Vantor::Common::HTTPResponseWrapper*) {}),
        managed::NewDelegate<Extend::CancelCallback>([](System::String*) {}));
}

// Must run before the clicks can do their full work: until then command is empty and
// forceGoToMyPage keeps its initial true.
void CharactersLimitConfirmPopupView::Initialize(CharactersLimitConfirmPopupCommand* popupCommand) {
    command = popupCommand;
    SceneManager* manager = SceneManager::get_Instance();
    parameter = manager->GetParameter(Scenes::CharactersLimitConfirmPopup);
    // An opener that sets nothing gets true; only an explicit false turns it off.
    forceGoToMyPage = parameter->Get<bool>("isLimitedCharacters", true);
    scene = manager->get_CurrentScene();
    // Must follow the read: emptied earlier, the parameter would yield the default true even when
    // the opener had set false. Emptying it also keeps this opener's values from reaching a later
    // opening.
    parameter->RemoveAll();
}

void CharactersLimitConfirmPopupView::OnClickClose() {
    // A click before Initialize has supplied a command is ignored.
    if (command) command->ClosePopup();
}

void CharactersLimitConfirmPopupView::OnClickLeft() { OnClickClose(); }

void CharactersLimitConfirmPopupView::OnClickMiddle() {
    SceneManager* manager = SceneManager::get_Instance();
    Model::SceneParameter* box = manager->GetParameter(Scenes::ItemBox);
    // Tab 1 is Character in ItemBoxCommandTabIndex; 0 would open the soul pieces.
    box->Set("tabIndex", int32_t(1));
    // Passes on the value read in Initialize, since this popup's own parameter has been emptied by
    // now.
    box->Set("isLimitedCharacters", forceGoToMyPage);
    manager->NextScene(Scenes::ItemBox, box, nullptr, true);
}

// Starts two things in one click: the mask coroutine that ends by closing this popup, and the
// purchase dialog. The dialog does not wait for the close to be reported.
void CharactersLimitConfirmPopupView::OnClickRight() {
    // The plain pointer is taken now, so the close goes through the command and does not read the
    // view's field later.
    CharactersLimitConfirmPopupCommand* closing = command.Get();
    CallSwitchMaskFalseWithAction(managed::NewDelegate<System::Action>([closing] {
        if (closing != nullptr) closing->ClosePopup();
    }));
    if (command) command->RequestExtendMaxCharacter();
}

void CharactersLimitConfirmPopupView::CallSwwtchMaskTrue(float wait) { StartCoroutine(SwitchMask(true, wait)); }

void CharactersLimitConfirmPopupView::CallSwitchMaskFalse(float wait) { StartCoroutine(SwitchMask(false, wait)); }

// A wait of zero seconds still passes through the coroutine's yield before the mask changes and
// the action runs.
void CharactersLimitConfirmPopupView::CallSwitchMaskFalseWithAction(System::Action* action) {
    StartCoroutine(SwitchMaskWithCallback(false, action, 0.0f));
}

managed::Enumerator CharactersLimitConfirmPopupView::SwitchMask(bool isActive, float waitTime) {
    co_yield managed::New<MorvaEngine::WaitForSeconds>(waitTime);
    // Tested after the wait, not before it, so a mask that disappears meanwhile is skipped.
    if (backGroundMask) backGroundMask->SetActive(isActive);
}

// Like SwitchMask, with a callback that runs after the mask has changed. It runs even when no mask
// is assigned, so the right button's close does not depend on the layout having one.
managed::Enumerator CharactersLimitConfirmPopupView::SwitchMaskWithCallback(bool isActive, System::Action* callback,
                                                                            float waitTime) {
    co_yield managed::New<MorvaEngine::WaitForSeconds>(waitTime);
    if (backGroundMask) backGroundMask->SetActive(isActive);
    if (callback != nullptr) callback->Invoke();
}

void CharactersLimitConfirmPopupScene::RegisteringTaskPhase() {
    CharactersLimitConfirmPopupScene* self = this;
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->Initialize(); }));
}

// The command exists before the view is initialised, because the view keeps the pointer it is
// given. The task completes in the same call, with or without a view, so a layout lacking one does
// not hold up the scene's tasks.
void CharactersLimitConfirmPopupScene::Initialize() {
    command = managed::New<CharactersLimitConfirmPopupCommand>();
    if (view) view->Initialize(command.Get());
    CompleteTask();
}

MORVA_BIND(CharactersLimitConfirmPopupCommand) {
    MORVA_METHOD(ClosePopup);
    MORVA_METHOD(RequestExtendMaxCharacter);
}

// Private fields are registered beside the public mask, and CallSwwtchMaskTrue is spelled as the
// class declares it.
MORVA_BIND(CharactersLimitConfirmPopupView) {
    MORVA_FIELD(backGroundMask);
    MORVA_FIELD(command);
    MORVA_FIELD(parameter);
    MORVA_FIELD(scene);
    MORVA_FIELD(forceGoToMyPage);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(OnClickClose);
    MORVA_METHOD(OnClickLeft);
    MORVA_METHOD(OnClickMiddle);
    MORVA_METHOD(OnClickRight);
    MORVA_METHOD(CallSwwtchMaskTrue);
    MORVA_METHOD(CallSwitchMaskFalse);
    MORVA_METHOD(CallSwitchMaskFalseWithAction);
    MORVA_METHOD(SwitchMask);
    MORVA_METHOD(SwitchMaskWithCallback);
}

MORVA_BIND(CharactersLimitConfirmPopupScene) {
    MORVA_FIELD(view);
    MORVA_FIELD(command);
    MORVA_METHOD(Initialize);
}

}  // namespace Vantor::Menus::CharactersLimitConfirmPopup

namespace Vantor::Menus::Evolution {
// Awake has an empty body in the header, so this registers the method without adding any
// behaviour.
MORVA_BIND(EvolutionController) { MORVA_METHOD(Awake); }
}  // namespace Vantor::Menus::Evolution
