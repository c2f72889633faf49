/*
 * Draws the level tower page and the lobby picture behind it from what LevelTowerDataSet holds,
 * and passes the player's taps on to LevelTowerLogic or to other screens. On activation the page
 * first draws the held data, then, once signed in, requests the ranking and the chest and redraws
 * just those parts when the replies come. BuildFloorInfo chooses the floor kept in _shown, which
 * the chest picture and the stage bar read, so it must be set before they are built. A fight runs
 * from OnClickStartBtn through the party confirmation to BattleStart, whose loading cover
 * AfterStart and AfterStartFail each take down. The static rules touch no widgets, which lets the
 * lobby picture use the same stage order.
 */
#include "features/contents/towers/screens/PageLevelTower.h"

#include <algorithm>

#include "engine/animation/Tween.h"
#include "engine/render/Graphic.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Layers.h"
#include "engine/text/Markup.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/data/BattleParse.h"
#include "features/battle/data/SkillDataSet.h"
#include "features/battle/data/SkillTables.h"
#include "features/companions/screens/familiar/PopupFamiliarList.h"
#include "features/contents/dungeons/logic/MagiciteMineLogic.h"
#include "features/contents/lobby/ContentLobby.h"
#include "features/contents/towers/data/LevelTowerDataSet.h"
#include "features/contents/towers/logic/LevelTowerLogic.h"
#include "features/contents/towers/screens/LevelTowerPopups.h"
#include "features/platform/sdk/PluginManager.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/ranking/screens/PageNewRanking.h"
#include "features/stage/data/StageTables.h"
#include "features/stage/screens/party/PagePartyEdit.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/Comm.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/PopupCommon.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIObjEnum.h"

