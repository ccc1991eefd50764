// The values of the module on the bus: info, get, set, the view, save to device.

#include "bus/busprompts.h"
#include "bus/moduleservice.h"
#include "core/operationgate.h"
#include "core/operationresult.h"
#include "device/module.h"
#include "device/parametertext.h"
#include "presets/presetstore.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

namespace
{

// Pads with zeros up to digits and never cuts: 0x1a with 4 digits gives "0x001a", while a value
// needing more digits keeps them all.
QString hex(uint value, int digits)
{
    return QStringLiteral("0x%1").arg(value, digits, 16, QLatin1Char('0'));
}

// A JSON field as the text the bus carries: numbers as the JSON output writes them, a list
// as its items a line; false for a null.
bool textOf(const QJsonValue &value, QString *text)
{
    // An empty list still counts as a value: it returns true with an empty text. Views() splits on
    // the same newline that joins the items here.
    if (value.isArray()) {
        QStringList items;
        for (const QJsonValue &item : value.toArray()) {
            items << item.toVariant().toString();
        }
        *text = items.join(QLatin1Char('\n'));
        return true;
    }
    // Undefined is what QJsonObject::value() gives for a missing key, so a missing field and a
    // null one are treated alike, and *text keeps what it held.
    if (value.isNull() || value.isUndefined()) {
        return false;
    }
    *text = value.isBool() ? QString::fromLatin1(value.toBool() ? "true" : "false")
                           : value.toVariant().toString();
    return true;
}

} // namespace

// A null field is left out of the map, so the receiver finds no key at all rather than an empty
// text.
BusMap ModuleService::mapOf(const QJsonObject &object)
{
    BusMap map;
    for (auto field = object.begin(); field != object.end(); ++field) {
        QString text;
        if (textOf(field.value(), &text)) {
            map.insert(field.key(), text);
        }
    }
    return map;
}

BusMap ModuleService::Info()
{
    if (!admit()) {
        return {};
    }
    const Module::Versions versions = *m_module->versions();
    ResourceMemory &memory = m_module->resourceMemory();
    int used = 0;
    // Counting starts at slot 1, so slot 0 is part of slotTableEntries but never of slotsUsed: a
    // table of 10 entries with 0, 1 and 2 filled reports 10 and 2.
    for (int slot = 1; slot < memory.count(); ++slot) {
        used += memory.entry(slot).isEmpty() ? 0 : 1;
    }
    return {
        {QStringLiteral("firmware"), hex(versions.firmware, 4)},
        {QStringLiteral("io"), hex(versions.io, 4)},
        {QStringLiteral("hardware"), hex(versions.hardware, 4)},
        {QStringLiteral("flashChip"), hex(versions.flash, 6)},
        {QStringLiteral("flashSize"), QString::number(memory.memorySize())},
        {QStringLiteral("slotTableEntries"), QString::number(memory.count())},
        {QStringLiteral("slotsUsed"), QString::number(used)},
        {QStringLiteral("presetSlots"), QString::number(m_module->presetStore()->slotCount())},
        {QStringLiteral("view"), viewName()},
    };
}

// Falls back to the numbers when the host, the parameter or its name is missing: host 3, index 7
// becomes "3:7". The result is therefore never empty.
QString ModuleService::parameterName(int host, int index) const
{
    const HostEntry *entry = m_module->host(host);
    const ParBase *parameter = entry ? entry->parameter(index) : nullptr;
    const QString name =
        parameter ? ParameterText::name(entry->effect, parameter->word) : QString();
    return name.isEmpty() ? QStringLiteral("%1:%2").arg(host).arg(index) : name;
}

// Appends one place for each name, in the order given and with duplicates kept, which lets Get()
// pair places and names by index. The first name that does not resolve ends the search; places
// found before it stay in *found, and the callers drop them.
bool ModuleService::places(const QStringList &names, QVector<QPair<int, int>> *found)
{
    for (const QString &reference : names) {
        int host = 0;
        int index = 0;
        QString error;
        if (!ParameterText::resolve(*m_module, reference, &host, &index, &error)) {
            return refuse(BusNames::Error::Invalid, error);
        }
        found->append({host, index});
    }
    // No names means the whole module: every parameter of every host, host by host.
    if (names.isEmpty()) {
        for (int host = 0; host < m_module->hostCount(); ++host) {
            for (int index = 0; index < m_module->host(host)->size(); ++index) {
                found->append({host, index});
            }
        }
    }
    return true;
}

// The returned names and values run in parallel, one value for each name. Values are appended to
// the caller's list, which is not cleared first.
QStringList ModuleService::Get(const QStringList &names, QStringList &values)
{
    QVector<QPair<int, int>> found;
    if (!admit() || !places(names, &found)) {
        return {};
    }
    QStringList resolved;
    for (int i = 0; i < found.size(); ++i) {
        // A caller who named parameters gets its own spelling back, so it can match the answer to
        // its request; names are made up only for the full listing.
        resolved << (names.isEmpty() ? parameterName(found[i].first, found[i].second) : names[i]);
        values << ParameterText::format(*m_module, found[i].first, found[i].second);
    }
    return resolved;
}

BusRows ModuleService::Describe(const QStringList &names)
{
    QVector<QPair<int, int>> found;
    if (!admit() || !places(names, &found)) {
        return {};
    }
    BusRows rows;
    for (const auto &place : qAsConst(found)) {
        rows << mapOf(ParameterText::json(*m_module, place.first, place.second));
    }
    return rows;
}

