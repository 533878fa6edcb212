/*
 * Runs the intro as one asynchronous task beside a per-frame decision. The registered task sends a
 * version check, and its answer, good or failed, ends in AppleReviewResult, which saves two
 * preferences and completes the task. OnUpdate waits for isBrowserStarted, then picks the next
 * scene and sets isInitialized so that the choice is made once. isBrowserStarted is raised by a
 * stored startup flag, by an in-review answer, or by gaining focus once the startup key exists.
 */
#include "game/menus/intro/IntroScene.h"

#include <string>

#include "framework/accounts/AccountValues.h"
#include "framework/core/lang/Callables.h"
#include "framework/core/logging/Logger.h"
#include "framework/core/platform/Platform.h"
#include "framework/plugins/FriendsInvitation.h"
#include "game/api/JsonReader.h"
#include "game/common/Ad.h"
#include "game/common/Config.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/SceneManager.h"
#include "game/common/SimpleRequest.h"
#include "game/common/SoundManager.h"
#include "game/common/TapEffect.h"
#include "game/common/World.h"
#include "game/model/PlayerAuthorization.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"

namespace Vantor::Menus::Intro {
namespace {
using Common::SceneManager;
using Common::Scenes;
using Prefs = Common::PlayerPrefsManager;
using System::String;

Pinwale::ILogger* IntroLogger() { return Pinwale::Logger::Get("Vantor.Menus.Intro.IntroScene"); }
}  // namespace

int32_t IntroCommand::CheckResultOf(String* answer) {
    int32_t result = 0;
    if (String::IsNullOrEmpty(answer)) return 0;
    // The lambda assigns result only after GetInt returns, so text that makes the reader throw
    // leaves the initial 0. For example, {"check_result":1} gives 1 and {} gives the default 0.
    managed::CatchManaged(
        [&] { result = managed::New<Common::Api::JsonReader>(answer)->GetInt(MORVA_LITERAL("check_result"), 0); });
    return result;
}

// Both delegates invoke the callback, so a failed request also lets the waiting scene complete its
// task.
void IntroCommand::CheckAppleReview(Pinwale::Action<bool>* callback) {
    Pinwale::ILogger* logger = Pinwale::Logger::Get("Vantor.Menus.Intro.IntroCommand");
    auto* onSuccess = managed::NewDelegate<Utils::SimpleRequest::TextCallback>([callback, logger](String* answer) {
        const int32_t result = CheckResultOf(answer);
        logger->Debug(String::New("apple review check:" + std::to_string(result)));
        // Only 1 means in review: 0, 2 and an unreadable answer all pass false.
        callback->Invoke(result == 1);
    });
    auto* onError = managed::NewDelegate<Utils::SimpleRequest::TextCallback>([callback, logger](String* error) {
        // A null error is logged as empty parentheses instead of being dereferenced.
        logger->Warn(
            String::New("Platform version check fail.(" + (error != nullptr ? error->ToUTF8() : std::string()) + ")"));
        callback->Invoke(false);
    });
    auto* request = managed::New<Utils::SimpleRequest>(
        MORVA_LITERAL("platform"), MORVA_LITERAL("check_platform_version"), onSuccess, onError, nullptr);
    auto* parameters = managed::New<Utils::SimpleRequest::Parameters>();
    parameters->set_Item(MORVA_LITERAL("client_version"), Pinwale::Platform::GetBundleVersion());
    request->Send(parameters);
}

// Returning from Initialize does not finish this task; AppleReviewResult does, once the answer has
// come.
void IntroScene::RegisteringTaskPhase() {
    IntroScene* self = this;
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->Initialize(); }));
}

