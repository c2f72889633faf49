/*
 * Drives the altar screen of the abyss: a page with a scroll of rune slots, a rune list opened
 * from those slots, and a popup for choosing the altar's look. The state shown comes from the
 * panel held in AbyssDungeonDataSet; the page turns it into one parameter set per slot, which the
 * slots read when the scroll fills them. A tap goes from slot to confirmation to an AbyssLogic
 * request, and the request's callback redraws the page from the panel. Replies and popup answers
 * can arrive after a view is gone, so callbacks that touch a view first test a handle to its
 * object. Page and rune list must be created before they are activated, because creation wires the
 * back pointer, the tween handle and the scrolls.
 */
#include "features/contents/abyss/screens/PageAbyssDuck.h"

#include <algorithm>
#include <cctype>

#include "engine/animation/Tween.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Time.h"
#include "features/contents/abyss/logic/AbyssLogic.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/Comm.h"
#include "foundation/ui/PopupCommon.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::ZUtil;
using D = AbyssDungeonDataSet;
using T = foundation::ResultItemTarget;
using State = SlotResultRewardRuneDuckBtn::SlotVisualState;

namespace {
// Reads one integer from the abyss constants through a member pointer. While no constant model is
// available it yields 0, so prices and thresholds built on it then read as 0.
int constOr(int AbyssConstModel::* field) {
    auto c = D::GetConstModel();
    return c ? (*c).*field : 0;
}
std::string grouped(int64_t n) { return ZUtil::commaNotation(n); }
/// A percentage in the short big-number form with a percent sign.
std::string percentText(int64_t percent) { return BBNumber(percent).toSimpleString(0, 2) + "%"; }

// The pet string is what the panel's pet_type is compared with; the other two are the key and
// default text of the look's label.
struct Look {
    const char* pet;
    const char* nameKey;
    const char* nameDefault;
};
// The order is a contract: the sprite rows in SpriteOf and the popup's buttons and name labels are
// matched to these entries by index, so a reordering here has to be repeated there.
constexpr Look kLooks[4] = {{"sheep", "ABYSS_DUCK_SWITCH_PET_SHEEP", "海德伦"},
                            {"fox", "ABYSS_DUCK_SWITCH_PET_FOX", "九尾狐"},
                            {"loong", "ABYSS_DUCK_SWITCH_PET_LOONG", "烛龙"},
                            {"duck", "ABYSS_DUCK_SWITCH_PET_DUCK", "鸭霸"}};

// The sizes are compared first so that std::equal cannot read past the end of b. The casts matter
// because tolower is undefined for a negative char other than EOF.
bool equalsIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}
}  // namespace

// ---- one altar slot ----

ParamRef SlotResultRewardRuneDuckBtn::MakeParam(const Ref<AbyssDuckPanelSlot>& slot, SlotVisualState state,
                                                std::function<void()> refresh, SlotAction openRuneList) {
    // Empty values are left out rather than stored as null; OnActivate supplies the defaults for
    // missing keys.
    auto p = makeParam();
    if (slot) p->set("slot", slot);
    p->set("visual_state", state);
    if (refresh) p->set("refresh_page", refresh);
    if (openRuneList) p->set("on_open_rune_list", openRuneList);
    return p;
}

// The frame repeats every 50 slots: the first ten get look 2, the next ten look 1, the other
// thirty look 0. Index 57 gives 7 and so look 2, index 115 gives 15 and so look 1, index 149 gives
// 49 and so look 0.
int SlotResultRewardRuneDuckBtn::FrameLookOf(int slotIndex) {
    int inFifty = slotIndex % 50;
    if (inFifty <= 9) return 2;
    if (inFifty <= 19) return 1;
    return 0;
}

void SlotResultRewardRuneDuckBtn::OnCreate() {
    CustomSlotInterface::OnCreate();
    thisBtn->onClick.add(*this, [this] { OnClick(); });
    // The nested reward view must be initialised before BuildSlot can fill it; the flag keeps it
    // from being created twice.
    if (!tSlotResultReward->isInit) tSlotResultReward->OnCreate();
    BuildCostText();
}

// Each field is overwritten, with a default where the key is missing, so nothing of an earlier
// activation survives when the same view is given another slot. BuildSlot runs last because it
// reads these fields.
void SlotResultRewardRuneDuckBtn::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _slot = param.getOr<Ref<AbyssDuckPanelSlot>>("slot", nullptr);
    _visualState = param.getOr<SlotVisualState>("visual_state", SlotVisualState::Locked);
    _refreshPage = param.getOr<std::function<void()>>("refresh_page", nullptr);
    _onOpenRuneList = param.getOr<SlotAction>("on_open_rune_list", nullptr);
    BuildSlot();
}

