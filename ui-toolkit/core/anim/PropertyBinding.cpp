/*
 * Resolves a member name on a component to a field or property handle, keeps that handle, and
 * moves boxed values through it. Handles are looked up lazily: changing the target or name only
 * clears them, and the next read, write or type query calls Cache again. Writes pass through the
 * Convert overloads, which replace the boxed value by one of the member's type or refuse it. The
 * binding on top holds no handles itself; its frame callbacks all lead to UpdateTarget, which
 * pairs one reference's Get with the other's Set.
 */
#include "ui-toolkit/core/anim/PropertyBinding.h"

#include <string>

#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Reflection.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/NumberParse.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/object/Component.h"

namespace {
using managed::Class;

int32_t s_propertyReferenceHash = 0;
// A separate flag marks the hash as made, because 0 could itself be a real hash value.
bool s_propertyReferenceHashMade = false;

// Maps a destroyed object to null, so that Equals treats a destroyed target and an unset one
// alike.
System::Object* LiveOrNull(System::Object* obj) { return managed::IsAlive(obj) ? obj : nullptr; }

// A null name matches only another null name, so null and empty text count as different.
bool SameText(System::String* a, System::String* b) {
    if (a == nullptr || b == nullptr) return a == b;
    return System::String::Equals(a, b);
}

std::string NameOf(const Class* k) { return k != nullptr ? k->GetFullName() : std::string("null"); }
}  // namespace

// --- PropertyReference ---

void PropertyReference::set_target(MorvaEngine::Component* value) {
    mTarget = value;
    mProperty = nullptr;
    mField = nullptr;
}

// The handles were found under the old name; without clearing them, reads and writes would go on
// using the old member.
void PropertyReference::set_name(System::String* value) {
    mName = value;
    mProperty = nullptr;
    mField = nullptr;
}

bool PropertyReference::get_isValid() { return mTarget && !System::String::IsNullOrEmpty(mName); }

// Only a MonoBehaviour has the enabled flag read here. Other live components count as enabled, and
// the class test must come before the cast.
bool PropertyReference::get_isEnabled() {
    if (!mTarget) return false;
    MorvaEngine::Component* target = mTarget.Get();
    if (!target->GetClass()->IsSubclassOf(managed::ClassOf<MorvaEngine::MonoBehaviour>())) return true;
    return static_cast<MorvaEngine::MonoBehaviour*>(target)->get_enabled();
}

void PropertyReference::Reset() {
    mField = nullptr;
    mProperty = nullptr;
}

// The resolved members go with the old target: a kept handle would read another class's member.
void PropertyReference::Set(MorvaEngine::Component* target, System::String* methodName) {
    mTarget = target;
    mName = methodName;
    Reset();
}

void PropertyReference::Clear() {
    mTarget = nullptr;
    mName = nullptr;
    Reset();
}

// Looks up both kinds of member and overwrites both handles, so nothing from an earlier lookup
// survives. Returns false for an invalid reference and also for a name that matches no public
// member.
bool PropertyReference::Cache() {
    if (mTarget && !System::String::IsNullOrEmpty(mName)) {
        Class* k = mTarget.Get()->GetClass();
        const std::string name = mName->ToUTF8();
        mField = managed::FindPublicField(k, name);
        mProperty = managed::FindPublicProperty(k, name);
    } else {
        mField = nullptr;
        mProperty = nullptr;
    }
    return mField != nullptr || mProperty != nullptr;
}

System::Object* PropertyReference::Get() {
    // A name that matched nothing leaves both handles null, so the lookup is repeated on the next
    // access instead of the failure being remembered.
    if (mProperty == nullptr && mField == nullptr && get_isValid()) Cache();
    // A destroyed target has nothing to read.
    if (!mTarget) return nullptr;
    if (mProperty != nullptr) {
        // A property without a getter reads as null, which callers cannot tell apart from a stored
        // null.
        return mProperty->getter != nullptr ? managed::GetPropertyValue(mProperty, mTarget.Get()) : nullptr;
    }
    if (mField != nullptr) return managed::GetFieldValue(mField, mTarget.Get());
    return nullptr;
}

