// javax.microedition.media.Controllable: an object that hands out controls by name.
#pragma once

#include "java/lang.h"
#include "midp/media/Control.h"

#include <memory>

namespace javax::microedition::media {

class Controllable {
public:
    virtual ~Controllable() = default;
    // The control of that interface name, or null.
    virtual std::shared_ptr<Control> getControl(const java::lang::String& controlType) = 0;
    // All controls; null when the object offers none as a list.
    virtual java::lang::Array<std::shared_ptr<Control>> getControls() = 0;
};

} // namespace javax::microedition::media
