/*
 * Lists the guild's researches and lets the player put contribution into one of them. A row looks
 * its research up in GuildDataSet whenever it is filled, and a tap hands the model to the amount
 * popup. The popup copies the level and experience when it opens, offers an amount within them and
 * sends it through GuildLogic::research. Success is announced with GuildResearchUpdate, which the
 * panel hears while it is active and answers by reading the contribution and the rows again. The
 * screens keep no progress of their own beyond the popup's copy.
 */
#include "features/social/guild/screens/GuildResearchScreens.h"

#include <algorithm>

#include "features/social/guild/data/GuildDataSet.h"
#include "features/social/guild/logic/GuildLogic.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ZUtil;

namespace {

// Empty when the level has no row, as can happen when the popup asks for the level after the
// current one.
std::string valueText(const GuildResearchModel& model, int level) {
    auto row = GuildDataSet::getResearchLevelModel(model.id, level);
    if (!row) return {};
    return model.ValueText(row->value);
}

// A player without a guild record counts as having 0, so a tap on a row ends in the toast and the
// popup's largest amount is 0.
int contribution() {
    auto mine = GuildDataSet::getPlayerGuild();
    return mine ? mine->contribution : 0;
}

}  // namespace

// ---- SlotGuildResearch

ParamRef SlotGuildResearch::MakeParam(int researchId) {
    auto p = ::makeParam();
    p->set("research_id", researchId);
    return p;
}

void SlotGuildResearch::OnCreate() {
    CustomSlotInterface::OnCreate();
    _researchBtn->onClick.add(*this, [this] { OnClick(); });
}

// The lock is tested first, so a finished research still looks locked in a guild below its unlock
// level, and without a guild everything does. With unlock_level 5, a guild of level 4 gives 1; at
// level 5, a research at its max_level gives 2, and one below it or with no state yet gives 0.
int SlotGuildResearch::Look(const GuildResearchModel& model) {
    auto guild = GuildDataSet::getGuild();
    if (!guild || guild->level < model.unlock_level) return 1;
    auto state = GuildDataSet::getGuildResearch(model.id);
    return state && state->level >= model.max_level ? 2 : 0;
}

void SlotGuildResearch::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _guildResearchModel = GuildDataSet::getResearchModel(param.get<int>("research_id"));
    // An unknown id leaves the texts of the row's earlier use in place; with no model kept, a tap
    // on it does nothing.
    if (!_guildResearchModel) return;
    auto& m = *_guildResearchModel;
    int level = GuildDataSet::getCurResearchLevel(m.id), exp = GuildDataSet::getCurResearchExp(m.id);
    auto row = GuildDataSet::getResearchLevelModel(m.id, level);
    _nameText->setText(Locale::getValue("GUILD.RESEARCH_NAME_TITLE", m.GetName(), ZUtil::commaNotation(level)));
    _descText->setText(m.GetDesc());
    _unlockText->setText(Locale::getValue("GUILD.RESEARCH_UNLOCK_TEXT", ZUtil::commaNotation(m.unlock_level)));
    // The top level is known by a missing level row or a negative contribution; both show a full
    // bar and the maximum text in place of numbers.
    if (!row || row->contribution < 0) {
        _expSlider->setProgress(1, 1);
        _expText->setText(Locale::get("COMMON.MAX"));
    } else {
        // The bar's maximum is held at 1 or more for a level that costs 0, while the text keeps
        // the real number.
        _expSlider->setProgress(static_cast<float>(exp), static_cast<float>(std::max(1, row->contribution)));
        _expText->setText(ZUtil::commaNotation(exp) + " / " + ZUtil::commaNotation(row->contribution));
    }
    _effectValueText->setText(valueText(m, level));
    _typeSetting->active(Look(m));
}

void SlotGuildResearch::OnClick() {
    if (!_guildResearchModel) return;
    // The level is read again at the tap, since the row may have been drawn before the latest
    // investment.
    if (GuildDataSet::getCurResearchLevel(_guildResearchModel->id) >= _guildResearchModel->max_level) {
        UIManager::playToast(Locale::get("GUILD.RESEARCH_MAX_LEVEL"));
        return;
    }
    if (contribution() <= 0) {
        UIManager::playToast(Locale::get("GUILD.NOT_ENOUGH_CONTRIBUTION"));
        return;
    }
    UIManager::show(UI::Type::GuildResearchMultiPay, PopupGuildResearchMultiPay::makeParam(_guildResearchModel));
}

