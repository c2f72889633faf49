#pragma once
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "foundation/assets/AssetTypes.h"
#include "foundation/core/CommonEnum.h"

namespace engine {
class Atlas;
class AudioClip;
class GameObject;
class Package;
class SkeletonData;
struct Sprite;
}  // namespace engine

/// The UI atlases: each value is the atlas's name and its address in the asset package.
struct AtlasName {
    static constexpr const char* UIAtlas_Abyss_Rune = "UIAtlas_Abyss_Rune";
    static constexpr const char* BASE_BILINEAR = foundation::AtlasName::BASE_BILINEAR;
    static constexpr const char* BASE_POINT = foundation::AtlasName::BASE_POINT;
    static constexpr const char* CUSTOMIZE = "UIAtlas_Dynamic_Customize";
    static constexpr const char* DIALOG_THUMBNAIL = "UIAtlas_Dynamic_DialogThumb";
    static constexpr const char* EQUIP_ICON = "UIAtlas_Dynamic_EquipIcon";
    static constexpr const char* TARRANT_THUMBNAIL = "UIAtlas_Dynamic_TarrantThumb";
    static constexpr const char* RESULT_REWARD = "UIAtlas_Dynamic_ResultReward";
    static constexpr const char* SKILL_ICON = "UIAtlas_Dynamic_Skill";
    static constexpr const char* GUILD_EMBLEM = "UIAtlas_Dynamic_GuildEmblem";
    static constexpr const char* GACHA = "UIAtlas_Dynamic_Gacha";
    static constexpr const char* IMAGE_CORVANE = "UIAtlas_Dynamic_ImgCorvane";
    static constexpr const char* MONSTER_THUMBNAIL = "UIAtlas_Dynamic_MonsterThumb";
    static constexpr const char* CORVANE_PARTS = "UIAtlas_Dynamic_Parts";
    static constexpr const char* CAPTAIN_SKIN = "UIAtlas_Dynamic_CaptainSkin";
    static constexpr const char* INAPP = "UIAtlas_Dynamic_Inapp_Ver2";
    static constexpr const char* MAIN_BUFF = "UIAtlas_Dynamic_MainBuff";
    static constexpr const char* RELIC = "UIAtlas_Dynamic_Relics";
    static constexpr const char* CHATSTAMP = "UIAtlas_Dynamic_ChatStamp";
    static constexpr const char* CAPTAIN_TRAIT = "UIAtlas_Dynamic_Trait";
    static constexpr const char* FAMILIAR = "UIAtlas_Dynamic_Familiar";
    static constexpr const char* COMPONENT = "UIAtlas_Dynamic_Component";
    static constexpr const char* EVENT = "UIAtlas_Dynamic_Event";
    static constexpr const char* UIAtlas_Farm_System = "UIAtlas_Farm_System";
    static constexpr const char* UIAtlas_Colorskin_System = "UIAtlas_Colorskin_System";
    static constexpr const char* UIAtlas_FarmDressup_System = "UIAtlas_FarmDressup_System";
};

/// The one place through which screens, battles and cutscenes get their sprites, templates, sounds and skeletons.
/// It draws on the asset package (once the bring-up made it ready), on the resources built into the client, and on
/// the sprites and atlases given to its object. Its object lives in the start scene for the whole run; everything
/// it loads stays loaded.
class ResourceManager : public engine::Component {
    COMPONENT(ResourceManager)
public:
    using SpriteRef = std::shared_ptr<const engine::Sprite>;
    using Param = std::any;
    using NotServed = std::function<void(std::string key)>;
    template <class T>
    using Served = std::function<void(Param param, std::shared_ptr<const T> asset)>;
    using Instantiated = std::function<void(Param param, engine::GameObject* obj)>;
    using Created = std::function<void(engine::GameObject* obj)>;
    /// Makes the object of a screen or template asset. By default from the layouts: "ui/Common/UI-Home.prefab" is
    /// the layout file UI-Home.xml of whichever feature holds it. Tests put their own in its place.
    using Instantiator = std::function<std::shared_ptr<engine::GameObject>(const std::string& path)>;
    static Instantiator& instantiator();
    /// The layout a screen asset is made from: "ui/Common/Popup/Popup-IdleReward_Offline.prefab" is the layout named
    /// Popup-IdleReward_Offline in whichever feature's folder it lies; empty when no layout has that name.
    static std::string layoutOf(const std::string& path);

