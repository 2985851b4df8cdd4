// The message window and its sending routine, driven against a recording
// stand-in for the desktop.
#include "TestDb.h"
#include "platform/AppEnv.h"
#include "platform/Ui.h"
#include "shell/message/Form1.h"
#include "shell/message/Form2.h"
#include "shell/message/WhatsAppMsg.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace mWhatsAppMsg;

namespace {
// Records every call in order as one text; answers from its settings.
class FakeDesktop : public WhatsAppDesktop {
public:
    // One line for each recorded call, in order, so that a test can compare a whole sequence.
    // Asking for the foreground rectangle, the active window or the drop reason, and activating a
    // window, leave no line.
    QStringList log;
    // Kept apart because the log says just "open" and not which address.
    QStringList addresses;
    // The same key events as in the log, but as values, so that chords can be compared exactly.
    QList<KeyEvent> keys;
    // The waits asked for, in milliseconds. Nothing sleeps, so a test with a wait of 14000 ends at
    // once.
    QList<int> waits;
    // Answers both windowExists() and bringToFront().
    bool windowThere = false;
    // Plays a program that is started by its address: the first openAddress() turns windowThere
    // on, and later searches find the window.
    bool windowAppearsAfterOpen = false;
    // What dragDropFiles() answers; a test finds it again in the result's dropped value.
    bool dropTaken = true;
    QString dropReason; // empty: files can be dropped
    bool overlaySeenWhileOpening = false;
    // The last state asked for, so a test can see that an early end has shown the cursor again.
    bool cursorHidden = false;

    bool openAddress(const QString& a) override
    {
        log << QStringLiteral("open");
        addresses << a;
        // Has to be read during the call, because the overlay is hidden again by the time the send
        // returns. Overlay() can be null, which counts as not seen.
        overlaySeenWhileOpening = Overlay() && Overlay()->isVisible();
        if (windowAppearsAfterOpen)
            windowThere = true;
        return true;
    }
    bool windowExists(const QString& title) override
    {
        log << QStringLiteral("find ") + title;
        return windowThere;
    }
    bool bringToFront(const QString& title) override
    {
        log << QStringLiteral("front ") + title;
        return windowThere;
    }
    void sendKeys(const QList<KeyEvent>& events) override
    {
        // Stored twice: as values for exact comparison and as text, such as "down Return", to show
        // its place among the other calls.
        keys += events;
        for (const KeyEvent& e : events)
            log << (e.down ? QStringLiteral("down ") : QStringLiteral("up ")) + e.key;
    }
    void shellSendKeys(const QString& k, bool) override { log << QStringLiteral("shell ") + k; }
    void leftButton(bool down) override { log << (down ? QStringLiteral("press") : QStringLiteral("release")); }
    void setCursorPos(const QPoint& p) override
    {
        log << QStringLiteral("cursor %1,%2").arg(p.x()).arg(p.y());
    }
    void hideCursor(bool hidden) override
    {
        cursorHidden = hidden;
        log << (hidden ? QStringLiteral("hide cursor") : QStringLiteral("show cursor"));
    }
    // A fixed rectangle makes the drop point predictable: 100 + 3/4 of 400 is 400 and 200 + 1/2 of
    // 300 is 350.
    QRect foregroundWindowRect() override { return {100, 200, 400, 300}; }
    QPointer<QWidget> activeWindow() override { return nullptr; }
    void activate(QWidget*) override {}
    void putImageOnClipboard(const QImage&) override { log << QStringLiteral("clipboard"); }
    QString cannotDropReason() override { return dropReason; }
    bool dragDropFiles(const QStringList& paths) override
    {
        log << QStringLiteral("drop ") + paths.join(QLatin1Char('|'));
        return dropTaken;
    }
    void wait(int ms) override
    {
        waits << ms;
        log << QStringLiteral("wait %1").arg(ms);
    }
    // Only notes the timer and never fires it, so a test has to call DropTimerProc() itself.
    void startDropTimer(int ms) override { log << QStringLiteral("timer %1").arg(ms); }
};

// The desktop pointer, the attachments, the pictures and the automatic sending are global to the
// message module. The fixture clears them before and after a test, so nothing is carried over even
// when a test stops early at a failed check.
struct Fixture {
    FakeDesktop desk;
    Fixture()
    {
        // The member is already built when the constructor body runs, so its address can be given
        // out here.
        setDesktop(&desk);
        SetAttachments({});
        SetImages({});
        SetAutoSend(false);
    }
    ~Fixture()
    {
        // The destructor body runs before desk is destroyed, so the module never keeps a pointer
        // to a dead object.
        setDesktop(nullptr);
        SetAttachments({});
        SetImages({});
        SetAutoSend(false);
    }
};

// The captions of the list in row order, for one comparison.
QStringList names(const QListWidget* l)
{
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}
} // namespace

