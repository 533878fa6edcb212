/*
 * Runs the beginner and normal login-bonus screens, from master data to the stamp on today's cell
 * and the way back to the previous scene. A scene creates the view model and command and hands
 * them to its view, whose Initialize binds handlers, sets the day count from the scene parameter
 * and then publishes the day items. Publishing the items fills the grid cells, and a nonzero day
 * starts a state machine that Update drives frame by frame. The day must be set before the items,
 * because filling the cells reads it. After the stamp the beginner screen waits for a press, while
 * the normal one plays a character theater about the reward.
 */
#include "game/menus/login-bonus/LoginBonusScreens.h"

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "framework/core/logging/Logger.h"
#include "game/common/AppTime.h"
#include "game/common/ConstantValues.h"
#include "game/common/I18n.h"
#include "game/common/ObjectImages.h"
#include "game/common/RawImageLoader.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/SeEvent.h"
#include "game/common/SoundManager.h"
#include "game/common/TransitionUtils.h"
#include "game/common/UI/DepthManager.h"
#include "game/masterdata/records/MBeginnerLoginBonus.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MItem.h"
#include "game/masterdata/records/MLoginBonus.h"
#include "game/masterdata/records/MRawImage.h"
#include "game/menus/character-theater/CharacterTheaterController.h"
#include "game/menus/character-theater/commands/PanelCommands.h"
#include "game/model/LoginBonusModels.h"
#include "game/model/RewardContent.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Collections.h"
#include "platform/managed/corlib/Iteration.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/input/Input.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/interaction/UIGrid.h"

