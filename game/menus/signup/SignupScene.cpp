/*
 * Runs the screen where a new player picks a name. The scene registers three loading tasks, and
 * each one reports through CompleteTask: two fetch pictures whose paths come from master
 * constants, and the third prepares the view. The view then reacts to its name field: edits are
 * filtered, a submit asks how many players share the name, and the sign-up button checks the name
 * before sending it. The character filter is built in the view's Initialize and released in
 * OnDestroy.
 */
#include "game/menus/signup/SignupScene.h"

#include <cstdlib>
#include <string>

#include "framework/core/lang/Callables.h"
#include "game/api/PlayerApis.h"
#include "game/common/ButtonController.h"
#include "game/common/CommonPopup.h"
#include "game/common/DevelopmentBuild.h"
#include "game/common/I18n.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/RawImageLoader.h"
#include "game/common/SceneManager.h"
#include "game/common/StringUtils.h"
#include "game/common/TutorialManager.h"
#include "game/common/whitelist/WhitelistCharacterMatcher.h"
#include "game/masterdata/records/MRawImage.h"
#include "game/masterdata/store/MConstant.h"
#include "game/menus/edit-name/ProfileEditorParts.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/StringOps.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/interaction/UIInput.h"

namespace Vantor::Menus::Signup {
namespace {
using System::String;
using TextureLoaded = Common::RawImageLoader::Callback;
}  // namespace

// --- the view -------------------------------------------------------------------------------------------

void SignupView::Initialize() {
    MorvaEngine::TextAsset* source = characterFilterSource.Get();
    // Without a filter asset the matcher is null, and OnInputChange hands that null on to
    // FilterInput.
    matcher = source != nullptr
                  ? managed::New<WhitelistCharacterMatcher::VantorWhitelistCharacterMatcher>(source->get_bytes())
                  : nullptr;
    // The count label stays hidden until OnSubmit gets a reply, so no placeholder text shows
    // before there is a number.
    if (nameCount) nameCount->get_gameObject()->SetActive(false);
}

void SignupView::OnInputChange() { EditName::FilterInput(inputName.Get(), matcher.Get()); }

void SignupView::OnSubmit() {
    if (!inputName) return;
    SignupView* self = this;
    // The reply can come after the screen has closed, so the callback tests that the view is alive
    // before touching its members. A null count becomes an empty string, which leaves the message
    // without a number.
    auto* shown = managed::NewDelegate<Common::Api::TextCallback>([self](String* count) {
        if (!managed::IsAlive(self) || !self->nameCount) return;
        auto* values = managed::New<managed::Dictionary<String*, String*>>();
        values->set_Item(MORVA_LITERAL("count"), count != nullptr ? count : String::Empty());
        self->nameCount->get_gameObject()->SetActive(true);
        self->nameCount->set_text(I18n::GetMessage(MORVA_LITERAL("signup_name_count"), values));
    });
    // This only asks for the count. The name itself is sent by OnClickedSignup.
    managed::New<Common::Api::PlayerApi>()->GetSameNameCount(inputName->get_value(), shown, nullptr);
}

void SignupView::OnClickedSignup() {
    String* value = inputName ? inputName->get_value() : nullptr;
    if (value == nullptr) value = String::Empty();
    // Trimming serves the blank test alone: "   " is refused, while " Ann " passes and keeps its
    // spaces in the request.
    if (String::IsNullOrEmpty(managed::StringOps::Trim(value))) {
        Common::CommonPopup::get_Instance()->Open(
            I18n::GetMessage(MORVA_LITERAL("signup_create_player_description"), nullptr),
            Common::ButtonSoundType::Default);
        return;
    }
    if (Utils::StringUtils::HasNgWord(value)) {
        Common::CommonPopup::get_Instance()->Open(
            I18n::GetMessage(MORVA_LITERAL("error_exception_forbidden-words"), nullptr),
            Common::ButtonSoundType::Default);
        return;
    }
    // The tutorial moves on only from this success callback, so a name that was not accepted does
    // not end the sign-up step. The callback captures nothing from the view and does not depend on
    // it being alive.
    auto* done = managed::NewDelegate<Common::Api::TextCallback>(
        [](String*) { Managers::TutorialManager::get_Instance()->EndSignup(); });
    managed::New<Common::Api::PlayerApi>()->UpdateProfileName(value, done, nullptr);
}

void SignupView::OnDestroy() {
    // Clearing the pointer after Dispose makes a second call harmless and keeps later code from
    // using a disposed matcher.
    if (matcher) matcher->Dispose();
    matcher = nullptr;
}

// --- the screen -----------------------------------------------------------------------------------------

String* SignupScene::RawImagePathOf(const char* constantId) {
    // Goes from constant to number to raw image row to path, and gives null as soon as one step
    // fails. The loaders treat null as "no picture" and finish their task at once.
    Model::Orvels::MConstant* constant = Model::Orvels::MConstant::LoadById(constantId);
    if (constant == nullptr || constant->get_Value() == nullptr) return nullptr;
    const std::string text = constant->get_Value()->ToUTF8();
    char* end = nullptr;
    const long id = std::strtol(text.c_str(), &end, 10);
    // The whole text must be a positive number that fits in 32 bits: "12" gives row 12, "12a"
    // fails because parsing stops at the "a", and "0" fails the range test.
    if (text.empty() || end == nullptr || *end != '\0' || id <= 0 || id > INT32_MAX) return nullptr;
    Model::Orvels::MRawImage* image = Model::Orvels::MRawImage::LoadFromPK(int32_t(id));
    if (image == nullptr || image->get_Path() == nullptr) return nullptr;
    return managed::StringOps::Replace(image->get_Path(), MORVA_LITERAL(".pb"), String::Empty());
}

void SignupScene::RegisteringTaskPhase() {
    SignupScene* self = this;
    // Each registered method has to call CompleteTask itself, including on its early exits,
    // because returning from it does not report the task as done.
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->LoadCharaImage(); }));
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->LoadBackground(); }));
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->Initialize(); }));
}

