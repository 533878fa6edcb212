/*
 * Shows the policy pages through the shared web view popup and records the player's answer in the
 * player preferences. Agree and disagree take the same path: store the answer, save it, then close
 * the popup. Setup runs as a registered task that picks the object the popup transition moves.
 */
#include "game/menus/user-policy/UserPolicyScene.h"

#include "game/common/PlayerPrefsManager.h"
#include "game/common/WebViewPopup.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"

namespace Vantor::Menus::UserPolicy {
namespace {
void StoreConsent(bool agreed) {
    using Prefs = Common::PlayerPrefsManager;
    // A refusal is written as false rather than skipped, so either answer leaves a value under the
    // key. Save follows at once, before the popup closes.
    Prefs::SetBool(System::String::New(Prefs::PrefsUserPolicy), agreed);
    Prefs::Save();
}
}  // namespace

void UserPolicyScene::RegisteringTaskPhase() {
    UserPolicyScene* self = this;
    RegisterTask(managed::NewDelegate<System::Action>([self] {
        MorvaEngine::Transform* parent = self->get_transform()->get_parent();
        MorvaEngine::Transform* center = parent != nullptr ? parent->FindChild(MORVA_LITERAL("Center")) : nullptr;
        // The target is a child of this scene's parent, not of the scene itself. With no parent or
        // no such child the target stays as it was, and the task still completes.
        if (center != nullptr) self->set_PopupTransitionTarget(center->get_gameObject());
        self->CompleteTask();
    }));
}

void UserPolicyScene::OnClickUserPolicy() { Common::WebViewPopup::get_Instance()->OpenUserPolicy(); }
void UserPolicyScene::OnClickPrivacyPolicy() { Common::WebViewPopup::get_Instance()->OpenPrivacyPolicy(); }

void UserPolicyScene::OnClickAgree() {
    StoreConsent(true);
    Close();
}

void UserPolicyScene::OnClickDisagree() {
    StoreConsent(false);
    Close();
}

MORVA_BIND(UserPolicyScene) {
    using namespace managed;
    constexpr uint32_t kProtectedVirtual = MethodAttr::Private | MethodAttr::Virtual;
    MORVA_METHOD(RegisteringTaskPhase, kProtectedVirtual);
    MORVA_METHOD(OnClickUserPolicy);
    MORVA_METHOD(OnClickPrivacyPolicy);
    MORVA_METHOD(OnClickAgree);
    MORVA_METHOD(OnClickDisagree);
}

}  // namespace Vantor::Menus::UserPolicy
