/*
 * Keeps the module's settings as a list of hosts, the global one at index 0 and the one for view n
 * at index n + 1, and exchanges them with the program as messages. Requests arrive through handle
 * and are answered through the core; an info or definition request that is too short or names an
 * unknown host or place gets no answer. Edits from the program go into the parameter without a
 * reply, while setValue, setView and touch change it from the module's side and send a report.
 * Host 0, place 0 holds the current view.
 */
#include "sim/simhosts.h"

#include "params/effectcatalogue.h"
#include "sim/simcodes.h"
#include "sim/simcore.h"
#include "sim/simmessage.h"

#include <QColor>

#include <cmath>
#include <iterator>

namespace
{

// The effects of the views, in the order of the global host's "View Mode" options.
constexpr int viewEffects[] = {Effect::VuMeter,       Effect::Oscillator, Effect::Envelope,
                               Effect::SpectrumBands, Effect::Goniometer, Effect::AnalogVu,
                               Effect::FrequencyTune, Effect::Spectral};

// Colours by the role a name gives them; the first key found in the name wins.
struct ColourRole {
    const char *key;
    int red;
    int green;
    int blue;
};

// Order matters: "label background" also contains "label" and would get the light text colour if
// the shorter key stood first. The keys are lower case because the name is lowered before the
// search.
constexpr ColourRole colourRoles[] = {
    {"in tune", 60, 230, 90},  {"label background", 24, 24, 40},
    {"peak", 250, 50, 40},     {"tick", 150, 150, 150},
    {"ruler", 110, 110, 130},  {"label", 235, 235, 225},
    {"needle", 245, 240, 220}, {"bar", 40, 210, 70},
};

// Packs five bits of red, six of green and five of blue into one word by dropping the low bits:
// 250, 50, 40 become 31, 12, 5, which is 0xF985.
uint16_t rgb565(const QColor &colour)
{
    return uint16_t(((colour.red() >> 3) << 11) | ((colour.green() >> 2) << 5) |
                    (colour.blue() >> 3));
}

} // namespace

SimHosts::SimHosts(SimCore &core, bool sampleImages)
    : m_core(core)
{
    // The global host must come first: viewMode reads host 0, and sampleValues looks for a view's
    // host at view + 1.
    m_hosts.append(makeHost(Effect::Global, sampleImages));
    for (int effect : viewEffects) {
        m_hosts.append(makeHost(effect, sampleImages));
    }
}

SimHosts::Host SimHosts::makeHost(int effect, bool sampleImages)
{
    Host host;
    host.effect = effect;
    // A place is the position in this id list, not the id itself. The wording is English because
    // giveColours looks for English words in the names.
    for (int id : parameterIds(effect)) {
        host.parameters.append(SimParameter::fromDescriptor(
            effect, id, parameterDescriptor(effect, id, Wording::English), sampleImages));
    }
    giveColours(host);
    return host;
}

// Backgrounds start black, bars green, peaks red, ticks grey and so on, channel B a bluer
// shade of channel A; colours without a role get hues spread by the golden angle. No two
// colours of a host are the same.
void SimHosts::giveColours(Host &host)
{
    QVector<int> used;
    int index = 0;
    for (SimParameter &parameter : host.parameters) {
        if (parameter.typeCode() != SimParameter::TypeColour) {
            continue;
        }
        const QString name = parameter.name().toLower();
        // The index counts colour parameters only, so the hues run 100, 237, 15 (375 less a full
        // turn) for the first three. A matching role replaces this colour.
        QColor colour = QColor::fromHsv(int(std::fmod(100.0 + index * 137.508, 360.0)), 210, 255);
        for (const ColourRole &role : colourRoles) {
            if (name.contains(QLatin1String(role.key))) {
                colour = QColor(role.red, role.green, role.blue);
                break;
            }
        }
        // A name that starts with "background" turns black whatever role matched, while "label
        // background" does not start so and keeps its role. For channel B the colour loses red and
        // gains blue within 0 to 255: a bar of 40, 210, 70 becomes 0, 210, 140.
        if (name.startsWith(QLatin1String("background"))) {
            colour = Qt::black;
        } else if (name.contains(QLatin1String(" b ")) || name.startsWith(QLatin1String("ch. b"))) {
            colour =
                QColor(qMax(colour.red() - 40, 0), colour.green(), qMin(colour.blue() + 70, 255));
        }
        ++index;
        int value = rgb565(colour);
        // Compared after packing, since different colours can fall on one 16-bit value. A second
        // background becomes 1 and a third 2; past 0xFFFF the search goes on from 0.
        while (used.contains(value)) {
            value = (value + 1) & 0xFFFF; // one blue step keeps two alike colours apart
        }
        parameter.setValue(value);
        used.append(value);
    }
}

QVector<uint16_t> SimHosts::codes() const
{
    return {SimCode::ConfigCountRequest, SimCode::ConfigInfoRequest, SimCode::ParameterRequest,
            SimCode::ParameterValue, SimCode::SaveSettings};
}

// The code word comes first, so the functions called here read their fields from offset 2. A save
// request is only counted and gets no reply.
void SimHosts::handle(const SimMessage &message)
{
    switch (message.codeWord()) {
    case SimCode::ConfigCountRequest:
        sendCount();
        break;
    case SimCode::ConfigInfoRequest:
        sendInfo(message);
        break;
    case SimCode::ParameterRequest:
        sendDefinition(message);
        break;
    case SimCode::ParameterValue:
        takeValue(message);
        break;
    case SimCode::SaveSettings:
        ++m_saveRequests;
        break;
    }
}

