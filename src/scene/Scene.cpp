/*
 * Builds and draws an underwater scene of bills, bubbles, a sea bottom and a water surface from
 * settings. Start resets the defaults, seeds the random source, reads an optional tuning file and
 * then calls BuildScene, which loads every model and texture into a fresh TSceneObjects. InitGL
 * must follow on the window's device context before RenderFrame, because both dereference the
 * objects without checking. A frame draws either the whole window or each view in turn, with that
 * view's own effects swapped in. ReleaseGL frees the GL names, and FreeScene drops the objects.
 */
#include "scene/Scene.h"

#include <chrono>
#include <cstdlib>
#include <string_view>

#include "gl/GLMultitexture.h"
#include "gl/GLUtils.h"
#include "model/Convert3DM.h"
#include "model/MorphAnimation.h"
#include "scene/SceneSettings.h"
#include "scene/TuningFile.h"

namespace {

// The pre-run advances each effect 5001 steps of 0.25, that is 1250.25 units of effect time, so
// the particles are already spread out on the first frame.
constexpr int PrerollSteps = 5001;
constexpr float PrerollStep = 0.25f;

// GLIMMORA_GL11 set to anything but "" or "0" keeps the OpenGL 1.1 path.
bool OpenGL11ForcedByEnvironment()
{
    // Any value but "" or "0" counts, so "1" and "no" both force the old path.
    const char* Value = std::getenv("GLIMMORA_GL11");
    return Value && std::string_view(Value) != "" && std::string_view(Value) != "0";
}

// The entry a value came from and the value, for messages: "[Bills] Model=x.3dm".
std::string EntryText(const TSceneSettings& Settings, const std::string& Field)
{
    // SceneSettingEntry is given the address of Field, so callers pass the member of Settings
    // itself rather than a copy.
    return SceneSettingEntry(Settings, &Field) + "=" + Field;
}

// Runs Load; a failure gets the entry and its file name appended.
template <class F>
auto Named(const TSceneSettings& Settings, const std::string& Field, F Load)
{
    // Only EGlimmoraError gets the entry text added; any other exception passes through unchanged.
    try {
        return Load();
    } catch (const EGlimmoraError& E) {
        throw EGlimmoraError(std::string(E.what()) + " (" + EntryText(Settings, Field) + ")");
    }
}

TGLRef<TGLPrimitive> LoadPrimitive(const TAssetSource& Assets, const TSceneSettings& Settings, const std::string& Name)
{
    // A model that loads but yields a null primitive is a separate failure from a load that
    // throws.
    auto P = Named(Settings, Name, [&] { return Load3DMPrimitive(Assets, Name); });
    if (!P)
        throw EGlimmoraError("The model \"" + Name + "\" holds no object (" + EntryText(Settings, Name) + ")");
    return P;
}

TGLRef<TGLTexture> NeedTexture(const TAssetSource& Assets, const TSceneSettings& Settings, const std::string& Name)
{
    auto Texture = Named(Settings, Name, [&] { return LoadTexture(Assets, Name); });
    if (!Texture)
        throw EGlimmoraError("The image \"" + Name + "\" is not a texture the program can load (" +
                             EntryText(Settings, Name) + ")");
    return Texture;
}

// The colour image with the mask's brightness as alpha. A failure is laid
// at the colour image's door when that image alone does not load, else at
// the mask's.
TGLRef<TGLTexture> NeedMaskedTexture(const TAssetSource& Assets, const TSceneSettings& Settings,
                                     const std::string& Name, const std::string& MaskName)
{
    TGLRef<TGLTexture> Texture;
    try {
        // When this throws, the colour image is loaded on its own. If that load throws, the colour
        // image's own error is reported; otherwise the failure is blamed on the mask.
        Texture = LoadTextureWithAlpha(Assets, Name, MaskName);
    } catch (const EGlimmoraError& E) {
        NeedTexture(Assets, Settings, Name);
        throw EGlimmoraError(std::string(E.what()) + " (" + EntryText(Settings, MaskName) + ")");
    }
    if (!Texture) {
        // A null result is sorted out the same way: the colour image is tried alone first, and
        // only when it loads is the mask blamed.
        NeedTexture(Assets, Settings, Name);
        throw EGlimmoraError("The mask \"" + MaskName + "\" is not an image of the size of \"" + Name +
                             "\" the program can load (" + EntryText(Settings, MaskName) + ")");
    }
    return Texture;
}

} // namespace

