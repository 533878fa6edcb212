/*
 * Turns the serializable fields of a managed class into a flat list of commands, then runs that
 * list over an instance to write it, read it, describe its type tree, remap its references or copy
 * it into a clone. Building puts base class fields before derived ones and lays the commands of a
 * nested class directly behind the command that owns them. Running walks the list with a cursor;
 * array and nested-class commands take their sub-commands off it and run them once per object. The
 * lists for the five transfer kinds are built together and published atomically in the class's
 * cache slot, while a caller without a slot gets a temporary list. Since write, read and type tree
 * come from the same walk, a change to how one of them encodes a value has to be made in the
 * others too.
 */
#include "Runtime/Mono/Serialization/ScriptFieldSerialization.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Core/Math/AnimationCurveTransfer.h"
#include "Runtime/Core/Math/GradientTransfer.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/IMGUI/GUIStyleTransfer.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Serialization/CacheReaderBase.h"
#include "Runtime/Serialization/CacheWriterBase.h"
#include "Runtime/Serialization/GenerateIDFunctor.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/Object.h"
#include "platform/managed/String.h"

namespace {

// What a field or an array element is written as.
enum ValueKind : uint8_t {
    // The order carries meaning. The first six kinds are the one and two byte ones that IsNarrow
    // tests for, the first thirteen follow the type codes 2 to 14 that ChooseValueKind maps, and
    // the kinds up to kVKGradient index kValueKinds. A new kind has to keep these runs intact.
    kVKBool,
    kVKChar,
    kVKSInt8,
    kVKUInt8,
    kVKSInt16,
    kVKUInt16,
    kVKInt,
    kVKUInt,
    kVKSInt64,
    kVKUInt64,
    kVKFloat,
    kVKDouble,
    kVKString,
    kVKVector2,
    kVKVector3,
    kVKVector4,
    kVKQuaternion,
    kVKRect,
    kVKMatrix,
    kVKBounds,
    kVKColor,
    kVKColor32,
    kVKLayerMask,
    kVKReference,
    kVKAnimationCurve,
    kVKRectOffset,
    kVKGUIStyle,
    kVKGradient,
    // This kind and kVKNone have no row in kValueKinds, so code has to branch on them before it
    // looks up a size or a type name.
    kVKNestedClass,  // array elements run the sub-commands
    kVKNone,
};

// A nonzero size promises that memory and stream hold the same bytes, so a value, or a whole array
// of them, can be moved as one block.
struct ValueKindInfo {
    const char* typeName;
    int size;  // bytes in the stream and in managed memory; 0 when not a raw copy
};
// Indexed by ValueKind, row for row. The matrix has size 0 although it is 64 bytes of floats,
// because the stream holds it by rows and memory by columns. Strings, references and the four
// kinds with a native twin have 0 because the field holds just a pointer.
const ValueKindInfo kValueKinds[] = {
    {"UInt8", 1},      {"UInt16", 2},       {"SInt8", 1},        {"UInt8", 1},      {"SInt16", 2},
    {"UInt16", 2},     {"int", 4},          {"unsigned int", 4}, {"SInt64", 8},     {"UInt64", 8},
    {"float", 4},      {"double", 8},       {"string", 0},       {"Vector2f", 8},   {"Vector3f", 12},
    {"Vector4f", 16},  {"Quaternionf", 16}, {"Rectf", 16},       {"Matrix4x4f", 0}, {"AABB", 24},
    {"ColorRGBA", 16}, {"ColorRGBA", 4},    {"BitField", 4},     {"PPtr", 0},       {"AnimationCurve", 0},
    {"RectOffset", 0}, {"GUIStyle", 0},     {"GradientNEW", 0},
};

// Values of one or two bytes are followed by an Align in the stream. Write, read and type tree
// each ask this same question, which keeps their padding in step.
bool IsNarrow(ValueKind kind) { return kind <= kVKUInt16; }

// These three are the metadata attribute bits of a field. ShouldSerializeField drops a field that
// has at least one of them set.
constexpr uint32_t kFieldStatic = 0x10;
constexpr uint32_t kFieldInitOnly = 0x20;
constexpr uint32_t kFieldNotSerialized = 0x80;
constexpr uint32_t kTypeSerializable = 0x2000;
// Bit n stands for type code n. 0xEC8 has bits 3, 6, 7, 9, 10 and 11 set, so sbyte (4), byte (5)
// and int (8) pass the test.
constexpr uint32_t kUnserializedCodeMask = 0xEC8;  // char, short, ushort, uint, long, ulong
// The top class has depth 0 and each nested class or element class adds one; base classes stay at
// the depth of the derived one. From depth 8 on, class, array and list fields are dropped, which
// ends composition cycles. Struct fields still pass, since a struct cannot contain itself without
// going through one of those.
constexpr int kMaxScriptSerializationDepth = 8;
// Type codes of the runtime's metadata: a struct, a class and a one-dimensional array. Together
// with the primitive codes 2 to 14 they decide which command a field gets.
constexpr int kCodeValueType = 17;
constexpr int kCodeClass = 18;
constexpr int kCodeSzArray = 29;

// The managed classes the serializer recognises by identity, looked up when a list is built.
struct KnownClasses {
    // An entry can be null, so the comparisons against these test the entry first; otherwise a
    // null class could match a null entry.
    ScriptingClass* vector3;
    ScriptingClass* vector2;
    ScriptingClass* vector4;
    ScriptingClass* rect;
    ScriptingClass* quaternion;
    ScriptingClass* matrix;
    ScriptingClass* bounds;
    ScriptingClass* color;
    ScriptingClass* color32;
    ScriptingClass* layerMask;
    ScriptingClass* animationCurve;
    ScriptingClass* rectOffset;
    ScriptingClass* guiStyle;
    ScriptingClass* gradient;
    ScriptingClass* engineObject;
    ScriptingClass* monoBehaviour;
    ScriptingClass* scriptableObject;
    ScriptingClass* systemObject;
    ScriptingClass* multicastDelegate;
    ScriptingClass* serializeField;
    ScriptingClass* serializePrivateVariables;
    ScriptingClass* callbackReceiver;
};

// Looks each class up by name, so one result is passed down through a whole build, and the build
// of a cache shares one across its five lists.
KnownClasses LookUpKnownClasses() {
    managed::Image* engine = managed::GetEngineImage();
    managed::Image* corlib = GetScriptingCorlibImage();
    auto find = [engine](const char* name) { return FindScriptingClassInImage(engine, "MorvaEngine", name); };
    KnownClasses known{};
    known.vector3 = find("Vector3");
    known.vector2 = find("Vector2");
    known.vector4 = find("Vector4");
    known.rect = find("Rect");
    known.quaternion = find("Quaternion");
    known.matrix = find("Matrix4x4");
    known.bounds = find("Bounds");
    known.color = find("Color");
    known.color32 = find("Color32");
    known.layerMask = find("LayerMask");
    known.animationCurve = find("AnimationCurve");
    known.rectOffset = find("RectOffset");
    known.guiStyle = find("GUIStyle");
    known.gradient = find("Gradient");
    known.engineObject = find("Object");
    known.monoBehaviour = find("MonoBehaviour");
    known.scriptableObject = find("ScriptableObject");
    known.serializeField = find("SerializeField");
    known.serializePrivateVariables = find("SerializePrivateVariables");
    known.callbackReceiver = find("ISerializationCallbackReceiver");
    known.systemObject = FindScriptingClassInImage(corlib, "System", "Object");
    known.multicastDelegate = FindScriptingClassInImage(corlib, "System", "MulticastDelegate");
    return known;
}

}  // namespace

struct ScriptCommandCursor;

// The state of one run over one object or struct. A nested object gets its own context and cursor,
// so commands never have to restore anything after running sub-commands.
struct ScriptTransferContext {
    // True when target is a managed object with its header in front, false when it is a struct
    // stored inside something else. Field offsets count the header in both cases, so FieldStorage
    // needs this to find the field.
    bool heap;
    // May be null while a type tree is described, as the shape of the data needs no instance.
    void* target;
    ScriptingClass* klass;
    ScriptCommandCursor* cursor;
    // Untyped so that one command type serves all transfers. Each command function casts it back
    // to its own type, so a list may only be run with the transfer its kind was built for. The
    // clone copy passes a ScriptFieldCopy here.
    void* transfer;
};

// What a command has to know about its field, worked out once at build time so that running a list
// needs no metadata lookups for names, offsets or sizes.
struct ScriptFieldDescriptor {
    // Points into the field's own name string and is not a copy, so the list relies on the field
    // metadata staying alive and unchanged.
    const char* name;
    ScriptingClass* klass;  // the field's class (array commands: the array or list class)
    // Counted from the start of the object, header included, even when the field belongs to a
    // struct.
    int offset;
    int typeCode;
    // Flags for the field's type tree node. During a remap or a clone copy they are also in force
    // for the references found below the field.
    uint32_t metaFlags;
    // Array and list fields.
    ScriptingClass* elementClass;
    // The distance between elements in the managed array. Block copies use the size from
    // kValueKinds instead and depend on the two being equal for raw kinds.
    int elementSize;
    bool isList;
    int listItemsOffset;
    int listSizeOffset;
    // Classes that keep their data in a native value: the offset of the pointer to it.
    int twinOffset;
};

typedef void (*ScriptCommandFunction)(const ScriptTransferCommand& command, ScriptTransferContext& context);

// Must stay plain data: AppendCommand clears commands with memset and moves them with memcpy when
// a list grows, so a member with a constructor or destructor would break.
struct ScriptTransferCommand {
    ScriptCommandFunction function;
    ScriptFieldDescriptor descriptor;
    uint8_t valueKind;
    bool isBefore;
    bool isAfter;
    // How many commands directly behind this one belong to it, at all depths. A nested class with
    // two plain fields and a struct of three fields counts 2 + 1 + 3 = 6, so skipping it is a
    // single addition.
    int subCommandCount;
    // Set for callback commands and left null for the others; CopiesStraight uses that to spot
    // them.
    const ScriptingMethod* callback;
};

struct ScriptCommandCursor {
    const ScriptTransferCommand* first;
    // The command that runs after the current one. RunCommands moves it on by one before the call,
    // and a command with sub-commands moves it past those as well.
    const ScriptTransferCommand* next;
    const ScriptTransferCommand* end;
};

// The lists of one class, one slot per transfer kind. It is filled completely before it is
// published and is not changed afterwards, so threads can read it without a lock.
struct ScriptTransferCommandCache {
    struct Slot {
        uint16_t kind;
        ScriptTransferCommandList list;
    };
    // count says how many of these hold a list; GetScriptTransferCommands fills five.
    Slot slots[7];
    int count;
};

