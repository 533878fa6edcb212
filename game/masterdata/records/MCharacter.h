/*
 * Carries one character from the query to whatever shows it: SELECT_STMT names the columns, the
 * constructor takes them in the same order, and the plain get_ readers hand them back unchanged.
 * Two groups of values are derived on top. Paths grow from the 2D or 3D resource id and then serve
 * to load a picture or a model; statistics start at the second-stage ceiling, gain the soul-tree
 * pieces and feed the chart positions. The soul-tree sequence is the one member that does not come
 * from the row. The same object also answers as an obtainable thing.
 */
#pragma once
// A playable character's master row (table m_character): texts, rarity and element, base statistics and
// ceilings, attacks, the soul-tree pattern, team-effect groups and the 2D and 3D resource ids. Nothing is
// cached: each load reads the table. The maxima and chart positions are computed on every read from the
// whole soul tree.
#include "game/masterdata/store/MasterRecord.h"
#include "game/model/ObtainableThings.h"

namespace System::Collections::Generic {
// The declaration alone is enough here, since lists are only named through pointers. Code that
// walks or fills one of the returned lists must include the full List header itself.
template <class T>
class List;
}

namespace MorvaEngine {
// Declared but not defined, as with List: the image and model loaders below return plain pointers,
// so this header does not pull in the engine's own.
class GameObject;
class Texture2D;
}  // namespace MorvaEngine

namespace Vantor::Model::Orvels {

// The row values have no setters, so a loaded character keeps what the constructor received. A new
// column touches several places that must agree: the statement, the constructor's parameters and
// initializers, a getter and a member.
class MCharacter : public BaseMasterData, public ObtainableThingsSize {
    MORVA_CLASS("Vantor.Model.Orvels", MCharacter, BaseMasterData)

  public:
    using Nullable = managed::Nullable<int32_t>;
    using CharacterList = System::Collections::Generic::List<MCharacter*>;
    // The column order is the constructor's parameter order, from id to gacha_message_dict_key.
    // Statistics run hp, sp, atk, def, crt in all three stages. Long runs share one type, so two
    // swapped columns would still compile and would quietly exchange their values. The text stops
    // after the table name, with no condition of its own. The pieces are joined by the compiler
    // exactly as written, so each needs its closing comma and space.
    static constexpr const char* SELECT_STMT =
        "SELECT id, memo, name, full_name, name_phonetic, variation, chara_identity_id, resource_2d_id, "
        "resource_3d_id, rarity, sell_price, character_element, init_hp, init_sp, init_atk, init_def, "
        "init_crt, first_max_hp, first_max_sp, first_max_atk, first_max_def, first_max_crt, second_max_hp, "
        "second_max_sp, second_max_atk, second_max_def, second_max_crt, dash_type, speed, "
        "m_character_attack_group_id_normal, normal_atk_icon, normal_atk_state_effect, "
        "normal_atk_state_effect_probability, normal_atk_state_effect_time, normal_atk_state_effect_params, "
        "m_character_attack_group_id_heavy1, heavy_atk_icon1, heavy_atk_ct1, heavy_atk_status_effect1, "
        "heavy_atk_status_effect1_probability, heavy_atk_status_effect1_time, "
        "heavy_atk_status_effect1_params, m_character_attack_group_id_heavy2, heavy_atk_icon2, "
        "heavy_atk_ct2, heavy_atk_status_effect2, heavy_atk_status_effect2_probability, "
        "heavy_atk_status_effect2_time, heavy_atk_status_effect2_params, m_character_attack_group_id_heavy3, "
        "heavy_atk_icon3, heavy_atk_ct3, heavy_atk_status_effect3, heavy_atk_status_effect3_probability, "
        "heavy_atk_status_effect3_time, heavy_atk_status_effect3_params, m_character_attack_group_id_ex, "
        "ex_atk_status_effect, ex_atk_status_effect_probability, ex_atk_status_effect_time, "
        "ex_atk_status_effect_params, ex_atk_resource_3d_id, ex_cutin_resource_3d_id, max_ex_gauge, "
        "m_soul_piece_pattern_id, m_team_effect_condition_groups, profile, short_profile, "
        "ex_introduction_name, ex_introduction_description, book_order, stand_animation_state, stand_face, "
        "image_scale, gacha_message_bank_event, gacha_message_direction, "
        "gacha_message_dict_key FROM m_character";
    // Ends in a slash, so the 2D id follows directly; a second slash and one of the image names
    // below complete the path. Id "c01" with the stand image gives "Characters/c01/stand".
    static constexpr const char* Resource2dBasePath = "Characters/";
    // The image names carry neither a slash nor a file extension; they are the last part of the
    // path.
    static constexpr const char* StandImageName = "stand";
    static constexpr const char* GachaStandImageName = "stand_gacha";
    static constexpr const char* ThumbImageName = "thumb";
    // Root for both the model and its animator controller. It too ends in a slash, so the first
    // part of the 3D id can be appended as the folder name.
    static constexpr const char* CharacterModelBasePath = "Default/Models/Characters/";

