/*
 * Shows the backup schedule and the mail settings for editing, saves them, and starts a backup run
 * for mailing. The constructor builds the controls, connects them, and only then calls load(),
 * whose fill() copies a BackupSettings into the controls; settings() copies them back out when
 * saving. What m_shown took at load is what a save is held against, so load() has to come before
 * cmdSave_Click(), and a refused save loads again. A run started by cmdEmail_Click() reports
 * through m_work, which is tied to the progress bar, its label and the Close button.
 */
#include "frmAutoBackup.h"

#include "BackupRules.h"
#include "BackupRun.h"
#include "core/LoginState.h"
#include "core/entry/ClsEntry.h"
#include "core/routines/Numbers.h"
#include "core/sitekey/SiteKeyLogin.h"
#include "core/work/LongWork.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/xpbutton/XPButton.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QRadioButton>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Hands back the same pointer with its own type, so that a control is made, named and assigned in
// one expression.
template <class W> W* named(W* w, const char* name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// QLineEdit applies the limit to setText() as well as to typing, so fill() is bound by it too.
QLineEdit* textBox(QWidget* parent, const char* name, int maxLength)
{
    auto* t = named(new QLineEdit(parent), name);
    t->setMaxLength(maxLength);
    return t;
}

XPButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new XPButton(QLatin1String(name), parent);
    b->setCaption(caption);
    return b;
}

// The mounted volumes, the root first.
QStringList drives()
{
    // The root goes in by hand, so the list is never empty and "/" is always found by
    // showFolder(). The contains() test then keeps the loop from adding it, or another path,
    // twice.
    QStringList out{QStringLiteral("/")};
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady() && !out.contains(v.rootPath()))
            out << v.rootPath();
    return out;
}

} // namespace

frmAutoBackup::frmAutoBackup(QWidget* parent, Connection* cn) : QWidget(parent), m_cn(cn)
{
    setObjectName(QStringLiteral("frmAutoBackup"));
    setWindowTitle(QStringLiteral("Auto Backup"));
    buildControls();

    // toggled also comes from setChecked(), so fill() enables the weekdays for a weekly schedule
    // just as a click does.
    connect(optWeekly, &QRadioButton::toggled, fraWeek, &QWidget::setEnabled);
    // textActivated comes only from the user's choice. showFolder() can therefore set the current
    // drive without setting off Drive1_Change().
    connect(Drive1, &QComboBox::textActivated, this, &frmAutoBackup::Drive1_Change);
    connect(Dir1, &QTreeView::clicked, this, [this](const QModelIndex& i) { Dir1_Change(m_dirs->filePath(i)); });
    connect(cmdTBrowse, &XPButton::Click, this, &frmAutoBackup::cmdTBrowse_Click);
    connect(cmdEmail, &XPButton::Click, this, &frmAutoBackup::cmdEmail_Click);
    connect(cmdSave, &XPButton::Click, this, &frmAutoBackup::cmdSave_Click);
    connect(cmdCancel, &XPButton::Click, this, &frmAutoBackup::cmdCancel_Click);
    // The copies are written on a thread of their own; Close cancels them.
    m_work = new work::LongWork(this);
    m_work->showOn(lblProgress, prgBackup, cmdCancel);
    // Enter in a check box or option button moves on, as Tab does.
    for (QAbstractButton* b : findChildren<QAbstractButton*>())
        if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b))
            b->installEventFilter(this);

    // Comes last: filling needs the controls built, and the toggled connection above to set the
    // state of fraWeek.
    load();
}

