#include "tools/sample-behaviours/GrowthPlay.h"

#include <string>

#include "game/common/CharacterMenu.h"
#include "game/common/CommonPopup.h"
#include "game/common/Loading.h"
#include "game/common/SceneManager.h"
#include "game/menus/character-detail/CharacterDetailView.h"
#include "game/menus/character-powerup/CharacterPowerup.h"
#include "game/menus/character-theater/CharacterTheaterController.h"
#include "game/menus/my-page/MyPageScene.h"
#include "game/menus/soul-piece/ExpSelectionPopup.h"
#include "game/menus/soul-piece/SoulPieceNode.h"
#include "game/menus/soul-piece/SoulPieceView.h"
#include "game/menus/soul-piece/StatusUpPopup.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "tools/sample-behaviours/FingerTools.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/interaction/UIButton.h"

namespace Sample {
namespace {
void Log(const std::string& line) { MorvaEngine::Debug::Log(System::String::New(line)); }

std::string Text(UILabel* label) { return managed::IsAlive(label) ? Utf8(label->get_text()) : std::string(); }

// The screen keeps taps away: the loading indicator, a theater or a popup shows.
bool Busy() {
    return Vantor::Common::Loading::get_Instance()->get_IsShowing() ||
           Vantor::Menus::CharacterTheater::CharacterTheaterController::get_Playing() != nullptr ||
           Vantor::Common::CommonPopup::get_Instance()->get_IsShowPopup();
}
}  // namespace

void GrowthFinger::Awake() {
    // The road crosses three levels: the finger goes along.
    MorvaEngine::Object::DontDestroyOnLoad(get_gameObject());
}

void GrowthFinger::Update() {
    using namespace Vantor::Menus;
    if (auto* popup = FindScreen<Vantor::Common::CommonPopupComponent>();
        managed::IsAlive(popup) && Vantor::Common::CommonPopup::get_Instance()->get_IsShowPopup() && !popupSeen_) {
        popupSeen_ = true;
        Log("Growth: a popup says \"" + Text(popup->dialogMessage.Get()) + "\"");
    }
    if (stage_ == Stage::Done) return;
    if (stage_ == Stage::Home) {
        if (Busy()) return;
        auto* home = FindScreen<MyPage::MyPageScene>();
        if (!managed::IsAlive(home) || home->get_Characters() == nullptr || ++waited_ < interval) return;
        waited_ = 0;
        for (MorvaEngine::GameObject* model : *home->get_Characters()) {
            auto* controller =
                managed::IsAlive(model) ? model->GetComponent<Vantor::Common::CharacterMenuController>() : nullptr;
            if (controller == nullptr || controller->get_CharacterModel() == nullptr) continue;
            // A tap on the model: its press and release, as the camera's ray delivers them.
            Log("Finger: taps the home page's first character");
            controller->PressModel();
            controller->ReleaseModel();
            stage_ = Stage::Detail;
            return;
        }
        Log("Growth: the home page shows no character to tap");
        stage_ = Stage::Done;
        return;
    }
    if (stage_ == Stage::Detail) {
        if (Busy()) return;
        auto* detail = FindScreen<CharacterDetail::CharacterDetailView>();
        if (!managed::IsAlive(detail) || !detail->datailObj || !detail->datailObj->get_activeInHierarchy() ||
            ++waited_ < interval)
            return;
        waited_ = 0;
        Log("Growth: the detail shows " + Text(detail->characterName.Get()) + ", " + Text(detail->levelLabel.Get()));
        const char* button = soul ? "Soul" : "Powerup";
        MorvaEngine::Transform* target = detail->datailObj->get_transform()->Find(System::String::New(button));
        stage_ = Tap(target, soul ? "the detail's soul board button" : "the detail's power-up button")
                     ? (soul ? Stage::Board : Stage::Powerup)
                     : Stage::Done;
        return;
    }
    if (soul)
        UpdateBoard();
    else
        UpdatePowerup();
}

void GrowthFinger::UpdatePowerup() {
    using namespace Vantor::Menus::CharacterPowerup;
    if (Busy()) {
        waited_ = 0;
        return;
    }
    auto* view = FindScreen<CharacterPowerupView>();
    if (!managed::IsAlive(view) || ++waited_ < interval) return;
    waited_ = 0;
    Log("Growth: the power-up screen opens on tab " + std::to_string(view->get_CurrentTabIndex()));
    stage_ = Stage::Done;
}

void GrowthFinger::UpdateBoard() {
    using namespace Vantor::Menus::SoulPiece;
    using View::PowerUp::Exp::ExpSelectionPopupView;
    using View::PowerUp::Status::StatusUpPopupView;
    if (Busy()) {
        waited_ = 0;
        return;
    }
    auto* view = FindScreen<SoulPieceView>();
    if (!managed::IsAlive(view)) return;
    switch (stage_) {
        case Stage::Board: {
            if (view->get_EffectPlaying() || !view->treeHolder || ++waited_ < interval) return;
            waited_ = 0;
            // The tree's node views, the special node apart.
            int32_t shown = 0, open = 0, complete = 0, locked = 0;
            SoulPieceNode* target = nullptr;
            for (SoulPieceNode* node : *view->treeHolder->GetComponentsInChildren<SoulPieceNode>(false)) {
                if (node->isSpecialNode || node->get_MasterPieces() == nullptr) continue;
                ++shown;
                if (node->get_IsLocked()) ++locked;
                if (node->get_IsMaxLevel()) ++complete;
                if (node->get_IsEnabled() && !node->get_IsMaxLevel()) {
                    ++open;
                    if (target == nullptr) target = node;
                }
            }
            Log("Growth: the board shows \"" + Text(view->levelLabel.Get()) + "\", " + std::to_string(shown) +
                " nodes, " + std::to_string(complete) + " complete, " + std::to_string(open) + " open, " +
                std::to_string(locked) + " locked");
            if (target == nullptr) {
                stage_ = Stage::Done;
                return;
            }
            boughtNode_ = target->get_NodeId();
            stage_ = Tap(target->get_transform(), ("node " + std::to_string(boughtNode_)).c_str()) ? Stage::StatusUp
                                                                                                   : Stage::Done;
            return;
        }
        case Stage::StatusUp: {
            auto* popup = FindScreen<StatusUpPopupView>();
            if (!managed::IsAlive(popup) || !Shown(popup->coinButton.Get()) || ++waited_ < interval) return;
            waited_ = 0;
            Log("Growth: the status-up popup shows \"" + Text(popup->titleLabel.Get()) + "\", \"" +
                Text(popup->statusBeforeLabel.Get()) + "\" to \"" + Text(popup->statusAfterLabel.Get()) +
                "\", coin price " + std::to_string(popup->coinButton->get_Price()) +
                (popup->coinButton->get_IsEnabled() ? "" : " (refused)") + ", gold price " +
                std::to_string(popup->goldButton ? popup->goldButton->get_Price() : 0));
            if (!popup->coinButton->get_IsEnabled()) {
                stage_ = Stage::Done;
                return;
            }
            stage_ = Tap(popup->coinButton->get_transform(), "the popup's coin button") ? Stage::Effect : Stage::Done;
            return;
        }
        case Stage::Effect: {
            if (FindScreen<StatusUpPopupView>() != nullptr || view->get_EffectPlaying() || ++waited_ < interval) return;
            waited_ = 0;
            std::string diffs;
            for (UILabel* label : {view->hpDiffLabel.Get(), view->attackDiffLabel.Get(), view->defenseDiffLabel.Get(),
                                   view->criticalDiffLabel.Get(), view->spDiffLabel.Get()}) {
                if (Shown(label)) diffs += (diffs.empty() ? "" : ", ") + Text(label);
            }
            Log("Growth: node " + std::to_string(boughtNode_) + " bought; the status panel shows " +
                (diffs.empty() ? std::string("no difference") : diffs));
            stage_ = view->specialNode && Tap(view->specialNode->get_transform(), "the exp node") ? Stage::OrbPopup
                                                                                                  : Stage::Done;
            return;
        }
        case Stage::OrbPopup: {
            auto* popup = FindScreen<ExpSelectionPopupView>();
            if (!managed::IsAlive(popup) || !popup->smallSelector || ++waited_ < interval) return;
            waited_ = 0;
            Log("Growth: the orb popup shows \"" + Text(popup->currentLevelLabel.Get()) + "\", orbs held \"" +
                Text(popup->smallSelector->possessionLabel.Get()) + "\", \"" +
                Text(popup->mediumSelector ? popup->mediumSelector->possessionLabel.Get() : nullptr) + "\", \"" +
                Text(popup->largeSelector ? popup->largeSelector->possessionLabel.Get() : nullptr) + "\"");
            // A press and release of the small orb's plus, as its trigger delivers them.
            Log("Finger: presses the small orb's plus");
            popup->smallSelector->PlusButtonClick();
            popup->smallSelector->ButtonRelease();
            Log("Growth: the orb popup previews \"" + Text(popup->afterLevelLabel.Get()) + "\", total \"" +
                Text(popup->totalExpLabel.Get()) + "\"");
            stage_ = popup->strengthenButton &&
                             Tap(popup->strengthenButton->get_transform(), "the orb popup's strengthen button")
                         ? Stage::OrbFed
                         : Stage::Done;
            return;
        }
        case Stage::OrbFed: {
            auto* popup = FindScreen<ExpSelectionPopupView>();
            if (!managed::IsAlive(popup) || (popup->touchBlocker && popup->touchBlocker->get_activeSelf()) ||
                ++waited_ < 4 * interval)
                return;
            waited_ = 0;
            Log("Growth: after the feed the orb popup shows \"" + Text(popup->currentLevelLabel.Get()) +
                "\", small orbs held \"" + Text(popup->smallSelector->possessionLabel.Get()) + "\"");
            stage_ = Stage::Done;
            return;
        }
        default:
            return;
    }
}

MORVA_BIND(GrowthFinger) {
    MORVA_FIELD(interval);
    MORVA_FIELD(soul);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Update);
}

}  // namespace Sample
