/*
 * Draws the ship parts list and the popup that upgrades one part, both from WastelandDataSet and
 * the player's cores. A tap on a row sends the part's id as a parameter to the upgrade popup,
 * which looks up its table row, the held part and the row for its current rank. An upgrade goes
 * out through WastelandLogic, and the reply makes the popup read the data sets again rather than
 * work out a new rank itself. The two popups hold no reference to one another: the ChangeCore and
 * UpdateCorvaneParts messages tell an open list to redraw its cores and rows.
 */
#include "features/contents/dungeons/screens/PopupCorvaneParts.h"

#include <fmt/format.h>

#include "engine/effects/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "features/contents/dungeons/DungeonsUtil.h"
#include "features/contents/dungeons/logic/WastelandLogic.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ZUtil;
using Target = foundation::ResultItem::Target;

namespace {

// An empty key skips the lookup, and a missing sprite hides the whole object, so the image never
// stands there blank or with the previous part's picture.
void showSprite(engine::Image& image, const foundation::SpriteKey& key) {
    auto sprite = key.empty() ? nullptr : engine::Sprites::tryFind(key.name);
    image.setSprite(sprite);
    image.gameObject().setActive(sprite != nullptr);
}

// Without a player resource the count is 0, so the screens show zero and an upgrade with a
// positive cost counts as unaffordable.
int64_t playerCores() {
    auto resource = PlayerDataSet::playerResource();
    return resource ? resource->core : 0;
}

std::string rankText(int rank) { return Locale::getValue("CORVANEPARTS.RANK", ZUtil::commaNotation(rank)); }

/// A burst of sparks from the effect's object, in the colour of the outcome.
void burst(engine::GameObject& obj, engine::Color color) {
    // The particle system is created on first use and found again later, so all its settings are
    // written on each call and the two outcomes can differ in colour alone.
    auto& sparks = obj.getOrAddComponent<engine::ParticleSystem>();
    sparks.playOnAwake = false;
    sparks.loop = false;
    sparks.duration = 0.2f;
    // With no steady rate, the sparks come from the burst entry alone.
    sparks.rateOverTime = 0;
    sparks.bursts = {{0, 18}};
    sparks.startLifetime = {0.4f, 0.9f};
    sparks.startSpeed = {40, 140};
    sparks.startSize = {5, 10};
    sparks.startColor = color;
    sparks.colorTo = {1, 1, 1, 0};
    sparks.coneAngle = 180;
    sparks.maxParticles = 30;
    sparks.raycastTarget = false;
    // Stopping before playing restarts the effect when a second outcome arrives while the sparks
    // of the first are still flying.
    sparks.stop(true, true);
    sparks.play();
}

}  // namespace

// ---- a row of the list ----

ParamRef SlotCorvaneParts::MakeParam(int partsId) {
    auto p = ::makeParam();
    p->set("partsId", partsId);
    return p;
}

void SlotCorvaneParts::OnCreate() {
    CustomSlotInterface::OnCreate();
    _thisBtn->onClick.add(*this, [this] { OnClickThisBtn(); });
}

void SlotCorvaneParts::OnActivate(const UIParam& param) {
    // Rows are filled again and again as the list is built or refreshed. The check keeps a row
    // from adding another click handler each time, which would open the upgrade popup more than
    // once per tap.
    if (!isInit) OnCreate();
    CustomSlotInterface::OnActivate(param);
    _model = WastelandDataSet::GetCorvanePartsModel(param.getOr<int>("partsId", 0));
    // The held part is looked up by the table row's id, so it is null both for a part the player
    // lacks and for an id the tables lack. BuildBase and BuildPlayerInfo test _model first to tell
    // the two apart.
    _corvaneParts = _model ? WastelandDataSet::GetCorvaneParts(_model->id) : nullptr;
    BuildBase();
    BuildPlayerInfo();
}