void frmAutoBackup::buildControls()
{
    auto* halves = new QHBoxLayout;
    halves->addWidget(buildDiskFrame(), 3);
    halves->addWidget(buildMailFrame(), 2);

    prgBackup = named(new QProgressBar(this), "prgBackup");
    lblProgress = named(new QLabel(this), "lblProgress");
    // Hidden until there is work to show; the constructor hands both to m_work.
    prgBackup->hide();
    lblProgress->hide();

    cmdEmail = button(this, "cmdEmail", QStringLiteral("&Email Data"));
    cmdSave = button(this, "cmdSave", QStringLiteral("&Save Scheduler"));
    cmdCancel = button(this, "cmdCancel", QStringLiteral("&Close"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdEmail);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(halves);
    layout->addWidget(lblProgress);
    layout->addWidget(prgBackup);
    layout->addLayout(buttons);
}

QGroupBox* frmAutoBackup::buildDiskFrame()
{
    auto* frame = named(new QGroupBox(QStringLiteral("Auto Backup On Hard Drive Scheduler "), this), "fraHardDrive");
    txtFileName = textBox(frame, "txtFileName", 250);
    cmdTBrowse = button(frame, "cmdTBrowse", QStringLiteral("..."));
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(new QLabel(QStringLiteral("Auto Backup Path :"), frame));
    pathRow->addWidget(txtFileName, 1);
    pathRow->addWidget(cmdTBrowse);

    Drive1 = named(new QComboBox(frame), "Drive1");
    Drive1->addItems(drives());
    m_dirs = new QFileSystemModel(this);
    // Directories only, without "." and "..", as a folder is what gets chosen here.
    m_dirs->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    Dir1 = named(new QTreeView(frame), "Dir1");
    Dir1->setModel(m_dirs);
    // Column 0 is the name; the model's others (size, type, date) are of no use in picking a
    // folder.
    for (int c = 1; c < m_dirs->columnCount(); ++c)
        Dir1->hideColumn(c);
    Dir1->header()->hide();
    Dir1->setMinimumHeight(160);

    auto* schedule = named(new QGroupBox(QStringLiteral("Auto Backup Scheduler"), frame), "fraScheduler");
    optDaily = named(new QRadioButton(QStringLiteral("Daily Backup"), schedule), "optDaily");
    optWeekly = named(new QRadioButton(QStringLiteral("Weekly Backup"), schedule), "optWeekly");
    auto* scheduleRow = new QHBoxLayout(schedule);
    scheduleRow->addWidget(optDaily);
    scheduleRow->addWidget(optWeekly);

    fraWeek = named(new QGroupBox(frame), "fraWeek");
    static const char* const dayNames[7] = {"chkMon", "chkTue", "chkWed", "chkThr", "chkFri", "chkSat", "chkSun"};
    static const char* const dayCaptions[7] = {"Monday", "Tuesday", "Wednesday", "Thrusday",
                                               "Friday", "Saturday", "Sunday"};
    auto* week = new QGridLayout(fraWeek);
    // Four days to a row: Thursday (i = 3) lands in row 0, column 3, Friday (i = 4) in row 1,
    // column 0. The place in chkDays, Monday first, is also the place in BackupSettings::days, so
    // reordering the names would change which day is saved.
    for (int i = 0; i < 7; ++i) {
        chkDays[size_t(i)] = named(new QCheckBox(QLatin1String(dayCaptions[i]), fraWeek), dayNames[i]);
        week->addWidget(chkDays[size_t(i)], i / 4, i % 4);
    }

    optETime = named(new QRadioButton(QStringLiteral("Backup Every Time when user is logged on Or logged off"), frame),
                     "optETime");
    optFirstTime = named(
        new QRadioButton(QStringLiteral("Backup First Time when user is logged on Or logged off"), frame), "optFirstTime");
    fraDaily = named(new QGroupBox(frame), "fraDaily");
    optDaily1 = named(new QRadioButton(QStringLiteral("Backup when user is logged on"), fraDaily), "optDaily1");
    optDaily2 = named(new QRadioButton(QStringLiteral("Backup when user is logged off"), fraDaily), "optDaily2");
    auto* daily = new QVBoxLayout(fraDaily);
    daily->addWidget(optDaily1);
    daily->addWidget(optDaily2);

    // Each pair of option buttons is a choice of its own.
    for (auto [a, b] : {std::pair{optDaily, optWeekly}, {optETime, optFirstTime}, {optDaily1, optDaily2}}) {
        auto* group = new QButtonGroup(this);
        group->addButton(a);
        group->addButton(b);
        // The first of each pair is the default: daily, every time, when logged on. It stands when
        // load() finds no settings or fails before filling.
        a->setChecked(true);
    }
    // Set by hand to agree with optDaily: the connection that does this later is not made until
    // buildControls() has returned.
    fraWeek->setEnabled(false);

    auto* v = new QVBoxLayout(frame);
    v->addLayout(pathRow);
    v->addWidget(Drive1);
    v->addWidget(Dir1, 1);
    v->addWidget(schedule);
    v->addWidget(fraWeek);
    v->addWidget(optETime);
    v->addWidget(optFirstTime);
    v->addWidget(fraDaily);
    return frame;
}

QGroupBox* frmAutoBackup::buildMailFrame()
{
    auto* frame = named(new QGroupBox(QStringLiteral("Auto Backup On Email"), this), "fraEmail");
    txtEmail = textBox(frame, "txtEmail", 120);
    txtPassword = textBox(frame, "txtPassword", 120);
    txtPassword->setEchoMode(QLineEdit::Password);
    txtMobileNo = textBox(frame, "txtMobileNo", 120);
    txtEmailAfterDays = textBox(frame, "txtEmailAfterDays", 4);
    ClsEntry::installValidText(txtEmailAfterDays, 1);
    txtEmailAfterDays->setAlignment(Qt::AlignRight);
    chkAutoEmail = named(new QCheckBox(QStringLiteral("Auto Backup On Above Email Id"), frame), "chkAutoEmail");

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Your Email Id :"), txtEmail);
    form->addRow(QStringLiteral("Password :"), txtPassword);
    form->addRow(QStringLiteral("Mobile No :"), txtMobileNo);
    form->addRow(QStringLiteral("Backup Reminder After Days :"), txtEmailAfterDays);

    auto* v = new QVBoxLayout(frame);
    v->addLayout(form);
    v->addWidget(chkAutoEmail);
    const char* const help[3] = {"** Important for Sendimg Mail do Lesss Security : On",
                                 "Login to Your Email in Any Web Browser. ",
                                 "Security settings page of your mail account"};
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(QLatin1String(help[i]), frame);
        l->setObjectName(QStringLiteral("lblHelp%1").arg(i + 1));
        l->setWordWrap(true);
        v->addWidget(l);
    }
    v->addStretch();
    return frame;
}

