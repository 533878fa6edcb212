/*
 * Turns one database row into an object that can be asked for enums, ids, cue lists and effect
 * commands instead of raw columns. Construction only stores the column values; Initialize then
 * needs the sibling rows to build the slots' looks and to decide which row is first, and
 * LoadByTheaterId returns rows that have been through both steps. GetLooks, GetAllLooks and
 * get_AppearanceVisualIds have nothing to give before Initialize, while the plain getters work
 * from construction on. The window text takes its placeholder values from
 * NamedFormattedWindowText, so that call has to come before get_TranslatedWindowText is read.
 */
#pragma once
// One step of a character theater (table m_character_theater): the rows sharing a TheaterId play in ascending
// Id. A row holds its full-screen, flash, background and shake effects, the text window with its speakers,
// music and sound cues, and three character slots; the encoded texts are parsed on every read.
#include <string>
#include <utility>
#include <vector>

#include "game/masterdata/store/MasterRecord.h"
#include "game/menus/character-theater/TheaterTypes.h"
#include "game/model/CharacterTheaterTypes.h"

namespace System::Collections::Generic {
// Declared but not defined here: the header only forms pointers to it, for the result of
// get_EventNames. A source file that walks or queries that set must include the full definition
// itself.
template <class T>
class HashSet;
}

namespace Vantor::Model {
// An incomplete type is enough for the looks pointers, list and map below; code that reads a
// member of a looks object needs its full header.
class CharacterTheaterLooksModel;
}

namespace Vantor::Model::Orvels {

// The column values have no setters, so through its public methods a row changes only in its
// looks, its first mark and its placeholder values. All of these start out null or false and are
// filled in after construction.
class MCharacterTheater : public BaseMasterData {
    MORVA_CLASS("Vantor.Model.Orvels", MCharacterTheater, BaseMasterData)

  public:
    using Nullable = managed::Nullable<int32_t>;
    using TheaterList = System::Collections::Generic::List<MCharacterTheater*>;
    using IntList = System::Collections::Generic::List<int32_t>;
    using TextMap = System::Collections::Generic::Dictionary<System::String*, System::String*>;
    using TextSet = System::Collections::Generic::HashSet<System::String*>;
    using ObjectList = System::Collections::Generic::List<System::Object*>;

    // The columns stand in the same order as the constructor's parameters and the fields: 21
    // general columns, nine for each of the three slots, then event_name, 49 in all. A new column
    // has to be added at the same position in each of these places. The statement has no ORDER BY,
    // so it promises no row order by itself; the ascending ids of LoadByTheaterId have to be
    // brought about separately.
    static constexpr const char* SELECT_STMT =
        "SELECT id, theater_id, pre_full_screen_effect, post_full_screen_effect, special_full_screen_effect, "
        "special_full_screen_effect_timing, flash_effect, flash_effect_timing, background_resource_2d_id, "
        "background_effect, m_character_visual_id_window_narrator, shake_screen, shake_screen_timing, window_type, "
        "window_text, window_text_speed, window_text_size, talk_with_bounce, bgm_event_name, bgm_start_timing, se, "
        "m_character_visual_id_left, left_character_face, left_character_emotion, left_character_position, "
        "left_character_appearance, left_character_exit, left_character_force_highlight, left_character_shake, "
        "left_character_shake_timing, m_character_visual_id_center, center_character_face, center_character_emotion, "
        "center_character_position, center_character_appearance, center_character_exit, "
        "center_character_force_highlight, center_character_shake, center_character_shake_timing, "
        "m_character_visual_id_right, right_character_face, right_character_emotion, right_character_position, "
        "right_character_appearance, right_character_exit, right_character_force_highlight, right_character_shake, "
        "right_character_shake_timing, event_name FROM m_character_theater";
    // Ends in a slash, so an image name can be appended without a separator.
    static constexpr const char* BackgroundRawImageBasePath = "Background/CharacterTheater/";
    // Ids 1 to 3 are plain-colour backgrounds without an image file.
    static constexpr int32_t ReservedBackgroundId = 3;

