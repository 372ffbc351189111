// javax.microedition.io.Connection: networking is not offered, so no connection is ever made.
#pragma once

namespace javax::microedition::io {

class Connection {
public:
    virtual ~Connection() = default;
    virtual void close() = 0;
};

} // namespace javax::microedition::io
