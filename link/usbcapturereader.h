#pragma once

#include "link/usbcapture.h"

#include <QCoreApplication>
#include <QString>
#include <QVector>

// Reads a capture that UsbCaptureWriter wrote (or usbmon, through libpcap) back into the
// connection's steps. Each OUT transfer stands where it was submitted, everything else where
// it completed, so that a reply never comes before the request it answers.
class UsbCaptureReader
{
    Q_DECLARE_TR_FUNCTIONS(UsbCaptureReader)

public:
    // False, with *error saying why, for a file that is not such a capture, is cut short,
    // or holds a record that does not fit its own lengths.
    static bool read(const QString &path, QVector<UsbCaptureTransfer> *transfers, QString *error);
};
