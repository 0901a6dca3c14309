// TOpenGLEngine over a scripted context backend, and the state routines.
#include <gtest/gtest.h>

#include <functional>

#include "fakes/ErrorOf.h"
#include "fakes/FakeGLContext.h"
#include "fakes/FakeLibraries.h"
#include "fakes/RecordingGL.h"
#include "gl/GLClasses.h"
#include "gl/FloatControl.h"

namespace {

// Any non-null value stands for the window's device context.
TGLDeviceContext const SomeDC = reinterpret_cast<TGLDeviceContext>(uintptr_t{0x1234});

// Each test gets a fresh scripted context backend and an engine built over it with the system
// library names, so no state carries from one test to the next.
class EngineTest : public ::testing::Test {
protected:
    TFakeGLContext Context;
    TOpenGLEngine Engine{Context, SystemLibraries()};

    // Runs InitOpenGL and gives back the text of the error it raised, so a test can compare
    // messages without writing its own try block.
    std::string InitError() { return ErrorOf([&] { Engine.InitOpenGL(); }); }
};

// The values a newly built engine holds before any init: double-buffered, inactive, 16-bit colour
// and depth, no alpha, stencil or accumulation bits, and library names taken from the system
// libraries.
TEST_F(EngineTest, DefaultsAndLibraryNames)
{
    EXPECT_TRUE(Engine.DoubleBuffer);
    EXPECT_FALSE(Engine.Active);
    EXPECT_EQ(Engine.ColorBits, 16);
    EXPECT_EQ(Engine.DepthBits, 16);
    EXPECT_EQ(Engine.AlphaBits, 0);
    EXPECT_EQ(Engine.StencilBits, 0);
    EXPECT_EQ(Engine.AccumBits, 0);
    EXPECT_FALSE(Engine.Generic);
    EXPECT_EQ(Engine.OpenGLLibName, SystemLibraries().SystemOpenGLLibName());
    EXPECT_EQ(Engine.GLULibName, SystemLibraries().SystemGLULibName());
}

// InitOpenGL checks the device context before anything else, so with none set it raises before
// loading a library or making any backend call, and the log stays empty.
TEST_F(EngineTest, InitWithoutDCRaisesAndLoadsNothing)
{
    EXPECT_EQ(InitError(), "Init OpenGL failed: DC is not assigned!");
    EXPECT_FALSE(Engine.LibLoaded);
    EXPECT_FALSE(OpenGLLoaded());
    EXPECT_TRUE(Context.Log.empty());
}

// When one library fails to load, the load fails as a whole: neither library stays loaded and no
// context call is made. Once the name is restored, the next InitOpenGL both loads and activates.
TEST_F(EngineTest, MissingLibraryRaisesAndASecondAttemptLoadsAgain)
{
    Engine.SetDC(SomeDC);
    Engine.GLULibName = "NoSuchGLU.dll";
    // The message names the file that did not load.
    EXPECT_EQ(InitError(), "Load library failed: OpenGL DLL is not found! (NoSuchGLU.dll)");
    EXPECT_FALSE(Engine.LibLoaded);
    EXPECT_FALSE(Engine.Active);
    EXPECT_FALSE(OpenGLLoaded());
    EXPECT_FALSE(GLULoaded());
    EXPECT_TRUE(Context.Log.empty());

    Engine.GLULibName = SystemLibraries().SystemGLULibName();
    EXPECT_TRUE(Engine.InitOpenGL());
    EXPECT_TRUE(Engine.LibLoaded);
    EXPECT_TRUE(Engine.Active);
}

// Even after the floating-point control state has been disturbed, loading the libraries leaves
// rounding to nearest and every exception masked.
TEST_F(EngineTest, LoadLibrariesResetsTheFloatingPointState)
{
    DisturbFloatControlState();
    Engine.LoadLibraries();
    const TFloatControlState S = ReadFloatControlState();
    EXPECT_TRUE(S.RoundToNearest);
    EXPECT_TRUE(S.AllMasked);
}

// The pixel format request is built from the engine's fields. The defaults ask for double
// buffering and neither GDI support, drawing to a bitmap nor a generic format.
TEST_F(EngineTest, RequestFollowsTheFields)
{
    Engine.SetDC(SomeDC);
    Engine.InitOpenGL();
    const TPixelFormatRequest& R = Context.LastRequest;
    EXPECT_TRUE(R.DoubleBuffer);
    EXPECT_FALSE(R.SupportGDI);
    EXPECT_FALSE(R.DrawToBitmap);
    EXPECT_FALSE(R.Generic);
    EXPECT_EQ(R.ColorBits, 16);
    EXPECT_EQ(R.DepthBits, 16);

    Engine.DoneOpenGL();
    Engine.SetDefaults();
    Engine.DoubleBuffer = false;
    Engine.Generic = true;
    Context.BitmapDC = true;
    // With single buffering, the generic flag and a bitmap device context in the fake, the request
    // turns on GDI support and drawing to a bitmap as well as the generic flag.
    Engine.InitOpenGL();
    EXPECT_FALSE(Context.LastRequest.DoubleBuffer);
    EXPECT_TRUE(Context.LastRequest.SupportGDI);
    EXPECT_TRUE(Context.LastRequest.DrawToBitmap);
    EXPECT_TRUE(Context.LastRequest.Generic);
}

// After init the engine's fields hold what the backend described for the chosen format, not what
// was requested. The 24, 24, 8 and 8 bits come from the fake's description, and the three
// overrides set here come back unchanged. The log shows the order: choose, set the chosen format
// 7, describe that same format, then create the context.
TEST_F(EngineTest, WritesBackWhatTheSystemChose)
{
    Context.Described.Generic = true;
    Context.Described.DoubleBuffer = false;
    Context.Described.AccumBits = 32;
    Engine.SetDC(SomeDC);
    ASSERT_TRUE(Engine.InitOpenGL());
    EXPECT_EQ(Engine.ColorBits, 24);
    EXPECT_EQ(Engine.DepthBits, 24);
    EXPECT_EQ(Engine.StencilBits, 8);
    EXPECT_EQ(Engine.AlphaBits, 8);
    EXPECT_EQ(Engine.AccumBits, 32);
    EXPECT_FALSE(Engine.DoubleBuffer);
    EXPECT_TRUE(Engine.Generic);
    // No palette is made when the described format does not need one.
    EXPECT_EQ(Engine.Palette, nullptr);
    EXPECT_EQ(Context.Log, (std::vector<std::string>{"ChoosePixelFormat", "SetPixelFormat 7",
                                                     "DescribePixelFormat 7", "CreateContext"}));
}

// One failure case: the backend step made to fail and the exact message InitOpenGL must raise for
// it.
struct TFailCase {
    TFakeGLContext::TStep Step;
    const char* Message;
};

class EngineFailureTest : public EngineTest, public ::testing::WithParamInterface<TFailCase> {};

TEST_P(EngineFailureTest, EachStepHasItsMessageAndLeavesTheEngineInactive)
{
    Context.FailAt = GetParam().Step;
    // A format that needs a palette, with 8 colour bits, makes the palette step reachable, so
    // fsPalette has a step to fail.
    Context.Described.NeedPalette = true;
    Context.Described.ColorBits = 8;
    Engine.SetDC(SomeDC);
    EXPECT_EQ(InitError(), GetParam().Message);
    // Whichever step fails, the engine ends inactive, holds no rendering context and leaves no
    // live context in the fake.
    EXPECT_FALSE(Engine.Active);
    EXPECT_EQ(Engine.RC, nullptr);
    EXPECT_EQ(Context.LiveContexts, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, EngineFailureTest,
    ::testing::Values(TFailCase{TFakeGLContext::fsChoose, "Create RC failed: pixel format is not choosed!"},
                      TFailCase{TFakeGLContext::fsSet, "Create RC failed: pixel format is not set!"},
                      TFailCase{TFakeGLContext::fsPalette, "Create RC failed: palette is not created!"},
                      TFailCase{TFakeGLContext::fsContext, "Create RC failed: layer context is not created!"}));

TEST_F(EngineTest, PaletteFormatGetsARealisedPaletteThatDoneDeletes)
{
    TPixelFormatDescription& D = Context.Described;
    D.NeedPalette = true;
    D.ColorBits = 8;
    D.RedBits = 3, D.RedShift = 0;
    D.GreenBits = 3, D.GreenShift = 3;
    D.BlueBits = 2, D.BlueShift = 6;
    Engine.SetDC(SomeDC);
    Engine.InitOpenGL();
    ASSERT_NE(Engine.Palette, nullptr);
    // 8 colour bits give 2^8 = 256 entries; with 3-3-2 bits, index 0xFF has every channel at its
    // maximum, so each comes out 255.
    ASSERT_EQ(Context.LastPalette.size(), 256u);
    const TPaletteEntry& E = Context.LastPalette[0xFF];
    EXPECT_EQ(E.Red, 255);
    EXPECT_EQ(E.Green, 255);
    EXPECT_EQ(E.Blue, 255);
    // Index 0b01'010'011: red 3 -> 3*255/7, green 2 -> 2*255/7, blue 1 -> 85.
    const TPaletteEntry& M = Context.LastPalette[0b01010011];
    EXPECT_EQ(M.Red, 109);
    EXPECT_EQ(M.Green, 72);
    EXPECT_EQ(M.Blue, 85);
    // DoneOpenGL deletes the palette it created and clears the field, leaving no live palette in
    // the fake.
    Engine.DoneOpenGL();
    EXPECT_EQ(Engine.Palette, nullptr);
    EXPECT_EQ(Context.LivePalettes, 0);
}

// A channel with no bits is 0 in every entry. With 4 colour bits the palette has 16 entries.
TEST(EnginePaletteTest, AChannelWithoutBitsStaysZero)
{
    TPixelFormatDescription D;
    D.ColorBits = 4;
    D.RedBits = 2, D.RedShift = 0;
    D.GreenBits = 2, D.GreenShift = 2;
    D.BlueBits = 0, D.BlueShift = 4;
    const std::vector<TPaletteEntry> P = TOpenGLEngine::MakePalette(D);
    ASSERT_EQ(P.size(), 16u);
    for (const TPaletteEntry& E : P)
        EXPECT_EQ(E.Blue, 0);
    EXPECT_EQ(P[15].Red, 255);
    EXPECT_EQ(P[15].Green, 255);
    // Index 0b0110 has green bits 01 at shift 2, so green is 1*255/3 = 85.
    EXPECT_EQ(P[0b0110].Green, 85);
}

// MakeCurrent and MakeNotCurrent make no backend call before InitOpenGL has made the engine
// active, nor after DoneOpenGL. While it is active, each makes exactly one call. The log is
// cleared after init so init's own calls are left out.
TEST_F(EngineTest, CurrentOnlyWhileActive)
{
    Engine.SetDC(SomeDC);
    Engine.MakeCurrent();
    Engine.MakeNotCurrent();
    EXPECT_TRUE(Context.Log.empty());

    Engine.InitOpenGL();
    Context.Log.clear();
    Engine.MakeCurrent();
    Engine.MakeNotCurrent();
    EXPECT_EQ(Context.Log, (std::vector<std::string>{"MakeCurrent", "ReleaseCurrent"}));

    Engine.DoneOpenGL();
    Context.Log.clear();
    Engine.MakeCurrent();
    Engine.MakeNotCurrent();
    EXPECT_TRUE(Context.Log.empty());
}

// DoneOpenGL releases the context and then deletes it. A second call finds no context and logs
// nothing. The libraries stay loaded until the engine is destroyed.
TEST_F(EngineTest, DoneTwiceIsHarmlessAndLibrariesStayLoaded)
{
    Engine.SetDC(SomeDC);
    Engine.InitOpenGL();
    Context.Log.clear();
    Engine.DoneOpenGL();
    Engine.DoneOpenGL();
    EXPECT_EQ(Context.Log, (std::vector<std::string>{"ReleaseCurrent", "DeleteContext"}));
    EXPECT_FALSE(Engine.Active);
    EXPECT_EQ(Engine.RC, nullptr);
    EXPECT_TRUE(Engine.LibLoaded);
    EXPECT_TRUE(OpenGLLoaded());
}

TEST_F(EngineTest, RestartRepeatsTheSequenceWithoutLeaking)
{
    Engine.SetDC(SomeDC);
    Engine.InitOpenGL();
    // A repeated InitOpenGL replaces the context instead of adding one, so only one stays live.
    Engine.InitOpenGL();   // no DoneOpenGL in between
    EXPECT_EQ(Context.LiveContexts, 1);
    Engine.MakeNotCurrent();
    Engine.DoneOpenGL();
    Engine.SetDC(nullptr);
    Engine.SetDC(SomeDC);
    Engine.SetDefaults();
    EXPECT_TRUE(Engine.InitOpenGL());
    EXPECT_EQ(Context.LiveContexts, 1);
}

// Setting a device context while a context exists releases the current one first. If that release
// fails, the backend's error text is raised and the old device context stays set.
TEST_F(EngineTest, SetDCReleasesAnExistingContextAndReportsItsFailure)
{
    Engine.SetDC(SomeDC);
    Engine.InitOpenGL();
    Context.Log.clear();
    Engine.SetDC(SomeDC);
    EXPECT_EQ(Context.Log, std::vector<std::string>{"ReleaseCurrent"});

    Context.FailAt = TFakeGLContext::fsRelease;
    try {
        Engine.SetDC(nullptr);
        FAIL() << "no error raised";
    } catch (const EGlimmoraError& E) {
        EXPECT_EQ(std::string(E.what()), Context.LastError);
    }
    EXPECT_EQ(Engine.DC, SomeDC);
}

TEST_F(EngineTest, DestructorUnloadsTheLibraries)
{
    {
        TFakeGLContext Other;
        TOpenGLEngine E(Other, SystemLibraries());
        E.SetDC(SomeDC);
        E.InitOpenGL();
        EXPECT_TRUE(OpenGLLoaded());
    }
    // Destroying the engine unloads the libraries and clears the loaded entry points, so
    // glGetError reads null again.
    EXPECT_FALSE(OpenGLLoaded());
    EXPECT_EQ(glGetError, nullptr);
}

// SwapBuffers masks floating-point exceptions again, flushes through GL and only then asks the
// backend to swap.
TEST_F(EngineTest, SwapBuffersResetsTheFloatStateFlushesThenSwaps)
{
    Engine.SetDC(SomeDC);
    Engine.InitOpenGL();
    Context.Log.clear();
    TRecordingGL Rec;
    DisturbFloatControlState();
    Engine.SwapBuffers(SomeDC);
    EXPECT_TRUE(ReadFloatControlState().AllMasked);
    EXPECT_EQ(Rec.Calls, std::vector<std::string>{"glFlush()"});
    EXPECT_EQ(Context.Log, std::vector<std::string>{"SwapBuffers"});
}

struct TErrorCase {
    GLenum Code;
    const char* Message;
};

class CheckErrorTest : public ::testing::TestWithParam<TErrorCase> {};

TEST_P(CheckErrorTest, RaisesTheMessageOfTheCode)
{
    TFakeGLContext Context;
    TOpenGLEngine Engine(Context, SystemLibraries());
    TRecordingGL Rec;
    // A second pending error is queued behind the tested code. A single GL call in the log proves
    // CheckError reports only the first and leaves the rest unread.
    Rec.PendingErrors = {GetParam().Code, GL_INVALID_VALUE};
    try {
        Engine.CheckError();
        FAIL() << "no error raised";
    } catch (const EGlimmoraError& E) {
        EXPECT_STREQ(E.what(), GetParam().Message);
    }
    // The error state is read once.
    EXPECT_EQ(Rec.Calls, std::vector<std::string>{"glGetError()"});
}

// 0x0500 to 0x0505 are the standard GL error values, each with its own message. 0x0506 and any
// unknown code both get the undefined-error message.
INSTANTIATE_TEST_SUITE_P(
    Codes, CheckErrorTest,
    ::testing::Values(
        TErrorCase{0x0500, "OpenGL error: An unacceptable value is specified for an enumerated argument!"},
        TErrorCase{0x0501, "OpenGL error: A numeric argument is out of range!"},
        TErrorCase{0x0502, "OpenGL error: The specified operation is not allowed in the current state!"},
        TErrorCase{0x0503, "OpenGL error: Stack overflow!"},
        TErrorCase{0x0504, "OpenGL error: Stack underflow!"},
        TErrorCase{0x0505, "OpenGL error: There is not enough memory left to execute the function!"},
        TErrorCase{0x0506, "OpenGL error: Undefined error!"},
        TErrorCase{0x1234, "OpenGL error: Undefined error!"}));

TEST(CheckErrorQuietTest, NoErrorReturnsQuietlyAndNoLibraryIsNoError)
{
    TFakeGLContext Context;
    TOpenGLEngine Engine(Context, SystemLibraries());
    // With no library loaded there is no glGetError to call, and CheckError returns without
    // raising.
    EXPECT_NO_THROW(Engine.CheckError());   // nothing loaded: no entry point to call
    TRecordingGL Rec;
    EXPECT_NO_THROW(Engine.CheckError());
    EXPECT_EQ(Rec.Calls, std::vector<std::string>{"glGetError()"});
}

struct TRoutineCase {
    const char* Name;
    void (*Routine)();
    std::vector<std::string> Calls;
};

class StateRoutineTest : public ::testing::TestWithParam<TRoutineCase> {};

// Each routine must make exactly the listed GL calls in this order. The texturing routines act on
// both the 1D and 2D targets.
TEST_P(StateRoutineTest, SendsItsCalls)
{
    TRecordingGL Rec;
    GetParam().Routine();
    EXPECT_EQ(Rec.Calls, GetParam().Calls);
}

// Each instance is named after its routine, so a failure names the routine.
INSTANTIATE_TEST_SUITE_P(
    Routines, StateRoutineTest,
    ::testing::Values(TRoutineCase{"DisableFog", DisableFog, {"glDisable(GL_FOG)"}},
                      TRoutineCase{"EnableBlending", EnableBlending, {"glEnable(GL_BLEND)"}},
                      TRoutineCase{"DisableBlending", DisableBlending, {"glDisable(GL_BLEND)"}},
                      TRoutineCase{"EnableCulling", EnableCulling, {"glEnable(GL_CULL_FACE)"}},
                      TRoutineCase{"EnableDepthTest", EnableDepthTest, {"glEnable(GL_DEPTH_TEST)"}},
                      TRoutineCase{"DisableDepthTest", DisableDepthTest, {"glDisable(GL_DEPTH_TEST)"}},
                      TRoutineCase{"EnableLighting", EnableLighting, {"glEnable(GL_LIGHTING)"}},
                      TRoutineCase{"DisableLighting", DisableLighting, {"glDisable(GL_LIGHTING)"}},
                      TRoutineCase{"EnableTexturing", EnableTexturing,
                                   {"glEnable(GL_TEXTURE_1D)", "glEnable(GL_TEXTURE_2D)"}},
                      TRoutineCase{"DisableTexturing", DisableTexturing,
                                   {"glDisable(GL_TEXTURE_1D)", "glDisable(GL_TEXTURE_2D)"}},
                      TRoutineCase{"DisableStencilTest", DisableStencilTest, {"glDisable(GL_STENCIL_TEST)"}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