// FSound is built from FServices members, so this relies on FServices being constructed first.
TUnderwaterScene::TUnderwaterScene(TSceneServices Services)
    : FServices(std::move(Services)), FSound(FServices.Sound, FServices.ShowError)
{
    SetSceneDefaults();
}

// FreeScene stops the sound before the objects go.
TUnderwaterScene::~TUnderwaterScene() { FreeScene(); }

float TUnderwaterScene::Aspect() const
{
    // Guards against dividing by zero: 1920 by 1080 gives about 1.778, and a zero height counts as
    // 1.
    return static_cast<float>(FViewWidth) / static_cast<float>(FViewHeight > 0 ? FViewHeight : 1);
}

void TUnderwaterScene::SetViewSize(int Width, int Height)
{
    // Both sides are kept at least 1, so Aspect and the viewport never see zero.
    FViewWidth = Width > 0 ? Width : 1;
    FViewHeight = Height > 0 ? Height : 1;
}

const TSceneObjects& TUnderwaterScene::Objects() const
{
    if (!FObjects)
        throw EGlimmoraError("The scene is not built");
    return *FObjects;
}

void TUnderwaterScene::CheckColorDepth(int DesktopColorDepth, bool HasColorDepthModes)
{
    // Only 16 or 32 bit desktops pass, and only if colour-depth modes exist; a 24 bit desktop
    // throws.
    if ((DesktopColorDepth != 16 && DesktopColorDepth != 32) || !HasColorDepthModes)
        throw EGlimmoraError(ColorDepthWarning);
}

void TUnderwaterScene::SetSceneDefaults()
{
    ::SetSceneDefaults(FSettings);
    // Runs from the constructor and again on each Start, so the priority returns to the default
    // before a tuning file may change it.
    SetProcessPriority(FServices.Process, FSettings.ProcessPriority);
}

void TUnderwaterScene::Start(const TSceneOptions& NewOptions, const std::string& TuningFileName,
                             std::optional<uint32_t> Seed)
{
    SetSceneDefaults();
    // A given seed repeats the same scene; without one, the two clocks' tick counts are XORed and
    // cut to 32 bits.
    FRandom.SetSeed(Seed ? *Seed
                         : static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count() ^
                                                 std::chrono::system_clock::now().time_since_epoch().count()));
    FOptions = NewOptions;
    // A theme outside 0 to 2 falls back to 0.
    if (FOptions.ThemeIndex < 0 || FOptions.ThemeIndex > 2)
        FOptions.ThemeIndex = 0;
    // Only the notices of this start's tuning file are kept.
    FTuningNotices.clear();
    if (!TuningFileName.empty())
        LoadTuningFile(TuningFileName, FSettings, FServices.Process, FServices.Log, &FTuningNotices);
    BuildScene();
}

