#include "features/social/guild/screens/PopupWorldmapChoiceGuild.h"

#include "features/social/guild_boss/data/GuildBossDataSet.h"
#include "features/social/guild_boss/data/GuildCashBossDataSet.h"
#include "features/social/guild_boss/logic/GuildBossLogic.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::LoadingManager;
using foundation::LoadingType;
using Target = foundation::ResultItem::Target;

namespace {
/// Behind the loading cover, the boss's page replaces the choice; the page lifts the cover once it shows.
void openPage(UI::Type page) {
    LoadingManager::startLoading(LoadingType::Common, [page] {
        UIManager::show(page);
        UIManager::hide(UI::Type::PopupWorldmapChoiceGuild);
    });
}
/// The step after each boss's page reply, made once and shared by every button of that boss.
const std::function<void()>& guildBossStep() {
    static const std::function<void()> step = [] { openPage(UI::Type::GuildBoss); };
    return step;
}
const std::function<void()>& cashBossStep() {
    static const std::function<void()> step = [] { openPage(UI::Type::GuildBossMasonry); };
    return step;
}
}  // namespace

void ObjWorldmapGuildBtn::onCreate() {
    _thisBtn->onClick.add(*this, [this] { OnClick(); });
}

void ObjWorldmapGuildBtn::SetUIObjEnum(GuildType kind) {
    guildType = kind;
    if (kind == GuildType::ordinary) tUIObjEnum->OnCreate(Target::GuildBossTicket, true);
    if (kind == GuildType::masonry) tUIObjEnum->OnCreate(Target::GuildCashBossTicket, true);
    UpdateUIObjEnum();
}

void ObjWorldmapGuildBtn::UpdateUIObjEnum() {
    int tickets = 0;
    if (guildType == GuildType::masonry) {
        tickets = GuildCashBossDataSet::GetGuildCashBossTicket();
        tUIObjEnum->SetEnumValueText(tickets, 1);
    } else if (guildType == GuildType::ordinary) {
        // Before any guild boss reply there is no state to read: the count shows 0 rather than failing the popup.
        auto mine = GuildBossDataSet::GetPlayerGuildBoss();
        auto c = GuildBossDataSet::GetConst();
        tickets = mine ? mine->ticket : 0;
        tUIObjEnum->SetEnumValueText(tickets, c ? c->max_ticket : 0);
    }
    UpdateButtonState(tickets);
}

void ObjWorldmapGuildBtn::UpdateButtonState(int tickets) {
    if (_buttonTypeSetting) _buttonTypeSetting->active(tickets > 0 ? 1 : 0);
}

void ObjWorldmapGuildBtn::OnClick() {
    // A tap without tickets still opens the page, which tells what is missing.
    if (guildType == GuildType::ordinary) GuildBossLogic::Page(guildBossStep());
    if (guildType == GuildType::masonry) GuildBossLogic::CashPage(cashBossStep());
}

void PopupWorldmapChoiceGuild::start() {
    UIBase::start();
    if (_dimBtn) _dimBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupWorldmapChoiceGuild::onCreate() {
    UIBase::onCreate();
    for (size_t i = 0; i < _objList.size(); ++i) {
        _objList[static_cast<long long>(i)].onCreate();
        _objList[static_cast<long long>(i)].SetUIObjEnum(static_cast<GuildType>(i));
    }
}

void PopupWorldmapChoiceGuild::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    for (size_t i = 0; i < _objList.size(); ++i) {
        _objList[static_cast<long long>(i)].SetUIObjEnum(static_cast<GuildType>(i));
        _objList[static_cast<long long>(i)].UpdateUIObjEnum();
    }
}

}  // namespace features
