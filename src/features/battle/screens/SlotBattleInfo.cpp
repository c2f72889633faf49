#include "features/battle/screens/SlotBattleInfo.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/layout/Theme.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Tween.h"
#include "features/battle/battle/engine/CombatLogManager.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/battle/battle/stats/CombatStat.h"
#include "features/battle/battle/stats/HeldFullHealth.h"
#include "features/battle/battle/units/CombatUnit.h"
#include "features/battle/screens/BattleBars.h"
#include "features/captain/data/CaptainCombatData.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/captain/screens/SDManager.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/screens/SlotHeroCard.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/arena/data/ArenaDataSet.h"

namespace features {

using foundation::Attribute;
using T = CombatUnitType;

const std::vector<SlotBattleInfo::AttributeInfo>& SlotBattleInfo::DefaultAttributeList() {
    static const std::vector<AttributeInfo> list = {
        {Attribute::Fire, engine::Color::hex(0xff7a45), "icon_element_0"},
        {Attribute::Water, engine::Color::hex(0x3f9bf0), "icon_element_1"},
        {Attribute::Earth, engine::Color::hex(0x4cb872), "icon_element_2"},
        {Attribute::Wind, engine::Color::hex(0x5ec8d8), "icon_element_3"},
        {Attribute::Chaos, engine::Color::hex(0xa86bf0), "icon_element_4"},
    };
    return list;
}

std::string SlotBattleInfo::HeroThumbnail(int heroId, int skinId) {
    auto name = skinId != 0 ? fmt::format("thum_{}_{}", heroId, skinId) : fmt::format("thum_{}", heroId);
    // A hero without a picture of its own shows the first hero's rather than nothing.
    return engine::Sprites::tryFind(name) ? name : std::string("thum_1");
}

engine::Ref<CaptainView> SlotBattleInfo::CaptainLook(SlotType type, const CombatUnitInfo& info) {
    // An opponent's captain wears its own look; without one, the look of the arena opponent the player chose; the
    // player's own captain otherwise.
    if (type == SlotType::EnemyCaptain) {
        if (info.m_captainCombatData && info.m_captainCombatData->playerCaptain &&
            info.m_captainCombatData->playerCaptain->captainView)
            return info.m_captainCombatData->playerCaptain->captainView;
        if (ArenaDataSet::battleEnemyTargetInfo.captainView) return ArenaDataSet::battleEnemyTargetInfo.captainView;
    }
    auto captain = PlayerDataSet::GetPlayerCaptain();
    return captain && captain->captainView ? captain->captainView : SDManager::DefaultView();
}

void SlotBattleInfo::Init() {
    for (auto* b : m_buffObjList.all()) b->Init();
    if (m_attributeList.empty()) m_attributeList = DefaultAttributeList();
    m_attributeInfoDict.clear();
    for (auto& a : m_attributeList) m_attributeInfoDict[static_cast<int>(a.attribute)] = a;
    ChangeInfoMode(InfoMode::level);
}

void SlotBattleInfo::ChangeInfoMode(InfoMode mode) {
    m_infoMode = mode;
    for (auto* block : {&m_levelObj, &m_gradeObj, &m_dpsObj, &m_buffObj, &m_bossDpsObj})
        if (*block) block->setActive(false);
    if (!engine::enumDefined<InfoMode>(static_cast<int>(mode))) return;
    bool boss = mode == InfoMode::bossDps;
    if (m_arenaObj) m_arenaObj.setActive(!boss);
    if (m_bossObj) m_bossObj.setActive(boss);
    const engine::View<engine::GameObject>* blocks[] = {&m_levelObj, &m_gradeObj, &m_dpsObj, &m_buffObj, &m_bossDpsObj};
    auto& shown = *blocks[static_cast<int>(mode)];
    if (shown) shown.setActive(true);
}

std::string SlotBattleInfo::GetDisplayName(const CombatUnitInfo* info) {
    if (!info) return {};
    if (info->isHero()) {
        auto name = HeroDataSet::GetName(info->m_unitModelId);
        // A missing text comes back as its key; the record's own name reads better then.
        if (!name.empty() && name.rfind("TARRANT.NAME_", 0) != 0) return name;
    }
    return info->m_unitName;
}

void SlotBattleInfo::clearBuffs() {
    for (auto* b : m_buffObjList.all()) b->UpdateView(0);
    // The ellipsis goes with the icons it stood for: left on, it would tell of buffs of a unit no longer shown.
    if (m_ellipsisObj) m_ellipsisObj.setActive(false);
}

bool SlotBattleInfo::applyAttribute(Attribute attribute) {
    auto it = m_attributeInfoDict.find(static_cast<int>(attribute));
    if (it == m_attributeInfoDict.end()) return false;
    for (auto* bg : {&m_bossAttributeBg, &m_attributeBg})
        if (*bg) (*bg)->color = it->second.bgColor;
    for (auto* icon : {&m_bossAttributeIcon, &m_attributeIcon})
        if (*icon) (*icon)->setSprite(it->second.iconSpr);
    return true;
}

void SlotBattleInfo::showCaptain(const Ref<CaptainView>& captainView) {
    if (m_unitImg) m_unitImg.setActive(false);
    if (!m_captainSpine) return;
    m_captainSpine.setActive(true);
    // The figure itself, dressed in the look; it idles once its skeleton has loaded.
    SDManager::loadCaptainAssetUI(&*m_captainSpine, captainView, "");
}

void SlotBattleInfo::showGrade(int grade, int awake) {
    if (m_heroGradeObj) m_heroGradeObj->setText(SlotHeroCard::GradeText(std::clamp(grade, 0, 10), awake));
}

void SlotBattleInfo::SetTargetUnit(std::shared_ptr<CombatUnit> unit, float playTime, float delayTime) {
    clearBuffs();
    if (m_uiTypeSetting) m_uiTypeSetting->active(0);
    if (!unit || !unit->unit_info) {
        m_targetUnit.reset();
        m_isActive = false;
        if (m_levelText) m_levelText->setText("");
        if (CombatMain::IsIslandsMode() && m_nameHeroText) m_nameHeroText->setText("");
        if (m_dpsText) m_dpsText->setText("0");
        if (m_bossDpsText) m_bossDpsText->setText("0");
        _bar = nullptr;
        if (m_hpSlider) m_hpSlider->InitHpRatio(nullptr, 0, 0);
        gameObject().setActive(false);
        return;
    }
    m_targetUnit = unit;
    const auto& info = unit->info();
    if (info.m_unitType == T::player_captain)
        m_type = SlotType::Captain;
    else if (info.m_unitType == T::enemy_captain)
        m_type = SlotType::EnemyCaptain;
    else if (info.isHero())
        m_type = SlotType::Hero;
    m_isActive = true;
    if (CombatMain::IsIslandsMode() && m_nameHeroText) m_nameHeroText->setText(GetDisplayName(&info));
    if (m_dpsText) m_dpsText->setText("0");
    if (m_bossDpsText) m_bossDpsText->setText("0");
    auto level = fmt::format("Lv.{}", info.m_level);
    switch (m_type) {
        case SlotType::Hero:
            if (m_captainSpine) m_captainSpine.setActive(false);
            if (m_unitImg) {
                m_unitImg.setActive(true);
                m_unitImg->setSprite(HeroThumbnail(info.m_unitModelId, info.m_skinId));
            }
            // A badge with no attribute to show would be an empty white disc.
            if (m_bossAttributeBg) m_bossAttributeBg.setActive(applyAttribute(info.m_unitAttribute));
            if (m_levelText) m_levelText->setText(level);
            if (m_roleImage) m_roleImage->setSprite(foundation::CommonEnumUtil::getRoleSprite(info.m_unitRole).name);
            showGrade(info.m_unitGrade, info.m_awake);
            break;
        case SlotType::Captain:
        case SlotType::EnemyCaptain: {
            showCaptain(CaptainLook(m_type, info));
            bool attribute = applyAttribute(info.m_unitAttribute);
            if (m_levelText) m_levelText->setText(level);
            showGrade(info.m_captainGrade, info.m_awake);
            if (m_bossAttributeBg) m_bossAttributeBg.setActive(m_type == SlotType::EnemyCaptain && attribute);
            // A captain shows its role as a hero does: the slot's role image has no picture of its own, and left
            // alone it would stand over the captain as an empty white square.
            if (m_roleImage) m_roleImage->setSprite(foundation::CommonEnumUtil::getRoleSprite(info.m_unitRole).name);
            break;
        }
        case SlotType::None:
            break;
    }
    gameObject().setActive(true);
    if (m_hpSlider) {
        if (!m_hpSlider.object().activeSelf()) m_hpSlider.setActive(true);
        _bar = UnitBarSource(unit);
        m_hpSlider->InitHpRatio(_bar, playTime, delayTime);
    }
}

void SlotBattleInfo::SetHeroPortrait(const CombatUnitInfo* info, bool isDead) {
    clearBuffs();
    m_targetUnit.reset();
    m_isActive = false;
    if (!info) {
        if (CombatMain::IsIslandsMode() && m_nameHeroText) m_nameHeroText->setText("");
        gameObject().setActive(false);
        return;
    }
    m_type = SlotType::Hero;
    if (m_captainSpine) m_captainSpine.setActive(false);
    if (m_unitImg) {
        m_unitImg.setActive(true);
        m_unitImg->setSprite(HeroThumbnail(info->m_unitModelId, info->m_skinId));
    }
    if (applyAttribute(info->m_unitAttribute) && m_bossAttributeBg) m_bossAttributeBg.setActive(true);
    // The role's icon as a fighting hero's slot shows it, where the portrait's stayed an empty white square.
    if (m_roleImage) m_roleImage->setSprite(foundation::CommonEnumUtil::getRoleSprite(info->m_unitRole).name);
    if (m_levelText) m_levelText->setText(fmt::format("Lv.{}", info->m_level));
    if (CombatMain::IsIslandsMode() && m_nameHeroText) m_nameHeroText->setText(GetDisplayName(info));
    showGrade(info->m_unitGrade, info->m_awake);
    if (m_uiTypeSetting) m_uiTypeSetting->active(isDead ? 1 : 0);
    gameObject().setActive(true);
}

void SlotBattleInfo::SetCaptainPortrait(const Ref<CaptainView>& captainView, bool isEnemy, bool isDead, int level,
                                        int grade, int awake) {
    m_targetUnit.reset();
    m_isActive = false;
    if (!captainView) {
        gameObject().setActive(false);
        return;
    }
    m_type = isEnemy ? SlotType::EnemyCaptain : SlotType::Captain;
    showCaptain(captainView);
    if (m_levelText) m_levelText->setText(fmt::format("Lv.{}", level < 1 ? 1 : level));
    showGrade(grade, awake);
    if (m_captainSpine) m_captainSpine->color = isDead ? engine::Color{0.5f, 0.5f, 0.5f, 1} : engine::Color{1, 1, 1, 1};
    gameObject().setActive(true);
}

void SlotBattleInfo::UpdateBossBuff() {
    auto unit = m_targetUnit.lock();
    if (m_buffObjList.empty() || !unit || !unit->stat) return;
    auto running = unit->stat->GetRunningBDCTypeIdList();
    auto icons = m_buffObjList.all();
    size_t n = std::min(running.size(), icons.size());
    for (size_t i = 0; i < n; ++i) icons[i]->UpdateView(running[i]);
    if (m_ellipsisObj) m_ellipsisObj.setActive(static_cast<int>(n) > BUFF_VIEW_COUNT);
}

void SlotBattleInfo::update() {
    // The blow that ends a battle lands in the frame that stops it: the slot shows it with one more look, where a
    // boss felled at the first blow left every hero's damage at 0 behind the result.
    bool playing = CombatMain::isPlaying(), lastLook = !playing && _sawPlaying;
    _sawPlaying = playing;
    if (!m_isActive || (!playing && !lastLook)) return;
    auto unit = m_targetUnit.lock();
    if (!unit || !unit->unit_info) return;
    // The flash, the bar and the shield each ask the unit's full health; the slot changes nothing of the battle.
    HeldFullHealth hold;
    // Every frame empties the icons, whatever the line; the buff line then fills them afresh, so an ended buff
    // leaves its icon empty. An icon already empty costs nothing here.
    for (auto* b : m_buffObjList.all()) b->UpdateView(0);
    if (m_type != SlotType::None) {
        if (!unit->IsAlive() && m_uiTypeSetting) m_uiTypeSetting->active(1);
        // The flash marks a hit taken since the bar last looked.
        if (m_hpSlider && m_hitTweenObj && m_hpSlider->curRatio() > unit->GetCurHpRatio()) flashHit();
    }
    if (m_infoMode == InfoMode::dps && m_dpsText)
        m_dpsText->setText(CombatLogManager::GetCurDps(*unit).toDmgString(0, 2));
    else if (m_infoMode == InfoMode::bossDps && m_bossDpsText)
        m_bossDpsText->setText(CombatLogManager::GetCurDps(*unit).toDmgString(0, 2));
    else if (m_infoMode == InfoMode::buff)
        UpdateBossBuff();
    if (m_hpSlider && _bar) m_hpSlider->SetHpRatio(_bar);
}

void SlotBattleInfo::flashHit() {
    m_hitTweenObj.setActive(true);
    auto* flash = m_hitTweenObj->getComponent<engine::Image>();
    if (!flash) return;
    _flash.stop();
    auto h = flash->handle<engine::Image>();
    auto obj = m_hitTweenObj->handle();
    _flash = startRoutine(engine::tweenValue(0.55f, 0, 0.25f, engine::easing::outCubic, [h, obj](float a) {
        if (h) h->color.a = a;
        if (obj && a <= 0) obj->setActive(false);
    }));
}

}  // namespace features
