// Runs a fuzz target without libFuzzer: its seeds first, then every file named or found in
// the folders named (the kept reproducers of earlier findings). A finding aborts.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "fuzz/fuzzsupport.h"

#include <cstdio>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace
{

void run(const QByteArray &input)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(input.constData()),
                           size_t(input.size()));
}

} // namespace

int main(int argc, char **argv)
{
    // Initialization gets the addresses of argc and argv and may change both, so the arguments are
    // read only after it.
    LLVMFuzzerInitialize(&argc, &argv);
    int replayed = 0;
    // An empty std::function tests false and would throw if called, so a target without seeds goes
    // straight to the arguments.
    if (Fuzz::registeredSeeds()) {
        for (const auto &[name, input] : Fuzz::registeredSeeds()()) {
            printf("seed %s\n", name.constData());
            // A finding aborts, which need not flush stdio; flushed here, the last name printed is
            // the input that failed.
            fflush(stdout);
            run(input);
            ++replayed;
        }
    }
    for (int i = 1; i < argc; ++i) {
        const QFileInfo argument(QString::fromLocal8Bit(argv[i]));
        QStringList files;
        if (argument.isDir()) {
            const QDir dir(argument.filePath());
            // Sorted by name, so a folder replays in a stable order; subfolders are not entered.
            for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
                files << dir.filePath(name);
            }
        } else if (argument.exists()) {
            // An argument that does not exist adds no file and no error; one that exists but
            // cannot be opened ends the run with 1.
            files << argument.filePath();
        }
        for (const QString &path : files) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                fprintf(stderr, "cannot read %s\n", qPrintable(path));
                return 1;
            }
            printf("input %s\n", qPrintable(path));
            fflush(stdout);
            run(file.readAll());
            ++replayed;
        }
    }
    printf("%d input(s) replayed\n", replayed);
    return 0;
}
