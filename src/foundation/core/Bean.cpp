#include "foundation/core/Bean.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <unordered_map>

#include "engine/json/JsonRecord.h"
#include "foundation/core/ZUtil.h"

namespace foundation {

const std::vector<BeanField>& Bean::beanFields() const {
    static const std::vector<BeanField> none;
    return none;
}

namespace {

using engine::JsonRecordReader;

JsonRecordReader::Slot beanSlotOf(BeanField::Type type) {
    switch (type) {
        case BeanField::Type::Int:
            return JsonRecordReader::Slot::Int;
        case BeanField::Type::Long:
            return JsonRecordReader::Slot::Int64;
        case BeanField::Type::Float:
            return JsonRecordReader::Slot::Float;
        case BeanField::Type::Bool:
            return JsonRecordReader::Slot::Bool;
        case BeanField::Type::String:
            return JsonRecordReader::Slot::Text;
        case BeanField::Type::NullableString:
            return JsonRecordReader::Slot::NullableText;
        case BeanField::Type::Enum:
            return JsonRecordReader::Slot::Enum;
        case BeanField::Type::BigNumber:
            break;
    }
    return JsonRecordReader::Slot::Other;  // read by the field's own conversion
}

/// The reader of the beans of one field list, made from the first bean read with it: every bean of a class has its
/// fields at the same places from its Bean part.
JsonRecordReader& beanReaderOf(const std::vector<BeanField>& fields, Bean& first) {
    // The field lists are statics of their classes, so their addresses name them for the life of the program; beans
    // are read on the game's one thread.
    static std::unordered_map<const std::vector<BeanField>*, std::unique_ptr<JsonRecordReader>> readers;
    static const std::vector<BeanField>* lastFields = nullptr;
    static JsonRecordReader* lastReader = nullptr;
    if (&fields == lastFields) return *lastReader;
    auto& reader = readers[&fields];
    if (!reader) {
        std::vector<JsonRecordReader::Field> slots;
        slots.reserve(fields.size());
        auto* base = reinterpret_cast<unsigned char*>(&first);
        for (const auto& f : fields)
            slots.push_back({f.name, beanSlotOf(f.type), static_cast<unsigned char*>(f.at(first, f.member)) - base,
                             f.names, f.size});
        reader = std::make_unique<JsonRecordReader>(std::move(slots));
    }
    lastFields = &fields;
    lastReader = reader.get();
    return *reader;
}

struct BeanReading {
    Bean* bean;
    const std::vector<BeanField>* fields;
};

/// The reader's hook: a big number, or an enumeration not written as one of its names, by the field's own conversion.
void writeByField(void* context, size_t i, const engine::Json& value) {
    auto& reading = *static_cast<BeanReading*>(context);
    const auto& f = (*reading.fields)[i];
    f.write(*reading.bean, value, f.member);
}

}  // namespace

void Bean::setdata(const engine::Json& json) {
    const auto& fields = beanFields();
    if (fields.empty()) return;
    BeanReading reading{this, &fields};
    beanReaderOf(fields, *this).read(json, this, writeByField, &reading);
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
std::optional<I> wholeText(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    s = ZUtil::withoutPlusSign(s);
    if (s.empty()) return std::nullopt;
    I v{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

template <class I>
I tolerantText(std::string_view s, I defaultValue) {
    return wholeText<I>(s).value_or(defaultValue);
}

template <class I>
I tolerant(const engine::Json& token, I defaultValue) {
    if (token.isAbsent() || token.isNull()) return defaultValue;
    if (token.isText()) return tolerantText<I>(token.text(), defaultValue);
    if (token.isInteger()) return tolerantText<I>(token.asText(), defaultValue);
    return defaultValue;  // fractions, booleans and records are not whole numbers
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

BBNumber Bean::GetJsonBigNumberRecord(const engine::Json& record) {
    return BBNumber::raw(record.at("significand").asDouble(), record.at("exponent").asDouble());
}

int Bean::GetJsonInt(const engine::Json& token, int defaultValue) { return tolerant<int>(token, defaultValue); }

int Bean::GetTextInt(std::string_view text, int defaultValue) { return tolerantText<int>(text, defaultValue); }

std::optional<int> Bean::TryTextInt(std::string_view text) { return wholeText<int>(text); }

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
