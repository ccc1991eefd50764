// The resources dialog on the Module's resource memory and the virtual module's flash.
#include "app/usbdock.h"
#include "core/operationgate.h"
#include "resources/resourcememory.h"
#include "resources/resourcesmanager.h"
#include "resources/slotpicture.h"
#include "sim/simsamples.h"
#include "tests/support/dockfixture.h"
#include "tests/support/picturefiles.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/viewchecks.h"

#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QtEndian>

#include <memory>

namespace
{

constexpr uint32_t TwoMiBChip = 0xBF2541;
const QString Title = QStringLiteral("Resources");

// The dialog's controls, found by their object names.
struct Controls {
    explicit Controls(QDialog *d)
        : dialog(qobject_cast<ResourcesManager *>(d))
        , tree(d->findChild<QTreeWidget *>("slotsTree"))
    {
    }
    QPushButton *button(const char *name) const { return dialog->findChild<QPushButton *>(name); }
    QLabel *label(const char *name) const { return dialog->findChild<QLabel *>(name); }
    // Makes the slot's row current and lets its preview run.
    void choose(int slot) const
    {
        tree->setCurrentItem(tree->topLevelItem(slot - 1));
        QCoreApplication::processEvents();
    }
    QStringList row(int slot) const
    {
        QStringList texts;
        for (int column = 0; column < 5; ++column) {
            texts << tree->topLevelItem(slot - 1)->text(column);
        }
        return texts;
    }

    ResourcesManager *dialog = nullptr;
    QTreeWidget *tree = nullptr;
};

// A dock on a module with that resource flash, its connection ready.
class ReadyDock : public DockFixture
{
public:
    explicit ReadyDock(uint32_t flashIdentifier = 0xEF4016,
                       VirtualOrvane::FlashState state = VirtualOrvane::FlashState::Formatted)
        : DockFixture(setup(flashIdentifier, state))
    {
        QVERIFY(waitReady());
    }
    static VirtualOrvane::Setup setup(uint32_t flashIdentifier, VirtualOrvane::FlashState state)
    {
        VirtualOrvane::Setup setup;
        setup.flashIdentifier = flashIdentifier;
        setup.flashState = state;
        return setup;
    }
    ResourceMemory &memory() const { return dock->resourceMemory(); }
    // The module's table gets that entry for the slot, and the model reads the table again.
    void claimOnModule(int slot, const QByteArray &entry)
    {
        QByteArray table = memory().table();
        table.replace(slot * 32, entry.size(), entry);
        dock->module()->sendSectorErase(0);
        int pending = 0;
        dock->module()->sendFlashData(0, reinterpret_cast<const uint8_t *>(table.constData()),
                                      table.size(), pending);
        QTRY_COMPARE(module->flashBytes(0, table.size()), table);
        const int ready = changes->count();
        memory().reload();
        QTRY_COMPARE(changes->count(), ready + 1);
    }
    // The next resources dialog runs the script, which acts in it; queue it before the
    // prompts that come from inside the dialog.
    static void expectDialog(ScriptedPrompts &prompts, std::function<void(Controls &)> script)
    {
        prompts.expectDialog(Title, [script](QDialog *dialog) {
            Controls controls(dialog);
            script(controls);
            return int(QDialog::Accepted);
        });
    }
};

QString writePicture(const QTemporaryDir &folder, const QString &name, const QImage &image)
{
    const QString path = folder.filePath(name);
    image.save(path);
    return path;
}

// Six pixels whose channels use all 8 bits, different in every column and row.
QImage fullColourPicture()
{
    QImage image(2, 3, QImage::Format_RGB32);
    const QRgb pixels[2][3] = {{0xFFFFFF, 0x874321, 0x070307}, {0xF8FCF8, 0x080408, 0xFF0000}};
    for (int x = 0; x < 2; ++x) {
        for (int y = 0; y < 3; ++y) {
            image.setPixel(x, y, pixels[x][y]);
        }
    }
    return image;
}

// Files whose headers claim that size; their pixels are those of a far smaller picture.
QByteArray bmpClaiming(int width, int height)
{
    QByteArray bytes = encodedPicture(fullColourPicture(), "BMP");
    const qint32 fields[2] = {qToLittleEndian<qint32>(width), qToLittleEndian<qint32>(height)};
    return bytes.replace(18, 8, reinterpret_cast<const char *>(fields), 8);
}

QByteArray jpegClaiming(int width, int height)
{
    QByteArray bytes = encodedPicture(fullColourPicture(), "JPG");
    const int frame = bytes.indexOf("\xFF\xC0"); // height, then width, from byte 5 on
    qToBigEndian<quint16>(quint16(height), bytes.data() + frame + 5);
    qToBigEndian<quint16>(quint16(width), bytes.data() + frame + 7);
    return bytes;
}

// A 2x2 GIF in black and white on a logical screen of that size.
QByteArray gifOnScreen(int width, int height)
{
    QByteArray bytes = smallGif();
    qToLittleEndian<quint16>(quint16(width), bytes.data() + 6);
    qToLittleEndian<quint16>(quint16(height), bytes.data() + 8);
    return bytes;
}

// An icon whose directory says 16x16 and whose one image is that PNG.
QByteArray iconHoldingPng(const QByteArray &png)
{
    QByteArray bytes(22, '\0');
    qToLittleEndian<quint16>(1, bytes.data() + 2); // an icon
    qToLittleEndian<quint16>(1, bytes.data() + 4); // of one image
    bytes[6] = 16;
    bytes[7] = 16;
    qToLittleEndian<quint16>(1, bytes.data() + 10);  // planes
    qToLittleEndian<quint16>(32, bytes.data() + 12); // bits a pixel
    qToLittleEndian<quint32>(quint32(png.size()), bytes.data() + 14);
    qToLittleEndian<quint32>(quint32(bytes.size()), bytes.data() + 18);
    return bytes + png;
}

} // namespace

class TestResourcesManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void slotList();
    void viewsKeepTheirPlace();
    void preview_data();
    void preview();
    void damagedEntryPreview_data();
    void damagedEntryPreview();
    void addPicture_data();
    void addPicture();
    void buttonsActOnTheHighlightedRow();
    void refusedPictures_data();
    void refusedPictures();
    void slotBounds_data();
    void slotBounds();
    void pictureClaims_data();
    void pictureClaims();
    void decodedSizeCounts_data();
    void decodedSizeCounts();
    void roomLeft_data();
    void roomLeft();
    void format_data();
    void format();
    void failedSave();
    void closeWithChanges_data();
    void closeWithChanges();
    void discardWithoutAnswer();
    void editsWaitForTheRunningSave();
    void saveWaitsForTheRunningOperation_data();
    void saveWaitsForTheRunningOperation();
    void withoutResourceMemory();
    void lostTableEntries_data();
    void lostTableEntries();
    void columnsShowWholeTexts();
};

// The sample images are listed, an empty row enables only Add, a used one only Delete.
void TestResourcesManager::slotList()
{
    ReadyDock f;
    ScriptedPrompts prompts;
    f.expectDialog(prompts, [](Controls &c) {
        QCOMPARE(c.tree->topLevelItemCount(), 127);
        QCOMPARE(c.row(1), (QStringList{"1", "Gradient", "Image TB", "320x240 16bpp", "150.0 KB"}));
        QCOMPARE(c.row(4), (QStringList{"4", "", "Empty", "", "0 B"}));
        QCOMPARE(c.dialog->findChild<QComboBox *>("formatsBox")->currentData().toInt(), 128);
        QVERIFY(!c.button("formatButton")->isEnabled());
        QVERIFY(!c.button("saveButton")->isEnabled());
        QCOMPARE(c.dialog->findChild<QProgressBar *>("spaceBar")->styleSheet(),
                 QString("* {\nborder: 1px solid grey;\ntext-align: right;\nmargin-right: 30px;\n"
                         "}\n\n::chunk {\n     background-color: #05B8CC;\n }\n"));
        c.choose(4);
        QVERIFY(c.button("addButton")->isEnabled());
        QVERIFY(!c.button("delButton")->isEnabled());
        c.choose(1);
        QVERIFY(!c.button("addButton")->isEnabled());
        QVERIFY(c.button("delButton")->isEnabled());
    });
    f.dock->openResources();
}

void TestResourcesManager::initTestCase()
{
    QLocale::setDefault(QLocale::c()); // sizes in the list are written in the user's locale
}

// The preview and the progress bar keep their room while hidden, so Save and Close stay
// where they are; a share of the memory too small to round to 1 % is not shown as 0 %.
void TestResourcesManager::viewsKeepTheirPlace()
{
    ReadyDock f(0xEF4016, VirtualOrvane::FlashState::Unformatted);
    QTemporaryDir folder;
    const QString path = writePicture(folder, "tiny.png", fullColourPicture());
    ScriptedPrompts prompts;
    prompts.allowButton("warning", "Format", Prompts::Ok);
    QVector<QRect> places;
    QString spaceBefore;
    QString spaceAfter;
    f.expectDialog(prompts, [&](Controls &c) {
        c.dialog->show();
        QPushButton *save = c.button("saveButton");
        c.dialog->format();
        spaceBefore = c.dialog->findChild<QProgressBar *>("spaceBar")->text();
        places << save->geometry();
        c.choose(5);
        c.button("addButton")->click();
        QVERIFY(QTest::qWaitFor([&] { return !c.label("previewLabel")->isHidden(); }));
        places << save->geometry();
        spaceAfter = c.dialog->findChild<QProgressBar *>("spaceBar")->text();
        c.choose(6);
        QVERIFY(QTest::qWaitFor([&] { return c.label("previewLabel")->isHidden(); }));
        places << save->geometry();
        c.dialog->hide();
        c.button("saveButton")->click();
    });
    prompts.expectFile("open", "Open Resource File", path);
    f.dock->openResources();
    QVERIFY2(prompts.problems().isEmpty(), qPrintable(prompts.problems().join('\n')));
    QCOMPARE(places.size(), 3);
    QCOMPARE(places[1], places[0]);
    QCOMPARE(places[2], places[0]);
    // The slot table alone takes 4 KB of the 4 MiB; a rounded share would read "0 %".
    QCOMPARE(spaceBefore, QStringLiteral("< 1 %"));
    QCOMPARE(spaceAfter, QStringLiteral("< 1 %"));
}

