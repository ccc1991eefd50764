// The features cycle end to end: the record read from the virtual module's EEPROM, shown
// and edited in the dialog, and written back.
#include "app/usbdock.h"
#include "features/featuresettings.h"
#include "tests/support/dockfixture.h"
#include "tests/support/scriptedprompts.h"

#include <QComboBox>
#include <QDialog>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

namespace
{

constexpr uint32_t Record = 0x1F88;
constexpr uint16_t EeRead = 0x000C;
constexpr uint16_t EeWrite = 0x000D;
const QString Title = QStringLiteral("Features");

// A combo box gives its visible text, a spin box its bare value: a logo timeout of 5 comes back as
// "5", not "0.5 s". The name must belong to one of the two kinds.
QString shown(QDialog *dialog, const char *name)
{
    if (auto *box = dialog->findChild<QComboBox *>(name)) {
        return box->currentText();
    }
    return QString::number(dialog->findChild<QSpinBox *>(name)->value());
}

// Sets a combo box to an item or a spin box to a value.
void change(QDialog *dialog, const QString &name, int value)
{
    if (auto *box = dialog->findChild<QComboBox *>(name)) {
        box->setCurrentIndex(value);
    } else {
        dialog->findChild<QSpinBox *>(name)->setValue(value);
    }
}

// Builds a read reply as the module sends it: code 0x020C, length and address, low byte first,
// then the data. Sixteen bytes from the record's start begin with 0c 02 10 00 88 1f 00 00.
QByteArray eeReadData(uint32_t address, const QByteArray &bytes)
{
    QByteArray message = QByteArray::fromHex("0c02");
    message += char(bytes.size());
    // The high byte of the length is fixed at 0, so the data has to stay below 256 bytes.
    message += '\0';
    for (int i = 0; i < 4; ++i) {
        message += char(address >> (8 * i));
    }
    return message + bytes;
}

// A dock connected to a module whose connection is ready.
class ReadyDock : public DockFixture
{
public:
    explicit ReadyDock(const VirtualOrvane::Setup &setup = {})
        : DockFixture(setup)
    {
        // A failed QVERIFY leaves only this constructor. The test function goes on, but it is
        // already marked as failed.
        QVERIFY(waitReady());
    }
    QByteArray record() const { return module->eepromBytes(Record, 16); }
};

} // namespace

// The tests queue their answers in ScriptedPrompts first and then call openFeatures(), which runs
// the queued dialog function while the dialog is up. What that function collects is compared after
// the call returns.
class TestFeatures : public QObject
{
    Q_OBJECT

private slots:
    void timesShowInSeconds_data();
    void timesShowInSeconds();
    void erasedRecord_data();
    void erasedRecord();
    void recordInPieces_data();
    void recordInPieces();
    void repliesOutsideTheWindow();
    void oldFirmwareRefused();
    void timeouts_data();
    void timeouts();
    void closeWithChanges_data();
    void closeWithChanges();
};

void TestFeatures::erasedRecord_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("result");
    QTest::addColumn<QByteArray>("written");

    const QByteArray erased(16, char(0xFF));
    // Only the adjustments made on opening: touch 3 becomes 2, the times out of range.
    QTest::newRow("saved untouched")
        << QString() << 0 << int(QDialog::Accepted)
        << QByteArray::fromHex("bf ff ff 05 ff ff ff ff ff 00 00 ff ff ff ff ff");
    // Every field is rewritten from its control: pins "None" become 8, bit 7 of byte 1 stays.
    QTest::newRow("one change") << "logoTimeoutBox" << 6 << int(QDialog::Accepted)
                                << QByteArray::fromHex(
                                       "bf ff 88 06 88 88 88 88 88 00 00 08 ff ff ff ff");
    // Item 0 clears the low six bits of byte 0, 0xBF to 0x80. The logo timeout keeps the 5 it got
    // on opening.
    QTest::newRow("last used") << "lastPresetBox" << 0 << int(QDialog::Accepted)
                               << QByteArray::fromHex(
                                      "80 ff 88 05 88 88 88 88 88 00 00 08 ff ff ff ff");
    // After a discard not even the adjustments made on opening reach the module.
    QTest::newRow("closed") << "sampleRateBox" << 0 << int(QDialog::Rejected) << erased;
}

