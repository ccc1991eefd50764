#pragma once

#include <QDockWidget>
#include <QPointer>
#include <QVector>

struct ParameterDescription;
class ParForm;
class QGroupBox;
class QLabel;
class Module;

namespace Ui
{
class ParametersDock;
}

// Lists every parameter of the global host and of the view host the module shows,
// one group per host under its effect name, each with an editor for its kind. Edits go to
// the module at once; values the module reports move the editors without going back.
//
// The editors look their parameters up through the module on every use, so a host
// list that is cleared or re-enumerated never leaves them pointing at deleted objects; the
// dock is rebuilt whenever the kinds of the places it shows change.
class ParametersDock : public QDockWidget
{
    Q_OBJECT

public:
    explicit ParametersDock(Module *module, QWidget *parent = nullptr);
    ~ParametersDock() override;

    // The hosts shown, in order: the global host, then the view host.
    QVector<int> shownHosts() const;
    // The editor of a parameter, or null where the dock shows none.
    ParForm *editor(int host, int par) const;

signals:
    // The user asked to edit a colour, which the host view's colour editor does.
    void colourEditorRequested(int host, int par);
    // An edit for the edit history (ParForm::edited with the host).
    void parameterEdited(int host, int par, const QByteArray &before, quint64 gesture);

public slots:
    void showHost(int host);
    void clear();
    void parameterUpdate(int host, int par);
    // With a reason, the editors show what they show and take no edits, and a line says why;
    // empty, they take edits again.
    void setHeld(const QString &reason);

private:
    struct ShownHost {
        int host = -1;
        int effect = 0;
        QVector<ParForm *> editors; // one place per parameter
        QVector<int> kinds;         // the type code each place had when it was built
    };

    void rebuild();
    void scheduleRebuild();
    void removeGroups();
    void addHost(int host);
    ParForm *createEditor(QWidget *parent, int host, int par, int kind,
                          const ParameterDescription &description);
    void edited(int host, int par);
    const ShownHost *shown(int host) const;

    Ui::ParametersDock *m_ui = nullptr;
    QPointer<Module> m_module;
    int m_viewHost = -1;
    QVector<ShownHost> m_shown;
    QVector<QGroupBox *> m_groups;
    bool m_rebuildPending = false;
    QLabel *m_heldLabel = nullptr;
};
