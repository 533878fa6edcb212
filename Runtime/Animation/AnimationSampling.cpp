// Sampling of an Animation's states: bound rows, per-row weights by layer and normalisation,
// blending, additive states, writes and the animated transforms' notification.

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Mono/MonoScript.h"

namespace {

// Up to 496 states keep their row weights in the stack array of SampleWeights; one more makes it
// allocate.
constexpr size_t kSampleStackStates = 496;

bool IsVectorRowKind(uint32_t kind) { return kind == kBindTransformPosition || kind == kBindTransformScale; }

// Whether a curve of this kind of record may feed a row of that kind: a float curve never feeds a
// transform channel row, so a row's curves always have the row's value type.
enum SampledCurveType { kSampledVec3, kSampledQuat, kSampledFloat };
// RebindCurves drops a curve that fails this test, which is what lets BlendRow cast a slot's
// untyped pointer by the row's kind alone.
bool CurveFitsRow(SampledCurveType type, uint32_t kind) {
    switch (type) {
        case kSampledVec3:
            return IsVectorRowKind(kind);
        case kSampledQuat:
            return kind == kBindTransformRotation;
        default:
            return kind != kBindTransformPosition && kind != kBindTransformScale && kind != kBindTransformRotation;
    }
}

// Per-row weights of the sampled states, kept on the stack while small.
class SampleWeights {
  public:
    // The values start uninitialised; RowWeights writes an entry for each state, zeros included,
    // before BlendRow reads them.
    explicit SampleWeights(size_t count) : m_Data(count <= kSampleStackStates ? m_Stack : new float[count]) {}
    ~SampleWeights() {
        if (m_Data != m_Stack) delete[] m_Data;
    }
    // A copied m_Data would point into the other object's m_Stack, or have the same heap array
    // deleted twice.
    SampleWeights(const SampleWeights&) = delete;
    SampleWeights& operator=(const SampleWeights&) = delete;
    float* Get() { return m_Data; }

  private:
    float m_Stack[kSampleStackStates];
    float* m_Data;
};

// Turns a weighted sum of quaternions into a unit rotation. Rotations that cancel out leave a
// length near zero, which cannot be divided by, so the result is then the identity.
Quaternionf NormalizedRotationSum(const Quaternionf& sum) {
    float length = Magnitude(sum);
    if (length < 0.00001f) return Quaternionf(0, 0, 0, 1);
    return sum * (1.0f / length);
}

// States must come sorted by layer, highest first. Each run of one layer takes its share of what
// the layers before it left over, and a last pass scales the results to sum to 1. With one state
// of weight 0.4 on the top layer and two of weight 1 below it, the top one gets 0.4, 0.6 remains,
// and the lower two get 0.6 / 2 = 0.3 each.
template <class Participates>
void RowWeights(const Morva::AnimationState* const* states, size_t count, float* weights, Participates participates) {
    float remaining = 1.0f;
    size_t groupStart = 0;
    while (groupStart < count) {
        const int layer = states[groupStart]->GetLayer();
        size_t groupEnd = groupStart;
        float sum = 0.0f;
        while (groupEnd < count && states[groupEnd]->GetLayer() == layer) {
            // A state without a curve for the row must stay out of the sum, or it would take a
            // share away from those that have one.
            if (participates(groupEnd)) sum += states[groupEnd]->GetWeight();
            ++groupEnd;
        }
        // A sum below 1 is not scaled up here, so the rest can pass to lower layers; a sum above 1
        // is shared out in proportion.
        const float factor = remaining / std::max(sum, 1.0f);
        // A layer whose weights reach 1 leaves nothing for the layers below it. The clamp keeps a
        // larger sum from handing on a negative share.
        remaining = std::max(remaining - remaining * sum, 0.0f);
        for (size_t i = groupStart; i < groupEnd; ++i)
            weights[i] = participates(i) ? states[i]->GetWeight() * factor : 0.0f;
        groupStart = groupEnd;
    }
    float total = 0.0f;
    for (size_t i = 0; i < count; ++i) total += weights[i];
    // A lone state of weight 0.25 is scaled by 4 and so drives the row fully. If nothing has
    // weight, the zero scale gives zeros instead of a division by zero.
    const float scale = total > Morva::AnimationState::kWeightThreshold ? 1.0f / total : 0.0f;
    for (size_t i = 0; i < count; ++i) weights[i] *= scale;
}

bool StateBlends(const Morva::AnimationState& state) {
    return state.ShouldUse() && state.GetBlendMode() == kBlendModeBlend;
}

// Writes one blended row; float rows of serialized fields tell their object once per run.
class RowWriter {
  public:
    explicit RowWriter(std::vector<Morva::Animation::PendingActiveWrite>& deferred) : m_Deferred(deferred) {}
    // No later row ends the last run, so its object is told here, when the blending pass returns
    // and before additive states are applied.
    ~RowWriter() { FlushFieldOwner(nullptr); }
    RowWriter(const RowWriter&) = delete;
    RowWriter& operator=(const RowWriter&) = delete;

