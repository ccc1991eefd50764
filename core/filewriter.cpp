/*
 * Writes bytes to a path through open(), write() and commit(), in that order, with one file object
 * held in between. open() decides between a QSaveFile, for a regular or new file, and a plain
 * QFile for a device or pipe, and m_direct remembers which. Every failing step goes through
 * fail(), which records the reason and drops the file, so later steps find nothing open. The
 * static helpers run the whole sequence on a local writer.
 */
#include "core/filewriter.h"

#include "core/filebytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

FileWriter::FileWriter(const QString &path)
    : m_path(path)
{
}

FileWriter::~FileWriter()
{
    cancel();
}

QString FileWriter::failureText(const QString &path, const QString &reason)
{
    return tr("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), reason);
}

bool FileWriter::fail(const QString &reason)
{
    // The first reason is kept: a write() or commit() called after a failure would otherwise
    // replace it with "the file is not open".
    if (m_error.isEmpty()) {
        m_error = failureText(m_path, reason);
    }
    cancel();
    return false;
}

bool FileWriter::open()
{
    // Opening again drops an unfinished write and its error, so one writer can be used more than
    // once.
    cancel();
    m_error.clear();
    const QFileInfo target(m_path);
    if (m_path.isEmpty()) {
        return fail(tr("no file name"));
    }
    if (target.isDir()) {
        return fail(tr("it is a folder"));
    }
    // A device or a pipe is the user's own destination: there is nothing to replace.
    m_direct = target.exists() && !target.isFile();
    if (m_direct) {
        auto file = std::make_unique<QFile>(m_path);
        if (!file->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            return fail(file->errorString());
        }
        m_file = std::move(file);
        return true;
    }
    auto file = std::make_unique<QSaveFile>(m_path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return fail(file->errorString());
    }
    m_file = std::move(file);
    return true;
}

bool FileWriter::isOpen() const
{
    return m_file && m_file->isOpen();
}

bool FileWriter::write(const QByteArray &bytes)
{
    if (!isOpen()) {
        return fail(tr("the file is not open"));
    }
    // A write the system cuts short says why only when it is tried again for the rest.
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 written = m_file->write(bytes.constData() + done, bytes.size() - done);
        // Zero counts as a failure too, since a write that makes no progress would keep this loop
        // running forever.
        if (written <= 0) {
            return fail(m_file->errorString());
        }
        done += written;
    }
    return true;
}

bool FileWriter::commit()
{
    if (!isOpen()) {
        return fail(tr("the file is not open"));
    }
    if (!m_file->flush()) {
        return fail(m_file->errorString());
    }
    if (m_direct) {
        m_file->close();
        const bool failed = m_file->error() != QFileDevice::NoError;
        // The text is copied out because the file object that holds it is destroyed on the next
        // line.
        const QString reason = m_file->errorString();
        m_file.reset();
        return failed ? fail(reason) : true;
    }
    // The cast holds because open() creates a QSaveFile whenever m_direct is false.
    auto *saveFile = static_cast<QSaveFile *>(m_file.get());
    const bool committed = saveFile->commit();
    const QString reason = saveFile->errorString();
    m_file.reset();
    return committed ? true : fail(reason);
}

void FileWriter::cancel()
{
    if (!m_file) {
        return;
    }
    if (!m_direct) {
        static_cast<QSaveFile *>(m_file.get())->cancelWriting();
    }
    m_file.reset();
}

bool FileWriter::writeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    FileWriter writer(path);
    const bool written = writer.open() && writer.write(bytes) && writer.commit();
    if (!written && error) {
        *error = writer.errorText();
    }
    return written;
}

bool FileWriter::writeVerified(const QString &path, const QByteArray &bytes, QString *error)
{
    if (!writeFile(path, bytes, error)) {
        return false;
    }
    QByteArray back;
    // The expected size is the bound: a longer file comes back as TooLarge, and a shorter or
    // altered one fails the comparison.
    if (readFileBytes(path, bytes.size(), &back) != FileBytes::Read || back != bytes) {
        if (error) {
            *error = failureText(path, tr("the file does not read back as written"));
        }
        return false;
    }
    return true;
}
