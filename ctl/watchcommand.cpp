/*
 * Turns the change signals of the owner's ModuleProxy into output until the user interrupts or the
 * owner goes. Each handler builds a text line and a JSON object for the same change, and one
 * shared lambda prints the form the output asks for. The signals are connected first, then the
 * present state is printed, then the wait lets further changes come in.
 */
#include "ctl/watchcommand.h"

#include "core/waiter.h"
#include "ctl/bustarget.h"
#include "ctl/ctlrun.h"
#include "ctl/exitcode.h"

#include "moduleproxy.h"

#include <QJsonArray>
#include <QJsonObject>

#include <climits>

namespace
{

// The waits look at an interrupt this often.
constexpr int InterruptSliceMs = 100;

QString connectionText(bool connected)
{
    return connected ? QStringLiteral("connection connected")
                     : QStringLiteral("connection disconnected");
}

} // namespace

CommandEnd WatchCommand::watch(CtlRun &run, const QStringList &)
{
    BusTarget *owner = run.owner();
    ModuleProxy &proxy = owner->proxy();
    const Output &output = run.output();
    // The "change" key names the kind of report, so a reader can choose by it before it looks at
    // the other keys. A view called X comes out as "view X" or as an object with "change" set to
    // "view" and "view" set to X.
    const auto say = [&output](const QString &line, const QJsonObject &object) {
        if (output.isJson()) {
            output.json(object);
        } else {
            output.line(line);
        }
    };
    // Used for the signal and for the first report alike, so a script parses one form for both.
    const auto sayConnection = [&say](bool connected) {
        say(connectionText(connected), {{QStringLiteral("change"), QStringLiteral("connection")},
                                        {QStringLiteral("connected"), connected}});
    };
    const auto sayView = [&say](const QString &view) {
        say(QStringLiteral("view ") + view,
            {{QStringLiteral("change"), QStringLiteral("view")}, {QStringLiteral("view"), view}});
    };
    // Followed before the state is read: a change between the two still comes.
    QObject::connect(&proxy, &ModuleProxy::ValueChanged, &proxy,
                     [&say](const QString &name, const QString &value) {
                         say(QStringLiteral("value %1=%2").arg(name, value),
                             {{QStringLiteral("change"), QStringLiteral("value")},
                              {QStringLiteral("name"), name},
                              {QStringLiteral("value"), value}});
                     });
    QObject::connect(&proxy, &ModuleProxy::ViewChanged, &proxy, sayView);
    QObject::connect(&proxy, &ModuleProxy::ConnectionChanged, &proxy, sayConnection);
    // Operation 3 with end "done" and notes "a" and "b" reads "operation 3 done: a / b"; without
    // notes the colon goes too. The JSON form keeps "notes" even when it is an empty array. The id
    // is widened to qint64 because an int could not hold the upper half of the uint range.
    QObject::connect(&proxy, &ModuleProxy::OperationFinished, &proxy,
                     [&say](uint id, const QString &end, const QStringList &notes) {
                         const QString line = QStringLiteral("operation %1 %2").arg(id).arg(end);
                         say(notes.isEmpty()
                                 ? line
                                 : line + QStringLiteral(": ") + notes.join(QStringLiteral(" / ")),
                             {{QStringLiteral("change"), QStringLiteral("operation")},
                              {QStringLiteral("operation"), qint64(id)},
                              {QStringLiteral("end"), end},
                              {QStringLiteral("notes"), QJsonArray::fromStringList(notes)}});
                     });
    run.catchInterrupts();
    // Where the module stands now, so that a script knows what the changes change.
    sayConnection(proxy.connected());
    sayView(proxy.view());
    // INT_MAX milliseconds are about 24.8 days; should the wait run out, the loop begins it again.
    while (!CtlRun::interrupted() && !owner->ownerGone()) {
        waitUntil([owner] { return CtlRun::interrupted() || owner->ownerGone(); }, INT_MAX,
                  InterruptSliceMs);
    }
    // Tested before the interrupt, so when both happened the command reports a failure; an
    // interrupt alone is the normal end.
    if (owner->ownerGone()) {
        output.error(tr("The Meterdeck window ended."));
        return ExitCode::Failed;
    }
    return ExitCode::Done;
}
