/*
 * Turns each command into a call on the owner's D-Bus interface and its answer into an exit code
 * and JSON values. Short calls go through called(), which repeats them while the owner answers
 * Busy; long ones go through operation(), whose reply is only an id, the end following as a
 * signal. The signal handlers set in the constructor fill m_operations and m_ownerGone and wake
 * the wait that reads them. Those handlers run only while events are processed, which here happens
 * inside waitUntil().
 */
#include "ctl/bustarget.h"

#include "bus/busnames.h"
#include "core/progressreport.h"
#include "core/waiter.h"
#include "ctl/exitcode.h"
#include "ctl/output.h"

#include "moduleproxy.h"

#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QElapsedTimer>

namespace
{

// A long operation of the owner runs as long as it does in the window: a backup of a full
// resource memory at the real pace takes minutes.
constexpr int OperationLimitMs = 30 * 60 * 1000;
// The owner refuses a call as Busy while an operation runs, its own included (the reload
// after a preset was loaded takes a moment): a call that did nothing is made again once the
// owner may be free, for a while, as a user would try again.
constexpr int BusyWaitMs = 5000;
// At the normal time scale, 5000 ms with pauses of 100 ms make about 50 tries at most.
constexpr int BusyRetryMs = 100;

// How a field of a row of the interface (all texts) reads in the JSON output.
enum class Kind {
    Text,
    Number,
    List,     // the items a line
    Flag,     // "true" or "false"
    Nullable, // a text, null where the row leaves it out
};
// One field to take from a row: the key is looked up in the row and used again as the key of the
// JSON object.
struct Field {
    const char *key;
    Kind kind;
};

// Texts that do not fit their kind raise no error: a Number that cannot be read becomes 0, and a
// Flag other than "true" becomes false.
QJsonValue valueOf(const QString &text, Kind kind)
{
    switch (kind) {
    case Kind::Number:
        return text.toDouble();
    case Kind::List:
        // Splitting an empty text would give a list with one empty item, so it is turned into an
        // empty list first; "a\nb" gives ["a","b"].
        return QJsonArray::fromStringList(text.isEmpty() ? QStringList()
                                                         : text.split(QLatin1Char('\n')));
    case Kind::Flag:
        return text == QLatin1String("true");
    case Kind::Text:
    case Kind::Nullable:
        break;
    }
    return text;
}

// The row as the JSON output shows it: the fields it has, and null for a nullable one it
// leaves out; the rest is no part of the output.
QJsonObject objectOf(const BusMap &row, std::initializer_list<Field> fields)
{
    QJsonObject object;
    for (const Field &field : fields) {
        const QString key = QLatin1String(field.key);
        const auto it = row.constFind(key);
        // Looked up with constFind because a field that is there but empty has to stay apart from
        // one that is missing.
        if (it != row.constEnd()) {
            object[key] = valueOf(it.value(), field.kind);
        } else if (field.kind == Kind::Nullable) {
            object[key] = QJsonValue();
        }
    }
    return object;
}

// One object a row, in the order the owner sent them; no rows give an empty array.
QJsonArray arrayOf(const BusRows &rows, std::initializer_list<Field> fields)
{
    QJsonArray array;
    for (const BusMap &row : rows) {
        array.append(objectOf(row, fields));
    }
    return array;
}

} // namespace

// The connections are made before the first call, so that no progress or end of an operation
// started here is missed.
BusTarget::BusTarget(const Output &output, const QString &service,
                     const QDBusConnection &connection)
    : m_output(output)
    , m_service(service)
    , m_proxy(std::make_unique<ModuleProxy>(service, BusNames::objectPath(), connection))
{
    // Qt D-Bus can pack and unpack a program's own types only once they are registered, so this
    // comes before any call.
    BusTypes::registerTypes();
    // The proxy is the watcher's parent and the context of the lambdas, so the watcher and the
    // connections end with it.
    auto *watcher = new QDBusServiceWatcher(
        service, connection, QDBusServiceWatcher::WatchForUnregistration, m_proxy.get());
    QObject::connect(watcher, &QDBusServiceWatcher::serviceUnregistered, m_proxy.get(), [this] {
        // Both waits of this class look at this flag; without the wake-up they would notice the
        // loss only when a timer fires.
        m_ownerGone = true;
        wakeWaiters();
    });
    QObject::connect(m_proxy.get(), &ModuleProxy::OperationProgress, m_proxy.get(),
                     [this](uint id, int done, int total, const QString &) {
                         // Operations started elsewhere send progress too: a report counts only
                         // with the awaited id and while operation() has a display set.
                         if (id != m_awaited || !m_progress) {
                             return;
                         }
                         // The report of 0 done brings the total and starts the display. For 0, 3
                         // and 12 of 12 the calls are start(12), setDone(0), setDone(3) and
                         // setDone(12).
                         if (m_progress->done() == 0 && done == 0) {
                             m_progress->start(total);
                         }
                         m_progress->setDone(done);
                     });
    QObject::connect(m_proxy.get(), &ModuleProxy::OperationFinished, m_proxy.get(),
                     [this](uint id, const QString &end, const QStringList &notes) {
                         // Stored by id whoever started the operation, so that the end of another
                         // one is never taken for the awaited one.
                         m_operations[id] = {true, end, notes};
                         wakeWaiters();
                     });
}

