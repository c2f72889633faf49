#pragma once
#include "engine/json/Json.h"
#include "foundation/core/Bean.h"

namespace features {

/// Applies `one` to an object, or to every object of an array: replies carry one state or a list of them.
template <class F>
void eachObject(const engine::Json& json, F&& one) {
    if (json.isObject()) {
        one(json);
    } else if (json.isArray()) {
        for (engine::Json item : json.elements())
            if (item.isObject()) one(item);
    }
}

/// Reads each object of a table as a bean of type `T` and hands it to `put`, which files it.
template <class T, class F>
void eachRow(const engine::Json& rows, F&& put) {
    eachObject(rows, [&](const engine::Json& r) { put(foundation::Bean::makeBean<T>(r)); });
}

}  // namespace features
