#pragma once
// The theater replay screen: plays any theater by the id typed into its field, and reloads the master
// database (which holds the theater scripts) before playing again.
#include <cstdint>

#include "game/common/BaseScene.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"

class UILabel;
class UIPanel;
class UISprite;
namespace Vantor::Menus::CharacterTheater {
class CharacterTheaterController;
}

namespace Vantor::Menus::TheaterPlaying {

class TheaterPlayingScene : public ::Vantor::Common::BaseScene {
    MORVA_CLASS("Vantor.Menus.TheaterPlaying", TheaterPlayingScene, ::Vantor::Common::BaseScene)
  public:
    void RegisteringTaskPhase() override;
    void OnClickedPlay();
    void OnFinishedTheater();
    void OnClickedBack();
    void OnClickedReload();

    managed::Ref<CharacterTheater::CharacterTheaterController> theater;
    managed::Ref<UIPanel> selectingPanel;
    managed::Ref<UILabel> theaterIdLabel;
    managed::Ref<UISprite> reloadButton;
    managed::Ref<UILabel> progressLabel;
};

}  // namespace Vantor::Menus::TheaterPlaying