// Defined here, where ModuleProxy is a complete type; the header only declares it, and unique_ptr
// cannot delete it there.
BusTarget::~BusTarget() = default;

bool BusTarget::isServed(const QString &service, const QDBusConnection &connection)
{
    // The interface pointer is null when the connection is not open, so it is tested before the
    // daemon is asked. A failed query counts as not served, since value() is then false.
    const QDBusConnectionInterface *daemon = connection.interface();
    return connection.isConnected() && daemon && daemon->isServiceRegistered(service).value();
}

// Errors are told apart by name: those under the interface's own ".Error." prefix carry text meant
// for the user, others come from the bus or the library and get a sentence around them.
int BusTarget::failed(const QDBusError &error) const
{
    const QString name = error.name();
    const auto is = [&name](BusNames::Error kind) { return name == BusNames::errorName(kind); };
    const QStringList lines = error.message().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const bool ours = name.startsWith(BusNames::interfaceName() + QStringLiteral(".Error."));
    if (!ours) {
        m_output.error(tr("The Meterdeck window did not answer: %1").arg(error.message()));
        return ExitCode::Failed;
    }
    // The owner can put several messages into one error, a line each; each is printed as an error
    // of its own, empty lines left out.
    for (const QString &line : lines) {
        m_output.error(line);
    }
    if (is(BusNames::Error::Invalid)) {
        return ExitCode::Usage;
    }
    if (is(BusNames::Error::NotConnected)) {
        return ExitCode::NoModule;
    }
    if (is(BusNames::Error::Incomplete)) {
        return ExitCode::Incomplete;
    }
    // What is left of the interface's errors ends here, among them a Busy that outlasted the
    // retries.
    return ExitCode::Failed;
}

// Takes a function and not a finished call, because each try has to send a new message. It returns
// Done, or prints the last error through failed() and returns its code.
int BusTarget::called(const std::function<QDBusPendingCall()> &call) const
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        QDBusPendingCall pending = call();
        // Blocks until the reply or an error is there; the waiting between the tries is left to
        // waitUntil(), which processes events.
        pending.waitForFinished();
        if (!pending.isError()) {
            return ExitCode::Done;
        }
        // Only Busy is tried again, since such a call did nothing; repeating another failure could
        // do the work twice. The clock is read after the answer: a Busy at 4950 ms still gets one
        // more try, one at 5050 ms does not.
        if (pending.error().name() != BusNames::errorName(BusNames::Error::Busy) ||
            clock.elapsed() >= BusyWaitMs || m_ownerGone) {
            return failed(pending.error());
        }
        // Waits out the pause, but ends early when the owner leaves the bus; the next call then
        // fails and is not repeated.
        waitUntil([this] { return m_ownerGone; }, BusyRetryMs, BusyRetryMs);
    }
}

