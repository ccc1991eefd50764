// The presets dialog and the Module's handling of the preset replies, on the virtual module.
#include "app/usbdock.h"
#include "core/operationgate.h"
#include "link/requests.h"
#include "presets/presetsmanager.h"
#include "presets/presetstore.h"
#include "tests/support/dockfixture.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/viewchecks.h"

#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

namespace
{

// The first 16-bit word of a message, low byte first on the wire: Info, 0x0206, travels as the
// bytes 06 02, which is how infoMessage() begins.
enum Code : uint16_t {
    InfoRequest = 0x0006,
    StoreRequest = 0x0008,
    EraseRequest = 0x0009,
    Info = 0x0206,
    Loaded = 0x0207,
    ParameterRequest = 0x0012,
};

// The slot count sits in the upper 16 bits of the presets word: withSlots(3) gives 0x00030020. The
// cast comes before the shift so that the arithmetic is unsigned.
VirtualOrvane::Setup withSlots(int count, bool samples = true)
{
    VirtualOrvane::Setup setup;
    setup.presetsWord = uint32_t(count) << 16 | 0x20;
    setup.samplePresets = samples;
    return setup;
}

// A preset slot info message as the module sends it.
QByteArray infoMessage(int slot, const QByteArray &name, int viewType)
{
    // The layout adds up to 26 bytes: code (2), slot (2), name (16), four zero bytes, view type
    // (2). Numbers go low byte first, so slot 9 becomes 09 00 and view type 0xFFFF becomes FF FF.
    QByteArray message = QByteArray::fromHex("0602");
    message += char(slot);
    message += char(slot >> 8);
    // Always 16 bytes: a shorter name is filled up with zeros and the final true cuts a longer
    // one, so the fields behind it keep their offsets.
    message += name.leftJustified(16, '\0', true);
    message += QByteArray(4, '\0');
    message += char(viewType);
    message += char(viewType >> 8);
    return message;
}

// Waits as a user would until the start-up reload has shown the module's view and let go of
// the module: only then do the dialog's buttons act.
bool waitStartupReload(UsbDock *dock)
{
    const auto *list = dock->findChild<QListWidget *>(QStringLiteral("configurationList"));
    // Row 0 and "no row" (-1) both count as not loaded yet. A missing list returns false at once
    // instead of being waited for.
    return list &&
           QTest::qWaitFor(
               [&] { return list->currentRow() > 0 && !dock->operationGate()->isBusy(); }, 10000);
}

// The dialog, built as the dock builds it and receiving the replies, without exec().
class Dialog
{
public:
    // The widgets are looked up by object name in the finished dialog, so the dialog member has to
    // stay declared ahead of the pointers: members are initialised in the order of their
    // declaration. Tests create the DockFixture first, which also means that it outlives this
    // object.
    explicit Dialog(DockFixture &f)
        : dialog(f.dock->module(), f.dock->presetsWord())
        , tree(dialog.findChild<QTreeWidget *>(QStringLiteral("slotsTree")))
        , load(dialog.findChild<QPushButton *>(QStringLiteral("loadButton")))
        , store(dialog.findChild<QPushButton *>(QStringLiteral("storeButton")))
        , erase(dialog.findChild<QPushButton *>(QStringLiteral("delButton")))
    {
        // Connects the store to this dialog's list. Without it the replies would have no rows to
        // fill.
        f.dock->presetStore()->setSlotList(dialog.slotList());
    }

    QString text(int row, int column) const { return tree->topLevelItem(row)->text(column); }
    // This form of setCurrentItem() highlights the row as well as making it current. The buttons
    // need the highlight, see buttonsActOnTheHighlightedRow().
    void select(int row) { tree->setCurrentItem(tree->topLevelItem(row)); }
    // Which of load, store, delete are enabled, as "LSD" with "-" for a disabled one.
    QString buttons() const
    {
        // The first part is a QString so that + joins text; two plain literals can't be added. A
        // used slot reads "LSD", an empty one "-S-", and no highlighted row or a busy gate "---".
        return QString(load->isEnabled() ? "L" : "-") + (store->isEnabled() ? "S" : "-") +
               (erase->isEnabled() ? "D" : "-");
    }

