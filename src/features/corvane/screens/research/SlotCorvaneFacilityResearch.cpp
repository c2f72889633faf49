/*
 * Runs the research list of two rooms, the rows in it and the detail popup, with one state
 * template serving both rooms. Activating a row puts its state machine into the state of the room;
 * that state reads the tables and the player's ship, fills its texts and picks the row's look. A
 * press then opens the detail popup or sends the completion. When the server logic calls back, the
 * state is built again and FacilityResearchChange is published, which makes the open list refresh.
 * Row and popup share the state by shared_ptr, so a popup or a pending reply can outlast the row's
 * use of it.
 */
#include "features/corvane/screens/research/SlotCorvaneFacilityResearch.h"

#include "features/corvane/screens/FacilityParam.h"

#include "features/corvane/data/CorvaneDataSet.h"
#include "features/corvane/data/FacilityDataSet.h"
#include "features/corvane/data/LaboratoryDataSet.h"
#include "features/corvane/logic/LaboratoryLogic.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/startup/UIMain.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/ResultItem.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ResultItemUtil;
using foundation::TimeControl;
using foundation::TimeStrType;
using foundation::ZUtil;
using RS = SlotCorvaneFacilityResearch::ResearchState;
using T = foundation::ResultItemTarget;

namespace {

// Takes a share, not a percentage: 0.125 is passed on as 12.5.
std::string percentText(float v) { return Locale::getValue("LABORATORY.PERCENT", {ZUtil::commaNotation(v * 100, 2)}); }

/// What differs between a laboratory and a training item.
struct LaboratoryKind {
    // Serves both as the key of the state in the row's machine and as the room whose level is held
    // against limit().
    static constexpr FacilityType room = FacilityType::Laboratory;
    static constexpr const char* lockKey = "CORVANE.RESEARCH_UNLOCK_LEVEL";
    static int runningId(const PlayerCorvane& s) { return s.laboratory_id; }
    static int64_t endAt(const PlayerCorvane& s) { return s.laboratory_level_up_at; }
    static bool due(const PlayerCorvane& s) { return s.IsLaboratoryLevelingFinish(); }
    static int level(int id) { return LaboratoryDataSet::levelOf(id); }
    static std::string name(int id) { return LaboratoryDataSet::GetName(id); }
    static std::string desc(int id) {
        auto m = LaboratoryDataSet::getModel(id);
        // An id without a model falls back to the NONE feature instead of reading through a null
        // model.
        return LaboratoryDataSet::GetDesc(m ? m->featureType : foundation::FeatureType::NONE);
    }
    static int limit(int id) {
        auto m = LaboratoryDataSet::getModel(id);
        // Without a model the limit is 0, which a room of level 0 or higher meets.
        return m ? m->limit_level : 0;
    }
    static std::string value(int id, int level) {
        auto row = LaboratoryDataSet::getLevelModel(id, level);
        auto m = LaboratoryDataSet::getModel(id);
        // The row holds the number and the model tells how to write it, so both are needed. A
        // level with no row gives an empty text, which matters because BuildInfo also asks for the
        // level after the current one.
        return row && m ? foundation::CommonEnumUtil::getFeatureTypeValueStr(m->featureType, row->featureValue, false)
                        : "";
    }
    static bool atMax(int id, int level) {
        auto row = LaboratoryDataSet::getLevelModel(id, level);
        // A missing row counts as not being the last level.
        return row && row->IsMaxLevel;
    }
    static int64_t time(int id, int level) { return LaboratoryDataSet::getLevelUpTime(id, level); }
    static int cost(int id, int level) { return LaboratoryDataSet::getLevelUpCost(id, level).toInt(); }
    static void levelUp(int id, std::function<void()> cb) { LaboratoryLogic::levelUp(id, std::move(cb)); }
    static void complete(std::function<void()> cb) { LaboratoryLogic::complete(std::move(cb)); }
    static void completeCash(std::function<void()> cb) { LaboratoryLogic::completeCash(std::move(cb)); }
};

// Offers the same static names as LaboratoryKind, since KindState calls them on either; a name
// added for the template has to exist in both. Here the value is a plain share written as a
// percentage, with no feature type involved.
struct TrainingKind {
    static constexpr FacilityType room = FacilityType::TrainingRoom;
    static constexpr const char* lockKey = "CORVANE.TRAINING_UNLOCK_LEVEL";
    static int runningId(const PlayerCorvane& s) { return s.training_id; }
    static int64_t endAt(const PlayerCorvane& s) { return s.training_level_up_at; }
    static bool due(const PlayerCorvane& s) { return s.IsTrainingLevelingFinish(); }
    static int level(int id) { return TrainingDataSet::levelOf(id); }
    static std::string name(int id) { return TrainingDataSet::GetName(id); }
    static std::string desc(int id) { return TrainingDataSet::GetDesc(id); }
    static int limit(int id) {
        auto m = TrainingDataSet::getModel(id);
        return m ? m->limit_level : 0;
    }
    static std::string value(int id, int level) {
        auto row = TrainingDataSet::getLevelModel(id, level);
        return row ? percentText(row->stat_value) : "";
    }
    static bool atMax(int id, int level) {
        auto row = TrainingDataSet::getLevelModel(id, level);
        return row && row->IsMaxLevel();
    }
    static int64_t time(int id, int level) { return TrainingDataSet::getLevelUpTime(id, level); }
    static int cost(int id, int level) { return TrainingDataSet::getLevelUpCost(id, level).toInt(); }
    static void levelUp(int id, std::function<void()> cb) { TrainingLogic::levelUp(id, std::move(cb)); }
    static void complete(std::function<void()> cb) { TrainingLogic::complete(std::move(cb)); }
    static void completeCash(std::function<void()> cb) { TrainingLogic::completeCash(std::move(cb)); }
};

// The behaviour of a research row, written once and given its room by K at compile time. The slot,
// its popup and the replies of requests all work on the same instance, so BuildInfo is the one
// place that brings its fields up to date.
template <class K>
class KindState : public SlotCorvaneFacilityResearch::SlotState {
public:
    explicit KindState(SlotCorvaneFacilityResearch* slot) {
        outer = slot;
        facilityType = K::room;
        // The machine is keyed by FacilityType, so the number of the state must be that of its
        // room.
        state = static_cast<int>(K::room);
    }
    void OnBegin(const foundation::FSMParam* param) override {
        // The base reads researchId from the parameter, and BuildInfo needs it, so this call comes
        // first.
        SlotState::OnBegin(param);
        BuildInfo();
    }
    void BuildInfo() override {
        // The level already reached. At level 3, ValueText is for level 3 and NextValueText for
        // level 4, while time and cost are looked up with 3.
        int level = K::level(researchId);
        Name = K::name(researchId);
        Desc = K::desc(researchId);
        Level = level;
        ValueText = K::value(researchId, level);
        NextValueText = K::value(researchId, level + 1);
        ResearchTime = K::time(researchId, level);
        Cost = K::cost(researchId, level);
        unlockLocaleKey = K::lockKey;
        // Without a slot the fields are still filled, but there is nothing to draw.
        if (!outer) return;
        outer->BuildBase(*this);
        auto room = Facility();
        // Inside this class the name means the inherited method, not the struct, so this fetches
        // the player's ship and may give null.
        auto ship = PlayerCorvane();
        // The order of the tests matters: the lock wins over the rest, then the last level, and
        // only then is it asked whether this item is the one running. With a limit of 5, a room at
        // level 4 is locked and one at level 5 is not; a missing room counts as locked.
        if (!room || room->level < K::limit(researchId))
            outer->BuildImpossible(*this, K::limit(researchId));
        else if (K::atMax(researchId, level))
            outer->BuildSet(RS::MaxLevel);
        else if (!ship || K::runningId(*ship) != researchId)
            outer->BuildWait(*this);
        else if (K::due(*ship))
            outer->BuildSet(RS::Done);
        else {
            // Set before drawing, because BuildResearching derives both the time left and the cash
            // price from it.
            FinishAt = K::endAt(*ship);
            outer->BuildResearching(*this);
        }
    }
    /// The room whose level unlocks the item: the laboratory or the training room.
    Ref<PlayerFacility> Facility() const { return FacilityDataSet::GetFacility(K::room); }
    Ref<PlayerFacility> LaboratoryFacility() const { return FacilityDataSet::GetFacility(FacilityType::Laboratory); }
    Ref<PlayerFacility> TrainingFacility() const { return FacilityDataSet::GetFacility(FacilityType::TrainingRoom); }
    void OnUpdate() override {
        // Only a running research changes by itself with time, so the other looks cost nothing per
        // update.
        if (!outer || outer->researchState() != RS::Researching) return;
        auto ship = PlayerCorvane();
        // Asks the ship again on each update, so the row turns to Done by itself once the research
        // is due, with its texts left as they are.
        if (ship && K::due(*ship))
            outer->BuildSet(RS::Done);
        else
            outer->BuildResearching(*this);
    }
    void Start() override {
        // The shared pointer held by the callback keeps the state alive until the reply comes. The
        // cast is unchecked and relies on the slot's current state being of this same kind.
        auto self = std::static_pointer_cast<KindState>(outer ? outer->currentState() : nullptr);
        K::levelUp(researchId, [self] {
            // Built again before the message goes out, so listeners find this state already up to
            // date.
            if (self) self->BuildInfo();
            foundation::SoundManager::playRealSound(foundation::SoundType::Effect, "effect_corvane_research_start");
            MM::pub(MMKey::FacilityResearchChange);
        });
    }
    void CompleteCash() override {
        // The price follows the time left, so it is worked out at the moment of the call; a player
        // who is short gets the purchase prompt and no request is sent.
        if (!PlayerDataSet::isCashEnough(GetCashCost())) {
            UIManager::showPurchaseInducement();
            return;
        }
        K::completeCash(afterCompletion());
    }
    void Complete() override { K::complete(afterCompletion()); }

private:
    std::function<void()> afterCompletion() {
        // Taken when the request is made, not when the reply arrives, so the result belongs to the
        // row state that asked for it.
        auto self = outer ? outer->currentState() : nullptr;
        // The result is the row's own state, built again for the level the reply reached.
        return [self] {
            // Must come before the popup is shown, as the popup copies the texts once when it is
            // activated.
            if (self) self->BuildInfo();
            // Done is passed outright because the rebuilt row may by now show Wait for its next
            // level, which would open the popup as a start confirmation.
            UIManager::show(UI::Type::FacilityResearchDesc,
                            PopupCorvaneFacilityResearchDesc::MakeParam(K::room, RS::Done, self, nullptr));
            MM::pub(MMKey::FacilityResearchChange);
        };
    }
};

/// The states of a laboratory and of a training item.
using LaboratoryState = KindState<LaboratoryKind>;
using TrainingState = KindState<TrainingKind>;

// The neutral state a slot passes through between items. It has no slot and keeps the empty
// virtual methods of the base, so it draws nothing and its updates do nothing.
class SlotInitState : public SlotCorvaneFacilityResearch::SlotState {
public:
    SlotInitState() { state = static_cast<int>(FacilityType::NONE); }
};

}  // namespace

