#include "editors/parform.h"

ParForm::ParForm(QWidget *parent, int parameterIndex)
    : QWidget(parent)
    , index(parameterIndex)
{
}
