#include "tools/sample-behaviours/SceneStandIns.h"

#include <string>
#include <vector>

#include "framework/core/lang/Callables.h"
#include "game/common/CommonPopup.h"
#include "game/common/PopupButton.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/TapEffect.h"
#include "platform/audio/SoundEngine.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/String.h"
#include "scripting-api/logging/Debug.h"

namespace Sample {

using Vantor::Common::CommonPopup;
using Vantor::Common::PopupButton;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;

namespace {
std::string Name(Scenes scene) { return managed::Box(scene)->ToString()->ToUTF8(); }

std::string BackStackText() {
    std::string text;
    for (Scenes scene : SceneManager::get_Instance()->BackStack()) text += (text.empty() ? "" : ", ") + Name(scene);
    return "[" + text + "]";
}

// The sound events posted since the last line, as the sound engine recorded them.
std::string PostedSounds() {
    static const std::string kPrefix = "PostEvent ";
    std::string names;
    for (const std::string& line : soundengine::TakeCallRecords()) {
        if (line.rfind(kPrefix, 0) != 0) continue;
        names +=
            (names.empty() ? "" : ", ") + line.substr(kPrefix.size(), line.find(' ', kPrefix.size()) - kPrefix.size());
    }
    return names.empty() ? std::string() : "; sounds posted: " + names;
}

void LogMove(const std::string& what) {
    MorvaEngine::Debug::Log(
        System::String::New("Scenes: " + what + " (back stack " + BackStackText() + ")" + PostedSounds()));
}
}  // namespace

// --- full screens -------------------------------------------------------------------------------------------

void StandInScene::RegisteringTaskPhase() {
    // The intro's start-up makes the tap effect that then lives for the whole run.
    if (SceneManager::get_Instance()->get_CurrentScene() == Scenes::Intro) Vantor::Common::TapEffect::Create();
    StandInScene* self = this;
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->StartCoroutine(self->CountSetUpFrames()); }));
    RegisterCompletedAction(managed::NewDelegate<System::Action>([self] { self->OnShown(); }));
}

managed::Enumerator StandInScene::CountSetUpFrames() {
    for (int32_t i = 0; i < setUpFrames; ++i) co_yield nullptr;
    CompleteTask();
}

void StandInScene::OnShown() {
    SceneManager* manager = SceneManager::get_Instance();
    const Scenes current = manager->get_CurrentScene();
    LogMove("shown " + Name(current));
    switch (current) {
        case Scenes::Intro:
            // The intro hands over to the title directly, which the scene manager then knows as current.
            LogMove("Intro -> Title, loaded at once");
            manager->ChangeSceneImmediate(Scenes::Title, true);
            break;
        case Scenes::Title:
            manager->NextScene(Scenes::MyPage, nullptr, nullptr, true);
            LogMove("Title -> MyPage");
            break;
        case Scenes::MyPage: {
            StandInScene* self = this;
            manager->NextScene(Scenes::LoginBonusBeginner, nullptr,
                               managed::NewDelegate<SceneManager::ParameterAction>(
                                   [self](Vantor::Model::SceneParameter* bag) { self->OnLoginBonusClosed(bag); }),
                               false);
            LogMove("MyPage opens LoginBonusBeginner");
            break;
        }
        default:
            break;
    }
}

void StandInScene::OnLoginBonusClosed(Vantor::Model::SceneParameter*) {
    LogMove("LoginBonusBeginner framed out");
    CommonPopup::get_Instance()->Open(System::String::New("Login bonus"),
                                      System::String::New("Welcome back to the home screen."), PopupButton::Ok(nullptr),
                                      true);
    LogMove("common popup shown");
    commonPopupFrames_ = 0;
}

void StandInScene::OnUpdate() {
    if (commonPopupFrames_ < 0 || ++commonPopupFrames_ < popupShowFrames) return;
    commonPopupFrames_ = -1;
    CommonPopup::get_Instance()->Close();
    LogMove("common popup closed");
}

// --- popup screens -------------------------------------------------------------------------------------------

void StandInPopup::RegisteringTaskPhase() {
    StandInPopup* self = this;
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->StartCoroutine(self->CountSetUpFrames()); }));
}

managed::Enumerator StandInPopup::CountSetUpFrames() {
    for (int32_t i = 0; i < setUpFrames; ++i) co_yield nullptr;
    CompleteTask();
}

void StandInPopup::OnUpdate() {
    if (++shown_ != showFrames) return;
    LogMove(Name(SceneManager::get_Instance()->get_CurrentScene()) + " closes");
    Close();
}

MORVA_BIND(StandInScene) {
    using namespace managed;
    MORVA_FIELD(setUpFrames);
    MORVA_FIELD(popupShowFrames);
    MORVA_METHOD(CountSetUpFrames, MethodAttr::Private);
}

MORVA_BIND(StandInPopup) {
    using namespace managed;
    MORVA_FIELD(setUpFrames);
    MORVA_FIELD(showFrames);
    MORVA_METHOD(CountSetUpFrames, MethodAttr::Private);
}

}  // namespace Sample

namespace Sample {
namespace {
using SceneStandInClassList = managed::ClassList<StandInScene, StandInPopup>;
}
void RegisterSceneStandInClasses() { SceneStandInClassList::Register(managed::GetGameImage()); }
size_t SceneStandInClassCount() { return SceneStandInClassList::kCount; }
}  // namespace Sample