void TestResourcesManager::preview_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("shown");
    QTest::newRow("Image TB") << 0x0001 << true;
    QTest::newRow("Image LR") << 0x0101 << false;
}

// The stored bytes of the sample "Peak" make the preview; an "Image LR" one has none.
void TestResourcesManager::preview()
{
    QFETCH(int, type);
    QFETCH(bool, shown);
    ReadyDock f;
    const SimSamples::Image peak = SimSamples::Peak;
    const QByteArray pixels = SimSamples::pixels(peak);
    if (type != 0x0001) {
        f.memory().setSlot(peak.slot, type, peak.width, peak.height, 0, "Sideways",
                           reinterpret_cast<const uint8_t *>(pixels.constData()), pixels.size());
    }
    ScriptedPrompts prompts;
    QImage previewed;
    bool visible = false;
    QString info;
    f.expectDialog(prompts, [&](Controls &c) {
        c.choose(peak.slot);
        info = c.row(peak.slot).at(3);
        visible = !c.label("previewLabel")->isHidden();
        previewed = c.label("previewLabel")->pixmap(Qt::ReturnByValue).toImage();
    });
    f.dock->openResources();

    QCOMPARE(info, QString("8x20 16bpp"));
    QCOMPARE(visible, shown);
    if (!shown) {
        return;
    }
    QCOMPARE(previewed.size(), QSize(peak.width, peak.height));
    for (int x = 0; x < peak.width; ++x) {
        for (int y = 0; y < peak.height; ++y) {
            const int at = 2 * (x * peak.height + y);
            const uint16_t word = uint16_t(uchar(pixels[at]) | uchar(pixels[at + 1]) << 8);
            const QRgb rgb = previewed.pixel(x, y);
            QCOMPARE(uint16_t((qRed(rgb) >> 3) << 11 | (qGreen(rgb) >> 2) << 5 | qBlue(rgb) >> 3),
                     word);
        }
    }
}

void TestResourcesManager::damagedEntryPreview_data()
{
    QTest::addColumn<QSize>("claimed");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<bool>("shown");
    QTest::newRow("more pixels than bytes") << QSize(320, 240) << 2 << false;
    QTest::newRow("one pixel more than bytes") << QSize(3, 2) << 10 << false;
    QTest::newRow("as many pixels as bytes") << QSize(3, 2) << 12 << true;
    QTest::newRow("fewer pixels than bytes") << QSize(2, 2) << 12 << true;
}

// An entry (from the module's table or a restored image file) may claim more pixels than
// its bytes hold: it is not previewed, the dialog says the entry is damaged.
void TestResourcesManager::damagedEntryPreview()
{
    QFETCH(QSize, claimed);
    QFETCH(int, bytes);
    QFETCH(bool, shown);
    ReadyDock f;
    const QByteArray image(bytes, char(0x1F));
    f.memory().setSlot(6, 1, claimed.width(), claimed.height(), 0, "Claims",
                       reinterpret_cast<const uint8_t *>(image.constData()), image.size());
    ScriptedPrompts prompts;
    bool visible = false;
    QImage previewed;
    QString text;
    f.expectDialog(prompts, [&](Controls &c) {
        c.choose(6);
        visible = !c.label("previewLabel")->isHidden();
        previewed = c.label("previewLabel")->pixmap(Qt::ReturnByValue).toImage();
        text = c.label("previewLabel")->text();
    });
    f.dock->openResources();

    QVERIFY(visible);
    if (shown) {
        QCOMPARE(previewed.size(), claimed);
        QVERIFY(text.isEmpty());
        return;
    }
    QVERIFY(previewed.isNull());
    QCOMPARE(text, QStringLiteral("The entry of slot 6 is damaged: %1 x %2 pixels do not fit in "
                                  "its %3 bytes.")
                       .arg(claimed.width())
                       .arg(claimed.height())
                       .arg(bytes));
}

void TestResourcesManager::addPicture_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name");
    QTest::newRow("long name") << "logo_background_large.png"
                               << "logo_background_";
    QTest::newRow("dots in the name") << "my.logo.png"
                                      << "my";
}

// The picture lands in the chosen slot in the module's pixel format, and a save puts
// exactly those bytes into the module's flash.
void TestResourcesManager::addPicture()
{
    QFETCH(QString, file);
    QFETCH(QString, name);
    ReadyDock f;
    QTemporaryDir folder;
    const QString path = writePicture(folder, file, fullColourPicture());
    ScriptedPrompts prompts;
    QStringList row;
    bool saveEnabled = false;
    f.expectDialog(prompts, [&](Controls &c) {
        c.choose(5);
        c.button("addButton")->click();
        row = c.row(5);
        saveEnabled = c.button("saveButton")->isEnabled();
        c.button("saveButton")->click();
    });
    prompts.expectFile("open", "Open Resource File", path);
    f.dock->openResources();

    QCOMPARE(row, (QStringList{"5", name, "Image TB", "2x3 16bpp", "12 B"}));
    QVERIFY(saveEnabled);
    const ResourceSlotEntry entry = f.memory().entry(5);
    QCOMPARE(entry.name, name.toLatin1());
    QVERIFY(!f.memory().isModified());
    // Column by column, each colour cut to its top 5, 6 and 5 bits.
    const QByteArray expected = QByteArray::fromHex("ffff 0482 0000 ffff 2108 00f8");
    QCOMPARE(f.module->flashBytes(entry.address, 12).toHex(), expected.toHex());
    QCOMPARE(f.module->flashBytes(5 * 32, 8).toHex(), QByteArray("0100020003000000"));
}

