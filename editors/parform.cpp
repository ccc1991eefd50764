#include "editors/parform.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>

ParForm::ParForm(QWidget *parent, int parameterIndex)
    : QWidget(parent)
    , index(parameterIndex)
{
}

void ParForm::nameControls(const QString &name)
{
    const QList<QWidget *> widgets = findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        const bool control = qobject_cast<QAbstractSlider *>(widget) ||
                             qobject_cast<QAbstractSpinBox *>(widget) ||
                             qobject_cast<QComboBox *>(widget);
        if (control && widget->accessibleName().isEmpty()) {
            widget->setAccessibleName(name);
        }
    }
}
