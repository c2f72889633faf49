#pragma once
#include <any>
#include <map>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Dict.h"
#include "engine/core/Enum.h"
#include "foundation/core/Log.h"

namespace foundation {

using FSMParam = engine::Dict<std::string, std::any>;

/// The whole number a state was begun with under `key`; 0 without a parameter, without the key or for another type.
inline int intParamOf(const FSMParam* param, const char* key) {
    if (!param) return 0;
    auto* v = param->find(key);
    auto* i = v ? std::any_cast<int>(v) : nullptr;
    return i ? *i : 0;
}

/// The log lines of a state's start: "<state> :: OnBegin()" and one line a parameter, or the line that it was begun
/// without parameters, so that the log tells what each fight was begun with.
inline void logBegin(const std::string& state, const FSMParam* param, bool debugLevel = false) {
    auto line = [debugLevel](const std::string& text) { debugLevel ? Log::d(text) : Log::i(text); };
    std::string head = state + " :: OnBegin()";
    if (!param) return line(head + " param is null");
    line(head);
    for (auto& name : param->keys()) line(head + " " + name);
}

/// One state of a machine: registered under an enumeration value, begun with a parameter map, updated each frame
/// while current, ended when the machine leaves it. `Param` is the form the map is handed in: the battle's states
/// take the map itself, a screen's states the parameters the screen was opened with.
template <class Param>
class FSMStateOf {
public:
    using BeginParam = Param;
    virtual ~FSMStateOf() = default;
    virtual void OnBegin(Param param) {}
    virtual void OnUpdate() {}
    virtual void OnEnd() {}
    int state = 0;
};
using FSMState = FSMStateOf<const FSMParam*>;

/// A finite-state machine over the values of TEnum. Changing the state ends the old one before the new one begins;
/// a hook that changes the state again does so at once, inside the hook.
template <class TEnum, class T = FSMState>
class FSMSystem {
public:
    void AddState(std::shared_ptr<T> s) {
        if (_stateDic.count(s->state)) {
            Log::d("This state is already exist. State is " + engine::enumName(static_cast<TEnum>(s->state)));
            return;
        }
        _stateDic.emplace(s->state, std::move(s));
    }

    std::shared_ptr<T> GetState(TEnum tEnum) const {
        auto it = _stateDic.find(static_cast<int>(tEnum));
        if (it == _stateDic.end()) {
            Log::d("This state is null. State is " + engine::enumName(tEnum));
            return nullptr;
        }
        return it->second;
    }

    using Param = typename T::BeginParam;

    /// Whether a state is registered under the value; writes nothing.
    bool HasState(TEnum tEnum) const { return _stateDic.count(static_cast<int>(tEnum)) != 0; }

    /// The change without parameters.
    void ChangeState(TEnum stateEnum) { ChangeState(stateEnum, std::remove_cvref_t<Param>{}); }

    void ChangeState(TEnum stateEnum, Param param) {
        if (currentState && currentState->state == static_cast<int>(stateEnum)) {
            Log::i("This state equals current state." + engine::enumName(stateEnum));
            return;
        }
        auto target = GetState(stateEnum);
        if (!target) return;
        if (currentState) {
            beforeState = currentState;
            // Keep the old state alive through its end even if the hook replaces it.
            auto ending = currentState;
            ending->OnEnd();
        }
        currentState = target;
        target->OnBegin(param);
    }

    void Update() {
        if (auto s = currentState) s->OnUpdate();
    }

    TEnum getCurrentStateEnum() const { return static_cast<TEnum>(currentState ? currentState->state : 0); }

    std::shared_ptr<T> currentState;
    std::shared_ptr<T> beforeState;

private:
    std::map<int, std::shared_ptr<T>> _stateDic;
};

/// The one shared instance of T, made on first use.
template <class T>
class Singleton {
public:
    static T& Instance() {
        static T ms_instance;
        return ms_instance;
    }
};

}  // namespace foundation
