/*
 * Builds and holds a host's parameter objects from definition words. resetParameters sets the
 * number of empty places, then defineParameter fills one place per call, reading the payload from
 * the caller's cursor.
 */
#include "params/hostentry.h"

#include "core/log.h"
#include "params/parcol.h"
#include "params/parenum.h"
#include "params/parimg.h"
#include "params/parint.h"
#include "params/paruint.h"

#include <QObject>

#include <algorithm>

namespace
{

std::unique_ptr<ParBase> createParameter(int word)
{
    // The top four bits choose the class: 0x2005 gives 0x2000, a ParEnum with id 5.
    switch (word & 0xF000) {
    case ParTypeInt:
        return std::make_unique<ParInt>(word);
    case ParTypeEnum:
        return std::make_unique<ParEnum>(word);
    case ParTypeCol:
        return std::make_unique<ParCol>(word);
    case ParTypeImg:
        return std::make_unique<ParImg>(word);
    case ParTypeUInt:
        return std::make_unique<ParUInt>(word);
    default:
        return nullptr;
    }
}

bool isKnownType(int typeCode)
{
    return ParBase::definitionSize(typeCode) > 0;
}

} // namespace

void HostEntry::resetParameters(int effectCode, int count)
{
    effect = effectCode;
    // resize keeps the objects in surviving places, and defineParameter would then refresh those
    // instead of creating new ones.
    deleteParameters();
    parameters.resize(size_t(std::max(count, 0)));
}

void HostEntry::defineParameter(int index, int word, ByteCursor &cursor)
{
    const int typeCode = word & 0xF000;
    if (!isKnownType(typeCode)) {
        appendLine(logText("Unknow parameter type %1").arg(typeCode));
        return;
    }
    if (index < 0 || index >= size()) {
        return;
    }
    std::unique_ptr<ParBase> &place = parameters[size_t(index)];
    if (place) {
        // A reload refreshes the object as it is, whatever the new word says.
        place->readDefinition(cursor);
        return;
    }
    // Not null here: isKnownType has passed the code, and definitionSize lists the same five codes
    // as createParameter. A new kind must go into both.
    std::unique_ptr<ParBase> created = createParameter(word);
    created->readDefinition(cursor);
    place = std::move(created);
}

void HostEntry::deleteParameters()
{
    // The places stay, so size() is unchanged and parameter() returns null for them.
    for (std::unique_ptr<ParBase> &place : parameters) {
        place.reset();
    }
}
