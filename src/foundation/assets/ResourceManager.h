#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"

namespace engine {
class Atlas;
class AudioClip;
class GameObject;
class Package;
struct Sprite;
}  // namespace engine

/// The UI atlases: each value is the atlas's name and its address in the asset package.
struct AtlasName {
    static constexpr const char* UIAtlas_Abyss_Rune = "UIAtlas_Abyss_Rune";
    static constexpr const char* BASE_BILINEAR = "UIAtlas_Dynamic_Base_Bilinear";
    static constexpr const char* BASE_POINT = "UIAtlas_Dynamic_Base_Point";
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

/// The facade through which the game loads and instantiates assets by path ("ui/Common/UI-Home.prefab").
class ResourceManager {
public:
    using Created = std::function<void(engine::GameObject* obj)>;
    /// Makes the object of a screen or template asset. By default from the layouts: "ui/Common/UI-Home.prefab" is
    /// the layout file UI-Home.xml of whichever feature holds it. Tests put their own in its place.
    using Instantiator = std::function<std::shared_ptr<engine::GameObject>(const std::string& path)>;
    static Instantiator& instantiator();

    /// Instantiates the asset over the next frame and calls `created` with the object. When nothing could be
    /// made (no such asset, a broken layout) it logs the reason and does not call `created`.
    static engine::Routine procInstantiateAsync(std::string path, Created created);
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

    // ---- keys the package ships
    /// The key when the package ships it (a logical key holds a "/" or a "."), else the default. Before the package
    /// is up every key answers the default.
    static std::string getValidKey(const std::string& key, const std::string& defaultKey);
    static inline std::vector<std::string> resourceKeys;
    /// A sound of the package by key, or null.
    static std::shared_ptr<const engine::AudioClip> loadPackageSound(const std::string& key);

    // ---- sprites of the UI atlases
    using SpriteRef = std::shared_ptr<const engine::Sprite>;
    /// The named sprite of an atlas; nothing, with an error line, when the atlas or the sprite is missing. The same
    /// object comes back for every later lookup.
    static SpriteRef getSpriteFromAtlas(const std::string& atlasKey, const std::string& spriteName);
    static SpriteRef getHeroThumbnail(int heroId, int skinNumber);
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

    static inline std::vector<std::string> _yooAssetAtlasSet;
    static inline std::vector<std::string> _yooAssetSpriteAssetSet;
    static inline std::unordered_map<std::string, engine::Ref<engine::Atlas>> _atlas_dict;
    static inline std::unordered_map<std::string, std::unordered_map<std::string, SpriteRef>> _atlas_sprite_cache;
    static inline std::unordered_map<std::string, engine::Ref<engine::Atlas>> _loadedSpriteAssetCache;
    static inline engine::Ref<engine::Atlas> defaultSpriteAsset;
    static inline std::vector<engine::Ref<engine::Atlas>> defaultSpriteAssetFallbacks;
};
