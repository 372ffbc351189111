// The list of every OpenGL entry point the host calls, written once and expanded into the
// dispatch table, its libGL implementation, the recorder and the do-nothing table.
#pragma once

// The frame buffer object entry points are declared only with the extension prototypes.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES
#endif
#include <GL/gl.h>
#include <GL/glu.h>

// X(return type, name, (parameters), (argument names), "argument formats")
//
// One format letter per argument says how the recorder prints it:
//   i  signed integer          u  unsigned integer         f  float        d  double
//   e  enum by name            n  integer that is often an enum value (texture filters...)
//   b  blend factor            m  primitive mode           z  GL_TRUE / GL_FALSE
//   c  glClear mask            x  other bit masks, in hex
//   v  floats, as many as the preceding enum names         M  16 floats (a matrix)
//   U  unsigned integers, as many as the preceding count   I  glDrawElements' indices
//   p  a pointer whose contents are not printed ("ptr" or "null")
#define KX_GL_FUNCTIONS(X)                                                                         \
    /* state */                                                                                    \
    X(void, glEnable, (GLenum cap), (cap), "e")                                                    \
    X(void, glDisable, (GLenum cap), (cap), "e")                                                   \
    X(GLboolean, glIsEnabled, (GLenum cap), (cap), "e")                                            \
    X(void, glEnableClientState, (GLenum array), (array), "e")                                     \
    X(void, glDisableClientState, (GLenum array), (array), "e")                                    \
    X(void, glHint, (GLenum target, GLenum mode), (target, mode), "ee")                            \
    X(GLenum, glGetError, (), (), "")                                                              \
    X(void, glGetIntegerv, (GLenum pname, GLint * params), (pname, params), "ep")                  \
    X(void, glGetFloatv, (GLenum pname, GLfloat * params), (pname, params), "ep")                  \
    X(const GLubyte*, glGetString, (GLenum name), (name), "e")                                     \
    X(void, glFinish, (), (), "")                                                                  \
    X(void, glFlush, (), (), "")                                                                   \
    X(void, glPushAttrib, (GLbitfield mask), (mask), "x")                                          \
    X(void, glPopAttrib, (), (), "")                                                               \
    X(void, glPushClientAttrib, (GLbitfield mask), (mask), "x")                                    \
    X(void, glPopClientAttrib, (), (), "")                                                         \
    /* matrices and viewport */                                                                    \
    X(void, glMatrixMode, (GLenum mode), (mode), "e")                                              \
    X(void, glLoadIdentity, (), (), "")                                                            \
    X(void, glLoadMatrixf, (const GLfloat* m), (m), "M")                                           \
    X(void, glMultMatrixf, (const GLfloat* m), (m), "M")                                           \
    X(void, glPushMatrix, (), (), "")                                                              \
    X(void, glPopMatrix, (), (), "")                                                               \
    X(void, glTranslatef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z), "fff")                     \
    X(void, glRotatef, (GLfloat angle, GLfloat x, GLfloat y, GLfloat z), (angle, x, y, z), "ffff") \
    X(void, glScalef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z), "fff")                         \
    X(void, glOrtho,                                                                               \
      (GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear,               \
       GLdouble zFar),                                                                             \
      (left, right, bottom, top, zNear, zFar), "dddddd")                                           \
    X(void, glFrustum,                                                                             \
      (GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear,               \
       GLdouble zFar),                                                                             \
      (left, right, bottom, top, zNear, zFar), "dddddd")                                           \
    X(void, gluOrtho2D, (GLdouble left, GLdouble right, GLdouble bottom, GLdouble top),            \
      (left, right, bottom, top), "dddd")                                                          \
    X(void, glViewport, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height),  \
      "iiii")                                                                                      \
    X(void, glDepthRange, (GLdouble zNear, GLdouble zFar), (zNear, zFar), "dd")                    \
    X(void, glScissor, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height),   \
      "iiii")                                                                                      \
    /* frame buffer */                                                                             \
    X(void, glClear, (GLbitfield mask), (mask), "c")                                               \
    X(void, glClearColor, (GLfloat r, GLfloat g, GLfloat b, GLfloat a), (r, g, b, a), "ffff")      \
    X(void, glClearDepth, (GLdouble depth), (depth), "d")                                          \
    X(void, glBlendFunc, (GLenum sfactor, GLenum dfactor), (sfactor, dfactor), "bb")               \
    X(void, glAlphaFunc, (GLenum func, GLfloat ref), (func, ref), "ef")                            \
    X(void, glDepthFunc, (GLenum func), (func), "e")                                               \
    X(void, glDepthMask, (GLboolean flag), (flag), "z")                                            \
    X(void, glColorMask, (GLboolean r, GLboolean g, GLboolean b, GLboolean a), (r, g, b, a),       \
      "zzzz")                                                                                      \
    X(void, glPolygonOffset, (GLfloat factor, GLfloat units), (factor, units), "ff")               \
    X(void, glPolygonMode, (GLenum face, GLenum mode), (face, mode), "ee")                         \
    X(void, glCullFace, (GLenum mode), (mode), "e")                                                \
    X(void, glFrontFace, (GLenum mode), (mode), "e")                                               \
    X(void, glShadeModel, (GLenum mode), (mode), "e")                                              \
    X(void, glLineWidth, (GLfloat width), (width), "f")                                            \
    X(void, glPointSize, (GLfloat size), (size), "f")                                              \
    /* lighting and fog */                                                                         \
    X(void, glLightf, (GLenum light, GLenum pname, GLfloat param), (light, pname, param), "eef")   \
    X(void, glLightfv, (GLenum light, GLenum pname, const GLfloat* params),                        \
      (light, pname, params), "eev")                                                               \
    X(void, glLightModelf, (GLenum pname, GLfloat param), (pname, param), "ef")                    \
    X(void, glLightModeli, (GLenum pname, GLint param), (pname, param), "en")                      \
    X(void, glLightModelfv, (GLenum pname, const GLfloat* params), (pname, params), "ev")          \
    X(void, glMaterialf, (GLenum face, GLenum pname, GLfloat param), (face, pname, param), "eef")  \
    X(void, glMaterialfv, (GLenum face, GLenum pname, const GLfloat* params),                      \
      (face, pname, params), "eev")                                                                \
    X(void, glColorMaterial, (GLenum face, GLenum mode), (face, mode), "ee")                       \
    X(void, glFogf, (GLenum pname, GLfloat param), (pname, param), "ef")                           \
    X(void, glFogi, (GLenum pname, GLint param), (pname, param), "en")                             \
    X(void, glFogfv, (GLenum pname, const GLfloat* params), (pname, params), "ev")                 \
    /* textures */                                                                                 \
    X(void, glGenTextures, (GLsizei n, GLuint * textures), (n, textures), "ip")                    \
    X(void, glDeleteTextures, (GLsizei n, const GLuint* textures), (n, textures), "iU")            \
    X(void, glBindTexture, (GLenum target, GLuint texture), (target, texture), "eu")               \
    X(void, glTexImage2D,                                                                          \
      (GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height,            \
       GLint border, GLenum format, GLenum type, const GLvoid* pixels),                            \
      (target, level, internalformat, width, height, border, format, type, pixels), "einiiieep")   \
    X(void, glTexSubImage2D,                                                                       \
      (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height,    \
       GLenum format, GLenum type, const GLvoid* pixels),                                          \
      (target, level, xoffset, yoffset, width, height, format, type, pixels), "eiiiiieep")         \
    X(void, glTexParameteri, (GLenum target, GLenum pname, GLint param), (target, pname, param),   \
      "een")                                                                                       \
    X(void, glTexParameterf, (GLenum target, GLenum pname, GLfloat param), (target, pname, param), \
      "eef")                                                                                       \
    X(void, glTexEnvi, (GLenum target, GLenum pname, GLint param), (target, pname, param), "een")  \
    X(void, glTexEnvf, (GLenum target, GLenum pname, GLfloat param), (target, pname, param),       \
      "eef")                                                                                       \
    X(void, glTexEnvfv, (GLenum target, GLenum pname, const GLfloat* params),                      \
      (target, pname, params), "eev")                                                              \
    X(void, glActiveTexture, (GLenum texture), (texture), "e")                                     \
    X(void, glClientActiveTexture, (GLenum texture), (texture), "e")                               \
    /* vertex arrays */                                                                            \
    X(void, glVertexPointer, (GLint size, GLenum type, GLsizei stride, const GLvoid* pointer),     \
      (size, type, stride, pointer), "ieip")                                                       \
    X(void, glNormalPointer, (GLenum type, GLsizei stride, const GLvoid* pointer),                 \
      (type, stride, pointer), "eip")                                                              \
    X(void, glColorPointer, (GLint size, GLenum type, GLsizei stride, const GLvoid* pointer),      \
      (size, type, stride, pointer), "ieip")                                                       \
    X(void, glTexCoordPointer, (GLint size, GLenum type, GLsizei stride, const GLvoid* pointer),   \
      (size, type, stride, pointer), "ieip")                                                       \
    X(void, glDrawArrays, (GLenum mode, GLint first, GLsizei count), (mode, first, count), "mii")  \
    X(void, glDrawElements, (GLenum mode, GLsizei count, GLenum type, const GLvoid* indices),      \
      (mode, count, type, indices), "mieI")                                                        \
    /* immediate mode */                                                                           \
    X(void, glBegin, (GLenum mode), (mode), "m")                                                   \
    X(void, glEnd, (), (), "")                                                                     \
    X(void, glVertex2i, (GLint x, GLint y), (x, y), "ii")                                          \
    X(void, glVertex2f, (GLfloat x, GLfloat y), (x, y), "ff")                                      \
    X(void, glVertex3f, (GLfloat x, GLfloat y, GLfloat z), (x, y, z), "fff")                       \
    X(void, glTexCoord2f, (GLfloat s, GLfloat t), (s, t), "ff")                                    \
    X(void, glTexCoord2d, (GLdouble s, GLdouble t), (s, t), "dd")                                  \
    X(void, glNormal3f, (GLfloat x, GLfloat y, GLfloat z), (x, y, z), "fff")                       \
    X(void, glColor4f, (GLfloat r, GLfloat g, GLfloat b, GLfloat a), (r, g, b, a), "ffff")         \
    X(void, glColor4ub, (GLubyte r, GLubyte g, GLubyte b, GLubyte a), (r, g, b, a), "uuuu")        \
    X(void, glRecti, (GLint x1, GLint y1, GLint x2, GLint y2), (x1, y1, x2, y2), "iiii")           \
    /* pixel transfer */                                                                           \
    X(void, glReadPixels,                                                                          \
      (GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,                \
       GLvoid * pixels),                                                                           \
      (x, y, width, height, format, type, pixels), "iiiieep")                                      \
    X(void, glDrawPixels,                                                                          \
      (GLsizei width, GLsizei height, GLenum format, GLenum type, const GLvoid* pixels),           \
      (width, height, format, type, pixels), "iieep")                                              \
    X(void, glRasterPos2i, (GLint x, GLint y), (x, y), "ii")                                       \
    X(void, glRasterPos2f, (GLfloat x, GLfloat y), (x, y), "ff")                                   \
    X(void, glRasterPos4f, (GLfloat x, GLfloat y, GLfloat z, GLfloat w), (x, y, z, w), "ffff")     \
    X(void, glBitmap,                                                                              \
      (GLsizei width, GLsizei height, GLfloat xorig, GLfloat yorig, GLfloat xmove, GLfloat ymove,  \
       const GLubyte* bitmap),                                                                     \
      (width, height, xorig, yorig, xmove, ymove, bitmap), "iiffffp")                              \
    X(void, glPixelZoom, (GLfloat xfactor, GLfloat yfactor), (xfactor, yfactor), "ff")             \
    X(void, glPixelStorei, (GLenum pname, GLint param), (pname, param), "ei")                      \
    X(void, glReadBuffer, (GLenum mode), (mode), "e")                                              \
    X(void, glDrawBuffer, (GLenum mode), (mode), "e")                                              \
    /* frame buffer objects (OpenGL 3.0 or ARB_framebuffer_object) */                              \
    X(void, glGenFramebuffers, (GLsizei n, GLuint * ids), (n, ids), "ip")                          \
    X(void, glDeleteFramebuffers, (GLsizei n, const GLuint* ids), (n, ids), "ip")                  \
    X(void, glBindFramebuffer, (GLenum target, GLuint id), (target, id), "eu")                     \
    X(GLenum, glCheckFramebufferStatus, (GLenum target), (target), "e")                            \
    X(void, glGenRenderbuffers, (GLsizei n, GLuint * ids), (n, ids), "ip")                         \
    X(void, glDeleteRenderbuffers, (GLsizei n, const GLuint* ids), (n, ids), "ip")                 \
    X(void, glBindRenderbuffer, (GLenum target, GLuint id), (target, id), "eu")                    \
    X(void, glRenderbufferStorage,                                                                 \
      (GLenum target, GLenum internalformat, GLsizei width, GLsizei height),                       \
      (target, internalformat, width, height), "eeii")                                             \
    X(void, glFramebufferRenderbuffer,                                                             \
      (GLenum target, GLenum attachment, GLenum renderbuffertarget, GLuint renderbuffer),          \
      (target, attachment, renderbuffertarget, renderbuffer), "eeeu")
