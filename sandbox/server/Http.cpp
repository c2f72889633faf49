/*
 * Looks up headers and cookies and converts form fields to and from url-encoded text. Parsing cuts
 * the text at its separators first and decodes each name and value afterwards, so an encoded
 * ampersand or equals sign stays part of its field. Fields enter a form through set, which keeps
 * names unique, and one malformed field rejects the whole text.
 */
#include "server/Http.h"

#include <algorithm>
#include <cctype>

#include "server/Json.h"

namespace sandbox {
namespace {
std::optional<std::string> findHeader(const Pairs& headers, std::string_view name) {
    for (auto& [k, v] : headers)
        if (equalsIgnoringCase(k, name)) return v;
    return std::nullopt;
}
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
std::string_view trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}
}  // namespace

std::optional<std::string> HttpRequest::header(std::string_view name) const { return findHeader(headers, name); }
std::optional<std::string> HttpResponse::header(std::string_view name) const { return findHeader(headers, name); }

// Goes through each Cookie header in turn and returns the first match; unlike header names, cookie
// names must match in case. Only the first equals sign splits an item, so "a=1; b=2=3" gives "2=3"
// for b.
std::optional<std::string> HttpRequest::cookie(std::string_view name) const {
    for (auto& [k, v] : headers) {
        if (!equalsIgnoringCase(k, "Cookie")) continue;
        std::string_view rest = v;
        while (!rest.empty()) {
            auto semi = rest.find(';');
            auto item = trim(rest.substr(0, semi));
            rest = semi == std::string_view::npos ? std::string_view{} : rest.substr(semi + 1);
            auto eq = item.find('=');
            if (eq != std::string_view::npos && item.substr(0, eq) == name) return std::string(item.substr(eq + 1));
        }
    }
    return std::nullopt;
}

Form::Form(Pairs pairs) {
    for (auto& [k, v] : pairs) set(std::move(k), std::move(v));
}

std::optional<Form> Form::parse(std::string_view encoded) {
    Form form;
    while (!encoded.empty()) {
        auto amp = encoded.find('&');
        auto item = encoded.substr(0, amp);
        encoded = amp == std::string_view::npos ? std::string_view{} : encoded.substr(amp + 1);
        // Doubled or trailing ampersands are skipped, while "=x", a value without a name, fails
        // below.
        if (item.empty()) continue;
        auto eq = item.find('=');
        auto name = urlDecode(item.substr(0, eq));
        // A field without an equals sign is kept with an empty value, so has() still finds it.
        auto value = urlDecode(eq == std::string_view::npos ? std::string_view{} : item.substr(eq + 1));
        if (!name || !value || name->empty()) return std::nullopt;
        form.set(std::move(*name), std::move(*value));
    }
    return form;
}

std::string Form::encode() const {
    std::string out;
    for (auto& [k, v] : _pairs) {
        if (!out.empty()) out += '&';
        out += urlEncode(k) + '=' + urlEncode(v);
    }
    return out;
}

// The pointer leads into the form's own storage: a later set may overwrite the text or move it.
const std::string* Form::find(std::string_view name) const {
    for (auto& [k, v] : _pairs)
        if (k == name) return &v;
    return nullptr;
}

void Form::set(std::string name, std::string value) {
    for (auto& [k, v] : _pairs)
        if (k == name) {
            v = std::move(value);
            return;
        }
    _pairs.emplace_back(std::move(name), std::move(value));
}

std::optional<std::string> urlDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // Both digits must lie within the text: in "a%20" the sign is at 1 and 1 + 2 is below
            // the size 4, while "a%2" is refused.
            if (i + 2 >= text.size()) return std::nullopt;
            int hi = hexDigit(text[i + 1]), lo = hexDigit(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::string urlEncode(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    // Read as unsigned, since a negative char would be invalid for isalnum and would index outside
    // the hex digits. A space leaves as %20 and a plus as %2B, so decoding gives back the same
    // text.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace sandbox
