#include "consoledock.h"
#include "ui_consoledock.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

ConsoleDock *console = nullptr;

void appendLine(const QString &line)
{
    if (console) {
        console->appendLine(line);
    }
}

ConsoleDock::ConsoleDock(QWidget *parent)
    : QDockWidget(parent)
    , m_ui(new Ui::ConsoleDock)
{
    m_ui->setupUi(this);
    m_ui->plainTextEdit->document()->setMaximumBlockCount(1000);
}

ConsoleDock::~ConsoleDock()
{
    delete m_ui;
}

void ConsoleDock::appendLine(const QString &line)
{
    m_ui->plainTextEdit->appendPlainText(line);
    if (m_observer) {
        m_observer(line);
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

void ConsoleDock::setLineObserver(std::function<void(const QString &)> observer)
{
    m_observer = std::move(observer);
}