// Works in two steps: called() gets the id of the started operation, then waitUntil() runs until
// the signal with that id came, the owner left or the limit passed. The display is finished on
// every way out.
CommandEnd BusTarget::operation(const std::function<QDBusPendingReply<uint>()> &call,
                                ProgressReport *progress)
{
    QDBusPendingReply<uint> reply;
    // The assignment keeps the typed reply while called() waits on a copy. Copies of a pending
    // call share one state, so reply holds the id once called() returns, and that of the last try
    // if there were several.
    const int started = called([&] { return reply = call(); });
    if (started != ExitCode::Done) {
        progress->finish();
        return started;
    }
    // Id and display are set before waitUntil() delivers events; the progress handler drops
    // reports that do not match them.
    m_awaited = reply.value();
    m_progress = progress;
    // value() gives a default entry, not ended, for an id without an end and adds nothing to the
    // map.
    const auto over = [this] { return m_operations.value(m_awaited).ended || m_ownerGone; };
    waitUntil(over, OperationLimitMs, 1000);
    // The display belongs to the caller and may be gone after the return, as the local one of
    // snapshot() is, so the handler must not keep it.
    m_progress = nullptr;
    progress->finish();
    // Takes the entry out of the map. An end that arrived before the owner left still counts,
    // because ended is looked at before m_ownerGone.
    const Operation end = m_operations.take(m_awaited);
    if (!end.ended) {
        m_output.error(m_ownerGone ? tr("The Meterdeck window ended before the operation did.")
                                   : tr("The Meterdeck window did not end the operation in time."));
        return ExitCode::Failed;
    }
    const bool done = end.end == QLatin1String("done");
    // Notes of a finished operation are messages; those of an incomplete or failed one are errors.
    for (const QString &note : end.notes) {
        if (done) {
            m_output.message(note);
        } else {
            m_output.error(note);
        }
    }
    // Only "done" and "incomplete" have a code of their own; any other word is a failure.
    return done                                     ? ExitCode::Done
           : end.end == QLatin1String("incomplete") ? ExitCode::Incomplete
                                                    : ExitCode::Failed;
}

// As in the other reading calls, the result is written only on Done; after a failure the caller's
// object is as it was.
CommandEnd BusTarget::info(QJsonObject *info)
{
    QDBusPendingReply<BusMap> reply;
    const int code = called([&] { return reply = m_proxy->Info(); });
    if (code == ExitCode::Done) {
        *info = objectOf(reply.value(), {{"firmware", Kind::Text},
                                         {"io", Kind::Text},
                                         {"hardware", Kind::Text},
                                         {"flashChip", Kind::Text},
                                         {"flashSize", Kind::Number},
                                         {"slotTableEntries", Kind::Number},
                                         {"slotsUsed", Kind::Number},
                                         {"presetSlots", Kind::Number},
                                         {"view", Kind::Text}});
    }
    return code;
}

CommandEnd BusTarget::values(const QStringList &names, QStringList *texts)
{
    // The reply carries two lists and the second one holds the texts, hence argumentAt<1>() below.
    QDBusPendingReply<QStringList, QStringList> reply;
    const int code = called([&] { return reply = m_proxy->Get(names); });
    if (code == ExitCode::Done) {
        *texts = reply.argumentAt<1>();
    }
    return code;
}

CommandEnd BusTarget::describe(const QStringList &names, QJsonArray *details)
{
    // A row without a name or label shows null for it, while any other field it lacks is left out
    // of its object.
    QDBusPendingReply<BusRows> reply;
    const int code = called([&] { return reply = m_proxy->Describe(names); });
    if (code == ExitCode::Done) {
        *details = arrayOf(reply.value(), {{"name", Kind::Nullable},
                                           {"label", Kind::Nullable},
                                           {"place", Kind::Text},
                                           {"type", Kind::Text},
                                           {"text", Kind::Text},
                                           {"value", Kind::Number},
                                           {"raw", Kind::Number},
                                           {"unit", Kind::Text},
                                           {"min", Kind::Number},
                                           {"max", Kind::Number},
                                           {"step", Kind::Number},
                                           {"options", Kind::List}});
    }
    return code;
}

CommandEnd BusTarget::set(const QStringList &assignments)
{
    // Calls without a value to read go straight to called(), whose exit code is the whole result.
    return called([&] { return m_proxy->Set(assignments); });
}

CommandEnd BusTarget::setView(const QString &view)
{
    return called([&] { return m_proxy->SetView(view); });
}

CommandEnd BusTarget::saveToDevice()
{
    return called([&] { return m_proxy->SaveToDevice(); });
}

CommandEnd BusTarget::presetList(QJsonArray *presets)
{
    // "unknown" arrives as a text like the rest and becomes a JSON true or false.
    QDBusPendingReply<BusRows> reply;
    const int code = called([&] { return reply = m_proxy->PresetList(); });
    if (code == ExitCode::Done) {
        *presets = arrayOf(reply.value(), {{"slot", Kind::Number},
                                           {"name", Kind::Nullable},
                                           {"view", Kind::Nullable},
                                           {"unknown", Kind::Flag}});
    }
    return code;
}

CommandEnd BusTarget::presetLoad(int number)
{
    return called([&] { return m_proxy->PresetLoad(number); });
}

