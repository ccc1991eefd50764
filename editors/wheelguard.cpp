/*
 * One event filter, a child of the editor and deleted with it, keeps the wheel from unfocused
 * controls. protect covers the controls that exist when it is called, so call it once the editor
 * is filled.
 */
#include "editors/wheelguard.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>

void WheelGuard::protect(QWidget *editor)
{
    auto *guard = new WheelGuard(editor);
    const QList<QWidget *> widgets = editor->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        if (qobject_cast<QAbstractSlider *>(widget) || qobject_cast<QAbstractSpinBox *>(widget) ||
            qobject_cast<QComboBox *>(widget)) {
            // StrongFocus leaves out focus by wheel, which would otherwise defeat the filter's
            // focus test.
            widget->setFocusPolicy(Qt::StrongFocus);
            widget->installEventFilter(guard);
        }
    }
}

// An ignored wheel event goes on to the parents, up to the scroll area.
bool WheelGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel && !static_cast<QWidget *>(watched)->hasFocus()) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
