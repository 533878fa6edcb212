/*
 * Reads a character's motion setting text into events and clips per animator state, and converts
 * those events to and from the parameters that animation events carry. LoadMotionSetting hands the
 * text to MotionSetting::Parse, which builds two dictionaries keyed by state name. The Encode
 * methods pack one event into a string split by markers, and the Decode methods take it apart by
 * position, so a change to the order of the pieces has to be made on both sides.
 * MotionEventDelegate passes fired animation events on to its handlers, and AnimationState
 * converts between state names and animator hashes.
 */
#include "game/battle/common/MotionSetting.h"

#include <strings.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/resources/bridge/AssetBundleLoader.h"
#include "game/resources/core/ResourceTypes.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/SharedStrings.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/CompositeFormat.h"
#include "platform/managed/corlib/NumberParse.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/animation/Animator.h"
#include "scripting-api/assets/Assets.h"

namespace Vantor::Games::QuestBattle::Animations {
namespace {
using System::String;
using StringList = System::Collections::Generic::List<String*>;

// Paths in a setting can include this folder, while the asset bundle paths handed out by the
// getters have it removed.
constexpr std::string_view kPrefabFolder = "Default/Prefabs/";

// Empty fields are kept because callers address fields by index: "a,,b" gives three parts, and an
// empty text gives one empty part. The separator must not be empty, or the search would never
// advance.
std::vector<std::string> SplitKeepingEmpty(std::string_view text, std::string_view separator) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        const size_t at = text.find(separator, from);
        if (at == std::string_view::npos) {
            parts.emplace_back(text.substr(from));
            return parts;
        }
        parts.emplace_back(text.substr(from, at - from));
        from = at + separator.size();
    }
}

// The search resumes where the last piece was cut out and does not step back, so text that closes
// up around a cut is not matched again: removing "ab" from "aabb" leaves "ab". An empty piece to
// remove would loop forever.
std::string RemoveAll(std::string text, std::string_view what) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
    return text;
}

// Removes the folder wherever it occurs in the path, not just at the start, and is case-sensitive.
// A path without it comes back with the same text.
String* WithoutPrefabFolder(String* path) { return String::New(RemoveAll(path->ToUTF8(), kPrefabFolder)); }

// The message goes through "%s" because it quotes text from the setting, where a percent sign
// would otherwise be taken as a format directive. Being noreturn, it lets the readers below end on
// a failure branch without a value.
[[noreturn]] void Malformed(const std::string& what) { managed::ThrowNew<System::FormatException>("%s", what.c_str()); }

int32_t ReadInt(const std::string& field, const char* what) {
    int32_t value = 0;
    std::u16string wide(field.begin(), field.end());
    // The field was widened byte by byte, which equals UTF-16 only for ASCII. Rejecting higher
    // bytes first keeps a multi-byte character from reaching the number parser as several
    // unrelated ones.
    for (unsigned char c : field)
        if (c >= 0x80) Malformed(std::string(what) + " is not a number: " + field);
    if (!managed::corlib::TryParseInt32(wide, value)) Malformed(std::string(what) + " is not a number: " + field);
    return value;
}

float ReadReal(const std::string& field, const char* what) {
    // Here the ASCII check comes before the widening, for the same reason as in ReadInt.
    for (unsigned char c : field)
        if (c >= 0x80) Malformed(std::string(what) + " is not a number: " + field);
    float value = 0;
    if (!managed::corlib::TryParseSingle(std::u16string(field.begin(), field.end()), value))
        Malformed(std::string(what) + " is not a number: " + field);
    return value;
}

