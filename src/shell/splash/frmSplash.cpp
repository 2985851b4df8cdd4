/*
 * Builds a frameless dialog of fixed size from a drawn picture, a column of product texts and two
 * buttons. The helpers above the class make the picture and the labels, and the constructor lays
 * them out and connects the buttons. When shown, the dialog centres itself on its owner.
 * SplashTimerTick keeps its count in m_ticks and hands over to the login window, which it gets by
 * name from WindowRegistry.
 */
#include "frmSplash.h"

#include "core/WindowRegistry.h"
#include "platform/Ui.h"
#include "shell/sysinfo/SysInfo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The grey-violet of the window's background.
const QColor kBackground(0xC0, 0xB8, 0xD8);

// The window's picture: a quarry face drawn in a few strokes.
QPixmap splashPicture()
{
    QPixmap pm(96, 96);
    // A new pixmap's content is undefined until it is filled; transparent pixels let the window's
    // colour show around the drawing.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x50, 0x48, 0x70), 2));
    p.setBrush(QColor(0x90, 0x88, 0xB0));
    p.drawPolygon(QPolygon({QPoint(4, 90), QPoint(30, 30), QPoint(50, 52), QPoint(70, 14), QPoint(92, 90)}));
    // Drawn after the polygon, so the lighter bar lies over the foot of the face.
    p.setBrush(QColor(0xE0, 0xD8, 0xF0));
    p.drawRect(QRect(18, 70, 60, 12));
    return pm;
}

QLabel* label(const QString& text, QWidget* parent, const char* name, int pointSize = 0, bool bold = false)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setWordWrap(true);
    // With 0 and false the label keeps the font it inherits; with 0 and true, as for lblCompany,
    // it keeps the size and only turns bold.
    if (pointSize || bold) {
        QFont f = l->font();
        if (pointSize)
            f.setPointSize(pointSize);
        f.setBold(bold);
        l->setFont(f);
    }
    return l;
}
} // namespace

frmSplash::frmSplash(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::Tool)
{
    setObjectName(QStringLiteral("frmSplash"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBackground);
    setPalette(pal);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("imgLogo"));
    picture->setPixmap(splashPicture());

    auto* lblCompany = label(QStringLiteral("Quarry Office Software"), this, "lblCompany", 0, true);
    auto* lblAddress = label(QStringLiteral("Office software for stone quarries and weighbridges"), this, "lblAddress");
    auto* lblEmail = label(QStringLiteral("support@quarry-office.invalid"), this, "lblEmail");
    auto* lblProductName = label(QStringLiteral("Quarry Office"), this, "lblProductName", 20, true);
    // The platform the program runs on, and the systems it is built for.
    auto* lblPlatform = label(QStringLiteral("For Linux"), this, "lblPlatform", 0, true);
    auto* lblVersion = label(QStringLiteral("Debian 12 and later"), this, "lblVersion");
    auto* lblWarning = label(QStringLiteral("Warning: this program is protected by copyright law. Unauthorized copying "
                                            "or distribution of it, or of any part of it, may be prosecuted."),
                             this, "lblWarning");

    cmdSysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);

    // A timer of the design that nothing is bound to.
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(500);

    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->addWidget(lblCompany);
    texts->addWidget(lblAddress);
    texts->addWidget(lblEmail);
    texts->addSpacing(12);
    texts->addWidget(lblProductName);
    texts->addWidget(lblPlatform);
    texts->addWidget(lblVersion);
    top->addLayout(texts, 1);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdSysInfo);
    buttons->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblWarning, 1);
    bottom->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(bottom);
    // The texts wrap within this size, and showEvent uses it to find the dialog's centre.
    setFixedSize(520, 300);

    // Enter presses OK (the default button); Escape rejects the dialog.
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmSplash::StartSysInfo);
}

void frmSplash::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Both centres are taken in whole pixels: for an owner's window at (0, 0) of 1000 by 800 they
    // are (499, 399) and (259, 149), so the dialog moves to (240, 250). Without an owner it is not
    // moved here.
    if (QWidget* owner = parentWidget()) {
        const QRect o = owner->window()->geometry();
        move(o.center() - rect().center());
    }
}

void frmSplash::StartSysInfo()
{
    // A message appears only when the start reports failure; on success the splash stays open as
    // it was.
    if (!sysinfo::StartSysInfoProgram())
        Ui::MsgBox(QStringLiteral("System Information Is Unavailable At This Time"), Ui::Icon::None, Ui::Buttons::Ok);
}

void frmSplash::SplashTimerTick()
{
    ++m_ticks;
    // The first call raises m_ticks to 1 and returns; the second makes it 2 and goes on to close
    // the splash.
    if (m_ticks < 2)
        return;
    close();
    // Creating the window by name spares this code the login's header; a null result shows
    // nothing.
    if (QWidget* login = WindowRegistry::create(QStringLiteral("frmLogin"))) {
        // No pointer to the login window is kept here, so it has to delete itself when it closes.
        login->setAttribute(Qt::WA_DeleteOnClose);
        login->show();
    }
}
