/*
 * Edits the opening stock of one plant at a time, moving between a plant's name on screen and its
 * key in the table. The box lists plants from the server, but both translations go through the
 * local party master: Display turns the stored key into a name, and validate turns the name back
 * into a key. That key waits in m_plantKey until columnValues builds the row, so validate has to
 * succeed before each save. The year written comes from the login, not from the record on show.
 */
#include "frmPlanOpStk.h"

#include "masters/base/MasterFields.h"

#include "core/LoginState.h"
#include "core/entry/DbErrors.h"
#include "core/routines/ComboAutoComplete.h"
#include "core/routines/DataAccess.h"
#include "core/routines/Numbers.h"
#include "platform/Connection.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

using namespace masters;

namespace {
Connection& localMasters()
{
    // Opened on first use, so a caller need not have opened the local database before. The result
    // of the opening is not looked at here; callers go by the outcome of their own lookup.
    Connection& cn = CnLocal();
    if (!cn.isOpen())
        OpenLocal();
    return cn;
}
} // namespace

frmPlanOpStk::frmPlanOpStk(QWidget* parent) : MasterWindow(parent)
{
    setObjectName(QStringLiteral("frmPlanOpStk"));
    setWindowTitle(QStringLiteral("Plant Opening Stock"));
    Table = QStringLiteral("PlantOpStk");
    KeyField = QStringLiteral("Id");
    Caption = QStringLiteral("Plant Opening Stock");
    UseMoveRecordN = true;
    ViewQuery = SqlCond(QStringLiteral("SELECT Id, YearId, OpeningStock FROM PlantOpStk ORDER BY YearId"));

    QWidget* f = form();
    cmbPcode = comboBox(f, "cmbPcode");
    txtOpStk = numberBox(f, "txtOpStk", 30, Entry::Any);
    // The plant is required: a "*" beside it says so.
    auto* plant = new QWidget(f);
    auto* row = new QHBoxLayout(plant);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(cmbPcode, 1);
    auto* mark = new QLabel(QStringLiteral("*"), plant);
    mark->setObjectName(QStringLiteral("lblRequired"));
    mark->setStyleSheet(QStringLiteral("color: red;"));
    row->addWidget(mark);
    addRow(QStringLiteral("Plant Name :"), plant);
    addRow(QStringLiteral("Op. Stock Ton :"), txtOpStk);
    // The year is always the login year.
    formLayout()->addRow(new QLabel(QStringLiteral("A/c Year :"), f));
}

QWidget* frmPlanOpStk::firstField() const { return cmbPcode; }

void frmPlanOpStk::fillCombos()
{
    // The first plant stands until a record or the clerk chooses another.
    readLists(connection(),
              {{cmbPcode,
                SqlCond(QStringLiteral("SELECT Name, Id FROM PartyMaster WHERE IsPlant = 1 ORDER BY %1, Id")
                            .arg(connection().dialect().textOrder(QStringLiteral("Name")))),
                QStringLiteral("Id"), [this](const entry::BoxFeed::Shown& before) {
                    // Text already in the box, from a record or typed, survives a refill of the
                    // list. An empty box with plants to offer falls through to the first one.
                    if (!before.text.isEmpty() || cmbPcode->count() == 0) {
                        entry::BoxFeed::keepText(cmbPcode, before);
                        return;
                    }
                    cmbPcode->setCurrentIndex(0);
                    int key = 0;
                    // This key is only a throwaway for the call; the key that is saved is looked
                    // up again from the box's text by plantKey.
                    ComboAutoComplete(cmbPcode, key, true);
                }}});
}

void frmPlanOpStk::loadRecords()
{
    // An add started from another window skips the reading of records, and waits for the opening
    // because the plant list must be there first.
    if (CallFrom > 1) {
        whenOpened([this] { onAdd(); }); // the new record on the lists read
        return;
    }
    MasterWindow::loadRecords();
}

void frmPlanOpStk::Display(Recordset& r)
{
    lblID->setText(r.text(QStringLiteral("Id")));
    // The plant's name from the local party master: shown even when the
    // party is no longer marked as a plant.
    Connection& local = localMasters();
    showInCombo(cmbPcode, shownValue(LookupValue(local, QStringLiteral("PartyMaster"), QStringLiteral("Pname"),
                                                 QStringLiteral("Pcode = ?"), {r.value(QStringLiteral("PlantMid"))}),
                                     local));
    txtOpStk->setText(FormatQty(Decimal::fromVariant(r.value(QStringLiteral("OpeningStock")))));
}

QString frmPlanOpStk::onLineAddName() const { return cmbPcode->currentText(); }

std::optional<QString> frmPlanOpStk::plantKey() const
{
    // Matches on the text in the box rather than the chosen item, so a typed name is looked up in
    // the same way as a picked one.
    Connection& cn = localMasters();
    return LookupValue(cn, QStringLiteral("PartyMaster"), QStringLiteral("Pcode"),
                       cn.dialect().ciEquals(QStringLiteral("Pname")), {cmbPcode->currentText()});
}

bool frmPlanOpStk::validate()
{
    if (blank(cmbPcode, QStringLiteral("Plant Name")))
        return false;
    // Two failures are kept apart: no value means the lookup itself failed, and the database's
    // error is shown, while an empty value means that no such plant was found. Both return to the
    // plant box and stop the save.
    const std::optional<QString> key = plantKey();
    if (!key) {
        entry().GenerateErr(localMasters());
        cmbPcode->setFocus();
        return false;
    }
    // A plant missing from the local party master has no key to store.
    if (key->isEmpty()) {
        entry().GenerateErr(entry::ErrTypeMismatch, QStringLiteral("Type mismatch"));
        cmbPcode->setFocus();
        return false;
    }
    // Set only after every check has passed, so a failed check never changes the key.
    m_plantKey = *key;
    return true;
}

MasterWindow::ColumnValues frmPlanOpStk::columnValues() const
{
    return {
        {QStringLiteral("PlantMid"), qlonglong(ValInt(m_plantKey))},
        {QStringLiteral("YearId"), ls().YearCode},
        {QStringLiteral("OpeningStock"), number(txtOpStk)},
    };
}
