#pragma once
// Stand-in screen scripts of the game sample, until the real screens replace them. Sample.StandInScene is a
// full screen whose one set-up task completes after `setUpFrames` frames; once its curtain is lifted it
// moves on as the screens it stands for do: the home screen opens the login-bonus popup screen,
// closes it, then shows a one-button common popup and closes it, then the reward popup, and then opens the
// news page in the web view popup and, once the page has loaded, follows the page's close link; then it moves
// to the shop, whose header and background the log describes.
// Sample.StandInPopup is a popup screen whose set-up takes `setUpFrames` frames and that closes itself
// `showFrames` frames after it is ready. Each move is logged with the back stack.
// Sample.MasterDataFirst keeps a behaviour that reads the master database asleep until the database is on
// the device: a level started on its own, with no title before it, fetches it from the server first.

#include <cstdint>
#include <string>

#include "game/common/BaseScene.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace ios {
class WebView;
}
namespace Vantor::Model {
class SceneParameter;
}

namespace Sample {

class StandInScene : public Vantor::Common::BaseScene {
    MORVA_CLASS("Sample", StandInScene, Vantor::Common::BaseScene)
  public:
    int32_t setUpFrames = 10;      // serialized
    int32_t popupShowFrames = 40;  // serialized: how long the home screen's common and reward popups stay
    int32_t newsShowFrames = 40;   // serialized: how long the news page stays before its close link is followed

  protected:
    void RegisteringTaskPhase() override;
    void OnUpdate() override;

  private:
    managed::Enumerator CountSetUpFrames();
    void OnShown();
    void OnLoginBonusClosed(Vantor::Model::SceneParameter* bag);
    void OpenRewardPopup();
    std::string RewardThumbnailText();

    void OpenNews();
    void FollowNewsCloseLink();
    void LogMissionBanner();
    std::string MenusText();
    ios::WebView* NewsPage();

    int32_t commonPopupFrames_ = -1;  // counting while the common popup shows
    int32_t rewardPopupFrames_ = -1;  // counting while the reward popup shows
    int32_t newsFrames_ = -1;         // counting while the news page shows
    int32_t newsWait_ = 0;            // frames waited for the news page to load
    int32_t shopFrames_ = -1;         // counting from the news page's close to the tap on the shop button
    bool missionBannerShown_ = false;
};

class StandInPopup : public Vantor::Common::BasePopupScene {
    MORVA_CLASS("Sample", StandInPopup, Vantor::Common::BasePopupScene)
  public:
    int32_t setUpFrames = 5;  // serialized
    int32_t showFrames = 40;  // serialized

  protected:
    void RegisteringTaskPhase() override;
    void OnUpdate() override;

  private:
    managed::Enumerator CountSetUpFrames();
    int32_t shown_ = 0;
};

class MasterDataFirst : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Sample", MasterDataFirst, MorvaEngine::MonoBehaviour)
  public:
    managed::Ref<MorvaEngine::MonoBehaviour> waiting;  // serialized: disabled in the level, enabled here

    void Start();
};

// Sample.TheaterTapper stands in for the player's finger on the developers' theater level: while a theater plays
// it taps the screen every `interval` frames once the talk window waits (or a text-less row shows its ring),
// logging each page it taps away and the play's end.
class TheaterTapper : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Sample", TheaterTapper, MorvaEngine::MonoBehaviour)
  public:
    int32_t interval = 30;  // serialized
    void Update();

  private:
    int32_t waited_ = 0;
    bool watching_ = false;
};

// The stand-ins' classes, registered with the sample scripts.
void RegisterSceneStandInClasses();
size_t SceneStandInClassCount();

}  // namespace Sample
