#pragma once
// The web view popup: a page of the game's web site over the current screen. Vantor.Common.WebViewPopup
// is the singleton callers open pages through (it asks the server for a web-view token, loads the popup
// prefab and hands it the page); WebViewPopupView on the prefab sets the native web view up, lays the
// window out and answers the page's loads and messages. Main thread only.
#include <cstdint>

#include "platform/managed/Enumerator.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace System {
class String;
class EventArgs;
namespace Collections::Generic {
template <class K, class V>
class Dictionary;
}
}  // namespace System
namespace Pinwale {
class ILogger;
template <class... A>
class Action;
namespace Web {
class UIWebView;
class WebEventArgs;
class MessageEventArgs;
}  // namespace Web
}  // namespace Pinwale
namespace MorvaEngine {
class GameObject;
}
class UILabel;
class UIPanel;
class UISprite;
class UIToggle;

namespace Vantor::Common {

class WebViewPopupView;

class WebViewPopup : public System::Object {
    MORVA_CLASS("Vantor.Common", WebViewPopup, System::Object)
  public:
    using BoolAction = Pinwale::Action<bool>;

    enum class WindowType : int32_t { FullScreen = 0, FullScreenWithCheckBox = 1 };

    static constexpr const char* UserPolicyUrl = "page/terms";
    static constexpr const char* PrivacyPolicyUrl = "page/privacy";
    static constexpr const char* SettlementUrl = "page/settlement";
    static constexpr const char* NewsUrl = "news/index";
    static constexpr const char* NewsViewUrl = "news/view?id={0}";
    static constexpr const char* HelpUrl = "help/index";
    static constexpr const char* AgreementUrl = "page/terms";
    static constexpr const char* BattleRankingRewardUrl = "page/battle_ranking_reward";
    static constexpr const char* League1RankingRewardUrl = "page/league_1_ranking_reward_list";
    static constexpr const char* League2RankingRewardUrl = "page/league_2_ranking_reward_list";
    static constexpr const char* League3RankingRewardUrl = "page/league_3_ranking_reward_list";
    static constexpr const char* TeamBattleRewardUrl = "team_battle_reward/ranking?league_rank={0}";
    static constexpr const char* TeamEffectUrl = "team_effect_information/effect_list";
    static constexpr const char* MedalExchangeUrl = "medal_shop/index";
    static constexpr const char* HelpTeamBattleUrl = "help/detail_team_battle";
    static constexpr const char* WebViewPopupPrefabPath = "Common/WebViewPopup";
    // The deployment setting naming the store's achievements page, and the page when it names none.
    static constexpr const char* AchievementUrlSetting = "achievementUrl";
    static constexpr const char* DefaultAchievementUrl = "https://www.vantor-quellmarch.jp/achievements/";

    BoolAction* CloseCallback = nullptr;
    BoolAction* CheckBoxCallback = nullptr;

    static WebViewPopup* get_Instance();
    static System::String* get_AchievementUrlForIos();
    bool get_IsShowWebView();

    // `url` is absolute; a null parent puts the popup under the scene's "UI Root". The popup shows once
    // the server's web-view token has arrived.
    void Open(WindowType windowType, MorvaEngine::GameObject* parent, System::String* url, System::String* title);
    void Close(bool isChangeScene);

    void OpenEventQuestDetail(int32_t newsId);
    void OpenUserPolicy();
    void OpenPrivacyPolicy();
    void OpenSettlement();
    void OpenNewsWithCheckBox();
    void OpenNewsViewWithCheckBox(int32_t id);
    void OpenNews();
    void OpenHelp();
    void OpenAgreement();
    void OpenBattleRankingReward();
    void OpenLeague1RankingReward();
    void OpenLeague2RankingReward();
    void OpenLeague3RankingReward();
    void OpenTeamBattleReward(int32_t leagueRank);
    void OpenTeamBattleHelp();
    void OpenMedalExchange();
    void GachaIndex(int32_t id);
    void OpenTeamEffect();
    void OpenAchievement();

    // The continuation of Open once the token request answered (its whole answer text).
    void ShowWithTokenResponse(WindowType windowType, System::String* url, System::String* title,
                               System::String* responseText);

    // The page the last Open asked for (diagnostics and tests).
    System::String* get_RequestedUrl() const { return requestedUrl.Get(); }
    WindowType get_RequestedWindowType() const { return requestedWindowType; }
    MorvaEngine::GameObject* get_PopupObject() const { return popupObject.Get(); }
    WebViewPopupView* get_PopupView() const { return popupView.Get(); }
    // Tests: a new singleton, as at start-up.
    static void ResetForTests();

  private:
    void OpenPath(const char* path, WindowType windowType);
    void OpenPath(const char* path, int32_t argument, WindowType windowType);
    void WebviewInitComplete(bool success);

    managed::Ref<MorvaEngine::GameObject> popupObject;
    managed::Ref<WebViewPopupView> popupView;
    managed::Ref<MorvaEngine::GameObject> parent;
    WindowType requestedWindowType = WindowType::FullScreen;
    managed::Ptr<System::String> requestedUrl;
    managed::Ptr<System::String> requestedTitle;
};
MORVA_ENUM_NAMED("Vantor.Common", WebViewPopup::WindowType, "WebViewPopup/WindowType", FullScreen,
                 FullScreenWithCheckBox)

class WebViewPopupView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Common", WebViewPopupView, MorvaEngine::MonoBehaviour)
  public:
    using BoolAction = Pinwale::Action<bool>;
    using ParamsDictionary = System::Collections::Generic::Dictionary<System::String*, System::String*>;
    using HeaderDictionary = System::Collections::Generic::Dictionary<System::String*, System::String*>;

    managed::Ref<MorvaEngine::GameObject> container;
    managed::Ref<Pinwale::Web::UIWebView> uiWebView;
    managed::Ref<UILabel> titleLabel;
    managed::Ref<UIToggle> checkBox;
    managed::Ref<UISprite> windowBg;
    managed::Ref<UISprite> bottomWindowBg;

    void Initialize(WebViewPopup::WindowType windowType, System::String* url, System::String* title,
                    System::String* token, BoolAction* initCompleteCallback, BoolAction* checkBoxCallback);
    void SetVisibleContainer(bool visible);
    void OnChangeToggle();
    void OnClickClose();
    void OnDestroy();

    ParamsDictionary* get_JsParamsDict() const { return jsParamsDict; }
    // The request headers of the page, in the order they are sent.
    static HeaderDictionary* GetDefaultHeader();
    // The screen's width in the UI's virtual units under the panel's root.
    static int32_t GetActiveWidth(UIPanel* panel);

  private:
    void OnSuccessLoad(System::Object* sender, Pinwale::Web::WebEventArgs* e);
    void OnFailureLoad(System::Object* sender, Pinwale::Web::WebEventArgs* e);
    void OnReceiveMessage(System::Object* sender, Pinwale::Web::MessageEventArgs* e);
    managed::Enumerator CloseWindowCoroutine(float waitTime);

    Pinwale::ILogger* logger = nullptr;
    ParamsDictionary* jsParamsDict = nullptr;
    BoolAction* checkBoxCallback = nullptr;
    BoolAction* initCompleteCallback = nullptr;
};

}  // namespace Vantor::Common
