#pragma once
#include <string>
#include <string_view>
#include <vector>

// Code patches: a shared object, loaded from bytes in memory, whose entry function rebinds some of the functions
// the client declares patchable. A patchable function is a slot that callers go through:
//
//     static engine::Patchable<std::string(const std::string&)> loadingMessage("startup.loading_message", original);
//     text = loadingMessage(internal);
//
// Only functions declared that way can be changed by a patch; every other function of the client is fixed. The
// entry function is `extern "C" bool corvane_patch_entry(const engine::PatchApi* api)`; it calls `api->rebind` for
// each function it replaces (with a function of exactly the declared type) and returns whether all went well.
namespace engine {

struct PatchApi {
    /// Replaces the function behind a patchable name; false when there is no such name.
    bool (*rebind)(const char* name, void* function);
    /// The function a name stands for now (the original or an earlier patch's), or null.
    void* (*current)(const char* name);
};

namespace code_patch {
void declare(const char* name, void** slot);
/// Loads a patch. On failure nothing the patch did is kept, and `error` says why.
bool load(std::string_view bytes, std::string* error);
/// Puts every patchable function back to its original, as a new start of the client has it.
void revertAll();
/// Every patchable name, in declaration order.
std::vector<std::string> names();
}  // namespace code_patch

template <class Signature>
class Patchable;

/// A function that a code patch may replace for the rest of the process.
template <class R, class... A>
class Patchable<R(A...)> {
public:
    using Fn = R (*)(A...);
    Patchable(const char* name, Fn original) : _fn(original) {
        code_patch::declare(name, reinterpret_cast<void**>(&_fn));
    }
    R operator()(A... args) const { return _fn(std::forward<A>(args)...); }

private:
    Fn _fn;
};

}  // namespace engine