// The lines of a text ending in "\n", "\r\n" or "\r", as a reader hands them out.
class LineReader {
  public:
    explicit LineReader(std::string text) : text_(std::move(text)) {}
    // A line break at the very end adds no further empty line: "a\n" gives one line. A blank line
    // in the middle is handed out as an empty string, so it counts as a line of the setting.
    bool Next(std::string& line) {
        if (at_ >= text_.size()) return false;
        const size_t end = text_.find_first_of("\r\n", at_);
        if (end == std::string::npos) {
            line = text_.substr(at_);
            at_ = text_.size();
        } else {
            line = text_.substr(at_, end - at_);
            at_ = end + 1;
            // Steps over the second half of "\r\n"; without this every such line would be followed
            // by an empty one and the setting's line counts would no longer fit.
            if (text_[end] == '\r' && at_ < text_.size() && text_[at_] == '\n') ++at_;
        }
        ++number_;
        return true;
    }
    // Lines not read yet: every line break left, plus a last line without one.
    size_t Left() const {
        // A "\r" directly before "\n" is skipped so that the pair counts once. With "a\r\nb"
        // unread, the "\n" adds one and the unterminated "b" adds another, giving 2, the number of
        // times Next would still succeed.
        size_t count = 0;
        for (size_t i = at_; i < text_.size(); ++i) {
            if (text_[i] == '\n' || (text_[i] == '\r' && (i + 1 >= text_.size() || text_[i + 1] != '\n'))) ++count;
        }
        const char last = text_.empty() ? '\n' : text_.back();
        if (at_ < text_.size() && last != '\n' && last != '\r') ++count;
        return count;
    }
    // Counts the lines handed out so far, which makes it the 1-based number of the line read last.
    int32_t Number() const { return number_; }

  private:
    std::string text_;
    size_t at_ = 0;
    int32_t number_ = 0;
};

// For lines the format cannot do without: the end of the text becomes a FormatException that names
// the missing piece.
std::string Require(LineReader& reader, const char* what) {
    std::string line;
    if (!reader.Next(line)) Malformed(std::string("motion setting ends before its ") + what);
    return line;
}
}  // namespace

// One event per line, fields separated by commas with no quoting, so no field can contain a comma.
// Fields past the eighteenth are ignored.
MotionEvent* MotionEvent::FromString(String* line) {
    if (line == nullptr) managed::ThrowNullReference();
    std::vector<std::string> f = SplitKeepingEmpty(line->ToUTF8(), ",");
    if (f.size() < 10)
        Malformed("motion event has " + std::to_string(f.size()) + " fields, needs 10: " + line->ToUTF8());
    // The shorter layouts, filled up step by step: each step applies to what the one before left.
    if (f.size() == 10) f.insert(f.begin() + 9, "0");
    // The steps must stay in ascending order, since the inserts move the sound event along. In a
    // ten-field line it starts at index 9, and the three inserts push it to 10, 11 and then 12,
    // where it is read below. Such a line ends up not a projectile, movable and not a laser.
    if (f.size() == 11) f.insert(f.begin() + 10, "1");
    if (f.size() == 12) f.insert(f.begin() + 11, "0");
    if (f.size() == 13) f.push_back("0");
    if (f.size() == 14) f.push_back("0");
    if (f.size() == 15) f.push_back("0");
    if (f.size() == 16) f.push_back("0");
    // A line without a lifetime gets 2.
    if (f.size() == 17) f.push_back("2");

    auto* e = managed::New<MotionEvent>();
    // Functions, effects and sound events repeat over a setting's events and over the characters' settings.
    e->Function = managed::SharedString(f[0]);
    e->Time = ReadReal(f[1], "event time");
    // Without an effect path the six position and rotation fields are not parsed at all, so they
    // may be blank or hold anything.
    if (!f[2].empty()) {
        e->effectPrefabPath = managed::SharedString(f[2]);
        e->EffectPosition = {ReadReal(f[3], "effect x"), ReadReal(f[4], "effect y"), ReadReal(f[5], "effect z")};
        e->EffectRotation = {ReadReal(f[6], "rotation x"), ReadReal(f[7], "rotation y"), ReadReal(f[8], "rotation z")};
    }
    // Flags are compared as exact text: just "1" is true, and anything else, including "true" or "
    // 1", is false without an error.
    e->IsProjectileEffect = f[9] == "1";
    e->IsMovableEffect = f[10] == "1";
    e->IsLaser = f[11] == "1";
    e->BankEvent = managed::SharedString(f[12]);
    e->FaceNumber = ReadInt(f[13], "face number");
    if (!f[14].empty()) e->projectileHitEffectPrefabPath = managed::SharedString(f[14]);
    e->IgnoreCharacterForward = f[15] == "1";
    e->IsBuffEffect = f[16] == "1";
    e->EffectLifeTime = ReadReal(f[17], "effect lifetime");
    return e;
}