    void WriteFloatRow(const LegacyBoundProperty& row, float value) {
        uint32_t kind = row.GetKind();
        if (kind == kBindGameObjectActive) {
            // Queued with the instance ID, so that SampleInternal can check the target still
            // exists when it applies the value after the other rows.
            m_Deferred.push_back(Morva::Animation::PendingActiveWrite{row.targetInstanceID, row.target, value});
            return;
        }
        if (kind == kBindFloatField || kind == kBindBoolField) FlushFieldOwner(row.target);
        LegacyCurveBinder::WriteFloat(row, value);
    }

  private:
    // The object is told when the owner changes: three field rows in a row on one object cause one
    // AwakeAfterLoad, while rows split by another object's fields cause one for each run.
    void FlushFieldOwner(Morva::Object* next) {
        if (m_FieldOwner != nullptr && m_FieldOwner != next) m_FieldOwner->AwakeAfterLoad(0);
        m_FieldOwner = next;
    }
    std::vector<Morva::Animation::PendingActiveWrite>& m_Deferred;
    Morva::Object* m_FieldOwner = nullptr;
};

}  // namespace

// Marks the bindings stale instead of rebuilding them in the middle of a destruction. Until
// ValidateBoundCurves runs, m_BoundCurves still has rows pointing at the destroyed object, so
// nothing may be written through them before that.
void Morva::Animation::BoundTargetEventCallback(void* userData, Morva::Object* sender, int32_t eventKind) {
    if (eventKind != kObjectWillBeDestroyedEvent) return;
    Morva::Animation& animation = *static_cast<Morva::Animation*>(userData);
    // The sender drops its callbacks itself; only the others are unhooked later.
    for (size_t i = 0; i < animation.m_BoundTargets.size(); ++i)
        if (animation.m_BoundTargets[i].second == sender) {
            // One match is enough, because RebindCurves lists each target once.
            animation.m_BoundTargets.erase(animation.m_BoundTargets.begin() + std::ptrdiff_t(i));
            break;
        }
    animation.m_BoundTargetDestroyed = true;
}

// Drops the rows and unhooks from the targets that still exist; destroyed ones have already left
// m_BoundTargets. The states' curve slots are not touched and keep the old row numbering until
// RebindCurves replaces them.
void Morva::Animation::ClearBoundCurves() {
    m_BoundCurves.clear();
    for (const std::pair<int32_t, Morva::Object*>& bound : m_BoundTargets)
        bound.second->RemoveEventCallback(&Morva::Animation::BoundTargetEventCallback, this);
    m_BoundTargets.clear();
    m_BoundTargetDestroyed = false;
    m_AnimatedTransforms.clear();
    m_ActiveStateCount = 0;
}

// Weights for the generic path: a state counts for a row if it blends and has a curve in that
// row's slot. An additive state gets 0 here even when it has a curve.
void Morva::Animation::CalculateWeights(const Morva::AnimationState* const* states, size_t count, size_t row,
                                        float* weights) {
    RowWeights(states, count, weights, [&](size_t i) {
        const Morva::AnimationState& s = *states[i];
        return StateBlends(s) && s.GetCurves() != nullptr && s.GetCurves()[row] != nullptr;
    });
}

// Has to run before the dirty mask is tested, since this is what turns a destroyed target into a
// rebind.
void Morva::Animation::ValidateBoundCurves() {
    if (!m_BoundTargetDestroyed) return;
    ClearBoundCurves();
    m_DirtyMask |= Morva::AnimationState::kRebindDirty;
}