void SignupScene::LoadCharaImage() {
    String* path = RawImagePathOf("signup.chara_raw_image_id");
    if (path == nullptr) {
        CompleteTask();
        return;
    }
    SignupScene* self = this;
    // The load is asynchronous, so the task is completed inside the callback, after the texture is
    // in place.
    Common::RawImageLoader::LoadAsync(
        path, managed::NewDelegate<TextureLoaded>([self](String*, MorvaEngine::Texture2D* texture) {
            if (!managed::IsAlive(self)) return;
            if (self->charaImage) self->charaImage->set_mainTexture(texture);
            // The shadow is drawn from the same texture as the character, so one load serves both
            // widgets.
            if (self->characterShadowImage) self->characterShadowImage->set_mainTexture(texture);
            self->CompleteTask();
        }));
}

void SignupScene::LoadBackground() {
    String* path = RawImagePathOf("signup.chara_background_raw_image_id");
    if (path == nullptr) {
        CompleteTask();
        return;
    }
    SignupScene* self = this;
    Common::RawImageLoader::LoadAsync(
        path, managed::NewDelegate<TextureLoaded>([self](String*, MorvaEngine::Texture2D* texture) {
            // A scene destroyed during the load neither touches its widgets nor reports the task.
            if (!managed::IsAlive(self)) return;
            if (self->background) self->background->set_mainTexture(texture);
            self->CompleteTask();
        }));
}

void SignupScene::Initialize() {
    if (view) view->Initialize();
    // The button is set either way, so its state in the scene asset does not matter.
    if (debugButton) debugButton->SetActive(Common::ShowsDevelopmentControls());
    Common::PlayerPrefsManager::InitialValueOptionSetting();
    CompleteTask();
}

void SignupScene::OnClickDebugMenue() {
    Common::SceneManager::get_Instance()->NextScene(Common::Scenes::DebugMenu, nullptr, nullptr, true);
}

MORVA_BIND(SignupView) {
    using namespace managed;
    MORVA_FIELD(inputName);
    MORVA_FIELD(characterFilterSource);
    MORVA_FIELD(nameCount);
    MORVA_FIELD(signupButton);
    MORVA_FIELD(matcher, FieldAttr::Private);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(OnClickedSignup);
    MORVA_METHOD(OnInputChange);
    MORVA_METHOD(OnSubmit);
    MORVA_METHOD(OnDestroy);
}

MORVA_BIND(SignupScene) {
    using namespace managed;
    // The method is a protected override in C++ and is registered with the private and virtual
    // attributes.
    constexpr uint32_t kProtectedVirtual = MethodAttr::Private | MethodAttr::Virtual;
    MORVA_FIELD(publicKey);
    MORVA_FIELD(view);
    MORVA_FIELD(debugButton);
    MORVA_FIELD(charaImage);
    MORVA_FIELD(characterShadowImage);
    MORVA_FIELD(background);
    MORVA_METHOD(RegisteringTaskPhase, kProtectedVirtual);
    MORVA_METHOD(LoadCharaImage);
    MORVA_METHOD(LoadBackground);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(OnClickDebugMenue);
}

}  // namespace Vantor::Menus::Signup