namespace {

// Called after a cache has been built and before it is published, so it also runs on a thread
// whose cache then loses the race and is thrown away.
void (*s_BuildHook)() = nullptr;

// Adds a zeroed command, doubling the storage when it is full: 1, 2, 4, 8, so the fifth command
// moves the list from 4 places to 8. The returned reference holds until the next append, which may
// free the storage it points into.
ScriptTransferCommand& AppendCommand(ScriptTransferCommandList& list) {
    if (list.size + 1 > list.capacity) {
        int capacity = list.capacity == 0 ? 1 : list.capacity * 2;
        auto* data = static_cast<ScriptTransferCommand*>(std::malloc(sizeof(ScriptTransferCommand) * size_t(capacity)));
        if (list.size > 0) std::memcpy(data, list.data, sizeof(ScriptTransferCommand) * size_t(list.size));
        std::free(list.data);
        list.data = data;
        list.capacity = capacity;
    }
    ScriptTransferCommand& command = list.data[list.size++];
    // The zeroes matter: callers set just the members they need and leave callback null, the
    // before and after marks false and the sub-command count 0.
    std::memset(&command, 0, sizeof(command));
    return command;
}

// --- Field storage and array slots --------------------------------------------------------------

char* FieldStorage(const ScriptTransferContext& context, int offset) {
    // A null target gives a null field address, which the type tree passes on and the other
    // transfers take as nothing to do.
    if (context.target == nullptr) return nullptr;
    // Offsets include the object header, but a struct in place has none, so it is taken off again.
    // With a header of 16 bytes, a field at offset 24 lies at target + 24 in an object and at
    // target + 8 in a struct in place.
    return static_cast<char*>(context.target) + offset - (context.heap ? 0 : int(managed::kObjectHeaderSize));
}

// Goes through memcpy, so the address needs no particular alignment and reading a pointer out of
// raw bytes breaks no aliasing rule.
template <class T>
T LoadAt(const char* address) {
    T value;
    std::memcpy(&value, address, sizeof(T));
    return value;
}
template <class T>
void StoreAt(char* address, T value) {
    std::memcpy(address, &value, sizeof(T));
}

// The elements of an array or list field in one form. A count of -1 means there is no array, as
// opposed to 0 for an empty one. For a list the count is the list's size, and the array behind it
// may be longer.
struct ArraySlot {
    ScriptingArray* array;
    int count;
};

// The list object of a list field, made (not stored) when the field is null.
ScriptingObject* ListOfField(const ScriptFieldDescriptor& descriptor, char* storage) {
    auto* list = LoadAt<ScriptingObject*>(storage);
    if (list == nullptr) {
        list = NewScriptingObject(descriptor.klass);
        if (list != nullptr) InvokeScriptingDefaultConstructor(list);
    }
    return list;
}

// Sets list for list fields and leaves it untouched for arrays, so the caller starts it at null.
// For a null list field it hands back a new list that the field does not hold yet; SetArraySlot
// stores it later, and a write simply lets it go.
ArraySlot GetArraySlot(const ScriptFieldDescriptor& descriptor, char* storage, ScriptingObject*& list) {
    if (!descriptor.isList) {
        auto* array = LoadAt<ScriptingArray*>(storage);
        return {array, array ? GetScriptingArrayLength(array) : -1};
    }
    list = ListOfField(descriptor, storage);
    if (list == nullptr) return {nullptr, -1};
    char* listBytes = reinterpret_cast<char*>(list);
    auto* items = LoadAt<ScriptingArray*>(listBytes + descriptor.listItemsOffset);
    // A list made without an items array counts as having none, which later leads to a new array
    // just as a null array field does.
    return {items, items ? LoadAt<int32_t>(listBytes + descriptor.listSizeOffset) : -1};
}

// The counterpart of GetArraySlot. For a list it puts in the array and the size first and the list
// object into the field last, so the field does not point to a new list before that list is filled
// in.
void SetArraySlot(const ScriptFieldDescriptor& descriptor, char* storage, ScriptingObject* list, ArraySlot slot) {
    if (!descriptor.isList) {
        StoreAt(storage, slot.array);
        return;
    }
    if (list == nullptr) return;
    char* listBytes = reinterpret_cast<char*>(list);
    StoreAt(listBytes + descriptor.listItemsOffset, slot.array);
    StoreAt(listBytes + descriptor.listSizeOffset, int32_t(slot.count));
    StoreAt(storage, list);
}

ScriptingArray* NewElementArray(const ScriptFieldDescriptor& descriptor, int length) {
    return CreateScriptingArray(descriptor.elementClass, descriptor.elementSize, length);
}

// --- References ---------------------------------------------------------------------------------

int32_t InstanceIDOf(ScriptingObject* object) { return object ? GetInstanceIDFromScriptingWrapper(object) : 0; }

// The wrapper of instanceID when it is of the expected class; a reference of another class reads as
// null rather than putting a wrapper of the wrong type into the field.
ScriptingObject* ReferenceFromInstanceID(int32_t instanceID, ScriptingClass* expected, uint32_t transferFlags) {
    // Zero is the ID of no object, so a null reference needs no lookup.
    if (instanceID == 0) return nullptr;
    // The loading thread never loads through the ordinary path: the ID map, or its own threaded read.
    Morva::Object* object = (transferFlags & kLoadingOnLoadingThread) != 0
                                ? ResolveInstanceReferenceThreaded(instanceID)
                                : ResolveObjectReference(instanceID);
    ScriptingObject* wrapper = object ? GetScriptingWrapper(object) : nullptr;
    if (wrapper == nullptr) return nullptr;
    // The stored ID may name an object of another type than the field has now, for instance after
    // the field's type was changed in the script.
    if (expected != nullptr && !IsScriptingSubclassOf(GetScriptingObjectClass(wrapper), expected)) return nullptr;
    return wrapper;
}

// --- Single values, per transfer kind ------------------------------------------------------------

void LeafNode(TypeTreeTransfer& transfer, const char* name, const char* typeName, const void* address, int size,
              uint32_t metaFlags) {
    // The size is set on the active node, so it has to happen between the begin and the end of the
    // transfer.
    transfer.BeginTransfer(name, typeName, address, metaFlags);
    transfer.GetActiveNode()->m_ByteSize = size;
    transfer.EndTransfer();
}

// Children lie four bytes apart from address. Without an instance address is null and has to stay
// null for each child rather than become a small offset.
void FloatChildren(TypeTreeTransfer& transfer, const char* const* names, int count, const char* address) {
    for (int i = 0; i < count; ++i) LeafNode(transfer, names[i], "float", address ? address + 4 * i : nullptr, 4, 0);
}

// --- Curves: managed objects whose data is a native curve ----------------------------------------

AnimationCurve* CurveTwin(ScriptingObject* object, int twinOffset) {
    return object ? LoadAt<AnimationCurve*>(reinterpret_cast<char*>(object) + twinOffset) : nullptr;
}

// The object at storage of a class with a native twin (curves, offsets, styles); a null one is replaced by a new
// default-constructed object, which is stored only when reading (writing a null curve writes a fresh one and leaves the
// field null).
ScriptingObject* TwinObject(ScriptingClass* klass, char* storage, bool store) {
    // Writing passes store as false so that saving an object does not change its null fields;
    // reading passes true because the value just read needs an object to live in.
    auto* object = LoadAt<ScriptingObject*>(storage);
    if (object != nullptr) return object;
    object = NewScriptingObject(klass);
    if (object == nullptr) return nullptr;
    InvokeScriptingDefaultConstructor(object);
    if (store) StoreAt(storage, object);
    return object;
}

// The twin offset is that of a field holding a pointer to native data. Both the object and that
// pointer can be null, so callers test the result.
template <class Native>
Native* NativeTwin(ScriptingObject* object, int twinOffset) {
    return object ? LoadAt<Native*>(reinterpret_cast<char*>(object) + twinOffset) : nullptr;
}

// For these kinds the descriptor needs a twin offset, and the builders drop a field whose class
// offers none.
bool HasNativeTwin(ValueKind kind) {
    return kind == kVKAnimationCurve || kind == kVKRectOffset || kind == kVKGUIStyle || kind == kVKGradient;
}

// Lets a managed style refresh what it caches from its record once the record was replaced.
void InvokeGUIStyleOnAfterDeserialize(ScriptingObject* style) {
    if (style == nullptr) return;
    const ScriptingMethod* method =
        FindScriptingMethod(GetScriptingObjectClass(style), "InternalOnAfterDeserialize", 0);
    // The method is optional: a style class without it is used as it stands.
    if (method == nullptr) return;
    ScriptingInvocationNoArgs invocation(method);
    invocation.object = style;
    invocation.Invoke();
}

// A style's nine references (eight backgrounds, then the font), in place in its record; a null field
// or element receives a new style first.
void RemapStyle(PPtrRemapTransfer& transfer, ScriptingClass* klass, int twinOffset, char* storage) {
    ScriptingObject* object = TwinObject(klass, storage, true);
    Morva::GUIStyle* twin = NativeTwin<Morva::GUIStyle>(object, twinOffset);
    // Without a native record there are no references to remap.
    if (twin == nullptr) return;
    TransferGUIStyle(transfer, *twin);
    InvokeGUIStyleOnAfterDeserialize(object);
}

// Empties the curve and sets both ends to clamping, so that a read does not depend on what the
// curve held before. The cache is invalidated after the keys are gone, as it was computed from
// them.
void ResetCurve(AnimationCurve& curve) {
    curve.GetKeysForWriting().clear();
    curve.m_PreInfinity = kInternalClamp;
    curve.m_PostInfinity = kInternalClamp;
    curve.InvalidateCache();
}

// Curves use the engine's one curve transfer.
void WriteCurve(BinaryWriteTransfer& transfer, AnimationCurve& curve) { TransferAnimationCurve(transfer, curve); }

void ReadCurve(BinaryReadTransfer& transfer, AnimationCurve& curve) {
    ResetCurve(curve);
    TransferAnimationCurve(transfer, curve);
}

// Describes one value as type tree nodes. The nodes must list the same pieces in the same order
// and with the same sizes as WriteValue puts them into the stream, or data read by the tree is
// misplaced from that field on. Storage may be null when there is no instance.
void DescribeValue(TypeTreeTransfer& transfer, const char* name, uint32_t metaFlags, ValueKind kind,
                   ScriptingClass* klass, char* storage) {
    static const char* const kXYZW[] = {"x", "y", "z", "w"};
    static const char* const kRect[] = {"x", "y", "width", "height"};
    static const char* const kRGBA[] = {"r", "g", "b", "a"};
    const ValueKindInfo& info = kValueKinds[kind];
    switch (kind) {
        case kVKString: {
            // Only there because an array transfer needs a size to refer to; the description has
            // no real count.
            int32_t size = 0;
            transfer.BeginTransfer(name, "string", storage, metaFlags);
            transfer.BeginArrayTransfer("Array", "Array", &size, kHideInEditorMask);
            LeafNode(transfer, "data", "char", nullptr, 1, 0);
            transfer.EndArrayTransfer();
            // Matches the Align at the end of WriteString and ReadString.
            transfer.Align();
            transfer.EndTransfer();
            return;
        }
        case kVKVector2:
        case kVKVector3:
        case kVKVector4:
        case kVKQuaternion:
            transfer.BeginTransfer(name, info.typeName, storage, metaFlags | kScriptVectorMask);
            // The component count comes from the byte size: a Vector3f of 12 bytes gives 3
            // children, x, y and z, and a Quaternionf of 16 gives 4.
            FloatChildren(transfer, kXYZW, info.size / 4, storage);
            transfer.EndTransfer();
            return;
        case kVKRect:
            transfer.BeginTransfer(name, info.typeName, storage, metaFlags);
            transfer.SetVersion(2);
            FloatChildren(transfer, kRect, 4, storage);
            transfer.EndTransfer();
            return;
        case kVKMatrix: {
            transfer.BeginTransfer(name, info.typeName, storage, metaFlags);
            // Builds the names e00 to e33 in place; the last byte is the terminating zero. Row 1,
            // column 2 becomes e12 and points at float 2 * 4 + 1 = 9, which is byte 36, because
            // memory holds the matrix by columns.
            char element[4] = {'e', '0', '0', 0};
            for (int row = 0; row < 4; ++row) {
                for (int column = 0; column < 4; ++column) {
                    element[1] = char('0' + row);
                    element[2] = char('0' + column);
                    LeafNode(transfer, element, "float", storage ? storage + 4 * (column * 4 + row) : nullptr, 4, 0);
                }
            }
            transfer.EndTransfer();
            return;
        }
        case kVKBounds:
            transfer.BeginTransfer(name, info.typeName, storage, metaFlags);
            transfer.BeginTransfer("m_Center", "Vector3f", storage, kScriptVectorMask);
            FloatChildren(transfer, kXYZW, 3, storage);
            transfer.EndTransfer();
            // The extent follows the centre's three floats, so it starts at byte 12.
            transfer.BeginTransfer("m_Extent", "Vector3f", storage ? storage + 12 : nullptr, kScriptVectorMask);
            FloatChildren(transfer, kXYZW, 3, storage ? storage + 12 : nullptr);
            transfer.EndTransfer();
            transfer.EndTransfer();
            return;
        case kVKColor:
            transfer.BeginTransfer(name, info.typeName, storage, metaFlags);
            FloatChildren(transfer, kRGBA, 4, storage);
            transfer.EndTransfer();
            return;
        case kVKColor32:
            transfer.BeginTransfer(name, info.typeName, storage, metaFlags);
            // The four colour bytes appear as one unsigned integer, which fits the single 4 byte
            // copy that WriteValue makes.
            LeafNode(transfer, "rgba", "unsigned int", storage, 4, 0);
            transfer.EndTransfer();
            return;
        case kVKLayerMask:
            transfer.BeginTransfer(name, info.typeName, storage, metaFlags);
            LeafNode(transfer, "m_Bits", "unsigned int", storage, 4, 0);
            transfer.EndTransfer();
            return;
        case kVKReference: {
            // The type name carries the field's class, so a reference to Texture becomes
            // PPtr<$Texture>.
            std::string typeName = "PPtr<$" + (klass ? klass->GetName() : std::string()) + ">";
            // A placeholder: describing a reference needs its shape, not the ID that the field
            // holds.
            int32_t instanceID = 0;
            transfer.BeginTransfer(name, typeName.c_str(), storage, metaFlags);
            transfer.TransferPPtr(instanceID);
            transfer.EndTransfer();
            return;
        }
        case kVKAnimationCurve: {
            // A default value stands in for the field's own, because the transfer is run here just
            // for the nodes it produces. Offsets, styles and gradients below are handled in the
            // same way.
            AnimationCurve shape;
            transfer.BeginTransfer(name, info.typeName, storage, metaFlags);
            TransferAnimationCurve(transfer, shape);
            transfer.EndTransfer();
            return;
        }
        case kVKRectOffset: {
            Morva::RectOffset shape;
            transfer.BeginTransfer(name, info.typeName, storage, metaFlags);
            TransferRectOffset(transfer, shape);
            transfer.EndTransfer();
            return;
        }
        case kVKGUIStyle: {
            Morva::GUIStyle shape;
            transfer.BeginTransfer(name, info.typeName, storage, metaFlags);
            TransferGUIStyle(transfer, shape);
            transfer.EndTransfer();
            return;
        }
        case kVKGradient: {
            Morva::Gradient shape;
            transfer.BeginTransfer(name, info.typeName, storage, metaFlags);
            shape.Transfer(transfer);
            transfer.EndTransfer();
            return;
        }
        default:
            // The scalar kinds become one leaf each. Their alignment is added by the caller, since
            // array elements are aligned after the whole array and not one by one.
            LeafNode(transfer, name, info.typeName, storage, info.size, metaFlags);
            return;
    }
}

void WriteMatrix(CachedWriter& writer, const char* storage) {
    // Rows outside, columns inside: the second float written is row 0, column 1, which lies at
    // byte 4 * (1 * 4 + 0) = 16. ReadMatrix and the node order in DescribeValue follow the same
    // path.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) writer.Write(storage + 4 * (column * 4 + row), 4);
}
void ReadMatrix(CachedReader& reader, char* storage) {
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) reader.Read(storage + 4 * (column * 4 + row), 4);
}

