#include "tools/sample-behaviours/PlayDriver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/ComponentListVersion.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "framework/web/WebConfig.h"
#include "game/battle/hud/CharacterStatus.h"
#include "game/battle/hud/VirtualPad.h"
#include "game/battle/managers/BossManager.h"
#include "game/battle/managers/BoxManager.h"
#include "game/battle/managers/EnemiesManager.h"
#include "game/battle/managers/EventsManager.h"
#include "game/battle/managers/PlayablesManager.h"
#include "game/battle/quest/EnemyGroupController.h"
#include "game/battle/quest/FollowPlayable.h"
#include "game/battle/quest/InputController.h"
#include "game/battle/quest/PlayerController.h"
#include "game/battle/quest/QuestBattleController.h"
#include "game/battle/quest/StatusEffects.h"
#include "game/battle/quest/characters/AstarAI.h"
#include "game/battle/quest/characters/AutoModeAI.h"
#include "game/battle/quest/characters/Enemy.h"
#include "game/battle/quest/characters/EnemyBrain.h"
#include "game/battle/quest/characters/Playable.h"
#include "game/common/CommonPopup.h"
#include "game/common/Loading.h"
#include "game/common/SceneGraphUtils.h"
#include "game/common/SceneManager.h"
#include "game/common/Scenes.h"
#include "game/common/UI/FadeManager.h"
#include "game/menus/character-theater/CharacterTheaterController.h"
#include "game/menus/character-theater/views/FadableView.h"
#include "game/menus/character-theater/views/TapDispatcherView.h"
#include "game/menus/gacha/CharaGachaPathManager.h"
#include "game/resources/core/ResourceManagerImpl.h"
#include "game/resources/core/Scheduler.h"
#include "platform/ios/Application.h"
#include "platform/ios/OnScreenKeyboard.h"
#include "platform/ios/SystemServices.h"
#include "platform/ios/TouchInput.h"
#include "platform/ios/Views.h"
#include "platform/ios/WebView.h"
#include "platform/managed/Array.h"
#include "platform/managed/Box.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "platform/pathfinding/Pathfinding.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/bindings/ObjectSearch.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/Camera.h"
#include "tools/sample-behaviours/FingerTools.h"
#include "tools/sample-behaviours/PlayTimings.h"
#include "ui-toolkit/core/anim/UITweener.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/util/LiroTools.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UIWidget.h"
#include "ui-toolkit/interaction/UIButton.h"

namespace Sample {
namespace {

bool s_PlayLoaded = false;
// Turns an object must keep its place and opacity before a step acts on it.
constexpr int kSettledTurns = 4;
// A pressed thumb rests this long, in game seconds, before it leans over, and takes as long again to lean: a quick
// slide is a flick (a battle's dash).
constexpr double kThumbRest = 0.3;

void Log(const std::string& line) { MorvaEngine::Debug::Log(System::String::New(line)); }

bool Under(MorvaEngine::Transform* child, MorvaEngine::Transform* root) {
    for (MorvaEngine::Transform* t = child; managed::IsAlive(t); t = t->get_parent())
        if (t == root) return true;
    return false;
}

// The common popup's object while it shows, else null.
MorvaEngine::Transform* ShownPopup() {
    if (!Vantor::Common::CommonPopup::get_Instance()->get_IsShowPopup()) return nullptr;
    auto* popup = FindScreen<Vantor::Common::CommonPopupComponent>();
    return Shown(popup) ? popup->get_transform() : nullptr;
}

// Whether the box's title and message have come (they show once its growth has ended).
bool PopupTextShown(Vantor::Common::CommonPopupComponent* component) {
    UILabel* message = component->dialogMessage.Get();
    return managed::IsAlive(message) && message->get_gameObject()->get_activeInHierarchy();
}

// The behaviours of one view class the object search (Object.FindObjectsOfType) could find, kept by instance ID in
// the search's order: loaded and not assets, whatever their hide flags and their object's activity. A story asks
// every frame and a search walks every loaded object, so the IDs are searched for again only when some component
// list changed (a component added or removed, an object's end, a wrapper bound or released all move its version);
// each frame then takes those of them the search would give now (saved, on an object active in the hierarchy).
class SearchedViews {
  public:
    template <class View, class Visit>
    void Each(Visit visit) {
        if (!fresh_ || version_ != GetComponentListVersion()) {
            ids_.clear();
            managed::ArrayBase* found = MorvaEngine::FindObjectsOfScriptingType(managed::TypeOf<View>(), &Searchable);
            for (int32_t i = 0; found != nullptr && i < found->Length(); ++i)
                if (auto* view =
                        managed::As<View*>(*static_cast<System::Object**>(found->ElementAddress(i, sizeof(void*)))))
                    ids_.push_back(view->GetInstanceID());
            version_ = GetComponentListVersion();  // after the search, which may bind wrappers
            fresh_ = true;
        }
        for (int32_t id : ids_) {
            Morva::Object* object = FindObjectFromInstanceID(id);
            auto* component = object != nullptr ? dynamic_object_cast<Morva::Component>(object) : nullptr;
            if (component == nullptr || (component->GetHideFlags() & kDontSave) != 0) continue;
            Morva::GameObject* owner = component->GetGameObjectPtr();
            if (owner == nullptr || !owner->IsActiveInHierarchy()) continue;
            if (auto* view = managed::As<View*>(GetScriptingWrapper(component))) visit(view);
        }
    }