    PresetsManager dialog;
    QTreeWidget *tree = nullptr;
    QPushButton *load = nullptr;
    QPushButton *store = nullptr;
    QPushButton *erase = nullptr;
};

} // namespace

// Each test builds its own DockFixture, so no module state passes from one to the next and they
// can run singly or in any order.
class TestPresetsManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listsEverySlotOfTheModule();
    // Qt Test calls the _data function before the test of the same name, then runs that test once
    // for each row, with a fresh fixture every time.
    void slotInfo_data();
    void slotInfo();
    void repliesLandInTheRowOfTheirSlot();
    void storeSendsTheNameAndShowsTheReply_data();
    void storeSendsTheNameAndShowsTheReply();
    void loadAndDeleteShowTheirReplies();
    void storeRefusesANameThatReadsAsEmpty();
    void buttonsActOnTheHighlightedRow();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void flagClearSwallowsOneReply();
    void loadedMessageReloadsParameters();
    void buttonsWaitForARunningOperation();
    void absurdSlotCountOffersNoSlots();
    void closingTheConnectionRejectsTheDialog();
    void columnsShowWholeTexts();
};

void TestPresetsManager::listsEverySlotOfTheModule()
{
    DockFixture f;
    QVERIFY(f.waitReady());
    Dialog d(f);
    // The rows exist as soon as the dialog is built, their number coming from the presets word.
    // Their contents arrive later with the replies, hence the waiting check that follows.
    QCOMPARE(d.tree->topLevelItemCount(), 8);
    QTRY_VERIFY(d.dialog.listComplete());
    QCOMPARE(d.text(0, 0), QStringLiteral("1"));
    QCOMPARE(d.text(0, 1), QStringLiteral("Classic VU"));
    QCOMPARE(d.text(0, 2), QStringLiteral("Vu"));
    QCOMPARE(d.text(2, 1), QStringLiteral("Night Spectrum"));
    QCOMPARE(d.text(2, 2), QStringLiteral("Spt"));
    QCOMPARE(d.text(5, 2), QStringLiteral("Osc"));
    // Slots count from 0 in messages and from 1 on screen, so the last of eight rows, index 7,
    // shows "8".
    QCOMPARE(d.text(7, 0), QStringLiteral("8"));
    QCOMPARE(d.text(7, 2), QStringLiteral("empty"));
    QCOMPARE(d.buttons(), QStringLiteral("---"));
    QCOMPARE(d.dialog.windowTitle(), QStringLiteral("Presets"));
}

void TestPresetsManager::slotInfo_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("viewType");
    QTest::addColumn<QString>("shownName");
    QTest::addColumn<QString>("shownType");
    QTest::addColumn<QString>("buttons");

    // The first name byte decides that a slot is empty, not the view type:
    // repliesLandInTheRowOfTheirSlot() sends the same name with view type 1 and still expects
    // "empty".
    QTest::newRow("first byte 0xFF") << QByteArray(16, '\xFF') << 0xFFFF << ""
                                     << "empty"
                                     << "-S-";
    // A name without characters still shows its view type but can't be loaded or deleted, so the
    // slot is offered for storing alone.
    QTest::newRow("empty name") << QByteArray() << 2 << ""
                                << "Env"
                                << "-S-";
    // A view type without a short text of its own is shown as its number.
    QTest::newRow("view type 9") << QByteArray("Nine") << 9 << "Nine"
                                 << "9"
                                 << "LSD";
    QTest::newRow("16 bytes, no terminator")
        << QByteArray("ABCDEFGHIJKLMNOP") << 7 << "ABCDEFGHIJKLMNOP"
        << "Spm"
        << "LSD";
    QTest::newRow("Latin-1 name") << QByteArray("Caf\xE9") << 5 << "Caf\u00e9"
                                  << "Vua"
                                  << "LSD";
}

