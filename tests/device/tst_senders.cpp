// The senders' framing and batching, seen from the virtual module's side of the wire.
#include "app/usbdock.h"
#include "link/usbbus.h"
#include "link/usblistener.h"
#include "tests/support/debugcapture.h"
#include "tests/support/dockfixture.h"

#include <QListWidget>
#include <QTest>

#include <cstdio>
#include <unistd.h>

namespace
{

// Calls the program's senders and checks the bytes, transfer sizes and record counts that arrive
// at the virtual module, then the same senders on a closed connection and with injected transfer
// faults. init() waits for the start-up traffic to end and clears the trace, so a test sees its
// own messages. Data records carry a header of 8 bytes, with the length at offset 2 and the
// address at 4, and up to 56 bytes of data; field16() and field32() read those fields back, and
// pattern() supplies the data.
QByteArray pattern(int length)
{
    QByteArray bytes(length, Qt::Uninitialized);
    for (int i = 0; i < length; ++i) {
        // The step of 7 is odd, so values repeat only after 256 bytes and neighbouring records
        // differ: the first starts with 3, the second, at byte 56, with 139. Swapped or doubled
        // neighbours therefore show.
        bytes[i] = char(i * 7 + 3);
    }
    return bytes;
}

const uint8_t *bytesOf(const QByteArray &bytes)
{
    return reinterpret_cast<const uint8_t *>(bytes.constData());
}

// Reads four bytes, lowest first, by starting at the highest: 40 23 01 00 gives 0x12340. The cast
// to uchar keeps bytes from 0x80 up from being sign-extended over the others. The message must
// reach to offset + 3.
uint32_t field32(const QByteArray &message, int offset)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | uchar(message[offset + i]);
    }
    return value;
}

// Low byte first as well: 38 00 gives 56.
int field16(const QByteArray &message, int offset)
{
    return uchar(message[offset]) | (uchar(message[offset + 1]) << 8);
}

// Collects what the program prints on standard output while it lives.
class StdoutCapture
{
public:
    StdoutCapture()
    {
        // Text buffered earlier must go to the real output, not into the capture.
        fflush(stdout);
        m_saved = dup(fileno(stdout));
        m_file = tmpfile();
        // Redirects the descriptor itself, so output is caught however it is written, through
        // stdio or past it.
        dup2(fileno(m_file), fileno(stdout));
    }
    // Gives standard output back when a failed check leaves the test before text() is called.
    ~StdoutCapture() { restore(); }
    // Ends the capture and returns what was collected. restore() must come first, since its flush
    // brings the last buffered text into the file; the rewind is needed because writing left the
    // file position at the end.
    QByteArray text()
    {
        restore();
        rewind(m_file);
        QByteArray bytes;
        char buffer[256];
        size_t n = 0;
        while ((n = fread(buffer, 1, sizeof buffer, m_file)) > 0) {
            bytes.append(buffer, int(n));
        }
        return bytes;
    }

private:
    void restore()
    {
        // m_saved doubles as the flag for an active redirection: after the first call it is -1, so
        // the destructor following text() does nothing. The flush has to precede dup2(), or
        // captured text would come out on the real output.
        if (m_saved >= 0) {
            fflush(stdout);
            dup2(m_saved, fileno(stdout));
            close(m_saved);
            m_saved = -1;
        }
    }
    int m_saved = -1;
    FILE *m_file = nullptr;
};

} // namespace

class TestSenders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void flashDataIsBatched_data();
    void flashDataIsBatched();
    void eepromRecords();
    void presetNames_data();
    void presetNames();
    void fixedRequests_data();
    void fixedRequests();
    void closedConnectionSendsNothing();
    void failureLines_data();
    void failureLines();
    void transactErrorsGoToStandardOutput_data();
    void transactErrorsGoToStandardOutput();

private:
    // Built anew for every data row too, so a fault, dropped reply or closed connection set up in
    // one row doesn't reach the next.
    std::unique_ptr<DockFixture> m_fixture;
};

