/*
 * Gives one parameter as text by trying the types it knows, one after another, on the value found
 * under the key.
 */
#include "foundation/ui/UIParam.h"

#include <fmt/format.h>

#include "foundation/core/BBNumber.h"

std::string UIParam::text(const std::string& key) const {
    auto* v = _values.find(key);
    if (!v) engine::fail("parameter " + key + " is missing");
    if (!v->has_value()) return {};
    // any_cast matches the exact stored type, so int, long and long long each need a line; an
    // unsigned value would reach the failure at the end.
    if (auto* s = std::any_cast<std::string>(v)) return *s;
    if (auto* c = std::any_cast<const char*>(v)) return *c ? *c : "";
    if (auto* i = std::any_cast<int>(v)) return fmt::format("{}", *i);
    if (auto* l = std::any_cast<long long>(v)) return fmt::format("{}", *l);
    if (auto* l = std::any_cast<long>(v)) return fmt::format("{}", *l);
    if (auto* f = std::any_cast<float>(v)) return fmt::format("{}", *f);
    if (auto* d = std::any_cast<double>(v)) return fmt::format("{}", *d);
    if (auto* b = std::any_cast<bool>(v)) return *b ? "True" : "False";
    if (auto* n = std::any_cast<BBNumber>(v)) return n->toSimpleString();
    engine::fail(fmt::format("parameter {} has no text form ({})", key, v->type().name()));
}