// No effect gives an empty string here, whereas the projectile hit effect's getter below gives
// null for none.
String* MotionEvent::get_EffectPrefabPath() {
    if (effectPrefabPath == nullptr) return String::Empty();
    return WithoutPrefabFolder(effectPrefabPath);
}

// An empty path counts as none as well, so callers have to test for null alone.
String* MotionEvent::get_ProjectileHitEffectPrefabPath() {
    if (projectileHitEffectPrefabPath == nullptr || projectileHitEffectPrefabPath->Length() == 0) return nullptr;
    return WithoutPrefabFolder(projectileHitEffectPrefabPath);
}

MotionSetting::MotionSetting(String* text) { Parse(text); }

MotionSetting::MotionSetting(MorvaEngine::TextAsset* textAsset) {
    if (textAsset == nullptr) managed::ThrowNullReference();
    Parse(textAsset->get_text());
}

// Builds into locals and keeps them only once the whole text has been read: no partial setting.
void MotionSetting::Parse(String* text) {
    // The layout is a line each for the character path, the animator controller path and the state
    // count. Then each state has a header "state,clip,event count" followed by that many event
    // lines. Lines after the last counted state are not read.
    if (text == nullptr) managed::ThrowNullReference();
    LineReader reader(text->ToUTF8());
    String* characterPath = String::New(Require(reader, "character path"));
    String* controllerPath = String::New(Require(reader, "animator controller path"));
    const int32_t stateCount = ReadInt(Require(reader, "state count"), "state count");
    // Each state takes at least its header line, so a count above the lines left cannot be right
    // and is refused before anything is built. The negative test comes first because the cast
    // would turn a negative count into a huge one.
    if (stateCount < 0 || size_t(stateCount) > reader.Left())
        Malformed("motion setting counts " + std::to_string(stateCount) + " states in " +
                  std::to_string(reader.Left()) + " lines left");

    auto* events = managed::New<System::Collections::Generic::Dictionary<String*, EventList*>>();
    auto* clips = managed::New<System::Collections::Generic::Dictionary<String*, String*>>();
    // The times already placed on each clip, shared by every state naming the same clip.
    std::map<std::string, std::set<float>> timesByClip;
    for (int32_t s = 0; s < stateCount; ++s) {
        const std::string header = Require(reader, "state header");
        const std::vector<std::string> h = SplitKeepingEmpty(header, ",");
        if (h.size() < 3)
            Malformed("state header on line " + std::to_string(reader.Number()) + " has fewer than 3 fields");
        String* state = managed::SharedString(h[0]);
        // Both dictionaries are keyed by state, so a second block for the same state has nowhere
        // to go. The check runs before its events are read.
        if (events->ContainsKey(state)) Malformed("state " + h[0] + " is listed twice");
        const int32_t eventCount = ReadInt(h[2], "event count");
        if (eventCount < 0 || size_t(eventCount) > reader.Left())
            Malformed("state " + h[0] + " counts " + std::to_string(eventCount) + " events in " +
                      std::to_string(reader.Left()) + " lines left");
        auto* list = managed::New<EventList>();
        // Keyed by the clip text as written in the header, so two states share times only when
        // they spell the clip identically. The reference stays valid while other clips are added,
        // because std::map does not move its entries.
        std::set<float>& placed = timesByClip[h[1]];
        for (int32_t i = 0; i < eventCount; ++i) {
            MotionEvent* e = MotionEvent::FromString(String::New(Require(reader, "event line")));
            // The direction is chosen once, from the time as read, and kept for all the tries. An
            // event normally moves earlier; one so close to the start that this would go below
            // zero, such as one at time 0, moves later instead.
            const float step = e->Time - AdjustTimeSpan < 0 ? AdjustTimeSpan : -AdjustTimeSpan;
            // The first event at a time keeps it and later ones give way. After five moves the
            // event is accepted at whatever time it has, so equal times remain possible when
            // events crowd together.
            for (int moved = 0; moved < 5 && placed.count(e->Time) != 0; ++moved) e->AdjustTime(step);
            placed.insert(e->Time);
            // Events stay in the order of their lines, even where the shift has put their times
            // out of order.
            list->Add(e);
        }
        events->Add(state, list);
        clips->Add(state, managed::SharedString(h[1]));
    }
    characterPath_ = characterPath;
    animatorControllerPath_ = controllerPath;
    eventByState = events;
    clipByState = clips;
}

