// The preset files' reader against QSettings: from any bytes it gives back the keys
// QSettings gives and, where QSettings gives a text, the same text. A value the reader
// refuses as an object may be one QSettings makes a text of ("@Variant(...)" holding one):
// refusing it is the reader's choice, not a difference.
//
// Input: the file's bytes.
#include "fuzz/fuzzsupport.h"
#include "tests/support/inireaddifference.h"

#include <QTemporaryDir>

#include <cstdio>

namespace
{

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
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
    const QString difference = IniReadDifference::of(bytes, path, false);
    QFile::remove(path);
    if (!difference.isEmpty()) {
        fprintf(stderr, "%s\n", qPrintable(difference));
    }
    FUZZ_CHECK(difference.isEmpty());
    return 0;
}