void TestPresetsManager::slotInfo()
{
    QFETCH(QByteArray, name);
    QFETCH(int, viewType);
    QFETCH(QString, shownName);
    QFETCH(QString, shownType);
    QFETCH(QString, buttons);
    DockFixture f(withSlots(3));
    QVERIFY(f.waitReady());
    // Dropping starts before the dialog is built, so the module's own answers can't fill the rows
    // and the queued message is the sole source of what they show.
    f.module->dropReplies(Info);
    Dialog d(f);
    d.select(1);
    QCOMPARE(d.buttons(), QStringLiteral("---")); // nothing is known of the slot yet
    QVERIFY(f.module->queueMessage(infoMessage(1, name, viewType)));
    // The wait is on the type because it is non-empty in every data row. The name is expected to
    // be empty in two of them and would match before the message had arrived.
    QTRY_COMPARE(d.text(1, 2), shownType);
    QCOMPARE(d.text(1, 1), shownName);
    QCOMPARE(d.buttons(), buttons);
}

void TestPresetsManager::repliesLandInTheRowOfTheirSlot()
{
    DockFixture f(withSlots(4));
    QVERIFY(f.waitReady());
    f.module->dropReplies(Info);
    Dialog d(f);
    // With four slots the valid indexes are 0 to 3, so 9 and 4 must be ignored; 4 is the first one
    // past the end. Slot 0 comes last: once its name shows, the earlier messages have been dealt
    // with and plain comparisons will do.
    for (int slot : {3, 9, 4, 0}) {
        QVERIFY(f.module->queueMessage(infoMessage(slot, "Slot" + QByteArray::number(slot), 1)));
    }
    QTRY_COMPARE(d.text(0, 1), QStringLiteral("Slot0"));
    QCOMPARE(d.text(3, 1), QStringLiteral("Slot3"));
    QCOMPARE(d.tree->topLevelItemCount(), 4);
    QCOMPARE(d.text(1, 1), QString());
    // Four messages have come, as many as there are slots, yet slots 1 and 2 are still unknown.
    // Completeness therefore goes by slot and not by the number of replies.
    QVERIFY(!d.dialog.listComplete());
    QVERIFY(f.module->queueMessage(infoMessage(2, "Slot2", 1)));
    // An empty slot counts as known too, otherwise a list with free slots would never be complete.
    QVERIFY(f.module->queueMessage(infoMessage(1, QByteArray(16, '\xFF'), 1)));
    QTRY_VERIFY(d.dialog.listComplete());
    QCOMPARE(d.text(2, 1), QStringLiteral("Slot2"));
    QCOMPARE(d.text(1, 2), QStringLiteral("empty"));
}

void TestPresetsManager::storeSendsTheNameAndShowsTheReply_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("sent");
    QTest::newRow("16 characters, no terminator")
        << "Sixteen chars!!!" << QByteArray("Sixteen chars!!!");
    // The 17 characters lose their last "!", leaving exactly 16 bytes with no zero behind them.
    QTest::newRow("longer names stop at 16")
        << "Seventeen chars!!" << QByteArray("Seventeen chars!");
    // In Latin-1 the é is the single byte 0xE9, so the name takes 4 bytes and 12 zeros follow.
    QTest::newRow("Latin-1") << "Caf\u00e9" << QByteArray("Caf\xE9", 4).leftJustified(16, '\0');
}

