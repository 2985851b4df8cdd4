/*
 * Fills five labels of a status bar from two sources: a one-second timer, and an event filter on
 * the whole application that reacts to the release of a lock key. Both lead to updateLocks, which
 * asks the desktop for the lock state afresh, so nothing is remembered between updates. The labels
 * are used without a null check and must all exist before the object is made.
 */
#include "StatusPanels.h"

#include "platform/x11/X11Desktop.h"

#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <optional>

StatusPanels::StatusPanels(const Panels& panels, QObject* parent) : QObject(parent), m_panels(panels)
{
    for (QLabel* lock : {m_panels.caps, m_panels.num, m_panels.ins})
        lock->setMinimumWidth(40);
    auto* clock = new QTimer(this);
    connect(clock, &QTimer::timeout, this, &StatusPanels::updateClock);
    clock->start(1000);
    // The first timeout comes a second later; without this call the panels would start blank.
    updateClock();
    qApp->installEventFilter(this);
}

QLabel* StatusPanels::addPanel(QStatusBar* bar, const QString& name, int stretch)
{
    auto* l = new QLabel(bar);
    l->setObjectName(name);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    bar->addPermanentWidget(l, stretch);
    return l;
}

bool StatusPanels::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_CapsLock || key == Qt::Key_NumLock)
            updateLocks();
    }
    return QObject::eventFilter(watched, e);
}

void StatusPanels::updateClock()
{
    const QDateTime now = QDateTime::currentDateTime();
    m_panels.date->setText(now.date().toString(QStringLiteral("dd-MM-yyyy")));
    m_panels.time->setText(now.time().toString(QStringLiteral("hh:mm AP")));
    // A lock switched while another program has the keyboard sends no key event here, so the tick
    // picks it up.
    updateLocks();
}

void StatusPanels::updateLocks()
{
    const std::optional<X11Desktop::LockKeys> locks = X11Desktop::lockKeys();
    const auto show = [](QLabel* panel, const char* text, std::optional<bool> on) {
        // No value gives an empty panel, false a greyed text, true a normal one.
        panel->setText(on ? QLatin1String(text) : QString());
        panel->setEnabled(on.value_or(false));
    };
    show(m_panels.caps, "CAPS", locks ? std::optional<bool>(locks->caps) : std::nullopt);
    show(m_panels.num, "NUM", locks ? std::optional<bool>(locks->num) : std::nullopt);
    show(m_panels.ins, "INS", true);
}
