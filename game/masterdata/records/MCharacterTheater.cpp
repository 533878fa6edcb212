/*
 * Turns one row of a character theater script into the list of effects that play it.
 * LoadByTheaterId reads a theater's rows in id order and runs Initialize on each, which builds the
 * looks of the three character slots and finds the opening row; CreateEffects then reads the
 * columns through typed getters and adds the effect objects. Initialize has to come before the
 * looks, the first-row flag or the appearance ids are read, and the window text's parameters
 * before the effects are created. Malformed numbers in the background, narrator and sound columns
 * raise a FormatException naming the row.
 */
#include "game/masterdata/records/MCharacterTheater.h"

#include "framework/core/text/NamedFormat.h"
#include "game/common/I18n.h"
#include "game/masterdata/store/MasterRecordImpl.h"
#include "game/menus/character-theater/commands/CharacterCommands.h"
#include "game/menus/character-theater/commands/ResourceCommands.h"
#include "game/menus/character-theater/commands/ScreenCommands.h"
#include "game/menus/character-theater/commands/SoundCommands.h"
#include "game/menus/character-theater/commands/TheaterEffect.h"
#include "game/menus/character-theater/commands/WindowCommands.h"
#include "game/model/CharacterTheaterLooksModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/corlib/NumberParse.h"
#include "scripting-api/logging/Debug.h"

namespace Vantor::Model::Orvels {
namespace {
using TheaterTable = family::Table<MCharacterTheater>;
using namespace Vantor::Menus::CharacterTheater;

// The value when it is one of the members, else the fallback.
template <class E, size_t N>
E TheaterMember(int32_t value, const int32_t (&members)[N], E fallback) {
    // The cast happens only after a match, which suits enumerations with gaps: against 0, 10, 20,
    // 30, 40 the value 20 is kept and 25 gives the fallback.
    for (int32_t member : members)
        if (member == value) return E(value);
    return fallback;
}

// The pieces of text between separators, empty ones included.
std::vector<std::u16string_view> SplitTheaterText(std::u16string_view text, char16_t separator) {
    // The pieces are views into text, so the text has to outlive them. There is always at least
    // one piece: "5&&7" split at "&" gives "5", "" and "7", and an empty text gives one empty
    // piece, which callers have to expect.
    std::vector<std::u16string_view> pieces;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        // When no separator is left, the piece runs to the end of the text.
        pieces.push_back(
            text.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start));
        if (end == std::u16string_view::npos) break;
        start = end + 1;
    }
    return pieces;
}

bool IsNullOrEmptyText(System::String* text) { return text == nullptr || text->Length() == 0; }
}  // namespace

