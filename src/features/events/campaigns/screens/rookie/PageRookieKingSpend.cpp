/*
 * Draws spending quests one category at a time and lets the player claim them. Turning a tab on
 * stores its position in RookieKingDataSet and requests that category's page, and the reply leads
 * to Build, which reads the data set, filters and sorts the quests, and sizes the list. The list
 * then asks fillSlot for rows, which hand each quest to its slot as a param. A claim runs the
 * other way: the slot sends it, requests the page again, then raises the static Fresh event that
 * makes the open page rebuild.
 */
#include "features/events/campaigns/screens/rookie/PageRookieKingSpend.h"

#include "features/events/campaigns/logic/RookieKingLogic.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ResultItem.h"

namespace features {

using foundation::Locale;
using T = foundation::ResultItemTarget;

// ---- a quest ----

ParamRef SlotRookieKingSpend::makeParam(const Ref<RookieKingSpendQuestModel>& quest) {
    auto p = ::makeParam();
    p->set("spend_quest", quest);
    return p;
}

void SlotRookieKingSpend::OnCreate() {
    CustomSlotInterface::OnCreate();
    // The nested reward button is created here unless it already has been, so its own setup does
    // not run twice.
    if (!_rewardBtn->isInit) _rewardBtn->OnCreate();
    _claimBtn->onClick.add(*this, [this] { OnClickClaim(); });
}

void SlotRookieKingSpend::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _model = param.getOr<Ref<RookieKingSpendQuestModel>>("spend_quest", nullptr);
    Build();
}

const char* SlotRookieKingSpend::CategoryWord(int idx) {
    if (idx == 1) return "ONE";
    if (idx == 2) return "TWO";
    return "THREE";
}

void SlotRookieKingSpend::Build() {
    // Without a quest, each view that the rest of Build writes is blanked or hidden, so a reused
    // row keeps nothing of its earlier quest.
    if (!_model) {
        _titleText->setText("");
        _descText->setText("");
        _progressSlider->setRange(0, 1);
        _progressSlider->setValue(0);
        _progressText->setText("");
        _claimBtn->gameObject().setActive(false);
        _claimBtn->interactable = false;
        _rewardBtn->gameObject().setActive(false);
        _complete->setActive(false);
        _mask->setActive(false);
        return;
    }
    const auto& q = *_model;
    std::string word = CategoryWord(q.idx);
    // The category word goes into both keys, the quest id only into the description: idx 2 with id
    // 7 looks up ..._TITEL_TWO and ..._DESC_TWO_7.
    _titleText->setText(Locale::get("ROOKIEKING_SPEND_TASK_TITEL_" + word, "任务_" + std::to_string(q.idx)));
    _descText->setText(
        Locale::get("ROOKIEKING_SPEND_TASK_DESC_" + word + "_" + std::to_string(q.id), "描述_" + std::to_string(q.id)));
    _progressSlider->setRange(0, 1);
    // A target of 0 shows an empty bar instead of dividing by zero. The casts keep the fraction:
    // 30 of 120 gives 0.25.
    _progressSlider->setValue(
        q.objective_value == 0 ? 0.f : static_cast<float>(q.progress) / static_cast<float>(q.objective_value));
    _progressText->setText(Locale::format("{0}/{1}", {std::to_string(q.progress), std::to_string(q.objective_value)}));
    bool claimable = q.can_claim && !q.claimed;
    _claimBtn->gameObject().setActive(claimable);
    _claimBtn->interactable = claimable;
    _complete->setActive(q.claimed);
    _mask->setActive(q.claimed);
    T target = foundation::ResultItem::parseTarget(q.reward_type);
    _rewardBtn->gameObject().setActive(target != T::None);
    if (target != T::None) _rewardBtn->BuildInfo(target, q.reward_id, BBNumber(q.reward_value));
}

void SlotRookieKingSpend::OnClickClaim() {
    if (!_model) return;
    // The category is copied out because the row may hold another quest by the time the replies
    // come; the callbacks capture this number and not the row.
    int category = _model->idx;
    RookieKingLogic::SpendClaim(category, [category] { RookieKingLogic::SpendPage(category, [] { Fresh(); }); });
}

// ---- the page ----

