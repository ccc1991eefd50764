/*
 * Common ground of the fuzz targets: process setup, input slicing, message and seed building, and
 * the checks that end a run. A target's static SeedRegistration stores its seed maker before main
 * starts. LLVMFuzzerInitialize then runs once, ahead of the first input, and puts Qt, the prompts
 * and the wait times into a state where nothing waits on a user. If a seed folder was asked for,
 * it writes the seeds and exits; otherwise fuzzing begins. A failed check goes through fail, which
 * aborts the process.
 */
#include "fuzz/fuzzsupport.h"

#include "core/log.h"
#include "core/prompts.h"
#include "core/waiter.h"
#include "params/parenum.h"
#include "params/parint.h"
#include "params/paruint.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QUrl>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Only builds with AddressSanitizer link the leak checker, so its calls must vanish from the
// others. Compilers without __has_feature are asked through their own macro below.
#define MD_LEAK_CHECKS 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define MD_LEAK_CHECKS 1
#endif
#ifdef MD_LEAK_CHECKS
#include <sanitizer/lsan_interface.h>
#endif

namespace
{

// Every question is answered No, every dialog cancelled: a finding must not wait on a user.
class DecliningPrompts : public Prompts
{
public:
    Prompts::Button question(QObject *, const QString &, const QString &, Prompts::Buttons,
                             Prompts::Button) override
    {
        return Prompts::No;
    }
    Prompts::Button information(QObject *, const QString &, const QString &, Prompts::Buttons,
                                Prompts::Button) override
    {
        return Prompts::No;
    }
    Prompts::Button warning(QObject *, const QString &, const QString &, Prompts::Buttons,
                            Prompts::Button) override
    {
        return Prompts::No;
    }
    Prompts::Button critical(QObject *, const QString &, const QString &, Prompts::Buttons,
                             Prompts::Button) override
    {
        return Prompts::Ok;
    }
    QString getItem(QObject *, const QString &, const QString &, const QStringList &, int, bool,
                    bool *ok) override
    {
        *ok = false;
        // The cleared flag marks the cancel; an empty string alone could also be an accepted
        // answer.
        return QString();
    }
    QString getText(QObject *, const QString &, const QString &, const QString &, bool *ok) override
    {
        *ok = false;
        return QString();
    }
    QString getOpenFileName(QObject *, const QString &, const QString &, const QString &) override
    {
        return QString();
    }
    QString chooseSaveFileName(QObject *, const QString &, const QString &, const QString &,
                               const QString &) override
    {
        return QString();
    }
    QString getExistingDirectory(QObject *, const QString &, const QString &) override
    {
        return QString();
    }
    bool openUrl(const QUrl &) override { return false; }
    void quit() override {}
    // 0 is QDialog::Rejected, so a caller sees a cancelled dialog.
    int exec(QObject *) override { return 0; }
};

void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // The program's debug lines are expected on bad input; only worse ones are shown.
    if (type != QtDebugMsg && type != QtInfoMsg) {
        fprintf(stderr, "%s\n", qPrintable(message));
    }
}

// Registrations run while statics are initialised, in no fixed order across source files. A static
// inside the function is built on first use, so it exists whichever comes first.
std::function<Fuzz::Seeds()> &seedMaker()
{
    static std::function<Fuzz::Seeds()> maker;
    return maker;
}

// Returns the process exit code. With no maker registered it still creates the folder, reports 0
// seeds and succeeds.
int writeSeeds(const char *folder)
{
    QDir dir;
    if (!dir.mkpath(QString::fromLocal8Bit(folder))) {
        fprintf(stderr, "cannot create %s\n", folder);
        return 1;
    }
    const Fuzz::Seeds seeds = seedMaker() ? seedMaker()() : Fuzz::Seeds();
    for (const auto &[name, input] : seeds) {
        QFile file(QString::fromLocal8Bit(folder) + QLatin1Char('/') + QString::fromLatin1(name));
        // Comparing with the full size catches both an error (-1) and a short write.
        if (!file.open(QIODevice::WriteOnly) || file.write(input) != input.size()) {
            fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
    }
    printf("%zu seed(s) written to %s\n", seeds.size(), folder);
    return 0;
}

} // namespace