void SlotCorvaneParts::BuildBase() {
    if (!_model) return;
    showSprite(*_iconImage, WastelandDataSet::GetCorvanePartsIcon(_model->id));
    // A part raises either a stat or a feature: statType None means the icon comes from
    // featureType instead.
    showSprite(*_statIconImage, _model->statType != foundation::StatType::None
                                    ? foundation::CommonEnumUtil::getStatIcon(_model->statType)
                                    : foundation::CommonEnumUtil::getFeatureIcon(_model->featureType));
}

// Picks one of three looks: 2 for a held part, 1 for one the player's level already allows, 0 for
// a locked one. Holding is tested first, so a held part is never shown as locked whatever the
// level. With an unlock level of 30, a player at 30 gets look 1 and a player at 29 gets look 0
// with the lock text.
void SlotCorvaneParts::BuildPlayerInfo() {
    if (!_model) return;
    if (_corvaneParts) {
        _levelText->setText(rankText(_corvaneParts->level));
        _typeSetting->active(2);
        return;
    }
    _levelText->setText(rankText(0));
    if (DungeonsUtil::PlayerLevel() >= _model->unlock_level) {
        _typeSetting->active(1);
        return;
    }
    _lockText->setText(
        Locale::getValue("CORVANEPARTS.UNLOCK_MESSAGE_SHORT", ZUtil::commaNotation(_model->unlock_level)));
    _typeSetting->active(0);
}

void SlotCorvaneParts::OnClickThisBtn() {
    if (_model) UIManager::show(UI::Type::CorvanePartsUpgrade, PopupCorvanePartsUpgrade::MakeParam(_model->id));
}

// ---- the list ----

std::vector<int> PopupCorvaneParts::ListedParts() {
    std::vector<int> ids;
    for (auto& part : WastelandDataSet::GetCorvanePartsModelList()) {
        // The check comes before the push, so a table of twelve rows yields the first nine and a
        // shorter table yields all its rows.
        if (static_cast<int>(ids.size()) >= MAX_LISTED) break;
        ids.push_back(part->id);
    }
    return ids;
}

void PopupCorvaneParts::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _dimBtn->onClick.add(*this, [this] { onBack(); });
    _coreEnum->OnCreate(Target::Core, false);
    _scrollInterface.Init(*_scroll, *_tempSlot, 10);
    _scroll->onFill = [this](engine::GameObject& row, int i) {
        auto* slot = row.getComponent<SlotCorvaneParts>();
        // The index is checked against _listed, the same vector whose size was given to the list,
        // so a row outside it is left alone instead of reading past the end.
        if (!slot || i < 0 || i >= static_cast<int>(_listed.size())) return;
        slot->OnActivate(*SlotCorvaneParts::MakeParam(_listed[static_cast<size_t>(i)]));
    };
}

void PopupCorvaneParts::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    BuildSlotList(false);
    BuildCore();
    // Both subscriptions are undone in onDeactivate with the same key and method; the pairs must
    // stay matched when a message is added here.
    MM::sub(MMKey::ChangeCore, this, &PopupCorvaneParts::BuildCore);
    MM::sub(MMKey::UpdateCorvaneParts, this, &PopupCorvaneParts::AfterPartsUpgrade);
}

void PopupCorvaneParts::onDeactivate() {
    UIBase::onDeactivate();
    MM::unsub(MMKey::ChangeCore, this, &PopupCorvaneParts::BuildCore);
    MM::unsub(MMKey::UpdateCorvaneParts, this, &PopupCorvaneParts::AfterPartsUpgrade);
}

void PopupCorvaneParts::BuildSlotList(bool isRefresh) {
    // _listed has to be replaced before the list is built or refreshed, because the fill callback
    // reads its ids from there.
    _listed = ListedParts();
    if (isRefresh)
        _scroll->refresh(static_cast<int>(_listed.size()));
    else
        _scroll->build(static_cast<int>(_listed.size()));
}