// Lists the stored columns only. The looks, the first-row flag, the initialized flag and the text
// parameters are computed or set later, so they are not part of it.
auto MCharacterTheater::Fields() {
    return std::make_tuple(
        family::Field{"Id", &MCharacterTheater::id_}, family::Field{"TheaterId", &MCharacterTheater::theaterId_},
        family::Field{"PreFullScreenEffect", &MCharacterTheater::preFullScreenEffect_},
        family::Field{"PostFullScreenEffect", &MCharacterTheater::postFullScreenEffect_},
        family::Field{"SpecialFullScreenEffect", &MCharacterTheater::specialFullScreenEffect_},
        family::Field{"SpecialFullScreenEffectTiming", &MCharacterTheater::specialFullScreenEffectTiming_},
        family::Field{"FlashEffect", &MCharacterTheater::flashEffect_},
        family::Field{"FlashEffectTiming", &MCharacterTheater::flashEffectTiming_},
        family::Field{"BackgroundResource2DId", &MCharacterTheater::backgroundResource2DId_},
        family::Field{"BackgroundEffect", &MCharacterTheater::backgroundEffect_},
        family::Field{"MCharacterVisualIdWindowNarrator", &MCharacterTheater::mCharacterVisualIdWindowNarrator_},
        family::Field{"ShakeScreen", &MCharacterTheater::shakeScreen_},
        family::Field{"ShakeScreenTiming", &MCharacterTheater::shakeScreenTiming_},
        family::Field{"WindowType", &MCharacterTheater::windowType_},
        family::Field{"WindowText", &MCharacterTheater::windowText_},
        family::Field{"WindowTextSpeed", &MCharacterTheater::windowTextSpeed_},
        family::Field{"WindowTextSize", &MCharacterTheater::windowTextSize_},
        family::Field{"TalkWithBounce", &MCharacterTheater::talkWithBounce_},
        family::Field{"BgmEventName", &MCharacterTheater::bgmEventName_},
        family::Field{"BgmStartTiming", &MCharacterTheater::bgmStartTiming_},
        family::Field{"Se", &MCharacterTheater::se_},
        family::Field{"MCharacterVisualIdLeft", &MCharacterTheater::mCharacterVisualIdLeft_},
        family::Field{"LeftCharacterFace", &MCharacterTheater::leftCharacterFace_},
        family::Field{"LeftCharacterEmotion", &MCharacterTheater::leftCharacterEmotion_},
        family::Field{"LeftCharacterPosition", &MCharacterTheater::leftCharacterPosition_},
        family::Field{"LeftCharacterAppearance", &MCharacterTheater::leftCharacterAppearance_},
        family::Field{"LeftCharacterExit", &MCharacterTheater::leftCharacterExit_},
        family::Field{"LeftCharacterForceHighlight", &MCharacterTheater::leftCharacterForceHighlight_},
        family::Field{"LeftCharacterShake", &MCharacterTheater::leftCharacterShake_},
        family::Field{"LeftCharacterShakeTiming", &MCharacterTheater::leftCharacterShakeTiming_},
        family::Field{"MCharacterVisualIdCenter", &MCharacterTheater::mCharacterVisualIdCenter_},
        family::Field{"CenterCharacterFace", &MCharacterTheater::centerCharacterFace_},
        family::Field{"CenterCharacterEmotion", &MCharacterTheater::centerCharacterEmotion_},
        family::Field{"CenterCharacterPosition", &MCharacterTheater::centerCharacterPosition_},
        family::Field{"CenterCharacterAppearance", &MCharacterTheater::centerCharacterAppearance_},
        family::Field{"CenterCharacterExit", &MCharacterTheater::centerCharacterExit_},
        family::Field{"CenterCharacterForceHighlight", &MCharacterTheater::centerCharacterForceHighlight_},
        family::Field{"CenterCharacterShake", &MCharacterTheater::centerCharacterShake_},
        family::Field{"CenterCharacterShakeTiming", &MCharacterTheater::centerCharacterShakeTiming_},
        family::Field{"MCharacterVisualIdRight", &MCharacterTheater::mCharacterVisualIdRight_},
        family::Field{"RightCharacterFace", &MCharacterTheater::rightCharacterFace_},
        family::Field{"RightCharacterEmotion", &MCharacterTheater::rightCharacterEmotion_},
        family::Field{"RightCharacterPosition", &MCharacterTheater::rightCharacterPosition_},
        family::Field{"RightCharacterAppearance", &MCharacterTheater::rightCharacterAppearance_},
        family::Field{"RightCharacterExit", &MCharacterTheater::rightCharacterExit_},
        family::Field{"RightCharacterForceHighlight", &MCharacterTheater::rightCharacterForceHighlight_},
        family::Field{"RightCharacterShake", &MCharacterTheater::rightCharacterShake_},
        family::Field{"RightCharacterShakeTiming", &MCharacterTheater::rightCharacterShakeTiming_},
        family::Field{"EventName", &MCharacterTheater::eventName_});
}

MCharacterTheater* MCharacterTheater::LoadFromPK(int32_t id) { return TheaterTable::LoadFromPK("id", id); }

MasterRecordSequence* MCharacterTheater::LoadAll(System::String* whereClause) {
    return TheaterTable::LoadAll(whereClause);
}