void TUnderwaterScene::BuildScene()
{
    // The old scene goes first. The new objects are built in a local and moved in only at the end,
    // so if any load throws, FObjects stays empty and Objects() throws "not built".
    FreeScene();
    auto Objects = std::make_unique<TSceneObjects>();
    TSceneObjects& O = *Objects;
    const TAssetSource& Assets = FServices.Assets;
    O.FpsTimer = std::make_unique<TTimerPro>(FServices.Clock);
    O.FpsTimer->Start();
    O.SceneClock = std::make_unique<TTimerPro>(FServices.Clock);
    O.SceneClock->Start();

    O.Engine = std::make_unique<TOpenGLEngine>(FServices.GLBackend, FServices.GLLibraries);
    O.Material = MakeGLRef<TGLMaterial>();

    O.BillPrimitive = LoadPrimitive(Assets, FSettings, FSettings.BillModelName);
    O.BillShimmerPrimitive = O.BillPrimitive->Copy();
    // The coordinates run from 0 to 4, so the shimmer image repeats four times along each axis.
    // The 16 values are eight u,v pairs.
    O.BillShimmerPrimitive->TexCoords.LoadFromArray(
        std::vector<float>{0, 0, 0, 4, 4, 4, 4, 0, 0, 0, 0, 4, 4, 4, 4, 0});

    O.BubblePrimitive = LoadPrimitive(Assets, FSettings, FSettings.BubbleModelName);

    O.BottomPrimitive = LoadPrimitive(Assets, FSettings, FSettings.PlaneModelName);
    // The caustic and shade layers are copies of the bottom drawn over it; the shade layer gets
    // one colour per vertex.
    O.BottomCausticLayer = O.BottomPrimitive->Copy();
    O.BottomShadeLayer = O.BottomPrimitive->Copy();
    O.BottomShadeLayer->Colors.SetCount(O.BottomShadeLayer->Vertices.Count());

    O.WaterPrimitive = O.BottomPrimitive->Copy();
    // The water surface is the bottom plane turned 180 degrees about Z, so its normals are
    // computed again for the new facing.
    O.WaterPrimitive->RotateZ(180);
    O.WaterPrimitive->CalcNormals();
    O.WaterCausticLayer = O.WaterPrimitive->Copy();
    O.WaterShadeLayer = O.WaterPrimitive->Copy();
    O.WaterShadeLayer->Colors.SetCount(O.WaterShadeLayer->Vertices.Count());

    O.BackdropPrimitive = MakeGLRef<TGLPrimitive>();
    O.BackdropPrimitive->SetPrimitiveType(ptTriangles);
    // A square from (-1,1) to (1,-1) at z 0, drawn as triangles 0-1-2 and 0-2-3, with the whole
    // image mapped onto it.
    O.BackdropPrimitive->Vertices.LoadFromArray(std::vector<float>{-1, 1, 0, -1, -1, 0, 1, -1, 0, 1, 1, 0});
    O.BackdropPrimitive->Indices.LoadFromArray(std::vector<int32_t>{0, 1, 2, 0, 2, 3});
    O.BackdropPrimitive->TexCoords.LoadFromArray(std::vector<float>{0, 0, 0, 1, 1, 1, 1, 0});
    O.BackdropPrimitive->Normals.LoadFromArray(std::vector<float>{0, 1, 0});

    O.BillTexture = NeedTexture(Assets, FSettings, FSettings.BillTextureName);
    O.ShimmerTexture = NeedTexture(Assets, FSettings, FSettings.ShimmerTextureName);
    O.BubbleTexture = NeedMaskedTexture(Assets, FSettings, FSettings.BubbleTextureName, FSettings.BubbleMaskName);
    // All three themes' textures are loaded here, so switching themes later loads nothing.
    LoadThemeTextures(O);

    TAnimatedModel Wave =
        Named(FSettings, FSettings.WaveFrameListName, [&] { return LoadAnimatedModel(Assets, FSettings.WaveFrameListName); });
    O.WaveFrames = std::move(Wave.Primitives);
    O.WaveAnimations = std::move(Wave.Animations);
    // An empty frame list is rejected because frame 0 is the mesh the fish theme draws.
    if (O.WaveFrames.Count() == 0)
        throw EGlimmoraError("The frame list \"" + FSettings.WaveFrameListName + "\" holds no frame (" +
                             EntryText(FSettings, FSettings.WaveFrameListName) + ")");

    // Each effect's own ranges, then the view and the planes they share.
    MakeEffects(O.FountainEffect, O.BubbleEffect, O.ImmersionEffect, O.FishEffect);

    FObjects = std::move(Objects);
}