// The price is one constant shared by the slots, so the text is built once at creation and not on
// each activation.
void SlotResultRewardRuneDuckBtn::BuildCostText() {
    auto format = Locale::get("ABYSS_DUCK_UNLOCK_SLOT_COST", "<sprite name=icon_resultitem_0_s> {0}");
    cost->setText(Locale::format(format, {grouped(constOr(&AbyssConstModel::duck_unlock_slot_cash))}));
}

void SlotResultRewardRuneDuckBtn::BuildSlot() {
    // The numeric value of the enum selects the background, so the order of SlotVisualState has to
    // agree with the order of the backgrounds in the view.
    Bg_ResultReward_RuneDuke->active(static_cast<int>(_visualState));
    BuildFrame();
    // The rune is drawn only for an open slot that holds one; in the other cases the reward view
    // is hidden, which also covers a rune left from an earlier activation.
    bool showRune = _slot && _visualState == SlotVisualState::Unlocked && _slot->HasInlaidRune();
    tSlotResultReward->gameObject().setActive(showRune);
    if (showRune) tSlotResultReward->BuildInfo(T::AbyssRune, _slot->rune_id, BBNumber(1));
}

void SlotResultRewardRuneDuckBtn::BuildFrame() {
    if (_slot) Frame->active(FrameLookOf(_slot->slot_index));
}

// The state given at activation decides the result: a locked slot explains itself, the next one to
// open asks for payment, an open one offers to remove its rune, or opens the rune list if it is
// empty.
void SlotResultRewardRuneDuckBtn::OnClick() {
    if (!_slot) return;
    switch (_visualState) {
        case SlotVisualState::Locked:
            UIManager::playToast(Locale::get("ABYSS_DUCK_SLOT_UNLOCK_CONDITION", "不符合解锁条件"));
            return;
        case SlotVisualState::CanUnlock:
            return ShowUnlockConfirm();
        case SlotVisualState::Unlocked:
            if (_slot->HasInlaidRune()) return ShowExtractConfirm();
            if (_onOpenRuneList) _onOpenRuneList(_slot);
            return;
    }
}

void SlotResultRewardRuneDuckBtn::ShowUnlockConfirm() {
    auto format =
        Locale::get("ABYSS_DUCK_UNLOCK_SLOT_CONFIRM", "确认花费<sprite name=icon_resultitem_0_s> {0}解锁成长槽吗？");
    // The player may answer after this slot has been destroyed, so the handle is tested before
    // this is used.
    auto handle = gameObject().handle();
    UIManager::showYesnoPopup(Locale::format(format, {grouped(constOr(&AbyssConstModel::duck_unlock_slot_cash))}),
                              [this, handle] {
                                  if (handle.tryGet()) RequestUnlockSlot();
                              });
}

// Works like the unlock question but quotes duck_extract_cash, a price separate from the one for
// opening a slot.
void SlotResultRewardRuneDuckBtn::ShowExtractConfirm() {
    auto format =
        Locale::get("ABYSS_DUCK_EXTRACT_RUNE_CONFIRM", "确认花费<sprite name=icon_resultitem_0_s> {0}卸下符石吗？");
    auto handle = gameObject().handle();
    UIManager::showYesnoPopup(Locale::format(format, {grouped(constOr(&AbyssConstModel::duck_extract_cash))}),
                              [this, handle] {
                                  if (handle.tryGet()) RequestExtractRune();
                              });
}

void SlotResultRewardRuneDuckBtn::RequestUnlockSlot() {
    // The callback is copied out so that the reply does not depend on this slot view, which may by
    // then be gone or showing another slot. The page's own callback tests whether the page still
    // exists.
    auto refresh = _refreshPage;
    // After a failure the page is drawn from the panel asked again, whose slot the servers may have opened.
    AbyssLogic::DuckUnlockSlot(
        _slot->slot_index,
        [refresh](const AbyssLogic::Lines&) {
            if (refresh) refresh();
        },
        refresh);
}

void SlotResultRewardRuneDuckBtn::RequestExtractRune() {
    // As with unlocking, success and failure both redraw the page, through a copy that outlives
    // this view.
    auto refresh = _refreshPage;
    AbyssLogic::DuckExtractRune(
        _slot->slot_index,
        [refresh](const AbyssLogic::Lines&) {
            if (refresh) refresh();
        },
        refresh);
}

// ---- the altar's rune list ----

void ObjAbyssDuckRuneList::OnCreate(PageAbyssDuck& page) {
    // The page owns the refresh after an inlay, so the list keeps a pointer back to it.
    _pageAbyssDuck = &page;
    _closeBtn->onClick.add(*this, [this] { OnDeactivate(); });
    auto& sheet = *_sheet;
    // The sheet starts slightly small and grows to full size over 0.18 seconds.
    sheet.setLocalScale({0.92f, 0.92f, 1});
    engine::tween::scaleTo(sheet, {1, 1, 1}, 0.18f);
    auto& manager = sheet.addComponent<DoTweenAnimationManager>();
    manager.onEnableBehaviour = 2;
    // The tween manager stays disabled until OnActivate enables it, and OnDeactivate disables it
    // again, so that it follows the visibility of the list.
    manager.setEnabled(false);
    _doTweenManager = manager.handle<DoTweenAnimationManager>();
    InitSlots(*_scroll, *_tempSlot, 10);
}