System::String* MCharacterTheater::ToString() { return TheaterTable::ToString(this); }

MCharacterTheater::TheaterList* MCharacterTheater::LoadByTheaterId(int32_t theaterId) {
    // The order is part of the where clause, so theater 12 asks for "theater_id = 12 ORDER BY id".
    TheaterList* rows =
        TheaterTable::ToList(TheaterTable::LoadAll("theater_id = " + std::to_string(theaterId) + " ORDER BY id"));
    // Every row gets the full list, because a row can tell whether it opens the theater only by
    // comparing its id with the others.
    for (MCharacterTheater* row : *rows) row->Initialize(rows);
    auto* result = managed::New<TheaterList>();
    for (MCharacterTheater* row : *rows) result->Add(row);
    return result;
}

namespace {
// One slot's looks from its columns: absent numbers read as the first member; the shake type outside its
// enumeration as None, the shake timing outside its enumeration as BeforeTalk.
CharacterTheaterLooksModel* SlotLooks(TheaterPosition position, const MCharacterTheater::Nullable& visualId,
                                      const MCharacterTheater::Nullable& face,
                                      const MCharacterTheater::Nullable& emotion, int32_t positionNumber,
                                      const MCharacterTheater::Nullable& appearance,
                                      const MCharacterTheater::Nullable& exit, int32_t forceHighlight, int32_t shake,
                                      int32_t shakeTiming) {
    using Menus::CharacterTheater::CharacterShakeTiming;
    using Menus::CharacterTheater::CharacterShakeType;
    // An absent visual id thus becomes 0, the number get_AppearanceVisualIds also skips.
    auto orZero = [](const MCharacterTheater::Nullable& n) { return n.hasValue ? n.value : 0; };
    const CharacterShakeType shakeType =
        shake >= 0 && shake <= 2 ? CharacterShakeType(shake) : CharacterShakeType::None;
    // Valid timings start at 1, so a column left at 0 takes the fallback.
    const CharacterShakeTiming timing =
        shakeTiming >= 1 && shakeTiming <= 3 ? CharacterShakeTiming(shakeTiming) : CharacterShakeTiming::BeforeTalk;
    // Face, emotion, appearance and exit are passed on by number as they stand, and the highlight
    // is forced only by exactly 1.
    return managed::New<CharacterTheaterLooksModel>(position, orZero(visualId), CharacterFaceType(orZero(face)),
                                                    Menus::CharacterTheater::EmotionIcon(orZero(emotion)),
                                                    positionNumber, CharacterTheaterAppearanceType(orZero(appearance)),
                                                    CharacterTheaterExitType(orZero(exit)), forceHighlight == 1,
                                                    shakeType, timing);
}

// GetLooks indexes these names with the TheaterPosition number and Initialize stores the slots
// under them, so their order has to match the enumeration.
const char* const kLooksPositionNames[] = {"Left", "Center", "Right"};
}  // namespace

