/*
 * Builds the descriptions that turn the shared print window into one return or another, and
 * registers the window classes. Each description carries the texts, the size, the place list and a
 * prepare function, which the window calls with a connection and the values of its boxes. Where a
 * return has a place, prepare first reads its master row; it then loads the figures of the period
 * and hands them to the page function. The first step that fails ends the run with a PreparedPage
 * holding a message and no page.
 */
#include "ReturnWindows.h"

#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "platform/Connection.h"

namespace statutory {

namespace {

// Sets the failed flag, which tells an error of the database from a place that was not found.
PreparedPage readFailed(const QString& error)
{
    return {std::nullopt, QStringLiteral("The figures of the return could not be read.\n") + error, true};
}

// The master row of the chosen entry, or the message that stops the run.
template <class Row, class Read>
std::optional<PreparedPage> masterOf(Connection& cn, const ReturnInput& in, Read read, const QString& kind, Row* row)
{
    // Starts as true so that place 0, nothing chosen from the list, skips the read and ends in the
    // "No ... was found" message, not in a read error.
    bool ok = true;
    if (in.place != 0) {
        if (auto found = read(cn, int(in.place), &ok)) {
            *row = *found;
            // An empty result means "go on": the row is filled and the caller continues. A value
            // is the page the caller must return as it stands.
            return std::nullopt;
        }
    }
    // Tested before the message below, since a failed read also comes back without a row and would
    // otherwise be told as a missing name.
    if (!ok)
        return readFailed(cn.errorText());
    // Both texts go in by one call of arg, so a "%1" or "%2" typed in the box is left as typed.
    return PreparedPage{std::nullopt, QStringLiteral("No %1 named \"%2\" was found.").arg(kind, in.placeText), false};
}

// Serves both Form J windows; linked chooses the loader and is passed on to the page as well.
PreparedPage formJPrepared(Connection& cn, const ReturnInput& in, bool linked)
{
    older::Mine q;
    if (auto stop = masterOf(cn, in, older::mine, QStringLiteral("quarry"), &q))
        return *stop;
    FormJFigures f;
    QString error;
    // Both loaders fill the same FormJFigures, so one page function lays out either result.
    const bool ok = linked ? loadFormJLinked(cn, q, in.run.period, &f, &error)
                           : loadFormJ(cn, q, in.run.period, &f, &error);
    if (!ok)
        return readFailed(error);
    return {formJPage(q, f, in.run, in.typed, linked), {}, false};
}

// What the two Form J windows have in common. The caller still has to set name, caption,
// placeLabel, placeQuery, placeText and prepare.
ReturnWindowDef formJBase()
{
    ReturnWindowDef s;
    s.size = QSize(4740, 3690);
    s.placeName = QStringLiteral("cmbMcode");
    s.placeKey = QStringLiteral("mcode");
    s.invalidPlace = QStringLiteral("Select valid Quarry");
    s.typedBoxes = true;
    s.paperCode = 5;
    return s;
}

} // namespace

ReturnWindowDef formF2Def()
{
    ReturnWindowDef s;
    s.name = QStringLiteral("frmFormGPrint");
    s.caption = QStringLiteral("Form-F-2 Printing");
    s.size = QSize(4740, 3240);
    s.placeName = QStringLiteral("cmbPlant");
    s.placeLabel = QStringLiteral("Plant Name");
    // The columns selected must be the ones named in placeText and placeKey below.
    s.placeQuery = QStringLiteral("SELECT pname, pcode FROM pmast WHERE Plant = 1");
    s.placeText = QStringLiteral("pname");
    s.placeKey = QStringLiteral("pcode");
    s.invalidPlace = QStringLiteral("Select valid Plant");
    s.paperCode = 9;
    s.orientation = 2;
    // Captures nothing, so the description can be copied and kept after this function has
    // returned. CompanyRmk is therefore read at each run, not when the window is built.
    s.prepare = [](Connection& cn, const ReturnInput& in) -> PreparedPage {
        older::Party plant;
        if (auto stop = masterOf(cn, in, older::party, QStringLiteral("plant"), &plant))
            return *stop;
        QString error;
        F2Figures f;
        if (!loadF2(cn, plant, in.run.period, &f, &error))
            return readFailed(error);
        return {formF2Page(plant, f, in.run, ls().CompanyRmk), {}, false};
    };
    return s;
}

ReturnWindowDef formJDef()
{
    ReturnWindowDef s = formJBase();
    s.name = QStringLiteral("frmFormHPrint");
    s.caption = QStringLiteral("Form-J Printing");
    s.placeLabel = QStringLiteral("Quarry");
    s.placeQuery = QStringLiteral("SELECT mname, mcode FROM mmast");
    s.placeText = QStringLiteral("mname");
    s.prepare = [](Connection& cn, const ReturnInput& in) { return formJPrepared(cn, in, false); };
    return s;
}

ReturnWindowDef formJLinkedDef()
{
    ReturnWindowDef s = formJBase();
    s.name = QStringLiteral("frmFormHPrintAvak");
    s.caption = QStringLiteral("Form-H Printing");
    s.placeLabel = QStringLiteral("Mines :");
    // COALESCE turns a null Mcode1 into 0, so a quarry without a linked code is left out whether
    // the column is null or zero.
    s.placeQuery = QStringLiteral("SELECT mname, mcode FROM mmast WHERE COALESCE(Mcode1, 0) <> 0");
    s.placeText = QStringLiteral("mname");
    s.prepare = [](Connection& cn, const ReturnInput& in) { return formJPrepared(cn, in, true); };
    return s;
}

// Has no place: placeName stays empty, so there is no place box, and prepare goes straight to the
// figures without masterOf.
ReturnWindowDef formHDef()
{
    ReturnWindowDef s;
    s.name = QStringLiteral("frmFormHPrintCommon");
    s.caption = QStringLiteral("Form-H Printing");
    s.size = QSize(5055, 2490);
    s.paperCode = 5;
    s.prepare = [](Connection& cn, const ReturnInput& in) -> PreparedPage {
        FormHFigures f;
        QString error;
        if (!loadFormH(cn, in.run.period, &f, &error))
            return readFailed(error);
        const LoginState& l = ls();
        return {formHPage({l.CompanyName, l.CompanyAdd1, l.CompanyAdd2, l.CompanyAdd3}, f, in.run), {}, false};
    };
    return s;
}

} // namespace statutory

// Each name registered here is also the name set in that window's description, which serves as
// objectName and as the key of the saved period; change them together.
void registerReturnWindows()
{
    WindowRegistry::add<frmFormGPrint>("frmFormGPrint");
    WindowRegistry::add<frmFormHPrint>("frmFormHPrint");
    WindowRegistry::add<frmFormHPrintAvak>("frmFormHPrintAvak");
    WindowRegistry::add<frmFormHPrintCommon>("frmFormHPrintCommon");
}
