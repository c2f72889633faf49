#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Error.h"
#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/ZUtil.h"

namespace foundation {

class Bean;

/// The memory of the beans of one list: a table's rows are made together and read together, so they take one
/// block, cut in turn, instead of an allocation each. Every bean keeps its own count and goes when its last holder
/// lets it go, as any other; the block is freed once every bean cut from it is gone and the list is made. A row
/// kept alone holds the block's memory, never the other rows.
class RowBlock {
public:
    /// The list's own share while it is made, so that a block whose list fails before its first row is freed too.
    class Share {
    public:
        explicit Share(size_t rows) : _block(rows ? new RowBlock(rows) : nullptr) {}
        ~Share() {
            if (_block) _block->release();
        }
        Share(const Share&) = delete;
        Share& operator=(const Share&) = delete;
        RowBlock* get() const { return _block; }

    private:
        RowBlock* _block;
    };

    /// Gives the shared beans their memory from a block (or from the heap, without one).
    template <class T>
    struct Allocator {
        using value_type = T;
        RowBlock* block;
        explicit Allocator(RowBlock* b) : block(b) {}
        template <class U>
        Allocator(const Allocator<U>& other) : block(other.block) {}
        T* allocate(size_t n) { return static_cast<T*>(RowBlock::take(block, n * sizeof(T), alignof(T))); }
        void deallocate(T* p, size_t n) { RowBlock::give(block, p, n * sizeof(T), alignof(T)); }
        template <class U>
        bool operator==(const Allocator<U>& other) const {
            return block == other.block;
        }
    };

    /// Room for one bean's allocation from the block; past its end, or without a block, from the heap.
    static void* take(RowBlock* block, size_t bytes, size_t align);
    /// Gives back what `take` gave.
    static void give(RowBlock* block, void* p, size_t bytes, size_t align);

private:
    explicit RowBlock(size_t rows) : _rows(rows) {}
    ~RowBlock();
    void release();

    size_t _rows;
    unsigned char* _memory = nullptr;
    size_t _stride = 0, _align = 0, _cut = 0;
    /// The beans cut from the block and alive, plus one while the list is made.
    std::atomic<size_t> _holders{1};
};

/// One field of a bean that is filled from the JSON key of the same name.
struct BeanField {
    enum class Type { Int, String, NullableString, Long, Float, Bool, Enum, BigNumber };
    std::string name;
    Type type;
    void (*write)(Bean& bean, const engine::Json& value, const void* member);
    /// Where the member lies in a bean, which is the same place in every bean of the class.
    void* (*at)(Bean& bean, const void* member);
    /// An enumeration's members and the bytes of its values.
    const engine::EnumInfo* names = nullptr;
    uint8_t size = 0;
    /// The bytes of the member pointer; `write` knows its real type. A pointer to a data member is a plain value, so
    /// it is kept in place rather than on the heap.
    alignas(std::max_align_t) unsigned char member[sizeof(void*) * 2] = {};

    template <class Self, class T, class C>
    static BeanField make(const char* name, T C::* member);
};

/// Base of every record that reaches the game as JSON: table rows (named ...Model) and the player's state (named
/// Player...). A bean class lists its fields once with BEAN_FIELDS; the name of each is its JSON key. `setdata` then
/// copies the keys that are present, in the order of the list; a missing key keeps the field as it was.
/// What the list cannot fill (nested beans, lists), the class reads in its own `setdata` after calling the base one.
class Bean {
public:
    using Field = BeanField;
    virtual ~Bean() = default;

    /// Fills the listed fields from a JSON object. A value that does not convert (null into a number, a text that
    /// holds no such number, an object into a text) is a GameError; the fields listed before it keep their new
    /// values, those listed after it are not touched.
    virtual void setdata(const engine::Json& json);
    /// The listed fields; none unless the class uses BEAN_FIELDS. A class derived from a bean that lists no fields of
    /// its own inherits its base's list, so its base fields are still filled rather than silently left at their
    /// defaults.
    virtual const std::vector<BeanField>& beanFields() const;

