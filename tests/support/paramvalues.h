#pragma once

#include "params/parcol.h"
#include "params/parenum.h"
#include "params/parimg.h"
#include "params/parint.h"
#include "params/paruint.h"

#include <climits>

// The value field of any parameter kind, widened to int (INT_MIN for no parameter), and an
// edit of it as the program makes one, limited by the kind. Header-only, so that the tests
// and the fuzz targets share it.
inline int valueOf(const ParBase *parameter)
{
    if (auto *p = dynamic_cast<const ParInt *>(parameter)) {
        return p->value;
    }
    if (auto *p = dynamic_cast<const ParUInt *>(parameter)) {
        return p->value;
    }
    if (auto *p = dynamic_cast<const ParEnum *>(parameter)) {
        return p->value;
    }
    if (auto *p = dynamic_cast<const ParCol *>(parameter)) {
        return p->colour;
    }
    if (auto *p = dynamic_cast<const ParImg *>(parameter)) {
        return p->value;
    }
    return INT_MIN;
}

inline void setValueOf(ParBase *parameter, int value)
{
    if (auto *p = dynamic_cast<ParInt *>(parameter)) {
        p->setValue(value);
    } else if (auto *u = dynamic_cast<ParUInt *>(parameter)) {
        u->setValue(value);
    } else if (auto *e = dynamic_cast<ParEnum *>(parameter)) {
        e->setValue(value);
    } else if (auto *c = dynamic_cast<ParCol *>(parameter)) {
        c->setValue(value);
    } else if (auto *img = dynamic_cast<ParImg *>(parameter)) {
        img->setValue(value);
    }
}
