#pragma once
// The weighbridge statements are opened by the entry windows for one book:
// the document code of the weighings they list.
#include "Contract.h"

#include <QString>

namespace contracts {

struct ReportBookRequest {
    QString book; // "RCHL" challans, "ROYL" inward passes
};

// Opens the statement window of that name for the book, modeless.
inline QWidget* openReportForBook(const QString& window, const QString& book)
{
    QWidget* w = create(window, ReportBookRequest{book}, nullptr);
    if (w)
        showModeless(w);
    return w;
}

} // namespace contracts