// The hash is cached on the curve itself, with 0 meaning not computed yet. RebindCurves later
// looks keys up with c.hash directly, so a clip must pass through here first.
void Morva::Animation::RegisterClipCurves(CurveKeySet& keys, Morva::AnimationClip& clip) {
    auto insert = [&](CurveKey key, int32_t& cachedHash) {
        if (cachedHash == 0) {
            key.ComputeHash();
            cachedHash = key.hash;
        }
        key.hash = cachedHash;
        keys.Insert(key);
    };
    for (QuaternionCurve& c : clip.GetRotationCurves())
        insert(CurveKey(c.path.c_str(), 4, "m_LocalRotation", nullptr), c.hash);
    for (Vector3Curve& c : clip.GetPositionCurves())
        insert(CurveKey(c.path.c_str(), 4, "m_LocalPosition", nullptr), c.hash);
    for (Vector3Curve& c : clip.GetScaleCurves()) insert(CurveKey(c.path.c_str(), 4, "m_LocalScale", nullptr), c.hash);
    for (FloatCurve& c : clip.GetFloatCurves())
        insert(CurveKey(c.path.c_str(), c.classID, c.attribute.c_str(), c.script.Get()), c.hash);
}

// Collects the curve keys of the states' clips, binds them to rows, then fills one slot array per
// state. A key's index in the set is also its row index and its slot index, which ties the three
// together. Slots point into the clip's own curves, so a changed clip needs a rebind.
void Morva::Animation::RebindCurves() {
    ClearBoundCurves();
    Morva::GameObject* gameObject = GetGameObjectPtr();
    Morva::Transform* root = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    if (root == nullptr) {
        // Without a root there are no rows, so slot arrays laid out for the old rows must go too.
        for (Morva::AnimationState* state : m_AnimationStates) state->ReleaseCurves();
        m_DirtyMask &= ~AnimationState::kRebindDirty;
        return;
    }
    CurveKeySet keys;
    for (Morva::AnimationState* state : m_AnimationStates)
        if (Morva::AnimationClip* clip = state->GetClip()) RegisterClipCurves(keys, *clip);
    LegacyCurveBinder::BindAllCurves(keys, *root, m_BoundCurves, m_AnimatedTransforms, m_TransformChangeMask);
    std::unordered_set<int32_t> seenTargets;
    // Several rows can share a target, such as the position and rotation of one transform; the set
    // keeps it to one callback per object.
    for (const LegacyBoundProperty& row : m_BoundCurves)
        if (row.target != nullptr && seenTargets.insert(row.targetInstanceID).second) {
            m_BoundTargets.emplace_back(row.targetInstanceID, row.target);
            row.target->AddEventCallback(&Morva::Animation::BoundTargetEventCallback, this);
        }

    const size_t rows = m_BoundCurves.size();
    for (Morva::AnimationState* state : m_AnimationStates) {
        // The slots start as null, which readers take as "no curve". A state without a clip keeps
        // them that way.
        state->AllocateCurves(rows);
        Morva::AnimationClip* clip = state->GetClip();
        if (clip == nullptr) continue;
        AnimationStateCurve* slots = state->GetCurves();
        auto place = [&](CurveKey key, int32_t hash, const void* curve, SampledCurveType type) {
            key.hash = hash;
            int index = keys.Find(key);
            if (index < 0) return;
            const LegacyBoundProperty& row = m_BoundCurves[size_t(index)];
            // Rows of kind 0 skip the type check, because the blending passes pass over them.
            if (row.kind != 0 && !CurveFitsRow(type, row.kind)) return;
            // Mixing is settled here: a transform the state does not mix gets a null slot, so the
            // state has neither value nor weight on that row. The range test relies on the
            // rotation kind lying between position and scale.
            if (row.kind >= kBindTransformPosition && row.kind <= kBindTransformScale &&
                !state->ShouldMixTransform(*static_cast<Morva::Transform*>(row.target)))
                return;
            slots[index] = curve;
        };
        // Curves with fewer than two keys never animate.
        for (QuaternionCurve& c : clip->GetRotationCurves())
            if (c.curve.GetKeyCount() >= 2)
                place(CurveKey(c.path.c_str(), 4, "m_LocalRotation", nullptr), c.hash, &c.curve, kSampledQuat);
        for (Vector3Curve& c : clip->GetPositionCurves())
            if (c.curve.GetKeyCount() >= 2)
                place(CurveKey(c.path.c_str(), 4, "m_LocalPosition", nullptr), c.hash, &c.curve, kSampledVec3);
        for (Vector3Curve& c : clip->GetScaleCurves())
            if (c.curve.GetKeyCount() >= 2)
                place(CurveKey(c.path.c_str(), 4, "m_LocalScale", nullptr), c.hash, &c.curve, kSampledVec3);
        for (FloatCurve& c : clip->GetFloatCurves())
            if (c.curve.GetKeyCount() >= 2)
                place(CurveKey(c.path.c_str(), c.classID, c.attribute.c_str(), c.script.Get()), c.hash, &c.curve,
                      kSampledFloat);
    }
    // With a zero count, RebuildActiveStates recomputes the row masks as soon as a state blends.
    m_ActiveStateCount = 0;
    m_DirtyMask &= ~AnimationState::kRebindDirty;
}