// The connection given to the constructor, or CnMain() when that was null.
Connection& frmAutoBackup::cn() const { return m_cn ? *m_cn : CnMain(); }

// Runs at construction and again when a save is refused because the settings changed elsewhere;
// fill() then replaces what was typed. The home folder is shown first so that the tree stands
// somewhere even if the database cannot be opened or holds no settings; fill() moves it on to the
// saved folder.
void frmAutoBackup::load()
{
    // Each step that fails is passed over: the controls keep their design.
    showFolder(AppEnv::home());
    Connection& main = cn();
    if (!main.ensureOpen())
        return;
    // Read before the controls are filled: a save another station makes in
    // between then refuses this window's save rather than slipping past it.
    if (!m_shown.take(main))
        m_shown.clear();
    backup::BackupSettings s;
    bool found = false;
    if (!backup::LoadSettings(main, &s, &found) || !found)
        return;
    // The company's phone line is only offered in the box; it is stored if the user saves.
    if (s.MobileNo.isEmpty())
        s.MobileNo = ls().CompanyPhoneLine;
    fill(s);
}

// The counterpart of settings(): a field added to one needs adding to the other, or a save would
// lose it. Checking one button of a pair unchecks the other through its group. BackupTime is
// compared without regard to case, and whatever is not "ON" selects "logged off": "on" checks
// optDaily1, "OF" or an empty text checks optDaily2.
void frmAutoBackup::fill(const backup::BackupSettings& s)
{
    txtFileName->setText(s.Path);
    (s.weekly() ? optWeekly : optDaily)->setChecked(true);
    (s.firstTimeOnly() ? optFirstTime : optETime)->setChecked(true);
    for (size_t i = 0; i < chkDays.size(); ++i)
        chkDays[i]->setChecked(s.days[i]);
    (s.BackupTime.compare(QLatin1String("ON"), Qt::CaseInsensitive) == 0 ? optDaily1 : optDaily2)->setChecked(true);
    txtEmail->setText(s.EmailId);
    txtMobileNo->setText(s.MobileNo);
    txtPassword->setText(s.EmailPassword);
    // Has no control of its own; it is held here so that settings() gives back what was loaded.
    m_passwordKept = s.EmailPasswordKept;
    chkAutoEmail->setChecked(s.AutoEmail);
    txtEmailAfterDays->setText(QString::number(s.EmailAfterDays));
    // A saved folder that is not there now leaves the tree where it was, while the text box still
    // holds the path, so saving again does not lose it.
    if (QFileInfo(s.Path).isDir())
        showFolder(s.Path);
}

// Reads the controls without judging them; cmdSave_Click() has CheckSettings() do that. Weekly,
// first time and logged off, for example, give "W", "F" and "OF". Texts are trimmed, the password
// included.
backup::BackupSettings frmAutoBackup::settings() const
{
    backup::BackupSettings s;
    s.Path = txtFileName->text().trimmed();
    s.BackupType = optDaily->isChecked() ? QStringLiteral("D") : QStringLiteral("W");
    s.EFTime = optETime->isChecked() ? QStringLiteral("E") : QStringLiteral("F");
    s.BackupTime = optDaily1->isChecked() ? QStringLiteral("ON") : QStringLiteral("OF");
    for (size_t i = 0; i < chkDays.size(); ++i)
        s.days[i] = chkDays[i]->isChecked();
    s.EmailId = txtEmail->text().trimmed();
    s.EmailPassword = txtPassword->text().trimmed();
    s.EmailPasswordKept = m_passwordKept;
    s.MobileNo = txtMobileNo->text().trimmed();
    s.AutoEmail = chkAutoEmail->isChecked();
    s.EmailAfterDays = int(ValInt(txtEmailAfterDays->text()));
    return s;
}