void TestFeatures::timesShowInSeconds_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("byte"); // of the record
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("written");
    // Tenths of a second: 25 shows as 2.5 s, and 3 typed seconds are stored as 30.
    QTest::newRow("logo, tenths") << "logoTimeoutBox" << 3 << 25 << "2.5 s"
                                  << "3" << 30;
    // 12.34 s is 123.4 tenths; the part finer than a tenth is lost and 123 is stored.
    QTest::newRow("preset name, tenths") << "nameTimeBox" << 9 << 7 << "0.7 s"
                                         << "12.34" << 123;
    // Tens of seconds: 3 shows as 30 s, and 64 s is stored as 6, the nearest lower step.
    QTest::newRow("next preset, tens") << "presetTimeBox" << 10 << 3 << "30 s"
                                       << "64" << 6;
}

// The record counts tenths of a second or tens of seconds; the box reads and takes seconds.
void TestFeatures::timesShowInSeconds()
{
    QFETCH(QString, control);
    QFETCH(int, byte);
    QFETCH(int, stored);
    QFETCH(QString, text);
    QFETCH(QString, typed);
    QFETCH(int, written);
    // Fixes the decimal point for both the shown and the typed text, whatever the system's locale.
    // It is set before the dock and its dialog are created.
    QLocale::setDefault(QLocale::c());
    ReadyDock f;
    // Only the byte under test is set; the rest of the record does not matter here.
    f.module->setEepromBytes(Record + uint32_t(byte), QByteArray(1, char(stored)));
    ScriptedPrompts prompts;
    QString before;
    prompts.expectDialog(Title, [&](QDialog *dialog) {
        auto *box = dialog->findChild<QSpinBox *>(control);
        before = box->text();
        // The typed digits have to replace the old number instead of being added to it.
        box->selectAll();
        QTest::keyClicks(box, typed);
        // Enter makes the box take over the typed text before Save is clicked.
        QTest::keyClick(box, Qt::Key_Enter);
        dialog->findChild<QPushButton *>("saveButton")->click();
        return dialog->result();
    });
    f.dock->openFeatures();
    QVERIFY2(prompts.problems().isEmpty(), qPrintable(prompts.problems().join('\n')));
    QCOMPARE(before, text);
    // A plain char may be signed, so the byte goes through uint8_t to keep values above 127
    // positive.
    QCOMPARE(int(uint8_t(f.module->eepromBytes(Record + uint32_t(byte), 1).at(0))), written);
}

void TestFeatures::erasedRecord()
{
    QFETCH(QString, control);
    QFETCH(int, value);
    QFETCH(int, result);
    QFETCH(QByteArray, written);
    ReadyDock f;
    f.module->eraseEeprom();
    ScriptedPrompts prompts;
    // Filled while the dialog is open and before any control is changed, so it holds what was
    // shown on opening.
    QStringList seen;
    prompts.expectDialog(Title, [&](QDialog *dialog) {
        for (const char *name :
             {"lastPresetBox", "tsInterfaceBox", "saverTimeoutBox", "saverThresholdBox",
              "sampleRateBox", "logoHoldLowBox", "logoHoldHighBox", "buttonNextBox",
              "buttonPrevBox", "buttonCsrcBox", "encoderABox", "encoderBBox", "navBinBox0",
              "navBinBox5", "logoTimeoutBox", "nameTimeBox", "presetTimeBox"}) {
            seen << shown(dialog, name);
        }
        if (!control.isEmpty()) {
            change(dialog, control, value);
        }
        dialog->findChild<QPushButton *>(result == QDialog::Accepted ? "saveButton" : "closeButton")
            ->click();
        return dialog->result();
    });
    if (result == QDialog::Rejected) {
        // Closed with a changed value: the question comes, and its Discard drops the change.
        prompts.expectButton("warning", Title, Prompts::Discard);
    }

    f.dock->openFeatures();

    QCOMPARE(seen,
             (QStringList{"First preset", "Enabled", "Disabled", "-54 dB", "48 KHz", "None", "None",
                          "None", "None", "None", "None", "None", "None", "None", "5", "0", "0"}));
    QCOMPARE(f.record().toHex(), written.toHex());
    // Saving sends one write even when no control was touched, as the "saved untouched" row
    // expects.
    QCOMPARE(f.module->sentByProgram(EeWrite).size(), result == QDialog::Accepted ? 1 : 0);
}