String* MotionSetting::get_CharacterAssetBundlePath() { return WithoutPrefabFolder(characterPath_); }

String* MotionSetting::get_AnimatorControllerAssetBundlePath() { return WithoutPrefabFolder(animatorControllerPath_); }

// Builds a new list at each call, so a caller may change the result without touching the setting.
StringList* MotionSetting::get_StateNames() {
    auto* names = managed::New<StringList>();
    for (auto& entry : *eventByState) names->Add(entry.key);
    return names;
}

// Null means the state is unknown or no state was given. A known state with no events gives an
// empty list, so the two cases can be told apart.
MotionSetting::EventList* MotionSetting::GetMotionEventByState(String* state) {
    EventList* list = nullptr;
    return state != nullptr && eventByState->TryGetValue(state, &list) ? list : nullptr;
}

// A clip containing a slash is taken as a full path and returned untouched. A bare name is looked
// for beside the animator controller: with the controller at "Default/Prefabs/Chara/Body", the
// clip "Run" becomes "Chara/Run". A controller directly under the prefab folder leaves no slash
// after the removal, so a bare name then raises.
String* MotionSetting::ResolveClip(String* clip) {
    const std::string text = clip->ToUTF8();
    if (text.find('/') != std::string::npos) return clip;
    const std::string controller = get_AnimatorControllerAssetBundlePath()->ToUTF8();
    const size_t slash = controller.rfind('/');
    if (slash == std::string::npos)
        managed::ThrowNew<System::ArgumentOutOfRangeException>(
            "clip %s is a bare name and the animator controller path has no folder", text.c_str());
    return String::New(controller.substr(0, slash) + "/" + text);
}

// An unknown or null state gives an empty string rather than null, unlike GetMotionEventByState.
String* MotionSetting::GetClipPathByState(String* state) {
    String* clip = nullptr;
    if (state == nullptr || !clipByState->TryGetValue(state, &clip)) return String::Empty();
    return ResolveClip(clip);
}

StringList* MotionSetting::get_ClipPaths() {
    auto* seen = managed::New<StringList>();
    auto* paths = managed::New<StringList>();
    for (auto& entry : *clipByState) {
        // Repeats are recognised by the clip as written, before it is resolved. A bare name and a
        // full path that lead to the same clip therefore both stay in the result.
        if (seen->Contains(entry.value)) continue;
        seen->Add(entry.value);
        paths->Add(ResolveClip(entry.value));
    }
    return paths;
}

}  // namespace Vantor::Games::QuestBattle::Animations

namespace Vantor::Games::Common {
namespace {
using System::String;
using Vantor::Games::QuestBattle::Animations::SplitKeepingEmpty;

// These are the spellings ReadFlag accepts, though it ignores case.
const char* Flag(bool value) { return value ? "True" : "False"; }

// Lets a missing path be encoded as an empty piece, so the pieces after it keep their positions.
std::string Text(String* s) { return s != nullptr ? s->ToUTF8() : std::string(); }

// One decimal is all that survives encoding: 1.26 is carried as 1.3 and 0.04 as 0.0. The commas
// inside do no harm, as the pieces around it are split by a longer marker.
std::string VectorText(MorvaEngine::Vector3 v) {
    return managed::corlib::FormatUtf8("({0:F1}, {1:F1}, {2:F1})", v.x, v.y, v.z);
}

bool ReadFlag(const std::string& part) {
    std::string trimmed = part;
    // A part made up of blanks works out as well: the first erase gets npos and clears everything,
    // then npos + 1 wraps to 0 in the second. The empty result matches neither word and raises.
    trimmed.erase(0, trimmed.find_first_not_of(" \t"));
    trimmed.erase(trimmed.find_last_not_of(" \t") + 1);
    if (trimmed.size() == 4 && strncasecmp(trimmed.c_str(), "true", 4) == 0) return true;
    if (trimmed.size() == 5 && strncasecmp(trimmed.c_str(), "false", 5) == 0) return false;
    managed::ThrowNew<System::FormatException>("String was not recognized as a valid Boolean.");
}

// Reads what VectorText writes. Brackets are dropped wherever they stand, so "(0.0, 1.5, 0.0)" and
// "0.0,1.5,0.0" both work; a fourth component would be ignored.
MorvaEngine::Vector3 ReadVector(std::string part) {
    std::string bare;
    for (char c : part)
        if (c != '(' && c != ')') bare.push_back(c);
    const std::vector<std::string> xyz = SplitKeepingEmpty(bare, ",");
    if (xyz.size() < 3)
        managed::ThrowNew<System::IndexOutOfRangeException>("Index was outside the bounds of the array.");
    float v[3];
    for (int i = 0; i < 3; ++i) {
        bool ascii = true;
        for (unsigned char c : xyz[size_t(i)]) ascii = ascii && c < 0x80;
        // The ASCII test short-circuits, so text that cannot be widened byte by byte never reaches
        // the parser.
        if (!ascii ||
            !managed::corlib::TryParseSingle(std::u16string(xyz[size_t(i)].begin(), xyz[size_t(i)].end()), v[i]))
            managed::ThrowNew<System::FormatException>("Input string was not in a correct format.");
    }
    return {v[0], v[1], v[2]};
}
}  // namespace
}  // namespace Vantor::Games::Common