    // Long runs of neighbouring parameters share one type, so two swapped arguments still compile
    // and silently exchange two columns; check a call against the order in SELECT_STMT. The string
    // arguments are kept as the pointers passed in, without copying the text. Nothing is parsed or
    // range-checked here, so a malformed text column shows up only when a getter reads it, not
    // while the row is being built.
    MCharacterTheater(int32_t id, int32_t theaterId, Nullable preFullScreenEffect, Nullable postFullScreenEffect,
                      int32_t specialFullScreenEffect, int32_t specialFullScreenEffectTiming, int32_t flashEffect,
                      int32_t flashEffectTiming, System::String* backgroundResource2DId, int32_t backgroundEffect,
                      System::String* mCharacterVisualIdWindowNarrator, int32_t shakeScreen, int32_t shakeScreenTiming,
                      Nullable windowType, System::String* windowText, int32_t windowTextSpeed, int32_t windowTextSize,
                      int32_t talkWithBounce, System::String* bgmEventName, int32_t bgmStartTiming, System::String* se,
                      Nullable mCharacterVisualIdLeft, Nullable leftCharacterFace, Nullable leftCharacterEmotion,
                      int32_t leftCharacterPosition, Nullable leftCharacterAppearance, Nullable leftCharacterExit,
                      int32_t leftCharacterForceHighlight, int32_t leftCharacterShake, int32_t leftCharacterShakeTiming,
                      Nullable mCharacterVisualIdCenter, Nullable centerCharacterFace, Nullable centerCharacterEmotion,
                      int32_t centerCharacterPosition, Nullable centerCharacterAppearance, Nullable centerCharacterExit,
                      int32_t centerCharacterForceHighlight, int32_t centerCharacterShake,
                      int32_t centerCharacterShakeTiming, Nullable mCharacterVisualIdRight, Nullable rightCharacterFace,
                      Nullable rightCharacterEmotion, int32_t rightCharacterPosition, Nullable rightCharacterAppearance,
                      Nullable rightCharacterExit, int32_t rightCharacterForceHighlight, int32_t rightCharacterShake,
                      int32_t rightCharacterShakeTiming, System::String* eventName)
        : id_(id),
          theaterId_(theaterId),
          preFullScreenEffect_(preFullScreenEffect),
          postFullScreenEffect_(postFullScreenEffect),
          specialFullScreenEffect_(specialFullScreenEffect),
          specialFullScreenEffectTiming_(specialFullScreenEffectTiming),
          flashEffect_(flashEffect),
          flashEffectTiming_(flashEffectTiming),
          backgroundResource2DId_(backgroundResource2DId),
          backgroundEffect_(backgroundEffect),
          mCharacterVisualIdWindowNarrator_(mCharacterVisualIdWindowNarrator),
          shakeScreen_(shakeScreen),
          shakeScreenTiming_(shakeScreenTiming),
          windowType_(windowType),
          windowText_(windowText),
          windowTextSpeed_(windowTextSpeed),
          windowTextSize_(windowTextSize),
          talkWithBounce_(talkWithBounce),
          bgmEventName_(bgmEventName),
          bgmStartTiming_(bgmStartTiming),
          se_(se),
          mCharacterVisualIdLeft_(mCharacterVisualIdLeft),
          leftCharacterFace_(leftCharacterFace),
          leftCharacterEmotion_(leftCharacterEmotion),
          leftCharacterPosition_(leftCharacterPosition),
          leftCharacterAppearance_(leftCharacterAppearance),
          leftCharacterExit_(leftCharacterExit),
          leftCharacterForceHighlight_(leftCharacterForceHighlight),
          leftCharacterShake_(leftCharacterShake),
          leftCharacterShakeTiming_(leftCharacterShakeTiming),
          mCharacterVisualIdCenter_(mCharacterVisualIdCenter),
          centerCharacterFace_(centerCharacterFace),
          centerCharacterEmotion_(centerCharacterEmotion),
          centerCharacterPosition_(centerCharacterPosition),
          centerCharacterAppearance_(centerCharacterAppearance),
          centerCharacterExit_(centerCharacterExit),
          centerCharacterForceHighlight_(centerCharacterForceHighlight),
          centerCharacterShake_(centerCharacterShake),
          centerCharacterShakeTiming_(centerCharacterShakeTiming),
          mCharacterVisualIdRight_(mCharacterVisualIdRight),
          rightCharacterFace_(rightCharacterFace),
          rightCharacterEmotion_(rightCharacterEmotion),
          rightCharacterPosition_(rightCharacterPosition),
          rightCharacterAppearance_(rightCharacterAppearance),
          rightCharacterExit_(rightCharacterExit),
          rightCharacterForceHighlight_(rightCharacterForceHighlight),
          rightCharacterShake_(rightCharacterShake),
          rightCharacterShakeTiming_(rightCharacterShakeTiming),
          eventName_(eventName) {}
    // From here to get_EventName the getters hand out the stored column unchanged, without parsing
    // or checking. Callers that want an enumeration or a list use the converting getters further
    // down.
    int32_t get_Id() const { return id_; }
    int32_t get_TheaterId() const { return theaterId_; }
    // Keeps a null column apart from a stored 0; get_PreFullScreenEffectType gives that
    // distinction up by reading null as None.
    Nullable get_PreFullScreenEffect() const { return preFullScreenEffect_; }
    Nullable get_PostFullScreenEffect() const { return postFullScreenEffect_; }
    int32_t get_SpecialFullScreenEffect() const { return specialFullScreenEffect_; }
    int32_t get_SpecialFullScreenEffectTiming() const { return specialFullScreenEffectTiming_; }
    int32_t get_FlashEffect() const { return flashEffect_; }
    int32_t get_FlashEffectTiming() const { return flashEffectTiming_; }
    // A number kept as text. It may be null or not numeric, which this getter does not report;
    // get_BackgroundId is the one that parses it and throws.
    System::String* get_BackgroundResource2DId() const { return backgroundResource2DId_; }
    int32_t get_BackgroundEffect() const { return backgroundEffect_; }
    // The undivided column text, which can name several speakers; get_WindowNarrators splits it
    // into ids and drops the pieces that name nobody.
    System::String* get_MCharacterVisualIdWindowNarrator() const { return mCharacterVisualIdWindowNarrator_; }
    int32_t get_ShakeScreen() const { return shakeScreen_; }
    int32_t get_ShakeScreenTiming() const { return shakeScreenTiming_; }
    Nullable get_WindowType() const { return windowType_; }
    System::String* get_WindowText() const { return windowText_; }
    int32_t get_WindowTextSpeed() const { return windowTextSpeed_; }
    int32_t get_WindowTextSize() const { return windowTextSize_; }
    int32_t get_TalkWithBounce() const { return talkWithBounce_; }
    System::String* get_BgmEventName() const { return bgmEventName_; }
    int32_t get_BgmStartTiming() const { return bgmStartTiming_; }
    // The undivided cue text. ParseSeCues takes it apart into pairs of a text and a timing, and
    // fails on a piece without "=".
    System::String* get_Se() const { return se_; }
    // The first of nine getters for the left slot; the center and right slots repeat the same nine
    // in the same order. The visual id can be null as well as 0, so a caller that reads it
    // directly has to handle both, whereas get_AppearanceVisualIds has already left out 0.
    Nullable get_MCharacterVisualIdLeft() const { return mCharacterVisualIdLeft_; }
    Nullable get_LeftCharacterFace() const { return leftCharacterFace_; }
    Nullable get_LeftCharacterEmotion() const { return leftCharacterEmotion_; }
    int32_t get_LeftCharacterPosition() const { return leftCharacterPosition_; }
    Nullable get_LeftCharacterAppearance() const { return leftCharacterAppearance_; }
    Nullable get_LeftCharacterExit() const { return leftCharacterExit_; }
    // Unlike the slot's face, emotion, appearance and exit, the position, highlight and shake
    // columns are plain integers and cannot express a missing value.
    int32_t get_LeftCharacterForceHighlight() const { return leftCharacterForceHighlight_; }
    int32_t get_LeftCharacterShake() const { return leftCharacterShake_; }
    int32_t get_LeftCharacterShakeTiming() const { return leftCharacterShakeTiming_; }
    Nullable get_MCharacterVisualIdCenter() const { return mCharacterVisualIdCenter_; }
    Nullable get_CenterCharacterFace() const { return centerCharacterFace_; }
    Nullable get_CenterCharacterEmotion() const { return centerCharacterEmotion_; }
    int32_t get_CenterCharacterPosition() const { return centerCharacterPosition_; }
    Nullable get_CenterCharacterAppearance() const { return centerCharacterAppearance_; }
    Nullable get_CenterCharacterExit() const { return centerCharacterExit_; }
    int32_t get_CenterCharacterForceHighlight() const { return centerCharacterForceHighlight_; }
    int32_t get_CenterCharacterShake() const { return centerCharacterShake_; }
    int32_t get_CenterCharacterShakeTiming() const { return centerCharacterShakeTiming_; }
    Nullable get_MCharacterVisualIdRight() const { return mCharacterVisualIdRight_; }
    Nullable get_RightCharacterFace() const { return rightCharacterFace_; }
    Nullable get_RightCharacterEmotion() const { return rightCharacterEmotion_; }
    int32_t get_RightCharacterPosition() const { return rightCharacterPosition_; }
    Nullable get_RightCharacterAppearance() const { return rightCharacterAppearance_; }
    Nullable get_RightCharacterExit() const { return rightCharacterExit_; }
    int32_t get_RightCharacterForceHighlight() const { return rightCharacterForceHighlight_; }
    int32_t get_RightCharacterShake() const { return rightCharacterShake_; }
    int32_t get_RightCharacterShakeTiming() const { return rightCharacterShakeTiming_; }
    System::String* get_EventName() const { return eventName_; }
    // False on a newly built row, even if it is the theater's first, until Initialize or
    // set_IsFirst changes it.
    bool get_IsFirst() const { return isFirst_; }
    // Writes the same flag that Initialize sets, so the order of the two calls matters when both
    // are used.
    void set_IsFirst(bool value) { isFirst_ = value; }

