#pragma once

#include "bus/bustypes.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QString>
#include <QStringList>

class Module;

// The module on the session bus: the third face beside the window and the command line.
// The generated adaptor (org.meterdeck.Module1.xml) calls the slots below, which carry the
// names the bus gives them. Every call goes through the operation gate as a button of the
// window would; a question on the way is taken as answered yes (the caller asked), and no
// box is ever shown for a call. Only peers of this user are served.
class ModuleService : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_PROPERTY(bool Connected READ isConnected)
    Q_PROPERTY(uint FirmwareVersion READ firmwareVersion)
    Q_PROPERTY(uint IoVersion READ ioVersion)
    Q_PROPERTY(QString View READ viewName)
    Q_PROPERTY(bool Busy READ isBusy)

public:
    explicit ModuleService(Module *module, QObject *parent = nullptr);
    ~ModuleService() override;

    // Serves the object on the connection and takes the name; false when another program
    // holds the name already (or the bus is not there).
    bool start(const QString &serviceName,
               const QDBusConnection &connection = QDBusConnection::sessionBus());

    bool isConnected() const;
    uint firmwareVersion() const;
    uint ioVersion() const;
    QString viewName() const;
    bool isBusy() const;

public Q_SLOTS:
    // The methods of the interface.
    void Raise();
    BusMap Info();
    QStringList Get(const QStringList &names, QStringList &values);
    BusRows Describe(const QStringList &names);
    void Set(const QStringList &assignments);
    QStringList Views();
    void SetView(const QString &view);
    void SaveToDevice();
    BusRows PresetList();
    void PresetLoad(int number);
    void PresetStore(int number, const QString &name);
    void PresetDelete(int number);
    void PresetFileSave(const QString &file);
    void PresetFileLoad(const QString &file);
    uint Backup(const QString &folder);
    uint Restore(const QString &folder);
    BusRows ImagesList();
    uint ImagesAdd(int slot, const QString &file);
    uint ImagesDelete(int slot);
    uint ImagesFormat();
    uint ImagesExport(int slot, const QString &file);
    uint Snapshot(const QString &file);
    BusRows FeaturesGet();
    void FeaturesSet(const QStringList &assignments);
    BusMap LoadInfo();

Q_SIGNALS:
    // The signals of the interface.
    void ValueChanged(const QString &name, const QString &value);
    void ViewChanged(const QString &view);
    void ConnectionChanged(bool connected);
    void OperationProgress(uint operation, int done, int total, const QString &text);
    void OperationFinished(uint operation, const QString &end, const QStringList &notes);

    // For the window: a client asked it to come to the front.
    void raiseRequested();
    // For the window's status line and log: what a client did, as a sentence.
    void clientDid(const QString &text);

private:
    void refuse();

    Module *m_module = nullptr;
};
