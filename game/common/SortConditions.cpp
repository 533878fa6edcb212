#include "game/common/SortConditions.h"

#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"

namespace Vantor::Common {
namespace sortconditions {
SortAttrMap* Switches(bool on) {
    auto* attrs = managed::New<SortAttrMap>();
    for (SortAttr attr : {SortAttr::Attr1, SortAttr::Attr2, SortAttr::Attr3, SortAttr::Attr4, SortAttr::Attr5})
        attrs->set_Item(attr, on);
    return attrs;
}
}  // namespace sortconditions

SortCharacterCondition::SortCharacterCondition() : SortAttrs_(sortconditions::Switches(true)) {}
SortFriendCondition::SortFriendCondition() : SortAttrs_(sortconditions::Switches(false)) {}

MORVA_BIND(SortCharacterCondition) {
    MORVA_PROPERTY(SortType);
    MORVA_PROPERTY(SortOrder);
    MORVA_PROPERTY(SortAttrs);
}

MORVA_BIND(SortFriendCondition) {
    MORVA_PROPERTY(SortType);
    MORVA_PROPERTY(SortOrder);
    MORVA_PROPERTY(SortAttrs);
}

}  // namespace Vantor::Common
