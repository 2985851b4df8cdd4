// On a virtual X server of the test's own: the main window's Caps and Num
// panels follow the keyboard's locks, and the message window finds another
// program's window by its title, types into it and presses its mouse button.
// The other program is tests/helpers/x_input_recorder, which writes down what
// it received.
#include "TestDb.h"
#include "XServer.h"
#include "platform/x11/X11Desktop.h"
#include "shell/login/frmLogin.h"
#include "shell/mainwindow/frmMain.h"
#include "shell/message/WhatsAppMsg.h"

#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace mWhatsAppMsg;

namespace {
// The recording client, started with a window title; its lines as they come.
class Recorder {
public:
    explicit Recorder(const QString& title)
    {
        m_process.start(qEnvironmentVariable("QO_BINARY_DIR") + QStringLiteral("/x_input_recorder"), {title});
    }
    ~Recorder()
    {
        m_process.closeWriteChannel(); // the client ends with its input
        if (!m_process.waitForFinished(5000))
            m_process.kill();
    }
    bool isReady() { return lines().filter(QStringLiteral("ready ")).size() == 1; }
    const QStringList& lines()
    {
        m_pending += m_process.readAllStandardOutput();
        while (m_pending.contains('\n')) {
            const qsizetype end = m_pending.indexOf('\n');
            m_lines << QString::fromUtf8(m_pending.left(end));
            m_pending.remove(0, end + 1);
        }
        return m_lines;
    }
    // The keys received, modifier keys left out: "name state", e.g. "f 4"
    // for Ctrl+F.
    QStringList keys()
    {
        static const QStringList modifiers{QStringLiteral("Control_L"), QStringLiteral("Shift_L"),
                                           QStringLiteral("Alt_L")};
        QStringList out;
        for (const QString& l : lines()) {
            if (!l.startsWith(QLatin1String("key ")))
                continue;
            const QStringList parts = l.mid(4).split(QLatin1Char('\t'));
            if (!modifiers.contains(parts.value(0)))
                out << parts.value(0) + QLatin1Char(' ') + parts.value(1);
        }
        return out;
    }
    // The text the keys typed.
    QString text()
    {
        QString out;
        for (const QString& l : lines())
            if (l.startsWith(QLatin1String("key ")))
                out += l.section(QLatin1Char('\t'), 2);
        return out;
    }
    QStringList buttons() { return lines().filter(QRegularExpression(QStringLiteral("^button "))); }

private:
    QProcess m_process;
    QByteArray m_pending;
    QStringList m_lines;
};

// The program's own desktop service with the address recorded instead of
// handed to the system, and the fixed waits shortened.
class RecordingAddresses : public WhatsAppDesktop {
public:
    QStringList addresses;
    bool openAddress(const QString& a) override
    {
        addresses << a;
        return true;
    }
    void wait(int ms) override { WhatsAppDesktop::wait(std::min(ms, 100)); }
};

void pressWithXdotool(const QString& key)
{
    QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), key}), 0);
}

constexpr unsigned kShift = 1, kControl = 4; // X modifier state bits
} // namespace

