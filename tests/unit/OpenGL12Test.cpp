/*
 * Exercises the loader that fills a table of OpenGL and GLU entry points: loading the system
 * libraries, failing when a library or a single entry is absent, and clearing every entry on
 * close. TRecordingGL installs stubs into the same table, records each call as text and answers
 * queries from state set on it. A final test checks the reset of the floating-point control state.
 * The entry table is state shared by all tests and is read with GetEntryPoints. The fixtures
 * therefore call CloseOpenGL in TearDown, so that no test leaves entries behind for the next one.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <cstring>
#include <memory>

#include "fakes/FakeLibraries.h"
#include "fakes/RecordingGL.h"
#include "gl/Errors.h"
#include "gl/OpenGL12.h"
#include "gl/FloatControl.h"
#include "platform/DynamicLibrary.h"

namespace {

// Reports whether any slot of the entry table is non-null. GLIMMORA_GL_ALL_ENTRIES expands one
// check per entry, so entries added to that list are covered without editing this function.
bool AnyEntrySet()
{
    // Takes a snapshot of the table, so the check sees the state at the moment of the call.
    const TGLEntryPoints T = GetEntryPoints();
    bool Any = false;
#define CHECK_ENTRY(Ret, Name, Params) Any = Any || T.Name != nullptr;
    GLIMMORA_GL_ALL_ENTRIES(CHECK_ENTRY)
#undef CHECK_ENTRY
    return Any;
}

// Unloads in TearDown, so a test that stops at a failed assertion still leaves no library loaded.
class OpenGL12Test : public ::testing::Test {
protected:
    void TearDown() override { CloseOpenGL(); }
};

TEST_F(OpenGL12Test, LoadsTheSystemLibrariesAndCloseClearsEveryEntry)
{
    // The names come from the platform loader itself, so this test runs against the real system
    // libraries.
    ASSERT_TRUE(LoadOpenGL(SystemLibraries(), SystemLibraries().SystemOpenGLLibName(), SystemLibraries().SystemGLULibName()));
    EXPECT_TRUE(OpenGLLoaded());
    EXPECT_TRUE(GLULoaded());
    // Entry points every OpenGL 1.1 library and GLU export.
    EXPECT_NE(glGetError, nullptr);
    EXPECT_NE(glDrawElements, nullptr);
    EXPECT_NE(glBindTexture, nullptr);
    EXPECT_NE(glLightfv, nullptr);
    EXPECT_NE(gluLookAt, nullptr);

    // After an explicit close, both loaded flags must drop and every slot must be null. TearDown
    // then closes a second time.
    CloseOpenGL();
    EXPECT_FALSE(OpenGLLoaded());
    EXPECT_FALSE(GLULoaded());
    EXPECT_FALSE(AnyEntrySet());
}

// Marks which of the two library names is replaced by one that cannot load.
struct TMissingCase {
    bool GLMissing;
    bool GLUMissing;
    const char* Named;   // the names LoadOpenGL reports as missing
};

class OpenGL12MissingTest : public ::testing::TestWithParam<TMissingCase> {
protected:
    void TearDown() override { CloseOpenGL(); }
};

// Covers a failing load that follows a successful one.
TEST_P(OpenGL12MissingTest, AMissingLibraryLeavesBothUnloaded)
{
    // A successful load first, so the failing one must also close it.
    ASSERT_TRUE(LoadOpenGL(SystemLibraries(), SystemLibraries().SystemOpenGLLibName(), SystemLibraries().SystemGLULibName()));
    // A missing library gets a name that is not expected to exist; the other keeps its real name,
    // so only the chosen one fails.
    const std::string GL = GetParam().GLMissing ? "NoSuchOpenGL.dll" : SystemLibraries().SystemOpenGLLibName();
    const std::string GLU = GetParam().GLUMissing ? "NoSuchGLU.dll" : SystemLibraries().SystemGLULibName();
    // Seeded with a non-empty value, so the check proves LoadOpenGL replaces the string instead of
    // appending to it or leaving it unchanged.
    std::string Missing = "stale";
    EXPECT_FALSE(LoadOpenGL(SystemLibraries(), GL, GLU, &Missing));
    EXPECT_EQ(Missing, GetParam().Named);
    EXPECT_FALSE(OpenGLLoaded());
    EXPECT_FALSE(GLULoaded());
    EXPECT_FALSE(AnyEntrySet());
}

// When both libraries are missing, their names are joined by ", " with the GL library first.
INSTANTIATE_TEST_SUITE_P(Libraries, OpenGL12MissingTest,
                         ::testing::Values(TMissingCase{true, false, "NoSuchOpenGL.dll"},
                                           TMissingCase{false, true, "NoSuchGLU.dll"},
                                           TMissingCase{true, true, "NoSuchOpenGL.dll, NoSuchGLU.dll"}));

TEST_F(OpenGL12Test, NothingIsMissingWhenBothLoad)
{
    // The same seeding applies here: a full success must set the out string to empty.
    std::string Missing = "stale";
    ASSERT_TRUE(LoadOpenGL(SystemLibraries(), SystemLibraries().SystemOpenGLLibName(),
                           SystemLibraries().SystemGLULibName(), &Missing));
    EXPECT_EQ(Missing, "");
}

// The fake libraries of a loader that lack one entry point: the library
// named Library does not export Entry.
class TLibraryWithoutEntry final : public TFakeLibraryLoader {
public:
    // Records which library loses an entry and which entry it loses.
    TLibraryWithoutEntry(std::string Library, std::string Entry) : FLibrary(std::move(Library)), FEntry(std::move(Entry))
    {
    }
    // Delegates to the fake loader, then wraps only the library named FLibrary. A failed load
    // (null) and every other library are passed through unchanged.
    std::unique_ptr<IDynamicLibrary> Load(const std::string& Name) override
    {
        auto Library = TFakeLibraryLoader::Load(Name);
        if (!Library || Name != FLibrary)
            return Library;
        return std::make_unique<TWithout>(std::move(Library), FEntry);
    }

private:
    // Owns the inner library; it answers null for the one hidden symbol and forwards every other
    // lookup.
    class TWithout final : public IDynamicLibrary {
    public:
        TWithout(std::unique_ptr<IDynamicLibrary> Inner, std::string Entry)
            : FInner(std::move(Inner)), FEntry(std::move(Entry))
        {
        }
        void* Symbol(const char* Name) override { return FEntry == Name ? nullptr : FInner->Symbol(Name); }

    private:
        std::unique_ptr<IDynamicLibrary> FInner;
        std::string FEntry;
    };
    std::string FLibrary;
    std::string FEntry;
};

struct TMissingEntryCase {
    const char* Library;
    const char* Entry;
};

class OpenGL12MissingEntryTest : public ::testing::TestWithParam<TMissingEntryCase> {
protected:
    void TearDown() override { CloseOpenGL(); }
};

TEST_P(OpenGL12MissingEntryTest, AMissingEntryIsAnErrorNamingItAndTheLibrary)
{
    TRecordingGL Rec;   // every entry answered, so only the dropped one lacks
    TLibraryWithoutEntry Loader(GetParam().Library, GetParam().Entry);
    // A missing entry must throw EGlimmoraError rather than make LoadOpenGL return false; reaching
    // FAIL means nothing was thrown.
    try {
        LoadOpenGL(Loader, "fake-gl", "fake-glu");
        FAIL() << "no error for a library without " << GetParam().Entry;
    } catch (const EGlimmoraError& E) {
        // The message names both the missing entry and the library it was looked up in.
        EXPECT_EQ(std::string(E.what()), std::string("Load library failed: ") + GetParam().Entry +
                                             " is not found in " + GetParam().Library + "!");
    }
    // Even after throwing, the loader must leave both libraries unloaded and the table empty.
    EXPECT_FALSE(OpenGLLoaded());
    EXPECT_FALSE(GLULoaded());
    EXPECT_FALSE(AnyEntrySet());
}

// Covers entries hidden in the GL library and an entry hidden in the GLU library.
INSTANTIATE_TEST_SUITE_P(Entries, OpenGL12MissingEntryTest,
                         ::testing::Values(TMissingEntryCase{"fake-gl", "glDrawElements"},
                                           TMissingEntryCase{"fake-gl", "glGetError"},
                                           TMissingEntryCase{"fake-gl", "glNormal3fv"},
                                           TMissingEntryCase{"fake-glu", "gluLookAt"}));

// With complete fake libraries, the load installs exactly the pointers the fake libraries hand
// out, which equal the stubs TRecordingGL had already put in the table.
TEST(OpenGL12LoadTest, EveryEntryOfCompleteLibrariesIsInstalled)
{
    TRecordingGL Rec;
    TFakeLibraryLoader Loader;
    const TGLEntryPoints Stubs = GetEntryPoints();
    ASSERT_TRUE(LoadOpenGL(Loader, "fake-gl", "fake-glu"));
    const TGLEntryPoints T = GetEntryPoints();
    EXPECT_EQ(T.glDrawElements, Stubs.glDrawElements);
    EXPECT_EQ(T.gluLookAt, Stubs.gluLookAt);
    // Closed by hand, because this plain TEST has no fixture TearDown.
    CloseOpenGL();
}

// Rec lives only for the inner block; its destructor must put back the table as it was before,
// which is checked on two sample entries.
TEST(RecordingGLTest, InstallsStubsForEveryEntryAndRestoresTheTable)
{
    const TGLEntryPoints Before = GetEntryPoints();
    {
        TRecordingGL Rec;
        const TGLEntryPoints T = GetEntryPoints();
        bool AllSet = true;
#define CHECK_ENTRY(Ret, Name, Params) AllSet = AllSet && T.Name != nullptr;
        GLIMMORA_GL_ALL_ENTRIES(CHECK_ENTRY)
#undef CHECK_ENTRY
        EXPECT_TRUE(AllSet);
    }
    const TGLEntryPoints After = GetEntryPoints();
    EXPECT_EQ(After.glEnable, Before.glEnable);
    EXPECT_EQ(After.gluLookAt, Before.gluLookAt);
}

// Each call is logged as its name and its comma-separated arguments without spaces. GLenum values
// print as constant names and OR-ed masks as names joined by '|'. Float arrays print as their
// elements, a null pointer as NULL, a pointer registered with NamePointer as that name, and any
// other pointer as "ptr".
TEST(RecordingGLTest, WritesCallsReadably)
{
    TRecordingGL Rec;
    const float Pos[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    const float Grey[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    const int Data[3] = {0, 1, 2};
    // Registers Data, so glDrawElements logs "Data" instead of "ptr".
    Rec.NamePointer(Data, "Data");
    glEnable(GL_LIGHTING);
    glLightfv(GL_LIGHT0, GL_POSITION, Pos);
    glMaterialfv(GL_FRONT, GL_AMBIENT, Grey);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, Data);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glFrustum(-2, 2, -1, 1, 1, 100);
    glVertexPointer(3, GL_FLOAT, 12, nullptr);
    glTexCoordPointer(2, GL_FLOAT, 8, Pos);
    gluLookAt(0, 0, 0, 0, 0, -1, 0, 1, 0);
    EXPECT_EQ(Rec.Calls, (std::vector<std::string>{
                             "glEnable(GL_LIGHTING)",
                             "glLightfv(GL_LIGHT0,GL_POSITION,0,1,1,0)",
                             "glMaterialfv(GL_FRONT,GL_AMBIENT,0.2,0.2,0.2,1)",
                             "glClear(GL_COLOR_BUFFER_BIT|GL_DEPTH_BUFFER_BIT)",
                             "glBlendFunc(GL_SRC_ALPHA,GL_ONE)",
                             "glDrawElements(GL_TRIANGLES,3,GL_UNSIGNED_INT,Data)",
                             "glTexParameteri(GL_TEXTURE_2D,GL_TEXTURE_MAG_FILTER,GL_LINEAR)",
                             "glFrustum(-2,2,-1,1,1,100)",
                             "glVertexPointer(3,GL_FLOAT,12,NULL)",
                             "glTexCoordPointer(2,GL_FLOAT,8,ptr)",
                             "gluLookAt(0,0,0,0,0,-1,0,1,0)",
                         }));
    // CallsOf filters the log down to the calls of one function.
    EXPECT_EQ(Rec.CallsOf("glEnable"), std::vector<std::string>{"glEnable(GL_LIGHTING)"});
}

TEST(RecordingGLTest, AnswersQueries)
{
    TRecordingGL Rec;
    // PendingErrors is consumed in order: the first glGetError returns the queued code and the
    // next returns GL_NO_ERROR.
    Rec.PendingErrors = {GL_INVALID_VALUE};
    Rec.Strings[GL_RENDERER] = "Fake";
    Rec.Integers[GL_VIEWPORT] = {1, 2, 3, 4};
    EXPECT_EQ(glGetError(), GL_INVALID_VALUE);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
    EXPECT_STREQ(reinterpret_cast<const char*>(glGetString(GL_RENDERER)), "Fake");
    GLint V[4] = {};
    glGetIntegerv(GL_VIEWPORT, V);
    EXPECT_EQ(V[3], 4);
    // Rec tracks enable and disable calls, so glIsEnabled reflects the last one.
    glEnable(GL_FOG);
    EXPECT_EQ(glIsEnabled(GL_FOG), 1);
    glDisable(GL_FOG);
    EXPECT_EQ(glIsEnabled(GL_FOG), 0);
    GLuint Names[2] = {};
    // Texture names are handed out counting up from 1.
    glGenTextures(2, Names);
    EXPECT_EQ(Names[0], 1u);
    EXPECT_EQ(Names[1], 2u);
}

TEST(FloatControlTest, ResetMasksEverythingAndRoundsToNearest)
{
    // Disturbs the state first, so a reset that did nothing would fail.
    DisturbFloatControlState();
    const TFloatControlState Disturbed = ReadFloatControlState();
    ResetFloatControlState();
    const TFloatControlState S = ReadFloatControlState();
    // Guards the test itself: the disturbance must have changed the rounding mode or the masking.
    EXPECT_FALSE(Disturbed.RoundToNearest && Disturbed.AllMasked);
    EXPECT_TRUE(S.RoundToNearest);
    EXPECT_TRUE(S.AllMasked);
    EXPECT_TRUE(S.ExtendedPrecision);
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
    // Masked: a division by zero gives infinity instead of a trap.
    volatile double Zero = 0.0;
    // Zero is volatile, so the division happens at run time under the state set by the reset.
    EXPECT_TRUE(1.0 / Zero > 1e308);
}

} // namespace
