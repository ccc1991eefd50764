#pragma once

#include "editors/parameterlookup.h"
#include "editors/parform.h"

class QComboBox;
class ResourceMemory;

// Chooses the resource slot an image parameter shows, from the slots of the resource
// memory's table, listed with their names.
class ParImgForm : public ParForm
{
    Q_OBJECT

public:
    ParImgForm(QWidget *parent, int parameterIndex, ParameterLookup lookup,
               const ResourceMemory *memory);

    void refreshValue() override;

private:
    void choose(int item);
    void fillItems(int current);
    QString slotLabel(int slot) const;

    ParameterLookup m_lookup;
    const ResourceMemory *m_memory = nullptr;
    QComboBox *m_comboBox = nullptr;
};
