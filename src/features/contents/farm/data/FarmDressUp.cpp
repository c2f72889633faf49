// Dress-up: the owned looks from the login and from the dress-up page, the equipped looks, and their names, icons
// and scene pictures.
#include "engine/render/Sprite.h"
#include "features/contents/farm/data/FarmDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"

namespace features {

using engine::Json;
using foundation::ResultItem;
using foundation::ResultItemUtil;

namespace {

// One look type and the fragment that stands for it in scene picture names; GetDressUpScenePartKey
// searches the table below by type. A type without a row still works, because the lookup then
// returns the type text itself.
struct PartRow {
    const char* type;
    const char* sceneKey;
};
constexpr PartRow kParts[] = {{FarmDressUpType::Windmill, "windmill"},   {FarmDressUpType::Mailbox, "mailbox"},
                              {FarmDressUpType::Nest, "nest"},           {FarmDressUpType::Field, "field"},
                              {FarmDressUpType::Grassland, "grassland"}, {FarmDressUpType::Ship, "ship"}};

/// A look's kind read as the name of a reward, in any letter case; none for an empty or unknown name.
ResultItem::Target targetOf(const std::string& name) {
    return name.empty() ? ResultItem::Target::None : ResultItem::parseTarget(name);
}

// Scans the lists of every type, so the caller needs only the id. If an id sits under two types,
// the first one in the dictionary's order is returned.
Ref<PlayerFarmDressUpItem> FindOwnedDressUpItemInDic(const FarmDataSet::DressDic& dic, int dressId) {
    for (auto& [_, list] : dic)
        for (auto& item : list)
            if (item->dress_id == dressId) return item;
    return nullptr;
}

// Writes 0 as well as 1, so a look that was just taken off loses its mark in the same pass. With
// 203 equipped for a type, items 201 and 203 become 0 and 1. An id below 1 leaves the whole type
// unmarked.
void markEquipped(FarmDataSet::DressDic& dic, const PlayerFarmDressEquip& equip) {
    for (auto& [type, list] : dic) {
        int id = equip.GetDressId(type);
        for (auto& item : list) item->is_equipped = id >= 1 && id == item->dress_id ? 1 : 0;
    }
}

}  // namespace

// The login rows are replaced, not merged, and anything but an array leaves them empty. The
// rebuild has to follow, since the by-type dictionary is derived from these rows.
void FarmDataSet::SetPlayerFarmDressOwn(const Json& array) {
    _dressOwnList = {};
    if (array.isArray())
        for (Json e : array.elements())
            if (e.isObject()) _dressOwnList.push_back(Bean::makeBean<PlayerFarmDressOwn>(e));
    RebuildDressUpByTypeFromMain();
}

// Turns the login rows into display items grouped by type. A value on the row wins, and the config
// row fills in where it is empty or not positive, so config must be loaded first: a look without a
// config row is logged and dropped.
void FarmDataSet::RebuildDressUpByTypeFromMain() {
    DressDic dic;
    for (auto& own : _dressOwnList) {
        if (own->dress_id <= 0) continue;
        auto row = GetDressUpModel(own->dress_id);
        if (!row) {
            foundation::Log::w("[FarmDataSet] player_farm_dress_own dress_id=" + std::to_string(own->dress_id) +
                               " missing config, skipped");
            continue;
        }
        // The answer is taken at rebuild time. A look whose activity changes later keeps its
        // place, or its absence, until the next rebuild.
        if (!own->IsActiveNow()) continue;
        std::string type = own->dress_type.empty() ? row->dress_type : own->dress_type;
        if (type.empty()) continue;
        auto item = engine::makeRef<PlayerFarmDressUpItem>();
        item->dress_id = own->dress_id;
        item->set_id = own->set_id >= 1 ? own->set_id : row->set_id;
        item->name = own->name.empty() ? row->name : own->name;
        // Zero counts as "not sent" here: a row with 0 over a config value of 5 shows 5.
        item->stat_value = own->stat_value > 0 ? own->stat_value : row->stat_value;
        item->acquire_type = own->acquire_type.empty() ? row->acquire_type : own->acquire_type;
        item->acquired_at = own->acquired_at;
        dic[type].push_back(item);
    }
    _dressUpByTypeFromMainDic = std::move(dic);
    // The items are new objects that have not been compared with the equipped record yet, so they
    // are marked once they are in place.
    SyncDressUpEquippedState();
}

// Takes the page section by section: a section that is missing or of the wrong kind keeps its
// earlier value. A reply that is no object drops the page state altogether, after which readers
// fall back to the looks from the login.
void FarmDataSet::ApplyDressUpPage(const Json& reply) {
    if (!reply.isObject()) {
        ClearDressUpPage();
        return;
    }
    if (reply["dress_up_by_type"].isObject()) {
        // Built aside and swapped in whole, so a type the new page no longer lists disappears
        // instead of lingering from the old one.
        DressDic dic;
        for (auto [type, value] : reply["dress_up_by_type"].members()) {
            if (!value.isArray()) continue;
            List<PlayerFarmDressUpItem> items;
            for (Json e : value.elements())
                if (e.isObject()) items.push_back(Bean::makeBean<PlayerFarmDressUpItem>(e));
            dic.set(std::string(type), std::move(items));
        }
        _dressUpByTypeDic = std::move(dic);
    }
    if (reply[PlayerFarmDressEquip::KEY].isObject())
        _dressEquip = Bean::makeBean<PlayerFarmDressEquip>(reply[PlayerFarmDressEquip::KEY]);
    if (reply[PlayerFarmDressEquip::OWNER_KEY].isObject())
        _ownerDressEquip = Bean::makeBean<PlayerFarmDressEquip>(reply[PlayerFarmDressEquip::OWNER_KEY]);
    if (reply.contains("dress_attack_bonus")) {
        Json v = reply["dress_attack_bonus"];
        // An unreadable bonus must not stop the page from being applied: the earlier bonus stays
        // and the marking below still runs.
        try {
            if (!v.isNull()) _dressAttackBonus = v.asFloat();
        } catch (const engine::GameError&) {
        }
    }
    // Has to come last, because it compares the new lists with the new equipped record.
    SyncDressUpEquippedState();
}

// Applies the equipped looks and the bonus without touching the owned lists or the owner's record.
// Unlike ApplyDressUpPage, a reply that is no object changes nothing.
void FarmDataSet::ApplyDressUpEquip(const Json& reply) {
    if (!reply.isObject()) return;
    if (Json equip = reply[PlayerFarmDressEquip::KEY]; equip.isObject()) {
        // An existing record is updated in place, so a reference handed out earlier sees the new
        // looks too.
        if (!_dressEquip) _dressEquip = engine::makeRef<PlayerFarmDressEquip>();
        _dressEquip->setdata(equip);
    }
    if (reply.contains("dress_attack_bonus") && !reply["dress_attack_bonus"].isNull()) {
        try {
            _dressAttackBonus = reply["dress_attack_bonus"].asFloat();
        } catch (const engine::GameError&) {
        }
    }
    SyncDressUpEquippedState();
}

// Drops only what the dress-up page brought. The login looks stay, and GetActiveDressUpByTypeDic
// returns them again.
void FarmDataSet::ClearDressUpPage() {
    _dressUpByTypeDic = {};
    _dressEquip = nullptr;
    _ownerDressEquip = nullptr;
    _dressAttackBonus = 0;
}

// Marks the same dictionary that GetActiveDressUpByTypeDic returns. Without an equipped record the
// items keep the marks they came with. Call it after a change to either the lists or the record.
void FarmDataSet::SyncDressUpEquippedState() {
    if (!_dressEquip) return;
    if (!_dressUpByTypeDic.empty())
        markEquipped(_dressUpByTypeDic, *_dressEquip);
    else
        markEquipped(_dressUpByTypeFromMainDic, *_dressEquip);
}

// Returns a reference to a member that the next page or login replaces, so copy what must outlive
// that.
const FarmDataSet::DressDic& FarmDataSet::GetActiveDressUpByTypeDic() {
    return _dressUpByTypeDic.empty() ? _dressUpByTypeFromMainDic : _dressUpByTypeDic;
}

FarmDataSet::List<PlayerFarmDressUpItem> FarmDataSet::GetDressUpListByType(const std::string& type) {
    auto& dic = GetActiveDressUpByTypeDic();
    return type.empty() ? List<PlayerFarmDressUpItem>() : dic.get(type);
}

// The page's item is preferred, but a look known only from the login still counts as owned.
Ref<PlayerFarmDressUpItem> FarmDataSet::GetOwnedDressUpItem(int dressId) {
    if (dressId < 1) return nullptr;
    if (auto item = FindOwnedDressUpItemInDic(_dressUpByTypeDic, dressId)) return item;
    return FindOwnedDressUpItemInDic(_dressUpByTypeFromMainDic, dressId);
}

// The type is checked against the config row only. An id without a row skips that check and is
// looked up by id alone.
Ref<PlayerFarmDressUpItem> FarmDataSet::GetDressUpItem(const std::string& type, int dressId) {
    if (dressId < 1 || type.empty()) return nullptr;
    if (auto row = GetDressUpModel(dressId); row && row->dress_type != type) return nullptr;
    return GetOwnedDressUpItem(dressId);
}

// Gives 0 when there is no record; the lower bound of 1 in the two checks below keeps that 0 from
// matching a look.
int FarmDataSet::GetEquippedDressId(const std::string& type) {
    auto equip = DressEquip();
    return equip ? equip->GetDressId(type) : 0;
}

bool FarmDataSet::IsDressUpEquipped(const std::string& type, int dressId) {
    return dressId >= 1 && dressId == GetEquippedDressId(type);
}

// An equipped look counts as owned even if neither dictionary lists it. The type matters for that
// half only; the owned half goes by id.
bool FarmDataSet::IsDressUpOwned(const std::string& type, int dressId) {
    return dressId >= 1 && (GetOwnedDressUpItem(dressId) || dressId == GetEquippedDressId(type));
}

// Picks the record that dresses the farm on screen. As player 7 on the farm of player 9, an owner
// record for 9, or one without a player id, is used; one left from player 5 is passed over for
// _dressEquip. Unknown ids also give _dressEquip.
Ref<PlayerFarmDressEquip> FarmDataSet::GetActiveDressEquip() {
    int me = MyPlayerId(), owner = _currentFarmOwnerPlayerId;
    if (me > 0 && owner > 0 && me != owner && _ownerDressEquip) {
        // A visit reply without the owner's looks keeps the record of an earlier owner: only the shown owner's
        // record may dress the shown farm.
        if (_ownerDressEquip->player_id < 1 || _ownerDressEquip->player_id == owner) return _ownerDressEquip;
        return _dressEquip;
    }
    return _dressEquip;
}

// Tries the text for the id, then the owned item's name, then the config name, which may itself be
// a text key. If all fail the key is returned, so look 101 shows as FARM.DRESSUP.NAME_101 instead
// of a blank.
std::string FarmDataSet::GetDressUpName(int dressId) {
    if (dressId < 1) return {};
    std::string key = "FARM.DRESSUP.NAME_" + std::to_string(dressId);
    if (foundation::Locale::has(key)) return foundation::Locale::get(key);
    if (auto item = GetOwnedDressUpItem(dressId); item && !item->name.empty()) return item->name;
    if (auto row = GetDressUpModel(dressId); row && !row->name.empty())
        return foundation::Locale::has(row->name) ? foundation::Locale::get(row->name) : row->name;
    return key;
}

// Tries the given type, then the config type, and last the final two digits of the id: 304 gives 4
// and so 2823, while 310 gives 10, which is out of range, and returns -1 for no target.
int FarmDataSet::ResolveDressUpResultTarget(int dressId, const std::string& type) {
    if (auto t = targetOf(type); t != ResultItem::Target::None) return static_cast<int>(t);
    if (auto row = GetDressUpModel(dressId))
        if (auto t = targetOf(row->dress_type); t != ResultItem::Target::None) return static_cast<int>(t);
    int kind = dressId % 100;
    return kind >= 1 && kind <= 6 ? 2819 + kind : -1;
}

std::string FarmDataSet::GetDressUpDesc(int dressId, const std::string& type) {
    if (dressId <= 0) return {};
    int target = ResolveDressUpResultTarget(dressId, type);
    return target < 0 ? std::string() : ResultItemUtil::GetDesc(static_cast<ResultItem::Target>(target), dressId);
}

// Goes by the given type alone, without the config and id fallbacks of ResolveDressUpResultTarget;
// an unknown type gives an empty key.
foundation::SpriteKey FarmDataSet::GetDressUpListIcon(const std::string& type, int dressId) {
    if (dressId < 1 || type.empty()) return {};
    auto t = targetOf(type);
    return t == ResultItem::Target::None ? foundation::SpriteKey{} : ResultItemUtil::getResultItemSprite(t, dressId);
}

std::string FarmDataSet::GetDressUpScenePartKey(const std::string& type) {
    for (auto& p : kParts)
        if (type == p.type) return p.sceneKey;
    return type;
}

// Type Mailbox with id 102 and suffix b gives img_farm_scene_mailbox_102_b if that picture exists,
// otherwise img_farm_scene_mailbox_102. The plain name is returned without a check that it exists.
foundation::SpriteKey FarmDataSet::GetDressUpSceneSprite(const std::string& type, int dressId,
                                                         const std::string& suffix) {
    if (dressId < 1 || type.empty()) return {};
    constexpr const char* atlas = "UIAtlas_FarmDressup_System";
    std::string plain = "img_farm_scene_" + GetDressUpScenePartKey(type) + "_" + std::to_string(dressId);
    if (!suffix.empty()) {
        std::string named = plain + "_" + suffix;
        if (engine::Sprites::tryFind(named)) return {atlas, named};
    }
    return {atlas, plain};
}

std::string FarmDataSet::GetDressUpAcquireDesc(const std::string& acquireType) {
    if (acquireType.empty()) return {};
    if (acquireType == "FarmLevel") return foundation::Locale::get("FARM.DRESSUP_ACQUIRE_FARM_LEVEL");
    if (acquireType == "CaptainLevel") return foundation::Locale::get("FARM.DRESSUP_ACQUIRE_CAPTAIN_LEVEL");
    if (acquireType == "Store") return foundation::Locale::get("FARM.DRESSUP_ACQUIRE_STORE");
    if (acquireType == "Event") return foundation::Locale::get("FARM.DRESSUP_ACQUIRE_EVENT");
    // An unlisted way of acquiring comes back as its raw text, so it shows something until a line
    // is added for it.
    return acquireType;
}

}  // namespace features
