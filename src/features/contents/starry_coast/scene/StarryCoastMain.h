#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "features/contents/starry_coast/data/StarryCoastTables.h"
#include "features/contents/starry_coast/logic/StarryCoastLogic.h"

namespace engine {
class Animator;
class BoxCollider2D;
class Camera;
class GameObject;
class Image;
class Label;
class ParticleSystem;
}  // namespace engine

namespace features {

class PageStarryCoast;

/// The coast counts in its own units; this many world units make one.
constexpr float kCoastUnit = 100.0f;

/// One cell of the coast's board: its tile with the hit points it has left, the obstacle on it, and what a dig
/// finds under it. A tap on it asks the board to dig there.
class TileObject : public engine::Component {
    COMPONENT(TileObject)
public:
    /// Tile and obstacle pictures by kind, one picture per hit point left (the last one for every point beyond).
    static inline engine::Dict<int, std::vector<std::string>> m_tileSprDict;
    static inline engine::Dict<int, std::vector<std::string>> m_obstacleSprDict;

    engine::Handle<engine::Image> m_tileSpr, m_obstacleSpr, m_relicSpr, m_itemSpr;
    engine::Handle<engine::Label> m_itemAmountTxt;
    engine::Handle<engine::Animator> m_animator;
    engine::Handle<engine::BoxCollider2D> m_collider;
    engine::Handle<engine::ParticleSystem> m_particle;
    std::string m_tileDmgSound = "effect_coast_dig", m_obstacleDmgSound = "effect_coast_obstacle_hit",
                m_obstacleDestroySound = "effect_coast_obstacle_break";
    /// The board's step between neighbouring cells, in coast units.
    engine::Vec2 m_offset{0.45f, 0.26f};
    bool m_isActive = false;
    int tileTypeId = 0;
    int lastTileHp = 0, lastObstacleHp = 0;
    CoastPoint _point;
    engine::Ref<PlayerStarryCoastTile> _tile;
    engine::Ref<PlayerStarryCoastRelicTile> _relicTile;
    engine::Ref<PlayerStarryCoastObstacleTile> _obstacleTile;
    engine::Ref<PlayerStarryCoastRewardTile> _rewardTile;

    /// Makes a tile with its pictures, text, collider and animations under `parent`.
    static TileObject& Create(engine::GameObject& parent, int x, int y);
    /// The picture of a kind for the hit points left: entry hp - 1, held within the array.
    static int SpriteIndex(int hp, int count);

    void InitTile(float x, float y);
    void UpdateData();
    void UpdateTileView();
    void GetRelic(const RelicTileGetView& view);
    void GetReward(const RewardTileGetView& view);
    void SetTileEnable(bool on);
    /// Called by the relic's appearance when it has played; nothing follows it.
    void OnRelicAppearEnd() {}
    bool onMessage(std::string_view message, const std::string& argument) override;
    /// A pointer went down on this tile: it digs there unless the touch belongs to the screens over the board.
    void OnPointerDown(engine::Vec2 design);
    /// Whether a touch at that screen point may reach the board.
    static bool CanTouchMap(engine::Vec2 design);

private:
    void takeRecords();
};

/// The starry coast's board: the current map laid out as a diamond of tiles, the taps that dig or fire the coast
/// gun, and the reveal of what a reply uncovered. The starry coast page lies over it and holds the buttons.
class StarryCoastMain : public engine::Component {
    COMPONENT(StarryCoastMain)
public:
    static constexpr const char* SCENE = "StarryCoast";
    static constexpr const char* LAYER = "StarryCoast";
    static void registerScene();

    /// A board layout: its picture and the square grid of side `size` cut by `width` and `height`.
    struct CoastType {
        std::string boardSprite;
        int width = 0, height = 0, size = 0;
    };
    struct TileType {
        int id = 0, level = 0;
        std::vector<std::string> tileSpr;
        int maxHp = 0;
    };
    struct ObstacleType {
        int id = 0;
        std::vector<std::string> obstacleSpr;
        int maxHp = 0;
    };

    /// The board of the loaded scene, or null.
    static StarryCoastMain* Instance() { return instance.tryGet(); }
    static inline engine::Handle<StarryCoastMain> instance;
    static engine::Ref<PlayerStarryCoast> PlayerStarryCoast();
    static engine::Ref<PlayerStarryCoastMap> PlayerMap();
    /// Whether the cell lies on a board of that layout.
    static bool IsOnBoard(const CoastType& layout, int x, int y);
    /// Half the visible height for a screen of that shape: wider than 16:9 keeps 3.5, taller keeps the width.
    static float OrthographicSize(float screenWidth, float screenHeight);
    /// The layout for a map type: the first for type 1, held within the list.
    static int LayoutIndex(int mapType, int layoutCount);

    engine::Handle<engine::Camera> m_coastCamera;
    std::vector<CoastType> mapTypes;
    std::vector<TileType> tileTypes;
    std::vector<ObstacleType> obstacleTypes;
    engine::Handle<engine::Image> boardSprite;
    engine::Handle<engine::GameObject> tileLayer;
    std::string useGunSound = "effect_coast_gun", getItemSound = "effect_coast_get_item",
                getRelicSound = "effect_coast_get_relic";
    int mapTypeIndex = 0;
    engine::Dict<CoastPoint, engine::Handle<TileObject>, CoastPointHash> _tileDict;
    engine::Handle<PageStarryCoast> _pagestarryCoast;
    bool isCoastGunState = false;
    bool tileTouchLock = false;

    void EnterCoast();
    engine::Routine GenerateTiles();
    /// Starts the board's rebuild on this controller.
    void StartGenerateTiles();
    void SelectTile(float x, float y);
    void AfterTile(const std::vector<CoastPoint>& points, const StarryCoastLogic::RelicViews& relics,
                   const StarryCoastLogic::RewardViews& rewards);
    void AfterRelicRewardPopup();
    /// Frees the board after a dig or a shot the servers did not answer.
    void ReleaseTouchLock() { tileTouchLock = false; }
    TileObject* TileAt(CoastPoint p) const;
    int tileCount() const { return static_cast<int>(_tileDict.size()); }

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    engine::Routine Reveal(std::vector<CoastPoint> points, StarryCoastLogic::RelicViews relics,
                           StarryCoastLogic::RewardViews rewards);
    PageStarryCoast* page();
    void LeaveCoast();
    static void AfterWorldmap();
    static void FinishMap();
};

/// A plain square board for looking at the tile art: "1" builds it, "2" clears it. Nothing in the game places one.
class TileMapManager : public engine::Component {
    COMPONENT(TileMapManager)
public:
    /// Makes one tile object under the layer; the board calls it once per cell.
    std::function<engine::GameObject*(engine::GameObject& parent)> tileTemplate;
    int size = 5;
    engine::Vec2 offset{45, 26};
    engine::Handle<engine::GameObject> tileLayer;
    std::vector<engine::Handle<engine::GameObject>> _tileList;

    void Build();
    void Clear();

protected:
    void start() override { Build(); }
    void update() override;
};

}  // namespace features
