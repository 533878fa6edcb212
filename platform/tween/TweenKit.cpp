#include "platform/tween/TweenKit.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Mono/KeptScriptMessageSend.h"
#include "Runtime/Time/TimeManager.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Collections.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"

namespace TweenKit {
namespace {

using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using System::Collections::Hashtable;

// Clock readings are floats: a delay or duration counts as reached within this much, so a tween of
// 0.1 s started at 100 s ends in the frame at 100.1 s, not one frame later.
constexpr double kTimeSlack = 1e-4;

// The time manager as GetTimeManager answers, read in place: every tween's step asks for it.
inline TimeManager& StepTimeManager() { return *static_cast<TimeManager*>(GlobalManagerAt(kTimeManager)); }

// A step's real time: the frame's one reading of the real-time clock, as the scripting API gives it (a float).
// Every tween stepped in a frame stands at the same instant, and a frame of many tweens reads the clock once.
double StepRealTime() { return double(float(StepTimeManager().GetFrameRealtimeSinceStartup())); }

enum class Key {
    Unknown,
    X,
    Y,
    Z,
    Position,
    Scale,
    Rotation,
    From,
    To,
    Delay,
    Time,
    IsLocal,
    EaseType,
    OnStart,
    OnStartTarget,
    OnStartParams,
    OnUpdate,
    OnUpdateTarget,
    OnUpdateParams,
    OnComplete,
    OnCompleteTarget,
    OnCompleteParams,
    IgnoreTimeScale,
    LoopType,
};

struct KeyName {
    std::string_view name;
    Key key;
};
constexpr KeyName kKeys[] = {
    {"x", Key::X},
    {"y", Key::Y},
    {"z", Key::Z},
    {"position", Key::Position},
    {"scale", Key::Scale},
    {"rotation", Key::Rotation},
    {"from", Key::From},
    {"to", Key::To},
    {"delay", Key::Delay},
    {"time", Key::Time},
    {"islocal", Key::IsLocal},
    {"easetype", Key::EaseType},
    {"onstart", Key::OnStart},
    {"onstarttarget", Key::OnStartTarget},
    {"onstartparams", Key::OnStartParams},
    {"onupdate", Key::OnUpdate},
    {"onupdatetarget", Key::OnUpdateTarget},
    {"onupdateparams", Key::OnUpdateParams},
    {"oncomplete", Key::OnComplete},
    {"oncompletetarget", Key::OnCompleteTarget},
    {"oncompleteparams", Key::OnCompleteParams},
    {"ignoretimescale", Key::IgnoreTimeScale},
    {"looptype", Key::LoopType},
};

Key KeyOf(System::Object* key) {
    auto* text = managed::As<System::String*>(key);
    if (text == nullptr) return Key::Unknown;
    char lower[24];
    const int32_t length = text->Length();
    if (length <= 0 || length >= int32_t(sizeof(lower))) return Key::Unknown;
    for (int32_t i = 0; i < length; ++i) {
        const char16_t c = text->Chars()[i];
        if (c >= 0x80) return Key::Unknown;
        lower[i] = c >= u'A' && c <= u'Z' ? char(c - u'A' + u'a') : char(c);
    }
    const std::string_view name(lower, size_t(length));
    for (const KeyName& entry : kKeys)
        if (entry.name == name) return entry.key;
    return Key::Unknown;
}

[[noreturn]] void BadValue(Key key, const char* wanted) {
    for (const KeyName& entry : kKeys)
        if (entry.key == key)
            managed::ThrowNew<System::ArgumentException>("TweenKit: the value of \"%.*s\" is not %s",
                                                         int(entry.name.size()), entry.name.data(), wanted);
    managed::ThrowNew<System::ArgumentException>("TweenKit: a value is not %s", wanted);
}

float NumberOf(Key key, System::Object* value) {
    managed::Class* k = managed::GetObjectClass(value);
    if (k != nullptr) {
        if (k == managed::ClassOf<float>()) return managed::Unbox<float>(value);
        if (k == managed::ClassOf<double>()) return float(managed::Unbox<double>(value));
        if (k == managed::ClassOf<int32_t>()) return float(managed::Unbox<int32_t>(value));
        if (k == managed::ClassOf<int64_t>()) return float(managed::Unbox<int64_t>(value));
    }
    BadValue(key, "a number");
}

bool FlagOf(Key key, System::Object* value) {
    if (managed::GetObjectClass(value) == managed::ClassOf<bool>()) return managed::Unbox<bool>(value);
    BadValue(key, "a flag");
}

Vector3 VectorOf(Key key, System::Object* value) {
    if (managed::GetObjectClass(value) == managed::ClassOf<Vector3>()) return managed::Unbox<Vector3>(value);
    BadValue(key, "a Vector3");
}

EaseType EaseOf(System::Object* value) {
    managed::Class* k = managed::GetObjectClass(value);
    int32_t number = -1;
    if (k == managed::ClassOf<EaseType>() || k == managed::ClassOf<int32_t>()) {
        number = managed::Unbox<int32_t>(value);
    } else if (auto* text = managed::As<System::String*>(value)) {
        const std::string name = text->ToUTF8();
        number = EaseTypeFromName(name.data(), int32_t(name.size()));
    }
    if (number < 0 || number >= kEaseTypeCount) BadValue(Key::EaseType, "an ease type");
    return EaseType(number);
}

System::String* NameOf(Key key, System::Object* value) {
    if (value == nullptr) return nullptr;
    auto* text = managed::As<System::String*>(value);
    if (text == nullptr) BadValue(key, "a method name");
    return text;
}

GameObject* ObjectOf(Key key, System::Object* value) {
    if (value == nullptr) return nullptr;
    auto* object = managed::As<GameObject*>(value);
    if (object == nullptr) BadValue(key, "a GameObject");
    return object;
}

// The shortest turn from one angle to another, in (-180, 180].
float Turn(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

// "none" for every tween; "loop" only for a rotation shake (the mission button's), which restarts with its
// delay after each completion until stopped.
bool CheckLoopType(TweenKind kind, System::Object* value) {
    auto* text = managed::As<System::String*>(value);
    if (text != nullptr && System::String::Equals(text, MORVA_LITERAL("none"))) return false;
    if (kind == TweenKind::ShakeRotation && text != nullptr && System::String::Equals(text, MORVA_LITERAL("loop")))
        return true;
    BadValue(Key::LoopType, kind == TweenKind::ShakeRotation ? "\"none\" or \"loop\"" : "\"none\"");
}

// moveFrom: the object jumps to the given position at the call and moves back to where it was.
void Launch(TweenKind kind, GameObject* target, Hashtable* args, bool moveFrom = false) {
    if (!managed::IsAlive(target)) managed::ThrowNullReference();
    TweenRunner::Settings settings;
    // Managed values in locals until the runner holds them (the stack is seen by the collector).
    System::String* names[3] = {nullptr, nullptr, nullptr};
    GameObject* receivers[3] = {nullptr, nullptr, nullptr};
    System::Object* params[3] = {nullptr, nullptr, nullptr};
    const Key whole = kind == TweenKind::Scale    ? Key::Scale
                      : kind == TweenKind::Move   ? Key::Position
                      : kind == TweenKind::Rotate ? Key::Rotation
                                                  : Key::Unknown;
    if (args != nullptr) {
        for (auto& entry : *args) {
            const Key key = KeyOf(entry.key);
            System::Object* value = entry.value;
            switch (key) {
                case Key::X:
                    settings.x = NumberOf(key, value);
                    settings.hasX = true;
                    break;
                case Key::Y:
                    settings.y = NumberOf(key, value);
                    settings.hasY = true;
                    break;
                case Key::Z:
                    settings.z = NumberOf(key, value);
                    settings.hasZ = true;
                    break;
                case Key::Position:
                case Key::Scale:
                case Key::Rotation:
                    if (key == whole) {
                        settings.whole = VectorOf(key, value);
                        settings.hasWhole = true;
                    }
                    break;
                case Key::From:
                    settings.from = NumberOf(key, value);
                    break;
                case Key::To:
                    settings.to = NumberOf(key, value);
                    break;
                case Key::Delay:
                    settings.delay = NumberOf(key, value);
                    break;
                case Key::Time:
                    settings.time = NumberOf(key, value);
                    break;
                case Key::IsLocal:
                    settings.isLocal = FlagOf(key, value);
                    break;
                case Key::EaseType:
                    settings.ease = EaseOf(value);
                    break;
                case Key::IgnoreTimeScale:
                    settings.ignoreTimeScale = FlagOf(key, value);
                    break;
                case Key::OnStart:
                    names[0] = NameOf(key, value);
                    break;
                case Key::OnUpdate:
                    names[1] = NameOf(key, value);
                    break;
                case Key::OnComplete:
                    names[2] = NameOf(key, value);
                    break;
                case Key::OnStartTarget:
                    receivers[0] = ObjectOf(key, value);
                    settings.hasStartTarget = true;
                    break;
                case Key::OnUpdateTarget:
                    receivers[1] = ObjectOf(key, value);
                    settings.hasUpdateTarget = true;
                    break;
                case Key::OnCompleteTarget:
                    receivers[2] = ObjectOf(key, value);
                    settings.hasCompleteTarget = true;
                    break;
                case Key::OnStartParams:
                    params[0] = value;
                    break;
                case Key::OnUpdateParams:
                    params[1] = value;
                    break;
                case Key::OnCompleteParams:
                    params[2] = value;
                    break;
                case Key::LoopType:
                    settings.loop = CheckLoopType(kind, value);
                    break;
                case Key::Unknown:
                    break;
            }
        }
    }
    if (moveFrom) {
        MorvaEngine::Transform* transform = target->get_transform();
        const Vector3 here = settings.isLocal ? transform->get_localPosition() : transform->get_position();
        Vector3 from = settings.hasWhole ? settings.whole : here;
        if (settings.hasX) from.x = settings.x;
        if (settings.hasY) from.y = settings.y;
        if (settings.hasZ) from.z = settings.z;
        if (settings.isLocal)
            transform->set_localPosition(from);
        else
            transform->set_position(from);
        settings.whole = here;
        settings.hasWhole = true;
        settings.hasX = settings.hasY = settings.hasZ = false;
    }
    // Two tweens driving the same transform property would fight: the newer one takes over.
    if (kind != TweenKind::Value) {
        managed::Array<TweenRunner*>* running = target->GetComponents<TweenRunner>();
        for (int32_t i = 0; running != nullptr && i < running->Length(); ++i) {
            TweenRunner* other = (*running)[i];
            if (other != nullptr && other->get_kind() == kind) other->Halt();
        }
    }
    TweenRunner* runner = target->AddComponent<TweenRunner>();
    if (runner == nullptr) managed::ThrowNullReference();
    runner->onStart = names[0];
    runner->onUpdate = names[1];
    runner->onComplete = names[2];
    runner->onStartTarget = receivers[0];
    runner->onUpdateTarget = receivers[1];
    runner->onCompleteTarget = receivers[2];
    runner->onStartParams = params[0];
    runner->onUpdateParams = params[1];
    runner->onCompleteParams = params[2];
    runner->Configure(kind, settings);
}

}  // namespace

// --- Tween ---

Hashtable* Tween::Hash(managed::Array<System::Object*>* args) {
    if (args == nullptr) managed::ThrowNullReference();
    return hashdetail::Build(args->begin(), size_t(args->Length()));
}

void Tween::ScaleTo(GameObject* target, Hashtable* args) { Launch(TweenKind::Scale, target, args); }
void Tween::MoveTo(GameObject* target, Hashtable* args) { Launch(TweenKind::Move, target, args); }
void Tween::MoveFrom(GameObject* target, Hashtable* args) { Launch(TweenKind::Move, target, args, true); }
void Tween::RotateTo(GameObject* target, Hashtable* args) { Launch(TweenKind::Rotate, target, args); }
void Tween::ValueTo(GameObject* target, Hashtable* args) { Launch(TweenKind::Value, target, args); }
void Tween::ShakePosition(GameObject* target, Hashtable* args) { Launch(TweenKind::Shake, target, args); }
void Tween::ShakeRotation(GameObject* target, Hashtable* args) { Launch(TweenKind::ShakeRotation, target, args); }

void Tween::Stop(GameObject* target) {
    if (!managed::IsAlive(target)) return;
    managed::Array<TweenRunner*>* running = target->GetComponents<TweenRunner>();
    for (int32_t i = 0; running != nullptr && i < running->Length(); ++i)
        if (TweenRunner* runner = (*running)[i]) runner->Halt();
}

int32_t Tween::Count(GameObject* target) {
    if (!managed::IsAlive(target)) return 0;
    managed::Array<TweenRunner*>* running = target->GetComponents<TweenRunner>();
    int32_t count = 0;
    for (int32_t i = 0; running != nullptr && i < running->Length(); ++i)
        if ((*running)[i] != nullptr && (*running)[i]->get_isRunning()) ++count;
    return count;
}

// --- TweenRunner ---

void TweenRunner::Configure(TweenKind kind, const Settings& settings) {
    kind_ = kind;
    settings_ = settings;
    if (!(settings_.delay > 0.0f)) settings_.delay = 0.0f;
    if (!(settings_.time > 0.0f)) settings_.time = 0.0f;
    delay_ = double(settings_.delay);
    time_ = double(settings_.time);
    ease_ = settings_.ease;
    ignoreTimeScale_ = settings_.ignoreTimeScale;
    hasUpdateTarget_ = settings_.hasUpdateTarget;
    createdRealTime_ = double(MorvaEngine::Time::get_realtimeSinceStartup());
    createdFrame_ = MorvaEngine::Time::get_frameCount();
    gameElapsed_ = 0.0;
    started_ = false;
    ended_ = false;
}

void TweenRunner::Halt() {
    if (ended_) return;
    ended_ = true;
    // A shake cut short still leaves the object where it found it.
    if (kind_ == TweenKind::ShakeRotation && started_) get_transform()->set_localEulerAngles(startValue_);
    if (kind_ == TweenKind::Shake && started_) {
        if (settings_.isLocal)
            get_transform()->set_localPosition(startValue_);
        else
            get_transform()->set_position(startValue_);
    }
    MorvaEngine::Object::Destroy(this);
}

// An engine object's wrapper whose native pointer is set is alive (the bridge clears it at the object's end), which
// answers every step without the general test.
inline bool Lives(const MorvaEngine::Object* object) {
    return object != nullptr && (object->m_MorvaRuntimeReferenceData.cachedPtr != nullptr || managed::IsAlive(object));
}

// A scale step's write: to the bound transform itself, as the scripting API's setter ends up writing it (a bound
// wrapper's native pointer is what the setter's dereference takes), without the API's layers; an unbound wrapper
// goes through the setter.
inline void WriteLocalScale(MorvaEngine::Transform* transform, const Vector3& value) {
    const ScriptingReferenceData& data = transform->m_MorvaRuntimeReferenceData;
    if (data.instanceID != 0 && data.cachedPtr != nullptr)
        static_cast<Morva::Transform*>(data.cachedPtr)->SetLocalScale(Vector3f(value.x, value.y, value.z));
    else
        transform->set_localScale(value);
}

// A scale step's write to its kept transform while it is bound (the common case, inline in the step), else as
// WriteLocalScale writes to the transform asked for again.
inline void TweenRunner::WriteKeptLocalScale(const Vector3& value) {
    MorvaEngine::Transform* transform = transform_.Get();
    if (transform != nullptr) {
        const ScriptingReferenceData& data = transform->m_MorvaRuntimeReferenceData;
        if (data.cachedPtr != nullptr && data.instanceID != 0) {
            static_cast<Morva::Transform*>(data.cachedPtr)->SetLocalScale(Vector3f(value.x, value.y, value.z));
            return;
        }
    }
    WriteLocalScale(GetKeptTransform(), value);
}

inline MorvaEngine::Transform* TweenRunner::GetKeptTransform() {
    // A transform replaced on the object (or gone with it) is asked for again.
    if (!Lives(transform_.Get())) transform_ = get_transform();
    return transform_.Get();
}

inline MorvaEngine::GameObject* TweenRunner::KeptUpdateReceiver() const {
    // Unchecked: the kept record answers only while the object behind it lives.
    return hasUpdateTarget_ ? onUpdateTarget.Get() : gameObject_.Get();
}

// The update message, every step: the receivers of the step before while nothing changed (the common case, kept
// inline in the step), else as any message finds them.
inline void TweenRunner::SendUpdate() {
    // The argument is read only for a message: a step without one touches nothing past the step's state.
    if (onUpdate != nullptr && !SendScriptMessageAgain(KeptUpdateReceiver(), onUpdate, onUpdateParams, updateKept_))
        SendUpdateAnew(onUpdateParams);
}

__attribute__((always_inline)) inline void TweenRunner::SendValue(float value) {
    if (onUpdate != nullptr && !SendScriptMessageAgainInline(KeptUpdateReceiver(), onUpdate, value, updateKept_))
        SendValueAnew(value);
}

inline bool TweenRunner::StillRunning() { return Lives(this) && !ended_; }

void TweenRunner::SendUpdateAnew(System::Object* value) {
    if (onUpdate->Length() == 0) return;
    if (GameObject* receiver = LiveReceiver(hasUpdateTarget_, onUpdateTarget.Get()))
        receiver->SendMessage(onUpdate, value, updateKept_);
}

void TweenRunner::SendValueAnew(float value) {
    if (onUpdate->Length() == 0) return;
    if (GameObject* receiver = LiveReceiver(hasUpdateTarget_, onUpdateTarget.Get()))
        receiver->SendMessage(onUpdate, value, updateKept_);
}

void TweenRunner::Update() {
    if (ended_) return;
    double elapsed;
    if (ignoreTimeScale_) {
        // A tween made after this frame's reading and stepped in the same frame has had no time yet.
        elapsed = std::max(StepRealTime() - createdRealTime_, 0.0);
    } else {
        // The frame that made the tween ran before it: its time is not the tween's. Read from the time manager as
        // the scripting API reads them.
        const TimeManager& time = StepTimeManager();
        if (time.GetFrameCount() != createdFrame_) gameElapsed_ += time.GetDeltaTime();
        elapsed = gameElapsed_;
    }
    if (!started_ && !StartWhenDue(elapsed)) return;
    const double run = elapsed - delay_;
    if (run + kTimeSlack >= time_) {
        StepToEnd();
        return;
    }
    const float fraction = float(run / time_);
    float f;
    if (!EaseFractionInline(ease_, fraction, f)) f = EaseFraction(ease_, fraction);
    // The two commonest steps, a value and a scale, written out here; every other kind goes through Apply. A step
    // before the last has nothing to do after its update message, whatever the message did.
    if (kind_ == TweenKind::Value) {
        // A value tween moves nothing: its one value goes to the update message.
        SendValue(startValue_.x + (endValue_.x - startValue_.x) * f);
    } else if (kind_ == TweenKind::Scale) {
        WriteKeptLocalScale(startValue_ + (endValue_ - startValue_) * f);
        SendUpdate();
    } else {
        Apply(fraction, f, false);
    }
}

// The last step: at the end values exactly, then the completion unless the update message ended the tween.
void TweenRunner::StepToEnd() {
    if (kind_ == TweenKind::Value) {
        SendValue(endValue_.x);
    } else if (kind_ == TweenKind::Scale) {
        WriteKeptLocalScale(endValue_);
        SendUpdate();
    } else {
        Apply(1.0f, 1.0f, true);
    }
    if (StillRunning()) Finish();
}

bool TweenRunner::StartWhenDue(double elapsed) {
    if (elapsed + kTimeSlack < delay_) return false;
    started_ = true;
    // The start message may set what the tween starts from, so it goes out before the read.
    if (!Send(onStart, settings_.hasStartTarget, onStartTarget.Get(), onStartParams)) return false;
    Begin();
    return true;
}

MorvaEngine::GameObject* TweenRunner::LiveReceiver(bool hasTarget, GameObject* target) {
    if (hasTarget) return managed::IsAlive(target) ? target : nullptr;
    // A component stays on its object; only a wrapper released and made again is asked for anew.
    if (gameObject_) return gameObject_.Get();
    gameObject_ = get_gameObject();
    return managed::IsAlive(gameObject_.Get()) ? gameObject_.Get() : nullptr;
}

void TweenRunner::Begin() {
    MorvaEngine::Transform* transform = GetKeptTransform();
    switch (kind_) {
        case TweenKind::Scale:
            startValue_ = transform->get_localScale();
            break;
        case TweenKind::Move:
            startValue_ = settings_.isLocal ? transform->get_localPosition() : transform->get_position();
            break;
        case TweenKind::Shake:
            startValue_ = settings_.isLocal ? transform->get_localPosition() : transform->get_position();
            endValue_ = Vector3{settings_.x, settings_.y, settings_.z};  // the amounts
            // Seeded from the object, so a run on the stepped clock repeats exactly.
            shakeSeed_ = uint32_t(GetInstanceID()) * 2654435761u + 1u;
            return;
        case TweenKind::ShakeRotation:
            startValue_ = transform->get_localEulerAngles();
            endValue_ = Vector3{settings_.x, settings_.y, settings_.z};  // the amounts, in degrees
            shakeSeed_ = uint32_t(GetInstanceID()) * 2654435761u + 1u;
            return;
        case TweenKind::Rotate:
            startValue_ = settings_.isLocal ? transform->get_localEulerAngles() : transform->get_eulerAngles();
            break;
        case TweenKind::Value:
            startValue_ = Vector3{settings_.from, 0.0f, 0.0f};
            endValue_ = Vector3{settings_.to, 0.0f, 0.0f};
            return;
    }
    endValue_ = settings_.hasWhole ? settings_.whole : startValue_;
    if (settings_.hasX) endValue_.x = settings_.x;
    if (settings_.hasY) endValue_.y = settings_.y;
    if (settings_.hasZ) endValue_.z = settings_.z;
    if (kind_ == TweenKind::Rotate) {
        endValue_ =
            Vector3{startValue_.x + Turn(startValue_.x, endValue_.x), startValue_.y + Turn(startValue_.y, endValue_.y),
                    startValue_.z + Turn(startValue_.z, endValue_.z)};
    }
}

void TweenRunner::Apply(float fraction, float f, bool last) {
    Vector3 value = last ? endValue_ : startValue_ + (endValue_ - startValue_) * f;
    if (kind_ == TweenKind::Shake || kind_ == TweenKind::ShakeRotation) {
        // Each axis jolts within +-amount x (1 - fraction): linear decay, whatever the ease type.
        value = startValue_;
        if (!last) {
            const float scale = 1.0f - fraction;
            const auto jolt = [this](float amount) {
                shakeSeed_ = shakeSeed_ * 1664525u + 1013904223u;
                const float unit = float(shakeSeed_ >> 8) / float(1u << 24) * 2.0f - 1.0f;  // [-1, 1)
                return amount * unit;
            };
            value.x += jolt(endValue_.x) * scale;
            value.y += jolt(endValue_.y) * scale;
            value.z += jolt(endValue_.z) * scale;
        }
    }
    MorvaEngine::Transform* transform = GetKeptTransform();
    switch (kind_) {
        case TweenKind::Scale:
            transform->set_localScale(value);
            break;
        case TweenKind::Move:
        case TweenKind::Shake:
            if (settings_.isLocal)
                transform->set_localPosition(value);
            else
                transform->set_position(value);
            break;
        case TweenKind::ShakeRotation:
            transform->set_localEulerAngles(value);
            break;
        case TweenKind::Rotate:
            if (settings_.isLocal)
                transform->set_localEulerAngles(value);
            else
                transform->set_eulerAngles(value);
            break;
        case TweenKind::Value:  // stepped in Update
            break;
    }
    SendUpdate();
}

void TweenRunner::Finish() {
    if (settings_.loop) {
        // Round again from the delay; the start message goes out at each round.
        if (!Send(onComplete, settings_.hasCompleteTarget, onCompleteTarget.Get(), onCompleteParams)) return;
        gameElapsed_ = 0.0;
        createdRealTime_ = double(MorvaEngine::Time::get_realtimeSinceStartup());
        started_ = false;
        return;
    }
    ended_ = true;
    Send(onComplete, settings_.hasCompleteTarget, onCompleteTarget.Get(), onCompleteParams);
    if (managed::IsAlive(this)) MorvaEngine::Object::Destroy(this);
}

bool TweenRunner::Send(System::String* method, bool hasTarget, GameObject* target, System::Object* value) {
    if (!System::String::IsNullOrEmpty(method)) {
        // A named receiver that is gone (destroyed, or given as null) gets nothing.
        if (GameObject* receiver = LiveReceiver(hasTarget, target))
            receiver->SendMessage(method, value, MorvaEngine::SendMessageOptions::DontRequireReceiver);
    }
    return managed::IsAlive(this) && !ended_;
}

// --- Hash ---

namespace hashdetail {
System::Object* Item(const char* text) { return System::String::New(text); }
System::Object* Item(float value) { return managed::Box(value); }
System::Object* Item(double value) { return managed::Box(value); }
System::Object* Item(int32_t value) { return managed::Box(value); }
System::Object* Item(bool value) { return managed::Box(value); }
System::Object* Item(const MorvaEngine::Vector3& value) { return managed::Box(value); }
System::Object* Item(EaseType value) { return managed::Box(value); }

Hashtable* Build(System::Object* const* items, size_t count) {
    if (count % 2 != 0)
        managed::ThrowNew<System::ArgumentException>("TweenKit: Hash takes keys and values in pairs (%zu items)",
                                                     count);
    auto* table = managed::New<Hashtable>();
    for (size_t i = 0; i < count; i += 2) {
        if (managed::As<System::String*>(items[i]) == nullptr)
            managed::ThrowNew<System::ArgumentException>("TweenKit: Hash key %zu is not a string", i / 2);
        table->set_Item(items[i], items[i + 1]);
    }
    return table;
}
}  // namespace hashdetail

// --- Registration ---

MORVA_BIND(Tween) {
    MORVA_METHOD(Hash);
    MORVA_METHOD(ScaleTo);
    MORVA_METHOD(MoveTo);
    MORVA_METHOD(MoveFrom);
    MORVA_METHOD(RotateTo);
    MORVA_METHOD(ValueTo);
    MORVA_METHOD(ShakePosition);
    MORVA_METHOD(ShakeRotation);
    MORVA_METHOD(Stop);
    MORVA_METHOD(Count);
}

MORVA_BIND(TweenRunner) {
    MORVA_METHOD(Update);
    MORVA_GETTER(kind);
    MORVA_GETTER(isRunning);
    MORVA_GETTER(isStarted);
    MORVA_FIELD(onStart);
    MORVA_FIELD(onStartTarget);
    MORVA_FIELD(onStartParams);
    MORVA_FIELD(onUpdate);
    MORVA_FIELD(onUpdateTarget);
    MORVA_FIELD(onUpdateParams);
    MORVA_FIELD(onComplete);
    MORVA_FIELD(onCompleteTarget);
    MORVA_FIELD(onCompleteParams);
}

void TweenKitClasses::Register(managed::Image* image) {
    using List = managed::ClassList<EaseType, TweenKind, Tween, TweenRunner>;
    static_assert(List::kCount == kClassCount, "TweenKit.h counts the library's classes");
    List::Register(image);
}

}  // namespace TweenKit
