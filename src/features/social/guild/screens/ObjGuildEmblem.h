#pragma once
#include <map>
#include <memory>

#include "engine/layout/View.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/widgets/Image.h"

namespace features {

/// The component on the root of every emblem frame template: the frame's shape with a holder for the picture.
class ObjGuildEmblem : public engine::Component {
    COMPONENT(ObjGuildEmblem)
public:
    VIEW(engine::Image, _thumbnail);
    /// Shows the picture of that id; 0 hides it.
    void BuildThumbnail(int thumbId);
};

/// A guild's emblem drawn on a holder of a screen. Each frame's template is loaded at most once per pool, then its
/// instance is only shown and hidden; a frame still loading is not asked for twice.
class ObjGuildEmblemPool {
public:
    explicit ObjGuildEmblemPool(engine::GameObject& parent);
    /// Frame 0 hides the whole emblem; picture 0 shows the frame without a picture.
    void Build(int frameId, int thumbId);
    void OnDeactiveAllObj();
    ObjGuildEmblem* CurrentObj() const;

    /// The template of a frame.
    static std::string TemplateKey(int frameId);

private:
    /// Shared with the loads under way, which may end after the pool's owner is gone.
    struct State {
        engine::Handle<engine::GameObject> parent;
        /// A frame with no instance is reserved: its load runs, or failed.
        std::map<int, engine::Handle<ObjGuildEmblem>> _objGuildEmblemDic;
        engine::Handle<ObjGuildEmblem> current;
    };
    static void Place(State& state, int thumbId);
    std::shared_ptr<State> _state;
};

}  // namespace features
