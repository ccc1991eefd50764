// Reading descriptor texts: one table of shapes, and every text of the catalogue.
#include "params/descriptorparser.h"
#include "params/effectcatalogue.h"

#include <QtTest>

class TestDescriptors : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void catalogueTextsParse();
};

void TestDescriptors::parse_data()
{
    // A cell's type has to match its column's exactly, which is why a scale is written 1.0 and not
    // 1; string literals are stored as QString. Texts without a usable scale expect hasScale
    // false, scale 1.0 and decimals 0.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<bool>("hasScale");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QStringList>("options");

    const QStringList none;
    QTest::newRow("one-line name") << "Background color"
                                   << "Background color"
                                   << "" << false << 1.0 << 0 << none;
    QTest::newRow("unit") << "Peaks width\npx"
                          << "Peaks width"
                          << "px" << false << 1.0 << 0 << QStringList{"px"};
    // A positive number on the second line after the name is a scale. The decimals are as many as
    // the scale needs: .1 takes 1, 0.75 takes 2 and 0.0625 takes 4. Both lines also stay in
    // options as raw text, here dB and .1.
    QTest::newRow("scale .1") << "Displayed level correction\ndB\n.1"
                              << "Displayed level correction"
                              << "dB" << true << 0.1 << 1 << QStringList{"dB", ".1"};
    QTest::newRow("scale 0.0625") << "Ch. A min level\ndB\n0.0625"
                                  << "Ch. A min level"
                                  << "dB" << true << 0.0625 << 4 << QStringList{"dB", "0.0625"};
    QTest::newRow("scale 0.75") << "Ch. A gain\ndB\n0.75"
                                << "Ch. A gain"
                                << "dB" << true << 0.75 << 2 << QStringList{"dB", "0.75"};
    // No number follows the first option, so this reads as an enumeration. The unit still holds
    // that first option, L1, so the unit alone does not tell a real unit from an option.
    QTest::newRow("options") << "Ch. A input\nL1\nL2\nDifferential"
                             << "Ch. A input"
                             << "L1" << false << 1.0 << 0
                             << QStringList{"L1", "L2", "Differential"};
    QTest::newRow("options with spaces") << "Level detector\nBar:RMS, Peak:TruePEAK\nAll:RMS"
                                         << "Level detector"
                                         << "Bar:RMS, Peak:TruePEAK" << false << 1.0 << 0
                                         << QStringList{"Bar:RMS, Peak:TruePEAK", "All:RMS"};
    // Empty lines are kept, including the one after the closing line feed. Dropping them would
    // move B from index 1 to 0.
    QTest::newRow("empty option lines") << "Mode\n\nB\n"
                                        << "Mode"
                                        << "" << false << 1.0 << 0 << QStringList{"", "B", ""};
    QTest::newRow("empty unit, scale") << "Level\n\n0.5"
                                       << "Level"
                                       << "" << true << 0.5 << 1 << QStringList{"", "0.5"};
    // Zero parses as a number but is refused as a scale, as is the -2 of the next row; both texts
    // then read as plain option lists.
    QTest::newRow("scale 0") << "Rate\nms\n0"
                             << "Rate"
                             << "ms" << false << 1.0 << 0 << QStringList{"ms", "0"};
    QTest::newRow("negative scale") << "Rate\nms\n-2"
                                    << "Rate"
                                    << "ms" << false << 1.0 << 0 << QStringList{"ms", "-2"};
    // Below a billionth no number of decimals up to 6 shows the scale: all 6 are used.
    QTest::newRow("scale below a billionth")
        << "Drift\nppm\n0.0000000005"
        << "Drift"
        << "ppm" << true << 5e-10 << 6 << QStringList{"ppm", "0.0000000005"};
    QTest::newRow("whole scale") << "Rate\nHz\n10"
                                 << "Rate"
                                 << "Hz" << true << 10.0 << 0 << QStringList{"Hz", "10"};
    QTest::newRow("empty text") << ""
                                << ""
                                << "" << false << 1.0 << 0 << none;
    QTest::newRow("name and line feed") << "Name\n"
                                        << "Name"
                                        << "" << false << 1.0 << 0 << QStringList{""};
}

void TestDescriptors::parse()
{
    QFETCH(QString, text);
    const ParameterDescription description = parseDescriptor(text);
    // QTEST compares with the current row's cell of the named column. For the scale, a double,
    // that comparison is fuzzy, so 0.1 need not match to the last bit.
    QTEST(description.name, "name");
    QTEST(description.unit, "unit");
    QTEST(description.hasScale, "hasScale");
    QTEST(description.scale, "scale");
    QTEST(description.decimals, "decimals");
    QTEST(description.options, "options");
}

// Every text reads as a name and, where a third line stands, as a scaled number or as an
// enumeration whose options all have labels.
void TestDescriptors::catalogueTextsParse()
{
    const int effects[] = {Effect::Global,   Effect::Oscillator,    Effect::VuMeter,
                           Effect::Envelope, Effect::SpectrumBands, Effect::Goniometer,
                           Effect::AnalogVu, Effect::FrequencyTune, Effect::Spectral};
    int entries = 0;
    int enumerations = 0;
    int scaled = 0;
    for (int effect : effects) {
        for (int id : parameterIds(effect)) {
            const QString text = parameterDescriptor(effect, id);
            const QByteArray where = QByteArray::number(effect) + " " + QByteArray::number(id);
            const ParameterDescription description = parseDescriptor(text);
            QVERIFY2(!description.name.isEmpty(), where);
            QVERIFY2(!description.name.startsWith(QLatin1String("Unknown")), where);
            QCOMPARE(description.name, description.name.trimmed());
            // One option per line feed: a text of three lines has two.
            QCOMPARE(description.options.size(), text.count(QLatin1Char('\n')));
            // A single option is a unit, as in Peaks width, and counts as neither kind.
            if (description.options.size() >= 2 && !description.hasScale) {
                ++enumerations;
                QVERIFY2(!description.options.contains(QString()), where);
            }
            if (description.hasScale) {
                ++scaled;
                QVERIFY2(!description.unit.isEmpty(), where);
                // A whole scale such as 10 gives 0 decimals and fails here, as does one that needs
                // more than four.
                QVERIFY2(description.decimals >= 1 && description.decimals <= 4, where);
            }
            ++entries;
        }
    }
    // Changes whenever the catalogue gains or loses an entry; descriptorTable in the parameter
    // tests expects the same total.
    QCOMPARE(entries, 333);
    // Without these two checks, a parser that found no scale or no enumeration would skip the
    // tests in the loop and still pass.
    QVERIFY(enumerations > 0);
    QVERIFY(scaled > 0);

    // The view selector has one option per view host.
    const ParameterDescription viewMode = parseDescriptor(parameterDescriptor(Effect::Global, 48));
    QCOMPARE(viewMode.name, QStringLiteral("View Mode"));
    QCOMPARE(viewMode.options.size(), 8);
}

// The moc include below is needed because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestDescriptors)
#include "tst_descriptors.moc"
