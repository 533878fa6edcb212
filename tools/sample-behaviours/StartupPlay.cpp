/*
 * Plays the sample title as a player's finger would: frame by frame it looks for the screen on
 * show, waits some frames, taps one thing and says so. StartupFinger gets through the title and
 * its popups, HomeFinger follows the chosen route or hands it to a finger on an object of its own,
 * and ShopFinger goes through the draws across several levels. These fingers keep their place in
 * counters and stages, and stand back while PlayDrives() holds. They share the helpers that find
 * shown objects, name them and tap them. SayProgress keeps the last line, from which RouteStopped
 * explains where a route ended.
 */
#include "tools/sample-behaviours/StartupPlay.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/web/WebConfig.h"
#include "framework/web/WebLayouts.h"
#include "framework/web/WebView.h"
#include "game/common/ButtonController.h"
#include "game/common/CharacterMenu.h"
#include "game/common/CommonPopup.h"
#include "game/common/I18n.h"
#include "game/common/Loading.h"
#include "game/common/MissionManager.h"
#include "game/common/NoticePopups.h"
#include "game/common/QuantityConfirmPopup.h"
#include "game/common/SceneManager.h"
#include "game/common/TutorialManager.h"
#include "game/common/UI/FadeManager.h"
#include "game/common/User.h"
#include "game/common/WebViewPopup.h"
#include "game/common/menus/MenuHeaderController.h"
#include "game/common/menus/MenuHeaderManager.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MProduct.h"
#include "game/menus/billing-confirm/BillingConfirmPopup.h"
#include "game/menus/character-detail/CharacterDetailScene.h"
#include "game/menus/character-detail/CharacterDetailView.h"
#include "game/menus/character-theater/CharacterTheaterController.h"
#include "game/menus/coin-shop/CoinPopup.h"
#include "game/menus/gacha-result/CharaGachaResult.h"
#include "game/menus/gacha/CharaGachaController.h"
#include "game/menus/gacha/GachaAnimationViews.h"
#include "game/menus/gold-shop/GoldPopup.h"
#include "game/menus/login-bonus/LoginBonusScreens.h"
#include "game/menus/my-page/MyPageScene.h"
#include "game/menus/shop/ShopItemView.h"
#include "game/menus/shop/ShopTicketViews.h"
#include "game/menus/shop/ShopViews.h"
#include "game/menus/soulticket-shop/SoulticketPopup.h"
#include "game/menus/title/TitleScene.h"
#include "game/menus/user-policy/UserPolicyScene.h"
#include "game/model/PlayerModel.h"
#include "game/model/ShopModels.h"
#include "platform/ios/Application.h"
#include "platform/ios/MoviePlayer.h"
#include "platform/ios/SystemServices.h"
#include "platform/ios/TouchInput.h"
#include "platform/ios/Views.h"
#include "platform/ios/WebView.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "plugins/ios/shell/QMPWebView.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Texture.h"
#include "tools/sample-behaviours/EditPlay.h"
#include "tools/sample-behaviours/FingerTools.h"
#include "tools/sample-behaviours/GrowthPlay.h"
#include "tools/sample-behaviours/QuestPlay.h"
#include "tools/sample-behaviours/SocialPlay.h"
#include "ui-toolkit/core/anim/EventDelegate.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/text/LiroText.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/interaction/UIButton.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIToggle.h"

