#pragma once

#include <QString>

// The names under which the window programs serve the module on the session bus. The
// version is in the names: a change that old clients cannot follow comes as a Module2
// beside Module1, never as a changed Module1.
class BusNames
{
public:
    // The errors of the interface: org.meterdeck.Module1.Error.<Name>.
    enum class Error {
        Busy,         // another operation runs: nothing was done
        NotConnected, // no module is connected
        Invalid,      // a bad name, value or argument: nothing was sent
        Failed,       // it was tried and did not succeed
        Incomplete,   // it ended, but not everything was done
    };

    // The bus name of meterdeck, and that of meterdeck-demo (a virtual module of its own).
    static QString serviceName();
    static QString demoServiceName();
    static QString serviceName(bool demo) { return demo ? demoServiceName() : serviceName(); }
    static QString objectPath();
    static QString interfaceName();
    static QString errorName(Error error);
};
