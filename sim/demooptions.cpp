#include "sim/demooptions.h"

namespace
{
const QString firmwareName = QStringLiteral("--demo-firmware");
const QString flashName = QStringLiteral("--demo-flash");
const QString fastName = QStringLiteral("--fast");
const QString replayName = QStringLiteral("--replay");
} // namespace

const QVector<DemoOptions::Option> &DemoOptions::options()
{
    static const DemoModule::Options defaults;
    static const QVector<Option> table = {
        {{firmwareName, QStringLiteral("--firmware")},
         QStringLiteral("KIND"),
         tr("a new module's firmware: %1")
             .arg(DemoModule::firmwareKinds().join(QStringLiteral(", "))),
         defaults.firmware},
        {{flashName, QStringLiteral("--flash")},
         QStringLiteral("STATE"),
         tr("a new module's flash: %1").arg(DemoModule::flashStates().join(QStringLiteral(", "))),
         defaults.flash},
        {{fastName},
         QString(),
         tr("no real pace; a replay without its recorded pauses"),
         QString()},
        {{replayName},
         QStringLiteral("FILE"),
         tr("a module that answers as in the recording FILE"),
         QString()},
    };
    return table;
}

const DemoOptions::Option *DemoOptions::find(const QString &word)
{
    for (const Option &option : options()) {
        if (option.names.contains(word)) {
            return &option;
        }
    }
    return nullptr;
}

void DemoOptions::take(const Option &option, const QString &value, DemoModule::Options *module)
{
    const QString &name = option.names.first();
    if (name == firmwareName) {
        module->firmware = value;
    } else if (name == flashName) {
        module->flash = value;
    } else if (name == fastName) {
        module->fast = true;
    } else if (name == replayName) {
        module->replay = value;
    }
}

bool DemoOptions::check(const DemoModule::Options &module, QString *error)
{
    if (!DemoModule::firmwareKinds().contains(module.firmware)) {
        *error = tr("%1 takes %2")
                     .arg(firmwareName, DemoModule::firmwareKinds().join(QStringLiteral(", ")));
        return false;
    }
    if (!DemoModule::flashStates().contains(module.flash)) {
        *error =
            tr("%1 takes %2").arg(flashName, DemoModule::flashStates().join(QStringLiteral(", ")));
        return false;
    }
    return true;
}

QString DemoOptions::helpText(int column)
{
    QString text;
    QStringList older;
    for (const Option &option : options()) {
        const QString shown =
            (option.names.first() + QLatin1Char(' ') + option.valueName).trimmed();
        text += QStringLiteral("  ") + shown.leftJustified(column) + QLatin1Char(' ') +
                option.help + QLatin1Char('\n');
        for (const QString &name : option.names.mid(1)) {
            older << tr("%1 for %2").arg(name, option.names.first());
        }
    }
    if (!older.isEmpty()) {
        text += tr("  Also taken: %1.\n").arg(older.join(QStringLiteral(", ")));
    }
    return text;
}

QStringList DemoOptions::bareNames(const Option &option)
{
    QStringList names;
    for (const QString &name : option.names) {
        names << name.mid(2);
    }
    return names;
}