void MCharacterTheater::Initialize(TheaterList* records) {
    if (records == nullptr) managed::ThrowArgumentNull("records");
    // A new map on every call, so initializing again replaces the old looks instead of adding to
    // them.
    looks_ = managed::New<LooksMap>();
    // A slot's place is 1 to 11, or 0 to stay where it is; any other number stays too, with one warning.
    int32_t numbers[] = {leftCharacterPosition_, centerCharacterPosition_, rightCharacterPosition_};
    bool outside = false;
    // Iterates by reference to correct the local copies; the position columns keep their raw
    // numbers for their getters. 11 passes unchanged, while 12 and -1 become 0.
    for (int32_t& number : numbers) {
        if (number >= 0 && number <= 11) continue;
        number = 0;
        outside = true;
    }
    if (outside) {
        MorvaEngine::Debug::LogWarning(System::String::New(
            "m_character_theater row " + std::to_string(id_) +
            ": a character position number outside 0 to 11 counts as 0 (the character stays where it is)"));
    }
    // All three slots get looks, also those without a character, so after this GetLooks finds an
    // entry for each position.
    looks_->set_Item(System::String::New(kLooksPositionNames[0]),
                     SlotLooks(TheaterPosition::Left, mCharacterVisualIdLeft_, leftCharacterFace_,
                               leftCharacterEmotion_, numbers[0], leftCharacterAppearance_, leftCharacterExit_,
                               leftCharacterForceHighlight_, leftCharacterShake_, leftCharacterShakeTiming_));
    looks_->set_Item(System::String::New(kLooksPositionNames[1]),
                     SlotLooks(TheaterPosition::Center, mCharacterVisualIdCenter_, centerCharacterFace_,
                               centerCharacterEmotion_, numbers[1], centerCharacterAppearance_, centerCharacterExit_,
                               centerCharacterForceHighlight_, centerCharacterShake_, centerCharacterShakeTiming_));
    looks_->set_Item(System::String::New(kLooksPositionNames[2]),
                     SlotLooks(TheaterPosition::Right, mCharacterVisualIdRight_, rightCharacterFace_,
                               rightCharacterEmotion_, numbers[2], rightCharacterAppearance_, rightCharacterExit_,
                               rightCharacterForceHighlight_, rightCharacterShake_, rightCharacterShakeTiming_));
    // Counts the rows with a lower id, whatever the list's order: among ids 5, 7 and 9, row 7
    // counts one and row 5 none, so only row 5 is first. Null entries are skipped, and the row's
    // own entry does not count since the comparison is strict.
    int32_t smaller = 0;
    for (MCharacterTheater* record : *records)
        if (record != nullptr && record->id_ < id_) ++smaller;
    isFirst_ = smaller == 0;
    // Set last, once the looks and the first-row flag are in place; get_AppearanceVisualIds stays
    // empty until then.
    initialized_ = true;
}

// Returns null before Initialize and for a position outside the three slots.
CharacterTheaterLooksModel* MCharacterTheater::GetLooks(TheaterPosition position) {
    const int32_t index = int32_t(position);
    if (looks_ == nullptr || index < 0 || index > 2) return nullptr;
    CharacterTheaterLooksModel* slot = nullptr;
    looks_->TryGetValue(System::String::New(kLooksPositionNames[index]), &slot);
    return slot;
}

// Builds a new list on each call, in the order left, center, right, holding the same looks objects
// each time. Before Initialize the list is empty; afterwards it has three entries.
MCharacterTheater::LooksList* MCharacterTheater::GetAllLooks() {
    auto* all = managed::New<LooksList>();
    for (TheaterPosition position : {TheaterPosition::Left, TheaterPosition::Center, TheaterPosition::Right})
        if (CharacterTheaterLooksModel* slot = GetLooks(position)) all->Add(slot);
    return all;
}

// Keeps the map for later instead of formatting now: get_TranslatedWindowText reads it on each
// call, so the parameters have to be set before CreateEffects, which decides by the resulting text
// which window effect to add.
void MCharacterTheater::NamedFormattedWindowText(TextMap* namedParams) { windowTextParams_ = namedParams; }

