// TOpenGLEngine, the state routines and the item base.
#include "gl/GLClasses.h"

#include "gl/FloatControl.h"

TOpenGLEngine::TOpenGLEngine(IGLContextBackend& Backend, ILibraryLoader& Libraries)
    : FBackend(Backend), FLibraries(Libraries)
{
    // SetDefaults gives the same values as the member initializers; the library names are set
    // afterwards and may be replaced before InitOpenGL, since LoadLibraries loads by these names.
    SetDefaults();
    OpenGLLibName = Libraries.SystemOpenGLLibName();
    GLULibName = Libraries.SystemGLULibName();
}

TOpenGLEngine::~TOpenGLEngine()
{
    // The context and palette go before the libraries; UnloadLibraries frees the libraries only
    // when LibLoaded is set.
    DoneOpenGL();
    UnloadLibraries();
}

void TOpenGLEngine::SetDefaults()
{
    DoubleBuffer = true;
    Active = false;
    DepthBits = 16;
    AccumBits = 0;
    StencilBits = 0;
    ColorBits = 16;
    Generic = false;
    AlphaBits = 0;
}

void TOpenGLEngine::SetDC(TGLDeviceContext NewDC)
{
    // A context that exists is released from being current before the DC changes; if the release
    // fails, this throws and DC keeps its old value.
    if (RC && !FBackend.ReleaseCurrent())
        throw EGlimmoraError(FBackend.LastErrorMessage());
    DC = NewDC;
}

bool TOpenGLEngine::InitOpenGL()
{
    // SetDC must come first; without a DC nothing is loaded or created.
    if (!DC)
        throw EGlimmoraError("Init OpenGL failed: DC is not assigned!");
    // Both calls throw on failure, so Active becomes true only with the libraries loaded and a
    // context made; when nothing throws, the result is always true.
    LoadLibraries();
    CreateRC();
    Active = true;
    return true;
}

bool TOpenGLEngine::LoadLibraries()
{
    // The message names the files that did not load: on a system without
    // GLU the user learns which package to add.
    std::string Missing;
    // The libraries load once while LibLoaded holds; later calls only reset the floating-point
    // state.
    if (!LibLoaded)
        LibLoaded = LoadOpenGL(FLibraries, OpenGLLibName, GLULibName, &Missing);
    // This runs on every call, whether or not the load succeeded, and before the throw.
    ResetFloatControlState();
    if (!LibLoaded)
        throw EGlimmoraError("Load library failed: OpenGL DLL is not found! (" + Missing + ")");
    return true;
}

bool TOpenGLEngine::CreateRC()
{
    // A second start without DoneOpenGL would otherwise leak the old context.
    DestroyRC();

    TPixelFormatRequest Request;
    Request.DrawToBitmap = FBackend.DrawsToBitmap(DC);
    Request.DoubleBuffer = DoubleBuffer;
    // GDI drawing is asked for only with a single buffer.
    Request.SupportGDI = !DoubleBuffer;
    Request.Generic = Generic;
    Request.ColorBits = ColorBits;
    Request.AlphaBits = AlphaBits;
    Request.AccumBits = AccumBits;
    Request.DepthBits = DepthBits;
    Request.StencilBits = StencilBits;

    const int Format = FBackend.ChoosePixelFormat(DC, Request);
    // A format of 0 means the backend found none that fits the request.
    if (Format == 0)
        throw EGlimmoraError("Create RC failed: pixel format is not choosed!");
    if (!FBackend.SetPixelFormat(DC, Format))
        throw EGlimmoraError("Create RC failed: pixel format is not set!");

    TPixelFormatDescription Chosen;
    // The format granted can differ from the request, so the fields take its real values and a
    // later CreateRC asks for these; if the description fails, the fields keep the requested
    // values.
    if (FBackend.DescribePixelFormat(DC, Format, Chosen)) {
        DoubleBuffer = Chosen.DoubleBuffer;
        ColorBits = Chosen.ColorBits;
        DepthBits = Chosen.DepthBits;
        StencilBits = Chosen.StencilBits;
        AlphaBits = Chosen.AlphaBits;
        AccumBits = Chosen.AccumBits;
        Generic = Chosen.Generic;
    }
    // The palette is stored in Palette and freed by DeletePalette, which DestroyRC calls.
    if (Chosen.NeedPalette && !SetupPalette(Chosen))
        throw EGlimmoraError("Create RC failed: palette is not created!");

    RC = FBackend.CreateContext(DC);
    if (!RC)
        throw EGlimmoraError("Create RC failed: layer context is not created!");
    return true;
}

