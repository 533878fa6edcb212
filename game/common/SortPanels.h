#pragma once
// The sort popups of the character lists and of the quest friend list. They only edit the condition they
// are given (every click at once; there is no cancel) and hand it back through the callback on OK; the
// screens store it and sort. Buttons sit in three groups ("Attr", "Other", "Order"), each with a "Grid"
// holding buttons named group + n + "Btn" whose check mark shows the state.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace System {
class String;
}
namespace MorvaEngine {
class GameObject;
class Transform;
}  // namespace MorvaEngine
namespace Pinwale {
template <class... A>
class Action;
}
namespace System::Collections::Generic {
template <class K, class V>
class Dictionary;
}

namespace Vantor::Common {

enum class SortAttr : int32_t;
class SortCharacterCondition;
class SortFriendCondition;

class SortCharacterPanel : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Common", SortCharacterPanel, MorvaEngine::MonoBehaviour)
  public:
    using SortAction = Pinwale::Action<SortCharacterCondition*>;
    using AttrMap = System::Collections::Generic::Dictionary<SortAttr, bool>;
    static constexpr const char* AttrPrefix = "Attr";
    static constexpr const char* OtherPrefix = "Other";
    static constexpr const char* OrderPrefix = "Order";

    // Marks the team-edit bag's sort popup as open (with this panel as its controller) and shows the marks.
    void Initialize(SortAction* action, SortCharacterCondition* condition);
    void OnClickSort(MorvaEngine::GameObject* btn);
    // Hands the condition back and shrinks the content away; the panel hides when the shrink ends.
    void OnClickOk();
    void OnCompletedTransition();
    MorvaEngine::GameObject* get_ContentObject() const { return content.Get(); }
    // The marks follow the panel's own condition; `attrs` is not read.
    void CheckAttrMarks(AttrMap* attrs, System::String* prefix);
    void CheckMark(int32_t id, System::String* prefix);

    managed::Ref<MorvaEngine::GameObject> content;
    SortAction* sortAction = nullptr;
    SortCharacterCondition* sortCondition = nullptr;
};

class SortQuestFriendPanel : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Common", SortQuestFriendPanel, MorvaEngine::MonoBehaviour)
  public:
    using SortAction = Pinwale::Action<SortFriendCondition*>;
    using AttrMap = System::Collections::Generic::Dictionary<SortAttr, bool>;
    static constexpr const char* AttrPrefix = "Attr";
    static constexpr const char* OtherPrefix = "Other";
    static constexpr const char* OrderPrefix = "Order";

    void Initialize(SortAction* action, SortFriendCondition* condition);
    void OnClickSort(MorvaEngine::GameObject* btn);
    // Hands the condition back and hides the panel at once.
    void OnClickOk();
    void CheckAttrMarks(AttrMap* attrs, System::String* prefix);
    void CheckMark(int32_t id, System::String* prefix);

    SortAction* sortAction = nullptr;
    SortFriendCondition* sortCondition = nullptr;
};

}  // namespace Vantor::Common
