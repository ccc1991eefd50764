// The window in the user's language, the log in English whatever the language.
#include "app/mainwindow.h"
#include "app/statusline.h"
#include "app/translations.h"
#include "tests/support/dockfixture.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <vector>

namespace
{

// The variables that may name the message language on Unix, strongest first. The tests clear all
// of them before setting their own, so the language of the machine running the tests has no
// effect.
const char *const LocaleVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

// Takes out every translator installed on the application (they are its children).
void removeTranslators()
{
    // A QTranslator takes itself off the application when it is destroyed, so deleting is enough.
    // findChildren returns a list of its own, which the deletions do not disturb.
    qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator *>());
}

// Qt's own texts are in a catalogue of their own that may not be installed, so the check on Qt's
// buttons depends on this file. Qt 6 renamed the function that gives the folder.
bool qtHasGerman()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#else
    const QString folder = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
#endif
    return QFileInfo::exists(folder + QStringLiteral("/qtbase_de.qm"));
}

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void followsTheUserLanguages_data();
    void followsTheUserLanguages();
    void readsTheLanguageOption_data();
    void readsTheLanguageOption();
    void germanWindowKeepsAnEnglishLog();
    void programsHelpFollowsTheLanguage_data();
    void programsHelpFollowsTheLanguage();
    void languageMenuChoosesTheNextStartsLanguage();
};

void TestTranslations::followsTheUserLanguages_data()
{
    QTest::addColumn<QStringList>("environment"); // NAME=VALUE, the others unset
    // An empty language means English, the language of the source texts, for which no translation
    // is needed.
    QTest::addColumn<QString>("language");
    QTest::newRow("LANGUAGE") << QStringList{"LANGUAGE=de", "LANG=C.UTF-8"} << "de";
    QTest::newRow("LANG") << QStringList{"LANG=de_DE.UTF-8"} << "de";
    QTest::newRow("territory of its own") << QStringList{"LANGUAGE=de_AT"} << "de";
    QTest::newRow("LC_ALL before LANG") << QStringList{"LC_ALL=de_CH.UTF-8", "LANG=en_GB"} << "de";
    QTest::newRow("LANGUAGE before LANG") << QStringList{"LANGUAGE=en", "LANG=de_DE"} << "";
    QTest::newRow("first one the program has") << QStringList{"LANGUAGE=fr:de"} << "de";
    // English counts as a language the program has, so the search stops at en_US and never reaches
    // the German after it. In the row before, fr is passed over because there is no French.
    QTest::newRow("English preferred") << QStringList{"LANGUAGE=en_US:de"} << "";
    QTest::newRow("C locale") << QStringList{"LANG=C.UTF-8"} << "";
    QTest::newRow("none the program has") << QStringList{"LANGUAGE=fr:it"} << "";
    QTest::newRow("nothing set") << QStringList{} << "";
}

void TestTranslations::followsTheUserLanguages()
{
    QFETCH(QStringList, environment);
    QFETCH(QString, language);
    std::vector<std::pair<const char *, QByteArray>> kept;
    for (const char *name : LocaleVariables) {
        // qgetenv returns a null array for a variable that is not set, which the guard below uses
        // to tell "unset" from "empty" when it puts the environment back.
        kept.emplace_back(name, qgetenv(name));
        qunsetenv(name);
    }
    const auto restore = qScopeGuard([&kept] {
        for (const auto &[name, value] : kept) {
            value.isNull() ? qunsetenv(name) : qputenv(name, value);
        }
    });
    for (const QString &setting : environment) {
        // Only the first equals sign divides: "LANG=de_DE.UTF-8" gives the name LANG and the value
        // de_DE.UTF-8.
        qputenv(qPrintable(setting.section(QLatin1Char('='), 0, 0)),
                setting.section(QLatin1Char('='), 1).toUtf8());
    }
    QCOMPARE(Translations::choose(Translations::userLanguages()), language);
}

void TestTranslations::readsTheLanguageOption_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("code");
    QTest::newRow("value after it") << QStringList{"--log", "--language", "de"} << "de";
    // The option's value comes back as typed; reducing de_DE to de is left to choose().
    QTest::newRow("value joined") << QStringList{"--language=de_DE"} << "de_DE";
    QTest::newRow("no value") << QStringList{"--language"} << "";
    // By convention "--" ends the options, so what follows is not read as one.
    QTest::newRow("after --") << QStringList{"--", "--language", "de"} << "";
    QTest::newRow("none") << QStringList{"--log"} << "";
}

void TestTranslations::readsTheLanguageOption()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, code);
    arguments.prepend(QStringLiteral("meterdeck"));
    // Owns the characters that argv points into, so it has to live as long as argv. It is filled
    // completely before the first pointer is taken.
    std::vector<QByteArray> bytes;
    std::vector<char *> argv;
    for (const QString &argument : arguments) {
        bytes.push_back(argument.toLocal8Bit());
    }
    for (QByteArray &argument : bytes) {
        argv.push_back(argument.data());
    }
    QCOMPARE(Translations::requested(int(argv.size()), argv.data()), code);
    // The language named on the command line wins over the environment.
    QCOMPARE(Translations::choose({QStringLiteral("de-DE")}), QStringLiteral("de"));
    // English gives an empty result, the same as finding no language at all: in both cases the
    // source texts are shown.
    QCOMPARE(Translations::choose({QStringLiteral("en")}), QString());
}

