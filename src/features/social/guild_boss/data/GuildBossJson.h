#pragma once
#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "foundation/core/Bean.h"

namespace features {

/// The bean a guild boss reply sends as an object; anything else reads as none.
template <class T>
engine::Ref<T> guildBossBeanOrNone(const engine::Json& json) {
    return json.isObject() ? foundation::Bean::makeBean<T>(json) : nullptr;
}

}  // namespace features
