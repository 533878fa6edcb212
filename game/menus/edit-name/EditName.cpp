/*
 * Runs the display-name popup, from filling the widgets with the current name to sending the new
 * one. The scene's registered task creates the command and gives it to the view. Typing filters
 * the input, submitting asks the server how many players share the name, and OK validates the text
 * before the command sends it. A successful update reconnects the chat and then leaves the screen.
 * The view's Initialize must run first, since the handlers rely on the matcher and command it
 * stores.
 */
#include "game/menus/edit-name/EditName.h"

#include "game/api/PlayerApis.h"
#include "game/common/CommonPopup.h"
#include "game/common/I18n.h"
#include "game/common/SceneManager.h"
#include "game/common/StringUtils.h"
#include "game/common/User.h"
#include "game/common/whitelist/WhitelistCharacterMatcher.h"
#include "game/menus/chat/ChatController.h"
#include "game/menus/edit-name/ProfileEditorParts.h"
#include "game/model/PlayerModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/StringOps.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/object/GameObject.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/interaction/UIInput.h"

namespace Vantor::Menus::EditName {
namespace {
using System::String;
using NameCountValues = System::Collections::Generic::Dictionary<String*, String*>;

// Returns an empty string instead of null when there is no player or no name, so callers can
// compare and display the result directly.
String* CurrentPlayerName() {
    Model::PlayerModel* player = Common::User::get_Player();
    String* name = player != nullptr ? player->get_Name() : nullptr;
    return name != nullptr ? name : String::Empty();
}
}  // namespace

void EditNameCommand::DoEditName(String* name) {
    auto* done = managed::NewDelegate<Common::Api::TextCallback>([](String*) {
        // The nick carries the name: the chat goes back in under the new one even when its screen is closed.
        if (Chat::ChatController* chat = Chat::ChatController::get_Instance())
            chat->Connect(String::Empty(), nullptr, nullptr);
        // Stands outside the if, so the screen also goes back when no chat controller exists and
        // the reconnect is skipped.
        Common::SceneManager::get_Instance()->BackScene();
    });
    managed::New<Common::Api::PlayerApi>()->UpdateProfileName(name, done, nullptr);
}

void EditNameView::Initialize(EditNameCommand* editCommand) {
    command = editCommand;
    MorvaEngine::TextAsset* source = characterFileterSource.Get();
    // A missing asset leaves the matcher null, which turns filtering off without blocking input.
    matcher = source != nullptr
                  ? managed::New<WhitelistCharacterMatcher::VantorWhitelistCharacterMatcher>(source->get_bytes())
                  : nullptr;
    String* name = CurrentPlayerName();
    if (inputName) inputName->set_defaultText(name);
    if (nameLabel) nameLabel->set_text(name);
    // This can trigger OnInputChange, which reads the matcher set above.
    if (inputName) inputName->set_value(name);
    // The count label stays hidden until a reply to OnSubmit fills it.
    if (nameCount) nameCount->get_gameObject()->SetActive(false);
}

void EditNameView::OnInputChange() { FilterInput(inputName.Get(), matcher.Get()); }

// Saves nothing: it looks up the count for the text as it stands now, and later typing does not
// refresh the label.
void EditNameView::OnSubmit() {
    if (!inputName) return;
    EditNameView* self = this;
    auto* shown = managed::NewDelegate<Common::Api::TextCallback>([self](String* count) {
        // The reply arrives later, when the view or its label may already be gone.
        if (!managed::IsAlive(self) || !self->nameCount) return;
        auto* values = managed::New<NameCountValues>();
        // The message takes its number from the "count" key; a reply of "3" is stored as count =
        // "3", and a null reply as empty text.
        values->set_Item(MORVA_LITERAL("count"), count != nullptr ? count : String::Empty());
        self->nameCount->get_gameObject()->SetActive(true);
        self->nameCount->set_text(I18n::GetMessage(MORVA_LITERAL("signup_name_count"), values));
    });
    managed::New<Common::Api::PlayerApi>()->GetSameNameCount(inputName->get_value(), shown, nullptr);
}

// The checks run in order: unchanged, blank, forbidden, then send. With "Kai" as the current name,
// "Kai" goes back without a request, while three spaces open the description popup and keep the
// editor open.
void EditNameView::OnClickOk() {
    String* value = inputName ? inputName->get_value() : nullptr;
    if (value == nullptr) value = String::Empty();
    // Comes before the blank check, so a player whose name is empty can leave with an empty input.
    if (String::Equals(value, CurrentPlayerName())) {
        Common::SceneManager::get_Instance()->BackScene();
        return;
    }
    // Trimming serves this test alone; the name passed on keeps its outer spaces.
    if (String::IsNullOrEmpty(managed::StringOps::Trim(value))) {
        Common::CommonPopup::get_Instance()->Open(
            I18n::GetMessage(MORVA_LITERAL("signup_create_player_description"), nullptr),
            Common::ButtonSoundType::Default);
        return;
    }
    if (Utils::StringUtils::HasNgWord(value)) {
        // The first flip happens as the popup opens and the second after it closes, which together
        // return the mask to its earlier state.
        StartCoroutine(SwitchMask(0.0f));
        EditNameView* self = this;
        OpenForbiddenWordPopup(managed::NewDelegate<System::Action>([self] {
            // The popup's callback may run after the view is destroyed, and a coroutine needs a
            // live view.
            if (managed::IsAlive(self)) self->StartCoroutine(self->SwitchMask(0.1f));
        }));
        return;
    }
    if (command) command->DoEditName(value);
}

void EditNameView::OnClickClose() { Common::SceneManager::get_Instance()->BackScene(); }

managed::Enumerator EditNameView::SwitchMask(float waitTime) {
    co_yield managed::New<MorvaEngine::WaitForSeconds>(waitTime);
    if (mask) mask->SetActive(!mask->get_activeSelf());
}

void EditNameScene::RegisteringTaskPhase() {
    EditNameScene* self = this;
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->Initialize(); }));
}

void EditNameScene::Initialize() {
    command = managed::New<EditNameCommand>();
    if (view) view->Initialize(command.Get());
    // Signals the end of the task registered in RegisteringTaskPhase, whether or not a view was
    // set.
    CompleteTask();
}

MORVA_BIND(EditNameCommand) { MORVA_METHOD(DoEditName).Params("name"); }

MORVA_BIND(EditNameView) {
    MORVA_FIELD(nameLabel);
    MORVA_FIELD(inputName);
    MORVA_FIELD(nameCount);
    MORVA_FIELD(characterFileterSource);
    MORVA_FIELD(mask);
    MORVA_FIELD(command);
    MORVA_FIELD(matcher);
    MORVA_METHOD(Initialize).Params("command");
    MORVA_METHOD(OnClickOk);
    MORVA_METHOD(OnClickClose);
    MORVA_METHOD(OnInputChange);
    MORVA_METHOD(OnSubmit);
}

MORVA_BIND(EditNameScene) {
    using namespace managed;
    constexpr uint32_t kProtectedVirtual = MethodAttr::Private | MethodAttr::Virtual;
    MORVA_FIELD(view);
    MORVA_FIELD(command);
    MORVA_METHOD(RegisteringTaskPhase, kProtectedVirtual);
    MORVA_METHOD(Initialize);
}

}  // namespace Vantor::Menus::EditName