void TestPresetsManager::storeSendsTheNameAndShowsTheReply()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, sent);
    DockFixture f(withSlots(3));
    QVERIFY(f.waitReady());
    Dialog d(f);
    QTRY_VERIFY(d.dialog.listComplete());
    d.select(1);
    QCOMPARE(d.buttons(), QStringLiteral("-S-"));
    ScriptedPrompts prompts;
    int limit = 0;
    QString label;
    // The answers are scripted before the click because the name dialog runs inside click(). The
    // callback fills the local variables by reference, and they are checked once click() has
    // returned.
    prompts.expectDialog(QStringLiteral("Preset"), [&](QDialog *dialog) {
        auto *input = static_cast<QInputDialog *>(dialog);
        label = input->labelText();
        QLineEdit *edit = input->findChild<QLineEdit *>();
        limit = edit->maxLength();
        // setText() obeys the line edit's maximum length, so the 17-character name is already cut
        // here, as it would be when typed.
        edit->setText(typed);
        return int(QDialog::Accepted);
    });
    prompts.expectButton(QStringLiteral("information"), QStringLiteral("Preset"), Prompts::Ok);
    d.store->click();
    QCOMPARE(label, QStringLiteral("Preset Name:"));
    QCOMPARE(limit, 16);
    // Storing clears the current row, unlike loading, which keeps it.
    QCOMPARE(d.tree->currentItem(), nullptr);
    const QVector<QByteArray> requests = f.module->sentByProgram(StoreRequest);
    QCOMPARE(requests.size(), 1);
    // Four bytes come before the 16-byte name; the next check skips them with mid(4).
    QCOMPARE(requests[0].size(), 20);
    QCOMPARE(requests[0].mid(4), sent);
    // The first record is the name dialog, the second the box that announces the reply. The box
    // depends on that reply, so it has to be waited for.
    QTRY_COMPARE(prompts.records.size(), 2);
    QCOMPARE(prompts.records[1].text, QStringLiteral("Preset 2 stored."));
    // The row shows the name the module now holds, as it was typed.
    QTRY_COMPARE(d.text(1, 1), typed.left(16));
    QCOMPARE(f.module->presetName(1), sent);
}

void TestPresetsManager::loadAndDeleteShowTheirReplies()
{
    DockFixture f;
    QVERIFY(f.waitReady());
    Dialog d(f);
    QTRY_VERIFY(d.dialog.listComplete());
    ScriptedPrompts prompts;
    // The expectations follow the order of the boxes: loading announces its result, deleting asks
    // first and then announces its own.
    prompts.expectButton(QStringLiteral("information"), QStringLiteral("Preset"), Prompts::Ok);
    prompts.expectButton(QStringLiteral("question"), QStringLiteral("Preset"), Prompts::Yes);
    prompts.expectButton(QStringLiteral("information"), QStringLiteral("Preset"), Prompts::Ok);
    d.select(2);
    d.load->click();
    QTRY_COMPARE(prompts.records.size(), 1);
    QCOMPARE(prompts.records[0].text, QStringLiteral("Preset 3 loaded."));
    QCOMPARE(f.module->viewMode(), 3);
    QCOMPARE(d.tree->currentItem(), d.tree->topLevelItem(2)); // the selection stays
    // The reload after the load makes the view the preset selected the active one.
    QTRY_COMPARE(f.dock->activeViewHost(), 4);

    // Deletes the row that loading left highlighted, so no new selection is made.
    d.erase->click();
    QTRY_COMPARE(prompts.records.size(), 3);
    QCOMPARE(prompts.records[2].text, QStringLiteral("Preset 3 deleted."));
    QTRY_COMPARE(d.text(2, 2), QStringLiteral("empty"));
    // An erased slot gives back an empty array, while a stored name comes back with its padding to
    // 16 bytes.
    QCOMPARE(f.module->presetName(2), QByteArray());
}