// Builds the full effect list anew on each call. Optional effects are left out when their type
// reads as None, the others are added for every row. A later row with no optional effect, sound or
// text yields 24 effects after Initialize: eight fixed ones, one wait for a tap and five for each
// of the three slots; with text the slots get four each, which makes 21.
MCharacterTheater::ObjectList* MCharacterTheater::CreateEffects() {
    using namespace Menus::CharacterTheater;
    auto* effects = managed::New<ObjectList>();
    effects->Add(managed::New<WaitForDynamicCachingEffect>(this));
    effects->Add(managed::New<StandingTextureDynamicLoadEffect>(this));
    effects->Add(managed::New<StandingTextureDisposeEffect>());
    // Only the row with the lowest id in its theater gets the fill effect, which relies on
    // Initialize having run.
    if (isFirst_) effects->Add(managed::New<FullScreenFillEffect>(this));
    if (get_PreFullScreenEffectType() != FullScreenEffectType::None)
        effects->Add(managed::New<FullScreenEffect>(get_PreFullScreenEffectType(), FullScreenEffect::Timing::Pre));
    if (get_PostFullScreenEffectType() != FullScreenEffectType::None)
        effects->Add(managed::New<FullScreenEffect>(get_PostFullScreenEffectType(), FullScreenEffect::Timing::Post));
    if (get_SpecialFullScreenEffectType() != SpecialEffectType::None) {
        effects->Add(managed::New<SpecialFullScreenEffect>(get_SpecialFullScreenEffectType(),
                                                           get_SpecialFullScreenEffectTimingType()));
    }
    if (get_FlashEffectType() != FlashType::None)
        effects->Add(managed::New<FlashEffect>(get_FlashEffectType(), get_FlashEffectTimingType(), 0.0f));
    // The background effect is passed as it stands; the view keeps its overlay for values it does not know.
    effects->Add(managed::New<BackgroundVisualEffect>(get_BackgroundId(), BackgroundEffectType(backgroundEffect_)));
    if (get_CameraShakeType() != ShakeType::None)
        effects->Add(managed::New<CameraShakeEffect>(get_CameraShakeType(), get_CameraShakeTiming()));
    // Music needs both a timing and an event name; either one alone adds nothing.
    if (get_BgmStartTimingType() != BgmTiming::None && !IsNullOrEmptyText(bgmEventName_))
        effects->Add(managed::New<BgmEffect>(bgmEventName_, get_BgmStartTimingType()));
    ObjectList* cues = get_SeList();
    // get_SeList returns plain objects but fills the list with SePoint alone, which is what makes
    // the static cast valid.
    for (System::Object* cue : *cues) effects->Add(managed::New<SeEffect>(static_cast<SePoint*>(cue)));
    effects->Add(managed::New<PreWindowDisposeEffect>(this));
    effects->Add(managed::New<PostWindowDisposeEffect>(GetAllLooks()));
    effects->Add(managed::New<FaceChangingEffect>(GetAllLooks()));
    effects->Add(managed::New<SystemWindowDisposeEffect>());
    System::String* text = get_TranslatedWindowText();
    // Exactly one of three effects is added here: a wait for a tap when there is no text, the
    // system window for the System type, and the talk window for any other type.
    if (IsNullOrEmptyText(text)) {
        effects->Add(managed::New<WaitForTapEffect>(ExecutionOrder::TextWindowEffector));
    } else if (get_WindowVisualType() == Model::WindowType::System) {
        effects->Add(managed::New<SystemWindowEffect>(text, TextSize(windowTextSize_)));
    } else {
        effects->Add(managed::New<TalkWindowEffect>(this));
    }
    for (CharacterTheaterLooksModel* looks : *GetAllLooks()) {
        effects->Add(managed::New<CharacterAppearanceEffect>(looks));
        effects->Add(managed::New<CharacterExitEffect>(looks));
        effects->Add(managed::New<CharacterVisualDisposeEffect>(looks));
        effects->Add(managed::New<CharacterShakeEffect>(looks));
        // The emotion change becomes an effect of its own only in a row without text.
        if (IsNullOrEmptyText(get_TranslatedWindowText())) effects->Add(managed::New<EmotionChangingEffect>(looks));
    }
    return effects;
}

// Shared by the number columns stored as text. A null or unreadable text throws with the column
// name and row id, so callers filter out the values they accept as absent before calling.
int32_t MCharacterTheater::ParseIntColumn(System::String* text, const char* column) const {
    int32_t value = 0;
    if (text == nullptr || !managed::corlib::TryParseInt32(text->View(), value)) {
        managed::ThrowNew<System::FormatException>("%s of m_character_theater row %d is not a decimal integer: \"%s\"",
                                                   column, id_, text ? text->ToUTF8().c_str() : "");
    }
    return value;
}

