#pragma once
// "WhatsApp message": one message with attachments to one phone number.
// Nothing in the program opens it; it uses nothing of the rest of the program.
#include <QPointer>
#include <QWidget>

class QCheckBox;
class QListWidget;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class Form2;

class Form1 : public QWidget {
    Q_OBJECT
public:
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    void CmdAddClick();
    void CmdRemoveClick();
    void CmdClearClick();
    void CmdSendClick();
    // Timer1: sends when the automatic-send flag is set.
    void Timer1Tick();

    // The message as the text box gives it, lines ending in CR LF.
    QString messageText() const;

private:
    void send();
    void refillList();

    QLineEdit* TxtPhoneNumber = nullptr;
    QPlainTextEdit* TxtMsg = nullptr;
    QListWidget* List1 = nullptr;
    QPushButton *CmdAdd = nullptr, *CmdRemove = nullptr, *CmdClear = nullptr, *CmdSend = nullptr;
    QCheckBox* ChkWADesktop = nullptr;
    QTimer* Timer1 = nullptr;
    QPointer<Form2> m_overlay;
    bool m_sending = false;
};
