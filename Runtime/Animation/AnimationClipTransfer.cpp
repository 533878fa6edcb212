// The stored form of AnimationClip: its field tree, the binary read and write and the reference
// remapping. Compressed clips store their rotation curves packed; the muscle clip is kept in the
// clip's own muscle memory.

#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/CompressedAnimationCurve.h"
#include "Runtime/Animator/kinetra/ClipConstant.h"
#include "Runtime/Core/Math/AnimationCurveTransfer.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Serialization/AllowNameConversionTable.h"
#include "Runtime/Serialization/TransferFunctions.h"
// After the transfer functions, as the math traits ask.
#include "Runtime/Core/SceneGraph/MathSerializeTraits.h"

// A rotation key is one 4-byte time and three 16-byte quaternions, 4 + 3 * 16 = 52; a vector key
// is 4 + 3 * 12 = 40. AnimationCurveTpl moves these keys as one memory block, so padding or an
// added member would shift the stored bytes. The asserts turn such a change into a build error.
static_assert(sizeof(KeyframeTpl<Quaternionf>) == 52, "rotation keys are stored as 52 raw bytes");
static_assert(sizeof(KeyframeTpl<Vector3f>) == 40, "vector keys are stored as 40 raw bytes");

namespace {

// Takes the place of a sample rate that turns out unusable after a read.
constexpr float kClipDefaultSampleRate = 60.0f;
// A stored muscle size is only a hint for the first block; beyond this many bytes per stored byte
// left it cannot be true and is not reserved.
constexpr size_t kMuscleBytesPerStoredByte = 16;

// The scripts of curves and bindings are stored as "PPtr<MonoScript>" (the script class lives in
// the scripting module).
template <class TF>
void TransferScriptReference(TF& transfer, PPtr<MonoScript>& script, const char* name) {
    transfer.TransferWithTypeString(script, name, "PPtr<MonoScript>");
}

// Instance IDs stored as "PPtr<Object>".
template <class TF>
void TransferObjectID(TF& transfer, int32_t& instanceID, const char* name) {
    // The type tree needs a named node around the reference, and its begin and end calls must stay
    // paired. The other modes have no use for the name and pass the ID straight on; it goes by
    // reference, so a read or a remap can change it in place.
    if constexpr (TF::kIsTypeTree) {
        transfer.BeginTransfer(name, "PPtr<Object>", &instanceID, 0);
        transfer.TransferPPtr(instanceID);
        transfer.EndTransfer();
    } else {
        (void)name;
        transfer.TransferPPtr(instanceID);
    }
}

}  // namespace

// --- Records of the stored form ---------------------------------------------------------------------

template <class T>
struct SerializeTraits<KeyframeTpl<T>> {
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumEncodedSize = sizeof(KeyframeTpl<T>);
    static const char* GetTypeString() { return "Keyframe"; }
    template <class TransferFunction>
    static void Transfer(KeyframeTpl<T>& key, TransferFunction& transfer) {
        // This field-by-field form gives the type tree its key layout, while the curve's binary
        // read and write move whole keys as raw bytes. The order here must therefore stay the
        // order of the members in memory, or the tree would describe different bytes from those
        // stored.
        transfer.Transfer(key.time, "time");
        transfer.Transfer(key.value, "value");
        transfer.Transfer(key.inSlope, "inSlope");
        transfer.Transfer(key.outSlope, "outSlope");
    }
};

