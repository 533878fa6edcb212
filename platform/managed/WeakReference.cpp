/*
 * Holds an object through a weak GC handle that the reference owns, and finds a class by its
 * written type name. FindClassByTypeName cuts the text into assembly, array suffix, namespace and
 * short name, looks the class up, and turns it into an array class if there was a suffix.
 */
#include "platform/managed/WeakReference.h"

#include <string>

#include "platform/managed/GCHandle.h"
#include "platform/managed/Metadata.h"

namespace System {
WeakReference::WeakReference(Object* target) : handle_(managed::NewWeakGCHandle(target)) {}

Object* WeakReference::get_Target() const { return managed::GetGCHandleTarget(handle_); }

void WeakReference::set_Target(Object* target) {
    uint32_t old = handle_;
    // The new handle is stored before the old one is freed, so handle_ never names a freed one.
    handle_ = managed::NewWeakGCHandle(target);
    managed::FreeGCHandle(old);
}

void WeakReference::Finalize() {
    managed::FreeGCHandle(handle_);
    // A later use passes 0, the value of a reference never given a target, not the freed handle.
    handle_ = 0;
}
}  // namespace System

namespace managed {
namespace {
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}
}  // namespace

Class* FindClassByTypeName(std::string_view name) {
    name = Trim(name);
    std::string_view assembly;
    size_t comma = std::string_view::npos;
    int depth = 0;
    for (size_t i = 0; i < name.size() && comma == std::string_view::npos; ++i) {
        if (name[i] == '[') ++depth;
        if (name[i] == ']') --depth;
        if (name[i] == ',' && depth == 0) comma = i;  // the one in "[,]" is the array's rank
    }
    // "Game.Foo[,], Main, Version=1" splits at the comma after the bracket: assembly "Main", name
    // "Game.Foo[,]", then rank 2, namespace "Game" and short name "Foo".
    if (comma != std::string_view::npos) {
        assembly = Trim(name.substr(comma + 1));
        assembly = Trim(assembly.substr(0, assembly.find(',')));
        name = Trim(name.substr(0, comma));
    }
    int rank = 0;
    if (name.size() > 2 && name.substr(name.size() - 2) == "[]") {
        rank = 1;
        name.remove_suffix(2);
    } else if (name.size() > 3 && name.substr(name.size() - 3) == "[,]") {
        rank = 2;
        name.remove_suffix(3);
    }
    size_t dot = name.rfind('.');
    std::string_view ns = dot == std::string_view::npos ? std::string_view() : name.substr(0, dot);
    std::string_view shortName = dot == std::string_view::npos ? name : name.substr(dot + 1);
    if (shortName.empty()) return nullptr;
    Class* k = nullptr;
    if (!assembly.empty()) {
        Image* image = FindImage(assembly);
        k = image ? image->FindClass(ns, shortName) : nullptr;
    } else {
        k = FindClassAnywhere(ns, shortName);
    }
    if (k == nullptr || rank == 0) return k;
    return GetArrayClass(k, rank);
}
}  // namespace managed
