/*
 * Shows the four currencies and the state of the idle reward. Change messages redraw a total from
 * PlayerDataSet, while Plus messages carry the gain itself and write it beside the total with a
 * short effect. The idle reward works through two countdowns measured from its last collection:
 * one lights the dot, the other starts the sparks. Those countdowns keep running while the bar is
 * hidden, so EndSession has to stop them at sign-out.
 */
#include "features/home/screens/UIEnumInfo.h"

#include <any>

#include "engine/effects/ParticleSystem.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/stage/data/IdleRewardDataSet.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/ResultItem.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

using foundation::MM;
using foundation::MMKey;
using foundation::ResultItemUtil;
using Target = foundation::ResultItem::Target;
using features::PlayerDataSet;

namespace {
// Reads a message's amount in whichever numeric type the sender used. std::any_cast matches the
// exact type only, so an int sent where int64_t is expected gives null in the first test and needs
// the fallback below. BBNumber amounts may also arrive as int64_t or double. An empty or
// unrecognised message fails loudly instead of showing a wrong gain.
template <class T>
T firstArg(const MM::Args& args) {
    if (args.empty()) engine::fail("a gain message without its amount");
    if (auto* v = std::any_cast<T>(&args[0])) return *v;
    if constexpr (std::is_same_v<T, int64_t>) {
        if (auto* i = std::any_cast<int>(&args[0])) return *i;
    } else {
        if (auto* i = std::any_cast<int64_t>(&args[0])) return BBNumber(*i);
        if (auto* d = std::any_cast<double>(&args[0])) return BBNumber(*d);
    }
    engine::fail("a gain message with an amount of another type");
}
}  // namespace