// Rotation and vector curves: "AnimationCurve" version 2 whose keys are moved as raw bytes.
template <class T>
struct SerializeTraits<AnimationCurveTpl<T>> {
    typedef KeyframeTpl<T> Key;
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    // An empty curve still takes 12 bytes: 4 for the key count and 4 for each of the two infinity
    // modes.
    static constexpr size_t kMinimumEncodedSize = 12;
    static const char* GetTypeString() { return "AnimationCurve"; }
    template <class TransferFunction>
    static void Transfer(AnimationCurveTpl<T>& curve, TransferFunction& transfer) {
        typename AnimationCurveTpl<T>::KeyframeContainer& keys = curve.GetKeysForWriting();
        if constexpr (TransferFunction::kIsTypeTree) {
            transfer.SetVersion(2);
            transfer.Transfer(keys, "m_Curve", kHideInEditorMask);
        } else if constexpr (TransferFunction::kIsReading) {
            // The stored form is a 4-byte count followed by the keys in one block, so three
            // rotation keys take 4 + 3 * 52 = 160 bytes. The check for a positive count keeps
            // keys[0] from being formed on an empty container.
            int32_t count = 0;
            if (transfer.ReadCount(count, sizeof(Key))) {
                keys.resize(size_t(count), Key());
                if (count > 0) transfer.ReadDirect(&keys[0], size_t(count) * sizeof(Key));
            } else {
                // A refused count leaves the curve without keys instead of keeping those it had
                // before the read.
                keys.clear();
            }
        } else if constexpr (TransferFunction::kIsWriting) {
            // The count is narrowed to 32 bits because the reading branch expects an int32_t ahead
            // of the key block. An empty curve writes the count alone.
            transfer.GetCachedWriter().Write(int32_t(keys.size()));
            if (!keys.empty()) transfer.GetCachedWriter().Write(&keys[0], keys.size() * sizeof(Key));
        }
        // Both infinity modes pass through in every mode. A remapping pass matches none of the
        // branches above and leaves the keys alone, as they hold no references.
        transfer.Transfer(curve.m_PreInfinity, "m_PreInfinity", kHideInEditorMask);
        transfer.Transfer(curve.m_PostInfinity, "m_PostInfinity", kHideInEditorMask);
        // The keys were replaced directly through the container, so whatever the curve cached from
        // its former keys has to be dropped.
        if constexpr (TransferFunction::kIsReading) curve.InvalidateCache();
    }
};

template <>
struct SerializeTraits<QuaternionCurve> {
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    // The 12 bytes of an empty curve plus the 4-byte length of an empty path.
    static constexpr size_t kMinimumEncodedSize = 16;
    static const char* GetTypeString() { return "QuaternionCurve"; }
    template <class TransferFunction>
    static void Transfer(QuaternionCurve& data, TransferFunction& transfer) {
        transfer.Transfer(data.curve, "curve");
        transfer.Transfer(data.path, "path");
        // The hash is not part of the stored form. A read resets it so that no value belonging to
        // the record's former contents stays behind.
        if constexpr (TransferFunction::kIsReading) data.hash = 0;
    }
};

template <>
struct SerializeTraits<Vector3Curve> {
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumEncodedSize = 16;
    static const char* GetTypeString() { return "Vector3Curve"; }
    template <class TransferFunction>
    static void Transfer(Vector3Curve& data, TransferFunction& transfer) {
        transfer.Transfer(data.curve, "curve");
        transfer.Transfer(data.path, "path");
        if constexpr (TransferFunction::kIsReading) data.hash = 0;
    }
};

template <>
struct SerializeTraits<FloatCurve> {
    static constexpr bool kIsBasicType = false;
    // True because of the script reference; the rotation and vector curves hold none and say
    // false.
    static constexpr bool kMightContainPPtr = true;
    static constexpr size_t kMinimumEncodedSize = 32;
    static const char* GetTypeString() { return "FloatCurve"; }
    template <class TransferFunction>
    static void Transfer(FloatCurve& data, TransferFunction& transfer) {
        transfer.Transfer(data.curve, "curve");
        transfer.Transfer(data.attribute, "attribute");
        transfer.Transfer(data.path, "path");
        transfer.Transfer(data.classID, "classID");
        TransferScriptReference(transfer, data.script, "script");
        if constexpr (TransferFunction::kIsReading) data.hash = 0;
    }
};