void PageRookieKingSpend::onCreate() {
    UIBase::onCreate();
    _backBtn->onClick.add(*this, [this] { onBack(); });
    InitSlots(*_scroll, *_tempSlot, 10);
    _text1->setText(Locale::get("ROOKIEKING_SPEND_TOGGLE_1", "召集券消耗"));
    _text2->setText(Locale::get("ROOKIEKING_SPEND_TOGGLE_2", "英雄觉醒"));
    _text3->setText(Locale::get("ROOKIEKING_SPEND_TOGGLE_3", "力量精髓消耗"));
    for (auto* tab : _toggles.all()) tab->onValueChanged.add(*this, [this](bool on) { OnToggleChanged(on); });
}

void PageRookieKingSpend::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // Fresh is shared by all rows, so the page listens once here, and onDeactivate must remove the
    // same handler.
    SlotRookieKingSpend::Fresh.add(this, &PageRookieKingSpend::OnFresh);
    int current = RookieKingDataSet::GetCurrentSpendIdx();
    // The stored category counts from 1 and the tab list from 0. A value outside the tabs leaves
    // them as they are.
    if (current >= 1 && current <= static_cast<int>(_toggles.size())) {
        int position = 1;
        for (auto* tab : _toggles.all()) {
            // Switching the others off first: the tab turned on is then the first that is on.
            if (position != current) tab->setOn(false);
            ++position;
        }
        _toggles[static_cast<long long>(current - 1)].setOn(true);
    }
    // Draws at once from what the data set already holds, without waiting for a reply.
    Build();
}

void PageRookieKingSpend::onDeactivate() {
    SlotRookieKingSpend::Fresh.remove(this, &PageRookieKingSpend::OnFresh);
    UIBase::onDeactivate();
}

int PageRookieKingSpend::FirstOnTab() const {
    int position = 1;
    for (auto* tab : _toggles.all()) {
        if (tab->isOn()) return position;
        ++position;
    }
    return 0;
}

void PageRookieKingSpend::OnToggleChanged(bool isOn) {
    // Moving between tabs also reports the one going off; ignoring it leaves one request per
    // switch.
    if (!isOn) return;
    if (int first = FirstOnTab(); first > 0) {
        idx = first;
        RookieKingDataSet::SetCurrentSpendIdx(idx);
    }
    // The page may be gone when the reply arrives, so the callback holds a handle and checks it.
    // Build then reads whichever tab is on at that moment, not the one requested.
    auto self = handle<PageRookieKingSpend>();
    RookieKingLogic::SpendPage(idx, [self] {
        if (auto* page = self.tryGet()) page->Build();
    });
}

std::vector<Ref<RookieKingSpendQuestModel>> PageRookieKingSpend::QuestsOf(
    const std::vector<Ref<RookieKingSpendQuestModel>>& all, int idx) {
    std::vector<Ref<RookieKingSpendQuestModel>> open, claimed;
    for (auto& q : all) {
        // Null entries and other categories are dropped. With A claimed, B open, C claimed and D
        // open, the result is B, D, A, C.
        if (!q || q->idx != idx) continue;
        (q->claimed ? claimed : open).push_back(q);
    }
    open.insert(open.end(), claimed.begin(), claimed.end());
    return open;
}

void PageRookieKingSpend::Build() {
    if (_topTitle) _topTitle->setText(Locale::get("ROOKIEKING_SPEND", "累计消耗"));
    auto page = RookieKingDataSet::GetSpendPageModel();
    _questList = page ? page->rookie_king_spend_quest_list : std::vector<Ref<RookieKingSpendQuestModel>>{};
    int first = FirstOnTab();
    if (_subTitle) {
        engine::Label* labels[] = {&*_text1, &*_text2, &*_text3};
        _subTitle->setText(first >= 1 && first <= 3 ? labels[first - 1]->text() : std::string());
    }
    // _shown must be replaced before the list is built, because fillSlot looks its rows up there
    // by index.
    _shown = _questList.empty() ? std::vector<Ref<RookieKingSpendQuestModel>>{} : QuestsOf(_questList, first);
    _scroll->build(static_cast<int>(_shown.size()), 0);
}

void PageRookieKingSpend::fillSlot(engine::GameObject& slot, int index) {
    auto* row = slot.getComponent<SlotRookieKingSpend>();
    if (!row || index < 0 || index >= static_cast<int>(_shown.size())) return;
    row->OnActivate(*SlotRookieKingSpend::makeParam(_shown[static_cast<size_t>(index)]));
}

}  // namespace features
