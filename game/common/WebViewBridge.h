#pragma once
// What a page shown in the web view popup can ask of the game: Vantor.Utils.WebView turns a page message
// ("key=value&key=value", percent-encoded) into a map and carries it out (another screen, or one of the
// commands "playSe", "close", "error", "mainte"). ClickableLink is the base of labels whose text holds a
// "[url=" … "[/url]" link: it tells whether a click landed on the first link. Main thread only.
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace System {
class String;
namespace Collections::Generic {
template <class K, class V>
class Dictionary;
}
}  // namespace System
class UILabel;

namespace Vantor::Utils {

class WebView : public System::Object {
    MORVA_CLASS("Vantor.Utils", WebView, System::Object)
  public:
    using ParamsDictionary = System::Collections::Generic::Dictionary<System::String*, System::String*>;

    static constexpr const char* MsgSceneKey = "scene";
    static constexpr const char* MsgCommandKey = "command";

    // Never null. A message with a part that is no "key=value" pair (the empty part a trailing "&" leaves
    // among them) or with a key given twice gives an empty map: the message is dropped whole, with a log
    // line, rather than acted on in part.
    static ParamsDictionary* JsParamsToDict(System::String* encodedUrlParams);
    // Moves to the screen named under "scene", every other pair a text in that screen's bag. A name that is
    // no screen (and a plain number, which names no screen the pages know) is logged and changes nothing.
    static void ChangeScene(ParamsDictionary* jsParamsDict);
    static void ExecCommand(ParamsDictionary* jsParamsDict);
};

class ClickableLink : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", ClickableLink, MorvaEngine::MonoBehaviour)
  public:
    void OnClick();
    // Whether a character index of a label text lands on its first link (between the start of "[url=" and
    // the start of "[/url]"); false for -1 and for a text without either mark.
    static bool IsLinkIndex(System::String* text, int32_t characterIndex);

  protected:
    virtual void OnClickAction(UILabel* label) = 0;

  private:
    bool IsLinkTextClick();
};

}  // namespace Vantor::Utils
