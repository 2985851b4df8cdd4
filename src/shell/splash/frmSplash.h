#pragma once
// The splash window: the maker, the product and a button that starts the
// system-information program. Start-up goes straight to the login window, so
// nothing opens this one.
#include <QDialog>

class QPushButton;
class QTimer;

class frmSplash : public QDialog {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

    // Runs the system-information program, or says that it is unavailable.
    void StartSysInfo();
    // One tick of the splash: from the second tick on the splash closes and
    // the login window shows. No timer calls it.
    void SplashTimerTick();
    int tickCount() const { return m_ticks; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    QPushButton* cmdSysInfo = nullptr;
    QPushButton* cmdOK = nullptr;
    QTimer* Timer2 = nullptr;
    int m_ticks = 0;
};