// Puts higher layers first, as RowWeights needs. Inside a layer names run in descending order,
// which gives a fixed order to steps that depend on it, such as multiplying additive rotations.
void Morva::Animation::SortStates() {
    std::stable_sort(m_AnimationStates.begin(), m_AnimationStates.end(),
                     [](const Morva::AnimationState* a, const Morva::AnimationState* b) {
                         if (a->GetLayer() != b->GetLayer()) return a->GetLayer() > b->GetLayer();
                         return a->GetName() > b->GetName();
                     });
    m_DirtyMask &= ~AnimationState::kLayersDirty;
    // Mask bits stand for positions in m_ActiveStates, and a new order can move those.
    m_ActiveStateCount = 0;
}

// Refreshes the cached list of blending states and returns false when the caller must use
// BlendGeneric instead. The row masks are recomputed just when the list differs from last time, so
// steady playback skips the walk over the rows.
bool Morva::Animation::RebuildActiveStates() {
    bool changed = false;
    int count = 0;
    for (size_t i = 0; i < m_AnimationStates.size(); ++i) {
        Morva::AnimationState* state = m_AnimationStates[i];
        if (!StateBlends(*state)) continue;
        // The old pointer is compared but not followed. An entry beyond the old count may match by
        // chance, but then the count differs and the masks are rebuilt anyway.
        if (m_ActiveStates[count] != state) changed = true;
        m_ActiveStates[count++] = state;
        // The mask has 32 bits. If the 32nd blending state is also the last of the list the cache
        // still serves; if another state follows, even one that does not blend, the generic path
        // is taken.
        if (count == 32 && i + 1 < m_AnimationStates.size()) {
            // Possibly more blending states than the cache holds: the generic path decides.
            m_ActiveStateCount = 0;
            // The cached pointers have been overwritten without new masks; the zeroed count makes
            // sure they are rebuilt before the cached path is used again.
            return false;
        }
        if (count == 32) break;
    }
    if (changed || count != m_ActiveStateCount) {
        m_ActiveStateCount = count;
        // Bit k stands for m_ActiveStates[k]: with three states and curves from the first and
        // third, the mask is 1 + 4 = 5.
        for (size_t row = 0; row < m_BoundCurves.size(); ++row) {
            int32_t mask = 0;
            for (int k = 0; k < count; ++k)
                if (m_ActiveStates[k]->GetCurves() != nullptr && m_ActiveStates[k]->GetCurves()[row] != nullptr)
                    mask |= int32_t(1u << k);
            m_BoundCurves[row].activeStateMask = mask;
        }
    }
    return true;
}