void TUnderwaterScene::MakeEffects(std::unique_ptr<TFountain>& Fountain, std::unique_ptr<TBubles>& Bubbles,
                                   std::unique_ptr<TImmersion>& Immersion, std::unique_ptr<TFish>& Fish)
{
    const TSceneSettings& S = FSettings;
    // All effects share FRandom and read the aspect from this scene, so SetViewSize before an
    // update shapes where they spawn.
    Fountain = std::make_unique<TFountain>(FRandom, static_cast<const IAspectSource&>(*this));
    Fountain->Params = {S.Fountain, S.FieldOfView};
    Fountain->Gravity = S.FountainGravity;
    Fountain->UseGravity = true;

    Bubbles = std::make_unique<TBubles>(FRandom, static_cast<const IAspectSource&>(*this));
    Bubbles->Params = {S.Bubbles, S.WaterHeight, S.BottomHeight, S.FieldOfView};

    Immersion = std::make_unique<TImmersion>(FRandom, static_cast<const IAspectSource&>(*this));
    Immersion->Params = {S.Immersion, S.WaterHeight, S.BottomHeight, S.FieldOfView};

    Fish = std::make_unique<TFish>(FRandom, static_cast<const IAspectSource&>(*this));
    Fish->Params = {S.Fish, S.FieldOfView};
}

void TUnderwaterScene::SwapViewEffects(std::size_t Index)
{
    // View 0 uses the effects stored in the objects. View i uses OtherViews[i-1], made the first
    // time it is needed, so index 2 grows the list to two and uses slot 1. Each swap undoes
    // itself, so calling it twice restores the main effects.
    if (Index == 0)
        return;
    TSceneObjects& O = *FObjects;
    if (O.OtherViews.size() < Index) {
        O.OtherViews.resize(Index);
    }
    TViewEffects& V = O.OtherViews[Index - 1];
    // A missing bubble effect marks a slot whose effects were never made.
    if (!V.BubbleEffect)
        MakeEffects(V.FountainEffect, V.BubbleEffect, V.ImmersionEffect, V.FishEffect);
    std::swap(V.FountainEffect, O.FountainEffect);
    std::swap(V.BubbleEffect, O.BubbleEffect);
    std::swap(V.ImmersionEffect, O.ImmersionEffect);
    std::swap(V.FishEffect, O.FishEffect);
    std::swap(V.PrerollAspect, FPrerollAspect);
}

void TUnderwaterScene::LoadThemeTextures(TSceneObjects& O) const
{
    for (int i = 0; i < 3; ++i) {
        const TSceneTheme& T = FSettings.Themes[i];
        TThemeTextures& Textures = O.ThemeTextures[i];
        Textures.CausticTexture = NeedTexture(FServices.Assets, FSettings, T.CausticTextureName);
        Textures.BottomTexture = NeedTexture(FServices.Assets, FSettings, T.BottomTextureName);
        Textures.WaterTexture = NeedTexture(FServices.Assets, FSettings, T.WaterTextureName);
    }
}

void TUnderwaterScene::ReleaseTextureNames()
{
    TSceneObjects& O = *FObjects;
    // Null textures are skipped, which covers the tinted bill texture that BuildScene never sets.
    for (TGLTexture* T : {O.BillTexture.Get(), O.ShimmerTexture.Get(), O.BubbleTexture.Get(), O.TintedBillTexture.Get()})
        if (T)
            T->DeleteTexture();
    for (TThemeTextures& Theme : O.ThemeTextures)
        for (TGLTexture* T : {Theme.CausticTexture.Get(), Theme.BottomTexture.Get(), Theme.WaterTexture.Get()})
            if (T)
                T->DeleteTexture();
}

void TUnderwaterScene::FreeScene()
{
    if (!FObjects)
        return;
    // The sound stops before the objects that drive it are destroyed.
    FSound.StopSound();
    FObjects.reset();
}

