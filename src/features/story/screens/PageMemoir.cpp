/*
 * Shows the memoir book from the page model that the data set holds, and shares a picture of its
 * summary card. Each activation takes the model afresh, fills the captain, the card and the tabs,
 * and then selects the first page; a tab click runs the same selection with the tab's page id.
 * Sharing is a routine that claims the reward if it is still open, takes the screenshot and hands
 * its path to the platform. The private refresh methods for the captain and the card read the
 * model unchecked, so they may run only after RefreshView has found one.
 */
#include "features/story/screens/PageMemoir.h"

#include <cmath>
#include <limits>

#include "engine/scene/GameObject.h"
#include "engine/text/Markup.h"
#include "features/battle/view/FigureProvider.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/captain/screens/SDManager.h"
#include "features/platform/sdk/SdkInterface.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/guild/data/GuildDataSet.h"
#include "features/story/logic/MemoirLogic.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::Log;

// ---- a tab

std::string SlotMemoirTab::GetRomanNum(int id) { return id >= 1 && id <= 9 ? RomanNums[id - 1] : std::to_string(id); }

// Old handlers are cleared first, so a repeated call leaves one handler. It reads the page id at
// the click, not now, which lets Setup give the tab another page later without wiring it again.
void SlotMemoirTab::onCreate(std::function<void(int)> onClick) {
    _onClick = std::move(onClick);
    thisBtn->onClick.clear();
    thisBtn->onClick.add(*this, [this] {
        if (_onClick) _onClick(_dimId);
    });
}

// The numeral comes from the page's id and not from the tab's place: id 4 shows "IV" even on the
// first tab, and an id outside 1 to 9 shows plain digits.
void SlotMemoirTab::Setup(const MemoirDimModel& dim) {
    _dimId = dim.id;
    Text_Name->setText(dim.title);
    Text_num_1->setText(GetRomanNum(dim.id));
    Text_num_2->setText(GetRomanNum(dim.id));
    Obj_Reddot->setActive(false);
    gameObject().setActive(true);
}

void SlotMemoirTab::SetSelected(bool selected) { Img_Select->setActive(selected); }

// ---- the page

void PageMemoir::onCreate() {
    UIBase::onCreate();
    Btn_Back->onClick.add(*this, [this] { onBack(); });
    Btn_memoirs->onClick.add(*this, [this] { OnClickMemoirsBtn(); });
    Btn_tips->onClick.add(*this, [this] { OnClickTipsBtn(); });
    Btn_close2->onClick.add(*this, [this] { OnClickClose2Btn(); });
    Btn_share->onClick.add(*this, [this] { OnClickShareBtn(); });
    for (auto* tab : tSlotMemoirTab.all()) tab->onCreate([this](int id) { OnClickTab(id); });
}

void PageMemoir::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // The share card starts closed at each activation, even if it was left open.
    content2->setActive(false);
    RefreshView();
}

void PageMemoir::onBack() { UIBase::onBack(); }

void PageMemoir::RefreshView() {
    _pageModel = MemoirDataSet::GetPageModel();
    // With no model the page keeps what it last showed.
    if (!_pageModel) return;
    RefreshCaptainAndLevel();
    RefreshSharePanel();
    RefreshTipsState();
    auto tabs = tSlotMemoirTab.all();
    // The number of tabs is fixed by the view: spare tabs are hidden, and pages beyond the last
    // tab get none.
    for (size_t i = 0; i < tabs.size(); ++i) {
        if (i < _pageModel->dims.size())
            tabs[i]->Setup(*_pageModel->dims[i]);
        else
            tabs[i]->gameObject().setActive(false);
    }
    // This comes after the tabs are set up because SelectDim marks only active tabs. With no
    // pages, id 1 matches nothing and the call changes nothing.
    SelectDim(_pageModel->dims.empty() ? 1 : _pageModel->dims.front()->id);
}

// The place is counted from 1, for the "{0}/{1}" counter: with page ids 4, 7 and 9, id 7 gives 2.
// An unknown id gives 1.
int PageMemoir::GetTabIndex(int id) const {
    if (!_pageModel) return 1;
    for (size_t i = 0; i < _pageModel->dims.size(); ++i)
        if (_pageModel->dims[i]->id == id) return static_cast<int>(i) + 1;
    return 1;
}