    // Takes a single id and so has no sibling rows to compare with. Where the looks or the first
    // mark matter, use LoadByTheaterId, whose rows are initialized against each other.
    static MCharacterTheater* LoadFromPK(int32_t id);
    // Returns a record sequence and not a TheaterList, so a caller that needs Count or
    // Initialize's argument type must collect the rows into a list first.
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    System::String* ToString() override;
    // The theater's rows by ascending id, each initialized against the others.
    static TheaterList* LoadByTheaterId(int32_t theaterId);

    using LooksList = System::Collections::Generic::List<CharacterTheaterLooksModel*>;
    using LooksMap = System::Collections::Generic::Dictionary<System::String*, CharacterTheaterLooksModel*>;

    // Builds the three slots' looks from their columns and marks the row first when no row of `records`
    // has a smaller id.
    void Initialize(TheaterList* records);
    // The slot's looks; null before Initialize.
    CharacterTheaterLooksModel* GetLooks(TheaterPosition position);
    // A new list of the looks, Left, Center, Right; empty before Initialize.
    LooksList* GetAllLooks();
    // The named values the window text's placeholders are filled from; the last call wins.
    void NamedFormattedWindowText(TextMap* namedParams);
    // The row's effect commands (TheaterEffect objects), new on every call, in a fixed order: the order inside a
    // group of the same execution order.
    ObjectList* CreateEffects();

