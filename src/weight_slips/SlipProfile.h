#pragma once
// A member of the slip print dialog family, as data: its caption, where its
// settings row and its documents live, the boxes it shows with their initial
// values and how each is kept in the settings row (restored on opening, saved
// by every Print/Preview and every closing), the checks of a run in their order,
// the bill types that read documents, and the layout it prints with.
// SlipPrintDialog is the one dialog; a member is a profile (SlipProfiles.cpp).
#include "SlipOptions.h"
#include "SlipParts.h"
#include "SlipSource.h"
#include "platform/Ui.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

namespace slips {

// The database of the settings row and of the documents.
enum class Store { Server, Local };

// When the dialog writes its settings row: at every run (Print or Preview)
// and when it is left (Cancel, or the window closed any other way). Both
// write every box the member keeps, so the row holds what the last slips
// were printed with even when the dialog is never closed (the program ended,
// the computer switched off), and another station opening the dialog
// meanwhile finds it whole; the two differ only in the PrintingName column
// (runWritesKey, leaveClearsKey).
enum class SaveAt { Run, Leave };

// What opening does to a box when the settings row exists: the column's
// value, a fixed value, or nothing. A column never written (empty) gives the
// box its initial value: a row an earlier version's run added holds no ticks.
enum class Restore { FromColumn, Fixed, Not };

// How a box's value sits in its column: text, a number, a 0/1 flag, or "1"
// for ticked and "2" otherwise.
enum class Codec { Text, Number, Bit, OneTwo };

enum class BoxKind {
    Printer,  // the printer list
    Paper,    // the paper list (item data: the paper code)
    FontName, // the printer's fonts
    FontSize, // the font sizes
    Margin,   // a number box of the "Margin In Centimeters" frame
    Number,   // a number box
    Check,    // a check box
    Option,   // an option button; "0" selects its partner
    List,     // a list box of fixed entries
};

// Where the run's options take a box's value.
using OptionRef = std::variant<std::monostate, bool SlipOptions::*, double SlipOptions::*, QString SlipOptions::*>;

struct SlipBox {
    const char* name; // objectName
    BoxKind kind;
    QString caption;  // the label, or the check box's text
    QString initial{}; // the text, or "1" / "0" for a check box
    bool shown = true;
    const char* column = nullptr; // DefaultSetting column; nullptr: not kept
    Codec codec = Codec::Text;
    Restore restore = Restore::FromColumn;
    QString fixed{};  // Restore::Fixed: the value opening gives it when the row exists
    OptionRef option{}; // where the run's options take it
    bool typeAhead = true; // lists: completion as the user types
    const char* partner = nullptr; // Option: the button selected when this one is not
    QStringList items{};           // List: its entries
};

// A check a run makes before anything is saved or drawn; the first that fails
// ends the run with its message (and puts the focus in its box).
struct SlipCheck {
    enum Kind {
        CopyRange, // the box's numeric value within min..max
        A5Size,    // the A5 paper needs width and height of at least 1 cm
        Printer,   // a printer is chosen
    } kind;
    const char* box = nullptr;
    double min = 0, max = 0;
    QString text{}, title{};
    Ui::Icon icon = Ui::Icon::Critical;
};

struct SlipProfile {
    const char* dialog; // window name and objectName
    QString caption;
    Store store = Store::Server;
    std::vector<SlipBox> boxes;
    std::vector<SlipCheck> checks;
    bool printNeedsInternet = true;  // Print checks the internet connection first (Preview never)
    bool runWritesKey = true;        // Print/Preview write the settings key into the PrintingName column
                                     // (in place of a box that keeps that column)
    bool leaveClearsKey = true;      // Cancel and closing write it empty (unless a box keeps that column)
    QString defaultFontSize = QStringLiteral("9"); // an empty size box prints at this size
    QStringList billTypes;           // the BillType values whose documents are read
    std::function<std::unique_ptr<SlipSource>()> source;
    SlipLayout layout;
    bool marksPrinted = true;        // a printed slip is marked printed
    int slipsPerJob = 1;             // slips that share one print job (one page state)
    bool rangeNeedsSupervisor = false; // From, To and "Selected Bill" only in supervisor mode
    QString selectCaption;           // the shown "Selected Bill" box; empty: hidden
    bool gridLists = false;          // its grid lists the documents offered (else it stays empty)
    QStringList gridBillTypes;       // the BillType values whose ticked grid rows are read
    bool fromSlipLabel = false;      // a label shows the From slip's date and party at a click in From or To
    // The settings row's Name when the member keeps a row of its own
    // whatever key the opener passes; empty: the opener's PrintingName.
    QString settingsName;
    // A copy box whose value above the limit is brought down to it (and
    // shown so) before a run, when the given box is ticked (always: nullptr).
    const char* copyBox = nullptr;
    double copyLimit = 0;
    const char* copyLimitWhen = nullptr;

    const SlipBox* box(const QString& name) const;
};

// The boxes every member has: printer, paper, font and margins, with their
// initial values (left, top, width, height in centimetres) and their columns.
std::vector<SlipBox> familyBoxes(const QString& left, const QString& top, const QString& width,
                                 const QString& height);

// The options a run draws with: each box's text (as text returns it; "1" for
// a ticked box) taken where the box says, an empty font size replaced by the
// member's default, the document code and the login's heading texts.
SlipOptions readOptions(const SlipProfile& profile, const std::function<QString(const SlipBox&)>& text,
                        const QString& dbc);

// The boxes of a, then those of b.
inline std::vector<SlipBox> operator+(std::vector<SlipBox> a, const std::vector<SlipBox>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The family's checks of the paper and of the printer.
SlipCheck a5SizeCheck();
SlipCheck printerCheck();

// The members built so far.
const SlipProfile& frmWtPrintProfile();
const SlipProfile& frmWtPrintLocalProfile();
const SlipProfile& frmWtPrintFormat2Profile();
const SlipProfile& frmWtPrintFormat3Profile();
const SlipProfile& frmWtPrintTharmelProfile();
const SlipProfile& frmWtPrintCountiProfile();
const SlipProfile& frmWtPrintChProfile();
const SlipProfile& frmWtPrintFormat4Profile();

} // namespace slips