void SlotGuildResearch::AfterResearch() { MM::pub(MMKey::GuildResearchUpdate); }

// ---- PanelGuildResearch

void PanelGuildResearch::OnCreate() {
    _contributionText->OnCreate(foundation::ResultItemTarget::GuildContribution, false);
    _slotPool.Init(*_scroll, *_tempSlotGuildResearch, 10);
    _scroll->onFill = [this](engine::GameObject& row, int i) {
        auto* slot = row.getComponent<SlotGuildResearch>();
        if (!slot) return;
        // OnCreate adds the click handler, so it must run once per row: a second handler would
        // open the popup twice for one tap.
        if (!slot->isInit) slot->OnCreate();
        slot->OnActivate(*SlotGuildResearch::MakeParam(_ids.at(static_cast<size_t>(i))));
    };
}

void PanelGuildResearch::OnActivate() {
    GuildPanel::OnActivate();
    BuildInfo();
    BuildList(false);
    // The flag pairs one subscription with one removal, even if the panel is activated twice in a
    // row.
    if (!_subscribed) MM::sub(MMKey::GuildResearchUpdate, this, &PanelGuildResearch::OnResearchUpdate);
    _subscribed = true;
}

void PanelGuildResearch::OnDeactivate() {
    GuildPanel::OnDeactivate();
    if (_subscribed) MM::unsub(MMKey::GuildResearchUpdate, this, &PanelGuildResearch::OnResearchUpdate);
    _subscribed = false;
}

void PanelGuildResearch::BuildInfo() { _contributionText->BuildValue(BBNumber(static_cast<double>(contribution()))); }

void PanelGuildResearch::BuildList(bool refresh) {
    // The ids must be complete before the list is told its count, because onFill looks each row's
    // id up by index.
    _ids.clear();
    for (auto& row : GuildDataSet::getResearchModelList()) _ids.push_back(row->id);
    if (refresh)
        _scroll->refresh(static_cast<int>(_ids.size()));
    else
        _scroll->build(static_cast<int>(_ids.size()));
}

void PanelGuildResearch::OnResearchUpdate() {
    curGuild = GuildDataSet::getGuild();
    foundation::Log::i("[PanelGuildResearch] contribution", contribution());
    BuildInfo();
    BuildList(true);
}

// ---- PopupGuildResearchMultiPay

ParamRef PopupGuildResearchMultiPay::makeParam(const Ref<GuildResearchModel>& model) {
    // The leading :: is needed: inside this class the plain name finds this very function, which
    // expects a model.
    auto p = ::makeParam();
    p->set("research_model", model);
    return p;
}

int PopupGuildResearchMultiPay::MaxAmount(int need, int cur, int have) {
    // With need 100, cur 70 and have 50 the result is 30; with have 20 it is 20. A negative need,
    // as at the top level, ends at 0.
    return std::max(0, std::min(need - cur, have));
}

