#include "commandline.h"

#include <cstring>

QString helpOrVersionOption(int argc, char *argv[])
{
    // The options QCommandLineParser's help and version options answer to.
    static const char *const options[] = {"-h", "--help", "-?", "--help-all", "-v", "--version"};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            break; // what follows is no option
        }
        for (const char *option : options) {
            if (std::strcmp(argv[i], option) == 0) {
                return QString::fromLatin1(option);
            }
        }
    }
    return QString();
}
