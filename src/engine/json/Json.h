#pragma once
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace engine {

namespace detail {
struct JsonDoc;
struct JsonTree;
}  // namespace detail

/// What a Json handle points at. `Absent` is a key that is not there (or a default-made handle); `Null` is a JSON
/// null that is there. An integer is any number written without a fraction or an exponent that fits 64 bits.
enum class JsonKind { Absent, Null, Bool, Integer, Double, Text, Array, Object };

struct JsonMember;

/// A read-only handle to one value inside a parsed JSON document. Copying a handle is cheap and never copies the
/// document: every handle taken from a document keeps the whole document alive. Objects keep the order of their
/// members, integers are exact to 64 bits, and numbers with a fraction are read correctly rounded.
///
/// Reading a value of the wrong shape (a key of a number, the tenth element of a list of three, a text that holds no
/// number as an integer) is a GameError naming what was wrong, so a bad reply ends the step that read it.
class Json {
public:
    Json() = default;

    /// Reads a whole JSON text. A malformed one is a GameError that gives the line, column and reason.
    static Json parse(std::string_view text);
    /// The same, with the error given back as text instead of thrown.
    static std::optional<Json> tryParse(std::string_view text, std::string* error = nullptr);

    JsonKind kind() const;
    bool isAbsent() const { return _node == nullptr; }
    bool exists() const { return _node != nullptr; }
    /// This value, or an empty array when it is absent: optional lists read with no check.
    Json orEmpty() const;
    bool isNull() const { return kind() == JsonKind::Null; }
    bool isBool() const { return kind() == JsonKind::Bool; }
    bool isInteger() const { return kind() == JsonKind::Integer; }
    bool isDouble() const { return kind() == JsonKind::Double; }
    bool isNumber() const { return isInteger() || isDouble(); }
    bool isText() const { return kind() == JsonKind::Text; }
    bool isArray() const { return kind() == JsonKind::Array; }
    bool isObject() const { return kind() == JsonKind::Object; }

    /// The member under `key`, or an absent handle when there is none. Looking up a key in anything but an object
    /// (an absent value or null included) is a GameError.
    Json operator[](std::string_view key) const;
    Json operator[](const char* key) const { return (*this)[std::string_view(key)]; }
    /// The member under `key`; a missing one is a GameError too.
    Json at(std::string_view key) const;
    /// Whether this is an object with that key (a key whose value is null counts).
    bool contains(std::string_view key) const;

    /// The element at `index` of an array; outside the array, or on anything but an array, a GameError.
    template <std::integral I>
        requires(!std::same_as<I, bool>)
    Json operator[](I index) const {
        return element(static_cast<long long>(index), std::is_signed_v<I> || index <= static_cast<I>(INT64_MAX));
    }
    template <std::integral I>
        requires(!std::same_as<I, bool>)
    Json at(I index) const {
        return (*this)[index];
    }
    /// Elements of an array or members of an object; a GameError for anything else.
    size_t size() const;
    bool empty() const { return size() == 0; }

    class Elements;
    class Members;
    /// The elements of an array, in order: `for (Json item : list.elements())`.
    Elements elements() const;
    /// The members of an object, in the order they were written: `for (auto& [key, value] : obj.members())`.
    Members members() const;

    // Strict conversions, all locale-independent. Numbers, booleans (1 or 0) and texts that hold a number of the
    // kind convert to the numeric kinds; a number with a fraction becomes an integer by rounding half to even. Any
    // other value, an overflow, or a text that holds no such number is a GameError.
    int asInt() const;
    int64_t asInt64() const;
    float asFloat() const;
    double asDouble() const;
    /// Booleans as they are, numbers as "not zero", and the texts "true" and "false" in any letter case.
    bool asBool() const;
    /// Texts as they are; numbers in their shortest exact form; booleans as "True" or "False". Null is an error.
    std::string asText() const;
    /// The same, but null gives no text.
    std::optional<std::string> asNullableText() const;
    /// The characters of a text value without a copy; anything else is a GameError.
    std::string_view text() const;

    /// Compact JSON. An absent handle writes nothing.
    std::string dump() const;
    /// A short description for error lines: the kind and, for scalars, the value.
    std::string describe() const;

    /// Deep equality of the values (member order does not count; absent equals only absent).
    friend bool operator==(const Json& a, const Json& b);

    /// The same value without a share in its document: copying it, or a handle taken from it, counts nothing. It is
    /// valid only while a handle that shares the document lives, and is for loops that read a record held elsewhere
    /// and keep no handle of it.
    Json borrowed() const {
        Json view;
        view._node = _node;
        return view;
    }

    /// Internal: the node and its document. Used by the builder.
    const void* node() const { return _node; }

private:
    friend class JsonBuilder;
    friend class JsonRecordReader;
    Json(std::shared_ptr<const detail::JsonDoc> doc, const void* node) : _doc(std::move(doc)), _node(node) {}
    Json element(long long index, bool representable) const;
    Json elementAt(size_t i) const;
    JsonMember memberAt(size_t i) const;

    std::shared_ptr<const detail::JsonDoc> _doc;
    const void* _node = nullptr;
};

struct JsonMember {
    std::string_view key;
    Json value;
};

/// Walks the elements or members of a value by index, holding the value so the range outlives its source.
template <class Item, Item (Json::*At)(size_t) const>
class JsonRange {
public:
    class iterator {
    public:
        iterator(const Json* owner, size_t i) : _owner(owner), _i(i) {}
        Item operator*() const { return (_owner->*At)(_i); }
        iterator& operator++() {
            ++_i;
            return *this;
        }
        bool operator==(const iterator& o) const { return _i == o._i; }

    private:
        const Json* _owner;
        size_t _i;
    };
    explicit JsonRange(Json owner) : _owner(std::move(owner)), _size(_owner.size()) {}
    iterator begin() const { return {&_owner, 0}; }
    iterator end() const { return {&_owner, _size}; }
    size_t size() const { return _size; }

private:
    Json _owner;
    size_t _size;
};

class Json::Elements : public JsonRange<Json, &Json::elementAt> {
public:
    using JsonRange::JsonRange;
};

class Json::Members : public JsonRange<JsonMember, &Json::memberAt> {
public:
    using JsonRange::JsonRange;
};

inline Json::Elements Json::elements() const { return Elements(*this); }
inline Json::Members Json::members() const { return Members(*this); }

class JsonBuilder;

/// One value handed to a JsonBuilder: null, a boolean, a number, a text, a parsed Json (copied in) or a finished
/// nested builder. A float keeps its shortest decimal form, so 0.1f is written as 0.1.
class JsonValue {
public:
    JsonValue(std::nullptr_t) {}
    JsonValue(bool b) : _v(b) {}
    template <std::integral I>
        requires(!std::same_as<I, bool>)
    JsonValue(I i) {
        if constexpr (std::is_signed_v<I>)
            _v = static_cast<int64_t>(i);
        else
            _v = static_cast<uint64_t>(i);
    }
    JsonValue(float f);
    JsonValue(double d) : _v(d) {}
    JsonValue(const char* s) {
        if (s) _v = std::string(s);
    }
    JsonValue(std::string_view s) : _v(std::string(s)) {}
    JsonValue(std::string s) : _v(std::move(s)) {}
    JsonValue(Json j) : _v(std::move(j)) {}
    JsonValue(JsonBuilder&& b);
    JsonValue(const JsonBuilder& b);

private:
    friend class JsonBuilder;
    friend struct JsonValueAccess;
    std::variant<std::monostate, bool, int64_t, uint64_t, double, std::string, Json, std::shared_ptr<detail::JsonTree>>
        _v;
};

/// Builds a JSON object or array for a request, a reply or a stored record, then hands it over as a Json.
///     auto body = JsonBuilder::object({{"hero_id", 12}, {"skins", JsonBuilder::array({1, 2})}});
///     body.set("name", name);
/// Setting a key that is already there replaces its value in place.
class JsonBuilder {
public:
    static JsonBuilder object(std::initializer_list<std::pair<std::string_view, JsonValue>> members = {});
    static JsonBuilder array(std::initializer_list<JsonValue> elements = {});

    JsonBuilder(JsonBuilder&&) noexcept;
    JsonBuilder& operator=(JsonBuilder&&) noexcept;
    JsonBuilder(const JsonBuilder&);
    ~JsonBuilder();

    /// Adds or replaces a member of an object.
    JsonBuilder& set(std::string_view key, JsonValue value);
    /// Appends an element to an array.
    JsonBuilder& push(JsonValue value);
    size_t size() const;

    /// The finished value, as a document of its own.
    Json build() const;
    std::string dump() const;

private:
    friend class JsonValue;
    explicit JsonBuilder(std::shared_ptr<detail::JsonTree> tree);
    std::shared_ptr<detail::JsonTree> _tree;
};

}  // namespace engine