// Reads the available runes from the data set at the moment a cell is filled, so the index is
// checked against the list as it is now and not against the count given to the scroll earlier.
void ObjAbyssDuckRuneList::fillSlot(engine::GameObject& obj, int i) {
    auto* slot = obj.getComponent<SlotResultRewardBtn>();
    auto& list = D::GetAbyssDuckAvailableRuneList();
    if (!slot || i < 0 || i >= static_cast<int>(list.size())) return;
    auto handle = gameObject().handle();
    // The instance id is copied into the click callback, so a tap inlays the rune this cell was
    // filled with even if the list has changed in the meantime.
    int64_t instance = list[static_cast<size_t>(i)]->rune_instance_id;
    slot->OnActivate(*MakeRuneParam(*list[static_cast<size_t>(i)], [this, handle, instance] {
        if (handle.tryGet()) InlayRune(instance);
    }));
}

// Adapts a plain callback to the reward button's click signature, whose arguments are dropped
// because the caller has already bound the rune.
ParamRef ObjAbyssDuckRuneList::MakeRuneParam(const AbyssDuckAvailableRune& rune, std::function<void()> click) {
    auto p = SlotResultRewardBtn::makeParam(T::AbyssRune, rune.rune_id, BBNumber(1));
    p->set("clickCb", RewardClick([click](RewardTarget, int, const BBNumber&) {
               if (click) click();
           }));
    return p;
}

void ObjAbyssDuckRuneList::OnActivate() {
    // The cells are built before the object is shown, so the list does not appear with its earlier
    // content.
    BuildScroll(false);
    gameObject().setActive(true);
    if (auto* tween = _doTweenManager.tryGet()) tween->setEnabled(true);
}

// Serves as the close button's action and is also called by the page, at creation and when the
// page closes, so it has to work on a list that is already hidden.
void ObjAbyssDuckRuneList::OnDeactivate() {
    gameObject().setActive(false);
    if (auto* tween = _doTweenManager.tryGet()) tween->setEnabled(false);
}

// Refreshing needs a scroll that has been built; a refresh asked for before the first build falls
// through to a build.
void ObjAbyssDuckRuneList::BuildScroll(bool refresh) {
    int n = static_cast<int>(D::GetAbyssDuckAvailableRuneList().size());
    if (refresh && _built)
        _scroll->refresh(n);
    else
        _scroll->build(n);
    _built = true;
}

void ObjAbyssDuckRuneList::InlayRune(int64_t runeInstanceId) {
    auto panel = D::GetAbyssDuckPanel();
    // The target is worked out from the panel at the moment of the tap, so slots filled since the
    // list was opened are skipped.
    int index = PageAbyssDuck::GetFirstEmptyUnlockedSlotIndex(panel.tryGet());
    if (index == -1) {
        UIManager::playToast(Locale::get("ABYSS_DUCK_NO_EMPTY_SLOT", "没有可镶嵌的空槽位"));
        return;
    }
    auto handle = gameObject().handle();
    AbyssLogic::DuckInlayRune(index, runeInstanceId, [this, handle] {
        if (!handle.tryGet()) return;
        // The page is redrawn before the list hides, so the new rune is already in its slot when
        // the altar comes back into view.
        if (_pageAbyssDuck) _pageAbyssDuck->RefreshPage();
        OnDeactivate();
    });
}

// ---- the altar's rules ----

bool PageAbyssDuck::IsDuckFeatureUnlocked() {
    // Both the player level and the best floor ever reached must meet their constants. This
    // historical floor differs from the season floor used by the checks below, so the altar can be
    // opened while its season condition is still unmet.
    auto player = PlayerDataSet::getPlayer();
    if (!player) return false;
    return player->level >= constOr(&AbyssConstModel::duck_unlock_level) &&
           D::GetPlayerAbyssHistoricalBestFloor() >= constOr(&AbyssConstModel::duck_unlock_floor);
}

// The panel's own need_floor takes precedence; a value below 1 means none is given and the
// constant is used. With need_floor 40, a season best of 39 fails and 40 passes. A null panel
// counts as not unlocked.
bool PageAbyssDuck::IsDuckSeasonOperationUnlocked(const AbyssDuckPanel* panel) {
    if (!panel) return false;
    int need = panel->need_floor < 1 ? constOr(&AbyssConstModel::duck_unlock_floor) : panel->need_floor;
    return panel->current_best_floor >= need;
}

