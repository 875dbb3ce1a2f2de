/*
 * Composes the game scene in one pass: stored records first, then camera, managers, lighting,
 * fields and player, then the services that tie them together, and last the screens. The order
 * follows the data: builders take what earlier ones returned, and Managers carries the manager
 * references between them. Links to something made later, such as the score's player or the rules'
 * opponent template, are filled in once both ends exist. The components live on scene objects, so
 * the references passed around and returned hold only while those objects do.
 */
#include "content/scene/GameScene.h"

#include <cmath>

#include "ads/AdController.h"
#include "ads/Loom.h"
#include "ai/AiDifficultyTable.h"
#include "ai/AiFamily.h"
#include "ai/DebugUI.h"
#include "analytics/TalkingDataManager.h"
#include "arena/ArenaFactory.h"
#include "arena/FieldManager.h"
#include "arena/GameAudioManager.h"
#include "arena/Model.h"
#include "arena/PlayerStateController.h"
#include "arena/PoolManager.h"
#include "arena/SettingManager.h"
#include "arena/SoundVolumes.h"
#include "arena/camera/CameraRig.h"
#include "arena/camera/CameraState.h"
#include "arena/camera/LightingController.h"
#include "arena/input/DebugController.h"
#include "arena/input/InputDirector.h"
#include "arena/input/DesktopSteering.h"
#include "arena/input/ShootController.h"
#include "arena/input/SwipeController.h"
#include "config/AppConfig.h"
#include "config/ConfigManager.h"
#include "config/Lang.h"
#include "content/devtools/AdFlowPanel.h"
#include "content/desktop/AdWiring.h"
#include "content/data/EffectLooks.h"
#include "content/data/FieldLooks.h"
#include "content/scene/GameServices.h"
#include "content/data/Figures.h"
#include "content/data/Looks.h"
#include "content/data/RankIconArt.h"
#include "content/data/SkinFigures.h"
#include "content/devtools/MatchBot.h"
#include "content/devtools/ScreenPresser.h"
#include "content/scene/Screens.h"
#include "content/scene/StoredRecords.h"
#include "content/data/TitleScenery.h"
#include "content/data/MatchTuning.h"
#include "device/GamePlugin.h"
#include "device/VibrationManager.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SoundBank.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/WaterSurface.h"
#include "arena/GameRuleController.h"
#include "engine/ui/Ui.h"
#include "flow/StateManager.h"
#include "screens/RewardFlows.h"
#include "screens/ScreenAnalytics.h"
#include "screens/ScreenServices.h"
#include "screens/SettingUI.h"
#include "screens/ShowInStates.h"
#include "progression/MatchProgress.h"
#include "progression/ScoreManager.h"
#include "progression/RankIcons.h"
#include "progression/SkinManager.h"
#include "progression/SnowballAchievement.h"
#include "progression/StartUp.h"
#include "progression/TournamentManager.h"
#include "progression/UserDataManager.h"
#include "progression/SkinCatalogue.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Primitives;
using engine::Scene;
using engine::Transform;
using engine::Vec3;

// Euler angles (degrees) of a camera at `from` looking at `to`.
Vec3 LookAngles(Vec3 from, Vec3 to) {
    // Yaw is measured from +z towards +x. Pitch is negated so that looking down is positive: from
    // (0, 1, 0) to (0, 0, 1) d is (0, -1, 1), which gives yaw 0 and pitch 45. Roll is always 0.
    const Vec3 d = to - from;
    const float yaw = std::atan2(d.x, d.z) * engine::kRad2Deg;
    const float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * engine::kRad2Deg;
    return {pitch, yaw, 0};
}

// The managers the services structs name, as BuildManagers made them.
struct Managers {
    // BuildManagers fills this struct by position, so the order of the members here and of the
    // values in its return statement must change together. Apart from the records, the members are
    // references to components the scene holds.
    ProgressionRecords records;
    StateManager& states;
    SettingManager& settings;
    GameAudioManager& audio;
    SoundVolumes& volumes;
    ScoreManager& score;
    SkinManager& skins;
    TournamentManager& tournament;
    const RankIcons& rankIcons;
    SnowballAchievement& achievements;
    PoolManager& pools;
    DebugUI& debug;
    ConfigManager& config;
    PlayerProgress& progress;
};

