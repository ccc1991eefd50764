/*
 * Turns clicks on a checkable menu entry into start and stop calls on the bus, and lets the bus's
 * recordingChanged signal, not the click, decide what the check mark and the status bar label
 * show.
 */
#include "app/recordaction.h"

#include "core/lastusedfolder.h"
#include "core/prompts.h"
#include "link/recordingbus.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>

RecordAction::RecordAction(QMenu *menu, RecordingBus *bus, QStatusBar *statusBar, QWidget *window)
    : QObject(window)
    , m_bus(bus)
    , m_window(window)
{
    m_action = menu->addAction(tr("Record USB Traffic..."), this, &RecordAction::toggle);
    m_action->setCheckable(true);
    m_label = new QLabel(tr("Recording"), statusBar);
    statusBar->addPermanentWidget(m_label);
    connect(bus, &RecordingBus::recordingChanged, this, &RecordAction::onRecordingChanged);
    // The signal tells only of later changes, so a recording already running at this point has to
    // be read from the bus once.
    onRecordingChanged(bus->isRecording());
}

void RecordAction::toggle()
{
    if (m_bus->isRecording()) {
        if (!m_bus->stopRecording()) {
            prompts()->warning(m_window, tr("Record"), m_bus->stoppedBecause(), Prompts::Ok,
                               Prompts::NoButton);
        }
        return;
    }
    // Qt has already flipped the check mark when triggered arrives; without this reset, a
    // cancelled file dialog or a failed start would leave the entry checked.
    onRecordingChanged(false); // checked again only once a recording runs
    const QString path = prompts()->getSaveFileName(
        m_window,
        tr("Record USB Traffic (the file holds preset names and images; send it only to "
           "whom you trust)"),
        lastUsedFolder(), tr("USB captures (*.pcap)"), QStringLiteral("pcap"));
    if (path.isEmpty()) {
        return;
    }
    QString error;
    if (!m_bus->startRecording(path, &error)) {
        prompts()->warning(m_window, tr("Record"), error, Prompts::Ok, Prompts::NoButton);
    }
}

void RecordAction::onRecordingChanged(bool recording)
{
    // setChecked emits toggled but not triggered, so this does not run toggle() again.
    m_action->setChecked(recording);
    m_label->setVisible(recording);
}
