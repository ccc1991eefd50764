/*
 * Builds the editors for one host's colour parameters and passes their signals on with the host's
 * index added. The editor list has one slot for each parameter, so a parameter's number is also
 * its position there, and slots without an editor are null. An update from outside refreshes the
 * editor in its slot, or rebuilds them all when a colour definition has come since.
 */
#include "editors/hostviewform.h"
#include "ui_hostviewform.h"

#include "editors/colorhelperdialog.h"
#include "editors/parcolform.h"
#include "editors/tilelayout.h"
#include "editors/wheelguard.h"
#include "params/effectcatalogue.h"
#include "params/hostentry.h"
#include "params/parcol.h"

#include <QLabel>

HostViewForm::HostViewForm(QWidget *parent, int hostIndex, HostEntry *host)
    : QWidget(parent)
    , m_ui(new Ui::HostViewForm)
    , m_host(host)
    , m_hostIdx(hostIndex)
{
    m_ui->setupUi(this);
    m_tiles = new TileLayout;
    m_tiles->setObjectName(QStringLiteral("tiles"));
    m_tiles->setSpacing(m_ui->layout->spacing());
    m_ui->layout->addLayout(m_tiles);
    // The editors must exist before the button's visibility is decided: it shows when fewer slots
    // are null than there are slots. Five parameters with two colours give 3 < 5; an empty list
    // gives 0 < 0 and hides it.
    addEditors();
    connect(m_ui->colorButton, &QPushButton::clicked, this, &HostViewForm::colorsHelper);
    // The helper has nothing to offer a host without colours.
    m_ui->colorButton->setVisible(m_editors.count(nullptr) < m_editors.size());
}

HostViewForm::~HostViewForm()
{
    delete m_ui;
}

void HostViewForm::setHeld(const QString &reason)
{
    // An empty reason releases the view; if it was never held, there is no label to hide and
    // nothing to enable.
    const bool held = !reason.isEmpty();
    if (!m_heldLabel) {
        if (!held) {
            return;
        }
        // Made on first use, above the buttons.
        m_heldLabel = new QLabel(this);
        m_heldLabel->setObjectName(QStringLiteral("heldLabel"));
        m_heldLabel->setWordWrap(true);
        m_ui->layout->insertWidget(0, m_heldLabel);
    }
    m_heldLabel->setText(reason);
    m_heldLabel->setVisible(held);
    m_ui->colorButton->setEnabled(!held);
    for (ParForm *editor : qAsConst(m_editors)) {
        if (editor) {
            editor->setEnabled(!held);
        }
    }
}

void HostViewForm::parameterUpdate(int host_idx, int par)
{
    // Updates for other hosts arrive here too, and a number outside the list has no slot.
    if (host_idx != m_hostIdx || par < 0 || par >= m_editors.size()) {
        return;
    }
    if (ParForm *editor = m_editors.at(par)) {
        editor->refreshValue();
    } else if (wantsEditor(par)) {
        // Its definition arrived after the view was built: build the editors again, so
        // that they stay in parameter order.
        qDeleteAll(m_editors);
        // addEditors overwrites every slot, which also clears the pointers just deleted.
        addEditors();
    }
}

bool HostViewForm::wantsEditor(int par) const
{
    // A parameter whose definition has not come yet gives null here and gets no editor for now.
    const ParBase *parameter = m_host ? m_host->parameter(par) : nullptr;
    return parameter && parameter->typeCode() == ParTypeCol;
}

void HostViewForm::parameterChange(int par)
{
    emit parameterChanged(m_hostIdx, par);
}

void HostViewForm::colorsHelper()
{
    // The dialog gets the address of the list, not a copy, so it sees editors that are rebuilt
    // while it is open. As a child of this view it cannot outlive it.
    auto *dialog = new ColorHelperDialog(this, &m_editors);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

void HostViewForm::addEditors()
{
    if (!m_host) {
        return;
    }
    // Sizes the list to the host and empties it in one go: four parameters with a colour at 2 end
    // up as null, null, editor, null.
    m_editors.fill(nullptr, m_host->size());
    for (int i = 0; i < m_host->size(); ++i) {
        if (!wantsEditor(i)) {
            continue;
        }
        ParBase *parameter = m_host->parameter(i);
        const QString descriptor = parameterDescriptor(m_host->effect, parameter->word);
        // The cast relies on wantsEditor having checked the type code above.
        auto *editor = new ParColForm(this, i, static_cast<ParCol *>(parameter), descriptor);
        WheelGuard::protect(editor);
        m_editors[i] = editor;
        m_tiles->addWidget(editor);
        connect(editor, &ParForm::valueChanged, this, &HostViewForm::parameterChange);
        connect(editor, &ParForm::edited, this,
                [this](int par, const QByteArray &before, quint64 gesture) {
                    emit parameterEdited(m_hostIdx, par, before, gesture);
                });
    }
}
