/*
 * Connects the hero features to the shared registries: component types, lookup callbacks and
 * sample popup parameters. installHeroes registers the hero components with ComponentRegistry and,
 * in between, gives ResourceManager, ResultItemUtil and UIFullIllustManager callbacks that answer
 * from the hero and soul dungeon data. The callbacks read that data when they are called, not when
 * they are installed, so their answers follow its current state. The sample parameters work the
 * same way: UIManager receives functions that build them on demand from the first owned hero.
 */
#include "features/heroes/HeroesInstall.h"

#include "engine/scene/ComponentRegistry.h"
#include "features/battle/screens/BattlePopups.h"
#include "features/contents/dungeons/data/SoulDungeonDataSet.h"
#include "features/gear/screens/PanelHeroInfoEquip.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/logic/HeroListManager.h"
#include "features/heroes/screens/ObjHeroCircle.h"
#include "features/heroes/screens/ObjHeroGradeGrid.h"
#include "features/heroes/screens/ObjSpecialAbility.h"
#include "features/heroes/screens/PageHeroInfo.h"
#include "features/heroes/screens/PageHeroList.h"
#include "features/heroes/screens/PanelHeroInfoAwaken.h"
#include "features/heroes/screens/PanelHeroInfoLevelup.h"
#include "features/heroes/screens/PanelHeroInfoPromote.h"
#include "features/heroes/screens/PopupHeroInfoLevelUp.h"
#include "features/heroes/screens/PopupHeroInfoResult.h"
#include "features/heroes/screens/PopupHeroInfoStatus.h"
#include "features/heroes/screens/PopupHeroInfoStoryDetail.h"
#include "features/heroes/screens/PopupSoulConversion.h"
#include "features/heroes/screens/PopupSoulList.h"
#include "features/heroes/screens/SlotHeroCard.h"
#include "features/heroes/screens/SlotHeroCardList.h"
#include "features/heroes/screens/UIHeroInfoLevelupStatus.h"
#include "features/heroes/screens/UIHeroList.h"
#include "features/heroes/screens/reveal/HeroReveal.h"
#include "features/heroes/screens/soul_link/ObjHeroListSoulLink.h"
#include "features/heroes/screens/soul_link/PageSoulLink.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/ResultItem.h"
#include "foundation/ui/UIFullIllustManager.h"
#include "foundation/ui/UIManager.h"

