/*
 * Lets the user pick a company and one of its years from two lists, with one action button whose
 * name and caption the caller supplies. fillCompanies loads the companies and selects the first;
 * each change of the company row then runs fillYears for the second list. Codes and ids travel in
 * the items' UserRole data, and chosen reads both selections back.
 */
#include "YearListWindow.h"

#include "YearRules.h"
#include "core/LoginState.h"
#include "core/entry/ClsEntry.h"
#include "platform/Connection.h"
#include "platform/PushButton.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

YearListWindow::YearListWindow(QWidget* parent, const QString& name, const QString& caption, const char* actionName,
                               const QString& actionCaption)
    : QDialog(parent)
{
    setObjectName(name);
    setWindowTitle(caption);
    lstCompany = new QListWidget(this);
    lstCompany->setObjectName(QStringLiteral("lstCompany"));
    lstCompany->setSortingEnabled(true);
    lstYear = new QListWidget(this);
    lstYear->setObjectName(QStringLiteral("lstYear"));
    m_action = new PushButton(actionCaption, this);
    m_action->setObjectName(QLatin1String(actionName));
    m_action->setDefault(true);
    cmdCancel = new PushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    connect(lstCompany, &QListWidget::currentRowChanged, this, [this] { fillYears(); });

    auto* lists = new QHBoxLayout;
    lists->addWidget(lstCompany, 2);
    lists->addWidget(lstYear, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_action);
    buttons->addWidget(cmdCancel);
    auto* top = new QVBoxLayout(this);
    top->addLayout(lists);
    top->addLayout(buttons);
    resize(460, 300);
}

// Not called by the constructor, so the lists stay empty until it runs. The list sorts itself by
// name, so row 0 is the first name and not the first one loaded.
void YearListWindow::fillCompanies()
{
    QList<years::CompanyItem> companies;
    if (!years::loadCompanies(CnMain(), &companies))
        ClsEntry().GenerateErr(CnMain());
    {
        // Keeps clearing and filling from running fillYears in between. The block ends before the
        // row is set, because that signal is what loads the years.
        const QSignalBlocker block(lstCompany);
        lstCompany->clear();
        for (const years::CompanyItem& c : companies) {
            auto* item = new QListWidgetItem(c.name, lstCompany);
            item->setData(Qt::UserRole, c.code);
        }
    }
    if (lstCompany->count() > 0)
        lstCompany->setCurrentRow(0);
    else
        fillYears();
}

// Cleared first, so no years of the previous company remain when there is no company or the query
// fails.
void YearListWindow::fillYears()
{
    lstYear->clear();
    const QListWidgetItem* company = lstCompany->currentItem();
    if (!company)
        return;
    QList<years::YearItem> list;
    if (!years::loadYears(CnMain(), company->data(Qt::UserRole).toInt(), &list))
        ClsEntry().GenerateErr(CnMain());
    for (const years::YearItem& y : list) {
        auto* item = new QListWidgetItem(y.finYear, lstYear);
        item->setData(Qt::UserRole, y.yearId);
    }
    if (lstYear->count() > 0)
        lstYear->setCurrentRow(0);
}

// Returns false and leaves the outputs untouched unless both lists have a current row; a company
// without years therefore gives false.
bool YearListWindow::chosen(int* coCode, QString* coName, int* yearId, QString* finYear) const
{
    const QListWidgetItem* company = lstCompany->currentItem();
    const QListWidgetItem* year = lstYear->currentItem();
    if (!company || !year)
        return false;
    *coCode = company->data(Qt::UserRole).toInt();
    *coName = company->text();
    *yearId = year->data(Qt::UserRole).toInt();
    *finYear = year->text();
    return true;
}