// Writes the length, the text and then the padding. The length counts UTF-8 bytes, not characters,
// so a single é is written with length 2. A null string writes length 0 and cannot be told from an
// empty one afterwards.
void WriteString(BinaryWriteTransfer& transfer, ScriptingString* string) {
    std::string utf8 = string ? ScriptingStringToUTF8(string) : std::string();
    CachedWriter& writer = transfer.GetCachedWriter();
    writer.Write(int32_t(utf8.size()));
    if (!utf8.empty()) writer.Write(utf8.data(), utf8.size());
    transfer.Align();
}

// A length the bytes left cannot hold reads as the empty string (the reader reports it).
ScriptingString* ReadString(BinaryReadTransfer& transfer) {
    // The count is checked against the bytes left, at one byte per character, before the buffer is
    // sized, so a damaged length cannot ask for a huge allocation.
    int32_t length = 0;
    std::string utf8;
    if (transfer.ReadCount(length, 1) && length > 0) {
        utf8.resize(size_t(length));
        transfer.ReadDirect(utf8.data(), utf8.size());
    }
    transfer.Align();
    // Makes a string even for length 0, so a string field holds an empty text and not null after a
    // read.
    return CreateScriptingStringWithLength(utf8.data(), int(utf8.size()));
}

// The plain kinds through the reader's and writer's inline paths: nearly every field is one of
// these sizes, and the copy of any length is a call and a copy of unknown size for each.
template <size_t N>
struct PlainBytes {
    char bytes[N];
};
// The size is a template argument, so both the memcpy and the write of the small struct can be
// inlined. Storage needs no alignment because the bytes pass through a local.
template <size_t N>
void WritePlainAs(CachedWriter& writer, const char* storage) {
    PlainBytes<N> value;
    std::memcpy(value.bytes, storage, N);
    writer.Write(value);
}
template <size_t N>
void ReadPlainAs(CachedReader& reader, char* storage) {
    PlainBytes<N> value;
    reader.Read(value);
    std::memcpy(storage, value.bytes, N);
}
// Sends the common sizes to the inlined form. Of the raw kinds, only the bounds with their 24
// bytes reach the default branch.
void WritePlain(CachedWriter& writer, const char* storage, size_t size) {
    switch (size) {
        case 1:
            return WritePlainAs<1>(writer, storage);
        case 2:
            return WritePlainAs<2>(writer, storage);
        case 4:
            return WritePlainAs<4>(writer, storage);
        case 8:
            return WritePlainAs<8>(writer, storage);
        case 12:
            return WritePlainAs<12>(writer, storage);
        case 16:
            return WritePlainAs<16>(writer, storage);
        default:
            writer.Write(storage, size);
    }
}
// Must accept the same sizes as WritePlain; the split changes speed, not the bytes read.
void ReadPlain(CachedReader& reader, char* storage, size_t size) {
    switch (size) {
        case 1:
            return ReadPlainAs<1>(reader, storage);
        case 2:
            return ReadPlainAs<2>(reader, storage);
        case 4:
            return ReadPlainAs<4>(reader, storage);
        case 8:
            return ReadPlainAs<8>(reader, storage);
        case 12:
            return ReadPlainAs<12>(reader, storage);
        case 16:
            return ReadPlainAs<16>(reader, storage);
        default:
            reader.Read(storage, size);
    }
}

// Writes one field or array element without alignment, because the caller knows whether padding
// follows the value or the whole array. Kinds with a native twin may make a temporary managed
// object, but the field itself is left as it was.
void WriteValue(BinaryWriteTransfer& transfer, ValueKind kind, ScriptingClass* klass, int twinOffset, char* storage) {
    CachedWriter& writer = transfer.GetCachedWriter();
    switch (kind) {
        case kVKString:
            WriteString(transfer, LoadAt<ScriptingString*>(storage));
            return;
        case kVKMatrix:
            WriteMatrix(writer, storage);
            return;
        case kVKReference: {
            // A reference goes out as the instance ID kept in the wrapper, which TransferPPtr
            // turns into its stream form. A null field gives 0.
            int32_t instanceID = InstanceIDOf(LoadAt<ScriptingObject*>(storage));
            transfer.TransferPPtr(instanceID);
            return;
        }
        case kVKAnimationCurve: {
            AnimationCurve* twin = CurveTwin(TwinObject(klass, storage, false), twinOffset);
            if (twin != nullptr) {
                WriteCurve(transfer, *twin);
            } else {
                // Something has to be written even when no twin can be had, since the reader
                // expects a curve at this place in the stream.
                AnimationCurve empty;
                ResetCurve(empty);
                WriteCurve(transfer, empty);
            }
            return;
        }
        case kVKRectOffset: {
            // A null field writes the offsets of a new one (all zero) and stays null.
            Morva::RectOffset* twin = NativeTwin<Morva::RectOffset>(TwinObject(klass, storage, false), twinOffset);
            Morva::RectOffset offsets = twin ? *twin : Morva::RectOffset();
            TransferRectOffset(transfer, offsets);
            return;
        }
        case kVKGUIStyle: {
            Morva::GUIStyle* twin = NativeTwin<Morva::GUIStyle>(TwinObject(klass, storage, false), twinOffset);
            if (twin != nullptr) {
                TransferGUIStyle(transfer, *twin);
            } else {
                // As with curves, a default style keeps the stream in step when there is no record
                // to write.
                Morva::GUIStyle style;
                TransferGUIStyle(transfer, style);
            }
            return;
        }
        case kVKGradient: {
            // A null field writes the default gradient and stays null.
            Morva::Gradient* twin = NativeTwin<Morva::Gradient>(TwinObject(klass, storage, false), twinOffset);
            Morva::Gradient gradient = twin ? *twin : Morva::Gradient();
            gradient.Transfer(transfer);
            return;
        }
        default:
            WritePlain(writer, storage, size_t(kValueKinds[kind].size));
            return;
    }
}

// The counterpart of WriteValue. Values with a native twin are read into a local first and then
// assigned, so their bytes are used up even if no managed object can be made to receive them.
void ReadValue(BinaryReadTransfer& transfer, ValueKind kind, ScriptingClass* klass, int twinOffset, char* storage) {
    switch (kind) {
        case kVKString:
            StoreAt(storage, ReadString(transfer));
            return;
        case kVKMatrix:
            ReadMatrix(transfer.GetCachedReader(), storage);
            return;
        case kVKReference: {
            int32_t instanceID = 0;
            transfer.TransferPPtr(instanceID);
            // The transfer's flags go along because they decide how the ID may be resolved on the
            // loading thread.
            StoreAt(storage, ReferenceFromInstanceID(instanceID, klass, transfer.GetFlags()));
            return;
        }
        case kVKAnimationCurve: {
            AnimationCurve curve;
            ReadCurve(transfer, curve);
            if (AnimationCurve* twin = CurveTwin(TwinObject(klass, storage, true), twinOffset)) *twin = curve;
            return;
        }
        case kVKRectOffset: {
            Morva::RectOffset offsets;
            TransferRectOffset(transfer, offsets);
            if (auto* twin = NativeTwin<Morva::RectOffset>(TwinObject(klass, storage, true), twinOffset))
                *twin = offsets;
            return;
        }
        case kVKGUIStyle: {
            // Read whole before the managed record is touched, so a damaged style never half-replaces one.
            Morva::GUIStyle style;
            TransferGUIStyle(transfer, style);
            ScriptingObject* object = TwinObject(klass, storage, true);
            if (auto* twin = NativeTwin<Morva::GUIStyle>(object, twinOffset)) {
                *twin = style;
                // Comes after the assignment, as the managed side refreshes itself from the
                // record's new contents.
                InvokeGUIStyleOnAfterDeserialize(object);
            }
            return;
        }
        case kVKGradient: {
            // The read repairs the key counts, so the twin never holds more keys than its arrays.
            Morva::Gradient gradient;
            gradient.Transfer(transfer);
            if (auto* twin = NativeTwin<Morva::Gradient>(TwinObject(klass, storage, true), twinOffset))
                *twin = gradient;
            return;
        }
        default:
            ReadPlain(transfer.GetCachedReader(), storage, size_t(kValueKinds[kind].size));
            return;
    }
}

// Shows the ID to the functor even when nothing will be written back, so a pass that just collects
// references still sees each one. In that case the old ID is returned and callers comparing old
// with new leave the field alone.
int32_t RemapInstanceID(PPtrRemapTransfer& transfer, int32_t instanceID) {
    GenerateIDFunctor* functor = transfer.GetGenerateIDFunctor();
    if (functor == nullptr) return instanceID;
    int32_t result = functor->GenerateInstanceID(instanceID, transfer.GetMetaFlags());
    return transfer.IsWritingBack() ? result : instanceID;
}

// --- Running lists ------------------------------------------------------------------------------

void RunCommands(const ScriptTransferCommand* begin, const ScriptTransferCommand* end, void* transfer, void* target,
                 bool heap, ScriptingClass* klass) {
    // Each run has its own cursor, so the same stretch of sub-commands can be run again for the
    // next array element.
    ScriptCommandCursor cursor{begin, begin, end};
    ScriptTransferContext context{heap, target, klass, &cursor, transfer};
    while (cursor.next != cursor.end) {
        const ScriptTransferCommand* command = cursor.next;
        // Moved on before the call, because a command with sub-commands expects next to point at
        // the first of them and sets it past the last.
        cursor.next = command + 1;
        command->function(*command, context);
    }
}

// The general command for a single value, compiled once per transfer type. The branches are chosen
// at compile time, so the body for one transfer holds no code of the others.
template <class Transfer>
void RunFieldCommand(const ScriptTransferCommand& command, ScriptTransferContext& context) {
    Transfer& transfer = *static_cast<Transfer*>(context.transfer);
    const ScriptFieldDescriptor& descriptor = command.descriptor;
    char* storage = FieldStorage(context, descriptor.offset);
    ValueKind kind = ValueKind(command.valueKind);
    if constexpr (Transfer::kIsTypeTree) {
        DescribeValue(transfer, descriptor.name, descriptor.metaFlags, kind, descriptor.klass, storage);
        // Follows the value's own node, in the same place where the reading and writing branches
        // align.
        if (IsNarrow(kind)) transfer.Align();
    } else {
        if (storage == nullptr) return;
        if constexpr (Transfer::kIsReading) {
            ReadValue(transfer, kind, descriptor.klass, descriptor.twinOffset, storage);
            if (IsNarrow(kind)) transfer.Align();
        } else if constexpr (Transfer::kIsWriting) {
            WriteValue(transfer, kind, descriptor.klass, descriptor.twinOffset, storage);
            // Padding belongs to the field and not to the value: a bool field takes one byte and
            // then the padding up to the next aligned position.
            if (IsNarrow(kind)) transfer.Align();
        } else if (kind == kVKReference) {
            auto* object = LoadAt<ScriptingObject*>(storage);
            if (descriptor.metaFlags != 0) transfer.PushMetaFlag(descriptor.metaFlags);
            int32_t oldID = InstanceIDOf(object);
            int32_t newID = RemapInstanceID(transfer, oldID);
            if (descriptor.metaFlags != 0) transfer.PopMetaFlag();
            // RemapInstanceID returns the old ID unless the transfer writes back, so this store
            // happens only in a pass that is meant to change the object. An ID of the wrong class
            // is stored as null.
            if (newID != oldID) StoreAt(storage, ReferenceFromInstanceID(newID, descriptor.klass, transfer.GetFlags()));
        } else if (kind == kVKGUIStyle) {
            if (descriptor.metaFlags != 0) transfer.PushMetaFlag(descriptor.metaFlags);
            RemapStyle(transfer, descriptor.klass, descriptor.twinOffset, storage);
            // The pop repeats the test of the push, so the flag stack is level again for the next
            // field.
            if (descriptor.metaFlags != 0) transfer.PopMetaFlag();
        }
    }
}