// ---- the summary and the shared parts of a state ----

SlotCorvaneFacilityResearch::SlotState::SlotState(FacilityType type) {
    // Fills a state that belongs to no slot. Other room types, or a player without a ship, leave
    // everything but the type at its default.
    facilityType = type;
    auto ship = PlayerCorvane();
    if (!ship) return;
    // The kind argument is an empty object that only carries its type into the lambda, where
    // decltype recovers it for the static calls.
    auto fill = [this](auto kind, int id) {
        using K = decltype(kind);
        researchId = id;
        // Made before the completion is applied, so the level reached is one above the stored one:
        // a stored 3 gives level 4 and the value of level 4.
        Level = K::level(id) + 1;
        Name = K::name(id);
        Desc = K::desc(id);
        ValueText = K::value(id, Level);
    };
    if (type == FacilityType::Laboratory) fill(LaboratoryKind{}, ship->laboratory_id);
    if (type == FacilityType::TrainingRoom) fill(TrainingKind{}, ship->training_id);
}

Ref<PlayerCorvane> SlotCorvaneFacilityResearch::SlotState::PlayerCorvane() const {
    // Looked up on each call and not kept, so a caller sees the present ship; it can be null and
    // is tested wherever it is used.
    return CorvaneDataSet::playerCorvane();
}