namespace Vantor::Games::Common {

// Strings start out empty, not null, so an info object can be read before a decoder has filled it.
SoundEventInfo::SoundEventInfo() : bankName(String::Empty()) {}

EffectEventInfo::EffectEventInfo()
    : prefabPath(String::Empty()), projectileHitEffectPrefabPath(String::Empty()), soundBankName(String::Empty()) {}

// Nothing is kept between calls, so each one loads and parses the text again. Malformed text
// raises from the constructor; null is returned just for a text that could not be loaded.
AnimationEventUtility::MotionSetting* AnimationEventUtility::LoadMotionSetting(String* resourceId) {
    String* text =
        Vantor::Common::AssetBundleLoader::LoadText(String::Concat(MORVA_LITERAL("_Settings/"), resourceId),
                                                    Pellings::CategoryEnum::Default, Pellings::LifeTimeEnum::Immediate);
    // A setting the bundles do not hold: the loader has logged it, and there is nothing to parse.
    return text != nullptr ? managed::New<MotionSetting>(text) : nullptr;
}

// The marker stands on both sides, so splitting gives exactly three parts with the sound event in
// the middle: "_SND_Hit_SND_" becomes "", "Hit", "". A null event gives an empty string, which the
// decoder answers with null.
String* AnimationEventUtility::EncodeSoundStringParameter(MotionEvent* e) {
    if (e == nullptr) return String::Empty();
    return String::New("_SND_" + Text(e->BankEvent) + "_SND_");
}

// The leading and trailing markers make 13 parts when split, the first and last of them empty.
// DecodeEffectParameter finds each value by its index, from the path at 1 to the buff flag at 10,
// so a new piece belongs after the existing ones. Both paths are written without the prefab
// folder.
String* AnimationEventUtility::EncodeEffectStringParameter(MotionEvent* e) {
    if (e == nullptr) return String::Empty();
    // The movable flag goes before the projectile flag here, unlike the text line.
    const std::string text = "_EFF_" + Text(e->get_EffectPrefabPath()) + "_EFF_" + VectorText(e->EffectPosition) +
                             "_EFF_" + VectorText(e->EffectRotation) + "_EFF_" + Flag(e->IsMovableEffect) + "_EFF_" +
                             Flag(e->IsProjectileEffect) + "_EFF_" + Flag(e->IsLaser) + "_EFF_" +
                             Text(e->get_ProjectileHitEffectPrefabPath()) + "_EFF_" + Flag(e->IgnoreCharacterForward) +
                             "_EFF_" + Text(e->BankEvent) + "_EFF_" + Flag(e->IsBuffEffect) + "_EFF_" +
                             managed::corlib::FormatUtf8("{0}", e->EffectLifeTime) + "_EFF_";
    return String::New(text);
}

int32_t AnimationEventUtility::EncodeChangeFaceNumberParamater(MotionEvent* e) {
    return e != nullptr ? e->FaceNumber : 0;
}

SoundEventInfo* AnimationEventUtility::DecodeSoundParameter(String* parameter) {
    if (parameter == nullptr) managed::ThrowNullReference();
    const std::vector<std::string> parts = SplitKeepingEmpty(parameter->ToUTF8(), "_SND_");
    // Any other number of parts means this is not a sound parameter, which is reported as null and
    // not as an error. A sound event that itself contained the marker would be turned away here
    // too.
    if (parts.size() != 3) return nullptr;
    auto* info = managed::New<SoundEventInfo>();
    info->bankName = String::New(parts[1]);
    // The match is case-sensitive and may fall anywhere in the name.
    info->isChangeFace = parts[1].find("VOX") != std::string::npos;
    return info;
}

EffectEventInfo* AnimationEventUtility::DecodeEffectParameter(String* parameter) {
    if (parameter == nullptr) managed::ThrowNullReference();
    const std::vector<std::string> parts = SplitKeepingEmpty(parameter->ToUTF8(), "_EFF_");
    // Fewer than three parts is taken as some other kind of parameter and gives null. From three
    // to nine parts it is an effect parameter cut short, and that raises.
    if (parts.size() < 3) return nullptr;
    if (parts.size() < 10)
        managed::ThrowNew<System::IndexOutOfRangeException>("Index was outside the bounds of the array.");
    auto* info = managed::New<EffectEventInfo>();
    info->prefabPath = String::New(parts[1]);
    info->position = ReadVector(parts[2]);
    info->rotation = ReadVector(parts[3]);
    info->isMovable = ReadFlag(parts[4]);
    info->isProjectile = ReadFlag(parts[5]);
    info->isLaser = ReadFlag(parts[6]);
    info->projectileHitEffectPrefabPath = String::New(parts[7]);
    info->ignoreTransform = ReadFlag(parts[8]);
    info->soundBankName = String::New(parts[9]);
    // A string with just ten parts has no buff flag and reads as false. The size is tested first,
    // so the eleventh part is touched only when it exists; it must then be a valid flag or
    // ReadFlag raises.
    info->isBuffEffect = parts.size() >= 11 && ReadFlag(parts[10]);
    return info;
}

// A null event gives null, the same answer as for a parameter in another format, so callers need a
// single check. A null string parameter raises instead.
SoundEventInfo* AnimationEventUtility::DecodeSoundStringParamater(MorvaEngine::AnimationEvent* animationEvent) {
    if (animationEvent == nullptr) return nullptr;
    return DecodeSoundParameter(animationEvent->get_stringParameter());
}

EffectEventInfo* AnimationEventUtility::DecodeEffectStringParamater(MorvaEngine::AnimationEvent* animationEvent) {
    if (animationEvent == nullptr) return nullptr;
    return DecodeEffectParameter(animationEvent->get_stringParameter());
}

// Unlike the string decoders it raises on a null event. The number is cast without a range check;
// GetChangeFaceTexcoord sends values it does not list to its default.
FaceType AnimationEventUtility::DecodeChangeFaceEvent(MorvaEngine::AnimationEvent* animationEvent) {
    if (animationEvent == nullptr) managed::ThrowNullReference();
    return FaceType(animationEvent->get_intParameter());
}

// Each offset is 0 or one half per axis, which divides the face texture into four quarters. A face
// type not listed uses the quarter at the origin.
MorvaEngine::Vector2 AnimationEventUtility::GetChangeFaceTexcoord(FaceType changeFaceType) {
    switch (changeFaceType) {
        case FaceType::Damaged:
            return {0.5f, 0.0f};
        case FaceType::Angry:
            return {0.0f, 0.5f};
        case FaceType::Happy:
            return {0.5f, 0.5f};
        default:
            return {0.0f, 0.0f};
    }
}

// The getter is spelt BunkName and the field bankName; each is a separate registered name.
MORVA_BIND(SoundEventInfo) {
    MORVA_FIELD(bankName);
    MORVA_FIELD(isChangeFace);
    MORVA_GETTER(BunkName);
    MORVA_GETTER(IsChangeFace);
}

MORVA_BIND(EffectEventInfo) {
    MORVA_GETTER(PrefabPath);
    MORVA_GETTER(Position);
    MORVA_GETTER(Rotation);
    MORVA_GETTER(IsMovable);
    MORVA_GETTER(IsProjectile);
    MORVA_GETTER(IsLaser);
    MORVA_GETTER(ProjectileHitEffectPrefabPath);
    MORVA_GETTER(IgnoreForward);
    MORVA_GETTER(IsBuffEffect);
    MORVA_GETTER(SoundBankName);
}

// The two decoders that take a plain string are not registered; the registered ones take the
// animation event.
MORVA_BIND(AnimationEventUtility) {
    MORVA_METHOD(LoadMotionSetting);
    MORVA_METHOD(EncodeSoundStringParameter);
    MORVA_METHOD(EncodeEffectStringParameter);
    MORVA_METHOD(EncodeChangeFaceNumberParamater);
    MORVA_METHOD(DecodeSoundStringParamater);
    MORVA_METHOD(DecodeSoundEvent);
    MORVA_METHOD(DecodeEffectStringParamater);
    MORVA_METHOD(DecodeEffectEvent);
    MORVA_METHOD(DecodeChangeFaceEvent);
    MORVA_METHOD(GetChangeFaceTexcoord);
}

}  // namespace Vantor::Games::Common