// An empty column means background 0; any other text has to be a decimal integer.
int32_t MCharacterTheater::get_BackgroundId() {
    if (IsNullOrEmptyText(backgroundResource2DId_)) return 0;
    return ParseIntColumn(backgroundResource2DId_, "background_resource_2d_id");
}

bool MCharacterTheater::get_DynamicCachingRequired() { return get_BackgroundId() > ReservedBackgroundId; }

// Uses the same limit as get_DynamicCachingRequired, so a path is built just for the backgrounds
// that need caching. The id is appended in decimal without padding or extension.
System::String* MCharacterTheater::get_BackgroundRawImagePath() {
    const int32_t id = get_BackgroundId();
    if (id <= ReservedBackgroundId) return System::String::Empty();
    return System::String::New(std::string(BackgroundRawImageBasePath) + std::to_string(id));
}

// An absent column reads as member 0. A present number is cast without a membership test, unlike
// the special, flash and shake columns below.
FullScreenEffectType MCharacterTheater::get_PreFullScreenEffectType() const {
    return FullScreenEffectType(preFullScreenEffect_.hasValue ? preFullScreenEffect_.value : 0);
}

FullScreenEffectType MCharacterTheater::get_PostFullScreenEffectType() const {
    return FullScreenEffectType(postFullScreenEffect_.hasValue ? postFullScreenEffect_.value : 0);
}

// Numbers from 0 to 7 are kept; 8 or -1 reads as None, so CreateEffects adds no special effect.
SpecialEffectType MCharacterTheater::get_SpecialFullScreenEffectType() const {
    static constexpr int32_t kMembers[] = {0, 1, 2, 3, 4, 5, 6, 7};
    return TheaterMember(specialFullScreenEffect_, kMembers, SpecialEffectType::None);
}

// The members are ten apart, so a number between them, such as 15, reads as None.
SpecialFullScreenEffectTiming MCharacterTheater::get_SpecialFullScreenEffectTimingType() const {
    static constexpr int32_t kMembers[] = {0, 10, 20, 30, 40};
    return TheaterMember(specialFullScreenEffectTiming_, kMembers, SpecialFullScreenEffectTiming::None);
}

FlashType MCharacterTheater::get_FlashEffectType() const {
    static constexpr int32_t kMembers[] = {0, 1, 2, 3};
    return TheaterMember(flashEffect_, kMembers, FlashType::None);
}

// An unknown timing gives None but does not stop the flash, because CreateEffects tests only the
// flash type.
FlashTiming MCharacterTheater::get_FlashEffectTimingType() const {
    static constexpr int32_t kMembers[] = {0, 1, 2};
    return TheaterMember(flashEffectTiming_, kMembers, FlashTiming::None);
}

ShakeType MCharacterTheater::get_CameraShakeType() const {
    static constexpr int32_t kMembers[] = {0, 1, 2, 3};
    return TheaterMember(shakeScreen_, kMembers, ShakeType::None);
}

ShakeTiming MCharacterTheater::get_CameraShakeTiming() const {
    static constexpr int32_t kMembers[] = {0, 1, 2, 3};
    return TheaterMember(shakeScreenTiming_, kMembers, ShakeTiming::None);
}

// Here the timing does decide: None, also from an unknown number, keeps CreateEffects from adding
// the music effect.
BgmTiming MCharacterTheater::get_BgmStartTimingType() const {
    static constexpr int32_t kMembers[] = {0, 1, 2, 3};
    return TheaterMember(bgmStartTiming_, kMembers, BgmTiming::None);
}

BounceType MCharacterTheater::get_TalkWithBounceType() const {
    static constexpr int32_t kMembers[] = {0, 1, 2};
    return TheaterMember(talkWithBounce_, kMembers, BounceType::None);
}

// CreateEffects tests the result only against System, so in a row with text every other number
// leads to the talk window.
Model::WindowType MCharacterTheater::get_WindowVisualType() const {
    return Model::WindowType(windowType_.hasValue ? windowType_.value : 0);
}

