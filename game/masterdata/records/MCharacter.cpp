/*
 * Loads character rows and derives from them image and model paths, loaded assets, highest
 * statistics and their place on the status chart. Lookups go through the shared CharacterTable,
 * and the two list loaders add their own clause and filtering. Paths are built from the row's
 * resource ids and handed to I18n::ResourcesLoad. A chart value takes three steps: the row's
 * second maximum, plus the soul pieces of the matching type, placed between two master constants.
 * The one thing this code stores back into a loaded record is its sequence of soul pieces, fetched
 * at first use.
 */
#include "game/masterdata/records/MCharacter.h"

#include <set>
#include <string>

#include "framework/core/logging/Logger.h"
#include "game/common/I18n.h"
#include "game/common/StoredValues.h"
#include "game/masterdata/records/MSoulPiece.h"
#include "game/masterdata/store/MConstant.h"
#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/Texture.h"

namespace Vantor::Model::Orvels {
namespace characters {
using CharacterTable = family::Table<MCharacter>;
System::String* Text(const std::u16string& text) { return System::String::NewUtf16(text); }
// Widens byte by byte, so it is right only for ASCII: a two-byte UTF-8 letter would come out as
// two wrong units. The text must not be null and must end in a zero byte.
std::u16string Utf16(const char* text) {
    std::u16string out;
    while (*text) out.push_back(char16_t(*text++));
    return out;
}
// A null string reads as an empty one, so the path and split code below needs a single test for
// both. The result is a copy.
std::u16string ViewOf(System::String* text) {
    return text != nullptr ? std::u16string(text->View()) : std::u16string();
}
}  // namespace characters

auto MCharacter::Fields() {
    using P = MCharacter;
    // Lists the row's own values only; soulTreePieces_ has no entry because it is fetched later
    // from other records. Names are not checked against their members, so compare both halves of a
    // new entry.
    return std::make_tuple(
        family::Field{"Id", &P::id_}, family::Field{"Memo", &P::memo_}, family::Field{"Name", &P::name_},
        family::Field{"FullName", &P::fullName_}, family::Field{"NamePhonetic", &P::namePhonetic_},
        family::Field{"Variation", &P::variation_}, family::Field{"CharaIdentityId", &P::charaIdentityId_},
        family::Field{"Resource2DId", &P::resource2DId_}, family::Field{"Resource3DId", &P::resource3DId_},
        family::Field{"Rarity", &P::rarity_}, family::Field{"SellPrice", &P::sellPrice_},
        family::Field{"CharacterElement", &P::characterElement_}, family::Field{"InitHp", &P::initHp_},
        family::Field{"InitSp", &P::initSp_}, family::Field{"InitAtk", &P::initAtk_},
        family::Field{"InitDef", &P::initDef_}, family::Field{"InitCrt", &P::initCrt_},
        family::Field{"FirstMaxHp", &P::firstMaxHp_}, family::Field{"FirstMaxSp", &P::firstMaxSp_},
        family::Field{"FirstMaxAtk", &P::firstMaxAtk_}, family::Field{"FirstMaxDef", &P::firstMaxDef_},
        family::Field{"FirstMaxCrt", &P::firstMaxCrt_}, family::Field{"SecondMaxHp", &P::secondMaxHp_},
        family::Field{"SecondMaxSp", &P::secondMaxSp_}, family::Field{"SecondMaxAtk", &P::secondMaxAtk_},
        family::Field{"SecondMaxDef", &P::secondMaxDef_}, family::Field{"SecondMaxCrt", &P::secondMaxCrt_},
        family::Field{"DashType", &P::dashType_}, family::Field{"Speed", &P::speed_},
        family::Field{"MCharacterAttackGroupIdNormal", &P::mCharacterAttackGroupIdNormal_},
        family::Field{"NormalAtkIcon", &P::normalAtkIcon_},
        family::Field{"NormalAtkStateEffect", &P::normalAtkStateEffect_},
        family::Field{"NormalAtkStateEffectProbability", &P::normalAtkStateEffectProbability_},
        family::Field{"NormalAtkStateEffectTime", &P::normalAtkStateEffectTime_},
        family::Field{"NormalAtkStateEffectParams", &P::normalAtkStateEffectParams_},
        family::Field{"MCharacterAttackGroupIdHeavy1", &P::mCharacterAttackGroupIdHeavy1_},
        family::Field{"HeavyAtkIcon1", &P::heavyAtkIcon1_}, family::Field{"HeavyAtkCt1", &P::heavyAtkCt1_},
        family::Field{"HeavyAtkStatusEffect1", &P::heavyAtkStatusEffect1_},
        family::Field{"HeavyAtkStatusEffect1Probability", &P::heavyAtkStatusEffect1Probability_},
        family::Field{"HeavyAtkStatusEffect1Time", &P::heavyAtkStatusEffect1Time_},
        family::Field{"HeavyAtkStatusEffect1Params", &P::heavyAtkStatusEffect1Params_},
        family::Field{"MCharacterAttackGroupIdHeavy2", &P::mCharacterAttackGroupIdHeavy2_},
        family::Field{"HeavyAtkIcon2", &P::heavyAtkIcon2_}, family::Field{"HeavyAtkCt2", &P::heavyAtkCt2_},
        family::Field{"HeavyAtkStatusEffect2", &P::heavyAtkStatusEffect2_},
        family::Field{"HeavyAtkStatusEffect2Probability", &P::heavyAtkStatusEffect2Probability_},
        family::Field{"HeavyAtkStatusEffect2Time", &P::heavyAtkStatusEffect2Time_},
        family::Field{"HeavyAtkStatusEffect2Params", &P::heavyAtkStatusEffect2Params_},
        family::Field{"MCharacterAttackGroupIdHeavy3", &P::mCharacterAttackGroupIdHeavy3_},
        family::Field{"HeavyAtkIcon3", &P::heavyAtkIcon3_}, family::Field{"HeavyAtkCt3", &P::heavyAtkCt3_},
        family::Field{"HeavyAtkStatusEffect3", &P::heavyAtkStatusEffect3_},
        family::Field{"HeavyAtkStatusEffect3Probability", &P::heavyAtkStatusEffect3Probability_},
        family::Field{"HeavyAtkStatusEffect3Time", &P::heavyAtkStatusEffect3Time_},
        family::Field{"HeavyAtkStatusEffect3Params", &P::heavyAtkStatusEffect3Params_},
        family::Field{"MCharacterAttackGroupIdEx", &P::mCharacterAttackGroupIdEx_},
        family::Field{"ExAtkStatusEffect", &P::exAtkStatusEffect_},
        family::Field{"ExAtkStatusEffectProbability", &P::exAtkStatusEffectProbability_},
        family::Field{"ExAtkStatusEffectTime", &P::exAtkStatusEffectTime_},
        family::Field{"ExAtkStatusEffectParams", &P::exAtkStatusEffectParams_},
        family::Field{"ExAtkResource3DId", &P::exAtkResource3DId_},
        family::Field{"ExCutinResource3DId", &P::exCutinResource3DId_}, family::Field{"MaxExGauge", &P::maxExGauge_},
        family::Field{"MSoulPiecePatternId", &P::mSoulPiecePatternId_},
        family::Field{"MTeamEffectConditionGroups", &P::mTeamEffectConditionGroups_},
        family::Field{"Profile", &P::profile_}, family::Field{"ShortProfile", &P::shortProfile_},
        family::Field{"ExIntroductionName", &P::exIntroductionName_},
        family::Field{"ExIntroductionDescription", &P::exIntroductionDescription_},
        family::Field{"BookOrder", &P::bookOrder_}, family::Field{"StandAnimationState", &P::standAnimationState_},
        family::Field{"StandFace", &P::standFace_}, family::Field{"ImageScale", &P::imageScale_},
        family::Field{"GachaMessageBankEvent", &P::gachaMessageBankEvent_},
        family::Field{"GachaMessageDirection", &P::gachaMessageDirection_},
        family::Field{"GachaMessageDictKey", &P::gachaMessageDictKey_});
}

MCharacter* MCharacter::LoadFromPK(int32_t id) { return characters::CharacterTable::LoadFromPK("id", id); }

MasterRecordSequence* MCharacter::LoadAll(System::String* whereClause) {
    return characters::CharacterTable::LoadAll(whereClause);
}

// The clause leaves out ids of 0 and below and sorts by rarity, highest first, then by book order,
// lowest first. The callback drops rows whose book order is unset, which is not the same as 0, and
// keeps the sequence. Given rarity 5 order 2, rarity 5 without an order, and rarity 4 order 1, the
// list holds the first and the third.
MCharacter::CharacterList* MCharacter::LoadAllBookList() {
    auto* books = managed::New<CharacterList>();
    managed::ForEach<MCharacter*>(
        characters::CharacterTable::LoadAll(std::string_view("id >0 order by rarity desc, book_order asc"))
            ->GetEnumerator(),
        [books](MCharacter* character) {
            if (character->bookOrder_.hasValue) books->Add(character);
        });
    return books;
}

// For the ids 3, 5, 3 the clause becomes id IN ("3","5"); null and empty ids both produce id IN
// (). The result can be shorter than ids, because a repeated id counts once and an id without a
// row adds nothing. With no ORDER BY its order is not tied to that of ids, so match entries by Id
// and not by index.
MCharacter::CharacterList* MCharacter::LoadByIds(System::Collections::Generic::List<int32_t>* ids) {
    std::set<int32_t> seen;
    std::string joined;
    for (int32_t i = 0; ids != nullptr && i < ids->Count(); ++i) {
        if (!seen.insert(ids->get_Item(i)).second) continue;
        joined += (joined.empty() ? "\"" : ",\"") + std::to_string(ids->get_Item(i)) + "\"";
    }
    // The clause is a temporary string that lives until the end of this return statement, and the
    // view does not keep it alive. If the statement is split, hold the string in a named variable
    // for as long as the view is used.
    return characters::CharacterTable::ToList(
        characters::CharacterTable::LoadAll(std::string_view("id IN (" + joined + ")")));
}

// An id of 0101 gives the base path, then 0101/, then the image name. No slash is put between base
// path and id, so the base path has to end in one if it is needed. A null or empty id still yields
// a path, unlike in ModelPath.
System::String* MCharacter::ImagePath(const char* imageName) const {
    return characters::Text(characters::Utf16(Resource2dBasePath) + characters::ViewOf(resource2DId_) + u"/" +
                            characters::Utf16(imageName));
}

System::String* MCharacter::get_Resource2dPath() const { return ImagePath(StandImageName); }
System::String* MCharacter::get_ResourceGacha2dPath() const { return ImagePath(GachaStandImageName); }
System::String* MCharacter::get_ThumbImagePath() const { return ImagePath(ThumbImageName); }

// Rarity 5 gives ch_frame_bg5. The number is not checked against any range.
System::String* MCharacter::GetThumbnailBgSpriteName() const {
    return System::String::New("ch_frame_bg" + std::to_string(rarity_));
}

System::String* MCharacter::get_ResourceId() const { return resource2DId_ ? resource2DId_ : System::String::Empty(); }

// Splits the 3D id at its first two underscores. For 0101_00_01 the folder is 0101, the model path
// ends in 0101/0101_00_01 and the controller path in 0101/0101_00, so ids that differ only after
// the second underscore share a controller. An id with fewer than two underscores, null and empty
// included, is logged and gives an empty path in both modes.
System::String* MCharacter::ModelPath(bool controller) const {
    const std::u16string id = characters::ViewOf(resource3DId_);
    const size_t first = id.find(u'_');
    // Without the test, first + 1 would wrap from npos to 0 and the search would start over at the
    // beginning of the id.
    const size_t second = first == std::u16string::npos ? first : id.find(u'_', first + 1);
    if (second == std::u16string::npos) {
        Pinwale::Logger::Get<MCharacter>()->Debug(characters::Text(u"incorrect resource_3d_id : " + id +
                                                                   u" m_character id : " +
                                                                   characters::Utf16(std::to_string(id_).c_str())));
        return System::String::Empty();
    }
    const std::u16string folder = id.substr(0, first);
    std::u16string path = characters::Utf16(CharacterModelBasePath) + folder + u"/";
    path += controller ? id.substr(0, second) : id;
    return characters::Text(path);
}

System::String* MCharacter::get_MdlPath() const { return ModelPath(false); }
System::String* MCharacter::GetCharacterAnimatorControllerPath() const { return ModelPath(true); }

// The record does not keep the asset: each call builds the path and asks the loader again, here
// and in the three methods below.
MorvaEngine::Texture2D* MCharacter::Get2dImage() const {
    return I18n::ResourcesLoad<MorvaEngine::Texture2D>(get_Resource2dPath());
}
MorvaEngine::Texture2D* MCharacter::GetGacha2DImage() const {
    return I18n::ResourcesLoad<MorvaEngine::Texture2D>(get_ResourceGacha2dPath());
}
MorvaEngine::Texture2D* MCharacter::GetThumbnailImage() const {
    return I18n::ResourcesLoad<MorvaEngine::Texture2D>(get_ThumbImagePath());
}
// Also for an empty model path (a short Resource3DId): the loader is asked and answers null.
MorvaEngine::GameObject* MCharacter::Get3dModelPrefab() const {
    return I18n::ResourcesLoad<MorvaEngine::GameObject>(get_MdlPath());
}

// Fetched at the first call and then kept in this object, so later calls return the same sequence.
// Null stands for not fetched yet; if the fetch itself gave null, the next call would try again.
MasterRecordSequence* MCharacter::get_SoulTreePieces() {
    if (soulTreePieces_ == nullptr) soulTreePieces_ = MSoulPiece::GetAllPieces(mSoulPiecePatternId_);
    return soulTreePieces_;
}

// Adds to base the parameters of the pattern's pieces whose type equals the given word. With a
// base of 1000 and pieces hp 50, hp 30 and atk 20, asking for hp gives 1080. The sum covers the
// whole pattern and takes no account of which pieces a player has opened.
int32_t MCharacter::MaxOf(int32_t base, const char* type) {
    const std::u16string word = characters::Utf16(type);
    uint32_t sum = 0;      // wraps like the 32-bit sum it stands for
    get_SoulTreePieces();  // the board the character names stays the pattern in hand, as before
    // The pattern's rows kept with the record caches: a list of many characters read a query per maximum before.
    MSoulPiece::GetPatternRows(mSoulPiecePatternId_)->ForEach([&](System::String*, BaseMasterData* row) {
        auto* piece = static_cast<MSoulPiece*>(row);
        // The null test comes first because View is called through the pointer. The comparison is
        // exact, so HP does not count as hp. A negative parameter works too: -10 becomes 2^32 -
        // 10, and adding that lowers the sum by 10.
        if (piece->get_Type() != nullptr && piece->get_Type()->View() == word) sum += uint32_t(piece->get_Parameter());
    });
    return int32_t(uint32_t(base) + sum);
}

// These five getters start from the second maximum, not the first, and sum again on each read. The
// word has to be spelled as the pieces spell their type; a word that matches none returns the bare
// maximum.
int32_t MCharacter::get_MaxHp() { return MaxOf(secondMaxHp_, "hp"); }
int32_t MCharacter::get_MaxAtk() { return MaxOf(secondMaxAtk_, "atk"); }
int32_t MCharacter::get_MaxDef() { return MaxOf(secondMaxDef_, "def"); }
int32_t MCharacter::get_MaxSp() { return MaxOf(secondMaxSp_, "sp"); }
int32_t MCharacter::get_MaxCrt() { return MaxOf(secondMaxCrt_, "crt"); }

// Gives the place of maximum between two constants as a fraction: with bounds 1000 and 5000, 3000
// gives 0.5. Nothing is clamped, so 6000 gives 1.25 and 500 gives -0.125, and a caller that draws
// the value has to allow for that.
float MCharacter::Chart(int32_t maximum, const char* lowKey, const char* highKey) {
    auto bound = [](const char* key, float& value) {
        // A missing row reads as an unreadable one: the screens that show the chart expect a number.
        MConstant* constant = MConstant::LoadById(key);
        return Vantor::Common::StoredValues::TryReadSingle(constant != nullptr ? constant->get_Value() : nullptr, value,
                                                           (std::string("the master constant ") + key).c_str(),
                                                           "the chart shows 0");
    };
    float low = 0.0f;
    float high = 0.0f;
    // Unreadable bounds place nothing, as an empty range does.
    if (!bound(lowKey, low) || !bound(highKey, high)) return 0.0f;
    // An empty range places nothing; the screens expect a number, so 0 and a line for the data's editors.
    if (high == low) {
        Pinwale::Logger::Get<MCharacter>()->Error(System::String::New(std::string("The status chart's constants ") +
                                                                      lowKey + " and " + highKey + " are equal"));
        return 0.0f;
    }
    // The equality test above keeps the divisor from being 0, which would make the result infinite
    // or not a number.
    return (float(maximum) - low) / (high - low);
}

// Each getter has to name the maximum and the two constants of the same statistic; only the
// spelling here ties them together. No result is kept, so each read sums the pieces and looks up
// the constants again.
float MCharacter::get_ChartHP() { return Chart(get_MaxHp(), "character.chart_min_hp", "character.chart_max_hp"); }
float MCharacter::get_ChartAtk() { return Chart(get_MaxAtk(), "character.chart_min_atk", "character.chart_max_atk"); }
float MCharacter::get_ChartDef() { return Chart(get_MaxDef(), "character.chart_min_def", "character.chart_max_def"); }
float MCharacter::get_ChartCrt() { return Chart(get_MaxCrt(), "character.chart_min_crt", "character.chart_max_crt"); }
float MCharacter::get_ChartSp() { return Chart(get_MaxSp(), "character.chart_min_sp", "character.chart_max_sp"); }

// Splits at each &: 1&2&3 gives three entries, 1&&2 gives 1, an empty string and 2, and a trailing
// & gives an empty last entry. The list is new on each call, so a caller may change it without
// touching the record.
System::Collections::Generic::List<System::String*>* MCharacter::GetTeamEffectConditionGroups() const {
    auto* groups = managed::New<System::Collections::Generic::List<System::String*>>();
    const std::u16string text = characters::ViewOf(mTeamEffectConditionGroups_);
    // Without this return an empty text would reach the last Add and give a list with one empty
    // string.
    if (text.empty()) return groups;
    size_t start = 0;
    for (size_t end; (end = text.find(u'&', start)) != std::u16string::npos; start = end + 1)
        groups->Add(characters::Text(text.substr(start, end - start)));
    // The loop adds only pieces followed by an &, so the last piece, or the whole text if it has
    // none, is added here.
    groups->Add(characters::Text(text.substr(start)));
    return groups;
}

System::String* MCharacter::ToString() { return characters::CharacterTable::ToString(this); }

// This list is narrower than Fields: the attack group ids, BookOrder and StandFace, for example,
// have no line here. A value added to Fields therefore does not show up in the binding by itself.
MORVA_BIND(MCharacter) {
    b.Interface<IObtainableThings>();
    MORVA_GETTER(Id);
    MORVA_GETTER(Memo);
    MORVA_GETTER(Name);
    MORVA_GETTER(FullName);
    MORVA_GETTER(NamePhonetic);
    MORVA_GETTER(Variation);
    MORVA_GETTER(CharaIdentityId);
    MORVA_GETTER(Resource2DId);
    MORVA_GETTER(Resource3DId);
    MORVA_GETTER(Rarity);
    MORVA_GETTER(SellPrice);
    MORVA_GETTER(CharacterElement);
    MORVA_GETTER(InitHp);
    MORVA_GETTER(InitSp);
    MORVA_GETTER(InitAtk);
    MORVA_GETTER(InitDef);
    MORVA_GETTER(InitCrt);
    MORVA_GETTER(FirstMaxHp);
    MORVA_GETTER(FirstMaxSp);
    MORVA_GETTER(FirstMaxAtk);
    MORVA_GETTER(FirstMaxDef);
    MORVA_GETTER(FirstMaxCrt);
    MORVA_GETTER(SecondMaxHp);
    MORVA_GETTER(SecondMaxSp);
    MORVA_GETTER(SecondMaxAtk);
    MORVA_GETTER(SecondMaxDef);
    MORVA_GETTER(SecondMaxCrt);
    MORVA_GETTER(DashType);
    MORVA_GETTER(Speed);
    MORVA_GETTER(NormalAtkIcon);
    MORVA_GETTER(NormalAtkStateEffect);
    MORVA_GETTER(NormalAtkStateEffectParams);
    MORVA_GETTER(HeavyAtkIcon1);
    MORVA_GETTER(HeavyAtkStatusEffect1);
    MORVA_GETTER(HeavyAtkStatusEffect1Params);
    MORVA_GETTER(HeavyAtkIcon2);
    MORVA_GETTER(HeavyAtkStatusEffect2);
    MORVA_GETTER(HeavyAtkStatusEffect2Params);
    MORVA_GETTER(HeavyAtkIcon3);
    MORVA_GETTER(HeavyAtkStatusEffect3);
    MORVA_GETTER(HeavyAtkStatusEffect3Params);
    MORVA_GETTER(ExAtkStatusEffect);
    MORVA_GETTER(ExAtkStatusEffectParams);
    MORVA_GETTER(ExAtkResource3DId);
    MORVA_GETTER(ExCutinResource3DId);
    MORVA_GETTER(MaxExGauge);
    MORVA_GETTER(MSoulPiecePatternId);
    MORVA_GETTER(MTeamEffectConditionGroups);
    MORVA_GETTER(Profile);
    MORVA_GETTER(ShortProfile);
    MORVA_GETTER(ExIntroductionName);
    MORVA_GETTER(ExIntroductionDescription);
    MORVA_GETTER(StandAnimationState);
    MORVA_GETTER(ImageScale);
    MORVA_GETTER(GachaMessageBankEvent);
    MORVA_GETTER(GachaMessageDirection);
    MORVA_GETTER(GachaMessageDictKey);
    MORVA_GETTER(Resource2dPath);
    MORVA_GETTER(ResourceGacha2dPath);
    MORVA_GETTER(ThumbImagePath);
    MORVA_GETTER(MdlPath);
    MORVA_METHOD(Get2dImage);
    MORVA_METHOD(GetGacha2DImage);
    MORVA_METHOD(GetThumbnailImage);
    MORVA_METHOD(Get3dModelPrefab);
    MORVA_GETTER(SoulTreePieces);
    // The maxima and the chart values are bound like stored columns but are computed on each read.
    MORVA_GETTER(MaxHp);
    MORVA_GETTER(MaxAtk);
    MORVA_GETTER(MaxDef);
    MORVA_GETTER(MaxSp);
    MORVA_GETTER(MaxCrt);
    MORVA_GETTER(ChartHP);
    MORVA_GETTER(ChartAtk);
    MORVA_GETTER(ChartDef);
    MORVA_GETTER(ChartCrt);
    MORVA_GETTER(ChartSp);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
    MORVA_METHOD(LoadAllBookList);
    MORVA_METHOD(LoadByIds).Params("ids");
    MORVA_METHOD(GetThumbnailBgSpriteName);
    MORVA_METHOD(GetCharacterAnimatorControllerPath);
    MORVA_METHOD(GetTeamEffectConditionGroups);
    MORVA_GETTER(BackgroundSpriteName);
    MORVA_GETTER(ObtainableThingsKind);
    MORVA_GETTER(ResourceId);
    MORVA_PROPERTY(Size);
}

}  // namespace Vantor::Model::Orvels