bool PropertyReference::Set(System::Object* value) {
    if (mProperty == nullptr && mField == nullptr && get_isValid()) Cache();
    if ((mProperty == nullptr && mField == nullptr) || !mTarget) return false;
    System::Object* target = mTarget.Get();
    if (value == nullptr) {
        // Null skips conversion and is written directly. CatchManaged turns an exception raised by
        // that write into a false result. Null for a property without a setter falls through and
        // ends in false below.
        if (mProperty == nullptr)
            return managed::CatchManaged([&] { managed::SetFieldValue(mField, target, nullptr); }) == nullptr;
        if (mProperty->setter != nullptr) {
            return managed::CatchManaged([&] { managed::SetPropertyValue(mProperty, target, nullptr); }) == nullptr;
        }
    }
    // Convert may swap in a new box, but only in this method's own parameter; the caller's pointer
    // keeps the original object.
    if (!Convert(&value)) {
        // Outside play mode a failed conversion is reported by the return value alone.
        if (MorvaEngine::Application::get_isPlaying()) {
            const std::string from = value != nullptr ? value->GetClass()->GetFullName() : std::string("null");
            MorvaEngine::Debug::LogError(
                System::String::New("Unable to convert " + from + " to " + NameOf(GetPropertyType())));
        }
        return false;
    }
    if (mField != nullptr) {
        managed::SetFieldValue(mField, target, value);
        return true;
    }
    if (mProperty->setter != nullptr) {
        managed::SetPropertyValue(mProperty, target, value);
        return true;
    }
    return false;
}

Class* PropertyReference::GetPropertyType() {
    if (mProperty == nullptr && mField == nullptr && get_isValid()) Cache();
    if (mProperty != nullptr) return managed::GetPropertyType(mProperty);
    if (mField != nullptr) return mField->GetType();
    return managed::GetVoidClass();
}

// Works out the source type for the static overload. A null has no class of its own, so it borrows
// the member's type, which makes it assignable and lets it pass unchanged.
bool PropertyReference::Convert(System::Object** value) {
    if (!mTarget) return false;
    Class* to = GetPropertyType();
    Class* from = nullptr;
    if (*value == nullptr) {
        // Null fits a reference type only.
        if (to == nullptr || to->IsValueType()) return false;
        from = to;
    } else {
        from = (*value)->GetClass();
    }
    return Convert(value, from, to);
}

// Tries the cheapest route first: an assignable value stays as it is, and a string destination
// accepts anything through ToString. After that only string to int, float to int and string to
// float are converted. On false, *value is left untouched.
bool PropertyReference::Convert(System::Object** value, Class* from, Class* to) {
    if (managed::IsAssignableFrom(to, from)) return true;
    Class* stringClass = managed::ClassOf<System::String>();
    if (to == stringClass) {
        *value = *value != nullptr ? (*value)->ToString() : MORVA_LITERAL("null");
        return true;
    }
    // The branches below unbox or parse the object, so a null must stop here.
    if (*value == nullptr) return false;
    if (to == managed::ClassOf<int32_t>()) {
        if (from == stringClass) {
            int32_t parsed = 0;
            // The text "12" becomes a boxed 12, while "abc" fails to parse and gives false.
            if (!managed::corlib::TryParseInt32(static_cast<System::String*>(*value)->View(), parsed)) return false;
            *value = managed::Box(parsed);
            return true;
        }
        // Rounds rather than truncates: 2.6 is stored as 3.
        if (from == managed::ClassOf<float>()) {
            *value = managed::Box(MorvaEngine::Mathf::RoundToInt(managed::Unbox<float>(*value)));
            return true;
        }
        return false;
    }
    if (to == managed::ClassOf<float>() && from == stringClass) {
        float parsed = 0.0f;
        if (!managed::corlib::TryParseSingle(static_cast<System::String*>(*value)->View(), parsed)) return false;
        *value = managed::Box(parsed);
        return true;
    }
    return false;
}

// Asks about types alone by converting a null. It is true for assignable types and for a string
// destination; the parsing and rounding cases need a real value and answer false.
bool PropertyReference::Convert(Class* from, Class* to) {
    System::Object* value = nullptr;
    return Convert(&value, from, to);
}

// A null takes the destination as its own type and so passes unchanged.
bool PropertyReference::Convert(System::Object** value, Class* to) {
    return Convert(value, *value != nullptr ? (*value)->GetClass() : to, to);
}

bool PropertyReference::Equals(System::Object* obj) {
    // An invalid reference, with no live target or no name, compares equal to null.
    if (obj == nullptr) return !get_isValid();
    if (!obj->GetClass()->IsSubclassOf(managed::ClassOf<PropertyReference>())) return false;
    auto* other = static_cast<PropertyReference*>(obj);
    return LiveOrNull(mTarget.Get()) == LiveOrNull(other->mTarget.Get()) && SameText(mName, other->mName);
}