namespace Vantor::Menus::LoginBonus {
namespace {
using MorvaEngine::GameObject;
using MorvaEngine::Transform;
using System::String;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using Vantor::Model::LoginBonusItemModel;
using Vantor::Model::Orvels::MCharacter;
using Vantor::Model::Orvels::MItem;
using ItemModels = System::Collections::Generic::List<LoginBonusItemModel*>;
using CellList = System::Collections::Generic::List<LoginBonusItemView*>;

// Compares the text itself, not pointers. A null item or a null content type matches no type, so
// callers needn't check first.
bool TypeIs(LoginBonusItemModel* item, const char16_t* type) {
    return item != nullptr && item->get_ContentType() != nullptr && item->get_ContentType()->View() == type;
}

// The grid's day cells in child order.
CellList* Cells(UIGrid* grid) {
    auto* cells = managed::New<CellList>();
    if (grid == nullptr) return cells;
    Transform* parent = grid->get_transform();
    // Children without a LoginBonusItemView are skipped, so a position in the result counts cells
    // and may differ from the child index.
    for (int32_t i = 0; i < parent->get_childCount(); ++i)
        if (auto* cell = parent->GetChild(i)->get_gameObject()->GetComponent<LoginBonusItemView>()) cells->Add(cell);
    return cells;
}

// Looks up by the item's own login count, not by its place in the list, so the rows may come in
// any order. With two items for one day the first wins; null means that the day has no item.
LoginBonusItemModel* ItemOfDay(ItemList* items, int32_t day) {
    for (int32_t i = 0; i < items->get_Count(); ++i)
        if (LoginBonusItemModel* item = items->get_Item(i); item != nullptr && item->get_NeedLoginCount() == day)
            return item;
    return nullptr;
}

// The index starts at 0 and the day at 1. On day 3, index 2 is JustNow, 0 and 1 are Achieved, and
// 3 onwards are UnAchieved. Day 0 leaves every cell UnAchieved.
LoginBonusItemView::AchievedState StateOfCell(int32_t index, int32_t day) {
    if (index + 1 == day) return LoginBonusItemView::AchievedState::JustNow;
    if (index < day - 1) return LoginBonusItemView::AchievedState::Achieved;
    return LoginBonusItemView::AchievedState::UnAchieved;
}

managed::Enumerator ItemViewInitCoroutine(LoginBonusItemView* cell, LoginBonusItemModel* item, int32_t index,
                                          int32_t day, float delay) {
    if (delay > 0.0f) co_yield managed::New<MorvaEngine::WaitForSeconds>(delay);
    // The cell can be destroyed during the wait, so it is checked again before it is touched.
    if (!managed::IsAlive(cell)) co_return;
    cell->Initialize(item, index);
    // Without an item, Initialize has already given the cell its empty look, and a state would
    // replace that frame.
    if (item != nullptr) cell->SetItemView(StateOfCell(index, day));
}

// Both views: every cell, its day's item (or none) and its state against today's count.
void FillCells(MorvaEngine::MonoBehaviour* owner, UIGrid* grid, ItemList* items, int32_t day, float step) {
    CellList* cells = Cells(grid);
    // Cell i shows day i + 1 and starts i * step seconds late: with a step of 0.005, cell 20 waits
    // 0.1 s. Item and day are fixed when the coroutine is created, so a change during the wait
    // doesn't reach it.
    for (int32_t i = 0; i < cells->get_Count(); ++i)
        owner->StartCoroutine(
            ItemViewInitCoroutine(cells->get_Item(i), ItemOfDay(items, i + 1), i, day, float(i) * step));
}

int32_t ConstantInt(const char* id, int32_t fallback) {
    int32_t value = fallback;
    // A failed lookup gives the fallback even if the call has written something to value.
    return Vantor::Common::TryMasterConstantInt(id, value) ? value : fallback;
}

void SetFrame(UISprite* sprite, const char* name) {
    if (sprite != nullptr) sprite->set_spriteName(String::New(name));
}
}  // namespace

std::string GroupedAmount(int32_t amount) {
    // Widened to 64 bits before the sign is flipped, since the lowest int32_t has no positive
    // counterpart in 32 bits.
    std::string digits = std::to_string(amount < 0 ? -int64_t(amount) : int64_t(amount));
    // Works from the right, so an inserted comma doesn't shift the positions still to come:
    // 1234567 becomes 1234,567 at position 4 and then 1,234,567 at position 1. Amounts below 1000
    // start at position 0 or less and stay as they are.
    for (int pos = int(digits.size()) - 3; pos > 0; pos -= 3) digits.insert(size_t(pos), ",");
    return amount < 0 ? "-" + digits : digits;
}

// Turns one master row into the model that the cells and the reward texts read. The content type
// decides where name and picture come from: the character record, the fixed currency keys and
// images, or the item record. The caller looks up the records; when the one needed is null, the
// day keeps its type, id, amount and count but gets no name or resource id.
LoginBonusItemModel* MakeDayItem(String* contentType, int32_t contentId, int32_t amount, int32_t needLoginCount,
                                 MCharacter* character, MItem* item) {
    auto* day = managed::New<LoginBonusItemModel>();
    day->set_ContentType(contentType);
    day->set_ContentId(contentId);
    day->set_Amount(amount);
    day->set_NeedLoginCount(needLoginCount);
    // A null type becomes an empty view, which matches none of the named types and ends in the
    // item branch.
    const std::u16string_view type = contentType != nullptr ? contentType->View() : std::u16string_view();
    if (type == u"character") {
        if (character != nullptr) {
            day->set_Name(I18n::GetMessage(character->get_Name(), nullptr));
            day->set_ResourceId(character->get_Resource2DId());
            // Rarity is set for characters alone; the cell uses it to pick the background and the
            // number of stars.
            day->set_Rarity(character->get_Rarity());
        }
    } else if (type == u"coin") {
        day->set_Name(I18n::GetMessage(LoginBonusNormalView::ContentNameKeyCoin));
        day->set_ResourceId(Vantor::Common::ItemImage::GetCoinResource2DIdDefault());
    } else if (type == u"common_gold") {
        day->set_Name(I18n::GetMessage(LoginBonusNormalView::ContentNameKeyGold));
        day->set_ResourceId(Vantor::Common::ItemImage::GetCommonGoldResource2DId());
    } else if (type == u"friend_point") {
        day->set_Name(I18n::GetMessage(LoginBonusNormalView::ContentNamekeyFreindPoint));
        day->set_ResourceId(Vantor::Common::ItemImage::GetFriendPointResource2DId());
    } else if (type == u"ap") {
        day->set_Name(I18n::GetMessage(LoginBonusNormalView::ContentNameKeyAp));
        day->set_ResourceId(Vantor::Common::ItemImage::GetApResource2DId());
    } else if (item != nullptr) {
        day->set_Name(I18n::GetMessage(item->get_Name(), nullptr));
        day->set_ResourceId(item->get_Resource2DId());
    }
    return day;
}

// --- View models ---

LoginBonusBeginnerViewModel::LoginBonusBeginnerViewModel()
    : items(managed::New<ItemList>()), beginnerLoginDay(managed::New<Pinwale::BindableObject<int32_t>>(0)) {}

// Day 0 is the value that the view's day handler ignores, so a fresh model starts no stamp.
LoginBonusNormalViewModel::LoginBonusNormalViewModel()
    : items(managed::New<ItemList>()), normalLoginDay(managed::New<Pinwale::BindableObject<int32_t>>(0)) {}

// --- LoginBonusItemView ---

std::string LoginBonusItemView::AmountText(LoginBonusItemModel* item) {
    // An amount of 1500 reads 1,500 for coins but 1500 for friend points, which aren't grouped.
    // Other types put a sign before the grouped amount, and characters show none because their
    // cell shows stars instead.
    if (item == nullptr || TypeIs(item, u"character")) return "";
    if (TypeIs(item, u"coin")) return GroupedAmount(item->get_Amount());
    if (TypeIs(item, u"friend_point")) return std::to_string(item->get_Amount());
    return "\xC3\x97" + GroupedAmount(item->get_Amount());
}

// Fills the cell with everything that doesn't depend on today's count; SetItemView adds frame and
// stamp afterwards. The pictures arrive later through callbacks, so the cell is usable before they
// are there.
void LoginBonusItemView::Initialize(LoginBonusItemModel* item, int32_t index) {
    loginBonusItem = item;
    if (number) number->set_text(String::New(std::to_string(index + 1)));
    // Cleared first because a character or an empty day writes nothing here later.
    if (name) name->set_text(String::Empty());
    if (item == nullptr) {
        // A day without an item gets its own frame and no number, and asks for no pictures.
        SetFrame(frame.Get(), "login_3");
        if (number) number->set_text(String::Empty());
        return;
    }
    // The callbacks hold references to the two widgets, not to the cell, and test them on arrival,
    // since the screen may be gone by then. A null texture leaves the widget's present picture in
    // place.
    managed::Ref<UITexture> background(bg.Get());
    managed::Ref<UITexture> picture(thumbnail.Get());
    auto* onBackground = managed::NewDelegate<Vantor::Common::RawImageLoader::Callback>(
        [background](String*, MorvaEngine::Texture2D* texture) mutable {
            if (background && texture != nullptr) background->set_mainTexture(texture);
        });
    auto* onPicture = managed::NewDelegate<Vantor::Common::CharacterImage::TextureCallback>(
        [picture](MorvaEngine::Texture* texture) mutable {
            if (picture && texture != nullptr) picture->set_mainTexture(texture);
        });
    const char* background_path = "Thumbnail/bg_item";
    std::string characterBackground;
    if (TypeIs(item, u"character")) {
        // A character of rarity 4 gets "Thumbnail/ch_frame_bg4". A filled characterBackground
        // takes precedence over background_path in the load below.
        characterBackground = "Thumbnail/ch_frame_bg" + std::to_string(item->get_Rarity());
        Vantor::Common::CharacterImage::GetImage(item->get_ResourceId(), onPicture);
        SetRarityStars(item->get_Rarity());
    } else {
        if (TypeIs(item, u"coin"))
            background_path = "Thumbnail/bg_coin";
        else if (TypeIs(item, u"common_gold"))
            background_path = "Thumbnail/bg_gold";
        Vantor::Common::ItemImage::GetImage(item->get_ResourceId(), onPicture);
        // Despite its name, this label shows the amount, not the item's name.
        if (name) name->set_text(String::New(AmountText(item)));
    }
    Vantor::Common::RawImageLoader::LoadAsync(
        String::New(characterBackground.empty() ? std::string(background_path) : characterBackground), onBackground);
}

// Turning on the grid stands for the first star and the rest are clones: a count of 4 activates
// the grid and clones rarity three times. Nothing here removes earlier clones, so it is meant to
// run once per cell. With count 0 the grid's active state isn't touched.
void LoginBonusItemView::SetRarityStars(int32_t count) {
    if (!rarityGrid) return;
    for (int32_t i = 0; i < count; ++i) {
        if (i == 0) {
            rarityGrid->get_gameObject()->SetActive(true);
            continue;
        }
        if (!rarity) continue;
        auto* star = managed::As<GameObject*>(MorvaEngine::Object::Instantiate(rarity.Get()));
        if (star == nullptr) continue;
        star->get_transform()->set_parent(rarityGrid->get_transform());
        // Set after the parent, so that the clone's scale is exactly 1 relative to the grid
        // whatever reparenting did to it.
        star->get_transform()->set_localScale(MorvaEngine::Vector3{1.0f, 1.0f, 1.0f});
    }
    // Laid out once at the end, when all the clones are children of the grid.
    rarityGrid->Reposition();
}

void LoginBonusItemView::SetItemView(AchievedState itemState) {
    switch (itemState) {
        case AchievedState::UnAchieved:
            SetFrame(frame.Get(), "login_1");
            VisibleStamp(false);
            break;
        // Same frame as a day still to come, but with the stamp object on. stampSprite is left as
        // it is, unlike for Achieved, because today's stamp is brought in by StartAnimation.
        case AchievedState::JustNow:
            SetFrame(frame.Get(), "login_1");
            VisibleStamp(true);
            break;
        case AchievedState::Achieved:
            SetFrame(frame.Get(), "login_2");
            VisibleStamp(true);
            if (stampSprite) stampSprite->get_gameObject()->SetActive(true);
            break;
    }
}

managed::Enumerator LoginBonusItemView::StartAnimation() {
    co_yield managed::New<MorvaEngine::WaitForSeconds>(0.43f);
    if (stampAnim) stampAnim->SetActive(true);
    Vantor::Common::SoundManager::get_Instance()->PlaySe(Vantor::Common::SeEvent::Stamp, nullptr);
    co_yield managed::New<MorvaEngine::WaitForSeconds>(0.2f);
    if (kirakira) kirakira->SetActive(true);
    Vantor::Common::SoundManager::get_Instance()->PlaySe(Vantor::Common::SeEvent::Star, nullptr);
    co_yield managed::New<MorvaEngine::WaitForSeconds>(0.1f);
    if (stampSprite) stampSprite->set_depth(20);
    // Read only at the end of the animation, so the callback must be in place by then; both views
    // set it before they start the coroutine.
    if (ActionCompleteStampFrameIn) ActionCompleteStampFrameIn->Invoke();
}

void LoginBonusItemView::StampFrameIn() { StartCoroutine(StartAnimation()); }

void LoginBonusItemView::VisibleStamp(bool visible) {
    if (stamp) stamp->SetActive(visible);
}

// --- LoginBonusBeginnerView ---

void LoginBonusBeginnerView::GetBanner(TextureCallback* callback) {
    // Declared outside the try so that the handler can log the path. It is still null if the
    // failure came before the path was built.
    String* path = nullptr;
    try {
        const int32_t id = ConstantInt("loginbonus.beginner_banner_id", 0);
        Model::Orvels::MRawImage* record = Model::Orvels::MRawImage::LoadFromPK(id);
        // Without a record or path the callback is never called and the banner widget keeps what
        // it has; the screen opens all the same.
        if (record == nullptr || record->get_Path() == nullptr) {
            Pinwale::Logger::Get<LoginBonusBeginnerView>()->Error(MORVA_LITERAL("not found texture file:"));
            return;
        }
        std::u16string text(record->get_Path()->View());
        // The loader gets the path without the suffix that the records carry, so "a/b.pb" is
        // loaded as "a/b". Every occurrence is removed, not just one at the end.
        for (size_t at; (at = text.find(u".pb")) != std::u16string::npos;) text.erase(at, 3);
        path = String::NewUtf16(text);
        Vantor::Common::RawImageLoader::LoadAsync(path, managed::NewDelegate<Vantor::Common::RawImageLoader::Callback>(
                                                            [callback](String*, MorvaEngine::Texture2D* texture) {
                                                                if (callback != nullptr && texture != nullptr)
                                                                    callback->Invoke(texture);
                                                            }));
    } catch (...) {
        Pinwale::Logger::Get<LoginBonusBeginnerView>()->Error(
            String::Concat(MORVA_LITERAL("not found texture file:"), path));
    }
}

// Order matters here. The handlers are bound before any value is set, so that they see the first
// change, and the day is set before the items, because UpdateItemsView reads it to choose each
// cell's state.
void LoginBonusBeginnerView::Initialize(LoginBonusBeginnerViewModel* model,
                                        LoginBonusBeginnerCommand* beginnerCommand) {
    viewModel = model;
    command = beginnerCommand;
    managed::Ref<UITexture> target(banner.Get());
    GetBanner(managed::NewDelegate<TextureCallback>([target](MorvaEngine::Texture* texture) mutable {
        if (target) target->set_mainTexture(texture);
    }));
    LoginBonusBeginnerView* self = this;
    model->get_Items()->Bind(managed::NewDelegate<ItemList::Handler>([self](System::Object*, ItemList::Args* e) {
        // The whole grid is refilled on an Edit, the way the list is filled at the end of this
        // method; other kinds of change leave the cells alone.
        if (e->get_Kind() == Pinwale::ListChangedEventKind::Edit) self->UpdateItemsView();
    }));
    using DayValue = Pinwale::BindableObject<int32_t>;
    model->get_BeginnerLoginDay()->Bind(
        managed::NewDelegate<DayValue::Handler>([self](System::Object*, DayValue::Args* e) {
            // Only the state changes here; the stamp itself is left to Update on later frames,
            // after Initialize has published the items. Day 0, which is also the default for a
            // missing parameter, starts nothing.
            if (e->get_NewValue() != 0) self->state = State::StampFrameInEntry;
        }));
    Model::SceneParameter* parameter = SceneManager::get_Instance()->GetParameter(Scenes::LoginBonusBeginner);
    model->get_BeginnerLoginDay()->set_Value(parameter->Get<int32_t>(MORVA_LITERAL("beginner_login_day"), 0));
    auto* items = managed::New<ItemModels>();
    managed::ForEach<Model::Orvels::MBeginnerLoginBonus*>(
        Model::Orvels::MBeginnerLoginBonus::LoadAll(String::Empty())->GetEnumerator(),
        [items](Model::Orvels::MBeginnerLoginBonus* row) {
            // The same id column points to a character or an item depending on the type, so only
            // the matching table is searched. For currencies the item lookup has no effect, as
            // MakeDayItem tests their types first.
            const bool isCharacter =
                row->get_Content1Type() != nullptr && row->get_Content1Type()->View() == u"character";
            items->Add(MakeDayItem(row->get_Content1Type(), row->get_Content1Id(), row->get_Amount1(),
                                   row->get_NeedLoginCount(),
                                   isCharacter ? MCharacter::LoadFromPK(row->get_Content1Id()) : nullptr,
                                   isCharacter ? nullptr : MItem::LoadFromPK(row->get_Content1Id())));
            return true;
        });
    // Last step: it sets off the handler bound above, which fills the cells from the finished
    // list.
    model->get_Items()->Edit(items);
}

void LoginBonusBeginnerView::Start() {
    // Start runs before the first Update, and the label is shown only from the sequence that
    // Update begins, so this can't hide it again.
    if (completeLabel) completeLabel->get_gameObject()->SetActive(false);
}

void LoginBonusBeginnerView::UpdateItemsView() {
    // A step of 0 gives every cell the same start without a wait, unlike the normal screen's
    // staggered fill.
    FillCells(this, itemsGrid.Get(), viewModel->get_Items(), viewModel->get_BeginnerLoginDay()->get_Value(), 0.0f);
}

// Ends the stamp phase, whether a stamp was played or skipped. The completion label fades in once
// the count has reached the configured maximum, 7 if the constant is missing, so any later day
// shows it too.
void LoginBonusBeginnerView::OnStampFinished() {
    if (viewModel->get_BeginnerLoginDay()->get_Value() >= ConstantInt("loginbonus.beginner_login_day_max", 7) &&
        completeLabel) {
        // Activated before the fade, since the label was switched off in Start.
        completeLabel->get_gameObject()->SetActive(true);
        Vantor::Utils::TransitionUtils::AlphaIn(completeLabel->get_gameObject(), 0.5f, nullptr);
    }
    // Start of the half second during which Update ignores presses.
    timeOffset = MorvaEngine::Time::get_time();
    state = State::InputWait;
}

// Entry resets the counter, StampFrameIn waits and starts the stamp, StampFrameInWait idles until
// the cell's callback, and InputWait waits for a press. A break leaves only the switch, so the
// counter at the bottom goes up on every frame, in every state.
void LoginBonusBeginnerView::Update() {
    switch (state) {
        case State::Idle:
        case State::StampFrameInWait:
            break;
        case State::StampFrameInEntry:
            state = State::StampFrameIn;
            // The counter has been running since the screen opened, so it has to be reset before
            // frames are counted.
            frameCounter = 0;
            break;
        case State::StampFrameIn: {
            // Entry leaves the counter at 1, so the next two frames see 1 and 2 and the stamp
            // starts on the third frame after Entry. The wait is in frames, not in seconds.
            if (frameCounter < 3) break;
            CellList* cells = Cells(itemsGrid.Get());
            const int32_t day = viewModel->get_BeginnerLoginDay()->get_Value();
            // A day the prefab has no cell for stamps nothing; the screen goes on as after a stamp.
            if (day < 1 || day > cells->get_Count()) {
                OnStampFinished();
                break;
            }
            LoginBonusBeginnerView* self = this;
            LoginBonusItemView* cell = cells->get_Item(day - 1);
            cell->ActionCompleteStampFrameIn =
                managed::NewDelegate<System::Action>([self] { self->OnStampFinished(); });
            cell->StartCoroutine(cell->StartAnimation());
            // Keeps the next frame from starting a second animation. Setting it after
            // StartCoroutine is fine because the animation first waits 0.43 s, so OnStampFinished
            // can't have moved to InputWait yet.
            state = State::StampFrameInWait;
            break;
        }
        case State::InputWait:
            // GetMouseButton reports a held button, so one kept down closes the screen as soon as
            // the half second is over. With timeOffset 12.0, a press at 12.4 is ignored and one at
            // 12.6 counts.
            if (MorvaEngine::Input::GetMouseButton(0) && MorvaEngine::Time::get_time() - timeOffset > 0.5f) {
                // Left before BackScene, so that a button still down on the next frame doesn't ask
                // to go back twice.
                state = State::Idle;
                SceneManager::get_Instance()->BackScene();
            }
            break;
    }
    ++frameCounter;
}

// --- LoginBonusNormalView ---

std::string LoginBonusNormalView::RewardText(LoginBonusItemModel* item) {
    // Coins put the amount before the name, other types put it after, and a character has no
    // amount at all. The result fills the "name" placeholder in the theater's text window. A
    // missing name counts as empty text.
    if (item == nullptr) return "";
    const std::string itemName = item->get_Name() != nullptr ? item->get_Name()->ToUTF8() : std::string();
    if (TypeIs(item, u"coin")) return GroupedAmount(item->get_Amount()) + itemName;
    if (TypeIs(item, u"character")) return itemName;
    return itemName + "\xC3\x97" + GroupedAmount(item->get_Amount());
}

// Converts the day's item into the model that the thumbnail effect shows. It reads the item
// without a null check; ShowCharacterTheater has ruled out null before calling. Currencies take
// their picture and name key from the same sources as MakeDayItem, and a type that isn't named
// here is treated as an item.
Model::ReceiveItemModel* LoginBonusNormalView::MakeIObtainableThings(LoginBonusItemModel* item) {
    using Model::RewardContentType;
    auto* thing = managed::New<Model::ReceiveItemModel>();
    thing->set_Amount(item->get_Amount());
    thing->set_ContentId(item->get_ContentId());
    if (TypeIs(item, u"character")) {
        thing->set_ContentType(RewardContentType::Character);
        thing->set_ResourceId(item->get_ResourceId());
        thing->set_Rarity(item->get_Rarity());
    } else if (TypeIs(item, u"coin")) {
        thing->set_ContentType(RewardContentType::Coin);
        thing->set_ResourceId(Vantor::Common::ItemImage::GetCoinResource2DIdDefault());
        thing->set_ContentNameKey(String::New(ContentNameKeyCoin));
    } else if (TypeIs(item, u"common_gold")) {
        thing->set_ContentType(RewardContentType::CommonGold);
        thing->set_ResourceId(Vantor::Common::ItemImage::GetCommonGoldResource2DId());
        thing->set_ContentNameKey(String::New(ContentNameKeyGold));
    } else if (TypeIs(item, u"friend_point")) {
        thing->set_ContentType(RewardContentType::FriendPoint);
        thing->set_ResourceId(Vantor::Common::ItemImage::GetFriendPointResource2DId());
        thing->set_ContentNameKey(String::New(ContentNamekeyFreindPoint));
    } else if (TypeIs(item, u"ap")) {
        thing->set_ContentType(RewardContentType::AP);
        thing->set_ResourceId(Vantor::Common::ItemImage::GetApResource2DId());
        thing->set_ContentNameKey(String::New(ContentNameKeyAp));
    } else {
        thing->set_ContentType(RewardContentType::Item);
        thing->set_ContentNameKey(item->get_Name());
        thing->set_ResourceId(item->get_ResourceId());
    }
    return thing;
}

// Same order as in the beginner view: handlers, then day, then items. In between it gathers the
// image paths that the screen will need, so that their records are loaded in one call.
void LoginBonusNormalView::Initialize(LoginBonusNormalViewModel* model, LoginBonusNormalCommand* normalCommand) {
    viewModel = model;
    command = normalCommand;
    LoginBonusNormalView* self = this;
    model->get_Items()->Bind(managed::NewDelegate<ItemList::Handler>([self](System::Object*, ItemList::Args* e) {
        if (e->get_Kind() == Pinwale::ListChangedEventKind::Edit) self->UpdateItemsView();
    }));
    using DayValue = Pinwale::BindableObject<int32_t>;
    model->get_NormalLoginDay()->Bind(
        managed::NewDelegate<DayValue::Handler>([self](System::Object*, DayValue::Args* e) {
            if (e->get_NewValue() != 0) self->state = State::StampFrameInEntry;
        }));
    Model::SceneParameter* parameter = SceneManager::get_Instance()->GetParameter(Scenes::LoginBonusNormal);
    model->get_NormalLoginDay()->set_Value(parameter->Get<int32_t>(MORVA_LITERAL("normal_login_day"), 0));

    const auto now = Vantor::Common::AppTime::get_InGameTimeNow();
    // Year and month packed into one number: April 2031 gives 203104. It comes from the in-game
    // date, so the table changes with the game's month and not the device's.
    const int32_t month = now.Year() * 100 + now.Month();
    // Characters and items are indexed by id once, so each bonus row needs only a dictionary
    // lookup. If an id occurs twice, the first row stays.
    auto* characters = managed::New<System::Collections::Generic::Dictionary<int32_t, MCharacter*>>();
    managed::ForEach<MCharacter*>(MCharacter::LoadAll(String::Empty())->GetEnumerator(), [characters](MCharacter* row) {
        if (!characters->ContainsKey(row->get_Id())) characters->set_Item(row->get_Id(), row);
        return true;
    });
    auto* itemRows = managed::New<System::Collections::Generic::Dictionary<int32_t, MItem*>>();
    managed::ForEach<MItem*>(MItem::LoadAll(String::Empty())->GetEnumerator(), [itemRows](MItem* row) {
        if (!itemRows->ContainsKey(row->get_Id())) itemRows->set_Item(row->get_Id(), row);
        return true;
    });
    auto* items = managed::New<ItemModels>();
    auto* paths = managed::New<System::Collections::Generic::List<String*>>();
    // Guards paths against repeats: Add returns false for a path it already holds, and the list
    // keeps the order in which paths first came.
    auto* seen = managed::New<System::Collections::Generic::HashSet<String*>>();
    managed::ForEach<Model::Orvels::MLoginBonus*>(
        Model::Orvels::MLoginBonus::LoadByMonth(month)->GetEnumerator(),
        [characters, itemRows, items, paths, seen](Model::Orvels::MLoginBonus* row) {
            MCharacter* character = nullptr;
            MItem* itemRow = nullptr;
            // Both tables are searched with the same id, as a character and an item may share a
            // number; the content type then decides which result is passed on.
            characters->TryGetValue(row->get_Content1Id(), &character);
            itemRows->TryGetValue(row->get_Content1Id(), &itemRow);
            const bool isCharacter =
                row->get_Content1Type() != nullptr && row->get_Content1Type()->View() == u"character";
            LoginBonusItemModel* day = MakeDayItem(row->get_Content1Type(), row->get_Content1Id(), row->get_Amount1(),
                                                   row->get_NeedLoginCount(), isCharacter ? character : nullptr,
                                                   isCharacter ? nullptr : itemRow);
            items->Add(day);
            // Has to follow MakeDayItem, which sets the resource id; for currencies that id comes
            // from there and not from the row.
            String* path = isCharacter ? Vantor::Common::CharacterImage::GetThumbnailPath(day->get_ResourceId())
                                       : Vantor::Common::ItemImage::GetThumbnailPath(day->get_ResourceId());
            if (path != nullptr && seen->Add(path)) paths->Add(path);
            return true;
        });
    if (auto* theaterPaths = CharacterTheater::CharacterTheaterController::GetRequiredRawImagePaths(CharacterTheaterId))
        for (int32_t i = 0; i < theaterPaths->get_Count(); ++i) {
            // The theater gives its paths without the suffix that the image records use, so it is
            // added for the lookup, the reverse of what GetBanner does.
            String* path = String::Concat(theaterPaths->get_Item(i), MORVA_LITERAL(".pb"));
            if (seen->Add(path)) paths->Add(path);
        }
    // Done before Edit, because Edit makes the cells start asking for their pictures.
    Model::Orvels::MRawImage::LoadByPaths(paths);
    model->get_Items()->Edit(items);
    // Expected on the same object as this view. If it is absent, ShowCharacterTheater logs that
    // and closes the screen.
    theater = get_gameObject()->GetComponent<CharacterTheater::CharacterTheaterController>();
    // Stays on through the stamp, until SwitchMask exchanges it for addColliderMask.
    if (colliderMask) colliderMask->SetActive(true);
}

void LoginBonusNormalView::UpdateItemsView() {
    // Each cell starts 0.005 s after the one before it, so the 31st, at index 30, waits 0.15 s.
    FillCells(this, itemsGrid.Get(), viewModel->get_Items(), viewModel->get_NormalLoginDay()->get_Value(), 0.005f);
}

// Works like the beginner view's Update but has no state for input: after the stamp, control
// passes to the theater, whose end closes the screen.
void LoginBonusNormalView::Update() {
    switch (state) {
        case State::Idle:
        case State::CharacterTheater:
            break;
        case State::StampFrameInEntry:
            state = State::StampFrameIn;
            frameCounter = 0;
            break;
        case State::StampFrameIn: {
            // The counter is 1 when Entry ends, so the stamp starts on the eleventh frame after
            // it.
            if (frameCounter < 11) break;
            CellList* cells = Cells(itemsGrid.Get());
            const int32_t day = viewModel->get_NormalLoginDay()->get_Value();
            // Set before anything else is done, so that this case runs once. The state covers both
            // the stamp animation and the theater, during which Update only counts frames.
            state = State::CharacterTheater;
            // A day the prefab has no cell for stamps nothing and closes as a day without a record does.
            if (day < 1 || day > cells->get_Count()) {
                Pinwale::Logger::Get<LoginBonusNormalView>()->Error(
                    MORVA_LITERAL("Not found record on login bonus master"));
                state = State::Idle;
                SceneManager::get_Instance()->BackScene();
                break;
            }
            LoginBonusNormalView* self = this;
            LoginBonusItemView* cell = cells->get_Item(day - 1);
            // The theater starts from the stamp's completion callback, never alongside the
            // animation.
            cell->ActionCompleteStampFrameIn =
                managed::NewDelegate<System::Action>([self] { self->ShowCharacterTheater(); });
            cell->StartCoroutine(cell->StartAnimation());
            break;
        }
    }
    ++frameCounter;
}

// Shows today's reward once the stamp has landed. Text, reward hook and finish callback are
// prepared around the start of the theater, and from then on OnTheaterFinished is what closes the
// screen.
void LoginBonusNormalView::ShowCharacterTheater() {
    LoginBonusItemModel* item = ItemOfDay(viewModel->get_Items(), viewModel->get_NormalLoginDay()->get_Value());
    // A cell can exist for a day that has no bonus row, so the item is checked here even though
    // Update has checked the cell. Either gap closes the screen, so that the player isn't left
    // behind the collider mask.
    if (item == nullptr || !theater) {
        Pinwale::Logger::Get<LoginBonusNormalView>()->Error(
            item == nullptr ? MORVA_LITERAL("Not found record on login bonus master")
                            : MORVA_LITERAL("No character theater on the login bonus screen"));
        state = State::Idle;
        SceneManager::get_Instance()->BackScene();
        return;
    }
    String* text = String::New(RewardText(item));
    // Found by its text, so the string must match the name of the method, which is also bound
    // below. The delay lets the theater start first, as SwitchMask does nothing unless it is
    // playing.
    Invoke(MORVA_LITERAL("SwitchMask"), 0.05f);
    Model::ReceiveItemModel* reward = MakeIObtainableThings(item);
    using namespace CharacterTheater;
    // Registered before the theater starts, so that the hook is there when a row asks for
    // "thumbnail". It holds the reward built above and makes new effect objects on each call.
    theater->RegisterEffectHook(
        MORVA_LITERAL("thumbnail"),
        managed::NewDelegate<CharacterTheaterController::EffectHook>([reward](CharacterTheaterController::Row*) {
            auto* effects = managed::New<CharacterTheaterController::EffectList>();
            auto* things = managed::New<ThumbnailEffect::ThingList>();
            things->Add(reward);
            effects->Add(
                managed::New<ThumbnailEffect>(ExecutionOrder::TextWindowEffector, 300, 30, 8, things, true, 195));
            // Paired with the thumbnail effect and given a different execution order, so that the
            // picture is also taken down again.
            effects->Add(managed::New<ThumbnailDisposeEffect>(ExecutionOrder::PostFullScreenEffector));
            return effects;
        }));
    LoginBonusNormalView* self = this;
    // Set before the start, so that the end of the theater can't be missed.
    theater->OnFinished = managed::NewDelegate<System::Action>([self] { self->OnTheaterFinished(); });
    theater->DisplayEffectCharacterTheater(CharacterTheaterId, Vantor::Common::UI::DepthManager::DepthLoginBonusMask);
    auto* parameters = managed::New<CharacterTheaterController::TextMap>();
    parameters->set_Item(MORVA_LITERAL("name"), text);
    theater->NamedFormattedWindowText(0, parameters);
}

void LoginBonusNormalView::SwitchMask() {
    // Runs from the timer, when the theater may be missing or already over; the masks then stay as
    // they are.
    if (!theater || !theater->get_IsPlaying()) return;
    if (colliderMask) colliderMask->SetActive(false);
    if (addColliderMask) addColliderMask->SetActive(true);
}

void LoginBonusNormalView::OnTheaterFinished() {
    state = State::Idle;
    SceneManager::get_Instance()->BackScene();
}

// Goes back at once, without waiting for the stamp or the theater and without changing the state.
void LoginBonusNormalView::OnClickClose() { SceneManager::get_Instance()->BackScene(); }

// --- Scenes ---

void LoginBonusBeginnerScene::RegisteringTaskPhase() {
    LoginBonusBeginnerScene* self = this;
    // Initialization is registered as a task and not run here, so it happens when the scene's task
    // phase calls it.
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->Initialize(); }));
}

