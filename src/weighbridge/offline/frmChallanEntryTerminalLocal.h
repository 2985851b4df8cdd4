#pragma once
// "D.C. Pass OffLine": the challan window of the offline weighbridge, shown
// by the login when the database server cannot be reached. It records
// outward challans into RoyaltyPass of Master.db (CnLocal) with an empty
// YearId and bill number "-", and the company and year whose master copies
// gave its keys; the next online login copies them to the server. It has no
// bill number, no inward button and no year lists, proposes no pass or SSP
// numbers, takes its rates from the local challans only, and accepts any
// valid date. Exit ends the program; "D.C Report" shows the statement of the
// local weighings above it and comes back to it.
#include "masters/local/SyncLocalMasters.h"
#include "weighbridge/challan/frmChallanEntryTerminal.h"

#include <optional>

class frmChallanEntryTerminalLocal : public frmChallanEntryTerminal {
    Q_OBJECT

public:
    explicit frmChallanEntryTerminalLocal(QWidget* parent = nullptr);

    void Display(Recordset& r) override;

    // Set false by tests: ending the program then only closes the window and
    // sets programEnded().
    bool quitOnEnd = true;
    bool programEnded() const { return m_ended; }

protected:
    QString moduleWindowName() const override { return QStringLiteral("frmChallanEntryTerminalLocal"); }
    Connection& settingsConnection() const override;
    challan::MasterJoin masterJoin() const override { return challan::MasterJoin::local(); }
    void fillPlantList() override;
    void fillYearLists() override {} // the design lists stay; the rest take typed text
    std::optional<QString> proposedPassNo(int, const QString&) const override { return QString(); }
    std::optional<QString> proposedSspNo(const QString&) const override { return QString(); }
    std::optional<challan::Rates> findRates(int partyKey, int itemKey, const QDate& date, bool* ok) const override;
    bool checksFinancialYear() const override { return false; }
    bool refusesBilled() const override { return false; }
    handover::PortalLogin portalLogin() const override;
    std::optional<QString> partyMobile(const QString& party) const override;
    bool printNeedsInternet(int button) const override { return button != 2; }
    QString printDialog(int button) const override;
    SlipFilter printFilter(int button, const QDate& challanDate) const override;

    void fillCombos() override;
    void closeEvent(QCloseEvent* e) override;
    RowValues newRowColumns() const override;

private:
    // The report button: the statement of the local weighings, shown above
    // this window; closing it returns to the entry.
    void openLocalReport();
    void endProgram();

    bool m_ended = false;
    std::optional<localcopy::MasterSource> m_source; // of the master copies
};
