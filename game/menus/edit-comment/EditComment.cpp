/*
 * Runs the profile-comment popup from loading to exit. The scene registers a task that creates the
 * command and passes it to the view, which fills its widgets from the current player's comment.
 * Typed text goes through the character filter shared with the name editor, and OK checks it for
 * forbidden words before the command sends it. Initialize has to come before the input handlers,
 * because it sets the command and matcher they use.
 */
#include "game/menus/edit-comment/EditComment.h"

#include "game/api/PlayerApis.h"
#include "game/common/SceneManager.h"
#include "game/common/StringUtils.h"
#include "game/common/User.h"
#include "game/common/whitelist/WhitelistCharacterMatcher.h"
#include "game/menus/edit-name/ProfileEditorParts.h"
#include "game/model/PlayerModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/object/GameObject.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/interaction/UIInput.h"

namespace Vantor::Menus::EditComment {

void EditCommentCommand::DoEditComment(System::String* comment) {
    // The callback captures nothing, so a late reply does not depend on the view still existing.
    auto* done = managed::NewDelegate<Common::Api::TextCallback>(
        [](System::String*) { Common::SceneManager::get_Instance()->BackScene(); });
    managed::New<Common::Api::PlayerApi>()->UpdateProfileComment(comment, done, nullptr);
}

void EditCommentView::Initialize(EditCommentCommand* editCommand) {
    command = editCommand;
    MorvaEngine::TextAsset* source = characterFileterSource.Get();
    // With no whitelist asset the matcher is null, and FilterInput then passes text through
    // unchanged.
    matcher = source != nullptr
                  ? managed::New<WhitelistCharacterMatcher::VantorWhitelistCharacterMatcher>(source->get_bytes())
                  : nullptr;
    Model::PlayerModel* player = Common::User::get_Player();
    System::String* comment = player != nullptr ? player->get_Comment() : nullptr;
    if (comment == nullptr) comment = System::String::Empty();
    if (inputComment) inputComment->set_defaultText(comment);
    if (commentLabel) commentLabel->set_text(comment);
    // Setting the value can fire OnInputChange, so the matcher is assigned before this point.
    if (inputComment) inputComment->set_value(comment);
}

void EditCommentView::OnInputChange() { EditName::FilterInput(inputComment.Get(), matcher.Get()); }

// An unchanged comment is sent too; there is no early return like the one in the name editor.
void EditCommentView::OnClickOk() {
    System::String* value = inputComment ? inputComment->get_value() : nullptr;
    if (value == nullptr) value = System::String::Empty();
    if (Utils::StringUtils::HasNgWord(value)) {
        // SwitchMask flips the mask instead of setting it, so the two calls must stay paired: a
        // mask that starts inactive turns active now and inactive again 0.1 seconds after the
        // popup closes.
        StartCoroutine(SwitchMask(0.0f));
        EditCommentView* self = this;
        EditName::OpenForbiddenWordPopup(managed::NewDelegate<System::Action>([self] {
            if (managed::IsAlive(self)) self->StartCoroutine(self->SwitchMask(0.1f));
        }));
        return;
    }
    if (command) command->DoEditComment(value);
}

void EditCommentView::OnClickClose() { Common::SceneManager::get_Instance()->BackScene(); }

managed::Enumerator EditCommentView::SwitchMask(float waitTime) {
    co_yield managed::New<MorvaEngine::WaitForSeconds>(waitTime);
    // The state is read after the wait, so the flip applies to whatever the mask is at that
    // moment.
    if (mask) mask->SetActive(!mask->get_activeSelf());
}

void EditCommentScene::RegisteringTaskPhase() {
    EditCommentScene* self = this;
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->Initialize(); }));
}

void EditCommentScene::Initialize() {
    command = managed::New<EditCommentCommand>();
    if (view) view->Initialize(command.Get());
    // Reached even when view is unset, so the registered task still completes.
    CompleteTask();
}

MORVA_BIND(EditCommentCommand) { MORVA_METHOD(DoEditComment).Params("comment"); }

MORVA_BIND(EditCommentView) {
    MORVA_FIELD(commentLabel);
    MORVA_FIELD(inputComment);
    MORVA_FIELD(characterFileterSource);
    MORVA_FIELD(mask);
    MORVA_FIELD(command);
    MORVA_FIELD(matcher);
    MORVA_METHOD(Initialize).Params("command");
    MORVA_METHOD(OnClickOk);
    MORVA_METHOD(OnClickClose);
    MORVA_METHOD(OnInputChange);
}

MORVA_BIND(EditCommentScene) {
    using namespace managed;
    constexpr uint32_t kProtectedVirtual = MethodAttr::Private | MethodAttr::Virtual;
    MORVA_FIELD(view);
    MORVA_FIELD(command);
    MORVA_METHOD(RegisteringTaskPhase, kProtectedVirtual);
    MORVA_METHOD(Initialize);
}

}  // namespace Vantor::Menus::EditComment