// Makes the managers in dependency order: score and skins before the match progress that points at
// both, and the pools before the skins are configured. The camera comes in as a weak reference
// because the pool definition needs it, which is why the camera is built earlier.
Managers BuildManagers(Scene& scene, engine::WeakRef<GameObject> camera, const SceneOptions& options,
                       const ProgressionRecords& records, const EffectLooks& effects) {
    StateManager& states = scene.CreateGameObject("StateManager").AddComponent<StateManager>();
    SettingManager& settings = scene.CreateGameObject("SettingManager").AddComponent<SettingManager>();
    // Both switches are copied once from the tuning; a later change to the tuning does not reach
    // the settings through here.
    settings.enableBreakField = Tuning().enableBreakField;
    settings.enableSnowballBounce = Tuning().enableSnowballBounce;
    // The player's switch drives the vibration manager, from the stored value at creation on.
    settings.Own(settings.OnVibrationSetting().Subscribe([](bool on) { VibrationManager::Instance().SetEnable(on); }));

    GameAudioManager& audio = scene.CreateGameObject("GameAudioManager").AddComponent<GameAudioManager>();
    audio.buttonClickClip = engine::SoundBank::Get("click");
    audio.hitClip = engine::SoundBank::Get("hit");
    audio.shootClip = engine::SoundBank::Get("shoot");
    audio.winClip = engine::SoundBank::Get("win");
    audio.loseClip = engine::SoundBank::Get("lose");
    engine::Audio::PlayMusic(engine::SoundBank::Get("music"));
    SoundVolumes& volumes = scene.CreateGameObject("SoundVolumes").AddComponent<SoundVolumes>();

    ScoreManager& score = scene.CreateGameObject("ScoreManager").AddComponent<ScoreManager>(records.users);
    SkinManager& skins = scene.CreateGameObject("SkinManager").AddComponent<SkinManager>(records.skinCatalogue);
    // Shares the ScoreManager's object instead of getting one of its own, and works on the same
    // user records as the score.
    MatchProgress& progress = score.gameObject().AddComponent<MatchProgress>(&score, &skins, records.users);
    TournamentManager& tournament = scene.CreateGameObject("TournamentManager").AddComponent<TournamentManager>();
    // Drawn when first shown: the title shows none, so none is on the way to the first frame.
    RankIcons& rankIcons = scene.CreateGameObject("RankIcons").AddComponent<RankIcons>();
    // Without UI textures no icons are set, but the component is still made, because Managers and
    // the progression services hold a reference to it.
    if (engine::Ui::textures()) rankIcons.SetIcons(kRankIconCount, MakeRankIcon);
    SnowballAchievement& achievements = scene.CreateGameObject("SnowballAchievement").AddComponent<SnowballAchievement>();
    PoolManager& pools = scene.CreateGameObject("PoolManager").AddComponent<PoolManager>(MakePoolDef(camera, effects));
    // The figures leave their trails from the pool, so they are configured once it exists.
    ConfigureSkins(skins, FigureLooks::Load(), pools.wheelTrailPool());
    scene.CreateGameObject("DebugController").AddComponent<DebugController>(states);
    DebugUI& debug = scene.CreateGameObject("DebugUI").AddComponent<DebugUI>(AiDifficultyTable::Instance());
    // The relay and the listeners of the device side exist before the configuration can start it.
    Loom::Current();
    scene.CreateGameObject("TalkingDataManager").AddComponent<TalkingDataManager>();
    scene.CreateGameObject("AdController").AddComponent<AdController>();
    ConfigManager& config = scene.CreateGameObject("ConfigManager").AddComponent<ConfigManager>();
    config.configUrlTemplate = options.configUrl;
    config.offlineStart = options.offlineConfig;
    // The plugin joins the object that the ConfigManager names, so the manager has to exist first.
    // If that reference is empty, no GamePlugin is added.
    if (engine::GameObject* plugin = config.pluginObject().Get()) plugin->AddComponent<GamePlugin>();
    return {records, states, settings, audio, volumes, score, skins, tournament, rankIcons, achievements, pools, debug, config, progress};
}