namespace Sample {

// Acts only in a frame that finds opened URLs. Several URLs found together get a line each, but
// one leave and one return between them.
void ShellReturn::Update() {
    // A play sees the browser open and comes back with steps of its own; a person at the window sees no browser
    // (none is started) and is back at once.
    if (PlayDrives() && !PersonDrives()) return;
    const std::vector<std::string> opened = ios::TakeOpenedURLs();
    if (opened.empty()) return;
    for (const std::string& url : opened) SayProgress("Shell: the browser opened " + url);
    // An inactive application draws no frames: its return is scripted with its leave.
    ios::Application::Shared().ScriptEvent(&ios::Application::ResignActive);
    ios::Application::Shared().ScriptEvent(&ios::Application::BecomeActive);
    SayProgress("Shell: the player leaves the game and comes back");
}

// Goes by the child named "Value" under the header's info object. The result is null when the
// header, its info, that child or the label on it is absent, so callers have to check it.
UILabel* HeaderBarLabel() {
    Vantor::Menus::Common::MenuHeaderController* header = Vantor::Menus::Common::MenuHeaderManager::GetController();
    if (header == nullptr || !header->info) return nullptr;
    MorvaEngine::Transform* value = header->info->get_transform()->FindChild(MORVA_LITERAL("Value"));
    return value != nullptr ? value->GetComponent<UILabel>() : nullptr;
}

// Calls the header's handler directly instead of sending OnClick as Tap does, so whether the
// button is shown plays no part. True says that a header was there, not that the handler did
// anything.
bool TapHeader(HeaderButton button) {
    Vantor::Menus::Common::MenuHeaderController* header = Vantor::Menus::Common::MenuHeaderManager::GetController();
    if (header == nullptr) return false;
    SayProgress(std::string("Finger: taps the header's ") +
                (button == HeaderButton::Back ? "back button" : "other menu"));
    if (button == HeaderButton::Back)
        header->OnClickBack();
    else
        header->OnClickOtherMenu();
    return true;
}

namespace {
// One turn of the main run loop while the engine is paused under a movie; the movie ends after `left` turns.
void WatchMovie(int32_t left, bool seen) {
    // `left` is spent on waiting for the movie as well as on playing it. With 2: the first turn
    // finds no movie and passes on 1, the second sees it, prints its path and passes on 0, and the
    // third ends it. If no movie has come by 0, the watch stops without a word.
    if (!ios::IsMoviePlaying()) {
        // Not started yet (it starts on the next turn), or ended by someone else.
        if (seen) return;
        if (left > 0) ios::GetMainRunLoop().PerformNextTurn([left] { WatchMovie(left - 1, false); });
        return;
    }
    if (!seen) {
        const ios::MovieRequest movie = ios::GetLastMovieRequest();
        std::printf("Movie: playing %s (control mode %d)\n", movie.path.c_str(), int(movie.controlMode));
    }
    // The movie is already known here, so `seen` is passed as true: the path is printed once, and
    // a movie that ends by itself stops the watch instead of being waited for again.
    if (left > 0) {
        ios::GetMainRunLoop().PerformNextTurn([left] { WatchMovie(left - 1, true); });
        return;
    }
    std::puts("Movie: ended");
    ios::FinishMovie();
}
}  // namespace

void MovieWatcher::Start() {
    // The engine is paused while a full-screen movie plays: the watch runs on the run loop, outside frames.
    const int32_t frames = playFrames;
    // The lambda takes a copy of the count and not `this`, so the watch goes on even if this
    // component is destroyed before the next turn.
    ios::GetMainRunLoop().PerformNextTurn([frames] { WatchMovie(frames, false); });
}

namespace {
// Null means that progress goes to the log only.
void (*s_ProgressSink)(const std::string&) = nullptr;
// Leaves Running once, for Finished or for Stopped, and does not change again.
RouteState s_RouteState = RouteState::Running;
std::string s_LastProgress;
std::string s_RouteEnd;
}  // namespace

// The line is stored before the sink is called, so a sink that asks LastProgressLine() gets this
// line and not the one before.
void SayProgress(const std::string& line) {
    MorvaEngine::Debug::Log(System::String::New(line));
    s_LastProgress = line;
    if (s_ProgressSink != nullptr) s_ProgressSink(line);
}

void SetProgressSink(void (*sink)(const std::string& line)) { s_ProgressSink = sink; }

// The first end counts: a route that has already finished or stopped keeps its state and its end
// line.
void RouteFinished(const std::string& what) {
    if (s_RouteState != RouteState::Running) return;
    s_RouteState = RouteState::Finished;
    s_RouteEnd = what;
}

// May be called every frame, as ShopFinger does once it is done. Only the first call while Running
// has an effect, so a route that RouteFinished has closed stays finished.
void RouteStopped() {
    if (s_RouteState != RouteState::Running) return;
    s_RouteState = RouteState::Stopped;
    // Quotes the last progress line. If that was "Home: gold bought", the end reads: after "Home:
    // gold bought".
    s_RouteEnd = s_LastProgress.empty() ? "the finger did nothing" : "after \"" + s_LastProgress + "\"";
}

RouteState CurrentRouteState() { return s_RouteState; }
const std::string& RouteEndLine() { return s_RouteEnd; }
const std::string& LastProgressLine() { return s_LastProgress; }

// Callers hand in the result of a Find unchecked and rely on the first test: false means that
// nothing was tapped and nothing said. OnClick goes straight to the object with no hit test, so a
// cover lying over it does not stop the tap; callers have to look for covers themselves.
bool Tap(MorvaEngine::Transform* target, const char* what) {
    if (!managed::IsAlive(target) || !target->get_gameObject()->get_activeInHierarchy()) return false;
    // MORVA_FINGER_PATHS names the object too, for writing plays that tap what the fingers tap.
    static const bool s_Paths = std::getenv("MORVA_FINGER_PATHS") != nullptr;
    // Said before the click, so that lines logged by the click's own handlers follow it.
    SayProgress(std::string("Finger: taps ") + what + (s_Paths ? " (\"" + PathOf(target) + "\")" : std::string()));
    UICamera::Notify(target->get_gameObject(), MORVA_LITERAL("OnClick"), nullptr);
    return true;
}

// Starts with an empty PathNames on each call, so the path describes the tree as it is now. For
// many objects at one moment, one PathNames shared between them saves scanning the same parents
// again.
std::string PathOf(MorvaEngine::Transform* t) {
    PathNames names;
    return names.Of(t);
}

// A cache keyed by raw pointers that is never refreshed. It holds for one state of the tree: after
// objects are created, destroyed, renamed, moved or switched, its paths and places can be out of
// date, so a PathNames should be short-lived.
struct PathNames::Known {
    // `index` is the child's index in its parent with hidden children counted, so a hidden object
    // can be placed among the shown ones by comparing indexes.
    struct Sibling {
        MorvaEngine::Transform* t;
        int32_t index;
    };
    // Of() returns references into this map. An unordered_map keeps its elements in place when it
    // grows, so these references last as long as the PathNames does.
    std::unordered_map<MorvaEngine::Transform*, std::string> paths;
    // A parent's shown children by name, in their order.
    std::unordered_map<MorvaEngine::Transform*, std::unordered_map<std::string, std::vector<Sibling>>> shown;
};

PathNames::PathNames() : known_(std::make_unique<Known>()) {}
// Defined here, where Known is a complete type, because unique_ptr needs the full type to delete
// it.
PathNames::~PathNames() = default;

// Builds the path from the root down by recursion, such as "Root/Grid/Item[2]". Each ancestor's
// path is cached on the way, so naming the siblings of an object costs little more than their own
// last part.
const std::string& PathNames::Of(MorvaEngine::Transform* t) {
    static const std::string kNone;
    if (!managed::IsAlive(t)) return kNone;
    if (auto found = known_->paths.find(t); found != known_->paths.end()) return found->second;
    std::string part = managed::ToUTF8(t->get_name());
    MorvaEngine::Transform* parent = t->get_parent();
    // A root gets its bare name without a number, so two roots with the same name have the same
    // path.
    if (!managed::IsAlive(parent)) return known_->paths.emplace(t, std::move(part)).first->second;
    // The first child asked about scans the whole parent; its siblings then find the groups ready.
    // The scan goes in child order, which keeps each group sorted by index.
    auto [children, fresh] = known_->shown.try_emplace(parent);
    if (fresh) {
        for (int32_t c = 0; c < parent->get_childCount(); ++c) {
            MorvaEngine::Transform* child = parent->GetChild(c);
            if (child->get_gameObject()->get_activeInHierarchy() && child->get_name() != nullptr)
                children->second[managed::ToUTF8(child->get_name())].push_back({child, c});
        }
    }
    // One of several shown children so named: its place among them, as a play names it (the object itself counts
    // even when switched off).
    int same = 0, place = 0;
    if (auto group = children->second.find(part); group != children->second.end()) {
        const std::vector<Known::Sibling>& named = group->second;
        auto own = std::find_if(named.begin(), named.end(), [t](const Known::Sibling& s) { return s.t == t; });
        same = int(named.size());
        if (own != named.end()) {
            // Places count from 1: the second of three shown children called "Item" becomes
            // "Item[2]".
            place = int(own - named.begin()) + 1;
        } else {
            // A hidden object is placed by its child index and counted in. With "Item" shown at
            // indexes 0 and 2 and the hidden one at 1, `same` rises from 2 to 3, one shown sibling
            // comes before it, and the place is 2.
            int32_t index = 0;
            while (index < parent->get_childCount() && parent->GetChild(index) != t) ++index;
            ++same;
            place = 1 + int(std::count_if(named.begin(), named.end(),
                                          [index](const Known::Sibling& s) { return s.index < index; }));
        }
    }
    // A name with no shown namesake stays bare. `same` is 0 when no shown child has the name and 1
    // when the object is the only one.
    if (same > 1) part += "[" + std::to_string(place) + "]";
    // The recursion can insert into `shown` and make the iterator `children` invalid, so from here
    // on only `part` and `t` may be used.
    std::string path = Of(parent) + "/" + part;
    return known_->paths.emplace(t, std::move(path)).first->second;
}

// Matches by the method's name alone, not by the object it is called on. When two shown buttons
// call methods of the same name, the one that comes first in the search is returned. Hidden
// buttons are passed over, so null can mean that the button exists but is not on screen.
MorvaEngine::Transform* ButtonCalling(const char* method) {
    auto* buttons = MorvaEngine::Object::FindObjectsOfType<UIButton>();
    if (buttons == nullptr) return nullptr;
    for (int32_t i = 0; i < buttons->Length(); ++i) {
        UIButton* button = (*buttons)[i];
        if (!Shown(button) || button->onClick == nullptr) continue;
        for (int32_t k = 0; k < button->onClick->get_Count(); ++k) {
            EventDelegate* call = button->onClick->get_Item(k);
            if (call != nullptr && managed::ToUTF8(call->get_methodName()) == method) return button->get_transform();
        }
    }
    return nullptr;
}

// Covers both ways a button can name its method: the click action of a ButtonController, and the
// click delegates of a UIButton. The controllers are asked first, so they win when both kinds name
// the same method.
MorvaEngine::Transform* Pressable(const char* method) {
    if (auto* controllers = MorvaEngine::Object::FindObjectsOfType<Vantor::Common::ButtonController>()) {
        for (int32_t i = 0; i < controllers->Length(); ++i) {
            Vantor::Common::ButtonController* button = (*controllers)[i];
            if (Shown(button) && managed::ToUTF8(button->clickAction) == method) return button->get_transform();
        }
    }
    return ButtonCalling(method);
}

// Tells whether a curtain covers the screen now, which is more than asking whether a fade object
// exists.
bool CurtainUp() {
    using Vantor::Common::UI::FadeController;
    using Vantor::Common::UI::FadeManager;
    if (!FadeManager::get_HasFadeObject()) return false;
    // What covers the screen is the curtain's panels: a curtain kept after its lift (a window's battle slide-in can
    // end so) covers nothing a person waits for.
    MorvaEngine::Transform* panel = FadeManager::get_FadeObject()->get_transform()->Find(MORVA_LITERAL("Camera/Panel"));
    auto* fade = panel != nullptr ? panel->get_gameObject()->GetComponent<FadeController>() : nullptr;
    // A fade object without the expected panel or controller counts as covering: a finger then
    // waits, where the other answer would let it tap through the curtain.
    if (fade == nullptr) return true;
    return (fade->fadePanel && fade->fadePanel->get_activeInHierarchy()) ||
           (fade->slidePanel && fade->slidePanel->get_activeInHierarchy());
}

// Puts the covers that can lie over a screen into one answer. The common popup is one of them, so
// code that wants to press that popup's buttons cannot use this as its gate: the popup itself
// would hold it back.
bool TapsHeldBack() {
    return CurtainUp() || Vantor::Common::Loading::get_Instance()->get_IsShowing() ||
           Vantor::Menus::CharacterTheater::CharacterTheaterController::get_Playing() != nullptr ||
           Vantor::Common::CommonPopup::get_Instance()->get_IsShowPopup();
}

// For progress lines: markup symbols are removed and line breaks become spaces, so a label of two
// lines stays on one. Replacing single bytes does no harm to UTF-8, where the newline byte never
// occurs inside a longer character.
std::string PlainText(UILabel* label) {
    if (!managed::IsAlive(label)) return std::string();
    std::string text = managed::ToUTF8(LiroText::StripSymbols(label->get_text()));
    for (char& c : text)
        if (c == '\n') c = ' ';
    return text;
}

// The label's text as it was set, with markup and line breaks kept, for comparing; PlainText is
// the form for reading.
std::string Text(UILabel* label) {
    return managed::IsAlive(label) ? managed::ToUTF8(label->get_text()) : std::string();
}

// Counts direct children only, and those that are switched off too.
int32_t Children(MorvaEngine::Component* holder) {
    return managed::IsAlive(holder) ? holder->get_transform()->get_childCount() : 0;
}

// `t` is used before any test, so it has to be a live transform; a root is returned as it is.
MorvaEngine::Transform* RootOf(MorvaEngine::Transform* t) {
    while (managed::IsAlive(t->get_parent())) t = t->get_parent();
    return t;
}

// Asks for active in the hierarchy, so an object that is itself switched on under a hidden parent
// is not shown.
bool Shown(MorvaEngine::Component* component) {
    return managed::IsAlive(component) && component->get_gameObject()->get_activeInHierarchy();
}

void TouchAt(float x, float y, int32_t phase) { TouchAt(x, y, phase, 0); }

// Takes pixels from the bottom left and turns them into points from the top left. At scale 2 in a
// view 568 points high, (100, 36) becomes (50, 550). A negative x means the middle of the view,
// and y is then ignored. Without a view, or with a finger other than 0 or 1, nothing happens.
void TouchAt(float x, float y, int32_t phase, int which) {
    // Kept between calls: a later phase needs the finger's last location, and the events hold
    // pointers to these objects.
    static ios::Touch fingers[2];
    static bool down[2] = {false, false};
    ios::Window* window = ios::Window::KeyWindow();
    ios::ViewController* controller = window != nullptr ? window->RootViewController() : nullptr;
    ios::View* view = controller != nullptr ? controller->GetView() : nullptr;
    if (view == nullptr || which < 0 || which > 1) return;
    ios::Touch& finger = fingers[which];
    // The view measures in points from its top left.
    const float scale = view->ContentScaleFactor() > 0 ? view->ContentScaleFactor() : 1.0f;
    const ios::Point at = x < 0 ? ios::Point{view->Bounds().size.width / 2, view->Bounds().size.height / 2}
                                : ios::Point{x / scale, view->Bounds().size.height - y / scale};
    // A touch that begins has no earlier place, so it starts with its own; later phases take over
    // where the finger was.
    finger.previousLocation = phase == ios::kTouchBegan ? at : finger.location;
    finger.location = at;
    finger.phase = phase;
    finger.timestamp = MorvaEngine::Time::get_realtimeSinceStartup();
    finger.view = view;
    down[which] = phase != ios::kTouchEnded && phase != ios::kTouchCanceled;
    ios::Event event;
    event.allTouches.push_back(&finger);
    const int other = 1 - which;
    // A second finger that is still down belongs in the event as stationary, or a gesture of two
    // fingers would look like one. It stays out of the changed set given to InjectTouches, because
    // only `finger` has changed.
    if (down[other]) {
        fingers[other].phase = ios::kTouchStationary;
        event.allTouches.push_back(&fingers[other]);
    }
    ios::InjectTouches({&finger}, event);
}

namespace {
// One finger on the middle of the game view, as the system delivers it: `phase` began or ended.
void Touch(int32_t phase) { TouchAt(-1, -1, phase); }

// Prints the mission banner on screen when it is not the one printed last (`last`): a banner shows its mission's
// description while its animation plays.
void ReportMissionBanner(std::string& last) {
    std::string banner;
    Vantor::Common::MissionManager* missions = Vantor::Common::MissionManager::get_Instance();
    if (managed::IsAlive(missions) && missions->get_AchievedMissionItem() != nullptr && missions->message)
        banner = missions->message->get_text()->ToUTF8();
    if (!banner.empty() && banner != last) SayProgress("Mission banner: " + banner);
    // Remembered even when it is empty, so the same banner is reported again if it returns after a
    // gap.
    last = banner;
}
}  // namespace

// Looks at the screens in the order they can cover each other and returns at the first one that
// needs something: consent popup, warning, question or error, and the title last. The frame
// counters give a popup time to settle before it is tapped.
void StartupFinger::Update() {
    if (PlayDrives()) return;
    ReportMissionBanner(lastBanner_);
    // The consent popup first: it shows over the title, which waits behind it.
    auto* policy = FindScreen<Vantor::Menus::UserPolicy::UserPolicyScene>();
    if (managed::IsAlive(policy)) {
        // After a successful tap the finger waits for the popup to go and does not tap it twice. A
        // failed tap leaves the flag false with the counter already past `interval`, so it is
        // tried again on the next frame.
        if (policyTapped_ || ++policyWaited_ < interval) return;
        MorvaEngine::Transform* popup = policy->get_transform()->get_parent();
        policyTapped_ = Tap(managed::IsAlive(popup) ? popup->Find(MORVA_LITERAL("Center/Agree")) : nullptr,
                            "\"Agree\" on the user-policy popup");
        return;
    }
    policyWaited_ = 0;
    policyTapped_ = false;
    // The server's warning: the agreement ticked, then OK.
    auto* warning = FindScreen<Vantor::Common::WarningPopupController>();
    if (managed::IsAlive(warning) && warning->middleBtn) {
        if (++questionWaited_ < interval) return;
        questionWaited_ = 0;
        // Takes two turns: the first ticks the agreement, and an interval later the toggle reads
        // as set and OK is tapped. Reading the toggle each time means that a tick that did not
        // take is simply tried again.
        if (warning->warningAgree && !warning->warningAgree->get_value())
            Tap(warning->warningAgree->get_transform(), "the warning's agreement");
        else
            Tap(warning->middleBtn->get_transform(), "the warning's OK");
        return;
    }
    // A question of the start-up (the game service's sign-in): "yes", as the device's player is signed in; a notice
    // (the link's result): its button. The start-up's error offering to retry is retried `retries` times.
    auto* question = FindScreen<Vantor::Common::CommonPopupComponent>();
    auto shown = [](UISprite* button) {
        return button != nullptr && button->get_gameObject()->get_activeInHierarchy();
    };
    if (managed::IsAlive(question)) {
        System::String* title = question->dialogTitle ? question->dialogTitle->get_text() : nullptr;
        // An error popup is known by its title, compared with the message the game itself would
        // show, so the test holds in whichever language is loaded.
        const bool error = title != nullptr &&
                           System::String::Equals(title, Vantor::I18n::GetMessage(MORVA_LITERAL("ui_error"), nullptr));
        // The right button goes first because it is the "yes" of a question with two buttons; a
        // notice has the middle one.
        UISprite* button = shown(question->rightButton.Get())    ? question->rightButton.Get()
                           : shown(question->middleButton.Get()) ? question->middleButton.Get()
                                                                 : nullptr;
        if (error) {
            // `errorShown_` counts the frames an error has been up. Frames without the popup
            // neither raise nor clear it, so a popup that goes and returns carries on from the old
            // count and its text is not said again.
            if (errorShown_++ == 0) {
                System::String* text = question->dialogMessage ? question->dialogMessage->get_text() : nullptr;
                SayProgress("Finger: the start-up failed: \"" + (text != nullptr ? text->ToUTF8() : std::string()) +
                            "\"");
            }
            // Static, so the retries are counted for the whole run: a new finger in a reloaded
            // level does not get a fresh allowance.
            static int32_t s_retried = 0;
            // With `retries` 2 and `retryFrames` 60, the button is tapped at count 60, the count
            // goes back to 1, and it is tapped once more at 60. After that the count runs on to
            // `giveUpFrames`.
            if (s_retried < retries && errorShown_ == retryFrames && button != nullptr) {
                ++s_retried;
                errorShown_ = 1;  // the same error closing is not reported again
                Tap(button->get_transform(), "the error's retry");
                return;
            }
            // Tested for equality because the count goes on rising while the error stays: the exit
            // is asked for once, not on each later frame.
            if (errorShown_ == giveUpFrames) {
                SayProgress("Finger: gives up; the run ends with status 1");
                // Between frames, as the run loop turns.
                ios::GetMainRunLoop().PerformNextTurn([] { ios::ExitProcess(1); });
            }
            return;
        }
        if (button != nullptr) {
            if (++questionWaited_ < interval) return;
            questionWaited_ = 0;
            System::String* text = question->dialogMessage ? question->dialogMessage->get_text() : nullptr;
            // The temporary text lives until Tap has returned, and Tap copies it into its own
            // line, so c_str() stays valid for long enough.
            Tap(button->get_transform(), (std::string(button == question->rightButton.Get() ? "the right" : "the") +
                                          " button of \"" + (text != nullptr ? text->ToUTF8() : std::string()) + "\"")
                                             .c_str());
            return;
        }
    }
    // No question is up, so the next popup gets a full interval before its first tap.
    questionWaited_ = 0;
    auto* title = FindScreen<Vantor::Menus::Title::TitleScene>();
    Vantor::Menus::Title::TitleCommand* command = managed::IsAlive(title) ? title->get_Command() : nullptr;
    // The wait starts over whenever the title is not ready, so the tap comes after `interval`
    // ready frames in a row. The title is tapped again after each further interval for as long as
    // it stays.
    if (!managed::IsAlive(command) || !command->get_IsReady()) {
        titleWaited_ = 0;
        return;
    }
    if (++titleWaited_ < interval) return;
    titleWaited_ = 0;
    Tap(title->get_transform()->Find(MORVA_LITERAL("Background")), "the title's background");
}

namespace {
// The web view popup's native page once it has loaded something, else null.
ios::WebView* NewsPage() {
    Vantor::Common::WebViewPopupView* view = Vantor::Common::WebViewPopup::get_Instance()->get_PopupView();
    if (!managed::IsAlive(view) || !view->uiWebView) return nullptr;
    auto* back = dynamic_cast<Pinwale::Web::WebViewIos*>(view->uiWebView->get_Core());
    // The dynamic_cast gives null for another kind of web view. The instance behind it is an
    // untyped handle, which is read here as the plugin's own view class.
    auto* native = back != nullptr ? reinterpret_cast<morva::plugins::QMPWebView*>(back->get_Instance()) : nullptr;
    // A page that has loaded nothing counts as no page, which is why HomeFinger may take the last
    // of its loads without a test.
    if (native == nullptr || native->webView() == nullptr || native->webView()->Loads().empty()) return nullptr;
    return native->webView();
}

}  // namespace

// "N of 8 captions, present badge B, mission button on|off, event banner shown|hidden": what the page shows.
std::string HomeText(Vantor::Menus::MyPage::MyPageScene* page) {
    int32_t captions = 0;
    // Only captions whose texture is there are counted, so "8 of 8" says that all the pictures
    // have arrived.
    for (UITexture* caption :
         {page->gachaButtonTexture.Get(), page->friendButtonTexture.Get(), page->teamEditButtonTexture.Get(),
          page->itemButtonTexture.Get(), page->questButtonTexture.Get(), page->battleButtonTexture.Get(),
          page->missionButtonTexture.Get(), page->otherButtonTexture.Get()})
        if (managed::IsAlive(caption) && managed::IsAlive(caption->get_mainTexture())) ++captions;
    std::string badge = "none";
    if (page->presentBoxBadge && page->presentBoxBadge->get_activeSelf())
        if (MorvaEngine::Transform* count = page->presentBoxBadge->get_transform()->Find(MORVA_LITERAL("Count")))
            if (auto* text = count->get_gameObject()->GetComponent<UILabel>()) badge = text->get_text()->ToUTF8();
    const bool mission = page->missionButtonLight && page->missionButtonLight->get_activeSelf();
    // Asks the banner object itself and not its parents, so "shown" describes how the page has set
    // it, even while the page is covered.
    const bool banner = page->guerrillaEventTexture && page->guerrillaEventTexture->get_gameObject()->get_activeSelf();
    std::string header = "no header";
    if (Vantor::Menus::Common::MenuHeaderController* controller =
            Vantor::Menus::Common::MenuHeaderManager::GetController())
        header = "header " + managed::Box(controller->get_LayoutModeValue())->ToString()->ToUTF8() + " layout";
    return std::to_string(captions) + " of 8 captions, " + std::to_string(page->get_Characters()->get_Count()) +
           " characters, present badge " + badge + ", mission button " + (mission ? "on" : "off") + ", event banner " +
           (banner ? "shown" : "hidden") + ", " + header;
}
namespace {}  // namespace

// Goes from what lies on top to the page beneath: the login bonus, the news page, then the home
// page once it takes taps. There it reports what the page shows and goes by SampleRoute(). Some
// routes start a finger on an object of its own, while league and the default route tap a button
// here.
void HomeFinger::Update() {
    if (PlayDrives()) return;
    ReportMissionBanner(lastBanner_);
    auto* beginner = FindScreen<Vantor::Menus::LoginBonus::LoginBonusBeginnerView>();
    // `held_` is -1 with no finger down, else the frames since the touch began. It is tested
    // before the view's state, so a touch that has begun also gets its end if the view stops
    // waiting meanwhile; otherwise the finger would stay down.
    if (held_ >= 0 || (managed::IsAlive(beginner) &&
                       beginner->state == Vantor::Menus::LoginBonus::LoginBonusBeginnerView::State::InputWait)) {
        if (held_ < 0) {
            SayProgress("Finger: holds the beginner login bonus");
            // A hold needs separate began and ended phases, so it goes through the touch input and
            // not through Tap, which sends a single click. With `interval` 30 the finger lifts 30
            // frames later.
            Touch(ios::kTouchBegan);
            held_ = 0;
        } else if (++held_ >= interval) {
            Touch(ios::kTouchEnded);
            held_ = -1;
        }
        return;
    }
    if (ios::WebView* page = NewsPage()) {
        if (++newsWaited_ < interval) return;
        newsWaited_ = 0;
        const std::vector<ios::URLRequest>& loads = page->Loads();
        SayProgress("Finger: taps the close link of " + loads.back().url +
                    (page->Document().find("command=close") != std::string::npos ? "" : " (the page has none)"));
        ios::URLRequest link;
        // "%3D" is an escaped "=", so the link carries command=close. It is passed in as a clicked
        // link, the way a tap on the page would arrive.
        link.url = Pinwale::Web::Config::get_DefaultPluginScheme()->ToUTF8() + "command%3Dclose";
        page->PageNavigates(link, ios::kNavigationLinkClicked);
        return;
    }
    newsWaited_ = 0;
    // In spite of its name this flag closes the home page for every route: it is also set once
    // another finger has taken over or the co-op battle has been opened.
    if (gachaTapped_) return;
    auto* home = FindScreen<Vantor::Menus::MyPage::MyPageScene>();
    // The page blocks taps from its start until its entry sequence has ended.
    if (!managed::IsAlive(home) || !home->protecter || home->protecter->get_gameObject()->get_activeSelf()) return;
    // The report takes this frame for itself; the route begins on the next one.
    if (!reported_) {
        reported_ = true;
        SayProgress("Home: the page shows " + HomeText(home));
        return;
    }
    const std::string route = SampleRoute();
    if (Vantor::Managers::TutorialManager::get_Instance()->get_IsTutorial()) {
        // The tutorial's home page belongs to the sign-up finger, which has led the new player here.
        gachaTapped_ = true;
        return;
    }
    if (route == "coop") {
        // No screen leads into the co-op battle: the finger moves there directly, the logged-in user with it.
        SayProgress("Finger: moves to the co-op battle");
        Vantor::Common::SceneManager::get_Instance()->NextScene(Vantor::Common::Scenes::CoQuestBattleCore, nullptr,
                                                                nullptr, true);
        gachaTapped_ = true;
        return;
    }
    // The name of the game object marks the running finger: finding "SocialFinger" means that the
    // route is already under way and no second one may be started.
    if (route == "chat" || route == "friends" || route == "other") {
        // The social routes play on with a finger of their own, kept across the levels they open.
        // The home page is entered again on the way back from their levels: its new finger leaves them be.
        if (MorvaEngine::GameObject::Find(MORVA_LITERAL("SocialFinger")) != nullptr) {
            gachaTapped_ = true;
            return;
        }
        auto* finger = managed::New<MorvaEngine::GameObject>(MORVA_LITERAL("SocialFinger"));
        if (route == "chat")
            finger->AddComponent<ChatFinger>()->interval = interval;
        else if (route == "other")
            finger->AddComponent<OtherFinger>()->interval = interval;
        else
            finger->AddComponent<FriendFinger>()->interval = interval;
        SayProgress("Finger: follows the " + route + " route");
        gachaTapped_ = true;
        return;
    }
    if (route == "quest" || route == "event" || route == "questcontinue" || route == "questallclear" ||
        route == "timebuff") {
        // The quest road crosses four levels: a finger of its own, kept across them.
        auto* finger = managed::New<MorvaEngine::GameObject>(MORVA_LITERAL("QuestFinger"));
        // One quest finger plays all the quest routes; the flags and the stage set below are what
        // tells them apart. The routes that set no stage here keep the finger's own default.
        auto* quest = finger->AddComponent<QuestFinger>();
        quest->interval = interval;
        quest->eventQuests = route == "event";
        quest->continueOnce = route == "questcontinue";
        // The continue's stage has enemies that wipe out a standing party; the story's last stage ends the story.
        if (route == "questcontinue") quest->stageId = 1006;
        if (route == "questallclear") {
            quest->stageId = 1013;
            quest->chapter = 2;
        }
        quest->timeBuffOnce = route == "timebuff";
        SayProgress("Finger: follows the " + route + " route");
        gachaTapped_ = true;
        return;
    }
    if (route == "powerup" || route == "soul") {
        // A limit break, or a node's last levels bought at once, costs more coins than the sample player holds: the
        // growth roads buy some first.
        if (coinStep_ < 4) {
            // Called once a frame until `coinStep_` is 4. The growth finger is made only after
            // that, so the purchases are over before it leaves this page.
            BuyCoins();
            return;
        }
        // The growth roads cross the detail into their screen: a finger of their own, kept across them.
        auto* finger = managed::New<MorvaEngine::GameObject>(MORVA_LITERAL("GrowthFinger"));
        auto* growth = finger->AddComponent<GrowthFinger>();
        growth->interval = interval;
        growth->soul = route == "soul";
        SayProgress("Finger: follows the " + route + " route");
        gachaTapped_ = true;
        return;
    }
    if (route == "teamedit" || route == "itembox") {
        // The edit routes cross the home page and their screen: a finger of their own, kept across them; the home
        // page entered again on the way back leaves it be.
        if (MorvaEngine::GameObject::Find(MORVA_LITERAL("EditFinger")) != nullptr) {
            gachaTapped_ = true;
            return;
        }
        auto* finger = managed::New<MorvaEngine::GameObject>(MORVA_LITERAL("EditFinger"));
        if (route == "teamedit")
            finger->AddComponent<TeamEditFinger>()->interval = interval;
        else
            finger->AddComponent<ItemBoxFinger>()->interval = interval;
        SayProgress("Finger: follows the " + route + " route");
        gachaTapped_ = true;
        return;
    }
    if (route == "league") {
        // The league road: the league button (the parent of its caption) instead of the gacha.
        MorvaEngine::Transform* league =
            home->battleButtonTexture ? home->battleButtonTexture->get_transform()->get_parent() : nullptr;
        if (++gachaWaited_ < interval || league == nullptr) return;
        // If the tap fails the flag stays false, and since the wait is already over the next frame
        // tries again.
        gachaTapped_ = Tap(league, "the home page's league button");
        return;
    }
    // The default route passes through the purchases too, so the gacha button is tapped only after
    // they have ended.
    if (coinStep_ < 4) {
        BuyCoins();
        return;
    }
    if (++gachaWaited_ < interval || !home->gachaButton) return;
    gachaTapped_ = Tap(home->gachaButton->get_transform(), "the home page's gacha button");
}

namespace {
// One turn in the gold shop that a purchase short of gold opened, as a player buys gold: "over 20" on the age
// question, each notice's button, the biggest pack, and the shop's close button once it is bought. `who` names the
// finger in its lines. False once the shop and its questions have gone.
bool GoldShopTurn(const char* who, bool& bought) {
    // Deals with the screens from the top down: age question, notice, then the shop below them. It
    // keeps no wait of its own and can tap on each call, so the caller has to space the calls out.
    auto* billing = FindScreen<Vantor::Menus::BillingConfirm::BillingConfirmPopupView>();
    auto* notice = FindScreen<Vantor::Common::CommonPopupComponent>();
    auto* gold = FindScreen<Vantor::Menus::GoldShop::GoldPopupView>();
    if (!managed::IsAlive(billing) && !managed::IsAlive(notice) && !managed::IsAlive(gold)) return false;
    if (managed::IsAlive(billing)) {
        Tap(billing->get_transform()->Find(MORVA_LITERAL("Window/Over20")), "\"over 20\" on the age question");
        return true;
    }
    if (managed::IsAlive(notice)) {
        UISprite* button = Shown(notice->middleButton.Get())  ? notice->middleButton.Get()
                           : Shown(notice->rightButton.Get()) ? notice->rightButton.Get()
                                                              : nullptr;
        // A notice with no button showing yet still counts as part of the purchase, so the turn is
        // kept and nothing is tapped.
        if (button == nullptr) return true;
        SayProgress(std::string(who) + ": the purchase says \"" +
                    managed::ToUTF8(notice->dialogMessage ? notice->dialogMessage->get_text() : nullptr) + "\"");
        Tap(button->get_transform(), "the notice's button");
        return true;
    }
    // `bought` is set when the pack's button is tapped, not when the purchase has gone through.
    // The notices that follow are answered first, because they are tested above, and the shop is
    // closed after them.
    if (bought || !gold->itemsGrid) {
        Tap(gold->get_transform()->Find(MORVA_LITERAL("Window/Close")), "the gold popup's close button");
        return true;
    }
    // The biggest pack: the row whose product names the most gold.
    MorvaEngine::Transform* grid = gold->itemsGrid->get_transform();
    MorvaEngine::Transform* best = nullptr;
    std::string bestName;
    long long most = -1;
    for (int32_t i = 0; i < grid->get_childCount(); ++i) {
        auto* row = grid->GetChild(i)->get_gameObject()->GetComponent<Vantor::Menus::GoldShop::GoldShopItemView>();
        if (row == nullptr || !row->model) continue;
        // Starting at -1 lets a pack of 0 be chosen when there is nothing better. The comparison
        // is strict, so the first of two equal packs stays: 100, 500, 500 gives the second row.
        if (row->model->content_quantity > most) {
            most = row->model->content_quantity;
            best = row->get_transform();
            bestName = managed::ToUTF8(row->model->name);
        }
    }
    if (best == nullptr) return true;  // the rows come with the store's answer
    SayProgress(std::string(who) + ": the gold popup lists " + std::to_string(grid->get_childCount()) +
                " packs, buying \"" + bestName + "\" (" + std::to_string(most) + " gold)");
    // Remembers the purchase only if the button could be tapped; otherwise the next turn looks for
    // the pack again.
    bought = Tap(best->Find(MORVA_LITERAL("Buy")), "the pack's buy button");
    return true;
}
}  // namespace

// `coinStep_` keeps the place in one purchase: 0 opens the popup from the header, 1 chooses a
// pack, 2 waits for what follows, 3 means that a notice was answered and 4 ends the buying.
// `currency_` says which purchase it is, and `coinWaited_` counts the frames since the last step.
// The gold shop can cut in and send the purchase back to its start.
void HomeFinger::BuyCoins() {
    using Vantor::Common::CommonPopupComponent;
    using Vantor::Common::QuantityConfirmPopupComponent;
    // Returns before the count goes up, so time spent loading does not use up the limit further
    // down.
    if (Vantor::Common::Loading::get_Instance()->get_IsShowing()) return;
    if (++coinWaited_ < interval) return;
    // The pack's price in gold was more than the account held, and the notice's offer opened the gold shop.
    if (!goldShopping_ && managed::IsAlive(FindScreen<Vantor::Menus::GoldShop::GoldPopupView>())) {
        // Gold is bought once. If the shop opens again, the account is still short, and leaving
        // all the purchases keeps the finger from buying in a circle.
        if (goldBought_) {
            SayProgress("Home: the finger bought gold once already and leaves the purchase");
            coinStep_ = 4;
            currency_ = 3;
            return;
        }
        goldShopping_ = true;
        goldOffered_ = false;
    }
    if (goldShopping_) {
        // Spaces the turns in the gold shop one interval apart, and also keeps a long visit there
        // from reaching the limit for purchases that do not go on.
        coinWaited_ = 0;
        if (GoldShopTurn("Home", goldBought_)) return;
        // Back from the gold shop: the pack again, from its popup when that still shows, else from the header.
        goldShopping_ = false;
        const bool popupShows = currency_ == 1
                                    ? managed::IsAlive(FindScreen<Vantor::Menus::SoulticketShop::SoulticketPopupView>())
                                    : managed::IsAlive(FindScreen<Vantor::Menus::CoinShop::CoinPopupView>());
        // Step 1 goes on in a popup that is still open. Opening it from the header a second time
        // is needed only when it has closed.
        coinStep_ = popupShows ? 1 : 0;
        SayProgress("Home: gold bought; the " + std::string(currency_ == 1 ? "soul-ticket" : "coin") +
                    " purchase again");
        return;
    }
    // Coins for gold, soul tickets, then coins for friend points (the coin popup's last pack).
    const bool coins = currency_ != 1;
    const bool friendPoints = currency_ == 2;
    const std::string what = friendPoints ? "friend-point coin" : coins ? "coin" : "soul-ticket";
    // Ends one purchase and sets up the next. From `currency_` 0 it goes to 1 and from 1 to 2,
    // both with step 0; from 2 it goes to 3 with step 4, and the buying is over.
    auto done = [this] {
        coinWaited_ = 0;
        coinStep_ = currency_ < 2 ? 0 : 4;
        ++currency_;
    };
    // A popup that never comes (or a step that finds nothing to tap) lets the finger go on.
    if (coinWaited_ > 20 * interval) {
        SayProgress("Home: the " + what + " purchase did not go on; the finger leaves it");
        done();
        return;
    }
    MorvaEngine::MonoBehaviour* popup = nullptr;
    UIGrid* grid = nullptr;
    if (coins) {
        auto* view = FindScreen<Vantor::Menus::CoinShop::CoinPopupView>();
        if (managed::IsAlive(view)) popup = view, grid = view->itemsGrid.Get();
    } else {
        auto* view = FindScreen<Vantor::Menus::SoulticketShop::SoulticketPopupView>();
        if (managed::IsAlive(view)) popup = view, grid = view->itemsGrid.Get();
    }
    auto* confirm = FindScreen<QuantityConfirmPopupComponent>();
    auto* notice = FindScreen<CommonPopupComponent>();
    if (coinStep_ == 0) {
        auto* header = FindScreen<Vantor::Menus::Common::MenuHeaderController>();
        // The soul-ticket popup is opened by the header's AP button, the coin popup by the coin
        // button. A button that is missing is waited for until the limit above ends the purchase.
        UIWidget* button = !managed::IsAlive(header) ? nullptr : coins ? header->coin.Get() : header->ap.Get();
        if (button == nullptr) return;
        coinWaited_ = 0;
        if (Tap(button->get_transform(), coins ? "the header's coin button" : "the header's AP button"))
            coinStep_ = 1;
        else
            done();
        return;
    }
    // The confirmation and the notice are tested before the popup and without regard to the step,
    // because they can appear over it while it stays open beneath them.
    if (managed::IsAlive(confirm) && Shown(confirm->rightButton.Get())) {
        coinWaited_ = 0;
        SayProgress("Home: the " + what + " purchase asks \"" + managed::ToUTF8(confirm->dialogMessage->get_text()) +
                    "\"");
        Tap(confirm->rightButton->get_transform(), "the confirmation's OK");
        return;
    }
    if (managed::IsAlive(notice) && (Shown(notice->middleButton.Get()) || Shown(notice->rightButton.Get()))) {
        coinWaited_ = 0;
        UISprite* button = Shown(notice->middleButton.Get()) ? notice->middleButton.Get() : notice->rightButton.Get();
        SayProgress("Home: the " + what + " purchase says \"" +
                    managed::ToUTF8(notice->dialogMessage ? notice->dialogMessage->get_text() : nullptr) + "\"");
        // A question's yes (it has no middle button) takes the offer of gold.
        goldOffered_ = !Shown(notice->middleButton.Get());
        if (Tap(button->get_transform(), "the notice's button")) coinStep_ = 3;
        return;
    }
    if (popup == nullptr) {
        // After an offer of gold was taken, a closed popup does not end the purchase: the gold
        // shop is still to come and is picked up at the top of this method.
        if (coinStep_ == 3 && !goldOffered_) done();  // the popup closed after the notice
        return;
    }
    if (coinStep_ == 1 && grid != nullptr && grid->get_transform()->get_childCount() > 0) {
        coinWaited_ = 0;
        MorvaEngine::Transform* rows = grid->get_transform();
        SayProgress("Home: the " + what + " popup lists " + std::to_string(rows->get_childCount()) + " packs");
        MorvaEngine::Transform* pack = rows->GetChild(friendPoints ? rows->get_childCount() - 1 : 0);
        // The growth roads need more coins than the first pack holds: they buy the biggest one for gold.
        const bool biggest = coins && !friendPoints && (SampleRoute() == "powerup" || SampleRoute() == "soul");
        // The loop runs only when `biggest` holds. With quantities 5, 30 and 12 it ends on 30.
        // Rows without a product or a quantity are passed over, and if none has more than 0 the
        // first pack stays chosen.
        for (int32_t i = 0, most = 0; biggest && i < rows->get_childCount(); ++i) {
            auto* item = rows->GetChild(i)->get_gameObject()->GetComponent<Vantor::Menus::CoinShop::CoinShopItemView>();
            Vantor::Model::Orvels::MProduct* product = item != nullptr ? item->model.Get() : nullptr;
            if (product == nullptr || !product->get_ContentQuantity().get_HasValue() ||
                product->get_ContentQuantity().get_Value() <= most)
                continue;
            most = product->get_ContentQuantity().get_Value();
            pack = rows->GetChild(i);
        }
        if (Tap(pack->Find(MORVA_LITERAL("Buy")), friendPoints ? "the last pack's buy button"
                                                  : biggest    ? "the biggest pack's buy button"
                                                               : "the first pack's buy button"))
            coinStep_ = 2;
        else
            done();
        return;
    }
    // The popup has outlived its notice, so it is closed by hand. The step stays at 3, and the
    // check above ends the purchase once the popup is gone.
    if (coinStep_ == 3) {
        coinWaited_ = 0;
        Tap(popup->get_transform()->Find(MORVA_LITERAL("Window/Close")), "the popup's close button");
    }
}

namespace {

// The shop's page on screen, else the first one.
Vantor::Menus::Shop::ShopGachaListView* FrontPage(Vantor::Menus::Shop::ShopView* view) {
    auto* pages = view->get_Pages();
    if (pages == nullptr || pages->get_Count() == 0) return nullptr;
    for (int32_t i = 0; i < pages->get_Count(); ++i)
        if (managed::IsAlive(pages->get_Item(i)) && pages->get_Item(i)->isCurrent) return pages->get_Item(i);
    return pages->get_Item(0);
}

// "N pages, M banners, front page gacha G (P gold) and its ten-draw T (Q gold), K ticket gachas, gold X".
std::string ShopText(Vantor::Menus::Shop::ShopView* view, Vantor::Menus::Shop::ShopGachaListView* page) {
    // Uses the page list without a null test: the caller gets `page` from FrontPage first, which
    // returns null when there is no list or it is empty.
    std::string text = std::to_string(view->get_Pages()->get_Count()) + " pages, " +
                       std::to_string(view->CountBanners()) + " banners, front page gacha ";
    auto item = [](Vantor::Model::ShopItemModel* model) {
        return model != nullptr ? std::to_string(model->get_Id()) + " (" + std::to_string(model->get_Price()) + " gold)"
                                : std::string("none");
    };
    text += item(page->shopModel.Get());
    if (Shown(page->buystraightButton.Get())) text += " and its ten-draw " + item(page->straightModel.Get());
    int32_t tickets = 0;
    if (managed::IsAlive(view->ticketView.Get()) && view->ticketView->ticketGrid)
        tickets = view->ticketView->ticketGrid->get_transform()->get_childCount();
    Vantor::Model::PlayerModel* player = Vantor::Common::User::get_Player();
    text += ", " + std::to_string(tickets) + " ticket gachas listed, gold " +
            std::to_string(player != nullptr ? player->get_Gold() : 0);
    // The featured models: how many the pages made, and the one shown with its place on the screen.
    MorvaEngine::GameObject* container = view->charactersContainer.Get();
    if (!managed::IsAlive(container)) return text;
    MorvaEngine::Transform* models = container->get_transform();
    text += ", " + std::to_string(models->get_childCount()) + " featured models";
    for (int32_t i = 0; i < models->get_childCount(); ++i) {
        MorvaEngine::GameObject* model = models->GetChild(i)->get_gameObject();
        // The container keeps the models of all the pages and those not on show are switched off,
        // so just the active ones are described.
        if (!model->get_activeSelf()) continue;
        text += ", " + managed::ToUTF8(model->get_name()) + " shown";
        if (MorvaEngine::Camera* camera = view->camera3d.Get()) {
            // Tells where the model appears in screen pixels, cut to whole numbers. Without the 3D
            // camera the place is left out.
            const MorvaEngine::Vector3 p = camera->WorldToScreenPoint(model->get_transform()->get_position());
            text += " at (" + std::to_string(int(p.x)) + ", " + std::to_string(int(p.y)) + ")";
        }
    }
    return text;
}
}  // namespace

void ShopFinger::Awake() {
    // Back in the shop the level brings a finger of its own: the one that went along plays on.
    managed::Array<ShopFinger*>* fingers = MorvaEngine::Object::FindObjectsOfType<ShopFinger>();
    for (int32_t i = 0; fingers != nullptr && i < fingers->Length(); ++i) {
        // Destroying `this` removes the component that came with the level. The return matters as
        // well: without it this object would also be kept across levels.
        if ((*fingers)[i] != this && managed::IsAlive((*fingers)[i])) {
            MorvaEngine::Object::Destroy(this);
            return;
        }
    }
    // The draw's screens are levels of their own: the finger goes along.
    MorvaEngine::Object::DontDestroyOnLoad(get_gameObject());
}

// Taps the model on the character's detail and reads the view's animation number before and after
// to tell whether an attack began. It runs once a frame in Stage::DetailTaps and ends that stage
// by itself.
void ShopFinger::TapDetailModel() {
    auto* view = FindScreen<Vantor::Menus::CharacterDetail::CharacterDetailView>();
    auto* model = FindScreen<Vantor::Common::CharacterMenuController>();
    if (!managed::IsAlive(view) || !managed::IsAlive(model)) return;
    auto* attacks = view->get_PlayAnimationNames();
    // `waited_` goes on rising while an attack plays and is cleared by each spaced tap, so 40
    // intervals without one mean that the model is stuck. The gacha route then counts as stopped
    // and not as finished.
    if (attacks == nullptr || attacks->get_Count() == 0 || waited_ > 40 * interval) {
        SayProgress("Detail: the model takes no more taps; the finger stops");
        stage_ = Stage::Done;
        return;
    }
    const int32_t before = view->get_PlayAnimationNo();
    // This runs on the very next frame and skips the wait on purpose: the tap has to fall within
    // the first attack to show how the model treats it.
    if (modelTaps_ == 1) {
        // Straight after the first tap, during its attack.
        model->PressModel();
        model->ReleaseModel();
        SayProgress(std::string("Detail: a tap during the attack ") +
                    (view->get_PlayAnimationNo() == before ? "is ignored" : "plays"));
        ++modelTaps_;
        return;
    }
    if (++waited_ < interval || model->get_IsPlayingAnimtion()) return;
    model->PressModel();
    model->ReleaseModel();
    const int32_t played = view->get_PlayAnimationNo();
    // The number points at the attack that comes next, so the one playing is one back, wrapped
    // round. With 3 attacks, 1 gives index 0, and 0 gives (0 + 2) % 3 = 2, the last.
    SayProgress("Detail: the model plays " +
                managed::ToUTF8(attacks->get_Item((played + attacks->get_Count() - 1) % attacks->get_Count())) +
                (played == before ? " (not started)" : ""));
    waited_ = 0;
    // The count includes the tap during the attack: one spaced tap, that one, then three more
    // spaced taps make 5.
    if (++modelTaps_ >= 5) {
        if (SampleRoute() == "gacha") RouteFinished("the drawn character's detail played its attacks");
        stage_ = Stage::Done;
    }
}

// A stage machine, one stage a frame. Without a detour it goes Shop, Confirm, Animation, Result,
// Redraw, Animation, Result, Tickets, TicketConfirm, Animation, DetailTaps, Done. Being short of
// gold leads from Confirm to Gold and back to Shop. `waited_` is shared by the stages, so a stage
// that acts has to clear it for the next one.
void ShopFinger::Update() {
    if (PlayDrives()) return;
    using Vantor::Common::QuantityConfirmPopupComponent;
    ReportMissionBanner(lastBanner_);
    if (stage_ == Stage::Done) {
        if (SampleRoute() == "gacha") RouteStopped();
        return;
    }
    // The set-up's loading indicator and a playing theater keep the screens from taps.
    if (Vantor::Common::Loading::get_Instance()->get_IsShowing() ||
        Vantor::Menus::CharacterTheater::CharacterTheaterController::get_Playing() != nullptr) {
        waited_ = 0;
        return;
    }
    switch (stage_) {
        case Stage::DetailTaps:
            TapDetailModel();
            return;
        case Stage::Shop: {
            auto* shop = FindScreen<Vantor::Menus::Shop::ShopScene>();
            // The shop has to have completed at least once before its pages are read and its
            // button is tapped.
            if (!managed::IsAlive(shop) || shop->get_Completions() == 0 || !shop->view) return;
            Vantor::Menus::Shop::ShopGachaListView* page = FrontPage(shop->view.Get());
            if (page == nullptr || ++waited_ < interval) return;
            waited_ = 0;
            SayProgress("Shop: the shop shows " + ShopText(shop->view.Get(), page));
            // The ten-draw is taken when the front page offers it, else the single draw. If
            // neither can be tapped the finger ends here, since the same page would give the same
            // result again.
            const bool ten = Shown(page->buystraightButton.Get());
            Vantor::Menus::Shop::ShopItemView* button = ten ? page->buystraightButton.Get() : page->buyButton.Get();
            if (Shown(button) && Tap(button->get_transform(), ten ? "the shop's ten-draw" : "the shop's draw")) {
                stage_ = Stage::Confirm;
            } else {
                SayProgress("Shop: the front page has no draw button");
                stage_ = Stage::Done;
            }
            return;
        }
        case Stage::Confirm: {
            auto* confirm = FindScreen<QuantityConfirmPopupComponent>();
            if (!managed::IsAlive(confirm) || !Shown(confirm->rightButton.Get())) {
                // The animation can already be on screen with no confirmation left to answer; the
                // finger then moves on instead of waiting for a popup.
                if (FindScreen<Vantor::Menus::Gacha::GachaAnimationView>() != nullptr) {
                    stage_ = Stage::Animation;
                    return;
                }
                // Gold short: the common popup offers gold; the finger takes the offer once.
                auto* refusal = FindScreen<Vantor::Common::CommonPopupComponent>();
                if (!managed::IsAlive(refusal) || !refusal->dialogMessage || !Shown(refusal->rightButton.Get()) ||
                    ++waited_ < interval)
                    return;
                waited_ = 0;
                SayProgress("Shop: the draw asks \"" + managed::ToUTF8(refusal->dialogMessage->get_text()) + "\"");
                // The offer is taken once. A second one after a purchase means that the gold was
                // still too little, and without this stop Gold and Shop would follow each other
                // without end.
                if (goldBought_) {
                    SayProgress("Shop: the finger bought gold once already and stops");
                    stage_ = Stage::Done;
                } else if (Tap(refusal->rightButton->get_transform(), "the popup's purchase button")) {
                    stage_ = Stage::Gold;
                }
                return;
            }
            if (++waited_ < interval) return;
            waited_ = 0;
            SayProgress("Shop: the confirmation asks \"" + managed::ToUTF8(confirm->dialogMessage->get_text()) + "\"");
            if (Tap(confirm->rightButton->get_transform(), "the confirmation's OK")) stage_ = Stage::Animation;
            return;
        }
        case Stage::Gold: {
            auto* billing = FindScreen<Vantor::Menus::BillingConfirm::BillingConfirmPopupView>();
            auto* notice = FindScreen<Vantor::Common::CommonPopupComponent>();
            auto* gold = FindScreen<Vantor::Menus::GoldShop::GoldPopupView>();
            if (!managed::IsAlive(billing) && !managed::IsAlive(notice) && !managed::IsAlive(gold)) {
                // Back in the shop: the draw again.
                if (goldBought_ && ++waited_ >= interval) {
                    waited_ = 0;
                    stage_ = Stage::Shop;
                }
                return;
            }
            if (++waited_ < interval) return;
            waited_ = 0;
            if (managed::IsAlive(billing)) {
                Tap(billing->get_transform()->Find(MORVA_LITERAL("Window/Over20")), "\"over 20\" on the age question");
                return;
            }
            if (managed::IsAlive(notice)) {
                UISprite* button = Shown(notice->middleButton.Get())  ? notice->middleButton.Get()
                                   : Shown(notice->rightButton.Get()) ? notice->rightButton.Get()
                                                                      : nullptr;
                if (button == nullptr) return;
                SayProgress("Shop: the purchase says \"" +
                            managed::ToUTF8(notice->dialogMessage ? notice->dialogMessage->get_text() : nullptr) +
                            "\"");
                Tap(button->get_transform(), "the notice's button");
                return;
            }
            // Reached again after the purchase, when its notices are gone: the shop is closed so
            // that the draw can be repeated.
            if (goldBought_ || !gold->itemsGrid) {
                Tap(gold->get_transform()->Find(MORVA_LITERAL("Window/Close")), "the gold popup's close button");
                return;
            }
            // The biggest pack: the row whose product names the most gold.
            MorvaEngine::Transform* grid = gold->itemsGrid->get_transform();
            MorvaEngine::Transform* best = nullptr;
            std::string bestName;
            long long most = -1;
            for (int32_t i = 0; i < grid->get_childCount(); ++i) {
                auto* row =
                    grid->GetChild(i)->get_gameObject()->GetComponent<Vantor::Menus::GoldShop::GoldShopItemView>();
                if (row == nullptr) continue;
                if (!row->model) continue;
                const long long amount = row->model->content_quantity;
                const std::string name = managed::ToUTF8(row->model->name);
                if (amount > most) {
                    most = amount;
                    best = row->get_transform();
                    bestName = name;
                }
            }
            if (best == nullptr) return;  // the rows come with the store's answer
            SayProgress("Shop: the gold popup lists " + std::to_string(grid->get_childCount()) + " packs, buying \"" +
                        bestName + "\" (" + std::to_string(most) + " gold)");
            goldBought_ = Tap(best->Find(MORVA_LITERAL("Buy")), "the pack's buy button");
            return;
        }
        case Stage::Animation: {
            if (managed::IsAlive(FindScreen<Vantor::Menus::Gacha::GachaAnimationView>())) animationSeen_ = true;
            auto* result = FindScreen<Vantor::Menus::CharaGachaResult::CharaGachaResultScene>();
            // When drawing again, the old result screen can still be up as this stage begins.
            // Asking that the animation was seen and has gone keeps those old results from being
            // read as the new draw's.
            if (managed::IsAlive(result) && animationSeen_ && !ticketDraw_ &&
                !managed::IsAlive(FindScreen<Vantor::Menus::Gacha::GachaAnimationView>())) {
                stage_ = Stage::Result;
                waited_ = 0;
                // No character has number -1, so the next draw reports its first character even if
                // the last draw ended on the same number.
                character_ = -1;
                animationSeen_ = false;
                return;
            }
            // A draw with a ticket ends on the character's detail and not on the result list, so
            // it leaves this stage by its own way.
            if (ticketDraw_ && managed::IsAlive(FindScreen<Vantor::Menus::CharacterDetail::CharacterDetailScene>())) {
                if (++waited_ < interval) return;
                SayProgress("Gacha: the ticket draw ends on the drawn character's detail");
                stage_ = Stage::DetailTaps;
                waited_ = 0;
                return;
            }
            auto* animation = FindScreen<Vantor::Menus::Gacha::GachaAnimationView>();
            if (!managed::IsAlive(animation) || !animation->get_Ready() || animation->get_IsNextScene() ||
                !animation->charaGachaController)
                return;
            Vantor::Menus::Gacha::CharaGachaController* controller = animation->charaGachaController.Get();
            if (!controller->get_HasStarted()) return;
            const int32_t number = controller->get_CurrentPlayerNumber();
            // A new character starts the wait again, so each one plays for `skipFrames` frames
            // before the tap. Numbers count from 0: number 0 of ten is reported as character 1 of
            // 10.
            if (number != character_) {
                character_ = number;
                waited_ = 0;
                std::string shown;
                if (Vantor::Menus::Gacha::CharaGachaPlayer* player = controller->get_CurrentPlayer())
                    if (Vantor::Model::Orvels::MCharacter* character = player->get_MCharacter())
                        shown = managed::ToUTF8(character->get_Name()) + ", rarity " +
                                std::to_string(character->get_Rarity());
                auto* infos = animation->get_GachaDrawInfos();
                SayProgress("Gacha: the animation plays character " + std::to_string(number + 1) + " of " +
                            std::to_string(infos != nullptr ? infos->Length() : 0) +
                            (shown.empty() ? "" : " (" + shown + ")"));
            }
            if (++waited_ < skipFrames) return;
            waited_ = 0;
            Tap(animation->get_transform(), "the animation to skip on");
            return;
        }
        case Stage::Result: {
            auto* result = FindScreen<Vantor::Menus::CharaGachaResult::CharaGachaResultScene>();
            if (!managed::IsAlive(result) || !result->view || !result->view->grid) return;
            // The list exists once the screen's pictures have come and it has read the draw.
            if (result->get_LoadingList() == nullptr || result->get_LoadingList()->get_Count() > 0) return;
            if (++waited_ < interval) return;
            Vantor::Menus::CharaGachaResult::CharaGachaResultView* view = result->view.Get();
            MorvaEngine::Transform* grid = view->grid->get_transform();
            std::string names;
            for (int32_t i = 0; i < grid->get_childCount(); ++i) {
                auto* item = grid->GetChild(i)
                                 ->get_gameObject()
                                 ->GetComponent<Vantor::Menus::CharaGachaResult::CharaGachaResultItemView>();
                if (item == nullptr || !item->characterName) continue;
                names += (names.empty() ? "" : ", ") + managed::ToUTF8(item->characterName->get_text());
            }
            SayProgress("Gacha result: " + std::to_string(grid->get_childCount()) + " characters listed (" + names +
                        "), draw again for " +
                        managed::ToUTF8(view->priceLabel ? view->priceLabel->get_text() : nullptr) + ", box " +
                        managed::ToUTF8(view->haveCharacterLabel ? view->haveCharacterLabel->get_text() : nullptr));
            waited_ = 0;
            // The first result leads to drawing again, the second back to the shop for the
            // tickets. A tap that fails ends the finger in both cases.
            if (++results_ == 1) {
                stage_ = Tap(view->get_transform()->Find(MORVA_LITERAL("Buy")), "\"draw again\"") ? Stage::Redraw
                                                                                                  : Stage::Done;
                return;
            }
            auto* header = FindScreen<Vantor::Menus::Common::MenuHeaderController>();
            stage_ = managed::IsAlive(header) && header->back &&
                             Tap(header->back->get_transform(), "the header's back button")
                         ? Stage::Tickets
                         : Stage::Done;
            return;
        }
        case Stage::Redraw: {
            auto* confirm = FindScreen<QuantityConfirmPopupComponent>();
            if (!managed::IsAlive(confirm) || !Shown(confirm->rightButton.Get()) || ++waited_ < interval) return;
            waited_ = 0;
            SayProgress("Gacha result: drawing again asks \"" + managed::ToUTF8(confirm->dialogMessage->get_text()) +
                        "\"");
            if (Tap(confirm->rightButton->get_transform(), "the confirmation's OK")) stage_ = Stage::Animation;
            return;
        }
        case Stage::Tickets: {
            auto* shop = FindScreen<Vantor::Menus::Shop::ShopScene>();
            if (!managed::IsAlive(shop) || shop->get_Completions() == 0 || !shop->view) return;
            Vantor::Menus::Shop::ShopTicketView* tickets = shop->view->ticketView.Get();
            if (!managed::IsAlive(tickets) || !tickets->ticketGrid || ++waited_ < interval) return;
            waited_ = 0;
            // Takes two turns: the first opens the ticket tab, and an interval later the area is
            // active and its rows are read.
            if (!tickets->get_gameObject()->get_activeInHierarchy()) {
                if (!Tap(shop->view->get_transform()->Find(MORVA_LITERAL("Toggle")), "the shop's ticket tab"))
                    stage_ = Stage::Done;
                return;
            }
            MorvaEngine::Transform* grid = tickets->ticketGrid->get_transform();
            std::string listed;
            MorvaEngine::Transform* first = nullptr;
            for (int32_t i = 0; i < grid->get_childCount(); ++i) {
                auto* item =
                    grid->GetChild(i)->get_gameObject()->GetComponent<Vantor::Menus::Shop::ShopTicketItemView>();
                if (item == nullptr) continue;
                // The first row that really is a ticket item is the one used; other children of
                // the grid are passed over. With no such row the finger ends.
                if (first == nullptr) first = item->get_transform();
                listed += (listed.empty() ? "\"" : ", \"") +
                          managed::ToUTF8(item->NameLabel ? item->NameLabel->get_text() : nullptr) + "\" " +
                          managed::ToUTF8(item->Amount ? item->Amount->get_text() : nullptr);
            }
            SayProgress("Shop: the ticket area lists " + std::to_string(grid->get_childCount()) + " ticket gachas (" +
                        listed + ")");
            stage_ = first != nullptr && Tap(first->Find(MORVA_LITERAL("Use")), "the first ticket gacha's use button")
                         ? Stage::TicketConfirm
                         : Stage::Done;
            return;
        }
        case Stage::TicketConfirm: {
            auto* confirm = FindScreen<QuantityConfirmPopupComponent>();
            if (!managed::IsAlive(confirm) || !Shown(confirm->rightButton.Get()) || ++waited_ < interval) return;
            waited_ = 0;
            SayProgress("Shop: the ticket draw asks \"" + managed::ToUTF8(confirm->dialogMessage->get_text()) + "\"");
            if (Tap(confirm->rightButton->get_transform(), "the confirmation's yes")) {
                // Tells the Animation stage to expect the character's detail at the end instead of
                // the result list.
                ticketDraw_ = true;
                stage_ = Stage::Animation;
            }
            return;
        }
        case Stage::Done:
            return;
    }
}

MORVA_BIND(ShellReturn) { MORVA_METHOD(Update); }

MORVA_BIND(HomeFinger) {
    MORVA_FIELD(interval);
    MORVA_METHOD(Update);
}

// The two counts pace different things: `interval` the taps on screens and popups, `skipFrames`
// how long each drawn character's animation plays before it is skipped.
MORVA_BIND(ShopFinger) {
    MORVA_FIELD(interval);
    MORVA_FIELD(skipFrames);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Update);
}

// `retryFrames` has to be less than `giveUpFrames` for a retry to happen at all: with 60 and 300
// the error is retried at 60, but with 300 and 60 the run would end first.
MORVA_BIND(StartupFinger) {
    MORVA_FIELD(interval);
    MORVA_FIELD(giveUpFrames);
    MORVA_FIELD(retries);
    MORVA_FIELD(retryFrames);
    MORVA_METHOD(Update);
}

// `playFrames` is counted in turns of the main run loop and not in drawn frames, because the
// engine draws none while the movie plays.
MORVA_BIND(MovieWatcher) {
    MORVA_FIELD(playFrames);
    MORVA_METHOD(Start);
}

}  // namespace Sample
