#pragma once

#include "bus/bustypes.h"
#include "ctl/ctltarget.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QMap>

#include <functional>
#include <memory>

class CtlRun;
class ModuleProxy;
class Output;

// The program that owns the module (the Meterdeck window), reached through the session bus
// with the proxy generated from the interface. Each call is one call of the interface; a long
// operation's progress and end come as its signals; the bus errors come back as the exit
// codes the command line gives the same failure. The owner asks nothing: the commands ask on
// the terminal before they call.
class BusTarget : public CtlTarget
{
    Q_DECLARE_TR_FUNCTIONS(BusTarget)

public:
    BusTarget(const Output &output, const QString &service,
              const QDBusConnection &connection = QDBusConnection::sessionBus());
    ~BusTarget() override;

    // Whether a program serves the module under that name.
    static bool isServed(const QString &service,
                         const QDBusConnection &connection = QDBusConnection::sessionBus());

    ModuleProxy &proxy() { return *m_proxy; }
    // The owner left the bus (the window was closed).
    bool ownerGone() const { return m_ownerGone; }

    bool asksOnTheWay() const override { return false; }

    CommandEnd info(QJsonObject *info) override;
    CommandEnd values(const QStringList &names, QStringList *texts) override;
    CommandEnd describe(const QStringList &names, QJsonArray *details) override;
    CommandEnd set(const QStringList &assignments) override;
    CommandEnd setView(const QString &view) override;
    CommandEnd saveToDevice() override;

    CommandEnd presetList(QJsonArray *presets) override;
    CommandEnd presetLoad(int number) override;
    CommandEnd presetStore(int number, const QString &name) override;
    CommandEnd presetDelete(int number) override;
    CommandEnd presetFileSave(const QString &file) override;
    CommandEnd presetFileLoad(const QString &file) override;
    CommandEnd backup(const QString &folder, ProgressReport *progress) override;
    CommandEnd restore(const QString &folder, ProgressReport *progress) override;

    CommandEnd imagesList(QJsonArray *images, QStringList *notes) override;
    CommandEnd imagesAdd(int slot, const QString &file, ProgressReport *progress) override;
    CommandEnd imagesDelete(int slot, ProgressReport *progress) override;
    CommandEnd imagesFormat(ProgressReport *progress) override;
    CommandEnd imagesExport(int slot, const QString &file, ProgressReport *progress) override;
    CommandEnd snapshot(const QString &file) override;

    CommandEnd featuresGet(QJsonArray *features) override;
    CommandEnd featuresSet(const QStringList &assignments) override;
    CommandEnd loadInfo(QJsonObject *load) override;

    // The exit code of a failed call, its text said: the interface's errors as the command
    // line's failures (Invalid a usage error, NotConnected no module, Incomplete done in
    // part), any other one as a failure to reach the owner.
    int failed(const QDBusError &error) const;

private:
    struct Operation {
        bool ended = false;
        QString end;
        QStringList notes;
    };

    // Makes the call and waits for the reply, again while the owner is busy; Done, or the
    // error said and its exit code.
    int called(const std::function<QDBusPendingCall()> &call) const;
    // Waits for the end of the long operation the call starts, its progress shown.
    CommandEnd operation(const std::function<QDBusPendingReply<uint>()> &call,
                         ProgressReport *progress);

    const Output &m_output;
    QString m_service;
    std::unique_ptr<ModuleProxy> m_proxy;
    // The operations whose end came, by id, and the progress of the one awaited.
    QMap<uint, Operation> m_operations;
    uint m_awaited = 0;
    ProgressReport *m_progress = nullptr;
    bool m_ownerGone = false;
};
