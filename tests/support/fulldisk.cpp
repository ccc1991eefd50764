#include "tests/support/fulldisk.h"

#include <QFile>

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
              options.constData())
        != 0) {
        m_skipReason = QStringLiteral("cannot mount a small tmpfs here (%1)")
                           .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    m_mounted = true;
}

FullDisk::~FullDisk()
{
    if (m_mounted) {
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
    while (filler.write(block) == block.size()) {
    }
}

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    m_handler = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &m_before);
    rlimit limit = m_before;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &m_before);
    std::signal(SIGXFSZ, m_handler);
}