    // Stores each argument as it comes: no range check, no text copy and no query. String pointers
    // are shared with the caller and may be null if the caller passes null. The soul-tree sequence
    // is not a parameter; it starts as null and is filled later.
    MCharacter(int32_t id, System::String* memo, System::String* name, System::String* fullName,
               System::String* namePhonetic, System::String* variation, System::String* charaIdentityId,
               System::String* resource2DId, System::String* resource3DId, int32_t rarity, int32_t sellPrice,
               int32_t characterElement, int32_t initHp, int32_t initSp, int32_t initAtk, int32_t initDef,
               int32_t initCrt, int32_t firstMaxHp, int32_t firstMaxSp, int32_t firstMaxAtk, int32_t firstMaxDef,
               int32_t firstMaxCrt, int32_t secondMaxHp, int32_t secondMaxSp, int32_t secondMaxAtk,
               int32_t secondMaxDef, int32_t secondMaxCrt, System::String* dashType, int32_t speed,
               Nullable mCharacterAttackGroupIdNormal, System::String* normalAtkIcon,
               System::String* normalAtkStateEffect, Nullable normalAtkStateEffectProbability,
               Nullable normalAtkStateEffectTime, System::String* normalAtkStateEffectParams,
               Nullable mCharacterAttackGroupIdHeavy1, System::String* heavyAtkIcon1, Nullable heavyAtkCt1,
               System::String* heavyAtkStatusEffect1, Nullable heavyAtkStatusEffect1Probability,
               Nullable heavyAtkStatusEffect1Time, System::String* heavyAtkStatusEffect1Params,
               Nullable mCharacterAttackGroupIdHeavy2, System::String* heavyAtkIcon2, Nullable heavyAtkCt2,
               System::String* heavyAtkStatusEffect2, Nullable heavyAtkStatusEffect2Probability,
               Nullable heavyAtkStatusEffect2Time, System::String* heavyAtkStatusEffect2Params,
               Nullable mCharacterAttackGroupIdHeavy3, System::String* heavyAtkIcon3, Nullable heavyAtkCt3,
               System::String* heavyAtkStatusEffect3, Nullable heavyAtkStatusEffect3Probability,
               Nullable heavyAtkStatusEffect3Time, System::String* heavyAtkStatusEffect3Params,
               Nullable mCharacterAttackGroupIdEx, System::String* exAtkStatusEffect,
               Nullable exAtkStatusEffectProbability, Nullable exAtkStatusEffectTime,
               System::String* exAtkStatusEffectParams, System::String* exAtkResource3DId,
               System::String* exCutinResource3DId, int32_t maxExGauge, int32_t mSoulPiecePatternId,
               System::String* mTeamEffectConditionGroups, System::String* profile, System::String* shortProfile,
               System::String* exIntroductionName, System::String* exIntroductionDescription, Nullable bookOrder,
               System::String* standAnimationState, Nullable standFace, int32_t imageScale,
               System::String* gachaMessageBankEvent, System::String* gachaMessageDirection,
               System::String* gachaMessageDictKey)
        : id_(id),
          memo_(memo),
          name_(name),
          fullName_(fullName),
          namePhonetic_(namePhonetic),
          variation_(variation),
          charaIdentityId_(charaIdentityId),
          resource2DId_(resource2DId),
          resource3DId_(resource3DId),
          rarity_(rarity),
          sellPrice_(sellPrice),
          characterElement_(characterElement),
          initHp_(initHp),
          initSp_(initSp),
          initAtk_(initAtk),
          initDef_(initDef),
          initCrt_(initCrt),
          firstMaxHp_(firstMaxHp),
          firstMaxSp_(firstMaxSp),
          firstMaxAtk_(firstMaxAtk),
          firstMaxDef_(firstMaxDef),
          firstMaxCrt_(firstMaxCrt),
          secondMaxHp_(secondMaxHp),
          secondMaxSp_(secondMaxSp),
          secondMaxAtk_(secondMaxAtk),
          secondMaxDef_(secondMaxDef),
          secondMaxCrt_(secondMaxCrt),
          dashType_(dashType),
          speed_(speed),
          mCharacterAttackGroupIdNormal_(mCharacterAttackGroupIdNormal),
          normalAtkIcon_(normalAtkIcon),
          normalAtkStateEffect_(normalAtkStateEffect),
          normalAtkStateEffectProbability_(normalAtkStateEffectProbability),
          normalAtkStateEffectTime_(normalAtkStateEffectTime),
          normalAtkStateEffectParams_(normalAtkStateEffectParams),
          mCharacterAttackGroupIdHeavy1_(mCharacterAttackGroupIdHeavy1),
          heavyAtkIcon1_(heavyAtkIcon1),
          heavyAtkCt1_(heavyAtkCt1),
          heavyAtkStatusEffect1_(heavyAtkStatusEffect1),
          heavyAtkStatusEffect1Probability_(heavyAtkStatusEffect1Probability),
          heavyAtkStatusEffect1Time_(heavyAtkStatusEffect1Time),
          heavyAtkStatusEffect1Params_(heavyAtkStatusEffect1Params),
          mCharacterAttackGroupIdHeavy2_(mCharacterAttackGroupIdHeavy2),
          heavyAtkIcon2_(heavyAtkIcon2),
          heavyAtkCt2_(heavyAtkCt2),
          heavyAtkStatusEffect2_(heavyAtkStatusEffect2),
          heavyAtkStatusEffect2Probability_(heavyAtkStatusEffect2Probability),
          heavyAtkStatusEffect2Time_(heavyAtkStatusEffect2Time),
          heavyAtkStatusEffect2Params_(heavyAtkStatusEffect2Params),
          mCharacterAttackGroupIdHeavy3_(mCharacterAttackGroupIdHeavy3),
          heavyAtkIcon3_(heavyAtkIcon3),
          heavyAtkCt3_(heavyAtkCt3),
          heavyAtkStatusEffect3_(heavyAtkStatusEffect3),
          heavyAtkStatusEffect3Probability_(heavyAtkStatusEffect3Probability),
          heavyAtkStatusEffect3Time_(heavyAtkStatusEffect3Time),
          heavyAtkStatusEffect3Params_(heavyAtkStatusEffect3Params),
          mCharacterAttackGroupIdEx_(mCharacterAttackGroupIdEx),
          exAtkStatusEffect_(exAtkStatusEffect),
          exAtkStatusEffectProbability_(exAtkStatusEffectProbability),
          exAtkStatusEffectTime_(exAtkStatusEffectTime),
          exAtkStatusEffectParams_(exAtkStatusEffectParams),
          exAtkResource3DId_(exAtkResource3DId),
          exCutinResource3DId_(exCutinResource3DId),
          maxExGauge_(maxExGauge),
          mSoulPiecePatternId_(mSoulPiecePatternId),
          mTeamEffectConditionGroups_(mTeamEffectConditionGroups),
          profile_(profile),
          shortProfile_(shortProfile),
          exIntroductionName_(exIntroductionName),
          exIntroductionDescription_(exIntroductionDescription),
          bookOrder_(bookOrder),
          standAnimationState_(standAnimationState),
          standFace_(standFace),
          imageScale_(imageScale),
          gachaMessageBankEvent_(gachaMessageBankEvent),
          gachaMessageDirection_(gachaMessageDirection),
          gachaMessageDictKey_(gachaMessageDictKey) {}

