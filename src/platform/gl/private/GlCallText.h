// Formats one OpenGL call as the text the recording table logs ("glScissor(0, 0, 240, 320)"),
// following the per-argument format letters of GlFunctions.h.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace kxemu::platform::gl {

// The number of values a glLightfv / glMaterialfv / glFogfv / glGet* array holds for `pname`.
int valuesPerName(std::uint32_t pname);

class GlCallText {
public:
    GlCallText(const char* name, const char* formats);

    void add(std::int64_t value);
    void add(float value);
    void add(double value);
    void add(const void* pointer);
    std::string finish();

    template <class T> void addArgument(T value) {
        if constexpr (std::is_pointer_v<T>) {
            add(static_cast<const void*>(value));
        } else if constexpr (std::is_floating_point_v<T>) {
            add(value);
        } else {
            add(static_cast<std::int64_t>(value));
        }
    }

private:
    std::string m_text;
    const char* m_format;
    std::vector<std::int64_t> m_integers; // every integer argument so far, for array lengths
    std::uint32_t m_lastEnum = 0;

    char nextFormat();
    void separate();
    void addFloats(const float* values, int count);
    void addIndices(const void* indices);
};

// The name of an OpenGL enum value, or nullptr when it is not one the host uses.
const char* enumName(std::uint32_t value);

} // namespace kxemu::platform::gl