class tst_MessageWindow : public QObject {
    Q_OBJECT

private slots:
    void phoneNumberDigitsOnly()
    {
        QCOMPARE(CleanPhoneNumber(QStringLiteral("+91 98765-43210")), QStringLiteral("919876543210"));
        // Signs alone leave nothing, which the sending treats like an empty number; see
        // windowSendEmptyPhone().
        QCOMPARE(CleanPhoneNumber(QStringLiteral("+ - ")), QString());
    }

    void messageReachesTheAddressEncoded_data()
    {
        QTest::addColumn<bool>("useDesktop");
        QTest::newRow("web") << false;
        QTest::newRow("desktop") << true;
    }
    void messageReachesTheAddressEncoded()
    {
        QFETCH(bool, useDesktop);
        qotest::TestHome home;
        Fixture f;
        // Needed by the desktop row, which would otherwise end with DesktopNotOpen. The web row
        // doesn't look for a window.
        f.desk.windowThere = true;
        const SendResult r = SendWhatsAppMessage(QStringLiteral("+91 98765-43210"),
                                                 QStringLiteral("50% & more\r\nsecond line"), 14000, useDesktop);
        QCOMPARE(r.error, int(NoError));
        QVERIFY(!f.desk.addresses.isEmpty());
        // The percent sign becomes %25, the ampersand %26 and the line break %0D%0A, while blanks
        // stay as they are. A bare ampersand would end the text parameter early.
        const QString encoded = QStringLiteral("50%25 %26 more%0D%0Asecond line");
        const QString expected = useDesktop
            ? QStringLiteral("whatsapp://send?phone=919876543210&text=") + encoded
            : QStringLiteral("https://web.whatsapp.com/send?phone=919876543210&text=") + encoded
                + QStringLiteral("&app_absent=1&send=1");
        // An address may be opened more than once in one send, and each opening has to carry the
        // whole text. as_const keeps the loop from detaching the list.
        for (const QString& a : std::as_const(f.desk.addresses))
            QCOMPARE(a, expected);
    }

    void encodingKeepsTheWholeText()
    {
        // Unencoded, the "#" would start the fragment and cut the text off, and a "+" could be
        // read as a blank.
        QCOMPARE(EncodeMessage(QStringLiteral("Bill #12 + tax")), QStringLiteral("Bill %2312 %2B tax"));
        // A text that looks encoded is encoded again, so "%26" becomes "%2526" and the reader gets
        // the three characters that were typed.
        QCOMPARE(EncodeMessage(QStringLiteral("%26")), QStringLiteral("%2526"));
    }

    void webHostFromSettings()
    {
        qotest::TestHome home;
        // The configured address ends in a slash and the result still has just one before "send".
        AppEnv::registry()->setValue(QStringLiteral("WhatsApp/WebAddress"), QStringLiteral("http://localhost:8080/"));
        QCOMPARE(WebAddress(QStringLiteral("1"), QStringLiteral("t")),
                 QStringLiteral("http://localhost:8080/send?phone=1&text=t&app_absent=1&send=1"));
    }

    void webSendOrder()
    {
        qotest::TestHome home;
        Fixture f;
        Form1 w; // notes the overlay
        const SendResult r = SendWhatsAppMessage(QStringLiteral("123"), QStringLiteral("hi"), 14000, false);
        // dropped has no value when there was nothing to drop. With attachments it holds true or
        // false.
        QVERIFY(!r.dropped.has_value());
        // The whole sequence is fixed: the given wait lies between opening the address and Return,
        // so the page has time to load, and the cursor comes back last, after a further 2000 ms.
        QCOMPARE(f.desk.log, (QStringList{QStringLiteral("hide cursor"), QStringLiteral("open"),
                                          QStringLiteral("wait 14000"), QStringLiteral("down Return"),
                                          QStringLiteral("up Return"), QStringLiteral("wait 2000"),
                                          QStringLiteral("show cursor")}));
        QVERIFY(f.desk.overlaySeenWhileOpening);
        QVERIFY(!Overlay()->isVisible());
        // The mouse button belongs to dropping files, and there are none here.
        QVERIFY(!f.desk.log.contains(QStringLiteral("press")));
    }

