#include "features/social/guild/screens/ObjGuildEmblem.h"

#include "engine/render/Sprite.h"
#include "features/social/guild/data/GuildDataSet.h"
#include "features/startup/UIMain.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/Log.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::LoadingManager;
using foundation::LoadingType;
using foundation::Log;

void ObjGuildEmblem::BuildThumbnail(int thumbId) {
    if (thumbId == 0) {
        _thumbnail->gameObject().setActive(false);
        return;
    }
    auto key = GuildDataSet::GetThumbSprite(thumbId);
    _thumbnail->setSprite(key.empty() ? nullptr : engine::Sprites::tryFind(key.name));
    _thumbnail->gameObject().setActive(true);
}

ObjGuildEmblemPool::ObjGuildEmblemPool(engine::GameObject& parent) : _state(std::make_shared<State>()) {
    _state->parent = parent.handle();
}

std::string ObjGuildEmblemPool::TemplateKey(int frameId) {
    return "ui/Guild/Obj-GuildEmblem_" + std::to_string(frameId) + ".prefab";
}

ObjGuildEmblem* ObjGuildEmblemPool::CurrentObj() const { return _state->current.tryGet(); }

void ObjGuildEmblemPool::OnDeactiveAllObj() {
    for (auto& [frame, emblem] : _state->_objGuildEmblemDic)
        if (auto* e = emblem.tryGet()) e->gameObject().setActive(false);
}

void ObjGuildEmblemPool::Place(State& state, int thumbId) {
    auto* current = state.current.tryGet();
    auto* parent = state.parent.tryGet();
    if (!current || !parent) return;
    auto& obj = current->gameObject();
    obj.setParent(parent, false);
    // The instance keeps the place its template gives it in the holder; only its scale is set again.
    obj.setLocalScale({1, 1, 1});
    obj.setActive(true);
    current->BuildThumbnail(thumbId);
}

void ObjGuildEmblemPool::Build(int frameId, int thumbId) {
    auto* parent = _state->parent.tryGet();
    if (!parent) return;
    if (frameId == 0) {
        parent->setActive(false);
        return;
    }
    parent->setActive(true);
    OnDeactiveAllObj();
    auto it = _state->_objGuildEmblemDic.find(frameId);
    if (it != _state->_objGuildEmblemDic.end()) {
        if (it->second) {
            _state->current = it->second;
            Place(*_state, thumbId);
        }
        // A reservation: the frame is loading (or failed); this request is dropped.
        return;
    }
    _state->_objGuildEmblemDic[frameId] = {};
    LoadingManager::startLoading(LoadingType::Transparent);
    std::weak_ptr<State> weak = _state;
    // Every way out of the load ends the overlay it started, so that a missing template blocks no tap; a load that
    // succeeds ends it last. The load runs on the game root.
    startup::GameMain::run(ResourceManager::procInstantiateAsync(
        TemplateKey(frameId), std::any(),
        [weak, frameId, thumbId](std::any, engine::GameObject* obj) {
            auto state = weak.lock();
            if (!obj) {
                LoadingManager::endLoading(LoadingType::Transparent);
                Log::e("[GuildFramePool] the emblem template is missing:", TemplateKey(frameId));
                return;
            }
            auto* emblem = obj->getComponent<ObjGuildEmblem>();
            if (!state || !state->parent || !emblem) {
                LoadingManager::endLoading(LoadingType::Transparent);
                if (state && state->parent) Log::e("[GuildFramePool] slotGuildFrame is null");
                obj->destroy();
                return;
            }
            if (auto* current = state->current.tryGet()) current->gameObject().setActive(false);
            state->current = emblem->handle<ObjGuildEmblem>();
            Place(*state, thumbId);
            state->_objGuildEmblemDic[frameId] = state->current;
            // The overlay comes down once the emblem stands in its holder.
            LoadingManager::endLoading(LoadingType::Transparent);
        },
        [](std::string key) {
            LoadingManager::endLoading(LoadingType::Transparent);
            Log::e("[GuildFramePool] the emblem template is missing:", key);
        }));
}

}  // namespace features