    // The key that LoadFromPK and LoadByIds search by. As loads are not cached, two loads of one
    // id can yield two objects, so compare characters by this number rather than by pointer.
    int32_t get_Id() const { return id_; }
    System::String* get_Memo() const { return memo_; }
    System::String* get_Name() const { return name_; }
    System::String* get_FullName() const { return fullName_; }
    System::String* get_NamePhonetic() const { return namePhonetic_; }
    System::String* get_Variation() const { return variation_; }
    System::String* get_CharaIdentityId() const { return charaIdentityId_; }
    // Root of the picture paths and also what the character reports as its resource id when shown
    // as an obtainable thing. Changing its form therefore affects both uses.
    System::String* get_Resource2DId() const { return resource2DId_; }
    // Not a free text: the model and controller paths split it at "_" and need at least three
    // parts.
    System::String* get_Resource3DId() const { return resource3DId_; }
    // The only column getter here marked override: code holding the character through a base type
    // gets this same number. It also picks the thumbnail background and leads the order of the
    // book list.
    int32_t get_Rarity() const override { return rarity_; }
    int32_t get_SellPrice() const { return sellPrice_; }
    // Handed out as the plain table number; no enum conversion or range check happens here.
    int32_t get_CharacterElement() const { return characterElement_; }
    // First of three stages kept for each statistic: the initial value, the first ceiling and the
    // second ceiling. These getters return bare table numbers, without any soul-tree bonus.
    int32_t get_InitHp() const { return initHp_; }
    int32_t get_InitSp() const { return initSp_; }
    int32_t get_InitAtk() const { return initAtk_; }
    int32_t get_InitDef() const { return initDef_; }
    int32_t get_InitCrt() const { return initCrt_; }
    // The first-stage ceilings take no part in get_MaxHp and its siblings, which start from the
    // second stage.
    int32_t get_FirstMaxHp() const { return firstMaxHp_; }
    int32_t get_FirstMaxSp() const { return firstMaxSp_; }
    int32_t get_FirstMaxAtk() const { return firstMaxAtk_; }
    int32_t get_FirstMaxDef() const { return firstMaxDef_; }
    int32_t get_FirstMaxCrt() const { return firstMaxCrt_; }
    // The base of get_MaxHp, not its result. With a second ceiling of 1000 and matching soul-tree
    // pieces of 50 and 30, this returns 1000 while get_MaxHp returns 1080.
    int32_t get_SecondMaxHp() const { return secondMaxHp_; }
    int32_t get_SecondMaxSp() const { return secondMaxSp_; }
    int32_t get_SecondMaxAtk() const { return secondMaxAtk_; }
    int32_t get_SecondMaxDef() const { return secondMaxDef_; }
    int32_t get_SecondMaxCrt() const { return secondMaxCrt_; }
    System::String* get_DashType() const { return dashType_; }
    int32_t get_Speed() const { return speed_; }
    // Nullable, so a row without a normal attack group can be told apart from one holding the
    // number 0. Test for a value before using it; the same goes for the other Nullable getters.
    Nullable get_MCharacterAttackGroupIdNormal() const { return mCharacterAttackGroupIdNormal_; }
    // The normal attack has an icon but, unlike the heavy ones, no Ct column. Its effect columns
    // say "state effect" where the heavy and ex ones say "status effect", so a name copied from
    // one block does not fit the other.
    System::String* get_NormalAtkIcon() const { return normalAtkIcon_; }
    System::String* get_NormalAtkStateEffect() const { return normalAtkStateEffect_; }
    Nullable get_NormalAtkStateEffectProbability() const { return normalAtkStateEffectProbability_; }
    Nullable get_NormalAtkStateEffectTime() const { return normalAtkStateEffectTime_; }
    System::String* get_NormalAtkStateEffectParams() const { return normalAtkStateEffectParams_; }
    // Each of the three heavy attacks repeats the same seven columns: group id, icon, Ct, effect,
    // probability, time and params. The digit in the name is the only thing separating them, so a
    // change to one slot normally has to be repeated in the other two.
    Nullable get_MCharacterAttackGroupIdHeavy1() const { return mCharacterAttackGroupIdHeavy1_; }
    System::String* get_HeavyAtkIcon1() const { return heavyAtkIcon1_; }
    Nullable get_HeavyAtkCt1() const { return heavyAtkCt1_; }
    System::String* get_HeavyAtkStatusEffect1() const { return heavyAtkStatusEffect1_; }
    Nullable get_HeavyAtkStatusEffect1Probability() const { return heavyAtkStatusEffect1Probability_; }
    Nullable get_HeavyAtkStatusEffect1Time() const { return heavyAtkStatusEffect1Time_; }
    System::String* get_HeavyAtkStatusEffect1Params() const { return heavyAtkStatusEffect1Params_; }
    // Second heavy slot, independent of the first: nothing here requires slot 1 to be filled
    // before slot 2.
    Nullable get_MCharacterAttackGroupIdHeavy2() const { return mCharacterAttackGroupIdHeavy2_; }
    System::String* get_HeavyAtkIcon2() const { return heavyAtkIcon2_; }
    Nullable get_HeavyAtkCt2() const { return heavyAtkCt2_; }
    System::String* get_HeavyAtkStatusEffect2() const { return heavyAtkStatusEffect2_; }
    Nullable get_HeavyAtkStatusEffect2Probability() const { return heavyAtkStatusEffect2Probability_; }
    Nullable get_HeavyAtkStatusEffect2Time() const { return heavyAtkStatusEffect2Time_; }
    System::String* get_HeavyAtkStatusEffect2Params() const { return heavyAtkStatusEffect2Params_; }
    // Third and last heavy slot. A fourth would need its own columns and members, since the slots
    // are separate fields and not an array.
    Nullable get_MCharacterAttackGroupIdHeavy3() const { return mCharacterAttackGroupIdHeavy3_; }
    System::String* get_HeavyAtkIcon3() const { return heavyAtkIcon3_; }
    Nullable get_HeavyAtkCt3() const { return heavyAtkCt3_; }
    System::String* get_HeavyAtkStatusEffect3() const { return heavyAtkStatusEffect3_; }
    Nullable get_HeavyAtkStatusEffect3Probability() const { return heavyAtkStatusEffect3Probability_; }
    Nullable get_HeavyAtkStatusEffect3Time() const { return heavyAtkStatusEffect3Time_; }
    System::String* get_HeavyAtkStatusEffect3Params() const { return heavyAtkStatusEffect3Params_; }
    // The ex attack has neither an icon nor a Ct column; it has two 3D resource ids of its own and
    // a gauge maximum instead.
    Nullable get_MCharacterAttackGroupIdEx() const { return mCharacterAttackGroupIdEx_; }
    System::String* get_ExAtkStatusEffect() const { return exAtkStatusEffect_; }
    Nullable get_ExAtkStatusEffectProbability() const { return exAtkStatusEffectProbability_; }
    Nullable get_ExAtkStatusEffectTime() const { return exAtkStatusEffectTime_; }
    System::String* get_ExAtkStatusEffectParams() const { return exAtkStatusEffectParams_; }
    // This id and the cut-in id after it are returned raw. get_MdlPath works from the character's
    // own Resource3DId, not from these.
    System::String* get_ExAtkResource3DId() const { return exAtkResource3DId_; }
    System::String* get_ExCutinResource3DId() const { return exCutinResource3DId_; }
    int32_t get_MaxExGauge() const { return maxExGauge_; }
    // Selects which soul-tree pieces belong to the character, and so feeds every maximum and chart
    // position. Two characters with the same pattern share the same bonuses but keep their own
    // ceilings.
    int32_t get_MSoulPiecePatternId() const { return mSoulPiecePatternId_; }
    // The raw text as stored, with its "&" separators; GetTeamEffectConditionGroups gives the
    // split form. "a&&b" becomes three entries there, "a", an empty one and "b", so callers must
    // expect empty names.
    System::String* get_MTeamEffectConditionGroups() const { return mTeamEffectConditionGroups_; }
    System::String* get_Profile() const { return profile_; }
    System::String* get_ShortProfile() const { return shortProfile_; }
    System::String* get_ExIntroductionName() const { return exIntroductionName_; }
    System::String* get_ExIntroductionDescription() const { return exIntroductionDescription_; }
    // Decides membership in the book as well as position: LoadAllBookList takes only characters
    // that have this number, and uses it to order those of equal rarity.
    Nullable get_BookOrder() const { return bookOrder_; }
    System::String* get_StandAnimationState() const { return standAnimationState_; }
    Nullable get_StandFace() const { return standFace_; }
    // An integer from the table, returned without any scaling; the unit has to be applied by the
    // reader.
    int32_t get_ImageScale() const { return imageScale_; }
    System::String* get_GachaMessageBankEvent() const { return gachaMessageBankEvent_; }
    System::String* get_GachaMessageDirection() const { return gachaMessageDirection_; }
    System::String* get_GachaMessageDictKey() const { return gachaMessageDictKey_; }