namespace Vantor::Games::Common::Character {
namespace {
// The animator hashes a state by its full path including the layer, so the hash of the bare name
// would be a different number. States on other layers do not match these hashes.
int32_t LayerHash(const char* name) {
    return MorvaEngine::Animator::StringToHash(System::String::New(std::string("Base Layer.") + name));
}

// The eight states' hashes, then the running flag's, in the order of AnimationState's names.
const int32_t* KnownHashes() {
    // Filled on the first call and kept from then on, so the engine is not asked to hash anything
    // while the program is still loading its statics. The getters below and the names in
    // HashToName rely on this order by index. The last entry is an animator parameter, not a
    // state, and so is hashed without the layer prefix.
    static const int32_t hashes[9] = {LayerHash(AnimationState::Idle),
                                      LayerHash(AnimationState::Idle2),
                                      LayerHash(AnimationState::Run),
                                      LayerHash(AnimationState::Clear),
                                      LayerHash(AnimationState::Dash),
                                      LayerHash(AnimationState::Damage),
                                      LayerHash(AnimationState::Dead),
                                      LayerHash(AnimationState::Skill),
                                      MorvaEngine::Animator::StringToHash(System::String::New("IsRunning"))};
    return hashes;
}
}  // namespace

int32_t AnimationState::get_IdleHash() { return KnownHashes()[0]; }
int32_t AnimationState::get_Idle2Hash() { return KnownHashes()[1]; }
int32_t AnimationState::get_RunHash() { return KnownHashes()[2]; }
int32_t AnimationState::get_ClearHash() { return KnownHashes()[3]; }
int32_t AnimationState::get_DashHash() { return KnownHashes()[4]; }
int32_t AnimationState::get_DamageHash() { return KnownHashes()[5]; }
int32_t AnimationState::get_DeadHash() { return KnownHashes()[6]; }
int32_t AnimationState::get_SkillHash() { return KnownHashes()[7]; }
int32_t AnimationState::get_RunBoolFlagHash() { return KnownHashes()[8]; }

// Gives back the bare name without the layer prefix, or null for a hash that is not among the
// nine. The names array has to stay in step with KnownHashes.
System::String* AnimationState::HashToName(int32_t hash) {
    static const char* const names[9] = {Idle, Idle2, Run, Clear, Dash, Damage, Dead, Skill, "IsRunning"};
    for (int i = 0; i < 9; ++i) {
        if (KnownHashes()[i] == hash) return System::String::New(names[i]);
    }
    return nullptr;
}

namespace {
// A clip can fire an event that nobody has subscribed to, so a missing handler is passed over
// silently.
void Forward(Pinwale::Action<MorvaEngine::AnimationEvent*>* handler, MorvaEngine::AnimationEvent* e) {
    if (handler != nullptr) handler->Invoke(e);
}
}  // namespace

// The receivers read their handler at the moment the event fires, so a handler can be set,
// replaced or cleared while a clip is playing.
void MotionEventDelegate::OnSound(MorvaEngine::AnimationEvent* e) { Forward(OnReceiveSound.Get(), e); }
void MotionEventDelegate::OnEffect(MorvaEngine::AnimationEvent* e) { Forward(OnReceiveEffect.Get(), e); }
void MotionEventDelegate::OnStartedInput(MorvaEngine::AnimationEvent* e) { Forward(OnReceiveStartedInput.Get(), e); }
void MotionEventDelegate::OnFinishedInput(MorvaEngine::AnimationEvent* e) { Forward(OnReceiveFinishedInput.Get(), e); }
void MotionEventDelegate::OnStartedHitJudge(MorvaEngine::AnimationEvent* e) {
    Forward(OnReceiveStartedHitJudge.Get(), e);
}
void MotionEventDelegate::OnFinishedHitJudge(MorvaEngine::AnimationEvent* e) {
    Forward(OnReceiveFinishedHitJudge.Get(), e);
}
void MotionEventDelegate::OnExPreActionFinished(MorvaEngine::AnimationEvent* e) {
    Forward(OnReceiveExPreActionFinished.Get(), e);
}
void MotionEventDelegate::OnExFinished(MorvaEngine::AnimationEvent* e) { Forward(OnReceiveExFinished.Get(), e); }

MORVA_BIND(AnimationState) {
    MORVA_GETTER(IdleHash);
    MORVA_GETTER(Idle2Hash);
    MORVA_GETTER(RunHash);
    MORVA_GETTER(ClearHash);
    MORVA_GETTER(DashHash);
    MORVA_GETTER(DamageHash);
    MORVA_GETTER(DeadHash);
    MORVA_GETTER(SkillHash);
    MORVA_GETTER(RunBoolFlagHash);
    MORVA_METHOD(HashToName);
}

// The receivers are called by name when a clip passes an event's time.
MORVA_BIND(MotionEventDelegate) {
    // Renaming a receiver means renaming it in the clips' events as well, since the name is the
    // only link between the two.
    MORVA_METHOD(OnSound);
    MORVA_METHOD(OnEffect);
    MORVA_METHOD(OnStartedInput);
    MORVA_METHOD(OnFinishedInput);
    MORVA_METHOD(OnStartedHitJudge);
    MORVA_METHOD(OnFinishedHitJudge);
    MORVA_METHOD(OnChangedFace);
    MORVA_METHOD(OnExPreActionFinished);
    MORVA_METHOD(OnExFinished);
    MORVA_FIELD(OnReceiveSound);
    MORVA_FIELD(OnReceiveEffect);
    MORVA_FIELD(OnReceiveStartedInput);
    MORVA_FIELD(OnReceiveFinishedInput);
    MORVA_FIELD(OnReceiveStartedHitJudge);
    MORVA_FIELD(OnReceiveFinishedHitJudge);
    MORVA_FIELD(OnReceiveChangedFace);
    MORVA_FIELD(OnReceiveExPreActionFinished);
    MORVA_FIELD(OnReceiveExFinished);
}

}  // namespace Vantor::Games::Common::Character