void TUnderwaterScene::InitGL(TGLDeviceContext DC)
{
    TSceneObjects& O = *FObjects;
    // The device context must be set and the context made current before any GL state is set
    // below.
    O.Engine->SetDC(DC);
    O.Engine->SetDefaults();
    O.Engine->InitOpenGL();
    O.Engine->MakeCurrent();

    O.Viewport.NicestPerspective = true;
    O.Viewport.Dither = true;
    O.Viewport.ShadeModel = 1;   // smooth
    O.Viewport.Lighting = true;
    O.Viewport.PolygonMode = 0;  // fill

    O.Light.SetAmbient(MakeColor(0, 0, 0, 1));
    O.Light.SetDiffuse(FSettings.LightDiffuse);
    O.Light.SetSpecular(MakeColor(0, 0, 0, 1));
    O.Light.SetLightIndex(0);
    O.Light.SetLocalViewer(false);
    O.Light.SetDirectional(true);
    O.Light.SetSpotDirection(MakeVector(0, -1, -1));
    O.Light.SetPosition(MakeVector(0, 0, 0));

    O.Material->SetAmbient(MakeColor(1, 1, 1, 1));
    O.Material->SetDiffuse(MakeColor(1, 1, 1, 1));
    O.Material->SetSpecular(MakeColor(1, 1, 1, 1));
    O.Material->SetShininess(100);

    // GL information is logged only once for this scene, however often InitGL runs.
    if (!FGLInfoLogged) {
        FGLInfoLogged = true;
        DumpGLInfo();
    }

    const TGLTextureUnits Units =
        FForceOpenGL11 || FSettings.OpenGL11 != 0 || OpenGL11ForcedByEnvironment() ? TGLTextureUnits{} : QueryTextureUnits();
    FLayeredPlanes = Units.Combine;
    FShimmerInBillPass = Units.Combine && Units.Crossbar;
}

bool TUnderwaterScene::SetSwapInterval(int Interval)
{
    // Returns false when no scene or engine exists.
    return FObjects && FObjects->Engine && FObjects->Engine->SetSwapInterval(Interval);
}

void TUnderwaterScene::ReleaseGL()
{
    if (!FObjects)
        return;
    // Texture names are deleted while the context is still current, before it is released.
    ReleaseTextureNames();
    FObjects->Engine->MakeNotCurrent();
    FObjects->Engine->DoneOpenGL();
    FObjects->Engine->SetDC(nullptr);
}

long double TUnderwaterScene::SceneSeconds()
{
    // Returns 0 before the scene is built.
    return FObjects && FObjects->SceneClock ? FObjects->SceneClock->Elapsed().Seconds() : 0.0L;
}

void TUnderwaterScene::ResetFrameState()
{
    FFramesPerSecond = 0;
    FFrameCount = 0;
    // Starting the frame clock at the current time makes the next measured frame time start from
    // now, not from the build.
    FLastFrameClock = static_cast<float>(SceneSeconds());
    FFrameTime = 0;
    if (FViews.empty()) {
        PrerollEffects();
        return;
    }
    // Each view pre-runs its own effects for its own shape.
    for (std::size_t i = 0; i < FViews.size(); ++i) {
        // Each view is sized and pre-run with its own effects; for view 0 the swaps do nothing.
        SwapViewEffects(i);
        SetViewSize(FViews[i].Width, FViews[i].Height);
        PrerollEffects();
        SwapViewEffects(i);
    }
}

void TUnderwaterScene::PrerollEffects()
{
    PrerollBubbles();
    PrerollBills();
    // Records the shape the effects were pre-run for, which RenderView compares against.
    FPrerollAspect = Aspect();
}

void TUnderwaterScene::SyncBubbleCount()
{
    TBubles& Bubbles = *FObjects->BubbleEffect;
    if (Bubbles.Count() != FOptions.BubbleCount)
        Bubbles.SetCount(FOptions.BubbleCount);
}

void TUnderwaterScene::SyncBillCount()
{
    const TSceneObjects& O = *FObjects;
    // All three bill effects stay at the option's count, inactive ones too, so a theme switch
    // finds them sized.
    for (TParticles* E : {static_cast<TParticles*>(O.FishEffect.get()), static_cast<TParticles*>(O.ImmersionEffect.get()),
                          static_cast<TParticles*>(O.FountainEffect.get())})
        if (E->Count() != FOptions.DollarCount)
            E->SetCount(FOptions.DollarCount);
}