    /// The facade's object: the first made; a later one changes nothing.
    static inline ResourceManager* instance = nullptr;
    /// Sprites and atlases given to the facade's object, served by `getSprite` and, for atlases the package does
    /// not serve, by `getSpriteFromAtlas`.
    std::vector<SpriteRef> sprite_list;
    std::vector<engine::Ref<engine::Atlas>> atlas_list;
    void awake() override;
    void onDestroy() override;
    void init();
    void preloadSprite();
    static void PreloadSound();
    static inline const std::vector<std::string> preloadSoundData = {"bgm_title"};

    // ---- loads from the package, over the next frames
    /// The package addresses tried for a key, in order: its hot variant first, then the key, each also as its
    /// asset path with and without "Assets/"; a screen key also by its bare name.
    static std::vector<std::string> BuildYooCandidates(const std::string& key);
    /// Loads the first candidate that loads; success(param, asset) once, or fail(key) once.
    template <class T>
    static void loadAsset(const std::string& key, Param param, Served<T> success, NotServed fail = nullptr);
    static void loadSprite(const std::string& key, Param param, Served<engine::Sprite> success);
    /// A new object of the first candidate that makes one; `onLoaded` exactly once, with null when none did.
    static engine::Routine InstantiateViaYoo(std::string key, Created onLoaded);
    /// A new object of a screen or template asset: success(param, object) or fail(key). From the package in a
    /// shipped client, from the layouts otherwise.
    static engine::Routine procInstantiateAsync(std::string key, Param param, Instantiated success, NotServed fail);
    /// The same, logging a failure instead of reporting it.
    static engine::Routine procInstantiateAsync(std::string path, Created created);
    /// A voice or sound of the package: success(type, clip), at once when it was loaded before; nothing on failure.
    using SoundLoaded = std::function<void(int soundType, std::shared_ptr<const engine::AudioClip> clip)>;
    static void loadLocaleSound(const std::string& key, int soundType, SoundLoaded success);
    static engine::Routine loadAudioAsset(std::string key, Param param, Served<engine::AudioClip> success,
                                          NotServed fail);

    // ---- the resources built into the client, at once
    static std::shared_ptr<const engine::AudioClip> loadSound(const std::string& name);
    static std::shared_ptr<const ObjectTemplate> loadPrefab(const std::string& key);
    static SpriteRef loadSprite(const std::string& key);
    static std::shared_ptr<const engine::SkeletonData> loadSkeleton(const std::string& key);
    static std::shared_ptr<const TextAsset> loadTextAsset(const std::string& key);
    /// A new, inactive copy of a cutscene illustration, or null.
    static engine::GameObject* getIllust(int illustId);
    static SpriteRef getFlyIslandImage(int elementId);
    /// A sprite given to the facade's object, by name.
    static SpriteRef getSprite(const std::string& name);
    /// The same at once; null when nothing could be made.
    static std::shared_ptr<engine::GameObject> instantiate(const std::string& path);

    /// Points the engine's lookups of sprites by name (pictures, figures, inline text sprites) at the atlases of the
    /// package the bring-up made active, and, when the layouts come from the package, the layouts too.
    static void useActivePackage();
    /// Reads the screens' layouts from a package instead of the content folder (the shipped client has none).
    static void useLayoutsOf(engine::Ref<engine::Package> package);
    /// Whether the layouts come from the package; a run from the repository reads the content folder, so that an
    /// edit shows without a build.
    static inline bool layoutsFromPackage = false;
    /// The sprites that names resolved to, by name. The package manager's own cache is keyed by address: a name and
    /// an address may be the same text and mean two pictures.
    static inline std::unordered_map<std::string, std::shared_ptr<const engine::Sprite>> _spriteNameCache;

    // ---- keys the package ships
    /// The key when the package ships it (a logical key holds a "/" or a "."), else the default. Before the package
    /// is up every key answers the default.
    static std::string getValidKey(const std::string& key, const std::string& defaultKey);
    static inline std::vector<std::string> resourceKeys;
    /// Builds the key set from the active package: every key holding a "/" or a ".".
    static void locatorPreload();
    /// A sound of the package by key, or null.
    static std::shared_ptr<const engine::AudioClip> loadPackageSound(const std::string& key);

