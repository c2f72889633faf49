#include "engine/package/CodePatch.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <map>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace engine::code_patch {
namespace {
struct Slots {
    std::vector<std::pair<std::string, void**>> order;
    std::map<std::string, void**, std::less<>> byName;
    std::map<void**, void*> originals;
    // What a patch being loaded has rebound, to put back when it fails.
    std::vector<std::pair<void**, void*>> undo;
};
Slots& S() {
    static Slots s;
    return s;
}

bool rebind(const char* name, void* function) {
    if (!name || !function) return false;
    auto it = S().byName.find(std::string_view(name));
    if (it == S().byName.end()) {
        Log::w("[CodePatch] {} is not patchable", name);
        return false;
    }
    S().undo.emplace_back(it->second, *it->second);
    *it->second = function;
    return true;
}

void* current(const char* name) {
    if (!name) return nullptr;
    auto it = S().byName.find(std::string_view(name));
    return it == S().byName.end() ? nullptr : *it->second;
}

const PatchApi kApi{rebind, current};
}  // namespace

void declare(const char* name, void** slot) {
    if (S().byName.emplace(name, slot).second) {
        S().order.emplace_back(name, slot);
        S().originals.emplace(slot, *slot);
    }
}

void revertAll() {
    for (auto& [slot, original] : S().originals) *slot = original;
}

std::vector<std::string> names() {
    std::vector<std::string> out;
    for (auto& [name, slot] : S().order) out.push_back(name);
    return out;
}

bool load(std::string_view bytes, std::string* error) {
    auto fail = [error](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (bytes.empty()) return fail("the patch is empty");
    // The bytes go to an anonymous in-memory file, never to a path another process could change under us.
    int fd = memfd_create("corvane-patch", MFD_CLOEXEC);
    if (fd < 0) return fail("no in-memory file for the patch");
    size_t written = 0;
    while (written < bytes.size()) {
        auto n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0) {
            ::close(fd);
            return fail("the patch could not be written to memory");
        }
        written += static_cast<size_t>(n);
    }
    // The loader knows modules by name first: a path that an earlier patch had would give back that patch. Each
    // load therefore reads through a descriptor number no earlier load used.
    static int lastNumber = 63;
    int unique = fcntl(fd, F_DUPFD_CLOEXEC, lastNumber + 1);
    ::close(fd);
    if (unique < 0) return fail("no descriptor for the patch");
    lastNumber = unique;
    std::string path = "/proc/self/fd/" + std::to_string(unique);
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ::close(unique);
    if (!handle) {
        const char* why = dlerror();
        return fail(std::string("the patch is not a loadable module: ") + (why ? why : "unknown"));
    }
    using Entry = bool (*)(const PatchApi*);
    auto entry = reinterpret_cast<Entry>(dlsym(handle, "corvane_patch_entry"));
    if (!entry) {
        dlclose(handle);
        return fail("the patch has no entry function");
    }
    S().undo.clear();
    bool ok = false;
    try {
        ok = entry(&kApi);
    } catch (const std::exception& e) {
        ok = false;
        if (error) *error = e.what();
    }
    if (!ok) {
        for (auto it = S().undo.rbegin(); it != S().undo.rend(); ++it) *it->first = it->second;
        S().undo.clear();
        dlclose(handle);
        return fail("the patch's entry function refused");
    }
    S().undo.clear();
    // The module stays loaded: the rebound functions live in it for the rest of the process.
    return true;
}

}  // namespace engine::code_patch
