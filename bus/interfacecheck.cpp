// The build's check that the bus interface and the code agree: the introspection the
// generated adaptor carries is the XML in the tree (no stale generated file), and every
// property and signal of the adaptor has its namesake of the same type on ModuleService
// (the adaptor reads the properties and relays the signals by name, which the compiler does
// not check; its methods call the service directly, which it does).
// Usage: bus_interface_check FILE.xml   (status 0 when they agree; 1, saying what differs)

#include "bus/moduleservice.h"

#include "moduleadaptor.h"

#include <QCoreApplication>
#include <QFile>
#include <QMetaMethod>
#include <QMetaObject>
#include <QMetaProperty>
#include <QXmlStreamReader>

#include <cstdio>

namespace
{

// The interface's members in one canonical text a line: kind, name, then the arguments'
// directions and types, or the property's type and access.
QStringList members(const QByteArray &xml)
{
    QStringList lines;
    QXmlStreamReader reader(xml);
    QString current;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement) {
            if (reader.isEndElement() && (reader.name() == QLatin1String("method") ||
                                          reader.name() == QLatin1String("signal"))) {
                lines << current;
            }
            continue;
        }
        const QXmlStreamAttributes a = reader.attributes();
        const QString element = reader.name().toString();
        if (element == QLatin1String("interface")) {
            lines << QStringLiteral("interface ") + a.value(QLatin1String("name")).toString();
        } else if (element == QLatin1String("method") || element == QLatin1String("signal")) {
            current = element + QLatin1Char(' ') + a.value(QLatin1String("name")).toString();
        } else if (element == QLatin1String("arg")) {
            current += QLatin1Char(' ') + a.value(QLatin1String("direction")).toString() +
                       QLatin1Char(':') + a.value(QLatin1String("type")).toString();
        } else if (element == QLatin1String("property")) {
            lines << QStringLiteral("property ") + a.value(QLatin1String("name")).toString() +
                         QLatin1Char(' ') + a.value(QLatin1String("type")).toString() +
                         QLatin1Char(' ') + a.value(QLatin1String("access")).toString();
        } else if (element == QLatin1String("annotation") && !current.isEmpty()) {
            current += QLatin1Char(' ') + a.value(QLatin1String("value")).toString();
        }
    }
    if (reader.hasError()) {
        lines << QStringLiteral("unreadable: ") + reader.errorString();
    }
    return lines;
}

QByteArray introspection(const QMetaObject &meta)
{
    const int index = meta.indexOfClassInfo("D-Bus Introspection");
    return index < 0 ? QByteArray() : QByteArray(meta.classInfo(index).value());
}

int complain(const QString &text)
{
    std::fprintf(stderr, "bus_interface_check: %s\n", qPrintable(text));
    return 1;
}

// The service's namesake of each adaptor property and signal, with the same types.
int compareWithService()
{
    const QMetaObject &adaptor = ModuleAdaptor::staticMetaObject;
    const QMetaObject &service = ModuleService::staticMetaObject;
    int bad = 0;
    for (int i = adaptor.propertyOffset(); i < adaptor.propertyCount(); ++i) {
        const QMetaProperty p = adaptor.property(i);
        const int j = service.indexOfProperty(p.name());
        if (j < 0 || service.property(j).userType() != p.userType()) {
            bad |= complain(QStringLiteral("ModuleService lacks the property %1 of type %2")
                                .arg(QLatin1String(p.name()), QLatin1String(p.typeName())));
        }
    }
    for (int i = adaptor.methodOffset(); i < adaptor.methodCount(); ++i) {
        const QMetaMethod m = adaptor.method(i);
        if (m.methodType() != QMetaMethod::Signal) {
            continue;
        }
        const int j = service.indexOfSignal(m.methodSignature().constData());
        if (j < 0) {
            bad |= complain(QStringLiteral("ModuleService lacks the signal %1")
                                .arg(QLatin1String(m.methodSignature())));
        }
    }
    return bad;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        return complain(QStringLiteral("usage: bus_interface_check FILE.xml"));
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        return complain(QStringLiteral("cannot read %1").arg(file.fileName()));
    }
    QStringList inTree = members(file.readAll());
    // The generated introspection holds the one interface, without the node around it.
    inTree.removeAll(QString());
    const QStringList generated = members(introspection(ModuleAdaptor::staticMetaObject));
    int bad = 0;
    for (const QString &line : inTree) {
        if (!generated.contains(line)) {
            bad |= complain(QStringLiteral("the generated adaptor lacks: %1").arg(line));
        }
    }
    for (const QString &line : generated) {
        if (!inTree.contains(line)) {
            bad |= complain(QStringLiteral("the interface file lacks: %1").arg(line));
        }
    }
    return bad | compareWithService();
}
