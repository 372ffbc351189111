// MIDlet classes by name: the game (or a test) registers each of its MIDlet classes with
// KX_MIDLET(ClassName) in its own source file, and the host creates the one named on the
// command line or in the manifest, as a Java host loads a class by name.
//
// The registering file must be linked into the executable directly (not through a static
// library), or the linker drops the registration.
#pragma once

#include "java/lang.h"
#include "midp/midlet/MIDlet.h"

#include <functional>
#include <memory>
#include <type_traits>

namespace kxemu {

class MIDletRegistry {
public:
    using MIDlet = javax::microedition::midlet::MIDlet;
    using Factory = std::function<std::shared_ptr<MIDlet>()>;

    static void add(const java::lang::String& className, Factory factory);
    // A new instance of `className` made with its no-argument constructor. Throws
    // ClassNotFoundException when no class has that name, ClassCastException when the class
    // is not a MIDlet, and whatever its constructor throws.
    static std::shared_ptr<MIDlet> newInstance(const java::lang::String& className);

    // Any default-constructible class may be registered; one that is not a MIDlet is still
    // constructed (as Java would) and then refused.
    template <class T> static std::shared_ptr<MIDlet> instantiate(const char* className) {
        auto instance = std::make_shared<T>();
        if constexpr (std::is_base_of_v<MIDlet, T>) {
            return instance;
        } else {
            throw java::lang::ClassCastException(
                java::lang::String(className) +
                " cannot be cast to javax.microedition.midlet.MIDlet");
        }
    }
};

struct MIDletRegistration {
    MIDletRegistration(const char* className, MIDletRegistry::Factory factory) {
        MIDletRegistry::add(className, std::move(factory));
    }
};

} // namespace kxemu

#define KX_MIDLET_CONCAT_(a, b) a##b
#define KX_MIDLET_CONCAT(a, b) KX_MIDLET_CONCAT_(a, b)
// Registers the class `ClassName` under its own name.
#define KX_MIDLET(ClassName)                                                                       \
    static const ::kxemu::MIDletRegistration KX_MIDLET_CONCAT(kxMIDletRegistration_, __COUNTER__)( \
        #ClassName, [] { return ::kxemu::MIDletRegistry::instantiate<ClassName>(#ClassName); })