// Works without a panel: it takes the season's best floor from the data set and compares it with
// the constant alone, ignoring any need_floor.
bool PageAbyssDuck::IsDuckSeasonOperationUnlocked() {
    return D::GetPlayerAbyssCurrentSeasonBestFloor() >= constOr(&AbyssConstModel::duck_unlock_floor);
}

// Applies only to a real rune id, once the season condition is met, and only to peerless runes;
// the cheap id test comes first.
bool PageAbyssDuck::CannotUnmountPeerlessRuneInInlay(int runeId) {
    return runeId > 0 && IsDuckSeasonOperationUnlocked() && D::IsPeerlessRune(runeId);
}

// Finds the smallest slot_index among open, empty slots, whatever order the panel lists them in:
// with 7 and then 3 free, the result is 3. Returns -1 for a null panel or when nothing is free,
// which callers must test before using it as an index.
int PageAbyssDuck::GetFirstEmptyUnlockedSlotIndex(const AbyssDuckPanel* panel) {
    if (!panel) return -1;
    int best = -1;
    for (auto& slot : panel->slots)
        if (slot && slot->is_unlocked && !slot->HasInlaidRune() && (best == -1 || slot->slot_index < best))
            best = slot->slot_index;
    return best;
}

int PageAbyssDuck::GetUnlockedSlotCount(const AbyssDuckPanel* panel) {
    if (!panel) return 0;
    return static_cast<int>(
        std::count_if(panel->slots.begin(), panel->slots.end(), [](auto& s) { return s && s->is_unlocked; }));
}

// Slots count from 0 and are expected to open in order, so the number of open slots is also the
// index of the next one. With three open (0, 1 and 2), slot 3 can be unlocked and slot 4 stays
// locked.
PageAbyssDuck::SlotVisualState PageAbyssDuck::GetSlotVisualState(const AbyssDuckPanelSlot* slot, int unlockedCount) {
    if (!slot) return State::Locked;
    if (slot->is_unlocked) return State::Unlocked;
    return slot->slot_index == unlockedCount ? State::CanUnlock : State::Locked;
}

// Each lower bound belongs to the higher stage: 149 is stage 0, 150 is stage 1, 449 is stage 2,
// and 450 or more is stage 3.
int PageAbyssDuck::GetStage(int totalExtract) {
    if (totalExtract < 150) return 0;
    if (totalExtract < 300) return 1;
    if (totalExtract < 450) return 2;
    return 3;
}

// Stages 0 and 1 share the normal size. The clamp keeps the lookup inside the table, so a stage of
// 7 is read as 3 and gives 2.5.
float PageAbyssDuck::StageScale(int stage) {
    static const float kScales[4] = {1.0f, 1.0f, 1.5f, 2.5f};
    return kScales[std::clamp(stage, 0, 3)];
}

namespace {
// One title per look; the row with the empty pet string is the title used before a look has been
// chosen.
struct AltarTitle {
    const char* pet;
    const char* key;
    const char* fallback;
};
/// The altar's title by look; any look not named here is the duck's.
constexpr AltarTitle kAltarTitles[] = {{"", "ABYSS_DUCK_TITLE", "深渊御灵碑"},
                                       {"sheep", "ABYSS_DUCK_TITLE_SHEEP", "绵羊"},
                                       {"fox", "ABYSS_DUCK_TITLE_FOX", "狐狸"},
                                       {"loong", "ABYSS_DUCK_TITLE_LOONG", "龙"},
                                       {"duck", "ABYSS_DUCK_TITLE_DUCK", "鸭子"}};
const AltarTitle& altarTitleOf(const std::string& petType) {
    for (auto& t : kAltarTitles)
        if (petType == t.pet) return t;
    // The fallback is addressed by position, so the duck must stay in row 4 when rows are added or
    // moved. The match above is exact, including letter case.
    return kAltarTitles[4];
}
}  // namespace

std::string PageAbyssDuck::TitleKeyOf(const std::string& petType) { return altarTitleOf(petType).key; }

std::string PageAbyssDuck::TitleOf(const std::string& petType) {
    auto& t = altarTitleOf(petType);
    return Locale::get(t.key, t.fallback);
}

void PageAbyssDuck::Open() {
    if (!IsDuckFeatureUnlocked()) {
        UIManager::playToast(Locale::get("ABYSS_DUCK_NOT_UNLOCKED", "未解锁"));
        return;
    }
    // The page is shown from the reply, so it normally finds a panel to draw, and the test for an
    // empty look uses fresh data.
    AbyssLogic::DuckPage([] {
        // The altar stands over the abyss page (or the abyss line-up) it was opened from, which comes back when it
        // closes: nothing else is behind it in the abyss.
        UIManager::show(UI::Type::PageAbyssDuck, nullptr, true);
        // A player without a look chooses one at once.
        if (auto panel = D::GetAbyssDuckPanel(); panel && panel->pet_type.empty())
            UIManager::show(UI::Type::PopupAbyssDuckSwitch);
    });
}