void SlotCorvaneFacilityResearch::SlotState::OnBegin(const foundation::FSMParam* param) {
    // The value must be stored as exactly an int, since any_cast throws on another type. Without
    // the key, researchId stays as it was.
    if (param && param->contains("id")) researchId = std::any_cast<int>(param->at("id"));
}

int SlotCorvaneFacilityResearch::SlotState::GetCashCost() const {
    // One price rule for both rooms: the cost depends on the time left until FinishAt, not on the
    // item or its level.
    return LaboratoryDataSet::GetCashCost(TimeControl::getRemainTime(FinishAt));
}

// ---- the slot ----

ParamRef SlotCorvaneFacilityResearch::MakeParam(FacilityType type, int researchId) {
    auto p = facilityParam(type);
    // Read back under the same key by OnActivate, which also takes the room from this parameter.
    p->set("id", researchId);
    return p;
}

void SlotCorvaneFacilityResearch::OnCreate() {
    CustomSlotInterface::OnCreate();
    // Registered once for the life of the slot, which is why the list calls OnCreate only on rows
    // not yet initialised; the item of the moment is looked up at the press.
    _researchBtn->onClick.add(*this, [this] { OnClickResearchBtn(); });
    _fsmSystem = std::make_unique<foundation::FSMSystem<FacilityType, SlotState>>();
    _fsmSystem->AddState(std::make_shared<SlotInitState>());
    // The states get a plain pointer back to this slot, while the slot's machine holds them by
    // shared_ptr.
    _fsmSystem->AddState(std::make_shared<TrainingState>(this));
    _fsmSystem->AddState(std::make_shared<LaboratoryState>(this));
}

