#pragma once
// A window with long work (work::LongWork) for the tests of its stop: a
// field the work holds while it runs and the button that cancels it (Exit
// when no work runs), the work's outcome kept as its window is told it.
#include "core/work/LongWork.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <functional>
#include <optional>

namespace qotest {

struct WorkWindow {
    QWidget window;
    QLineEdit* field = new QLineEdit(&window);
    QPushButton* cancel = new QPushButton(QStringLiteral("E&xit"), &window);
    work::LongWork work{&window};
    std::optional<work::LongWork::Outcome> outcome;

    WorkWindow()
    {
        window.show();
        work.showOn(nullptr, nullptr, cancel);
    }
    bool start(std::function<void(work::Progress&)> w)
    {
        return work.start(std::move(w), [this](work::LongWork::Outcome o) { outcome = o; });
    }
    // Cancel clicked, or the window closed.
    void stop(bool close)
    {
        if (close)
            QVERIFY(!window.close()); // put off until the work has ended
        else
            QTest::mouseClick(cancel, Qt::LeftButton);
    }
    // The work ended cancelled, the window given back (or closed when that
    // was asked).
    void endedCancelled(bool closed)
    {
        QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), 30000);
        QCOMPARE(int(*outcome), int(work::LongWork::Outcome::Cancelled));
        QVERIFY(!work.running());
        QCOMPARE(window.isVisible(), !closed);
        QVERIFY(field->isEnabled());
        QVERIFY(cancel->isEnabled());
        QCOMPARE(cancel->text(), QStringLiteral("E&xit"));
    }
};

} // namespace qotest