int SimHosts::effect(int host) const
{
    return host >= 0 && host < m_hosts.size() ? m_hosts[host].effect : -1;
}

int SimHosts::parameterCount(int host) const
{
    return host >= 0 && host < m_hosts.size() ? m_hosts[host].parameters.size() : -1;
}

// The range check behind the lookups by host and place. The pointer leads into m_hosts; null means
// there is no such place.
const SimParameter *SimHosts::parameter(int host, int place) const
{
    if (host < 0 || host >= m_hosts.size() || place < 0 ||
        place >= m_hosts[host].parameters.size()) {
        return nullptr;
    }
    return &m_hosts[host].parameters[place];
}

int SimHosts::word(int host, int place) const
{
    const SimParameter *found = parameter(host, place);
    return found ? found->word() : -1;
}

int SimHosts::value(int host, int place) const
{
    const SimParameter *found = parameter(host, place);
    return found ? found->value() : -1;
}

int SimHosts::viewMode() const
{
    return value(0, 0);
}

// Tries the value against the parameter's own limits without storing it; one they would alter is
// not taken.
bool SimHosts::takes(int host, int place, int value) const
{
    const SimParameter *found = parameter(host, place);
    return found && found->limited(value) == value;
}

// Steps through the eight views and wraps, 7 going back to 0.
void SimHosts::touch()
{
    const int views = int(std::size(viewEffects));
    setView((viewMode() + 1) % views);
}

bool SimHosts::setView(int view)
{
    if (view < 0 || view >= int(std::size(viewEffects))) {
        return false;
    }
    return setValue(0, 0, view);
}

// Stores first and reports second, because reportValue sends what the parameter holds, not the
// argument.
bool SimHosts::setValue(int host, int place, int value)
{
    if (!parameter(host, place)) {
        return false;
    }
    m_hosts[host].parameters[place].setValue(value);
    reportValue(host, place);
    return true;
}

SimHosts::Values SimHosts::values() const
{
    Values all;
    for (const Host &host : m_hosts) {
        QVector<int> values;
        for (const SimParameter &parameter : host.parameters) {
            values.append(parameter.value());
        }
        all.append(values);
    }
    return all;
}

// Both loops stop at the shorter side, so surplus hosts or places in the preset are ignored.
void SimHosts::setValues(const Values &values)
{
    for (int host = 0; host < m_hosts.size() && host < values.size(); ++host) {
        QVector<SimParameter> &parameters = m_hosts[host].parameters;
        for (int place = 0; place < parameters.size() && place < values[host].size(); ++place) {
            parameters[place].setValue(values[host][place]);
        }
    }
}

// Works on a copy, so the module's own values stay as they are. An unknown view gives back the
// current values unshaded.
SimHosts::Values SimHosts::sampleValues(int view, int shade) const
{
    Values all = values();
    if (view < 0 || view + 1 >= m_hosts.size() || all[0].isEmpty()) {
        return all;
    }
    all[0][0] = view;
    const QVector<SimParameter> &parameters = m_hosts[view + 1].parameters;
    for (int place = 0; place < parameters.size(); ++place) {
        // 0x0841 adds one to red, two to the finer green and one to blue: shade 3 turns black into
        // 0x18C3. The mask keeps the sum within 16 bits.
        if (parameters[place].typeCode() == SimParameter::TypeColour) {
            // A step in each of red, green and blue, so the shade shows on every colour.
            all[view + 1][place] = (all[view + 1][place] + shade * 0x0841) & 0xFFFF;
        }
    }
    return all;
}

void SimHosts::sendCount()
{
    SimMessage count = SimMessage::withCode(SimCode::ConfigCount);
    count.add16(uint16_t(m_hosts.size()));
    m_core.send(count);
}

void SimHosts::sendInfo(const SimMessage &request)
{
    const int host = request.u16(2);
    if (!request.has(2, 2) || host >= m_hosts.size()) {
        return;
    }
    SimMessage info = SimMessage::withCode(SimCode::ConfigInfo);
    info.add16(uint16_t(host));
    info.add16(uint16_t(m_hosts[host].effect));
    info.add16(uint16_t(m_hosts[host].parameters.size()));
    m_core.send(info);
}

void SimHosts::sendDefinition(const SimMessage &request)
{
    const int host = request.u16(2);
    const int place = request.u16(4);
    const SimParameter *found = parameter(host, place);
    if (!request.has(2, 4) || !found) {
        return;
    }
    SimMessage definition = SimMessage::withCode(SimCode::ParameterDefinition);
    definition.add16(uint16_t(host));
    definition.add16(uint16_t(place));
    definition.add16(uint16_t(found->word()));
    found->addDefinition(definition);
    m_core.send(definition);
}

// Host and place take bytes 2 to 5 and the value starts at 6, the same layout reportValue sends.
void SimHosts::takeValue(const SimMessage &message)
{
    const int host = message.u16(2);
    const int place = message.u16(4);
    if (!message.has(2, 4) || !parameter(host, place)) {
        return;
    }
    // A value whose payload did not arrive changes nothing.
    m_hosts[host].parameters[place].readValue(message, 6);
}

// Makes no range check of its own: the caller must know that the host and place exist, as setValue
// does.
void SimHosts::reportValue(int host, int place)
{
    SimMessage report = SimMessage::withCode(SimCode::ParameterValue);
    report.add16(uint16_t(host));
    report.add16(uint16_t(place));
    m_hosts[host].parameters[place].addValue(report);
    m_core.send(report);
}