  private:
    // Not assets; the saved ones among them are taken each frame (hide flags may change without a list change).
    static bool Searchable(Morva::Object* object) { return !object->IsPersistent(); }
    bool fresh_ = false;
    uint32_t version_ = 0;
    std::vector<int32_t> ids_;
};

// The alphas of a playing story's fading views (its windows, cover and standing pictures), added up: a window fades
// in a while after its story starts, so a story can stand still for a second and then fade its window in.
float TheaterFadeSum() {
    using namespace Vantor::Menus::CharacterTheater;
    if (CharacterTheaterController::get_Playing() == nullptr) return 0.0f;
    return PlayFadingViewsAlpha();
}

// Whether a story's view changed its alpha since the last frame; asked several times a frame, it answers alike.
bool TheaterFading() {
    static int32_t s_Frame = -1;
    static float s_Sum = 0.0f;
    static bool s_Fading = false;
    const int32_t frame = MorvaEngine::Time::get_frameCount();
    if (frame == s_Frame) return s_Fading;
    const float sum = TheaterFadeSum();
    s_Fading = s_Frame >= 0 && sum != s_Sum;
    s_Frame = frame;
    s_Sum = sum;
    return s_Fading;
}

// Whether the gacha's white flash shows: its cut's clip is still playing. The flash covers the whole screen, so the
// draw's picture is of what follows it.
bool GachaFlashing() {
    auto* managers = MorvaEngine::Object::FindObjectsOfType<Vantor::Menus::Gacha::CharaGachaPathManager>();
    for (int32_t i = 0; managers != nullptr && i < managers->Length(); ++i) {
        Vantor::Menus::Gacha::CharaGachaPathManager* manager = (*managers)[i];
        MorvaEngine::GameObject* flash = managed::IsAlive(manager) ? manager->GetCut02() : nullptr;
        if (!managed::IsAlive(flash) || !flash->get_activeInHierarchy()) continue;
        auto* clip = flash->GetComponent<MorvaEngine::Animation>();
        if (managed::IsAlive(clip) && clip->get_isActiveAndEnabled() && clip->get_isPlaying()) return true;
    }
    return false;
}

// Why nothing can be tapped now, else empty: a screen's transition is in progress.
std::string Moving() {
    // A screen change's curtain covers the whole picture from its fade-out until the next screen has faded in (the
    // shop first readies its theater; the co-op battle slides its curtain in and out between its states).
    if (Vantor::Common::UI::FadeManager::get_HasFadeObject()) return "a screen change's curtain is up";
    if (Vantor::Common::Loading::get_Instance()->get_IsShowing()) return "the loading indicator shows";
    if (MorvaEngine::Application::get_isLoadingLevel()) return "a level is loading";
    if (Vantor::Common::SceneManager::get_Instance()->get_IsFramingPopup()) return "a popup screen is moving";
    return std::string();
}

// A one-time UI tween still playing on a shown object (its path), else empty: the screen is still on its way.
std::string TweenPlaying() {
    auto* tweens = MorvaEngine::Object::FindObjectsOfType<UITweener>();
    for (int32_t i = 0; tweens != nullptr && i < tweens->Length(); ++i) {
        UITweener* tween = (*tweens)[i];
        if (managed::IsAlive(tween) && tween->style == UITweenerStyle::Once && tween->get_isActiveAndEnabled())
            return PathOf(tween->get_transform());
    }
    return std::string();
}

// A play's point is written for a 3:2 screen of the same height; a wider screen moves it right by half its extra
// width, over the layouts, which stay centred (the battle's HUD, the home page's middle).
float PointX(float x) {
    const float height = float(MorvaEngine::Screen::get_height());
    const float extra = float(MorvaEngine::Screen::get_width()) - height * 1.5f;
    return extra > 0 ? x + extra / 2 : x;
}

// Where the object shows on the screen, in pixels from the lower left, through the camera that draws its layer: the
// middle of a widget, the origin of anything else. False when no camera draws it or it is off the screen.
bool ScreenPoint(MorvaEngine::Transform* target, float& x, float& y) {
    // The camera drawing the object's layer: a UI camera of its own hierarchy (screens and popups each bring one,
    // some on the same layer), else a plain camera of it, else any UI camera, else any camera.
    const int32_t layer = target->get_gameObject()->get_layer();
    MorvaEngine::Transform* root = RootOf(target);
    MorvaEngine::Camera* camera = nullptr;
    int rank = 5;
    auto consider = [&](MorvaEngine::Camera* drawn, bool ui) {
        if (!managed::IsAlive(drawn) || !drawn->get_isActiveAndEnabled() ||
            (drawn->get_cullingMask() & (1 << layer)) == 0)
            return;
        const int mine = (RootOf(drawn->get_transform()) == root ? 0 : 2) + (ui ? 0 : 1);
        if (mine < rank) {
            rank = mine;
            camera = drawn;
        }
    };
    auto* cameras = MorvaEngine::Object::FindObjectsOfType<UICamera>();
    for (int32_t i = 0; cameras != nullptr && i < cameras->Length(); ++i) {
        UICamera* ui = (*cameras)[i];
        if (managed::IsAlive(ui) && ui->get_isActiveAndEnabled()) consider(ui->get_cachedCamera(), true);
    }
    auto* plain = MorvaEngine::Object::FindObjectsOfType<MorvaEngine::Camera>();
    for (int32_t i = 0; plain != nullptr && i < plain->Length(); ++i) consider((*plain)[i], false);
    if (camera == nullptr) camera = MorvaEngine::Camera::get_main();
    if (!managed::IsAlive(camera)) return false;
    MorvaEngine::Vector3 world = target->get_position();
    if (auto* widget = target->get_gameObject()->GetComponent<UIWidget>()) {
        managed::Array<MorvaEngine::Vector3>* corners = widget->get_worldCorners();
        if (corners != nullptr && corners->Length() == 4) {
            // A widget shrunk to nothing (a window grown from or shrunk to a point) is not seen.
            const MorvaEngine::Vector3 low = camera->WorldToScreenPoint((*corners)[0]);
            const MorvaEngine::Vector3 high = camera->WorldToScreenPoint((*corners)[2]);
            if (std::fabs(high.x - low.x) < 1 || std::fabs(high.y - low.y) < 1) return false;
            world =
                MorvaEngine::Vector3{((*corners)[0].x + (*corners)[2].x) / 2, ((*corners)[0].y + (*corners)[2].y) / 2,
                                     ((*corners)[0].z + (*corners)[2].z) / 2};
        }
    }
    const MorvaEngine::Vector3 at = camera->WorldToScreenPoint(world);
    if (!(at.x >= 0 && at.y >= 0 && at.x < float(MorvaEngine::Screen::get_width()) &&
          at.y < float(MorvaEngine::Screen::get_height())))
        return false;
    x = at.x;
    y = at.y;
    return true;
}

// The shown label reading `text` that is on the screen, else the first shown one reading it, else null.
UILabel* FindLabel(const std::string& text) {
    auto* labels = MorvaEngine::Object::FindObjectsOfType<UILabel>();
    UILabel* first = nullptr;
    for (int32_t i = 0; labels != nullptr && i < labels->Length(); ++i) {
        UILabel* label = (*labels)[i];
        if (!Shown(label) || PlainText(label) != text) continue;
        float x = 0, y = 0;
        if (ScreenPoint(label->get_transform(), x, y)) return label;
        if (first == nullptr) first = label;
    }
    return first;
}

// The panel drawing the object: its own or its nearest parent's.
UIPanel* PanelOf(MorvaEngine::Transform* t) {
    for (; managed::IsAlive(t); t = t->get_parent())
        if (auto* panel = t->get_gameObject()->GetComponent<UIPanel>()) return panel;
    return nullptr;
}

// A path's part "NAME[N]" names the Nth shown child called NAME (from 1, in the order of its parent's children), for
// the rows of a list whose items share a name. 0 when the part has no such number.
int PartNumber(std::string& part) {
    const size_t open = part.rfind('[');
    if (open == std::string::npos || part.size() < open + 3 || part.back() != ']') return 0;
    int number = 0;
    for (size_t i = open + 1; i + 1 < part.size(); ++i) {
        if (part[i] < '0' || part[i] > '9' || number > 100000) return 0;
        number = number * 10 + (part[i] - '0');
    }
    if (number == 0) return 0;
    part.resize(open);
    return number;
}

// The shown object at `path` ("UI Root/Grid/Item(Clone)[3]/Buy"), else null.
MorvaEngine::Transform* FindPath(const std::string& path) {
    std::vector<std::string> parts;
    for (size_t from = 0;;) {
        const size_t slash = path.find('/', from);
        parts.push_back(path.substr(from, slash == std::string::npos ? std::string::npos : slash - from));
        if (slash == std::string::npos) break;
        from = slash + 1;
    }
    // Up to the first numbered part the engine's own search finds it.
    size_t numbered = 0;
    std::string head;
    for (; numbered < parts.size(); ++numbered) {
        std::string part = parts[numbered];
        if (PartNumber(part) != 0) break;
        head += (numbered == 0 ? "" : "/") + part;
    }
    if (numbered == 0) return nullptr;  // a root takes no number
    MorvaEngine::GameObject* found = MorvaEngine::GameObject::Find(System::String::New(head));
    MorvaEngine::Transform* at = found != nullptr && found->get_activeInHierarchy() ? found->get_transform() : nullptr;
    for (size_t i = numbered; at != nullptr && i < parts.size(); ++i) {
        std::string name = parts[i];
        int wanted = std::max(PartNumber(name), 1);
        MorvaEngine::Transform* next = nullptr;
        for (int32_t c = 0; c < at->get_childCount() && next == nullptr; ++c) {
            MorvaEngine::Transform* child = at->GetChild(c);
            if (child->get_gameObject()->get_activeInHierarchy() && managed::ToUTF8(child->get_name()) == name &&
                --wanted == 0)
                next = child;
        }
        at = next;
    }
    return at;
}

// The first web page shown in the view's tree (not hidden, loaded), else null.
ios::WebView* ShownPage(ios::View* view) {
    if (view == nullptr || view->IsHidden()) return nullptr;
    if (auto* page = dynamic_cast<ios::WebView*>(view); page != nullptr && !page->IsLoading() && !page->Loads().empty())
        return page;
    for (ios::View* child : view->Subviews())
        if (ios::WebView* page = ShownPage(child)) return page;
    return nullptr;
}

std::string WithoutTags(const std::string& html) {
    std::string text;
    bool inTag = false;
    for (char c : html) {
        if (c == '<') inTag = true;
        if (!inTag) text += c;
        if (c == '>') inTag = false;
    }
    const size_t first = text.find_first_not_of(" \t\r\n");
    const size_t last = text.find_last_not_of(" \t\r\n");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

std::string Attribute(const std::string& tag, const std::string& name) {
    const size_t at = tag.find(" " + name + "=\"");
    if (at == std::string::npos) return std::string();
    const size_t from = at + name.size() + 3;
    const size_t to = tag.find('"', from);
    return to == std::string::npos ? std::string() : tag.substr(from, to - from);
}

std::string PercentEncoded(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// A tap on the shown page's link reading `text`, as the page would take it: a page message (its script's
// window.morva.send('…')) reaches the game through the web view's plug-in scheme, any other link is followed.
// False (and `why` says so) when no page shows or none of its links reads so.
bool TapLink(const std::string& text, std::string& why) {
    ios::Window* window = ios::Window::KeyWindow();
    ios::WebView* page = ShownPage(window);
    if (page == nullptr) {
        why = "no web page shows";
        return false;
    }
    const std::string& html = page->Document();
    for (size_t at = html.find("<a "); at != std::string::npos; at = html.find("<a ", at + 1)) {
        const size_t open = html.find('>', at);
        const size_t close = open == std::string::npos ? open : html.find("</a>", open);
        if (close == std::string::npos) break;
        if (WithoutTags(html.substr(open + 1, close - open - 1)) != text) continue;
        const std::string tag = html.substr(at, open - at);
        const std::string onclick = Attribute(tag, "onclick");
        const std::string send = "window.morva.send('";
        ios::URLRequest link;
        if (const size_t s = onclick.find(send); s != std::string::npos) {
            const size_t end = onclick.find('\'', s + send.size());
            std::string message = onclick.substr(s + send.size(), end == std::string::npos ? 0 : end - s - send.size());
            for (size_t amp = message.find("&amp;"); amp != std::string::npos; amp = message.find("&amp;", amp + 1))
                message.replace(amp, 5, "&");
            link.url = managed::ToUTF8(Pinwale::Web::Config::get_DefaultPluginScheme()) + PercentEncoded(message);
        } else {
            link.url = Attribute(tag, "href");
            if (link.url.empty() || link.url == "#") continue;
        }
        Log("Finger: taps the link \"" + text + "\" of " + page->DocumentURL());
        page->PageNavigates(link, ios::kNavigationLinkClicked);
        return true;
    }
    why = "the page " + page->DocumentURL() + " has no link reading so";
    return false;
}

// The screen's name (the scene manager's current screen), else the loaded level's.
std::string ScreenName() {
    using Vantor::Common::Scenes;
    const Scenes scene = Vantor::Common::SceneManager::get_Instance()->get_CurrentScene();
    if (scene != Scenes::None) return managed::ToUTF8(managed::Box(scene)->ToString());
    return managed::ToUTF8(MorvaEngine::Application::get_loadedLevelName());
}

bool SceneByName(const std::string& name, Vantor::Common::Scenes& out) {
    System::Object* parsed = nullptr;
    System::String* text = System::String::New(name);
    // Member names only: enum parsing would also take a number.
    if (!managed::corlib::EnumTryParse(managed::ClassOf<Vantor::Common::Scenes>(), text, false, parsed) ||
        parsed == nullptr || !parsed->ToString()->Equals(text))
        return false;
    out = static_cast<Vantor::Common::Scenes>(managed::corlib::EnumValueOf(parsed));
    return true;
}

}  // namespace

namespace {
bool s_PersonDrives = false;
}  // namespace
bool PlayDrives() { return s_PlayLoaded || s_PersonDrives; }
void SetPersonDrives(bool drives) { s_PersonDrives = drives; }
bool PersonDrives() { return s_PersonDrives; }

std::string PlayMoving() { return Moving(); }

bool PlayTapLiesOver(MorvaEngine::GameObject* hit, MorvaEngine::Transform* target, bool byLabel) {
    if (!managed::IsAlive(hit) || Under(hit->get_transform(), target) || Under(target, hit->get_transform()))
        return false;
    if (!byLabel || PanelOf(hit->get_transform()) != PanelOf(target)) return true;
    auto* label = target->get_gameObject()->GetComponent<UIWidget>();
    return label != nullptr && LiroTools::CalculateRaycastDepth(hit) > label->get_raycastDepth();
}

bool PlayStoryFading() { return TheaterFading(); }

float PlayFadingViewsAlpha() {
    using namespace Vantor::Menus::CharacterTheater;
    static SearchedViews s_Fadable, s_TwoStep;
    float sum = 0.0f;
    auto add = [&sum](UIWidget* widget) {
        if (managed::IsAlive(widget) && widget->get_gameObject()->get_activeInHierarchy()) sum += widget->get_alpha();
    };
    s_Fadable.Each<FadableView>([&](FadableView* view) { add(view->widget.Get()); });
    s_TwoStep.Each<TwoStepFadableView>([&](TwoStepFadableView* view) { add(view->widget.Get()); });
    return sum;
}

bool PlayFlashing() { return GachaFlashing(); }

int PlayLoadsInFlight() {
    Pellings::ResourceManagerImpl* manager = Pellings::ResourceManagerImpl::get_Instance();
    if (!managed::IsAlive(manager) || manager->scheduler == nullptr || manager->scheduler->asyncQueue == nullptr)
        return 0;
    return manager->scheduler->asyncQueue->Count();
}

std::string PlayScreenName() { return ScreenName(); }

bool PlayStoryPlays() { return Vantor::Menus::CharacterTheater::CharacterTheaterController::get_Playing() != nullptr; }

bool PlayStoryShows() {
    auto* taps = Vantor::Menus::CharacterTheater::TapDispatcherView::get_Instance();
    return PlayStoryPlays() || (managed::IsAlive(taps) && taps->get_gameObject()->get_activeInHierarchy());
}

bool PlayClosedPopupKept() {
    using Vantor::Common::SceneManager;
    SceneManager* manager = SceneManager::get_Instance();
    if (!managed::IsAlive(manager)) return false;
    // Which prefab names are popup screens', read once a name (a name is looked up as a managed enum's member).
    static std::unordered_map<std::string, bool> s_PopupNames;
    const Vantor::Common::Scenes current = manager->get_CurrentScene();
    std::vector<Morva::Object*> objects;
    FindObjectsOfClass(Morva::GameObject::kClassID, &objects, false);
    for (Morva::Object* object : objects) {
        // A prefab's root: an asset with no parent.
        if (!object->IsPersistent()) continue;
        auto* go = static_cast<Morva::GameObject*>(object);
        Morva::Transform* transform = go->GetTransform();
        if (transform == nullptr || transform->GetParent() != nullptr) continue;
        const std::string name = go->GetName();
        auto found = s_PopupNames.find(name);
        if (found == s_PopupNames.end()) {
            Vantor::Common::Scenes scene = Vantor::Common::Scenes::None;
            found = s_PopupNames.emplace(name, SceneByName(name, scene) && manager->IsPopupScene(scene)).first;
        }
        if (!found->second) continue;
        Vantor::Common::Scenes scene = Vantor::Common::Scenes::None;
        if (SceneByName(name, scene) && scene != current) return true;
    }
    return false;
}

bool PlayPopupShown(std::string& message) {
    message.clear();
    MorvaEngine::Transform* popup = ShownPopup();
    if (popup == nullptr) return false;
    auto* component = popup->get_gameObject()->GetComponent<Vantor::Common::CommonPopupComponent>();
    if (component != nullptr) message = PlainText(component->dialogMessage.Get());
    return true;
}

bool PlayPopupOpened() {
    MorvaEngine::Transform* popup = ShownPopup();
    auto* component =
        popup != nullptr ? popup->get_gameObject()->GetComponent<Vantor::Common::CommonPopupComponent>() : nullptr;
    if (component == nullptr || !component->containerPanel) return false;
    UIPanel* container = component->containerPanel.Get();
    // Its growth eases towards full size long before it ends, and the title and message come only at its end: a
    // box at full size may still be without its text.
    return container->get_transform()->get_localScale().x >= 0.99f && container->get_alpha() >= 0.99f &&
           PopupTextShown(component);
}

void PlayDriver::Load(PlayScript script, std::string name) {
    m_Script = std::move(script);
    m_Name = std::move(name);
    m_Loaded = true;
    m_Next = 0;
    m_Waited = 0;
    m_Held = 0;
    m_Frames = 0;
    m_Standing.clear();
    s_PlayLoaded = true;
}

std::string PlayDriver::Unfinished(const std::string& why) const {
    if (m_Next >= m_Script.steps.size()) return m_Name + ": " + why + " as its last step ended";
    const PlayStep& step = m_Script.steps[m_Next];
    return m_Name + ":" + std::to_string(step.line) + ": \"" + step.source + "\" was still waiting when " + why +
           (m_Why.empty() ? std::string() : " (" + m_Why + ")") + "; on screen: " + OnScreen();
}

namespace {
// A path follower's state: its target, whether it holds a path and which part, the corners ahead, the last
// answer's outcome and what it moves by.
std::string FollowerState(Vantor::Games::QuestBattle::Characters::AstarAI* follower) {
    char line[240];
    MorvaEngine::Transform* target = follower->Target.Get();
    std::string state = managed::IsAlive(target) ? "towards " + target->get_name()->ToUTF8() : "no target";
    if (managed::IsAlive(target)) {
        const MorvaEngine::Vector3 t = target->get_position();
        std::snprintf(line, sizeof(line), " at %.1f %.1f", t.x, t.z);
        state += line;
    }
    Pathfinding::RichPath* rich = follower->richPath.Get();
    state += std::string(follower->IsActive ? ", active" : ", idle") + (follower->ready ? ", ready" : ", not ready") +
             (rich == nullptr                                                            ? ", no path"
              : managed::As<Pathfinding::RichFunnel*>(rich->GetCurrentPart()) != nullptr ? ", on its path"
                                                                                         : ", its path done") +
             (follower->lastCorner ? ", last corner ahead" : "");
    const int32_t corners = follower->buffer ? follower->buffer->Count() : 0;
    state += ", " + std::to_string(corners) + " corner(s)";
    for (int32_t i = 0; i < corners && i < 2; ++i) {
        const MorvaEngine::Vector3 c = (*follower->buffer)[i];
        std::snprintf(line, sizeof(line), " %.1f %.1f", c.x, c.z);
        state += line;
    }
    Pathfinding::Seeker* seeker = follower->seeker.Get();
    Pathfinding::Path* last = managed::IsAlive(seeker) ? seeker->GetCurrentPath() : nullptr;
    if (last != nullptr) {
        const MorvaEngine::Vector3 e = last->endPoint;
        std::snprintf(
            line, sizeof(line), ", last answer %s%s, ending at %.1f %.1f with %d corner(s)",
            !last->IsDone() ? "waiting"
            : last->error   ? "failed: "
                            : "found",
            last->IsDone() && last->error && last->errorLog != nullptr ? last->errorLog->ToUTF8().c_str() : "", e.x,
            e.z, last->vectorPath ? last->vectorPath->Count() : 0);
        state += line;
    }
    std::snprintf(line, sizeof(line), ", moving %.3f %.3f, speed %.2f, velocity %.2f", follower->MovingDirection.x,
                  follower->MovingDirection.z, follower->Speed, follower->velocity.get_magnitude());
    return state + line;
}
}  // namespace

// In a quest battle, what moves it on: the time scale, whether the party can be controlled, where the touches go
// (the pad's finger and direction), each character's place, and each automatic player's state and target (a battle
// that stops says why here).
std::string BattleState() {
    using namespace Vantor::Games::QuestBattle;
    QuestBattleController* controller = QuestBattleController::get_Instance();
    if (!managed::IsAlive(controller)) return std::string();
    char line[160];
    PlayerController* player = PlayerController::get_Instance();
    std::snprintf(line, sizeof(line), "; battle: time scale %.2f, %s, player controller %s",
                  MorvaEngine::Time::get_timeScale(),
                  controller->get_IsControllableOnQuest() ? "controllable" : "not controllable",
                  managed::IsAlive(player) && player->IsEnabled ? "on" : "off");
    std::string state = line;
    // Where the touches go: the pad's finger and what it reads, the held attack's finger.
    auto* inputs = MorvaEngine::Object::FindObjectsOfType<InputController>();
    if (InputController* input = inputs != nullptr && inputs->Length() > 0 ? (*inputs)[0] : nullptr;
        managed::IsAlive(input)) {
        UI::VirtualPad* pad = input->VirtualPad.Get();
        std::snprintf(line, sizeof(line), "; touches %s, pad finger %d%s%s, direction %.2f %.2f, attack finger %d",
                      input->get_IsEnabled() ? "read" : "not read", input->virtualPadFingerID,
                      managed::IsAlive(pad) && pad->IsShown ? ", shown" : "",
                      managed::IsAlive(pad) && !pad->IsActive ? ", pad locked" : "",
                      managed::IsAlive(pad) ? pad->Direction.x : 0.0f, managed::IsAlive(pad) ? pad->Direction.z : 0.0f,
                      input->attackFingerID);
        state += line;
    }
    auto* characters = MorvaEngine::Object::FindObjectsOfType<Characters::CharaBase>();
    for (int32_t i = 0; characters != nullptr && i < characters->Length(); ++i) {
        Characters::CharaBase* c = (*characters)[i];
        if (!managed::IsAlive(c) || !c->get_gameObject()->get_activeInHierarchy()) continue;
        const MorvaEngine::Vector3 p = c->get_transform()->get_position();
        const bool animated = bool(c->animator);
        const MorvaEngine::AnimatorStateInfo shown =
            animated ? c->get_CurrentBaseState() : MorvaEngine::AnimatorStateInfo{};
        std::snprintf(line, sizeof(line), "; %s at %.1f %.1f %.1f layer %d%s%s%s%s state %d at %.2f",
                      c->get_gameObject()->get_name()->ToUTF8().c_str(), p.x, p.y, p.z,
                      c->get_gameObject()->get_layer(), c->IsAttackActionState ? ", attacking" : "",
                      c->IsAbleToAttack ? "" : ", cannot attack", c->get_IsInvincible() ? ", invincible" : "",
                      animated && c->get_IsInTransitionCurrentAnimator() ? ", in a transition" : "",
                      shown.get_nameHash(), shown.get_normalizedTime());
        state += line;
        // An enemy's own mode and flags: what keeps it out of the automatic player's choice, or standing.
        if (auto* enemy = managed::As<Characters::Enemy*>(c)) {
            std::snprintf(line, sizeof(line), " mode %d%s%s%s%s%s", static_cast<int>(enemy->get_ActionMode()),
                          enemy->IsTargetable ? "" : ", not targetable", enemy->IsDead ? ", dead" : "",
                          enemy->IsStunned ? ", stunned" : "", enemy->IsLayingDown ? ", laying down" : "",
                          enemy->AttackerStock ? ", held" : "");
            state += line;
            // What it measures its distance against, and whether its group has woken.
            Characters::EnemyBrain* brain = enemy->get_Brain();
            Characters::CharaBase* target = brain != nullptr ? brain->get_CurrentTarget() : nullptr;
            static const char* const kStates[] = {"inside", "onside", "outside"};
            const int distanceState = brain != nullptr ? static_cast<int>(brain->get_DistanceState()) : -1;
            std::snprintf(line, sizeof(line), ", %s, measures %s %.2f away (%s, keeps range %d, in range %d)",
                          enemy->IsHasFoundTarget ? "has found its target" : "has not found its target",
                          managed::IsAlive(target) ? target->get_gameObject()->get_name()->ToUTF8().c_str() : "nobody",
                          brain != nullptr ? brain->get_TargetDistance() : -1.0f,
                          distanceState >= 0 && distanceState < 3 ? kStates[distanceState] : "no brain",
                          brain != nullptr ? static_cast<int>(brain->get_KeepDistanceType()) : -1,
                          brain != nullptr ? static_cast<int>(brain->get_CurrentDistanceType()) : -1);
            state += line;
            if (managed::IsAlive(target) && target->IsDead) state += " (fallen)";
            if (EnemyGroupController* group = enemy->get_EnemyGroupController(); managed::IsAlive(group)) {
                const MorvaEngine::Vector3 g = group->get_transform()->get_position();
                std::snprintf(line, sizeof(line), ", its group at %.1f %.1f %s", g.x, g.z,
                              group->HasFoundTarget ? "awake" : "not awake");
                state += line;
            }
        }
    }
    // The follow camera: where it looks, whether it follows the party, and where the controlled character stands
    // in its view (a character at the view's edge is held there), with what the character moves by.
    Cameras::FollowPlayable* follow = Cameras::FollowPlayable::get_Instance();
    Vantor::Managers::PlayablesManager* party = Vantor::Managers::PlayablesManager::get_Instance();
    Characters::Playable* controlled = party != nullptr ? party->get_Playable() : nullptr;
    if (managed::IsAlive(follow) && follow->get_Camera() != nullptr) {
        MorvaEngine::Camera* camera = follow->get_Camera();
        const MorvaEngine::Vector3 look = follow->PointToLookAt;
        std::snprintf(line, sizeof(line), "; camera looks at %.1f %.1f%s%s", look.x, look.z,
                      follow->IsEnabled ? "" : ", not following",
                      Vantor::Utils::LayersUtils::LayerCullingIncludes(camera, MORVA_LITERAL("Playable"))
                          ? ""
                          : ", the party's layer hidden");
        state += line;
        if (managed::IsAlive(controlled)) {
            const MorvaEngine::Vector3 v = camera->WorldToViewportPoint(controlled->get_transform()->get_position());
            auto* body = controlled->GetComponent<MorvaEngine::Rigidbody>();
            const MorvaEngine::Vector3 b = body != nullptr ? body->get_velocity() : MorvaEngine::Vector3{};
            std::snprintf(line, sizeof(line),
                          ", the controlled character at %.2f %.2f of the view, moving %.2f %.2f (body %.2f %.2f, "
                          "speed %.2f)%s%s%s%s%s",
                          v.x, v.y, controlled->velocityMove.x, controlled->velocityMove.z, b.x, b.z, controlled->Speed,
                          controlled->IsEnabled ? "" : ", disabled", controlled->IsStunned ? ", stunned" : "",
                          controlled->IsDead ? ", fallen" : "", controlled->IsControllable ? "" : ", not steerable",
                          controlled->IsDoingDash ? ", dashing" : "");
            state += line;
            // Its bad status (what may slow or stop it) and its body's freedom.
            Vantor::Games::QuestBattle::UI::StateEffectSingle* effect =
                controlled->CharacterStatus ? controlled->CharacterStatus->StateEffect.Get() : nullptr;
            if (effect != nullptr) {
                std::snprintf(line, sizeof(line), ", status %d at %.2f of %.2f s (speed rate %.2f)",
                              static_cast<int>(effect->StateType), effect->Progress, effect->EffectTime,
                              controlled->CharacterStatus->GetAnimationSpeedRate());
                state += line;
            }
            if (body != nullptr && body->get_isKinematic()) state += ", its body kinematic";
            // The colliders within 2.5 units of it, the ground aside: what it may be pressed against.
            const MorvaEngine::Vector3 at = controlled->get_transform()->get_position();
            auto* near = MorvaEngine::Physics::OverlapSphere(at + MorvaEngine::Vector3{0, 0.5f, 0}, 2.5f);
            std::string touching;
            for (int32_t n = 0; near != nullptr && n < near->Length(); ++n) {
                MorvaEngine::Collider* collider = (*near)[n];
                if (!managed::IsAlive(collider) || collider->get_transform() == controlled->get_transform() ||
                    managed::As<MorvaEngine::MeshCollider*>(collider) != nullptr)
                    continue;
                const MorvaEngine::Vector3 c = collider->get_transform()->get_position();
                std::snprintf(line, sizeof(line), "%s%s (layer %d%s%s) at %.1f %.1f", touching.empty() ? "" : ", ",
                              collider->get_gameObject()->get_name()->ToUTF8().c_str(),
                              collider->get_gameObject()->get_layer(), collider->get_isTrigger() ? ", a trigger" : "",
                              collider->get_enabled() ? "" : ", off", c.x, c.z);
                touching += line;
            }
            state += ", near it: " + (touching.empty() ? std::string("nothing") : touching);
        }
    }
    auto* autos = MorvaEngine::Object::FindObjectsOfType<Characters::AutoModeAI>();
    for (int32_t i = 0; autos != nullptr && i < autos->Length(); ++i) {
        Characters::AutoModeAI* a = (*autos)[i];
        if (!managed::IsAlive(a)) continue;
        Characters::Playable* playable = a->playable.Get();
        Characters::PlayableAI* follower = a->Follower();
        state +=
            "; auto play of " +
            (managed::IsAlive(playable) ? playable->get_gameObject()->get_name()->ToUTF8() : std::string("nobody")) +
            (a->get_IsEnabled() ? " on" : " off") + (a->waitingForEx ? ", waiting for an EX" : "") +
            (managed::IsAlive(playable) && !playable->IsEnabled ? ", character disabled" : "") +
            (managed::IsAlive(playable) && playable->IsDoingDash ? ", dashing" : "") +
            (follower != nullptr && !follower->IsActive ? ", path follower idle" : "") + ", target " +
            (a->closestObject ? a->closestObject->get_name()->ToUTF8() : std::string("none"));
        state += std::string(a->enemiesManager && a->enemiesManager->AllEnemiesKilled ? ", enemies done" : "") +
                 (a->bossManager && a->bossManager->get_AllBossesHasBeenKilled() ? ", bosses done" : "") +
                 (a->boxManager && a->boxManager->AllBoxesHasBeenOpened ? ", boxes done" : "") +
                 (a->boxManager ? ", " + std::to_string(a->boxManager->get_mapBoxes()->Count()) + " boxes" : "") +
                 (a->eventsManager && a->eventsManager->get_MainEventBox() != nullptr ? ", an end event" : "");
        if (follower != nullptr) state += "; its path: " + FollowerState(follower);
        if (managed::IsAlive(playable) && a->closestObject) {
            // What stands between the character and its target, at knee height.
            MorvaEngine::Vector3 from = playable->get_transform()->get_position();
            MorvaEngine::Vector3 to = a->closestObject->get_transform()->get_position();
            from.y = to.y = 0.5f;
            const MorvaEngine::Vector3 way = to - from;
            auto* hits = MorvaEngine::Physics::RaycastAll(from, way.get_normalized(), way.get_magnitude(),
                                                          MorvaEngine::Physics::kAllLayers);
            std::string between;
            for (int32_t h = 0; hits != nullptr && h < hits->Length(); ++h) {
                MorvaEngine::Transform* hit = (*hits)[h].get_transform();
                if (hit == nullptr || hit == playable->get_transform() || hit == a->closestObject->get_transform())
                    continue;
                const MorvaEngine::Vector3 at = (*hits)[h].get_point();
                std::snprintf(line, sizeof(line), "%s%s (layer %d) at %.1f %.1f", between.empty() ? "" : ", ",
                              hit->get_name()->ToUTF8().c_str(), hit->get_gameObject()->get_layer(), at.x, at.z);
                between += line;
            }
            std::snprintf(line, sizeof(line), " %.2f away, reaches %.2f (normal attack %.2f)",
                          MorvaEngine::Vector3::Distance(playable->get_transform()->get_position(),
                                                         a->closestObject->get_transform()->get_position()),
                          a->GetLongestAttackRange(), a->GetLongestNormalAttackRange());
            state += line;
            state += "; between it and its target: " + (between.empty() ? std::string("nothing") : between);
        }
    }
    return state;
}

std::string PlayDriver::OnScreen() const {
    std::string shown = "the screen " + ScreenName();
    if (MorvaEngine::Transform* popup = ShownPopup()) {
        auto* component = popup->get_gameObject()->GetComponent<Vantor::Common::CommonPopupComponent>();
        if (component != nullptr)
            shown += " under a popup saying \"" + PlainText(component->dialogMessage.Get()) + "\"";
    }
    // What it reads: the shown labels' texts, the first dozen.
    auto* labels = MorvaEngine::Object::FindObjectsOfType<UILabel>();
    std::string texts;
    int listed = 0;
    for (int32_t i = 0; labels != nullptr && i < labels->Length() && listed < 12; ++i) {
        UILabel* label = (*labels)[i];
        const std::string text = Shown(label) ? PlainText(label) : std::string();
        if (text.empty()) continue;
        texts += (listed++ == 0 ? "" : ", ") + ("\"" + text + "\"");
    }
    if (!texts.empty()) shown += ", reading " + texts;
    // What can be tapped: the buttons on the screen by their paths, the first sixteen.
    auto* buttons = MorvaEngine::Object::FindObjectsOfType<UIButton>();
    std::string paths;
    listed = 0;
    for (int32_t i = 0; buttons != nullptr && i < buttons->Length() && listed < 16; ++i) {
        UIButton* button = (*buttons)[i];
        float x = 0, y = 0;
        if (!Shown(button) || !ScreenPoint(button->get_transform(), x, y)) continue;
        paths += (listed++ == 0 ? "" : ", ") + ("\"" + PathOf(button->get_transform()) + "\"");
    }
    if (!paths.empty()) shown += "; buttons " + paths;
    return shown + BattleState();
}

void PlayDriver::Acted(const PlayStep& step) const {
    if (acted)
        acted(step.source);
    else
        PlayTimingsStepped(step.source);
}

void PlayDriver::Said(const PlayStep& step) const {
    Acted(step);
    if (say)
        say("play: " + step.source);
    else
        std::printf("play: %s\n", step.source.c_str());
}

PlayDriver::Result PlayDriver::Frame(double seconds) {
    if (!m_Loaded) return Result::Finished;
    PlayTimingsTurn();
    if (m_Thumb) {
        // The thumb stays on the glass, leaning over to its point after its rest.
        m_ThumbDown += seconds;
        const float lean = float(std::clamp((m_ThumbDown - kThumbRest) / kThumbRest, 0.0, 1.0));
        TouchAt(m_ThumbX + (m_ThumbToX - m_ThumbX) * lean, m_ThumbY + (m_ThumbToY - m_ThumbY) * lean, ios::kTouchMoved,
                1);
    }
    if (m_Lift) {
        m_HoldLeft -= seconds;
        // A repeated touch's finger is the waiting step's own: its time down counts against the step's bound, or a
        // hold repeated until something that never comes would wait a frame's worth per hold.
        if (m_LiftRepeats) m_Held += seconds;
        if (m_HoldLeft > 0) return Result::Running;
        // What the UI camera finds under the finger, for the reader of the run.
        MorvaEngine::GameObject* under =
            UICamera::Raycast(MorvaEngine::Vector3{m_TapX, m_TapY, 0}) ? UICamera::hoveredObject.Get() : nullptr;
        std::printf("play: under the finger: %s\n",
                    managed::IsAlive(under) ? PathOf(under->get_transform()).c_str() : "nothing");
        TouchAt(m_TapX, m_TapY, ios::kTouchEnded);
        m_Lift = false;
        m_LiftRepeats = false;
        return m_Next >= m_Script.steps.size() && m_Standing.empty() ? Result::Finished : Result::Running;
    }
    if (m_Captured) {
        if (holding && holding()) return Result::Running;
        m_Captured = false;
    }
    Result standing = Result::Running;
    if (StandingCaptures(seconds, standing)) return standing;
    if (m_Next >= m_Script.steps.size()) return m_Standing.empty() ? Result::Finished : Result::Running;
    const PlayStep& step = m_Script.steps[m_Next];
    m_Why.clear();
    if (Act(step)) {
        Said(step);
        if (m_Lift) std::printf("play: the finger touches %.0f, %.0f\n", m_TapX, m_TapY);
        ++m_Next;
        m_Waited = 0;
        m_Held = 0;
        m_Frames = 0;
        m_Settled = 0;
        m_NextRepeat = 0;
        // Away from the front the application draws no frames: its return follows in this turn.
        while (step.kind == PlayStepKind::App && m_Next < m_Script.steps.size() &&
               m_Script.steps[m_Next].kind == PlayStepKind::App) {
            Act(m_Script.steps[m_Next]);
            Said(m_Script.steps[m_Next]);
            ++m_Next;
        }
        return m_Next >= m_Script.steps.size() && !m_Lift && !m_Captured && m_Standing.empty() ? Result::Finished
                                                                                               : Result::Running;
    }
    m_Waited += seconds;
    ++m_Frames;
    // A wait for a time or a count of frames always ends on its own: on the real clock its length passes in the
    // game's time and the world's together, and a bound of that length would fail it on its last frame.
    if (step.kind == PlayStepKind::WaitSeconds || step.kind == PlayStepKind::WaitFrames) return Result::Running;
    // The bound holds in the game's time and in the world's: a stepped clock runs far ahead of the network.
    const auto now = std::chrono::steady_clock::now();
    if (m_Frames == 1) m_Started = now;
    if (m_Waited + m_Held <= step.within || std::chrono::duration<double>(now - m_Started).count() <= step.within)
        return Result::Running;
    m_Message = m_Name + ":" + std::to_string(step.line) + ": \"" + step.source + "\" could not be carried out in " +
                std::to_string(int(step.within)) + " s" + (m_Why.empty() ? std::string() : " (" + m_Why + ")") +
                "; on screen: " + OnScreen();
    return Result::Failed;
}

bool PlayDriver::StandingCaptures(double seconds, Result& result) {
    const auto now = std::chrono::steady_clock::now();
    for (auto it = m_Standing.begin(); it != m_Standing.end(); ++it) {
        const PlayStep& step = *it->step;
        it->waited += seconds;
        // Its object shows, on a screen at rest: taken now, and the steps wait for its check as after any capture.
        if (FindPath(step.untilText) != nullptr && Moving().empty() && TweenPlaying().empty()) {
            if (capture) capture(step.text);
            m_Captured = true;
            const std::string line = "play: " + step.source + ": taken";
            if (say)
                say(line);
            else
                std::printf("%s\n", line.c_str());
            m_Standing.erase(it);
            result = Result::Running;
            return true;
        }
        if (it->waited > step.within && std::chrono::duration<double>(now - it->started).count() > step.within) {
            m_Message = m_Name + ":" + std::to_string(step.line) + ": \"" + step.source + "\" was not taken in " +
                        std::to_string(int(step.within)) + " s (nothing shown was at that path on a screen at rest)" +
                        "; on screen: " + OnScreen();
            result = Result::Failed;
            return true;
        }
    }
    return false;
}

bool PlayDriver::Act(const PlayStep& step) {
    using Vantor::Common::SceneManager;
    switch (step.kind) {
        case PlayStepKind::WaitFrames:
            return m_Frames + 1 >= step.frames;
        case PlayStepKind::WaitSeconds:
            return m_Waited >= step.seconds;
        case PlayStepKind::Tap:
        case PlayStepKind::Hold:
        case PlayStepKind::Wait: {
            m_Why = Moving();
            if (!m_Why.empty()) return false;
            if (step.target == PlayTargetKind::Link) return TapLink(step.text, m_Why);
            if (step.kind == PlayStepKind::Wait && step.untilGone) {
                if (FindPath(step.text) == nullptr) return true;
                m_Why = "something shown is still at that path";
                return false;
            }
            if (step.repeat) {
                // Done once the condition holds; until then a tap a second.
                PlayStep until;
                until.kind = step.untilKind;
                until.target = step.untilTarget;
                until.text = step.untilText;
                if (step.untilGone) {
                    if (FindPath(step.untilText) == nullptr) return true;
                    m_Why = "something shown is still at \"" + step.untilText + "\"";
                } else if (Act(until)) {
                    return true;
                }
                const std::string why = m_Why;
                if (m_Waited < m_NextRepeat) {
                    m_Why = why;
                    return false;
                }
                // A finger tapping a point to get through what comes before the awaited object does not tap while the
                // common popup shows: its box grows in from the screen's centre with its buttons, so a tap there in
                // its first frames can press one unread (the awaited label may be its own, shown once it has grown).
                if (step.target == PlayTargetKind::Point && ShownPopup() != nullptr) {
                    m_Why = why.empty() ? "a popup shows" : why;
                    return false;
                }
                // A hold comes again a frame after its finger lifts (its wait does not count the time held).
                m_NextRepeat = m_Waited + (step.kind == PlayStepKind::Hold ? 0 : 1);
                m_TapX = PointX(step.x);
                m_TapY = step.y;
                TouchAt(m_TapX, m_TapY, ios::kTouchBegan);
                // This touch may be the one that opens what comes next (a draw's animation tapped through to its
                // result): its frames are not the waiting of what opens after it.
                Acted(step);
                m_Lift = true;
                m_LiftRepeats = true;
                m_HoldLeft = step.kind == PlayStepKind::Hold ? step.seconds : 0;
                m_Why = why;
                return false;
            }
            if (step.target == PlayTargetKind::Point) {
                if (ShownPopup() != nullptr) {
                    m_Why = "a popup shows";
                    return false;
                }
                m_TapX = PointX(step.x);
                m_TapY = step.y;
                TouchAt(m_TapX, m_TapY, ios::kTouchBegan);
                m_Lift = true;
                m_HoldLeft = step.kind == PlayStepKind::Hold ? step.seconds : 0;
                return true;
            }
            MorvaEngine::Transform* target = nullptr;
            if (step.target == PlayTargetKind::Path) {
                target = FindPath(step.text);
            } else if (UILabel* label = FindLabel(step.text)) {
                target = label->get_transform();
            }
            if (target == nullptr) {
                m_Why = "nothing shown is " +
                        std::string(step.target == PlayTargetKind::Path ? "at that path" : "labelled so");
                return false;
            }
            MorvaEngine::Transform* popup = ShownPopup();
            if (popup != nullptr && !Under(target, popup)) {
                m_Why = "a popup covers it";
                return false;
            }
            // A finger answers the box once it has read it.
            if (popup != nullptr) {
                auto* box = popup->get_gameObject()->GetComponent<Vantor::Common::CommonPopupComponent>();
                if (box != nullptr && !PopupTextShown(box)) {
                    m_Why = "the popup's text has not come yet";
                    m_Settled = 0;
                    return false;
                }
            }
            // A finger on the object's middle: what takes it is what the UI camera finds there, as on a device.
            float x = 0, y = 0;
            if (!ScreenPoint(target, x, y)) {
                m_Why = "it is not on the screen, or too small to see";
                m_Settled = 0;
                return false;
            }
            // Settled: in the same place and equally opaque for a few frames (its screen has ended its entry).
            auto* widget = target->get_gameObject()->GetComponent<UIWidget>();
            const float alpha = widget != nullptr ? widget->finalAlpha : 1.0f;
            if (alpha <= 0.01f) {
                m_Why = "it is transparent";
                m_Settled = 0;
                return false;
            }
            const bool same = m_Settled > 0 && std::fabs(x - m_SeenX) < 0.5f && std::fabs(y - m_SeenY) < 0.5f &&
                              std::fabs(alpha - m_SeenAlpha) < 0.001f;
            m_Settled = same ? m_Settled + 1 : 1;
            m_SeenX = x;
            m_SeenY = y;
            m_SeenAlpha = alpha;
            if (m_Settled < kSettledTurns) {
                m_Why = "it is still moving or fading";
                return false;
            }
            if (step.kind == PlayStepKind::Wait) return true;
            // The object is tapped once nothing else lies over it (a screen's tap blocker while it enters, another
            // screen's window, a popup's blocker while its animation plays): a person waits until the button can be
            // touched. What takes the tap is the object, inside it or around it; a label may also lie on a collider
            // of its own panel drawn under it (a title's whole-screen tap area under its caption).
            if (UICamera::Raycast(MorvaEngine::Vector3{x, y, 0})) {
                MorvaEngine::GameObject* over = UICamera::hoveredObject.Get();
                if (PlayTapLiesOver(over, target, step.target != PlayTargetKind::Path)) {
                    m_Why = "\"" + PathOf(over->get_transform()) + "\" lies over it";
                    return false;
                }
            }
            m_TapX = x;
            m_TapY = y;
            TouchAt(x, y, ios::kTouchBegan);
            m_Lift = true;
            m_HoldLeft = step.kind == PlayStepKind::Hold ? step.seconds : 0;
            return true;
        }
        case PlayStepKind::Press:
            m_Why = Moving();
            if (!m_Why.empty()) return false;
            m_Thumb = true;
            m_ThumbX = PointX(step.x);
            m_ThumbY = step.y;
            m_ThumbToX = PointX(step.toX);
            m_ThumbToY = step.toY;
            m_ThumbDown = 0;
            TouchAt(m_ThumbX, m_ThumbY, ios::kTouchBegan, 1);
            return true;
        case PlayStepKind::Lift: {
            const float lean = float(std::clamp((m_ThumbDown - kThumbRest) / kThumbRest, 0.0, 1.0));
            TouchAt(m_ThumbX + (m_ThumbToX - m_ThumbX) * lean, m_ThumbY + (m_ThumbToY - m_ThumbY) * lean,
                    ios::kTouchEnded, 1);
            m_Thumb = false;
            return true;
        }
        case PlayStepKind::Screen: {
            m_Why = Moving();
            if (!m_Why.empty()) return false;
            if (ScreenName() == step.text) {
                // A screen of its own level is there once its level is (the manager names it as the load starts).
                using Vantor::Common::SceneManager;
                const Vantor::Common::Scenes scene = SceneManager::get_Instance()->get_CurrentScene();
                if (scene == Vantor::Common::Scenes::None || SceneManager::get_Instance()->IsPopupScene(scene) ||
                    managed::ToUTF8(MorvaEngine::Application::get_loadedLevelName()) == step.text)
                    return true;
                m_Why = "its level is still loading";
                return false;
            }
            m_Why = "the screen is " + ScreenName();
            return false;
        }
        case PlayStepKind::Scene: {
            Vantor::Common::Scenes scene = Vantor::Common::Scenes::None;
            if (!SceneByName(step.text, scene)) {
                m_Why = "no screen is called so";
                return false;
            }
            m_Why = Moving();
            if (!m_Why.empty()) return false;
            Log("Play: asks for the screen " + step.text);
            SceneManager::get_Instance()->NextScene(scene, nullptr, nullptr, true);
            return true;
        }
        case PlayStepKind::Type:
        case PlayStepKind::Done:
            if (!ios::IsKeyboardActive()) {
                m_Why = "the keyboard is not open";
                return false;
            }
            if (step.kind == PlayStepKind::Type)
                ios::PlayerTypesOnKeyboard(step.text);
            else
                ios::PlayerPressesKeyboardDone();
            return true;
        case PlayStepKind::App: {
            ios::Application& app = ios::Application::Shared();
            switch (step.app) {
                case PlayAppEvent::Resign:
                    app.ScriptEvent(&ios::Application::ResignActive);
                    break;
                case PlayAppEvent::Active:
                    app.ScriptEvent(&ios::Application::BecomeActive);
                    break;
                case PlayAppEvent::Background:
                    app.ScriptEvent(&ios::Application::EnterBackground);
                    break;
                case PlayAppEvent::Foreground:
                    app.ScriptEvent(&ios::Application::EnterForeground);
                    break;
            }
            return true;
        }
        case PlayStepKind::ExpectPopup: {
            MorvaEngine::Transform* popup = ShownPopup();
            if (popup == nullptr) {
                m_Why = "no popup shows";
                return false;
            }
            auto* component = popup->get_gameObject()->GetComponent<Vantor::Common::CommonPopupComponent>();
            const std::string message = component != nullptr ? PlainText(component->dialogMessage.Get()) : "";
            if (message.find(step.text) != std::string::npos) return true;
            m_Why = "the popup says \"" + message + "\"";
            return false;
        }
        case PlayStepKind::ExpectBrowser: {
            const std::vector<std::string> opened = ios::TakeOpenedURLs();
            if (opened.empty()) {
                m_Why = "no page has opened";
                return false;
            }
            for (const std::string& url : opened) Log("Shell: the browser opened " + url);
            return true;
        }
        case PlayStepKind::NoTheater: {
            // No story plays, and none is about to: its window's tap catcher is away too.
            if (!PlayStoryShows()) return true;
            m_Why = "a theater plays";
            return false;
        }
        case PlayStepKind::Capture: {
            if (step.standing) {
                m_Standing.push_back({&step, 0.0, std::chrono::steady_clock::now()});
                return true;
            }
            // The picture and the screen check are of the screen at rest: a transition, or a one-time tween still
            // on its way (a gauge filling, a panel sliding in after an answer that came late in the game's time),
            // is waited out first.
            m_Why = Moving();
            if (!m_Why.empty()) return false;
            const std::string tween = TweenPlaying();
            if (!tween.empty()) {
                m_Why = tween + " is still tweening";
                return false;
            }
            if (capture) capture(step.text);
            m_Captured = true;
            return true;
        }
    }
    return false;
}

}  // namespace Sample
