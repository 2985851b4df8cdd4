#pragma once
// "Printer Selection": the printer and the top and left margins for printing
// one voucher of a book, the book's margins and three print colours kept in
// its ReNumVoucher row, and Preview and Print through the calling window's
// own page (the sales book only). The preview and the paper take the chosen
// printer's paper as it is set.
#include <QDialog>
#include <QColor>
#include <functional>
#include <optional>

class DrawTarget;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace invoices {

class frmPrinter : public QDialog {
    Q_OBJECT
public:
    // The calling window's page: drawn on a page with the margins in
    // centimetres.
    using WinPrint = std::function<void(DrawTarget& page, double topCm, double leftCm)>;

    explicit frmPrinter(QWidget* parent = nullptr);

    // Set before the dialog is shown.
    QString StrForm;
    bool BlnFromPreview = false;
    WinPrint CallingForm;
    // Fills the margins from the book's row (the sales book) and hides
    // Preview when opened from the preview.
    void load();

    using ColorChooser = std::function<std::optional<QColor>(QWidget* parent, const QColor& initial)>;
    static ColorChooser& chooseColor();

    QComboBox* cmbPrinter = nullptr;
    QLineEdit* txtTMargin = nullptr;
    QLineEdit* txtLMargin = nullptr;
    QPushButton* cmdColorHd = nullptr;
    QPushButton* cmdColorLine = nullptr;
    QPushButton* cmdColor = nullptr;
    QPushButton* cmdPreview = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void done(int r) override;

private:
    bool printerChosen() const;
    void run(bool print);
    void storeColour(const char* column);
    QColor m_colour;
};

} // namespace invoices
