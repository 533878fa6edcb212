/*
 * Builds a theater screen in code, together with the master-data tables that a test feeds to it.
 * SetUp makes the UI root with its camera, ServeStage assembles the slot and the panels as
 * inactive objects and serves them by path, and MakePlayer adds the controller. ServeStage has to
 * come before MakePlayer, because the controller loads the panels as it wakes. The served objects
 * are also held in prefabs_, from which TearDown destroys them after the player and the UI root.
 */
#include "game/menus/character-theater/tests/TheaterStage.h"

#include <string>

#include "game/common/SeEvent.h"
#include "game/common/SoundManager.h"
#include "game/masterdata/records/MCharacterTheater.h"
#include "game/masterdata/records/MCharacterVisual.h"
#include "game/menus/character-theater/CharacterTheaterController.h"
#include "game/menus/character-theater/views/BackgroundView.h"
#include "game/menus/character-theater/views/CameraShakeView.h"
#include "game/menus/character-theater/views/CharacterViews.h"
#include "game/menus/character-theater/views/FadableView.h"
#include "game/menus/character-theater/views/FullScreenSlidableView.h"
#include "game/menus/character-theater/views/FullScreenViews.h"
#include "game/menus/character-theater/views/SpecialEffectViews.h"
#include "game/menus/character-theater/views/TapDispatcherView.h"
#include "game/menus/character-theater/views/ThumbnailView.h"
#include "game/menus/character-theater/views/WindowView.h"
#include "platform/managed/Array.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Renderer.h"
#include "scripting-api/rendering/Sprite.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UIAtlas.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UISpriteData.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/core/widgets/UIWidget.h"

