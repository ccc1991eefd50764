/*
 * Finds the translation file that serves the wanted language and loads it, then Qt's own texts for
 * the same language, into translators owned by the application object. A language travels as a
 * short code: install() takes it from its argument, the settings or the environment, and choose()
 * reduces it to the code in the name of a file that exists. Choosing, loading and listing all go
 * through translationFolders(), so they look in the same places. install() needs the application
 * object, while requested() works on the bare argument array and can run before there is one.
 */
#include "app/translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTranslator>

#include <cstring>

// The translations are built into the window programs' library; this pulls them in, once.
// (Outside any namespace: the macro declares the resource's function.)
static void registerBuiltInTranslations()
{
    // The initializer of a local static runs on the first call only, so later calls cost nothing.
    static const bool registered = [] {
        Q_INIT_RESOURCE(meterdeck_translations);
        return true;
    }();
    Q_UNUSED(registered)
}

namespace
{

const QString ResourceFolder = QStringLiteral(":/translations");
const QString LanguageKey = QStringLiteral("window/language");

// Where the program's own translations are: built into it, and installed beside it.
QStringList translationFolders()
{
    // Registered before a caller looks under ":/", or the built-in files would seem to be absent.
    registerBuiltInTranslations();
    // The built-in folder comes first, so its file wins over an installed one for the same
    // candidates.
    QStringList folders{ResourceFolder};
#ifdef MD_TRANSLATIONS_PATH
    folders << QStringLiteral(MD_TRANSLATIONS_PATH);
#endif
    return folders;
}

// "de_DE.UTF-8@euro" and "de-DE" name the language "de_DE".
QString normalized(QString language)
{
    language = language.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    return language.replace(QLatin1Char('-'), QLatin1Char('_')).trimmed();
}

bool isEnglish(const QString &language)
{
    // "C" and "POSIX" name no language and get the source texts. The underscore in "en_" keeps out
    // longer codes that merely begin with "en".
    return language == QLatin1String("C") || language == QLatin1String("POSIX") ||
           language == QLatin1String("en") || language.startsWith(QLatin1String("en_"));
}

// The file of the language, or of the language without its territory ("de" for "de_AT").
QString translationFile(const QString &language)
{
    // For "de_AT" each folder is asked for meterdeck_de_AT.qm and then meterdeck_de.qm before the
    // next folder is tried. A code without a territory gives the same candidate twice, which does
    // no harm.
    const QStringList candidates{language, language.section(QLatin1Char('_'), 0, 0)};
    for (const QString &folder : translationFolders()) {
        for (const QString &candidate : candidates) {
            const QString path =
                folder + QStringLiteral("/meterdeck_") + candidate + QStringLiteral(".qm");
            if (QFileInfo::exists(path)) {
                return path;
            }
        }
    }
    return QString();
}

QString qtTranslationsFolder()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#else
    return QLibraryInfo::location(QLibraryInfo::TranslationsPath);
#endif
}

void installFile(const QString &path)
{
    // installTranslator() takes no ownership, and the translator must live as long as its texts
    // are used, hence the application as parent.
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(path)) {
        QCoreApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}

} // namespace

QString Translations::install(const QString &code)
{
    const QString wanted = code.isEmpty() ? saved() : code;
    // A language named by argument or setting stands alone: if the program lacks it, the result is
    // English, not the next of the user's languages.
    const QString language = choose(wanted.isEmpty() ? userLanguages() : QStringList{wanted});
    if (language.isEmpty()) {
        return language;
    }
    installFile(translationFile(language));
    // Qt's own texts (the buttons of a QDialogButtonBox, the file chooser) where the
    // system has them; without them those stay English.
    auto *qt = new QTranslator(QCoreApplication::instance());
    // The file name is built from "qtbase", "_" and the locale's language names, so "de" finds
    // qtbase_de.qm.
    if (qt->load(QLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"),
                 qtTranslationsFolder())) {
        QCoreApplication::installTranslator(qt);
    } else {
        delete qt;
    }
    return language;
}

QStringList Translations::available()
{
    QStringList codes;
    for (const QString &folder : translationFolders()) {
        const QStringList files =
            QDir(folder).entryList({QStringLiteral("meterdeck_*.qm")}, QDir::Files);
        for (const QString &file : files) {
            // Everything after the first underscore is the code: "meterdeck_pt_BR" gives "pt_BR".
            const QString code = QFileInfo(file).completeBaseName().section(QLatin1Char('_'), 1);
            if (!codes.contains(code)) {
                codes << code;
            }
        }
    }
    codes.sort();
    return codes;
}

QString Translations::saved()
{
    return QSettings().value(LanguageKey).toString();
}

void Translations::save(const QString &code)
{
    QSettings settings;
    // Without the key saved() returns an empty string, which makes install() follow the user's
    // languages again.
    if (code.isEmpty()) {
        settings.remove(LanguageKey);
    } else {
        settings.setValue(LanguageKey, code);
    }
}

QStringList Translations::userLanguages()
{
    // LANGUAGE lists languages by preference; otherwise the locale for messages names one.
    const QString list = qEnvironmentVariable("LANGUAGE");
    if (!list.isEmpty()) {
        return list.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    }
    // The first variable that is not empty decides, even when the program has no translation for
    // it.
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString locale = qEnvironmentVariable(name);
        if (!locale.isEmpty()) {
            return {locale};
        }
    }
    return {};
}

QString Translations::choose(const QStringList &languages)
{
    for (const QString &given : languages) {
        const QString language = normalized(given);
        // English needs no file, so it has to end the search here: "en:de" gives English although
        // a German file may exist.
        if (isEnglish(language)) {
            return QString();
        }
        const QString file = translationFile(language);
        if (!file.isEmpty()) {
            // The code comes from the file found, not from the request: "de_AT" served by
            // meterdeck_de.qm returns "de".
            return QFileInfo(file).completeBaseName().section(QLatin1Char('_'), 1);
        }
    }
    return QString();
}

QCommandLineOption Translations::option()
{
    return QCommandLineOption(
        QStringLiteral("language"),
        QCoreApplication::translate("Translations",
                                    "Show the window in the language CODE (for example de, or "
                                    "en for English) instead of the system's."),
        QStringLiteral("CODE"));
}

QString Translations::requested(int argc, char *argv[])
{
    static const char prefix[] = "--language=";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            break; // what follows is no option
        }
        if (std::strcmp(argv[i], "--language") == 0) {
            return i + 1 < argc ? QString::fromLocal8Bit(argv[i + 1]) : QString();
        }
        // sizeof counts the terminating zero, so 11 characters are compared and the value starts
        // at the twelfth.
        if (std::strncmp(argv[i], prefix, sizeof prefix - 1) == 0) {
            return QString::fromLocal8Bit(argv[i] + sizeof prefix - 1);
        }
    }
    return QString();
}