void TestSenders::init()
{
    m_fixture = std::make_unique<DockFixture>();
    QVERIFY(m_fixture->waitReady());
    // Let the start-up reload finish (it selects the view's row) before clearing the trace.
    auto *list = m_fixture->dock->findChild<QListWidget *>(QStringLiteral("configurationList"));
    QTRY_VERIFY(list->currentRow() > 0);
    m_fixture->module->clearTrace();
}

void TestSenders::cleanup()
{
    m_fixture.reset();
}

void TestSenders::flashDataIsBatched_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<QList<int>>("transfers");
    QTest::addColumn<int>("records");
    // 57 bytes make records of 56 and 1 bytes, with headers 64 + 9 = 73 bytes in one transfer.
    QTest::newRow("57 bytes") << 57 << QList<int>{73} << 2;
    // The largest batch: 74 full records of 64 bytes are 4736 bytes.
    QTest::newRow("74 records") << 74 * 56 << QList<int>{4736} << 74;
    // Record 75 no longer fits the batch and goes out alone, 8 + 1 bytes.
    QTest::newRow("one byte more") << 74 * 56 + 1 << QList<int>{4736, 9} << 75;
}

void TestSenders::flashDataIsBatched()
{
    QFETCH(int, length);
    QFETCH(QList<int>, transfers);
    QFETCH(int, records);
    VirtualOrvane *module = m_fixture->module;
    module->dropReplies(0x0204); // keep the resource model's counters out of this
    const QByteArray data = pattern(length);
    // Starts above zero to show that the sender adds its records to the count instead of setting
    // it.
    int pending = 5;
    m_fixture->dock->module()->sendFlashData(0x12340, bytesOf(data), length, pending);
    QCOMPARE(pending, 5 + records);

    QCOMPARE(module->outTransfers(), transfers.toVector());
    const QVector<QByteArray> sent = module->sentByProgram(0x0004);
    QCOMPARE(sent.size(), records);
    QByteArray joined;
    for (int i = 0; i < sent.size(); ++i) {
        const int count = field16(sent[i], 2);
        // Every record but the last is full: with 57 bytes, record 1 has min(56, 57 - 56) = 1
        // byte.
        QCOMPARE(count, qMin(56, length - i * 56));
        // Addresses advance by data bytes, not by bytes on the wire: record 1 is at 0x12340 + 56 =
        // 0x12378.
        QCOMPARE(field32(sent[i], 4), uint32_t(0x12340 + i * 56));
        QCOMPARE(sent[i].size(), 8 + count);
        joined += sent[i].mid(8);
    }
    // Joined in the order of arrival, the data shows that nothing was lost, repeated or reordered
    // between batches.
    QCOMPARE(joined, data);
}

void TestSenders::eepromRecords()
{
    const QByteArray data = pattern(16);
    // The return value is the number of records sent; here one, of 8 + 16 = 24 bytes.
    QCOMPARE(m_fixture->dock->module()->sendEepromData(0x1F88, bytesOf(data), 16), 1);
    const QVector<QByteArray> sent = m_fixture->module->sentByProgram(0x000D);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].size(), 24);
    QCOMPARE(field16(sent[0], 2), 16);
    QCOMPARE(field32(sent[0], 4), uint32_t(0x1F88));
    QCOMPARE(sent[0].mid(8), data);

    // Five records go out in two transfers of at most four.
    const QByteArray more = pattern(5 * 56);
    m_fixture->module->clearTrace();
    QCOMPARE(m_fixture->dock->module()->sendEepromData(0, bytesOf(more), more.size()), 5);
    // Four full records are 4 * 64 = 256 bytes, the fifth is 64.
    QCOMPARE(m_fixture->module->outTransfers(), (QVector<int>{256, 64}));
}

