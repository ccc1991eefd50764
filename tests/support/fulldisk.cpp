/*
 * Creates places where writing fails for lack of room, using a small tmpfs, a process-wide file
 * size limit or /dev/full. FullTarget prepares one such place, lets the caller write to its path,
 * then compares the folder with what it set up. A refused mount becomes a skip reason, which
 * callers check before using the target.
 */
#include "tests/support/fulldisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <sys/mount.h>

FullDisk::FullDisk(int kibibytes)
{
    if (!m_dir.isValid()) {
        m_skipReason = QStringLiteral("no temporary folder for the disk");
        return;
    }
    const QByteArray options = "size=" + QByteArray::number(kibibytes) + "k";
    if (mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0,
              options.constData()) != 0) {
        m_skipReason = QStringLiteral("cannot mount a small tmpfs here (%1)")
                           .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    m_mounted = true;
}

FullDisk::~FullDisk()
{
    if (m_mounted) {
        // A lazy unmount detaches the disk even while a file on it is open. It runs before m_dir
        // is destroyed, so the folder is no longer a mount point when it is removed.
        umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
}

void FullDisk::fill() const
{
    QFile filler(m_dir.filePath(QStringLiteral(".filler")));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return;
    }
    const QByteArray block(4096, 'x');
    // Unbuffered writes meet the full disk directly; a short or failed write ends the loop.
    while (filler.write(block) == block.size()) {
    }
}

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    // By default this signal ends the process, so it is ignored before the limit drops and
    // restored only after the limit is back.
    m_handler = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &m_before);
    rlimit limit = m_before;
    // Only the soft limit changes, so an unprivileged process can raise it again.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &m_before);
    std::signal(SIGXFSZ, m_handler);
}

FullTarget::FullTarget(Kind kind, const QString &name)
    : m_kind(kind)
{
    if (kind == Device) {
        m_path = QStringLiteral("/dev/full");
        return;
    }
    m_disk = std::make_unique<FullDisk>();
    m_path = m_disk->path() + QLatin1Char('/') + name;
    // Without a mount, fill() would write to the real disk that holds the temporary folder.
    if (!m_disk->isMounted() || kind == SmallDisk) {
        return;
    }
    // The old contents are written while there is still room, before the filler takes the rest.
    if (kind == ExistingFile) {
        m_before = QByteArray("the file as it was before");
        QFile file(m_path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(m_before);
        }
    }
    m_disk->fill();
}

QString FullTarget::skipReason() const
{
    return m_disk && !m_disk->isMounted() ? m_disk->skipReason() : QString();
}

bool FullTarget::untouched() const
{
    if (!m_disk) {
        return true;
    }
    QStringList expected;
    // A SmallDisk was never filled, so its folder must be empty.
    if (m_kind != SmallDisk) {
        expected << QStringLiteral(".filler");
    }
    if (m_kind == ExistingFile) {
        expected << QFileInfo(m_path).fileName();
    }
    QStringList found =
        QDir(m_disk->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    found.sort();
    expected.sort();
    if (found != expected) {
        qWarning("left on the disk: %s", qPrintable(found.join(QLatin1String(", "))));
        return false;
    }
    QFile file(m_path);
    return m_kind != ExistingFile || (file.open(QIODevice::ReadOnly) && file.readAll() == m_before);
}

void FullTarget::addRows()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("new file on a full disk") << int(NewFile);
    QTest::newRow("over a file on a full disk") << int(ExistingFile);
    QTest::newRow("/dev/full") << int(Device);
}