template <>
struct SerializeTraits<PPtrKeyframe> {
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = true;
    static constexpr size_t kMinimumEncodedSize = 12;
    static const char* GetTypeString() { return "PPtrKeyframe"; }
    template <class TransferFunction>
    static void Transfer(PPtrKeyframe& data, TransferFunction& transfer) {
        transfer.Transfer(data.time, "time");
        transfer.Transfer(data.value, "value");
    }
};

template <>
struct SerializeTraits<PPtrCurve> {
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = true;
    static constexpr size_t kMinimumEncodedSize = 24;
    static const char* GetTypeString() { return "PPtrCurve"; }
    template <class TransferFunction>
    static void Transfer(PPtrCurve& data, TransferFunction& transfer) {
        transfer.Transfer(data.curve, "curve");
        transfer.Transfer(data.attribute, "attribute");
        transfer.Transfer(data.path, "path");
        transfer.Transfer(data.classID, "classID");
        TransferScriptReference(transfer, data.script, "script");
    }
};

template <>
struct SerializeTraits<GenericBinding> {
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = true;
    static constexpr size_t kMinimumEncodedSize = 16;
    static const char* GetTypeString() { return "GenericBinding"; }
    template <class TransferFunction>
    static void Transfer(GenericBinding& data, TransferFunction& transfer) {
        // The transfer functions take references, which cannot be bound to the fields of a packed
        // record, so all modes work on these locals. The copy back at the end is needed beyond
        // reading: it also carries a remapped script ID into the record. On a write it stores the
        // same values again.
        uint32_t path = data.path, attribute = data.attribute;
        int32_t script = data.script;
        uint16_t classID = data.classID;
        uint8_t customType = data.customType, isPPtrCurve = data.isPPtrCurve;
        transfer.Transfer(path, "path");
        transfer.Transfer(attribute, "attribute");
        TransferObjectID(transfer, script, "script");
        transfer.Transfer(classID, "classID");
        transfer.Transfer(customType, "customType");
        transfer.Transfer(isPPtrCurve, "isPPtrCurve");
        // The record is packed: its fields are copied, never referenced.
        data.path = path, data.attribute = attribute, data.script = script;
        data.classID = classID, data.customType = customType, data.isPPtrCurve = isPPtrCurve;
    }
};

template <>
struct SerializeTraits<Morva::AnimationEvent> {
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = true;
    static constexpr size_t kMinimumEncodedSize = 32;
    static const char* GetTypeString() { return "AnimationEvent"; }
    template <class TransferFunction>
    static void Transfer(Morva::AnimationEvent& data, TransferFunction& transfer) {
        transfer.Transfer(data.time, "time");
        transfer.Transfer(data.functionName, "functionName");
        transfer.Transfer(data.data, "data");
        transfer.Transfer(data.objectReferenceParameter, "objectReferenceParameter");
        transfer.Transfer(data.floatParameter, "floatParameter");
        transfer.Transfer(data.intParameter, "intParameter");
        transfer.Transfer(data.messageOptions, "messageOptions");
        // The state pointer has meaning only while an event is being dispatched and is not stored,
        // so a freshly read event starts without one.
        if constexpr (TransferFunction::kIsReading) data.state = nullptr;
    }
};