// Moves the drive list and the tree to a folder without touching the path box. With a volume
// mounted at /media/disk, the folder /media/disk/data selects that volume as the drive and becomes
// the current item below it. A volume not in the list, such as one mounted after the window was
// built, leaves the drive as it was.
void frmAutoBackup::showFolder(const QString& folder)
{
    const QString root = QStorageInfo(folder).rootPath();
    const int d = Drive1->findText(root.isEmpty() ? QStringLiteral("/") : root);
    if (d >= 0)
        Drive1->setCurrentIndex(d);
    m_dirs->setRootPath(Drive1->currentText());
    // setRootPath() only makes the model load and watch the folder; the view is confined to it by
    // its root index.
    Dir1->setRootIndex(m_dirs->index(Drive1->currentText()));
    const QModelIndex at = m_dirs->index(folder);
    if (at.isValid()) {
        Dir1->setCurrentIndex(at);
        Dir1->scrollTo(at);
    }
}

// Only the tree changes; the path box keeps its text until a folder is clicked.
void frmAutoBackup::Drive1_Change(const QString& drive)
{
    m_dirs->setRootPath(drive);
    Dir1->setRootIndex(m_dirs->index(drive));
}

void frmAutoBackup::Dir1_Change(const QString& folder)
{
    // An index that stands for no item gives an empty path, which must not wipe the box.
    if (!folder.isEmpty())
        txtFileName->setText(backup::FolderWithSeparator(folder));
}

void frmAutoBackup::cmdTBrowse_Click()
{
    const QString dir = Ui::getExistingDirectory(this, QStringLiteral("Auto Backup Path"), txtFileName->text().trimmed());
    if (dir.isEmpty())
        return;
    // Both calls are needed: the first writes the path, the second moves the tree. Setting the
    // tree's current item emits no clicked signal, so neither brings about the other.
    Dir1_Change(dir);
    showFolder(dir);
}

// The values are read once, so what is saved is exactly what was checked. Each refusal returns
// with the window open, and the checks put the focus on the control to correct; only a completed
// save closes it.
void frmAutoBackup::cmdSave_Click()
{
    const backup::BackupSettings s = settings();
    switch (backup::CheckSettings(s)) {
    case backup::SaveRefusal::MobileMissing:
        Ui::MsgBox(QStringLiteral("Please Enter Mobile No"), Ui::Icon::Critical);
        txtMobileNo->setFocus();
        return;
    case backup::SaveRefusal::PathEmpty:
        Ui::MsgBox(QStringLiteral("Empty Backup Location"), Ui::Icon::Critical, Ui::Buttons::Ok,
                   QStringLiteral("Select Valid Destination"));
        Dir1->setFocus();
        return;
    case backup::SaveRefusal::None: break;
    }
    // Asked only when there is a password to store; settings without one are saved regardless.
    if (!s.EmailPassword.isEmpty() && !CanStoreSecret()) {
        txtPassword->setFocus();
        return;
    }
    // Settings another station saved since this window showed them are not
    // written over: the window says so and shows them as they are now.
    if (!m_shown.saveOrTell(
            cn(), [&](Connection& c, entry::ErrNumDesc* error) { return backup::SaveSettings(c, s, error); },
            [this] { load(); }))
        return;
    Ui::MsgBox(QStringLiteral("Scheduler Save"));
    closeWindow();
}

// The run is not handed the values in the controls, so unsaved edits play no part in it; with
// nothing saved yet it ends in NoSettings and the user is told to save first. m_run keeps the run
// alive after this method returns, as the callback holds only a plain pointer to it.
void frmAutoBackup::cmdEmail_Click()
{
    m_run = std::make_shared<backup::BackupRun>();
    m_run->longWork = m_work;
    bool loggedOn = false;
    m_run->run(loggedOn, true, [this, run = m_run.get()](backup::RunOutcome outcome) {
        m_written = run->written();
        if (outcome == backup::RunOutcome::NoSettings)
            Ui::MsgBox(QStringLiteral("No backup settings are saved yet.\nChoose the backup folder and click "
                                      "\"Save Scheduler\" first."),
                       Ui::Icon::Exclamation, Ui::Buttons::Ok, QStringLiteral("Auto Backup"));
    });
}

void frmAutoBackup::cmdCancel_Click() { closeWindow(); }

// Inside an MDI area the parent is the sub window that frames this widget, so that is what has to
// close; elsewhere the widget closes itself.
void frmAutoBackup::closeWindow()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

// Installed on the check boxes and option buttons only. Return and the keypad's Enter are
// swallowed and a Tab is sent to the same control instead. That Tab passes through this filter
// too, but matches neither key, so it goes on to the control and does not loop.
bool frmAutoBackup::eventFilter(QObject* obj, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(obj, &tab);
            return true;
        }
    }
    return QWidget::eventFilter(obj, e);
}
