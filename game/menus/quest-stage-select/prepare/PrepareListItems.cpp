/*
 * Drives two kinds of list entries: a friend who can be taken along, and a purchasable booster
 * item. Both are filled through Initialize, keep their model, and write selection changes into it
 * while swapping sprites, labels and sounds to match. The friend view works on its own clone of
 * the model and, once initialized, refreshes its waiting time every second until the friend can be
 * followed again. The item view checks the player's coins before it accepts a selection, and tells
 * its owner through a callback when an accepted selection is made or lifted.
 */
#include "game/menus/quest-stage-select/prepare/PrepareListItems.h"

#include <cstdint>
#include <string>

#include "game/common/AppTime.h"
#include "game/common/CharacterThumbnail.h"
#include "game/common/CommonPopup.h"
#include "game/common/ConstantValues.h"
#include "game/common/I18n.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/SeEvent.h"
#include "game/common/SoundManager.h"
#include "game/common/StringUtils.h"
#include "game/common/User.h"
#include "game/common/WidgetUtils.h"
#include "game/common/menus/MenuHeaderController.h"
#include "game/common/menus/MenuHeaderManager.h"
#include "game/menus/quest-stage-select/prepare/QuestStageSelectPrepareCommand.h"
#include "game/model/CharacterModel.h"
#include "game/model/MainQuestGuideModel.h"
#include "game/model/PlayerModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/DateTime.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "scripting-api/object/GameObject.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"