// A tree makes its first row current without highlighting it when it takes the focus:
// nothing may act on that row. After Add the filled slot is the one chosen and previewed.
void TestResourcesManager::buttonsActOnTheHighlightedRow()
{
    ReadyDock f;
    QTemporaryDir folder;
    const QString path = writePicture(folder, "five.png", fullColourPicture());
    const ResourceSlotEntry first = f.memory().entry(1);
    QVERIFY(!first.isEmpty());
    ScriptedPrompts prompts;
    bool deleteOffered = true;
    bool deleteOfferedAfterAdd = false;
    bool addOfferedAfterAdd = true;
    QTreeWidgetItem *chosenAfterAdd = nullptr;
    QTreeWidgetItem *fifth = nullptr;
    bool previewShown = false;
    f.expectDialog(prompts, [&](Controls &c) {
        c.tree->setCurrentItem(c.tree->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
        QCoreApplication::processEvents();
        deleteOffered = c.button("delButton")->isEnabled();
        c.button("delButton")->click();
        c.choose(5);
        c.button("addButton")->click();
        fifth = c.tree->topLevelItem(4);
        chosenAfterAdd = c.tree->currentItem() && c.tree->currentItem()->isSelected()
                             ? c.tree->currentItem()
                             : nullptr;
        deleteOfferedAfterAdd = c.button("delButton")->isEnabled();
        addOfferedAfterAdd = c.button("addButton")->isEnabled();
        previewShown = QTest::qWaitFor([&] { return !c.label("previewLabel")->isHidden(); });
        c.button("saveButton")->click();
    });
    prompts.expectFile("open", "Open Resource File", path);
    f.dock->openResources();

    QVERIFY(prompts.problems().isEmpty());
    QVERIFY(!deleteOffered);
    QCOMPARE(f.memory().entry(1).name, first.name);
    QCOMPARE(chosenAfterAdd, fifth);
    QVERIFY(deleteOfferedAfterAdd);
    QVERIFY(!addOfferedAfterAdd);
    QVERIFY(previewShown);
}

void TestResourcesManager::refusedPictures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size"); // empty: not a picture at all
    QTest::newRow("not a picture") << "notes.png" << QSize();
    QTest::newRow("wider than a slot entry holds") << "wide.png" << QSize(65536, 1);
}

void TestResourcesManager::refusedPictures()
{
    QFETCH(QString, file);
    QFETCH(QSize, size);
    ReadyDock f;
    QTemporaryDir folder;
    QString path = folder.filePath(file);
    if (size.isEmpty()) {
        QFile text(path);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a picture");
    } else {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::red);
        path = writePicture(folder, file, image);
    }
    ScriptedPrompts prompts;
    QString type;
    f.expectDialog(prompts, [&](Controls &c) {
        c.choose(5);
        c.button("addButton")->click();
        type = c.row(5).at(2);
    });
    prompts.expectFile("open", "Open Resource File", path);
    prompts.expectButton("critical", "Resource File", Prompts::Ok);
    f.dock->openResources();

    QVERIFY(!prompts.records.isEmpty());
    QCOMPARE(prompts.records.last().text, QString("Cannot read that file format"));
    QCOMPARE(type, QString("Empty"));
    QVERIFY(!f.memory().isModified());
}

void TestResourcesManager::slotBounds_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("fits");
    QTest::newRow("the screen") << QSize(320, 240) << true;
    QTest::newRow("widest") << QSize(65535, 1) << true;
    QTest::newRow("wider than 16 bits") << QSize(65536, 1) << false;
    QTest::newRow("taller than 16 bits") << QSize(1, 65536) << false;
    QTest::newRow("bytes just within an int") << QSize(32767, 32767) << true;
    QTest::newRow("bytes one past an int") << QSize(32768, 32768) << false;
    QTest::newRow("both sides at 16 bits") << QSize(65535, 65535) << false;
}

void TestResourcesManager::slotBounds()
{
    QFETCH(QSize, size);
    QTEST(SlotPicture::fits(size), "fits");
}

