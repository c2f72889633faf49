/*
 * Turns an ordered guild boss ranking into row parameters, fills one row from them, and places
 * rows by rank. RowsOf packs the data through MakeParam, OnActivate unpacks it under the same
 * keys, and Build draws it. Placement works through two values a row offers, its rank and its
 * rectangle, so OnActivate and OnCreate have to run before a row can be placed. The player's
 * summary row goes through BuildMyInfo instead and takes no part in the ranks.
 */
#include "features/social/guild_boss/screens/SlotGuildBossMemberRanking.h"

#include "engine/layout/RectTransform.h"
#include "engine/widgets/Tween.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/guild/data/GuildDataSet.h"
#include "features/social/guild/screens/GuildScreenUtil.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"

namespace features {

using foundation::ZUtil;

namespace {
// Empty while no player is loaded.
std::string myName() {
    auto p = PlayerDataSet::getPlayer();
    return p ? p->name : std::string();
}
}  // namespace

ParamRef SlotGuildBossMemberRanking::MakeParam(const std::string& userName, int rank, int purifyCount,
                                               int totalPurifyCount) {
    auto p = makeParam();
    p->set("userName", userName).set("rank", rank).set("purifyCount", purifyCount);
    p->set("totalPurifyCount", totalPurifyCount);
    return p;
}

std::vector<ParamRef> SlotGuildBossMemberRanking::RowsOf(const std::vector<Ref<PlayerGuildBossBattleInfo>>& ordered) {
    std::vector<ParamRef> rows;
    // Has to come before front(), which is undefined on an empty vector.
    if (ordered.empty()) return rows;
    // The list is ordered, so its first entry holds the largest count. With counts 120, 60 and 30
    // the bars fill to 1, 1/2 and 1/4.
    int top = ordered.front()->total_purify_count;
    for (size_t i = 0; i < ordered.size(); ++i) {
        auto member = GuildDataSet::getGuildMember(ordered[i]->player_id);
        std::string name = member ? member->player_name : foundation::Locale::get("GUILDBOSS.RANKING_NOT_MEMBER");
        rows.push_back(MakeParam(name, static_cast<int>(i) + 1, ordered[i]->total_purify_count, top));
    }
    return rows;
}

// With the default height 64 and 5 visible places the waiting spot is y = -64 x 6 = -384, so a row
// that later enters the ranking glides up from below.
void UIRankingDirection::InitPosition(IRankingDirection& target) {
    auto* rect = target.RectTransform();
    if (!rect) return;
    rect->setAnchoredPosition({0, -_height * static_cast<float>(_viewCount + 1)});
    rect->gameObject().setActive(false);
}

// Jumps to the place without a tween. A row within the visible ranks keeps its active state here,
// whereas Direction switches it on.
void UIRankingDirection::SetPosition(IRankingDirection& target) {
    auto* rect = target.RectTransform();
    if (!rect) return;
    if (target.Ranking() > _viewCount) {
        InitPosition(target);
        return;
    }
    rect->setAnchoredPosition({0, -_height * static_cast<float>(target.Ranking())});
}

void UIRankingDirection::Direction(IRankingDirection& target) {
    auto* rect = target.RectTransform();
    if (!rect) return;
    if (target.Ranking() > _viewCount) {
        InitPosition(target);
        return;
    }
    rect->gameObject().setActive(true);
    // From where the row stands now, so a row still moving glides on from there.
    float from = rect->anchoredPosition().y, to = -_height * static_cast<float>(target.Ranking());
    // The tween holds a handle rather than the pointer, so a step that runs after the rectangle is
    // gone does nothing.
    auto handle = rect->handle<engine::RectTransform>();
    rect->startRoutine(engine::tweenValue(from, to, DIRECTION_DURATION, engine::easing::outCubic, [handle](float y) {
        if (auto* r = handle.tryGet()) r->setAnchoredPosition({0, y});
    }));
}

void SlotGuildBossMemberRanking::OnCreate() {
    CustomSlotInterface::OnCreate();
    // Until this is set RectTransform() returns null, and the placing methods return without
    // moving the row.
    _rect = rectTransform();
}

void SlotGuildBossMemberRanking::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _ranking = param.getOr<int>("rank", 0);
    Build(param.getOr<std::string>("userName", ""), _ranking, param.getOr<int>("purifyCount", 0),
          param.getOr<int>("totalPurifyCount", 0));
}

void SlotGuildBossMemberRanking::Build(const std::string& userName, int rank, int purifyCount, int totalPurifyCount) {
    _rankingText->setText(ZUtil::commaNotation(rank));
    // Ranks 1, 2 and 3 give looks 0, 1 and 2, and rank 4 onwards gives 3. A missing rank arrives
    // as 0 and is held at look 0 instead of -1.
    _rankingType->active(rank <= 3 ? std::max(0, rank - 1) : 3);
    _nameText->setText(GuildScreenUtil::Name(userName));
    BuildPurifyCount(purifyCount, totalPurifyCount);
    // The player's row is found by comparing raw names, before GuildScreenUtil::Name is applied
    // for display.
    _mySliderType->active(userName == myName());
    gameObject().setActive(true);
}

void SlotGuildBossMemberRanking::BuildPurifyCount(int purifyCount, int totalPurifyCount) {
    _purifySlider->setRange(0, static_cast<float>(totalPurifyCount));
    _purifySlider->setValue(static_cast<float>(purifyCount));
    _purifyCountText->setText(ZUtil::commaNotation(purifyCount));
}

// Leaves the rank label and _ranking untouched, since the summary row shows look 4 in place of a
// numbered rank.
void SlotGuildBossMemberRanking::BuildMyInfo(int purifyCount, int purifyMaxCount) {
    _rankingType->active(4);
    _nameText->setText(GuildScreenUtil::Name(myName()));
    BuildPurifyCount(purifyCount, purifyMaxCount);
    gameObject().setActive(true);
}

}  // namespace features
