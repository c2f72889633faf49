// A sample code patch: rewords the start-up's loading line, so that a patched start is plain to see.
#include <string>

#include "engine/package/CodePatch.h"

namespace {
std::string patchedLoadingMessage(const std::string&) { return "加载资源（已应用修补）"; }
}  // namespace

extern "C" __attribute__((visibility("default"))) bool corvane_patch_entry(const engine::PatchApi* api) {
    using Fn = std::string (*)(const std::string&);
    Fn replacement = patchedLoadingMessage;
    return api->rebind("startup.loading_message", reinterpret_cast<void*>(replacement));
}
