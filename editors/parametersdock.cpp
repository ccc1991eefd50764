/*
 * Builds a group of editors for each shown host and keeps it in step with the module. Module
 * signals enter through showHost, clear and parameterUpdate; the last refreshes a single editor
 * while the host's effect, its size and the place's kind match what addHost recorded in m_shown,
 * and otherwise asks for a deferred rebuild. User edits run the other way: an editor's signals
 * become parameterEdited and a setParameter call. A rebuild deletes the groups and makes new ones,
 * so an editor pointer is good only until the next one.
 */
#include "editors/parametersdock.h"
#include "ui_parametersdock.h"

#include "device/module.h"
#include "editors/parenumform.h"
#include "editors/parimgform.h"
#include "editors/parnumberform.h"
#include "editors/parswatchform.h"
#include "editors/wheelguard.h"
#include "params/descriptorparser.h"
#include "params/effectcatalogue.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTimer>

namespace
{

// Group titles and labels with a buddy read '&' as a shortcut mark ("View & Input Signal").
QString withoutMnemonic(QString text)
{
    // Doubled, the mark is drawn as a plain character: "View && Input" reads "View & Input".
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

ParametersDock::ParametersDock(Module *module, QWidget *parent)
    : QDockWidget(parent)
    , m_ui(new Ui::ParametersDock)
    , m_module(module)
{
    m_ui->setupUi(this);
    m_heldLabel = new QLabel(m_ui->dockWidgetContents);
    m_heldLabel->setObjectName(QStringLiteral("heldLabel"));
    m_heldLabel->setWordWrap(true);
    m_heldLabel->hide();
    m_ui->verticalLayout->insertWidget(0, m_heldLabel);
    connect(module, &Module::editingHeldChanged, this, &ParametersDock::setHeld);
    connect(module, &Module::hostSelected, this, &ParametersDock::showHost);
    connect(module, &Module::connectionClosed, this, &ParametersDock::clear);
    connect(module, &Module::parameterUpdated, this, &ParametersDock::parameterUpdate);
    connect(module, &Module::parameterChanged, this, &ParametersDock::parameterUpdate);
}

ParametersDock::~ParametersDock()
{
    delete m_ui;
}

QVector<int> ParametersDock::shownHosts() const
{
    QVector<int> hosts;
    for (const ShownHost &shownHost : m_shown) {
        hosts.append(shownHost.host);
    }
    return hosts;
}

ParForm *ParametersDock::editor(int host, int par) const
{
    const ShownHost *shownHost = shown(host);
    // QVector::value gives null for a place out of range, where at() would assert.
    return shownHost ? shownHost->editors.value(par) : nullptr;
}

void ParametersDock::showHost(int host)
{
    m_viewHost = host;
    rebuild();
}

void ParametersDock::setHeld(const QString &reason)
{
    const bool held = !reason.isEmpty();
    m_heldLabel->setText(reason);
    m_heldLabel->setVisible(held);
    // Disabling the scroll area disables the widgets inside it too, so no editor needs to be told.
    m_ui->scrollArea->setEnabled(!held);
}

void ParametersDock::clear()
{
    m_viewHost = -1;
    rebuild();
}

// A value moves its editor. A definition may also have filled, emptied or retyped a place,
// or the host may have been announced again: then the editors are made anew.
void ParametersDock::parameterUpdate(int host, int par)
{
    const ShownHost *shownHost = shown(host);
    // A pending rebuild reads the values afresh, so single updates before it can be dropped.
    if (!shownHost || m_rebuildPending || !m_module) {
        return;
    }
    const HostEntry *entry = m_module->host(host);
    if (!entry || entry->effect != shownHost->effect ||
        entry->size() != shownHost->editors.size()) {
        scheduleRebuild();
        return;
    }
    // Checked before kinds and editors are indexed; both have the entry's size at this point.
    if (par < 0 || par >= entry->size()) {
        return;
    }
    const ParBase *parameter = entry->parameter(par);
    // An empty place counts as kind 0, the value addHost fills in, so a place that was filled or
    // emptied since the build shows up as a difference.
    if ((parameter ? parameter->typeCode() : 0) != shownHost->kinds.at(par)) {
        scheduleRebuild();
    } else if (ParForm *editor = shownHost->editors.at(par)) {
        editor->refreshValue();
    }
}

// Many definitions come in a burst; one rebuild after them is enough.
void ParametersDock::scheduleRebuild()
{
    if (!m_rebuildPending) {
        m_rebuildPending = true;
        // A zero timer fires once control is back in the event loop, after the signal handlers now
        // running. With the dock as its context, it does not fire on a deleted dock.
        QTimer::singleShot(0, this, &ParametersDock::rebuild);
    }
}

void ParametersDock::rebuild()
{
    m_rebuildPending = false;
    removeGroups();
    const bool viewHostExists = m_module && m_module->host(m_viewHost);
    if (viewHostExists) {
        addHost(0);
        // When the view host is host 0 itself, its group is there already and must not appear
        // twice.
        if (m_viewHost != 0) {
            addHost(m_viewHost);
        }
    }
    m_ui->emptyLabel->setVisible(m_shown.isEmpty());
}

// Rebuilds run from the module's signals and from the event loop, never from inside
// an editor's own signal, so the editors can go at once.
void ParametersDock::removeGroups()
{
    // Goes first because it holds plain pointers to the editors, which are children of the groups
    // and die with them.
    m_shown.clear();
    qDeleteAll(m_groups);
    m_groups.clear();
}

void ParametersDock::addHost(int host)
{
    const HostEntry *entry = m_module->host(host);
    auto *group = new QGroupBox(withoutMnemonic(effectName(entry->effect)), m_ui->hostsWidget);
    group->setObjectName(QStringLiteral("host%1").arg(host));
    auto *rows = new QFormLayout(group);
    // A narrow dock puts a long name above its editor.
    rows->setRowWrapPolicy(QFormLayout::WrapLongRows);
    ShownHost shownHost;
    shownHost.host = host;
    shownHost.effect = entry->effect;
    // Both lists get a slot for every place, empty ones included, so that a parameter's index can
    // be used on them directly.
    shownHost.editors.fill(nullptr, entry->size());
    shownHost.kinds.fill(0, entry->size());
    for (int par = 0; par < entry->size(); ++par) {
        const ParBase *parameter = entry->parameter(par);
        if (!parameter) {
            continue;
        }
        // Recorded even when no editor is made for the kind; otherwise each report for that place
        // would look like a retyping and cause a rebuild.
        shownHost.kinds[par] = parameter->typeCode();
        const ParameterDescription description =
            parseDescriptor(parameterDescriptor(entry->effect, parameter->word));
        ParForm *editor = createEditor(group, host, par, parameter->typeCode(), description);
        if (editor) {
            WheelGuard::protect(editor);
            editor->nameControls(description.name);
            rows->addRow(withoutMnemonic(description.name), editor);
            shownHost.editors[par] = editor;
            connect(editor, &ParForm::valueChanged, this,
                    [this, host](int changed) { edited(host, changed); });
            connect(editor, &ParForm::edited, this,
                    [this, host](int changed, const QByteArray &before, quint64 gesture) {
                        emit parameterEdited(host, changed, before, gesture);
                    });
        }
    }
    // Inserts before the layout's last item, which stays below the groups. With host 0's group and
    // that item present, the view host's group goes in at 1, between them.
    m_ui->hostsLayout->insertWidget(m_ui->hostsLayout->count() - 1, group);
    m_groups.append(group);
    m_shown.append(shownHost);
}

ParForm *ParametersDock::createEditor(QWidget *parent, int host, int par, int kind,
                                      const ParameterDescription &description)
{
    const QPointer<Module> module = m_module;
    // Captures the guarded module pointer and two numbers, not the parameter, so after the module
    // is destroyed the lookup returns null.
    ParameterLookup lookup = [module, host, par]() -> ParBase * {
        const HostEntry *entry = module ? module->host(host) : nullptr;
        return entry ? entry->parameter(par) : nullptr;
    };
    switch (kind) {
    case ParTypeInt:
    case ParTypeUInt:
        return new ParNumberForm(parent, par, lookup, description);
    case ParTypeEnum:
        return new ParEnumForm(parent, par, lookup, description.options);
    case ParTypeImg:
        // The module is known to exist here, since rebuild tests it before calling addHost.
        return new ParImgForm(parent, par, lookup, &m_module->resourceMemory());
    case ParTypeCol: {
        auto *swatch = new ParSwatchForm(parent, par, lookup);
        connect(swatch, &ParSwatchForm::editRequested, this,
                [this, host](int colour) { emit colourEditorRequested(host, colour); });
        return swatch;
    }
    }
    // Kinds not listed above get no editor, and addHost then adds no row for them.
    return nullptr;
}

void ParametersDock::edited(int host, int par)
{
    if (!m_module) {
        return;
    }
    m_module->setParameter(host, par);
}

const ParametersDock::ShownHost *ParametersDock::shown(int host) const
{
    for (const ShownHost &shownHost : m_shown) {
        if (shownHost.host == host) {
            // Points into m_shown, so it must not be kept across a rebuild. parameterUpdate can
            // use it throughout because the rebuilds it asks for are deferred.
            return &shownHost;
        }
    }
    return nullptr;
}
