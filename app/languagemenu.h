#pragma once

#include <QObject>

class QActionGroup;
class QMenu;
class QStatusBar;

// View > Language: the language the window speaks from its next start, kept in the settings
// (the user's languages, English or a language the program has). --language still wins.
class LanguageMenu : public QObject
{
    Q_OBJECT

public:
    LanguageMenu(QMenu *parentMenu, QStatusBar *statusBar, QObject *parent);

    QMenu *menu() const { return m_menu; }

private:
    void choose(const QString &code, const QString &name);

    QMenu *m_menu = nullptr;
    QStatusBar *m_statusBar = nullptr;
};