void SlotCorvaneFacilityResearch::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _facilityType = facilityOfParam(param);
    _researchId = param.getOr<int>("id", 0);
    // A reused row may still say Researching, and BuildResearching would then skip setting the
    // look and label for the new item.
    _researchState = RS::None;
    // BuildSet leaves this mark alone, so without the reset a row that lacked essence would carry
    // it into a locked or finished item.
    _researchBtn->setLack(false);
    foundation::FSMParam p;
    p.set("id", std::any(_researchId));
    // Through the neutral state, so that a reused slot begins its state anew.
    _fsmSystem->ChangeState(FacilityType::NONE, &p);
    _fsmSystem->ChangeState(_facilityType, &p);
    gameObject().setActive(true);
}

SlotCorvaneFacilityResearch::StateRef SlotCorvaneFacilityResearch::currentState() const {
    // Null until OnCreate has made the machine, so an update or a press before that does nothing.
    return _fsmSystem ? _fsmSystem->currentState : nullptr;
}

void SlotCorvaneFacilityResearch::update() {
    if (auto s = currentState()) s->OnUpdate();
}

void SlotCorvaneFacilityResearch::BuildBase(const SlotState& s) {
    _nameText->setText(s.Name + " " + Locale::getValue("COMMON.LEVEL", {ZUtil::commaNotation(s.Level)}));
    _statSlot->onActivate({s.Desc, s.ValueText});
    // Cleared for each item; BuildImpossible writes it afterwards for a locked one, so BuildBase
    // has to run first.
    _unlockText->setText("");
}

void SlotCorvaneFacilityResearch::BuildSet(ResearchState state) {
    _researchState = state;
    _typeSetting->active(static_cast<int>(state));
    // Indexed by the value of ResearchState, from Wait at 0 to MaxLevel at 4, so a new state needs
    // an entry at its own position.
    static const char* labels[] = {"CORVANE.RESEARCH_START", "CORVANE.RESEARCH_QUICK", "CORVANE.RESEARCH_DONE",
                                   "CORVANE.RESEARCH_START", "CORVANE.RESEARCH_MAX"};
    // None is -1 and has no label; without this test it would index in front of the array.
    if (state != RS::None) _researchBtn->setText(Locale::get(labels[static_cast<int>(state)]));
    // These are the three states in which a press has an effect in OnClickResearchBtn.
    _researchBtn->setUsableLook(state == RS::Wait || state == RS::Researching || state == RS::Done);
    // Done and MaxLevel have no builder of their own, so their cost and time are settled here; the
    // other states write theirs right after this call.
    if (state == RS::Done || state == RS::MaxLevel) {
        _researchBtn->setCost("");
        _timeText->setText(state == RS::Done ? Locale::get("COMMON.COMPLETE") : "");
    }
}