// A plain field (a number, a vector, a colour...) read or written as RunFieldCommand does it, without
// its dispatch on the transfer and the value kind: nearly every field a clone copies is one of these.
template <size_t N, bool kNarrow>
void RunPlainReadCommand(const ScriptTransferCommand& command, ScriptTransferContext& context) {
    // Takes its address, null test and padding from the same rules as RunFieldCommand; the two
    // must give the same bytes, since one list can mix both.
    char* storage = FieldStorage(context, command.descriptor.offset);
    if (storage == nullptr) return;
    BinaryReadTransfer& transfer = *static_cast<BinaryReadTransfer*>(context.transfer);
    ReadPlainAs<N>(transfer.GetCachedReader(), storage);
    if constexpr (kNarrow) transfer.Align();
}
template <size_t N, bool kNarrow>
void RunPlainWriteCommand(const ScriptTransferCommand& command, ScriptTransferContext& context) {
    char* storage = FieldStorage(context, command.descriptor.offset);
    if (storage == nullptr) return;
    BinaryWriteTransfer& transfer = *static_cast<BinaryWriteTransfer*>(context.transfer);
    WritePlainAs<N>(transfer.GetCachedWriter(), storage);
    if constexpr (kNarrow) transfer.Align();
}

ScriptCommandFunction PlainCopyFunction(ValueKind kind);

// The plain command for a field of this kind, or null for the general one.
ScriptCommandFunction PlainFieldFunction(uint16_t transferKind, ValueKind kind) {
    // Comes first because nested classes and kVKNone have no row in the table that is indexed
    // below.
    if (kind >= kVKNestedClass) return nullptr;
    if (transferKind == kScriptTransferCloneCopy) return PlainCopyFunction(kind);
    const bool narrow = IsNarrow(kind);
    const bool reading = transferKind == kScriptTransferBinaryRead;
    // Type trees and remaps need to know the kind at run time, so they stay with the general
    // command.
    if (!reading && transferKind != kScriptTransferBinaryWrite) return nullptr;
    const int size = kValueKinds[kind].size;
    // The commands below take their padding from the size, so a kind whose size and narrowness
    // disagree is left to the general command.
    if (narrow != (size == 1 || size == 2)) return nullptr;
    switch (size) {
        case 1:
            return reading ? &RunPlainReadCommand<1, true> : &RunPlainWriteCommand<1, true>;
        case 2:
            return reading ? &RunPlainReadCommand<2, true> : &RunPlainWriteCommand<2, true>;
        case 4:
            return reading ? &RunPlainReadCommand<4, false> : &RunPlainWriteCommand<4, false>;
        case 8:
            return reading ? &RunPlainReadCommand<8, false> : &RunPlainWriteCommand<8, false>;
        case 12:
            return reading ? &RunPlainReadCommand<12, false> : &RunPlainWriteCommand<12, false>;
        case 16:
            return reading ? &RunPlainReadCommand<16, false> : &RunPlainWriteCommand<16, false>;
        // Reached by the bounds with 24 bytes and by the kinds of size 0, which are no raw copies.
        default:
            return nullptr;
    }
}

// Target of a nested class's commands: a struct in place, or the object in the field (made and
// stored when null); without a target a struct has none and a class a temporary object.
bool NestedTarget(const ScriptFieldDescriptor& descriptor, const ScriptTransferContext& context, void*& target,
                  bool& heap) {
    char* storage = FieldStorage(context, descriptor.offset);
    if (descriptor.typeCode == kCodeValueType) {
        // A struct lies inside its owner, so its field address is the target itself, and heap is
        // false because no header stands in front of it.
        target = storage;
        heap = false;
        return target != nullptr;
    }
    heap = true;
    if (storage == nullptr) {
        // A temporary for running without an instance. Its constructor is not run and it is stored
        // nowhere.
        target = NewScriptingObject(descriptor.klass);
        return target != nullptr;
    }
    auto* object = LoadAt<ScriptingObject*>(storage);
    // This applies to writing as well: a null nested object is made and stored in the object being
    // written, so null does not survive as a state of such a field. The list's limited depth keeps
    // this from going on without end.
    if (object == nullptr) {
        object = NewScriptingObject(descriptor.klass);
        if (object != nullptr) {
            InvokeScriptingDefaultConstructor(object);
            StoreAt(storage, object);
        }
    }
    target = object;
    return object != nullptr;
}

// Runs the sub-commands on the object or struct in the field. The stream gets no marker for the
// nesting; its fields simply follow one another, and only the type tree shows a node around them.
template <class Transfer>
void RunNestedClassCommand(const ScriptTransferCommand& command, ScriptTransferContext& context) {
    Transfer& transfer = *static_cast<Transfer*>(context.transfer);
    const ScriptFieldDescriptor& descriptor = command.descriptor;
    const ScriptTransferCommand* first = context.cursor->next;
    const ScriptTransferCommand* end = first + command.subCommandCount;
    // The sub-commands are claimed before any early return. Otherwise the outer loop would go on
    // into them and apply their offsets to the outer object.
    context.cursor->next = end;
    void* target = nullptr;
    bool heap = true;
    bool hasTarget = NestedTarget(descriptor, context, target, heap);
    if constexpr (Transfer::kIsTypeTree) {
        transfer.BeginTransfer(descriptor.name, descriptor.klass->GetName().c_str(),
                               FieldStorage(context, descriptor.offset), descriptor.metaFlags);
        // Runs without a target too, so that a nested struct is described in full when there is no
        // instance.
        RunCommands(first, end, &transfer, hasTarget ? target : nullptr, heap, descriptor.klass);
        transfer.EndTransfer();
    } else if constexpr (Transfer::kIsRemapping) {
        if (!hasTarget) return;
        // The flags stay pushed during the whole nested run, so references deeper down are
        // remapped under them as well.
        if (descriptor.metaFlags != 0) transfer.PushMetaFlag(descriptor.metaFlags);
        RunCommands(first, end, &transfer, target, heap, descriptor.klass);
        if (descriptor.metaFlags != 0) transfer.PopMetaFlag();
    } else {
        if (!hasTarget) return;
        RunCommands(first, end, &transfer, target, heap, descriptor.klass);
    }
}

// Elements of a nested-class array: a struct in place, or the object there (made when null).
void RunNestedElements(const ScriptTransferCommand& command, const ScriptTransferCommand* first,
                       const ScriptTransferCommand* end, void* transfer, ArraySlot slot) {
    const ScriptFieldDescriptor& descriptor = command.descriptor;
    bool valueType = IsScriptingClassValueType(descriptor.elementClass);
    // A count of -1 or 0 runs no element. The same sub-commands are run from the start for each
    // one.
    for (int i = 0; i < slot.count; ++i) {
        if (valueType) {
            void* element = GetScriptingArrayElementAddress(slot.array, i, descriptor.elementSize);
            // The element's address is inside the array, so its fields are reached without a
            // header.
            RunCommands(first, end, transfer, element, false, descriptor.elementClass);
            continue;
        }
        // The loop reads and writes through the array's object accessors, so a new element is in
        // its place before the commands fill it.
        ScriptingObject* element = GetScriptingArrayObjectElement(slot.array, i);
        if (element == nullptr) {
            element = NewScriptingObject(descriptor.elementClass);
            if (element == nullptr) continue;
            InvokeScriptingDefaultConstructor(element);
            SetScriptingArrayObjectElement(slot.array, i, element);
        }
        RunCommands(first, end, transfer, element, true, descriptor.elementClass);
    }
}

// Describes an array by one sample element. A nested class is named after its element class and
// its element is called Generic Mono, while other kinds give a vector with a described value below
// it.
void DescribeArray(TypeTreeTransfer& transfer, const ScriptTransferCommand& command, const ScriptTransferCommand* first,
                   const ScriptTransferCommand* end) {
    const ScriptFieldDescriptor& descriptor = command.descriptor;
    ValueKind kind = ValueKind(command.valueKind);
    int32_t size = 0;
    if (kind == kVKNestedClass) {
        transfer.BeginTransfer(descriptor.name, descriptor.elementClass->GetName().c_str(), nullptr,
                               descriptor.metaFlags);
        transfer.BeginArrayTransfer("Array", "Array", &size, 0);
        transfer.BeginTransfer("data", "Generic Mono", nullptr, 0);
        void* temporary = nullptr;
        // The temporary gives the element's fields addresses to describe. For a struct it stays
        // null, and then the heap argument below has no effect, as a null target gives null
        // addresses.
        if (!IsScriptingClassValueType(descriptor.elementClass))
            temporary = NewScriptingObject(descriptor.elementClass);
        RunCommands(first, end, &transfer, temporary, true, descriptor.elementClass);
        transfer.EndTransfer();
        transfer.EndArrayTransfer();
        transfer.EndTransfer();
        return;
    }
    transfer.BeginTransfer(descriptor.name, "vector", nullptr, descriptor.metaFlags);
    transfer.BeginArrayTransfer("Array", "Array", &size, 0);
    DescribeValue(transfer, "data", 0, kind, descriptor.elementClass, nullptr);
    transfer.EndArrayTransfer();
    // Byte elements other than signed ones are aligned at the array as well as at the field. A
    // position that is aligned already needs no more padding, so this still agrees with the single
    // Align in WriteArray.
    if (kind == kVKBool || kind == kVKUInt8) transfer.Align();
    transfer.EndTransfer();
    if (IsNarrow(kind)) transfer.Align();
}

// Writes the count and then the elements, with padding once at the end: three bools are a 4 byte
// count, three bytes and the padding, not three padded values.
void WriteArray(BinaryWriteTransfer& transfer, const ScriptTransferCommand& command, ArraySlot slot,
                const ScriptTransferCommand* first, const ScriptTransferCommand* end) {
    ValueKind kind = ValueKind(command.valueKind);
    CachedWriter& writer = transfer.GetCachedWriter();
    writer.Write(int32_t(slot.count));
    if (kind == kVKNestedClass) {
        RunNestedElements(command, first, end, &transfer, slot);
        // Returns without aligning, since the commands of each element have already padded their
        // own narrow fields.
        return;
    }
    int elementSize = command.descriptor.elementSize;
    int rawSize = kValueKinds[kind].size;
    // Raw kinds go out in one block from the first element. Ten Vector3 values are a single write
    // of 120 bytes.
    if (rawSize != 0 && kind != kVKReference) {
        if (slot.count > 0)
            writer.Write(GetScriptingArrayElementAddress(slot.array, 0, elementSize),
                         size_t(rawSize) * size_t(slot.count));
    } else {
        // The other kinds are fetched through their element address one at a time, as each is a
        // pointer to something or, for a matrix, in another order than the stream's.
        for (int i = 0; i < slot.count; ++i)
            WriteValue(transfer, kind, command.descriptor.elementClass, command.descriptor.twinOffset,
                       static_cast<char*>(GetScriptingArrayElementAddress(slot.array, i, elementSize)));
    }
    if (IsNarrow(kind)) transfer.Align();
}

// The smallest number of bytes one element takes in the stream, for checking stored counts.
size_t MinimumEncodedSize(ValueKind kind) {
    // The reader multiplies this with the stored count: a count of 1000 strings needs at least
    // 4000 bytes left, as each string has its 4 byte length. The sizes have to be lower bounds,
    // because a value too high would refuse good data.
    switch (kind) {
        case kVKString:
            return 4;
        case kVKMatrix:
            return 64;
        case kVKReference:
            return 8;
        case kVKNestedClass:
            // The size of a nested class is not worked out here; 1 still keeps the count from
            // exceeding the number of bytes left.
            return 1;
        case kVKAnimationCurve:
            return 12;
        case kVKRectOffset:
            return kRectOffsetEncodedSize;
        case kVKGUIStyle:
            return kGUIStyleMinimumEncodedSize;
        case kVKGradient:
            return Morva::kGradientEncodedSize;
        default:
            return size_t(kValueKinds[kind].size);
    }
}

