// Umbrella header of javax.microedition.lcdui.
#pragma once

#include "midp/lcdui/Canvas.h"
#include "midp/lcdui/Command.h"
#include "midp/lcdui/CommandListener.h"
#include "midp/lcdui/Display.h"
#include "midp/lcdui/Displayable.h"
#include "midp/lcdui/Font.h"
#include "midp/lcdui/Form.h"
#include "midp/lcdui/Graphics.h"
#include "midp/lcdui/Image.h"
#include "midp/lcdui/Item.h"
#include "midp/lcdui/ItemCommandListener.h"
#include "midp/lcdui/ItemStateListener.h"
#include "midp/lcdui/List.h"
#include "midp/lcdui/Screen.h"
#include "midp/lcdui/TextField.h"
#include "midp/lcdui/Ticker.h"
