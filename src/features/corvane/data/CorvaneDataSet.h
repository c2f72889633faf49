#pragma once
#include <string>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/json/Json.h"
#include "features/corvane/data/ShipTables.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/CommonEnum.h"

namespace features {

/// The ship table and the player's fleet for the session, with the ships' attack effect, names and assets.
class CorvaneDataSet {
public:
    static constexpr const char* IMAGE_CORVANE = AtlasName::IMAGE_CORVANE;

    /// Loads the "corvane" table and forgets the player's fleet until the player data sets it again.
    static void initModel(const engine::Json& json);
    static Ref<CorvaneModel> getCorvaneModel(int id);
    static std::vector<Ref<CorvaneModel>> getCorvaneModelList();
    static Ref<CorvaneConstModel> corvaneConst() { return _corvaneConst; }
    static Ref<PlayerCorvane> playerCorvane() { return _playerCorvane; }

    /// An absent object changes nothing.
    static void SetPlayerCorvane(const engine::Json& json);
    /// Stores the record and re-arms the research countdowns from its end times.
    static void SetPlayerCorvane(Ref<PlayerCorvane> record);
    /// Records a ship won by a reward line.
    static void AddCorvane(int id);

    /// The attack factor of the owned ships; 0 in a ground battle.
    static float GetCorvaneAtkEffect();
    /// The owned ships' effect summed in percent, as a float from 0, in list order.
    static float SumOwnedEffect(const std::vector<int>& owned);

    static std::string GetCorvaneName(int id);
    static std::string GetCorvaneDesc(int id);
    static std::string GetCurrentCorvanePrefab();
    static std::string GetCurrentCorvaneSkeleton();
    static std::string GetCorvaneSidePrefab(int id);
    /// The ship's picture, the first ship's where the package has none of its own.
    static foundation::SpriteKey GetCorvaneThumbnailKey(int id);
    static ResourceManager::SpriteRef GetCorvaneThumbnail(int id);

    static void clear();
    /// Forgets the player's fleet and keeps the tables (the table load and the sign-out).
    static void ClearPlayerSessionData();

private:
    static inline Ref<CorvaneConstModel> _corvaneConst;
    static inline engine::Dict<int, Ref<CorvaneModel>> _corvaneModelDic;
    static inline Ref<PlayerCorvane> _playerCorvane;
};

}  // namespace features