// Fills the services structs and hands them to the components made so far; later objects get them
// from the factories they are handed to (the opponent template, the pools, the match rules).
GameServices& WireServices(Scene& scene, const Managers& m, FieldManager& fields, GameRuleController& rules,
                           BallHolderController& player) {
    // The structs build on each other: match goes into arena, arena into ai. They are emplaced in
    // the component's optionals, so the references taken here stay good while the component lives;
    // emplacing one again would destroy the struct that others were handed.
    GameServices& services = scene.CreateGameObject("GameServices").AddComponent<GameServices>();
    MatchServices& match = services.match.emplace(Lang::Instance(), m.config.GetConfig(), m.settings, &m.progress);
    const ArenaServices& arena = services.arena.emplace(ArenaServices{m.states, m.settings, m.audio, m.pools, fields, rules, match});
    services.ai.emplace(AiServices{arena, AiDifficultyTable::Instance(), &m.debug});
    // Binding starts only now because the arena services name the fields and the rules, which did
    // not exist when the managers were made.
    BindManagers(arena);
    player.Bind(arena);
    player.GetComponent<PlayerStateController>()->Bind(arena);
    m.debug.Bind(match);
    // The pointer is present only in an autoplay run, so a missing one is normal here. The
    // PlayerStateController above is not optional: BuildPlayer must have added it.
    if (auto* bot = player.GetComponent<AutoplayPointer>()) bot->Bind(arena);
    const ProgressionServices& progression = services.progression.emplace(ProgressionServices{
        m.records, m.score, m.skins, m.tournament, m.achievements, m.rankIcons, m.states, rules, Lang::Instance()});
    // The score was created before the player and the rules, so it receives both here instead of
    // through its constructor.
    m.score.player = player;
    m.score.rules = rules;
    m.tournament.Bind(progression);
    m.achievements.Bind(progression);
    return services;
}

// Only the camera and its rig are made here, early enough for the pools to refer to them.
// ConfigureCameraState adds the part that needs the player and the settings.
engine::Camera& BuildCamera(Scene& scene) {
    GameObject& g = scene.CreateGameObject("MainCamera");
    g.tag = "MainCamera";
    engine::Camera& camera = g.AddComponent<engine::Camera>();
    camera.farClipPlane = Tuning().cameraFarClip;
    CameraRig& rig = g.AddComponent<CameraRig>();
    rig.ratioBySize = Tuning().ratioBySize;
    return camera;
}

// Expects the rig that BuildCamera added and a player that is already built. It prepares two fixed
// views, title and play, and gives both to CameraState.
void ConfigureCameraState(engine::Camera& camera, BallHolderController& player, const SettingManager& settings) {
    camera.GetComponent<CameraRig>()->Target = player.gameObject();
    const Vec3 titlePosition = Tuning().titleCameraPosition;
    // The title angles are computed from the two points, so moving the camera position in the
    // tuning keeps it aimed at the same spot.
    const CameraSetting title{titlePosition, LookAngles(titlePosition, Tuning().titleCameraLookAt), Tuning().titleFieldOfView};
    // The play offset lies behind and above the origin at the layout distance, whatever the pitch.
    // With a pitch of 30 degrees and a distance of 10 it is about (0, 5, -8.66), and the same 30
    // degrees used as the view's pitch makes the camera look straight back along that offset.
    const float pitch = Tuning().cameraPitch * engine::kDeg2Rad;
    const Vec3 offset = Vec3{0, std::sin(pitch), -std::cos(pitch)} * Tuning().cameraLayoutDistance;
    const CameraSetting play{offset, {Tuning().cameraPitch, 0, 0}, Tuning().cameraFieldOfView};
    CameraState& state = camera.gameObject().AddComponent<CameraState>(title, play, settings);
    state.Player = player;
}

