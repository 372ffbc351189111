/*
 * Starts the game once: the launch number is read and saved first, then handed to the canvas,
 * which becomes both the current screen and the body of a new thread. A java::lang::Exception on
 * the way ends in one printed line.
 */
#include "HelloReef.h"

#include "host/Emulator.h"
#include "host/GameInfo.h"
#include "host/MIDletRegistry.h"
#include "java/io.h"
#include "midp/lcdui.h"
#include "midp/rms.h"

using java::io::ByteArrayInputStream;
using java::io::ByteArrayOutputStream;
using java::io::DataInputStream;
using java::io::DataOutputStream;
using java::lang::String;
using java::lang::Thread;
using javax::microedition::lcdui::Display;
using javax::microedition::rms::RecordStore;

KX_MIDLET(HelloReef);
KX_GAME_INFO("Hello Reef", "HelloReef");

void HelloReef::startApp() {
    // MIDP may call startApp again after a pause; a second pass would count another launch and
    // start a second thread.
    if (m_canvas) {
        return;
    }
    try {
        const jint launches = countLaunch();
        kxemu::Emulator::printLine("Hello Reef: launch " + String::valueOf(launches));
        m_canvas = std::make_shared<ReefCanvas>(this, launches);
        Display::getDisplay(this)->setCurrent(m_canvas);
        std::make_shared<Thread>(m_canvas)->start();
    } catch (const java::lang::Exception& e) {
        kxemu::Emulator::printLine("Hello Reef cannot start: " + e.getMessage());
    }
}

jint HelloReef::countLaunch() {
    std::shared_ptr<RecordStore> store = RecordStore::openRecordStore("HelloReef", true);
    jint launches = 0;
    if (store->getNumRecords() > 0) {
        DataInputStream in(std::make_shared<ByteArrayInputStream>(store->getRecord(1)));
        launches = in.readInt();
    }
    ++launches;
    auto bytes = std::make_shared<ByteArrayOutputStream>();
    DataOutputStream(bytes).writeInt(launches);
    const java::lang::Array<jbyte> record = bytes->toByteArray();
    // The first run has nothing to overwrite, so addRecord creates the record, with id 1 in a
    // fresh store; later runs overwrite it, so there stays one record.
    if (store->getNumRecords() > 0) {
        store->setRecord(1, record, 0, record.length());
    } else {
        store->addRecord(record, 0, record.length());
    }
    store->closeRecordStore();
    return launches;
}