namespace Vantor::Games::QuestBattle::Animations {
MORVA_BIND(MotionEvent) {
    MORVA_METHOD(FromString);
    // The two paths are registered as properties and not as fields, so reading them by name goes
    // through the getters that remove the prefab folder.
    MORVA_PROPERTY(EffectPrefabPath);
    MORVA_PROPERTY(ProjectileHitEffectPrefabPath);
    MORVA_METHOD(AdjustTime);
    MORVA_FIELD(Time);
    MORVA_FIELD(Function);
    MORVA_FIELD(EffectPosition);
    MORVA_FIELD(EffectRotation);
    MORVA_FIELD(IsProjectileEffect);
    MORVA_FIELD(IsMovableEffect);
    MORVA_FIELD(IsLaser);
    MORVA_FIELD(BankEvent);
    MORVA_FIELD(FaceNumber);
    MORVA_FIELD(IgnoreCharacterForward);
    MORVA_FIELD(IsBuffEffect);
    MORVA_FIELD(EffectLifeTime);
}

MORVA_BIND(MotionSetting) {
    MORVA_GETTER(CharacterPath);
    MORVA_GETTER(AnimatorControllerPath);
    MORVA_GETTER(CharacterAssetBundlePath);
    MORVA_GETTER(AnimatorControllerAssetBundlePath);
    MORVA_GETTER(StateNames);
    MORVA_GETTER(ClipPaths);
    MORVA_METHOD(GetMotionEventByState);
    MORVA_METHOD(GetClipPathByState);
}
}  // namespace Vantor::Games::QuestBattle::Animations
