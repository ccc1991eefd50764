/*
 * Keeps the virtual module's state in a single file between runs. Restoring reads the file whole
 * and leaves it to the module to judge the bytes; storing takes the module's bytes and swaps them
 * in for the old file.
 */
#include "ctl/demostate.h"

#include "sim/virtualorvane.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace
{
// Far more than the flash, EEPROM, presets and values of the largest virtual module.
constexpr qint64 MaxStateBytes = 64 * 1024 * 1024;

} // namespace

QString DemoState::defaultPath()
{
    QString folder = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative value is ignored as if unset, as the XDG specification demands; otherwise the
    // file would move with the working directory.
    if (folder.isEmpty() || QDir::isRelativePath(folder)) {
        folder = QDir::homePath() + QStringLiteral("/.local/state");
    }
    return folder + QStringLiteral("/meterdeck/demo-state");
}

bool DemoState::exists() const
{
    return QFileInfo::exists(m_path);
}

bool DemoState::restore(VirtualOrvane *module, QString *error) const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = tr("Cannot read the demo state %1: %2").arg(m_path, file.errorString());
        return false;
    }
    if (file.size() > MaxStateBytes) {
        *error = tr("The demo state %1 is no state of the virtual module").arg(m_path);
        return false;
    }
    const QByteArray state = file.readAll();
    QString why;
    if (!module->restoreState(state, &why)) {
        *error =
            tr("The demo state %1 is damaged (%2): start again with --demo-reset").arg(m_path, why);
        return false;
    }
    return true;
}

bool DemoState::store(const VirtualOrvane &module, QString *error) const
{
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile file(m_path);
    const QByteArray state = module.saveState();
    // QSaveFile writes beside the target and renames on commit(), so a short write or a full disk
    // leaves the earlier state in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(state) != state.size() || !file.commit()) {
        *error = tr("Cannot write the demo state %1: %2").arg(m_path, file.errorString());
        return false;
    }
    return true;
}
