/*
 * Fills the entries of a quest result display: obtained things with their amounts, characters with
 * an animated experience gauge, and missions with a star. The models turn ids and content types
 * into sprite names, resource ids and rarities from master data, with fallbacks when a character
 * row is absent or its lookup throws. A view's Initialize must run first, because the later calls
 * read what it stores. From there the gauge's callbacks, coroutines and, for missions, Update
 * carry the display on over time.
 */
#include "game/battle/result/ResultGridItems.h"

#include <algorithm>
#include <string>

#include "framework/core/logging/Logger.h"
#include "game/common/CommonThumbnail.h"
#include "game/common/I18n.h"
#include "game/common/ObjectImages.h"
#include "game/common/TransitionUtils.h"
#include "game/common/UI/Gauge.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MItem.h"
#include "game/masterdata/records/MItemSoulPieceCategory.h"
#include "game/masterdata/records/MStageMission.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "platform/managed/json/Json.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/object/GameObject.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"

namespace Vantor::Games::QuestBattle::Result::GridItem {
namespace {
using System::String;
using Vantor::Model::Orvels::MCharacter;

// The master character's row through `read`; `missing` without a row, `failed` (logged at the fatal
// level) when the lookup throws.
template <class T, class Read>
T FromMasterCharacter(Pinwale::ILogger* log, int32_t id, Read read, T missing, T failed) {
    // Stays at `missing` when no row is found. A row whose own field is null yields null rather
    // than `missing`, because the result of `read` replaces it.
    T result = missing;
    // Both the lookup and `read` run inside the guard, so a throw from either one ends in `failed`
    // instead of reaching the caller.
    System::Exception* e = managed::CatchManaged([&] {
        if (MCharacter* row = MCharacter::LoadFromPK(id)) result = read(row);
    });
    if (e == nullptr) return result;
    System::String* message = e->get_Message();
    // A null message is logged as empty text, so an exception without one still gets its log line
    // and the fallback.
    log->Fatal(String::New("Exception [" + e->GetClass()->GetFullName() + "] " +
                           (message != nullptr ? message->ToUTF8() : std::string())));
    return failed;
}

// Widens the pattern one char at a time, which is correct for ASCII patterns only. "mission_on{0}"
// with 2 gives "mission_on2".
String* Numbered(const char* pattern, int32_t value) {
    return managed::corlib::FormatString(std::u16string(pattern, pattern + std::char_traits<char>::length(pattern)),
                                         value);
}

String* Literal(const char* text) { return String::New(text); }

int32_t ReadKey(ItemDictionary* dictionary, const char* key) {
    System::Object* value = dictionary->get_Item(String::New(key));
    int32_t result = 0;
    // A null value and one that does not read as a 32-bit whole number are both refused with the
    // key's name; neither falls back to 0.
    if (value == nullptr || !managed::json::TextFormToInt32(value, result))
        managed::ThrowNew<System::FormatException>("%s is not a whole number", key);
    return result;
}
}  // namespace

ResultPresentItemModel::ResultPresentItemModel()
    : log(Pinwale::Logger::Get<ResultPresentItemModel>()),
      characterBackgroundSpriteName(Literal("ch_frame_bg{0}")),
      itemBackgroundSpriteName(Literal("it_frame_bg{0}")),
      goldBackgroundSpriteName(Literal("bg_gold")),
      coinBackgroundSpriteName(Literal("bg_coin")) {}

ItemDictionary* ResultPresentItemModel::ToDictionary() {
    auto* dictionary = managed::New<ItemDictionary>();
    dictionary->set_Item(String::New(KeyContentId), managed::Box(ContentId));
    // The enums are stored as plain whole numbers, the form ReadKey takes back in Resume.
    dictionary->set_Item(String::New(KeyContentType), managed::Box(int32_t(ContentType)));
    dictionary->set_Item(String::New(KeyAmount), managed::Box(Amount));
    dictionary->set_Item(String::New(KeySize), managed::Box(int32_t(Size)));
    return dictionary;
}

// The reverse of ToDictionary; all four keys have to hold whole numbers. Fields are assigned in
// reading order, so a bad amount throws after the id and type have already been replaced. The type
// and size are cast without a range check.
void ResultPresentItemModel::Resume(ItemDictionary* dictionary) {
    if (dictionary == nullptr) managed::ThrowNullReference();
    ContentId = ReadKey(dictionary, KeyContentId);
    ContentType = RewardContentType(ReadKey(dictionary, KeyContentType));
    Amount = ReadKey(dictionary, KeyAmount);
    set_Size(SizeKind(ReadKey(dictionary, KeySize)));
}

String* ResultPresentItemModel::get_BackgroundSpriteName() const {
    switch (ContentType) {
        case RewardContentType::Character:
            // The rarity is part of the sprite name: rarity 4 gives "ch_frame_bg4". A character
            // without a master row has rarity 0 and so asks for "ch_frame_bg0".
            return managed::corlib::FormatString(u"ch_frame_bg{0}", GetCharacterRarity(ContentId));
        case RewardContentType::DropCharacter:
            return String::Empty();
        case RewardContentType::Item:
            // An item that has a soul piece category row gets an empty background name; other
            // items share "it_frame_bg0" with the types handled by the default case.
            if (Vantor::Model::Orvels::MItemSoulPieceCategory::LoadFromMItemId(ContentId) != nullptr)
                return String::Empty();
            return Numbered("it_frame_bg{0}", 0);
        case RewardContentType::Coin:
            return coinBackgroundSpriteName;
        case RewardContentType::CommonGold:
            return goldBackgroundSpriteName;
        default:
            return Numbered("it_frame_bg{0}", 0);
    }
}

ObtainableThingsKind ResultPresentItemModel::get_ObtainableThingsKind() const {
    if (ContentType == RewardContentType::Character) return ObtainableThingsKind::Character;
    if (ContentType == RewardContentType::DropCharacter) return ObtainableThingsKind::DropCharacter;
    return ObtainableThingsKind::Item;
}

// 0 stands both for things that have no rarity and for a character whose row could not be read.
int32_t ResultPresentItemModel::get_Rarity() const {
    if (ContentType == RewardContentType::Character || ContentType == RewardContentType::DropCharacter)
        return GetCharacterRarity(ContentId);
    return 0;
}

String* ResultPresentItemModel::get_ResourceId() const {
    switch (ContentType) {
        case RewardContentType::Character:
        case RewardContentType::DropCharacter:
            return GetCharacterResouce2DId(ContentId);
        case RewardContentType::Coin:
            return GetCoinResourceId(Amount);
        case RewardContentType::FriendPoint:
            return GetFriendPointResourceId();
        case RewardContentType::CommonGold:
            return GetGoldResourceId();
        case RewardContentType::AP:
            return GetApResourceId(Amount);
        default: {
            // Content types without a case of their own are looked up as items by ContentId. A
            // missing row or a null resource id becomes an empty string, so this branch does not
            // return null.
            Vantor::Model::Orvels::MItem* item = Vantor::Model::Orvels::MItem::LoadFromPK(ContentId);
            return item != nullptr && item->get_Resource2DId() != nullptr ? item->get_Resource2DId() : String::Empty();
        }
    }
}

String* ResultPresentItemModel::GetCharacterResouce2DId(int32_t characterId) const {
    // The two fallback ids differ, so a character without a row ("0047") can be told on screen
    // from a lookup that threw ("0014").
    return FromMasterCharacter<String*>(
        log, characterId, [](MCharacter* row) { return row->get_Resource2DId(); }, Literal("0047"), Literal("0014"));
}

int32_t ResultPresentItemModel::GetCharacterRarity(int32_t characterId) const {
    return FromMasterCharacter<int32_t>(
        log, characterId, [](MCharacter* row) { return row->get_Rarity(); }, 0, 0);
}

String* ResultPresentItemModel::GetCoinResourceId(int32_t amount) const {
    return Vantor::Common::ItemImage::GetCoinResource2DId(amount);
}

String* ResultPresentItemModel::GetApResourceId(int32_t amount) const {
    return Vantor::Common::ItemImage::GetApResource2DId(amount);
}

String* ResultPresentItemModel::GetGoldResourceId() const { return Literal("0017"); }

String* ResultPresentItemModel::GetFriendPointResourceId() const { return Literal("0000"); }

ResultPresentItemView::ResultPresentItemView() : amountFormat(String::New("×{0:0}")) {}

void ResultPresentItemView::Initialize(ResultPresentItemModel* model) {
    thumbnail->Initialize(model);
    itemModel = model;
    // Amounts added for an earlier model must not count towards this one.
    addAmount = 0;
    // Compares enum order, not single types: whatever is numbered up to DropCharacter has its
    // amount hidden. A new content type that needs an amount must be numbered after it.
    if (int32_t(model->ContentType) > int32_t(RewardContentType::DropCharacter)) {
        amountLabel->set_text(managed::corlib::FormatString(amountFormat->View(), model->Amount));
    } else {
        amountLabel->get_gameObject()->SetActive(false);
    }
}

void ResultPresentItemView::SetForceRewriteAddAmountLabelText(int32_t added) {
    // Additions pile up here and the model's Amount is left alone. With an Amount of 3, calls with
    // 2 and then 1 show "×5" and then "×6".
    addAmount += added;
    amountLabel->set_text(managed::corlib::FormatString(amountFormat->View(), itemModel->Amount + addAmount));
}

// Shows the state before the quest, then hands the gauge the before and after values. The
// callbacks are attached before the animation is prepared and started, so its progress reaches the
// labels.
void ResultCharacterItemView::Initialize(ResultCharacterItemModel* model) {
    levelValueLabel->set_text(managed::corlib::FormatString(u"{0}", model->BeforeLevel));
    characterNameLabel->set_text(Vantor::I18n::GetMessage(model->get_CharacterName(), nullptr));
    levelUpTexture->get_gameObject()->SetActive(false);
    characterThumbnail->Initialize(model);
    using Vantor::Common::UI::Gauge;
    expGauge->set_ActionProgressMax(
        managed::NewDelegate<Gauge::FloatAction>(this, &ResultCharacterItemView::OnProgressMax));
    expGauge->set_ActionProgressEnd(
        managed::NewDelegate<Gauge::BoolAction>(this, &ResultCharacterItemView::OnProgressEnd));
    expGauge->set_ActionProgressChangeValue(
        managed::NewDelegate<Gauge::FloatAction>(this, &ResultCharacterItemView::OnProgressChangeValue));
    expGauge->PrepareExpProgressAnimation(model->BeforeLevel, model->BeforeExp, model->AfterLevel, model->AfterExp);
    // StartGauge waits before it starts the gauge, which lets characterItem be set below before
    // the running animation's callbacks read it.
    StartCoroutine(StartGauge());
    characterItem = model;
}

managed::Enumerator ResultCharacterItemView::StartGauge() {
    co_yield managed::New<MorvaEngine::WaitForSeconds>(0.2f);
    expGauge->StartExpProgressAnimation();
}

// Only the gauge is told to finish; the final labels and the level-up picture come from its end
// callback, OnProgressEnd.
void ResultCharacterItemView::ForceFinish() { expGauge->ForceCompleteExpProgressAnimation(); }

void ResultCharacterItemView::OnProgressMax(float) {
    ++levelCount;
    // One full gauge is one level gained, capped at the final level. Going from 5 to 7, the first
    // two fills show 6 and 7, and a further one would still show 7.
    const int32_t level = std::min(characterItem->AfterLevel, characterItem->BeforeLevel + levelCount);
    levelValueLabel->set_text(managed::corlib::FormatString(u"{0}", level));
}

void ResultCharacterItemView::OnProgressChangeValue(float) {
    // The callback's argument is ignored and the remainder is read from the gauge, which is why
    // OnProgressEnd can pass 0. The cast drops the fraction: 12.9 left shows 12.
    expLeftValueLabel->set_text(
        managed::corlib::FormatString(u"{0}", static_cast<int32_t>(expGauge->GetProgressLeftValue())));
}

void ResultCharacterItemView::OnProgressEnd(bool noFurtherLevel) {
    // A forced end skips the level-ups the fill would have counted: the labels show where it ended.
    levelValueLabel->set_text(managed::corlib::FormatString(u"{0}", characterItem->AfterLevel));
    // With no further level to reach there is no remainder to ask the gauge for, so 0 is written
    // directly.
    if (noFurtherLevel) {
        expLeftValueLabel->set_text(Literal("0"));
    } else {
        OnProgressChangeValue(0);
    }
    // Replaces the counted fills with the true difference, so a skipped animation still knows
    // about its level-ups. EndEffect reads this value again after its wait.
    levelCount = characterItem->AfterLevel - characterItem->BeforeLevel;
    if (levelCount > 0) {
        levelUpTexture->get_gameObject()->SetActive(true);
        Vantor::Utils::TransitionUtils::LevelUpFrameIn(levelUpTexture->get_gameObject(), 0.8f, nullptr);
    }
    StartCoroutine(EndEffect(levelCount > 0));
}

// Waits 1.3 seconds after a level-up (0.8 for the frame-in plus 0.5) and 0.5 seconds otherwise.
// The 0.8 has to match the duration given to LevelUpFrameIn in OnProgressEnd.
managed::Enumerator ResultCharacterItemView::EndEffect(bool leveledUp) {
    // The picture's bounce first, then a moment on screen.
    co_yield managed::New<MorvaEngine::WaitForSeconds>(leveledUp ? 0.8f + 0.5f : 0.5f);
    if (levelCount > 0) Vantor::Utils::TransitionUtils::AlphaOut(levelUpTexture->get_gameObject(), 1.5f, nullptr);
    // Runs straight after the fade-out is started, with no wait for its 1.5 seconds, so a listener
    // may act while the picture is still fading. Having no listener is allowed.
    if (actionEffectEnd != nullptr) actionEffectEnd->Invoke();
}

ResultCharacterItemModel::ResultCharacterItemModel() : log(Pinwale::Logger::Get<ResultCharacterItemModel>()) {}

String* ResultCharacterItemModel::get_ResourceId() const {
    // The master row is found by MCharacterId, a separate field from CharacterId.
    return FromMasterCharacter<String*>(
        log, MCharacterId, [](MCharacter* row) { return row->get_Resource2DId(); }, Literal("0047"), Literal("0014"));
}

String* ResultCharacterItemModel::get_CharacterName() const {
    // The result is passed through I18n::GetMessage by the view, and so are the two fallback
    // texts.
    return FromMasterCharacter<String*>(
        log, MCharacterId, [](MCharacter* row) { return row->get_Name(); }, Literal("no message"),
        Literal("no message (ex)"));
}

String* ResultCharacterItemModel::get_FrameSpriteName() const { return Literal("ch_frame_s"); }

String* ResultCharacterItemModel::get_BackgroundSpriteName() const {
    return managed::corlib::FormatString(u"ch_frame_bg{0}", get_Rarity());
}

int32_t ResultCharacterItemModel::get_Rarity() const {
    // Falls back to 1, unlike the 0 of the obtained things, so a character without a row gets the
    // background "ch_frame_bg1" here.
    return FromMasterCharacter<int32_t>(
        log, MCharacterId, [](MCharacter* row) { return row->get_Rarity(); }, 1, 1);
}

// The row is loaded once and kept, and may be null. The lookup is not guarded as the character
// lookups are, so an exception from it leaves the constructor.
ResultMissionItemModel::ResultMissionItemModel(int32_t missionId)
    : log(Pinwale::Logger::Get<ResultMissionItemModel>()),
      model(Vantor::Model::Orvels::MStageMission::LoadFromPK(missionId)),
      MStageMissionId(missionId) {}

String* ResultMissionItemModel::get_Title() {
    // A mission id without a row still gets a line, with a placeholder title.
    if (model == nullptr) return Literal("---");
    return model->GetStageMissionText();
}

void ResultMissionItemView::Initialize(ResultMissionItemModel* model, int32_t index) {
    missionItem = model;
    // Tested before HasCleared, so a mission with both flags set starts with its star off and has
    // it lit later by LightStar.
    if (model->HasFirstCleared) {
        starSprite->set_spriteName(Literal("mission_off"));
        // Leaves a request for Update; a negative index means that no star is waiting to be lit.
        firstCleardItemIndex = index;
    } else if (model->HasCleared) {
        // The index counts from 0 and the sprites from 1, so the first mission uses "mission_on1".
        // LightStar applies the same shift.
        starSprite->set_spriteName(Numbered("mission_on{0}", index + 1));
    } else {
        starSprite->set_spriteName(Literal("mission_off"));
    }
    missionLabel->set_text(model->get_Title());
}

void ResultMissionItemView::Update() {
    if (firstCleardItemIndex < 0) return;
    const int32_t index = firstCleardItemIndex;
    // Cleared before the coroutine starts, so one request lights the star once; otherwise each
    // later Update would start another LightStar.
    firstCleardItemIndex = -1;
    StartCoroutine(LightStar(index));
}

managed::Enumerator ResultMissionItemView::LightStar(int32_t index) {
    co_yield managed::New<MorvaEngine::WaitForSeconds>(0.5f);
    starSprite->set_spriteName(Numbered("mission_on{0}", index + 1));
}

// Bindings go by member name, so a renamed member has to be renamed here too. A getter or property
// is listed without its get_ or set_ prefix.
MORVA_BIND(ResultPresentItemModel) {
    b.Interface<Vantor::Model::IObtainableThings>();
    MORVA_FIELD(ContentId);
    MORVA_FIELD(ContentType);
    MORVA_FIELD(Amount);
    MORVA_METHOD(ToDictionary);
    MORVA_METHOD(Resume);
    MORVA_GETTER(BackgroundSpriteName);
    MORVA_GETTER(ObtainableThingsKind);
    MORVA_GETTER(Rarity);
    MORVA_GETTER(ResourceId);
    MORVA_PROPERTY(Size);
    MORVA_METHOD(GetCharacterResouce2DId);
    MORVA_METHOD(GetCharacterRarity);
    MORVA_METHOD(GetCoinResourceId);
    MORVA_METHOD(GetGoldResourceId);
    MORVA_METHOD(GetApResourceId);
    MORVA_METHOD(GetFriendPointResourceId);
}

MORVA_BIND(ResultPresentItemView) {
    MORVA_FIELD(thumbnail);
    MORVA_FIELD(amountLabel);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(GetResultPresentItemModel);
    MORVA_METHOD(SetForceRewriteAddAmountLabelText);
}

// The three gauge handlers are bound along with the public calls, while the coroutines StartGauge
// and EndEffect are started directly from C++ and are not listed.
MORVA_BIND(ResultCharacterItemView) {
    MORVA_FIELD(levelValueLabel);
    MORVA_FIELD(characterNameLabel);
    MORVA_FIELD(expLeftValueLabel);
    MORVA_FIELD(characterThumbnail);
    MORVA_FIELD(expGauge);
    MORVA_FIELD(levelUpTexture);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(ForceFinish);
    MORVA_METHOD(OnProgressMax);
    MORVA_METHOD(OnProgressChangeValue);
    MORVA_METHOD(OnProgressEnd);
    MORVA_PROPERTY(ActionEffectEnd);
}

MORVA_BIND(ResultCharacterItemModel) {
    b.Interface<Vantor::Model::IObtainableThings>();
    MORVA_FIELD(CharacterId);
    MORVA_FIELD(MCharacterId);
    MORVA_FIELD(BeforeExp);
    MORVA_FIELD(BeforeLevel);
    MORVA_FIELD(AfterExp);
    MORVA_FIELD(AfterLevel);
    MORVA_GETTER(ResourceId);
    MORVA_GETTER(CharacterName);
    MORVA_GETTER(FrameSpriteName);
    MORVA_GETTER(BackgroundSpriteName);
    MORVA_GETTER(ObtainableThingsKind);
    MORVA_GETTER(Rarity);
    MORVA_PROPERTY(Size);
}

MORVA_BIND(ResultMissionItemModel) {
    MORVA_FIELD(MStageMissionId);
    MORVA_FIELD(HasCleared);
    MORVA_FIELD(HasFirstCleared);
    MORVA_FIELD(Present);
    MORVA_GETTER(Title);
}

// Initialize writes to both the sprite and the label, so both fields must be assigned before it
// runs.
MORVA_BIND(ResultMissionItemView) {
    MORVA_FIELD(starSprite);
    MORVA_FIELD(missionLabel);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(Update);
}

}  // namespace Vantor::Games::QuestBattle::Result::GridItem