    void desktopSendKeys()
    {
        qotest::TestHome home;
        Fixture f;
        f.desk.windowThere = true;
        QVERIFY(SendWhatsAppMessage(QStringLiteral("123"), QStringLiteral("hi"), 500, true).error == NoError);
        QCOMPARE(f.desk.addresses.size(), 1); // the window was there: opened once
        // indexOf() gives -1 for a missing line, so this also fails if the window was never
        // brought to the front.
        QVERIFY(f.desk.log.indexOf(QStringLiteral("front WhatsApp")) > f.desk.log.indexOf(QStringLiteral("open")));
        // Ctrl+F, then Shift+Tab twice, then Return. In each chord the modifier goes down first
        // and is also let go first, and the comparison holds the code to that order.
        const QList<KeyEvent> expected{{"ctrl", true},   {"f", true},      {"ctrl", false},  {"f", false},
                                       {"shift", true},  {"Tab", true},    {"shift", false}, {"Tab", false},
                                       {"shift", true},  {"Tab", true},    {"shift", false}, {"Tab", false},
                                       {"Return", true}, {"Return", false}};
        QCOMPARE(f.desk.keys, expected);
    }

    void desktopAppStartedFirst()
    {
        qotest::TestHome home;
        Fixture f;
        f.desk.windowAppearsAfterOpen = true;
        // An empty text is no error; only an empty number is.
        QVERIFY(SendWhatsAppMessage(QStringLiteral("123"), QString(), 700, true).error == NoError);
        // The window isn't there at first. The first opening makes it appear, and the second
        // carries the message to the running program.
        QCOMPARE(f.desk.addresses.size(), 2); // once to start it, once more in every case
        QVERIFY(f.desk.waits.contains(700));
    }

    void desktopMissingGivesError102AndUncoversTheScreen()
    {
        qotest::TestHome home;
        Fixture f;
        // The test creates no such file: the path is enough for the list. The attachment makes the
        // sending press the mouse button, which the failure then has to undo.
        QVERIFY(AddAttachment(QStringLiteral("/tmp/a/report.pdf")));
        Form1 w;
        // Neither window setting is on, so the search for the window can't succeed.
        const SendResult r = SendWhatsAppMessage(QStringLiteral("123"), QStringLiteral("x"), 14000, true);
        QCOMPARE(r.error, int(DesktopNotOpen));
        QCOMPARE(r.errorText, QStringLiteral("Can't open WhatsApp Desktop"));
        // waited ten seconds in all for the window, then stopped
        int waited = 0;
        for (int ms : std::as_const(f.desk.waits))
            waited += ms;
        // The sum stays at 10000 although 14000 was passed in, so the given wait isn't reached
        // when the window is missing.
        QCOMPARE(waited, 10000);
        QVERIFY(!f.desk.cursorHidden);
        QVERIFY(!Overlay()->isVisible());
        // One press and one release: without the release in the failure path the button would stay
        // held down for the user.
        QCOMPARE(f.desk.log.count(QStringLiteral("press")), 1);
        QCOMPARE(f.desk.log.count(QStringLiteral("release")), 1);
        // With no window to receive them, keys would go to whatever program is in front.
        QVERIFY(f.desk.keys.isEmpty());
    }

    void emptyPhoneRaises101()
    {
        Fixture f;
        const SendResult r = SendWhatsAppMessage(QString(), QStringLiteral("x"), 0, false);
        QCOMPARE(r.error, int(PhoneEmpty));
        QCOMPARE(r.errorText, QStringLiteral("Phone number is empty"));
        // The number is checked before anything else touches the desktop, so there is no cursor or
        // overlay to restore.
        QVERIFY(f.desk.log.isEmpty());
    }

