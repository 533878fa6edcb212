// The resource cache index as the resource manager loads it at start-up: a TOC folder whose file
// names and contents come from the input (records of a name length byte, the name, a content length
// byte, the content), read by a new index; then the input's names as item names through the
// index's check, and the accepted ones entered, looked up and removed again.
#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "framework/core/CoreRegistration.h"
#include "framework/services/ServicesRegistration.h"
#include "game/resources/core/FileSystem.h"
#include "game/resources/core/ResourcesRegistration.h"
#include "platform/ios/Application.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "testsupport/ScriptingSetup.h"

namespace {

void RegisterResourceClasses() {
    Pinwale::RegisterFrameworkClasses();
    Pinwale::RegisterServicesClasses();
    Pellings::RegisterResourcesClasses();
}

void StartResourceWorld() {
    static bool started = [] {
        testsupport::ScriptingSetup setup;
        setup.registerGameClasses = &RegisterResourceClasses;
        testsupport::StartScriptingWorld(setup);
        char home[] = "/tmp/morva-fuzz-toc-XXXXXX";
        if (::mkdtemp(home) != nullptr) ios::SetHomeDirectory(home);
        return true;
    }();
    (void)started;
}

void EmptyFolder(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    std::vector<std::string> names;
    while (dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
    ::closedir(dir);
    for (const std::string& name : names)
        if (name != "." && name != "..") ::unlink((folder + "/" + name).c_str());
}

// A file name the TOC folder can hold: no "/", no NUL, not "." or "..", at most 200 bytes.
std::string FolderSafeName(const std::string& raw) {
    std::string name;
    for (char c : raw) name.push_back(c == '/' || c == '\0' ? '_' : c);
    if (name.size() > 200) name.resize(200);
    if (name.empty() || name == "." || name == "..") name = "x" + name;
    return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartResourceWorld();
    managed::CatchManaged([&] {
        const std::string toc = Pellings::FileSystem::get_ToCPath()->ToUTF8();
        Pellings::FileSystem* empty = managed::New<Pellings::FileSystem>();  // makes the folders
        empty->Format();
        EmptyFolder(toc);
        std::vector<std::string> names;
        size_t at = 0;
        while (at < size) {
            const size_t nameLength = data[at++];
            const std::string name(reinterpret_cast<const char*>(data + at), std::min(nameLength, size - at));
            at += name.size();
            const size_t contentLength = at < size ? data[at++] : 0;
            const std::string content(reinterpret_cast<const char*>(data + at), std::min(contentLength, size - at));
            at += content.size();
            names.push_back(name);
            std::ofstream(toc + "/" + FolderSafeName(name) + ".toc", std::ios::binary) << content;
        }
        Pellings::FileSystem* index = managed::New<Pellings::FileSystem>();
        for (const std::string& name : names) {
            System::String* item = System::String::New(name);
            if (!Pellings::FileSystem::IsValidItemName(item)) continue;
            index->AddEntry(item, static_cast<int32_t>(name.size()));
            if (index->Contains(item)) index->GetVersion(item);
            index->RemoveEntry(item);
        }
        index->Format();
    });
    return 0;
}
