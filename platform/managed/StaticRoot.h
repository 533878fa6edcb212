// Static fields that hold managed objects. The wrapper links itself into its image's list the
// first time it is set, so the reachability walk finds it and tests can reset an image's statics.
// Declare as a namespace-scope or class static: `static managed::StaticRoot<Foo> s_instance;`.
#pragma once

#include "platform/managed/Object.h"

namespace managed {
class Image;

enum class StaticImage : uint8_t { Corlib, Engine, Game, Other };

class StaticRootBase {
  public:
    constexpr explicit StaticRootBase(StaticImage image) : image_(image) {}
    System::Object* GetObject() const { return value_; }
    StaticImage GetImage() const { return image_; }
    StaticRootBase* Next() const { return next_; }
    // The slot itself (reflection writes through it).
    System::Object** Slot() {
        if (!linked_) Link();
        return &value_;
    }

  protected:
    void Store(System::Object* v) {
        value_ = v;
        if (!linked_) Link();
    }
    System::Object* value_ = nullptr;  // in the data segment, which the collector scans

  private:
    void Link();
    friend void ResetStatics(StaticImage);
    StaticImage image_;
    bool linked_ = false;
    StaticRootBase* next_ = nullptr;
};

template <class T>
class StaticRoot : public StaticRootBase {
  public:
    constexpr explicit StaticRoot(StaticImage image = StaticImage::Game) : StaticRootBase(image) {}
    T* Get() const { return static_cast<T*>(value_); }
    void Set(T* v) { Store(v); }
    StaticRoot& operator=(T* v) {
        Store(v);
        return *this;
    }
    T* operator->() const { return Get(); }
    operator T*() const { return Get(); }
};

// Every static root that was ever set (in linking order, newest first).
StaticRootBase* GetStaticRoots();
// Sets every static root of the image to null (tests, between cases).
void ResetStatics(StaticImage image);
}  // namespace managed
