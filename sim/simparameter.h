#pragma once

#include <QString>

#include <cstdint>

class SimMessage;

// One parameter of a host as the module holds it: its word, range and value, with the
// payloads of its type. The type follows from the shape of the parameter's descriptor.
class SimParameter
{
public:
    static constexpr int TypeInt = 0x1000;
    static constexpr int TypeEnum = 0x2000;
    static constexpr int TypeColour = 0x3000;
    static constexpr int TypeImage = 0x4000;
    static constexpr int TypeUInt = 0x5000;

    // sampleImages: the resource flash holds the sample images, so image parameters of
    // the views that use them start out pointing at their slots.
    static SimParameter fromDescriptor(int effect, int id, const QString &descriptor,
                                       bool sampleImages);

    int word() const { return m_type | m_id; }
    int typeCode() const { return m_type; }
    int id() const { return m_id; }
    int value() const { return m_value; }
    QString name() const { return m_name; }

    // Stores a value, limited the way the program limits it.
    void setValue(int value);
    // The value setValue would store.
    int limited(int value) const;
    // Reads a value payload at offset; false (and no change) when the bytes are missing.
    bool readValue(const SimMessage &message, int offset);
    void addValue(SimMessage &message) const;
    void addDefinition(SimMessage &message) const;

private:
    SimParameter(int type, int id, const QString &name);
    void setInteger(const QString &unit, double scale);
    void setImage(int effect, bool sampleImages);

    int m_type = TypeUInt;
    int m_id = 0;
    QString m_name;
    int m_min = 0;
    int m_max = 0;
    int m_count = 0;
    int m_value = 0;
    uint16_t m_imageType = 1;
    uint16_t m_width = 0;
    uint16_t m_height = 0;
    uint16_t m_extra = 0;
};
