#pragma once
// What reward lists, drops and thumbnails show as an icon: received contents, presents and the
// character, item, enemy and soul-piece master records all answer the same five questions.
#include <cstdint>

#include "platform/managed/ManagedClass.h"

namespace System {
class String;
}

namespace Vantor::Model {

enum class ObtainableThingsKind : int32_t {
    Character = 0,
    MasterCharacter = 1,
    Item = 2,
    QuestEnemy = 3,
    DropCharacter = 4
};
MORVA_ENUM("Vantor.Model", ObtainableThingsKind, Character, MasterCharacter, Item, QuestEnemy, DropCharacter)

enum class SizeKind : int32_t { Small = 0, Large = 1 };
MORVA_ENUM("Vantor.Model", SizeKind, Small, Large)

// Operations in slot order. The size getter is not const so that a record with a text column of
// that name (the soul-piece category) can keep both, as an explicit implementation would.
class IObtainableThings {
    MORVA_INTERFACE("Vantor.Model", IObtainableThings)
  public:
    virtual System::String* get_BackgroundSpriteName() const = 0;
    virtual ObtainableThingsKind get_ObtainableThingsKind() const = 0;
    virtual int32_t get_Rarity() const = 0;
    virtual System::String* get_ResourceId() const = 0;
    virtual SizeKind get_Size() = 0;
    virtual void set_Size(SizeKind value) = 0;

  protected:
    ~IObtainableThings() = default;
};

// The stored display size every implementation keeps; starts Small, only the showing screen sets it.
class ObtainableThingsSize : public IObtainableThings {
  public:
    SizeKind get_Size() override { return obtainableSize_; }
    void set_Size(SizeKind value) override { obtainableSize_ = value; }

  protected:
    ~ObtainableThingsSize() = default;

  private:
    SizeKind obtainableSize_ = SizeKind::Small;
};

}  // namespace Vantor::Model