// Gives the lighting controller the light and the water material it works on. Both must be set
// before BuildGameScene calls ResetLighting.
engine::Light& BuildSunAndSea(Scene& scene, LightingController& lighting) {
    GameObject& sun = scene.CreateGameObject("Sun");
    sun.transform().SetEulerAngles(Tuning().sunAngles);
    engine::Light& light = sun.AddComponent<engine::Light>();
    lighting.Light = light;

    GameObject& sea = scene.CreateGameObject("Sea");
    sea.transform().SetPosition({0, Tuning().seaLevel, 20});
    engine::WaterSurface& water = sea.AddComponent<engine::WaterSurface>(Tuning().seaSize, Tuning().seaSegments);
    lighting.waterMaterial = water.sharedMaterial(0);

    GameObject& dead = scene.CreateGameObject("DeadArea");
    dead.tag = "DeadArea";
    // The volume lies below the play height of 0. As a trigger it detects bodies that reach it
    // instead of holding them up.
    dead.transform().SetPosition({0, -Tuning().deadAreaDepth, 0});
    engine::BoxCollider& volume = dead.AddComponent<engine::BoxCollider>();
    volume.size = {Tuning().deadAreaSize, 2, Tuning().deadAreaSize};
    volume.isTrigger = true;

    // The fog distances are static render settings, not part of an object in this scene.
    engine::RenderSettings::fogStartDistance = Tuning().fogStartDistance;
    engine::RenderSettings::fogEndDistance = Tuning().fogEndDistance;
    return light;
}

// Each pass of the loop adds one entry to the manager's stages and one to the lighting's
// FieldSettings, so the same index means the same stage in both lists as long as nothing else
// fills them. For the root's height, a thickness of 2 puts it at -1, and the slabs then reach from
// -2 up to 0.
FieldManager& BuildFields(Scene& scene, LightingController& lighting, const EffectLooks& effects) {
    GameObject& root = scene.CreateGameObject("Fields");
    // Parts are slabs centred on their origin; this puts their top faces at height 0.
    root.transform().SetPosition({0, -Tuning().fieldThickness * 0.5f, 0});
    FieldManager& manager = scene.CreateGameObject("FieldManager").AddComponent<FieldManager>();
    manager.timeOfOnePlay = Tuning().timeOfOnePlay;
    manager.lighting = lighting;
    for (const Stage& stage : Stages()) {
        Field& field = MakeField(scene, &root.transform(), stage.field);
        // The play time goes to every field as well as to the manager above, from the same tuning
        // value, so the two agree.
        field.timeOfOnePlay = Tuning().timeOfOnePlay;
        manager.stages.emplace_back(field);
        lighting.FieldSettings.push_back(stage.lighting);
    }
    manager.snowEffect = MakeSnowFall(scene, nullptr, effects.snowFall);
    return manager;
}

// The arm hangs from above with its origin at the bottom of the mitten. The pieces are stacked to
// meet: the mitten ends near 0.725, where the cuff begins, and the cuff reaches about 1.075, past
// the sleeve's lower end at 0.8. Moving or scaling one piece alone opens a gap.
GameObject& RescueArmModel(Scene& scene, Transform* parent) {
    GameObject& arm = scene.CreateGameObject("ArmModel", parent);
    const engine::Color sleeve{0.95f, 0.3f, 0.3f, 1};
    AddPiece(scene, arm.transform(), {"Sleeve", Primitives::Cylinder(0.25f, 1, 8), sleeve, {0, 4.8f, 0}, {}, {1, 8, 1}});
    AddPiece(scene, arm.transform(), {"Cuff", Primitives::Cylinder(0.33f, 1, 8), palette::snow, {0, 0.9f, 0}, {}, {1, 0.35f, 1}});
    AddPiece(scene, arm.transform(), {"Mitten", Primitives::Sphere(0.5f, 1), sleeve, {0, 0.35f, 0}, {}, {0.9f, 0.75f, 0.7f}});
    AddPiece(scene, arm.transform(), {"Thumb", Primitives::Sphere(0.5f, 0), sleeve, {0.4f, 0.45f, 0}, {0, 0, -30}, {0.3f, 0.45f, 0.3f}});
    return arm;
}

