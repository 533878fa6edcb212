#pragma once
// The first game screen: it asks the server whether this version is under store review, opens the
// invitation page in the browser once per installation outside review, and then sends a player with an
// account to the title and a new one to the opening movie.
#include "game/common/BaseScene.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace System {
class String;
}
namespace Pinwale {
template <class... A>
class Action;
}

namespace Vantor::Menus::Intro {

// The client's common code, never the menus' own Common namespace.
namespace Common = ::Vantor::Common;

class IntroCommand : public System::Object {
    MORVA_CLASS("Vantor.Menus.Intro", IntroCommand, System::Object)
  public:
    // "platform/check_platform_version" with "client_version"; callback(check_result == 1), false on failure.
    void CheckAppleReview(Pinwale::Action<bool>* callback);
    // The answer's integer "check_result"; 0 when absent, not an integer or not JSON.
    static int32_t CheckResultOf(System::String* answer);
};

class IntroScene : public Common::BaseScene {
    MORVA_CLASS("Vantor.Menus.Intro", IntroScene, Common::BaseScene)
  public:
    void Initialize();
    void AppleReviewResult(bool inReview);
    void OnApplicationFocus(bool focus);

    bool get_IsBrowserStarted() const { return isBrowserStarted; }
    bool get_IsInitialized() const { return isInitialized; }

  protected:
    void RegisteringTaskPhase() override;
    void OnUpdate() override;
    // No fade-in: the intro moves on at once.
    void OnCompletedTasks(bool) override {}
    void PlayBGM() override;

  private:
    bool isBrowserStarted = false;
    bool isInitialized = false;
};

}  // namespace Vantor::Menus::Intro