// ---- the page ----

void PageAbyssDuck::onCreate() {
    UIBase::onCreate();
    exitBtn->onClick.add(*this, [this] { onBack(); });
    infoBtn->onClick.add(*this, [this] { onClickInfo(); });
    switchBtn->onClick.add(*this, [] { UIManager::show(UI::Type::PopupAbyssDuckSwitch); });
    InitSlots(*_scroll, *tSlotResultRewardRuneDuckBtn, 10);
    // Creation must come before the hiding call on the next line, since it sets up the handles and
    // the scroll that the list uses later.
    tObjAbyssDuckRuneList->OnCreate(*this);
    tObjAbyssDuckRuneList->OnDeactivate();
}

// Cells are drawn from _slotParams by index, so that vector must match the count last given to the
// scroll.
void PageAbyssDuck::fillSlot(engine::GameObject& obj, int i) {
    auto* slot = obj.getComponent<SlotResultRewardRuneDuckBtn>();
    if (!slot || i < 0 || i >= static_cast<int>(_slotParams.size())) return;
    slot->OnActivate(*_slotParams[static_cast<size_t>(i)]);
}

void PageAbyssDuck::onClickInfo() {
    UIManager::show(UI::Type::PopupCommonRule,
                    PopupCommonRule::MakeParam("ABYSS_DUCK_RULE_TITLE", "ABYSS_DUCK_RULE_DESC"));
}

void PageAbyssDuck::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // A panel already in the data set is drawn at once; otherwise it is requested and the page is
    // drawn when the reply arrives.
    if (D::GetAbyssDuckPanel()) {
        _changeText->setText(Locale::get("ABYSS_DUCK_CHANGE_BTN", "切换精灵"));
        ActivatePage();
        return;
    }
    // Before the login there is no game server to ask.
    if (!foundation::Comm::site(foundation::CommType::main)) return;
    auto handle = gameObject().handle();
    AbyssLogic::DuckPage([this, handle] {
        if (handle.tryGet()) ActivatePage();
    });
}

void PageAbyssDuck::onDeactivate() {
    // SetDuckSprite enlarges the picture by stage; the size is put back here so that it does not
    // carry over to the next visit.
    _duckImage->gameObject().setLocalScale({1, 1, 1});
    // A list left open would greet the next visit with runes the altar or the layers may have taken since.
    tObjAbyssDuckRuneList->OnDeactivate();
    UIBase::onDeactivate();
}

void PageAbyssDuck::onBack() {
    _duckImage->gameObject().setLocalScale({1, 1, 1});
    UIBase::onBack();
}

// First drawing after the page opens: it builds the slot scroll anew, where RefreshPage updates
// the existing one. Without a panel nothing is touched.
void PageAbyssDuck::ActivatePage() {
    if (!D::GetAbyssDuckPanel()) return;
    BuildTitle();
    BuildDuckInfo();
    RefreshShadowMask();
    buildSlots(false);
}

// The redraw used after a change. Slots, the rune list and the look popup all come back here, so
// whatever depends on the panel must be updated from this method.
void PageAbyssDuck::RefreshPage() {
    if (!D::GetAbyssDuckPanel()) return;
    BuildTitle();
    BuildDuckInfo();
    RefreshShadowMask();
    BuildSlotScroll();
}

void PageAbyssDuck::BuildTitle() {
    auto panel = D::GetAbyssDuckPanel();
    Text_ContentsName->setText(TitleOf(panel ? panel->pet_type : ""));
}

void PageAbyssDuck::BuildDuckInfo() {
    auto panel = D::GetAbyssDuckPanel();
    if (!panel) return;
    // The profile's labels are the game's own words, in every text column.
    kg_Duck->setText("体重:" + std::to_string(panel->duck_weight) + "kg");
    cm_Duck->setText("身高:" + std::to_string(panel->duck_height) + "cm");
    Text_InlayCount->setText(std::to_string(D::GetInlaidPeerlessRuneCount()));
    Text_RuneEssence->setText(std::to_string(panel->total_extract));
    // The main world bonus and the abyss bonuses come from separate calculations; the abyss ones
    // are asked for by stat type.
    Text_AttackNum->setText(percentText(D::GetDuckMainWorldAtkPercent(&*panel)));
    Text_AbyssAttackNum->setText(
        Locale::format(Locale::get("ABYSS_DUCK_ABYSS_ATK_BONUS", "深渊攻击力加成{0}"),
                       {percentText(D::GetDuckAbyssBonusPercent(&*panel, foundation::StatType::Atk))}));
    Text_AbyssPierceNum->setText(
        Locale::format(Locale::get("ABYSS_DUCK_ABYSS_PIERCE_BONUS", "深渊穿透加成{0}"),
                       {percentText(D::GetDuckAbyssBonusPercent(&*panel, foundation::StatType::Penetration))}));
    BuildMainIcon();
}

