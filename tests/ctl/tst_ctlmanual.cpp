// The manual page's synopsis names every command as the command table gives its usage: the
// same words, options and arguments, in the same order, none left out and none made up. The
// bash completion offers each command's own options and their values as the table has them.
#include "ctl/commandtable.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace
{

QString textOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString manualText()
{
    return textOf(QStringLiteral(MD_CTL_MANUAL_PATH));
}

// What the completion offers after a command's first word and a dash: "load-info" gives
// "--follow --help".
QMap<QString, QString> completedOptions(const QString &completion)
{
    QMap<QString, QString> offers;
    static const QRegularExpression offer(
        QStringLiteral("^\\s*([a-z-]+)\\) _meterdeckctl_offer '(--[^']*)' ;;$"),
        QRegularExpression::MultilineOption);
    auto it = offer.globalMatch(completion);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        offers.insert(match.captured(1), match.captured(2));
    }
    return offers;
}

// The options the table gives each command that has some, as the completion offers them.
QMap<QString, QString> tableOptions()
{
    QMap<QString, QString> options;
    for (const CommandTable::Command &command : CommandTable::commands()) {
        QStringList names;
        for (const CommandTable::Option &option : command.options) {
            names << option.name;
        }
        if (!names.isEmpty()) {
            options.insert(command.words.section(QLatin1Char(' '), 0, 0),
                           (names << QStringLiteral("--help")).join(QLatin1Char(' ')));
        }
    }
    return options;
}

// The text of a line of troff, its font changes and escapes taken away.
QString unescaped(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\\\f[BIRP]")));
    text.replace(QLatin1String("\\-"), QLatin1String("-"));
    text.replace(QLatin1String("\\ "), QLatin1String(" "));
    text.remove(QLatin1String("\\|"));
    text.remove(QLatin1String("\\&"));
    text.replace(QLatin1String("\\e"), QLatin1String("\\"));
    return text;
}

// The arguments of a request: split at blanks, a quoted one whole.
QStringList requestArguments(const QString &text)
{
    QStringList arguments;
    static const QRegularExpression argument(QStringLiteral("\"([^\"]*)\"|(\\S+)"));
    auto it = argument.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        arguments << (match.capturedStart(1) >= 0 ? match.captured(1) : match.captured(2));
    }
    return arguments;
}

// The SYNOPSIS section as the page shows it, one output line a .br.
QStringList synopsisLines(const QString &manual)
{
    QStringList lines;
    QStringList pieces;
    bool inSynopsis = false;
    for (const QString &line : manual.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String(".SH"))) {
            inSynopsis = line.contains(QLatin1String("SYNOPSIS"));
            continue;
        }
        if (!inSynopsis) {
            continue;
        }
        if (!line.startsWith(QLatin1Char('.'))) {
            pieces << unescaped(line);
            continue;
        }
        const int blank = line.indexOf(QLatin1Char(' '));
        const QString request = line.mid(1, blank < 0 ? -1 : blank - 1);
        const QStringList arguments = requestArguments(blank < 0 ? QString() : line.mid(blank));
        if (request == QLatin1String("br")) {
            lines << pieces.join(QLatin1Char(' '));
            pieces.clear();
        } else if (request == QLatin1String("B") || request == QLatin1String("I")) {
            pieces << unescaped(arguments.join(QLatin1Char(' ')));
        } else if (QRegularExpression(QStringLiteral("^[BIR]{2}$")).match(request).hasMatch()) {
            pieces << unescaped(arguments.join(QString())); // the fonts alternate, unspaced
        }
    }
    if (!pieces.isEmpty()) {
        lines << pieces.join(QLatin1Char(' '));
    }
    return lines;
}

// The synopsis lines that name a command of the table by its first word.
QStringList commandLines(const QStringList &synopsis)
{
    QStringList firstWords;
    for (const CommandTable::Command &command : CommandTable::commands()) {
        firstWords << command.words.section(QLatin1Char(' '), 0, 0);
    }
    QStringList lines;
    for (const QString &line : synopsis) {
        const QStringList words = line.split(QLatin1Char(' '));
        if (words.size() > 1 && words[0] == QLatin1String("meterdeckctl") &&
            firstWords.contains(words[1])) {
            lines << line;
        }
    }
    return lines;
}

QStringList tableUsages()
{
    QStringList usages;
    for (const CommandTable::Command &command : CommandTable::commands()) {
        if (command.listed) {
            usages << CommandTable::usage(command);
        }
    }
    return usages;
}

} // namespace

class TestCtlManual : public QObject
{
    Q_OBJECT

private slots:
    void synopsisFollowsTheTable();
    void synopsisCheckFindsADifference_data();
    void synopsisCheckFindsADifference();
    void completionOffersTheTablesOptions();
};

void TestCtlManual::synopsisFollowsTheTable()
{
    const QString manual = manualText();
    QVERIFY2(!manual.isEmpty(), MD_CTL_MANUAL_PATH);
    QCOMPARE(commandLines(synopsisLines(manual)), tableUsages());
}

// The check itself: a manual that differs from the table in one place fails it.
void TestCtlManual::synopsisCheckFindsADifference_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("an argument left out") << ".B meterdeckctl preset store\n.I N NAME\n"
                                          << ".B meterdeckctl preset store\n.I N\n";
    QTest::newRow("an option left out") << ".B meterdeckctl load\\-info\n.RB [ \\-\\-follow ]\n"
                                        << ".B meterdeckctl load\\-info\n";
    QTest::newRow("a command left out") << ".br\n.B meterdeckctl images format\n"
                                        << "";
    QTest::newRow("a command made up")
        << ".br\n.B meterdeckctl images format\n"
        << ".br\n.B meterdeckctl images format\n.br\n.B meterdeckctl images rename\n";
    QTest::newRow("a value of an option") << "[ \"\\-\\-encoder left\" | right ]"
                                          << "[ \"\\-\\-encoder left\" | up ]";
}

void TestCtlManual::synopsisCheckFindsADifference()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QString manual = manualText();
    QVERIFY2(manual.contains(from), qPrintable(from));
    manual.replace(from, to);
    QVERIFY(commandLines(synopsisLines(manual)) != tableUsages());
}

void TestCtlManual::completionOffersTheTablesOptions()
{
    const QString completion = textOf(QStringLiteral(MD_CTL_COMPLETION_PATH));
    QVERIFY2(!completion.isEmpty(), MD_CTL_COMPLETION_PATH);
    const QMap<QString, QString> offered = completedOptions(completion);
    const QMap<QString, QString> wanted = tableOptions();
    QVERIFY(!wanted.isEmpty());
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
        QCOMPARE(offered.value(it.key()), it.value());
    }
    // The values of an option that takes some.
    for (const CommandTable::Command &command : CommandTable::commands()) {
        for (const CommandTable::Option &option : command.options) {
            if (!option.values.isEmpty()) {
                const QString offer = QStringLiteral("_meterdeckctl_offer '%1'")
                                          .arg(option.values.join(QLatin1Char(' ')));
                QVERIFY2(completion.contains(offer), qPrintable(offer));
            }
        }
    }
}

QTEST_GUILESS_MAIN(TestCtlManual)
#include "tst_ctlmanual.moc"