// Reuses the slot's array when the stored count equals its count, else gives it a new one. A count
// the bytes left cannot hold leaves the field with an empty array (the reader reports corruption).
void ReadArray(BinaryReadTransfer& transfer, const ScriptTransferCommand& command, ArraySlot& slot,
               const ScriptTransferCommand* first, const ScriptTransferCommand* end) {
    const ScriptFieldDescriptor& descriptor = command.descriptor;
    ValueKind kind = ValueKind(command.valueKind);
    int32_t count = 0;
    CachedReader& reader = transfer.GetCachedReader();
    // The image's count and offset stand where the element count would be, so both are read to
    // keep the position right. count stays 0, and the image is cleared so that the next field does
    // not take it for its own.
    if (reader.GetActiveResourceImage() != nullptr) {
        // Script fields keep no data in resource images: take the reference, leave the field empty.
        uint32_t imageCount = 0;
        uint32_t imageOffset = 0;
        reader.Read(imageCount);
        reader.Read(imageOffset);
        reader.ClearActiveResourceImage();
    } else {
        transfer.ReadCount(count, MinimumEncodedSize(kind));
    }
    // Reusing the array also keeps its nested objects, which are then read into, so those of their
    // fields that are not serialized keep their values. With 3 elements stored and 5 present, a
    // new array of 3 replaces the old one.
    if (slot.count != count || slot.array == nullptr) {
        slot.array = NewElementArray(descriptor, count);
        // A failed allocation is marked with -1, which tells RunArrayCommand not to store anything
        // in the field.
        slot.count = slot.array ? count : -1;
        if (slot.array == nullptr) return;
    }
    if (kind == kVKNestedClass) {
        RunNestedElements(command, first, end, &transfer, slot);
        return;
    }
    int rawSize = kValueKinds[kind].size;
    if (rawSize != 0 && kind != kVKReference) {
        // An empty array has no first element whose address could be taken.
        if (count > 0)
            transfer.ReadDirect(GetScriptingArrayElementAddress(slot.array, 0, descriptor.elementSize),
                                size_t(rawSize) * size_t(count));
    } else if (kind == kVKString || kind == kVKReference) {
        // These elements are managed pointers and are put in through the array's setter. An
        // unresolved reference gives a null element, so later ones keep their index.
        for (int i = 0; i < count; ++i) {
            ScriptingObject* element;
            if (kind == kVKString) {
                element = reinterpret_cast<ScriptingObject*>(ReadString(transfer));
            } else {
                int32_t instanceID = 0;
                transfer.TransferPPtr(instanceID);
                element = ReferenceFromInstanceID(instanceID, descriptor.elementClass, transfer.GetFlags());
            }
            SetScriptingArrayObjectElement(slot.array, i, element);
        }
    } else {
        // What is left are matrices and the kinds with a native twin. Twin objects already in a
        // reused array keep their identity and get new contents.
        for (int i = 0; i < count; ++i)
            ReadValue(transfer, kind, descriptor.elementClass, descriptor.twinOffset,
                      static_cast<char*>(GetScriptingArrayElementAddress(slot.array, i, descriptor.elementSize)));
    }
    // One Align for the whole array, as in WriteArray.
    if (IsNarrow(kind)) transfer.Align();
}

// Touches arrays of nested classes, references and styles; an array of any other kind has no IDs
// and passes through unchanged.
void RemapArray(PPtrRemapTransfer& transfer, const ScriptTransferCommand& command, ArraySlot slot,
                const ScriptTransferCommand* first, const ScriptTransferCommand* end) {
    const ScriptFieldDescriptor& descriptor = command.descriptor;
    // Pushed once around all elements rather than for each of them, since the flags belong to the
    // field.
    if (descriptor.metaFlags != 0) transfer.PushMetaFlag(descriptor.metaFlags);
    if (command.valueKind == kVKNestedClass) {
        RunNestedElements(command, first, end, &transfer, slot);
    } else if (command.valueKind == kVKReference) {
        for (int i = 0; i < slot.count; ++i) {
            ScriptingObject* element = GetScriptingArrayObjectElement(slot.array, i);
            int32_t oldID = InstanceIDOf(element);
            int32_t newID = RemapInstanceID(transfer, oldID);
            // Elements whose ID stays the same are not written, so a pass that does not write back
            // leaves the array as it is.
            if (newID != oldID)
                SetScriptingArrayObjectElement(
                    slot.array, i, ReferenceFromInstanceID(newID, descriptor.elementClass, transfer.GetFlags()));
        }
    } else if (command.valueKind == kVKGUIStyle) {
        for (int i = 0; i < slot.count; ++i)
            RemapStyle(transfer, descriptor.elementClass, descriptor.twinOffset,
                       static_cast<char*>(GetScriptingArrayElementAddress(slot.array, i, descriptor.elementSize)));
    }
    if (descriptor.metaFlags != 0) transfer.PopMetaFlag();
}

// Finds the field's array or list, hands its elements to the transfer and stores the result where
// the transfer may change the object.
template <class Transfer>
void RunArrayCommand(const ScriptTransferCommand& command, ScriptTransferContext& context) {
    Transfer& transfer = *static_cast<Transfer*>(context.transfer);
    const ScriptFieldDescriptor& descriptor = command.descriptor;
    const ScriptTransferCommand* first = context.cursor->next;
    const ScriptTransferCommand* end = first + command.subCommandCount;
    // Done first, so that each of the returns below leaves the outer loop behind this array's
    // sub-commands.
    context.cursor->next = end;
    if constexpr (Transfer::kIsTypeTree) {
        DescribeArray(transfer, command, first, end);
    } else {
        char* storage = FieldStorage(context, descriptor.offset);
        ScriptingObject* list = nullptr;
        ArraySlot slot = storage ? GetArraySlot(descriptor, storage, list) : ArraySlot{nullptr, -1};
        if constexpr (Transfer::kIsWriting) {
            // A null field writes as an empty array and stays null.
            if (slot.count == -1) slot = {NewElementArray(descriptor, 0), 0};
            WriteArray(transfer, command, slot, first, end);
        } else if constexpr (Transfer::kIsReading) {
            if (storage == nullptr) return;
            ReadArray(transfer, command, slot, first, end);
            // Stores even a reused array, which also puts a newly made list object into a field
            // that was null. With a count of -1 no array could be made and the field keeps its old
            // value.
            if (slot.count != -1) SetArraySlot(descriptor, storage, list, slot);
        } else {
            if (storage == nullptr) return;
            // A null field takes part as an empty array, and it becomes a real empty array if the
            // remap writes back.
            if (slot.count == -1) slot = {NewElementArray(descriptor, 0), 0};
            RemapArray(transfer, command, slot, first, end);
            if (transfer.IsWritingBack() && slot.count != -1) SetArraySlot(descriptor, storage, list, slot);
        }
    }
}

template <class Transfer>
void RunCallbackCommand(const ScriptTransferCommand& command, ScriptTransferContext& context) {
    // Writing runs the before callback and reading the after one. A remap runs the before callback
    // in any case and the after callback if it writes back. A type tree runs neither. Since the
    // builder puts the before command first and the after command last, the callbacks enclose the
    // fields of their object.
    bool run = false;
    if constexpr (Transfer::kIsWriting) {
        run = command.isBefore;
    } else if constexpr (Transfer::kIsReading) {
        run = command.isAfter;
    } else if constexpr (Transfer::kIsRemapping) {
        run = command.isBefore || static_cast<Transfer*>(context.transfer)->IsWritingBack();
    }
    // A struct held in place has no object to call the method on.
    if (!run || context.target == nullptr || !context.heap) return;
    ScriptingInvocationNoArgs invocation(command.callback);
    invocation.object = static_cast<ScriptingObject*>(context.target);
    invocation.Invoke();
}

// --- Copying for a clone ------------------------------------------------------------------------
// Each command gives the target what writing the source and reading the bytes back, then remapping,
// would give it, without the bytes: the same fresh objects where the read would make them, the
// target's own arrays and nested objects where the read reuses them, and the source's null nested
// objects made and stored, as writing them does.

struct ScriptFieldCopy {
    // Either the start of a managed object or the address of a struct in place. The context's heap
    // flag applies to it too, so the two sides are always walked in pairs.
    void* source;  // laid out as the context's target (heap or in place)
    GenerateIDFunctor* functor;
    // Each nested level adds its field's flags to a new copy of this struct, so nothing has to be
    // popped when the level ends.
    uint32_t metaFlags;  // the remap's flags so far, as its pushes would have them
};

// Valid only in commands of the clone copy, where the context's transfer points at a
// ScriptFieldCopy.
ScriptFieldCopy& CopyOf(const ScriptTransferContext& context) {
    return *static_cast<ScriptFieldCopy*>(context.transfer);
}

char* SourceStorage(const ScriptTransferContext& context, int offset) {
    // Unlike FieldStorage this has no null test: the entry point refuses a null source, and nested
    // copies start only when both sides exist.
    return static_cast<char*>(CopyOf(context).source) + offset - (context.heap ? 0 : int(managed::kObjectHeaderSize));
}

bool HasSurrogates(ScriptingString* string) {
    // Finds halves of surrogate pairs as well as whole pairs. A correct pair merely costs the
    // conversion, while a lone half may come out changed, as it would from the stream.
    const char16_t* chars = string->Chars();
    for (int32_t i = 0, n = string->Length(); i < n; ++i)
        if (chars[i] >= 0xD800 && chars[i] <= 0xDFFF) return true;
    return false;
}

// Texts never change, so the clone shares the source's; null reads back as the empty text, and a text
// with surrogates goes through the same conversion as the stream.
ScriptingString* CopiedString(ScriptingString* string) {
    if (string == nullptr) return CreateScriptingStringWithLength("", 0);
    if (!HasSurrogates(string)) return string;
    std::string utf8 = ScriptingStringToUTF8(string);
    return CreateScriptingStringWithLength(utf8.data(), int(utf8.size()));
}

// The reference read back from the source's, then remapped.
ScriptingObject* CopiedReference(ScriptingObject* wrapper, ScriptingClass* expected, const ScriptFieldCopy& copy,
                                 uint32_t metaFlags) {
    const int32_t instanceID = InstanceIDOf(wrapper);
    // A null reference stays null and is not shown to the functor.
    if (instanceID == 0) return nullptr;
    ScriptingObject* read;
    // A live wrapper names its object directly: the ID map would answer the same object.
    if (Morva::Object* object = GetCachedPtrFromScriptingWrapper(wrapper)) {
        // Goes back from the object to its wrapper instead of taking the source's reference as it
        // is, so the clone gets the wrapper bound to the object.
        read = GetScriptingWrapper(object);
        if (read != nullptr && expected != nullptr && !IsScriptingSubclassOf(GetScriptingObjectClass(read), expected))
            read = nullptr;
    } else {
        // Reached when the wrapper has an ID but no live object behind it. The lookup by ID is
        // what reading the stream would do, and it may still find or load the object.
        read = ReferenceFromInstanceID(instanceID, expected, kIsCloningObject);
    }
    if (read == nullptr || copy.functor == nullptr) return read;
    // Taken from the wrapper that was found, which after a class mismatch would already have been
    // dropped as null.
    const int32_t oldID = InstanceIDOf(read);
    // The flags of the enclosing fields and those of this field are joined, as the pushes of a
    // remap would leave them.
    const int32_t newID = copy.functor->GenerateInstanceID(oldID, copy.metaFlags | metaFlags);
    if (newID == oldID) return read;
    // A clone the remap holds needs no lookup by its ID.
    if (Morva::Object* clone = copy.functor->GeneratedObject(newID)) {
        ScriptingObject* wrapper = GetScriptingWrapper(clone);
        // The clone is held to the field's class as well, so this shortcut gives the same answer
        // as ReferenceFromInstanceID below.
        if (wrapper != nullptr && expected != nullptr &&
            !IsScriptingSubclassOf(GetScriptingObjectClass(wrapper), expected))
            return nullptr;
        return wrapper;
    }
    return ReferenceFromInstanceID(newID, expected, kIsCloningObject);
}

// Values with a native twin (curves, offsets, gradients) through their own transfer, so the clone's
// twin is exactly what the stream would carry.
void RoundTripValue(ValueKind kind, ScriptingClass* klass, int twinOffset, char* from, char* to) {
    // Writes the value into memory and reads it back into the other field. With a null source the
    // write uses a temporary object and leaves the source null, while the read makes and stores an
    // object in the target, so the two never share a native twin.
    std::vector<uint8_t> bytes;
    MemoryCacheWriter cache(bytes);
    CachedWriter writer;
    writer.InitWrite(cache);
    BinaryWriteTransfer write(kIsCloningObject);
    write.SetWriter(writer);
    WriteValue(write, kind, klass, twinOffset, from);
    // The writer buffers, so it has to be completed before bytes is read and its size is taken.
    writer.CompleteWriting();
    MemoryCacheReader source(bytes);
    CachedReader reader;
    reader.InitRead(source, 0, bytes.size());
    BinaryReadTransfer read(kIsCloningObject);
    read.SetReader(reader);
    ReadValue(read, kind, klass, twinOffset, to);
    reader.End();
}

