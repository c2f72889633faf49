#pragma once
#include <memory>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Toggle.h"
#include "features/social/guild/data/GuildBeans.h"
#include "features/social/guild/screens/ObjGuildEmblem.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"

namespace features {

ENUM(GuildEmblemState, int, Frame = 0, Thumb = 1)

/// One choice of the emblem chooser: a frame or a picture, locked while the guild's level is too low.
class SlotGuildEmblemList : public CustomSlotInterface {
    COMPONENT(SlotGuildEmblemList)
public:
    using State = GuildEmblemState;
    VIEW(engine::Button, _thisBtn);
    VIEW(engine::GameObject, _frameObj);
    VIEW(engine::Image, _frameImage);
    VIEW(engine::GameObject, _thumbObj);
    VIEW(engine::Image, _thumbImage);
    VIEW(engine::GameObject, _lockObj);
    VIEW(engine::Label, _lockText);
    VIEW(engine::GameObject, _selectObj);

    static ParamRef MakeParam(State state, int modelId);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void BuildIsSelect(bool isSelect) override;
    bool isLock() const { return _isLock; }

private:
    void BuildLock(Guild::EmblemUnlockType type, int unlockLevel);
    void OnClick();
    int _modelId = 0;
    bool _isLock = false;
};

/// The emblem chooser of the creation page and the emblem editor: a preview, a frame tab and a picture tab.
class SlotGuildEmblem : public engine::Component {
    COMPONENT(SlotGuildEmblem)
public:
    VIEW(engine::GameObject, _frameParent);
    VIEW(engine::Toggle, _frameToggle);
    VIEW(engine::Toggle, _thumbnailToggle);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotGuildEmblemList, _tempSlot);

    void OnCreate();
    /// Starts from that emblem, always on the frame tab.
    void OnActivate(int frameId, int thumbId);
    void OnDeactivate();
    void BuildEmblem();
    int currentFrameId = 0;
    int currentThumbId = 0;
    GuildEmblemState state() const { return _state; }

private:
    void OpenFrameTab();
    void BuildList();
    void OnClickSlot(const std::vector<std::any>& args);
    std::unique_ptr<ObjGuildEmblemPool> _objGuildEmblemPool;
    PooledSlots<SlotGuildEmblemList> _slotPool;
    std::vector<ParamRef> _params;
    GuildEmblemState _state = GuildEmblemState::Frame;
    bool _subscribed = false;
};

/// The master's or a sub-master's change of the guild's emblem.
class PopupGuildEmblemEdit : public UIBase {
    COMPONENT(PopupGuildEmblemEdit)
public:
    VIEW(SlotGuildEmblem, _slotGuildEmblem);
    VIEW(engine::Button, _confirmBtn);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _dimBtn);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
};

/// The settings form: name, intro and join setting.
class SlotGuildInfo : public engine::Component {
    COMPONENT(SlotGuildInfo)
public:
    VIEW(engine::InputField, _guildNameInput);
    VIEW(engine::InputField, _guildDescInput);
    VIEW(engine::Toggle, _instantTypeToggle);
    VIEW(engine::Toggle, _applyTypeToggle);
    VIEW(engine::Toggle, _rejectTypeToggle);

    void OnCreate();
    void Init();
    void OnActivate(const Ref<Guild>& guild);
    void OnActivate();
    void OnDeactivate();
    const std::string& GetNameInputValue() const { return _guildNameInput->text(); }
    const std::string& GetDescInputValue() const { return _guildDescInput->text(); }
    Guild::GuildAccept Accept = Guild::GuildAccept::Instant;

private:
    void FollowAccept();
};

}  // namespace features