void PageMemoir::SelectDim(int id) {
    if (!_pageModel) return;
    engine::Ref<MemoirDimModel> dim;
    for (auto& d : _pageModel->dims)
        if (d->id == id) {
            dim = d;
            break;
        }
    // An unknown id leaves the current selection and texts untouched.
    if (!dim) return;
    for (auto* tab : tSlotMemoirTab.all())
        if (tab->gameObject().activeSelf()) tab->SetSelected(tab->DimId() == id);
    Text_Title->setText(dim->title);
    Text_TabNum->setText(Locale::format(Locale::get("MEMOIR.TAB_NUM", "维度{0}/{1}"),
                                        {std::to_string(GetTabIndex(id)), std::to_string(_pageModel->dims.size())}));
    Text_Content->setText(dim->GetFormattedContent(_pageModel->player_memoir.tryGet()));
    auto egg = dim->GetFormattedEggContent();
    Text_eggContent->setText(egg);
    Text_eggContent->gameObject().setActive(dim->has_egg && !egg.empty());
    // The photo follows the id, not the tab's place: id 7 picks index 6 even when it is the second
    // page.
    Photos_UITypeSetting->active(id - 1);
}

void PageMemoir::RefreshCaptainAndLevel() {
    auto& page = *_pageModel;
    // The level comes from the page's player, then from the memoir's own record, and is 0 when
    // both are absent.
    int level = page.player ? page.player->level : page.player_memoir ? page.player_memoir->level : 0;
    Text_LevelValue->setText(Locale::getValue("COMMON.LEVEL", bbtext::grouped(level)));
    // The owner's name and the guild's are words players typed, shown as typed.
    player_Name->setText(engine::markup::escapeLine(page.player ? page.player->name : std::string()));
    guild_Name->setText(engine::markup::escapeLine(
        GuildDataSet::GetGuildNameStr(page.player ? std::optional(page.player->guild_name) : std::nullopt)));
    // Tag 0 counts as unset and falls back to the local player's tag.
    int tag = page.player && page.player->tag_id != 0 ? page.player->tag_id : 0;
    if (tag == 0)
        if (auto me = PlayerDataSet::getPlayer()) tag = me->tag;
    tag_Name->setText(PlayerDataSet::GetTagName(tag));
    Ref<CaptainView> view = page.player ? page.player->captain_view : nullptr;
    // The memoir is the player's own (owner 0): its captain wears the variants the player has equipped, and stands
    // in its look without an animation.
    SDManager::loadCaptainAssetUI(&*_captainSD, view, SDManager::ANIM_EMPTY, nullptr, 0);
}

// A summary item is used only when it is visible and has text; otherwise the search goes on and
// ends at the caller's fallback.
std::string PageMemoir::GetSummaryValue(const std::string& key, const std::string& fallback) const {
    if (_pageModel)
        for (auto& item : _pageModel->summary)
            if (item->visible && item->key == key && !item->value.empty()) return item->value;
    return fallback;
}

// Drops the decimals when the value is a whole number within float error. 99.99995 is about
// 0.00005 from 100, under the tolerance of 0.0001, and gives "100%"; 12.5 is 0.5 away from 12 and
// keeps its decimals.
std::string PageMemoir::FormatPercentile(float p) {
    float q = std::nearbyint(p);
    // The floor of the tolerance is eight times the smallest positive float, the subnormal one.
    float tolerance =
        std::max(1e-6f * std::max(std::fabs(p), std::fabs(q)), std::numeric_limits<float>::denorm_min() * 8);
    // The comparison is strict, so 0 gives "0%" only because the tolerance has a floor above zero.
    if (std::fabs(q - p) < tolerance) return std::to_string(static_cast<long long>(q)) + "%";
    return bbtext::fixed(p, 2, 7) + "%";
}

