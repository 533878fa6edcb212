#pragma once
// AnimationClip: recorded motion. The legacy Animation component samples its key-framed curves;
// the skeletal animator plays its muscle clip. Both fire its time-sorted events.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Animation/Motion.h"
#include "Runtime/Animator/kinetra/Allocator.h"
#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Memory/DynamicArray.h"
#include "Runtime/Core/Objects/AnimationBinding.h"
#include "Runtime/Core/Objects/PPtr.h"

namespace Morva {
class AnimationState;
}
namespace Morva {
class Component;
}
class MonoScript;
struct CompressedAnimationCurve;
namespace kinetra {
struct ClipMuscleConstant;
}

namespace Morva {
// One timed call into the scripts of the animated game object.
struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    std::string data;
    PPtr<Morva::Object> objectReferenceParameter;
    float floatParameter = 0.0f;
    int32_t intParameter = 0;
    int32_t messageOptions = 0;
    // The state whose time step fires the event; set only while its callbacks run.
    AnimationState* state = nullptr;
};
}  // namespace Morva

struct QuaternionCurve {
    std::string path;
    AnimationCurveQuat curve;
    int32_t hash = 0;  // binding hash, computed by the legacy binder on first use
    QuaternionCurve();
};

struct Vector3Curve {
    std::string path;
    AnimationCurveVec3 curve;
    int32_t hash = 0;
    Vector3Curve();
};

struct FloatCurve {
    std::string path;
    std::string attribute;
    int32_t classID = 0;
    PPtr<MonoScript> script;
    AnimationCurve curve;
    int32_t hash = 0;
};

struct PPtrKeyframe {
    float time = 0.0f;
    PPtr<Morva::Object> value;
};

struct PPtrCurve {
    std::string path;
    std::string attribute;
    int32_t classID = 0;
    PPtr<MonoScript> script;
    std::vector<PPtrKeyframe> curve;
};

struct AnimationClipBindingConstant {
    DynamicArray<GenericBinding> genericBindings;
    DynamicArray<int32_t> pptrCurveMapping;  // instance IDs
};

class BinaryReadTransfer;
// Reads a clip's binding constant as the clip's binary read does (either array may come from the
// reader's active resource image).
void ReadAnimationClipBindingConstant(BinaryReadTransfer& transfer, AnimationClipBindingConstant& data);

// The legacy states that play a clip: an intrusive circular list whose head the clip owns.
struct AnimationStateListNode {
    AnimationStateListNode* previous;
    AnimationStateListNode* next;
    Morva::AnimationState* owner;

    explicit AnimationStateListNode(Morva::AnimationState* state = nullptr)
        : previous(this), next(this), owner(state) {}
    ~AnimationStateListNode() { Unlink(); }
    AnimationStateListNode(const AnimationStateListNode&) = delete;
    AnimationStateListNode& operator=(const AnimationStateListNode&) = delete;

    bool IsLinked() const { return next != this; }
    void Unlink() {
        previous->next = next;
        next->previous = previous;
        previous = next = this;
    }
    // Links this node at the end of the list whose head is given.
    void LinkBefore(AnimationStateListNode& head) {
        Unlink();
        previous = head.previous;
        next = &head;
        head.previous->next = this;
        head.previous = this;
    }
};

namespace Morva {
class AnimationClip;
}
typedef void (*ClipChangedCallback)(Morva::AnimationClip* clip, AnimationStateListNode& states);

namespace Morva {
class AnimationClip : public Motion {
    MORVA_DECLARE_OBJECT_CLASS(AnimationClip, 74)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Motion Super;
    typedef std::vector<QuaternionCurve> QuaternionCurves;
    typedef std::vector<Vector3Curve> Vector3Curves;
    typedef std::vector<FloatCurve> FloatCurves;
    typedef std::vector<PPtrCurve> PPtrCurves;
    typedef std::vector<AnimationEvent> Events;

    enum AnimationType { kLegacy = 1, kGeneric = 2, kHumanoid = 3 };

    ~AnimationClip() override;

    static void InitializeClass();

    void AwakeAfterLoad(int awakeMode) override;
    void CheckConsistency() override;
    bool IsAnimatorMotion() const { return m_AnimationType == kGeneric || m_AnimationType == kHumanoid; }

    // The muscle clip when one exists and its stored size is not 0.
    const kinetra::ClipMuscleConstant* GetMuscleClip() const;
    // Installs a muscle clip built in this clip's muscle memory (fixtures, tools).
    void SetMuscleClip(kinetra::ClipMuscleConstant* clip, uint32_t size) {
        m_MuscleClip = clip;
        m_MuscleClipSize = size;
    }
    kinetra::memory::ChainedAllocator& GetMuscleClipMemory() { return m_MuscleClipMemory; }

