/*
 * Draws and drives the guild emblem chooser, the popup that edits a guild's emblem, and the guild
 * settings form. A tap on a choice publishes GuildClickEmblemSlot with its id and row index. The
 * chooser, subscribed while active, stores the id for the open tab, redraws the preview and moves
 * the selection mark. The host screen then reads currentFrameId and currentThumbId when the player
 * confirms. The chooser and the form are plain components, so their host must call OnCreate once
 * before any OnActivate, and must pass on its own deactivation to the chooser.
 */
#include "features/social/guild/screens/GuildEmblemScreens.h"

#include "engine/render/Sprite.h"
#include "engine/routines/Routine.h"
#include "features/social/guild/data/GuildDataSet.h"
#include "features/social/guild/logic/GuildLogic.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;

namespace {
// An empty key clears the image, so a recycled row does not keep the picture of the choice it
// showed before.
void showSprite(engine::Image& image, const foundation::SpriteKey& key) {
    image.setSprite(key.empty() ? nullptr : engine::Sprites::tryFind(key.name));
}
}  // namespace

// ---- SlotGuildEmblemList

ParamRef SlotGuildEmblemList::MakeParam(State state, int modelId) {
    auto p = ::makeParam();
    p->set("state", state);
    p->set("model_id", modelId);
    return p;
}

// The tap handler is bound once per row object; what it sends depends on _modelId, which
// OnActivate rewrites on each reuse.
void SlotGuildEmblemList::OnCreate() {
    CustomSlotInterface::OnCreate();
    _thisBtn->onClick.add(*this, [this] { OnClick(); });
}

void SlotGuildEmblemList::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _modelId = param.get<int>("model_id");
    if (param.get<State>("state") == State::Thumb) {
        showSprite(*_thumbImage, GuildDataSet::GetThumbSprite(_modelId));
        auto row = GuildDataSet::GetThumbModel(_modelId);
        _frameObj->setActive(false);
        _thumbObj->setActive(true);
        // An id without a table row falls back to NONE and level 0, which BuildLock shows as an
        // open choice.
        BuildLock(row ? row->unlockType : Guild::EmblemUnlockType::NONE, row ? row->unlock_level : 0);
    } else {
        showSprite(*_frameImage, GuildDataSet::GetFrameSprite(_modelId));
        auto row = GuildDataSet::GetFrameModel(_modelId);
        _frameObj->setActive(true);
        _thumbObj->setActive(false);
        BuildLock(row ? row->unlockType : Guild::EmblemUnlockType::NONE, row ? row->unlock_level : 0);
    }
}

void SlotGuildEmblemList::BuildLock(Guild::EmblemUnlockType type, int unlockLevel) {
    // Cleared first because rows are reused: a type that is not Level must not inherit the lock of
    // the former choice.
    _isLock = false;
    if (type == Guild::EmblemUnlockType::Level) {
        auto guild = GuildDataSet::getGuild();
        auto mine = GuildDataSet::getPlayerGuild();
        // Without a guild a level-bound choice is not offered at all.
        if (!guild || !mine || mine->guild_id == 0) {
            gameObject().setActive(false);
            return;
        }
        // The bound is inclusive: with unlockLevel 5, a guild of level 4 sees the lock and one of
        // level 5 does not.
        _isLock = guild->level < unlockLevel;
        _lockText->setText(foundation::ZUtil::commaNotation(unlockLevel));
    }
    _lockObj->setActive(_isLock);
}

void SlotGuildEmblemList::BuildIsSelect(bool isSelect) {
    CustomSlotInterface::BuildIsSelect(isSelect);
    _selectObj->setActive(isSelect);
}

void SlotGuildEmblemList::OnClick() {
    // A locked choice is still previewed and chosen: whether it may be kept is the server's decision.
    if (_isLock) UIManager::playToast(Locale::get("GUILD.NEED_FAME_LEVEL"));
    // The chooser reads these two values by position and casts both to int, so their order and
    // type must stay in step with OnClickSlot.
    MM::pub(MMKey::GuildClickEmblemSlot, MM::Args{_modelId, idx});
}

// ---- SlotGuildEmblem

