#pragma once
// What a character list or the quest friend list is sorted and filtered by: the key, the direction and
// the five element switches (a character's element value is its switch's key).
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/StaticRoot.h"

namespace System {
class String;
namespace Collections::Generic {
template <class K, class V>
class Dictionary;
}
}  // namespace System

namespace Vantor::Common {

enum class SortType : int32_t { Rarity = 1, Level = 2, LimitBreakLevel = 3, Name = 4, Id = 5, CharacterElement = 6 };
MORVA_ENUM("Vantor.Common", SortType, Rarity, Level, LimitBreakLevel, Name, Id, CharacterElement)
enum class SortFriendType : int32_t { FriendPoint = 1, Level = 2 };
MORVA_ENUM("Vantor.Common", SortFriendType, FriendPoint, Level)
enum class SortOrder : int32_t { Descent = 1, Ascent = 2 };
MORVA_ENUM("Vantor.Common", SortOrder, Descent, Ascent)
enum class SortAttr : int32_t { None = 0, Attr1 = 1, Attr2 = 2, Attr3 = 3, Attr4 = 4, Attr5 = 5, Max = 5 };
MORVA_ENUM("Vantor.Common", SortAttr, None, Attr1, Attr2, Attr3, Attr4, Attr5)

using SortAttrMap = System::Collections::Generic::Dictionary<SortAttr, bool>;

// A new condition sorts by Id ascending with every element shown (a dictionary of its own). The switches
// travel to the preferences as a compact JSON object of the attribute names and booleans.
class SortCharacterCondition : public System::Object {
    MORVA_CLASS("Vantor.Common", SortCharacterCondition, System::Object)
  public:
    SortCharacterCondition();

    // The defaults' JSON text, made on first request and kept.
    static System::String* get_DefaultSortAttributesJson();
    static System::String* ConvertAttributesToJsonString(SortAttrMap* attrs);
    // A new dictionary from the text: names read without case (ArgumentException for a name that is no
    // attribute), values JSON booleans (InvalidCastException otherwise); a text that is no JSON object
    // raises ArgumentException.
    static SortAttrMap* GetAttributesFromJsonString(System::String* json);
    // The switches a screen kept in the preferences: a stored text that does not read (damaged or edited) gives
    // the defaults, said once, so the screen opens.
    static SortAttrMap* ReadStoredAttributes(System::String* stored);

    SortType get_SortType() const { return SortType_; }
    void set_SortType(SortType value) { SortType_ = value; }
    SortOrder get_SortOrder() const { return SortOrder_; }
    void set_SortOrder(SortOrder value) { SortOrder_ = value; }
    SortAttrMap* get_SortAttrs() const { return SortAttrs_; }
    void set_SortAttrs(SortAttrMap* value) { SortAttrs_ = value; }

  private:
    static SortAttrMap* DefaultSortAttrs();

    inline static managed::StaticRoot<SortAttrMap> defaultSortAttrs{managed::StaticImage::Game};
    inline static managed::StaticRoot<System::String> defaultSortAttrsJson{managed::StaticImage::Game};
    SortType SortType_ = SortType::Id;
    SortOrder SortOrder_ = SortOrder::Ascent;
    SortAttrMap* SortAttrs_ = nullptr;
};

// A new friend condition sorts by friend point descending with every switch off.
class SortFriendCondition : public System::Object {
    MORVA_CLASS("Vantor.Common", SortFriendCondition, System::Object)
  public:
    SortFriendCondition();

    SortFriendType get_SortType() const { return SortType_; }
    void set_SortType(SortFriendType value) { SortType_ = value; }
    SortOrder get_SortOrder() const { return SortOrder_; }
    void set_SortOrder(SortOrder value) { SortOrder_ = value; }
    SortAttrMap* get_SortAttrs() const { return SortAttrs_; }
    void set_SortAttrs(SortAttrMap* value) { SortAttrs_ = value; }

  private:
    SortFriendType SortType_ = SortFriendType::FriendPoint;
    SortOrder SortOrder_ = SortOrder::Descent;
    SortAttrMap* SortAttrs_ = nullptr;
};

}  // namespace Vantor::Common
