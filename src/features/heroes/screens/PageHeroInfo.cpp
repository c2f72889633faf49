/*
 * Runs the hero page: one hero's texts, rank, animated figure and tabs, with arrows that walk a
 * list of heroes. The opener's list is copied into the parameters; onActivate loads it, Build
 * fills the page, and AfterActivate opens the chosen tab. A move by the arrows, the story popup or
 * a message replaces the current hero, then rebuilds page and tab. A favorite mark stays local
 * until the hero is left or the page closes, so it must be sent before the hero is replaced.
 * Messages subscribed on activation are dropped on deactivation. A small pooled effect for
 * level-ups comes first.
 */
#include "features/heroes/screens/PageHeroInfo.h"

#include "engine/effects/ParticleSystem.h"

#include "features/captain/screens/PageCaptainInfo.h"

#include "features/gear/screens/PanelHeroInfoEquip.h"

#include "engine/core/Random.h"
#include "engine/scene/Time.h"
#include "features/battle/view/CombatLobbyMain.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/islands/logic/IslandsLogic.h"
#include "features/contents/islands/screens/IslandsRoster.h"
#include "features/contents/islands/screens/PageIslandConcentrate.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/logic/HeroListManager.h"
#include "features/heroes/logic/HeroLogic.h"
#include "features/heroes/screens/HeroManager.h"
#include "features/heroes/screens/PanelHeroInfoAwaken.h"
#include "features/heroes/screens/PanelHeroInfoLevelup.h"
#include "features/heroes/screens/PanelHeroInfoPromote.h"
#include "features/heroes/screens/PopupHeroInfoStoryDetail.h"
#include "features/heroes/screens/PopupSoulConversion.h"
#include "features/heroes/screens/reveal/HeroReveal.h"
#include "features/platform/AmbriskManager.h"
#include "features/player/data/ContentsDataSet.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/Log.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIWidgets.h"

