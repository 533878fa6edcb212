/*
 * Drives the replay screen around one selection panel. A tap on play parses the typed id; a usable
 * one hides the panel and starts the theater, whose end callback shows the panel again with an
 * empty field, while an unusable one just empties the field. Reloading swaps the reload button for
 * a progress label until the master database service reports its result.
 */
#include "game/menus/theater-playing/TheaterPlayingScene.h"

#include <charconv>
#include <string>

#include "game/common/SceneManager.h"
#include "game/masterdata/store/MasterSqliteService.h"
#include "game/menus/character-theater/CharacterTheaterController.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"

namespace Vantor::Menus::TheaterPlaying {

namespace {
// The typed id as a decimal integer; 0 for an empty or non-numeric text.
int32_t TypedId(UILabel* label) {
    System::String* text = label ? label->get_text() : nullptr;
    const std::string s = text ? text->ToUTF8() : std::string();
    int32_t id = 0;
    const char* begin = s.data();
    const char* end = begin + s.size();
    // from_chars accepts a minus sign but not a plus, so a leading plus is stepped over by hand.
    if (begin != end && *begin == '+') ++begin;
    const auto [at, ec] = std::from_chars(begin, end, id);
    // The whole text has to be consumed: "9210" gives 9210, while "12x" stops at the x and gives
    // 0. A number too large for int32_t sets ec and gives 0 as well.
    return ec == std::errc() && at == end ? id : 0;
}
}  // namespace

void TheaterPlayingScene::RegisteringTaskPhase() {
    TheaterPlayingScene* self = this;
    // The screen has nothing to load, so its one task completes as soon as it runs.
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->CompleteTask(); }));
}

void TheaterPlayingScene::OnClickedPlay() {
    const int32_t id = TypedId(theaterIdLabel.Get());
    if (id == 0) {
        theaterIdLabel->set_text(System::String::Empty());
        return;
    }
    selectingPanel->get_gameObject()->SetActive(false);
    TheaterPlayingScene* self = this;
    // Set before Play, so the end is reported even if the theater finishes during that call.
    theater->OnFinished = managed::NewDelegate<System::Action>([self] { self->OnFinishedTheater(); });
    theater->Play(id, true, true, nullptr);
}

void TheaterPlayingScene::OnFinishedTheater() {
    selectingPanel->get_gameObject()->SetActive(true);
    theaterIdLabel->set_text(System::String::Empty());
}

void TheaterPlayingScene::OnClickedBack() { ::Vantor::Common::SceneManager::get_Instance()->BackScene(); }

void TheaterPlayingScene::OnClickedReload() {
    using Service = Database::MasterSqliteService;
    // Hidden for the duration of the reload, so a second one cannot be started from it.
    reloadButton->get_gameObject()->SetActive(false);
    progressLabel->get_gameObject()->SetActive(true);
    progressLabel->set_text(MORVA_LITERAL("0%"));
    TheaterPlayingScene* self = this;
    Service::Initialize(
        managed::NewDelegate<Service::ResultCallback>([self](bool, auto*) {
            // The success flag is ignored: the button comes back after a failed reload too, which
            // allows another try.
            self->reloadButton->get_gameObject()->SetActive(true);
            self->progressLabel->get_gameObject()->SetActive(false);
        }),
        managed::NewDelegate<Service::ProgressCallback>([self](float progress) {
            // The cast truncates, so 0.999 shows as 99% and 100% appears just at a full 1.0.
            self->progressLabel->set_text(System::String::New(std::to_string(int32_t(progress * 100.0f)) + "%"));
        }));
}

}  // namespace Vantor::Menus::TheaterPlaying

using Vantor::Menus::TheaterPlaying::TheaterPlayingScene;

MORVA_BIND(TheaterPlayingScene) {
    MORVA_FIELD(theater);
    MORVA_FIELD(selectingPanel);
    MORVA_FIELD(theaterIdLabel);
    MORVA_FIELD(reloadButton);
    MORVA_FIELD(progressLabel);
    MORVA_METHOD(OnClickedPlay);
    MORVA_METHOD(OnFinishedTheater);
    MORVA_METHOD(OnClickedBack);
    MORVA_METHOD(OnClickedReload);
}