void SlotGuildEmblem::OnCreate() {
    // Only the toggle being switched on acts. The one switched off in the same change is ignored,
    // so the state is not overwritten and the list is not built for the tab being left.
    _frameToggle->onValueChanged.add(*this, [this](bool on) {
        if (!on) return;
        _state = GuildEmblemState::Frame;
        BuildList();
    });
    _thumbnailToggle->onValueChanged.add(*this, [this](bool on) {
        if (!on) return;
        _state = GuildEmblemState::Thumb;
        BuildList();
    });
    // BuildEmblem uses this pool without a null test, so OnCreate has to come before OnActivate.
    _objGuildEmblemPool = std::make_unique<ObjGuildEmblemPool>(*_frameParent);
    _slotPool.Init(*_scroll, *_tempSlot, 10);
    _scroll->onFill = [this](engine::GameObject& row, int i) {
        auto* slot = row.getComponent<SlotGuildEmblemList>();
        if (!slot) return;
        // Pooled rows may arrive without their handlers bound; isInit keeps a reused row from
        // binding them twice.
        if (!slot->isInit) slot->OnCreate();
        // Must precede the slot's OnActivate: BuildLock may hide the row again, and a row hidden
        // for an earlier choice has to come back for this one.
        row.setActive(true);
        auto& p = *_params.at(static_cast<size_t>(i));
        // The index is written at fill time, before the slot reads its parameters, so that a tap
        // can report which row to mark.
        p.set("idx", i);
        slot->OnActivate(p);
        slot->BuildIsSelect(_scroll->selected() == i);
    };
}

void SlotGuildEmblem::OnActivate(int frameId, int thumbId) {
    currentFrameId = frameId;
    currentThumbId = thumbId;
    BuildEmblem();
    // The guard matters because the creation page calls OnActivate each time its emblem step
    // opens, without an OnDeactivate between; a second subscription would not be matched by the
    // single unsub.
    if (!_subscribed) MM::sub(MMKey::GuildClickEmblemSlot, this, &SlotGuildEmblem::OnClickSlot);
    _subscribed = true;
    // The tab is chosen once the chooser shows, checked each frame from the UI root.
    UIManager::run([](engine::Handle<SlotGuildEmblem> self) -> engine::Routine {
        co_await engine::until([self] {
            auto* chooser = self.tryGet();
            return !chooser || chooser->gameObject().activeInHierarchy();
        });
        if (auto* chooser = self.tryGet()) chooser->OpenFrameTab();
    }(handle<SlotGuildEmblem>()));
}

void SlotGuildEmblem::OpenFrameTab() {
    // The chooser always opens on the frame tab.
    if (_frameToggle->isOn()) {
        _state = GuildEmblemState::Frame;
        BuildList();
    } else {
        _frameToggle->setOn(true);
    }
}

// May be called on a chooser that was never activated, as when the creation page closes on its
// first step; the null test and _subscribed make that a call without effect on the subscription.
void SlotGuildEmblem::OnDeactivate() {
    if (_objGuildEmblemPool) _objGuildEmblemPool->OnDeactiveAllObj();
    if (_subscribed) MM::unsub(MMKey::GuildClickEmblemSlot, this, &SlotGuildEmblem::OnClickSlot);
    _subscribed = false;
}

void SlotGuildEmblem::BuildEmblem() { _objGuildEmblemPool->Build(currentFrameId, currentThumbId); }

void SlotGuildEmblem::BuildList() {
    _params.clear();
    int selected = 0;
    auto guild = GuildDataSet::getGuild();
    if (_state == GuildEmblemState::Frame) {
        for (auto& row : GuildDataSet::GetFrameModelList()) {
            // Reward choices are listed only when the guild owns them, so a player without a guild
            // sees none. Level-bound ones stay in the list and are locked or hidden later by
            // BuildLock.
            if (row->unlockType == Guild::EmblemUnlockType::Reward && !(guild && guild->isHaveFrame(row->id))) continue;
            // The index counts listed rows, not table rows: if ids 1, 2 and 3 exist, 2 is an
            // unowned reward and 3 is current, selected becomes 1. When the current id is not
            // listed, the mark stays on row 0.
            if (row->id == currentFrameId) selected = static_cast<int>(_params.size());
            _params.push_back(SlotGuildEmblemList::MakeParam(GuildEmblemState::Frame, row->id));
        }
    } else {
        for (auto& row : GuildDataSet::GetThumbModelList()) {
            if (row->unlockType == Guild::EmblemUnlockType::Reward && !(guild && guild->isHaveThumb(row->id))) continue;
            if (row->id == currentThumbId) selected = static_cast<int>(_params.size());
            _params.push_back(SlotGuildEmblemList::MakeParam(GuildEmblemState::Thumb, row->id));
        }
    }
    // The selection is set before the build because the fill callback compares each row with
    // selected(); -1 means that no row is marked.
    _scroll->select(_params.empty() ? -1 : selected);
    _scroll->build(static_cast<int>(_params.size()));
}

