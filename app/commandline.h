#pragma once

#include <QString>

// The option among the arguments that asks a program for its help or its version, or an
// empty string. Either is answered before the program needs a display, with a parser on a
// QCoreApplication given only that option (Qt's own arguments are not removed there).
QString helpOrVersionOption(int argc, char *argv[]);
