// java.lang.Runnable.
#pragma once

namespace java::lang {

// Supplies the body that Thread::run calls when given a target.
class Runnable {
public:
    virtual ~Runnable() = default;
    virtual void run() = 0;
};

} // namespace java::lang