void TestResourcesManager::pictureClaims_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QSize>("claimed");
    QTest::addColumn<bool>("taken");
    const QImage picture = fullColourPicture();
    QTest::newRow("PNG") << encodedPicture(picture, "PNG") << QSize(2, 3) << true;
    QTest::newRow("JPEG") << encodedPicture(picture, "JPG") << QSize(2, 3) << true;
    QTest::newRow("BMP") << encodedPicture(picture, "BMP") << QSize(2, 3) << true;
    // Refused on what the header says: nothing is decoded.
    QTest::newRow("header wider than a slot") << bmpClaiming(70000, 3) << QSize(70000, 3) << false;
    QTest::newRow("header beyond an int of bytes")
        << jpegClaiming(40000, 40000) << QSize(40000, 40000) << false;
    QTest::newRow("not a picture") << QByteArray("not a picture") << QSize() << false;
    // The picture a GIF's frames are painted on is its logical screen, however small the
    // first frame is.
    QTest::newRow("GIF screen wider than its frame")
        << gifOnScreen(3000, 2) << QSize(3000, 2) << true;
    QTest::newRow("GIF screen taller than its frame")
        << gifOnScreen(2, 3000) << QSize(2, 3000) << true;
    QImage large(40, 30, QImage::Format_RGB32);
    large.fill(Qt::green);
    QTest::newRow("icon holding a larger PNG")
        << iconHoldingPng(encodedPicture(large, "PNG")) << QSize(40, 30) << true;
    // Qt's icon reader takes the byte count of the directory entry in one piece.
    QByteArray runsPast = iconHoldingPng(encodedPicture(large, "PNG"));
    qToLittleEndian<quint32>(0x7FFFFFFE, runsPast.data() + 14);
    QTest::newRow("icon image running past the file") << runsPast << QSize() << false;
}

// The size checked before decoding is the size of the picture that comes out.
void TestResourcesManager::pictureClaims()
{
    QFETCH(QByteArray, file);
    QFETCH(QSize, claimed);
    QFETCH(bool, taken);
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QCOMPARE(SlotPicture::claimedSize(reader), claimed);
    const QImage picture = SlotPicture::read(reader, INT32_MAX);
    QCOMPARE(!picture.isNull(), taken);
    if (taken) {
        QCOMPARE(picture.size(), claimed);
    }
}

// A decoder may go by more than the header it was asked about (here: a reader asked to scale
// the picture): the picture that comes out is held to the slot's bounds and the room too.
void TestResourcesManager::decodedSizeCounts_data()
{
    QTest::addColumn<QSize>("decodedAs");
    QTest::addColumn<int>("room"); // bytes the memory has left
    QTest::addColumn<bool>("taken");
    QTest::newRow("as claimed") << QSize(2, 3) << 12 << true;
    QTest::newRow("larger, within the room") << QSize(40, 30) << 2400 << true;
    QTest::newRow("larger than the room") << QSize(40, 30) << 2399 << false;
    QTest::newRow("wider than a slot") << QSize(70000, 1) << INT32_MAX << false;
}

void TestResourcesManager::decodedSizeCounts()
{
    QFETCH(QSize, decodedAs);
    QFETCH(int, room);
    QFETCH(bool, taken);
    QByteArray file = encodedPicture(fullColourPicture(), "PNG");
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setScaledSize(decodedAs);
    QSize claimed;
    const QImage picture = SlotPicture::read(reader, room, &claimed);
    QCOMPARE(claimed, QSize(2, 3));
    QCOMPARE(!picture.isNull(), taken);
    if (taken) {
        QCOMPARE(picture.size(), decodedAs);
    }
}

void TestResourcesManager::roomLeft_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<uint32_t>("chip");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("box"); // kind of the box that comes, or none
    const auto picture = [](int width, int height) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        return encodedPicture(image, "PNG");
    };
    constexpr uint32_t FourMiBChip = 0xEF4016;
    // Files of a few hundred bytes that claim pictures of gigabytes: refused before decoding.
    QTest::newRow("PNG claiming 16000 x 16000")
        << pngClaiming(16000, 16000) << "png" << FourMiBChip << QSize(16000, 16000) << "critical";
    QTest::newRow("GIF screen of 49858 x 5121")
        << gifOnScreen(49858, 5121) << "gif" << FourMiBChip << QSize(49858, 5121) << "critical";
    QTest::newRow("icon holding such a PNG") << iconHoldingPng(pngClaiming(16000, 16000)) << "ico"
                                             << FourMiBChip << QSize(16000, 16000) << "critical";
    QTest::newRow("the screen") << picture(320, 240) << "png" << FourMiBChip << QSize(320, 240)
                                << "";
    QTest::newRow("larger than the screen")
        << picture(400, 300) << "png" << FourMiBChip << QSize(400, 300) << "information";
    // The samples take the table's sector and 42 more of the 512: 469 sectors are left.
    QTest::newRow("filling the room left")
        << picture(2048, 469) << "png" << TwoMiBChip << QSize(2048, 469) << "information";
    QTest::newRow("a column beyond the room left")
        << picture(2049, 469) << "png" << TwoMiBChip << QSize(2049, 469) << "critical";
}

