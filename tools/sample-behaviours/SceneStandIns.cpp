#include "tools/sample-behaviours/SceneStandIns.h"

#include <string>
#include <utility>
#include <vector>

#include "framework/core/lang/Callables.h"
#include "game/common/SceneManager.h"
#include "game/common/menus/MenuBgController.h"
#include "game/common/menus/MenuHeaderController.h"
#include "game/common/menus/MenuHeaderManager.h"
#include "game/masterdata/store/MasterSqliteClient.h"
#include "game/masterdata/store/MasterSqliteService.h"
#include "game/menus/character-theater/CharacterTheaterController.h"
#include "game/menus/character-theater/views/BackgroundView.h"
#include "game/menus/character-theater/views/TapDispatcherView.h"
#include "game/menus/character-theater/views/WindowView.h"
#include "platform/audio/SoundEngine.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/Texture.h"
#include "tools/sample-behaviours/StartupPlay.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"

namespace Sample {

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

// Runs `then` once the master database is on the device: at once when it is there, else after the title's
// fetch of it from the server (with ok = false when that failed).
void WithMasterData(Vantor::Database::MasterSqliteService::ResultCallback* then) {
    if (Vantor::Database::MasterSqliteClient::get_FileExists()) {
        then->Invoke(true, nullptr);
        return;
    }
    Vantor::Database::MasterSqliteService::Initialize(then, nullptr);
}

void LogMove(const std::string& what) {
    MorvaEngine::Debug::Log(
        System::String::New("Scenes: " + what + " (back stack " + BackStackText() + ")" + PostedSounds()));
}
}  // namespace

// --- full screens -------------------------------------------------------------------------------------------

void StandInScene::RegisteringTaskPhase() {
    StandInScene* self = this;
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->StartCoroutine(self->CountSetUpFrames()); }));
    RegisterCompletedAction(managed::NewDelegate<System::Action>([self] { self->OnShown(); }));
}

managed::Enumerator StandInScene::CountSetUpFrames() {
    for (int32_t i = 0; i < setUpFrames; ++i) co_yield nullptr;
    CompleteTask();
}

void StandInScene::OnShown() {
    const Scenes current = SceneManager::get_Instance()->get_CurrentScene();
    LogMove("shown " + Name(current));
    switch (current) {
        case Scenes::Shop:
            LogMove("Shop shows " + MenusText());
            break;
        default:
            break;
    }
}

// "header <layout> over <layer> background <picture W x H>": what the menu header and background show.
std::string StandInScene::MenusText() {
    using Vantor::Menus::Common::MenuBgController;
    using Vantor::Menus::Common::MenuHeaderManager;
    std::string text = "no header";
    if (Vantor::Menus::Common::MenuHeaderController* header = MenuHeaderManager::GetController())
        text = "header " + managed::Box(header->get_LayoutModeValue())->ToString()->ToUTF8() + " layout";
    MorvaEngine::GameObject* bg = MorvaEngine::GameObject::Find(MORVA_LITERAL("MenuBg(Clone)"));
    MenuBgController* controller = bg != nullptr ? bg->GetComponent<MenuBgController>() : nullptr;
    if (controller == nullptr) return text + " without a background";
    if (!controller->cameraObj || !controller->cameraObj->get_activeSelf()) return text + " with the background off";
    const std::pair<const char*, UITexture*> layers[] = {{"newest", controller->newestBgTexture.Get()},
                                                         {"quest", controller->questBgTexture.Get()},
                                                         {"unique", controller->uniqueBgTexture.Get()}};
    for (const auto& [name, layer] : layers) {
        if (!managed::IsAlive(layer) || !layer->get_gameObject()->get_activeSelf()) continue;
        MorvaEngine::Texture* picture = layer->get_mainTexture();
        return text + " over the " + name + " background" +
               (managed::IsAlive(picture)
                    ? " (" + std::to_string(picture->get_width()) + " x " + std::to_string(picture->get_height()) + ")"
                    : " (no picture yet)");
    }
    return text + " over no background layer";
}

// --- levels started on their own ---------------------------------------------------------------------------

void MasterDataFirst::Start() {
    MasterDataFirst* self = this;
    WithMasterData(managed::NewDelegate<Vantor::Database::MasterSqliteService::ResultCallback>(
        [self](bool ok, Vantor::Menus::Initialize::InitializeFailureMessage*) {
            if (!managed::IsAlive(self)) return;
            if (!ok) {
                MorvaEngine::Debug::LogWarning(MORVA_LITERAL("Master data: not on the device, the level stays empty"));
                return;
            }
            if (!self->waiting) return;
            self->waiting->set_enabled(true);
            MorvaEngine::Debug::Log(
                System::String::New("Master data: ready for " + self->waiting->get_gameObject()->get_name()->ToUTF8()));
        }));
}

// --- the theater's finger ----------------------------------------------------------------------------------------

void TheaterTapper::Update() {
    using Vantor::Menus::CharacterTheater::CharacterTheaterController;
    CharacterTheaterController* player = CharacterTheaterController::get_Playing();
    if (player == nullptr) return;
    if (watched_ != player) {
        watched_ = player;
        System::Action* before = player->OnFinished;
        player->OnFinished = managed::NewDelegate<System::Action>([before] {
            MorvaEngine::Debug::Log(MORVA_LITERAL("Theater: finished"));
            if (before != nullptr) before->Invoke();
        });
        MorvaEngine::Debug::Log(MORVA_LITERAL("Theater: playing"));
    }
    auto* window = Vantor::Menus::CharacterTheater::WindowView::get_Instance();
    auto* system = Vantor::Menus::CharacterTheater::SystemWindowView::get_Instance();
    auto* ring = Vantor::Menus::CharacterTheater::BackgroundView::get_Instance()->get_EndPageButton();
    const bool waiting = (window != nullptr && window->get_IsWaitingTap()) ||
                         (system != nullptr && system->get_IsShown() && !system->get_IsPushedNext()) ||
                         (ring != nullptr && ring->inner->get_alpha() > 0.0f);
    if (!waiting) {
        waited_ = 0;
        return;
    }
    if (++waited_ < interval) return;
    waited_ = 0;
    std::string shown =
        window != nullptr && window->get_IsWaitingTap() ? window->displayLabel->get_text()->ToUTF8() : std::string();
    for (char& c : shown)
        if (c == '\n') c = ' ';
    MorvaEngine::Debug::Log(
        System::String::New("Theater: tap" + (shown.empty() ? std::string() : " after \"" + shown + "\"")));
    Vantor::Menus::CharacterTheater::TapDispatcherView::get_Instance()->OnTapped();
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
    MORVA_METHOD(CountSetUpFrames, MethodAttr::Private);
}

MORVA_BIND(TheaterTapper) {
    MORVA_FIELD(interval);
    MORVA_METHOD(Update);
}

MORVA_BIND(MasterDataFirst) {
    MORVA_FIELD(waiting);
    MORVA_METHOD(Start);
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
using SceneStandInClassList = managed::ClassList<StandInScene, StandInPopup, MasterDataFirst, TheaterTapper,
                                                 ShellReturn, MovieWatcher, StartupFinger, HomeFinger>;
}
void RegisterSceneStandInClasses() { SceneStandInClassList::Register(managed::GetGameImage()); }
size_t SceneStandInClassCount() { return SceneStandInClassList::kCount; }
}  // namespace Sample
