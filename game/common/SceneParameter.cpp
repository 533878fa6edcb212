/*
 * Holds the non-template half of the parameter bag: the header's typed Set and Get convert values
 * to and from objects, and the functions here lower the key and reach the dictionary. Stored keys
 * are therefore already lower case, which the copy constructor relies on when it moves pairs
 * across directly. The reflection bindings for the bag and for PopupInfo close the code.
 */
#include "game/common/SceneParameter.h"

#include <string>

#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/StringOps.h"
#include "platform/managed/corlib/TypeInfo.h"

namespace Vantor::Model {

using StoredValues = System::Collections::Generic::Dictionary<System::String*, System::Object*>;

SceneParameter::SceneParameter(Scenes sceneId) : dict(managed::New<StoredValues>()), SceneId(sceneId) {}

// SceneId is left at its default, None. The dictionary is new, so adding or removing pairs in the
// copy leaves the source alone, while a change inside a stored object shows through both bags.
SceneParameter::SceneParameter(SceneParameter* that) : dict(managed::New<StoredValues>()) {
    for (auto& entry : *that->dict) dict->set_Item(entry.key, entry.value);
}

SceneParameter* SceneParameter::Of(Scenes sceneId) { return managed::New<SceneParameter>(sceneId); }

System::String* SceneParameter::Key(const char* key) { return System::String::New(key); }

// Setting "Id" to 5 and then "ID" to 7 leaves one entry, "id" with 7. A null value is stored as an
// entry too.
void SceneParameter::SetObject(System::String* key, System::Object* value) {
    System::String* k = managed::StringOps::ToLower(key);
    dict->Remove(k);
    dict->set_Item(k, value);
}

// Returns true for a key stored with null; Get tests for that separately and answers its default
// in both cases.
bool SceneParameter::TryGetObject(System::String* key, System::Object** value) {
    return dict->TryGetValue(managed::StringOps::ToLower(key), value);
}

bool SceneParameter::IsInstance(System::Object* value, managed::Class* k) {
    return managed::IsInstanceOfClass(value, k);
}

// Needs a non-null value, since its class is read for the error; Get has returned its default
// before a null could arrive here.
void SceneParameter::ThrowReadAs(System::Object* value, managed::Class* to) {
    managed::ThrowInvalidCast(value->GetClass(), to);
}

bool SceneParameter::Contains(System::String* key) { return dict->ContainsKey(managed::StringOps::ToLower(key)); }

void SceneParameter::Remove(System::String* key) {
    if (Contains(key)) dict->Remove(managed::StringOps::ToLower(key));
}

void SceneParameter::RemoveAll() { dict->Clear(); }

System::Object* SceneParameter::Clone() { return managed::New<SceneParameter>(this); }

int32_t SceneParameter::get_Count() { return dict->get_Count(); }

// An entry "id" holding 5 prints as "id:5," inside the braces, trailing comma included; a null
// value prints as "id:,".
System::String* SceneParameter::ToString() {
    std::string text = "SceneId: " + managed::Box(SceneId)->ToString()->ToUTF8() + "\n{";
    for (auto& entry : *dict) {
        text += entry.key->ToUTF8();
        text += ':';
        if (entry.value != nullptr) {
            if (System::String* valueText = entry.value->ToString()) text += valueText->ToUTF8();
        }
        text += ',';
    }
    text += "}\n";
    return System::String::New(text);
}

MORVA_BIND(SceneParameter) {
    MORVA_METHOD(Of);
    MORVA_METHOD(Contains);
    MORVA_METHOD(Remove);
    MORVA_METHOD(RemoveAll);
    MORVA_METHOD(Clone);
    MORVA_METHOD(ToString, managed::MethodAttr::Public | managed::MethodAttr::Virtual);
    MORVA_GETTER(SceneId);
}

}  // namespace Vantor::Model

namespace Vantor::Common::UI {
MORVA_BIND(PopupInfo) {
    MORVA_FIELD(Type);
    MORVA_FIELD(IsUseHeader);
}
}  // namespace Vantor::Common::UI