void LoginBonusBeginnerScene::Initialize() {
    beginnerViewModel = managed::New<LoginBonusBeginnerViewModel>();
    beginnerCommand = managed::New<LoginBonusBeginnerCommand>(beginnerViewModel.Get());
    if (loginBonusBeginnerView) loginBonusBeginnerView->Initialize(beginnerViewModel.Get(), beginnerCommand.Get());
    // Reached even when no view is assigned, so that the registered task is still reported as
    // done.
    CompleteTask();
}

void LoginBonusNormalScene::RegisteringTaskPhase() {
    LoginBonusNormalScene* self = this;
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->Initialize(); }));
}

void LoginBonusNormalScene::Initialize() {
    // Both objects are kept in the scene's fields as well as passed to the view; the command is
    // built second because it takes the view model.
    viewModel = managed::New<LoginBonusNormalViewModel>();
    command = managed::New<LoginBonusNormalCommand>(viewModel.Get());
    if (loginBonusView) loginBonusView->Initialize(viewModel.Get(), command.Get());
    CompleteTask();
}

}  // namespace Vantor::Menus::LoginBonus

using namespace Vantor::Menus::LoginBonus;

// Only getters are bound, so managed code can change the contents of the list and the day value
// but can't replace the objects that the view has bound its handlers to.
MORVA_BIND(LoginBonusBeginnerViewModel) {
    MORVA_GETTER(Items);
    MORVA_GETTER(BeginnerLoginDay);
}
MORVA_BIND(LoginBonusNormalViewModel) {
    MORVA_GETTER(Items);
    MORVA_GETTER(NormalLoginDay);
}
MORVA_BIND(LoginBonusBeginnerCommand) { MORVA_FIELD(viewModel); }
MORVA_BIND(LoginBonusNormalCommand) { MORVA_FIELD(viewModel); }