    void attachmentsAreDropped_data()
    {
        QTest::addColumn<bool>("taken");
        // A refused drop changes only the reported value; the expected sequence is the same for
        // both rows.
        QTest::newRow("taken") << true;
        QTest::newRow("refused") << false;
    }
    void attachmentsAreDropped()
    {
        QFETCH(bool, taken);
        qotest::TestHome home;
        Fixture f;
        f.desk.dropTaken = taken;
        QVERIFY(AddAttachment(QStringLiteral("/tmp/a/one.pdf")));
        QVERIFY(AddAttachment(QStringLiteral("/tmp/b/two.jpg")));
        const SendResult r = SendWhatsAppMessage(QStringLiteral("123"), QStringLiteral("x"), 100, false);
        QVERIFY(r.dropped.has_value());
        QCOMPARE(*r.dropped, taken);
        // 3/4 of 400 and 1/2 of 300 from (100, 200)
        QCOMPARE(f.desk.log.mid(1), (QStringList{QStringLiteral("press"), QStringLiteral("open"),
                                                 QStringLiteral("wait 100"), QStringLiteral("timer 500"),
                                                 QStringLiteral("cursor 400,350"),
                                                 QStringLiteral("drop /tmp/a/one.pdf|/tmp/b/two.jpg"),
                                                 QStringLiteral("wait 3000"), QStringLiteral("down Return"),
                                                 QStringLiteral("up Return"), QStringLiteral("wait 2000"),
                                                 QStringLiteral("show cursor")}));
        f.desk.log.clear();
        // Called by hand in place of the timer. It sets the cursor to the drop point again before
        // it lets go, so the files land there even if the mouse was moved.
        DropTimerProc();
        QCOMPARE(f.desk.log, (QStringList{QStringLiteral("cursor 400,350"), QStringLiteral("release")}));
    }

