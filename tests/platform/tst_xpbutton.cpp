// The push button's settings, access keys, keyboard and mouse behaviour, and
// its settings in the window's design data.
#include "platform/Colors.h"
#include "platform/Ui.h"
#include "platform/xpbutton/XPButton.h"

#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>

namespace {

// One plain colour at 16 by 16 pixels. The size matters to designDataInSettings, which checks it
// after the picture has been stored and read back.
QImage sampleBitmap()
{
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(qRgb(255, 0, 255));
    return img;
}

// A shown, active window holding buttons.
struct Window {
    // The host is the parent of each button added, so the buttons are deleted with it and the
    // tests never delete them.
    QWidget host;
    Window() { host.resize(300, 120); }
    // All buttons share one row and one size, 75 by 23. The tests place them at x 10, 100 and 190,
    // which keeps them apart and inside the width of 300. The height also makes a point at y 60
    // lie outside a button.
    XPButton* add(const QString& name, int x)
    {
        auto* b = new XPButton(name, &host);
        b->setGeometry(x, 30, 75, 23);
        return b;
    }
    // Keyboard focus and access keys work in an active window, so this waits for activation and
    // returns false if it does not come in time. Tests that send keys must check the result first.
    bool show()
    {
        host.show();
        host.activateWindow();
        return QTest::qWaitForWindowActive(&host);
    }
};

} // namespace

class tst_XPButton : public QObject {
    Q_OBJECT

private slots:
    // A new button takes its name as its caption, and its hover colours start equal to its face
    // and caption colours with no lock set. The design data tests rely on these values, since most
    // settings are left out of the data while they still have them.
    void newInstance()
    {
        XPButton b(QStringLiteral("cmdSave"), nullptr);
        QCOMPARE(b.caption(), QStringLiteral("cmdSave"));
        QCOMPARE(b.captionAlign(), 2);
        QCOMPARE(b.captionStyle(), 0);
        QCOMPARE(b.buttonShape(), 0);
        QCOMPARE(b.pictureAlign(), 0);
        QVERIFY(!b.hasPicture());
        QVERIFY(b.isEnabled());
        QVERIFY(b.showFocusRect());
        QCOMPARE(b.pictureSize(), 0);
        QCOMPARE(b.mousePointer(), 0);
        QCOMPARE(b.foreColor(), quint32(0x80000012));
        QCOMPARE(b.backColor(), quint32(0x8000000F));
        QCOMPARE(b.gradientColor(), quint32(0));
        QCOMPARE(b.gotFocusBorderColor(), quint32(0x00EF826B));
        QCOMPARE(b.hoverBorderColor(), quint32(0x000096E7));
        QCOMPARE(b.gradientMode(), 0);
        QCOMPARE(b.hoverColorLocks(), 0);
        QCOMPARE(b.hoverForeColor(), quint32(0x80000012));
        QCOMPARE(b.hoverBackColor(), quint32(0x8000000F));
        QVERIFY(!b.resetDefaultColors());
    }

