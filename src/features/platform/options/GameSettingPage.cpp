/*
 * Ties the settings page's sliders and toggles to the stored options, and runs the popup that
 * changes the language. OnCreate sets ranges and attaches handlers, BuildGameSetting copies the
 * stored values into the controls, and from then on a moved control writes its value straight to
 * SoundManager or GameOptionManager. The language popup works differently: a toggle only records a
 * choice in _selectedLanguage, and nothing changes until it is confirmed and the question that
 * follows is answered with yes.
 */
#include "features/platform/options/GameSettingPage.h"

#include <cmath>

#include <fmt/format.h>

#include "features/startup/logic/GameOptionManager.h"
#include "foundation/core/Log.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/UIManager.h"

namespace platform {

using foundation::Locale;
using foundation::Log;
using foundation::SoundManager;
using foundation::SoundType;
using startup::GameOptionManager;

namespace {
const char* truth(bool on) { return on ? "True" : "False"; }
/// A whole percent, a half going away from zero (12.5 shows 13).
std::string percent(float share) {
    // Rounding comes first because fmt alone would turn 12.5 into 12. A slider with an empty range
    // can divide zero by zero, and that shows 0%.
    return fmt::format("{:.0f}%", std::isfinite(share) ? std::round(share * 100.f) : 0.f);
}
}  // namespace

// With a range of -40 to 0, a value of -10 gives 30 / 40, shown as 75%, while -80 is raised to -40
// and gives 0%.
std::string GameSettingPage::volumePercent(float value, float min, float max) {
    // The store keeps -80 for silence, below the slider's floor: the slider shows its minimum and 0%.
    return percent((std::max(value, min) - min) / (max - min));
}

// The minimum is not subtracted, so the share fits a slider that starts at zero: 25 on a range of
// 0 to 100 shows 25%.
std::string GameSettingPage::voicePercent(float value, float min, float max) { return percent(value / (max - min)); }

void GameSettingPage::OnCreate() {
    // The ranges are set before the handlers are attached, so a value that shifts to fit its new
    // range is not saved as the player's volume.
    for (auto* s : {&*_bgmSlider, &*_effectSlider, &*_cutsceneSlider})
        s->setRange(SoundManager::MIN_VOLUMN_VALUE, SoundManager::MAX_VOLUMN_VALUE);
    _bgmSlider->onValueChanged.add(*this, [this](float v) { OnChangeBgmSlider(v); });
    _effectSlider->onValueChanged.add(*this, [this](float v) { OnChangeEffectSlider(v); });
    _cutsceneSlider->onValueChanged.add(*this, [this](float v) { OnChangeCutsceneSlider(v); });
    _combatVoiceSlider->onValueChanged.add(*this, [this](float v) { OnChangeCombatVoiceSlider(v); });
    _graphicSlider->onValueChanged.add(*this, [this](float v) { OnChangeGraphicSlider(v); });
    _bgmMuteToggle->onValueChanged.add(*this, [](bool on) { SoundManager::SetMute(SoundType::BGM, on, true); });
    _effectMuteToggle->onValueChanged.add(*this, [](bool on) { SoundManager::SetMute(SoundType::Effect, on, true); });
    _cutsceneMuteToggle->onValueChanged.add(*this,
                                            [](bool on) { SoundManager::SetMute(SoundType::Cutscene, on, true); });
    // The toggle reads "voices off".
    _combatVoiceMuteToggle->onValueChanged.add(*this, [](bool on) { GameOptionManager::SetCombatVoiceEnable(!on); });
    _battleEffectOnToggle->onValueChanged.add(*this, [this](bool on) { OnChangeCombatFxOnToggle(on); });
    _battleEffectOffToggle->onValueChanged.add(*this, [this](bool on) { OnChangeCombatFxOffToggle(on); });
    _safeModeOnToggle->onValueChanged.add(*this, [this](bool on) { OnChangeSafeModeOnToggle(on); });
    _safeModeOffToggle->onValueChanged.add(*this, [this](bool on) { OnChangeSafeModeOffToggle(on); });
    if (_languageBtn) _languageBtn->onClick.add(*this, [this] { OnClickLanguageBtn(); });
}

void GameSettingPage::ShowLanguage(bool show) {
    if (_languageRow) _languageRow->setActive(show);
}

void GameSettingPage::BuildGameSetting() {
    _bgmSlider->setValue(SoundManager::GetVolume(SoundType::BGM));
    _effectSlider->setValue(SoundManager::GetVolume(SoundType::Effect));
    _cutsceneSlider->setValue(SoundManager::GetVolume(SoundType::Cutscene));
    _combatVoiceSlider->setValue(GameOptionManager::CombatVoicePlayProb());
    _combatVoiceMuteToggle->setOn(!GameOptionManager::CombatVoiceEnable());
    // Called outright because a slider that already holds the stored value does not move, so no
    // handler would refresh its text.
    refreshTexts();
    // The name is filled in only while the row is shown, so ShowLanguage has to come before
    // BuildGameSetting.
    if (_currentLanguageText && _languageRow && _languageRow->activeSelf())
        _currentLanguageText->setText(Locale::GetLanguageLocale(Locale::getCurLocaleLang()));
    _bgmMuteToggle->setOn(SoundManager::GetMute(SoundType::BGM));
    _effectMuteToggle->setOn(SoundManager::GetMute(SoundType::Effect));
    _cutsceneMuteToggle->setOn(SoundManager::GetMute(SoundType::Cutscene));
    // Only the "on" toggle of each pair is set: its handler moves the other one. The layout starts each pair on
    // "off", so a pair always shows one choice.
    _battleEffectOnToggle->setOn(GameOptionManager::IsCombatFxOn());
    _graphicSlider->setValue(static_cast<float>(GameOptionManager::GameFrameRate()));
    // The target frame rate is set anew at every showing, even when the slider did not move.
    OnChangeGraphicSlider(_graphicSlider->value());
    _safeModeOnToggle->setOn(GameOptionManager::IsSafeModeOn());
}

// Each text is taken from its slider and not from the store, so it matches what the slider shows.
void GameSettingPage::refreshTexts() {
    auto vol = [](engine::Slider& s) { return volumePercent(s.value(), s.minValue(), s.maxValue()); };
    _bgmValueText->setText(vol(*_bgmSlider));
    _effectValueText->setText(vol(*_effectSlider));
    _cutsceneValueText->setText(vol(*_cutsceneSlider));
    auto& v = *_combatVoiceSlider;
    _combatVoiceValueText->setText(voicePercent(v.value(), v.minValue(), v.maxValue()));
}

void GameSettingPage::OnChangeBgmSlider(float value) {
    SoundManager::SetVolume(SoundType::BGM, value);
    refreshTexts();
}

void GameSettingPage::OnChangeEffectSlider(float value) {
    SoundManager::SetVolume(SoundType::Effect, value);
    refreshTexts();
}

void GameSettingPage::OnChangeCutsceneSlider(float value) {
    SoundManager::SetVolume(SoundType::Cutscene, value);
    refreshTexts();
}

void GameSettingPage::OnChangeCombatVoiceSlider(float value) {
    GameOptionManager::SetCombatVoicePlayProb(value);
    refreshTexts();
}

void GameSettingPage::OnChangeGraphicSlider(float value) {
    // A fraction is dropped, so 59.9 sets 59.
    GameOptionManager::SetGameFrameRate(static_cast<int>(std::floor(value)));
}

// Switching this on saves true and turns the other toggle off; that one's handler saves true again
// and sets this toggle on, which it already is, so the exchange ends.
void GameSettingPage::OnChangeCombatFxOnToggle(bool on) {
    Log::i("OnChangeCombatFxOnToggle()", truth(on));
    GameOptionManager::SetCombatFxOn(on);
    _battleEffectOffToggle->setOn(!on);
}

void GameSettingPage::OnChangeCombatFxOffToggle(bool on) {
    Log::i("OnChangeCombatFxOffToggle()", truth(on));
    GameOptionManager::SetCombatFxOn(!on);
    _battleEffectOnToggle->setOn(!on);
}

void GameSettingPage::OnChangeSafeModeOnToggle(bool on) {
    Log::i("OnChangeSafeModeOnToggle()", truth(on));
    GameOptionManager::SetSafeModeOn(on);
    _safeModeOffToggle->setOn(!on);
}

void GameSettingPage::OnChangeSafeModeOffToggle(bool on) {
    Log::i("OnChangeSafeModeOffToggle()", truth(on));
    GameOptionManager::SetSafeModeOn(!on);
    _safeModeOnToggle->setOn(!on);
}

void GameSettingPage::OnClickLanguageBtn() { UIManager::show(UI::Type::OptionLanguage); }

// ---- the language popup

const std::vector<foundation::Language>& PopupGameOptionLanguage::languageOrder() {
    // The position in this list is the link to the layout: the first toggle is Korean, the second
    // English. A change of order here needs the same change in the layout.
    static const std::vector<Language> order = {
        Language::Korean,     Language::English,   Language::ChineseSimplified, Language::ChineseTraditional,
        Language::Japanese,   Language::Russian,   Language::Spanish,           Language::Portuguese,
        Language::German,     Language::French,    Language::Italian,           Language::Thai,
        Language::Indonesian, Language::Vietnamese};
    return order;
}

void PopupGameOptionLanguage::onCreate() {
    UIBase::onCreate();
    // Lets the group have no toggle on, which select(-1) in onActivate needs.
    _languageToggleGroup->allowSwitchOff = true;
    auto toggles = _languageToggleGroup->toggles();
    const auto& order = languageOrder();
    // Stops at the shorter of the two lists; a language without a toggle stays out of
    // _languageToggleDic and cannot be preselected.
    for (size_t i = 0; i < order.size() && i < toggles.size(); ++i) {
        Language lang = order[i];
        auto* toggle = toggles[i];
        _languageToggleDic.set(lang, toggle);
        // Only a toggle going on counts, so it makes no difference whether the old one goes off
        // before or after.
        toggle->onValueChanged.add(*this, [this, lang](bool on) {
            if (on) _selectedLanguage = lang;
        });
        if (auto* text = toggle->gameObject().find("Text_NativeLanguage"))
            if (auto* label = text->getComponent<engine::Label>()) label->setText(Locale::GetLanguageLocale(lang));
    }
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _confirmBtn->onClick.add(*this, [this] { OnClickConfirm(); });
}

void PopupGameOptionLanguage::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // Clears the choice left from an earlier showing that was not confirmed.
    _languageToggleGroup->select(-1);
    _selectedLanguage.reset();
    Language current = Locale::getCurLocaleLang();
    // A current language without a toggle falls back to English. The toggle itself is lit later,
    // in AfterActivate.
    _selectedLanguage = _languageToggleDic.contains(current) ? current : Language::English;
}

void PopupGameOptionLanguage::AfterActivate() {
    UIBase::AfterActivate();
    if (!_selectedLanguage) return;
    if (auto* toggle = _languageToggleDic.get(*_selectedLanguage, nullptr); toggle && !toggle->isOn())
        toggle->setOn(true);
}

void PopupGameOptionLanguage::OnClickConfirm() {
    if (!_selectedLanguage) {
        UIManager::playToast(Locale::get("OPTION.LANGUAGE_no_language_selected"));
        return;
    }
    // Copied so that the question and the change use the same language, whatever is selected by
    // the time it is answered.
    Language lang = *_selectedLanguage;
    UIManager::showYesnoPopup(Locale::getValue("OPTION.LANGUAGE_CHANGE_DESC", Locale::GetLanguageLocale(lang)), [lang] {
        Log::i("Change language to " + std::string(engine::enumName(lang)));
        Locale::changeLanguage(lang);
    });
}

}  // namespace platform
