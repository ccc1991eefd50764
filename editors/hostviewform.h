#pragma once

#include <QVector>
#include <QWidget>

class HostEntry;
class QLabel;
class ParForm;
class TileLayout;

namespace Ui
{
class HostViewForm;
}

// Shows one colour editor per colour parameter of a host, in parameter order, as tiles in
// as many columns as the width has room for, and links them to the module: editor changes
// go out as parameterChanged, module reports come in through parameterUpdate. The host and
// its parameters must outlive the view.
class HostViewForm : public QWidget
{
    Q_OBJECT

public:
    HostViewForm(QWidget *parent, int hostIndex, HostEntry *host);
    ~HostViewForm() override;

    // One place per parameter of the host; null where the parameter has no editor.
    const QVector<ParForm *> &editors() const { return m_editors; }
    int hostIndex() const { return m_hostIdx; }
    // With a reason, the editors show what they show and take no edits, and a line says why;
    // empty, they take edits again.
    void setHeld(const QString &reason);

signals:
    void parameterChanged(int host_idx, int par);
    // An edit for the edit history (ParForm::edited with the host).
    void parameterEdited(int host, int par, const QByteArray &before, quint64 gesture);

public slots:
    void parameterUpdate(int host_idx, int par);
    void parameterChange(int par);
    void colorsHelper();

private:
    void addEditors();
    // Whether the place holds a parameter this view shows an editor for.
    bool wantsEditor(int par) const;

    Ui::HostViewForm *m_ui = nullptr;
    // The editors' tiles, under the button row.
    TileLayout *m_tiles = nullptr;
    QLabel *m_heldLabel = nullptr;
    HostEntry *m_host = nullptr;
    QVector<ParForm *> m_editors;
    int m_hostIdx = 0;
};
