/*
 * Gives the parameter editors their shared reporting and gesture marks. The event filter sets a
 * mark on a mouse press and clears it on release; an editor passes that mark to reportEdit so that
 * the edits of one drag can be joined.
 */
#include "editors/parform.h"

#include "params/parbase.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>

#include <algorithm>

ParForm::ParForm(QWidget *parent, int parameterIndex)
    : QWidget(parent)
    , index(parameterIndex)
{
}

QByteArray ParForm::valueBytes(ParBase *parameter)
{
    return ParBase::valueBytes(parameter);
}

void ParForm::setValueBytes(ParBase *parameter, const QByteArray &bytes)
{
    ParBase::setValueBytes(parameter, bytes);
}

quint64 ParForm::newGesture()
{
    static quint64 last = 0;
    // Starts at 1, leaving 0 for single edits; being static, the counter gives different editors
    // different marks.
    return ++last;
}

void ParForm::trackDrags(QAbstractSlider *slider)
{
    slider->installEventFilter(this);
}

// Seen before the slider acts on them: a press that moves the handle at once is part of
// the gesture already.
bool ParForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        m_dragGesture = newGesture();
    } else if (event->type() == QEvent::MouseButtonRelease) {
        // Later changes, such as key steps, carry 0 and stay separate.
        m_dragGesture = 0;
    }
    return QWidget::eventFilter(watched, event);
}

void ParForm::reportEdit(const QByteArray &before, quint64 gesture)
{
    // Goes first, so listeners get the old value before valueChanged makes the dock call
    // setParameter.
    emit edited(index, before, gesture);
    emit valueChanged(index);
}

void ParForm::nameControls(const QString &name)
{
    const QList<QWidget *> widgets = findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        const bool control = qobject_cast<QAbstractSlider *>(widget) ||
                             qobject_cast<QAbstractSpinBox *>(widget) ||
                             qobject_cast<QComboBox *>(widget);
        // Names set earlier, such as those per colour channel, are kept.
        if (control && widget->accessibleName().isEmpty()) {
            widget->setAccessibleName(name);
        }
    }
}