CommandEnd BusTarget::presetStore(int number, const QString &name)
{
    return called([&] { return m_proxy->PresetStore(number, name); });
}

CommandEnd BusTarget::presetDelete(int number)
{
    return called([&] { return m_proxy->PresetDelete(number); });
}

CommandEnd BusTarget::presetFileSave(const QString &file)
{
    return called([&] { return m_proxy->PresetFileSave(file); });
}

CommandEnd BusTarget::presetFileLoad(const QString &file)
{
    return called([&] { return m_proxy->PresetFileLoad(file); });
}

CommandEnd BusTarget::backup(const QString &folder, ProgressReport *progress)
{
    // The call returns as soon as the operation has started; operation() waits for its end and
    // returns that.
    return operation([&] { return m_proxy->Backup(folder); }, progress);
}

CommandEnd BusTarget::restore(const QString &folder, ProgressReport *progress)
{
    return operation([&] { return m_proxy->Restore(folder); }, progress);
}

CommandEnd BusTarget::imagesList(QJsonArray *images, QStringList *notes)
{
    // The rows come first and the notes second in the one reply, so both belong to the same
    // listing.
    QDBusPendingReply<BusRows, QStringList> reply;
    const int code = called([&] { return reply = m_proxy->ImagesListWithNotes(); });
    if (code == ExitCode::Done) {
        *notes = reply.argumentAt<1>();
        *images = arrayOf(reply.value(), {{"slot", Kind::Number},
                                          {"name", Kind::Nullable},
                                          {"type", Kind::Text},
                                          {"width", Kind::Number},
                                          {"height", Kind::Number},
                                          {"size", Kind::Number}});
    }
    return code;
}

CommandEnd BusTarget::imagesAdd(int slot, const QString &file, ProgressReport *progress)
{
    return operation([&] { return m_proxy->ImagesAdd(slot, file); }, progress);
}

CommandEnd BusTarget::imagesDelete(int slot, ProgressReport *progress)
{
    return operation([&] { return m_proxy->ImagesDelete(slot); }, progress);
}

CommandEnd BusTarget::imagesFormat(ProgressReport *progress)
{
    return operation([&] { return m_proxy->ImagesFormat(); }, progress);
}

CommandEnd BusTarget::imagesExport(int slot, const QString &file, ProgressReport *progress)
{
    return operation([&] { return m_proxy->ImagesExport(slot, file); }, progress);
}

CommandEnd BusTarget::snapshot(const QString &file)
{
    // A snapshot shows no progress of its own on the command line.
    class NoProgress : public ProgressReport
    {
    public:
        void start(int) override {}
        // The count is kept because the progress handler reads done() to tell whether the display
        // has started.
        void setDone(int done) override { m_done = done; }
        int done() const override { return m_done; }
        void finish() override {}

    private:
        int m_done = 0;
    } none;
    return operation([&] { return m_proxy->Snapshot(file); }, &none);
}

CommandEnd BusTarget::featuresGet(QJsonArray *features)
{
    QDBusPendingReply<BusRows> reply;
    const int code = called([&] { return reply = m_proxy->FeaturesGet(); });
    if (code == ExitCode::Done) {
        *features = arrayOf(reply.value(), {{"name", Kind::Text},
                                            {"label", Kind::Text},
                                            {"value", Kind::Number},
                                            {"text", Kind::Text},
                                            {"min", Kind::Number},
                                            {"max", Kind::Number},
                                            {"step", Kind::Number},
                                            {"options", Kind::List}});
    }
    return code;
}

CommandEnd BusTarget::featuresSet(const QStringList &assignments)
{
    return called([&] { return m_proxy->FeaturesSet(assignments); });
}

CommandEnd BusTarget::loadInfo(QJsonObject *load)
{
    QDBusPendingReply<BusMap> reply;
    const int code = called([&] { return reply = m_proxy->LoadInfo(); });
    if (code == ExitCode::Done) {
        *load = objectOf(
            reply.value(),
            {{"fps", Kind::Number}, {"display", Kind::Nullable}, {"process", Kind::Nullable}});
        // The shares are numbers where the module gave them.
        for (const char *key : {"display", "process"}) {
            const QString k = QLatin1String(key);
            // Nullable leaves a share as text or null. A text such as "12.5" becomes the number
            // 12.5 here, and null stays null, so that a share not given does not read as 0.
            if (load->value(k).isString()) {
                (*load)[k] = load->value(k).toString().toDouble();
            }
        }
    }
    return code;
}
