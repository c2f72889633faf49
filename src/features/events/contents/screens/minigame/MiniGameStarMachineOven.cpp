/*
 * Implements two mini-games on the SlotMiniGame base. The star machine spends one or ten tickets,
 * plays its animation once the reply arrives, and shows the rewards in AfterStarMachine. The oven
 * is filled with tickets until it reaches its maximum and is then cooked for a prize; its bar,
 * fires and buttons are all derived from the stored fill level. Both send their plays through
 * EventLogic with a success callback and the base's failure path, and both open the reward list
 * and publish EventMiniGameUpdate when a play ends.
 */
#include "features/events/contents/screens/minigame/MiniGameStarMachineOven.h"

#include "engine/effects/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/events/framework/logic/EventLogic.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ZUtil;

// ---- the star machine ----

void SlotMiniGameStarMachine::OnCreate() {
    _slotBtn->onClick().add(*this, [this] { OnClickSlotBtn(); });
    _onceBtn->onClick().add(*this, [this] { OnClickOnceBtn(); });
    _multiBtn->onClick().add(*this, [this] { OnClickMultiBtn(); });
}

void SlotMiniGameStarMachine::OnActivate(bool isSeasonal, int contentId) {
    // The base call stores which event is played, which the icons and the ticket count below
    // depend on.
    SlotMiniGame::OnActivate(isSeasonal, contentId);
    showTicketIcon(*_onceImg, MiniGameType::StarMachine);
    showTicketIcon(*_multiImg, MiniGameType::StarMachine);
    BuildButton();
}

void SlotMiniGameStarMachine::BuildButton() {
    int t = GetMiniGameTicketValue();
    // These limits match the checks in the click handlers: with 9 tickets the single play is
    // enabled and the multiple one is not.
    _onceBtn->EnableSettingActive(t > 0);
    _multiBtn->EnableSettingActive(t > 9);
}

void SlotMiniGameStarMachine::send(bool useMulti) {
    auto self = handle<SlotMiniGameStarMachine>();
    EventLogic::starMachine(
        _isSeasonal, _contentId, useMulti,
        [self] {
            // The reply can arrive after the screen has closed; the handle then yields null and
            // nothing is drawn.
            if (auto* machine = self.tryGet()) machine->AfterClick();
        },
        failedPlay());
}

void SlotMiniGameStarMachine::OnClickOnceBtn() {
    if (refuseWhilePlaying() || refuseLackOfTickets(1)) return;
    send(false);
}

void SlotMiniGameStarMachine::OnClickMultiBtn() {
    if (refuseWhilePlaying() || refuseLackOfTickets(10)) return;
    send(true);
}

void SlotMiniGameStarMachine::AfterClick() {
    // The reply has come, so the buttons are redrawn from the current ticket count before the
    // animation runs.
    BuildButton();
    // Raised before the animation starts; AfterStarMachine lowers it. In between, further plays
    // are refused and the panel does not let the player go back.
    _isPlaying = true;
    _machineAnimation->Restart();
}

void SlotMiniGameStarMachine::AfterStarMachine() {
    // The rewards are held back until this point, so the list does not open over the running
    // animation.
    ShowRewardList();
    MM::pub(MMKey::EventMiniGameUpdate);
    _isPlaying = false;
}

void SlotMiniGameStarMachine::OnClickSlotBtn() { ShowRate(MiniGameType::StarMachine); }

// ---- the oven ----

