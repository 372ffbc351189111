// javax.microedition.io.Connector: networking is not offered; every open answers none.
#pragma once

#include "java/io.h"
#include "java/lang.h"
#include "midp/io/Connection.h"

#include <memory>

namespace javax::microedition::io {

// Answers each request for a connection or stream with a null pointer, whatever the name, mode or
// flag, without throwing or keeping state. Callers learn of the refusal only from the result, so
// they have to test it before use.
class Connector {
public:
    static constexpr jint READ = 1;
    static constexpr jint WRITE = 2;
    // The modes combine as bits: READ | WRITE is 1 | 2 = 3.
    static constexpr jint READ_WRITE = 3;

    static std::shared_ptr<Connection> open(const java::lang::String&) { return nullptr; }
    static std::shared_ptr<Connection> open(const java::lang::String&, jint) { return nullptr; }
    static std::shared_ptr<Connection> open(const java::lang::String&, jint, bool) {
        return nullptr;
    }
    static std::shared_ptr<java::io::InputStream> openInputStream(const java::lang::String&) {
        return nullptr;
    }
    static std::shared_ptr<java::io::OutputStream> openOutputStream(const java::lang::String&) {
        return nullptr;
    }
    static std::shared_ptr<java::io::DataInputStream>
    openDataInputStream(const java::lang::String&) {
        return nullptr;
    }
    static std::shared_ptr<java::io::DataOutputStream>
    openDataOutputStream(const java::lang::String&) {
        return nullptr;
    }
};

} // namespace javax::microedition::io
