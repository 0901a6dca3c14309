/*
 * Stands in for the GL entry points during tests: each stub turns its call into a line such as
 * "glViewport(0,0,640,480)" and hands it to the live recorder, and answers queries from tables
 * that the test fills in beforehand. The constructor saves the current entry points, makes itself
 * the one Active recorder and installs the stubs; the destructor puts the saved entry points back.
 * The formatting helpers give every argument a stable text form (enum names, shortest float
 * digits, named pointers), so tests can compare calls as plain strings. Stubs dereference Active,
 * so they may only run while a recorder is alive.
 */
#include "fakes/RecordingGL.h"

#include <charconv>
#include <cstdio>
#include <stdexcept>

namespace {

// The single live recorder; set and cleared only by the constructor and destructor, and read by
// every stub and by P.
TRecordingGL* Active = nullptr;

// --- formatting -------------------------------------------------------------

std::string E(GLenum V) { return GLEnumName(V); }

std::string I(long long V) { return std::to_string(V); }

// With no precision given, to_chars writes the shortest digits that read back to the same value,
// so 0.5 prints as "0.5" and 1.0 as "1".
std::string F(double V)
{
    char Buf[40];
    auto R = std::to_chars(Buf, Buf + sizeof(Buf), V);
    return std::string(Buf, R.ptr);
}

// A separate float overload keeps 0.1f printing as "0.1"; widened to double first, it would print
// as 0.10000000149011612.
std::string F(float V)
{
    char Buf[40];
    auto R = std::to_chars(Buf, Buf + sizeof(Buf), V);
    return std::string(Buf, R.ptr);
}

std::string Mode(GLenum V)
{
    static const char* const Names[] = {"GL_POINTS", "GL_LINES", "GL_LINE_LOOP", "GL_LINE_STRIP",
                                        "GL_TRIANGLES", "GL_TRIANGLE_STRIP", "GL_TRIANGLE_FAN", "GL_QUADS",
                                        "GL_QUAD_STRIP", "GL_POLYGON"};
    // Indexes the table by value, relying on the primitive constants being 0 through 9 in this
    // order; any other value falls back to GLEnumName.
    return V < 10 ? Names[V] : E(V);
}

// Names 0 and 1 as blend factors directly instead of taking whatever name GLEnumName's table holds
// for those values.
std::string Factor(GLenum V) { return V == 0 ? "GL_ZERO" : V == 1 ? "GL_ONE" : E(V); }

// Joins the names of the set buffer bits with "|" and appends any leftover bits as a decimal
// number; for example COLOR|DEPTH gives "GL_COLOR_BUFFER_BIT|GL_DEPTH_BUFFER_BIT".
std::string Mask(GLbitfield V)
{
    std::string S;
    const std::pair<GLbitfield, const char*> Bits[] = {{GL_COLOR_BUFFER_BIT, "GL_COLOR_BUFFER_BIT"},
                                                       {GL_DEPTH_BUFFER_BIT, "GL_DEPTH_BUFFER_BIT"},
                                                       {GL_STENCIL_BUFFER_BIT, "GL_STENCIL_BUFFER_BIT"},
                                                       {GL_ACCUM_BUFFER_BIT, "GL_ACCUM_BUFFER_BIT"}};
    for (auto [Bit, Name] : Bits)
        if (V & Bit) {
            S += S.empty() ? "" : "|";
            S += Name;
            // Clearing each named bit leaves V holding only the bits without a name once the loop
            // ends.
            V &= ~Bit;
        }
    // Also catches a zero mask, which prints as "0" rather than an empty string.
    if (V || S.empty())
        S += (S.empty() ? "" : "|") + I(V);
    return S;
}

std::string P(const void* Ptr) { return Active->PointerName(Ptr); }

// The caller supplies Count because the pointer carries no length; for example {1, 0.5} with Count
// 2 gives "1,0.5".
std::string Floats(const GLfloat* V, int Count)
{
    if (!V)
        return "NULL";
    std::string S;
    for (int N = 0; N < Count; ++N)
        S += (N ? "," : "") + F(V[N]);
    return S;
}

// Prints the N names in brackets, such as "[3,4]".
std::string Names(GLsizei N, const GLuint* V)
{
    if (!V)
        return "NULL";
    std::string S = "[";
    for (GLsizei K = 0; K < N; ++K)
        S += (K ? "," : "") + I(V[K]);
    return S + "]";
}

// An integer parameter that names a constant for these parameter names.
std::string IntParam(GLenum PName, GLint V)
{
    // These parameters carry enum constants passed as integers, so they print as names, for
    // example "GL_LINEAR"; every other integer prints in decimal.
    switch (PName) {
    case GL_TEXTURE_MAG_FILTER:
    case GL_TEXTURE_MIN_FILTER:
    case GL_TEXTURE_WRAP_S:
    case GL_TEXTURE_WRAP_T:
    case GL_TEXTURE_ENV_MODE:
    case GL_TEXTURE_GEN_MODE:
    case GL_FOG_MODE:
    case GL_COMBINE_RGB:
    case GL_COMBINE_ALPHA:
    case GL_SOURCE0_RGB:
    case GL_SOURCE1_RGB:
    case GL_SOURCE2_RGB:
    case GL_SOURCE0_ALPHA:
    case GL_OPERAND0_RGB:
    case GL_OPERAND1_RGB:
    case GL_OPERAND2_RGB:
    case GL_OPERAND0_ALPHA:
        return E(static_cast<GLenum>(V));
    default:
        return I(V);
    }
}

// How many values a vector parameter carries.
int VectorSize(GLenum PName)
{
    // The number of floats the vector stubs read from params; a vector parameter missing from this
    // list would record only its first value.
    switch (PName) {
    case GL_AMBIENT:
    case GL_DIFFUSE:
    case GL_SPECULAR:
    case GL_EMISSION:
    case GL_POSITION:
    case GL_AMBIENT_AND_DIFFUSE:
    case GL_LIGHT_MODEL_AMBIENT:
    case GL_FOG_COLOR:
    case GL_TEXTURE_ENV_COLOR:
    case GL_TEXTURE_BORDER_COLOR:
    case GL_OBJECT_PLANE:
    case GL_EYE_PLANE:
        return 4;
    case GL_SPOT_DIRECTION:
        return 3;
    default:
        return 1;
    }
}

// The fold appends each argument with a comma before all but the first, so Rec("glFlush") gives
// "glFlush()". Every argument must already be text, and "out" marks an output pointer.
template <class... A>
void Rec(const char* Name, const A&... Args)
{
    std::string S = Name;
    S += '(';
    bool First = true;
    ((S += (First ? "" : ","), S += Args, First = false), ...);
    S += ')';
    Active->Record(std::move(S));
}

// Keeps Enabled in step with glEnable and glDisable so that glIsEnabled can answer from it.
void SetCap(GLenum Cap, bool On)
{
    if (On)
        Active->Enabled.insert(Cap);
    else
        Active->Enabled.erase(Cap);
}

// Copies every value stored for PName into Out, so Out must have room for that many. An unknown
// PName zeroes only Out[0], and a null Out writes nothing.
template <class T>
void Answer(const std::map<GLenum, std::vector<T>>& From, GLenum PName, T* Out)
{
    if (!Out)
        return;
    auto It = From.find(PName);
    if (It == From.end()) {
        Out[0] = T{};
        return;
    }
    for (std::size_t K = 0; K < It->second.size(); ++K)
        Out[K] = It->second[K];
}

// --- stubs --------------------------------------------------------------------

namespace Stub {

GLenum GLAPIENTRY glGetError()
{
    Rec("glGetError");
    auto& Q = Active->PendingErrors;
    if (Q.empty())
        return GL_NO_ERROR;
    const GLenum Code = Q.front();
    // Removing from the front returns queued errors in the order the test queued them, one per
    // call.
    Q.erase(Q.begin());
    return Code;
}
const GLubyte* GLAPIENTRY glGetString(GLenum name)
{
    Rec("glGetString", E(name));
    // The returned pointer points into the recorder's stored string for this name.
    return reinterpret_cast<const GLubyte*>(Active->Strings[name].c_str());
}
void GLAPIENTRY glGetIntegerv(GLenum pname, GLint* params) { Rec("glGetIntegerv", E(pname), "out"); Answer(Active->Integers, pname, params); }
GLboolean GLAPIENTRY glIsEnabled(GLenum cap) { Rec("glIsEnabled", E(cap)); return Active->Enabled.count(cap) ? 1 : 0; }
void GLAPIENTRY glEnable(GLenum cap) { Rec("glEnable", E(cap)); SetCap(cap, true); }
void GLAPIENTRY glDisable(GLenum cap) { Rec("glDisable", E(cap)); SetCap(cap, false); }
void GLAPIENTRY glHint(GLenum target, GLenum mode) { Rec("glHint", E(target), E(mode)); }
void GLAPIENTRY glFlush() { Rec("glFlush"); }
void GLAPIENTRY glFinish() { Rec("glFinish"); }
void GLAPIENTRY glViewport(GLint x, GLint y, GLsizei w, GLsizei h) { Rec("glViewport", I(x), I(y), I(w), I(h)); }
void GLAPIENTRY glScissor(GLint x, GLint y, GLsizei w, GLsizei h) { Rec("glScissor", I(x), I(y), I(w), I(h)); }
void GLAPIENTRY glClear(GLbitfield mask) { Rec("glClear", Mask(mask)); }
void GLAPIENTRY glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) { Rec("glClearColor", F(r), F(g), F(b), F(a)); }
void GLAPIENTRY glDepthFunc(GLenum func) { Rec("glDepthFunc", E(func)); }
void GLAPIENTRY glShadeModel(GLenum mode) { Rec("glShadeModel", E(mode)); }
void GLAPIENTRY glPolygonMode(GLenum face, GLenum mode) { Rec("glPolygonMode", E(face), E(mode)); }
void GLAPIENTRY glBlendFunc(GLenum s, GLenum d) { Rec("glBlendFunc", Factor(s), Factor(d)); }
void GLAPIENTRY glAlphaFunc(GLenum func, GLclampf ref) { Rec("glAlphaFunc", E(func), F(ref)); }
void GLAPIENTRY glMatrixMode(GLenum mode) { Rec("glMatrixMode", E(mode)); }
void GLAPIENTRY glLoadIdentity() { Rec("glLoadIdentity"); }
void GLAPIENTRY glPushMatrix() { Rec("glPushMatrix"); }
void GLAPIENTRY glPopMatrix() { Rec("glPopMatrix"); }
void GLAPIENTRY glTranslatef(GLfloat x, GLfloat y, GLfloat z) { Rec("glTranslatef", F(x), F(y), F(z)); }
void GLAPIENTRY glRotatef(GLfloat a, GLfloat x, GLfloat y, GLfloat z) { Rec("glRotatef", F(a), F(x), F(y), F(z)); }
void GLAPIENTRY glFrustum(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) { Rec("glFrustum", F(l), F(r), F(b), F(t), F(n), F(f)); }
void GLAPIENTRY glOrtho(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) { Rec("glOrtho", F(l), F(r), F(b), F(t), F(n), F(f)); }
void GLAPIENTRY glLightf(GLenum light, GLenum pname, GLfloat param) { Rec("glLightf", E(light), E(pname), F(param)); }
void GLAPIENTRY glLightfv(GLenum light, GLenum pname, const GLfloat* params) { Rec("glLightfv", E(light), E(pname), Floats(params, VectorSize(pname))); }
// The light and material queries share one Floats table keyed only by pname, so light and face do
// not select different answers.
void GLAPIENTRY glGetLightfv(GLenum light, GLenum pname, GLfloat* params) { Rec("glGetLightfv", E(light), E(pname), "out"); Answer(Active->Floats, pname, params); }
void GLAPIENTRY glLightModelfv(GLenum pname, const GLfloat* params) { Rec("glLightModelfv", E(pname), Floats(params, VectorSize(pname))); }
void GLAPIENTRY glLightModeli(GLenum pname, GLint param) { Rec("glLightModeli", E(pname), I(param)); }
void GLAPIENTRY glMaterialf(GLenum face, GLenum pname, GLfloat param) { Rec("glMaterialf", E(face), E(pname), F(param)); }
void GLAPIENTRY glMaterialfv(GLenum face, GLenum pname, const GLfloat* params) { Rec("glMaterialfv", E(face), E(pname), Floats(params, VectorSize(pname))); }
void GLAPIENTRY glGetMaterialfv(GLenum face, GLenum pname, GLfloat* params) { Rec("glGetMaterialfv", E(face), E(pname), "out"); Answer(Active->Floats, pname, params); }
void GLAPIENTRY glFogf(GLenum pname, GLfloat param) { Rec("glFogf", E(pname), F(param)); }
void GLAPIENTRY glFogfv(GLenum pname, const GLfloat* params) { Rec("glFogfv", E(pname), Floats(params, VectorSize(pname))); }
void GLAPIENTRY glFogi(GLenum pname, GLint param) { Rec("glFogi", E(pname), IntParam(pname, param)); }
// Names count up from NextTextureName and are never reused; a null textures pointer is still
// recorded but receives nothing.
void GLAPIENTRY glGenTextures(GLsizei n, GLuint* textures)
{
    Rec("glGenTextures", I(n), "out");
    for (GLsizei K = 0; textures && K < n; ++K)
        textures[K] = Active->NextTextureName++;
}
// Only recorded: deleted names stay below NextTextureName, so glIsTexture still reports them.
void GLAPIENTRY glDeleteTextures(GLsizei n, const GLuint* textures) { Rec("glDeleteTextures", I(n), Names(n, textures)); }
void GLAPIENTRY glBindTexture(GLenum target, GLuint texture) { Rec("glBindTexture", E(target), I(texture)); }
// True for any nonzero name below the counter, which includes every name glGenTextures has handed
// out.
GLboolean GLAPIENTRY glIsTexture(GLuint texture) { Rec("glIsTexture", I(texture)); return texture != 0 && texture < Active->NextTextureName; }
void GLAPIENTRY glTexImage1D(GLenum target, GLint level, GLint ifmt, GLsizei w, GLint border, GLenum fmt, GLenum type, const GLvoid* pixels)
{
    // The internal format arrives as GLint and is printed as an enum name.
    Rec("glTexImage1D", E(target), I(level), E(static_cast<GLenum>(ifmt)), I(w), I(border), E(fmt), E(type), P(pixels));
}
void GLAPIENTRY glTexImage2D(GLenum target, GLint level, GLint ifmt, GLsizei w, GLsizei h, GLint border, GLenum fmt, GLenum type, const GLvoid* pixels)
{
    Rec("glTexImage2D", E(target), I(level), E(static_cast<GLenum>(ifmt)), I(w), I(h), I(border), E(fmt), E(type), P(pixels));
}
void GLAPIENTRY glTexParameteri(GLenum target, GLenum pname, GLint param) { Rec("glTexParameteri", E(target), E(pname), IntParam(pname, param)); }
void GLAPIENTRY glTexParameterf(GLenum target, GLenum pname, GLfloat param) { Rec("glTexParameterf", E(target), E(pname), F(param)); }
void GLAPIENTRY glTexEnvi(GLenum target, GLenum pname, GLint param) { Rec("glTexEnvi", E(target), E(pname), IntParam(pname, param)); }
void GLAPIENTRY glTexEnvfv(GLenum target, GLenum pname, const GLfloat* params) { Rec("glTexEnvfv", E(target), E(pname), Floats(params, VectorSize(pname))); }
void GLAPIENTRY glTexGeni(GLenum coord, GLenum pname, GLint param) { Rec("glTexGeni", E(coord), E(pname), IntParam(pname, param)); }
void GLAPIENTRY glPixelStorei(GLenum pname, GLint param) { Rec("glPixelStorei", E(pname), I(param)); }
// Writes nothing into the output buffer, whose contents stay as the caller left them.
void GLAPIENTRY glReadPixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum fmt, GLenum type, GLvoid*)
{
    Rec("glReadPixels", I(x), I(y), I(w), I(h), E(fmt), E(type), "out");
}
void GLAPIENTRY glEnableClientState(GLenum array) { Rec("glEnableClientState", E(array)); Active->ClientStates.insert(array); }
void GLAPIENTRY glDisableClientState(GLenum array) { Rec("glDisableClientState", E(array)); Active->ClientStates.erase(array); }
void GLAPIENTRY glVertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* ptr) { Rec("glVertexPointer", I(size), E(type), I(stride), P(ptr)); }
void GLAPIENTRY glNormalPointer(GLenum type, GLsizei stride, const GLvoid* ptr) { Rec("glNormalPointer", E(type), I(stride), P(ptr)); }
void GLAPIENTRY glColorPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* ptr) { Rec("glColorPointer", I(size), E(type), I(stride), P(ptr)); }
void GLAPIENTRY glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* ptr) { Rec("glTexCoordPointer", I(size), E(type), I(stride), P(ptr)); }
void GLAPIENTRY glDrawArrays(GLenum mode, GLint first, GLsizei count) { Rec("glDrawArrays", Mode(mode), I(first), I(count)); }
void GLAPIENTRY glDrawElements(GLenum mode, GLsizei count, GLenum type, const GLvoid* indices) { Rec("glDrawElements", Mode(mode), I(count), E(type), P(indices)); }
void GLAPIENTRY glColor4fv(const GLfloat* v) { Rec("glColor4fv", Floats(v, 4)); }
void GLAPIENTRY glNormal3fv(const GLfloat* v) { Rec("glNormal3fv", Floats(v, 3)); }
void GLAPIENTRY glActiveTexture(GLenum texture) { Rec("glActiveTexture", E(texture)); }
void GLAPIENTRY glClientActiveTexture(GLenum texture) { Rec("glClientActiveTexture", E(texture)); }