// The module takes a name whose first byte is 0xFF for an empty slot.
void TestPresetsManager::storeRefusesANameThatReadsAsEmpty()
{
    DockFixture f(withSlots(3));
    QVERIFY(f.waitReady());
    QVERIFY(waitStartupReload(f.dock));
    Dialog d(f);
    QTRY_VERIFY(d.dialog.listComplete());
    d.select(1);
    ScriptedPrompts prompts;
    // Each flag starts as the opposite of what is expected, so a callback that never ran would
    // fail the checks.
    bool offeredForFine = false;
    bool offeredForEmpty = true;
    bool offeredForNothing = true;
    QString label;
    QString tip;
    prompts.expectDialog(QStringLiteral("Preset"), [&](QDialog *dialog) {
        auto *input = static_cast<QInputDialog *>(dialog);
        QLineEdit *edit = input->findChild<QLineEdit *>();
        QPushButton *ok = input->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
        edit->setText(QStringLiteral("Fine"));
        offeredForFine = ok->isEnabled();
        edit->clear();
        offeredForNothing = ok->isEnabled();
        // U+00FF turns into the byte 0xFF in Latin-1, the very mark of an empty slot. The label
        // and tooltip are read while this text is in the field, because the reason is shown for
        // it.
        edit->setText(QString(QChar(0xFF)) + QStringLiteral("ber"));
        offeredForEmpty = ok->isEnabled();
        label = input->labelText();
        tip = edit->toolTip();
        // Accepting in spite of the disabled OK button shows that the refusal doesn't rest on the
        // button alone: no store request may go out.
        return int(QDialog::Accepted); // as if it were accepted all the same
    });
    d.store->click();
    QVERIFY(offeredForFine);
    QVERIFY(!offeredForEmpty);
    QVERIFY(!offeredForNothing);
    const QString why =
        QStringLiteral("A name starting with \"\u00ff\" would read as an empty slot.");
    QCOMPARE(label, QStringLiteral("Preset Name:\n") + why);
    QCOMPARE(tip, why);
    QCOMPARE(f.module->sentByProgram(StoreRequest).size(), 0);
    QCOMPARE(f.module->presetName(1), QByteArray());
}

// The first row becomes current, not highlighted, when the list takes the focus: Alt+D then
// must not offer to delete it. A double-click on a used row loads it.
void TestPresetsManager::buttonsActOnTheHighlightedRow()
{
    DockFixture f;
    QVERIFY(f.waitReady());
    QVERIFY(waitStartupReload(f.dock));
    Dialog d(f);
    QTRY_VERIFY(d.dialog.listComplete());
    // The slot is in use, so the disabled buttons below can be put down to the missing highlight.
    QVERIFY(d.dialog.slotUsed(0));
    // NoUpdate makes the row current without selecting it, the state the list is in after merely
    // taking the focus.
    d.tree->setCurrentItem(d.tree->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
    QCOMPARE(d.buttons(), QStringLiteral("---"));
    d.erase->click();
    QCOMPARE(f.module->sentByProgram(EraseRequest).size(), 0);

    // The mouse positions come from the laid-out rows, so the window has to be on screen first.
    d.dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d.dialog));
    ScriptedPrompts prompts;
    prompts.expectButton(QStringLiteral("information"), QStringLiteral("Preset"), Prompts::Ok);
    QTreeWidgetItem *third = d.tree->topLevelItem(2);
    const QPoint centre = d.tree->visualItemRect(third).center();
    // Item views receive their mouse events through the viewport, and visualItemRect() uses its
    // coordinates as well.
    QTest::mouseClick(d.tree->viewport(), Qt::LeftButton, {}, centre);
    QCOMPARE(d.buttons(), QStringLiteral("LSD"));
    QTest::mouseDClick(d.tree->viewport(), Qt::LeftButton, {}, centre);
    QTRY_COMPARE(prompts.records.size(), 1);
    QCOMPARE(prompts.records[0].text, QStringLiteral("Preset 3 loaded."));
    QCOMPARE(f.module->viewMode(), 3);
}

void TestPresetsManager::deleteAsksFirst_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes") << true;
    QTest::newRow("No") << false;
}

