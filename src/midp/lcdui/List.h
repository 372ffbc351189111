// javax.microedition.lcdui.List: accepted and forgotten; nothing is shown or selected.
#pragma once

#include "midp/lcdui/Screen.h"

namespace javax::microedition::lcdui {

// Stands in for a selectable list while keeping neither its elements nor the chosen type, so the
// queries have nothing to consult.
class Command;
class Image;

class List : public Screen {
public:
    // The Choice types.
    static constexpr jint EXCLUSIVE = 1;
    static constexpr jint MULTIPLE = 2;
    static constexpr jint IMPLICIT = 3;
    static constexpr jint POPUP = 4;
    static constexpr jint TEXT_WRAP_DEFAULT = 0;
    static constexpr jint TEXT_WRAP_ON = 1;
    static constexpr jint TEXT_WRAP_OFF = 2;

    // The type is not checked against the Choice values; any number is accepted.
    List(const java::lang::String&, jint) {}
    List(const java::lang::String&, jint, const java::lang::Array<java::lang::String>&,
         const java::lang::Array<std::shared_ptr<Image>>&) {}

    // Stays 0 even for a list built without elements, so it does not prove that element 0 exists.
    jint getSelectedIndex() const { return 0; }
    void setSelectCommand(const std::shared_ptr<Command>&) {}
};

} // namespace javax::microedition::lcdui