// A picture is taken only when its pixels fit the room the memory has left; one larger
// than the screen is taken with a note of what it takes.
void TestResourcesManager::roomLeft()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, suffix);
    QFETCH(uint32_t, chip);
    QFETCH(QSize, size);
    QFETCH(QString, box);
    ReadyDock f(chip);
    QTemporaryDir folder;
    const QString path = folder.filePath("picture." + suffix);
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(file);
    out.close();
    const int memorySize = f.memory().memorySize();
    const int room = memorySize - (1 + 42) * 4096;
    const qint64 bytes = qint64(size.width()) * size.height() * 2;
    const QString share = QString::number(100.0 * double(bytes) / memorySize, 'f', 1);
    ScriptedPrompts prompts;
    QString type;
    f.expectDialog(prompts, [&](Controls &c) {
        c.choose(5);
        c.button("addButton")->click();
        type = c.row(5).at(2);
    });
    prompts.expectFile("open", "Open Resource File", path);
    if (!box.isEmpty()) {
        prompts.expectButton(box, "Resource File", Prompts::Ok);
    }
    f.dock->openResources();

    const bool taken = box != "critical";
    QCOMPARE(type, taken ? QString("Image TB") : QString("Empty"));
    QCOMPARE(f.memory().isModified(), taken);
    if (taken) {
        QCOMPARE(QSize(f.memory().entry(5).width, f.memory().entry(5).height), size);
    }
    if (box == "critical") {
        QCOMPARE(prompts.records.last().text,
                 QStringLiteral("The picture is %1 x %2 pixels and takes %3 bytes in the module, "
                                "more than the %4 bytes left in the resource memory: it would "
                                "take %5% of the memory.")
                     .arg(size.width())
                     .arg(size.height())
                     .arg(bytes)
                     .arg(room)
                     .arg(share));
    } else if (box == "information") {
        QCOMPARE(prompts.records.last().text,
                 QStringLiteral("The picture is %1 x %2 pixels, larger than the screen "
                                "(320 x 240). It takes %3 bytes in the module, %4% of the "
                                "resource memory, which has %5 bytes left.")
                     .arg(size.width())
                     .arg(size.height())
                     .arg(bytes)
                     .arg(share)
                     .arg(room));
    }
}

void TestResourcesManager::format_data()
{
    QTest::addColumn<bool>("formatted");
    QTest::addColumn<int>("answer"); // to the question; NoButton: none comes
    QTest::addColumn<bool>("done");
    QTest::newRow("unformatted: no question") << false << int(Prompts::NoButton) << true;
    QTest::newRow("formatted: asked, yes") << true << int(Prompts::Yes) << true;
    QTest::newRow("formatted: asked, no") << true << int(Prompts::No) << false;
}

void TestResourcesManager::format()
{
    QFETCH(bool, formatted);
    QFETCH(int, answer);
    QFETCH(bool, done);
    ReadyDock f(0xEF4016, formatted ? VirtualOrvane::FlashState::Formatted
                                    : VirtualOrvane::FlashState::Unformatted);
    ScriptedPrompts prompts;
    bool buttonBefore = false;
    int rows = 0;
    bool notedOverTheDialog = formatted;
    f.expectDialog(prompts, [&](Controls &c) {
        if (!formatted) {
            // Said over the dialog once it is on the screen, not in the screen's corner.
            prompts.whileAsked = [&](const ScriptedPrompts::Record &record) {
                notedOverTheDialog = record.title == "Format" && c.dialog->isVisible();
                prompts.whileAsked = nullptr;
            };
            c.dialog->show();
            QVERIFY(QTest::qWaitFor([&] { return prompts.records.size() == 2; }));
            c.dialog->hide();
        }
        buttonBefore = c.button("formatButton")->isEnabled();
        c.dialog->format();
        rows = c.tree->topLevelItemCount();
    });
    if (!formatted) {
        prompts.expectButton("warning", "Format", Prompts::Ok);
    }
    if (answer != Prompts::NoButton) {
        prompts.expectButton("warning", "Format", Prompts::Button(answer));
    }
    f.dock->openResources();

    QVERIFY(notedOverTheDialog);
    QCOMPARE(buttonBefore, !formatted);
    QCOMPARE(rows, 127);
    QCOMPARE(f.memory().entry(1).isEmpty(), done);
    QCOMPARE(f.memory().isModified(), done);
}

// A save that fails: the picture stays and Save stays on. Choosing Save on closing closes
// even though that save fails again.
void TestResourcesManager::failedSave()
{
    ReadyDock f(TwoMiBChip);
    // An image of 8 KB at 4 KB below the end of the memory: the new picture does not fit
    // above it, and that image cannot be read for packing the images down.
    f.claimOnModule(4, QByteArray::fromHex("010001000010000000f01f0000200000"));
    QTemporaryDir folder;
    ScriptedPrompts prompts;
    bool saveEnabled = false;
    QString type;
    bool closed = false;
    f.expectDialog(prompts, [&](Controls &c) {
        c.choose(5);
        c.button("addButton")->click();
        c.button("saveButton")->click();
        saveEnabled = c.button("saveButton")->isEnabled();
        type = c.row(5).at(2);
        closed = c.dialog->close();
    });
    prompts.expectFile("open", "Open Resource File",
                       writePicture(folder, "small.png", fullColourPicture()));
    prompts.expectButton("critical", "Resource", Prompts::Ok);
    prompts.expectButton("warning", "Resources", Prompts::Save);
    prompts.expectButton("critical", "Resource", Prompts::Ok);
    f.dock->openResources();

    QCOMPARE(prompts.records.at(2).text, QString("Save falied with code -1"));
    QVERIFY(saveEnabled);
    QCOMPARE(type, QString("Image TB"));
    QVERIFY(closed);
    QVERIFY(f.memory().isModified());
}

