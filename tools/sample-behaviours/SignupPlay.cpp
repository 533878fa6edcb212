#include "tools/sample-behaviours/SignupPlay.h"

#include <string>

#include "game/battle/quest/QuestBattleController.h"
#include "game/common/ButtonController.h"
#include "game/common/CommonPopup.h"
#include "game/common/Loading.h"
#include "game/common/TutorialManager.h"
#include "game/menus/signup/SignupScene.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/String.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "tools/sample-behaviours/FingerTools.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/interaction/UIInput.h"

namespace Sample {
namespace {
void Log(const std::string& line) { MorvaEngine::Debug::Log(System::String::New(line)); }
}  // namespace

void SignupFinger::Awake() {
    // The tutorial's first quest is a level of its own: the finger goes along to see it load.
    MorvaEngine::Object::DontDestroyOnLoad(get_gameObject());
}

void SignupFinger::Update() {
    if (PlayDrives()) return;
    using Vantor::Menus::Signup::SignupScene;
    using Vantor::Menus::Signup::SignupView;
    if (stage_ == Stage::Done) return;
    if (Vantor::Common::Loading::get_Instance()->get_IsShowing() ||
        Vantor::Common::CommonPopup::get_Instance()->get_IsShowPopup()) {
        waited_ = 0;
        return;
    }
    switch (stage_) {
        case Stage::Type: {
            // The view is set up by the screen's last task (its whitelist read from then on).
            auto* screen = FindScreen<SignupScene>();
            SignupView* view = managed::IsAlive(screen) ? screen->view.Get() : nullptr;
            if (!managed::IsAlive(view) || !screen->get_IsCompleted() || !Shown(view->inputName.Get()) ||
                ++waited_ < interval)
                return;
            waited_ = 0;
            Log("Finger: types \"Aoi\" into the sign-up's name field and submits it");
            view->inputName->set_value(MORVA_LITERAL("Aoi"));
            view->OnInputChange();
            view->OnSubmit();
            stage_ = Stage::Count;
            return;
        }
        case Stage::Count: {
            auto* view = FindScreen<SignupView>();
            if (!managed::IsAlive(view) || !Shown(view->nameCount.Get()) || ++waited_ < interval) return;
            waited_ = 0;
            Log("Sign-up: the name \"" + Utf8(view->inputName->get_value()) + "\", the count says \"" +
                Utf8(view->nameCount->get_text()) + "\"");
            stage_ = view->signupButton && Tap(view->signupButton->get_transform(), "the sign-up button") ? Stage::Quest
                                                                                                          : Stage::Done;
            return;
        }
        case Stage::Quest: {
            auto* battle = Vantor::Games::QuestBattle::QuestBattleController::get_Instance();
            if (!managed::IsAlive(battle)) return;
            // The battle itself is played on by nobody yet: the road ends where its level has loaded.
            Log("Sign-up: the tutorial's first quest has loaded for stage " + std::to_string(battle->stageId) +
                ", play log " + std::to_string(battle->playLogId) + ", tutorial step " +
                Utf8(managed::Box(Vantor::Managers::TutorialManager::get_Instance()->get_CurrentStep())->ToString()));
            stage_ = Stage::Done;
            return;
        }
        case Stage::Done:
            return;
    }
}

MORVA_BIND(SignupFinger) {
    MORVA_FIELD(interval);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Update);
}

}  // namespace Sample