namespace {

/// A fire of its strength: how many embers a second, how high and how hot they burn.
void lightFire(engine::ParticleSystem& fire, float rate, float speed, float size, uint32_t colour) {
    // burn decides when a fire starts, so none may start by itself.
    fire.playOnAwake = false;
    fire.loop = true;
    fire.duration = 1;
    fire.rateOverTime = rate;
    fire.startLifetime = {0.5f, 1.1f};
    // The given speed and size are upper ends: speed 60 spreads from 30 to 60, and size 10 from 6
    // to 10.
    fire.startSpeed = {speed * 0.5f, speed};
    fire.startSize = {size * 0.6f, size};
    fire.startColor = engine::Color::hex(colour);
    fire.colorTo = {1, 1, 0.6f, 0};
    fire.shapeRadius = 24;
    fire.coneAngle = 20;
    fire.direction = 90;
    fire.maxParticles = 120;
    fire.raycastTarget = false;
}

void burn(engine::ParticleSystem* fire, bool on) {
    if (!fire) return;
    // Acts only on a change, so redrawing the same stage does not restart a fire that already
    // burns.
    if (on && !fire->isPlaying()) fire->play();
    if (!on && fire->isPlaying()) fire->stop(true, true);
}

}  // namespace

engine::ParticleSystem* SlotMiniGameOven::fire(engine::GameObject& node) const {
    return node.getComponent<engine::ParticleSystem>();
}

void SlotMiniGameOven::OnCreate() {
    lightFire(_smallParticleSystem->getOrAddComponent<engine::ParticleSystem>(), 8, 60, 10, 0xff8a3d);
    lightFire(_mediumParticleSystem->getOrAddComponent<engine::ParticleSystem>(), 18, 90, 14, 0xff6a2b);
    lightFire(_largeParticleSystem->getOrAddComponent<engine::ParticleSystem>(), 36, 130, 18, 0xff4d2b);
    auto& glow = _glowParticleSystem->getOrAddComponent<engine::ParticleSystem>();
    lightFire(glow, 6, 20, 40, 0xffe08a);
    // Set after lightFire, which would overwrite both values with its own narrow cone and small
    // radius.
    glow.coneAngle = 180;
    glow.shapeRadius = 80;
    if (!_slotResultRewardBtn->isInit) _slotResultRewardBtn->OnCreate();
    _slotBtn->onClick().add(*this, [this] { OnClickSlotBtn(); });
    _onceBtn->onClick().add(*this, [this] { OnClickOnceBtn(); });
    _multiBtn->onClick().add(*this, [this] { OnClickMultiBtn(); });
    _cookBtn->onClick().add(*this, [this] { OnClickCookBtn(); });
}

void SlotMiniGameOven::OnActivate(bool isSeasonal, int contentId) {
    SlotMiniGame::OnActivate(isSeasonal, contentId);
    if (auto prize = EventDataSet::getMiniGameOvenReward(contentId))
        _slotResultRewardBtn->BuildInfo(prize->rewardType, prize->reward_id, BBNumber(prize->reward_value));
    showTicketIcon(*_onceImg, MiniGameType::Oven);
    Build();
}

int SlotMiniGameOven::current() const { return GetMiniGameValue(); }

int SlotMiniGameOven::max() const {
    auto c = EventDataSet::_miniGameConstModel;
    return c ? c->oven_max_count : 0;
}

int SlotMiniGameOven::small() const {
    auto c = EventDataSet::_miniGameConstModel;
    return c ? c->oven_small_count : 0;
}

// An oven past its maximum (a maximum lowered since) counts as full: it can be cooked, rather than be stuck
// between a stack the servers refuse and a cook the client refuses.
bool SlotMiniGameOven::isMax() const { return current() >= max(); }

SlotMiniGameOven::Stage SlotMiniGameOven::StageOf(int current, int small, int max) {
    // Full is tested first and so wins even if small is not below max. With small 10 and max 30, a
    // level of 9 is Small, 10 is Medium and 30 is Full.
    if (current >= max) return Stage::Full;
    return current < small ? Stage::Small : Stage::Medium;
}

void SlotMiniGameOven::Build() {
    BuildInfo();
    BuildSlot();
    BuildButton();
}