namespace Fuzz
{

// Takes what is left when the input runs short: 72 bytes asked for with 5 remaining gives 5, and
// later calls give none. Callers must use the result's own size. The result is a copy, independent
// of the input buffer.
QByteArray Input::bytes(size_t length)
{
    const size_t taken = std::min(length, remaining());
    const QByteArray result(reinterpret_cast<const char *>(m_data + m_position), int(taken));
    m_position += taken;
    return result;
}

Bytes &Bytes::u8(uint8_t value)
{
    m_bytes.append(char(value));
    return *this;
}

// Low byte first: 0x1234 is appended as 34 12. u32 builds on this, low half first.
Bytes &Bytes::u16(uint16_t value)
{
    return u8(uint8_t(value)).u8(uint8_t(value >> 8));
}

Bytes &Bytes::u32(uint32_t value)
{
    return u16(uint16_t(value)).u16(uint16_t(value >> 16));
}

Bytes &Bytes::add(const QByteArray &bytes)
{
    m_bytes.append(bytes);
    return *this;
}

// The header word holds the code in its low 10 bits and the length in the top 6, and that length
// counts the header's own 2 bytes. Code 5 with 4 payload bytes has length 6, giving 0x1805, sent
// as 05 18. Payloads up to 61 bytes fit; at 62 the length field wraps to 0.
QByteArray wireMessage(uint16_t code, const QByteArray &payload)
{
    const int length = 2 + payload.size();
    return Bytes().u16(uint16_t((code & 0x03FF) | ((length & 0x3F) << 10))).add(payload);
}

SeedRegistration::SeedRegistration(std::function<Seeds()> make)
{
    // A later registration replaces the earlier one. The maker is only stored here, since it may
    // need the QApplication that does not exist yet.
    seedMaker() = std::move(make);
}

// May be an empty function, so test it before calling.
const std::function<Seeds()> &registeredSeeds()
{
    return seedMaker();
}

// A reversed range is allowed, but then the value must sit at min: with min 10 and max 5 only 10
// passes. Null and other parameter types pass unchecked.
void checkRange(const ParBase *parameter)
{
    if (const auto *p = dynamic_cast<const ParInt *>(parameter)) {
        FUZZ_CHECK(p->min >= INT16_MIN && p->max <= INT16_MAX);
        FUZZ_CHECK(p->min <= p->max ? p->value >= p->min && p->value <= p->max
                                    : p->value == p->min);
    } else if (const auto *u = dynamic_cast<const ParUInt *>(parameter)) {
        FUZZ_CHECK(u->min >= 0 && u->max <= UINT16_MAX);
        FUZZ_CHECK(u->min <= u->max ? u->value >= u->min && u->value <= u->max
                                    : u->value == u->min);
    } else if (const auto *e = dynamic_cast<const ParEnum *>(parameter)) {
        FUZZ_CHECK(e->count >= 0 && e->count <= 255);
        // Both ends: an option index, or -1 when there is no option at all.
        FUZZ_CHECK(e->count == 0 ? e->value == -1 : e->value >= 0 && e->value < e->count);
    }
}

void fail(const char *file, int line, const char *condition)
{
    fprintf(stderr, "%s:%d: expectation failed: %s\n", file, line, condition);
    fflush(stderr);
    // libFuzzer treats the abort as a crash and keeps the input that caused it.
    abort();
}

} // namespace Fuzz

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The final 0 keeps a platform already set in the environment. This must come before the
    // QApplication, which reads it when constructed.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // MD_FUZZ_VERBOSE=1 shows what the program logs while it runs an input.
    const bool verbose = getenv("MD_FUZZ_VERBOSE") != nullptr;
    qInstallMessageHandler(verbose ? nullptr : quietMessages);
    if (verbose) {
        setLogSink([](const QString &line) {
            printf("log: %s\n", qPrintable(line));
            fflush(stdout);
        });
    }
    // QApplication keeps references to both, so they must live as long as it does. Only the
    // program name is passed on, which hides the fuzzer's options from Qt.
    static int appArgc = 1;
    static char *appArgv[] = {(*argv)[0], nullptr};
#ifdef MD_LEAK_CHECKS
    // The platform plugin keeps objects that nothing points at for the whole process; the
    // leak checks are for what an input makes the program allocate.
    __lsan_disable();
#endif
    static QApplication app(appArgc, appArgv);
    // Fonts are looked up once, on the first text laid out; their caches live as long.
    QFontMetrics(QFont()).horizontalAdvance(QStringLiteral("Orvane"));
#ifdef MD_LEAK_CHECKS
    // Must match the disable above, or leaks caused by inputs would go unreported too.
    __lsan_enable();
#endif
    static DecliningPrompts prompts;
    Prompts::setInstance(&prompts);
    setWaitTimeScale(0);
    // After the application: a target may build its seeds with the program's own widgets.
    for (int i = 1; i < *argc; ++i) {
        const char *argument = (*argv)[i];
        if (strncmp(argument, "--write-seeds=", 14) == 0) {
            // 14 is the length of the prefix, so "--write-seeds=out" writes to "out". Exiting here
            // keeps the fuzzer from starting.
            exit(writeSeeds(argument + 14));
        }
    }
    return 0;
}