// Examples: 999'999 stays "999,999"; 1'234'567 becomes 1.234567 and shows as "1.23M"; 2'000'000
// loses its empty decimals and shows as "2M". From 1'000'000'000 on, BBNumber picks the unit.
std::string UIEnumInfo::FormatCashEssence(int64_t amount) {
    if (amount < 1'000'000) return foundation::ZUtil::commaNotation(amount);
    // The "0.##" form, with its halves rounded away from zero as every such amount of the game.
    if (amount < 1'000'000'000) return bbtext::trimmed(static_cast<double>(amount) / 1'000'000.0, 2) + "M";
    return BBNumber(amount).toSimpleString(0, 2);
}

void UIEnumInfo::onCreate() {
    UIBase::onCreate();
    _manaInfo->OnCreate(Target::Mana, true);
    _metalInfo->OnCreate(Target::Metal, true);
    _cashInfo->OnCreate(Target::Cash, true);
    _essenceInfo->OnCreate(Target::Essence, true);
    _voyageLogBtn->onClick.add(this, &UIEnumInfo::OnClickVoyageLogBtn);
    // Sparks that rise around the button and fade.
    auto& sparks = _idleRewardMaxRewardEff->getOrAddComponent<engine::ParticleSystem>();
    // The sparks must not start by themselves: OnCompleteMaxRewardTimer plays them. Since they
    // loop, they go on until BuildIdleReward stops them.
    sparks.playOnAwake = false;
    sparks.loop = true;
    sparks.rateOverTime = 8;
    sparks.startLifetime = {0.6f, 1.1f};
    sparks.startSpeed = {18, 40};
    sparks.startSize = {5, 9};
    sparks.startColor = engine::Color::hex(0xffd65c);
    sparks.colorTo = {1, 1, 1, 0};
    sparks.shapeRadius = 26;
    sparks.coneAngle = 180;
    sparks.maxParticles = 24;
    sparks.raycastTarget = false;
    // The callbacks are set once and serve every later setTime call. BuildIdleReward calls the
    // same two methods directly when a moment has already passed, so both cases end in the same
    // look.
    _canRewardTimer.setCompleteCallback([this] { OnCompleteCanRewardTimer(); });
    _maxRewardTimer.setCompleteCallback([this] { OnCompleteMaxRewardTimer(); });
}

void UIEnumInfo::onActivate(const ParamRef&) {
    // Totals are drawn before subscribing, since changes made while the bar was hidden sent it
    // nothing. The gain labels are not touched here and keep their last text until the next gain
    // or EndSession.
    BuildMana();
    BuildMetal();
    BuildCash();
    BuildEssence();
    MM::sub(MMKey::ChangeMana, this, &UIEnumInfo::BuildMana);
    MM::sub(MMKey::ChangeMetal, this, &UIEnumInfo::BuildMetal);
    MM::sub(MMKey::ChangeCash, this, &UIEnumInfo::BuildCash);
    MM::sub(MMKey::ChangeEssence, this, &UIEnumInfo::BuildEssence);
    MM::sub(MMKey::IdleRewardGetBase, this, &UIEnumInfo::BuildIdleReward);
    MM::sub(MMKey::PlusMana, this, &UIEnumInfo::BuildManaDirection);
    MM::sub(MMKey::PlusMetal, this, &UIEnumInfo::BuildMetalDirection);
    MM::sub(MMKey::PlusCash, this, &UIEnumInfo::BuildCashDirection);
    MM::sub(MMKey::PlusEssence, this, &UIEnumInfo::BuildEssenceDirection);
}

void UIEnumInfo::AfterActivate() {
    UIBase::AfterActivate();
    // The dot, sparks and countdowns are worked out afresh at each showing, because
    // IdleRewardGetBase is not heard while the bar is hidden.
    BuildIdleReward();
}

void UIEnumInfo::onDeactivate() {
    // The base's deactivation is not run: the bar's countdowns go on while it is hidden.
    MM::unsub(MMKey::ChangeMana, this, &UIEnumInfo::BuildMana);
    MM::unsub(MMKey::ChangeMetal, this, &UIEnumInfo::BuildMetal);
    MM::unsub(MMKey::ChangeCash, this, &UIEnumInfo::BuildCash);
    MM::unsub(MMKey::ChangeEssence, this, &UIEnumInfo::BuildEssence);
    MM::unsub(MMKey::IdleRewardGetBase, this, &UIEnumInfo::BuildIdleReward);
    MM::unsub(MMKey::PlusMana, this, &UIEnumInfo::BuildManaDirection);
    MM::unsub(MMKey::PlusMetal, this, &UIEnumInfo::BuildMetalDirection);
    MM::unsub(MMKey::PlusCash, this, &UIEnumInfo::BuildCashDirection);
    MM::unsub(MMKey::PlusEssence, this, &UIEnumInfo::BuildEssenceDirection);
}

// Hiding the bar leaves the countdowns running, so without this they could light the dot or start
// the sparks after the account has gone. A label that is not bound is skipped.
void UIEnumInfo::EndSession() {
    _canRewardTimer.tickOff();
    _maxRewardTimer.tickOff();
    // The last gains under the amounts were the account's that signs out.
    for (auto* gain : {_addManaText.get(), _addMetalText.get(), _addCashText.get(), _addEssenceText.get()})
        if (gain) gain->setText("");
}

void UIEnumInfo::BuildMana() {
    auto r = PlayerDataSet::playerResource();
    // With no resource data the bar shows zero. Mana and metal are passed on as BBNumber, whereas
    // cash and essence are turned into text by FormatCashEssence first.
    _manaInfo->BuildValue(r ? r->mana() : BBNumber(0));
}

void UIEnumInfo::BuildMetal() {
    auto r = PlayerDataSet::playerResource();
    _metalInfo->BuildValue(r ? r->Metal() : BBNumber(0));
}

void UIEnumInfo::BuildCash() {
    auto c = PlayerDataSet::playerCash();
    _cashInfo->BuildValue(FormatCashEssence(c ? c->totalCash() : 0));
}

void UIEnumInfo::BuildEssence() {
    auto r = PlayerDataSet::playerResource();
    _essenceInfo->BuildValue(FormatCashEssence(r ? r->essence : 0));
}

// Only the gain label and the effect change here; the total waits for its own Change message. The
// amount comes from the message, not from a difference between two totals.
void UIEnumInfo::BuildManaDirection(const MM::Args& args) {
    _addManaText->setText("+" + ResultItemUtil::getAmountStr(Target::Mana, firstArg<BBNumber>(args), false));
    _manaInfo->ActiveDirection();
}

void UIEnumInfo::BuildMetalDirection(const MM::Args& args) {
    _addMetalText->setText("+" + ResultItemUtil::getAmountStr(Target::Metal, firstArg<BBNumber>(args), false));
    _metalInfo->ActiveDirection();
}

void UIEnumInfo::BuildCashDirection(const MM::Args& args) {
    _addCashText->setText("+" + ResultItemUtil::getAmountStr(Target::Cash, firstArg<int64_t>(args), false));
    _cashInfo->ActiveDirection();
}

void UIEnumInfo::BuildEssenceDirection(const MM::Args& args) {
    _addEssenceText->setText("+" + ResultItemUtil::getAmountStr(Target::Essence, firstArg<int64_t>(args), false));
    _essenceInfo->ActiveDirection();
}

void UIEnumInfo::BuildIdleReward() {
    // The voyage log shows once the idle reward's state is in; its dot once enough time has gathered to collect,
    // its sparks once no more can gather. Each comes by itself at its moment while the bar is up.
    _idleRewardCanRewardObj->setActive(false);
    // Everything goes back to the idle state before the data is checked, so missing constants or a
    // missing base leave no dot, sparks or countdown from an earlier call.
    if (auto* sparks = _idleRewardMaxRewardEff->getComponent<engine::ParticleSystem>()) sparks->stop(true, true);
    _canRewardTimer.tickOff();
    _maxRewardTimer.tickOff();
    auto constants = features::IdleRewardDataSet::GetConstModel();
    auto base = features::IdleRewardDataSet::playerIdleRewardBase();
    _voyageLogBtn->gameObject().setActive(constants && base);
    if (!constants || !base) return;
    // Server time is used, so the device clock does not move these moments. Say reward_at is 1000
    // and the minimum 600: at 1300 the elapsed time is 300 and the countdown ends at 1600; at 1600
    // or later the dot lights at once.
    int64_t elapsed = foundation::TimeControl::getCurrentServerTime() - base->reward_at;
    int64_t minimum = constants->base_min_limit_time;
    if (elapsed < minimum)
        _canRewardTimer.setTime(base->reward_at + minimum);
    else
        OnCompleteCanRewardTimer();
    int64_t maximum = features::IdleRewardDataSet::GetMaxRewardTime();
    // The two limits are handled independently, so a bar shown long after the last collection gets
    // both the dot and the sparks in one call.
    if (elapsed >= maximum)
        OnCompleteMaxRewardTimer();
    else
        _maxRewardTimer.setTime(base->reward_at + maximum);
}

void UIEnumInfo::OnCompleteCanRewardTimer() { _idleRewardCanRewardObj->setActive(true); }

void UIEnumInfo::OnCompleteMaxRewardTimer() {
    if (auto* sparks = _idleRewardMaxRewardEff->getComponent<engine::ParticleSystem>()) sparks->play();
}

// False also when the object carries no particle system, as before onCreate has added one.
bool UIEnumInfo::maxRewardEffectPlaying() const {
    auto* sparks = _idleRewardMaxRewardEff->getComponent<engine::ParticleSystem>();
    return sparks && sparks->isPlaying();
}

void UIEnumInfo::OnClickVoyageLogBtn() { UIManager::show(UI::Type::PopupIdleRewardBase); }