    // FormatException naming the column and the row when the text is not a decimal integer.
    int32_t get_BackgroundId();
    bool get_DynamicCachingRequired();
    System::String* get_BackgroundRawImagePath();
    // A null column reads as None.
    FullScreenEffectType get_PreFullScreenEffectType() const;
    // Follows the same null rule as the getter for the effect before the step: a null column gives
    // None, so callers need no null test of their own.
    FullScreenEffectType get_PostFullScreenEffectType() const;
    // Integers outside their enumeration read as None.
    Menus::CharacterTheater::SpecialEffectType get_SpecialFullScreenEffectType() const;
    Menus::CharacterTheater::SpecialFullScreenEffectTiming get_SpecialFullScreenEffectTimingType() const;
    Menus::CharacterTheater::FlashType get_FlashEffectType() const;
    Menus::CharacterTheater::FlashTiming get_FlashEffectTimingType() const;
    Menus::CharacterTheater::ShakeType get_CameraShakeType() const;
    Menus::CharacterTheater::ShakeTiming get_CameraShakeTiming() const;
    Menus::CharacterTheater::BgmTiming get_BgmStartTimingType() const;
    Menus::CharacterTheater::BounceType get_TalkWithBounceType() const;
    Model::WindowType get_WindowVisualType() const;
    // A plain conversion with no test against the enumeration: a column value that matches no
    // enumerator is passed on as it is and does not become None. A switch over the result
    // therefore needs a default branch.
    Menus::CharacterTheater::TextSpeed get_WindowTextSpeedType() const {
        return Menus::CharacterTheater::TextSpeed(windowTextSpeed_);
    }
    // Converted directly, like the text speed, so the same care is needed with a column value that
    // has no enumerator.
    Menus::CharacterTheater::TextSize get_WindowTextSizeType() const {
        return Menus::CharacterTheater::TextSize(windowTextSize_);
    }
    // The message of the window text's key, else the text itself, with the named values filled in.
    System::String* get_TranslatedWindowText();
    // The speakers' visual ids in order, repeats kept; "0" and empty pieces name nobody.
    IntList* get_WindowNarrators();
    // A set, unlike the list of speakers: a name that occurs twice is held once, and no order
    // should be relied on when walking it.
    TextSet* get_EventNames();
    // The sound-effect cues as SePoint objects, in the text's order.
    ObjectList* get_SeList();
    // The slots' visual ids, Left, Center, Right, without 0; empty before Initialize.
    IntList* get_AppearanceVisualIds();
    bool get_RequireConcentratedLinework() const;