void TUnderwaterScene::PrerollBubbles()
{
    SyncBubbleCount();
    for (int i = 0; i < PrerollSteps; ++i)
        FObjects->BubbleEffect->Update(PrerollStep);
}

void TUnderwaterScene::PrerollBills()
{
    SyncBillCount();
    const TSceneObjects& O = *FObjects;
    for (int i = 0; i < PrerollSteps; ++i) {
        O.ImmersionEffect->Update(PrerollStep);
        O.FountainEffect->Update(PrerollStep);
        O.FishEffect->Update(PrerollStep);
    }
    // The wave animation starts at the current scene time, after the pre-run.
    FObjects->WaveAnimations.Start(SceneSeconds());
}

void TUnderwaterScene::ApplySoundOption() { FSound.ApplySoundOption(FOptions.SoundEnabled); }

int TUnderwaterScene::ActiveTheme() const
{
    return (FOptions.ThemeIndex >= 0 && FOptions.ThemeIndex <= 2) ? FOptions.ThemeIndex : 0;
}

void TUnderwaterScene::NextAutoTheme()
{
    // Cycles 0, 1, 2, 0 and so on, only when the automatic theme option is on.
    if (FOptions.ThemeAuto)
        FOptions.ThemeIndex = ActiveTheme() >= 2 ? 0 : ActiveTheme() + 1;
}

TParticles& TUnderwaterScene::ActiveBillEffect() const
{
    // Themes other than fountain and fishes, immersion included, use the immersion effect.
    switch (ActiveTheme()) {
    case thFountain:
        return *FObjects->FountainEffect;
    case thFishes:
        return *FObjects->FishEffect;
    default:
        return *FObjects->ImmersionEffect;
    }
}

void TUnderwaterScene::RenderFrame(IRenderWindow& Window)
{
    TSceneObjects& O = *FObjects;
    const int Width = Window.Width();
    const int Height = Window.Height() > 0 ? Window.Height() : 1;
    // Every view moves by the time the last frame took.
    const float Step = FFrameTime;
    if (FViews.empty()) {
        RenderView(Window, TScreenRect{0, 0, Width, Height}, Height, true, false, Step);
    } else {
        // Black where no view draws (around the monitors of another size).
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, Width, Height);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (std::size_t i = 0; i < FViews.size(); ++i) {
            SwapViewEffects(i);
            try {
                RenderView(Window, FViews[i], Height, i == 0, true, Step);
            } catch (...) {
                // Swaps back before rethrowing, so the main effects are restored even when a view
                // fails.
                SwapViewEffects(i);
                throw;
            }
            SwapViewEffects(i);
        }
        // Scissoring is turned off so later drawing and clears reach the whole window.
        glDisable(GL_SCISSOR_TEST);
    }

    O.Engine->SwapBuffers(Window.DC());
    O.Engine->CheckError();

    CountFrame();
}