void PopupCorvaneParts::BuildCore() { _coreEnum->BuildValue(BBNumber(static_cast<double>(playerCores()))); }

void PopupCorvaneParts::AfterPartsUpgrade() { BuildSlotList(true); }

// ---- the upgrade ----

ParamRef PopupCorvanePartsUpgrade::MakeParam(int partsId) {
    auto p = ::makeParam();
    p->set("partsId", partsId);
    return p;
}

void PopupCorvanePartsUpgrade::onCreate() {
    UIBase::onCreate();
    _coreEnum->OnCreate(Target::Core, false);
    _upgradeBtn->onClick().add(*this, [this] { OnClickUpgradeBtn(); });
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    // These blocks borrow the labels owned by the views, so that showRank can write the current or
    // the next rank with the same code.
    _current = {_currentData.get(), _currentLevelText.get(), _currentStatText.get()};
    _next = {_nextData.get(), _nextLevelText.get(), _nextStatText.get()};
}

void PopupCorvanePartsUpgrade::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _touchToCloseText->setText(Locale::get("COMMON.TOUCH_TO_CLOSE"));
    int id = param ? param->getOr<int>("partsId", 0) : 0;
    // A missing parameter gives id 0 and takes the same path as an unknown id. That path has to
    // return early, since the build steps further down use _model without checking it.
    _model = WastelandDataSet::GetCorvanePartsModel(id);
    if (!_model) {
        // A part the tables lack: the popup says nothing and offers nothing to upgrade.
        foundation::Log::w(fmt::format("[PopupCorvanePartsUpgrade] the tables have no ship part {}", id));
        _corvaneParts = nullptr;
        _levelModel = nullptr;
        _nameText->setText("");
        _iconImage->gameObject().setActive(false);
        _typeSetting->active(0);
        for (auto* label : {_currentLevelText.get(), _currentStatText.get(), _nextLevelText.get(), _nextStatText.get(),
                            _percentDescText.get(), _unlockConditionDescText.get(), _upgradeCostText.get()})
            label->setText("");
        _upgradeBtn->EnableSettingActive(false);
        return;
    }
    // This comes first because BuildState and BuildUpgrade read the held part and the rank row it
    // stores.
    UpdateCorvaneParts();
    BuildInfo();
    BuildState();
    BuildUpgrade();
    BuildAutoUpgrade();
}

void PopupCorvanePartsUpgrade::UpdateCorvaneParts() {
    _corvaneParts = WastelandDataSet::GetCorvaneParts(_model->id);
    // A part not yet held uses the row of rank 0, so acquiring it runs through the same chance,
    // cost and request as raising it. The popup then shows rank 0 as current and rank 1 as next,
    // with the price taken from row 0.
    _levelModel = WastelandDataSet::GetCorvanePartsLevelModel(_model->id, _corvaneParts ? _corvaneParts->level : 0);
}

void PopupCorvanePartsUpgrade::BuildInfo() {
    showSprite(*_iconImage, WastelandDataSet::GetCorvanePartsIcon(_model->id));
    _nameText->setText(WastelandDataSet::GetCorvanePartsName(_model->id));
    _coreEnum->BuildValue(BBNumber(static_cast<double>(playerCores())));
}

void PopupCorvanePartsUpgrade::BuildState() {
    if (IsActiveParts()) {
        _upgradeBtn->EnableSettingActive(true);
        // IsActiveParts has just been checked, which is what makes reading _corvaneParts->level
        // valid here.
        _typeSetting->active(WastelandDataSet::IsPartsMaxLevel(_model->id, _corvaneParts->level) ? 2 : 1);
        return;
    }
    _typeSetting->active(0);
    _unlockConditionDescText->setText(
        Locale::getValue("CONTENTS.CAPTAIN_LEVEL_LOCKED", ZUtil::commaNotation(_model->unlock_level)));
    // A part not held keeps look 0 at any player level; the level decides only whether the button
    // is enabled.
    _upgradeBtn->EnableSettingActive(DungeonsUtil::PlayerLevel() >= _model->unlock_level);
}

