#pragma once

#include <QCoreApplication>
#include <QMessageBox>
#include <QString>
#include <QStringList>

class QDialog;
class QUrl;
class QWidget;

// Everything the program asks the user, its own modal dialogs, and the two calls that leave
// the program's hands (opening a URL, quitting), go through this interface so that tests
// can answer them and act inside the dialogs instead of sitting in a modal loop.
class Prompts
{
    Q_DECLARE_TR_FUNCTIONS(Prompts)

public:
    virtual ~Prompts() = default;

    virtual QMessageBox::StandardButton question(QWidget *parent, const QString &title,
                                                 const QString &text,
                                                 QMessageBox::StandardButtons buttons,
                                                 QMessageBox::StandardButton defaultButton) = 0;
    virtual QMessageBox::StandardButton information(QWidget *parent, const QString &title,
                                                    const QString &text,
                                                    QMessageBox::StandardButtons buttons,
                                                    QMessageBox::StandardButton defaultButton) = 0;
    virtual QMessageBox::StandardButton warning(QWidget *parent, const QString &title,
                                                const QString &text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton) = 0;
    virtual QMessageBox::StandardButton critical(QWidget *parent, const QString &title,
                                                 const QString &text,
                                                 QMessageBox::StandardButtons buttons,
                                                 QMessageBox::StandardButton defaultButton) = 0;
    virtual QString getItem(QWidget *parent, const QString &title, const QString &label,
                            const QStringList &items, int current, bool editable, bool *ok) = 0;
    virtual QString getText(QWidget *parent, const QString &title, const QString &label,
                            const QString &text, bool *ok) = 0;
    virtual QString getOpenFileName(QWidget *parent, const QString &caption, const QString &dir,
                                    const QString &filter) = 0;
    // The name given back always ends in "." and defaultSuffix, so that the file shows under
    // the filter it was saved with: the dialog adds the suffix to a name without one, and a
    // name with another suffix gets it too, after asking whether to replace a file of the
    // name it then has (the dialog asked only about the name it gave back).
    QString getSaveFileName(QWidget *parent, const QString &caption, const QString &dir,
                            const QString &filter, const QString &defaultSuffix);
    virtual QString getExistingDirectory(QWidget *parent, const QString &caption,
                                         const QString &dir) = 0;
    virtual bool openUrl(const QUrl &url) = 0;
    virtual void quit() = 0;
    // Runs one of the program's own dialogs modally and returns its result code.
    virtual int exec(QDialog *dialog) = 0;

    // The process-wide instance; the program's own one unless a test installed another.
    static Prompts *instance();
    static void setInstance(Prompts *prompts);

protected:
    // The save dialog's answer as it is; defaultSuffix is the dialog's own.
    virtual QString chooseSaveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                       const QString &filter, const QString &defaultSuffix) = 0;
};

// Shows the real dialogs.
class QtPrompts : public Prompts
{
public:
    QMessageBox::StandardButton question(QWidget *parent, const QString &title,
                                         const QString &text, QMessageBox::StandardButtons buttons,
                                         QMessageBox::StandardButton defaultButton) override;
    QMessageBox::StandardButton information(QWidget *parent, const QString &title,
                                            const QString &text,
                                            QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton) override;
    QMessageBox::StandardButton warning(QWidget *parent, const QString &title, const QString &text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override;
    QMessageBox::StandardButton critical(QWidget *parent, const QString &title,
                                         const QString &text, QMessageBox::StandardButtons buttons,
                                         QMessageBox::StandardButton defaultButton) override;
    QString getItem(QWidget *parent, const QString &title, const QString &label,
                    const QStringList &items, int current, bool editable, bool *ok) override;
    QString getText(QWidget *parent, const QString &title, const QString &label,
                    const QString &text, bool *ok) override;
    QString getOpenFileName(QWidget *parent, const QString &caption, const QString &dir,
                            const QString &filter) override;
    QString getExistingDirectory(QWidget *parent, const QString &caption,
                                 const QString &dir) override;
    bool openUrl(const QUrl &url) override;
    void quit() override;
    int exec(QDialog *dialog) override;

protected:
    QString chooseSaveFileName(QWidget *parent, const QString &caption, const QString &dir,
                               const QString &filter, const QString &defaultSuffix) override;
};

inline Prompts *prompts()
{
    return Prompts::instance();
}
