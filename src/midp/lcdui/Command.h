// javax.microedition.lcdui.Command: a labelled command. The host shows no commands; it only
// keeps what the game gave.
#pragma once

#include "java/lang.h"

namespace javax::microedition::lcdui {

// Holds the labels, type and priority given to a constructor and hands them back through getters;
// there are no setters.
class Command {
public:
    static constexpr jint SCREEN = 1;
    static constexpr jint BACK = 2;
    static constexpr jint CANCEL = 3;
    static constexpr jint OK = 4;
    static constexpr jint HELP = 5;
    static constexpr jint STOP = 6;
    static constexpr jint EXIT = 7;
    static constexpr jint ITEM = 8;

    // The long label stays default-constructed here, and getLongLabel() does not fall back to the
    // short one.
    Command(java::lang::String label, jint commandType, jint priority)
        : emuLabel(std::move(label)), emuCommandType(commandType), emuPriority(priority) {}
    Command(java::lang::String shortLabel, java::lang::String longLabel, jint commandType,
            jint priority)
        : emuLabel(std::move(shortLabel)), emuLongLabel(std::move(longLabel)),
          emuCommandType(commandType), emuPriority(priority) {}

    java::lang::String getLabel() const { return emuLabel; }
    java::lang::String getLongLabel() const { return emuLongLabel; }
    jint getCommandType() const { return emuCommandType; }
    jint getPriority() const { return emuPriority; }

private:
    java::lang::String emuLabel;
    java::lang::String emuLongLabel;
    // Type and priority are stored unchecked: a type of 99 is returned as 99, although the
    // constants run from 1 to 8.
    jint emuCommandType = 0;
    jint emuPriority = 0;
};

} // namespace javax::microedition::lcdui
