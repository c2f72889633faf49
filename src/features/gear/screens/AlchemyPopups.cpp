/*
 * Runs four alchemy popups: refreshing a tier's offers, the rarity odds, the pieces of one hero
 * and the cost of a creation. Their param builders write the keys that onActivate reads back, so
 * both sides must change together. The refresh popup redraws from the player's alchemy record when
 * its timer ends or AlchemyRefreshTick is published, and is the one popup here that sends a
 * request. The others read the data sets and close on their buttons. Widgets are wired once in
 * onCreate, while onActivate fills them for the values passed in.
 */
#include "features/gear/screens/AlchemyPopups.h"

#include "engine/render/Sprite.h"
#include "features/gear/logic/AlchemyLogic.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/NoEmptySlotPromptSave.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::CommonEnumUtil;
using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ResultItemTarget;
using foundation::ResultItemUtil;
using foundation::ZUtil;

namespace {
int cubes() {
    auto res = PlayerDataSet::playerResource();
    return res ? res->cube : 0;
}
// An empty key and a name that finds no sprite end the same way: the image object is switched off,
// so no blank picture stays on screen.
void showKey(engine::Image& image, const foundation::SpriteKey& key) {
    auto sprite = key.empty() ? nullptr : engine::Sprites::tryFind(key.name);
    image.setSprite(sprite);
    image.gameObject().setActive(sprite != nullptr);
}
}  // namespace

ParamRef PopupAlchemyRefresh::MakeParam(int tier) {
    auto p = makeParam();
    p->set("tier", tier);
    return p;
}

void PopupAlchemyRefresh::onCreate() {
    UIBase::onCreate();
    _refreshBtn->onClick.add(*this, [this] { OnClickRefresh(); });
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _dimBtn->onClick.add(*this, [this] { onBack(); });
    _cubeEnum->OnCreate(ResultItemTarget::Cube, false);
    _freeRefreshTimer.setTickCallback([this] { Tick(); });
    // When the countdown runs out, the end time is worked out again from the record, so the next
    // free refresh starts counting without reopening the popup.
    _freeRefreshTimer.setCompleteCallback([this] {
        BuildTimer();
        Tick();
    });
}

void PopupAlchemyRefresh::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _currentTier = param->get<int>("tier");
    // The toggle starts unticked on each opening, and is set silently so that its value handlers
    // do not run.
    _todayToggle->setOnSilently(false);
    if (_todayText) _todayText->setText(Locale::get("ALCHEMY_REFRESH_TODAY_NO_PROMPT", "今日不再提示"));
    BuildCube();
    BuildTimer();
    BuildButton();
    MM::sub(MMKey::AlchemyRefreshTick, this, &PopupAlchemyRefresh::AfterRefreshTick);
}

void PopupAlchemyRefresh::onDeactivate() {
    // Undoes the subscription made in onActivate and stops the timer, so neither can redraw the
    // popup once it is closed.
    MM::unsub(MMKey::AlchemyRefreshTick, this, &PopupAlchemyRefresh::AfterRefreshTick);
    _freeRefreshTimer.tickOff();
    UIBase::onDeactivate();
}

// The page has read the record again: the countdown first, then the button.
void PopupAlchemyRefresh::AfterRefreshTick() {
    BuildTimer();
    BuildButton();
}

void PopupAlchemyRefresh::BuildCube() { _cubeEnum->BuildValue(BBNumber(cubes())); }

void PopupAlchemyRefresh::BuildTimer() {
    auto record = AlchemyDataSet::playerAlchemy();
    if (!record) return;
    // The countdown ends one refresh_tick after free_refresh_at. With free_refresh_at 1000 and
    // refresh_tick 600, the timer is set to 1600.
    _freeRefreshTimer.setTime(record->free_refresh_at + AlchemyDataSet::ConstModel()->refresh_tick);
    Tick();
}

void PopupAlchemyRefresh::Tick() {
    auto record = AlchemyDataSet::playerAlchemy();
    // Time is shown while free refreshes are below their maximum. With 2 of 5 left the countdown
    // runs; at 5 of 5, or without a record, the text stays at zero.
    bool counting = record && record->RemainFreeRefreshCount() < record->MaxFreeRefreshCount();
    // The time left is the countdown's own, to the end it was last set to.
    _freeRefreshTimeText->setText(counting ? foundation::TimeControl::getRemainTimeStr(
                                                 foundation::TimeStrType::HH_mm_ss, _freeRefreshTimer.end_time())
                                           : "00:00:00");
}