System::String* MCharacterTheater::get_TranslatedWindowText() {
    if (IsNullOrEmptyText(windowText_)) return System::String::Empty();
    // The column is tried as a message key first. When that gives no text, the column itself is
    // taken as the text and formatted with the same parameters.
    System::String* message = I18n::GetMessage(windowText_, windowTextParams_);
    if (!IsNullOrEmptyText(message)) return message;
    return Pinwale::Extensions::NamedFormatExtension::NamedFormat(windowText_, windowTextParams_);
}

// "12&0&30" gives 12 and 30: the lone "0" and empty pieces name nobody and are skipped, while a
// piece that is no integer throws. A null column gives an empty list.
MCharacterTheater::IntList* MCharacterTheater::get_WindowNarrators() {
    auto* narrators = managed::New<IntList>();
    if (mCharacterVisualIdWindowNarrator_ == nullptr) return narrators;
    for (std::u16string_view piece : SplitTheaterText(mCharacterVisualIdWindowNarrator_->View(), u'&')) {
        if (piece.empty() || piece == u"0") continue;
        narrators->Add(ParseIntColumn(System::String::NewUtf16(piece), "m_character_visual_id_window_narrator"));
    }
    return narrators;
}

// Empty pieces are dropped, so "a,,b" gives a and b.
MCharacterTheater::TextSet* MCharacterTheater::get_EventNames() {
    auto* names = managed::New<TextSet>();
    if (IsNullOrEmptyText(eventName_)) return names;
    for (std::u16string_view piece : SplitTheaterText(eventName_->View(), u','))
        if (!piece.empty()) names->Add(System::String::NewUtf16(piece));
    return names;
}

// Cues are written as name=timing and joined with "&". Each piece needs its "=", so a trailing "&"
// leaves an empty piece that throws, unlike in the narrator column. In "a=1=2" the timing is 1 and
// the rest is ignored.
std::vector<std::pair<std::u16string, SeTiming>> MCharacterTheater::ParseSeCues() const {
    std::vector<std::pair<std::u16string, SeTiming>> cues;
    if (IsNullOrEmptyText(se_)) return cues;
    for (std::u16string_view piece : SplitTheaterText(se_->View(), u'&')) {
        const std::vector<std::u16string_view> parts = SplitTheaterText(piece, u'=');
        if (parts.size() < 2) {
            managed::ThrowNew<System::FormatException>(
                "se of m_character_theater row %d holds a piece without \"=\": \"%s\"", id_,
                System::String::NewUtf16(piece)->ToUTF8().c_str());
        }
        const int32_t timing = ParseIntColumn(System::String::NewUtf16(parts[1]), "se");
        // A timing outside the enumeration's span drops the cue without an error; the name is
        // copied, since the pieces are only views.
        if (timing >= int32_t(SeTiming::CharacterAppearing) && timing <= int32_t(SeTiming::AfterPostFullScreen))
            cues.emplace_back(std::u16string(parts[0]), SeTiming(timing));
    }
    return cues;
}

MCharacterTheater::ObjectList* MCharacterTheater::get_SeList() {
    auto* list = managed::New<ObjectList>();
    for (const auto& [eventName, timing] : ParseSeCues())
        list->Add(managed::New<SePoint>(System::String::NewUtf16(eventName), timing));
    return list;
}

MCharacterTheater::IntList* MCharacterTheater::get_AppearanceVisualIds() {
    auto* ids = managed::New<IntList>();
    // Returns nothing until Initialize has run, even though the columns are already filled.
    if (!initialized_) return ids;
    // Absent and 0 both mean an empty slot; a character standing in two slots appears twice.
    for (const Nullable& slot : {mCharacterVisualIdLeft_, mCharacterVisualIdCenter_, mCharacterVisualIdRight_})
        if (slot.hasValue && slot.value != 0) ids->Add(slot.value);
    return ids;
}