void PageMemoir::RefreshSharePanel() {
    auto& page = *_pageModel;
    Text_random->setText(Locale::get("MEMOIR_SHARE_" + std::to_string(page.summary_text_id), page.summary_text));
    auto* m = page.player_memoir.tryGet();
    // The summary sentence is already set here; without a memoir record the statistics keep their
    // previous texts.
    if (!m || Text_Datas.empty()) return;
    auto n = [](int64_t v) { return bbtext::grouped(static_cast<double>(v)); };
    std::string levelRank = GetSummaryValue("level_rank", FormatPercentile(m->level_percentile));
    std::string stageRank = GetSummaryValue("stage_rank", FormatPercentile(m->stage_percentile));
    std::string mineRank = GetSummaryValue("mine_rank", FormatPercentile(m->mine_stage_percentile));
    struct Line {
        const char* key;
        const char* fallback;
        std::vector<std::string> args;
    };
    // The args fill {0} and {1} in order. Days are whole days of 86400 seconds, rounded down:
    // 200000 seconds show as 2.
    const Line lines[] = {
        {"MEMOIR_SHARE_DATA_1", "冒险等级 <color=#FFC833>{0}级（超越{1}船长）</color>", {n(m->level), levelRank}},
        {"MEMOIR_SHARE_DATA_2", "主线关卡 <color=#FFC833>{0}关（超越{1}船长）</color>", {n(m->max_stage), stageRank}},
        {"MEMOIR_SHARE_DATA_3", "魔石矿山 <color=#FFC833>{0}层（超越{1}船长）</color>", {n(m->mine_stage), mineRank}},
        {"MEMOIR_SHARE_DATA_4", "天空航时 <color=#FFC833>{0}天</color>", {n(m->register_duration_sec / 86400)}},
        {"MEMOIR_SHARE_DATA_5", "缘分收集组数 <color=#FFC833>{0}组</color>", {n(m->relationship_group_count)}},
        {"MEMOIR_SHARE_DATA_6", "深渊最高层数 <color=#FFC833>{0}层</color>", {n(m->abyss_max_level)}},
        {"MEMOIR_SHARE_DATA_7", "觉醒英雄 <color=#FFC833>{0}位</color>", {n(m->awaken_count)}},
    };
    // Stops at the shorter of the two lists, so a view with fewer labels shows only the first
    // lines.
    for (size_t i = 0; i < std::size(lines) && i < Text_Datas.size(); ++i)
        Text_Datas[static_cast<long long>(i)].setText(
            Locale::format(Locale::get(lines[i].key, lines[i].fallback), lines[i].args));
}

// Either mark is enough: the page's own flag or the one in the memoir record. With no model the
// reward counts as unclaimed.
bool PageMemoir::IsShareClaimed() const {
    if (!_pageModel) return false;
    if (_pageModel->reward_claimed) return true;
    return _pageModel->player_memoir && _pageModel->player_memoir->share_claimed != 0;
}

void PageMemoir::RefreshTipsState() {
    bool claimed = IsShareClaimed();
    bg_tips->setActive(claimed);
    Text_share->setText(claimed ? Locale::get("MEMOIR.SHARE_ALREADY_CLAIMED", "已领取")
                                : Locale::get("MEMOIR.SHARE_REWARD", "分享奖励"));
}

void PageMemoir::OnClickTipsBtn() {
    UIManager::playToast(IsShareClaimed()
                             ? Locale::get("MEMOIR.SHARE_ALREADY_CLAIMED", "已领取")
                             : Locale::get("MEMOIR.SHARE_REWARD_TIP", "生成回忆并分享回忆后，奖励自动发放邮件"));
}

void PageMemoir::OnClickMemoirsBtn() { content2->setActive(true); }
void PageMemoir::OnClickClose2Btn() { content2->setActive(false); }
void PageMemoir::OnClickTab(int id) { SelectDim(id); }

void PageMemoir::OnClickShareBtn() { startRoutine(shareRoutine()); }

bool PageMemoir::TrySaveScreenshot(const std::string& path) {
    std::string failure;
    if (platform::SdkInterface::writeShareScreenshot(path, failure)) return true;
    Log::w("PageMemoir screenshot failed: " + failure);
    return false;
}

engine::Routine PageMemoir::shareRoutine() {
    if (!IsShareClaimed()) {
        // The flag is shared by the routine and the callback, so it outlives whichever of them
        // ends first.
        auto done = std::make_shared<bool>(false);
        MemoirLogic::Claim([this, done] {
            RefreshTipsState();
            UIManager::playToast(Locale::get("MEMOIR.SHARE_CLAIM_TIP", "完成分享，请到邮件领取奖励~"));
            *done = true;
        });
        // The picture waits for the claim's reply, by which time AfterClaim has hidden the overlay
        // that would otherwise cover the card.
        co_await engine::until([done] { return *done; });
    } else {
        UIManager::playToast(Locale::get("MEMOIR.SHARE_ALREADY_CLAIMED", "已领取"));
    }
    auto path = platform::SdkInterface::shareScreenshotPath();
    // The two buttons are hidden so that they stay out of the picture. The wait for the end of the
    // frame lets the card be drawn without them before the capture, and they return right after
    // it.
    Btn_share->gameObject().setActive(false);
    Btn_close2->gameObject().setActive(false);
    co_await engine::endOfFrame();
    TrySaveScreenshot(path);
    Btn_share->gameObject().setActive(true);
    Btn_close2->gameObject().setActive(true);
    co_await engine::realSeconds(0.6f);
    platform::SdkInterface::screenToShare(SHARE_SORT, path, "AfterScreenToShare");
}

}  // namespace features
