#pragma once
#include <string>

#include "engine/core/Dict.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"
#include "foundation/core/Locale.h"
#include "foundation/ui/UIBase.h"

/// A page class that two option popups nest under the same name: registered as "Outer.Class".
#define OPTION_PAGE(Outer, Class)                                      \
public:                                                                \
    static constexpr std::string_view kClassName = #Outer "." #Class;  \
    std::string_view className() const override { return kClassName; } \
                                                                       \
private:

namespace platform {

/// The game-settings tab of both option popups: three volume channels with mute switches, the chance of battle
/// voice lines, the frame rate, battle effects and the idle power-saving screen. Every control writes its option at
/// once; the standard popup's page adds the language button.
class GameSettingPage : public engine::Component {
public:
    VIEW(engine::Slider, _bgmSlider);
    VIEW(engine::Toggle, _bgmMuteToggle);
    VIEW(engine::Label, _bgmValueText);
    VIEW(engine::Slider, _effectSlider);
    VIEW(engine::Toggle, _effectMuteToggle);
    VIEW(engine::Label, _effectValueText);
    VIEW(engine::Slider, _cutsceneSlider);
    VIEW(engine::Toggle, _cutsceneMuteToggle);
    VIEW(engine::Label, _cutsceneValueText);
    VIEW(engine::Slider, _combatVoiceSlider);
    VIEW(engine::Toggle, _combatVoiceMuteToggle);
    VIEW(engine::Label, _combatVoiceValueText);
    VIEW(engine::Slider, _graphicSlider);
    VIEW(engine::Toggle, _battleEffectOnToggle);
    VIEW(engine::Toggle, _battleEffectOffToggle);
    VIEW(engine::Toggle, _safeModeOnToggle);
    VIEW(engine::Toggle, _safeModeOffToggle);
    VIEW_OPTIONAL(engine::Button, _languageBtn);
    VIEW_OPTIONAL(engine::Label, _currentLanguageText);
    VIEW_OPTIONAL(engine::GameObject, _languageRow);

    /// Run by the owning popup when it is made: volume ranges and handlers.
    void OnCreate();
    /// Only the standard popup offers the language.
    void ShowLanguage(bool show);
    /// Fills every control from the stored options; run whenever the tab is shown.
    void BuildGameSetting();

    void OnChangeBgmSlider(float value);
    void OnChangeEffectSlider(float value);
    void OnChangeCutsceneSlider(float value);
    void OnChangeCombatVoiceSlider(float value);
    void OnChangeGraphicSlider(float value);
    void OnChangeCombatFxOnToggle(bool on);
    void OnChangeCombatFxOffToggle(bool on);
    void OnChangeSafeModeOnToggle(bool on);
    void OnChangeSafeModeOffToggle(bool on);
    void OnClickLanguageBtn();
    /// The voice button of the template does nothing.
    void OnClickVoiceBtn() {}

    /// "{0:0}%" of a volume slider and of the voice slider.
    static std::string volumePercent(float value, float min, float max);
    static std::string voicePercent(float value, float min, float max);

private:
    void refreshTexts();
};

/// The language choice: fourteen toggles, and a confirmation before the game stores the choice.
class PopupGameOptionLanguage : public UIBase {
    COMPONENT(PopupGameOptionLanguage)
public:
    using Language = foundation::Language;
    VIEW(engine::ToggleGroup, _languageToggleGroup);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _confirmBtn);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void OnClickConfirm();
    std::optional<Language> selectedLanguage() const { return _selectedLanguage; }

    /// The languages in the order of the toggles.
    static const std::vector<Language>& languageOrder();

private:
    engine::Dict<Language, engine::Toggle*> _languageToggleDic;
    std::optional<Language> _selectedLanguage;
};

}  // namespace platform
