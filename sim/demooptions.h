#pragma once

#include "sim/demomodule.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QVector>

// The options that choose the virtual module, with the same names, values and help in
// meterdeck-demo and in meterdeckctl --demo: each program reads them through here.
class DemoOptions
{
    Q_DECLARE_TR_FUNCTIONS(DemoOptions)

public:
    struct Option {
        // With their dashes. The first is the one the help shows; the others are older
        // spellings, still taken because scripts use them.
        QStringList names;
        QString valueName; // "KIND"; empty for a switch
        QString help;
        QString defaultValue;
    };

    // In the order the help shows them.
    static const QVector<Option> &options();
    // The option the word names by any of its names; null for none.
    static const Option *find(const QString &word);
    // Takes the option with its value (none for a switch) into *module, unchecked: check()
    // looks at the values once the whole command line is read.
    static void take(const Option &option, const QString &value, DemoModule::Options *module);
    // False, with *error saying what the option takes, for a value of none of its kinds.
    static bool check(const DemoModule::Options &module, QString *error);
    // One line an option, its name and value padded to the column, then a line naming the
    // older spellings.
    static QString helpText(int column);
    // The option's names for QCommandLineParser: without their dashes.
    static QStringList bareNames(const Option &option);
};
