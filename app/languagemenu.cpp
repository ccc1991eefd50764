/*
 * Fills a submenu with one checkable entry for each language choice and saves the code of the one
 * picked. The entry for the system's language has the empty code; the tick goes to the entry whose
 * code equals the saved one. Picking an entry changes the setting alone: the running window's
 * texts stay.
 */
#include "app/languagemenu.h"

#include "app/translations.h"

#include <QAction>
#include <QActionGroup>
#include <QLocale>
#include <QMenu>
#include <QStatusBar>

LanguageMenu::LanguageMenu(QMenu *parentMenu, QStatusBar *statusBar, QObject *parent)
    : QObject(parent)
    , m_statusBar(statusBar)
{
    m_menu = parentMenu->addMenu(tr("L&anguage"));
    auto *group = new QActionGroup(this);
    const QString saved = Translations::saved();
    auto add = [this, group, &saved](const QString &code, const QString &name) {
        QAction *action = m_menu->addAction(name);
        action->setCheckable(true);
        action->setChecked(code == saved);
        action->setData(code);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, code, name] { choose(code, name); });
    };
    add(QString(), tr("&System Language"));
    m_menu->addSeparator();
    add(QStringLiteral("en"), tr("&English"));
    // Each language by its own name, as its speakers look for it.
    for (const QString &code : Translations::available()) {
        QString name = QLocale(code).nativeLanguageName();
        // An empty name is left as it is, as name[0] needs a first character.
        if (!name.isEmpty()) {
            name[0] = name[0].toUpper();
        }
        add(code, name);
    }
}

void LanguageMenu::choose(const QString &code, const QString &name)
{
    Translations::save(code);
    // The names can carry a menu mnemonic: "&English" is shown here as English.
    m_statusBar->showMessage(tr("The window speaks %1 from its next start.")
                                 .arg(QString(name).remove(QLatin1Char('&'))));
}