namespace Vantor::Menus::QuestStageSelect::Prepare {
namespace {
using System::String;
using Texts = System::Collections::Generic::Dictionary<String*, String*>;

// args carries the values for the message's named placeholders; plain messages leave it null.
String* ItemText(const char* key, System::Object* args = nullptr) {
    return Vantor::I18n::GetMessage(String::New(key), args);
}

namespace Widgets = ::Vantor::Common::Widgets;

// A label that isn't wired up is skipped, so callers can pass their fields unchecked.
void SetLabel(UILabel* label, String* text) {
    if (label != nullptr) label->set_text(text);
}

void ShowOneButtonPopup(String* message) {
    auto* close = managed::New<Vantor::Common::PopupButton>(
        ItemText("ui_close"),
        managed::NewDelegate<System::Action>([] { Vantor::Common::CommonPopup::get_Instance()->Close(); }),
        Vantor::Common::ButtonSoundType::None);
    Vantor::Common::CommonPopup::get_Instance()->Open(String::Empty(), message, close, false);
}
}  // namespace

// --- FriendItemView ---

int32_t FriendItemView::GetFriendPoint(FriendModel* entry) {
    // The friend only decides between zero and the constant: the points are the same for every
    // non-null friend, and also 0 when the master data has no such constant.
    if (entry == nullptr) return 0;
    int32_t points = 0;
    return Vantor::Common::TryMasterConstantInt("quest.follow_friend_friend_point", points) ? points : 0;
}

// The first argument is ignored; the result is that of the overload above.
int32_t FriendItemView::GetFriendPoint(System::Object*, FriendModel* entry) { return GetFriendPoint(entry); }

// Builds the text in two passes. The message's named values are first replaced by the numbered
// slots {0} and {1}, then FormatString fills those with the numbers. With 2 hours and 5 minutes,
// "hour" becomes {0} and then 2, "minute" becomes {1} and then 5.
String* FriendItemView::NextFollowText(int32_t hours, int32_t minutes) {
    auto* values = managed::New<Texts>();
    String* format = nullptr;
    if (hours < 1) {
        // Minutes stay slot {1} even without an hour part, because FormatString below is always
        // given hours first and minutes second.
        values->set_Item(MORVA_LITERAL("minute"), MORVA_LITERAL("{1}"));
        format = ItemText(nextFollowMinuteKey, values);
    } else {
        values->set_Item(MORVA_LITERAL("hour"), MORVA_LITERAL("{0}"));
        values->set_Item(MORVA_LITERAL("minute"), MORVA_LITERAL("{1}"));
        format = ItemText(nextFollowHourMinuteKey, values);
    }
    if (format == nullptr) return String::Empty();
    String* text = nullptr;
    // Downloaded text that is no composite format shows as it stands.
    if (managed::CatchManaged([&] { text = managed::corlib::FormatString(format->View(), hours, minutes); }) != nullptr)
        return format;
    return text;
}

// Can be called repeatedly on the same view. A model equal to the one shown returns before
// anything is redrawn, and then the new callback and team are not taken over either. A null model
// drops the current one but leaves the labels as they were.
void FriendItemView::Initialize(FriendModel* model, Model::TeamModel* team, FollowAction* onFollow, bool playSound) {
    oldModel = currentModel.Get() != nullptr ? currentModel->Clone() : nullptr;
    // The clone keeps later changes to the selected and can-follow flags in this view; the
    // caller's model does not receive them.
    currentModel = model != nullptr ? model->Clone() : nullptr;
    if (oldModel.Get() != nullptr && currentModel.Get() != nullptr && oldModel->Equals(currentModel.Get())) return;
    if (currentModel.Get() == nullptr) return;
    onFollowButtonClicked = onFollow;
    SetLabel(canFollowLeftLabel.Get(), ItemText(canfollowRestKey));
    SetLabel(canFollowTimeLeftPrefixLabel.Get(), ItemText(canfollowRestTimePrefixKey));
    auto* player = currentModel->get_Player();
    SetLabel(userNameLabel.Get(),
             player != nullptr && player->get_Name() != nullptr ? player->get_Name() : String::Empty());
    Model::CharacterModel* leader = currentModel->get_LeaderCharacter();
    SetLabel(userLevelLabel.Get(), String::New(std::to_string(leader != nullptr ? leader->get_Level() : 0)));
    // Without a team the point label and the previously stored team stay untouched.
    if (team != nullptr) {
        mainTeam = team;
        SetLabel(friendPointLabel.Get(),
                 Vantor::Utils::StringUtils::GetStringValueWithSign(GetFriendPoint(currentModel.Get())));
    }
    if (thumbnail && leader != nullptr) {
        Vantor::Common::CharacterThumbnailView* shown = thumbnail->get_Thumbnail();
        // The thumbnail is rebuilt only when the leader's id changes; a refresh with the same
        // leader keeps the existing one and its click handler.
        const bool same = shown != nullptr && shown->get_Character() != nullptr &&
                          shown->get_Character()->get_Id() == leader->get_Id();
        if (!same) {
            FriendItemView* self = this;
            thumbnail->Initialize(leader, managed::NewDelegate<Vantor::Common::CharacterThumbnailView::ClickCallback>(
                                              [self](Model::CharacterModel* c) { self->OnThumbnailClicked(c); }));
            thumbnail->set_ThumbnailDepth(50);
            // Fetched again rather than reusing shown, which was read before Initialize and may
            // have been null.
            if (auto* view = thumbnail->get_Thumbnail()) view->VisibleLoupe(true);
        }
    }
    // playSound only governs the deselect sound; Select plays its own whenever it goes through.
    if (currentModel->get_IsSelected())
        Select();
    else
        Deselect(playSound);
    // The flag limits the view to one timer however often Initialize runs. The first tick comes
    // without delay, then one each second, and the method is found by name, so a rename must also
    // change the strings here and in OnDestroy.
    if (!repeating) {
        repeating = true;
        InvokeRepeating(MORVA_LITERAL("UpdateFriendAccompanyTime"), 0.0f, 1.0f);
    }
}

void FriendItemView::OnDestroy() { CancelInvoke(MORVA_LITERAL("UpdateFriendAccompanyTime")); }

// Does nothing for a friend who can't be followed yet, so the flag, button text and sprite all
// keep their state.
void FriendItemView::Select() {
    if (currentModel.Get() == nullptr || !currentModel->get_CanFollow()) return;
    currentModel->set_IsSelected(true);
    SetLabel(selectButtonLabel.Get(), ItemText("common_lift"));
    if (selectButtonSprite) selectButtonSprite->set_spriteName(MORVA_LITERAL(selectedButtonSpriteName));
    Widgets::PlaySe(Vantor::Common::SeEvent::ItemSelect);
}

// Resets the button even when no model is set, unlike Select.
void FriendItemView::Deselect(bool playSound) {
    if (currentModel.Get() != nullptr) currentModel->set_IsSelected(false);
    SetLabel(selectButtonLabel.Get(), ItemText("common_select"));
    if (selectButtonSprite) selectButtonSprite->set_spriteName(MORVA_LITERAL(notSelectedButtonSpriteName));
    if (playSound) Widgets::PlaySe(Vantor::Common::SeEvent::ItemUnselect);
}

void FriendItemView::UpdateFriendPoint() {
    SetLabel(friendPointLabel.Get(),
             Vantor::Utils::StringUtils::GetStringValueWithSign(GetFriendPoint(currentModel.Get())));
}

// A followable friend's player ID goes to the callback, and nothing happens if the callback or
// player is absent. Otherwise a popup tells how long is left to wait.
void FriendItemView::FollowButtonClicked() {
    FriendModel* entry = currentModel.Get();
    if (entry == nullptr) return;
    if (entry->get_CanFollow()) {
        if (onFollowButtonClicked.Get() != nullptr && entry->get_Player() != nullptr)
            onFollowButtonClicked->Invoke(entry->get_Player()->get_ID());
        return;
    }
    const managed::corlib::TimeSpan rest =
        entry->get_NextFollowableDate() - Vantor::Common::AppTime::get_LocalTimeNow();
    Vantor::Common::CommonPopup::get_Instance()->Open(String::Empty(), NextFollowText(rest.Hours(), rest.Minutes()),
                                                      Vantor::Common::ButtonSoundType::Default);
}

// The timer's tick. It switches between two looks: select button shown and mask clear, or button
// hidden, waiting notice shown and mask at half opacity. It also runs after the model was cleared,
// hence the null check.
void FriendItemView::UpdateFriendAccompanyTime() {
    FriendModel* entry = currentModel.Get();
    if (entry == nullptr) return;
    MorvaEngine::GameObject* button = selectButtonSprite ? selectButtonSprite->get_gameObject() : nullptr;
    if (entry->get_CanFollow()) {
        if (button != nullptr) button->SetActive(true);
        if (cannotFollowGameObject) cannotFollowGameObject->SetActive(false);
        if (maskSprite) maskSprite->set_alpha(0.0f);
        return;
    }
    if (button != nullptr) button->SetActive(false);
    if (cannotFollowGameObject) cannotFollowGameObject->SetActive(true);
    if (maskSprite) maskSprite->set_alpha(0.5f);
    const managed::corlib::DateTimeOffset now = Vantor::Common::AppTime::get_LocalTimeNow();
    const managed::corlib::TimeSpan rest = entry->get_NextFollowableDate() - now;
    // Whole hours come from the total ticks, so they go on past a day: 25 hours and 5 minutes show
    // as "25:05". Seconds are cut off, so the last minute reads "0:00".
    const int64_t hours = rest.ticks / managed::corlib::TimeSpan::TicksPerHour;
    // Once the date has passed the minutes turn negative; the sign is dropped so that no minus
    // appears in the label.
    const int32_t minutes = rest.Minutes() < 0 ? -rest.Minutes() : rest.Minutes();
    SetLabel(canFollowTimeLabel.Get(), managed::corlib::FormatString(u"{0:#0}:{1:00}", hours, minutes));
    // Only the flag changes here. The button comes back on the next tick, when the first branch
    // above sees it.
    if (!(now < entry->get_NextFollowableDate())) entry->set_CanFollow(true);
}

// The character must be in the parameter before NextScene is called with it.
void FriendItemView::OnThumbnailClicked(Model::CharacterModel* character) {
    Vantor::Common::SceneManager* scenes = Vantor::Common::SceneManager::get_Instance();
    Model::SceneParameter* parameter = scenes->GetParameter(Vantor::Common::Scenes::CharacterDetailSimple);
    parameter->Set<Model::CharacterModel*>("character", character);
    scenes->NextScene(Vantor::Common::Scenes::CharacterDetailSimple, parameter, nullptr, true);
}

// --- QuestItemItemView ---

String* QuestItemItemView::GetItemSpriteName(String* contentType, bool on) {
    // A null or unknown type falls back to the "booster_hp" sprite. For example, "atk_up" with on
    // set gives "booster_atk_on".
    const std::string type = contentType != nullptr ? contentType->ToUTF8() : std::string();
    std::string name = "booster_hp";
    if (type == "atk_up") name = "booster_atk";
    if (type == "crt_up") name = "booster_crt";
    if (type == "def_up") name = "booster_def";
    if (type == "team_battle_point_up") name = "booster_score";
    return String::New(name + (on ? "_on" : "_off"));
}

// Team battle points are shown as a factor, other types as a percentage: a rate of 200 reads "×2"
// for the former, and 20 reads "+20%" for the latter.
String* QuestItemItemView::IncreaseRateText(QuestItemItemModel* item) {
    if (item == nullptr) return String::Empty();
    if (item->get_ContentType()->EqualsUtf8("team_battle_point_up"))
        return managed::corlib::FormatString(u"×{0:n0}", item->get_IncreaseRate() / 100);
    return String::New("+" + std::to_string(item->get_IncreaseRate()) + "%");
}

int32_t QuestItemItemView::get_Price() const { return model.Get() != nullptr ? model->get_Price() : 0; }

bool QuestItemItemView::get_IsSelected() const { return model.Get() != nullptr && model->get_IsSelected(); }

// The item is held directly, not cloned, so selecting it here changes the caller's object. The
// sprite starts in its "off" form.
void QuestItemItemView::Initialize(QuestItemItemModel* item, System::Action* selected) {
    model = item;
    onSelected = selected;
    if (item == nullptr) return;
    if (itemSprite) itemSprite->set_spriteName(GetItemSpriteName(item->get_ContentType(), false));
    SetLabel(priceLabel.Get(), String::New(std::to_string(item->get_Price())));
    SetLabel(itemNameLabel.Get(), item->get_Name());
    SetLabel(increaseRateLabel.Get(), IncreaseRateText(item));
}

// Toggles the selection first and then checks it, undoing it if the coins don't suffice.
// isCheckCost remembers that this item's price was accepted, so the callback runs once per
// accepted change and not for a refused one.
void QuestItemItemView::OnItemSelected() {
    QuestItemItemModel* item = model.Get();
    if (item == nullptr) return;
    item->set_IsSelected(!item->get_IsSelected());
    if (item->get_IsSelected() && !isCheckCost) {
        Model::PlayerModel* player = Vantor::Common::User::get_Player();
        auto* header = Menus::Common::MenuHeaderManager::GetController();
        const int64_t total = header != nullptr ? header->get_BuffItemTotalPurchase() : 0;
        // Coins minus what is already chosen minus this price, in 64 bits so the subtraction can't
        // overflow. With 1000 coins and 700 chosen, a price of 300 leaves 0 and passes, while 400
        // leaves -100 and is refused. A missing player counts as 0 coins, a missing header as
        // nothing chosen.
        const int64_t left = int64_t(player != nullptr ? player->get_Coin() : 0) - total - item->get_Price();
        if (left < 0) {
            ShowOneButtonPopup(ItemText("ui_buffitem_not-enough_message"));
            item->set_IsSelected(false);
            if (itemSprite) itemSprite->set_spriteName(GetItemSpriteName(item->get_ContentType(), false));
            return;
        }
        Widgets::PlaySe(Vantor::Common::SeEvent::ItemSelect);
        // Set before the callback, so a listener that reads this view already finds the new state;
        // the sprite follows only afterwards.
        isCheckCost = true;
        if (onSelected.Get() != nullptr) onSelected->Invoke();
    } else if (!item->get_IsSelected() && isCheckCost) {
        Widgets::PlaySe(Vantor::Common::SeEvent::ItemUnselect);
        isCheckCost = false;
        if (onSelected.Get() != nullptr) onSelected->Invoke();
    }
    if (itemSprite) itemSprite->set_spriteName(GetItemSpriteName(item->get_ContentType(), item->get_IsSelected()));
}

// The Params strings are separate from the C++ parameter names: team is listed as mainTeam and
// onFollow as onFollowButtonClicked, so renaming one does not change the other.
MORVA_BIND(FriendItemView) {
    MORVA_FIELD(currentModel);
    MORVA_FIELD(oldModel);
    MORVA_FIELD(mainTeam);
    MORVA_FIELD(onFollowButtonClicked);
    MORVA_FIELD(thumbnail);
    MORVA_FIELD(userNameLabel);
    MORVA_FIELD(userLevelLabel);
    MORVA_FIELD(friendPointLabel);
    MORVA_FIELD(cannotFollowGameObject);
    MORVA_FIELD(canFollowLeftLabel);
    MORVA_FIELD(canFollowTimeLeftPrefixLabel);
    MORVA_FIELD(canFollowTimeLabel);
    MORVA_FIELD(maskSprite);
    MORVA_FIELD(selectButtonSprite);
    MORVA_FIELD(selectButtonLabel);
    MORVA_METHOD(Initialize).Params("model, mainTeam, onFollowButtonClicked, playSound");
    MORVA_METHOD(Select);
    MORVA_METHOD(Deselect).Params("playSound");
    MORVA_METHOD(UpdateFriendPoint);
    MORVA_METHOD(FollowButtonClicked);
    MORVA_METHOD(UpdateFriendAccompanyTime);
    MORVA_METHOD(OnDestroy);
    // The two functions share a name, so each is bound by its full signature.
    MORVA_OVERLOAD(GetFriendPoint, (int32_t(FriendModel*))).Params("friend");
    MORVA_OVERLOAD(GetFriendPoint, (int32_t(System::Object*, FriendModel*))).Params("context, friend");
}

MORVA_BIND(QuestItemItemView) {
    MORVA_FIELD(model);
    MORVA_FIELD(onSelected);
    MORVA_FIELD(isCheckCost);
    MORVA_FIELD(itemSprite);
    MORVA_FIELD(priceLabel);
    MORVA_FIELD(itemNameLabel);
    MORVA_FIELD(increaseRateLabel);
    MORVA_METHOD(Initialize).Params("model, onSelected");
    MORVA_METHOD(OnItemSelected);
    MORVA_METHOD(GetItemSpriteName).Params("contentType, on");
    MORVA_GETTER(Price);
    MORVA_GETTER(IsSelected);
}

}  // namespace Vantor::Menus::QuestStageSelect::Prepare