// Differs from the opponents' definition in the controller's first flag, the sensitivities, the
// rescue arm and the input, which is a SwipeController. Drag, gravity and DefScale come from the
// same tuning values as theirs.
ContestantBodyDef PlayerBody() {
    ContestantBodyDef def;
    def.controller = {true, Tuning().playerMoveSensitivity, Tuning().playerRotateSensitivity, Tuning().DefScale};
    def.drag = Tuning().contestantDrag;
    def.gravityScale = Tuning().contestantGravityScale;
    def.withRescueArm = true;
    def.rescueArmModel = RescueArmModel;
    def.addInput = [](GameObject& g) -> ISnowBallInput& { return g.AddComponent<SwipeController>(); };
    return def;
}

// Returns a function that builds one opponent per call, so the tuning is read at each call and not
// when the template is made. The family is copied, but the AI services are captured by reference:
// they must outlive the template, which is why they come from the GameServices component.
engine::Template EnemyTemplate(AiFamily family, const AiServices& ai) {
    return [family, &ai](Scene& scene, Transform* parent) -> GameObject& {
        ContestantBodyDef def;
        def.controller = {false, Tuning().enemyMoveSensitivity, Tuning().enemyRotateSensitivity, Tuning().DefScale};
        def.drag = Tuning().contestantDrag;
        def.gravityScale = Tuning().contestantGravityScale;
        def.addInput = [family, &ai](GameObject& g) -> ISnowBallInput& { return AddAiInput(g, family, ai); };
        return MakeContestant(scene, parent, def).gameObject();
    };
}

// A flat arrow on the snow under the player that turns with the steering direction.
void AddInputDirector(Scene& scene, BallHolderController& player) {
    // As a child of the player the marker moves along with it; the small lift keeps the flat arrow
    // from coinciding with the snow surface.
    GameObject& marker = scene.CreateGameObject("InputDirector", &player.transform());
    marker.transform().SetLocalPosition({0, 0.03f, 0});
    InputDirector& director = marker.AddComponent<InputDirector>();
    // Only while the player steers: not on the title, the result or the other screens.
    marker.AddComponent<ShowInStates>(std::vector<StateManager::State*>{&StateManager::CountDown, &StateManager::Game}, 0.0f);
    // The player must already have its input, which MakeContestant adds through the body
    // definition.
    director.input = player.Input();
    const engine::Color tint{1.0f, 0.45f, 0.1f, 1};
    // The shaft runs along z from 0.65 to 1.35. The head is turned 90 degrees about x so that its
    // tip points forward, and covers 1.325 to 1.675, overlapping the shaft slightly. After that
    // turn the head's z scale is its thickness, which keeps it flat.
    AddPiece(scene, marker.transform(), {"Shaft", Primitives::Box(), tint, {0, 0, 1.0f}, {}, {0.12f, 0.02f, 0.7f}});
    AddPiece(scene, marker.transform(), {"Head", Primitives::Cone(0.5f, 1, 16), tint, {0, 0, 1.5f}, {90, 0, 0}, {0.4f, 0.35f, 0.05f}});
}

// Builds the contestant first, then adds what only the player has. The PlayerStateController must
// be there before the skin manager is pointed at it and before WireServices binds it.
BallHolderController& BuildPlayer(Scene& scene, bool autoplay, SkinManager& skins) {
    BallHolderController& player = MakeContestant(scene, nullptr, PlayerBody());
    GameObject& g = player.gameObject();
    PlayerStateController& state = g.AddComponent<PlayerStateController>();
    // Its settings and the player's switch are read now, not at the first hit in the middle of play.
    VibrationManager::Instance();
    // The cast carries the bare number across, so the values of Vibration and VibrationType must
    // stay in step.
    state.Own(state.OnVibrate.Subscribe([](PlayerStateController::Vibration v) {
        VibrationManager::Instance().Vibrate(static_cast<VibrationType>(v));
    }));
    g.AddComponent<ShootController>();
    g.AddComponent<DesktopSteering>();
    // WireServices looks for this component later and binds it if it is found.
    if (autoplay) g.AddComponent<AutoplayPointer>();

    // The figure is the selected skin, put on when the skin manager starts.
    skins.PlayerState = state;
    MakeCrown(scene, player.transform());
    AddInputDirector(scene, player);
    player.initAttitude();
    return player;
}

