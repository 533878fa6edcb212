/*
 * Carries out what a web page asks of the game and tells whether a click on a label hit its link.
 * A page message goes through JsParamsToDict first, and the resulting map is then handed to
 * ChangeScene or ExecCommand, which look up their own keys in it. Problems in page input end as a
 * log line, a fallback text or no action. ClickableLink is separate from that path: it turns the
 * last hit point into a character index and leaves the action itself to a subclass.
 */
#include "game/common/WebViewBridge.h"

#include <string>

#include "framework/core/logging/Logger.h"
#include "game/common/CommonPopup.h"
#include "game/common/I18n.h"
#include "game/common/PopupButton.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/SoundManager.h"
#include "game/common/WebViewPopup.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "platform/managed/corlib/StringOps.h"
#include "scripting-api/web/WWW.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/core/widgets/UILabel.h"

namespace Vantor::Utils {

namespace {

Pinwale::ILogger* BridgeLogger() { return Pinwale::Logger::Get<WebView>(); }

System::String* BridgeText(const char* text) { return System::String::New(text); }

// An absent key and a key stored with null give the same result. A caller that must tell them
// apart also has to ask ContainsKey, as ChangeScene does.
System::String* ParamOrNull(WebView::ParamsDictionary* map, const char* key) {
    System::String* value = nullptr;
    return map->TryGetValue(BridgeText(key), &value) ? value : nullptr;
}

// The screen a "scene" value names: its member name exactly (white space around ignored). Numbers and
// lists of names, which the enumeration parse would also take, name no screen a page means.
Common::Scenes SceneNamed(System::String* value) {
    System::String* name = managed::StringOps::Trim(value);
    const std::u16string_view view = name->View();
    // The empty check comes first because view[0] is read after it. Values such as "7", "-1" or
    // "A,B" are refused here, before the enumeration parse could accept them.
    if (view.empty() || view.find(u',') != std::u16string_view::npos || (view[0] >= u'0' && view[0] <= u'9') ||
        view[0] == u'-' || view[0] == u'+') {
        managed::ThrowNew<System::ArgumentException>("\"%s\" names no screen", name->ToUTF8().c_str());
    }
    // The false asks for a case-sensitive match, so a name in the wrong case fails like an unknown
    // one. ChangeScene catches the exception.
    System::Object* boxed = managed::corlib::EnumParse(managed::ClassOf<Common::Scenes>(), name, false);
    return static_cast<Common::Scenes>(managed::corlib::EnumValueOf(boxed));
}

void BridgeShowMessage(System::String* text) {
    Common::CommonPopup::get_Instance()->Open(text, Common::ButtonSoundType::Default);
}

}  // namespace

WebView::ParamsDictionary* WebView::JsParamsToDict(System::String* encodedUrlParams) {
    auto* map = managed::New<ParamsDictionary>();
    if (encodedUrlParams == nullptr) return map;
    System::String* decoded = MorvaEngine::WWW::UnEscapeURL(encodedUrlParams);
    auto* parts = managed::StringOps::Split(decoded, u"&");
    for (int32_t i = 0; i < parts->Length(); ++i) {
        auto* pieces = managed::StringOps::Split((*parts)[i], u"=");
        System::String* key = (*pieces)[0];
        // The piece count is tested before the key is looked up, so a part without "=" is reported
        // as no pair even if its text equals an earlier key.
        if (pieces->Length() < 2 || map->ContainsKey(key)) {
            BridgeLogger()->Warn(System::String::New("jsParamsDict: message dropped, part " + std::to_string(i) +
                                                     (pieces->Length() < 2 ? " is no pair" : " repeats a key")));
            // Returns a fresh map instead of the one being filled. For "scene=A&id=5&id=6" the
            // first two pairs are already in map when part 2 repeats "id", and they must not reach
            // the caller.
            return managed::New<ParamsDictionary>();
        }
        System::String* value = (*pieces)[1];
        map->Add(key, value);
        BridgeLogger()->Debug(System::String::New("jsParamsDict: " + key->ToUTF8() + ", " + value->ToUTF8()));
    }
    return map;
}

void WebView::ChangeScene(ParamsDictionary* jsParamsDict) {
    if (jsParamsDict == nullptr) return;
    System::String* sceneValue = ParamOrNull(jsParamsDict, MsgSceneKey);
    // No "scene" key means the message is not about a screen, and nothing is logged. A key present
    // with a null value goes on and fails inside the guarded block, so it does get a log line.
    if (sceneValue == nullptr && !jsParamsDict->ContainsKey(BridgeText(MsgSceneKey))) return;
    System::Exception* failed = managed::CatchManaged([&] {
        if (sceneValue == nullptr) managed::ThrowNew<System::ArgumentNullException>("scene");
        // The name is resolved before the parameter object is fetched, so a bad name throws while
        // no screen's parameters have been touched.
        const Common::Scenes scene = SceneNamed(sceneValue);
        Common::SceneManager* manager = Common::SceneManager::get_Instance();
        Model::SceneParameter* parameter = manager->GetParameter(scene);
        System::String* sceneKey = BridgeText(MsgSceneKey);
        auto* keys = jsParamsDict->get_Keys();
        for (int32_t i = 0; i < keys->get_Count(); ++i) {
            System::String* key = keys->get_Item(i);
            // "scene" only selects the target; the remaining pairs are copied as strings, before
            // NextScene receives the filled parameter.
            if (key->Equals(sceneKey)) continue;
            System::String* value = nullptr;
            jsParamsDict->TryGetValue(key, &value);
            parameter->Set<System::String*>(key, value);
        }
        manager->NextScene(scene, parameter, nullptr, true);
    });
    if (failed != nullptr) BridgeLogger()->Error(BridgeText("ChangeScene: dict parse error."));
}

// Commands are matched by exact text, and an unknown one does nothing. "playSe" leaves the popup
// open, while the other three close it.
void WebView::ExecCommand(ParamsDictionary* jsParamsDict) {
    if (jsParamsDict == nullptr) return;
    System::String* command = ParamOrNull(jsParamsDict, MsgCommandKey);
    if (command == nullptr) return;
    const std::u16string_view name = command->View();
    if (name == u"playSe") {
        if (System::String* seEvent = ParamOrNull(jsParamsDict, "seEvent")) {
            Common::SoundManager::get_Instance()->Play(seEvent, nullptr);
        }
    } else if (name == u"close") {
        Common::WebViewPopup::get_Instance()->Close(false);
    } else if (name == u"error") {
        // The web popup is closed before the message opens, so the two are not up together.
        Common::WebViewPopup::get_Instance()->Close(false);
        System::Exception* failed = managed::CatchManaged([&] {
            // "dictkey" wins over "message" when both are sent. With neither, the popup closes and
            // no text appears.
            if (System::String* dictKey = ParamOrNull(jsParamsDict, "dictkey")) {
                BridgeShowMessage(Vantor::I18n::GetMessage(dictKey, nullptr));
            } else if (System::String* message = ParamOrNull(jsParamsDict, "message")) {
                BridgeShowMessage(message);
            }
        });
        // The fallback is a fixed text, so it does not depend on the message lookup that may just
        // have failed.
        if (failed != nullptr) BridgeShowMessage(BridgeText("undefined error"));
    } else if (name == u"mainte") {
        Common::WebViewPopup::get_Instance()->Close(false);
        BridgeShowMessage(BridgeText("under maintenance"));
    }
}

bool ClickableLink::IsLinkIndex(System::String* text, int32_t characterIndex) {
    if (characterIndex < 0 || text == nullptr) return false;
    // In "Go [url=x]here[/url]" the marks start at 3 and 14, so indices 3 to 14 count as the link,
    // while 2 and 15 do not.
    const int32_t start = managed::StringOps::IndexOf(text, BridgeText("[url="));
    const int32_t end = managed::StringOps::IndexOf(text, BridgeText("[/url]"));
    if (start < 0 || end < 0) return false;
    return start <= characterIndex && characterIndex <= end;
}

bool ClickableLink::IsLinkTextClick() {
    UILabel* label = GetComponent<UILabel>();
    if (label == nullptr) return false;
    // lastHit is shared input state that the next hit replaces, so this is meant to be called
    // while the click is being handled.
    const MorvaEngine::Vector3 point = UICamera::lastHit.get_point();
    return IsLinkIndex(label->get_text(), label->GetCharacterIndex(point));
}

void ClickableLink::OnClick() {
    if (!IsLinkTextClick()) return;
    // The label cannot be missing here: IsLinkTextClick returns true only after finding one on
    // this object.
    OnClickAction(GetComponent<UILabel>());
}

MORVA_BIND(WebView) {
    using namespace managed;
    MORVA_METHOD(JsParamsToDict);
    MORVA_METHOD(ChangeScene);
    MORVA_METHOD(ExecCommand);
}

MORVA_BIND(ClickableLink) {
    using namespace managed;
    // Flagged abstract because OnClickAction has no body here; a concrete subclass supplies it.
    b.ClassFlags(kAbstractClass);
    MORVA_METHOD(OnClick);
    MORVA_METHOD(IsLinkTextClick, MethodAttr::Private);
    MORVA_METHOD(OnClickAction, MethodAttr::Public | MethodAttr::Virtual | MethodAttr::Abstract);
}

}  // namespace Vantor::Utils