namespace {

// When the reader is redirected to a resource image for a binding array, the stream holds the
// element count and the offset of the elements in the image; the array uses the image's bytes in
// place (or a copy when they are not aligned for the element). A range outside the image leaves
// the array empty. False when the reader is not redirected.
template <class TransferFunction, class Element>
bool ReadClipBindingArrayFromImage(TransferFunction& transfer, DynamicArray<Element>& data) {
    // Transfer functions whose reader offers no resource image compile to the plain false branch,
    // which lets callers use this helper with any reading transfer.
    if constexpr (requires { transfer.GetCachedReader().GetActiveResourceImage(); }) {
        CachedReader& reader = transfer.GetCachedReader();
        // Nothing has been consumed from the stream at this point, so the caller can go on to read
        // the array in its ordinary form.
        if (reader.GetActiveResourceImage() == nullptr) return false;
        uint32_t count = 0;
        uint32_t offset = 0;
        reader.Read(count);
        reader.Read(offset);
        // The bounds test comes first, so a count or offset that ran past the end of the stream is
        // not used to look anything up in the image.
        const uint8_t* bytes =
            reader.IsOutOfBounds() ? nullptr : reader.FetchResourceImageData(offset, size_t(count) * sizeof(Element));
        if (bytes == nullptr || count == 0) {
            data.clear();
        } else if (reinterpret_cast<uintptr_t>(bytes) % alignof(Element) == 0) {
            // The elements are not copied: the array refers to the image's memory, which must stay
            // alive as long as the array uses it. The const_cast merely satisfies the array's
            // element type; writing through the array would change the image itself.
            data.assign_external(reinterpret_cast<Element*>(const_cast<uint8_t*>(bytes)), count);
        } else {
            data.clear();
            data.resize(count, Element());
            // For int32_t elements an address with remainder 2 modulo 4 ends up here. memcpy has
            // no alignment demand on its source, whereas reading the elements in place would.
            std::memcpy(data.data(), bytes, size_t(count) * sizeof(Element));
        }
        // The redirection covers a single array. It is cleared after a failed lookup too,
        // otherwise the next array would still take its count and offset from the stream as if it
        // were redirected.
        reader.ClearActiveResourceImage();
        return true;
    } else {
        (void)transfer;
        (void)data;
        return false;
    }
}

}  // namespace

template <>
struct SerializeTraits<AnimationClipBindingConstant> {
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = true;
    // Two empty arrays, each stored as a 4-byte count.
    static constexpr size_t kMinimumEncodedSize = 8;
    static const char* GetTypeString() { return "AnimationClipBindingConstant"; }
    template <class TransferFunction>
    static void Transfer(AnimationClipBindingConstant& data, TransferFunction& transfer) {
        if constexpr (TransferFunction::kIsReading) {
            // Each of the two arrays checks for a redirection of its own, so one may come from the
            // image and the other from the stream. Bindings from the image are taken as they lie
            // in memory and do not pass through the GenericBinding transfer.
            if (!ReadClipBindingArrayFromImage(transfer, data.genericBindings))
                transfer.Transfer(data.genericBindings, "genericBindings");
        } else {
            transfer.Transfer(data.genericBindings, "genericBindings");
        }
        // In memory the mapping is a plain array of instance IDs, but its elements are stored as
        // object references. The generic array transfer would treat them as bare integers, so each
        // mode is spelled out here.
        DynamicArray<int32_t>& mapping = data.pptrCurveMapping;
        if constexpr (TransferFunction::kIsTypeTree) {
            // The tree describes the shape of the array, so one dummy element and a zero count are
            // enough; the real mapping is not visited. The two nodes must be closed in the reverse
            // order of their opening.
            int32_t count = 0;
            transfer.BeginTransfer("pptrCurveMapping", "vector", &mapping, 0);
            transfer.BeginArrayTransfer("Array", "Array", &count, 0);
            int32_t element = 0;
            TransferObjectID(transfer, element, "data");
            transfer.EndArrayTransfer();
            transfer.EndTransfer();
        } else if constexpr (TransferFunction::kIsReading) {
            // Returning here skips nothing, since the mapping is the last field of the record. A
            // field added after it would have to be handled before this return and the one below.
            if (ReadClipBindingArrayFromImage(transfer, mapping)) return;
            int32_t count = 0;
            // The size passed is that of a stored reference, not the 4 bytes an ID takes in
            // memory.
            if (!transfer.ReadCount(count, 8)) {
                mapping.clear();
                return;
            }
            mapping.resize(size_t(count), 0);
            for (int32_t i = 0; i < count; ++i) transfer.TransferPPtr(mapping[size_t(i)]);
        } else if constexpr (TransferFunction::kIsWriting) {
            // The count goes first, matching the reading branch, and each ID is then written as a
            // reference.
            transfer.GetCachedWriter().Write(int32_t(mapping.size()));
            for (size_t i = 0; i < mapping.size(); ++i) transfer.TransferPPtr(mapping[i]);
        } else {
            // The remaining modes, such as remapping, touch no stream, so no count is involved.
            // Each ID is passed by reference and can be replaced where it stands.
            for (size_t i = 0; i < mapping.size(); ++i) transfer.TransferPPtr(mapping[i]);
        }
    }
};