// The floe is 1.2 thick and its centre is at -0.6, so its top lies at height 0, level with the
// fields. The white piece colour leaves the two tints of the mesh unchanged.
void BuildTitleScenery(Scene& scene) {
    GameObject& root = scene.CreateGameObject("TitleScenery");
    root.AddComponent<TitleScenery>();
    AddPiece(scene, root.transform(), {"Floe", Tinted(Primitives::DiscSector(2.6f, 0, 360, 1.2f, 9), {palette::snow, palette::iceSide}),
                                       {1, 1, 1, 1}, {0, -0.6f, 0}, {}, {1, 1, 1}});
}

}  // namespace

GameScene BuildGameScene(Scene& scene, const SceneOptions& options) {
    // The day's login, the achievements checked at start and the settings read back each save
    // the preferences: one write and sync of the file when the scene is built, not one for each.
    const engine::Prefs::SaveBatch startUpSaves;
    // The records are taken and started before any manager exists, since the score, skin and
    // progress managers are constructed with them.
    const ProgressionRecords records = TakeProgressionRecords();
    StartUpProgression(records);
    engine::Physics::SetSolverIterations(Tuning().physicsSolverIterations);
    engine::Camera& camera = BuildCamera(scene);
    const EffectLooks effects = EffectLooks::Load();  // read once: the pools and the snow fall both use it
    const Managers managers = BuildManagers(scene, engine::WeakRef<GameObject>(camera.gameObject()), options, records, effects);

    LightingController& lighting = scene.CreateGameObject("LightingController").AddComponent<LightingController>();
    // The default look is set before the fields add their own settings; ResetLighting is called
    // only after both are in place.
    lighting.Default = DefaultLighting();
    BuildSunAndSea(scene, lighting);
    FieldManager& fields = BuildFields(scene, lighting, effects);
    BuildTitleScenery(scene);

    BallHolderController& player = BuildPlayer(scene, options.autoplay, managers.skins);
    GameRuleController& rules = scene.CreateGameObject("GameRuleController").AddComponent<GameRuleController>();
    // The opponent count and the player are set before the rules are handed to the services. The
    // opponent template has to wait, because it needs the AI services that WireServices creates.
    rules.enemyNum = Tuning().enemyNum;
    rules.player = player;
    GameServices& services = WireServices(scene, managers, fields, rules, player);
    rules.EnemyTemplate = EnemyTemplate(options.aiFamily, *services.ai);
    ConfigureCameraState(camera, player, managers.settings);
    // Runs after the light, the water material, the default look and the stage settings have all
    // been handed over.
    lighting.ResetLighting();

    // The rewards and analytics members are passed on here before WireAdsToScreens has filled
    // them, since that call needs the banner that BuildScreens returns. The designated
    // initialisers must keep the order in which ScreenServices declares its members.
    const screens::ScreenServices& screenServices = services.screens.emplace(screens::ScreenServices{
        .config = managers.config,
        .app = AppConfig::Instance(),
        .rules = rules,
        .settings = managers.settings,
        .audio = managers.audio,
        .volumes = managers.volumes,
        .score = managers.score,
        .skins = managers.skins,
        .skinBook = managers.records.skinCatalogue,
        .tournament = managers.tournament,
        .users = managers.records.users,
        .achievements = managers.achievements,
        .rankIcons = managers.rankIcons,
        .rewards = services.rewards,
        .analytics = services.analytics});
    MessagePopup& banner = BuildScreens(scene, player, camera, screenServices);
    WireAdsToScreens(services.rewards, services.analytics, banner);

    // Comes after the wiring above because the rating prompt is given the analytics.
    scene.CreateGameObject("AdFlowPanel").AddComponent<AdFlowPanel>(RatingPrompt(managers.config, services.analytics));
    if (options.autoplay) scene.CreateGameObject("ScreenPresser").AddComponent<ScreenPresser>();
    // Needs the achievements bound to the progression services, which WireServices did. It also
    // runs inside the save batch, which ends when this function returns.
    services.progression->achievements.SetAchievement();
    return {player, camera, *services.ai, screenServices};
}

}  // namespace content