    // The cues of Se whose timing is a member of SeTiming, in order. FormatException for a piece without "=" or
    // whose timing is not a decimal integer.
    std::vector<std::pair<std::u16string, Menus::CharacterTheater::SeTiming>> ParseSeCues() const;

    // The return type is deduced, so the function can be used only after its definition, within
    // the source file that contains it. As a member it can name the private fields, which a free
    // function could not do.
    static auto Fields();

  private:
    // The column argument is only the label for the error message; the value to parse is in text.
    // Pass the name of the column the text came from, or the FormatException will point the reader
    // to the wrong one.
    int32_t ParseIntColumn(System::String* text, const char* column) const;

    // C++ initializes members in the order they are declared here, whatever order the
    // constructor's list has. The two agree at present; move a field in both places together.
    int32_t id_;
    int32_t theaterId_;
    // Nullable marks the columns in which a missing value means something different from 0.
    // Changing one to int32_t would merge the two cases and alter what the getters return.
    Nullable preFullScreenEffect_;
    Nullable postFullScreenEffect_;
    int32_t specialFullScreenEffect_;
    int32_t specialFullScreenEffectTiming_;
    int32_t flashEffect_;
    int32_t flashEffectTiming_;
    // Stays text because the getter returns the string as loaded; the numeric form is worked out
    // on demand and not stored.
    System::String* backgroundResource2DId_;
    int32_t backgroundEffect_;
    System::String* mCharacterVisualIdWindowNarrator_;
    int32_t shakeScreen_;
    int32_t shakeScreenTiming_;
    // The only nullable column among the window settings, so a row without a window type can be
    // told from one whose type is 0.
    Nullable windowType_;
    System::String* windowText_;
    int32_t windowTextSpeed_;
    int32_t windowTextSize_;
    int32_t talkWithBounce_;
    System::String* bgmEventName_;
    int32_t bgmStartTiming_;
    System::String* se_;
    // The nine fields of the left slot. The center and right groups mirror them field by field, so
    // a new slot column means three fields, three getters, three constructor parameters and three
    // entries in SELECT_STMT.
    Nullable mCharacterVisualIdLeft_;
    Nullable leftCharacterFace_;
    Nullable leftCharacterEmotion_;
    int32_t leftCharacterPosition_;
    Nullable leftCharacterAppearance_;
    Nullable leftCharacterExit_;
    int32_t leftCharacterForceHighlight_;
    int32_t leftCharacterShake_;
    int32_t leftCharacterShakeTiming_;
    // Center slot, with the same names, types and order as the left one.
    Nullable mCharacterVisualIdCenter_;
    Nullable centerCharacterFace_;
    Nullable centerCharacterEmotion_;
    int32_t centerCharacterPosition_;
    Nullable centerCharacterAppearance_;
    Nullable centerCharacterExit_;
    int32_t centerCharacterForceHighlight_;
    int32_t centerCharacterShake_;
    int32_t centerCharacterShakeTiming_;
    // Right slot, again in the same order. Event_name follows it, so a column appended to this
    // slot belongs before eventName_.
    Nullable mCharacterVisualIdRight_;
    Nullable rightCharacterFace_;
    Nullable rightCharacterEmotion_;
    int32_t rightCharacterPosition_;
    Nullable rightCharacterAppearance_;
    Nullable rightCharacterExit_;
    int32_t rightCharacterForceHighlight_;
    int32_t rightCharacterShake_;
    int32_t rightCharacterShakeTiming_;
    System::String* eventName_;
    // Null until NamedFormattedWindowText has been called, which is the normal state of a row
    // whose text has no placeholders.
    TextMap* windowTextParams_ = nullptr;
    LooksMap* looks_ = nullptr;  // by position name, filled by Initialize
    // Depends on the records passed to Initialize and not on this row alone: with ids 11, 12 and
    // 15 only 11 is first, but if the list were just 12 and 15, it would be 12.
    bool isFirst_ = false;
    // False on every newly constructed row, at which point looks_ is still null as well.
    bool initialized_ = false;
};

}  // namespace Vantor::Model::Orvels