void SlotCorvaneFacilityResearch::BuildWait(const SlotState& s) {
    BuildSet(RS::Wait);
    _timeText->setText(TimeControl::GetTotalSecondsTimeStr(TimeStrType::HH_mm_ss, static_cast<double>(s.ResearchTime)));
    _researchBtn->setCost(ResultItemUtil::getAmountStr(T::Essence, static_cast<int64_t>(s.Cost), true));
    auto res = PlayerDataSet::playerResource();
    // Exactly enough is enough: with a cost of 1,000, holding 1,000 shows no lack and 999 does.
    // Missing resources count as a lack.
    _researchBtn->setLack(!res || res->essence < s.Cost);
}

void SlotCorvaneFacilityResearch::BuildResearching(const SlotState& s) {
    // Called on each update while the research runs, so look and label are set only on entering
    // the state, and just the time and price are written anew.
    if (_researchState != RS::Researching) BuildSet(RS::Researching);
    _timeText->setText(TimeControl::getRemainTimeStr(TimeStrType::HH_mm_ss, s.FinishAt));
    _researchBtn->setCost(ResultItemUtil::getAmountStr(T::Cash, static_cast<int64_t>(s.GetCashCost()), true));
    _researchBtn->setLack(false);
}

void SlotCorvaneFacilityResearch::BuildImpossible(const SlotState& s, int lockLevel) {
    BuildSet(RS::Impossible);
    _unlockText->setText(Locale::getValue(s.unlockLocaleKey, {ZUtil::commaNotation(lockLevel)}));
    _researchBtn->setCost("");
    _timeText->setText("");
}

void SlotCorvaneFacilityResearch::OnClickResearchBtn() {
    auto s = currentState();
    if (!s) return;
    // The popup is given the state as it is at the press and keeps acting on that. Done needs no
    // confirmation: the completion goes out at once and its reply opens the popup. Locked and
    // finished items fall to the default and ignore the press.
    switch (_researchState) {
        case RS::Wait:
        case RS::Researching:
            UIManager::show(UI::Type::FacilityResearchDesc,
                            PopupCorvaneFacilityResearchDesc::MakeParam(_facilityType, _researchState, s, nullptr));
            break;
        case RS::Done:
            s->Complete();
            break;
        default:
            break;
    }
}

// ---- the list ----

ParamRef PopupFacilityResearch::MakeParam(FacilityType type) { return facilityParam(type); }

void PopupFacilityResearch::onCreate() {
    UIBase::onCreate();
    _essenceObj->OnCreate(T::Essence, false);
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _slotPool.Init(*_scroll, *_tempSlot, PooledEntries);
    // Reads the room and the ids when a row is filled, so both must be set before the list is
    // built. A row object can come back for another index, hence the one-time OnCreate beside an
    // OnActivate for each filling.
    _scroll->onFill = [this](engine::GameObject& row, int i) {
        auto* slot = row.getComponent<SlotCorvaneFacilityResearch>();
        if (!slot || i < 0 || i >= static_cast<int>(_ids.size())) return;
        if (!slot->isInit) slot->OnCreate();
        slot->OnActivate(*SlotCorvaneFacilityResearch::MakeParam(_facilityType, _ids[static_cast<size_t>(i)]));
    };
}

void PopupFacilityResearch::BuildIds() {
    // Emptied first because Refresh fills the same list again; a room other than these two leaves
    // it empty.
    _ids.clear();
    if (_facilityType == FacilityType::Laboratory)
        for (auto& m : LaboratoryDataSet::getModelList()) _ids.push_back(m->id);
    if (_facilityType == FacilityType::TrainingRoom)
        for (auto& m : TrainingDataSet::getModelList()) _ids.push_back(m->id);
}

