// javax.microedition.lcdui.ItemCommandListener (never called: forms are not shown).
#pragma once

#include <memory>

namespace javax::microedition::lcdui {

class Command;
class Item;

class ItemCommandListener {
public:
    virtual ~ItemCommandListener() = default;
    virtual void commandAction(std::shared_ptr<Command> c, std::shared_ptr<Item> item) = 0;
};

} // namespace javax::microedition::lcdui
