#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/layout/View.h"
#include "engine/routines/Routine.h"
#include "engine/text/Label.h"
#include "engine/widgets/Image.h"
#include "features/battle/screens/BattleInfoTypes.h"
#include "features/battle/view/HpSliders.h"
#include "features/battle/view/SlotBattleBuffView.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

class CombatUnit;
class CaptainView;
struct CombatUnitInfo;

/// One unit of a battle HUD: its portrait (a hero's picture or the captain's), element and role badges, its health
/// bar and one switchable line of figures (level, grade, damage a second, running buffs, or damage a second against
/// the boss). Bound to a live unit it follows it every frame and greys out when the unit falls; it can also show a
/// fighter from its record alone.
class SlotBattleInfo : public engine::Component {
    COMPONENT(SlotBattleInfo)
public:
    using InfoMode = BattleInfoMode;
    using SlotType = BattleSlotType;
    /// The badge colour and icon of one element.
    struct AttributeInfo {
        foundation::Attribute attribute = foundation::Attribute::NONE;
        engine::Color bgColor;
        std::string iconSpr;
    };
    /// More running buffs than this show the ellipsis.
    static constexpr int BUFF_VIEW_COUNT = 4;

    VIEW_OPTIONAL(engine::Image, m_unitImg);
    VIEW_OPTIONAL(engine::SkeletonGraphic, m_captainSpine);
    VIEW_OPTIONAL(engine::Image, m_attributeBg);
    VIEW_OPTIONAL(engine::Image, m_attributeIcon);
    VIEW_OPTIONAL(engine::Image, m_bossAttributeBg);
    VIEW_OPTIONAL(engine::Image, m_bossAttributeIcon);
    VIEW_OPTIONAL(engine::Image, m_roleImage);
    VIEW_OPTIONAL(HpSlider, m_hpSlider);
    VIEW_OPTIONAL(engine::GameObject, m_hitTweenObj);
    VIEW_OPTIONAL(engine::GameObject, m_arenaObj);
    VIEW_OPTIONAL(engine::GameObject, m_bossObj);
    VIEW_OPTIONAL(engine::GameObject, m_levelObj);
    VIEW_OPTIONAL(engine::GameObject, m_gradeObj);
    VIEW_OPTIONAL(engine::GameObject, m_dpsObj);
    VIEW_OPTIONAL(engine::GameObject, m_buffObj);
    VIEW_OPTIONAL(engine::GameObject, m_bossDpsObj);
    VIEW_OPTIONAL(engine::Label, m_levelText);
    VIEW_OPTIONAL(engine::Label, m_dpsText);
    VIEW_OPTIONAL(engine::Label, m_bossDpsText);
    VIEW_OPTIONAL(engine::Label, m_nameHeroText);
    engine::ViewList<SlotBattleBuffView> m_buffObjList{this, "m_buffObjList", false};
    VIEW_OPTIONAL(engine::GameObject, m_ellipsisObj);
    VIEW_OPTIONAL(engine::Label, m_heroGradeObj);
    VIEW_OPTIONAL(UITypeSetting, m_uiTypeSetting);

    std::vector<AttributeInfo> m_attributeList;

    void Init();
    void ChangeInfoMode(InfoMode mode);
    /// Binds a live unit, or clears and hides the slot for none; the times drive the bar's opening fill.
    void SetTargetUnit(std::shared_ptr<CombatUnit> unit, float playTime, float delayTime);
    /// A hero from its record alone.
    void SetHeroPortrait(const CombatUnitInfo* info, bool isDead);
    /// A captain from its look alone; an empty look hides the slot.
    void SetCaptainPortrait(const engine::Ref<CaptainView>& captainView, bool isEnemy, bool isDead, int level,
                            int grade, int awake);
    static std::string GetDisplayName(const CombatUnitInfo* info);
    /// The sprite name of a hero's picture in a skin.
    static std::string HeroThumbnail(int heroId, int skinId);
    /// The look a captain's slot shows for a unit of that record.
    static engine::Ref<CaptainView> CaptainLook(SlotType type, const CombatUnitInfo& info);
    void UpdateBossBuff();

    InfoMode infoMode() const { return m_infoMode; }
    SlotType slotType() const { return m_type; }
    bool isBound() const { return m_isActive; }
    std::shared_ptr<CombatUnit> targetUnit() const { return m_targetUnit.lock(); }
    /// The element badges every slot starts with: one for each element, in its colour.
    static const std::vector<AttributeInfo>& DefaultAttributeList();

protected:
    void update() override;

private:
    void clearBuffs();
    /// The attribute's colours and icon on the badge and the bar; false, with nothing changed, for an attribute
    /// without them, whose badge stays hidden.
    bool applyAttribute(foundation::Attribute attribute);
    void showCaptain(const engine::Ref<CaptainView>& captainView);
    void showGrade(int grade, int awake);
    void flashHit();
    // A slot outlives the units it shows: a unit gone from the battle leaves the slot unbound.
    std::weak_ptr<CombatUnit> m_targetUnit;
    InfoMode m_infoMode = InfoMode::level;
    SlotType m_type = SlotType::None;
    bool m_isActive = false;
    // Whether the battle played at the slot's last update: the frame it stops, the slot looks once more.
    bool _sawPlaying = false;
    std::unordered_map<int, AttributeInfo> m_attributeInfoDict;
    std::shared_ptr<HpBarUnit> _bar;
    engine::RoutineHandle _flash;
};

}  // namespace features
