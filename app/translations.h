#pragma once

#include <QCommandLineOption>
#include <QString>
#include <QStringList>

// The language the window programs speak: the program's own translation, and Qt's for its
// standard dialogs and buttons, for a language the user names with --language or, without
// one, the language chosen in View > Language (kept in the settings) or, without that, the
// first of the user's languages (LANGUAGE, then LC_ALL, LC_MESSAGES, LANG) that the program
// has. English is the language of the sources. The log is not translated: its
// lines are written in English (logText(), core/log.h) for every language, and
// meterdeckctl installs no translator at all.
class Translations
{
public:
    // Installs the translators on the application, which owns them, and returns the
    // language taken ("de"), or an empty string for English. A code names one language
    // ("de", "de_DE", "de-DE"); an empty code takes the one saved, else the user's languages.
    static QString install(const QString &code = QString());

    // The languages the user asks for, the preferred first, as the environment names them.
    static QStringList userLanguages();

    // The languages the program has besides English ("de"), sorted.
    static QStringList available();

    // The language chosen in the settings ("de", "en"), or an empty string for the user's.
    static QString saved();
    static void save(const QString &code);

    // The language of the program's own that serves the first of these languages that it
    // has; an empty string for English (a language that comes before any it has) or none.
    static QString choose(const QStringList &languages);

    // The window programs' --language option.
    static QCommandLineOption option();

    // The code given to --language among the arguments, read before the application is made
    // (its translators are installed before the help is written).
    static QString requested(int argc, char *argv[]);
};