class tst_X11Desktop : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(X11Desktop::available()); }

    // The main window's panels 5 to 7 and the login window's 3 to 5.
    void lockPanelsFollowTheKeyboard_data()
    {
        QTest::addColumn<bool>("login");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("panel");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("insertPanel");
        QTest::newRow("main window: Caps Lock") << false << "Caps_Lock" << 5 << "CAPS" << 7;
        QTest::newRow("main window: Num Lock") << false << "Num_Lock" << 6 << "NUM" << 7;
        QTest::newRow("login window: Caps Lock") << true << "Caps_Lock" << 3 << "CAPS" << 5;
        QTest::newRow("login window: Num Lock") << true << "Num_Lock" << 4 << "NUM" << 5;
    }
    void lockPanelsFollowTheKeyboard()
    {
        QFETCH(bool, login);
        QFETCH(QString, key);
        QFETCH(int, panel);
        QFETCH(QString, text);
        QFETCH(int, insertPanel);
        qotest::TestHome home;
        std::unique_ptr<QWidget> w;
        if (login)
            w = std::make_unique<frmLogin>(nullptr);
        else
            w = std::make_unique<frmMain>();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        const auto named = [&w](int n) { return w->findChild<QLabel*>(QStringLiteral("stbPanel%1").arg(n)); };
        QLabel* p = named(panel);
        QVERIFY(p);
        // a new X server starts with every lock off: shown greyed
        QTRY_COMPARE(p->text(), text);
        QVERIFY(!p->isEnabled());
        pressWithXdotool(key);
        QTRY_VERIFY(p->isEnabled());
        QCOMPARE(p->text(), text);
        pressWithXdotool(key);
        QTRY_VERIFY(!p->isEnabled());
        // the text boxes always insert
        QCOMPARE(named(insertPanel)->text(), QStringLiteral("INS"));
        QVERIFY(named(insertPanel)->isEnabled());
    }

    void windowFoundByTitleTakesTextAndButton()
    {
        const QString title = QStringLiteral("Recorder [1] of keys");
        Recorder r(title);
        QTRY_VERIFY_WITH_TIMEOUT(r.isReady(), 10000);
        WhatsAppDesktop& d = desktop();
        QVERIFY(d.windowExists(title));
        QVERIFY(!d.windowExists(QStringLiteral("Recorder [1] of KEYS"))); // the exact title only
        QVERIFY(!d.windowExists(QStringLiteral("Recorder")));
        QVERIFY(d.bringToFront(title));
        QTRY_VERIFY(r.lines().contains(QStringLiteral("focus in")));

        ShellSendKeys(QStringLiteral("Hello, World 1!"), true);
        QTRY_COMPARE(r.text(), QStringLiteral("Hello, World 1!"));

        // the button goes down and up where the drop completes: three
        // quarters across and half down the window that has the keyboard
        MoveCursorToForegroundWindow();
        d.leftButton(true);
        DropTimerProc();
        QTRY_COMPARE(r.buttons(), (QStringList{QStringLiteral("button press 1 300 150"),
                                               QStringLiteral("button release 1 300 150")}));
    }

    void desktopSendTypesIntoTheApplication()
    {
        qotest::TestHome home;
        Recorder r(QStringLiteral("WhatsApp"));
        QTRY_VERIFY_WITH_TIMEOUT(r.isReady(), 10000);
        RecordingAddresses d;
        setDesktop(&d);
        SetAttachments({});
        QVERIFY(AddAttachment(QStringLiteral("/tmp/one.pdf")));
        const SendResult result =
            SendWhatsAppMessage(QStringLiteral("+91 98765-43210"), QStringLiteral("hi"), 0, true);
        setDesktop(nullptr);
        SetAttachments({});
        QCOMPARE(result.error, int(NoError));
        // the window was there: the address opened once, then Ctrl+F, Shift+Tab
        // twice and Enter went to it
        QCOMPARE(d.addresses, QStringList{QStringLiteral("whatsapp://send?phone=919876543210&text=hi")});
        const QStringList expected{QStringLiteral("f %1").arg(kControl), QStringLiteral("Tab %1").arg(kShift),
                                   QStringLiteral("Tab %1").arg(kShift), QStringLiteral("Return 0")};
        QTRY_COMPARE(r.keys(), expected);
        // files cannot be dropped here: told, and no button was pressed
        QCOMPARE(result.dropped, std::optional<bool>(false));
        QVERIFY(result.notice.contains(QStringLiteral("dropping files into another program")));
        QVERIFY(r.buttons().isEmpty());
    }
};

int main(int argc, char** argv)
{
    qotest::XServer x;
    if (!x.ok()) {
        qCritical("%s", qPrintable(x.error()));
        return 1;
    }
    QApplication app(argc, argv);
    tst_X11Desktop t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_x11_desktop.moc"
