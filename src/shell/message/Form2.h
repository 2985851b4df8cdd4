#pragma once
// The busy overlay of the message sending: a white window over the whole
// screen that takes no input, with the picture in its centre and dots that
// move while the message goes out.
#include <QWidget>

class QLabel;
class QTimer;

class Form2 : public QWidget {
    Q_OBJECT
public:
    explicit Form2(QWidget* parent = nullptr);

    // Shown topmost over the whole screen, fully opaque, clicks passing
    // through, without taking the focus.
    void showCovering();
    // One step of the dots: positions 0, 1, 2, 1, 0, ...
    void advanceDots();
    int dotPosition() const { return m_pos; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QLabel* Picture1 = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* Label1 = nullptr;
    QTimer* tmrDots = nullptr;
    int m_pos = 0;
    int m_step = 1;
};
