#include "tools/sample-behaviours/SceneStandIns.h"

#include <string>
#include <utility>
#include <vector>

#include "framework/core/lang/Callables.h"
#include "game/masterdata/store/MasterSqliteClient.h"
#include "game/masterdata/store/MasterSqliteService.h"
#include "game/menus/character-theater/CharacterTheaterController.h"
#include "game/menus/character-theater/views/BackgroundView.h"
#include "game/menus/character-theater/views/TapDispatcherView.h"
#include "game/menus/character-theater/views/WindowView.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/String.h"
#include "platform/managed/WeakReference.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/object/GameObject.h"
#include "tools/sample-behaviours/EditPlay.h"
#include "tools/sample-behaviours/FingerTools.h"
#include "tools/sample-behaviours/GrowthPlay.h"
#include "tools/sample-behaviours/LeaguePlay.h"
#include "tools/sample-behaviours/QuestPlay.h"
#include "tools/sample-behaviours/SignupPlay.h"
#include "tools/sample-behaviours/SocialPlay.h"
#include "tools/sample-behaviours/StartupPlay.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"

namespace Sample {

namespace {
// Runs `then` once the master database is on the device: at once when it is there, else after the title's
// fetch of it from the server (with ok = false when that failed).
void WithMasterData(Vantor::Database::MasterSqliteService::ResultCallback* then) {
    if (Vantor::Database::MasterSqliteClient::get_FileExists()) {
        // Runs before Start returns; there is no failure message to pass because nothing was
        // fetched.
        then->Invoke(true, nullptr);
        return;
    }
    Vantor::Database::MasterSqliteService::Initialize(then, nullptr);
}

}  // namespace

// --- levels started on their own ---------------------------------------------------------------------------

void MasterDataFirst::Start() {
    MasterDataFirst* self = this;
    WithMasterData(managed::NewDelegate<Vantor::Database::MasterSqliteService::ResultCallback>(
        [self](bool ok, Vantor::Menus::Initialize::InitializeFailureMessage*) {
            // After a fetch the answer can come when this object has already been destroyed, so
            // this check precedes every use of its fields.
            if (!managed::IsAlive(self)) return;
            if (!ok) {
                MorvaEngine::Debug::LogWarning(MORVA_LITERAL("Master data: not on the device, the level stays empty"));
                return;
            }
            // The level may leave the reference unset; then there is nothing to wake.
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
    // True once per player: without this test each Update would wrap OnFinished again and the end
    // would be logged many times over.
    if (watched_ == nullptr || watched_->get_Target() != player) {
        watched_ = managed::New<System::WeakReference>(player);
        // The assignment below replaces the handler, so the earlier one is kept, possibly null,
        // and called after the log line.
        System::Action* before = player->OnFinished;
        player->OnFinished = managed::NewDelegate<System::Action>([before] {
            MorvaEngine::Debug::Log(MORVA_LITERAL("Theater: finished"));
            if (before != nullptr) before->Invoke();
        });
        // Hooking and logging come before the PlayDrives check, so start and end are logged even
        // when a play does the tapping.
        MorvaEngine::Debug::Log(MORVA_LITERAL("Theater: playing"));
    }
    // A play taps through a story with steps of its own.
    if (PlayDrives()) return;
    auto* window = Vantor::Menus::CharacterTheater::WindowView::get_Instance();
    auto* system = Vantor::Menus::CharacterTheater::SystemWindowView::get_Instance();
    auto* ring = Vantor::Menus::CharacterTheater::BackgroundView::get_Instance()->get_EndPageButton();
    // Three things ask for a tap: a talk window at the end of its text, a system window shown but
    // not yet pushed on, or an end-of-page ring that is at least partly visible.
    const bool waiting = (window != nullptr && window->get_IsWaitingTap()) ||
                         (system != nullptr && system->get_IsShown() && !system->get_IsPushedNext()) ||
                         (ring != nullptr && ring->inner->get_alpha() > 0.0f);
    if (!waiting) {
        waited_ = 0;
        return;
    }
    // Only consecutive waiting updates count. With interval 30, updates 1 to 29 return here and
    // the 30th taps; an interval of 1 or less taps on every waiting update.
    if (++waited_ < interval) return;
    waited_ = 0;
    // Read before the tap, which can move the page on. A system window or a lone ring leaves it
    // empty, and the log then says just "Theater: tap".
    std::string shown =
        window != nullptr && window->get_IsWaitingTap() ? window->displayLabel->get_text()->ToUTF8() : std::string();
    // Keeps a page of several lines on one log line.
    for (char& c : shown)
        if (c == '\n') c = ' ';
    MorvaEngine::Debug::Log(
        System::String::New("Theater: tap" + (shown.empty() ? std::string() : " after \"" + shown + "\"")));
    Vantor::Menus::CharacterTheater::TapDispatcherView::get_Instance()->OnTapped();
}

// Only the serialized interval is bound as a field; waited_ and watched_ are run-time state.
MORVA_BIND(TheaterTapper) {
    MORVA_FIELD(interval);
    MORVA_METHOD(Update);
}

MORVA_BIND(MasterDataFirst) {
    MORVA_FIELD(waiting);
    MORVA_METHOD(Start);
}

}  // namespace Sample

namespace Sample {
namespace {
using SceneStandInClassList =
    managed::ClassList<MasterDataFirst, TheaterTapper, ShellReturn, MovieWatcher, StartupFinger, HomeFinger, ShopFinger,
                       ChatFinger, FriendFinger, OtherFinger, LeagueFinger, QuestFinger, SignupFinger, GrowthFinger,
                       TeamEditFinger, ItemBoxFinger>;
}
// Registration and count use the same list, so a class added there reaches both.
void RegisterSceneStandInClasses() { SceneStandInClassList::Register(managed::GetGameImage()); }
size_t SceneStandInClassCount() { return SceneStandInClassList::kCount; }
}  // namespace Sample
