/*
 * Shows the log in a text pane and takes over as the log sink from construction to destruction.
 * Each line goes through appendLine(), which adds it to the pane and then hands it to the
 * observers.
 */
#include "consoledock.h"
#include "ui_consoledock.h"

#include "core/log.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

ConsoleDock *console = nullptr;

ConsoleDock::ConsoleDock(QWidget *parent)
    : QDockWidget(parent)
    , m_ui(new Ui::ConsoleDock)
{
    m_ui->setupUi(this);
    m_ui->plainTextEdit->document()->setMaximumBlockCount(1000);
    m_previousSink = setLogSink([this](const QString &line) { appendLine(line); });
}

ConsoleDock::~ConsoleDock()
{
    // The sink goes back first, as the one set here writes into m_ui.
    setLogSink(std::move(m_previousSink));
    delete m_ui;
}

// A reader at the end of the log follows what comes; one who scrolled up keeps his place.
void ConsoleDock::appendLine(const QString &line)
{
    QScrollBar *bar = m_ui->plainTextEdit->verticalScrollBar();
    // Asked before the append, which can raise the maximum and make a reader at the end look
    // scrolled up.
    const bool atEnd = bar->value() >= bar->maximum();
    m_ui->plainTextEdit->appendPlainText(line);
    if (atEnd) {
        bar->setValue(bar->maximum());
    }
    for (const auto &observer : m_observers) {
        observer(line);
    }
}

QStringList ConsoleDock::lines() const
{
    QStringList result;
    const QTextDocument *doc = m_ui->plainTextEdit->document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        result << block.text();
    }
    return result;
}

void ConsoleDock::addLineObserver(std::function<void(const QString &)> observer)
{
    m_observers.push_back(std::move(observer));
}