void TUnderwaterScene::RenderView(IRenderWindow& Window, const TScreenRect& View, int WindowHeight, bool Shared,
                                  bool Scissored, float Step)
{
    TSceneObjects& O = *FObjects;
    const int Width = View.Width > 0 ? View.Width : 1;
    const int Height = View.Height > 0 ? View.Height : 1;
    SetViewSize(Width, Height);
    // Effects pre-run for a view of another shape (the first frame's
    // window was not known then) run again for this one, so that they fill
    // its width from the start.
    if (FPrerollAspect < 0 || (FPrerollAspect > 0 && std::fabs(Aspect() - FPrerollAspect) > 0.01f * FPrerollAspect))
        PrerollEffects();
    FPrerollAspect = 0;
    FitPlanesToView();
    const TSceneTheme& Theme = FSettings.Themes[ActiveTheme()];

    // Shared is true only for the first view, so focusing, caustic scrolling, the wave animation
    // and the timing happen once per frame.
    if (Shared && FFullScreenRunning && Window.Visible())
        Window.Focus();
    const auto UpdateStart = std::chrono::steady_clock::now();
    UpdateScene(Step, Shared);
    if (Shared)
        FLastUpdateTime = std::chrono::steady_clock::now() - UpdateStart;
    O.Engine->CheckError();

    // GL counts rows from the bottom.
    const int Bottom = WindowHeight - View.Top - Height;
    O.Viewport.SetBounds(View.Left, Bottom, Width, Height);
    O.Viewport.SetPerspective(FSettings.FieldOfView, static_cast<double>(Width) / Height, FSettings.NearPlane,
                              FSettings.FarPlane);
    O.Viewport.Apply();
    O.Engine->CheckError();
    if (Scissored) {
        // The scissor keeps the clear below inside this view's rectangle.
        glEnable(GL_SCISSOR_TEST);
        glScissor(View.Left, Bottom, Width, Height);
    }

    EnableCulling();
    DisableStencilTest();
    glClearColor(Theme.FogColor.R, Theme.FogColor.G, Theme.FogColor.B, Theme.FogColor.A);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SetAmbientLight(FSettings.GlobalAmbient.R, FSettings.GlobalAmbient.G, FSettings.GlobalAmbient.B);
    SetupFog(Theme.FogColor, FSettings.FogStart);
    O.Engine->CheckError();

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The camera sits at the origin, looks down -Z, and has Y up.
    gluLookAt(0, 0, 0, 0, 0, -1, 0, 1, 0);

    // Counts are synced per view because each view has its own effects.
    SyncBillCount();
    SyncBubbleCount();
    DrawScene(Width, Height, Shared);
    O.Engine->CheckError();
}

void TUnderwaterScene::UpdateScene(float Step, bool Shared)
{
    TSceneObjects& O = *FObjects;
    if (Shared)
        ScrollCaustics();
    O.BubbleEffect->Update(Step);
    switch (ActiveTheme()) {
    case thImmersion:
        O.ImmersionEffect->Update(Step);
        break;
    case thFountain:
        O.FountainEffect->Update(Step);
        break;
    case thFishes:
        // The wave mesh is animated and its normals recomputed once per frame; every view still
        // moves its own fish.
        if (Shared) {
            O.WaveAnimations.Update(SceneSeconds());
            O.WaveFrames.Items(0)->CalcNormals();
        }
        O.FishEffect->Update(Step);
        break;
    }
}

void TUnderwaterScene::DrawScene(int Width, int Height, bool Shared)
{
    TSceneObjects& O = *FObjects;
    if (Shared) {
        const float Now = static_cast<float>(SceneSeconds());
        // The frame time is measured only in the shared pass and becomes the next frame's step.
        FFrameTime = Now - FLastFrameClock;
        FLastFrameClock = Now;
    }

    const int Theme = ActiveTheme();
    DrawEnvironment(FSettings.Themes[Theme], O.ThemeTextures[Theme], Width, Height);
    // The one-pass path needs crossbar support and CanFoldShimmer. Otherwise the fish theme draws
    // the wave mesh as both the bill and the shimmer mesh, and the other themes use the bill model
    // and its tiled copy.
    if (FShimmerInBillPass && CanFoldShimmer()) {
        TGLPrimitive& Mesh = Theme == thFishes ? *O.WaveFrames.Items(0) : *O.BillPrimitive;
        DrawBillsInOnePass(Mesh, FSettings.Themes[Theme], ActiveBillEffect());
    } else if (Theme == thFishes) {
        TGLPrimitive& Wave = *O.WaveFrames.Items(0);
        DrawBills(Wave, Wave, FSettings.Themes[Theme], *O.FishEffect);
    } else {
        DrawBills(*O.BillPrimitive, *O.BillShimmerPrimitive, FSettings.Themes[Theme], ActiveBillEffect());
    }
    DrawBubbles(*O.BubbleEffect, FSettings.Themes[Theme]);
}
