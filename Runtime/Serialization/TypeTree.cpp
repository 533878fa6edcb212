/*
 * Implements the node type of the layout tree: copying and moving whole subtrees, adding children,
 * dumping, comparing and looking up nodes by path. Nodes own their children by value and point
 * back at their father by raw address, so copies and moves have to set the father links of the
 * children they take over.
 */
#include "Runtime/Serialization/TypeTree.h"

#include <cstdio>
#include <cstring>

#include "Runtime/Serialization/TransferFlags.h"

TypeTree::TypeTree()
    : m_Father(nullptr),
      m_ByteSize(-1),
      m_Index(-1),
      m_IsArray(0),
      m_Version(1),
      m_MetaFlag(0),
      m_ByteOffset(-1),
      m_DirectPtr(nullptr) {}

TypeTree::TypeTree(const TypeTree& other)
    : m_Children(other.m_Children),
      m_Father(nullptr),
      m_Type(other.m_Type),
      m_Name(other.m_Name),
      m_ByteSize(other.m_ByteSize),
      m_Index(other.m_Index),
      m_IsArray(other.m_IsArray),
      m_Version(other.m_Version),
      m_MetaFlag(other.m_MetaFlag),
      m_ByteOffset(other.m_ByteOffset),
      m_DirectPtr(other.m_DirectPtr) {
    // A copied child starts with a null father, so the links can only be set once the children sit
    // in this node's own vector.
    FixParentLinks();
}

TypeTree& TypeTree::operator=(const TypeTree& other) {
    if (this == &other) return *this;
    // Copying first lets other be a node below this one, whose storage the assignment releases.
    TypeTree copy(other);
    TypeTree* father = m_Father;
    *this = std::move(copy);
    m_Father = father;
    return *this;
}

// Being noexcept lets std::vector move nodes instead of copying whole subtrees when it grows.
TypeTree::TypeTree(TypeTree&& other) noexcept
    : m_Children(std::move(other.m_Children)),
      m_Father(nullptr),
      m_Type(std::move(other.m_Type)),
      m_Name(std::move(other.m_Name)),
      m_ByteSize(other.m_ByteSize),
      m_Index(other.m_Index),
      m_IsArray(other.m_IsArray),
      m_Version(other.m_Version),
      m_MetaFlag(other.m_MetaFlag),
      m_ByteOffset(other.m_ByteOffset),
      m_DirectPtr(other.m_DirectPtr) {
    // The vector's buffer changes owner but the children keep their addresses, so only this one
    // level needs new links.
    for (TypeTree& child : m_Children) child.m_Father = this;
}

// Leaves m_Father alone, because the node keeps its place in its own tree and takes over only the
// content.
TypeTree& TypeTree::operator=(TypeTree&& other) noexcept {
    if (this == &other) return *this;
    m_Children = std::move(other.m_Children);
    m_Type = std::move(other.m_Type);
    m_Name = std::move(other.m_Name);
    m_ByteSize = other.m_ByteSize;
    m_Index = other.m_Index;
    m_IsArray = other.m_IsArray;
    m_Version = other.m_Version;
    m_MetaFlag = other.m_MetaFlag;
    m_ByteOffset = other.m_ByteOffset;
    m_DirectPtr = other.m_DirectPtr;
    for (TypeTree& child : m_Children) child.m_Father = this;
    return *this;
}

void TypeTree::FixParentLinks() {
    for (TypeTree& child : m_Children) {
        child.m_Father = this;
        child.FixParentLinks();
    }
}

// The returned reference holds until the next AddChild on the same node, which may reallocate the
// vector.
TypeTree& TypeTree::AddChild() {
    // A reallocation moves the earlier children; their move constructor relinks their subtrees.
    m_Children.emplace_back();
    TypeTree& child = m_Children.back();
    child.m_Father = this;
    return child;
}

static void DumpNode(const TypeTree& node, int depth, std::string& out) {
    out.append(size_t(depth) * 2, ' ');
    out.append(node.m_Type.c_str()).append(" ").append(node.m_Name.c_str());
    out += " size " + std::to_string(node.m_ByteSize) + " index " + std::to_string(node.m_Index) + " flags 0x";
    char hex[16];
    std::snprintf(hex, sizeof(hex), "%x", node.m_MetaFlag);
    out += hex;
    out += "\n";
    for (const TypeTree& child : node.m_Children) DumpNode(child, depth + 1, out);
}

std::string TypeTree::DebugString() const {
    std::string out;
    DumpNode(*this, 0, out);
    return out;
}

bool CompareTypeTrees(const TypeTree& a, const TypeTree& b) {
    // Index, offset, m_IsArray and address are not compared, so trees built from different live
    // objects of a class can be equal.
    if (a.m_ByteSize != b.m_ByteSize || a.m_Name != b.m_Name || a.m_Type != b.m_Type || a.m_Version != b.m_Version)
        return false;
    if ((a.m_MetaFlag & kAlignBytesFlag) != (b.m_MetaFlag & kAlignBytesFlag)) return false;
    if (a.m_Children.size() != b.m_Children.size()) return false;
    for (size_t i = 0; i < a.m_Children.size(); ++i)
        if (!CompareTypeTrees(a.m_Children[i], b.m_Children[i])) return false;
    return true;
}

// Each round matches one name between dots among the direct children, and the first match wins.
// For "a.b" it compares "a" with length 1, steps down, then compares "b" and returns that node.
const TypeTree* FindTypeTreeChildByPath(const TypeTree& node, const char* path) {
    const TypeTree* current = &node;
    const char* cursor = path;
    for (;;) {
        const char* dot = std::strchr(cursor, '.');
        size_t length = dot != nullptr ? size_t(dot - cursor) : std::strlen(cursor);
        const TypeTree* found = nullptr;
        for (const TypeTree& child : current->m_Children) {
            // Comparing the length first keeps "m_Mat" from matching "m_Materials".
            if (child.m_Name.size() == length && std::memcmp(child.m_Name.data(), cursor, length) == 0) {
                found = &child;
                break;
            }
        }
        if (found == nullptr) return nullptr;
        current = found;
        if (dot == nullptr) return current;
        // After a trailing dot the next name is empty, and matches only a child with an empty
        // name.
        cursor = dot + 1;
    }
}

const TypeTree* FindTypeTreeNodeByPath(const TypeTree& root, const char* path) {
    return FindTypeTreeChildByPath(root, path);
}