void TestSenders::presetNames_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("field");
    // A name that fills the 16 bytes is sent without a terminating NUL.
    QTest::newRow("16 characters")
        << QByteArray("ABCDEFGHIJKLMNOP") << QByteArray("ABCDEFGHIJKLMNOP");
    QTest::newRow("longer") << QByteArray("ABCDEFGHIJKLMNOPQR") << QByteArray("ABCDEFGHIJKLMNOP");
    QTest::newRow("short") << QByteArray("Live") << QByteArray("Live", 4) + QByteArray(12, '\0');
    // The explicit length 5 keeps the bytes behind the NUL in the name; they must not reach the
    // wire, where zeros follow "Ab".
    QTest::newRow("inner NUL") << QByteArray("Ab\0cd", 5)
                               << QByteArray("Ab", 2) + QByteArray(14, '\0');
}

void TestSenders::presetNames()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, field);
    m_fixture->dock->module()->sendPresetStoreRequest(7, name);
    const QVector<QByteArray> sent = m_fixture->module->sentByProgram(0x0008);
    QCOMPARE(sent.size(), 1);
    // Code and slot take two bytes each, the name field always 16.
    QCOMPARE(sent[0].size(), 20);
    QCOMPARE(field16(sent[0], 2), 7);
    QCOMPARE(sent[0].mid(4), field);
}

void TestSenders::fixedRequests_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("expected");
    // Numbers go low byte first: 0x1000 in two bytes as 00 10, 0x12345678 as 78 56 34 12.
    QTest::newRow("resource read") << 0x0003 << QByteArray::fromHex("0300001078563412");
    // Two zero bytes stand between the code and the four bytes of 0x3000.
    QTest::newRow("sector erase") << 0x0005 << QByteArray::fromHex("0500000000300000");
    QTest::newRow("preset info") << 0x0006 << QByteArray::fromHex("06000300");
    QTest::newRow("preset load") << 0x0007 << QByteArray::fromHex("07000300");
    QTest::newRow("preset erase") << 0x0009 << QByteArray::fromHex("09000300");
    QTest::newRow("load info") << 0x000B << QByteArray::fromHex("0b00");
    QTest::newRow("parameter") << 0x0012 << QByteArray::fromHex("120002000900");
    QTest::newRow("save to device") << 0x0014 << QByteArray::fromHex("1400");
}

void TestSenders::fixedRequests()
{
    QFETCH(int, code);
    QFETCH(QByteArray, expected);
    UsbDock *dock = m_fixture->dock;
    VirtualOrvane *module = m_fixture->module;
    module->setAnswering(false);
    // A new row needs a case here: without one nothing is sent and the comparison below fails.
    switch (code) {
    case 0x0003:
        dock->module()->sendResourceReadRequest(0x1000, 0x12345678);
        break;
    case 0x0005:
        dock->module()->sendSectorErase(0x3000);
        break;
    case 0x0006:
        dock->module()->sendPresetInfoRequest(3);
        break;
    case 0x0007:
        dock->module()->sendPresetLoadRequest(3);
        break;
    case 0x0009:
        dock->module()->sendPresetEraseRequest(3);
        break;
    case 0x000B:
        dock->cmdRealtimeLoad();
        break;
    case 0x0012:
        dock->module()->sendParameterRequest(2, 9);
        break;
    case 0x0014:
        dock->cmdPresetSave();
        break;
    }
    // Compared with a list of one, so a request sent twice fails as well.
    QCOMPARE(module->sentByProgram(uint16_t(code)), QVector<QByteArray>{expected});
}

void TestSenders::closedConnectionSendsNothing()
{
    DebugCapture debug;
    UsbDock *dock = m_fixture->dock;
    dock->closeUsb();
    m_fixture->module->clearTrace();
    // Counted after closing, which may log lines of its own; from here on the senders must add
    // none.
    const int lines = m_fixture->lines().size();

    dock->cmdPresetSave();
    int pending = 0;
    const QByteArray data = pattern(100);
    dock->module()->sendFlashData(0, bytesOf(data), 100, pending);
    QCOMPARE(pending, 0);
    QCOMPARE(dock->module()->sendEepromData(0, bytesOf(data), 100), 0);
    Packet reply;
    QVERIFY(!dock->module()->transact(Packet::withCode(0x0001, 2), reply));
    QVERIFY(m_fixture->module->trace().isEmpty());
    QCOMPARE(m_fixture->lines().size(), lines);
    QVERIFY(debug.lines().isEmpty());
}