void GLAPIENTRY gluLookAt(GLdouble ex, GLdouble ey, GLdouble ez, GLdouble cx, GLdouble cy, GLdouble cz, GLdouble ux, GLdouble uy, GLdouble uz)
{
    Rec("gluLookAt", F(ex), F(ey), F(ez), F(cx), F(cy), F(cz), F(ux), F(uy), F(uz));
}

} // namespace Stub

} // namespace

// Builds the map once from the GLIMMORA_GL_NAMED_ENUMS list; because emplace keeps an existing
// entry, the first name listed wins when two names share a value. An unnamed value such as 4660
// prints as "0x1234", padded to at least four hex digits.
std::string GLEnumName(GLenum Value)
{
    static const std::map<GLenum, const char*> Names = [] {
        std::map<GLenum, const char*> M;
#define GLIMMORA_GL_NAME(Name, Value) M.emplace(Value, #Name);
        GLIMMORA_GL_NAMED_ENUMS(GLIMMORA_GL_NAME)
#undef GLIMMORA_GL_NAME
        return M;
    }();
    auto It = Names.find(Value);
    if (It != Names.end())
        return It->second;
    char Buf[16];
    std::snprintf(Buf, sizeof(Buf), "0x%04X", Value);
    return Buf;
}

// FSaved is taken before the check, but a second recorder throws before it changes anything; since
// its destructor never runs, the first recorder's stubs and Active stay in place.
TRecordingGL::TRecordingGL() : FSaved(GetEntryPoints())
{
    if (Active)
        throw std::logic_error("TRecordingGL: only one recorder at a time");
    Active = this;
    // Filled from the same entry list as TGLEntryPoints, with each field pointing at the stub of
    // the same name.
    TGLEntryPoints Stubs;
    // A stub missing here fails to compile: every entry point is covered.
#define GLIMMORA_GL_STUB(Ret, Name, Params) Stubs.Name = &Stub::Name;
    GLIMMORA_GL_ALL_ENTRIES(GLIMMORA_GL_STUB)
#undef GLIMMORA_GL_STUB
    SetEntryPoints(Stubs);
}

// Restores the saved entry points before clearing Active, so no stub is left installed without a
// recorder.
TRecordingGL::~TRecordingGL()
{
    SetEntryPoints(FSaved);
    Active = nullptr;
}

// Throws instead of returning a dangling reference when no recorder is alive.
TRecordingGL& TRecordingGL::Current()
{
    if (!Active)
        throw std::logic_error("TRecordingGL: no recorder installed");
    return *Active;
}

// Matches a call only when the name is followed directly by "(", so "glEnable" does not match
// "glEnableClientState(...)".
std::vector<std::string> TRecordingGL::CallsOf(std::string_view Name) const
{
    std::vector<std::string> Result;
    for (const std::string& C : Calls)
        if (C.size() > Name.size() && C.compare(0, Name.size(), Name) == 0 && C[Name.size()] == '(')
            Result.push_back(C);
    return Result;
}

// Null prints "NULL", registered pointers print their given name, and any other pointer prints
// "ptr", so no raw address reaches the recording and recordings stay the same from run to run.
std::string TRecordingGL::PointerName(const void* Pointer) const
{
    if (!Pointer)
        return "NULL";
    auto It = FPointerNames.find(Pointer);
    return It != FPointerNames.end() ? It->second : "ptr";
}