namespace features {

using foundation::LoadingManager;
using foundation::LoadingType;
using foundation::Locale;
using foundation::Log;
using foundation::TimeControl;
using foundation::ZUtil;
using D = LevelTowerDataSet;
using T = foundation::ResultItemTarget;

namespace {
// Put on the chest picture and its background while the day's chest is claimed. The colours it
// replaces are saved in onCreate so that the tint can be undone.
constexpr engine::Color kClaimedTint{0.5f, 0.5f, 0.5f, 1};

// Gives 0 both without a player record and before the first clear, so callers can treat 0 as
// "nothing cleared" without a null check.
int maxClearedFloor() {
    auto player = D::getPlayerLevelTower();
    return player ? player->max_cleared_floor : 0;
}

// The check lets either outcome of a start call this without ending a loading that is not running.
void endTransparent() {
    if (LoadingManager::GetNowLoading(LoadingType::Transparent)) LoadingManager::endLoading(LoadingType::Transparent);
}
}  // namespace

// ---- the rules

std::vector<Ref<LevelTowerStage>> PageLevelTower::SortedStages() {
    // Null entries are dropped here, so the comparison below and every caller can read min_floor
    // without a check.
    std::vector<Ref<LevelTowerStage>> out;
    for (auto& s : D::getStageList())
        if (s) out.push_back(s);
    // A stable sort keeps stages with the same first floor in the data set's order, so their
    // places do not shift between calls.
    stableSort(out, [](auto& a, auto& b) { return a->min_floor < b->min_floor; });
    return out;
}

int PageLevelTower::GetStageImageIndex(const Ref<LevelTowerStage>& stage) {
    // Stages are matched by first floor, not by object, so another object for the same stage still
    // finds its place. With stages starting at 1, 31 and 61, the one starting at 31 gives 1. The 0
    // for a null or unmatched stage looks the same as the lowest stage.
    if (!stage) return 0;
    auto stages = SortedStages();
    for (size_t i = 0; i < stages.size(); ++i)
        if (stages[i]->min_floor == stage->min_floor) return static_cast<int>(i);
    return 0;
}

float PageLevelTower::CalcStageProgress(int floorId) {
    auto stages = SortedStages();
    if (stages.empty()) return 0;
    auto clamp01 = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    // Measures from the floor's own stage to the start of the next one. With stages starting at 1,
    // 31 and 61, floor 46 in the second gives (46 - 31) / 30 = 0.5, and floor 31 itself gives 0.
    if (auto stage = D::GetStage(floorId)) {
        Ref<LevelTowerStage> next;
        // The stages are sorted, so the first one with a greater start is the nearest. The strict
        // comparison passes over stages that share this one's start.
        for (auto& s : stages)
            if (s->min_floor > stage->min_floor) {
                next = s;
                break;
            }
        // The last stage has no following start to measure against, so each of its floors counts
        // as full.
        if (!next) return 1;
        int span = next->min_floor - stage->min_floor;
        if (span < 1) return 1;
        return clamp01(static_cast<float>(floorId - stage->min_floor) / static_cast<float>(span));
    }
    // A floor without a stage is measured towards the first stage instead: if that starts at 10,
    // floor 4 gives 0.4. A first floor of 0 or less returns early, which also avoids dividing by
    // zero.
    int first = stages.front()->min_floor;
    if (first <= 0) return 0;
    return clamp01(static_cast<float>(floorId) / static_cast<float>(first));
}

std::string PageLevelTower::BuildChestCountText(int count) {
    return Locale::format(Locale::get("LEVEL_TOWER.MAGICITE_CHEST_LIMIT", "{0}"), {ZUtil::commaNotation(count)});
}

std::string PageLevelTower::BuildEnemyInfoChestDeltaText() {
    auto next = D::getNextFloor();
    if (!next) return "";
    int nextCount = D::GetDailyMagiciteChestCount(next->id);
    int nowCount = D::GetDailyMagiciteChestCount(maxClearedFloor());
    // Both counts must be positive, or the difference would be taken against a missing value.
    // Daily counts of 12 for the next floor and 10 for the best cleared one give a text with 2;
    // equal counts give a text with 0.
    if (nextCount <= 0 || nowCount <= 0) return "";
    return BuildChestCountText(nextCount - nowCount);
}

int64_t PageLevelTower::ResolveChestResetTime() {
    auto chest = D::getMagiciteChestInfo();
    if (chest && chest->next_reset_at > 0) return chest->next_reset_at;
    // The game's day turns at six in the morning on the servers' clock, wherever the device is.
    return TimeControl::getServerNextDayStartByGame();
}

std::string PageLevelTower::MakeFloorObjectiveText(const LevelTowerFloor* floor) {
    // The player level is the one objective whose value goes into the text. Anything else, None
    // included, gets the same general message, so a caller that wants a blank for None has to test
    // for it first.
    if (D::GetFloorObjective(floor) == D::ShopObjective::PlayerLevel)
        return Locale::format(Locale::get("LEVEL_TOWER.FLOOR_LEVEL_LOCK", "需要冒险等级 {0}"),
                              {ZUtil::commaNotation(D::GetFloorObjectiveValue(floor))});
    return Locale::get("SERVER_lack_count");
}

Ref<LevelTowerFloor> PageLevelTower::GetReachedMaxFloorModel() {
    int best = maxClearedFloor();
    return best > 0 ? D::getFloor(best) : nullptr;
}

// The three outputs are written only when this returns true, so the caller must give them starting
// values. With amounts of 0, 50 and 20 on lines of known kinds, the second line is taken and the
// third is not looked at.
bool PageLevelTower::FirstFloorReward(int floor, T& type, int& id, int& amount) {
    auto row = D::getFloorReward(floor);
    if (!row) return false;
    const std::tuple<T, int, int> lines[] = {{row->reward_type_1, row->reward_id_1, row->reward_amount_1},
                                             {row->reward_type_2, row->reward_id_2, row->reward_amount_2},
                                             {row->reward_type_3, row->reward_id_3, row->reward_amount_3}};
    for (auto& [t, i, a] : lines)
        if (t != T::None && a > 0) {
            type = t;
            id = i;
            amount = a;
            return true;
        }
    return false;
}

std::string PageLevelTower::BossHpText(const LevelTowerFloor& shown) {
    auto table = D::getFloor(shown.id);
    // Whether a health exists is decided by givesLife, not by its value, so a health of 0 is still
    // printed. The pointer may refer into the table row, which the local reference keeps alive
    // until the text is made.
    const BBNumber* life = shown.givesLife ? &shown.base_life : table && table->givesLife ? &table->base_life : nullptr;
    // The percentage is fixed text that goes with the full bar set in BuildFloorInfo, since the
    // boss has not been fought yet.
    return life ? life->toSimpleString(0, 2) + " (100%)" : std::string();
}

bool PageLevelTower::IsDailyChestClaimed() {
    // The player's daily record decides alone whenever it exists: if it says 0 and the chest
    // record says 1, the chest counts as unclaimed. The chest record is asked only when there is
    // no daily record.
    if (auto daily = D::getPlayerDaily()) return daily->daily_claimed == 1;
    auto chest = D::getMagiciteChestInfo();
    return chest && chest->daily_claimed == 1;
}

// ---- the screen

void PageLevelTower::onCreate() {
    PageWorldmapContents::onCreate();
    if (!_rewardSlot->isInit) _rewardSlot->OnCreate();
    // A row without a label adds no text, so this list can be shorter than the list of rows. The
    // two match by position only as long as each row has a label.
    for (size_t i = 0; i < _bossEffectObjList.size(); ++i)
        if (auto* text = _bossEffectObjList[static_cast<long long>(i)].getComponentInChildren<engine::Label>(true))
            _bossEffectTextList.push_back(text);
    // Both callbacks are set before BuildChestResetText can first start the timer.
    _chestResetTimer.setTickCallback([this] { UpdateChestResetText(); });
    _chestResetTimer.setCompleteCallback([this] { OnChestResetTimerComplete(); });
    // The normal colours must be read before the first BuildChest. Read later, they could already
    // be the claimed tint, and the chest would then stay grey after its reset.
    _dailyRewardBgNormalColor = _dailyRewardBgImage->color;
    _chestImgNormalColor = _chestImg->color;
    _worldmapHome = std::make_unique<UIWorldmapHome>(*this, true);
    _homeBtn->onClick.add(*this, [this] { _worldmapHome->OnClickHomeBtn(); });
    _formationBtn->onClick.add(
        *this, [] { UIManager::show(UI::Type::PartyEdit, PagePartyEdit::MakeParam(PartyType::LevelTower), true); });
    // The floors' reward list has no screen of its own in this client.
    _rewardListBtn->onClick.add(*this, [] {});
    _rewardBtn->onClick.add(*this, [] {
        // The preview is read inside the callback, after the reply, and not when the button is
        // tapped. The callback uses nothing of the page, so it needs no check that the page still
        // exists.
        LevelTowerLogic::IdleInfo(
            [] {
                UIManager::show(UI::Type::PopupLevelTowerIdleReward,
                                PopupLevelTowerIdleReward::MakeParam(D::getIdlePreview()));
            },
            nullptr);
    });
    _labBtn->onClick.add(*this, [] {
        LevelTowerLogic::LaboratoryPage(
            [] { UIManager::show(UI::Type::PopupLevelTowerLaboratory, PopupLevelTowerLaboratory::MakeParam()); },
            nullptr);
    });
    if (_shopBtn)
        _shopBtn->onClick.add(*this, [] {
            LevelTowerLogic::ShopPage(
                [] { UIManager::show(UI::Type::PopupLevelTowerShop, PopupLevelTowerShop::MakeParam()); }, nullptr);
        });
    _rankingBtn->onClick.add(*this, [] {
        using namespace ranking_states;
        UIManager::show(UI::Type::NewRanking,
                        PageNewRanking::makeParam(PageState::Contents, RankingState::None, RankingState::LevelTower,
                                                  GuildRankingState::None),
                        true);
    });
    if (_magiciteMineBtn) _magiciteMineBtn->onClick.add(*this, [this] { OnClickMagiciteMine(); });
    if (_dailyRewardBtn)
        _dailyRewardBtn->onClick.add(*this, [this] {
            // The page can be destroyed before the reply arrives. The handle is taken now and
            // tested before the callback touches any member, because the captured pointer alone
            // cannot show that the page is gone.
            auto handle = gameObject().handle();
            LevelTowerLogic::OpenDailyChestPreview([this, handle] {
                if (!handle.tryGet()) return;
                BuildChest();
            });
        });
    if (_ruleBtn)
        _ruleBtn->onClick.add(*this, [] {
            UIManager::show(UI::Type::PopupCommonRule,
                            PopupCommonRule::MakeParam("LEVEL_TOWER_RULE_TITLE", "LEVEL_TOWER_RULE_DESC"));
        });
    if (_familiarBtn)
        _familiarBtn->_thisBtn->onClick.add(*this, [] {
            UIManager::show(UI::Type::FamiliarList, PopupFamiliarList::MakeParam(PartyType::LevelTower), false);
        });
    _enterBtn->onClick.add(*this, [this] { OnClickStartBtn(); });
    _closeBtn->onClick.add(*this, [this] { onBack(); });
}

void PageLevelTower::onActivate(const ParamRef& param) {
    PageWorldmapContents::onActivate(param);
    if (_familiarBtn) _familiarBtn->onActivate();
    // The floor and the ranking are drawn at once from held data, so the page is filled even if
    // the requests below fail or are not sent.
    BuildFloorInfo();
    BuildRanking();
    // The page needs the servers only once the player has signed in; before that it shows what it holds.
    bool online = foundation::Comm::site(foundation::CommType::main).has_value();
    auto handle = gameObject().handle();
    if (online)
        LevelTowerLogic::RankList(
            [this, handle] {
                if (handle.tryGet()) BuildRanking();
            },
            nullptr, 1, 100, false);
    if (_familiarBtn) _familiarBtn->Build(PartyType::LevelTower);
    // Besides drawing the chest, this restarts the countdown that onDeactivate stopped, if the
    // chest is claimed and time remains.
    BuildChest();
    if (online)
        LevelTowerLogic::MagiciteChestPage(
            [this, handle] {
                if (handle.tryGet()) BuildChest();
            },
            nullptr, false);
}

void PageLevelTower::AfterActivate() {
    PageWorldmapContents::AfterActivate();
    // The boss's name line is as wide as the name.
    PlaceNow(*_bossNameTransform);
}

void PageLevelTower::onDeactivate() {
    PageWorldmapContents::onDeactivate();
    if (_familiarBtn) _familiarBtn->onDeactivate();
    // Stops the countdown so that a hidden page neither updates its label nor requests the chest
    // when the time runs out.
    _chestResetTimer.tickOff();
}

void PageLevelTower::BuildFloorInfo() {
    auto next = D::getNextFloor();
    // With each floor cleared, the best cleared one is shown instead. Before any clear and without
    // a next floor this is null, which the steps below have to handle.
    _shown = next ? next : GetReachedMaxFloorModel();
    // These switches follow next and not _shown, because the top floor of a finished tower is
    // still displayed but cannot be entered.
    _enterBtn->gameObject().setActive(next != nullptr);
    _floorLockObj->setActive(next != nullptr);
    _enemyInfoChestObj->setActive(next != nullptr);
    _maxFloorObj->setActive(next == nullptr);
    if (next) {
        _floorLockCheckObj->setActive(D::IsFloorObjectiveMet(next.get()));
        // An objective of None needs its own test here, since MakeFloorObjectiveText would answer
        // it with the general message instead of a blank.
        bool hasObjective = D::GetFloorObjective(next.get()) != D::ShopObjective::None;
        _floorLockText->setText(hasObjective ? MakeFloorObjectiveText(next.get()) : std::string());
        _enemyInfoChestText->setText(BuildEnemyInfoChestDeltaText());
    } else {
        _floorLockCheckObj->setActive(false);
    }
    // These three cope with an empty _shown themselves and run before the early return, so that
    // they too are reset when there is no floor to show.
    BuildChestImage();
    BuildStageProgress();
    BuildStageName();
    if (!_shown) return ClearBossView();

    _enemyInfoObj->setActive(true);
    _floorText->setText(Locale::getValue("TOWER.FLOOR", ZUtil::commaNotation(_shown->id)));
    auto table = D::getFloor(_shown->id);
    auto resource = StageDataSet::GetMonsterResourceModel(_shown->monster_id);
    _bossNameText->setText(resource ? engine::markup::escape(Locale::get(resource->monster_name)) : std::string());
    auto thumb =
        resource ? ResourceManager::getSpriteFromAtlas(AtlasName::MONSTER_THUMBNAIL, resource->thumb_key) : nullptr;
    _bossImage->setSprite(thumb);
    _bossImage->gameObject().setActive(thumb != nullptr);
    // An element the client does not know reads as none, like an empty one, and shows no icon: the first element's
    // icon would tell the player a wrong element.
    auto attribute = _shown->attribute;
    // The shown floor's own element wins; the table row of the same id only fills in for NONE.
    if (attribute == foundation::Attribute::NONE && table) attribute = table->attribute;
    showSprite(*_bossAttributeImage, attribute == foundation::Attribute::NONE
                                         ? std::string()
                                         : foundation::CommonEnumUtil::getAttributeSprite(attribute).name);
    _bossHpSlider->setValue(1);
    _bossHpPercentText->setText(BossHpText(*_shown));
    BuildBossEffect(_shown->id);
    // Passing next and not _shown hides the reward once the tower is finished, even though its top
    // floor is still displayed.
    BuildFloorReward(next);
}

void PageLevelTower::ClearBossView() {
    // Each field is emptied by hand because the page is reused: whatever an earlier floor wrote
    // would otherwise stay visible.
    _floorText->setText("");
    _bossNameText->setText("");
    _bossImage->setSprite(engine::SpriteRef());
    _bossImage->gameObject().setActive(false);
    showSprite(*_bossAttributeImage, "");
    _bossHpSlider->setValue(1);
    _bossHpPercentText->setText("");
    for (size_t i = 0; i < _bossEffectObjList.size(); ++i)
        _bossEffectObjList[static_cast<long long>(i)].setActive(false);
    // Without a floor this hides the reward group and leaves the slot's contents alone.
    BuildFloorReward(nullptr);
    _floorLockObj->setActive(false);
    _floorLockCheckObj->setActive(false);
}

void PageLevelTower::BuildBossEffect(int floorId) {
    auto effects = D::GetFloorEffectList(floorId);
    for (size_t i = 0; i < _bossEffectObjList.size(); ++i) {
        // A row needs both an effect and a label. Two effects on three rows show the first two and
        // hide the third; five effects on three rows show only the first three.
        bool shown = i < effects.size() && i < _bossEffectTextList.size();
        if (shown) _bossEffectTextList[i]->setText(SkillDataSet::GetCombatGroupEffectModelName(effects[i]->id));
        _bossEffectObjList[static_cast<long long>(i)].setActive(shown);
    }
}

void PageLevelTower::BuildFloorReward(const Ref<LevelTowerFloor>& next) {
    T type = T::None;
    int id = 0, amount = 0;
    bool has = next && FirstFloorReward(next->id, type, id, amount);
    // The slot is filled only when there is a reward. Otherwise its old contents remain but are
    // hidden with the group below.
    if (has) _rewardSlot->BuildInfo(type, id, BBNumber(static_cast<double>(amount)));
    // The group is optional in the layout; without it the slot's own object is switched instead.
    auto& group = _rewardGroup1 ? *_rewardGroup1 : _rewardSlot->gameObject();
    group.setActive(has);
}

void PageLevelTower::BuildChestImage() {
    // Each name adds an entry whatever the atlas returns, so an entry's place stays equal to its
    // stage's place. An empty picture is dealt with at the end by hiding the image.
    if (_chestSprites.empty())
        for (const char* name : {"level_tower_chest_1", "level_tower_chest_2", "level_tower_chest_3"})
            _chestSprites.push_back(ResourceManager::getSpriteFromAtlas(AtlasName::BASE_POINT, name));
    if (!_shown || _shown->id <= 0 || _chestSprites.empty()) {
        _chestImg->gameObject().setActive(false);
        return;
    }
    size_t index = static_cast<size_t>(GetStageImageIndex(D::GetStage(_shown->id)));
    // More stages than pictures reuse the last picture: a fourth stage has index 3, which is
    // logged and lowered to 2.
    if (index >= _chestSprites.size()) {
        Log::eEditor("[LevelTower] more stages than chest pictures");
        index = _chestSprites.size() - 1;
    }
    auto sprite = _chestSprites[index];
    _chestImg->setSprite(sprite);
    _chestImg->gameObject().setActive(sprite != nullptr);
}

void PageLevelTower::BuildStageProgress() {
    float progress = std::clamp(_shown ? CalcStageProgress(_shown->id) : 0.0f, 0.0f, 1.0f);
    // The share is laid over the bar's own range, whatever the layout gives it.
    auto& bar = *_stageProgressSlider;
    // On a bar running from 10 to 110, a progress of 0.25 sets 10 + 0.25 * 100 = 35.
    bar.setValue(bar.minValue() + progress * (bar.maxValue() - bar.minValue()));
}

void PageLevelTower::BuildStageName() {
    // The name follows the best cleared floor, while the bar and the chest picture follow _shown,
    // which is normally the floor after it. The two can therefore belong to different stages at a
    // stage border.
    auto stage = D::GetStage(maxClearedFloor());
    _stageNameText->setText(stage && stage->name ? engine::markup::escape(*stage->name) : std::string());
}

void PageLevelTower::BuildRanking() {
    auto rows = D::getLevelTowerRankingList();
    // The labels stand in rank order, and there must be as many as TOP_RANKING_COUNT, which bounds
    // the loop below.
    engine::Label* texts[] = {&*_rankingFirstText, &*_rankingSecondText, &*_rankingThirdText};
    for (size_t i = 0; i < TOP_RANKING_COUNT; ++i) {
        // A list that is too short, an empty row and a row without a name all end as an empty
        // string, which is shown as "-". Real names are escaped so that markup typed into one
        // appears as plain text.
        std::string name = i < rows.size() && rows[i] ? rows[i]->name.value_or("") : std::string();
        texts[i]->setText(name.empty() ? "-" : engine::markup::escapeLine(name));
    }
}

void PageLevelTower::BuildChest() {
    // Runs on activation, after chest replies and after a reset, so each step sets its widgets for
    // both states and can be repeated freely.
    BuildMagiciteChestRedDot();
    BuildDailyRewardText();
    BuildDailyRewardAvailability();
}

void PageLevelTower::BuildMagiciteChestRedDot() {
    bool unlocked = ContentsDataSet::IsLevelTowerUnlock();
    // Even if the data set reports something to collect, a locked tower shows no dot; the daily
    // reward button itself is hidden as well.
    bool dot = unlocked && D::HasMagiciteChestRedDot();
    if (_magiciteMineRedDotObj) _magiciteMineRedDotObj->setActive(dot);
    if (_dailyRewardRedDotObj) _dailyRewardRedDotObj->setActive(dot);
    if (_dailyRewardBtn) _dailyRewardBtn->gameObject().setActive(unlocked);
}

void PageLevelTower::BuildDailyRewardText() {
    auto chest = D::getMagiciteChestInfo();
    _dailyRewardText->setText(chest ? BuildChestCountText(chest->daily_limit) : std::string());
}

void PageLevelTower::BuildDailyRewardAvailability() {
    bool claimed = IsDailyChestClaimed();
    // Both states assign a colour, so the same call that greys the chest also restores it once a
    // reply says it is unclaimed.
    _chestImg->color = claimed ? kClaimedTint : _chestImgNormalColor;
    _dailyRewardBgImage->color = claimed ? kClaimedTint : _dailyRewardBgNormalColor;
    BuildChestResetText(claimed);
}

void PageLevelTower::BuildChestResetText(bool claimed) {
    // A time of 0 stands for "no countdown" and is used while the chest is unclaimed.
    int64_t at = claimed ? ResolveChestResetTime() : 0;
    // A reset time already past starts no timer. A reply that still carries the old time therefore
    // cannot set off another completion and another request.
    if (at > 0 && TimeControl::getRemainTime(at) > 0) {
        // The order matters: UpdateChestResetText does nothing while the label is inactive and
        // reads the timer's end time, so both are set first. Calling it directly fills the label
        // without waiting for the first tick.
        _chestResetText->gameObject().setActive(true);
        _chestResetTimer.setTime(at);
        _chestResetTimer.tickOn();
        UpdateChestResetText();
        return;
    }
    _chestResetText->gameObject().setActive(false);
    _chestResetTimer.tickOff();
}

void PageLevelTower::UpdateChestResetText() {
    if (!_chestResetText->gameObject().activeSelf()) return;
    _chestResetText->setText(Locale::format(
        Locale::get("LEVEL_TOWER.MAGICITE_CHEST_RESET_TIME", "距重置 {0}"),
        {TimeControl::getRemainTimeStr(foundation::TimeStrType::HH_mm_ss, _chestResetTimer.end_time())}));
}

void PageLevelTower::OnChestResetTimerComplete() {
    // Reaching zero only hides the countdown. The chest stays grey until the reply has been drawn
    // by BuildChest, so the records and not the local clock decide whether it is available.
    _chestResetText->gameObject().setActive(false);
    auto handle = gameObject().handle();
    LevelTowerLogic::MagiciteChestPage(
        [this, handle] {
            if (handle.tryGet()) BuildChest();
        },
        nullptr, false);
}

void PageLevelTower::OnClickMagiciteMine() {
    if (ContentsDataSet::IsContentsUnlock(ContentsType::MagiciteMine)) return MagiciteMineLogic::EnterMagiciteMine();
    UIManager::playToast(ContentsDataSet::GetLockToastMessage(ContentsType::MagiciteMine));
}

void PageLevelTower::OnClickStartBtn() {
    // A start is on its way, or its fight is taking over the screen: a second tap (a double tap) starts no second
    // fight. The page unblocks when it is shown again.
    if (isBlockBack()) return;
    // The next floor is read again here because _shown may be an already cleared top floor. Both
    // refusals below show a toast and return before the base class begins its start handling.
    auto next = D::getNextFloor();
    if (!next) return UIManager::playToast(Locale::get("LEVEL_TOWER_MAX_FLOOR_CLEARED", "已通关全部层"));
    if (!D::IsFloorObjectiveMet(next.get())) return UIManager::playToast(MakeFloorObjectiveText(next.get()));
    PageWorldmapContents::OnClickStartBtn();
    ContentLobby::ConfirmPartyThenStart(*this, PartyType::LevelTower, [this] { BattleStart(); });
}

void PageLevelTower::BattleStart() {
    // The cover goes up before the request is sent, so it is already there if the answer comes
    // quickly.
    LoadingManager::startLoading(LoadingType::Transparent);
    auto handle = gameObject().handle();
    LevelTowerLogic::Start(
        [this, handle] {
            if (handle.tryGet()) AfterStart();
        },
        [this, handle] {
            if (handle.tryGet()) AfterStartFail();
        },
        0);
}

void PageLevelTower::AfterStart() {
    platform::PluginManager::LogEvent("log_mode_Level_Tower_combat", false);
    endTransparent();
    Log::i(Locale::format("[LevelTower] 开战成功 battle_id={0} ", {std::to_string(LevelTowerLogic::BattleId)}) +
           Locale::format("floor={0} duration={1}", {std::to_string(LevelTowerLogic::BattleFloor),
                                                     std::to_string(LevelTowerLogic::BattleDurationSeconds)}));
    // Hands the screen over to the fight. The loading cover is already down by now, so nothing is
    // left waiting if there is no CombatMain.
    if (auto* main = CombatMain::instance()) main->changeFSMState(GameMode::LevelTowerReady);
}

void PageLevelTower::AfterStartFail() {
    // After the base class has handled the failure, the cover from BattleStart is removed; left
    // up, it would stay over the page.
    PageWorldmapContents::AfterStartFail();
    endTransparent();
}

// ---- the lobby's picture

int LevelTowerLobbyBg::StageIndexFor(int cleared, const std::vector<int>& minFloors, int pictures) {
    // The loop does not stop at the first match, so the last stage already reached wins, which is
    // why the floors must be sorted. For first floors 1, 31 and 61, a best floor of 30 gives 0 and
    // 31 gives 1. With only two pictures, a best floor of 70 is lowered from 2 to 1. Without
    // pictures the result is still 0, so the caller must rule out an empty list.
    int index = 0;
    for (size_t i = 0; i < minFloors.size(); ++i)
        if (minFloors[i] <= cleared) index = static_cast<int>(i);
    return std::clamp(index, 0, std::max(0, pictures - 1));
}

void LevelTowerLobbyBg::Apply() {
    auto* renderer = gameObject().getComponent<engine::TextureScroll>();
    // The test for an empty list is what makes the index below valid.
    if (!renderer || _stageSprites.empty()) return;
    std::vector<int> floors;
    for (auto& s : PageLevelTower::SortedStages()) floors.push_back(s->min_floor);
    int index = StageIndexFor(maxClearedFloor(), floors, static_cast<int>(_stageSprites.size()));
    // A stage whose picture could not be found leaves the present picture in place.
    if (auto& sprite = _stageSprites[static_cast<size_t>(index)]) renderer->sprite = sprite;
}

LevelTowerLobbyBg& LevelTowerLobbyBg::Ensure(engine::GameObject& parent) {
    // Only direct children are searched. A picture found here is returned as it is; it is brought
    // up to date by its own onEnable.
    for (auto& child : parent.children())
        if (auto* bg = child->getComponent<LevelTowerLobbyBg>()) return *bg;
    auto obj = engine::GameObject::create("level_tower_bg", &parent);
    auto& picture = obj->addComponent<engine::TextureScroll>();
    // The rectangle is centred on the parent's origin, reaching 420 to each side and 720 up and
    // down.
    picture.setRect({-420, -720, 840, 1440});
    picture.sortingLayer = engine::SortingLayers::index("background");
    picture.sortingOrder = 1;
    // The background must not catch taps meant for the lobby.
    picture.raycastTarget = false;
    auto& bg = obj->addComponent<LevelTowerLobbyBg>();
    // A missing file still takes its place in the list, so the later pictures keep matching their
    // stages.
    for (const char* name : {"bg/level_tower_stage_1.png", "bg/level_tower_stage_2.png", "bg/level_tower_stage_3.png"})
        bg._stageSprites.push_back(engine::Sprites::tryFind(name));
    // Needed once the list is filled, because Apply does nothing while there are no pictures, as
    // when the component has just been added.
    bg.Apply();
    return bg;
}

}  // namespace features
