#pragma once
// A print dialog's saved settings: its row of DefaultSetting, found by
// document code and settings key (in Name for the slip dialogs, in
// PrintingName for the invoice dialogs), read as a whole and written column by
// column, added when it is missing. The key and every value are bound.
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

class Connection;

namespace report_output {

class PrintSettingsRow {
public:
    // keyColumn: the column holding the settings key, Name or PrintingName.
    PrintSettingsRow(Connection& cn, QString dbc, QString name, QString keyColumn = QStringLiteral("Name"));

    // The row's columns by lower-case name; none when there is no row (or
    // the database failed: error says why).
    std::optional<QVariantMap> read(QString* error = nullptr) const;
    // Writes the columns into the row, adding it (with dbc and the key) when
    // there is none. False with the database's message.
    bool write(const QList<QPair<QString, QVariant>>& columns, QString* error = nullptr) const;
    // The same as the dialog closes: at once, or put off while the
    // connection waits on another window's call or this program's own long
    // work holds the data file (platform::writeSetting). False, with
    // the database's message, when it was made at once and failed.
    bool writeAsWindowCloses(const QList<QPair<QString, QVariant>>& columns, QString* error = nullptr) const;

private:
    QString keyCondition() const;

    Connection& m_cn;
    QString m_dbc, m_name, m_keyColumn;
};

} // namespace report_output