namespace theatertest {

using gametest::S;
using MorvaEngine::GameObject;
using namespace Vantor::Menus::CharacterTheater;

namespace {

// Makes a child object under the parent. Passing false to SetParent keeps the local position,
// rotation and scale, so the child sits at the parent's origin. The parent must not be null.
GameObject* Child(const char* name, GameObject* parent) {
    auto* go = managed::New<GameObject>(S(name));
    go->get_transform()->SetParent(parent->get_transform(), false);
    return go;
}

// Adds a widget of type W and gives it a size, returning the component so that the caller can
// store it in a view's field or reach its object. W has to offer set_width and set_height.
template <class W>
W* Sized(GameObject* go, int32_t width, int32_t height) {
    auto* w = go->AddComponent<W>();
    w->set_width(width);
    w->set_height(height);
    return w;
}

// An inactive root with a panel: a prefab that only its spawned copies wake.
GameObject* PanelPrefab(const char* name, int32_t depth) {
    auto* root = managed::New<GameObject>(S(name));
    // Switched off before the first component is added, because a component added to an active
    // object wakes at once. Children added later stay asleep too, as their parent is inactive.
    root->SetActive(false);
    root->AddComponent<UIPanel>()->set_depth(depth);
    return root;
}

}  // namespace

// The columns named in the list are the ones stored as text, so background_resource_2d_id stays a
// string even when it holds digits. A text column newly used by a test has to be added to this
// list.
SampleData::MasterTable Theaters(const std::vector<masterdatatest::RecordRow>& rows) {
    return masterdatatest::RecordTable(Vantor::Model::Orvels::MCharacterTheater::SELECT_STMT,
                                       {"background_resource_2d_id", "m_character_visual_id_window_narrator",
                                        "window_text", "bgm_event_name", "se", "event_name"},
                                       rows);
}

// Makes one row per id, in the order given: {7, 8} yields rows with the ids "7" and "8". An empty
// list yields a table without rows, and a repeated id is not filtered out.
SampleData::MasterTable PlainVisuals(std::initializer_list<int> ids) {
    std::vector<masterdatatest::RecordRow> rows;
    // Row values are strings, hence the to_string. The resource id "0" is what marks a visual as
    // having no 2-D resource.
    for (int id : ids) rows.push_back({{"id", std::to_string(id)}, {"resource_2d_id", "0"}, {"visual_size", "M1"}});
    return masterdatatest::RecordTable(Vantor::Model::Orvels::MCharacterVisual::SELECT_STMT,
                                       {"name", "resource_2d_id", "visual_size"}, rows);
}

// Turns the managed name into a std::string, so tests can compare it directly with the posted
// events.
std::string EventOf(Vantor::Common::SeEvent effect) {
    return gametest::U(Vantor::Common::SoundManager::GetSeEventName(effect));
}

// The base class sets up first, before any object of the stage is made. Panels are not served
// here; a test that needs them calls ServeStage itself.
void TheaterStageTest::SetUp() {
    TheaterTest::SetUp();
    uiRoot_ = managed::New<GameObject>(S("UI Root"));
    Child("Camera", uiRoot_.Get())->AddComponent<MorvaEngine::Camera>();
}

void TheaterStageTest::TearDown() {
    // The player goes first, while the panels it works with still exist. The IsAlive checks cover
    // a test that made no player or destroyed one itself. DestroyImmediate is used because no
    // further frame is stepped here to carry out a delayed destruction.
    if (managed::IsAlive(player_.Get())) MorvaEngine::Object::DestroyImmediate(player_->get_gameObject());
    // The panels go before the prefabs their views would still spawn from.
    if (managed::IsAlive(uiRoot_.Get())) MorvaEngine::Object::DestroyImmediate(uiRoot_.Get());
    for (auto& prefab : prefabs_)
        if (managed::IsAlive(prefab.Get())) MorvaEngine::Object::DestroyImmediate(prefab.Get());
    // The list is emptied so that no reference to a destroyed prefab is left when the base class
    // tears down, which comes last, in reverse of SetUp.
    prefabs_.clear();
    TheaterTest::TearDown();
}

// Builds the six prefabs one after another. Each is made inactive, filled, wired through its
// views' public fields, kept in prefabs_ and served under the path it is loaded by. A changed path
// or an unset field shows up when the player loads the panels, not here.
void TheaterStageTest::ServeStage() {
    // The slot: root widget pivoted at its centre over the standing picture, the face and the emotion point.
    GameObject* slot = managed::New<GameObject>(S("CharacterPositionView"));
    slot->SetActive(false);
    UIWidget* slotWidget = Sized<UIWidget>(slot, 100, 100);
    auto* twoStep = slot->AddComponent<TwoStepFadableView>();
    auto* slidable = slot->AddComponent<CharacterSlidableView>();
    auto* view = slot->AddComponent<CharacterPositionView>();
    GameObject* stand = Child("Stand", slot);
    auto* standing = Sized<UITexture>(stand, 100, 100);
    // Zero offsets on the four sides make the standing picture follow the edges of the slot
    // widget, so its size changes with the slot.
    standing->SetAnchor(slot, 0, 0, 0, 0);
    auto* face = Sized<UITexture>(Child("Face", stand), 10, 10);
    face->SetAnchor(stand);
    GameObject* emotionObject = Child("Emotion", slot);
    auto* emotionWidget = Sized<UIWidget>(emotionObject, 2, 2);
    emotionWidget->SetAnchor(stand);
    auto* emotion = emotionObject->AddComponent<EmotionView>();
    // The emotion view and the slot view refer to each other: this is the way back, and
    // view->emotion below is the way forward.
    emotion->character = view;
    emotion->widget = emotionWidget;
    twoStep->widget = slotWidget;
    // Entry 0 is the standing picture and entry 1 the face. The fade and slide views share
    // slotWidget, so both act on the slot as a whole.
    twoStep->textures = managed::Array<UITexture*>::New(2);
    (*twoStep->textures)[0] = standing;
    (*twoStep->textures)[1] = face;
    slidable->widget = slotWidget;
    view->mainCharacterTexture = standing;
    view->faceTexture = face;
    view->emotion = emotion;
    prefabs_.emplace_back(slot);
    ServeResource("Default/Prefabs/Menus/CharacterTheater/CharacterPositionView", slot);

    // Background: picture with its adjuster, margin, tint, copy template, end-page ring and the linework.
    GameObject* backgroundPanel = PanelPrefab("BackgroundPanel", 10);
    GameObject* backgroundRoot = Child("Background", backgroundPanel);
    Sized<UIWidget>(backgroundRoot, 1136, 640);
    backgroundRoot->AddComponent<FadableView>();
    auto* background = backgroundRoot->AddComponent<BackgroundView>();
    background->margin = Sized<UITexture>(Child("Margin", backgroundRoot), 1136, 640);
    GameObject* image = Child("Image", backgroundRoot);
    Sized<UITexture>(image, 1136, 640);
    // The adjuster goes on the object that already carries the picture's UITexture, and image
    // points to the adjuster, not to the texture.
    background->image = image->AddComponent<AdjusterAsBackground>();
    background->transparentEffect = Sized<UITexture>(Child("Tint", backgroundRoot), 1136, 640);
    // The template for copies of the picture is a sibling of Image, with a texture component of
    // its own.
    GameObject* source = Child("PovSource", backgroundRoot);
    Sized<UITexture>(source, 1136, 640);
    background->povSource = source;
    GameObject* ring = Child("Ring", backgroundRoot);
    auto* end = ring->AddComponent<EndPageButtonView>();
    end->outer = Sized<UISprite>(Child("Outer", ring), 40, 40);
    end->inner = Sized<UISprite>(Child("Inner", ring), 20, 20);
    background->endPageButton = end;
    // The linework hangs directly under the panel, beside Background, so it is not a child of the
    // widget that carries the fade.
    Child("Linework", backgroundPanel)->AddComponent<ConcentratedLineworkView>();
    prefabs_.emplace_back(backgroundPanel);
    ServeResource("Default/Prefabs/Menus/CharacterTheater/BackgroundPanel", backgroundPanel);

    // Panel depths rise in steps of ten, from 10 for the background to 50 for the fill. A higher
    // depth is drawn on top, so characters stand before the background, windows before characters,
    // and the fill covers everything else.
    GameObject* characterPanel = PanelPrefab("CharacterPanel", 20);
    auto* container = characterPanel->AddComponent<CharacterPositionContainerView>();
    // The container sits on the panel root itself, so its parent panel is the one on the same
    // object. No slots are placed here; the slot prefab served above supplies them.
    container->parentPanel = characterPanel->GetComponent<UIPanel>();
    prefabs_.emplace_back(characterPanel);
    ServeResource("Default/Prefabs/Menus/CharacterTheater/CharacterPanel", characterPanel);

    // Windows: talk window, system window, the tap dispatcher, the skip button and an empty thumbnail row.
    GameObject* windowPanel = PanelPrefab("WindowPanel", 30);
    GameObject* talkObject = Child("TalkWindow", windowPanel);
    Sized<UIWidget>(talkObject, 1000, 200);
    talkObject->AddComponent<FadableView>();
    auto* arrow =
        Sized<UISprite>(Child("Arrow", talkObject), 20, 20)->get_gameObject()->AddComponent<NextPageButtonView>();
    GameObject* talkRing = Child("Ring", talkObject);
    auto* talkEnd = talkRing->AddComponent<EndPageButtonView>();
    talkEnd->outer = Sized<UISprite>(Child("Outer", talkRing), 40, 40);
    talkEnd->inner = Sized<UISprite>(Child("Inner", talkRing), 20, 20);
    auto* talk = talkObject->AddComponent<WindowView>();
    talk->background = Sized<UISprite>(Child("Frame", talkObject), 1000, 200);
    // Makes a label with the test font. Under ResizeHeight the label keeps its width and takes its
    // height from its text, so h is merely a starting height while w decides where lines wrap.
    auto label = [this](const char* name, int32_t w, int32_t h, GameObject* parent) {
        auto* l = Child(name, parent)->AddComponent<UILabel>();
        l->set_bitmapFont(font_.Get());
        l->set_fontSize(32);
        l->set_overflowMethod(UILabel::Overflow::ResizeHeight);
        l->set_width(w);
        l->set_height(h);
        return l;
    };
    talk->nameLabel = label("Name", 200, 40, talkObject);
    talk->displayLabel = label("Text", 400, 120, talkObject);
    talk->nextPage = arrow;
    talk->endPage = talkEnd;
    GameObject* systemObject = Child("SystemWindow", windowPanel);
    Sized<UIWidget>(systemObject, 1000, 600);
    systemObject->AddComponent<FadableView>();
    auto* system = systemObject->AddComponent<SystemWindowView>();
    system->background = Sized<UITexture>(Child("Frame", systemObject), 1000, 600);
    // The measuring label has the same font, size and width as the display label, so a text wraps
    // alike in both and a measurement in one holds for the other.
    system->measureLabel = label("Measure", 400, 600, systemObject);
    system->displayLabel = label("Display", 400, 600, systemObject);
    Child("Taps", windowPanel)->AddComponent<TapDispatcherView>();
    Child("Skip", windowPanel)->AddComponent<SkipButtonView>();
    GameObject* row = Child("ThumbnailRow", windowPanel);
    Sized<UIWidget>(row, 1136, 640);
    row->AddComponent<FadableView>();
    // An array of length zero, not null, so a loop over the thumbnails simply runs no rounds.
    row->AddComponent<ThumbnailView>()->thumbnails = managed::Array<ThumbnailItemView*>::New(0);
    prefabs_.emplace_back(windowPanel);
    ServeResource("Default/Prefabs/Menus/CharacterTheater/WindowPanel", windowPanel);

    // Full screen: the screen's size, the fade sheet, the slide, six special effects and the rank-up view.
    GameObject* fullPanel = PanelPrefab("FullScreenEffectPanel", 40);
    GameObject* screen = Child("Screen", fullPanel);
    Sized<UIWidget>(screen, 1136, 640);
    screen->AddComponent<FullScreenSizeView>();
    GameObject* sheet = Child("FadeSheet", fullPanel);
    Sized<UITexture>(sheet, 1136, 640);
    sheet->AddComponent<FadableView>();
    sheet->AddComponent<FullScreenFadableView>();
    GameObject* slideObject = Child("Slide", fullPanel);
    Sized<UIWidget>(slideObject, 10, 640);
    auto* slide = slideObject->AddComponent<FullScreenSlidableView>();
    // The atlas lives inside the panel, so the sprite's reference to it stays within the prefab
    // when the panel is copied.
    auto* atlas = Child("Atlas", fullPanel)->AddComponent<UIAtlas>();
    auto* edge = managed::New<UISpriteData>();
    edge->name = S("edge");
    edge->SetRect(0, 0, 32, 640);
    atlas->get_spriteList()->Add(edge);
    auto* edgeSprite = Child("Edge", slideObject)->AddComponent<UISprite>();
    edgeSprite->set_atlas(atlas);
    edgeSprite->set_spriteName(S("edge"));
    slide->sprite = edgeSprite;
    slide->texture = Child("Body", slideObject)->AddComponent<UITexture>();
    auto* special = Child("Effects", fullPanel)->AddComponent<FullScreenSpecialEffectView>();
    special->effects = managed::Array<GameObject*>::New(6);
    for (int32_t i = 0; i < 6; ++i) {
        // Names count from 1 while indices count from 0, so entry 0 is "Effect1" and entry 5 is
        // "Effect6". The joined string lives until the end of the statement, which keeps c_str()
        // valid during the call.
        GameObject* effect = Child(("Effect" + std::to_string(i + 1)).c_str(), special->get_gameObject());
        effect->SetActive(false);
        (*special->effects)[i] = effect;
    }
    GameObject* rankRoot = Child("RankUp", fullPanel);
    auto* rankUp = rankRoot->AddComponent<RankUpView>();
    rankUp->icon = Child("Icon", rankRoot)->AddComponent<MorvaEngine::SpriteRenderer>();
    rankUp->iconAdd = Child("IconAdd", rankRoot)->AddComponent<MorvaEngine::SpriteRenderer>();
    // The array has two places but no sprites are put in them, so a test that shows a rank icon
    // has to supply its own.
    rankUp->icons = managed::Array<MorvaEngine::Sprite*>::New(2);
    rankUp->mainEffect = Child("Main", rankRoot);
    rankUp->subEffects = managed::Array<GameObject*>::New(2);
    (*rankUp->subEffects)[0] = Child("Sub1", rankRoot);
    (*rankUp->subEffects)[1] = Child("Sub2", rankRoot);
    prefabs_.emplace_back(fullPanel);
    ServeResource("Default/Prefabs/Menus/CharacterTheater/FullScreenEffectPanel", fullPanel);

    GameObject* fillPanel = PanelPrefab("FillPanel", 50);
    // The fill has a panel to itself, apart from the fade sheet and the slide, so it can cover
    // those as well.
    Sized<UITexture>(Child("Fill", fillPanel), 1136, 640)->get_gameObject()->AddComponent<FullScreenFillView>();
    prefabs_.emplace_back(fillPanel);
    ServeResource("Default/Prefabs/Menus/CharacterTheater/FillPanel", fillPanel);
}

// The object is active, so the controller wakes inside AddComponent and its panels are requested
// before this returns. player_ holds a single player, and TearDown destroys just that one, so call
// this once per test.
CharacterTheaterController* TheaterStageTest::MakePlayer() {
    auto* go = managed::New<GameObject>(S("Theater"));
    player_ = go->AddComponent<CharacterTheaterController>();
    return player_.Get();
}

}  // namespace theatertest