void CopyValue(ValueKind kind, ScriptingClass* klass, int twinOffset, uint32_t metaFlags, const ScriptFieldCopy& copy,
               char* from, char* to) {
    switch (kind) {
        case kVKString:
            StoreAt(to, CopiedString(LoadAt<ScriptingString*>(from)));
            return;
        case kVKMatrix:
            // Both sides are memory, so the row order of the stream does not matter and the 16
            // floats are copied as they lie.
            std::memcpy(to, from, 64);
            return;
        case kVKReference:
            StoreAt(to, CopiedReference(LoadAt<ScriptingObject*>(from), klass, copy, metaFlags));
            return;
        // Styles are missing here because CopiesStraight turns down a list that contains one, so
        // they do not reach this function.
        case kVKAnimationCurve:
        case kVKRectOffset:
        case kVKGradient:
            RoundTripValue(kind, klass, twinOffset, from, to);
            return;
        default:
            std::memcpy(to, from, size_t(kValueKinds[kind].size));
            return;
    }
}

// Copies without any padding, as there is no stream to keep aligned. The source and the target
// field have the same offset because both objects are walked with the same class.
template <size_t N>
void RunCopyPlainCommand(const ScriptTransferCommand& command, ScriptTransferContext& context) {
    std::memcpy(FieldStorage(context, command.descriptor.offset), SourceStorage(context, command.descriptor.offset), N);
}

void RunCopyFieldCommand(const ScriptTransferCommand& command, ScriptTransferContext& context) {
    const ScriptFieldDescriptor& descriptor = command.descriptor;
    CopyValue(ValueKind(command.valueKind), descriptor.klass, descriptor.twinOffset, descriptor.metaFlags,
              CopyOf(context), SourceStorage(context, descriptor.offset), FieldStorage(context, descriptor.offset));
}

// The object a nested class's field holds, made with its constructor and stored when null.
ScriptingObject* NestedObject(ScriptingClass* klass, char* storage) {
    // Stores what it makes on whichever side it is called for, whereas TwinObject leaves that to
    // its caller.
    auto* object = LoadAt<ScriptingObject*>(storage);
    if (object != nullptr) return object;
    object = NewScriptingObject(klass);
    if (object == nullptr) return nullptr;
    InvokeScriptingDefaultConstructor(object);
    StoreAt(storage, object);
    return object;
}

void CopyNested(const ScriptTransferCommand* first, const ScriptTransferCommand* end, const ScriptFieldCopy& outer,
                uint32_t metaFlags, void* source, void* target, bool heap, ScriptingClass* klass) {
    // Sets up the next level: another source, the same functor, and the outer flags joined with
    // those of the field being entered.
    ScriptFieldCopy nested{source, outer.functor, outer.metaFlags | metaFlags};
    RunCommands(first, end, &nested, target, heap, klass);
}

void RunCopyNestedClassCommand(const ScriptTransferCommand& command, ScriptTransferContext& context) {
    const ScriptFieldDescriptor& descriptor = command.descriptor;
    const ScriptTransferCommand* first = context.cursor->next;
    const ScriptTransferCommand* end = first + command.subCommandCount;
    // The same claim on the sub-commands as in RunNestedClassCommand, needed here before the early
    // returns.
    context.cursor->next = end;
    char* from = SourceStorage(context, descriptor.offset);
    char* to = FieldStorage(context, descriptor.offset);
    if (descriptor.typeCode == kCodeValueType) {
        // Both sides are addresses inside their owners, so no object is made and the fields are
        // copied in place.
        CopyNested(first, end, CopyOf(context), descriptor.metaFlags, from, to, false, descriptor.klass);
        return;
    }
    // Writing makes the source's missing object as reading makes the target's.
    ScriptingObject* source = NestedObject(descriptor.klass, from);
    ScriptingObject* target = NestedObject(descriptor.klass, to);
    // If one side could not be made the field is left there, and the rest of the list still runs.
    if (source == nullptr || target == nullptr) return;
    CopyNested(first, end, CopyOf(context), descriptor.metaFlags, source, target, true, descriptor.klass);
}

void CopyNestedElements(const ScriptTransferCommand& command, const ScriptTransferCommand* first,
                        const ScriptTransferCommand* end, const ScriptFieldCopy& copy, ArraySlot from, ArraySlot to) {
    const ScriptFieldDescriptor& descriptor = command.descriptor;
    const bool valueType = IsScriptingClassValueType(descriptor.elementClass);
    // The caller has made both counts equal, so one index serves both arrays.
    for (int i = 0; i < to.count; ++i) {
        if (valueType) {
            CopyNested(first, end, copy, descriptor.metaFlags,
                       GetScriptingArrayElementAddress(from.array, i, descriptor.elementSize),
                       GetScriptingArrayElementAddress(to.array, i, descriptor.elementSize), false,
                       descriptor.elementClass);
            continue;
        }
        ScriptingObject* pair[2] = {GetScriptingArrayObjectElement(from.array, i),
                                    GetScriptingArrayObjectElement(to.array, i)};
        ScriptingArray* arrays[2] = {from.array, to.array};
        // Side 0 is the source and side 1 the target. A missing element is made and stored on each
        // side separately, so the source's array is filled as a write would fill it.
        for (int side = 0; side < 2; ++side) {
            if (pair[side] != nullptr) continue;
            pair[side] = NewScriptingObject(descriptor.elementClass);
            if (pair[side] == nullptr) continue;
            InvokeScriptingDefaultConstructor(pair[side]);
            SetScriptingArrayObjectElement(arrays[side], i, pair[side]);
        }
        // An element without a partner is skipped, and the others keep their index.
        if (pair[0] == nullptr || pair[1] == nullptr) continue;
        CopyNested(first, end, copy, descriptor.metaFlags, pair[0], pair[1], true, descriptor.elementClass);
    }
}

void RunCopyArrayCommand(const ScriptTransferCommand& command, ScriptTransferContext& context) {
    const ScriptFieldDescriptor& descriptor = command.descriptor;
    const ScriptTransferCommand* first = context.cursor->next;
    const ScriptTransferCommand* end = first + command.subCommandCount;
    context.cursor->next = end;
    const ScriptFieldCopy& copy = CopyOf(context);
    char* fromStorage = SourceStorage(context, descriptor.offset);
    char* toStorage = FieldStorage(context, descriptor.offset);

    // The source's elements; a missing array or list is written as an empty one.
    ArraySlot from{nullptr, 0};
    // The source is looked at directly instead of through GetArraySlot, since that would make a
    // new list for a null field just to find it empty.
    if (!descriptor.isList) {
        from.array = LoadAt<ScriptingArray*>(fromStorage);
        from.count = from.array ? GetScriptingArrayLength(from.array) : 0;
    } else if (auto* list = LoadAt<ScriptingObject*>(fromStorage)) {
        char* listBytes = reinterpret_cast<char*>(list);
        from.array = LoadAt<ScriptingArray*>(listBytes + descriptor.listItemsOffset);
        from.count = from.array ? LoadAt<int32_t>(listBytes + descriptor.listSizeOffset) : 0;
    }
    if (from.array == nullptr) from.count = 0;

    // The target keeps its array when the count is the same, as the read does.
    ScriptingObject* list = nullptr;
    ArraySlot to = GetArraySlot(descriptor, toStorage, list);
    // With 3 elements in the source and 5 in the target the clone gets a new array of 3. Equal
    // counts keep the target's array and the nested objects in it.
    if (to.count != from.count || to.array == nullptr) {
        to.array = NewElementArray(descriptor, from.count);
        // Leaves the target's field as it was, like a read that gets no array.
        if (to.array == nullptr) return;
        to.count = from.count;
    }
    const ValueKind kind = ValueKind(command.valueKind);
    if (kind == kVKNestedClass) {
        CopyNestedElements(command, first, end, copy, from, to);
    } else if (kValueKinds[kind].size != 0 && kind != kVKReference) {
        // With no elements the source array may be null, so its element address must not be asked
        // for.
        if (to.count > 0)
            std::memcpy(GetScriptingArrayElementAddress(to.array, 0, descriptor.elementSize),
                        GetScriptingArrayElementAddress(from.array, 0, descriptor.elementSize),
                        size_t(kValueKinds[kind].size) * size_t(to.count));
    } else if (kind == kVKString || kind == kVKReference) {
        // Strings and references are set through the array's setter, and each may come out as
        // another object than the source's.
        for (int i = 0; i < to.count; ++i) {
            ScriptingObject* element = GetScriptingArrayObjectElement(from.array, i);
            ScriptingObject* copied =
                kind == kVKString
                    ? reinterpret_cast<ScriptingObject*>(CopiedString(reinterpret_cast<ScriptingString*>(element)))
                    : CopiedReference(element, descriptor.elementClass, copy, descriptor.metaFlags);
            SetScriptingArrayObjectElement(to.array, i, copied);
        }
    } else {
        for (int i = 0; i < to.count; ++i)
            CopyValue(kind, descriptor.elementClass, descriptor.twinOffset, descriptor.metaFlags, copy,
                      static_cast<char*>(GetScriptingArrayElementAddress(from.array, i, descriptor.elementSize)),
                      static_cast<char*>(GetScriptingArrayElementAddress(to.array, i, descriptor.elementSize)));
    }
    // Needed even when the array was reused, because the list object may be a new one that the
    // field does not hold yet.
    SetArraySlot(descriptor, toStorage, list, to);
}

// Classes with serialization callbacks or styles are never copied straight (see CopiesStraight).
void RunCopyRefusedCommand(const ScriptTransferCommand&, ScriptTransferContext&) {
    ErrorString("A script field that cannot be copied straight reached the clone's copy");
}

// The plain copy for a field of this size, or null for the general one.
ScriptCommandFunction PlainCopyFunction(ValueKind kind) {
    // Keeps nested classes and kVKNone away from the table, which has no row for them.
    if (kind >= kVKNestedClass) return nullptr;
    switch (kValueKinds[kind].size) {
        case 1:
            return &RunCopyPlainCommand<1>;
        case 2:
            return &RunCopyPlainCommand<2>;
        case 4:
            return &RunCopyPlainCommand<4>;
        case 8:
            return &RunCopyPlainCommand<8>;
        case 12:
            return &RunCopyPlainCommand<12>;
        case 16:
            return &RunCopyPlainCommand<16>;
        default:
            // Bounds with 24 bytes and the kinds of size 0 go to RunCopyFieldCommand, which
            // handles both.
            return nullptr;
    }
}

// --- Building lists -----------------------------------------------------------------------------

struct KindFunctions {
    // The four commands of one transfer kind. The builder picks from such a set, so it needs to
    // know nothing about the transfers themselves.
    ScriptCommandFunction field;
    ScriptCommandFunction array;
    ScriptCommandFunction nestedClass;
    ScriptCommandFunction callback;
};
template <class Transfer>
constexpr KindFunctions kKindFunctions = {&RunFieldCommand<Transfer>, &RunArrayCommand<Transfer>,
                                          &RunNestedClassCommand<Transfer>, &RunCallbackCommand<Transfer>};
constexpr KindFunctions kCopyFunctions = {&RunCopyFieldCommand, &RunCopyArrayCommand, &RunCopyNestedClassCommand,
                                          &RunCopyRefusedCommand};

// Chosen once per command at build time, so a run does not ask for the kind again. A value not
// listed gets the type tree's functions.
const KindFunctions& FunctionsForKind(uint16_t kind) {
    switch (kind) {
        case kScriptTransferBinaryRead:
            return kKindFunctions<BinaryReadTransfer>;
        case kScriptTransferBinaryWrite:
            return kKindFunctions<BinaryWriteTransfer>;
        case kScriptTransferPPtrRemap:
            return kKindFunctions<PPtrRemapTransfer>;
        case kScriptTransferCloneCopy:
            return kCopyFunctions;
        default:
            return kKindFunctions<TypeTreeTransfer>;
    }
}

// A kind with bits in its high byte asks for a list of reference-holding fields. A plain int is
// then left out, and a nested class without any commands disappears too.
bool ReferencesOnly(uint16_t kind) { return (kind >> 8) != 0; }

// Passed by value from level to level: going to a base class changes klass alone, and going into a
// nested class changes klass and adds one to depth.
struct BuildState {
    ScriptingClass* klass;
    const KnownClasses* known;
    int depth;
    uint16_t kind;
};

void BuildClassCommands(const BuildState& state, ScriptTransferCommandList& list, bool baseCall);