// One constant is shared by all instances. Target and name can change, and a target can be
// destroyed, so a hash built from them could change while the reference is a key in a hashed
// collection.
int32_t PropertyReference::GetHashCode() {
    if (!s_propertyReferenceHashMade) {
        s_propertyReferenceHash = MORVA_LITERAL("PropertyBinding")->GetHashCode();
        s_propertyReferenceHashMade = true;
    }
    return s_propertyReferenceHash;
}

System::String* PropertyReference::ToString() { return ToString(mTarget.Get(), mName); }

System::String* PropertyReference::ToString(MorvaEngine::Component* comp, System::String* property) {
    if (!managed::IsAlive(comp)) return nullptr;
    std::string type = comp->GetClass()->GetFullName();
    // Keeps what follows the last dot: a class "A.B.Panel" with property "alpha" gives
    // "Panel.alpha". An empty property name shows as "[property]".
    const size_t dot = type.rfind('.');
    if (dot != std::string::npos && dot > 0) type = type.substr(dot + 1);
    return System::String::New(
        type + "." + (System::String::IsNullOrEmpty(property) ? std::string("[property]") : property->ToUTF8()));
}

// --- PropertyBinding ---

void PropertyBinding::Start() {
    UpdateTarget();
    if (update == UpdateCondition::OnStart) set_enabled(false);
}

void PropertyBinding::Update() {
    if (update == UpdateCondition::OnUpdate) UpdateTarget();
}

void PropertyBinding::LateUpdate() {
    if (update == UpdateCondition::OnLateUpdate) UpdateTarget();
}

void PropertyBinding::FixedUpdate() {
    if (update == UpdateCondition::OnFixedUpdate) UpdateTarget();
}

// The serialized target and name can be written without passing through the setters, so the
// handles are dropped here and resolved again on next use.
void PropertyBinding::OnValidate() {
    if (source != nullptr) source->Reset();
    if (target != nullptr) target->Reset();
}

void PropertyBinding::UpdateTarget() {
    if (source == nullptr || target == nullptr || !source->get_isValid() || !target->get_isValid()) return;
    switch (direction) {
        case Direction::SourceUpdatesTarget:
            // Set converts where it can, so the two members may differ in type here: a float 2.6
            // from the source arrives in an int target as 3.
            target->Set(source->Get());
            break;
        case Direction::TargetUpdatesSource:
            source->Set(target->Get());
            break;
        case Direction::BiDirectional: {
            // Values are compared and copied back and forth, so both types must be identical;
            // otherwise nothing is copied.
            if (source->GetPropertyType() != target->GetPropertyType()) return;
            // A change on the source side wins over one on the target side in the same step.
            System::Object* current = source->Get();
            // The first step has no last value and so copies source to target. Past this branch
            // mLastValue is not null, which the Equals call below relies on.
            if (mLastValue == nullptr || !mLastValue->Equals(current)) {
                mLastValue = current;
                target->Set(current);
                return;
            }
            current = target->Get();
            // With last value 5, source 5 and target 7, the source gets 7 and 7 is remembered, so
            // the next step sees no change on either side.
            if (!mLastValue->Equals(current)) {
                mLastValue = current;
                source->Set(current);
            }
            break;
        }
    }
}

MORVA_BIND(PropertyReference) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Serializable);
    // Both fields are private, so SerializeField is what gets them saved; the resolved handles are
    // not registered and are rebuilt at run time.
    MORVA_FIELD(mTarget, FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mName, FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    MORVA_PROPERTY(target);
    MORVA_PROPERTY(name);
    MORVA_GETTER(isValid);
    MORVA_GETTER(isEnabled);
    MORVA_METHOD(Reset);
    // Set has two overloads, so each registration must spell out its signature.
    MORVA_OVERLOAD(Set, (void(MorvaEngine::Component*, System::String*)));
    MORVA_METHOD(Clear);
    MORVA_METHOD(Get);
    MORVA_OVERLOAD(Set, (bool(System::Object*)));
    MORVA_OVERLOAD(ToString, (System::String * (MorvaEngine::Component*, System::String*)));
}

MORVA_BIND(PropertyBinding) {
    MORVA_FIELD(source);
    MORVA_FIELD(target);
    MORVA_FIELD(direction);
    MORVA_FIELD(update);
    MORVA_FIELD(editMode);
    MORVA_METHOD(Start);
    MORVA_METHOD(Update);
    MORVA_METHOD(LateUpdate);
    MORVA_METHOD(FixedUpdate);
    MORVA_METHOD(OnValidate);
    MORVA_METHOD(UpdateTarget);
}