namespace {

// Blends one row from the weighted states (the weights already normalised).
void BlendRow(LegacyBoundProperty& row, size_t rowIndex, Morva::AnimationState* const* states, size_t count,
              const float* weights, bool skipSmallWeights, RowWriter& writer) {
    const uint32_t kind = row.kind;
    bool any = false;
    if (kind == kBindTransformPosition || kind == kBindTransformScale) {
        Vector3f sum(0, 0, 0);
        for (size_t i = 0; i < count; ++i) {
            AnimationStateCurve curve = states[i]->GetCurves() != nullptr ? states[i]->GetCurves()[rowIndex] : nullptr;
            // BlendGeneric also passes states that take no part, additive ones included, with
            // weight 0, and the threshold drops them although they may have a curve.
            // BlendOptimized passes blending states alone, so there the null slot is the whole
            // test.
            if (curve == nullptr || (skipSmallWeights && weights[i] <= Morva::AnimationState::kWeightThreshold))
                continue;
            sum +=
                static_cast<const AnimationCurveVec3*>(curve)->EvaluateClamp(states[i]->GetWrappedTime()) * weights[i];
            any = true;
        }
        // With no contributor the row keeps its present value instead of being zeroed.
        if (!any) return;
        *reinterpret_cast<Vector3f*>(row.address) = sum;
        // The scale went straight into memory, so the transform has to be told to recompute its
        // type.
        if (kind == kBindTransformScale) static_cast<Morva::Transform*>(row.target)->RecalculateTransformType();
    } else if (kind == kBindTransformRotation) {
        Quaternionf sum(0, 0, 0, 0);
        for (size_t i = 0; i < count; ++i) {
            AnimationStateCurve curve = states[i]->GetCurves() != nullptr ? states[i]->GetCurves()[rowIndex] : nullptr;
            if (curve == nullptr || (skipSmallWeights && weights[i] <= Morva::AnimationState::kWeightThreshold))
                continue;
            Quaternionf q = static_cast<const AnimationCurveQuat*>(curve)->EvaluateClamp(states[i]->GetWrappedTime());
            // q and -q are one rotation: take the one on the side of the sum so far.
            float w = Dot(sum, q) < 0.0f ? -weights[i] : weights[i];
            // If the sum is (0, 0, 0, 0.5) and the next state gives (0, 0, 0, -1) at 0.5, the dot
            // is -0.5, the weight turns negative and the sum becomes (0, 0, 0, 1); without the
            // flip the two would cancel. The first state meets a zero sum and keeps its sign.
            sum = sum + q * w;
            any = true;
        }
        if (!any) return;
        *reinterpret_cast<Quaternionf*>(row.address) = NormalizedRotationSum(sum);
    } else if (kind != 0) {
        float sum = 0.0f;
        for (size_t i = 0; i < count; ++i) {
            AnimationStateCurve curve = states[i]->GetCurves() != nullptr ? states[i]->GetCurves()[rowIndex] : nullptr;
            if (curve == nullptr || (skipSmallWeights && weights[i] <= Morva::AnimationState::kWeightThreshold))
                continue;
            sum += static_cast<const AnimationCurve*>(curve)->Evaluate(states[i]->GetWrappedTime()) * weights[i];
            any = true;
        }
        if (any) writer.WriteFloatRow(row, sum);
    }
}

}  // namespace

// Works for a list of any length, at the price of computing the weights of all states anew for
// each bound row.
void Morva::Animation::BlendGeneric() {
    const size_t count = m_AnimationStates.size();
    SampleWeights weights(count);
    RowWriter writer(m_PendingActiveWrites);
    const Morva::AnimationState* const* states = m_AnimationStates.data();
    for (size_t row = 0; row < m_BoundCurves.size(); ++row) {
        if (m_BoundCurves[row].kind == 0) continue;
        CalculateWeights(states, count, row, weights.Get());
        BlendRow(m_BoundCurves[row], row, m_AnimationStates.data(), count, weights.Get(), true, writer);
    }
}

// Walks the cached states by row mask. It needs RebuildActiveStates to have returned true just
// before, so that masks and m_ActiveStates agree.
void Morva::Animation::BlendOptimized() {
    const size_t count = size_t(m_ActiveStateCount);
    float weights[32];
    int32_t weightsMask = 0;
    bool haveWeights = false;
    RowWriter writer(m_PendingActiveWrites);
    Morva::AnimationState* const* states = m_ActiveStates;
    for (size_t row = 0; row < m_BoundCurves.size(); ++row) {
        LegacyBoundProperty& bound = m_BoundCurves[row];
        const int32_t mask = bound.activeStateMask;
        if (mask == 0 || bound.kind == 0) continue;
        // Rows with the same participants share their weights.
        if (!haveWeights || mask != weightsMask) {
            RowWeights(states, count, weights, [&](size_t i) { return (mask & int32_t(1u << i)) != 0; });
            weightsMask = mask;
            haveWeights = true;
        }
        BlendRow(bound, row, states, count, weights, false, writer);
    }
}