    void attachmentsThatCannotBeDroppedAreTold()
    {
        // Where files cannot be dropped into another program the button is
        // never pressed (it would click into the messaging window) and the
        // window tells what was not sent.
        qotest::TestHome home;
        Fixture f;
        // Any text that isn't empty means that files can't be dropped; the same text comes back as
        // the notice.
        f.desk.dropReason = QStringLiteral("no drops here");
        QVERIFY(AddAttachment(QStringLiteral("/tmp/a/one.pdf")));
        const SendResult r = SendWhatsAppMessage(QStringLiteral("123"), QStringLiteral("x"), 0, false);
        // Not an error: the text went out, so the caller learns of the files from dropped and
        // notice.
        QCOMPARE(r.error, int(NoError));
        QCOMPARE(r.dropped, std::optional<bool>(false));
        QCOMPARE(r.notice, QStringLiteral("no drops here"));
        QVERIFY(!f.desk.log.contains(QStringLiteral("press")));
        QVERIFY(!f.desk.log.contains(QStringLiteral("timer 500")));
        QVERIFY(f.desk.log.filter(QStringLiteral("drop ")).isEmpty());
        QVERIFY(f.desk.log.contains(QStringLiteral("down Return"))); // the text is still sent

        Ui::ScriptedUi ui;
        // Nothing is attached again for this half; the attachment from above still counts.
        Form1 w;
        w.show();
        // The keys below go to the focus widget, and there is none unless the window is active.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::mouseClick(w.findChild<QLineEdit*>(QStringLiteral("TxtPhoneNumber")), Qt::LeftButton);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("42"));
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("CmdSend")), Qt::LeftButton);
        QCOMPARE(ui.messages(), QStringList{QStringLiteral("no drops here")});
        // A notice doesn't hold the window open, unlike the empty number in
        // windowSendEmptyPhone().
        QVERIFY(!w.isVisible());
    }

    void theDesktopHereCannotDrop()
    {
        // The program's own desktop service drops no files anywhere and says so.
        WhatsAppDesktop own;
        // The class is used directly and never set as the module's desktop, so no fixture is
        // needed.
        QVERIFY(own.cannotDropReason().contains(QStringLiteral("Attach them in the messaging program")));
        QVERIFY(!own.dragDropFiles({QStringLiteral("/tmp/x.pdf")}));
    }

    void picturesArePasted()
    {
        qotest::TestHome home;
        Fixture f;
        // A new QImage holds undefined pixels, so it is filled before use.
        QImage img(4, 4, QImage::Format_RGB32);
        img.fill(Qt::red);
        SetImages({img, img});
        QVERIFY(SendWhatsAppMessage(QStringLiteral("1"), QString(), 0, false).error == NoError);
        QCOMPARE(f.desk.log.count(QStringLiteral("clipboard")), 2);
        QCOMPARE(f.desk.log.count(QStringLiteral("down v")), 2);
        // One wait of 3000 for each picture. There are no attachments, so none of these can be the
        // wait after a drop.
        QCOMPARE(f.desk.waits.count(3000), 2);
    }

    void cursorPoint_data()
    {
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QPoint>("point");
        // 3/4 of 400 is 300 and 1/2 of 300 is 150.
        QTest::newRow("whole") << QRect(0, 0, 400, 300) << QPoint(300, 150);
        // 3/4 of 10 is 7.5, which goes up to the even 8 and gives 18. Half of 5 is 2.5, which goes
        // down to the even 2 and gives 22.
        QTest::newRow("halves to even") << QRect(10, 20, 10, 5) << QPoint(18, 22);
        // The other way round: 10.5 goes down to 10 and 3.5 up to 4. Rounding halves always up
        // would give 11 for x.
        QTest::newRow("halves to even up") << QRect(0, 0, 14, 7) << QPoint(10, 4);
    }
    void cursorPoint()
    {
        QFETCH(QRect, window);
        QFETCH(QPoint, point);
        QCOMPARE(CursorPointIn(window), point);
    }

    void chrW32()
    {
        QCOMPARE(ChrW32(65), QStringLiteral("A"));
        const QString smile = ChrW32(0x1F600);
        // Code points above 0xFFFF need two UTF-16 units, a high surrogate followed by a low one.
        QCOMPARE(smile.size(), 2);
        QVERIFY(smile.at(0).isHighSurrogate() && smile.at(1).isLowSurrogate());
        QCOMPARE(smile.toUcs4().value(0), 0x1F600u);
        QCOMPARE(ChrW32(-1), QString());
        // The last Unicode code point is 0x10FFFF, so this is the first number past the end. Like
        // a negative one it gives an empty text.
        QCOMPARE(ChrW32(0x110000), QString());
    }

    void windowAttachments()
    {
        qotest::TestHome home;
        Fixture f;
        Ui::ScriptedUi ui;
        Form1 w;
        auto* list = w.findChild<QListWidget*>(QStringLiteral("List1"));
        auto* add = w.findChild<QPushButton*>(QStringLiteral("CmdAdd"));
        // Sets the answer for one file dialog. Each click on Add uses one up, so the fourth click
        // finds none and counts as cancelled.
        ui.file(QStringLiteral("/one/Report.pdf"));
        add->click();
        ui.file(QStringLiteral("/two/report.PDF")); // same name from another folder
        add->click();
        ui.file(QStringLiteral("/two/photo.jpg"));
        add->click();
        add->click(); // cancelled
        QVERIFY(ui.messages().isEmpty());
        // Names are compared without regard to case or folder, so the second file is left out
        // without a message and the first keeps its place.
        QCOMPARE(names(list), (QStringList{QStringLiteral("Report.pdf"), QStringLiteral("photo.jpg")}));
        // The path is still that of the first file; the duplicate didn't replace it.
        QCOMPARE(Attachments().front().second, QStringLiteral("/one/Report.pdf"));

        // Remove needs a selected entry
        w.findChild<QPushButton*>(QStringLiteral("CmdRemove"))->click();
        // With no row selected nothing is removed and nothing is said.
        QCOMPARE(list->count(), 2);
        list->setCurrentRow(0);
        w.findChild<QPushButton*>(QStringLiteral("CmdRemove"))->click();
        QCOMPARE(names(list), QStringList{QStringLiteral("photo.jpg")});
        // size() is unsigned here and QCOMPARE wants both sides of one type.
        QCOMPARE(Attachments().size(), size_t(1));
        QCOMPARE(Attachments().front().first, QStringLiteral("photo.jpg"));

        // the list outlives the window and shows in the next one
        {
            // A second window built while the first is alive reads the same shared list. It is
            // gone at the end of the block, and the list remains for the Clear below.
            Form1 again;
            QCOMPARE(names(again.findChild<QListWidget*>(QStringLiteral("List1"))), QStringList{QStringLiteral("photo.jpg")});
        }
        w.findChild<QPushButton*>(QStringLiteral("CmdClear"))->click();
        QCOMPARE(list->count(), 0);
        QVERIFY(Attachments().empty());
    }

    void windowSendEmptyPhone_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::newRow("empty") << QString();
        // The number isn't empty as typed, but CleanPhoneNumber() leaves nothing of it.
        QTest::newRow("signs only") << "+ -";
    }
    void windowSendEmptyPhone()
    {
        QFETCH(QString, phone);
        qotest::TestHome home;
        Fixture f;
        Ui::ScriptedUi ui;
        Form1 w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* txt = w.findChild<QLineEdit*>(QStringLiteral("TxtPhoneNumber"));
        txt->setText(phone);
        // The focus is moved away first, so finding it in the number field afterwards proves that
        // the window put it there.
        w.findChild<QPushButton*>(QStringLiteral("CmdSend"))->setFocus();
        w.findChild<QPushButton*>(QStringLiteral("CmdSend"))->click();
        QCOMPARE(ui.messages(), QStringList{QStringLiteral("Phone number is empty")});
        QCOMPARE(ui.last()->title, Ui::programTitle()); // no title of its own
        QCOMPARE(ui.last()->icon, Ui::Icon::None);
        QVERIFY(txt->hasFocus());
        QVERIFY(w.isVisible());
        // The window stays open and the desktop was never asked for anything, so the user can
        // correct the number and send again.
        QVERIFY(f.desk.log.isEmpty());
    }

    void windowSendsAndCloses()
    {
        qotest::TestHome home;
        Fixture f;
        Ui::ScriptedUi ui;
        Form1 w;
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("WhatsApp message"));
        auto* chk = w.findChild<QCheckBox*>(QStringLiteral("ChkWADesktop"));
        // The box is off and can't be switched on, so the window sends by the web address; the
        // checks below rely on that.
        QVERIFY(!chk->isEnabled() && !chk->isChecked());
        w.findChild<QLineEdit*>(QStringLiteral("TxtPhoneNumber"))->setText(QStringLiteral("+91 99"));
        w.findChild<QPlainTextEdit*>(QStringLiteral("TxtMsg"))->setPlainText(QStringLiteral("a\nb"));
        w.findChild<QPushButton*>(QStringLiteral("CmdSend"))->click();
        QVERIFY(ui.messages().isEmpty());
        QCOMPARE(f.desk.addresses.size(), 1);
        // The text box gives a bare line feed, which goes out as %0D%0A. The "&" at the end proves
        // that the text stops there.
        QVERIFY(f.desk.addresses.first().contains(QStringLiteral("phone=9199&text=a%0D%0Ab&")));
        QVERIFY(f.desk.waits.contains(14000));
        QVERIFY(!w.isVisible());
    }

    void automaticSend()
    {
        qotest::TestHome home;
        Fixture f;
        Form1 w;
        w.show();
        w.findChild<QLineEdit*>(QStringLiteral("TxtPhoneNumber"))->setText(QStringLiteral("42"));
        // The tick is called directly, so the test doesn't wait for the timer. While automatic
        // sending is off it does nothing, even with a number filled in.
        w.Timer1Tick();
        QVERIFY(f.desk.addresses.isEmpty());
        QVERIFY(w.isVisible());
        SetAutoSend(true);
        // The same tick now does what a click on Send does: one address is opened and the window
        // closes.
        w.Timer1Tick();
        QCOMPARE(f.desk.addresses.size(), 1);
        QVERIFY(!w.isVisible());
    }

    void overlayDots()
    {
        Form2 o;
        auto* dots = o.findChild<QLabel*>(QStringLiteral("Label1"));
        QStringList seen{dots->text()};
        // The starting position is noted before the first step, so five steps give six entries.
        QList<int> positions{o.dotPosition()};
        for (int i = 0; i < 5; ++i) {
            o.advanceDots();
            seen << dots->text();
            positions << o.dotPosition();
        }
        // The dot runs back and forth: after 2 comes 1, not 0.
        QCOMPARE(positions, (QList<int>{0, 1, 2, 1, 0, 1}));
        // Each text is three characters wide, with the dot at its position and blanks elsewhere.
        QCOMPARE(seen.mid(0, 3), (QStringList{QStringLiteral(".  "), QStringLiteral(" . "), QStringLiteral("  .")}));
        // The overlay covers the screen during a send, so it has to let clicks and keys through to
        // the window below while staying on top.
        QVERIFY(!o.isEnabled());
        QVERIFY(o.windowFlags().testFlag(Qt::WindowTransparentForInput));
        QVERIFY(o.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }
};

QTEST_MAIN(tst_MessageWindow)
#include "tst_message_window.moc"
