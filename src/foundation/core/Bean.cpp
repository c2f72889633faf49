#include "foundation/core/Bean.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <unordered_map>

#include "foundation/core/ZUtil.h"

namespace foundation {

const std::vector<BeanField>& Bean::beanFields() const {
    static const std::vector<BeanField> none;
    return none;
}

namespace {

/// Where each listed field's key stood among the members of the last record read with that list. The rows of one
/// table come with their keys in one order, so the key is looked for there first, which costs one comparison
/// instead of a search of the record; a key found elsewhere moves its field's place.
std::vector<uint32_t>& placesOf(const std::vector<BeanField>& fields) {
    // The field lists are statics of their classes, so their addresses name them for the life of the program; beans
    // are read on the game's one thread.
    static std::unordered_map<const std::vector<BeanField>*, std::vector<uint32_t>> places;
    static const std::vector<BeanField>* lastFields = nullptr;
    static std::vector<uint32_t>* lastPlaces = nullptr;
    if (&fields != lastFields) {
        lastPlaces = &places.try_emplace(&fields, fields.size(), 0u).first->second;
        lastFields = &fields;
    }
    return *lastPlaces;
}

/// Whether two keys are the same. The keys of the tables are a few letters long, so they are compared here a word at
/// a time (the last word overlapping the one before) rather than by a call to the library's comparison, which costs
/// more than the bytes at this size.
bool sameKey(std::string_view a, std::string_view b) {
    size_t n = a.size();
    if (n != b.size()) return false;
    const char* p = a.data();
    const char* q = b.data();
    auto differ = [&](size_t at, auto word) {
        decltype(word) x, y;
        std::memcpy(&x, p + at, sizeof x);
        std::memcpy(&y, q + at, sizeof y);
        return x != y;
    };
    if (n >= 8) {
        for (size_t at = 0; at + 8 < n; at += 8)
            if (differ(at, uint64_t{})) return false;
        return !differ(n - 8, uint64_t{});
    }
    if (n >= 4) return !differ(0, uint32_t{}) && !differ(n - 4, uint32_t{});
    for (size_t at = 0; at < n; ++at)
        if (p[at] != q[at]) return false;
    return true;
}

/// The member under `key`, or an absent handle: first the member at `place`, then a search, which updates `place`.
engine::Json memberOf(const engine::Json& record, const engine::Json::Members& members, std::string_view key,
                      uint32_t& place) {
    if (place < members.size()) {
        engine::JsonMember m = *engine::Json::Members::iterator(&record, place);
        if (sameKey(m.key, key)) return std::move(m.value);
    }
    engine::Json value = record[key];
    if (value.isAbsent()) return value;  // a missing key leaves the place for the rows that have it
    uint32_t i = 0;
    for (const engine::JsonMember& m : members) {
        if (m.value.node() == value.node()) {
            place = i;
            break;
        }
        ++i;
    }
    return value;
}

}  // namespace

void Bean::setdata(const engine::Json& json) {
    const auto& fields = beanFields();
    if (fields.empty()) return;
    if (!json.isObject()) engine::fail("a record expected, found " + json.describe());
    auto& places = placesOf(fields);
    // The record is held by the caller, and the fields keep no handle of it: the handles read here share nothing.
    engine::Json record = json.borrowed();
    engine::Json::Members members = record.members();
    for (size_t i = 0; i < fields.size(); ++i) {
        const auto& f = fields[i];
        // One lookup a field: an absent handle is a missing key, a present null is a value.
        engine::Json value = memberOf(record, members, f.name, places[i]);
        if (value.isAbsent()) continue;
        try {
            f.write(*this, value, f.member);
        } catch (const engine::GameError& e) {
            engine::fail("\"" + f.name + "\": " + e.what());
        } catch (const std::exception& e) {
            engine::fail("\"" + f.name + "\": " + e.what());
        }
    }
}

namespace {

// Memory of an alignment the plain allocation gives comes from it, which the aligned one costs more than.
void* allocate(size_t bytes, size_t align) {
    if (align <= __STDCPP_DEFAULT_NEW_ALIGNMENT__) return ::operator new(bytes);
    return ::operator new(bytes, std::align_val_t(align));
}

void deallocate(void* p, size_t bytes, size_t align) {
    if (align <= __STDCPP_DEFAULT_NEW_ALIGNMENT__)
        ::operator delete(p, bytes);
    else
        ::operator delete(p, bytes, std::align_val_t(align));
}

}  // namespace

void* RowBlock::take(RowBlock* block, size_t bytes, size_t align) {
    if (block) {
        if (!block->_memory) {
            // Every bean of a list is of one type, so the first one's size is every one's.
            block->_align = std::max(align, alignof(std::max_align_t));
            block->_stride = (bytes + block->_align - 1) / block->_align * block->_align;
            block->_memory = static_cast<unsigned char*>(allocate(block->_stride * block->_rows, block->_align));
        }
        if (bytes <= block->_stride && align <= block->_align && block->_cut < block->_rows) {
            block->_holders.fetch_add(1, std::memory_order_relaxed);
            return block->_memory + block->_stride * block->_cut++;
        }
    }
    return allocate(bytes, align);
}

void RowBlock::give(RowBlock* block, void* p, size_t bytes, size_t align) {
    auto* at = static_cast<unsigned char*>(p);
    if (block && block->_memory && at >= block->_memory && at < block->_memory + block->_stride * block->_rows) {
        block->release();
        return;
    }
    deallocate(p, bytes, align);
}

void RowBlock::release() {
    if (_holders.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

RowBlock::~RowBlock() {
    if (_memory) deallocate(_memory, _stride * _rows, _align);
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
    s = ZUtil::withoutPlusSign(s);
    if (s.empty()) return defaultValue;
    I v{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return defaultValue;
    return v;
}

}  // namespace

BBNumber Bean::GetJsonBigNumber(const engine::Json& value) {
    // Read where they lie: the tables carry thousands of these at every login.
    if (value.isText()) return BBNumber(value.text());
    if (value.isNumber()) return BBNumber::fromWritten(value.asDouble());
    return BBNumber(value.asText());
}

BBNumber Bean::GetJsonBigNumber(const engine::Json& json, std::string_view key, const BBNumber& absent) {
    engine::Json value = json.isObject() ? json[key] : engine::Json();
    return value.isAbsent() || value.isNull() ? absent : GetJsonBigNumber(value);
}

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