// Adds to transform rows how far each additive state has moved from its first key. It starts from
// the value the row holds, so it must follow the blending pass. Weights are clamped to 0..1 but
// not normalised, so several additive states add up in full.
void Morva::Animation::BlendAdditive() {
    std::vector<Morva::AnimationState*> additive;
    for (Morva::AnimationState* state : m_AnimationStates)
        if (state->GetBlendMode() == kBlendModeAdditive && state->ShouldUse()) additive.push_back(state);
    if (additive.empty()) return;
    const Quaternionf identity(0, 0, 0, 1);
    for (size_t row = 0; row < m_BoundCurves.size(); ++row) {
        LegacyBoundProperty& bound = m_BoundCurves[row];
        const uint32_t kind = bound.kind;
        if (kind < kBindTransformPosition || kind > kBindTransformScale) continue;
        bool any = false;
        if (kind == kBindTransformRotation) {
            Quaternionf value = *reinterpret_cast<Quaternionf*>(bound.address);
            for (Morva::AnimationState* state : additive) {
                AnimationStateCurve slot = state->GetCurves() != nullptr ? state->GetCurves()[row] : nullptr;
                if (slot == nullptr) continue;
                const AnimationCurveQuat& curve = *static_cast<const AnimationCurveQuat*>(slot);
                float w = std::min(std::max(state->GetWeight(), 0.0f), 1.0f);
                // Key 0 exists, because RebindCurves gives slots to curves of at least two keys.
                Quaternionf first = curve.GetKey(0).value;
                Quaternionf r = Conjugate(first) * curve.EvaluateClamp(state->GetWrappedTime());
                // Of the two equal forms of the rotation, takes the one nearer the identity, so
                // that a partial weight turns the short way round.
                if (r.w < 0.0f) r = -r;
                // Weight 0 gives the identity and leaves the value alone; weight 1 gives the full
                // offset r.
                Quaternionf d = NormalizedRotationSum(identity + (r - identity) * w);
                value = value * d;
                any = true;
            }
            if (any) *reinterpret_cast<Quaternionf*>(bound.address) = value;
        } else {
            Vector3f value = *reinterpret_cast<Vector3f*>(bound.address);
            for (Morva::AnimationState* state : additive) {
                AnimationStateCurve slot = state->GetCurves() != nullptr ? state->GetCurves()[row] : nullptr;
                if (slot == nullptr) continue;
                const AnimationCurveVec3& curve = *static_cast<const AnimationCurveVec3*>(slot);
                float w = std::min(std::max(state->GetWeight(), 0.0f), 1.0f);
                // With a first key of 1, a current value of 3 and weight 0.5, this adds (3 - 1) *
                // 0.5 = 1.
                value += (curve.EvaluateClamp(state->GetWrappedTime()) - curve.GetKey(0).value) * w;
                any = true;
            }
            if (!any) continue;
            *reinterpret_cast<Vector3f*>(bound.address) = value;
            if (kind == kBindTransformScale) static_cast<Morva::Transform*>(bound.target)->RecalculateTransformType();
        }
    }
}

// The passes write straight into transform memory, so the transforms learn of it here, once per
// sample. Each bound transform is told, whether or not one of its rows was written this time.
void Morva::Animation::NotifyAnimatedTransforms() {
    uint32_t mask = uint32_t(m_TransformChangeMask) | (m_AnimatePhysics ? 16u : 0u);
    for (Morva::Transform* transform : m_AnimatedTransforms) transform->SendTransformChanged(mask);
}

// The order matters: stale targets first, since they request a rebind; then rebinding and sorting,
// since both reset the cached states; then blending, additive offsets and the notification.
void Morva::Animation::SampleInternal() {
    ValidateBoundCurves();
    if ((m_DirtyMask & Morva::AnimationState::kRebindDirty) != 0) RebindCurves();
    if ((m_DirtyMask & Morva::AnimationState::kLayersDirty) != 0) SortStates();
    if (m_BoundCurves.empty()) return;
    m_PendingActiveWrites.clear();
    if (RebuildActiveStates()) {
        // Without blending states the rows keep their values, and additive states are still
        // applied below.
        if (m_ActiveStateCount > 0) BlendOptimized();
    } else {
        BlendGeneric();
    }
    BlendAdditive();
    NotifyAnimatedTransforms();
    // Active-state rows last: enabling or disabling a game object runs scripts that may destroy
    // objects other rows write into. Each target is looked up again first.
    std::vector<PendingActiveWrite> writes;
    // Scripts run by SetActive may sample this animation again, which clears and refills
    // m_PendingActiveWrites; the loop therefore walks a local list.
    writes.swap(m_PendingActiveWrites);
    for (const PendingActiveWrite& write : writes) {
        if (FindObjectFromInstanceID(write.instanceID) != write.target) continue;
        // A blended 0.3 counts as active; values within 0.001 of zero count as inactive.
        static_cast<Morva::GameObject*>(write.target)->SetActive(write.value > 0.001f || write.value < -0.001f);
    }
}