void TestResourcesManager::closeWithChanges_data()
{
    QTest::addColumn<QString>("way"); // out of the dialog
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("keptOnModule"); // slot 1 still on the module's table
    QTest::addColumn<bool>("keptInModel");
    QTest::newRow("close box: save") << "box" << int(Prompts::Save) << true << false << false;
    QTest::newRow("close box: discard") << "box" << int(Prompts::Discard) << true << true << true;
    QTest::newRow("close box: cancel stays")
        << "box" << int(Prompts::Cancel) << false << true << false;
    QTest::newRow("Close button: discard")
        << "button" << int(Prompts::Discard) << true << true << true;
    QTest::newRow("Close button: cancel stays")
        << "button" << int(Prompts::Cancel) << false << true << false;
    QTest::newRow("Escape: save") << "escape" << int(Prompts::Save) << true << false << false;
    QTest::newRow("Escape: discard") << "escape" << int(Prompts::Discard) << true << true << true;
}

// Every way out of the dialog asks about unsaved changes; discarding them brings the model
// back to what the module holds before the dialog is gone.
void TestResourcesManager::closeWithChanges()
{
    QFETCH(QString, way);
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(bool, keptOnModule);
    QFETCH(bool, keptInModel);
    ReadyDock f;
    const QByteArray entryOnModule = f.module->flashBytes(32, 32);
    ScriptedPrompts prompts;
    int finished = 0;
    f.expectDialog(prompts, [&](Controls &c) {
        QSignalSpy ends(c.dialog, &QDialog::finished);
        c.choose(1);
        QTest::mouseClick(c.button("delButton"), Qt::LeftButton);
        if (way == "box") {
            c.dialog->close();
        } else if (way == "button") {
            QTest::mouseClick(c.button("closeButton"), Qt::LeftButton);
        } else {
            QTest::keyClick(c.dialog, Qt::Key_Escape);
        }
        finished = ends.count();
    });
    prompts.expectButton("warning", "Resources", Prompts::Button(answer));
    f.dock->openResources();

    QCOMPARE(prompts.records.last().text, QString("There are unsaved modifications.\n"
                                                  "Save them to the Orvane's resource memory?"));
    QCOMPARE(prompts.records.last().buttons, Prompts::Save | Prompts::Discard | Prompts::Cancel);
    QCOMPARE(prompts.records.last().defaultButton, Prompts::Save);
    QCOMPARE(finished, closed ? 1 : 0);
    QCOMPARE(f.module->flashBytes(32, 32) == entryOnModule, keptOnModule);
    QCOMPARE(!f.memory().entry(1).isEmpty(), keptInModel);
    QCOMPARE(f.memory().isModified(), !closed);
}

// Discarding while the module does not answer leaves a model that knows no slot, not the
// edits: nothing can act on them afterwards.
void TestResourcesManager::discardWithoutAnswer()
{
    ReadyDock f;
    ScriptedPrompts prompts;
    f.expectDialog(prompts, [&](Controls &c) {
        c.choose(1);
        c.button("delButton")->click();
        f.module->dropReplies(0x0203, 0, 1); // the header read again
        c.button("closeButton")->click();
    });
    prompts.expectButton("warning", "Resources", Prompts::Discard);
    f.dock->openResources();

    QVERIFY(!f.memory().isModified());
    QVERIFY(!f.memory().isTableWhole());
    QCOMPARE(f.memory().count(), 0);
    QCOMPARE(f.module->flashBytes(32, 2), QByteArray::fromHex("0100"));
}

// Clicks that would change the model while a save waits on the module do nothing.
void TestResourcesManager::editsWaitForTheRunningSave()
{
    ReadyDock f;
    const QByteArray image(64, char(0x11));
    f.memory().setSlot(6, 1, 4, 8, 0, "Added", reinterpret_cast<const uint8_t *>(image.constData()),
                       image.size());
    ScriptedPrompts prompts;
    bool busy = false;
    f.expectDialog(prompts, [&](Controls &c) {
        c.choose(1);
        QTimer::singleShot(0, c.dialog, [&] {
            busy = f.dock->operationGate()->isBusy();
            c.button("delButton")->click();
            c.dialog->format();
        });
        c.button("saveButton")->click();
    });
    f.dock->openResources();

    QVERIFY(busy);
    QCOMPARE(f.memory().entry(1).name, QByteArray("Gradient"));
    QCOMPARE(f.memory().entry(6).name, QByteArray("Added"));
    QVERIFY(!f.memory().isModified());
}

void TestResourcesManager::saveWaitsForTheRunningOperation_data()
{
    QTest::addColumn<bool>("duringSave"); // else during the preview read of slot 1
    QTest::newRow("during a preview read") << false;
    QTest::newRow("during another save") << true;
}