void TestSenders::failureLines_data()
{
    QTest::addColumn<QString>("sender");
    QTest::addColumn<bool>("shortened"); // else the transfer fails
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("counted");
    QTest::newRow("packet fails") << "packet" << false << "Error send -1" << 0;
    // The save request has 2 bytes, of which 1 is taken; the line names both numbers.
    QTest::newRow("packet short") << "packet" << true << "Error send trn 2 1" << 0;
    // Two batches: the first, failed one still counts; the second is never sent.
    QTest::newRow("flash fails") << "flash" << false << "Error send flash -1" << 74;
    // A short transfer doesn't stop the sender: the second batch still goes out, so all 75 records
    // count.
    QTest::newRow("flash short") << "flash" << true << "Error send flash trn 100" << 75;
    // The first batch of four records counts although it failed; the fifth record is not sent.
    QTest::newRow("eeprom fails") << "eeprom" << false << "Error send eepr -1" << 4;
}

void TestSenders::failureLines()
{
    QFETCH(QString, sender);
    QFETCH(bool, shortened);
    QFETCH(QString, line);
    QFETCH(int, counted);
    DebugCapture debug;
    UsbDock *dock = m_fixture->dock;
    VirtualOrvane *module = m_fixture->module;
    module->dropReplies(0x0204);
    if (shortened) {
        // The packet is only 2 bytes long, so it is cut to 1; a flash batch is cut to 100 of its
        // 4736 bytes.
        module->shortenNextOutTransfer(sender == QLatin1String("packet") ? 1 : 100);
    } else {
        module->failNextTransfer(0x01, UsbError::Io);
    }
    // Stays 0 for the packet sender, which reports no count.
    int records = 0;
    if (sender == QLatin1String("packet")) {
        dock->cmdPresetSave();
    } else if (sender == QLatin1String("flash")) {
        const QByteArray data = pattern(74 * 56 + 1);
        dock->module()->sendFlashData(0, bytesOf(data), data.size(), records);
    } else {
        const QByteArray data = pattern(5 * 56);
        records = dock->module()->sendEepromData(0, bytesOf(data), data.size());
    }
    QVERIFY2(debug.contains(line), qPrintable(debug.lines().join(QLatin1Char('|'))));
    QCOMPARE(records, counted);
    // Only a failed transfer fails the link; a short one is only logged.
    QCOMPARE(dock->isConnected(), shortened);
    if (!shortened && sender != QLatin1String("packet")) {
        // The failed batch leaves no entry in the trace, so an empty list shows that no second
        // batch followed.
        QCOMPARE(module->outTransfers().size(), 0);
    }
}

void TestSenders::transactErrorsGoToStandardOutput_data()
{
    QTest::addColumn<int>("endpoint");
    QTest::addColumn<QByteArray>("text");
    // The top bit of a USB endpoint address gives the direction: 0x01 carries data to the module,
    // 0x81 data from it.
    QTest::newRow("write") << 0x01 << QByteArray("write error -1\n");
    QTest::newRow("read") << 0x81 << QByteArray("read error -1\n");
}

void TestSenders::transactErrorsGoToStandardOutput()
{
    QFETCH(int, endpoint);
    QFETCH(QByteArray, text);
    UsbDock *dock = m_fixture->dock;
    // Stopped before the fault is set, since a read by the listener could otherwise use up the
    // failure meant for transact().
    dock->listener()->stop();
    m_fixture->module->failNextTransfer(uchar(endpoint), UsbError::Io);
    // Started just before the call, as the whole captured text is compared and any other output
    // would fail the test.
    StdoutCapture output;
    Packet reply;
    QVERIFY(!dock->module()->transact(Packet::withCode(0x0001, 2), reply));
    QCOMPARE(output.text(), text);
}

QTEST_MAIN(TestSenders)
#include "tst_senders.moc"
