#pragma once

#include "automation/automationrules.h"
#include "bus/busnames.h"
#include "bus/bustypes.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QHash>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class BusProgress;
class BusPrompts;
class Module;
class QJsonObject;
struct OperationResult;
struct Packet;

// The module on the session bus: the third face beside the window and the command line.
// The generated adaptor (org.meterdeck.Module1.xml) calls the slots below, which carry the
// names the bus gives them. Every call goes through the operation gate as a button of the
// window would: while an operation runs, a call gets Busy at once. A question on the way is
// answered by the call itself (the caller asked), so no box is ever shown for one. Only
// peers of the user who runs the program are served.
// The properties are announced by org.freedesktop.DBus.Properties.PropertiesChanged as they
// change. QtDBus does not tell a property's read who asked (calledFromDBus() is false there),
// so the reads are not checked by user: they say only what the window shows anyway.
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
    // holds the name already (or there is no bus).
    bool start(const QString &serviceName,
               const QDBusConnection &connection = QDBusConnection::sessionBus());
    // The user whose programs may call; this process's user unless a test says otherwise.
    void setOwnerUid(uint uid) { m_ownerUid = uid; }

    bool isConnected() const;
    uint firmwareVersion() const;
    uint ioVersion() const;
    QString viewName() const;
    bool isBusy() const;

public Q_SLOTS:
    // The methods of the interface (values: moduleservicevalues.cpp; presets, backup and
    // restore: moduleservicepresets.cpp; images, snapshot, features, load:
    // moduleservicedevice.cpp).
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
    BusRows ImagesListWithNotes(QStringList &notes);
    uint ImagesAdd(int slot, const QString &file);
    uint ImagesDelete(int slot);
    uint ImagesFormat();
    uint ImagesExport(int slot, const QString &file);
    uint Snapshot(const QString &file);
    BusRows FeaturesGet();
    void FeaturesSet(const QStringList &assignments);
    BusMap LoadInfo();
    // The automation rules (moduleservicerules.cpp).
    QStringList RuleList();
    void RuleAdd(const QString &rule);
    void RuleRemove(int number);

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
    // A client set the value: the editors show it as one the module reported.
    void valueSet(int host, int par);

private:
    // How a long operation ended.
    enum class End { Done, Incomplete, Failed };
    using Operation = std::function<End(BusProgress &progress, BusPrompts &prompts)>;
    struct Change {
        int host = 0;
        int index = 0;
        int raw = 0;
    };

    // Whether the call may run now: from a peer of the owner, with no operation running
    // and, unless needsModule is false, a ready module. False after the error reply.
    bool admit(bool needsModule = true);
    bool peerAllowed();
    // Replies with the error; returns false.
    bool refuse(BusNames::Error error, const QString &text);
    bool refuse(BusNames::Error error, const QStringList &notes);
    // Ends a call that ran: the error its result and the notes of its boxes make, or, when
    // it did what was asked, done said to the window (with where it came from).
    bool finish(const OperationResult &result, const BusPrompts &prompts, const QString &done);
    // Tells the window what a client did.
    void tell(const QString &done);
    // A file or folder of the call: an absolute path, else Invalid.
    bool checkPath(const QString &path);
    // Starts a long operation from the event loop; its id, which the call returns.
    uint startOperation(const QString &title, const QString &done, const Operation &operation);
    void runOperation(uint id, const QString &title, const QString &done,
                      const Operation &operation);
    // The rules of the program whose name is served (the demo's or the window's), and how
    // an edit of them answers.
    AutomationRules rules() const;
    bool finishEdit(AutomationRules::Edit edit, const QString &text, const QString &done);
    // The properties as they are now, by their names on the bus.
    QVariantMap properties() const;
    // Announces the properties that changed, once the event loop runs: a change that is
    // undone at once (the gate held for a moment) is not told.
    void queueProperties();
    void announceProperties();
    // Waits for the module's answers while the connection lasts; false at the limit or once
    // it closed.
    bool waitFor(const std::function<bool()> &done, int limitMs);

    // Values (moduleservicevalues.cpp). A row of the JSON output as the bus carries it.
    static BusMap mapOf(const QJsonObject &object);
    QString parameterName(int host, int index) const;
    // The places the names refer to, all for none; false after the error reply.
    bool places(const QStringList &names, QVector<QPair<int, int>> *found);
    bool parseChanges(const QStringList &assignments, QVector<Change> *changes);
    void send(const QVector<Change> &changes);
    void onParameter(int host, int par);
    void onView();

    // Presets (moduleservicepresets.cpp): the slot index of a preset number.
    bool slotOf(int number, int *slot);
    // Reads the slot's info: 1 used, 0 empty, -1 not told; the name of a used one.
    int readSlot(int slot, QString *name);
    // The slot of a used preset; false after the error reply.
    bool usedSlot(int number, int *slot, QString *name);
    bool sendAwaited(const Packet &request, int slot);
    // How a backup or restore ended (Backup::Outcome), with what its boxes said.
    static End backupEnd(int outcome, const BusPrompts &prompts);

    // Images (moduleservicedevice.cpp): changes the model now, and writes it to the module
    // as a long operation.
    uint changeImages(const std::function<OperationResult()> &change, const QString &done);
    // How an operation that gave back its result ended; its notes go with the prompts'.
    static End resultEnd(const OperationResult &result, BusPrompts &prompts);

    Module *m_module = nullptr;
    QDBusConnection m_connection;
    QString m_serviceName;
    uint m_ownerUid = 0;
    // The unique names of the peers found to be the owner's (a bus never reuses one).
    QSet<QString> m_ownPeers;
    // A long operation that was accepted and has not begun.
    bool m_pending = false;
    uint m_lastOperation = 0;
    QString m_lastView;
    QVariantMap m_announced;
    bool m_propertiesQueued = false;
    // The text of each value as last seen, by host and place.
    QHash<QPair<int, int>, QString> m_seenValues;
};