    // Each accepted value differs from the default of its property and each refused one lies
    // outside the range. A setter that answered a bad value by going back to the default, instead
    // of keeping the old value, would therefore fail.
    void refusedValues_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<int>("accepted");
        QTest::addColumn<int>("refused");
        QTest::newRow("CaptionAlign low") << QByteArray("CaptionAlign") << 1 << -1;
        QTest::newRow("CaptionAlign high") << QByteArray("CaptionAlign") << 0 << 3;
        QTest::newRow("CaptionStyle") << QByteArray("CaptionStyle") << 2 << 3;
        QTest::newRow("ButtonShape") << QByteArray("ButtonShape") << 6 << 7;
        QTest::newRow("ButtonShape negative") << QByteArray("ButtonShape") << 4 << -1;
        QTest::newRow("PictureAlign") << QByteArray("PictureAlign") << 3 << 6;
        QTest::newRow("PictureSize") << QByteArray("PictureSize") << 4 << 5;
        QTest::newRow("GradientMode") << QByteArray("GradientMode") << 4 << 5;
        QTest::newRow("HoverColorLocks") << QByteArray("HoverColorLocks") << 3 << 4;
    }
    // The values go through the Qt property system, so the property names are tested along with
    // the setters.
    void refusedValues()
    {
        QFETCH(QByteArray, property);
        QFETCH(int, accepted);
        QFETCH(int, refused);
        XPButton b;
        b.resize(120, 30);
        QVERIFY(b.setProperty(property, accepted));
        QCOMPARE(b.property(property).toInt(), accepted);
        // The result is not checked: setProperty returns true for a declared property even when
        // its setter ignores the value. Reading the property back is what shows the refusal.
        b.setProperty(property, refused);
        QCOMPARE(b.property(property).toInt(), accepted);
    }

    // None of the alignments is 2, the value expected afterwards. The first row sets the shape the
    // button already has, so the reset must happen even when the shape does not change.
    void shapeResetsCaptionAlign_data()
    {
        QTest::addColumn<int>("align");
        QTest::addColumn<int>("shape");
        QTest::newRow("rectangle again") << 0 << 0;
        QTest::newRow("slanted") << 1 << 3;
        QTest::newRow("ellipse") << 0 << 4;
    }
    void shapeResetsCaptionAlign()
    {
        QFETCH(int, align);
        QFETCH(int, shape);
        XPButton b;
        b.resize(120, 30);
        b.setCaptionAlign(align);
        QCOMPARE(b.captionAlign(), align);
        b.setButtonShape(shape);
        QCOMPARE(b.buttonShape(), shape);
        QCOMPARE(b.captionAlign(), 2);
    }

    void pictureTopOrBottomForcesCentre()
    {
        // Collects the messages the button would show, so the test can read them and no dialog
        // waits for an answer. It has to exist before the button shows its first message.
        Ui::ScriptedUi ui;
        XPButton b;
        b.resize(120, 60);
        b.setCaptionAlign(0);
        // Picture alignments 4 and 5 move the caption to the centre at once, even with no picture
        // set. What depends on a picture is whether a later change of the caption alignment is
        // refused.
        b.setPictureAlign(4);
        QCOMPARE(b.captionAlign(), 2);
        // no picture shown yet: any alignment is taken
        b.setCaptionAlign(1);
        QCOMPARE(b.captionAlign(), 1);
        b.setPicture(sampleBitmap());
        b.setPictureAlign(5);
        QCOMPARE(b.captionAlign(), 2);
        b.setCaptionAlign(0);
        QCOMPARE(b.captionAlign(), 2);
        QVERIFY(ui.shown().empty()); // refused silently at run time

        // The refusal is the same as at run time, but in design mode it also tells the user why.
        b.setDesignMode(true);
        b.setCaptionAlign(1);
        QCOMPARE(b.captionAlign(), 2);
        QCOMPARE(ui.messages(), QStringList{QStringLiteral("When button images are aligned top/bottom center, \n"
                                                           "button captions can only be center aligned")});
        QCOMPARE(ui.last()->icon, Ui::Icon::Information);
        // Moving the picture away from top or bottom lifts the restriction, and the alignment
        // refused a moment ago is taken.
        b.setPictureAlign(0);
        b.setCaptionAlign(1);
        QCOMPARE(b.captionAlign(), 1);
    }

    // A null QChar means no access key. A doubled ampersand is a literal one, and of several
    // single ones the last counts: "&Back &Next" gives N. One at the very end has no character
    // after it and gives none.
    void accessKey_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QChar>("key");
        QTest::newRow("Save &As") << QString() << "Save &As" << QChar('A');
        QTest::newRow("literal ampersand skipped") << QString() << "Fish && &Chips" << QChar('C');
        QTest::newRow("none") << QString() << "Print && Save" << QChar();
        QTest::newRow("none keeps the old key") << "&Open" << "Print && Save" << QChar('O');
        QTest::newRow("last single ampersand") << QString() << "&Back &Next" << QChar('N');
        QTest::newRow("trailing ampersand") << QString() << "Go &" << QChar();
    }
    // The earlier caption is set first so that a key can be left over from it: "&Open" followed by
    // a caption without a key keeps O. The shortcut must be empty exactly when the key is null.
    void accessKey()
    {
        QFETCH(QString, before);
        QFETCH(QString, caption);
        QFETCH(QChar, key);
        XPButton b;
        b.setCaption(before);
        b.setCaption(caption);
        QCOMPARE(b.accessKey(), key);
        QCOMPARE(b.shortcut().isEmpty(), key.isNull());
    }

    void accessKeyRaisesClick()
    {
        Window w;
        XPButton* a = w.add(QStringLiteral("cmdSaveAs"), 10);
        XPButton* c = w.add(QStringLiteral("cmdChips"), 100);
        a->setCaption(QStringLiteral("Save &As"));
        c->setCaption(QStringLiteral("Fish && &Chips"));
        QVERIFY(w.show());
        QSignalSpy clickA(a, &XPButton::Click), clickC(c, &XPButton::Click);
        // The key goes to the window, not to a button, as it would with the focus elsewhere. Alt+C
        // must reach the second button alone, past the doubled ampersand in its caption.
        QTest::keyClick(&w.host, Qt::Key_C, Qt::AltModifier);
        QCOMPARE(clickA.count(), 0);
        QCOMPARE(clickC.count(), 1);
        QTest::keyClick(&w.host, Qt::Key_A, Qt::AltModifier);
        QCOMPARE(clickA.count(), 1);
    }

    // The caption keeps the two bars as they were set, while text() holds the line break that is
    // drawn. Code that stores or compares captions must use caption(), or the bars are lost.
    void lineBreakInCaption()
    {
        XPButton b;
        b.setCaption(QStringLiteral("Gross||Weight"));
        QCOMPARE(b.caption(), QStringLiteral("Gross||Weight"));
        QCOMPARE(b.text(), QStringLiteral("Gross\nWeight"));
    }

    // The locks are two bits: 1 holds the hover face and 2 the hover caption colour, so 3 holds
    // both. Setting a hover colour sets its bit, and an unlocked hover colour follows its plain
    // colour. The steps build on each other, so their order matters.
    void hoverColourLocks()
    {
        XPButton b;
        // an unfixed hover face follows the face
        b.setBackColor(0x00C0C0C0);
        QCOMPARE(b.hoverBackColor(), quint32(0x00C0C0C0));
        QCOMPARE(b.hoverColorLocks(), 0);
        // a hover face of its own is kept through a new face colour
        b.setHoverBackColor(0x0000FFFF);
        QCOMPARE(b.hoverColorLocks(), 1);
        b.setBackColor(0x00808080);
        QCOMPARE(b.hoverBackColor(), quint32(0x0000FFFF));
        // and the hover caption colour likewise
        b.setHoverForeColor(0x000000FF);
        // The lock of the hover face is already set, so adding the one for the caption makes 1 + 2
        // = 3.
        QCOMPARE(b.hoverColorLocks(), 3);
        b.setForeColor(0x00FF0000);
        QCOMPARE(b.hoverForeColor(), quint32(0x000000FF));
        // clearing the locks resets both hover colours
        b.setHoverColorLocks(0);
        QCOMPARE(b.hoverBackColor(), quint32(0x00808080));
        QCOMPARE(b.hoverForeColor(), quint32(0x00FF0000));
        // a new fore colour carries the unfixed hover caption colour along
        b.setForeColor(0x00123456);
        QCOMPARE(b.hoverForeColor(), quint32(0x00123456));
        QCOMPARE(b.hoverColorLocks(), 0);
        // a gradient mode takes the gradient colour for hovering, unlocked
        b.setGradientColor(0x00404000);
        b.setGradientMode(3);
        QCOMPARE(b.hoverBackColor(), quint32(0x00404000));
        QCOMPARE(b.hoverColorLocks(), 0);
        b.setGradientColor(0x00004040);
        QCOMPARE(b.hoverBackColor(), quint32(0x00004040));
        // Without a gradient the hover face returns to the face colour, which the gradient steps
        // left untouched.
        b.setGradientMode(0);
        QCOMPARE(b.hoverBackColor(), quint32(0x00808080));
    }

    // Setting this property to true works as a command: the colours are reset once and the
    // property reads false again afterwards. Outside design mode it changes nothing.
    void resetDefaultColorsOnlyInDesign()
    {
        XPButton b;
        b.setBackColor(0x00112233);
        b.setForeColor(0x00445566);
        // The gradient mode must return to 0 along with the colours, or the hover face would go on
        // following the gradient colour.
        b.setGradientMode(2);
        b.setResetDefaultColors(true); // run time: ignored
        QCOMPARE(b.backColor(), quint32(0x00112233));
        b.setDesignMode(true);
        b.setResetDefaultColors(true);
        QCOMPARE(b.backColor(), quint32(Colors::ButtonFace));
        QCOMPARE(b.foreColor(), quint32(Colors::ButtonText));
        QCOMPARE(b.gradientColor(), quint32(Colors::ButtonFace));
        QCOMPARE(b.gradientMode(), 0);
        QCOMPARE(b.hoverColorLocks(), 0);
        QCOMPARE(b.hoverBackColor(), quint32(Colors::ButtonFace));
        QCOMPARE(b.hoverForeColor(), quint32(Colors::ButtonText));
        QVERIFY(!b.resetDefaultColors());
    }

    // A click comes when the space key is released, not when it goes down. Holding the key repeats
    // KeyDown and KeyPress, which gives 2 of each here, but still ends in one KeyUp and one Click.
    void spaceRaisesOneClick()
    {
        Window w;
        XPButton* b = w.add(QStringLiteral("cmdOk"), 10);
        QVERIFY(w.show());
        b->setFocus();
        QSignalSpy click(b, &XPButton::Click), down(b, &XPButton::KeyDown), up(b, &XPButton::KeyUp),
            press(b, &XPButton::KeyPress);
        QTest::keyPress(b, Qt::Key_Space);
        // Made by hand because QTest::keyPress has no way to mark a press as a repeat; the last
        // argument does that.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
        QApplication::sendEvent(b, &repeat); // held down: the key repeats
        QCOMPARE(click.count(), 0);
        QTest::keyRelease(b, Qt::Key_Space);
        QCOMPARE(click.count(), 1);
        QCOMPARE(down.count(), 2);
        QCOMPARE(up.count(), 1);
        QCOMPARE(press.count(), 2);
        QCOMPARE(press.first().at(0).toInt(), int(' '));
        // The release must also end the pressed look, or the button would stay drawn as held down.
        QVERIFY(!b->isPressedLook());
        // a second key up without a key down raises nothing
        QTest::keyRelease(b, Qt::Key_Space);
        QCOMPARE(click.count(), 1);
    }

    // The button uses the arrow keys itself: Right goes to the next button and Up to the one
    // before, and neither reaches KeyDown or KeyUp. Starting in the middle leaves a neighbour on
    // both sides.
    void arrowsMoveFocusWithoutKeyEvents()
    {
        Window w;
        XPButton* first = w.add(QStringLiteral("cmdFirst"), 10);
        XPButton* middle = w.add(QStringLiteral("cmdMiddle"), 100);
        XPButton* last = w.add(QStringLiteral("cmdLast"), 190);
        QVERIFY(w.show());
        middle->setFocus();
        QSignalSpy down(middle, &XPButton::KeyDown), up(middle, &XPButton::KeyUp);
        QTest::keyClick(middle, Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), last);
        // The first arrow moved the focus away, so it is put back before the second direction is
        // tried.
        middle->setFocus();
        QTest::keyClick(middle, Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), first);
        QCOMPARE(down.count(), 0);
        QCOMPARE(up.count(), 0);
    }

    // The counts run on through the whole test, so each step is judged by what it adds to the
    // total before it.
    void mouseClicks()
    {
        Window w;
        XPButton* b = w.add(QStringLiteral("cmdGo"), 10);
        QVERIFY(w.show());
        QSignalSpy click(b, &XPButton::Click), dbl(b, &XPButton::DoubleClick), mdown(b, &XPButton::MouseDown),
            mup(b, &XPButton::MouseUp);
        // Inside the 75 by 23 pixels of the button, near the middle of its height.
        const QPoint in(30, 11);
        QTest::mouseClick(b, Qt::LeftButton, {}, in);
        QCOMPARE(click.count(), 1);
        QCOMPARE(mdown.count(), 1);
        QCOMPARE(mdown.first().at(0).toInt(), int(XPButton::LeftButton));
        // The third argument is the x position within the button, the 30 of the point clicked.
        QCOMPARE(mdown.first().at(2).toFloat(), 30.0f);

        // released outside: no click
        QTest::mousePress(b, Qt::LeftButton, {}, in);
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(30, 60));
        QCOMPARE(click.count(), 1);

        // the right button: no click
        QTest::mouseClick(b, Qt::RightButton, {}, in);
        QCOMPARE(click.count(), 1);
        QCOMPARE(mup.last().at(0).toInt(), int(XPButton::RightButton));

        // a double click: one click for the first press, then DoubleClick
        QTest::mouseClick(b, Qt::LeftButton, {}, in);
        QTest::mouseDClick(b, Qt::LeftButton, {}, in);
        // The double click event stands for the second press, so a release has to follow to end
        // it. That release must not add a click: the total is 2, from the first click of the test
        // and the first press here.
        QTest::mouseRelease(b, Qt::LeftButton, {}, in);
        QCOMPARE(click.count(), 2);
        QCOMPARE(dbl.count(), 1);
        QCOMPARE(dbl.first().at(0).toInt(), int(XPButton::LeftButton));
        // and the press after it counts again
        QTest::mouseClick(b, Qt::LeftButton, {}, in);
        QCOMPARE(click.count(), 3);
    }

    // Hovering is followed by a timer that runs while the mouse is over the button and finds out
    // when it has left. The test fires the timer itself instead of waiting, and moves the real
    // cursor along with the events so that both agree.
    void dragOutAndBackIn()
    {
        Window w;
        XPButton* b = w.add(QStringLiteral("cmdGo"), 50);
        QVERIFY(w.show());
        // Found by its object name, so renaming the timer in the button breaks this test.
        auto* timer = b->findChild<QTimer*>(QStringLiteral("tmrHover"));
        QVERIFY(timer);
        QCOMPARE(timer->interval(), 50);
        QSignalSpy enter(b, &XPButton::MouseEnter), leave(b, &XPButton::MouseLeave), click(b, &XPButton::Click);
        const QPoint in(30, 11), out(30, 60);

        QTest::mouseMove(b, in); // moves the cursor onto the button
        QCOMPARE(enter.count(), 1);
        QVERIFY(b->isHovered());
        QVERIFY(timer->isActive());
        QTest::mousePress(b, Qt::LeftButton, {}, in);
        QVERIFY(b->isPressedLook());

        // The cursor is set before the timer fires, because the timer judges by where the cursor
        // is and not by the last mouse event.
        QCursor::setPos(b->mapToGlobal(out));
        QTest::mouseMove(b, out); // captured: still reaches the button
        QMetaObject::invokeMethod(timer, "timeout");
        QCOMPARE(leave.count(), 1);
        QVERIFY(!timer->isActive());
        QVERIFY(!b->isPressedLook()); // shows unpressed while outside

        // The mouse button is still held from the press before, so coming back restores the
        // pressed look without a new press.
        QCursor::setPos(b->mapToGlobal(in));
        QTest::mouseMove(b, in);
        QCOMPARE(enter.count(), 2);
        QVERIFY(b->isPressedLook()); // pressed again
        QMetaObject::invokeMethod(timer, "timeout"); // still over it
        QCOMPARE(leave.count(), 1);

        QTest::mouseRelease(b, Qt::LeftButton, {}, in);
        // The way out and back does not cost the click: what counts is that press and release both
        // happen over the button.
        QCOMPARE(click.count(), 1);
    }

    // Return and Escape are sent to the text field, so the clicks must come through the window's
    // default and cancel buttons and not through the focus.
    void defaultAndCancelKeys()
    {
        Window w;
        XPButton* ok = w.add(QStringLiteral("cmdOk"), 10);
        XPButton* cancel = w.add(QStringLiteral("cmdCancel"), 100);
        auto* edit = new QLineEdit(&w.host);
        edit->setGeometry(10, 70, 100, 20);
        ok->setDefault(true);
        cancel->setCancel(true);
        QVERIFY(w.show());
        edit->setFocus();
        QVERIFY(ok->isDefaultLook());
        QVERIFY(!cancel->isDefaultLook());
        QSignalSpy okClick(ok, &XPButton::Click), cancelClick(cancel, &XPButton::Click);
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(okClick.count(), 1);
        QTest::keyClick(edit, Qt::Key_Escape);
        QCOMPARE(cancelClick.count(), 1);
        // focus on another button takes the default look from it
        cancel->setFocus();
        QVERIFY(cancel->isDefaultLook());
        QVERIFY(!ok->isDefaultLook());
        // at run time no default look without the focus rectangle
        cancel->setShowFocusRect(false);
        QVERIFY(!cancel->isDefaultLook());
        // Taking the focus away and giving it back shows that the look stays off for good, and not
        // just until the next change of focus.
        edit->setFocus();
        cancel->setFocus();
        QVERIFY(!cancel->isDefaultLook());
    }

    // Counterpart of the end of defaultAndCancelKeys: in design mode a default button keeps its
    // default look without the focus rectangle, and a message explains that the running form will
    // differ.
    void focusRectMessageInDesign()
    {
        Ui::ScriptedUi ui;
        QWidget host;
        auto* b = new XPButton(QStringLiteral("cmdOk"), &host);
        b->setDesignMode(true);
        b->setDefault(true);
        host.show();
        QVERIFY(b->isDefaultLook());
        b->setShowFocusRect(false);
        QCOMPARE(ui.messages(),
                 QStringList{QStringLiteral("The focus rectangle may appear on default buttons ONLY while in design mode, \n"
                                            "but will not appear when the form is running.")});
        QVERIFY(b->isDefaultLook());
    }

    void mouseIconKinds()
    {
        Ui::ScriptedUi ui;
        QTemporaryDir dir;
        const QString bmp = dir.filePath(QStringLiteral("pointer.bmp"));
        // A proper picture, so the refusal below comes from its kind and not from a file that
        // cannot be read.
        QVERIFY(sampleBitmap().save(bmp));
        XPButton b;
        b.setDesignMode(true);
        QVERIFY(!b.setMouseIconFile(bmp));
        // A refused file must leave the pointer as it was; 99 is set once an icon has been
        // accepted.
        QCOMPARE(b.mousePointer(), 0);
        QVERIFY(ui.last());
        QCOMPARE(ui.last()->title, QStringLiteral("Select .ico Or .cur Files Only"));

        const QString ico = dir.filePath(QStringLiteral("pointer.ico"));
        QVERIFY(sampleBitmap().save(ico, "ICO"));
        QVERIFY(b.setMouseIconFile(ico));
        QCOMPARE(b.mousePointer(), 99);
        QCOMPARE(b.cursor().shape(), Qt::BitmapCursor);
    }

    // Most settings are written only when they differ from what reading an absent key would give.
    // Writing and reading must therefore agree on those defaults: if one side changes alone,
    // stored windows come back different.
    void designDataWritesOnlyWhatDiffers()
    {
        XPButton b(QStringLiteral("cmdPrint"), nullptr);
        QVariantMap data = b.writeProperties();
        QCOMPARE(data.value(QStringLiteral("Caption")).toString(), QStringLiteral("cmdPrint"));
        // Without this key a button takes the face colour of its hosting window, as
        // designDataReadDefaults shows, so the value cannot be left out even when it is the
        // default.
        QCOMPARE(data.value(QStringLiteral("cBack")).toUInt(), quint32(0x8000000F)); // always stored
        // A new button has 0 here, but reading an absent key gives 0x8000000F. Left out, the 0
        // would be lost on the way back.
        QCOMPARE(data.value(QStringLiteral("cGradient")).toUInt(), quint32(0)); // differs from the face
        QVERIFY(data.contains(QStringLiteral("Font")));
        for (const char* key : {"CapAlign", "CapStyle", "Shape", "Image", "ImgAlign", "Enabled", "Focus", "ImgSize",
                                "mPointer", "mIcon", "cFore", "GotFocusBorderColor", "HoverBorderColor", "Gradient",
                                "LockHover", "cFHover", "cBhover"})
            QVERIFY2(!data.contains(QLatin1String(key)), key);

        b.setCaptionAlign(0);
        b.setPictureSize(3);
        b.setEnabled(false);
        // Setting the hover face also sets its lock, so two keys appear in the data. Both are
        // needed to restore the button.
        b.setHoverBackColor(0x0000FF00);
        data = b.writeProperties();
        QCOMPARE(data.value(QStringLiteral("CapAlign")).toInt(), 0);
        // The property holds a step and the data a size: step 3 is stored as 40, and
        // designDataKeysIgnoreCase reads 32 back as step 2.
        QCOMPARE(data.value(QStringLiteral("ImgSize")).toInt(), 40); // stored as pixels
        QCOMPARE(data.value(QStringLiteral("Enabled")).toBool(), false);
        QCOMPARE(data.value(QStringLiteral("cBhover")).toUInt(), quint32(0x0000FF00));
        QCOMPARE(data.value(QStringLiteral("LockHover")).toInt(), 1);

        XPButton copy;
        copy.readProperties(data);
        QCOMPARE(copy.caption(), QStringLiteral("cmdPrint"));
        QCOMPARE(copy.captionAlign(), 0);
        QCOMPARE(copy.pictureSize(), 3);
        QVERIFY(!copy.isEnabled());
        // Reading sets the face as well, and the hover face must not be carried along with it:
        // stored with its lock, it has to survive whichever is applied first.
        QCOMPARE(copy.hoverBackColor(), quint32(0x0000FF00));
        QCOMPARE(copy.hoverColorLocks(), 1);
        QCOMPARE(copy.gradientColor(), quint32(0));
    }

    // Reading an empty map is no empty step: it puts each setting back to its default, even those
    // changed before.
    void designDataReadDefaults()
    {
        QWidget host;
        // The hosting window offers its colour as a dynamic property of this name, which the
        // button looks up when the data holds no face colour.
        host.setProperty("BackColor", 0x00E0E0E0u);
        auto* b = new XPButton(QStringLiteral("cmdX"), &host);
        // Both values differ from the defaults, so the checks can tell a reset from a setting that
        // was never touched.
        b->setCaptionAlign(1);
        b->setGradientColor(0x00FF0000);
        b->readProperties(QVariantMap());
        // The caption ends up empty, not as the name of the button; the name serves as caption for
        // a new button only.
        QCOMPARE(b->caption(), QString());
        QCOMPARE(b->captionAlign(), 2);
        QCOMPARE(b->gradientColor(), quint32(0x8000000F));
        QCOMPARE(b->backColor(), quint32(0x00E0E0E0)); // the hosting window's
        QCOMPARE(b->hoverBackColor(), quint32(0x00E0E0E0));
        QCOMPARE(b->foreColor(), quint32(0x80000012));
        QCOMPARE(b->gotFocusBorderColor(), quint32(0x00EF826B));
        QVERIFY(b->isEnabled());
    }

    void designDataKeysIgnoreCase()
    {
        XPButton b;
        QVariantMap data;
        data.insert(QStringLiteral("CAPTION"), QStringLiteral("&Save"));
        data.insert(QStringLiteral("capalign"), 1);
        data.insert(QStringLiteral("cBHover"), 0x00ABCDEF);
        // As a signed number this is -2147483643. Reading has to bring back the same 32 bits, and
        // a conversion that refused negative values would lose the colour.
        data.insert(QStringLiteral("CBACK"), qlonglong(qint32(0x80000005))); // stored signed
        data.insert(QStringLiteral("imgsize"), 32);
        // The shapes end at 6, so 9 counts as if the key were absent. The other keys of the same
        // data must still be taken.
        data.insert(QStringLiteral("SHAPE"), 9); // out of range: default
        b.readProperties(data);
        QCOMPARE(b.caption(), QStringLiteral("&Save"));
        QCOMPARE(b.accessKey(), QChar('S'));
        QCOMPARE(b.captionAlign(), 1);
        QCOMPARE(b.hoverBackColor(), quint32(0x00ABCDEF));
        QCOMPARE(b.backColor(), quint32(0x80000005));
        QCOMPARE(b.pictureSize(), 2);
        QCOMPARE(b.buttonShape(), 0);
    }

    void designDataInSettings()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("design.ini"));
        XPButton b(QStringLiteral("cmdSave"), nullptr);
        b.setCaptionAlign(0);
        b.setPicture(sampleBitmap());
        {
            QSettings s(file, QSettings::IniFormat);
            s.beginGroup(QStringLiteral("cmdSave"));
            // The caption style is at its default, so the writer has no value to put here. It must
            // remove the old key all the same, whatever its case, or the copy would read a style
            // of 2.
            s.setValue(QStringLiteral("capstyle"), 2); // stale entry of an older save
            b.writeProperties(s);
        }
        QSettings s(file, QSettings::IniFormat);
        s.beginGroup(QStringLiteral("cmdSave"));
        QVERIFY(!s.childKeys().contains(QStringLiteral("capstyle")));
        XPButton copy;
        copy.readProperties(s);
        QCOMPARE(copy.captionAlign(), 0);
        QCOMPARE(copy.captionStyle(), 0);
        QVERIFY(copy.hasPicture());
        // The picture itself went through the settings file and came back in its full size, not
        // just the fact that there was one.
        QCOMPARE(copy.picture().value<QImage>().size(), QSize(16, 16));
    }

    // The button draws into a buffer, which hDC() returns, so a pixel shows whether it has been
    // drawn again. The empty caption keeps text away from the pixel that is compared.
    void delayDrawingHoldsTheBuffer()
    {
        QWidget host;
        auto* b = new XPButton(QString(), &host);
        b->setGeometry(0, 0, 75, 23);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        const QRgb before = b->hDC().pixel(10, 10);
        b->DelayDrawing(true);
        // The new colour is taken but not drawn while drawing is delayed, so the pixel keeps its
        // old value.
        b->setBackColor(0x000000C0);
        QCOMPARE(b->hDC().pixel(10, 10), before);
        // Ending the delay must draw what was held back at once, since nothing else here would
        // cause it.
        b->DelayDrawing(false);
        QVERIFY(b->hDC().pixel(10, 10) != before);
    }
};

QTEST_MAIN(tst_XPButton)
#include "tst_xpbutton.moc"
