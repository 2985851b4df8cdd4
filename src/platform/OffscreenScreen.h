#pragma once
// A program that shows its windows on no display but on one screen of a
// given size (the size people use is 1366x768): the offscreen platform,
// described in a file. Made in main() before the application object; the
// window gallery and the tests that look at a window's room use it.
#include <QTemporaryDir>

namespace platform {

class OffscreenScreen {
public:
    OffscreenScreen(int width, int height);
    bool ok() const { return m_ok; }

private:
    QTemporaryDir m_dir;
    bool m_ok = false;
};

} // namespace platform

// A test program's main() on a 1366x768 screen.
#define QO_TEST_MAIN_1366(TestObject)                                                                                  \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        platform::OffscreenScreen screen(1366, 768);                                                                   \
        QApplication app(argc, argv);                                                                                  \
        TestObject tc;                                                                                                 \
        return screen.ok() ? QTest::qExec(&tc, argc, argv) : 1;                                                        \
    }