void IntroScene::Initialize() {
    Common::TapEffect::Create();
    // A flag stored by an earlier run opens OnUpdate's gate before the request is sent, so moving
    // on no longer depends on the answer.
    if (Prefs::GetBool(String::New(Prefs::PrefsKeyBrowserStartup), false)) isBrowserStarted = true;
    Common::Ad::Initialize();
    IntroScene* self = this;
    managed::New<IntroCommand>()->CheckAppleReview(managed::NewDelegate<Pinwale::Action<bool>>([self](bool inReview) {
        // The answer may come after the scene is gone, so the captured pointer is tested before
        // use.
        if (managed::IsAlive(self)) self->AppleReviewResult(inReview);
    }));
}

// Outside review isBrowserStarted is left alone here, so a first run stays on the intro until
// focus returns.
void IntroScene::AppleReviewResult(bool inReview) {
    if (inReview) {
        isBrowserStarted = true;
    } else {
        FriendsInvitationPlugin::FriendsInvitation::LookUpInvitation(
            String::New(Common::Config::get_CurrentApiHost()->ToUTF8() + "static/contents/ja/invite/redirect.html"));
    }
    // Written on both branches, because OnApplicationFocus looks for this key and the next run's
    // Initialize reads its value.
    Prefs::SetBool(String::New(Prefs::PrefsKeyBrowserStartup), true);
    Prefs::SetBool(String::New(Prefs::PrefsKeyAppleReview), inReview);
    Prefs::Save();
    CompleteTask();
}

void IntroScene::OnApplicationFocus(bool focus) {
    IntroLogger()->Debug(String::New(std::string("OnApplicationFocus:") + (focus ? "True" : "False")));
    // Tests that the key exists, not its value. On a first run, focus gained before the answer is
    // stored therefore changes nothing.
    if (focus && Prefs::HasKey(String::New(Prefs::PrefsKeyBrowserStartup))) isBrowserStarted = true;
}

// An account leads to the title; without one, a missing world leads to world selection and a
// chosen world to the opening movie.
void IntroScene::OnUpdate() {
    if (isInitialized || !isBrowserStarted) return;
    SceneManager* scenes = SceneManager::get_Instance();
    const bool noWorld = Common::World::get_SelectedWorld() == Common::WorldType::NotSelected;
    if (Pinwale::Accounts::CommonKey::Exists(String::Empty())) {
        // The world is set before the scene change, so the title is never requested from here with
        // NotSelected.
        if (noWorld) Common::World::SelectWorld(Common::WorldType::Japan);
        scenes->ChangeSceneImmediate(Scenes::Title, true);
    } else if (noWorld) {
        Common::World::GotoWorldSelectScene();
    } else {
        IntroLogger()->Debug(MORVA_LITERAL("move opening movie scene"));
        scenes->NextScene(Scenes::OpeningMovie, nullptr, nullptr, true);
    }
    // Reached from all three branches; without it the next frame would request another scene
    // change.
    isInitialized = true;
}

// Starts no music: it stops what is already playing.
void IntroScene::PlayBGM() { Common::SoundManager::get_Instance()->StopAll(); }

MORVA_BIND(IntroCommand) {
    MORVA_METHOD(CheckAppleReview).Params("callback");
    MORVA_METHOD(CheckResultOf).Params("answer");
}

MORVA_BIND(IntroScene) {
    using namespace managed;
    // For the four overrides that are protected in C++; they are registered as private and
    // virtual.
    constexpr uint32_t kProtectedVirtual = MethodAttr::Private | MethodAttr::Virtual;
    MORVA_FIELD(isBrowserStarted, FieldAttr::Private);
    MORVA_FIELD(isInitialized, FieldAttr::Private);
    MORVA_METHOD(RegisteringTaskPhase, kProtectedVirtual);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(AppleReviewResult).Params("inReview");
    MORVA_METHOD(OnApplicationFocus).Params("focus");
    MORVA_METHOD(OnUpdate, kProtectedVirtual);
    MORVA_METHOD(OnCompletedTasks, kProtectedVirtual).Params("success");
    MORVA_METHOD(PlayBGM, kProtectedVirtual);
}

}  // namespace Vantor::Menus::Intro
