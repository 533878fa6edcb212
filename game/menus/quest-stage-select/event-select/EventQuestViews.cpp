/*
 * Fills the event popup's widgets from an EventQuestItemModel and hands clicks back through
 * delegates. A list banner sets its look once in Initialize and, for a running item with dates,
 * refreshes its countdown every second until it switches itself to the closed look. The detail
 * pane rebuilds its difficulty boxes for the quest it is given, and a click travels from box to
 * pane to the pane's callback, carrying only the level. Textures come through asynchronous loads,
 * so their callbacks first check that the target is still alive.
 */
#include "game/menus/quest-stage-select/event-select/EventQuestViews.h"

#include <string>

#include "game/common/AppTime.h"
#include "game/common/GridChildren.h"
#include "game/common/I18n.h"
#include "game/common/RawImageLoader.h"
#include "game/common/WebViewPopup.h"
#include "game/common/WidgetUtils.h"
#include "game/model/QuestStateResponse.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/interaction/UIGrid.h"

namespace Vantor::Menus::QuestStageSelect::EventSelect {
namespace {
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using System::String;
using Texts = System::Collections::Generic::Dictionary<String*, String*>;

// Looks up a message with a single named value: key "ui_event_quest_period_days", name "days" and
// value 3 pass the pair "days" = "3" to I18n.
String* EventText(const char* key, const char* name, int value) {
    auto* values = managed::New<Texts>();
    values->set_Item(String::New(name), String::New(std::to_string(value)));
    return I18n::GetMessage(key, values);
}
namespace Widgets = ::Vantor::Common::Widgets;
// A missing or destroyed sprite is skipped, so callers can pass a reference's Get() without
// testing it.
void SetFrame(UISprite* sprite, const char* name) {
    if (managed::IsAlive(sprite)) sprite->set_spriteName(String::New(name));
}
// Maps channels of 0 to 255 onto the engine's 0 to 1 with full alpha: 243 becomes about 0.953. The
// division is by a float, so it does not truncate to 0.
MorvaEngine::Color Of8Bit(int r, int g, int b) { return MorvaEngine::Color{r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }
}  // namespace

// --- EventQuestItemView ---

String* EventQuestItemView::RemainingText(const managed::corlib::TimeSpan& remaining) {
    // The parts are tested from largest to smallest, and the first that reaches 1 is shown alone,
    // rounded down: 1 day 5 hours reads as 1 day, and 90 minutes as 1 hour. Hours() and the
    // smaller parts leave out what the larger ones hold, so the order of the tests matters.
    if (remaining.Days() >= 1) return EventText("ui_event_quest_period_days", "days", remaining.Days());
    if (remaining.Hours() >= 1) return EventText("ui_event_quest_period_hours", "hours", remaining.Hours());
    if (remaining.Minutes() >= 1) return EventText("ui_event_quest_period_minutes", "minutes", remaining.Minutes());
    if (remaining.Seconds() >= 1) return EventText("ui_event_quest_period_seconds", "seconds", remaining.Seconds());
    return nullptr;
}

// The callback and Model are stored first because BannerTextureLoad reads the image path from
// Model. Coming soon is tested before closed, so an item with both flags gets the check text and
// not the closed look. The "new" mark is shown only on an item that is neither.
void EventQuestItemView::Initialize(EventQuestItemModel* item, Clicked* onClicked) {
    clicked = onClicked;
    Model = item;
    BannerTextureLoad();
    const bool dim = item->IsComingSoon || item->IsClosed;
    SetFrame(bannerFrameSprite.Get(), dim ? closeSpriteName : notSelectedSpriteName);
    Widgets::Alpha(comingSoonSprite.Get(), item->IsComingSoon ? 1.0f : 0.0f);
    Widgets::Alpha(newNotificationSprite.Get(), item->get_IsNew() && !dim ? 1.0f : 0.0f);
    Widgets::Alpha(closedLabel.Get(), 0.0f);
    if (item->IsComingSoon) {
        if (timeLabel) timeLabel->set_text(I18n::GetMessage("ui_event_quest_check"));
    } else if (item->IsClosed) {
        ClosedEvent();
    } else if (item->IsExistDate()) {
        // The first tick comes without delay, so the label does not wait a second for its text. An
        // item without dates starts no timer, and its time label is left as it was.
        InvokeRepeating(MORVA_LITERAL("UpdateTimeLabel"), 0.0f, 1.0f);
    }
}

// Loads the banner by the model's path and sets it on arrival. The tint for coming soon and closed
// items is applied there too, from the flags as they stand at that moment: 64 of 255 leaves about
// a quarter of the brightness.
void EventQuestItemView::BannerTextureLoad() {
    EventQuestItemView* self = this;
    Common::RawImageLoader::LoadAsync(
        Model->get_BannerImagePath(),
        managed::NewDelegate<Common::RawImageLoader::Callback>([self](String*, MorvaEngine::Texture2D* texture) {
            // The banner may have been destroyed while the load ran, so the captured pointer is
            // tested before any member is read.
            if (!managed::IsAlive(self) || !self->bannerTexture) return;
            self->bannerTexture->set_mainTexture(texture);
            if (self->Model->IsComingSoon || self->Model->IsClosed) self->bannerTexture->set_color(Of8Bit(64, 64, 64));
        }));
}

void EventQuestItemView::UpdateTimeLabel() {
    // The time left is measured against the game's own clock in AppTime. An end date already
    // passed and a remainder below one second both give a null text, which means closed: 0.4
    // seconds left already counts as over.
    const managed::corlib::TimeSpan remaining = Model->get_EndDate() - Common::AppTime::get_InGameTimeNow();
    String* text = remaining.Ticks() < 0 ? nullptr : RemainingText(remaining);
    if (text == nullptr) {
        ClosedEvent();
        // Without the cancel the timer would go on and repeat the closed look every second.
        CancelInvoke(MORVA_LITERAL("UpdateTimeLabel"));
        return;
    }
    if (timeLabel) timeLabel->set_text(text);
}

// Puts the banner into its closed look, either from Initialize for an item already closed or from
// the countdown when it runs out. It changes widgets only and leaves the model's flags alone.
void EventQuestItemView::ClosedEvent() {
    Widgets::Alpha(comingSoonSprite.Get(), 0.0f);
    Widgets::Alpha(newNotificationSprite.Get(), 0.0f);
    SetFrame(bannerFrameSprite.Get(), closeSpriteName);
    if (timeLabel) timeLabel->set_text(I18n::GetMessage("ui_teambattle_endofbattle_summary_text"));
    if (closedLabel) {
        closedLabel->set_text(I18n::GetMessage("ui_event_quest_period_closed"));
        closedLabel->set_alpha(1.0f);
    }
}

void EventQuestItemView::Select() { SetFrame(bannerFrameSprite.Get(), selectedSpriteName); }

// Goes back to the frame that Initialize chose from the flags, so a coming soon or closed item
// gets its closed frame again. The null test covers a call made before Initialize.
void EventQuestItemView::Deselect() {
    const bool dim = Model.Get() != nullptr && (Model->IsComingSoon || Model->IsClosed);
    SetFrame(bannerFrameSprite.Get(), dim ? closeSpriteName : notSelectedSpriteName);
}

void EventQuestItemView::OnClicked() {
    if (clicked.Get() != nullptr) clicked->Invoke(Model.Get());
}

void EventQuestItemView::OnDestroy() { CancelInvoke(MORVA_LITERAL("UpdateTimeLabel")); }

// --- EventQuestDifficultyBoxView ---

void EventQuestDifficultyBoxView::Initialize(Level level, bool playable, Model::QuestProgressModel* progress,
                                             EventQuestItemModel::BoolList* missions, Clicked* clicked) {
    // The order matters: the label's effect colour and the stars must be in place before
    // SpriteChanges, which darkens what it finds on a locked box. Levels other than Hard and
    // Nightmare take the normal look.
    difficulty = level;
    isEnabled = playable;
    onClicked = clicked;
    const char* bg = level == Level::Hard ? "bt_hard" : level == Level::Nightmare ? "bt_veryhard" : "bt_normal";
    const char* text = level == Level::Hard        ? "ui_difficulty_hard"
                       : level == Level::Nightmare ? "ui_difficulty_veryhard"
                                                   : "ui_difficulty_normal";
    const MorvaEngine::Color effect = level == Level::Hard        ? Of8Bit(243, 50, 50)
                                      : level == Level::Nightmare ? Of8Bit(94, 27, 177)
                                                                  : Of8Bit(0, 67, 255);
    // No progress record means the quest was not cleared at this level; otherwise the flag of this
    // level alone decides.
    isCleared = progress != nullptr && (level == Level::Hard        ? progress->get_HasClearedHard()
                                        : level == Level::Nightmare ? progress->get_HasClearedNightmare()
                                                                    : progress->get_HasClearedNormal());
    if (bgSprite) bgSprite->set_spriteName(String::New(bg));
    if (difficultyLabel) {
        difficultyLabel->set_text(I18n::GetMessage(text));
        difficultyLabel->set_effectColor(effect);
    }
    CreateMissionStarList(missions);
    SpriteChanges(isEnabled, isCleared);
}

// Replaces the old stars with one per mission, lit where the entry is true: true, false, true
// gives on, off, on. A null list leaves the grid empty.
void EventQuestDifficultyBoxView::CreateMissionStarList(EventQuestItemModel::BoolList* missions) {
    if (!missionsGrid) return;
    MorvaEngine::Transform* grid = missionsGrid->get_transform();
    Vantor::Common::DestroyChildren(grid);
    for (int32_t i = 0; missions != nullptr && i < missions->get_Count(); ++i) {
        auto* star = I18n::ResourcesLoad<GameObject>(MORVA_LITERAL(starPrefabPath));
        // If the prefab cannot be loaded the loop stops, and the grid is still laid out with the
        // stars made so far.
        if (star == nullptr) break;
        if (UISprite* sprite = star->GetComponent<UISprite>()) {
            sprite->set_spriteName(missions->get_Item(i) ? MORVA_LITERAL("star_on") : MORVA_LITERAL("star_off"));
            sprite->set_depth(5);
        }
        missionsGrid->AddChild(star->get_transform());
        // The scale is set after the star joins the grid, so 0.75 is its final local scale
        // whatever AddChild did to it.
        star->get_transform()->set_localScale(Vector3{0.75f, 0.75f, 0.75f});
    }
    missionsGrid->Reposition();
}

// The lock and the cleared mark are independent, so a locked box can still show as cleared. An
// enabled box returns early and keeps the label and star colours it has.
void EventQuestDifficultyBoxView::SpriteChanges(bool enabled, bool cleared) {
    Widgets::Alpha(lockSprite.Get(), enabled ? 0.0f : 1.0f);
    Widgets::Alpha(clearedSprite.Get(), cleared ? 1.0f : 0.0f);
    const MorvaEngine::Color grey{0.5f, 0.5f, 0.5f, 1.0f};
    if (bgSprite) bgSprite->set_color(enabled ? MorvaEngine::Color{1.0f, 1.0f, 1.0f, 1.0f} : grey);
    if (enabled) return;
    if (difficultyLabel) {
        MorvaEngine::Color c = difficultyLabel->get_color();
        // This scales the label's present colour, not a fixed one, so each further call on a
        // locked box darkens it again: 1.0, then 0.5, then 0.25.
        c.r *= 0.5f;
        c.g *= 0.5f;
        c.b *= 0.5f;
        difficultyLabel->set_color(c);
        MorvaEngine::Color e = difficultyLabel->get_effectColor();
        e.r -= c.r * 0.5f;
        e.g -= c.g * 0.5f;
        e.b -= c.b * 0.5f;
        difficultyLabel->set_effectColor(e);
    }
    if (missionsGrid) {
        MorvaEngine::Transform* grid = missionsGrid->get_transform();
        for (int32_t i = 0; i < grid->get_childCount(); ++i)
            if (UISprite* star = grid->GetChild(i)->get_gameObject()->GetComponent<UISprite>()) star->set_color(grey);
    }
}

void EventQuestDifficultyBoxView::OnButtonClicked() {
    // A locked box reports too: the screen explains why it cannot be entered.
    if (onClicked.Get() != nullptr) onClicked->Invoke(difficulty);
}

// --- EventQuestSelectDetailView ---

void EventQuestSelectDetailView::Hide() {
    // The state with no quest chosen: the prompt is shown, and the info button and both object
    // groups are hidden. Initialize reverses this when it gets an event quest.
    if (notificationLabel) {
        notificationLabel->set_text(I18n::GetMessage("ui_event_quest_please_select"));
        notificationLabel->set_alpha(1.0f);
    }
    Widgets::Show(infoButton.Get(), false);
    Widgets::Show(limitedObjs.Get(), false);
    Widgets::Show(descriptionObjs.Get(), false);
}

void EventQuestSelectDetailView::Initialize(EventQuestItemModel* item, Chosen* onChosen) {
    // A null item or a main quest shows the prompt instead. The return comes before the
    // assignments, so itemModel and callback keep their earlier values.
    if (item == nullptr || item->QuestType == Model::QuestType::Main) return Hide();
    itemModel = item;
    callback = onChosen;
    if (rankingTextTexture) {
        UITexture* ranking = rankingTextTexture.Get();
        // The callback captures the texture widget rather than the pane, so the widget's own life
        // is what it checks.
        Common::LocalizeImageLoader::LoadAsync(
            MORVA_LITERAL("text_ranking"),
            managed::NewDelegate<Common::RawImageLoader::Callback>([ranking](String*, MorvaEngine::Texture2D* t) {
                if (managed::IsAlive(ranking)) ranking->set_mainTexture(t);
            }));
    }
    if (eventDetailTexture) {
        UITexture* detail = eventDetailTexture.Get();
        Common::RawImageLoader::LoadAsync(
            item->get_MainImagePath(),
            managed::NewDelegate<Common::RawImageLoader::Callback>([detail](String*, MorvaEngine::Texture2D* t) {
                if (managed::IsAlive(detail)) detail->set_mainTexture(t);
            }));
    }
    if (holdingPeriodlabel) {
        // Joins the parts as period text, start date, space, "among" text, space, end date. No
        // space is added between the period text and the start date, so any gap there has to come
        // from the message.
        String* period = String::Concat(I18n::GetMessage("ui_event_quest_holding_period"), item->get_StartDateString());
        period = String::Concat(String::Concat(period, MORVA_LITERAL(" ")), I18n::GetMessage("ui_among"));
        period = String::Concat(String::Concat(period, MORVA_LITERAL(" ")), item->get_EndDateString());
        holdingPeriodlabel->set_text(period);
    }
    UpdateDifficultyList(item);
    if (notificationLabel) notificationLabel->set_alpha(0.0f);
    // SubDescription is a message key, not the text itself. Without one the label is emptied, so
    // the previous quest's description does not stay on screen.
    if (descpriptionLabel)
        descpriptionLabel->set_text(item->SubDescription.Get() != nullptr
                                        ? I18n::GetMessage(item->SubDescription.Get(), nullptr)
                                        : String::Empty());
    Widgets::Show(infoButton.Get(), true);
    Widgets::Show(limitedObjs.Get(), false);
    Widgets::Show(descriptionObjs.Get(), true);
}

// Gives null both when the prefab cannot be loaded and when it lacks the box component;
// UpdateDifficultyList then stops adding boxes.
EventQuestDifficultyBoxView* EventQuestSelectDetailView::CreateDifficultyBoxView() {
    auto* box = I18n::ResourcesLoad<GameObject>(MORVA_LITERAL(difficultyItemPrefabPath));
    return box != nullptr ? box->GetComponent<EventQuestDifficultyBoxView>() : nullptr;
}

// Clears the grid before looking at the item, so a null item or one without difficulties leaves no
// old boxes behind. Boxes follow the order of the dictionary's keys, and the value under each key
// says whether that level is playable.
void EventQuestSelectDetailView::UpdateDifficultyList(EventQuestItemModel* item) {
    if (!difficultyGrid) return;
    MorvaEngine::Transform* grid = difficultyGrid->get_transform();
    Vantor::Common::DestroyChildren(grid);
    if (item == nullptr || item->PlayableDifficulty.Get() == nullptr) return;
    EventQuestSelectDetailView* self = this;
    // One delegate serves all the boxes, since each passes its own level when clicked.
    auto* chosen = managed::NewDelegate<EventQuestDifficultyBoxView::Clicked>([self](Level level) {
        if (managed::IsAlive(self)) self->DifficultyButtonClicked(level);
    });
    auto* levels = item->PlayableDifficulty->get_Keys();
    for (int32_t i = 0; i < levels->get_Count(); ++i) {
        const Level level = levels->get_Item(i);
        EventQuestDifficultyBoxView* box = CreateDifficultyBoxView();
        if (box == nullptr) break;
        box->Initialize(level, item->PlayableDifficulty->get_Item(level), item->Progress.Get(),
                        item->GetMissionProgressListByDifficulty(level), chosen);
        difficultyGrid->AddChild(box->get_transform());
        box->get_transform()->set_localScale(Vector3{1.0f, 1.0f, 1.0f});
    }
    difficultyGrid->Reposition();
}

void EventQuestSelectDetailView::DifficultyButtonClicked(Level level) {
    if (callback.Get() != nullptr) callback->Invoke(level);
}

void EventQuestSelectDetailView::InformationButtonClicked() {
    // NewsId is optional, so a quest without one ignores the button, as does a pane that has had
    // no quest yet.
    if (itemModel.Get() == nullptr || !itemModel->NewsId.get_HasValue()) return;
    Common::WebViewPopup::get_Instance()->OpenEventQuestDetail(itemModel->NewsId.get_Value());
}

void EventQuestSelectDetailView::RankingButtonClicked() {
    if (itemModel.Get() == nullptr) return;
    Common::WebViewPopup::get_Instance()->OpenHelp();
}

// UpdateTimeLabel is also named as a string in InvokeRepeating and CancelInvoke, so a rename has
// to reach those literals as well as this list.
MORVA_BIND(EventQuestItemView) {
    MORVA_FIELD(bannerTexture);
    MORVA_FIELD(bannerFrameSprite);
    MORVA_FIELD(newNotificationSprite);
    MORVA_FIELD(comingSoonSprite);
    MORVA_FIELD(timeLabel);
    MORVA_FIELD(closedLabel);
    MORVA_FIELD(clicked);
    MORVA_FIELD(Model);
    MORVA_METHOD(Initialize).Params("item, clicked");
    MORVA_METHOD(Select);
    MORVA_METHOD(Deselect);
    MORVA_METHOD(OnClicked);
    MORVA_METHOD(UpdateTimeLabel);
    MORVA_METHOD(ClosedEvent);
    MORVA_METHOD(BannerTextureLoad);
    MORVA_METHOD(OnDestroy);
}

MORVA_BIND(EventQuestDifficultyBoxView) {
    MORVA_FIELD(bgSprite);
    MORVA_FIELD(difficultyLabel);
    MORVA_FIELD(missionsGrid);
    MORVA_FIELD(lockSprite);
    MORVA_FIELD(clearedSprite);
    MORVA_FIELD(difficulty);
    MORVA_FIELD(isEnabled);
    MORVA_FIELD(isCleared);
    MORVA_FIELD(onClicked);
    MORVA_METHOD(Initialize).Params("level, playable, progress, missions, onClicked");
    MORVA_METHOD(CreateMissionStarList).Params("missions");
    MORVA_METHOD(SpriteChanges).Params("isEnabled, isCleared");
    MORVA_METHOD(OnButtonClicked);
}

// The entries use the members' exact names, including the spelling descpriptionLabel, so renaming
// a member means changing its entry here too.
MORVA_BIND(EventQuestSelectDetailView) {
    MORVA_FIELD(infoButton);
    MORVA_FIELD(limitedObjs);
    MORVA_FIELD(descriptionObjs);
    MORVA_FIELD(holdingPeriodlabel);
    MORVA_FIELD(difficultyGrid);
    MORVA_FIELD(eventDetailTexture);
    MORVA_FIELD(descpriptionLabel);
    MORVA_FIELD(rankingLabel);
    MORVA_FIELD(rankingTimeLabel);
    MORVA_FIELD(rankingPointLabel);
    MORVA_FIELD(rankingTextTexture);
    MORVA_FIELD(notificationLabel);
    MORVA_FIELD(itemModel);
    MORVA_FIELD(callback);
    MORVA_METHOD(Initialize).Params("item, callback");
    MORVA_METHOD(Hide);
    MORVA_METHOD(UpdateDifficultyList).Params("item");
    MORVA_METHOD(DifficultyButtonClicked).Params("level");
    MORVA_METHOD(InformationButtonClicked);
    MORVA_METHOD(RankingButtonClicked);
    MORVA_METHOD(CreateDifficultyBoxView);
}

}  // namespace Vantor::Menus::QuestStageSelect::EventSelect