void TestPresetsManager::deleteAsksFirst()
{
    QFETCH(bool, yes);
    DockFixture f(withSlots(3));
    QVERIFY(f.waitReady());
    QVERIFY(waitStartupReload(f.dock));
    Dialog d(f);
    QTRY_VERIFY(d.dialog.listComplete());
    d.select(0);
    ScriptedPrompts prompts;
    prompts.expectButton(QStringLiteral("question"), QStringLiteral("Preset"),
                         yes ? Prompts::Yes : Prompts::No);
    // The result box is expected for Yes alone, as No ends the matter at the question.
    if (yes) {
        prompts.expectButton(QStringLiteral("information"), QStringLiteral("Preset"), Prompts::Ok);
    }
    d.erase->click();
    // value(0) yields a default record if no question was asked, so this comparison fails cleanly
    // and the indexed accesses after it aren't reached.
    QCOMPARE(prompts.records.value(0).text, QStringLiteral("Delete preset 1 \"Classic VU\"?"));
    QCOMPARE(prompts.records[0].buttons, Prompts::Yes | Prompts::No);
    // No is the default, so pressing Enter by habit deletes nothing.
    QCOMPARE(prompts.records[0].defaultButton, Prompts::No);
    if (yes) {
        QTRY_COMPARE(prompts.records.size(), 2);
        QCOMPARE(prompts.records[1].text, QStringLiteral("Preset 1 deleted."));
        QCOMPARE(f.module->presetName(0), QByteArray());
        return;
    }
    QCOMPARE(f.module->sentByProgram(EraseRequest).size(), 0);
    // Declining leaves everything as it was: no request, the same row and the stored name with its
    // zero padding.
    QCOMPARE(d.tree->currentItem(), d.tree->topLevelItem(0));
    QCOMPARE(f.module->presetName(0), QByteArray("Classic VU").leftJustified(16, '\0'));
}

void TestPresetsManager::flagClearSwallowsOneReply()
{
    DockFixture f(withSlots(3));
    QVERIFY(f.waitReady());
    Dialog d(f);
    QTRY_VERIFY(d.dialog.listComplete());
    ScriptedPrompts prompts;
    // A bulk operation's request: its reply sets the flag again and shows nothing.
    QVERIFY(f.dock->presetStore()->sendAwaited(Requests::presetStore(1, "Quiet")));
    QCOMPARE(f.module->presetName(1).left(5), QByteArray("Quiet"));
    // There is no event to wait for when a box must not appear, so a short fixed wait gives a
    // wrong one the time to show up.
    QTest::qWait(20);
    QCOMPARE(prompts.records.size(), 0);
    // The next one is the user's and shows its box.
    prompts.expectButton(QStringLiteral("information"), QStringLiteral("Preset"), Prompts::Ok);
    // The same kind of request for the same slot, now sent through the module. Its reply must not
    // be swallowed as well, or the user would get no answer.
    f.dock->module()->sendPresetStoreRequest(1, "Loud");
    QTRY_COMPARE(prompts.records.size(), 1);
    QCOMPARE(prompts.records[0].text, QStringLiteral("Preset 2 stored."));
}

void TestPresetsManager::loadedMessageReloadsParameters()
{
    DockFixture f;
    QVERIFY(f.waitReady());
    QTRY_VERIFY(f.dock->activeViewHost() > 0);
    // Clears the requests recorded during start-up, so a parameter request found below belongs to
    // the reload.
    f.module->clearTrace();
    QSignalSpy loaded(f.dock->module()->presetStore(), &PresetStore::presetSlotLoaded);
    // No dialog is open: the reload comes all the same, on the reply and no timer: the
    // module answers what is asked after it with the preset's values.
    QVERIFY(f.module->queueMessage(QByteArray::fromHex("07020500")));
    // The queued bytes are the code 0x0207 followed by slot 5, both low byte first.
    QTRY_COMPARE(loaded.count(), 1);
    // Delivers what is already posted without waiting for timers, so a reload put off by a timer
    // would fail the next check.
    QCoreApplication::sendPostedEvents();
    QVERIFY(!f.module->sentByProgram(ParameterRequest).isEmpty());
    // Loading changes the parameters, not the slots, so the slot list isn't asked for again.
    QCOMPARE(f.module->sentByProgram(InfoRequest).size(), 0);
}