// The operation of a field or element type, or kVKNone. Enumerations of other underlying types
// than int and byte are reported (once per build of each kind).
ValueKind ChooseValueKind(ScriptingClass* klass, int code, const KnownClasses& known, ScriptingField* field,
                          bool& holdsReferences, uint32_t& metaFlags) {
    holdsReferences = false;
    static const ValueKind kByCode[] = {kVKBool, kVKChar,   kVKSInt8,  kVKUInt8, kVKSInt16, kVKUInt16, kVKInt,
                                        kVKUInt, kVKSInt64, kVKUInt64, kVKFloat, kVKDouble, kVKString};
    // Codes 2 to 14 are the primitives and the string, so the index is the code less 2: bool (2)
    // gives entry 0, int (8) entry 6 and string (14) entry 12.
    if (code >= 2 && code <= 14) {
        if (code == 2) metaFlags |= kTreatIntegerValueAsBoolean;
        return kByCode[code - 2];
    }
    if (klass == nullptr) return kVKNone;
    const std::pair<ScriptingClass*, ValueKind> identities[] = {
        {known.vector3, kVKVector3},    {known.vector2, kVKVector2},       {known.vector4, kVKVector4},
        {known.rect, kVKRect},          {known.quaternion, kVKQuaternion}, {known.matrix, kVKMatrix},
        {known.bounds, kVKBounds},      {known.color, kVKColor},           {known.color32, kVKColor32},
        {known.layerMask, kVKLayerMask}};
    // Compares classes by identity, so a struct of the same name from a script is not taken for
    // the engine's. These checks come before the nested-class route, which would otherwise take
    // such structs apart field by field.
    for (const auto& identity : identities)
        if (identity.first != nullptr && identity.first == klass) return identity.second;
    // An enumeration is written as its underlying integer. Code 8 is int and code 5 is byte; with
    // another one the field is reported and left out of the list.
    if (IsScriptingClassEnum(klass)) {
        int underlying = GetScriptingTypeCode(GetScriptingClassElementType(klass));
        if (underlying == 8) return kVKInt;
        if (underlying == 5) return kVKUInt8;
        std::string message = "Unsupported enum type '" + GetScriptingClassName(klass) + "' used for field '" +
                              GetScriptingFieldName(field) + "' in class '" +
                              GetScriptingClassName(GetScriptingFieldParent(field)) + "'";
        ReportLogMessage(message, __LINE__, 1);
        return kVKNone;
    }
    if (known.animationCurve != nullptr && klass == known.animationCurve) return kVKAnimationCurve;
    if (known.rectOffset != nullptr && klass == known.rectOffset) return kVKRectOffset;
    if (known.gradient != nullptr && klass == known.gradient) return kVKGradient;
    if (known.guiStyle != nullptr && klass == known.guiStyle) {
        holdsReferences = true;  // texture and font references
        return kVKGUIStyle;
    }
    // Any class derived from the engine's Object is stored as an ID and not by its fields, so
    // shared objects stay shared and cycles between them do no harm.
    if (code == kCodeClass && known.engineObject != nullptr && IsScriptingSubclassOf(klass, known.engineObject)) {
        holdsReferences = true;
        return kVKReference;
    }
    // No single value fits. The caller then tries the type as a nested class.
    return kVKNone;
}

// The native value of a curve, offset or style object hangs from its first field.
int TwinOffset(ScriptingClass* klass) {
    // Relies on the managed class declaring its native pointer first. Moving that field or adding
    // one before it would make each access through the twin offset read the wrong memory. A class
    // without fields gives -1, which drops the field.
    std::vector<ScriptingField*> fields;
    GetScriptingClassFields(klass, fields);
    return fields.empty() ? -1 : GetScriptingFieldOffset(fields[0]);
}

// Decides whether a type may be taken apart into its fields. It has to be marked serializable and
// be concrete, and its assembly has to be known to the manager.
bool PassesNestedClassTest(ScriptingClass* klass) {
    if (klass == nullptr || (GetScriptingClassFlags(klass) & kTypeSerializable) == 0) return false;
    if (IsScriptingClassAbstract(klass) || IsScriptingClassInterface(klass) || IsScriptingClassEnum(klass))
        return false;
    ScriptingImage* image = GetScriptingClassImage(klass);
    // Types of the core library are refused even when they are marked serializable, so a
    // System.DateTime field is left out.
    if (image == nullptr || image == GetScriptingCorlibImage()) return false;
    MonoManager* manager = GetMonoManagerPtr();
    return manager != nullptr && manager->GetAssemblyIndex(image) != -1;
}

// Builds klass into a temporary list carrying the depth-message flag both ways; false when the
// class is not nested-serializable or (references-only kinds) yields nothing.
bool BuildNested(const BuildState& state, ScriptingClass* klass, ScriptTransferCommandList& list,
                 ScriptTransferCommandList& nested) {
    // Refused before anything is built, so nested stays empty and the caller can free it in either
    // case.
    if (!PassesNestedClassTest(klass)) return false;
    nested.depthMessageLogged = list.depthMessageLogged;
    BuildClassCommands({klass, state.known, state.depth + 1, state.kind}, nested, false);
    if (nested.depthMessageLogged) list.depthMessageLogged = true;
    // An empty class still counts for the full kinds, because its node belongs in the type tree;
    // in a references-only list it would have nothing to do.
    return !ReferencesOnly(state.kind) || nested.size > 0;
}

// Appends the nested commands unchanged. Their sub-command counts are relative to their own
// position, so they stay right wherever the block ends up.
void AppendAll(ScriptTransferCommandList& list, const ScriptTransferCommandList& nested) {
    for (int i = 0; i < nested.size; ++i) {
        ScriptTransferCommand copy = nested.data[i];
        AppendCommand(list) = copy;
    }
}

void FillDescriptor(ScriptFieldDescriptor& descriptor, ScriptingField* field, ScriptingClass* klass, int code,
                    uint32_t metaFlags) {
    // Takes the address of the field's stored name without copying it, which keeps the descriptor
    // plain data.
    descriptor.name = field->GetName().c_str();
    descriptor.klass = klass;
    descriptor.offset = GetScriptingFieldOffset(field);
    descriptor.typeCode = code;
    descriptor.metaFlags = metaFlags;
}

// Adds the command for an array or list field. A list is treated as the array it keeps inside,
// plus the offsets needed to reach that array and the size.
void AddArrayFieldCommand(const BuildState& state, ScriptTransferCommandList& list, ScriptingField* field,
                          ScriptingClass* fieldClass, uint32_t metaFlags) {
    ScriptFieldDescriptor descriptor{};
    FillDescriptor(descriptor, field, fieldClass, GetScriptingTypeCode(fieldClass), metaFlags);
    ScriptingClass* arrayClass = fieldClass;
    if (GetScriptingTypeCode(fieldClass) != kCodeSzArray) {
        ScriptingField* items = GetListItemsField(fieldClass);
        ScriptingField* size = FindScriptingField(fieldClass, "_size");
        // A list class without both fields cannot be read this way, so the field is skipped.
        if (items == nullptr || size == nullptr) return;
        descriptor.isList = true;
        descriptor.listItemsOffset = GetScriptingFieldOffset(items);
        descriptor.listSizeOffset = GetScriptingFieldOffset(size);
        // From here on the element type is taken from the list's inner array, and the rest is the
        // same for arrays and lists.
        arrayClass = GetScriptingFieldType(items);
    }
    ScriptingClass* elementClass = GetScriptingClassElementType(arrayClass);
    if (elementClass == nullptr) return;
    int elementCode = GetScriptingTypeCode(elementClass);
    descriptor.elementClass = elementClass;
    descriptor.elementSize = GetScriptingClassArrayElementSize(elementClass);

    const KindFunctions& functions = FunctionsForKind(state.kind);
    bool holdsReferences = false;
    uint32_t flags = descriptor.metaFlags;
    ValueKind kind = ChooseValueKind(elementClass, elementCode, *state.known, field, holdsReferences, flags);
    // ChooseValueKind may have added a flag, as it does for bool elements, so the result goes back
    // into the descriptor.
    descriptor.metaFlags = flags;
    if (HasNativeTwin(kind) && (descriptor.twinOffset = TwinOffset(elementClass)) < 0) return;
    if (kind != kVKNone) {
        if (ReferencesOnly(state.kind) && !holdsReferences) return;
        ScriptTransferCommand& command = AppendCommand(list);
        command.function = functions.array;
        command.descriptor = descriptor;
        command.valueKind = kind;
        return;
    }
    // Stops elements that are themselves arrays, so int[][] gets no command, and enumerations that
    // ChooseValueKind turned down.
    if ((elementCode != kCodeValueType && elementCode != kCodeClass) || IsScriptingClassEnum(elementClass)) return;
    BuildState elementState = state;  // the element list is built one level deeper
    ScriptTransferCommandList nested;
    if (BuildNested(elementState, elementClass, list, nested)) {
        ScriptTransferCommand& command = AppendCommand(list);
        command.function = functions.array;
        command.descriptor = descriptor;
        command.valueKind = kVKNestedClass;
        command.subCommandCount = nested.size;
        // Comes after the last use of command, because appending may move the list's storage and
        // leave that reference dangling.
        AppendAll(list, nested);
    }
    FreeScriptTransferCommandList(nested);
}

void AddFieldCommand(const BuildState& state, ScriptTransferCommandList& list, ScriptingField* field,
                     ScriptingClass* fieldClass, int code, uint32_t metaFlags) {
    // Tested first because a list is a class too and would otherwise be tried as a nested one.
    if (IsScriptArrayOrListClass(fieldClass)) {
        AddArrayFieldCommand(state, list, field, fieldClass, metaFlags);
        return;
    }
    ScriptFieldDescriptor descriptor{};
    FillDescriptor(descriptor, field, fieldClass, code, metaFlags);
    const KindFunctions& functions = FunctionsForKind(state.kind);
    bool holdsReferences = false;
    ValueKind kind = ChooseValueKind(fieldClass, code, *state.known, field, holdsReferences, descriptor.metaFlags);
    if (HasNativeTwin(kind) && (descriptor.twinOffset = TwinOffset(fieldClass)) < 0) return;
    if (kind != kVKNone) {
        if (ReferencesOnly(state.kind) && !holdsReferences) return;
        ScriptTransferCommand& command = AppendCommand(list);
        // Plain values of read, write and clone copy get the shorter command. The descriptor is
        // filled in either way, since type and offset are needed by both.
        ScriptCommandFunction plain = PlainFieldFunction(state.kind, kind);
        command.function = plain != nullptr ? plain : functions.field;
        command.descriptor = descriptor;
        command.valueKind = kind;
        return;
    }
    // A primitive never gets here, and an enumeration does only if its underlying type was
    // refused, which must not turn it into a nested struct.
    if ((code != kCodeValueType && code != kCodeClass) || IsScriptingClassEnum(fieldClass)) return;
    ScriptTransferCommandList nested;
    if (BuildNested(state, fieldClass, list, nested)) {
        ScriptTransferCommand& command = AppendCommand(list);
        command.function = functions.nestedClass;
        command.descriptor = descriptor;
        command.valueKind = kVKNestedClass;
        command.subCommandCount = nested.size;
        // As in AddArrayFieldCommand, command must not be used after this call.
        AppendAll(list, nested);
    }
    FreeScriptTransferCommandList(nested);
}

// Adds a command if klass implements the callback interface. References-only lists get it too, so
// a nested class that has callbacks but no references keeps its place in them.
void AddCallbackCommand(const BuildState& state, ScriptTransferCommandList& list, const char* methodName,
                        bool isBefore) {
    ScriptingClass* receiver = state.known->callbackReceiver;
    if (receiver == nullptr || !IsScriptingSubclassOf(state.klass, receiver)) return;
    // A struct in place has no object to call the method on, so it gets no command.
    if (IsScriptingClassValueType(state.klass)) return;
    const ScriptingMethod* method = nullptr;
    // Resolving an interface method needs an object, so one is made just for that; its constructor
    // is not run.
    ScriptingObject* temporary = NewScriptingObject(state.klass);
    const ScriptingMethod* interfaceMethod = FindScriptingMethod(receiver, methodName, 0);
    if (temporary != nullptr && interfaceMethod != nullptr)
        method = ResolveScriptingVirtualMethod(temporary, interfaceMethod);
    // If the lookup gave nothing or just the interface's own declaration, which has no body to
    // run, the method is searched by name in the class.
    if (method == nullptr || method == interfaceMethod) method = FindScriptingMethod(state.klass, methodName, 0);
    if (method == nullptr) return;
    ScriptTransferCommand& command = AppendCommand(list);
    command.function = FunctionsForKind(state.kind).callback;
    command.callback = method;
    command.isBefore = isBefore;
    command.isAfter = !isBefore;
}

// Gives Game::Player for a class Player in the namespace Game, and Player alone without a
// namespace.
std::string ClassDisplayName(ScriptingClass* klass) {
    std::string ns = GetScriptingClassNamespace(klass);
    std::string name = GetScriptingClassName(klass);
    return ns.empty() ? name : ns + "::" + name;
}