void PageAbyssDuck::BuildMainIcon() {
    auto panel = D::GetAbyssDuckPanel();
    if (!panel) return;
    // The stage depends only on the total extracted, the same number shown as rune essence, and
    // selects both the sprite and its scale.
    stage = GetStage(panel->total_extract);
    // Any other look, the empty one included, leaves the picture as it is.
    auto name = SpriteOf(panel->pet_type, stage);
    if (!name.empty()) SetDuckSprite(name, stage);
}

// Rows follow the order of kLooks and columns are the four stages, so the pair for fox at stage 2
// is the third fox sprite. An unknown look gives an empty name, which BuildMainIcon takes as a
// sign to change nothing.
std::string PageAbyssDuck::SpriteOf(const std::string& petType, int stageIndex) const {
    const engine::ViewValue<std::string>* sets[4][4] = {
        {&_sheepSprite1, &_sheepSprite2, &_sheepSprite3, &_sheepSprite4},
        {&_foxSprite1, &_foxSprite2, &_foxSprite3, &_foxSprite4},
        {&_loongSprite1, &_loongSprite2, &_loongSprite3, &_loongSprite4},
        {&_duckSprite1, &_duckSprite2, &_duckSprite3, &_duckSprite4}};
    for (size_t i = 0; i < 4; ++i)
        if (petType == kLooks[i].pet) return **sets[i][static_cast<size_t>(std::clamp(stageIndex, 0, 3))];
    return "";
}

void PageAbyssDuck::SetDuckSprite(const std::string& spriteName, int stageIndex) {
    auto sprite = engine::Sprites::tryFind(spriteName);
    // Leaving before the scale is set keeps picture and size together: if the sprite cannot be
    // found, both stay as they were.
    if (!sprite) return;
    _duckImage->setSprite(sprite);
    float s = StageScale(stageIndex);
    _duckImage->gameObject().setLocalScale({s, s, s});
}

void PageAbyssDuck::RefreshShadowMask() {
    // Without a panel the season check is false, so the mask is shown.
    shadowMask->setActive(!IsDuckSeasonOperationUnlocked(D::GetAbyssDuckPanel().tryGet()));
}

std::vector<ParamRef> PageAbyssDuck::MakeScrollParamList() const {
    std::vector<ParamRef> out;
    auto panel = D::GetAbyssDuckPanel();
    if (!panel) return out;
    // Counted once for the whole list, because GetSlotVisualState compares each slot's index with
    // this same number.
    int open = GetUnlockedSlotCount(&*panel);
    // The method is const, but the callbacks stored in the parameters later call methods that
    // change the page.
    auto* self = const_cast<PageAbyssDuck*>(this);
    auto handle = gameObject().handle();
    for (auto& slot : panel->slots)
        out.push_back(SlotResultRewardRuneDuckBtn::MakeParam(
            slot, GetSlotVisualState(slot.tryGet(), open),
            [self, handle] {
                if (handle.tryGet()) self->RefreshPage();
            },
            [self, handle](const Ref<AbyssDuckPanelSlot>& s) {
                if (handle.tryGet()) self->OpenRuneListForSlot(s);
            }));
    return out;
}

void PageAbyssDuck::buildSlots(bool refresh) {
    // The parameters are replaced before the scroll is built or refreshed, because filling a cell
    // reads them through fillSlot.
    _slotParams = MakeScrollParamList();
    int n = static_cast<int>(_slotParams.size());
    if (refresh && _slotsBuilt)
        _scroll->refresh(n);
    else
        _scroll->build(n);
    _slotsBuilt = true;
}

void PageAbyssDuck::BuildSlotScroll() { buildSlots(true); }

void PageAbyssDuck::OpenRuneListForSlot(const Ref<AbyssDuckPanelSlot>&) {
    // The rune chosen goes into the first empty open slot, whichever slot was tapped.
    auto handle = gameObject().handle();
    // The list opens only from the reply, since its cells are filled from the available runes in
    // the data set.
    AbyssLogic::DuckAvailableRunes([this, handle] {
        if (handle.tryGet()) tObjAbyssDuckRuneList->OnActivate();
    });
}

// ---- the look popup ----

