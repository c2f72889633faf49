/*
 * Fills one hero slot of a line-up in two separate passes. Build sets the portrait, grade, name,
 * badges and level and hides the fallen mark, but leaves the health bar alone. BuildHp and
 * BuildPartyStatusHp fill the bar, and both end in the ratio overload. A caller that wants the
 * fallen mark must therefore make the health call after Build, or Build hides the mark again.
 */
#include "features/contents/arena/screens/SlotArenaBattleInfo.h"

#include <algorithm>
#include <cmath>

#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/gear/data/EmblemDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/data/HeroTables.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"

namespace features {

using foundation::CommonEnumUtil;
using foundation::Locale;
using foundation::ZUtil;

// The button gets one listener, however often the slot is reused. The listener reads the stored
// callback and index at the click, so a later call redirects it, and an empty callback makes the
// click do nothing.
void SlotArenaBattleInfo::SetClickCallback(int slotIndex, std::function<void(int)> cb) {
    _clickSlotIndex = slotIndex;
    _clickCb = std::move(cb);
    if (_thisBtn && !_clickBound) {
        _clickBound = true;
        _thisBtn->onClick.add(*this, [this] {
            if (_clickCb) _clickCb(_clickSlotIndex);
        });
    }
}

void SlotArenaBattleInfo::Build(int slotId, const PartyHeroView& v, int level, BlindType blind, int emblemReinforce) {
    if (_dyingObj) _dyingObj->setActive(false);
    auto hideBadges = [this] {
        _roleImg->gameObject().setActive(false);
        if (_attributeImage) _attributeImage->gameObject().setActive(false);
        if (_slotEmblem) _slotEmblem->gameObject().setActive(false);
    };
    if (blind == BlindType::Full) {
        _slotFormation->Build(slotId, v.hero_id, v.set_skin, false, true);
        _objHeroGradeGrid->BuildGrade(0, 0);
        _nameText->setText("???");
        _levelText->setText("");
        return hideBadges();
    }
    _slotFormation->Build(slotId, v.hero_id, v.set_skin, false, false);
    _objHeroGradeGrid->BuildGrade(v.grade, v.awake);
    if (v.hero_id == 0) {
        _nameText->setText("");
        _levelText->setText("");
        return hideBadges();
    }
    _nameText->setText(HeroDataSet::GetName(v.hero_id));
    auto row = HeroDataSet::getHeroModel(v.hero_id);
    if (row) {
        _roleImg->setSprite(CommonEnumUtil::getRoleSprite(row->role).name);
        _roleImg->gameObject().setActive(true);
        if (_attributeImage) {
            _attributeImage->setSprite(CommonEnumUtil::getAttributeSprite(row->attribute).name);
            _attributeImage->gameObject().setActive(true);
        }
    }
    if (_slotEmblem) {
        int reinforce = emblemReinforce;
        // A negative value asks for the player's own emblem level, and no emblem counts as 0. Zero
        // hides the emblem; a positive value is shown as given.
        if (reinforce < 0) {
            auto own = EmblemDataSet::GetPlayerEmblem(v.hero_id);
            reinforce = own ? own->reinforce : 0;
        }
        _slotEmblem->gameObject().setActive(reinforce > 0);
        if (reinforce > 0) _slotEmblem->OnActivate(v.hero_id, true, false, reinforce);
    }
    // Only the level is masked here; the name, grade and badges of a Level-blind hero were already
    // shown above.
    std::string shown = blind == BlindType::Level ? ZUtil::commaNotationBlind(level, 2) : ZUtil::commaNotation(level);
    _levelText->setText(Locale::getValue("COMMON.LEVEL", shown));
}

// NaN passes the first comparison, so the finite check must stop it before the cast to int. For
// example, 0.296 becomes 29.6, then 30.1 with the half added, and gives 30; 0.004 gives 0.
int SlotArenaBattleInfo::RoundHpPercent(float ratio) {
    if (ratio < 0 || !std::isfinite(ratio)) return 0;
    float q = std::floor(std::min(ratio, 1.0f) * 100.0f + 0.5f);
    return std::clamp(static_cast<int>(q), 0, 100);
}

void SlotArenaBattleInfo::BuildHp(int heroId) {
    auto state = IslandsDataSet::GetPlayerIslandsHero(heroId);
    // A hero without a record, or with a maximum below 1, keeps this full ratio, which also avoids
    // dividing by zero.
    float ratio = 1;
    if (state && state->max_hp_base >= 1)
        ratio = std::clamp(static_cast<float>(state->hp) / static_cast<float>(state->max_hp_base), 0.0f, 1.0f);
    if (_dyingObj) _dyingObj->setActive(state && state->IsDying());
    BuildHp(heroId, ratio);
}

// An id of 0 or less hides the bar and its text. The fallen mark is left to the callers.
void SlotArenaBattleInfo::BuildHp(int heroId, float ratio) {
    bool shown = heroId > 0;
    if (_hpSlider) _hpSlider->gameObject().setActive(shown);
    if (_hpText) _hpText->gameObject().setActive(shown);
    if (!shown) return;
    int q = RoundHpPercent(ratio);
    if (_hpSlider) {
        _hpSlider->setRange(0, 100);
        _hpSlider->setValue(static_cast<float>(q));
    }
    if (_hpText) _hpText->setText(std::to_string(q) + "%");
    if (_hpFillImage && !_hpFillSprites.empty()) {
        // The colour follows the rounded percent, so a ratio of 0.296 counts as 30 and takes index
        // 1. With a shorter list the index stops at the last picture: 75 % with two pictures uses
        // index 1.
        size_t k = q < 30 ? 0 : q < 60 ? 1 : 2;
        auto& sprite = _hpFillSprites[std::min(k, _hpFillSprites.size() - 1)];
        if (!sprite.empty()) _hpFillImage->setSprite(sprite);
    }
}

// The mark depends on the status text alone, not on the health being 0.
void SlotArenaBattleInfo::BuildPartyStatusHp(int heroId, int64_t hp, int64_t maxHp, const std::string& status) {
    if (_dyingObj) _dyingObj->setActive(status == "dying");
    float ratio = maxHp >= 1 ? std::clamp(static_cast<float>(hp) / static_cast<float>(maxHp), 0.0f, 1.0f) : 1.0f;
    BuildHp(heroId, ratio);
}

}  // namespace features
