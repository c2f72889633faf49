#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/json/Json.h"

namespace engine {

/// Reads JSON objects of one shape into records of one type: made once for the type with each field's key, kind and
/// place in the record, it walks an object's members once, where they lie, and stores each value that names a field
/// straight into it. The objects of one table write their keys in one order, so each member's field is looked for
/// where the object before had it, which costs one comparison of keys.
class JsonRecordReader {
public:
    /// What a field is, and so how its value is stored: an `int`, an `int64_t`, a `float`, a `bool`, a
    /// `std::string` (a null gives an empty text) or a `std::optional<std::string>` (a null gives none), converted as
    /// Json's asInt, asInt64, asFloat, asBool and asNullableText convert. An `Enum` field stores a text that is one
    /// of its member names, in any letter case, as that member's value in an integer of `size` bytes; any other value
    /// of it, like every value of an `Other` field, goes to the caller's hook.
    enum class Slot : uint8_t { Int, Int64, Float, Bool, Text, NullableText, Enum, Other };
    struct Field {
        std::string key;
        Slot slot = Slot::Other;
        /// The field's place from the start of the record, in bytes (any value for `Other`).
        ptrdiff_t offset = 0;
        /// For an `Enum`: its members and the bytes of its values.
        const EnumInfo* names = nullptr;
        uint8_t size = 0;
    };
    /// Called for each `Other` field found, with its index among the fields and its value; the handle shares no
    /// document, so the hook keeps none.
    using Hook = void (*)(void* context, size_t field, const Json& value);

    explicit JsonRecordReader(std::vector<Field> fields);

    /// Stores the members of `object` whose keys name fields into the record at `record`, field by field in the
    /// fields' order; a field whose key is missing keeps its value. A value that does not convert is a GameError that
    /// names its key: the fields before it keep their new values, the ones after it are not touched. Anything but an
    /// object is a GameError too. Not for two threads at once.
    void read(const Json& object, void* record, Hook other, void* context);

    const std::vector<Field>& fields() const { return _fields; }

private:
    static constexpr uint32_t kNoField = UINT32_MAX;
    /// A member's place in the last object read: its key there and the field it names (or none).
    struct Place {
        std::string key;
        uint32_t field;
    };
    uint32_t fieldOf(std::string_view key) const;

    std::vector<Field> _fields;
    std::vector<Place> _places;
    /// For each field, the place of its member in the object being read (or none).
    std::vector<uint32_t> _memberOf;
};

}  // namespace engine