void PopupFacilityResearch::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _facilityType = facilityOfParam(param);
    _titleText->setText(FacilityDataSet::GetFacilityName(_facilityType));
    BuildEssence();
    BuildIds();
    _scroll->build(static_cast<int>(_ids.size()));
    // Paired with the unsubscribing in onDeactivate, so a closed list does not react to messages.
    // Both subscriptions follow the first build, when there is something to refresh.
    MM::sub(MMKey::ChangeEssence, this, &PopupFacilityResearch::BuildEssence);
    MM::sub(MMKey::FacilityResearchChange, this, &PopupFacilityResearch::Refresh);
}

void PopupFacilityResearch::onDeactivate() {
    UIBase::onDeactivate();
    MM::unsub(MMKey::ChangeEssence, this, &PopupFacilityResearch::BuildEssence);
    MM::unsub(MMKey::FacilityResearchChange, this, &PopupFacilityResearch::Refresh);
}

void PopupFacilityResearch::BuildEssence() {
    auto res = PlayerDataSet::playerResource();
    _essenceObj->BuildValue(BBNumber(res ? res->essence : 0));
}

void PopupFacilityResearch::Refresh() {
    // The message follows a start as well as a completion, so rows other than the pressed one are
    // brought up to date too.
    BuildIds();
    _scroll->refresh(static_cast<int>(_ids.size()));
}

// ---- the detail ----

ParamRef PopupCorvaneFacilityResearchDesc::MakeParam(FacilityType type, ResearchState state,
                                                     SlotCorvaneFacilityResearch::StateRef slotState,
                                                     std::function<void()> closeCb) {
    auto p = facilityParam(type);
    p->set("state", state);
    p->set("slot_state", std::move(slotState));
    // Left out when empty; onActivate then falls back to nullptr and closing calls nothing.
    if (closeCb) p->set("close_cb", std::move(closeCb));
    return p;
}

void PopupCorvaneFacilityResearchDesc::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    // Pay and confirm share one handler, which decides by _state and not by the button pressed.
    _payBtn->onClick.add(*this, [this] { OnClickConfirmBtn(); });
    _confirmBtn->onClick.add(*this, [this] { OnClickConfirmBtn(); });
}

void PopupCorvaneFacilityResearchDesc::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // The popup is opened again for different states, and Done hides the arrow and the currency.
    // Everything is therefore put back to a common start before the state shows its own parts.
    _arrowObj->setActive(true);
    _enumObj->setActive(true);
    _payBtn->gameObject().setActive(false);
    _confirmBtn->gameObject().setActive(false);
    _closeBtn->gameObject().setActive(false);
    _state = param ? param->getOr<ResearchState>("state", ResearchState::None) : ResearchState::None;
    _slotState = param ? param->getOr<SlotCorvaneFacilityResearch::StateRef>("slot_state", nullptr) : nullptr;
    _closeCb = param ? param->getOr<std::function<void()>>("close_cb", nullptr) : nullptr;
    auto type = facilityOfParam(param);
    _titleText->setText(FacilityDataSet::GetFacilityName(type));
    if (!_slotState) return;
    auto& s = *_slotState;
    _nameText->setText(s.Name);
    _statText->setText(s.Desc);
    _currentValueText->setText(s.ValueText);
    _nextValueText->setText(s.NextValueText);
    _nextValueText->gameObject().setActive(true);
    auto res = PlayerDataSet::playerResource();
    auto cash = PlayerDataSet::playerCash();
    switch (_state) {
        case ResearchState::Wait:
            showSprite(*_myEnumIcon, ResultItemUtil::getResultItemSprite(T::Essence, 0).name);
            _myEnumText->setText(ResultItemUtil::getAmountStr(T::Essence, res ? res->essence : 0, false));
            _payBtn->setText(Locale::get("CORVANE.RESEARCH_START"));
            _payBtn->setCost(ResultItemUtil::getAmountStr(T::Essence, static_cast<int64_t>(s.Cost), true));
            _timeText->setText(
                Locale::getValue("FACILITY.RESEARCH_TIME_LEFT",
                                 {TimeControl::GetTotalSecondsTimeStr(foundation::TimeStrType::HH_mm_ss,
                                                                      static_cast<double>(s.ResearchTime))}));
            _payBtn->gameObject().setActive(true);
            _closeBtn->gameObject().setActive(true);
            _descText->setText(Locale::get("CORVANE.RESEARCH.NOTICE"));
            break;
        case ResearchState::Researching:
            showSprite(*_myEnumIcon, ResultItemUtil::getResultItemSprite(T::Cash, 0).name);
            _myEnumText->setText(
                ResultItemUtil::getAmountStr(T::Cash, static_cast<int64_t>(cash ? cash->totalCash() : 0), false));
            _payBtn->setText(Locale::get("CORVANE.RESEARCH_QUICK"));
            // Written at once, since the routine started below waits a second before its first
            // write.
            WriteCash();
            _payBtn->gameObject().setActive(true);
            _closeBtn->gameObject().setActive(true);
            _descText->setText(Locale::get("CORVANE.RESEARCH.QUICK.NOTICE"));
            // The routine runs on UIMain and not on this popup, so closing does not end it by
            // itself; the handle is kept for onDeactivate to stop it.
            if (startup::UIMain::instance) _refresh = startup::UIMain::instance->startRoutine(Refresh());
            break;
        case ResearchState::Done:
            _confirmBtn->gameObject().setActive(true);
            // The state was built for the level just reached, so its current value is the result
            // and the arrow and next value have nothing to show.
            _enumObj->setActive(false);
            _arrowObj->setActive(false);
            _nextValueText->setText("");
            _nextValueText->gameObject().setActive(false);
            _descText->setText(Locale::get("CORVANE.RESEARCH.COMPLETE.NOTICE"));
            _payBtn->setCost("");
            _timeText->setText("");
            break;
        default:
            break;
    }
}

