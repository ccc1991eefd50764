/*
 * Keeps a preset's keys and texts in one map and moves integers between that map and a module's
 * parameters. Reading goes from the file's bytes through the INI parser into the map, and from
 * there to the parameters. Saving copies the parameters into the same map and writes it out whole,
 * so keys read earlier and not overwritten go back to the file. Opening has to succeed first:
 * applying gives -1, storing does nothing and committing fails while the file is not open.
 */
#include "presets/presetfile.h"

#include "core/filebytes.h"
#include "core/filewriter.h"
#include "core/log.h"
#include "device/module.h"
#include "presets/inireader.h"
#include "presets/iniwriter.h"
#include "presets/presetkeys.h"

#include <QDir>
#include <QFileInfo>

PresetFile::PresetFile(const QString &path)
    : m_path(path)
{
}

PresetFile::~PresetFile() = default;

PresetFile::Result PresetFile::open(bool saving)
{
    // Reset before anything can fail, so that a failed second open does not leave the first file's
    // values usable.
    m_open = false;
    m_values.clear();
    m_skipped.clear();
    QByteArray content;
    const QFileInfo info(m_path);
    // A folder in its place, say, or a file too large to be a preset, cannot be opened.
    const bool special = info.exists() && !info.isFile() && !info.isDir();
    // An empty path or a missing file never reaches the read: content stays empty and is parsed as
    // such.
    if (!m_path.isEmpty() && info.exists() && !(saving && special) &&
        readFileBytes(m_path, MaxFileBytes, &content) != FileBytes::Read) {
        return CannotOpen;
    }
    const IniReader ini(content);
    if (!ini.isWellFormed()) {
        return CannotOpen;
    }
    take(ini);
    m_open = true;
    return Ok;
}

void PresetFile::take(const IniReader &ini)
{
    const QString file = QDir::toNativeSeparators(m_path);
    for (const IniReader::Entry &entry : ini.entries()) {
        bool ok = entry.isText;
        const QString key = IniWriter::normalizedKey(entry.key);
        // For a value key toInt overwrites ok, so the text alone decides. For example, "007" is
        // kept as "7", and "abc" clears ok, which also removes an integer an earlier entry had
        // stored under the same key.
        if (PresetKeys::isValueKey(key)) {
            const int value = entry.text.toInt(&ok);
            if (ok) {
                m_values.insert(key, QString::number(value));
            } else {
                skip(tr("%1: %2 does not hold an integer and was skipped").arg(file, entry.key));
            }
        } else if (ok) {
            // Keys of no parameter stay in the file when it is saved over.
            m_values.insert(key, entry.text);
        } else if (key == PresetKeys::nameKey()) {
            skip(tr("%1: %2 does not hold a text and was skipped").arg(file, entry.key));
        }
        if (!ok) {
            m_values.remove(key); // the last one counts, as in QSettings
        }
    }
}

// Lines pile up over open and apply; only open clears them, so applying twice lists a refused
// value twice.
void PresetFile::skip(const QString &line)
{
    appendLine(line);
    m_skipped << line;
}

QString PresetFile::name(const QString &fallback) const
{
    return m_values.value(PresetKeys::nameKey(), fallback);
}

// Host 0 is looked up in the global group and every other host in the view group, stopping at the
// first match. Only the key's presence counts, not whether the parameter would take the value.
bool PresetFile::holdsValuesFor(const Module &module) const
{
    for (int host = 0; m_open && host < module.hostCount(); ++host) {
        const HostEntry *entry = module.host(host);
        const QString group = host == 0 ? PresetKeys::globalGroup() : PresetKeys::viewGroup();
        for (int index = 0; entry && index < entry->size(); ++index) {
            const ParBase *parameter = entry->parameter(index);
            if (parameter && m_values.contains(PresetKeys::valueKey(group, *parameter))) {
                return true;
            }
        }
    }
    return false;
}

// The count restarts even when nothing can be sent.
int PresetFile::apply(Module *module)
{
    m_sent = 0;
    if (!m_open || !module->host(0)) {
        return -1;
    }
    applyGroup(PresetKeys::globalGroup(), 0, module);
    // The view selector may just have changed: the view values belong to its new host.
    const int view = module->activeViewHost();
    if (view > 0) {
        applyGroup(PresetKeys::viewGroup(), view, module);
    }
    return view;
}

// The file names a parameter by its word, the module by host and index, so the host's parameters
// are walked and each one's key is looked up, not the other way round. Keys that match no
// parameter are passed over without a line.
void PresetFile::applyGroup(const QString &group, int host, Module *module)
{
    const HostEntry *entry = module->host(host);
    for (int index = 0; entry && index < entry->size(); ++index) {
        ParBase *parameter = entry->parameter(index);
        if (!parameter) {
            continue;
        }
        // Only integers were taken from the file.
        const QString key = PresetKeys::valueKey(group, *parameter);
        if (!m_values.contains(key)) {
            continue;
        }
        const int stored = m_values.value(key).toInt();
        // The command carries only host and index, so the parameter has to take the value before
        // it is sent. A refused value gets a line and the loop goes on with the next parameter.
        if (parameter->takeSetting(stored)) {
            module->cmdParSet(host, index);
            ++m_sent;
            continue;
        }
        skip(tr("%1: %2 holds %3, outside the parameter's range, and was skipped")
                 .arg(QDir::toNativeSeparators(m_path), key)
                 .arg(stored));
    }
}

void PresetFile::store(const Module &module, const QString &name)
{
    if (!m_open) {
        return;
    }
    // Null and empty differ here: null keeps a name read from the file, while an empty name
    // replaces it.
    if (!name.isNull()) {
        m_values.insert(PresetKeys::nameKey(), name);
    }
    storeGroup(PresetKeys::globalGroup(), module.host(0));
    const int view = module.activeViewHost();
    if (view > 0) {
        storeGroup(PresetKeys::viewGroup(), module.host(view));
    }
}

// A null host stores nothing. Existing keys are overwritten one by one, so values of the group
// that this host has no parameter for stay in the map.
void PresetFile::storeGroup(const QString &group, const HostEntry *host)
{
    for (int index = 0; host && index < host->size(); ++index) {
        if (const ParBase *parameter = host->parameter(index)) {
            m_values.insert(PresetKeys::valueKey(group, *parameter),
                            QString::number(parameter->settingValue()));
        }
    }
}

QString PresetFile::fileName() const
{
    return QFileInfo(m_path).fileName();
}

PresetFile::Result PresetFile::commit(bool readBack)
{
    m_error.clear();
    if (!m_open || m_path.isEmpty()) {
        m_error = FileWriter::failureText(m_path, tr("the file is not open"));
        return CannotWrite;
    }
    const QByteArray content = IniWriter::bytes(m_values);
    const bool written = readBack ? FileWriter::writeVerified(m_path, content, &m_error)
                                  : FileWriter::writeFile(m_path, content, &m_error);
    return written ? Ok : CannotWrite;
}