void PopupAbyssDuckSwitch::onCreate() {
    UIBase::onCreate();
    Btn_cancel->onClick.add(*this, [this] { onClickCancel(); });
    Btn_ok->onClick.add(*this, [this] { onClickOK(); });
    // One index ties together the button, the pet string and the name label, in the order of
    // kLooks; the click handlers pass that index on.
    imageButtons = {&*Btn_imag1, &*Btn_imag2, &*Btn_imag3, &*Btn_imag4};
    for (size_t i = 0; i < 4; ++i) {
        strings[i] = kLooks[i].pet;
        imageButtons[i]->onClick.add(*this, [this, i] { OnClickButton(static_cast<int>(i)); });
        imageButtons[i]->gameObject().setLocalScale({1, 1, 1});
    }
    _titleDes->setText(Locale::get("ABYSS_DUCK_SWITCH_TITLE", "选择形象"));
    _bottomDes->setText(Locale::get("ABYSS_DUCK_SWITCH_DES", "选择后可使用钻石随时更换形象,形象不会影响加成"));
    engine::Label* names[4] = {&*_sheepName, &*_foxName, &*_loongName, &*_duckName};
    for (size_t i = 0; i < 4; ++i) names[i]->setText(Locale::get(kLooks[i].nameKey, kLooks[i].nameDefault));
}

void PopupAbyssDuckSwitch::SetEffect(engine::Button* button, bool on) {
    // The looks not chosen are shown greyed; the chosen one plain.
    if (auto* image = button->gameObject().getComponent<engine::Image>()) image->grey = on;
    // Only direct children are visited; images nested deeper keep their colour.
    for (auto& child : button->gameObject().children())
        if (auto* image = child->getComponent<engine::Image>()) image->grey = on;
}

void PopupAbyssDuckSwitch::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // Stops animations left from an earlier opening and clears the selected button before the
    // current look is marked again.
    ResetAllScales();
    _currentImage = nullptr;
    _currentName.clear();
    auto panel = D::GetAbyssDuckPanel();
    _switchAmount = panel ? panel->switch_pet_cost : 0;
    // True when no look has been chosen yet, or no panel is there. Past the early return below,
    // the panel is therefore known to exist.
    bool first = !panel || panel->pet_type.empty();
    // The first choice's caption is fixed words; a change shows its price.
    _textOkBtn->setText(first ? std::string("契约")
                              : "<sprite name=icon_resultitem_0_s> " + std::to_string(_switchAmount));
    // Every look starts plain: a look tapped at an earlier opening would otherwise stay marked as the only plain
    // one while nothing is chosen.
    for (auto* b : imageButtons) SetEffect(b, false);
    if (first) return;
    for (size_t i = 0; i < 4; ++i) {
        if (!equalsIgnoringCase(strings[i], panel->pet_type)) continue;
        for (auto* b : imageButtons) SetEffect(b, true);
        SetEffect(imageButtons[i], false);
        StopScaleFor(imageButtons[i]);
        imageButtons[i]->gameObject().setLocalScale({SELECTED_SCALE, SELECTED_SCALE, SELECTED_SCALE});
        _selectedTransform = imageButtons[i];
        _currentImage = imageButtons[i]->gameObject().getComponent<engine::Image>();
        // Stores the table's spelling of the look and not the panel's, since the two are matched
        // here without regard to case.
        _currentName = strings[i];
        return;
    }
}

void PopupAbyssDuckSwitch::OnClickButton(int index) {
    for (auto* b : imageButtons) SetEffect(b, true);
    if (index < 0 || index >= 4) return;
    auto* clicked = imageButtons[static_cast<size_t>(index)];
    SetEffect(clicked, false);
    // The earlier choice shrinks back only if another button was tapped; tapping the same one
    // again merely brings it to the selected size.
    if (_selectedTransform && _selectedTransform != clicked) StartScaleFor(_selectedTransform, DEFAULT_SCALE);
    StartScaleFor(clicked, SELECTED_SCALE);
    _selectedTransform = clicked;
    _currentImage = clicked->gameObject().getComponent<engine::Image>();
    _currentName = strings[static_cast<size_t>(index)];
}

// Any routine already running for this button is stopped first, so two never write its scale
// together. The new one starts from the present size, so an interrupted animation continues
// without a jump.
void PopupAbyssDuckSwitch::StartScaleFor(engine::Button* button, float target) {
    StopScaleFor(button);
    float from = button->gameObject().localScale().x;
    _scaleCoroutines[button] = startRoutine(ScaleRoutine(button->gameObject().handle(), from, target, SCALE_DURATION));
}

void PopupAbyssDuckSwitch::StopScaleFor(engine::Button* button) {
    auto it = _scaleCoroutines.find(button);
    if (it == _scaleCoroutines.end()) return;
    it->second.stop();
    _scaleCoroutines.erase(it);
}

