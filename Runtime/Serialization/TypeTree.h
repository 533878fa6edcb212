#pragma once
// TypeTree: the self-description of a class's serialized layout, one node per field.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/Memory/STLAllocator.h"

class TypeTree;
// Type trees and their texts live under the TypeTree label.
typedef std::basic_string<char, std::char_traits<char>, StlAllocator<char, MemoryLabel::TypeTree>> TypeTreeString;
typedef std::vector<TypeTree, StlAllocator<TypeTree, MemoryLabel::TypeTree>> TypeTreeChildren;

class TypeTree {
  public:
    TypeTree();
    TypeTree(const TypeTree& other);
    TypeTree& operator=(const TypeTree& other);
    TypeTree(TypeTree&& other) noexcept;
    TypeTree& operator=(TypeTree&& other) noexcept;
    ~TypeTree() = default;

    // Children are owned by value, in transfer order; their parent links are kept right.
    TypeTreeChildren m_Children;
    TypeTree* m_Father;
    TypeTreeString m_Type;
    TypeTreeString m_Name;
    int32_t m_ByteSize;
    int32_t m_Index;
    int32_t m_IsArray;
    int32_t m_Version;
    uint32_t m_MetaFlag;
    int32_t m_ByteOffset;
    void* m_DirectPtr;

    TypeTree& AddChild();
    void FixParentLinks();

    // An indented dump, for debugging and tests.
    std::string DebugString() const;
};

// Equal byte sizes, names, type names, versions and align bits, and equal children in order.
bool CompareTypeTrees(const TypeTree& a, const TypeTree& b);
// Dotted path of child names below node; null when a name matches no child.
const TypeTree* FindTypeTreeChildByPath(const TypeTree& node, const char* path);
// The same walk from a root, each name compared by length and bytes.
const TypeTree* FindTypeTreeNodeByPath(const TypeTree& root, const char* path);
