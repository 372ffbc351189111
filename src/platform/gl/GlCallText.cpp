// Formats recorded OpenGL calls; holds the names of the enum values the host passes.
// The text is meant for test expectations, so it favours names over numbers.
#include "platform/gl/private/GlCallText.h"

#include <GL/gl.h>

#include <charconv>
#include <cstdio>

namespace kxemu::platform::gl {

namespace {

// Builds the text of one OpenGL call, such as name(arg, arg), from its arguments and a string of
// format letters. The constructor writes the name and opening bracket, each add() consumes one
// letter and appends one argument, and finish() closes the bracket and hands the text over.
// Arguments must be added in call order, because pointer arguments depend on earlier ones: the
// last enum tells how many floats to read, and the recorded integers give array counts and index
// types. Enum values are looked up in a fixed table, with numbers or hex as the fallback.
struct EnumName {
    std::uint32_t value;
    const char* name;
};

// The # operator takes the argument unexpanded, so the text is the constant's name while the first
// member becomes its value.
#define KX_ENUM(name)                                                                              \
    { name, #name }
// Values below 0x100 (GL_ZERO, GL_ONE, GL_POINTS, GL_TRIANGLES ...) are ambiguous; their
// arguments carry their own format letter instead.
constexpr EnumName kEnumNames[] = {
    KX_ENUM(GL_NEVER),
    KX_ENUM(GL_LESS),
    KX_ENUM(GL_EQUAL),
    KX_ENUM(GL_LEQUAL),
    KX_ENUM(GL_GREATER),
    KX_ENUM(GL_NOTEQUAL),
    KX_ENUM(GL_GEQUAL),
    KX_ENUM(GL_ALWAYS),
    KX_ENUM(GL_SRC_COLOR),
    KX_ENUM(GL_ONE_MINUS_SRC_COLOR),
    KX_ENUM(GL_SRC_ALPHA),
    KX_ENUM(GL_ONE_MINUS_SRC_ALPHA),
    KX_ENUM(GL_DST_ALPHA),
    KX_ENUM(GL_ONE_MINUS_DST_ALPHA),
    KX_ENUM(GL_DST_COLOR),
    KX_ENUM(GL_ONE_MINUS_DST_COLOR),
    KX_ENUM(GL_SRC_ALPHA_SATURATE),
    KX_ENUM(GL_FRONT),
    KX_ENUM(GL_BACK),
    KX_ENUM(GL_FRONT_AND_BACK),
    KX_ENUM(GL_INVALID_ENUM),
    KX_ENUM(GL_INVALID_VALUE),
    KX_ENUM(GL_INVALID_OPERATION),
    KX_ENUM(GL_OUT_OF_MEMORY),
    KX_ENUM(GL_EXP),
    KX_ENUM(GL_EXP2),
    KX_ENUM(GL_CW),
    KX_ENUM(GL_CCW),
    KX_ENUM(GL_POINT_SMOOTH),
    KX_ENUM(GL_LINE_SMOOTH),
    KX_ENUM(GL_POLYGON_MODE),
    KX_ENUM(GL_POLYGON_SMOOTH),
    KX_ENUM(GL_CULL_FACE),
    KX_ENUM(GL_CULL_FACE_MODE),
    KX_ENUM(GL_FRONT_FACE),
    KX_ENUM(GL_LIGHTING),
    KX_ENUM(GL_LIGHT_MODEL_LOCAL_VIEWER),
    KX_ENUM(GL_LIGHT_MODEL_TWO_SIDE),
    KX_ENUM(GL_LIGHT_MODEL_AMBIENT),
    KX_ENUM(GL_SHADE_MODEL),
    KX_ENUM(GL_COLOR_MATERIAL),
    KX_ENUM(GL_FOG),
    KX_ENUM(GL_FOG_DENSITY),
    KX_ENUM(GL_FOG_START),
    KX_ENUM(GL_FOG_END),
    KX_ENUM(GL_FOG_MODE),
    KX_ENUM(GL_FOG_COLOR),
    KX_ENUM(GL_DEPTH_RANGE),
    KX_ENUM(GL_DEPTH_TEST),
    KX_ENUM(GL_DEPTH_WRITEMASK),
    KX_ENUM(GL_DEPTH_CLEAR_VALUE),
    KX_ENUM(GL_DEPTH_FUNC),
    KX_ENUM(GL_MATRIX_MODE),
    KX_ENUM(GL_NORMALIZE),
    KX_ENUM(GL_VIEWPORT),
    KX_ENUM(GL_MODELVIEW_MATRIX),
    KX_ENUM(GL_PROJECTION_MATRIX),
    KX_ENUM(GL_TEXTURE_MATRIX),
    KX_ENUM(GL_ALPHA_TEST),
    KX_ENUM(GL_ALPHA_TEST_FUNC),
    KX_ENUM(GL_ALPHA_TEST_REF),
    KX_ENUM(GL_DITHER),
    KX_ENUM(GL_BLEND),
    KX_ENUM(GL_LOGIC_OP),
    KX_ENUM(GL_SCISSOR_BOX),
    KX_ENUM(GL_SCISSOR_TEST),
    KX_ENUM(GL_COLOR_CLEAR_VALUE),
    KX_ENUM(GL_COLOR_WRITEMASK),
    KX_ENUM(GL_PERSPECTIVE_CORRECTION_HINT),
    KX_ENUM(GL_POINT_SMOOTH_HINT),
    KX_ENUM(GL_LINE_SMOOTH_HINT),
    KX_ENUM(GL_POLYGON_SMOOTH_HINT),
    KX_ENUM(GL_FOG_HINT),
    KX_ENUM(GL_UNPACK_ROW_LENGTH),
    KX_ENUM(GL_UNPACK_ALIGNMENT),
    KX_ENUM(GL_PACK_ROW_LENGTH),
    KX_ENUM(GL_UNPACK_SKIP_PIXELS),
    KX_ENUM(GL_UNPACK_SKIP_ROWS),
    KX_ENUM(GL_PACK_ALIGNMENT),
    KX_ENUM(GL_MAX_TEXTURE_SIZE),
    KX_ENUM(GL_MAX_VIEWPORT_DIMS),
    KX_ENUM(GL_RED_BITS),
    KX_ENUM(GL_DEPTH_BITS),
    KX_ENUM(GL_TEXTURE_2D),
    KX_ENUM(GL_TEXTURE_BORDER_COLOR),
    KX_ENUM(GL_DONT_CARE),
    KX_ENUM(GL_FASTEST),
    KX_ENUM(GL_NICEST),
    KX_ENUM(GL_AMBIENT),
    KX_ENUM(GL_DIFFUSE),
    KX_ENUM(GL_SPECULAR),
    KX_ENUM(GL_POSITION),
    KX_ENUM(GL_SPOT_DIRECTION),
    KX_ENUM(GL_SPOT_EXPONENT),
    KX_ENUM(GL_SPOT_CUTOFF),
    KX_ENUM(GL_CONSTANT_ATTENUATION),
    KX_ENUM(GL_LINEAR_ATTENUATION),
    KX_ENUM(GL_QUADRATIC_ATTENUATION),
    KX_ENUM(GL_BYTE),
    KX_ENUM(GL_UNSIGNED_BYTE),
    KX_ENUM(GL_SHORT),
    KX_ENUM(GL_UNSIGNED_SHORT),
    KX_ENUM(GL_INT),
    KX_ENUM(GL_UNSIGNED_INT),
    KX_ENUM(GL_FLOAT),
    KX_ENUM(GL_DOUBLE),
    KX_ENUM(GL_EMISSION),
    KX_ENUM(GL_SHININESS),
    KX_ENUM(GL_AMBIENT_AND_DIFFUSE),
    KX_ENUM(GL_MODELVIEW),
    KX_ENUM(GL_PROJECTION),
    KX_ENUM(GL_TEXTURE),
    KX_ENUM(GL_COLOR),
    KX_ENUM(GL_DEPTH),
    KX_ENUM(GL_COLOR_INDEX),
    KX_ENUM(GL_RED),
    KX_ENUM(GL_GREEN),
    KX_ENUM(GL_BLUE),
    KX_ENUM(GL_ALPHA),
    KX_ENUM(GL_RGB),
    KX_ENUM(GL_RGBA),
    KX_ENUM(GL_LUMINANCE),
    KX_ENUM(GL_LUMINANCE_ALPHA),
    KX_ENUM(GL_BITMAP),
    KX_ENUM(GL_POINT),
    KX_ENUM(GL_LINE),
    KX_ENUM(GL_FILL),
    KX_ENUM(GL_FLAT),
    KX_ENUM(GL_SMOOTH),
    KX_ENUM(GL_VENDOR),
    KX_ENUM(GL_RENDERER),
    KX_ENUM(GL_VERSION),
    KX_ENUM(GL_EXTENSIONS),
    KX_ENUM(GL_MODULATE),
    KX_ENUM(GL_DECAL),
    KX_ENUM(GL_TEXTURE_ENV_MODE),
    KX_ENUM(GL_TEXTURE_ENV_COLOR),
    KX_ENUM(GL_TEXTURE_ENV),
    KX_ENUM(GL_NEAREST),
    KX_ENUM(GL_LINEAR),
    KX_ENUM(GL_NEAREST_MIPMAP_NEAREST),
    KX_ENUM(GL_LINEAR_MIPMAP_NEAREST),
    KX_ENUM(GL_NEAREST_MIPMAP_LINEAR),
    KX_ENUM(GL_LINEAR_MIPMAP_LINEAR),
    KX_ENUM(GL_TEXTURE_MAG_FILTER),
    KX_ENUM(GL_TEXTURE_MIN_FILTER),
    KX_ENUM(GL_TEXTURE_WRAP_S),
    KX_ENUM(GL_TEXTURE_WRAP_T),
    KX_ENUM(GL_CLAMP),
    KX_ENUM(GL_REPEAT),
    KX_ENUM(GL_POLYGON_OFFSET_FILL),
    KX_ENUM(GL_POLYGON_OFFSET_LINE),
    KX_ENUM(GL_POLYGON_OFFSET_POINT),
    KX_ENUM(GL_RGB8),
    KX_ENUM(GL_RGBA8),
    KX_ENUM(GL_TEXTURE_BINDING_2D),
    KX_ENUM(GL_VERTEX_ARRAY),
    KX_ENUM(GL_NORMAL_ARRAY),
    KX_ENUM(GL_COLOR_ARRAY),
    KX_ENUM(GL_TEXTURE_COORD_ARRAY),
    KX_ENUM(GL_LIGHT0),
    KX_ENUM(GL_LIGHT1),
    KX_ENUM(GL_LIGHT2),
    KX_ENUM(GL_LIGHT3),
    KX_ENUM(GL_LIGHT4),
    KX_ENUM(GL_LIGHT5),
    KX_ENUM(GL_LIGHT6),
    KX_ENUM(GL_LIGHT7),
    KX_ENUM(GL_BGRA),
    KX_ENUM(GL_MULTISAMPLE),
    KX_ENUM(GL_CLAMP_TO_EDGE),
    KX_ENUM(GL_GENERATE_MIPMAP),
    KX_ENUM(GL_RESCALE_NORMAL),
    KX_ENUM(GL_LIGHT_MODEL_COLOR_CONTROL),
    KX_ENUM(GL_SINGLE_COLOR),
    KX_ENUM(GL_SEPARATE_SPECULAR_COLOR),
    KX_ENUM(GL_TEXTURE0),
    KX_ENUM(GL_TEXTURE1),
    KX_ENUM(GL_TEXTURE2),
    KX_ENUM(GL_TEXTURE3),
    KX_ENUM(GL_ACTIVE_TEXTURE),
    KX_ENUM(GL_CLIENT_ACTIVE_TEXTURE),
    KX_ENUM(GL_MAX_TEXTURE_UNITS),
    KX_ENUM(GL_COMBINE),
    KX_ENUM(GL_ADD),
    KX_ENUM(GL_REPLACE),
    KX_ENUM(GL_BACK_LEFT),
    KX_ENUM(GL_FRONT_LEFT),
    KX_ENUM(GL_UNSIGNED_INT_8_8_8_8),
    KX_ENUM(GL_UNSIGNED_INT_8_8_8_8_REV),
};
#undef KX_ENUM

struct BitName {
    std::uint32_t bit;
    const char* name;
};
// The order here is the order in the text, whatever order the caller combined the bits in.
constexpr BitName kClearBits[] = {{GL_COLOR_BUFFER_BIT, "GL_COLOR_BUFFER_BIT"},
                                  {GL_DEPTH_BUFFER_BIT, "GL_DEPTH_BUFFER_BIT"},
                                  {GL_STENCIL_BUFFER_BIT, "GL_STENCIL_BUFFER_BIT"},
                                  {GL_ACCUM_BUFFER_BIT, "GL_ACCUM_BUFFER_BIT"}};

// Indexed by the primitive's enum value, GL_POINTS = 0 to GL_POLYGON = 9, so the order must not
// change.
constexpr const char* kPrimitiveNames[] = {
    "GL_POINTS",         "GL_LINES",        "GL_LINE_LOOP", "GL_LINE_STRIP", "GL_TRIANGLES",
    "GL_TRIANGLE_STRIP", "GL_TRIANGLE_FAN", "GL_QUADS",     "GL_QUAD_STRIP", "GL_POLYGON"};

template <class T> void appendNumber(std::string& out, T value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void appendHex(std::string& out, std::uint32_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%X", value);
    out += buffer;
}

void appendEnum(std::string& out, std::uint32_t value) {
    if (const char* name = enumName(value)) {
        out += name;
    } else {
        appendHex(out, value);
    }
}

// Names the known bits and puts what is left in hex at the end, so no bit is lost: 0x4101 gives
// "GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | 0x1". An empty mask is written as 0.
void appendClearMask(std::string& out, std::uint32_t mask) {
    if (mask == 0) {
        out += '0';
        return;
    }
    bool first = true;
    for (const BitName& bit : kClearBits) {
        if (mask & bit.bit) {
            out += first ? "" : " | ";
            out += bit.name;
            // Named bits are removed, so that after the loop the mask holds only the unknown ones.
            mask &= ~bit.bit;
            first = false;
        }
    }
    if (mask != 0) {
        out += first ? "" : " | ";
        appendHex(out, mask);
    }
}

} // namespace

// A linear search in which the first match wins. Null means the value is not in the table, which
// includes the small values such as 0 and 1; callers must choose their own fallback.
const char* enumName(std::uint32_t value) {
    for (const EnumName& entry : kEnumNames) {
        if (entry.value == value) {
            return entry.name;
        }
    }
    return nullptr;
}

// How many values a parameter's array holds. GlCallText reads that many floats through the
// caller's pointer, so a count that is too high would read past the array, and a vector parameter
// not listed here is shown with its first value only.
int valuesPerName(std::uint32_t pname) {
    switch (pname) {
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
    case GL_COLOR_CLEAR_VALUE:
    case GL_COLOR_WRITEMASK:
    case GL_VIEWPORT:
    case GL_SCISSOR_BOX:
    case GL_CURRENT_COLOR:
        return 4;
    case GL_SPOT_DIRECTION:
        return 3;
    case GL_DEPTH_RANGE:
    case GL_MAX_VIEWPORT_DIMS:
        return 2;
    case GL_MODELVIEW_MATRIX:
    case GL_PROJECTION_MATRIX:
    case GL_TEXTURE_MATRIX:
        return 16;
    default:
        return 1;
    }
}

// Only the pointer to the format letters is kept, so the string must stay alive until the last
// add(). The bracket appended here is also what separate() looks for.
GlCallText::GlCallText(const char* name, const char* formats) : m_text(name), m_format(formats) {
    m_text += '(';
}

char GlCallText::nextFormat() {
    // Once the letters run out the position stays on the terminator and further arguments count as
    // 'i', which prints integers in decimal and non-null pointers as "ptr".
    return *m_format ? *m_format++ : 'i';
}

void GlCallText::separate() {
    // The text ends in '(' only before the first argument, since no argument's own text ends that
    // way.
    if (m_text.back() != '(') {
        m_text += ", ";
    }
}

void GlCallText::add(std::int64_t value) {
    const char format = nextFormat();
    // Names and hex use the low 32 bits, while decimal output keeps the full signed value: -1 is
    // "-1" as a number but 0xFFFFFFFF under 'x'.
    const auto bits = static_cast<std::uint32_t>(value);
    separate();
    // Recorded whatever the letter, because 'U' and 'I' find their counts by position from the end
    // of this list.
    m_integers.push_back(value);
    switch (format) {
    case 'e':
        // Only 'e' sets this, so a later 'v' pointer takes its length from the last argument
        // marked 'e'. In glLightfv(GL_LIGHT0, GL_POSITION, p), with both enums marked so,
        // GL_POSITION wins and gives four floats.
        m_lastEnum = bits;
        appendEnum(m_text, bits);
        break;
    // For arguments that may be an enum or a plain number: 0x2601 becomes GL_LINEAR, while 4 stays
    // "4" and not hex.
    case 'n':
        if (enumName(bits) != nullptr) {
            m_text += enumName(bits);
        } else {
            appendNumber(m_text, value);
        }
        break;
    // For arguments where 0 and 1 mean GL_ZERO and GL_ONE, which the table leaves out as
    // ambiguous.
    case 'b':
        if (bits <= 1) {
            m_text += bits == 0 ? "GL_ZERO" : "GL_ONE";
        } else {
            appendEnum(m_text, bits);
        }
        break;
    // For primitive modes: 4 is GL_TRIANGLES, and 10 lies past the names and becomes 0xA.
    case 'm':
        if (bits < std::size(kPrimitiveNames)) {
            m_text += kPrimitiveNames[bits];
        } else {
            appendHex(m_text, bits);
        }
        break;
    case 'z':
        m_text += bits != 0 ? "GL_TRUE" : "GL_FALSE";
        break;
    case 'c':
        appendClearMask(m_text, bits);
        break;
    case 'x':
        appendHex(m_text, bits);
        break;
    default:
        appendNumber(m_text, value);
        break;
    }
}

void GlCallText::add(float value) {
    // The letter is not used, but it must be consumed to keep the following arguments in step with
    // theirs.
    nextFormat();
    separate();
    appendNumber(m_text, value);
}

void GlCallText::add(double value) {
    nextFormat();
    separate();
    appendNumber(m_text, value);
}

// Arrays are read during this call, so the pointer must be valid now and later changes to the data
// do not reach the text. The letter is consumed before the null check, so a null argument does not
// shift the letters after it.
void GlCallText::add(const void* pointer) {
    const char format = nextFormat();
    separate();
    if (pointer == nullptr) {
        m_text += "null";
        return;
    }
    switch (format) {
    case 'v':
        addFloats(static_cast<const float*>(pointer), valuesPerName(m_lastEnum));
        break;
    case 'M':
        addFloats(static_cast<const float*>(pointer), 16);
        break;
    case 'U': {
        const auto* names = static_cast<const std::uint32_t*>(pointer);
        // The count is the integer added just before the pointer: glDeleteTextures(2, names) with
        // names 5 and 6 gives {5, 6}.
        const std::int64_t count = m_integers.empty() ? 0 : m_integers.back();
        m_text += '{';
        for (std::int64_t i = 0; i < count; ++i) {
            m_text += i == 0 ? "" : ", ";
            appendNumber(m_text, names[i]);
        }
        m_text += '}';
        break;
    }
    case 'I':
        addIndices(pointer);
        break;
    default:
        m_text += "ptr";
        break;
    }
}

void GlCallText::addFloats(const float* values, int count) {
    m_text += '{';
    for (int i = 0; i < count; ++i) {
        m_text += i == 0 ? "" : ", ";
        appendNumber(m_text, values[i]);
    }
    m_text += '}';
}

// glDrawElements(mode, count, type, indices): the count and type are the last two integers.
void GlCallText::addIndices(const void* indices) {
    // For glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_SHORT, p) the list holds 4, 3, 0x1403, so
    // the count is 3 and the type 0x1403. With fewer than two integers recorded the count is 0 and
    // the result is "{}".
    const std::size_t n = m_integers.size();
    const std::int64_t count = n >= 2 ? m_integers[n - 2] : 0;
    const auto type = n >= 1 ? static_cast<std::uint32_t>(m_integers[n - 1]) : 0u;
    m_text += '{';
    for (std::int64_t i = 0; i < count; ++i) {
        m_text += i == 0 ? "" : ", ";
        if (type == GL_UNSIGNED_BYTE) {
            // to_chars formats an 8-bit unsigned value as a number, so index 65 prints as "65" and
            // not "A".
            appendNumber(m_text, static_cast<const std::uint8_t*>(indices)[i]);
        } else if (type == GL_UNSIGNED_SHORT) {
            appendNumber(m_text, static_cast<const std::uint16_t*>(indices)[i]);
        } else {
            // A type that is neither byte nor short is read as 32-bit indices.
            appendNumber(m_text, static_cast<const std::uint32_t*>(indices)[i]);
        }
    }
    m_text += '}';
}

std::string GlCallText::finish() {
    m_text += ')';
    // The text is moved out, so this is the last call on the object.
    return std::move(m_text);
}

} // namespace kxemu::platform::gl