// These strings of names are the cell's link to managed code, so renaming a member here changes
// what that side sees. The static AmountText and the star helper aren't listed and serve C++
// callers only.
MORVA_BIND(LoginBonusItemView) {
    MORVA_FIELD(ActionCompleteStampFrameIn);
    MORVA_FIELD(thumbnail);
    MORVA_FIELD(bg);
    MORVA_FIELD(frame);
    MORVA_FIELD(number);
    MORVA_FIELD(name);
    MORVA_FIELD(stamp);
    MORVA_FIELD(stampAnim);
    MORVA_FIELD(kirakira);
    MORVA_FIELD(rarity);
    MORVA_FIELD(rarityGrid);
    MORVA_FIELD(stampSprite);
    MORVA_FIELD(loginBonusItem);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(SetItemView);
    MORVA_METHOD(StartAnimation);
    MORVA_METHOD(StampFrameIn);
    MORVA_METHOD(VisibleStamp);
}

// OnStampFinished and UpdateItemsView are left out, as they are reached only through the C++
// delegates set up in this class.
MORVA_BIND(LoginBonusBeginnerView) {
    MORVA_FIELD(banner);
    MORVA_FIELD(itemsGrid);
    MORVA_FIELD(completeLabel);
    MORVA_FIELD(viewModel);
    MORVA_FIELD(command);
    MORVA_FIELD(state);
    MORVA_FIELD(frameCounter);
    MORVA_FIELD(timeOffset);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(GetBanner);
    MORVA_METHOD(Start);
    MORVA_METHOD(Update);
}

MORVA_BIND(LoginBonusNormalView) {
    MORVA_FIELD(itemsGrid);
    MORVA_FIELD(colliderMask);
    MORVA_FIELD(addColliderMask);
    MORVA_FIELD(theater);
    MORVA_FIELD(viewModel);
    MORVA_FIELD(command);
    MORVA_FIELD(state);
    MORVA_FIELD(frameCounter);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(Update);
    MORVA_METHOD(OnClickClose);
    MORVA_METHOD(ShowCharacterTheater);
    // Has to stay bound, since ShowCharacterTheater schedules it by name.
    MORVA_METHOD(SwitchMask);
}

MORVA_BIND(LoginBonusBeginnerScene) {
    MORVA_FIELD(loginBonusBeginnerView);
    MORVA_FIELD(beginnerViewModel);
    MORVA_FIELD(beginnerCommand);
}

MORVA_BIND(LoginBonusNormalScene) {
    MORVA_FIELD(loginBonusView);
    MORVA_FIELD(viewModel);
    MORVA_FIELD(command);
}