namespace features {

void installHeroes() {
    engine::ComponentRegistry::add<SlotHeroCard>();
    engine::ComponentRegistry::add<SlotHeroCardList>();
    engine::ComponentRegistry::add<PageHeroList>();
    engine::ComponentRegistry::add<UIHeroList>();
    engine::ComponentRegistry::add<PopupHeroInfoLevelUp>();
    engine::ComponentRegistry::add<PopupHeroInfoPartyEnhanceNotice>();
    // A hero's thumbnail shows the skin it wears.
    ResourceManager::ownedHeroSkin = [](int heroId) -> std::optional<int> {
        // The hero is looked up on each call, so a change of skin shows at the next request. An id
        // that getHero does not find gives no answer, rather than a skin number that could be
        // taken for a worn one.
        auto hero = HeroDataSet::getHero(heroId);
        if (!hero) return std::nullopt;
        return hero->set_skin;
    };
    // Reward lines name heroes and their skins from the hero tables.
    using foundation::ResultItemUtil;
    using Target = foundation::ResultItemTarget;
    ResultItemUtil::nameSources[Target::Hero] = [](int heroId) -> std::optional<std::string> {
        return HeroDataSet::GetName(heroId);
    };
    // For this target the id is a skin's own index, not a hero id. The two targets share the
    // source maps but not their numbering.
    ResultItemUtil::nameSources[Target::HeroSkin] = [](int skinIdx) { return HeroDataSet::GetSkinName(skinIdx); };
    ResultItemUtil::descSources[Target::HeroSkin] = [](int skinIdx) { return HeroDataSet::GetSkinDesc(skinIdx); };
    // A reward's hero shows its basic thumbnail, a skin the skin's; both stand in the first hero's when missing.
    ResultItemUtil::iconSources[Target::Hero] = [](int heroId) { return ResourceManager::heroThumbnailKey(heroId, 0); };
    ResultItemUtil::iconSources[Target::HeroSkin] = [](int skinIdx) {
        // heroThumbnailKey takes a hero and that hero's skin number, so the index is first turned
        // into this pair by its row: a row with hero_id 7 and skin_id 2 asks for
        // heroThumbnailKey(7, 2). An index without a row gives an empty key.
        auto row = HeroDataSet::GetHeroSkin(skinIdx);
        return row ? ResourceManager::heroThumbnailKey(row->hero_id, row->skin_id) : foundation::SpriteKey{};
    };
    // A hero's large illustration needs its table row; one without shows the common picture.
    UIFullIllustManager::hooks().hasHeroModel = [](int heroId) {
        // The hook answers yes or no, so the row is reduced to whether it exists. The question
        // goes to the table and not to the player's own heroes.
        return static_cast<bool>(HeroDataSet::getHeroModel(heroId));
    };
    // The soul dungeon's ghost skin is shown in the hero's own look.
    UIFullIllustManager::hooks().ghostSkinId = [] { return SoulDungeonDataSet::constModel()->ghost_skin_id; };
    engine::ComponentRegistry::add<ObjHeroGradeGrid>();
    engine::ComponentRegistry::add<ObjAwakenSoul>();
    engine::ComponentRegistry::add<PromoteStarAnimationReceiver>();
    engine::ComponentRegistry::add<ObjSpecialAbility>();
    engine::ComponentRegistry::add<ObjHeroLevelUpEffect>();
    engine::ComponentRegistry::add<UIHeroInfoLevelupStatus>();
    engine::ComponentRegistry::add<UIHeroInfoAttribute>();
    engine::ComponentRegistry::add<PageHeroInfo>();
    engine::ComponentRegistry::add<PanelHeroInfoLevelup>();
    engine::ComponentRegistry::add<PanelHeroInfoPromote>();
    engine::ComponentRegistry::add<PanelHeroInfoAwaken>();
    // The slot class is nested in the panel but is a component type of its own, so it gets its own
    // entry beside the panel's.
    engine::ComponentRegistry::add<PanelHeroInfoAwaken::SlotAwakenSelectSoul>();
    engine::ComponentRegistry::add<SlotHeroFootnote>();
    engine::ComponentRegistry::add<PopupHeroInfoPromoteResult>();
    engine::ComponentRegistry::add<PopupHeroInfoAwakenResult>();
    engine::ComponentRegistry::add<SoulListSlot>();
    engine::ComponentRegistry::add<PopupSoulList>();
    engine::ComponentRegistry::add<PopupSoulConversion>();
    engine::ComponentRegistry::add<ObjHeroCircle>();
    engine::ComponentRegistry::add<SlotReveal>();
    engine::ComponentRegistry::add<ObjReveal>();
    engine::ComponentRegistry::add<PanelHeroinfoReveal>();
    engine::ComponentRegistry::add<PopupRevealResult>();
    engine::ComponentRegistry::add<PopupToastInfoReveal>();
    // Opened on their own, the reveal popups show the first owned hero: its hidden ability, and a try that failed.
    auto firstOwned = [] {
        // An empty list has no front to read, so the id becomes 0. The functions below have to
        // bear that id: the two that look the hero up test the result before reading from it.
        auto heroes = HeroListManager::HaveHeroList();
        return heroes.empty() ? 0 : heroes.front()->hero_id;
    };
    // firstOwned is copied into each function because installHeroes has returned, and its locals
    // are gone, by the time one of them runs; a capture by reference would dangle.
    UIManager::sampleParams().set(UI::Type::ToastInfoReveal,
                                  [firstOwned] { return PopupToastInfoReveal::MakeParam(firstOwned(), false, false); });
    // The skill popup tells the first owned hero's skill.
    UIManager::sampleParams().set(UI::Type::ToastInfoSkill, [firstOwned] {
        // The skill id comes from the hero's table row. With no owned hero the lookup is made with
        // id 0, and if it finds nothing the skill id is 0 too.
        auto model = HeroDataSet::getHeroModel(firstOwned());
        return PopupToastInfoSkill::MakeParam(model ? model->combat_skill_id : 0, 0);
    });
    UIManager::sampleParams().set(UI::Type::HeroInfoRevealResult, [firstOwned] {
        // The id is taken once so that the hero shown and the reveal level belong together. A hero
        // that is not found gives level 0.
        int heroId = firstOwned();
        auto hero = HeroDataSet::getHero(heroId);
        return PopupRevealResult::MakeParam(heroId, false, hero ? hero->reveal_level : 0, nullptr);
    });
    engine::ComponentRegistry::add<SlotStatLevel>();
    engine::ComponentRegistry::add<PopupHeroInfoStatus>();
    engine::ComponentRegistry::add<PopupHeroInfoAtk>();
    engine::ComponentRegistry::add<PopupHeroInfoCarryingEffect>();
    engine::ComponentRegistry::add<PopupHeroInfoBasicStatus>();
    engine::ComponentRegistry::add<PopupToastInfoHeroRole>();
    engine::ComponentRegistry::add<SlotSoulLinkPartyEdit>();
    engine::ComponentRegistry::add<SlotSoulLinkMember>();
    engine::ComponentRegistry::add<SlotHeroCardSoulLink>();
    engine::ComponentRegistry::add<ObjHeroListSoulLink>();
    engine::ComponentRegistry::add<PageSoulLink>();
    engine::ComponentRegistry::add<PopupSoulLinkSortingOption>();
    engine::ComponentRegistry::add<SlotHeroSkin>();
    engine::ComponentRegistry::add<PopupHeroInfoStoryDetail>();
}

}  // namespace features
