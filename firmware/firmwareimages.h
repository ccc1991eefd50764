#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

// The two firmware images, one per encoder orientation. They are files in a folder
// "firmware" next to the executable or, for an installed program, in share/meterdeck/firmware
// of its prefix; they are sent to the module unchanged.
class FirmwareImages
{
    Q_DECLARE_TR_FUNCTIONS(FirmwareImages)

public:
    enum Orientation : int { EncoderLeft = 0, EncoderRight = 1 };
    enum : int { ImageSize = 204800, SectorSize = 4096, SectorCount = 50 };

    static QString folder();
    // The folder for a program in applicationDir: "firmware" beside it when that exists,
    // else the installed one when that exists, else "firmware" beside it.
    static QString folderFor(const QString &applicationDir);
    // Points the lookup at another folder (the demo and the tests bring their own images).
    static void setFolder(const QString &folder);
    // Images held in memory take the place of the files (the demo makes its own); two empty
    // ones go back to the files.
    static void setImages(const QByteArray &left, const QByteArray &right);
    static QString fileName(int orientation);
    static QString path(int orientation);

    // Reads the image for the orientation (or takes the one in memory); on failure returns
    // false with a message for the user in *error.
    static bool load(int orientation, QByteArray *image, QString *error);
    // Whether both images can be read; on failure the first one's message in *error.
    static bool checkAll(QString *error);
};
