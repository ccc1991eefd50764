#include "ctl/imagecommands.h"

#include "ctl/ctlrun.h"
#include "ctl/exitcode.h"
#include "device/module.h"

#include <QJsonArray>
#include <QJsonObject>

int ImageCommands::list(CtlRun &run, const QStringList &)
{
    const int opened = run.open(CtlRun::Readiness::Values);
    if (opened != ExitCode::Done) {
        return run.finish(opened);
    }
    const ResourceMemory &memory = run.module().resourceMemory();
    QJsonArray images;
    QVector<QStringList> rows;
    for (int slot = 1; slot < memory.count(); ++slot) {
        const ResourceSlotEntry entry = memory.entry(slot);
        if (!memory.isEntryKnown(slot) || entry.isEmpty()) {
            continue;
        }
        const QString name = QString::fromLatin1(entry.name);
        const QString type = ResourceMemory::typeName(entry.type);
        rows.append({QString::number(slot), name, type,
                     QStringLiteral("%1x%2").arg(entry.width).arg(entry.height),
                     tr("%1 bytes").arg(entry.size)});
        QJsonObject object;
        object[QStringLiteral("slot")] = slot;
        object[QStringLiteral("name")] = name;
        object[QStringLiteral("type")] = type;
        object[QStringLiteral("width")] = entry.width;
        object[QStringLiteral("height")] = entry.height;
        object[QStringLiteral("size")] = qint64(entry.size);
        images.append(object);
    }
    if (run.output().isJson()) {
        run.output().json(images);
    } else {
        run.output().table(rows);
    }
    if (!memory.isTableWhole()) {
        run.output().error(tr("The slot table did not arrive whole: the slots not read are not "
                              "listed."));
        return run.finish(ExitCode::Failed);
    }
    return run.finish(ExitCode::Done);
}