void PopupGuildResearchMultiPay::onCreate() {
    UIBase::onCreate();
    _slider->onValueChanged.add(*this, [this](float v) {
        _currentCount = static_cast<int>(v);
        BuildInfo();
        BuildBars();
    });
    _downBtn->onClick.add(*this, [this] {
        if (_currentCount <= 1) return;
        --_currentCount;
        // Set silently, because onValueChanged would run the slider's handler and draw everything
        // a second time.
        _slider->setValueSilently(static_cast<float>(_currentCount));
        BuildInfo();
        BuildBars();
    });
    _upBtn->onClick.add(*this, [this] {
        if (_currentCount >= _maxCount) return;
        ++_currentCount;
        _slider->setValueSilently(static_cast<float>(_currentCount));
        BuildInfo();
        BuildBars();
    });
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _dimBtn->onClick.add(*this, [this] { onBack(); });
    _confirmBtn->onClick.add(*this, [this] {
        if (!_guildResearchModel) return;
        foundation::Log::i("경험치 사용 : " + std::to_string(_currentCount));
        // The popup may be closed before the reply comes, so the callbacks reach it through a
        // handle; the message and the toast go out either way.
        auto self = handle<PopupGuildResearchMultiPay>();
        // Copied by value for the failure callback: the popup's own fields may belong to another
        // research by then.
        int id = _guildResearchModel->id, level = curLevel, exp = curExp;
        GuildLogic::research(
            _guildResearchModel->id, _currentCount,
            [self] {
                MM::pub(MMKey::GuildResearchUpdate);
                UIManager::playToast(Locale::get("GUILD.RESEARCH_COMPLETE_MSG"));
                if (auto* popup = self.tryGet()) popup->onBack();
            },
            [self, id, level, exp] {
                // The guild was asked again. An investment the servers made before the reply was lost has moved
                // the research: this popup counted on a past state and goes. A refused one left it as it was, and
                // the popup stays open with its amount, as after any refusal.
                if (GuildDataSet::getCurResearchLevel(id) == level && GuildDataSet::getCurResearchExp(id) == exp)
                    return;
                MM::pub(MMKey::GuildResearchUpdate);
                if (auto* popup = self.tryGet()) popup->onBack();
            });
    });
    _contributionEnum->OnCreate(foundation::ResultItemTarget::GuildContribution, false);
}

void PopupGuildResearchMultiPay::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // Cleared before the model is read, so that opening without one doesn't keep the numbers of
    // the previous research.
    curLevel = curExp = needExp = 0;
    _guildResearchModel = param ? param->getOr<Ref<GuildResearchModel>>("research_model", nullptr) : nullptr;
    if (!_guildResearchModel) return;
    curLevel = GuildDataSet::getCurResearchLevel(_guildResearchModel->id);
    curExp = GuildDataSet::getCurResearchExp(_guildResearchModel->id);
    auto row = GuildDataSet::getResearchLevelModel(_guildResearchModel->id, curLevel);
    needExp = row ? row->contribution : 0;
    _maxCount = MaxAmount(needExp, curExp, contribution());
    _currentCount = _maxCount;
    _slider->setWholeNumbers(true);
    _slider->setRange(1, static_cast<float>(std::max(1, _maxCount)));
    // Set silently: with nothing to invest the slider rests at 1, and its handler would copy that
    // 1 over a _currentCount of 0.
    _slider->setValueSilently(static_cast<float>(std::max(1, _maxCount)));
    BuildInfo();
    BuildBars();
}

void PopupGuildResearchMultiPay::BuildInfo() {
    if (!_guildResearchModel) return;
    auto& m = *_guildResearchModel;
    _contributionEnum->BuildValue(BBNumber(static_cast<double>(contribution())));
    _nameText->setText(m.GetName());
    _descText->setText(m.GetDesc());
    _currentLevelText->setText(Locale::getValue("COMMON.LEVEL", ZUtil::commaNotation(curLevel)));
    _currentValueText->setText(valueText(m, curLevel));
    _nextLevelText->setText(Locale::getValue("COMMON.LEVEL", ZUtil::commaNotation(curLevel + 1)));
    _nextValueText->setText(valueText(m, curLevel + 1));
}

void PopupGuildResearchMultiPay::BuildBars() {
    _expText->setText(ZUtil::commaNotation(curExp) + "/" + ZUtil::commaNotation(needExp));
    float need = static_cast<float>(std::max(1, needExp));
    _currentExpSlider->setProgress(static_cast<float>(curExp) / need, 1);
    // With curExp 70 of 100 and 20 chosen, the first bar shows 0.7 and the second 0.9. From 30 on
    // the level is filled and the second bar is set to exactly 1.
    int after = _currentCount + curExp;
    _nextExpSlider->setProgress(after < needExp ? static_cast<float>(after) / need : 1.0f, 1);
    _sliderValueText->setText(ZUtil::commaNotation(_currentCount) + " / " + ZUtil::commaNotation(_maxCount));
}

}  // namespace features
