/*
 * Builds the tree while an object's transfer description runs. BeginTransfer opens a node below
 * the active one and EndTransfer closes it, folding its size and alignment mark into its father,
 * so calls must be paired and nested like the fields. Sizes therefore grow from the leaves
 * upwards, and -1 stands for a variable size.
 */
#include "Runtime/Serialization/TypeTreeTransfer.h"

TypeTreeTransfer::TypeTreeTransfer(TypeTree& root, uint32_t flags, const void* object, size_t objectSize)
    : TransferBase(flags),
      m_Root(root),
      m_ActiveFather(nullptr),
      m_ObjectStart(static_cast<const char*>(object)),
      m_ObjectSize(objectSize),
      m_Index(0) {}

void TypeTreeTransfer::BeginTransfer(const char* name, const char* typeName, const void* fieldAddress,
                                     uint32_t metaFlags) {
    TypeTree* node;
    if (m_ActiveFather != nullptr) {
        TypeTree* father = m_ActiveFather;
        // The active node and its ancestors are each the last child of their father, so growing
        // this vector moves only closed siblings.
        node = &father->AddChild();
        node->m_Type = typeName;
        node->m_Name = name;
        // Flags are inherited from the father, except the mark that tells about the father's other
        // children.
        node->m_MetaFlag = (metaFlags | father->m_MetaFlag) & ~uint32_t(kAnyChildUsesAlignBytesFlag);
        // Sums start at 0; the constructor's -1 would make the node count as variable.
        node->m_ByteSize = 0;
    } else {
        node = &m_Root;
        node->m_Father = nullptr;
        node->m_Type = typeName;
        node->m_Name = name;
        node->m_MetaFlag = metaFlags;
        node->m_ByteSize = 0;
    }
    if ((node->m_MetaFlag & kDebugPropertyMask) != 0 && (m_Flags & kOmitDebugPropertyIndices) != 0) {
        node->m_Index = -1;
    } else {
        node->m_Index = m_Index++;
    }
    m_ActiveFather = node;
    const char* field = static_cast<const char*>(fieldAddress);
    node->m_DirectPtr = const_cast<void*>(fieldAddress);
    node->m_ByteOffset = -1;
    // The range is half-open, so a size of 0 accepts no address.
    if (m_ObjectStart != nullptr && field != nullptr && field >= m_ObjectStart && field < m_ObjectStart + m_ObjectSize)
        node->m_ByteOffset = int32_t(field - m_ObjectStart);
}

void TypeTreeTransfer::EndTransfer() {
    TypeTree* child = m_ActiveFather;
    if (child == nullptr) return;
    TypeTree* father = child->m_Father;
    m_ActiveFather = father;
    if (father == nullptr) return;
    // One variable child makes the father variable, and so on up to the root.
    if (child->m_ByteSize == -1 || father->m_ByteSize == -1)
        father->m_ByteSize = -1;
    else
        father->m_ByteSize += child->m_ByteSize;
    if ((child->m_MetaFlag & kAnyChildUsesAlignBytesFlag) != 0) father->m_MetaFlag |= kAnyChildUsesAlignBytesFlag;
}

void TypeTreeTransfer::BeginArrayTransfer(const char* name, const char* typeName, const void* countAddress,
                                          uint32_t metaFlags) {
    BeginTransfer(name, typeName, nullptr, metaFlags);
    m_ActiveFather->m_IsArray = 1;
    BeginTransfer("size", "int", countAddress, 0);
    m_ActiveFather->m_ByteSize = 4;
    EndTransfer();
}

void TypeTreeTransfer::EndArrayTransfer() {
    // Replaces the sum of count and one element, since the element count is not part of the
    // layout.
    m_ActiveFather->m_ByteSize = -1;
    EndTransfer();
}

void TypeTreeTransfer::SetVersion(int version) {
    if (m_ActiveFather != nullptr) m_ActiveFather->m_Version = version;
}

// Marks the last closed child of the open node, so it must follow that child's EndTransfer.
// Ancestors further up learn of it as each level closes.
void TypeTreeTransfer::Align() {
    if (m_ActiveFather == nullptr || m_ActiveFather->m_Children.empty()) return;
    m_ActiveFather->m_Children.back().m_MetaFlag |= kAlignBytesFlag;
    m_ActiveFather->m_MetaFlag |= kAnyChildUsesAlignBytesFlag;
}

void TypeTreeTransfer::TransferPPtr(int32_t& instanceID) {
    int32_t pathID = 0;
    BeginTransfer("m_FileID", "int", &instanceID, kHideInEditorMask);
    m_ActiveFather->m_ByteSize = 4;
    EndTransfer();
    // The path ID has no field of its own in the object, so a local stands in and the offset stays
    // -1.
    BeginTransfer("m_PathID", "int", &pathID, kHideInEditorMask);
    m_ActiveFather->m_ByteSize = 4;
    EndTransfer();
}

void TypeTreeTransfer::TransferTypeless(uint32_t* byteSize, const char* name, uint32_t metaFlags) {
    BeginArrayTransfer(name, "TypelessData", byteSize, metaFlags);
    BeginTransfer("data", "UInt8", nullptr, metaFlags);
    m_ActiveFather->m_ByteSize = 1;
    EndTransfer();
    EndArrayTransfer();
    // The array node is closed by now, so the mark lands on the whole typeless block and not on
    // "data".
    Align();
}