void TestTranslations::germanWindowKeepsAnEnglishLog()
{
    // Set up before the install, so that a failed check cannot leave later tests in German. The
    // window is declared later and is therefore gone before the translators are.
    const auto cleanup = qScopeGuard([] { removeTranslators(); });
    // Has to come before the window is built, whose texts are looked up during construction.
    QCOMPARE(Translations::install(QStringLiteral("de")), QStringLiteral("de"));
    WindowFixture f;
    QVERIFY(f.waitReady());
    QTRY_VERIFY(f.window->hostView());
    QVERIFY(f.settle());

    const QList<QAction *> menus = f.window->menuBar()->actions();
    QVERIFY(!menus.isEmpty());
    QCOMPARE(menus.first()->text(), QStringLiteral("&Datei"));
    QVERIFY(f.window->menuEntry(QStringLiteral("Ansicht"), QStringLiteral("Bildschirm")));
    StatusLine *status = f.window->statusLine();
    QCOMPARE(status->connection(), QStringLiteral("Verbunden: ORVANE (1:5), Firmware 1.12"));
    QCOMPARE(status->text(), QStringLiteral("Bearbeitung: VU-Meter-Effekt"));

    // The log as in English, the names of the views too.
    const QStringList lines = f.lines();
    QVERIFY2(lines.contains(QStringLiteral("Device connected")), qPrintable(lines.join('\n')));
    QVERIFY2(lines.contains(QStringLiteral("Scan complete. Found 1 device.")),
             qPrintable(lines.join('\n')));
    // Only the beginning is compared, since the parameters that follow depend on the view's
    // settings.
    QVERIFY2(!lines.filter(QStringLiteral("Configuration VU Meter Effect, parameters: ")).isEmpty(),
             qPrintable(lines.join('\n')));

    // The status line still reads the English log: an unplugged module is said in German.
    f.bus.unplug(f.module);
    QTRY_COMPARE(status->text(), QStringLiteral("Nicht verbunden"));
    QVERIFY(f.lines().contains(QStringLiteral("Device disconnected")));

    // Qt's own buttons, where the system has Qt's translations.
    if (qtHasGerman()) {
        QDialogButtonBox box(QDialogButtonBox::Cancel);
        // Removes the mark of the keyboard shortcut, whose place in the word is up to Qt's
        // translation.
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')),
                 QStringLiteral("Abbrechen"));
    }
}

void TestTranslations::programsHelpFollowsTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("description");
    QTest::newRow("LANGUAGE=de") << "de" << QStringList{"--help"}
                                 << "Meterdeck auf einem virtuellen Orvane.";
    QTest::newRow("--language en over LANGUAGE=de")
        << "de" << QStringList{"--language", "en", "--help"} << "Meterdeck on a virtual Orvane.";
    QTest::newRow("--language de over LANGUAGE=en")
        << "en" << QStringList{"--language=de", "--help"}
        << "Meterdeck auf einem virtuellen Orvane.";
}

void TestTranslations::programsHelpFollowsTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(QStringList, arguments);
    QFETCH(QString, description);
    // Starts from the full environment, so that the program still finds its libraries and display;
    // only the language variables are replaced.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : LocaleVariables) {
        environment.remove(QString::fromLatin1(name));
    }
    environment.insert(QStringLiteral("LANGUAGE"), language);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(MD_DEMO_PROGRAM_PATH), arguments);
    // The help option has to end the program by itself; one that opened its window instead would
    // run into this limit.
    QVERIFY2(process.waitForFinished(30000), qPrintable(process.errorString()));
    const QString output = QString::fromUtf8(process.readAllStandardOutput());
    QCOMPARE(process.exitCode(), 0);
    QVERIFY2(output.contains(description), qPrintable(output));
}

void TestTranslations::languageMenuChoosesTheNextStartsLanguage()
{
    // The choice is kept in settings of the test's own.
    QTemporaryDir settingsFolder;
    // Qt wants the path set before the first QSettings object is made. Together with the
    // organization name below it leads every QSettings() here to the temporary folder, away from
    // the user's own settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
    QCoreApplication::setOrganizationName(QStringLiteral("MeterdeckLanguageTest"));
    const QByteArray language = qgetenv("LANGUAGE");
    // With English in the environment, German can later come only from the stored choice.
    qputenv("LANGUAGE", "en");
    const auto restore = qScopeGuard([&language] {
        QCoreApplication::setOrganizationName(QString());
        qputenv("LANGUAGE", language);
        removeTranslators();
    });
    QSettings().clear();

    WindowFixture f({}, DockFixture::Plug::Nothing);
    QAction *languages = f.window->menuEntry(QStringLiteral("View"), QStringLiteral("Language"));
    QVERIFY(languages && languages->menu());
    QMap<QString, QAction *> entries;
    for (QAction *action : languages->menu()->actions()) {
        entries.insert(action->text().remove(QLatin1Char('&')), action);
    }
    // QMap sorts its keys, so this is alphabetical order and not that of the menu. The empty key
    // comes from an entry without text.
    QCOMPARE(QStringList(entries.keys()),
             (QStringList{"", "Deutsch", "English", "System Language"}));
    QVERIFY(entries["System Language"]->isChecked());

    entries["Deutsch"]->trigger();
    QVERIFY(entries["Deutsch"]->isChecked());
    QCOMPARE(f.window->statusBar()->currentMessage(),
             QStringLiteral("The window speaks Deutsch from its next start."));
    // The next start speaks German, though the environment asks for English ...
    QCOMPARE(Translations::install(), QStringLiteral("de"));
    // Takes German out again, so that the next install starts as a newly started program would.
    removeTranslators();
    // ... unless --language says otherwise.
    QCOMPARE(Translations::install(QStringLiteral("en")), QString());

    // Going back to the system language removes the stored key instead of saving a value for it,
    // so the environment decides again and its English gives the empty result.
    entries["System Language"]->trigger();
    QCOMPARE(Translations::install(), QString());
    QVERIFY(!QSettings().contains(QStringLiteral("window/language")));
}

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