// A plain function as entry point: the trait is defined in this source file, so code elsewhere can
// read a binding record without seeing it.
void ReadAnimationClipBindingConstant(BinaryReadTransfer& transfer, AnimationClipBindingConstant& data) {
    SerializeTraits<AnimationClipBindingConstant>::Transfer(data, transfer);
}

template <>
struct SerializeTraits<CompressedAnimationCurve> {
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumEncodedSize = 44;
    static const char* GetTypeString() { return CompressedAnimationCurve::GetTypeString(); }
    template <class TransferFunction>
    static void Transfer(CompressedAnimationCurve& data, TransferFunction& transfer) {
        data.Transfer(transfer);
    }
};

// --- The clip --------------------------------------------------------------------------------------

void Morva::AnimationClip::CompressRotationCurves(std::vector<CompressedAnimationCurve>& out) {
    // Record i belongs to rotation curve i, including curves without keys, so the output has the
    // same length and order as the clip's list.
    out.resize(m_RotationCurves.size());
    bool warned = false;
    for (size_t i = 0; i < m_RotationCurves.size(); ++i) {
        const QuaternionCurve& curve = m_RotationCurves[i];
        CompressedAnimationCurve::CompressQuaternionCurve(out[i], curve);
        // The curve is already compressed here, so the check affects the message and not the data.
        // The key count is tested before GetKey(0), which needs a key to exist. Looking at the
        // first key alone relies on keys being in time order. A first key at -0.000005 is taken as
        // rounding and passes, one at -0.5 is reported.
        if (warned || curve.curve.GetKeyCount() == 0 || !(curve.curve.GetKey(0).time < -0.00001f)) continue;
        std::string message = std::string("Animation Clip ") + GetName() +
                              " contains negative time keys. This may cause your animation to look wrong, as "
                              "negative time keys are not supported in compressed animation clips!";
        ReportLogMessage(message, 1606, kLogModeLog, GetInstanceID());
        // One message per call is enough, however many curves start before zero.
        warned = true;
    }
}

// Replaces the clip's rotation curves. Damaged records are left out, so positions may shift: if
// the second of three records is damaged, the third becomes the second curve. Curves must
// therefore be matched by path and not by index in the stored list.
void Morva::AnimationClip::DecompressRotationCurves(const std::vector<CompressedAnimationCurve>& compressed) {
    m_RotationCurves.clear();
    m_RotationCurves.reserve(compressed.size());
    for (const CompressedAnimationCurve& record : compressed) {
        // Each record is unpacked into a fresh curve that joins the list only on success, so a
        // partly filled one cannot end up in the clip.
        QuaternionCurve curve;
        if (CompressedAnimationCurve::DecompressQuaternionCurve(record, curve)) {
            m_RotationCurves.push_back(std::move(curve));
            continue;
        }
        ReportLogFormat(kLogModeError,
                        "Animation clip '%s': the compressed rotation curve '%s' is damaged and was dropped", GetName(),
                        record.m_Path.c_str());
    }
}