void TestFeatures::recordInPieces_data()
{
    QTest::addColumn<int>("piece");
    QTest::addColumn<bool>("lastFirst");
    QTest::newRow("two pieces of 8") << 8 << false;
    QTest::newRow("last piece first") << 8 << true;
    // Sixteen replies of one byte, the first byte of the record coming last, so a dialog opened on
    // an early reply would miss most of the record.
    QTest::newRow("byte by byte, last first") << 1 << true;
}

// The record is shown only once every byte arrived, whatever order the pieces come in.
void TestFeatures::recordInPieces()
{
    QFETCH(int, piece);
    QFETCH(bool, lastFirst);
    ReadyDock f;
    // The values lie within their ranges, so saving without a change must give back exactly these
    // bytes.
    const QByteArray stored = QByteArray::fromHex("3fd38805103288888814000bffffffff");
    f.module->setEepromBytes(Record, stored);
    f.module->setEepromReadPieces(piece, lastFirst);
    ScriptedPrompts prompts;
    prompts.expectDialog(Title, [](QDialog *dialog) {
        dialog->findChild<QPushButton *>("saveButton")->click();
        return dialog->result();
    });

    f.dock->openFeatures();

    // Written back as read: a byte that never came would be written as 0.
    QCOMPARE(f.record().toHex(), stored.toHex());
    const QVector<QByteArray> requests = f.module->sentByProgram(EeRead);
    QCOMPARE(requests.size(), 1);
    // One request asks for the whole record: code 0x000C, length 0x0010, address 0x1F88, all low
    // byte first. The splitting is done by the module alone.
    QCOMPARE(requests.first().toHex(), QByteArray("0c001000881f0000"));
    // Pieces that lie inside the window must not be taken for stray replies.
    QVERIFY(!f.lines().join('\n').contains("EE read out of range"));
}

void TestFeatures::repliesOutsideTheWindow()
{
    ReadyDock f;
    ScriptedPrompts prompts;
    prompts.expectDialog(Title, [](QDialog *) { return int(QDialog::Rejected); });
    // Handled while the read waits: the 16 bytes after the record are not part of it.
    f.module->queueMessage(eeReadData(Record + 16, QByteArray(16, 'x')));

    f.dock->openFeatures();
    // The read is over by now, so even a reply for the record's own address has no window to fall
    // into.
    f.module->queueMessage(eeReadData(Record, QByteArray(16, 'y')));

    // The log gives the addresses in decimal: 8088 is 0x1F98, right behind the record, and 8072 is
    // 0x1F88, its start. QTRY keeps the event loop running until the replies are handled.
    QTRY_VERIFY(f.hasLine("EE read out of range 8088 (16)"));
    QTRY_VERIFY(f.hasLine("EE read out of range 8072 (16)"));
}

void TestFeatures::oldFirmwareRefused()
{
    VirtualOrvane::Setup setup;
    setup.firmwareVersion = 0x0101;
    // The plain fixture is used here, without the wait for a ready connection that ReadyDock
    // makes.
    DockFixture f(setup);
    ScriptedPrompts prompts;
    prompts.expectButton("information", "Firmware", Prompts::No);
    // The firmware prompt is answered with No, and waiting for the quit call makes sure that this
    // is over before the features are opened.
    QTRY_COMPARE(prompts.quitCalls, 1);
    prompts.expectButton("critical", Title, Prompts::Ok);

    f.dock->openFeatures();

    QVERIFY(!prompts.records.isEmpty());
    QCOMPARE(prompts.records.last().text,
             QString("Features control is avaible since module firmware version 1.2"));
    // The version alone decides, so the module is not asked for the record.
    QVERIFY(f.module->sentByProgram(EeRead).isEmpty());
}

void TestFeatures::timeouts_data()
{
    QTest::addColumn<quint16>("silent");
    QTest::addColumn<bool>("dialogShown");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("sendFails"); // the write's transfer fails and closes the link
    QTest::newRow("read") << quint16(0x020C) << false << "Features read timeout" << false;
    QTest::newRow("write") << quint16(0x020D) << true << "Features write timeout" << false;
    // No reply is dropped in this row, so 0 stands for no code. The failed transfer is reported
    // with the same text as a missing reply.
    QTest::newRow("write not sent") << quint16(0) << true << "Features write timeout" << true;
}

