// The preset files' reader against QSettings: from any bytes it gives back the keys
// QSettings gives and, where QSettings gives a text, the same text. A value the reader
// refuses as an object may be one QSettings makes a text of ("@Variant(...)" holding one):
// refusing it is the reader's choice, not a difference.
//
// QSettings deserialises "@Variant(...)" as it finds it, and some of what it then builds
// from any bytes asks for all memory or reads through a null pointer: it reads each input
// in a child process, and an input it does not survive is of no use to the comparison.
//
// Input: the file's bytes.
#include "fuzz/fuzzsupport.h"
#include "tests/support/inireaddifference.h"

#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

// The sanitizers' hook for what they do after a report; weak, so that a build without them
// links too.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace
{

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// What QSettings gives back of the file, read in a child; false where the child failed.
bool settingsViewApart(const QString &path, IniReadDifference::SettingsView *view)
{
    int ends[2];
    FUZZ_CHECK(pipe(ends) == 0);
    const pid_t child = fork();
    FUZZ_CHECK(child >= 0);
    if (child == 0) {
        // A report in the child is QSettings' own: not the fuzzer's finding.
        if (__sanitizer_set_death_callback) {
            __sanitizer_set_death_callback(nullptr);
        }
        close(ends[0]);
        QByteArray bytes;
        {
            QDataStream stream(&bytes, QIODevice::WriteOnly);
            stream << IniReadDifference::settingsView(path);
        }
        const bool written =
            write(ends[1], bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size());
        _exit(written ? 0 : 1);
    }
    close(ends[1]);
    QByteArray bytes;
    char buffer[4096];
    // The fuzzer's timer interrupts a wait now and then: it goes on.
    for (;;) {
        const ssize_t got = read(ends[0], buffer, sizeof buffer);
        if (got == 0) {
            break;
        }
        FUZZ_CHECK(got > 0 || errno == EINTR);
        if (got > 0) {
            bytes.append(buffer, int(got));
        }
    }
    close(ends[0]);
    int status = 0;
    pid_t waited = 0;
    while ((waited = waitpid(child, &status, 0)) < 0 && errno == EINTR) {
    }
    FUZZ_CHECK(waited == child);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return false;
    }
    QDataStream stream(bytes);
    stream >> *view;
    FUZZ_CHECK(stream.status() == QDataStream::Ok);
    return true;
}

const Fuzz::SeedRegistration seeds([] {
    return Fuzz::Seeds{
        {"preset", "[global]\npar1=5\nname=Classic VU\n\n[view]\npar2=-7\n"},
        {"escapes", "[%General]\nk%41=\\x41\\101\\n\n[a\\b]\nj=\"x,\ny\" ; c\ni=1,2\n"},
        {"objects", "a=@Rect(1 2 3 4)\nb=@String(x)\nc=@@d\ne=@Variant(\\0\\0\\0\\x2)\n"},
        {"marked", "\xef\xbb\xbf[s]\nk=\xc3\xa9\\\nx\n"},
    };
});

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // QSettings keeps what it read of a path while its file looks unchanged: a new name for
    // each input.
    static int inputs = 0;
    const QString path = folder().filePath(QStringLiteral("input%1.ini").arg(++inputs));
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    FUZZ_CHECK(IniReadDifference::writeFile(path, bytes));
    IniReadDifference::SettingsView view;
    const bool read = settingsViewApart(path, &view);
    QFile::remove(path);
    if (!read) {
        return 0;
    }
    const QString difference = IniReadDifference::compared(view, IniReader(bytes), false);
    if (!difference.isEmpty()) {
        fprintf(stderr, "%s\n", qPrintable(difference));
    }
    FUZZ_CHECK(difference.isEmpty());
    return 0;
}