// A Save clicked while a preview read or a save waits on the module does nothing: no box,
// and the list the running operation works on stays as it is.
void TestResourcesManager::saveWaitsForTheRunningOperation()
{
    QFETCH(bool, duringSave);
    ReadyDock f;
    const QByteArray image(64, char(0x22));
    f.memory().setSlot(6, 1, 4, 8, 0, "Added", reinterpret_cast<const uint8_t *>(image.constData()),
                       image.size());
    ScriptedPrompts prompts;
    bool clickedWhileBusy = false;
    bool previewShown = false;
    int currentSlot = 0; // after the preview
    f.expectDialog(prompts, [&](Controls &c) {
        OperationGate *gate = f.dock->operationGate();
        if (duringSave) {
            c.choose(6);
        }
        // The first wait of the operation that takes the gate next gets the click.
        auto armed = std::make_shared<QMetaObject::Connection>();
        *armed = QObject::connect(gate, &OperationGate::busyChanged, c.dialog,
                                  [&, armed, gate](bool busy) {
                                      if (!busy) {
                                          return;
                                      }
                                      QObject::disconnect(*armed);
                                      QTimer::singleShot(0, c.dialog, [&, gate] {
                                          clickedWhileBusy = gate->isBusy();
                                          c.button("saveButton")->click();
                                      });
                                  });
        if (duringSave) {
            c.button("saveButton")->click();
        } else {
            c.choose(1);
            previewShown = !c.label("previewLabel")->isHidden();
            currentSlot = c.tree->currentItem() ? c.tree->currentItem()->text(0).toInt() : 0;
        }
    });
    f.dock->openResources();

    QVERIFY(clickedWhileBusy);
    if (!duringSave) {
        QCOMPARE(currentSlot, 1);
        QVERIFY(previewShown);
    }
    // Saved once by the first click, or not at all.
    QCOMPARE(f.memory().isModified(), !duringSave);
}

// A module whose flash is not known: the dialog says so and offers nothing to change.
void TestResourcesManager::withoutResourceMemory()
{
    ReadyDock f(0x123456);
    ScriptedPrompts prompts;
    f.expectDialog(prompts, [](Controls &c) {
        QCOMPARE(c.tree->topLevelItemCount(), 0);
        QVERIFY(!c.label("memoryLabel")->isHidden());
        QVERIFY(!c.label("memoryLabel")->text().isEmpty());
        for (const char *name : {"formatButton", "addButton", "delButton", "saveButton"}) {
            QVERIFY2(!c.button(name)->isEnabled(), name);
        }
    });
    f.dock->openResources();
}

void TestResourcesManager::lostTableEntries_data()
{
    QTest::addColumn<int>("passed"); // read replies that come before the lost ones
    QTest::addColumn<int>("lost");
    QTest::addColumn<int>("rows");
    QTest::newRow("entries of slots 1 and 2") << 1 << 3 << 127;
    QTest::newRow("the header") << 0 << 1 << 0;
}

// A table that did not come whole is shown as far as it came and cannot be changed: a save
// would write the lost entries as empty slots. No "not formatted" box for a lost header.
void TestResourcesManager::lostTableEntries()
{
    QFETCH(int, passed);
    QFETCH(int, lost);
    QFETCH(int, rows);
    DockFixture f;
    f.module->setReadPieceSize(32); // an entry a piece
    f.module->dropReplies(0x0203, passed, lost);
    QVERIFY(f.waitReady(10000));
    ScriptedPrompts prompts;
    ReadyDock::expectDialog(prompts, [rows](Controls &c) {
        QCOMPARE(c.tree->topLevelItemCount(), rows);
        QVERIFY(!c.label("memoryLabel")->isHidden());
        // On an image, an empty slot and one not read alike.
        for (int slot : {3, 4, 1}) {
            if (slot < rows) {
                c.choose(slot);
            }
            for (const char *name : {"formatButton", "addButton", "delButton", "saveButton"}) {
                QVERIFY2(!c.button(name)->isEnabled(), name);
            }
        }
        if (rows > 0) {
            QCOMPARE(c.row(1), (QStringList{"1", "", "Not read", "", ""}));
            QCOMPARE(c.row(3).at(2), QStringLiteral("Image TB"));
        }
    });
    f.dock->openResources();
}

// Every slot's number, type, dimensions and size can be read whole at the dialog's own
// size, the largest of a 4 MB memory too; the name gets the room that is left, and at 800
// pixels a name of 16 letters is whole as well.
void TestResourcesManager::columnsShowWholeTexts()
{
    ReadyDock f;
    const QByteArray image(320 * 240 * 2, '\0');
    QVERIFY(f.memory().setSlot(5, 1, 320, 240, 0, "A sixteen-letter",
                               reinterpret_cast<const uint8_t *>(image.constData()), image.size()));
    ScriptedPrompts prompts;
    f.expectDialog(prompts, [](Controls &c) {
        c.dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(c.dialog));
        QCOMPARE(c.row(5),
                 (QStringList{"5", "A sixteen-letter", "Image TB", "320x240 16bpp", "150.0 KB"}));
        const int nameColumn = 1;
        QTRY_VERIFY2(cutColumns(c.tree, nameColumn).isEmpty(),
                     qPrintable(cutColumns(c.tree, nameColumn).join("; ")));
        const int name = c.tree->header()->sectionSize(nameColumn);
        c.dialog->resize(800, c.dialog->height());
        QTRY_VERIFY(c.tree->header()->sectionSize(nameColumn) > name);
        QVERIFY2(cutColumns(c.tree).isEmpty(), qPrintable(cutColumns(c.tree).join("; ")));
    });
    f.dock->openResources();
}

QTEST_MAIN(TestResourcesManager)
#include "tst_resourcesmanager.moc"
