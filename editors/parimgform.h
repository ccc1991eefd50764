#pragma once

#include "editors/parcomboform.h"

class ResourceMemory;

// Chooses the resource slot an image parameter shows, from the slots of the resource
// memory's table, listed with their names.
class ParImgForm : public ParComboForm
{
    Q_OBJECT

public:
    ParImgForm(QWidget *parent, int parameterIndex, ParameterLookup lookup,
               const ResourceMemory *memory);

    void refreshValue() override;

private:
    void choose(int item) override;
    void fillItems(int current);
    QString slotLabel(int slot) const;

    const ResourceMemory *m_memory = nullptr;
};
