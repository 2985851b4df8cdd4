/*
 * Takes a phone number, a message and attachments, and sends them through mWhatsAppMsg. That
 * module holds the attachments; List1 only mirrors them row for row, so each change is made in
 * both. A send starts from the button or from a tick of Timer1, and both reach send(), where
 * m_sending lets one run at a time. A successful send closes the window, while an error is shown
 * and leaves it open.
 */
#include "Form1.h"

#include "Form2.h"
#include "WhatsAppMsg.h"
#include "platform/PushButton.h"
#include "platform/Ui.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kSendWaitMs = 14000;

QLabel* greyNote(const QString& text, QWidget* parent, const char* name)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::gray);
    l->setPalette(p);
    return l;
}

QPushButton* button(const QString& text, QWidget* parent, const char* name)
{
    auto* b = new PushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}
} // namespace

Form1::Form1(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("WhatsApp message"));

    TxtPhoneNumber = new QLineEdit(this);
    TxtPhoneNumber->setObjectName(QStringLiteral("TxtPhoneNumber"));
    QPalette red = TxtPhoneNumber->palette();
    red.setColor(QPalette::Text, Qt::red);
    TxtPhoneNumber->setPalette(red);

    TxtMsg = new QPlainTextEdit(this);
    TxtMsg->setObjectName(QStringLiteral("TxtMsg"));
    TxtMsg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    CmdAdd = button(QStringLiteral("Add"), this, "CmdAdd");
    CmdRemove = button(QStringLiteral("Remove"), this, "CmdRemove");
    CmdClear = button(QStringLiteral("Clear"), this, "CmdClear");

    ChkWADesktop = new QCheckBox(QStringLiteral("Use WhatsApp Desktop (Faster than using a web browser)"), this);
    ChkWADesktop->setObjectName(QStringLiteral("ChkWADesktop"));
    // The user cannot tick the disabled box, so send() passes false for it unless code checks it.
    ChkWADesktop->setEnabled(false);

    CmdSend = button(QStringLiteral("Send >"), this, "CmdSend");
    QFont bold = CmdSend->font();
    bold.setBold(true);
    CmdSend->setFont(bold);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Whatsapp Number"), this));
    auto* phone = new QHBoxLayout;
    phone->addWidget(TxtPhoneNumber);
    phone->addWidget(greyNote(QStringLiteral("e.g. +91 98765-43210"), this, "lblPhoneHint"));
    layout->addLayout(phone);
    auto* msgHead = new QHBoxLayout;
    msgHead->addWidget(new QLabel(QStringLiteral("Message"), this));
    msgHead->addWidget(greyNote(QStringLiteral("(With a unicode text control you can add emojis)"), this, "lblMsgNote"));
    msgHead->addStretch();
    layout->addLayout(msgHead);
    layout->addWidget(TxtMsg, 2);
    layout->addWidget(new QLabel(QStringLiteral("Attachments"), this));
    auto* files = new QHBoxLayout;
    files->addWidget(List1, 1);
    auto* fileButtons = new QVBoxLayout;
    fileButtons->addWidget(CmdAdd);
    fileButtons->addWidget(CmdRemove);
    fileButtons->addWidget(CmdClear);
    fileButtons->addStretch();
    files->addLayout(fileButtons);
    layout->addLayout(files, 1);
    layout->addWidget(ChkWADesktop);
    auto* send = new QHBoxLayout;
    send->addStretch();
    send->addWidget(CmdSend);
    layout->addLayout(send);
    resize(480, 420);

    // The overlay is noted when the window loads.
    m_overlay = new Form2(this);
    mWhatsAppMsg::SetOverlay(m_overlay);
    // The attachment list outlives the window; show what it holds.
    refillList();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &Form1::Timer1Tick);
    Timer1->start();

    connect(CmdAdd, &QPushButton::clicked, this, &Form1::CmdAddClick);
    connect(CmdRemove, &QPushButton::clicked, this, &Form1::CmdRemoveClick);
    connect(CmdClear, &QPushButton::clicked, this, &Form1::CmdClearClick);
    connect(CmdSend, &QPushButton::clicked, this, &Form1::CmdSendClick);
}

Form1::~Form1()
{
    // The overlay is a child of this window and is deleted after this body has run, so the module
    // has to let go of it here. The comparison matters when a second Form1 has since set its own
    // overlay: that one must stay registered.
    if (mWhatsAppMsg::Overlay() == m_overlay.data())
        mWhatsAppMsg::SetOverlay(nullptr);
}

void Form1::refillList()
{
    List1->clear();
    // The items keep the order of the module's attachments, which CmdRemoveClick relies on when it
    // uses a row as an index. Sorting List1 would make it remove the wrong file.
    for (const auto& [name, path] : mWhatsAppMsg::Attachments())
        List1->addItem(name);
}

void Form1::CmdAddClick()
{
    const QString path = Ui::getOpenFileName(this, QStringLiteral("Add"));
    if (path.isEmpty())
        return; // cancelled: nothing is added
    // When the module does not take the path, the list already shows the right contents and is
    // left alone.
    if (mWhatsAppMsg::AddAttachment(path))
        refillList();
}

void Form1::CmdRemoveClick()
{
    const int row = List1->currentRow();
    // The row is -1 when there is no current item. An item can also be current without being
    // selected, for instance after a Ctrl+click has deselected it, and then nothing is removed.
    if (row < 0 || !List1->currentItem() || !List1->currentItem()->isSelected())
        return;
    mWhatsAppMsg::RemoveAttachment(row);
    // takeItem hands the item over to the caller, so it must be deleted here.
    delete List1->takeItem(row);
}

void Form1::CmdClearClick()
{
    mWhatsAppMsg::SetAttachments({});
    List1->clear();
}

QString Form1::messageText() const
{
    QString t = TxtMsg->toPlainText();
    // The text box gives line ends as a bare LF, so no CR can be doubled: "a", LF, "b" becomes
    // four characters.
    t.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    return t;
}

void Form1::CmdSendClick()
{
    // The cleaned number serves only for this test; send() passes on the text as typed.
    if (mWhatsAppMsg::CleanPhoneNumber(TxtPhoneNumber->text()).isEmpty()) {
        Ui::MsgBox(QStringLiteral("Phone number is empty"), Ui::Icon::None, Ui::Buttons::Ok);
        TxtPhoneNumber->setFocus();
        return;
    }
    send();
}

void Form1::Timer1Tick()
{
    // The number is not checked on this path. An empty one comes back from the send as PhoneEmpty
    // and is reported in send().
    if (mWhatsAppMsg::AutoSend() && !m_sending)
        send();
}

void Form1::send()
{
    if (m_sending)
        return;
    // Should events be handled while the message goes out, a timer tick or another click would
    // arrive here again; the flag turns it away.
    m_sending = true;
    const mWhatsAppMsg::SendResult r = mWhatsAppMsg::SendWhatsAppMessage(TxtPhoneNumber->text(), messageText(),
                                                                         kSendWaitMs, ChkWADesktop->isChecked());
    m_sending = false;
    if (r.error != mWhatsAppMsg::NoError) {
        // The window stays so that the message can be sent again.
        Ui::MsgBox(r.errorText, Ui::Icon::Exclamation, Ui::Buttons::Ok);
        if (r.error == mWhatsAppMsg::PhoneEmpty)
            TxtPhoneNumber->setFocus();
        return;
    }
    // A notice accompanies a send that succeeded, so the window still closes once it has been
    // read.
    if (!r.notice.isEmpty())
        Ui::MsgBox(r.notice, Ui::Icon::Information, Ui::Buttons::Ok);
    close();
}