std::vector<TPaletteEntry> TOpenGLEngine::MakePalette(const TPixelFormatDescription& Description)
{
    // The bits are clamped to 0..8, so the palette has 1 to 256 entries: 8 bits gives 256, 16 is
    // clamped to 8 and also gives 256, and a negative value gives 1.
    const int Bits = Description.ColorBits < 0 ? 0 : (Description.ColorBits > 8 ? 8 : Description.ColorBits);
    const int Count = 1 << Bits;
    // A channel of 0 bits has no levels: it stays 0 instead of dividing by 0.
    auto Level = [](int Index, int ChannelBits, int Shift) -> uint8_t {
        // The shift guard keeps the shift within the bits of an int.
        if (ChannelBits <= 0 || ChannelBits > 8 || Shift < 0 || Shift > 30)
            return 0;
        const int Max = (1 << ChannelBits) - 1;
        // For example, with 3 bits and shift 0, index 5 gives Max 7, 5 & 7 = 5, and 5 * 255 / 7 =
        // 182; with 2 bits and shift 6, index 200 gives 200 >> 6 = 3, and 3 * 255 / 3 = 255.
        return static_cast<uint8_t>(((Index >> Shift) & Max) * 255 / Max);
    };
    std::vector<TPaletteEntry> Entries(static_cast<std::size_t>(Count));
    for (int I = 0; I < Count; ++I) {
        TPaletteEntry& E = Entries[static_cast<std::size_t>(I)];
        E.Red = Level(I, Description.RedBits, Description.RedShift);
        E.Green = Level(I, Description.GreenBits, Description.GreenShift);
        E.Blue = Level(I, Description.BlueBits, Description.BlueShift);
        E.Flags = 0;
    }
    return Entries;
}

bool TOpenGLEngine::SetupPalette(const TPixelFormatDescription& Description)
{
    Palette = FBackend.CreatePalette(DC, MakePalette(Description));
    return Palette != nullptr;
}

void TOpenGLEngine::MakeCurrent()
{
    // On each successful make-current with the libraries loaded, LoadContextEntryPoints fills only
    // the multitexture entries that are still null.
    if (Active && DC && RC && FBackend.MakeCurrent(DC, RC) && LibLoaded)
        LoadContextEntryPoints([this](const char* Name) { return FBackend.ContextEntry(Name); });
}

bool TOpenGLEngine::SetSwapInterval(int Interval) { return Active && RC && FBackend.SetSwapInterval(Interval); }

void TOpenGLEngine::MakeNotCurrent()
{
    // Without an active engine nothing is released.
    if (Active)
        FBackend.ReleaseCurrent();
}

void TOpenGLEngine::DoneOpenGL()
{
    // The libraries stay loaded, so a later InitOpenGL skips loading.
    DestroyRC();
    Active = false;
}

void TOpenGLEngine::DestroyRC()
{
    if (RC) {
        // The context is released from being current before it is deleted.
        FBackend.ReleaseCurrent();
        FBackend.DeleteContext(RC);
        RC = nullptr;
    }
    DeletePalette();
}

void TOpenGLEngine::DeletePalette()
{
    if (Palette) {
        FBackend.DeletePalette(Palette);
        Palette = nullptr;
    }
}

std::string GLErrorMessage(GLenum Code)
{
    switch (Code) {
    case GL_INVALID_ENUM:
        return "OpenGL error: An unacceptable value is specified for an enumerated argument!";
    case GL_INVALID_VALUE:
        return "OpenGL error: A numeric argument is out of range!";
    case GL_INVALID_OPERATION:
        return "OpenGL error: The specified operation is not allowed in the current state!";
    case GL_STACK_OVERFLOW:
        return "OpenGL error: Stack overflow!";
    case GL_STACK_UNDERFLOW:
        return "OpenGL error: Stack underflow!";
    case GL_OUT_OF_MEMORY:
        return "OpenGL error: There is not enough memory left to execute the function!";
    default:
        // Any code not listed above, GL_NO_ERROR included, gives this message.
        return "OpenGL error: Undefined error!";
    }
}

void TOpenGLEngine::CheckError()
{
    // Without a loaded library there is no error state to read.
    if (!glGetError)
        return;
    const GLenum Code = glGetError();
    // glGetError returns one code per call, so any further codes are left for the next CheckError.
    if (Code != GL_NO_ERROR)
        throw EGlimmoraError(GLErrorMessage(Code));
}

void TOpenGLEngine::SwapBuffers(TGLDeviceContext SwapDC)
{
    ResetFloatControlState();
    // glFlush is null until the libraries load; the swap itself is still passed on to the backend.
    if (glFlush)
        glFlush();
    FBackend.SwapBuffers(SwapDC);
}

void TOpenGLEngine::UnloadLibraries()
{
    // CloseOpenGL frees both libraries and clears every entry point.
    if (LibLoaded)
        CloseOpenGL();
    LibLoaded = false;
}

// ---------------------------------------------------------------------------

void DisableFog() { glDisable(GL_FOG); }
void EnableBlending() { glEnable(GL_BLEND); }
void DisableBlending() { glDisable(GL_BLEND); }
void EnableCulling() { glEnable(GL_CULL_FACE); }
void EnableDepthTest() { glEnable(GL_DEPTH_TEST); }
void DisableDepthTest() { glDisable(GL_DEPTH_TEST); }
void EnableLighting() { glEnable(GL_LIGHTING); }
void DisableLighting() { glDisable(GL_LIGHTING); }

void EnableTexturing()
{
    // The 1D and 2D targets are always switched on and off together.
    glEnable(GL_TEXTURE_1D);
    glEnable(GL_TEXTURE_2D);
}

void DisableTexturing()
{
    glDisable(GL_TEXTURE_1D);
    glDisable(GL_TEXTURE_2D);
}

void DisableStencilTest() { glDisable(GL_STENCIL_TEST); }

void SetAmbientLight(float R, float G, float B)
{
    const GLfloat Color[4] = {R, G, B, 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, Color);
}

int32_t TGLItemList::Release()
{
    // The count is read before the delete, so the freed item is never touched again.
    const int32_t Result = --FRefCount;
    if (Result <= 0)
        delete this;
    return Result;
}