void PopupAlchemyRefresh::BuildButton() {
    auto record = AlchemyDataSet::playerAlchemy();
    int left = record ? record->RemainFreeRefreshCount() : 0;
    // Look 0 is a free refresh, 1 a refresh paid with a cube the player has, and 2 one the player
    // cannot pay. With no free refresh left, 3 cubes give look 1 and 0 cubes give look 2.
    if (left < 1) {
        _cubeCostText->setText(ResultItemUtil::getAmountStr(ResultItemTarget::Cube, int64_t{1}, true));
        _refreshBtnTypeSetting->active(cubes() < 1 ? 2 : 1);
    } else {
        _refreshBtnTypeSetting->active(0);
        // The record can be read here without a test, because left is 0 when there is none and
        // this branch needs at least 1.
        _freeRefreshCountText->setText(ZUtil::commaNotation(left) + "/" +
                                       ZUtil::commaNotation(record->MaxFreeRefreshCount()));
    }
}

void PopupAlchemyRefresh::OnClickRefresh() {
    auto record = AlchemyDataSet::playerAlchemy();
    int left = record ? record->RemainFreeRefreshCount() : 0;
    // The click counts afresh instead of trusting the drawn button. One free refresh or one cube
    // is enough to go on.
    if (left < 1 && cubes() < 1) {
        UIManager::playToast(Locale::get("SERVER_lack_refresh_count"));
        return;
    }
    // The choice is saved before the request goes out, so it holds whatever the reply is.
    // Refreshing with the toggle off clears a choice saved earlier.
    if (_todayToggle->isOn())
        NoEmptySlotPromptSave::SaveTodayNoPrompt(PopupCommonTodayNoPromptKind::AlchemyRefresh);
    else
        NoEmptySlotPromptSave::ClearTodayNoPrompt(PopupCommonTodayNoPromptKind::AlchemyRefresh);
    AlchemyLogic::RefreshHero(_currentTier, [this] {
        // Listeners are told of the new offers first, and the popup closes after that.
        MM::pub(MMKey::AlchemyRefreshHero);
        onBack();
    });
}

void PopupAlchemyRate::onCreate() {
    UIBase::onCreate();
    _confirmBtn->onClick.add(*this, [this] { onBack(); });
    _dimBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupAlchemyRate::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    auto row = AlchemyDataSet::GetLevelModel(AlchemyDataSet::AlchemyLevel());
    // Labels are matched to kEquipRarities by position, so this array must keep the same order and
    // have at least as many entries as that table.
    engine::Label* texts[] = {_advancedText.get(), _rareText.get(), _epicText.get(), _legendaryText.get()};
    for (size_t i = 0; i < kEquipRarities.size(); ++i) {
        auto rarity = kEquipRarities[i];
        // Without odds for the level, the rarity shows no chance rather than a made-up one.
        std::string chance = row ? ZUtil::commaNotation(row->getProb(rarity), 2) + "%" : "-";
        texts[i]->setText(EquipmentDataSet::GetRarityName(rarity) + " : " + chance);
    }
}

ParamRef PopupAlchemyEquipInfo::MakeParam(int heroId, int tier) {
    auto p = makeParam();
    p->set("hero_id", heroId);
    p->set("tier", tier);
    return p;
}

engine::Toggle& PopupAlchemyEquipInfo::toggleOf(int tier) {
    // Any tier other than 2, 3 or 4 falls back to the first toggle, so the reference is valid for
    // every number.
    return tier == 2 ? *_tier2Toggle : tier == 3 ? *_tier3Toggle : tier == 4 ? *_tier4Toggle : *_tier1Toggle;
}

void PopupAlchemyEquipInfo::onCreate() {
    UIBase::onCreate();
    for (auto* list : {&_weaponSlotList, &_armorSlotList, &_accessorySlotList})
        for (auto* slot : list->all()) slot->OnCreate();
    for (int t = 1; t <= 4; ++t)
        toggleOf(t).onValueChanged.add(*this, [this, t](bool on) {
            // A change of tier can also report the toggle that goes off; ignoring that event
            // leaves the rebuild to the one that comes on.
            if (!on) return;
            _currentTier = t;
            Build();
        });
    _closeBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupAlchemyEquipInfo::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    int heroId = param->get<int>("hero_id");
    _curHeroModel = HeroDataSet::getHeroModel(heroId);
    _curHero = HeroDataSet::getHero(heroId);
    // Tiers outside the four toggles are pulled to the nearest one: 0 becomes 1 and 7 becomes 4.
    _currentTier = std::clamp(param->get<int>("tier"), 1, 4);
    Build();
}