bool ShouldSerializeField(ScriptTransferCommandList& list, ScriptingClass* klass, int depth, ScriptingField* field,
                          const KnownClasses& known, uint32_t& metaFlags) {
    // Set before the tests, so the caller finds this flag even for a field that is turned down.
    metaFlags = kSerializedScriptFieldMask;
    uint32_t attributes = GetScriptingFieldFlags(field);
    if ((attributes & (kFieldStatic | kFieldInitOnly | kFieldNotSerialized)) != 0) return false;
    ScriptingClass* fieldClass = GetScriptingFieldType(field);
    int code = GetScriptingTypeCode(fieldClass);
    // The comparison with 32 keeps the shift within the width of the mask.
    if (code < 32 && ((1u << code) & kUnserializedCodeMask) != 0) return false;
    // The same test for the elements of a plain array, so long[] is left out just as long is.
    if (code == kCodeSzArray) {
        int elementCode = GetScriptingTypeCode(GetScriptingClassElementType(fieldClass));
        if (elementCode < 32 && ((1u << elementCode) & kUnserializedCodeMask) != 0) return false;
    }
    if (code == kCodeClass) {
        // Delegates refer to code and targets, not to data, and are left out whatever their
        // access.
        if (known.multicastDelegate != nullptr && IsScriptingSubclassOf(fieldClass, known.multicastDelegate))
            return false;
        // A class holding a field of its own type, such as a linked node with its next node, would
        // nest until the depth limit, so the field is dropped here without a message. Engine
        // objects are exempt since they are stored as references. An array of the own type is not
        // caught here and ends at the depth limit.
        if (fieldClass == klass && !(known.engineObject && IsScriptingSubclassOf(klass, known.engineObject)))
            return false;
    }
    if (depth >= kMaxScriptSerializationDepth && (code == kCodeClass || IsScriptArrayOrListClass(fieldClass))) {
        // The flag travels with the lists through nested builds and from one transfer kind to the
        // next, so a cycle that is met many times gives one message.
        if (!list.depthMessageLogged) {
            list.depthMessageLogged = true;
            std::string message = "Serialization depth limit exceeded at '" + ClassDisplayName(klass) +
                                  "'. There may be an object composition cycle in one or more of your serialized "
                                  "classes.";
            // The script's asset gives the message its context; the table is only read on the main thread.
            int contextID = 0;
            MonoManager* manager = GetMonoManagerPtr();
            if (manager != nullptr && Thread::CurrentThreadIsMainThread()) {
                if (MonoScript* script = manager->FindScriptForClass(klass)) contextID = script->GetInstanceID();
            }
            ReportLogMessage(message, __LINE__, 1, contextID);
        }
        return false;
    }
    if (GetScriptingFieldName(field).find('.') != std::string::npos) return false;
    // Public fields pass by themselves. Others need the attribute on the class that declares them
    // or on the field itself.
    if (IsPublicFieldAccess(attributes)) return true;
    if (known.serializePrivateVariables != nullptr &&
        ScriptingClassHasAttribute(klass, known.serializePrivateVariables))
        return true;
    return known.serializeField != nullptr && ScriptingFieldHasAttribute(field, known.serializeField);
}

// Puts out the before callback, the fields of the base classes, the own fields and the after
// callback. For B derived from A derived from MonoBehaviour the order is before, A's fields, B's
// fields, after. This is the order of the stream, so changing it makes existing data unreadable.
void BuildClassCommands(const BuildState& state, ScriptTransferCommandList& list, bool baseCall) {
    const KnownClasses& known = *state.known;
    // Only the most derived class adds callbacks; without this test each base class would add its
    // own pair and the methods would run several times.
    if (!baseCall) AddCallbackCommand(state, list, "OnBeforeSerialize", true);
    ScriptingClass* parent = GetScriptingClassParent(state.klass);
    // The walk ends below the engine's script base classes, whose own fields do not belong to the
    // script's data.
    if (parent != nullptr && parent != known.monoBehaviour && parent != known.scriptableObject &&
        parent != known.systemObject) {
        BuildState base = state;
        base.klass = parent;
        BuildClassCommands(base, list, true);
    }
    std::vector<ScriptingField*> fields;
    // Fields are taken in the order the class reports them, and that order becomes the order in
    // the stream.
    GetScriptingClassFields(state.klass, fields);
    for (ScriptingField* field : fields) {
        uint32_t metaFlags = 0;
        if (!ShouldSerializeField(list, state.klass, state.depth, field, known, metaFlags)) continue;
        ScriptingClass* fieldClass = GetScriptingFieldType(field);
        AddFieldCommand(state, list, field, fieldClass, GetScriptingTypeCode(fieldClass), metaFlags);
    }
    if (!baseCall) AddCallbackCommand(state, list, "OnAfterDeserialize", false);
}

// Serialization callbacks must see the stream's order of events, and a style's references are remapped
// inside its native record: such classes keep the serialized road.
bool CopiesStraight(const ScriptTransferCommandList& list) {
    // Looks through the flat list, so callbacks and styles inside nested classes count as well.
    for (int i = 0; i < list.size; ++i)
        if (list.data[i].callback != nullptr || list.data[i].valueKind == kVKGUIStyle) return false;
    return true;
}

void BuildList(ScriptingClass* klass, uint16_t kind, const KnownClasses& known, ScriptTransferCommandList& list) {
    BuildClassCommands({klass, &known, 0, kind}, list, false);
    // Worked out once with the list, so a clone can ask for it without another scan. Lists of the
    // other kinds have it false.
    list.copiesStraight = kind == kScriptTransferCloneCopy && CopiesStraight(list);
}

// Fetches the class's list from the cache, or builds one for this call alone, and runs it from the
// top object. The kind has to belong to the transfer type, because the commands cast the untyped
// pointer back without a check.
template <class Transfer>
void TransferScriptFields(Transfer& transfer, uint16_t kind, ScriptingObject* instance, ScriptingClass* klass,
                          ScriptTransferCommandCacheSlot* cacheSlot) {
    if (klass == nullptr) return;
    bool logged = false;
    const ScriptTransferCommandList* list = GetScriptTransferCommands(cacheSlot, klass, kind, logged);
    ScriptTransferCommandList temporary;
    // Happens without a cache slot. The result is the same, but the price of the build is paid on
    // each call.
    if (list == nullptr) {
        KnownClasses known = LookUpKnownClasses();
        BuildList(klass, kind, known, temporary);
        list = &temporary;
    }
    RunCommands(list->data, list->data + list->size, &transfer, instance, true, klass);
    // Frees nothing when the cached list was used, since temporary is then still empty.
    FreeScriptTransferCommandList(temporary);
}

}  // namespace

// Leaves an empty list behind, so it can be freed a second time or filled again.
void FreeScriptTransferCommandList(ScriptTransferCommandList& list) {
    std::free(list.data);
    list.data = nullptr;
    list.size = 0;
    list.capacity = 0;
}

// Frees the filled slots and then the cache. No thread may still be running one of its lists, as
// they are handed out as bare pointers.
void FreeScriptTransferCommandCache(ScriptTransferCommandCache* cache) {
    if (cache == nullptr) return;
    for (int i = 0; i < cache->count; ++i) FreeScriptTransferCommandList(cache->slots[i].list);
    delete cache;
}

void SetScriptTransferCommandCacheBuildHook(void (*hook)()) { s_BuildHook = hook; }

bool IsScriptArrayOrListClass(ScriptingClass* klass) {
    return klass != nullptr && (GetScriptingTypeCode(klass) == kCodeSzArray || IsGenericListClass(klass));
}

bool ShouldSerializeScriptField(ScriptTransferCommandList& list, ScriptingClass* klass, int depth,
                                ScriptingField* field, uint32_t& metaFlags) {
    // Looks up the known classes on each call; the builders use the inner function and share one
    // lookup instead.
    KnownClasses known = LookUpKnownClasses();
    return ShouldSerializeField(list, klass, depth, field, known, metaFlags);
}

// Returns the list of one kind and builds the lists of all five on the first request for a class.
// The pointer stays valid for as long as the cache in the slot does.
const ScriptTransferCommandList* GetScriptTransferCommands(ScriptTransferCommandCacheSlot* cacheSlot,
                                                           ScriptingClass* klass, uint16_t kind,
                                                           bool& depthMessageLogged) {
    if (cacheSlot == nullptr) return nullptr;
    ScriptTransferCommandCache* cache = cacheSlot->load(std::memory_order_acquire);
    // The body runs at most once: whether the exchange succeeds or fails, cache is not null
    // afterwards.
    while (cache == nullptr) {
        static const uint16_t kOrder[] = {kScriptTransferBinaryRead, kScriptTransferBinaryWrite,
                                          kScriptTransferTypeTree, kScriptTransferPPtrRemap, kScriptTransferCloneCopy};
        KnownClasses known = LookUpKnownClasses();
        auto* built = new ScriptTransferCommandCache();
        for (uint16_t each : kOrder) {
            ScriptTransferCommandCache::Slot& slot = built->slots[built->count++];
            slot.kind = each;
            // Hands the flag from list to list and back to the caller, so the five builds of a
            // class with a cycle report it once.
            slot.list.depthMessageLogged = depthMessageLogged;
            BuildList(klass, each, known, slot.list);
            if (slot.list.depthMessageLogged) depthMessageLogged = true;
        }
        if (s_BuildHook != nullptr) s_BuildHook();
        ScriptTransferCommandCache* expected = nullptr;
        // Several threads may build at the same time without a lock, and the first to get here
        // wins. The release half makes the finished lists visible to a thread that loads the
        // pointer with acquire.
        if (cacheSlot->compare_exchange_strong(expected, built, std::memory_order_acq_rel)) {
            cache = built;
        } else {
            // Another thread was faster. The own cache has not been seen by anyone, so it can be
            // deleted, and expected now holds the winner's.
            FreeScriptTransferCommandCache(built);
            cache = expected;
        }
    }
    for (int i = 0; i < cache->count; ++i)
        if (cache->slots[i].kind == kind) return &cache->slots[i].list;
    // A kind that is not among the five gives null, and the caller builds a temporary list for it.
    return nullptr;
}

// This and the three functions below pair a transfer type with its kind, which is what makes the
// cast inside the commands valid.
void TransferScriptFieldsBinaryRead(BinaryReadTransfer& transfer, ScriptingObject* instance, ScriptingClass* klass,
                                    ScriptTransferCommandCacheSlot* cacheSlot) {
    TransferScriptFields(transfer, kScriptTransferBinaryRead, instance, klass, cacheSlot);
}
void TransferScriptFieldsBinaryWrite(BinaryWriteTransfer& transfer, ScriptingObject* instance, ScriptingClass* klass,
                                     ScriptTransferCommandCacheSlot* cacheSlot) {
    TransferScriptFields(transfer, kScriptTransferBinaryWrite, instance, klass, cacheSlot);
}
void TransferScriptFieldsPPtrRemap(PPtrRemapTransfer& transfer, ScriptingObject* instance, ScriptingClass* klass,
                                   ScriptTransferCommandCacheSlot* cacheSlot) {
    TransferScriptFields(transfer, kScriptTransferPPtrRemap, instance, klass, cacheSlot);
}
// The one direction that also works with a null instance, as its commands describe fields that
// have no address.
void TransferScriptFieldsTypeTree(TypeTreeTransfer& transfer, ScriptingObject* instance, ScriptingClass* klass,
                                  ScriptTransferCommandCacheSlot* cacheSlot) {
    TransferScriptFields(transfer, kScriptTransferTypeTree, instance, klass, cacheSlot);
}

// Copies the fields directly and returns true, or returns false with the target untouched if the
// class has callbacks or styles. The caller then has to clone by writing and reading. Null
// sub-objects of the source may be created on the way, so the source is not purely read.
bool CopyScriptFieldsForClone(ScriptingObject* source, ScriptingObject* target, ScriptingClass* klass,
                              ScriptTransferCommandCacheSlot* cacheSlot, GenerateIDFunctor* functor) {
    if (source == nullptr || target == nullptr || klass == nullptr) return false;
    bool logged = false;
    const ScriptTransferCommandList* list =
        GetScriptTransferCommands(cacheSlot, klass, kScriptTransferCloneCopy, logged);
    ScriptTransferCommandList temporary;
    if (list == nullptr) {
        KnownClasses known = LookUpKnownClasses();
        BuildList(klass, kScriptTransferCloneCopy, known, temporary);
        list = &temporary;
    }
    const bool straight = list->copiesStraight;
    if (straight) {
        // The flags start at zero and grow with each nested level. A null functor is allowed and
        // leaves references pointing to the same objects as the source's.
        ScriptFieldCopy copy{source, functor, 0};
        RunCommands(list->data, list->data + list->size, &copy, target, true, klass);
    }
    // straight was copied out before this, because list may point at the temporary that is freed
    // here.
    FreeScriptTransferCommandList(temporary);
    return straight;
}
