#include "presets/presetfile.h"

#include "link/usbdock.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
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
    const QString staged = m_scratch.filePath(QStringLiteral("preset.evp"));
    const QFileInfo existing(m_path);
    if (!m_path.isEmpty() && existing.exists() && !existing.isFile()) {
        return CannotOpen; // a folder in its place, say
    }
    if (!m_path.isEmpty() && existing.isFile()) {
        QFile source(m_path);
        QFile copy(staged);
        if (!source.open(QIODevice::ReadOnly) || !copy.open(QIODevice::WriteOnly)) {
            return CannotOpen;
        }
        const QByteArray content = source.readAll();
        if (copy.write(content) != content.size()) {
            return CannotOpen;
        }
    }
    m_settings = std::make_unique<QSettings>(staged, QSettings::IniFormat);
    return m_settings->status() == QSettings::NoError ? Ok : CannotOpen;
}

QString PresetFile::name(const QString &fallback) const
{
    return m_settings ? m_settings->value(NameKey, fallback).toString() : fallback;
}

int PresetFile::apply(UsbDock *dock)
{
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

void PresetFile::applyGroup(const QString &group, int host, UsbDock *dock)
{
    const HostEntry *entry = dock->host(host);
    for (int index = 0; entry && index < entry->size(); ++index) {
        ParBase *parameter = entry->parameter(index);
        if (parameter && parameter->loadValue(group, m_settings.get())) {
            dock->cmdParSet(host, index);
        }
    }
}

void PresetFile::store(const UsbDock &dock, const QString &name)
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

PresetFile::Result PresetFile::commit()
{
    if (!m_settings || m_path.isEmpty()) {
        return CannotWrite;
    }
    m_settings->sync();
    QFile staged(m_settings->fileName());
    if (m_settings->status() != QSettings::NoError || !staged.open(QIODevice::ReadOnly)) {
        return CannotWrite;
    }
    const QByteArray content = staged.readAll();
    QSaveFile target(m_path);
    if (!target.open(QIODevice::WriteOnly) || target.write(content) != content.size()) {
        return CannotWrite;
    }
    return target.commit() ? Ok : CannotWrite;
}