namespace features {

using foundation::MM;
using foundation::MMKey;
using foundation::SoundManager;
using foundation::SoundType;

void ObjHeroLevelUpEffect::OnCreate() {
    // Build calls this at each showing, so without the guard a reused effect would gather another
    // finish callback every time.
    if (isInit) return;
    isInit = true;
    // A burst of sparks around the word, which ends by itself; its end is the end of the showing.
    if (!gameObject().getComponent<engine::ParticleSystem>())
        AddSparkBurst(gameObject(), {.count = 14,
                                     .lifetime = {0.5f, DURATION},
                                     .speed = {40, 110},
                                     .size = {5, 9},
                                     .drag = 1.5f,
                                     .color = engine::Color::hex(0xffd65c)});
    auto* notifier = gameObject().getComponent<UIParticleCallback>();
    if (!notifier) notifier = &gameObject().addComponent<UIParticleCallback>();
    notifier->addCallback(this, &ObjHeroLevelUpEffect::FinishCb);
}

// A _time of zero or more means a showing is running, and a negative one means idle. The position
// is reset because the last showing left the word raised.
void ObjHeroLevelUpEffect::Build(Callback finish) {
    OnCreate();
    _finish = std::move(finish);
    _time = 0;
    gameObject().setLocalPosition({0, 0, 0});
    gameObject().setActive(true);
}

void ObjHeroLevelUpEffect::update() {
    if (_time < 0) return;
    // The rise is linear: halfway through DURATION the word is 60 units from its start, and once
    // DURATION is over it holds at 120.
    _time += engine::Time::deltaTime;
    // The word rises over the figure while its sparks fly.
    gameObject().setLocalPosition({0, -120 * std::min(1.0f, _time / DURATION), 0});
}

// Being hidden from outside in mid-showing also ends it, so the finish callback still runs and a
// pooled effect gets back to its pool.
void ObjHeroLevelUpEffect::onDisable() {
    if (_time >= 0) FinishCb();
}

void ObjHeroLevelUpEffect::FinishCb() {
    if (_time < 0) return;
    // The callback is dropped before it runs: the hiding it or this causes must not run it again.
    _time = -1;
    if (auto done = std::move(_finish)) done(*this);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
    _finish = nullptr;
    gameObject().setActive(false);
}

// The result owns its own copy of the list and is shared by reference count, so it can outlive the
// opener. No opener gives null, which onActivate refuses.
PageHeroInfo::HeldHeroesRef PageHeroInfo::holdHeroes(const IUIHeroInfo* opener) {
    return opener ? std::make_shared<const HeldHeroes>(opener->CurrentHeroModelList()) : nullptr;
}

PageHeroInfo::HeldHeroesRef PageHeroInfo::heldHeroes(const UIParam* param, const std::string& key) {
    return param ? param->getOr<HeldHeroesRef>(key, nullptr) : nullptr;
}

ParamRef PageHeroInfo::MakeParam(int heroId, const IUIHeroInfo* iUIHeroInfo, bool isCaptainView, int captainPresetId,
                                 PanelType panelType) {
    auto param = ::makeParam();
    param->set("hero_id", heroId);
    // The list is taken now, while the opener is surely there; the page never reads the opener itself.
    param->set("i_ui_hero_info", holdHeroes(iUIHeroInfo));
    // Whether the opener was the roster has to be settled here, since the held copy no longer
    // tells what type it came from.
    param->set("from_islands_roster", dynamic_cast<const PopupIslandRosterGet*>(iUIHeroInfo) != nullptr);
    param->set("is_captain_view", isCaptainView);
    param->set("captain_preset_id", captainPresetId);
    param->set("panel_type", panelType);
    return param;
}

// One-time wiring of panels, buttons, effect pool, hero mover and figure tween. What depends on
// the hero shown is set at each activation instead.
void PageHeroInfo::onCreate() {
    UIBase::onCreate();
    _levelUpPanel->OnCreate(*this);
    _promotePanel->OnCreate(*this);
    _awakenPanel->OnCreate(*this);
    _equipmentPanel->OnCreate(*this);
    _equipmentPanel->gameObject().setActive(false);
    _revealPanel->OnCreate(*this);
    _revealPanel->gameObject().setActive(false);
    _etcBtn->onClick.add(*this, [] { UIManager::show(UI::Type::HeroInfoToastRole); });
    _storyBtn->onClick.add(*this, [this] {
        if (!_heroModel || !_iUIHeroInfo) return;
        UIManager::show(UI::Type::HeroInfoStoryDetail,
                        PopupHeroInfoStoryDetail::MakeParam(_iUIHeroInfo.get(), _heroModel->id, false));
    });
    _soulConvertBtn->onClick.add(*this, [] { PopupSoulConversion::Open(); });
    _revealBtn->onClick.add(*this, [] { ContentsDataSet::PlayToastContentsUnlock(ContentsType::StarryCoast); });
    _favoriteBtn->onClick.add(*this, [this] { OnClickFavoriteBtn(); });
    _mainSDBtn->onClick.add(*this, [this] { OnClickMainSDBtn(); });
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    if (Btn_concentrate) Btn_concentrate->onClick.add(*this, [this] { OnClickConcentrateBtn(); });
    if (Btn_collect) Btn_collect->onClick.add(*this, [this] { OnClickCollectBtn(); });
    auto* effParent = _levelUpEff->gameObject().parent();
    // The laid-out effect serves as the pool's template, and its copies go under the same parent
    // so that they appear in the same place. If it has no parent, the page itself takes them.
    _levelUpEffPool = std::make_unique<SlotPool<ObjHeroLevelUpEffect>>(effParent ? *effParent : gameObject(),
                                                                       _levelUpEff->gameObject(), 3);
    // The mover owns the position in the list and reports a move through AfterChangeHero, which
    // does the page's side of it.
    _heroMove = std::make_unique<LinkedListMove<Ref<HeroModel>>>(
        true, [this](bool isRight) { AfterChangeHero(isRight); }, &*_leftHeroBtn, &*_rightHeroBtn, nullptr,
        std::nullopt);
    _mainSDLoadingFinishTween = HeroManager::makeFigureStepIn(*_mainSD);
}

// Heroes without a table row or with no role are left out, and null comes back when none remain.
// The list is a local, which is fine because MakeParam copies it before this returns.
ParamRef PageHeroInfo::ownHeroesParam() {
    // Opened by name alone (a test that opens every screen does), the page walks the player's own heroes.
    OwnedHeroes owned;
    for (auto& hero : HeroListManager::HaveHeroList())
        if (auto model = hero->heroModel(); model && model->role != foundation::Role::NONE) owned.list.push_back(model);
    if (owned.list.empty()) return nullptr;
    return MakeParam(owned.list.front()->id, &owned, false, 1, PanelType::LevelUp);
}

void PageHeroInfo::onActivate(const ParamRef& given) {
    platform::PluginManager::LogEvent("log_ui_open_heroinfo", false);
    UIBase::onActivate(given);
    ParamRef param = given ? given : ownHeroesParam();
    // This path returns before any subscription is made. A null _heroModel marks the empty page
    // for the other methods, and onDeactivate relies on it to skip its clean-up.
    if (!param) {
        // No hero to show (none has arrived yet): an empty page the player can only close.
        _heroModel = nullptr;
        _hero = nullptr;
        _iUIHeroInfo = nullptr;
        _fromIslandsRoster = false;
        for (auto* label : {&*_nameText, &*_jobText, &*_attributeText, &*_roleText}) label->setText("");
        _gradeGrid->BuildGrade(0, 0);
        _toggleParent->setActive(false);
        _leftHeroBtn->gameObject().setActive(false);
        _rightHeroBtn->gameObject().setActive(false);
        _favoriteBtn->gameObject().setActive(false);
        _mainSDBtn->gameObject().setActive(false);
        _mainSD->gameObject().setActive(false);
        _mainSDLoadingObj->setActive(false);
        _levelUp20Eff->setActive(false);
        return;
    }
    _favoriteBtn->gameObject().setActive(true);
    _mainSDBtn->gameObject().setActive(true);
    _isHeroChange = false;
    _isPlayingSDAnim = false;
    _isCaptainView = param->get<bool>("is_captain_view");
    _captainPresetId = param->get<int>("captain_preset_id");
    _levelUpEff->gameObject().setActive(false);
    int heroId = param->get<int>("hero_id");
    _heroModel = HeroDataSet::getHeroModel(heroId);
    _hero = HeroDataSet::getHero(heroId);
    // Both the table row and the owned hero are required on opening. Later moves are looser: they
    // may leave _hero null, so code after them has to check it.
    if (!_heroModel || !_hero) engine::fail("the hero page opened for hero " + std::to_string(heroId) + " not owned");
    _iUIHeroInfo = heldHeroes(param.get(), "i_ui_hero_info");
    if (!_iUIHeroInfo) engine::fail("the hero page needs the list it walks");
    _fromIslandsRoster = param->getOr<bool>("from_islands_roster", false);
    // The mover is given a pointer to _sourceList, so the member is filled first and has to stay
    // in place while the mover uses it.
    _sourceList = _iUIHeroInfo->CurrentHeroModelList();
    _heroMove->SetData(&_sourceList, _heroModel);
    _panelType = param->get<PanelType>("panel_type");
    _levelUpEff->gameObject().setActive(false);
    _levelUp20Eff->setActive(false);
    // Equal values mean there is nothing to send. They drift apart only through taps on the
    // favorite button.
    _isFavoriteBefore = _isFavoriteAfter = _hero->is_favorite;
    Build();
    BuildRedDot();
    RefreshCollectRewardTip();
    // Each showing asks again, quietly, so the tip follows cards that became collectable elsewhere.
    if (ContentsDataSet::IsContentsUnlock(ContentsType::Islands))
        IslandsLogic::EnsureConcentrateCollectData(true, refreshCollectRewardTipLater(), nullptr);
    // Each subscription from here on has its match in onDeactivate. One added without the other
    // would outlive the showing or pile up over repeated openings.
    MM::sub(MMKey::HeroLevelUpEff, this, &PageHeroInfo::BuildLevelUpEff);
    MM::sub(MMKey::HeroPopupStoryHide, this, &PageHeroInfo::AfterPopupStoryHide);
    MM::sub(MMKey::HeroSkinChange, this, &PageHeroInfo::AfterSetSkin);
    MM::sub(MMKey::IslandsConcentrateCollectChanged, this, &PageHeroInfo::RefreshCollectRewardTip);
    _collectRewardChangedAction = true;
    MM::sub(MMKey::IslandsConcentrateHeroChanged, this, &PageHeroInfo::OnConcentrateHeroChanged);
    // Outside the lobby state the page switches the sound manager's UI state on itself, and
    // onDeactivate switches it off under the same test.
    if (!CombatLobbyMain::isLobbyState()) SoundManager::SetUIState(true);
}

// The tab is opened here and not in onActivate, which only stores its type. The empty page opens
// none.
void PageHeroInfo::AfterActivate() {
    UIBase::AfterActivate();
    if (_heroModel) BuildPanelByType();
}

// The level-up toggle also answers for any value without a case of its own.
engine::Toggle& PageHeroInfo::toggleOf(PanelType type) {
    switch (type) {
        case PanelType::Equip:
            return *_equipmentToggle;
        case PanelType::Promote:
            return *_promoteToggle;
        case PanelType::Awaken:
            return *_awakenToggle;
        case PanelType::Reveal:
            return *_revealToggle;
        default:
            return *_levelUpToggle;
    }
}

// Opens the tab in _panelType, or refreshes it if it is already open. A toggle that is already on
// would not change, so its panel is closed and reopened by hand; this is how an open panel picks
// up a new hero. Values outside 0 to 4 are ignored.
void PageHeroInfo::BuildPanelByType() {
    int n = static_cast<int>(_panelType);
    if (n < 0 || n > 4) return;
    auto& toggle = toggleOf(_panelType);
    if (toggle.isOn()) {
        togglePanel(_panelType, false);
        togglePanel(_panelType, true);
    } else {
        toggle.setOn(true);
    }
}

void PageHeroInfo::togglePanel(PanelType type, bool on) {
    // Only opening a tab records it. When tabs switch, the old one's closing leaves _panelType
    // alone, whichever of the two is reported first.
    if (on) _panelType = type;
    switch (type) {
        case PanelType::LevelUp:
            on ? _levelUpPanel->OnActivate() : _levelUpPanel->OnDeactivate();
            break;
        case PanelType::Promote:
            on ? _promotePanel->OnActivate() : _promotePanel->OnDeactivate();
            break;
        case PanelType::Awaken:
            on ? _awakenPanel->OnActivate() : _awakenPanel->OnDeactivate();
            break;
        case PanelType::Equip:
            on ? _equipmentPanel->OnActivate() : _equipmentPanel->OnDeactivate();
            break;
        case PanelType::Reveal:
            // The reveal panel leaves showing itself to its tab.
            _revealPanel->gameObject().setActive(on);
            on ? _revealPanel->OnActivate() : _revealPanel->OnDeactivate();
            break;
    }
}

// These handlers read the toggle's state themselves, so the same one serves both for opening and
// for closing its tab.
void PageHeroInfo::OnChangeLevelUpToggle() { togglePanel(PanelType::LevelUp, _levelUpToggle->isOn()); }
void PageHeroInfo::OnChangeEquipmentToggle() { togglePanel(PanelType::Equip, _equipmentToggle->isOn()); }
void PageHeroInfo::OnChangePromoteToggle() { togglePanel(PanelType::Promote, _promoteToggle->isOn()); }
void PageHeroInfo::OnChangeAwakenToggle() { togglePanel(PanelType::Awaken, _awakenToggle->isOn()); }
void PageHeroInfo::OnChangeRevealToggle() { togglePanel(PanelType::Reveal, _revealToggle->isOn()); }

// Fetches the owned hero again after its data may have been replaced. The table row stays the
// same, as the page still shows the same hero.
void PageHeroInfo::UpdateHero() {
    if (_heroModel) _hero = HeroDataSet::getHero(_heroModel->id);
}

// For changes that leave the figure alone: only rank and red dots are redrawn. _isHeroChange makes
// onDeactivate announce the change once, however many there were.
void PageHeroInfo::AfterChangeHeroInfo() {
    _isHeroChange = true;
    UpdateHero();
    BuildCheckHero();
    BuildRedDot();
}

// Unlike AfterChangeHeroInfo this loads the figure again, because an awakened hero can have
// another look.
void PageHeroInfo::AfterAwaken() {
    _isHeroChange = true;
    UpdateHero();
    BuildCheckHero();
    BuildSD();
}

// Needs _heroModel, while _hero may be null. It resets both favorite values from the hero's data,
// so a mark not yet sent is lost unless SendFavorite has run first.
void PageHeroInfo::Build() {
    _nameText->setText(HeroDataSet::GetName(_heroModel->id));
    _jobText->setText(HeroDataSet::GetJob(_heroModel->id));
    _attributeText->setText(foundation::CommonEnumUtil::getAttributeName(_heroModel->attribute));
    _roleText->setText(foundation::CommonEnumUtil::getRoleName(_heroModel->role));
    bool starry = ContentsDataSet::IsContentsUnlock(ContentsType::StarryCoast);
    _revealBtn->gameObject().setActive(!starry);
    _revealToggle->interactable = starry;
    bool favorite = _hero && _hero->is_favorite;
    _favoriteSetting->active(favorite);
    _isFavoriteBefore = _isFavoriteAfter = favorite;
    BuildCheckHero();
    BuildSD();
    BuildConcentrateLock();
}

// A hero that is not owned or not active shows its table row's base grade, without awakening.
void PageHeroInfo::BuildCheckHero() {
    _toggleParent->setActive(true);
    if (_hero && HeroDataSet::IsActiveHero(_heroModel->id))
        _gradeGrid->Build(*_hero);
    else
        _gradeGrid->BuildGrade(_heroModel->base_grade, 0);
}

void PageHeroInfo::BuildRedDot() {
    if (!_heroModel) return;
    auto& dots = HeroDataSet::GetRedDotData(_heroModel->id);
    _equipmentRedDot->setActive(dots.GetCanEquip());
    _promoteRedDot->setActive(dots.canPromote);
}

// Hides the figure behind the loading mark until the load calls AfterMainSDLoading, so the
// previous hero's figure is not seen under the new hero's name.
void PageHeroInfo::BuildSD() {
    _mainSDLoadingObj->setActive(true);
    _mainSD->gameObject().setActive(false);
    HeroManager::setHeroSkeletonGraphic(*_mainSD, _heroModel->id, "idle_armed", 1, false,
                                        [this] { AfterMainSDLoading(); });
}

void PageHeroInfo::AfterMainSDLoading() {
    // A reload can cut off a tapped animation before it completes. Without this reset the flag
    // would stay set and later taps on the figure would be ignored.
    _isPlayingSDAnim = false;
    _mainSDLoadingObj->setActive(false);
    _mainSDLoadingFinishTween->rewind();
    _mainSDLoadingFinishTween->restart();
    // The figure's box is its skeleton's, not the layout's place for it.
    _mainSD->MatchRectTransformWithBounds();
    // The quote belongs to the load, so it is heard again whenever the figure is reloaded, as
    // after an awakening or a skin change.
    SoundManager::PlayHeroLocaleQuoteSound(SoundType::GachaEffect, foundation::QuoteType::QUOTE_RECRUIT,
                                           _heroModel->name);
}

// Plays one random animation with its matching quote, then AfterPlayHeroSkeletonAnim brings back
// the idle loop. Taps are ignored while one is playing or while no figure is ready.
void PageHeroInfo::OnClickMainSDBtn() {
    if (_isPlayingSDAnim || !_mainSD->valid()) return;
    _isPlayingSDAnim = true;
    // A fresh lifetime drops any handler left from an earlier tap, so one completion is not
    // handled twice.
    _animLife = engine::Lifetime();
    _mainSD->state().onComplete.add(_animLife, [this](engine::TrackEntry&) { AfterPlayHeroSkeletonAnim(); });
    // The list needs an entry for each index this draw can give, since at() throws beyond its end.
    auto& [anim, quote] = animSoundList.at(static_cast<size_t>(engine::Random::current().range(0, 5)));
    HeroManager::playHeroSkeletonGraphicAnim(*_mainSD, anim, false);
    SoundManager::PlayHeroLocaleQuoteSound(SoundType::GachaEffect, quote, _heroModel->name);
}

// The listener has to go before the idle loop starts. That loop completes too, and each completion
// would otherwise restart it.
void PageHeroInfo::AfterPlayHeroSkeletonAnim() {
    // The handler unregisters itself by dropping its owner.
    _animLife = engine::Lifetime();
    HeroManager::playHeroSkeletonGraphicAnim(*_mainSD, "idle_armed", true);
    _isPlayingSDAnim = false;
}

// Two separate questions: the button shows only for heroes that can concentrate, while the ash
// cover depends on the islands being unlocked. A button shown while they are locked answers a tap
// with a toast.
void PageHeroInfo::BuildConcentrateLock() {
    if (Btn_concentrate)
        Btn_concentrate->gameObject().setActive(_heroModel && IslandsDataSet::CanConcentrate(_heroModel->id));
    if (Bg_ash) Bg_ash->setActive(!ContentsDataSet::IsContentsUnlock(ContentsType::Islands));
}

void PageHeroInfo::RefreshCollectRewardTip() {
    if (_collectRewardTip) _collectRewardTip->setActive(IslandsDataSet::HasConcentrateCollectReward());
}

std::function<void()> PageHeroInfo::refreshCollectRewardTipLater() {
    // The reply may come after the page has been let go.
    return [self = handle<PageHeroInfo>()] {
        if (auto* page = self.tryGet()) page->RefreshCollectRewardTip();
    };
}

void PageHeroInfo::OnClickConcentrateBtn() {
    if (!ContentsDataSet::IsContentsUnlock(ContentsType::Islands)) {
        UIManager::playToast(ContentsDataSet::GetLockToastMessage(ContentsType::Islands));
        return;
    }
    if (!_heroModel) return;
    UIManager::show(UI::Type::PageIslandConcentrate,
                    PageIslandConcentrate::MakeParam(_heroModel->id, _iUIHeroInfo.get()), true);
}

// The collect page opens from the reply and not from the tap, after the tip has been refreshed.
// The reply captures only the handle-based refresh and not the page, which may be gone by then.
void PageHeroInfo::OnClickCollectBtn() {
    if (!ContentsDataSet::IsContentsUnlock(ContentsType::Islands)) {
        UIManager::playToast(ContentsDataSet::GetLockToastMessage(ContentsType::Islands));
        return;
    }
    auto refresh = refreshCollectRewardTipLater();
    IslandsLogic::ConcentrateCollectPage(
        0,
        [refresh] {
            refresh();
            UIManager::show(UI::Type::PageIslandConcentrateCollect, nullptr, true);
        },
        nullptr);
}

// Sends the favorite mark if it differs from the last one sent or loaded, and returns it; nullopt
// means nothing was sent. Two taps take false to true and back to false, so no request goes out.
// It reads _hero, so callers run it before they switch heroes.
std::optional<bool> PageHeroInfo::SendFavorite() {
    if (!_hero || _isFavoriteAfter == _isFavoriteBefore) return std::nullopt;
    HeroLogic::SetFavorite(_hero->hero_id, _isFavoriteAfter);
    // Levelling the two values keeps a second call, such as the one on closing, from sending the
    // same mark again.
    _isFavoriteBefore = _isFavoriteAfter;
    return _isFavoriteAfter;
}

// Changes only the local value and the icon. The request waits for SendFavorite, so quick repeated
// taps cost at most one.
void PageHeroInfo::OnClickFavoriteBtn() {
    _isFavoriteAfter = !_isFavoriteAfter;
    _favoriteSetting->active(_isFavoriteAfter);
}

// Runs after the mover has moved, while _heroModel and _hero still name the hero being left. That
// is why the mark is sent first and the wrap test can compare old with new.
void PageHeroInfo::AfterChangeHero(bool isRight) {
    auto sent = SendFavorite();
    if (!_heroModel || !_heroMove->hasCurrent()) return;
    auto next = _heroMove->CurrentValue();
    if (_isCaptainView && !_isStoryJump && _sourceList.size() > 1) {
        // With the list A, B, C, a right move from C gives A, so next is the front, the old hero
        // is the back, and the captain opens. The direction matters with only two heroes: a left
        // move from B to A passes the same pair but is no wrap. A list of one would wrap at every
        // move, so it is excluded above.
        bool wrapped = isRight ? next == _sourceList.front() && _heroModel == _sourceList.back()
                               : next == _sourceList.back() && _heroModel == _sourceList.front();
        if (wrapped) {
            // The captain closes the circle between the list's last hero and its first.
            UIManager::show(UI::Type::CaptainInfo, PageCaptainInfo::MakeParam(_iUIHeroInfo.get(), _captainPresetId),
                            false);
            return;
        }
    }
    // The move can end on the same hero, as when the story popup closes on the one it opened with.
    // Build has then just reloaded the older mark from the hero's data.
    bool sameHero = next == _heroModel;
    _heroModel = next;
    _hero = HeroDataSet::getHero(next->id);
    _isFavoriteBefore = _isFavoriteAfter = _hero && _hero->is_favorite;
    Build();
    if (sameHero && sent) {
        // The mark just sent for this hero is what it will have; its reply has not come yet.
        _isFavoriteBefore = _isFavoriteAfter = *sent;
        _favoriteSetting->active(*sent);
    }
    BuildRedDot();
    BuildPanelByType();
    // This page is subscribed to the message as well, but it already shows that id, so
    // ApplyConcentrateHeroSwitch returns at once and no loop starts.
    MM::pub(MMKey::IslandsConcentrateHeroChanged, MM::Args{_heroModel->id});
}

// The first argument must hold an int, as any_cast throws on another type. A hero outside this
// page's list is ignored.
void PageHeroInfo::AfterPopupStoryHide(const MM::Args& args) {
    if (args.empty() || !_heroModel) return;
    int heroId = std::any_cast<int>(args.front());
    Ref<HeroModel> row;
    for (auto& model : _sourceList)
        if (model->id == heroId) row = model;
    if (!row) return;
    // The page moves to the hero the story popup ended on as after a move to the right (the same hero is shown
    // afresh), but only the arrows lead to the captain: closing the story must not replace the page.
    _isStoryJump = true;
    // The destructor clears the flag on each way out, an exception included. Left set, it would
    // keep the arrows from ever reaching the captain.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{_isStoryJump};
    _heroMove->SetFirst(row);
}

void PageHeroInfo::OnConcentrateHeroChanged(const MM::Args& args) {
    if (args.empty()) return;
    ApplyConcentrateHeroSwitch(std::any_cast<int>(args.front()));
}

// Follows a hero change announced by message. It publishes nothing itself, so two listeners cannot
// keep answering each other, and it does not go through the captain's wrap test.
void PageHeroInfo::ApplyConcentrateHeroSwitch(int heroId) {
    if (heroId <= 0 || !_iUIHeroInfo || !_heroModel || _heroModel->id == heroId) return;
    Ref<HeroModel> row;
    for (auto& model : _sourceList)
        if (model->id == heroId) row = model;
    if (!row) return;
    // The mover is pointed at the new row as well, or the next arrow tap would continue from the
    // old hero.
    _heroMove->SetData(&_sourceList, row);
    // Must come before _hero is replaced, or the old hero's mark would be sent under the new
    // hero's id.
    SendFavorite();
    _heroModel = row;
    _hero = HeroDataSet::getHero(heroId);
    _isFavoriteBefore = _isFavoriteAfter = _hero && _hero->is_favorite;
    Build();
    BuildRedDot();
    BuildPanelByType();
}

void PageHeroInfo::BuildLevelUpEff() {
    if (!_hero) return;
    // Levels read as 19, 39 or 59 leave remainder 19 and get the larger effect in place of the
    // rising word. Switching it off and on restarts it if it is still showing.
    if (_hero->GetHeroLevel(0) % 20 == 19) {
        _levelUp20Eff->setActive(false);
        _levelUp20Eff->setActive(true);
        return;
    }
    // If the pool has no effect to give, this level-up shows none. Otherwise the effect returns
    // itself to the pool through the callback when it ends.
    if (auto* eff = _levelUpEffPool->getObj())
        eff->Build([this](ObjHeroLevelUpEffect& done) { _levelUpEffPool->returnObj(done); });
}

void PageHeroInfo::AfterSetSkin() {
    UpdateHero();
    BuildSD();
}

// The roster is shown after the base class has handled the closing. The flag was stored on
// opening, so moving through heroes does not change where the page returns to.
void PageHeroInfo::onBack() {
    UIBase::onBack();
    // A page opened from the islands roster goes back to it.
    if (_fromIslandsRoster) UIManager::show(UI::Type::PopupIslandRosterGet);
}

void PageHeroInfo::onDeactivate() {
    UIBase::onDeactivate();
    if (!_heroModel) return;
    // Every panel is told to close, not just the open one, so a panel's OnDeactivate has to cope
    // with being called while it is already closed.
    _levelUpPanel->OnDeactivate();
    _promotePanel->OnDeactivate();
    _awakenPanel->OnDeactivate();
    _equipmentPanel->OnDeactivate();
    _revealPanel->OnDeactivate();
    _revealPanel->gameObject().setActive(false);
    SendFavorite();
    // Other screens hear of the changes once, on closing. Clearing the flag keeps the next closing
    // quiet unless something changes again.
    if (_isHeroChange) MM::pub(MMKey::HeroChange);
    _isHeroChange = false;
    MM::unsub(MMKey::HeroLevelUpEff, this, &PageHeroInfo::BuildLevelUpEff);
    MM::unsub(MMKey::HeroPopupStoryHide, this, &PageHeroInfo::AfterPopupStoryHide);
    MM::unsub(MMKey::HeroSkinChange, this, &PageHeroInfo::AfterSetSkin);
    if (_collectRewardChangedAction)
        MM::unsub(MMKey::IslandsConcentrateCollectChanged, this, &PageHeroInfo::RefreshCollectRewardTip);
    _collectRewardChangedAction = false;
    MM::unsub(MMKey::IslandsConcentrateHeroChanged, this, &PageHeroInfo::OnConcentrateHeroChanged);
    if (!CombatLobbyMain::isLobbyState()) SoundManager::SetUIState(false);
}

}  // namespace features