void PopupAlchemyEquipInfo::AfterActivate() {
    UIBase::AfterActivate();
    // Brings the toggles in line with the tier passed in. Turning one on runs the handler from
    // onCreate, which builds again; if it is on already, the Build in onActivate has drawn that
    // tier.
    if (!toggleOf(_currentTier).isOn()) toggleOf(_currentTier).setOn(true);
}

void PopupAlchemyEquipInfo::Build() {
    // Without a hero row the id is 0, which leaves the picture hidden and the name blank.
    int heroId = _curHeroModel ? _curHeroModel->id : 0;
    auto sprite = heroId ? ResourceManager::getHeroThumbnail(heroId, true) : nullptr;
    _heroImage->setSprite(sprite);
    _heroImage->gameObject().setActive(sprite != nullptr);
    _nameText->setText(heroId ? HeroDataSet::GetName(heroId) : "");
    auto sums = EquipmentDataSet::GetHeroOwnBonusSums(heroId);
    _atkStat->buildStatStr(StatType::Atk, GearPercent(sums.get(StatType::Atk, 0)));
    _hpStat->buildStatStr(StatType::MaxHp, GearPercent(sums.get(StatType::MaxHp, 0)));
    _defStat->buildStatStr(StatType::Def, GearPercent(sums.get(StatType::Def, 0)));
    std::vector<SlotEquipList*> lists[] = {_weaponSlotList.all(), _armorSlotList.all(), _accessorySlotList.all()};
    for (size_t p = 0; p < kEquipParts.size(); ++p) {
        auto part = kEquipParts[p];
        auto model = EquipmentDataSet::GetModel(heroId, part);
        // A hero the player does not own has no worn piece, so the equipment lookup is skipped and
        // no slot is marked as worn.
        auto worn = _curHero ? EquipmentDataSet::GetCurrentEquipment(heroId, part) : PlayerEquipmentRef{};
        size_t r = 0;
        for (auto* slot : lists[p]) {
            // Slots take the rarities in order, so the third slot shows kEquipRarities[2]. The
            // loop stops when the rarities run out, and any further slots are left untouched.
            if (r >= kEquipRarities.size()) break;
            EquipmentData data(model ? model->id : 0, _currentTier, kEquipRarities[r++]);
            slot->OnActivate(data, worn && worn->IsEqual(data));
        }
    }
}

ParamRef PopupAlchemyConfirm::makeParam(Attribute attribute, int tier, std::shared_ptr<AlchemyUtil> util, int count) {
    // The global makeParam has to be named with its scope, because this class's own makeParam
    // hides it.
    auto p = ::makeParam();
    p->set("attribute", attribute);
    p->set("tier", tier);
    p->set("alchemy_util", std::move(util));
    p->set("count", count);
    return p;
}

void PopupAlchemyConfirm::onCreate() {
    UIBase::onCreate();
    _cancelBtn->onClick.add(*this, [this] { onBack(); });
    _confirmBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupAlchemyConfirm::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // Each value has a fallback, so a param with keys left out still opens the popup, with zero
    // costs when there is no AlchemyUtil.
    auto attribute = param->getOr<Attribute>("attribute", Attribute::NONE);
    int tier = param->getOr<int>("tier", 0);
    auto util = param->getOr<std::shared_ptr<AlchemyUtil>>("alchemy_util", nullptr);
    int count = param->getOr<int>("count", 0);
    showKey(*_attributeImage, CommonEnumUtil::getAttributeSprite(attribute));
    showKey(*_tierImage, EquipmentDataSet::GetTierIcon(tier));
    engine::Label* texts[] = {_fireText.get(), _waterText.get(), _earthText.get(), _windText.get()};
    const Attribute elements[] = {Attribute::Fire, Attribute::Water, Attribute::Earth, Attribute::Wind};
    // The cost is widened before it is multiplied: 50,000 times a count of 50,000 is
    // 2,500,000,000, more than a 32-bit int can hold.
    for (int i = 0; i < 4; ++i)
        texts[i]->setText(std::to_string(util ? static_cast<int64_t>(util->GetResource(elements[i])) * count : 0));
}

}  // namespace features