void TestPresetsManager::buttonsWaitForARunningOperation()
{
    DockFixture f(withSlots(3));
    QVERIFY(f.waitReady());
    Dialog d(f);
    QTRY_VERIFY(d.dialog.listComplete());
    d.select(0);
    QCOMPARE(d.buttons(), QStringLiteral("LSD"));
    {
        // The guard holds the gate until the closing brace. The buttons must go off at once and
        // come back at its end without a new selection.
        const OperationGuard operation(f.dock->operationGate());
        QCOMPARE(d.buttons(), QStringLiteral("---"));
        // Called directly, these go round the disabled buttons, so the functions themselves have
        // to turn down work while the gate is held.
        d.dialog.loadSlot();
        d.dialog.eraseSlot();
    }
    QCOMPARE(d.buttons(), QStringLiteral("LSD"));
    QTest::qWait(20);
    // The sum is zero only if neither code was sent.
    QCOMPARE(f.module->sentByProgram(0x0007).size() + f.module->sentByProgram(0x0009).size(), 0);
}

void TestPresetsManager::absurdSlotCountOffersNoSlots()
{
    // 2000 is 0x07D0, so the presets word is 0x07D00020. The count is refused outright, not cut to
    // the limit of 1024: the dialog ends up with 0 slots.
    DockFixture f(withSlots(2000));
    QVERIFY(f.waitReady());
    QVERIFY(
        f.hasLine(QStringLiteral("Preset slot count 2000 refused: at most 1024 are supported")));
    f.module->clearTrace();
    Dialog d(f);
    QCOMPARE(d.dialog.slotCount(), 0);
    QCOMPARE(d.tree->topLevelItemCount(), 0);
    QCOMPARE(f.module->sentByProgram(InfoRequest).size(), 0);
}

void TestPresetsManager::closingTheConnectionRejectsTheDialog()
{
    DockFixture f;
    QVERIFY(f.waitReady());
    ScriptedPrompts prompts;
    int rows = -1;
    bool listed = false;
    bool rejected = false;
    prompts.expectDialog(QStringLiteral("Presets"), [&](QDialog *dialog) {
        listed =
            QTest::qWaitFor([&] { return static_cast<PresetsManager *>(dialog)->listComplete(); });
        rows = dialog->findChild<QTreeWidget *>(QStringLiteral("slotsTree"))->topLevelItemCount();
        // A QDialog's result starts out as Rejected. Setting Accepted first makes sure that a
        // Rejected read afterwards comes from closeUsb().
        dialog->setResult(QDialog::Accepted);
        f.dock->closeUsb();
        rejected = dialog->result() == QDialog::Rejected;
        return dialog->result();
    });
    // Runs the dialog and the callback above before it returns, so the results can be checked
    // straight away.
    f.dock->openPresets();
    QVERIFY(listed);
    QCOMPARE(rows, 8);
    QVERIFY(rejected);
    QCOMPARE(f.countLines(QStringLiteral("Presets closed: the Orvane was disconnected.")), 1);
    // The dialog has gone by now, so the store must not keep a pointer to its list.
    QCOMPARE(f.dock->presetStore()->slotList(), nullptr);
    QCOMPARE(f.dock->presetsWord(), uint32_t(0));
}

// At the dialog's own size every number, name and type can be read whole.
void TestPresetsManager::columnsShowWholeTexts()
{
    DockFixture f;
    QVERIFY(f.waitReady());
    Dialog d(f);
    d.dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d.dialog));
    QTRY_VERIFY(d.dialog.listComplete());
    QCOMPARE(d.text(2, 1), QStringLiteral("Night Spectrum"));
    // The column widths may settle only after some events, hence the retry. The columns that are
    // cut off are named in the failure message.
    QTRY_VERIFY2(cutColumns(d.tree).isEmpty(), qPrintable(cutColumns(d.tree).join("; ")));
    // The name takes the room the dialog gains.
    const int name = d.tree->header()->sectionSize(1);
    d.dialog.resize(800, d.dialog.height());
    // The resize reaches the header through the layout, so the new width is waited for. The other
    // columns must still show their texts whole afterwards.
    QTRY_VERIFY(d.tree->header()->sectionSize(1) > name);
    QVERIFY2(cutColumns(d.tree).isEmpty(), qPrintable(cutColumns(d.tree).join("; ")));
}

// Supplies main(). The class with Q_OBJECT is declared in a .cpp, so its moc file has to be
// included after it.
QTEST_MAIN(TestPresetsManager)
#include "tst_presetsmanager.moc"