    template <class T>
    static engine::Ref<T> makeBean(const engine::Json& json) {
        auto bean = engine::makeRef<T>();
        bean->setdata(json);
        return bean;
    }
    /// One bean per element, in order; an element that is not an object fails the whole list. The beans are made
    /// side by side in one block of memory (see RowBlock), each still shared on its own.
    template <class T>
    static std::vector<engine::Ref<T>> makeBeanList(const engine::Json& array) {
        std::vector<engine::Ref<T>> out;
        if (!array.isArray()) engine::fail("a list of records expected, found " + array.describe());
        size_t n = array.size();
        out.reserve(n);
        RowBlock::Share block(n);
        for (engine::Json item : array.elements()) {
            if (!item.isObject()) engine::fail("a record expected in a list, found " + item.describe());
            auto bean = engine::Ref<T>(std::allocate_shared<T>(RowBlock::Allocator<T>(block.get())));
            bean->setdata(item);
            out.push_back(std::move(bean));
        }
        return out;
    }

    /// Tolerant readers of optional integers: absent, null, empty or not a plain whole number gives the default.
    static int GetJsonInt(const engine::Json& token, int defaultValue);
    static int GetJsonInt(const engine::Json& json, std::string_view key, int defaultValue);
    /// A text read as a whole number the way GetJsonInt reads one.
    static int GetTextInt(std::string_view text, int defaultValue);
    /// The same, none where the text is no whole number.
    static std::optional<int> TryTextInt(std::string_view text);
    static int64_t GetJsonLong(const engine::Json& token, int64_t defaultValue);
    static int64_t GetJsonLong(const engine::Json& json, std::string_view key, int64_t defaultValue);

    /// A big number given as a text or as a number, as the text constructor reads the value's text; a null, a
    /// boolean or a text that holds no number is an error.
    static BBNumber GetJsonBigNumber(const engine::Json& value);
    /// The same under a key, with `absent` for a missing key, a null or a record that is no object.
    static BBNumber GetJsonBigNumber(const engine::Json& json, std::string_view key, const BBNumber& absent);
    /// A big number written as its two fields, {"significand": s, "exponent": x}, taken as they stand (no
    /// normalising); each must be a number, as a float field converts one.
    static BBNumber GetJsonBigNumberRecord(const engine::Json& record);

    /// The text under a key, or none when the key is missing or null.
    static std::optional<std::string> GetJsonText(const engine::Json& json, std::string_view key) {
        if (!json.isObject() || !json.contains(key)) return std::nullopt;
        return json[key].asNullableText();
    }

    /// The field lists of a base and of its subclass, base keys first and repeated names dropped.
    static std::vector<BeanField> merge(const std::vector<BeanField>& base, std::vector<BeanField> own);
};

namespace bean_detail {

template <class T>
constexpr bool isPlainEnum = std::is_enum_v<T> && requires { engine::enumInfo<T>(); };

template <class T>
void write(Bean& bean, const engine::Json& v, const void* member);

template <class T>
consteval BeanField::Type typeOf() {
    if constexpr (std::is_same_v<T, int>)
        return BeanField::Type::Int;
    else if constexpr (std::is_same_v<T, int64_t>)
        return BeanField::Type::Long;
    else if constexpr (std::is_same_v<T, float>)
        return BeanField::Type::Float;
    else if constexpr (std::is_same_v<T, bool>)
        return BeanField::Type::Bool;
    else if constexpr (std::is_same_v<T, std::string>)
        return BeanField::Type::String;
    else if constexpr (std::is_same_v<T, std::optional<std::string>>)
        return BeanField::Type::NullableString;
    else if constexpr (std::is_same_v<T, BBNumber>)
        return BeanField::Type::BigNumber;
    else if constexpr (std::is_enum_v<T>)
        return BeanField::Type::Enum;
    else
        static_assert(sizeof(T) == 0, "BEAN_FIELDS takes int, int64_t, float, bool, texts, enumerations and BBNumber");
}

/// The JSON value converted into the field's type. Texts, which most values of the tables are, are read where they
/// lie rather than copied first.
template <class T>
void assign(T& field, const engine::Json& v) {
    if constexpr (std::is_same_v<T, int>)
        field = v.asInt();
    else if constexpr (std::is_same_v<T, int64_t>)
        field = v.asInt64();
    else if constexpr (std::is_same_v<T, float>)
        field = v.asFloat();
    else if constexpr (std::is_same_v<T, bool>)
        field = v.asBool();
    else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        if (v.isText())
            field.emplace(v.text());
        else
            field = v.asNullableText();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (v.isText())
            field.assign(v.text());
        else
            field = v.asNullableText().value_or("");
    } else if constexpr (std::is_same_v<T, BBNumber>)
        field = Bean::GetJsonBigNumber(v);
    else if constexpr (std::is_enum_v<T>)
        field = v.isText() ? ZUtil::stringToEnum<T>(std::optional<std::string_view>(v.text()), field)
                           : ZUtil::stringToEnum<T>(v.asNullableText(), field);
}

}  // namespace bean_detail