    std::pair<float, float> GetRange();
    float GetLength();

    void AddEvent(const AnimationEvent& event);
    bool HasEvents() const { return !m_Events.empty(); }
    const Events& GetEvents() const { return m_Events; }
    // Replaces the whole list as stored (loading, tools); no sorting, then the change notification.
    void SetEvents(const Events& events);
    // Fires the events a time step of the skeletal animator passes, at the target component.
    void FireAnimationEvents(Morva::Component* target, float from, float to);

    // The packed form of the rotation curves that compressed clips store, one record per curve in
    // order; warns once when a curve starts before time 0 (stored shifted to 0).
    void CompressRotationCurves(std::vector<CompressedAnimationCurve>& out);
    // Rebuilds the rotation curves from stored records; a record whose packed vectors do not agree
    // is dropped with an error.
    void DecompressRotationCurves(const std::vector<CompressedAnimationCurve>& compressed);

    void ClearCurves();
    // Copies what a legacy clip holds (settings, bounds, curves, events) from another clip; used
    // where a clip is added under another name. The muscle clip and bindings are not copied.
    void CopyLegacyContentFrom(const AnimationClip& source);
    void ClearMuscleClipAndNotify(bool dropMuscleClip);
    // Runs the change notification after the curve lists were edited directly.
    void NotifyChanged() { RunChangeNotification(); }

    static void SetClipChangedCallback(ClipChangedCallback callback);
    static ClipChangedCallback GetClipChangedCallback();

    float GetSampleRate() const { return m_SampleRate; }
    void SetSampleRate(float rate) { m_SampleRate = rate; }
    int GetWrapMode() const { return m_WrapMode; }
    void SetWrapMode(int mode) { m_WrapMode = mode; }
    int GetAnimationType() const { return m_AnimationType; }
    void SetAnimationType(int type) { m_AnimationType = type; }
    bool GetCompressed() const { return m_Compressed; }
    void SetCompressed(bool compressed) { m_Compressed = compressed; }

    QuaternionCurves& GetRotationCurves() { return m_RotationCurves; }
    Vector3Curves& GetPositionCurves() { return m_PositionCurves; }
    Vector3Curves& GetScaleCurves() { return m_ScaleCurves; }
    FloatCurves& GetFloatCurves() { return m_FloatCurves; }
    PPtrCurves& GetPPtrCurves() { return m_PPtrCurves; }
    AnimationClipBindingConstant& GetBindingConstant() { return m_ClipBindingConstant; }
    AnimationStateListNode& GetAnimationStateList() { return m_AnimationStates; }

    Vector3f m_BoundsCenter;
    Vector3f m_BoundsExtent;

  private:
    void RunChangeNotification();
    void DropMuscleClip();
    // The muscle clip, created empty in the muscle memory (one block of the stored size when that
    // is believable for the bytes left) when the clip has none; null when memory ran out.
    kinetra::ClipMuscleConstant* EnsureMuscleClip(size_t bytesAvailable);
    template <class TransferFunction>
    void TransferRotationCurves(TransferFunction& transfer);
    template <class TransferFunction>
    void TransferMuscleClip(TransferFunction& transfer);

    kinetra::memory::ChainedAllocator m_MuscleClipMemory;
    AnimationStateListNode m_AnimationStates;
    float m_SampleRate;
    bool m_Compressed;
    bool m_UseHighQualityCurve;
    int32_t m_WrapMode;
    QuaternionCurves m_RotationCurves;
    Vector3Curves m_PositionCurves;
    Vector3Curves m_ScaleCurves;
    FloatCurves m_FloatCurves;
    PPtrCurves m_PPtrCurves;
    Events m_Events;
    int32_t m_AnimationType;
    kinetra::ClipMuscleConstant* m_MuscleClip;
    uint32_t m_MuscleClipSize;
    AnimationClipBindingConstant m_ClipBindingConstant;
    std::pair<float, float> m_CachedRange;
};
}  // namespace Morva

// Fires one event at the script behaviours of the component's game object; false when that game
// object is not active in the hierarchy (nothing is called). State may be null (the animator).
bool FireAnimationEvent(Morva::AnimationEvent& event, Morva::AnimationState* state, Morva::Component& component);

// Where fired events go: the script dispatch above by default; test suites record them instead.
typedef bool (*AnimationEventDispatcher)(Morva::AnimationEvent& event, Morva::AnimationState* state,
                                         Morva::Component& component);
void SetAnimationEventDispatcher(AnimationEventDispatcher dispatcher);
AnimationEventDispatcher GetAnimationEventDispatcher();

void RegisterAnimationClipClass();
// The earlier names of the clip's stored fields.
void RegisterAnimationClipFieldRenames();