void SlotMiniGameOven::BuildInfo() {
    int now = current(), full = max();
    // Without the constants full is 0; the upper end is then kept at 1 so that the slider's range
    // is never empty.
    _slider->setRange(0, static_cast<float>(std::max(full, 1)));
    _slider->setValueSilently(static_cast<float>(now));
    _sliderText->setText(ZUtil::commaNotation(now) + "/" + ZUtil::commaNotation(full));
    _stage = StageOf(now, small(), full);
    // The stage lights one of the three fires and puts out the other two; the glow joins the large
    // fire when the oven is full.
    burn(fire(*_smallParticleSystem), _stage == Stage::Small);
    burn(fire(*_mediumParticleSystem), _stage == Stage::Medium);
    burn(fire(*_largeParticleSystem), _stage == Stage::Full);
    burn(fire(*_glowParticleSystem), _stage == Stage::Full);
    // The stage's description: the fire just lit, growing, the oven full.
    constexpr const char* kStageText[] = {"EVENT.MINIGAME_DESC_3_1", "EVENT.MINIGAME_DESC_3_2",
                                          "EVENT.MINIGAME_DESC_3_3"};
    // The stage's numeric value is the index, so the texts must stay in the order of the Stage
    // values.
    _descText->setText(Locale::get(kStageText[static_cast<int>(_stage)]));
}

void SlotMiniGameOven::BuildSlot() {
    bool full = isMax();
    // While the oven fills, this place holds the button that opens the odds; once it is full, the
    // prize takes over.
    _slotBtn->gameObject().setActive(!full);
    _slotResultRewardBtn->gameObject().setActive(full);
    if (_fullObj) _fullObj->setActive(full);
}

void SlotMiniGameOven::BuildButton() {
    bool full = isMax();
    // One ticket enables both buttons, as stack asks for only one whether it adds once or fills to
    // the maximum.
    bool usable = GetMiniGameTicketValue() > 0;
    // Stacking and cooking exclude each other: a full oven offers only the cook button.
    _onceBtn->gameObject().setActive(!full);
    _multiBtn->gameObject().setActive(!full);
    _cookBtn->gameObject().setActive(full);
    _onceBtn->EnableSettingActive(usable);
    _multiBtn->EnableSettingActive(usable);
}

void SlotMiniGameOven::stack(bool toMax) {
    if (refuseWhilePlaying() || refuseLackOfTickets(1)) return;
    // Raised before the request, so a second click is refused while the reply is pending.
    // AfterOven lowers it on success, AfterFailedPlay on failure.
    _isPlaying = true;
    auto self = handle<SlotMiniGameOven>();
    EventLogic::ovenStack(
        _isSeasonal, _contentId, toMax,
        [self] {
            if (auto* oven = self.tryGet()) oven->AfterOven();
        },
        failedPlay());
}

void SlotMiniGameOven::OnClickOnceBtn() { stack(false); }
void SlotMiniGameOven::OnClickMultiBtn() { stack(true); }

void SlotMiniGameOven::OnClickCookBtn() {
    if (refuseWhilePlaying()) return;
    // Cooking needs no ticket, only a full oven. The level is checked again at the click because
    // it may have changed since the button was drawn.
    if (!isMax()) return UIManager::playToast(Locale::get("SERVER_invalid_access"));
    _isPlaying = true;
    auto self = handle<SlotMiniGameOven>();
    EventLogic::ovenComplete(
        _isSeasonal, _contentId,
        [self] {
            if (auto* oven = self.tryGet()) oven->AfterOven();
        },
        failedPlay());
}

void SlotMiniGameOven::AfterOven() {
    ShowRewardList();
    MM::pub(MMKey::EventMiniGameUpdate);
    // Reads the level and tickets afresh, so the same ending serves both plays: after a stack the
    // bar moves on, after a cook it shows whatever level is now stored.
    Build();
    // Lowered last, once the strip and the oven have been redrawn.
    _isPlaying = false;
}

void SlotMiniGameOven::OnClickSlotBtn() { ShowRate(MiniGameType::Oven); }

}  // namespace features