// Returns the existing muscle clip or constructs one in the clip's muscle memory, which owns it.
// The result can be null, and the caller has to handle that. When reading, m_MuscleClipSize must
// already have been read, as it sizes the first block.
kinetra::ClipMuscleConstant* Morva::AnimationClip::EnsureMuscleClip(size_t bytesAvailable) {
    if (m_MuscleClip != nullptr) return m_MuscleClip;
    if (m_MuscleClipMemory.GetHead() == nullptr) {
        size_t hint = m_MuscleClipSize;
        // SIZE_MAX means there is no stream to measure against. Otherwise, with 100 bytes left, a
        // hint of 1600 gives 1600 / 16 = 100 and is kept, while 1616 gives 101 and falls back to
        // 0. Dividing the hint avoids the overflow that multiplying the byte count could cause.
        if (bytesAvailable != SIZE_MAX && hint / kMuscleBytesPerStoredByte > bytesAvailable) hint = 0;
        m_MuscleClipMemory.Reserve(hint);
    }
    m_MuscleClip = m_MuscleClipMemory.Construct<kinetra::ClipMuscleConstant>();
    return m_MuscleClip;
}

template <class TransferFunction>
void Morva::AnimationClip::TransferRotationCurves(TransferFunction& transfer) {
    // Rotation curves hold no references and the tree needs nothing but the types, so empty locals
    // stand in for both lists and the clip's own curves stay untouched.
    if constexpr (TransferFunction::kIsTypeTree || TransferFunction::kIsRemapping) {
        QuaternionCurves rotations;
        std::vector<CompressedAnimationCurve> compressed;
        transfer.Transfer(rotations, "m_RotationCurves", kHideInEditorMask);
        transfer.Transfer(compressed, "m_CompressedRotationCurves", kHideInEditorMask);
    } else if constexpr (TransferFunction::kIsReading) {
        // Only one of the two lists counts; the other is read to keep the stream in step.
        QuaternionCurves scratchRotations;
        std::vector<CompressedAnimationCurve> compressed;
        // m_Compressed decides where the plain list goes, so it must be read before this point.
        // For a compressed clip the plain list lands in the scratch variable and is discarded;
        // otherwise the compressed list is the one that is ignored.
        transfer.Transfer(m_Compressed ? scratchRotations : m_RotationCurves, "m_RotationCurves", kHideInEditorMask);
        transfer.Transfer(compressed, "m_CompressedRotationCurves", kHideInEditorMask);
        if (m_Compressed) DecompressRotationCurves(compressed);
    } else {
        QuaternionCurves none;
        std::vector<CompressedAnimationCurve> compressed;
        // Packing happens into a local list at write time, and the clip keeps its unpacked curves.
        // The list that does not apply is still written, empty, because the reader expects both
        // fields.
        if (m_Compressed) CompressRotationCurves(compressed);
        transfer.Transfer(m_Compressed ? none : m_RotationCurves, "m_RotationCurves", kHideInEditorMask);
        transfer.Transfer(compressed, "m_CompressedRotationCurves", kHideInEditorMask);
    }
}

template <class TransferFunction>
void Morva::AnimationClip::TransferMuscleClip(TransferFunction& transfer) {
    // While the muscle clip is transferred, allocations made through the transfer's allocator come
    // from the clip's muscle memory. The previous allocator must come back on every path, or later
    // fields such as the binding constant would allocate there as well; an early return in between
    // would break this.
    kinetra::memory::Allocator* previous = transfer.GetAllocator();
    transfer.SetAllocator(&m_MuscleClipMemory);
    if constexpr (TransferFunction::kIsTypeTree) {
        // A default object is enough to describe the layout and spares the clip from constructing
        // a muscle clip of its own.
        kinetra::ClipMuscleConstant defaults;
        transfer.Transfer(defaults, "m_MuscleClip");
    } else if constexpr (TransferFunction::kIsRemapping) {
        // The muscle clip holds no references.
    } else {
        size_t bytesLeft = SIZE_MAX;
        // Only a reader can tell how many bytes remain; a write leaves the limit at SIZE_MAX,
        // which switches off the check of the size hint.
        if constexpr (TransferFunction::kIsReading) bytesLeft = transfer.GetCachedReader().GetBytesLeft();
        kinetra::ClipMuscleConstant* muscle = EnsureMuscleClip(bytesLeft);
        if (muscle != nullptr) {
            transfer.Transfer(*muscle, "m_MuscleClip");
        } else if constexpr (TransferFunction::kIsReading) {
            // With no object to read into, the muscle bytes stay unconsumed and the following
            // fields would start at the wrong place, so the stream is reported as corrupted.
            transfer.GetCachedReader().ReportCorruptedCount(0);
        } else {
            // The field has to be present in the stream even if no muscle clip could be made, so a
            // default one is written in its place.
            kinetra::ClipMuscleConstant empty;
            transfer.Transfer(empty, "m_MuscleClip");
        }
    }
    transfer.SetAllocator(previous);
}