    // Reads the table again on each call. The new object starts with an empty soul-tree member, so
    // a soul tree already read on another object of the same id is not carried over.
    static MCharacter* LoadFromPK(int32_t id);
    // Gives the general record sequence rather than a typed list, unlike the two loaders below.
    // The clause is SQL text built by the caller, so values placed in it must already be in valid
    // SQL form.
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    // The characters with a book number: highest rarity first, then by book number.
    static CharacterList* LoadAllBookList();
    // The rows of the ids in one query (each id once), in database order; nothing is cached.
    static CharacterList* LoadByIds(System::Collections::Generic::List<int32_t>* ids);

    // "Characters/<Resource2DId>/stand", "/stand_gacha" and "/thumb"; an absent id leaves its place empty.
    System::String* get_Resource2dPath() const;
    // Differs from the ordinary stand path only in its last part: "Characters/c01/stand_gacha" for
    // id "c01".
    System::String* get_ResourceGacha2dPath() const;
    System::String* get_ThumbImagePath() const;
    // A sprite name that depends on the rarity alone, not a path built from the 2D id. All
    // characters of one rarity therefore share it.
    System::String* GetThumbnailBgSpriteName() const;
    // From a Resource3DId of at least three "_" parts P1_P2_...: "Default/Models/Characters/P1/<id>" and
    // ".../P1/P1_P2". Fewer parts (or none) give the empty text and a debug line.
    System::String* get_MdlPath() const;
    // For id "aa_01_x" the model is "Default/Models/Characters/aa/aa_01_x" and the controller
    // "Default/Models/Characters/aa/aa_01". Ids that differ only after the second part therefore
    // share one controller while keeping separate models.
    System::String* GetCharacterAnimatorControllerPath() const;
    // The pictures and the model at those paths, each path handed unchanged to the localized resource load;
    // null when nothing loads.
    MorvaEngine::Texture2D* Get2dImage() const;
    // A null result is an ordinary outcome, for example for a character without a gacha picture,
    // so callers must check it before drawing.
    MorvaEngine::Texture2D* GetGacha2DImage() const;
    MorvaEngine::Texture2D* GetThumbnailImage() const;
    // Returns the loaded prefab, not a copy placed in a scene; the caller instantiates it. An id
    // with too few parts leads to an empty path here.
    MorvaEngine::GameObject* Get3dModelPrefab() const;
    // The soul tree's lazy sequence of the pattern, kept from the first read.
    MasterRecordSequence* get_SoulTreePieces();
    // The second-stage ceiling plus every soul-tree piece of the statistic's type.
    int32_t get_MaxHp();
    // The maximum and chart readers are not const because they go through the soul tree, whose
    // sequence is stored in the object on first read. They cannot be called on a const character.
    int32_t get_MaxAtk();
    // Keeping the sequence does not keep the total: every call adds the pieces up again. Hold the
    // result in a local when it is needed more than once, above all inside a per-frame update.
    int32_t get_MaxDef();
    int32_t get_MaxSp();
    // Bonuses are matched by the type of the piece, so a piece for another statistic leaves this
    // total alone.
    int32_t get_MaxCrt();
    // (max - low) / (high - low) between the "character.chart_min_*" and "character.chart_max_*"
    // constants, unclamped. A missing constant is a KeyNotFoundException naming it; equal constants give 0
    // and an error line, a constant that is no number 0 and a warning once.
    float get_ChartHP();
    // With constants 100 and 500, a maximum of 300 gives (300 - 100) / (500 - 100) = 0.5. The
    // input is the maximum with soul-tree pieces, not the value at the character's current level.
    float get_ChartAtk();
    // Can leave the range 0 to 1: with the same 100 and 500, a maximum of 600 gives 1.25 and one
    // of 60 gives -0.1. A drawing that needs a bounded value must clamp it itself.
    float get_ChartDef();
    float get_ChartCrt();
    // The chart readers run HP, Atk, Def, Crt, SP, while the maxima run Hp, Atk, Def, Sp, Crt and
    // the columns hp, sp, atk, def, crt. Pair them by name and never by position.
    float get_ChartSp();
    // The "&"-separated group names, empty pieces kept; an empty list for none.
    System::Collections::Generic::List<System::String*>* GetTeamEffectConditionGroups() const;
    System::String* ToString() override;