void SlotGuildEmblem::OnClickSlot(const std::vector<std::any>& args) {
    if (args.size() < 2) return;
    int modelId = std::any_cast<int>(args[0]), index = std::any_cast<int>(args[1]);
    // The message does not say whether the id is a frame or a picture; the open tab decides which
    // half of the emblem changes, and the other half is kept.
    if (_state == GuildEmblemState::Thumb)
        currentThumbId = modelId;
    else
        currentFrameId = modelId;
    BuildEmblem();
    _scroll->select(index);
    // The refill moves the mark from the old row to the new one, since the fill callback calls
    // BuildIsSelect for each row it draws.
    _scroll->refresh();
}

// ---- PopupGuildEmblemEdit

void PopupGuildEmblemEdit::onCreate() {
    UIBase::onCreate();
    _slotGuildEmblem->OnCreate();
    _confirmBtn->onClick.add(*this, [this] {
        // The ids are read at the moment of the tap. The popup announces the change and closes
        // from the callback, so the tap alone does not close it.
        GuildLogic::ChangeSettingEmblem(_slotGuildEmblem->currentFrameId, _slotGuildEmblem->currentThumbId, [this] {
            MM::pub(MMKey::GuildEmblemChange);
            onBack();
        });
    });
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _dimBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupGuildEmblemEdit::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    auto guild = GuildDataSet::getGuild();
    // The editor starts from the guild's present emblem, or from ids 0 and 0 when no guild is
    // held.
    _slotGuildEmblem->OnActivate(guild ? guild->frame_id : 0, guild ? guild->thumb_id : 0);
}

void PopupGuildEmblemEdit::onDeactivate() {
    UIBase::onDeactivate();
    _slotGuildEmblem->OnDeactivate();
}

// ---- SlotGuildInfo

void SlotGuildInfo::OnCreate() {
    auto bind = [this](engine::Toggle& toggle, Guild::GuildAccept accept) {
        // The inner handler copies accept and this, so it outlives the local bind helper. It
        // ignores the off event, so Accept keeps the value of the last toggle switched on.
        toggle.onValueChanged.add(*this, [this, accept](bool on) {
            if (on) Accept = accept;
        });
    };
    bind(*_instantTypeToggle, Guild::GuildAccept::Instant);
    bind(*_applyTypeToggle, Guild::GuildAccept::Apply);
    bind(*_rejectTypeToggle, Guild::GuildAccept::Reject);
}

// Empties the form for a new guild but leaves the toggles alone; OnActivate brings them into line
// with Accept.
void SlotGuildInfo::Init() {
    Accept = Guild::GuildAccept::Instant;
    _guildNameInput->setTextSilently("");
    _guildDescInput->setTextSilently("");
}

void SlotGuildInfo::FollowAccept() {
    engine::Toggle* toggle = Accept == Guild::GuildAccept::Reject    ? &*_rejectTypeToggle
                             : Accept == Guild::GuildAccept::Apply   ? &*_applyTypeToggle
                             : Accept == Guild::GuildAccept::Instant ? &*_instantTypeToggle
                                                                     : nullptr;
    // Switching the toggle on runs its handler, which writes the same Accept again. A value
    // outside the three leaves the toggles as they are.
    if (toggle && !toggle->isOn()) toggle->setOn(true);
}

void SlotGuildInfo::OnActivate(const Ref<Guild>& guild) {
    // Without a guild the former texts and Accept stay, and only the toggles are matched to them.
    if (guild) {
        Accept = guild->guildAccept;
        _guildNameInput->setTextSilently(guild->name);
        _guildDescInput->setTextSilently(guild->intro);
    }
    FollowAccept();
}

// Sets the join setting back to Instant but keeps the typed name and intro, so stepping back from
// the emblem page does not lose the texts.
void SlotGuildInfo::OnActivate() {
    Accept = Guild::GuildAccept::Instant;
    FollowAccept();
    gameObject().setActive(true);
}

void SlotGuildInfo::OnDeactivate() { gameObject().setActive(false); }

}  // namespace features