bool MCharacterTheater::get_RequireConcentratedLinework() const {
    if (get_TalkWithBounceType() == BounceType::Shout) return true;
    if (get_PostFullScreenEffectType() == FullScreenEffectType::Departure) return true;
    return get_SpecialFullScreenEffectType() == SpecialEffectType::Rival;
}

// Columns are bound for reading only; IsFirst is the one member bound as a property. The columns
// that can be absent (visual ids, face, emotion, appearance, exit, pre and post effect, window
// type) are not listed raw: the pre and post effects and the window type are reachable through
// their typed getters, the rest through GetLooks.
MORVA_BIND(MCharacterTheater) {
    MORVA_GETTER(Id);
    MORVA_GETTER(TheaterId);
    MORVA_GETTER(SpecialFullScreenEffect);
    MORVA_GETTER(SpecialFullScreenEffectTiming);
    MORVA_GETTER(FlashEffect);
    MORVA_GETTER(FlashEffectTiming);
    MORVA_GETTER(BackgroundResource2DId);
    MORVA_GETTER(BackgroundEffect);
    MORVA_GETTER(MCharacterVisualIdWindowNarrator);
    MORVA_GETTER(ShakeScreen);
    MORVA_GETTER(ShakeScreenTiming);
    MORVA_GETTER(WindowText);
    MORVA_GETTER(WindowTextSpeed);
    MORVA_GETTER(WindowTextSize);
    MORVA_GETTER(TalkWithBounce);
    MORVA_GETTER(BgmEventName);
    MORVA_GETTER(BgmStartTiming);
    MORVA_GETTER(Se);
    MORVA_GETTER(LeftCharacterPosition);
    MORVA_GETTER(LeftCharacterForceHighlight);
    MORVA_GETTER(LeftCharacterShake);
    MORVA_GETTER(LeftCharacterShakeTiming);
    MORVA_GETTER(CenterCharacterPosition);
    MORVA_GETTER(CenterCharacterForceHighlight);
    MORVA_GETTER(CenterCharacterShake);
    MORVA_GETTER(CenterCharacterShakeTiming);
    MORVA_GETTER(RightCharacterPosition);
    MORVA_GETTER(RightCharacterForceHighlight);
    MORVA_GETTER(RightCharacterShake);
    MORVA_GETTER(RightCharacterShakeTiming);
    MORVA_GETTER(EventName);
    MORVA_PROPERTY(IsFirst);
    MORVA_GETTER(BackgroundId);
    MORVA_GETTER(DynamicCachingRequired);
    MORVA_GETTER(BackgroundRawImagePath);
    MORVA_GETTER(PreFullScreenEffectType);
    MORVA_GETTER(PostFullScreenEffectType);
    MORVA_GETTER(SpecialFullScreenEffectType);
    MORVA_GETTER(SpecialFullScreenEffectTimingType);
    MORVA_GETTER(FlashEffectType);
    MORVA_GETTER(FlashEffectTimingType);
    MORVA_GETTER(CameraShakeType);
    MORVA_GETTER(CameraShakeTiming);
    MORVA_GETTER(BgmStartTimingType);
    MORVA_GETTER(TalkWithBounceType);
    MORVA_GETTER(WindowVisualType);
    MORVA_GETTER(WindowTextSpeedType);
    MORVA_GETTER(WindowTextSizeType);
    MORVA_GETTER(TranslatedWindowText);
    MORVA_GETTER(WindowNarrators);
    MORVA_GETTER(EventNames);
    MORVA_GETTER(SeList);
    MORVA_GETTER(AppearanceVisualIds);
    MORVA_GETTER(RequireConcentratedLinework);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
    MORVA_METHOD(LoadByTheaterId).Params("theaterId");
    MORVA_METHOD(Initialize).Params("records");
    MORVA_METHOD(GetLooks).Params("position");
    MORVA_METHOD(GetAllLooks);
    MORVA_METHOD(NamedFormattedWindowText).Params("namedParams");
    MORVA_METHOD(CreateEffects);
}

}  // namespace Vantor::Model::Orvels
