#pragma once
// The print preview. An opener sets the members, takes PicPreview(0), draws
// its first page on it as it would on the printer, asks LoadNewPage for every
// further page and then shows the window modally. It opens on the last page;
// the page buttons, the scroll bars and the keys move through the pages.
// The window deletes itself when it closes, so the next opener starts with a
// new one holding only page 0.
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QSizeF>
#include <functional>

class PreviewPage;
class QFrame;
class QLabel;
class QPushButton;
class QScrollBar;

class frmWinPreview : public QDialog {
    Q_OBJECT
public:
    explicit frmWinPreview(QWidget* parent = nullptr);
    ~frmWinPreview() override;

    // Set by the opener before the first page is taken.
    QPointer<QWidget> FormName;   // the opener
    bool IsLandscape = false;
    QString Report;
    QString ReportTitle;
    QString Parameter;            // the parameter line, for the heading font window
    bool IsReport = false;        // shows "Format Font"
    // A report opener's answer to Print: called before the window closes.
    std::function<void()> PrintFromPreview;

    // Page n (0 upwards); the first use loads the window and sizes page 0.
    // nullptr for a page that does not exist.
    PreviewPage* PicPreview(int n);
    int pageCount() const { return int(m_pages.size()); }
    // Adds the page after CurrPic, which must be the last page, and hands it
    // back in CurrPic. false (CurrPic unchanged) for any other page.
    bool LoadNewPage(PreviewPage*& CurrPic);

    // The index of the page on show.
    int shownPage() const { return m_shown; }
    // The page size for a sheet of the given twips, as the window draws it.
    static QSizeF pageSizeFor(const QSizeF& sheetTwips, bool landscape);
    // Replaces the sheet size read from the current printer (tests; call before the first page).
    void setSheetSize(const QSizeF& twips) { m_sheet = twips; }
    // Lets go of the pages, the last first, `between` called after each
    // with the pages gone and their count: each page holds a picture of
    // its own, so a long preview goes a page at a time, its opener's work
    // telling its progress between them. The window goes next.
    void dropPages(const std::function<void(int done, int total)>& between);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void load();
    void watchKeys(QWidget* w);
    bool handleKey(int key);
    void turnPage(int step);
    void placeByScrollBars(PreviewPage* page);
    void setCaption(int shown);
    void formatFont();
    void printClicked();
    int px(double twips) const;

    bool m_loaded = false;
    QSizeF m_sheet;
    QList<PreviewPage*> m_pages;
    PreviewPage* m_current = nullptr;
    int m_shown = 0;

    QPushButton* cmdPrev;
    QPushButton* cmdNext;
    QPushButton* cmdFormatFont;
    QPushButton* cmdPrint;
    QPushButton* cmdClose;
    QLabel* Picture1;
    QFrame* Line1;
    QFrame* Line2;
    QFrame* fraPreview;
    QScrollBar* VS;
    QScrollBar* HS;
};
