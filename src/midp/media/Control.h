// javax.microedition.media.Control: the marker interface of every player control.
#pragma once

namespace javax::microedition::media {

class Control {
public:
    virtual ~Control() = default;
};

} // namespace javax::microedition::media
