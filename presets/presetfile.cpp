#include "presets/presetfile.h"

#include "core/filebytes.h"
#include "core/filewriter.h"
#include "core/log.h"
#include "device/module.h"
#include "presets/inireader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

namespace
{
const QString GlobalGroup = QStringLiteral("global");
const QString ViewGroup = QStringLiteral("view");
const QString NameKey = QStringLiteral("global/name");
} // namespace

PresetFile::PresetFile(const QString &path)
    : m_path(path)
{
}

PresetFile::~PresetFile() = default;

PresetFile::Result PresetFile::open()
{
    m_settings.reset();
    m_skipped.clear();
    const QString staged = m_scratch.filePath(QStringLiteral("preset.evp"));
    QFile::remove(staged);
    QByteArray content;
    // A folder in its place, say, or a file too large to be a preset, cannot be opened.
    if (!m_path.isEmpty() && QFileInfo::exists(m_path) &&
        readFileBytes(m_path, MaxFileBytes, &content) != FileBytes::Read) {
        return CannotOpen;
    }
    const IniReader ini(content);
    if (!ini.isWellFormed()) {
        return CannotOpen;
    }
    // QSettings never reads the user's file: the copy holds only what was taken from it.
    m_settings = std::make_unique<QSettings>(staged, QSettings::IniFormat);
    take(ini);
    writeCopy();
    return m_settings->status() == QSettings::NoError ? Ok : CannotOpen;
}

void PresetFile::take(const IniReader &ini)
{
    static const QRegularExpression valueKey(QStringLiteral("^(global|view)/par[0-9]+$"));
    const QString file = QDir::toNativeSeparators(m_path);
    for (const IniReader::Entry &entry : ini.entries()) {
        bool ok = entry.isText;
        if (valueKey.match(entry.key).hasMatch()) {
            const int value = entry.text.toInt(&ok);
            if (ok) {
                m_settings->setValue(entry.key, value);
            } else {
                skip(tr("%1: %2 does not hold an integer and was skipped").arg(file, entry.key));
            }
        } else if (ok) {
            // Keys of no parameter stay in the file when it is saved over.
            m_settings->setValue(entry.key, entry.text);
        } else if (entry.key == NameKey) {
            skip(tr("%1: %2 does not hold a text and was skipped").arg(file, entry.key));
        }
        if (!ok) {
            m_settings->remove(entry.key); // the last one counts, as in QSettings
        }
    }
}

void PresetFile::skip(const QString &line)
{
    appendLine(line);
    m_skipped << line;
}

QString PresetFile::name(const QString &fallback) const
{
    return m_settings ? m_settings->value(NameKey, fallback).toString() : fallback;
}

bool PresetFile::holdsValuesFor(const Module &dock) const
{
    for (int host = 0; m_settings && host < dock.hostCount(); ++host) {
        const HostEntry *entry = dock.host(host);
        const QString &group = host == 0 ? GlobalGroup : ViewGroup;
        for (int index = 0; entry && index < entry->size(); ++index) {
            const ParBase *parameter = entry->parameter(index);
            if (parameter && m_settings->contains(parameter->settingsKey(group))) {
                return true;
            }
        }
    }
    return false;
}

int PresetFile::apply(Module *dock)
{
    m_sent = 0;
    if (!m_settings || !dock->host(0)) {
        return -1;
    }
    applyGroup(GlobalGroup, 0, dock);
    // The view selector may just have changed: the view values belong to its new host.
    const int view = dock->activeViewHost();
    if (view > 0) {
        applyGroup(ViewGroup, view, dock);
    }
    return view;
}

void PresetFile::applyGroup(const QString &group, int host, Module *dock)
{
    const HostEntry *entry = dock->host(host);
    for (int index = 0; entry && index < entry->size(); ++index) {
        ParBase *parameter = entry->parameter(index);
        if (!parameter) {
            continue;
        }
        if (parameter->loadValue(group, m_settings.get())) {
            dock->cmdParSet(host, index);
            ++m_sent;
            continue;
        }
        // Only integers were taken from the file: a key that is there holds one out of range.
        const QString key = parameter->settingsKey(group);
        if (m_settings->contains(key)) {
            skip(tr("%1: %2 holds %3, outside the parameter's range, and was skipped")
                     .arg(QDir::toNativeSeparators(m_path), key)
                     .arg(m_settings->value(key).toInt()));
        }
    }
}

void PresetFile::store(const Module &dock, const QString &name)
{
    if (!m_settings) {
        return;
    }
    if (!name.isNull()) {
        m_settings->setValue(NameKey, name);
    }
    storeGroup(GlobalGroup, dock.host(0));
    const int view = dock.activeViewHost();
    if (view > 0) {
        storeGroup(ViewGroup, dock.host(view));
    }
    writeCopy();
}

void PresetFile::writeCopy()
{
    // Left to itself, QSettings writes its file later from the event loop: inside the next
    // wait for the module, which a slow disk (a lock file and a synced save) would then hold
    // up past its limit. The copy is written now, between the waits.
    m_settings->sync();
}

void PresetFile::storeGroup(const QString &group, const HostEntry *host)
{
    for (int index = 0; host && index < host->size(); ++index) {
        if (ParBase *parameter = host->parameter(index)) {
            parameter->saveValue(group, m_settings.get());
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
    if (!m_settings || m_path.isEmpty()) {
        m_error = FileWriter::failureText(m_path, tr("the file is not open"));
        return CannotWrite;
    }
    m_settings->sync();
    QFile staged(m_settings->fileName());
    if (m_settings->status() != QSettings::NoError || !staged.open(QIODevice::ReadOnly)) {
        m_error = FileWriter::failureText(m_path, tr("its copy could not be written"));
        return CannotWrite;
    }
    const QByteArray content = staged.readAll();
    const bool written = readBack ? FileWriter::writeVerified(m_path, content, &m_error)
                                  : FileWriter::writeFile(m_path, content, &m_error);
    return written ? Ok : CannotWrite;
}