// Parses every assignment before Set() sends the first one, so an error in the third of three
// leaves the module as it was.
bool ModuleService::parseChanges(const QStringList &assignments, QVector<Change> *changes)
{
    if (assignments.isEmpty()) {
        return refuse(BusNames::Error::Invalid, tr("Nothing to set: give PARAM=VALUE."));
    }
    for (const QString &assignment : assignments) {
        const int equals = assignment.indexOf(QLatin1Char('='));
        // Refuses both a missing sign (-1) and an empty name (0). The first sign splits the text:
        // "a=b=c" is parameter "a" with the value "b=c", and "a=" hands an empty value to the
        // parser.
        if (equals <= 0) {
            return refuse(BusNames::Error::Invalid, tr("\"%1\" is no PARAM=VALUE").arg(assignment));
        }
        Change change;
        QString error;
        // The order matters: resolve() fills in the host and index that parse() needs, and the ||
        // skips parse() when the name is unknown.
        if (!ParameterText::resolve(*m_module, assignment.left(equals), &change.host, &change.index,
                                    &error) ||
            !ParameterText::parse(*m_module, change.host, change.index, assignment.mid(equals + 1),
                                  &change.raw, &error)) {
            return refuse(BusNames::Error::Invalid, error);
        }
        changes->append(change);
    }
    return true;
}

void ModuleService::send(const QVector<Change> &changes)
{
    const OperationGuard guard(m_module->operationGate());
    for (const Change &change : changes) {
        // The value goes into the parameter first because setParameter() is told only the place,
        // not the value.
        ParameterText::assign(m_module->host(change.host)->parameter(change.index), change.raw);
        m_module->setParameter(change.host, change.index);
        Q_EMIT valueSet(change.host, change.index);
    }
}

void ModuleService::Set(const QStringList &assignments)
{
    QVector<Change> changes;
    if (!admit() || !parseChanges(assignments, &changes)) {
        return;
    }
    send(changes);
    // send() reports nothing back, so the connection is looked at once the whole batch is through.
    // On this failure some of the values may already have gone out.
    if (!m_module->isConnected()) {
        refuse(BusNames::Error::Failed,
               tr("The Orvane was disconnected before every value was sent."));
        return;
    }
    // There is a first change because parseChanges() refuses an empty list. A single change is
    // confirmed with the value formatted from the parameter, which may be spelled differently from
    // what the caller typed.
    const Change &first = changes.first();
    tell(changes.size() == 1 ? tr("%1 set to %2")
                                   .arg(parameterName(first.host, first.index),
                                        ParameterText::format(*m_module, first.host, first.index))
                             : tr("%n values set", nullptr, changes.size()));
}

QStringList ModuleService::Views()
{
    if (!admit()) {
        return {};
    }
    // The view selector is the global host's first parameter.
    QString views;
    textOf(ParameterText::json(*m_module, 0, 0).value(QStringLiteral("options")), &views);
    // Splitting an empty text would give a list with one empty item, so a selector without options
    // is answered with an empty list instead.
    return views.isEmpty() ? QStringList() : views.split(QLatin1Char('\n'));
}

void ModuleService::SetView(const QString &view)
{
    Change change;
    QString error;
    if (!admit()) {
        return;
    }
    // The text is checked against host 0, parameter 0, the same place Views() lists the options
    // of, and nothing is sent when it does not parse.
    if (!ParameterText::parse(*m_module, 0, 0, view, &change.raw, &error)) {
        refuse(BusNames::Error::Invalid, error);
        return;
    }
    send({change});
    if (!m_module->isConnected()) {
        refuse(BusNames::Error::Failed, tr("The Orvane was disconnected before the view changed."));
        return;
    }
    tell(tr("View %1 chosen").arg(viewName()));
}

void ModuleService::SaveToDevice()
{
    if (!admit()) {
        return;
    }
    {
        // The inner block ends the guard's life, so the gate is released before the outcome is
        // told.
        const OperationGuard guard(m_module->operationGate());
        m_module->cmdPresetSave();
    }
    if (!m_module->isConnected()) {
        refuse(BusNames::Error::Failed,
               tr("The Orvane was disconnected before it was told to save."));
        return;
    }
    tell(tr("Settings saved in the Orvane"));
}

void ModuleService::onParameter(int host, int par)
{
    if (!m_module->isReady() || !m_module->host(host) || !m_module->host(host)->parameter(par)) {
        return;
    }
    // The selector is handled as a view and then goes on as an ordinary value, so one change of
    // view can emit both ViewChanged and ValueChanged.
    if (host == 0 && par == 0) {
        onView();
    }
    // A value is announced when it differs from the one last seen: the first sight of it
    // (the enumeration) and a reload that reads what was there are no changes.
    const QString text = ParameterText::format(*m_module, host, par);
    const auto place = qMakePair(host, par);
    const auto seen = m_seenValues.constFind(place);
    // This has to be worked out before the insert below, which overwrites the text that seen
    // points to. Reading "3", "3", "5" in turn announces only the "5": the first has nothing to
    // compare with and the second is equal.
    const bool changed = seen != m_seenValues.constEnd() && *seen != text;
    m_seenValues.insert(place, text);
    if (changed) {
        Q_EMIT ValueChanged(parameterName(host, par), text);
    }
}

void ModuleService::onView()
{
    const QString view = viewName();
    if (view != m_lastView) {
        // Stored before the signal goes out, so a receiver that leads back here finds the view
        // already known and does not announce it twice.
        m_lastView = view;
        Q_EMIT ViewChanged(view);
        queueProperties();
    }
}