    // Shown as an obtainable thing: the thumbnail background of its rarity and its 2D id.
    System::String* get_BackgroundSpriteName() const override { return GetThumbnailBgSpriteName(); }
    // The same constant for every character, which lets code holding a mixed collection of
    // obtainable things recognise this type without a cast.
    ObtainableThingsKind get_ObtainableThingsKind() const override { return ObtainableThingsKind::MasterCharacter; }
    System::String* get_ResourceId() const override;

    // The return type is deduced from the body, so only code that comes after the definition in
    // the same source file can call it.
    static auto Fields();

  private:
    // Shared by the three picture paths, which differ only in the name passed; one of the image
    // name constants above is expected.
    System::String* ImagePath(const char* imageName) const;
    // The model path (controller false) or the controller path.
    System::String* ModelPath(bool controller) const;
    // Common body of the five maxima: base is the second-stage ceiling and type selects the pieces
    // to add. The total is a 32-bit integer, so ceiling and bonuses together must stay within that
    // range.
    int32_t MaxOf(int32_t base, const char* type);
    // Takes the finished maximum and the names of the two constants, not their values. Low and
    // high must belong to the same statistic as the maximum, which the signature cannot check.
    float Chart(int32_t maximum, const char* lowKey, const char* highKey);

    // Members are initialized in the order declared here, whatever the constructor's list says.
    // Keep both in the same order, so that the list shows what really happens.
    int32_t id_;
    System::String* memo_;
    System::String* name_;
    System::String* fullName_;
    System::String* namePhonetic_;
    System::String* variation_;
    System::String* charaIdentityId_;
    System::String* resource2DId_;
    System::String* resource3DId_;
    int32_t rarity_;
    int32_t sellPrice_;
    int32_t characterElement_;
    int32_t initHp_;
    int32_t initSp_;
    int32_t initAtk_;
    int32_t initDef_;
    int32_t initCrt_;
    int32_t firstMaxHp_;
    int32_t firstMaxSp_;
    int32_t firstMaxAtk_;
    int32_t firstMaxDef_;
    int32_t firstMaxCrt_;
    int32_t secondMaxHp_;
    int32_t secondMaxSp_;
    int32_t secondMaxAtk_;
    int32_t secondMaxDef_;
    int32_t secondMaxCrt_;
    System::String* dashType_;
    int32_t speed_;
    Nullable mCharacterAttackGroupIdNormal_;
    System::String* normalAtkIcon_;
    System::String* normalAtkStateEffect_;
    Nullable normalAtkStateEffectProbability_;
    Nullable normalAtkStateEffectTime_;
    System::String* normalAtkStateEffectParams_;
    Nullable mCharacterAttackGroupIdHeavy1_;
    System::String* heavyAtkIcon1_;
    Nullable heavyAtkCt1_;
    System::String* heavyAtkStatusEffect1_;
    Nullable heavyAtkStatusEffect1Probability_;
    Nullable heavyAtkStatusEffect1Time_;
    System::String* heavyAtkStatusEffect1Params_;
    Nullable mCharacterAttackGroupIdHeavy2_;
    System::String* heavyAtkIcon2_;
    Nullable heavyAtkCt2_;
    System::String* heavyAtkStatusEffect2_;
    Nullable heavyAtkStatusEffect2Probability_;
    Nullable heavyAtkStatusEffect2Time_;
    System::String* heavyAtkStatusEffect2Params_;
    Nullable mCharacterAttackGroupIdHeavy3_;
    System::String* heavyAtkIcon3_;
    Nullable heavyAtkCt3_;
    System::String* heavyAtkStatusEffect3_;
    Nullable heavyAtkStatusEffect3Probability_;
    Nullable heavyAtkStatusEffect3Time_;
    System::String* heavyAtkStatusEffect3Params_;
    Nullable mCharacterAttackGroupIdEx_;
    System::String* exAtkStatusEffect_;
    Nullable exAtkStatusEffectProbability_;
    Nullable exAtkStatusEffectTime_;
    System::String* exAtkStatusEffectParams_;
    System::String* exAtkResource3DId_;
    System::String* exCutinResource3DId_;
    int32_t maxExGauge_;
    int32_t mSoulPiecePatternId_;
    System::String* mTeamEffectConditionGroups_;
    System::String* profile_;
    System::String* shortProfile_;
    System::String* exIntroductionName_;
    System::String* exIntroductionDescription_;
    Nullable bookOrder_;
    System::String* standAnimationState_;
    Nullable standFace_;
    int32_t imageScale_;
    System::String* gachaMessageBankEvent_;
    System::String* gachaMessageDirection_;
    System::String* gachaMessageDictKey_;
    // Null means not read yet. It belongs to this object alone and holds the sequence, not the
    // sums, and it is no table column, so it stays out of the statement and the constructor.
    MasterRecordSequence* soulTreePieces_ = nullptr;
};

}  // namespace Vantor::Model::Orvels