// The sequence of calls is the binary layout, so fields cannot be reordered freely. Two
// dependencies exist besides: m_Compressed must precede the rotation curves, and m_MuscleClipSize
// must precede the muscle clip.
template <class TransferFunction>
void Morva::AnimationClip::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.SetVersion(4);
    transfer.Transfer(m_AnimationType, "m_AnimationType");
    transfer.Transfer(m_Compressed, "m_Compressed", kNotEditableMask);
    transfer.Transfer(m_UseHighQualityCurve, "m_UseHighQualityCurve", kNotEditableMask);
    // Pads the stream after the small flags so that the curve lists start on an aligned position,
    // for reading and writing alike.
    transfer.Align();
    TransferRotationCurves(transfer);
    transfer.Transfer(m_PositionCurves, "m_PositionCurves", kHideInEditorMask);
    transfer.Transfer(m_ScaleCurves, "m_ScaleCurves", kHideInEditorMask);
    transfer.Transfer(m_FloatCurves, "m_FloatCurves", kHideInEditorMask);
    transfer.Transfer(m_PPtrCurves, "m_PPtrCurves", kHideInEditorMask);
    transfer.Transfer(m_SampleRate, "m_SampleRate");
    transfer.Transfer(m_WrapMode, "m_WrapMode");
    // The clip holds center and extent as two separate members, while the stored form has them
    // inside one AABB. The enclosing node exists in the type tree alone; it adds no bytes to the
    // stream, so the other modes skip it.
    if constexpr (TransferFunction::kIsTypeTree) transfer.BeginTransfer("m_Bounds", "AABB", &m_BoundsCenter, 0);
    transfer.Transfer(m_BoundsCenter, "m_Center");
    transfer.Transfer(m_BoundsExtent, "m_Extent");
    if constexpr (TransferFunction::kIsTypeTree) transfer.EndTransfer();
    transfer.Transfer(m_MuscleClipSize, "m_MuscleClipSize");
    TransferMuscleClip(transfer);
    transfer.Transfer(m_ClipBindingConstant, "m_ClipBindingConstant");
    transfer.Transfer(m_Events, "m_Events", kHideInEditorMask);

    if constexpr (TransferFunction::kIsReading) {
        // 1 / rate bounds the last reference key: a rate that is not a positive number would make
        // the clip endless.
        if (!(m_SampleRate > 0.0f) || !std::isfinite(m_SampleRate)) {
            // The negated comparison also catches NaN, which fails every comparison: 0, -30 and
            // NaN stop there, infinity at the finite test, and 30 passes. The message is made
            // before the replacement so that it shows the rate that was read.
            ReportLogFormat(kLogModeError, "Animation clip '%s' has an invalid sample rate (%g); using %g", GetName(),
                            double(m_SampleRate), double(kClipDefaultSampleRate));
            m_SampleRate = kClipDefaultSampleRate;
        }
        // The lower bound is above the upper one, which no real range can have. This drops a range
        // that belonged to the curves held before the read.
        m_CachedRange = {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    }
}

MORVA_IMPLEMENT_OBJECT_SERIALIZE(Morva::AnimationClip)

void RegisterAnimationClipFieldRenames() {
    // Data stored under the first field name is accepted for the second, the name that Transfer
    // uses.
    RegisterAllowNameConversion("AnimationClip", "m_UseCompression", "m_Compressed");
    RegisterAllowNameConversion("AnimationClip", "m_MuscleClipInfo", "m_AnimationClipSettings");
}