// Moves the scale linearly over the given time. From 1.0 to 1.2 in 0.2 seconds, after 0.05 seconds
// k is 0.25 and the scale is 1.05. The handle is resolved again every frame because the button can
// disappear between frames.
engine::Routine PopupAbyssDuckSwitch::ScaleRoutine(engine::Handle<engine::GameObject> button, float from, float to,
                                                   float duration) {
    float elapsed = 0;
    while (elapsed < duration) {
        auto* obj = button.tryGet();
        if (!obj) co_return;
        elapsed += engine::Time::deltaTime;
        float k = std::clamp(elapsed / duration, 0.0f, 1.0f);
        float s = from + (to - from) * k;
        obj->setLocalScale({s, s, s});
        co_await engine::nextFrame();
    }
    if (auto* obj = button.tryGet()) {
        // Sets the exact target once more, which also covers a duration of zero, where the loop
        // does not run at all.
        obj->setLocalScale({to, to, to});
        // The routine knows only the game object, while the map is keyed by button, so its own
        // entry is found by comparing objects. The loop must end right after the erase, which
        // invalidates the iterator.
        for (auto it = _scaleCoroutines.begin(); it != _scaleCoroutines.end(); ++it)
            if (&it->first->gameObject() == obj) {
                _scaleCoroutines.erase(it);
                break;
            }
    }
}

void PopupAbyssDuckSwitch::ResetAllScales() {
    // Routines are stopped before the sizes are reset, or one still running would overwrite the
    // default scale on its next frame.
    for (auto& [button, routine] : _scaleCoroutines) routine.stop();
    _scaleCoroutines.clear();
    for (auto* b : imageButtons)
        if (b) b->gameObject().setLocalScale({DEFAULT_SCALE, DEFAULT_SCALE, DEFAULT_SCALE});
    _selectedTransform = nullptr;
}

// Checks run in order: something is chosen, it differs from the present look, and the balance
// covers the price. Only then is the question asked. The first choice skips the balance check, and
// a missing cash record counts as 0.
void PopupAbyssDuckSwitch::onClickOK() {
    auto panel = D::GetAbyssDuckPanel();
    std::string current = panel ? panel->pet_type : "";
    if (!_currentImage) return UIManager::showSystemPopup(Locale::get("ABYSS_DUCK_SWITCH_NO_SELECT", "尚未选择精灵"));
    if (_currentName == current)
        return UIManager::showSystemPopup(Locale::get("ABYSS_DUCK_SWITCH_SELECT_SAME", "请勿选择相同的精灵"));
    auto cash = PlayerDataSet::playerCash();
    int total = cash ? cash->totalCash() : 0;
    // The lack of diamonds and the question below are fixed words.
    if (!current.empty() && total < _switchAmount) return UIManager::showSystemPopup("钻石不足");
    // The question names the look as its label shows it.
    std::string shown;
    engine::Label* names[4] = {&*_sheepName, &*_foxName, &*_loongName, &*_duckName};
    for (size_t i = 0; i < 4; ++i)
        if (strings[i] == _currentName) shown = names[i]->text();
    auto handle = gameObject().handle();
    UIManager::show(UI::Type::CommonPopup, PopupCommon::makeResultItemParam(
                                               "是否选择" + shown + "作为契灵台精灵", T::Cash, BBNumber(total),
                                               [this, handle] {
                                                   if (handle.tryGet()) onYes();
                                               },
                                               [this, handle] {
                                                   if (handle.tryGet()) onBack();
                                               }));
}

void PopupAbyssDuckSwitch::onYes() {
    std::string pet;
    // The choice is sent only if it is one of the four known looks; otherwise the popup just
    // closes.
    for (auto& s : strings)
        if (s == _currentName) pet = s;
    if (pet.empty()) return onBack();
    auto handle = gameObject().handle();
    // The page shows the look asked again after a failure as after the change.
    auto refresh = [this, handle] {
        if (handle.tryGet()) Refresh();
    };
    AbyssLogic::DuckSwitchPet(pet, refresh, refresh);
    // The popup closes without waiting for the reply; the page is updated later through the
    // callback.
    onBack();
}

void PopupAbyssDuckSwitch::Refresh() {
    // The reply may come after the altar page was closed, in which case there is nothing to
    // redraw.
    if (!UIManager::isActive(UI::Type::PageAbyssDuck)) return;
    if (auto* page = UIManager::get<PageAbyssDuck>(UI::Type::PageAbyssDuck)) page->RefreshPage();
}

void PopupAbyssDuckSwitch::onClickCancel() {
    auto panel = D::GetAbyssDuckPanel();
    // Read before the popup closes, so the decision rests on the state at the moment of
    // cancelling.
    bool noLook = !panel || panel->pet_type.empty();
    onBack();
    // The altar page is not kept open without a look.
    if (noLook) UIManager::hide(UI::Type::PageAbyssDuck);
}

void PopupAbyssDuckSwitch::onBack() {
    ResetAllScales();
    UIBase::onBack();
}

void PopupAbyssDuckSwitch::onDeactivate() {
    // Repeats the reset done in onBack for closings that do not pass through it; a second reset
    // changes nothing.
    ResetAllScales();
    UIBase::onDeactivate();
}

}  // namespace features