void PopupCorvaneFacilityResearchDesc::WriteCash() {
    if (!_slotState) return;
    _payBtn->setCost(ResultItemUtil::getAmountStr(T::Cash, static_cast<int64_t>(_slotState->GetCashCost()), true));
    _timeText->setText(
        Locale::getValue("FACILITY.RESEARCH_TIME_LEFT",
                         {TimeControl::getRemainTimeStr(foundation::TimeStrType::HH_mm_ss, _slotState->FinishAt)}));
}

engine::Routine PopupCorvaneFacilityResearchDesc::Refresh() {
    // With 3 seconds left it waits and writes three times, at about 2, 1 and 0, then leaves the
    // loop. The write after the loop also covers a research with less than a second left at the
    // start.
    while (_slotState && TimeControl::getRemainTime(_slotState->FinishAt) >= 1) {
        co_await engine::seconds(1);
        WriteCash();
    }
    WriteCash();
}

void PopupCorvaneFacilityResearchDesc::OnClickConfirmBtn() {
    if (!_slotState) {
        onBack();
        return;
    }
    // A copy of its own keeps the state alive through onBack, whatever becomes of the member
    // meanwhile.
    auto state = _slotState;
    if (_state == ResearchState::Researching) {
        // Tested before closing, so a player who is short still has the popup open.
        if (!PlayerDataSet::isCashEnough(state->GetCashCost())) {
            UIManager::showPurchaseInducement();
            return;
        }
        // Closed before the request goes out: the reply opens this same popup again for the result, which a
        // close still under way would take down with it.
        onBack();
        state->CompleteCash();
        return;
    }
    if (_state == ResearchState::Wait) {
        auto res = PlayerDataSet::playerResource();
        // The essence is read now, while the cost is that of the state's last BuildInfo.
        if (!res || res->essence < state->Cost) {
            UIManager::playToast(Locale::get("SERVER_lack_essence"));
            return;
        }
        // Unlike the cash path, this may go out before the popup closes, because the reply to a
        // start opens no popup.
        state->Start();
        onBack();
        return;
    }
    onBack();
}

void PopupCorvaneFacilityResearchDesc::onDeactivate() {
    UIBase::onDeactivate();
    if (_refresh.valid()) _refresh.stop();
    _refresh = {};
    // Moved out and cleared before the call, so it runs once per opening, and a callback that
    // opens this popup again can set a new one without losing it. The explicit nullptr is needed
    // because a moved-from std::function is not guaranteed to be empty.
    if (auto cb = std::move(_closeCb)) {
        _closeCb = nullptr;
        cb();
    }
}

}  // namespace features