    // ---- sprites of the UI atlases
    /// The named sprite of an atlas; nothing, with an error line, when the atlas or the sprite is missing. The same
    /// object comes back for every later lookup.
    static SpriteRef getSpriteFromAtlas(const std::string& atlasKey, const std::string& spriteName);
    static SpriteRef getHeroThumbnail(int heroId, int skinNumber);
    /// The name of that thumbnail for an icon shown by its name: "thum_1" stands in when the package lacks it.
    static foundation::SpriteKey heroThumbnailKey(int heroId, int skinNumber);
    /// The hero's thumbnail in the skin it wears, or the basic one when asked or when the player lacks the hero.
    static SpriteRef getHeroThumbnail(int heroId, bool useBasic);
    /// The skin an owned hero wears, or nothing when the player lacks it; set by the heroes.
    static inline std::function<std::optional<int>(int heroId)> ownedHeroSkin;
    static SpriteRef getHeroDialogueThumbnail(int heroId, int faceId);
    static SpriteRef getShortEventSticker(int floor);
    static SpriteRef getShortEventStickerThum(int floor);

    // ---- the start-up preloads: which atlases and text sprite assets the package serves
    static const std::vector<std::string> YooAssetAtlasWhitelist;
    static const std::vector<std::string> YooAssetSpriteAssetWhitelist;
    static const std::vector<std::string> HotSpriteFallbackTailKeys;
    using Progress = std::function<void(float, std::string)>;
    static void InitYooAssetAtlasSet();
    static engine::Routine PreloadYooAssetAtlas(Progress progress, std::function<void(bool)> completed);
    static void InitYooAssetSpriteAssetSet();
    static engine::Routine PreloadYooAssetSpriteAsset(Progress progress, std::function<void(bool)> completed);
    /// Makes "Emoji_ResultItem" the default text sprite asset, with the other emoji assets as its fallbacks in a
    /// fixed order.
    static void EnsureHotTmpSpriteFallbackChain();
    /// The text sprite assets searched first for an inline sprite, in order: the default, then its fallbacks.
    static std::vector<engine::Ref<engine::Atlas>> textSpriteChain();
    static void forgetLoadedAssets();

    // ---- a download of named bundles ahead of need; nothing starts it yet
    static void applyCatalog(const std::string& catalogAddress);
    static void catalogLoaded();
    static void catalogLoaded2();
    static void CheckLabelDownloaded(const std::string& label);
    static void GetLabelDownloadSize(int64_t bytes);
    static void getDownlodsize(const std::string& label, int64_t bytes);
    static void preload();
    static void singlePreloaded(const std::string& label);
    static inline std::optional<std::vector<std::string>> sizeCheckQueue, downloadList;
    static inline int64_t downloadSize = 0;
    static inline int assetTotalCount = 0, assetLeftCount = 0;
    static inline bool isStartDownload = false;
    static inline std::string curAssetAsync;

    static inline std::unordered_map<std::string, std::shared_ptr<const engine::AudioClip>> _sound_cache;
    static inline std::unordered_map<std::string, std::shared_ptr<const ObjectTemplate>> _prefab_cache;
    static inline std::unordered_map<std::string, std::shared_ptr<const engine::SkeletonData>> _skel_cache;
    static inline std::unordered_map<std::string, SpriteRef> _sprite_dict;
    static inline std::unordered_map<std::string, SpriteRef> _sprite_cache;
    static inline std::unordered_map<int, std::shared_ptr<const ObjectTemplate>> _illustCacheDic;
    static inline std::unordered_map<int, SpriteRef> _flyIlslandImageDic;
    static inline std::vector<std::string> _yooAssetAtlasSet;
    static inline std::vector<std::string> _yooAssetSpriteAssetSet;
    static inline std::unordered_map<std::string, engine::Ref<engine::Atlas>> _atlas_dict;
    static inline std::unordered_map<std::string, std::unordered_map<std::string, SpriteRef>> _atlas_sprite_cache;
    static inline std::unordered_map<std::string, engine::Ref<engine::Atlas>> _loadedSpriteAssetCache;
    /// The text sprite assets an inline sprite may name as "Asset/sprite", by the asset's own name.
    static inline std::unordered_map<std::string, engine::Ref<engine::Atlas>> _textSpriteAssets;
    static inline engine::Ref<engine::Atlas> defaultSpriteAsset;
    static inline std::vector<engine::Ref<engine::Atlas>> defaultSpriteAssetFallbacks;
};