template <class Self, class T, class C>
BeanField BeanField::make(const char* name, T C::* member) {
    constexpr Type type = bean_detail::typeOf<T>();
    using Ptr = T C::*;
    static_assert(sizeof(Ptr) <= sizeof(BeanField::member));
    BeanField field{name, type,
                    [](Bean& bean, const engine::Json& v, const void* m) {
                        Ptr ptr;
                        std::memcpy(&ptr, m, sizeof ptr);
                        bean_detail::assign(static_cast<Self&>(bean).*ptr, v);
                    },
                    [](Bean& bean, const void* m) -> void* {
                        Ptr ptr;
                        std::memcpy(&ptr, m, sizeof ptr);
                        return &(static_cast<Self&>(bean).*ptr);
                    }};
    std::memcpy(field.member, &member, sizeof member);
    if constexpr (std::is_enum_v<T>) {
        field.names = &engine::enumInfo<T>();
        field.size = sizeof(T);
    }
    return field;
}

}  // namespace foundation

#define BEAN_PARENS ()
#define BEAN_EXPAND(...) BEAN_EXPAND4(BEAN_EXPAND4(BEAN_EXPAND4(BEAN_EXPAND4(__VA_ARGS__))))
#define BEAN_EXPAND4(...) BEAN_EXPAND3(BEAN_EXPAND3(BEAN_EXPAND3(BEAN_EXPAND3(__VA_ARGS__))))
#define BEAN_EXPAND3(...) BEAN_EXPAND2(BEAN_EXPAND2(BEAN_EXPAND2(BEAN_EXPAND2(__VA_ARGS__))))
#define BEAN_EXPAND2(...) BEAN_EXPAND1(BEAN_EXPAND1(BEAN_EXPAND1(BEAN_EXPAND1(__VA_ARGS__))))
#define BEAN_EXPAND1(...) __VA_ARGS__
#define BEAN_FOR_EACH(macro, ...) __VA_OPT__(BEAN_EXPAND(BEAN_FOR_EACH_HELPER(macro, __VA_ARGS__)))
#define BEAN_FOR_EACH_HELPER(macro, a1, ...) macro(a1) __VA_OPT__(BEAN_FOR_EACH_AGAIN BEAN_PARENS(macro, __VA_ARGS__))
#define BEAN_FOR_EACH_AGAIN() BEAN_FOR_EACH_HELPER
#define BEAN_FIELD_ENTRY(name) ::foundation::BeanField::make<BeanSelf>(#name, &BeanSelf::name),

/// Lists the fields that `setdata` fills, each from the JSON key of its own name:
///     struct HeroGradeModel : Bean { int grade = 0; int soul_next = 0; BEAN_FIELDS(grade, soul_next) };
#define BEAN_FIELDS(...)                                                                                        \
    const std::vector<::foundation::BeanField>& beanFields() const override {                                   \
        using BeanSelf = std::remove_cvref_t<decltype(*this)>;                                                  \
        static const std::vector<::foundation::BeanField> fields{BEAN_FOR_EACH(BEAN_FIELD_ENTRY, __VA_ARGS__)}; \
        return fields;                                                                                          \
    }

/// The same for a bean derived from another bean: the base's keys first, then these.
#define BEAN_FIELDS_EXTEND(Base, ...)                                                                            \
    const std::vector<::foundation::BeanField>& beanFields() const override {                                    \
        using BeanSelf = std::remove_cvref_t<decltype(*this)>;                                                   \
        static const std::vector<::foundation::BeanField> fields =                                               \
            ::foundation::Bean::merge(this->Base::beanFields(), {BEAN_FOR_EACH(BEAN_FIELD_ENTRY, __VA_ARGS__)}); \
        return fields;                                                                                           \
    }
