#pragma once

// What meterdeckctl's exit status says; every command ends with one of these.
namespace ExitCode
{
enum : int {
    Done = 0,
    // The operation failed, or was not done (a question answered no); stderr says what.
    Failed = 1,
    // The command line was wrong, or a question could not be asked and nothing was done.
    Usage = 2,
    NoModule = 3,
    NoPermission = 4,
    // Done, but not all of it (a backup or restore with slots not done, a preset file with
    // values left out).
    Incomplete = 5,
};
}