void PopupCorvanePartsUpgrade::showRank(UIPartsData& block, const CorvanePartsLevelModel& row) {
    block._levelText->setText(rankText(row.level));
    block._statText->setText(WastelandDataSet::GetCorvaneEffectStr(_model->id, row.level));
}

void PopupCorvanePartsUpgrade::BuildUpgrade() {
    if (!_levelModel) return;
    showRank(_current, *_levelModel);
    auto next = WastelandDataSet::GetCorvanePartsLevelModel(_model->id, _levelModel->level + 1);
    // With no row for the following rank, the method ends after the current block, leaving the
    // next block, the chance and the cost untouched.
    if (!next) return;
    showRank(_next, *next);
    // UpWeight is a fraction: 0.35 is shown as 35 percent, with up to two decimals asked for.
    // Chance and cost belong to the current rank's row, not to the next one.
    _percentDescText->setText(
        Locale::getValue("CORVANEPARTS.SUCCESS", ZUtil::commaNotation(_levelModel->UpWeight * 100.0f, 2)));
    _upgradeCostText->setText(foundation::ResultItemUtil::getAmountStr(Target::Core, _levelModel->core_cost, true));
    // The button takes its lack colour while the cores do not reach the cost.
    _upgradeBtn->SetLackResourceColor(playerCores() < _levelModel->core_cost);
}

// The lock and core checks do not return at once, so a player who fails both sees both toasts
// before the request is dropped. Cores equal to the cost are enough: 500 against a cost of 500
// passes, 499 does not, matching the button's lack colour.
void PopupCorvanePartsUpgrade::OnClickUpgradeBtn() {
    if (!_model || !_levelModel) return;
    bool send = true;
    if (!IsActiveParts() && DungeonsUtil::PlayerLevel() < _model->unlock_level) {
        UIManager::playToast(Locale::get("SERVER_corvane_parts_lock"));
        send = false;
    }
    if (playerCores() < _levelModel->core_cost) {
        UIManager::playToast(Locale::get("SERVER_lack_core"));
        send = false;
    }
    if (WastelandDataSet::IsPartsMaxLevel(_model->id, _levelModel->level)) {
        UIManager::playToast(Locale::get("SERVER_corvane_parts_max_level"));
        return;
    }
    if (!send) return;
    // The reply may come after the popup is destroyed, so both callbacks test this token before
    // touching the popup through the captured pointer.
    auto life = lifetimeToken();
    WastelandLogic::UpgradeCorvaneParts(
        _model->id,
        [this, life](bool success) {
            if (!life.expired()) AfterUpgrade(success);
        },
        [this, life] {
            if (!life.expired()) Redraw();
            // Published outside the lifetime check, so an open list rebuilds its rows even when
            // this popup no longer exists.
            MM::pub(MMKey::UpdateCorvaneParts);
        });
}

void PopupCorvanePartsUpgrade::AfterUpgrade(bool success) {
    if (success) {
        burst(*_successEffect, engine::Color::hex(0x6fe39a));
        foundation::SoundManager::playEffectSound("effect_parts_success");
        MM::pub(MMKey::UpdateCorvaneParts);
    } else {
        burst(*_failEffect, engine::Color::hex(0xff6b6b));
        foundation::SoundManager::playEffectSound("effect_parts_fail");
    }
    Redraw();
}

// Reads the data sets first and draws afterwards, because the build methods work from the stored
// part and rank row. ChangeCore goes out last so that an open parts list updates its own core
// count; this popup has already redrawn its count in BuildInfo.
void PopupCorvanePartsUpgrade::Redraw() {
    UpdateCorvaneParts();
    BuildState();
    BuildUpgrade();
    BuildInfo();
    MM::pub(MMKey::ChangeCore);
}

}  // namespace features
