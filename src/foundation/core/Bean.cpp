#include "foundation/core/Bean.h"

#include <cctype>
#include <charconv>

namespace foundation {

const std::vector<BeanField>& Bean::beanFields() const {
    static const std::vector<BeanField> none;
    return none;
}

void Bean::setdata(const engine::Json& json) {
    const auto& fields = beanFields();
    if (fields.empty()) return;
    if (!json.isObject()) engine::fail("a record expected, found " + json.describe());
    for (const auto& f : fields) {
        // One lookup a field: an absent handle is a missing key, a present null is a value.
        engine::Json value = json[f.name];
        if (value.isAbsent()) continue;
        try {
            f.write(*this, value, f.member.get());
        } catch (const engine::GameError& e) {
            engine::fail("\"" + f.name + "\": " + e.what());
        } catch (const std::exception& e) {
            engine::fail("\"" + f.name + "\": " + e.what());
        }
    }
}

std::vector<BeanField> Bean::merge(const std::vector<BeanField>& base, std::vector<BeanField> own) {
    std::vector<BeanField> out = base;
    for (auto& f : own) {
        bool seen = false;
        for (auto& b : out) seen = seen || b.name == f.name;
        if (!seen) out.push_back(std::move(f));
    }
    return out;
}

namespace {

template <class I>
I tolerant(const engine::Json& token, I defaultValue) {
    if (token.isAbsent() || token.isNull()) return defaultValue;
    std::string text;
    if (token.isText())
        text = std::string(token.text());
    else if (token.isInteger())
        text = token.asText();
    else
        return defaultValue;  // fractions, booleans and records are not whole numbers
    std::string_view s(text);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return defaultValue;
    I v{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return defaultValue;
    return v;
}

}  // namespace

int Bean::GetJsonInt(const engine::Json& token, int defaultValue) { return tolerant<int>(token, defaultValue); }

int Bean::GetJsonInt(const engine::Json& json, std::string_view key, int defaultValue) {
    if (key.empty() || !json.isObject()) return defaultValue;
    return GetJsonInt(json[key], defaultValue);
}

int64_t Bean::GetJsonLong(const engine::Json& token, int64_t defaultValue) {
    return tolerant<int64_t>(token, defaultValue);
}

int64_t Bean::GetJsonLong(const engine::Json& json, std::string_view key, int64_t defaultValue) {
    if (key.empty() || !json.isObject()) return defaultValue;
    return GetJsonLong(json[key], defaultValue);
}

}  // namespace foundation
