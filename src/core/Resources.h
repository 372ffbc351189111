// The game's packaged resources (its res/ folder, compiled into the executable), looked up by
// name the way a MIDlet reads files from its archive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace kxemu {

class Resources {
public:
    // The bytes of resource `name`, or an empty span with found == false. A leading "/" is
    // ignored: "/img/a.png" and "img/a.png" name the same resource.
    struct Lookup {
        bool found = false;
        std::span<const std::uint8_t> bytes;
    };
    static Lookup find(std::string_view name);
    static void add(std::string_view name, const std::uint8_t* data, std::size_t size);
};

// Registers one resource from a static initialiser (see tools/embed_resources.cpp).
struct ResourceRegistration {
    ResourceRegistration(const char* name, const unsigned char* data, std::size_t size) {
        Resources::add(name, data, size);
    }
};

} // namespace kxemu