void TestFeatures::timeouts()
{
    QFETCH(quint16, silent);
    QFETCH(bool, dialogShown);
    QFETCH(QString, text);
    QFETCH(bool, sendFails);
    ReadyDock f;
    if (silent != 0) {
        f.module->dropReplies(silent);
    }
    ScriptedPrompts prompts;
    if (dialogShown) {
        prompts.expectDialog(Title, [&](QDialog *dialog) {
            // The failure is armed from inside the dialog, when the read is already done, so that
            // it hits the write and not the read.
            if (sendFails) {
                f.module->failNextTransfer(0x01, -1);
            }
            dialog->findChild<QPushButton *>("saveButton")->click();
            return dialog->result();
        });
    }
    // A read timeout brings this message in place of the dialog, a write timeout brings it after
    // Save.
    prompts.expectButton("critical", Title, Prompts::Ok);

    f.dock->openFeatures();

    QVERIFY(!prompts.records.isEmpty());
    QCOMPARE(prompts.records.last().text, text);
}

void TestFeatures::closeWithChanges_data()
{
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("way"); // out of the dialog
    QTest::addColumn<int>("answer");  // to the question; NoButton: none comes
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("written");
    QTest::newRow("unchanged, Close: no question")
        << false << "button" << int(Prompts::NoButton) << true << false;
    QTest::newRow("changed, Close: save") << true << "button" << int(Prompts::Save) << true << true;
    QTest::newRow("changed, Close: discard")
        << true << "button" << int(Prompts::Discard) << true << false;
    // Cancel is the one answer that keeps the dialog open, so finished() must not have come.
    QTest::newRow("changed, Close: cancel stays")
        << true << "button" << int(Prompts::Cancel) << false << false;
    QTest::newRow("changed, Escape: save")
        << true << "escape" << int(Prompts::Save) << true << true;
    QTest::newRow("changed, close box: discard")
        << true << "box" << int(Prompts::Discard) << true << false;
}

// Leaving the dialog with changed values asks whether to save them, whichever way it is left.
void TestFeatures::closeWithChanges()
{
    QFETCH(bool, changed);
    QFETCH(QString, way);
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(bool, written);
    ReadyDock f;
    f.module->eraseEeprom();
    ScriptedPrompts prompts;
    int finished = 0;
    prompts.expectDialog(Title, [&](QDialog *dialog) {
        // Counts finished() while the dialog function still runs, which tells a dialog that closed
        // by itself from one that stayed open.
        QSignalSpy ends(dialog, &QDialog::finished);
        if (changed) {
            // The erased record shows 5 for the logo timeout, and one step up makes it 6, the
            // value checked in byte 3 at the end.
            QTest::keyClick(dialog->findChild<QSpinBox *>("logoTimeoutBox"), Qt::Key_Up);
        }
        if (way == "button") {
            QTest::mouseClick(dialog->findChild<QPushButton *>("closeButton"), Qt::LeftButton);
        } else if (way == "escape") {
            QTest::keyClick(dialog, Qt::Key_Escape);
        } else {
            dialog->close();
        }
        finished = ends.count();
        return dialog->result();
    });
    // NoButton marks the row without a question, so none is queued for it.
    if (answer != Prompts::NoButton) {
        prompts.expectButton("warning", Title, Prompts::Button(answer));
    }

    f.dock->openFeatures();

    QCOMPARE(finished, closed ? 1 : 0);
    if (answer != Prompts::NoButton) {
        QCOMPARE(prompts.records.last().text,
                 QString("There are unsaved modifications.\nSave them to the Orvane's settings?"));
        QCOMPARE(prompts.records.last().buttons,
                 Prompts::Save | Prompts::Discard | Prompts::Cancel);
    }
    QCOMPARE(f.module->sentByProgram(EeWrite).size(), written ? 1 : 0);
    // Without a write the byte stays erased at 0xFF, not at the 5 the dialog showed. Both sides
    // are cast to uchar because a plain char may be signed.
    QCOMPARE(uchar(f.record()[3]), uchar(written ? 6 : 0xFF));
}

// The dialogs are widgets and need the full application object, unlike the record tests.
QTEST_MAIN(TestFeatures)
#include "tst_features.moc"
