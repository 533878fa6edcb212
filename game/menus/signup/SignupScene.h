#pragma once
// The sign-up screen of a new player's first play: the character and background pictures from raw
// images the master constants name, and the name field cut to the whitelist as it is typed, with the
// count of players already bearing the name and the checks before the name is sent.
#include "game/common/BaseScene.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace MorvaEngine {
class GameObject;
class TextAsset;
}  // namespace MorvaEngine
namespace WhitelistCharacterMatcher {
class VantorWhitelistCharacterMatcher;
}
namespace Vantor::Common {
class ButtonController;
}
class UIInput;
class UILabel;
class UITexture;

namespace Vantor::Menus::Signup {

// The client's common code, never the menus' own Common namespace.
namespace Common = ::Vantor::Common;

class SignupView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.Signup", SignupView, MorvaEngine::MonoBehaviour)
  public:
    managed::Ref<UIInput> inputName;
    managed::Ref<MorvaEngine::TextAsset> characterFilterSource;
    managed::Ref<UILabel> nameCount;
    managed::Ref<Common::ButtonController> signupButton;

    void Initialize();
    // Blank names and forbidden words are refused with a popup; any other name is sent as typed.
    void OnClickedSignup();
    void OnInputChange();
    void OnSubmit();
    void OnDestroy();

  private:
    managed::Ptr<WhitelistCharacterMatcher::VantorWhitelistCharacterMatcher> matcher;
};

class SignupScene : public Common::BaseScene {
    MORVA_CLASS("Vantor.Menus.Signup", SignupScene, Common::BaseScene)
  public:
    managed::Ref<MorvaEngine::TextAsset> publicKey;
    managed::Ref<SignupView> view;
    managed::Ref<MorvaEngine::GameObject> debugButton;
    managed::Ref<UITexture> charaImage;
    managed::Ref<UITexture> characterShadowImage;
    managed::Ref<UITexture> background;

    void LoadCharaImage();
    void LoadBackground();
    void Initialize();
    void OnClickDebugMenue();
    // The raw image path the constant names (".pb" removed); null without the constant or its row.
    static System::String* RawImagePathOf(const char* constantId);

  protected:
    void RegisteringTaskPhase() override;
};

}  // namespace Vantor::Menus::Signup
