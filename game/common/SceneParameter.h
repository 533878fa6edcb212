#pragma once
// Vantor.Model.SceneParameter: the bag of named values handed to one screen. Keys are lowered on every
// operation, so keys differing only in case address one entry. Plain values (bool, int, enumerations,
// value records) are kept as typed copies; objects as shared references. A read with another type than
// the stored one raises InvalidCastException; an enumeration and its underlying int read as each other.

#include <type_traits>

#include "game/common/Scenes.h"
#include "platform/managed/Box.h"
#include "platform/managed/InterfaceCast.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/Ref.h"

namespace System::Collections::Generic {
template <class K, class V>
class Dictionary;
}

namespace Vantor::Model {

class SceneParameter : public System::Object {
    MORVA_CLASS("Vantor.Model", SceneParameter, System::Object)
  public:
    using Scenes = Vantor::Common::Scenes;
    explicit SceneParameter(Scenes sceneId);
    // Every pair of `that` (the same value objects); the copy belongs to no screen (SceneId None).
    explicit SceneParameter(SceneParameter* that);

    static SceneParameter* Of(Scenes sceneId);

    template <class M>
    void Set(System::String* key, M value) {
        SetObject(key, ToStored(value));
    }
    template <class M>
    M Get(System::String* key, M defaultValue) {
        System::Object* value = nullptr;
        if (!TryGetObject(key, &value) || value == nullptr) return defaultValue;
        return FromStored<M>(value);
    }
    template <class M>
    M Get(System::String* key) {
        return Get<M>(key, M{});
    }
    // Texts given as C++ literals (keys are always literals).
    template <class M>
    void Set(const char* key, M value) {
        Set<M>(Key(key), value);
    }
    template <class M>
    M Get(const char* key, M defaultValue) {
        return Get<M>(Key(key), defaultValue);
    }
    template <class M>
    M Get(const char* key) {
        return Get<M>(Key(key));
    }

    // True also when the value under the key is null.
    bool Contains(System::String* key);
    void Remove(System::String* key);
    void RemoveAll();
    System::Object* Clone();
    System::String* ToString() override;

    Scenes get_SceneId() const { return SceneId; }
    int32_t get_Count();  // tests and diagnostics

  private:
    static System::String* Key(const char* key);
    void SetObject(System::String* key, System::Object* value);
    bool TryGetObject(System::String* key, System::Object** value);
    [[noreturn]] static void ThrowReadAs(System::Object* value, managed::Class* to);

    template <class M>
    static System::Object* ToStored(M value) {
        if constexpr (std::is_pointer_v<M>) {
            if constexpr (std::is_base_of_v<System::Object, std::remove_pointer_t<M>>) {
                return value;
            } else {
                return value ? dynamic_cast<System::Object*>(value) : nullptr;  // an interface mixin
            }
        } else {
            return managed::Box(value);
        }
    }
    template <class M>
    static M FromStored(System::Object* value) {
        if constexpr (std::is_pointer_v<M>) {
            using T = std::remove_pointer_t<M>;
            if constexpr (std::is_base_of_v<System::Object, T>) {
                managed::Class* k = managed::ClassOf<T>();
                if (value->GetClass() != k && !IsInstance(value, k)) ThrowReadAs(value, k);
                return static_cast<M>(value);
            } else {
                if (M cast = managed::InterfaceCast<T>(value)) return cast;
                ThrowReadAs(value, managed::ClassOf<T>());
            }
        } else {
            return managed::Unbox<M>(value);
        }
    }
    static bool IsInstance(System::Object* value, managed::Class* k);

    managed::Ptr<System::Collections::Generic::Dictionary<System::String*, System::Object*>> dict;
    Scenes SceneId = Scenes::None;
};

}  // namespace Vantor::Model
