#pragma once
// The rights modules (tbModule) and the users' rights (tbUserRights) as the
// user windows keep them: the node keys of the rights tree, the rights rows
// of a user, and the draft of the rights of the user being added or edited,
// which the window keeps to itself until its save writes them as his rows.
//
// Older versions kept that draft in shared rows of user 0 ("scratch rows"),
// which two windows at once wrote over; such rows left behind are deleted and
// never given to a user.
#include <QHash>
#include <QList>
#include <QString>

class Connection;

namespace useradmin {

// The user of the rows that older versions kept as a draft.
constexpr int kScratchUser = 0;
// Rights rows of any company (the all-companies window); the per-company
// window passes a company code.
constexpr int kAnyCompany = -1;

enum class RightCol { Run, Add, Edit, Delete, Print, Export };

// The column a node stands for and its database name.
QString columnName(RightCol col);

// Node keys: "12K" for module 12, "12AddK", "12EditK", "12DelK", "12PrintK",
// "12ExportK" for its right nodes.
QString nodeKey(int moduleId, RightCol col = RightCol::Run);
struct NodeKey {
    int moduleId = 0;
    RightCol col = RightCol::Run;
};
// The module is the numeric value of the characters before the first "K";
// the column comes from "AddK", "EditK", "DelK", "PrintK", "ExportK", else Run.
NodeKey parseNodeKey(const QString& key);
// "Add", "Edit", "Delete", "Print", "Export".
QString rightCaption(RightCol col);

struct ModuleDef {
    int moduleId = 0;
    int parentId = 0; // 1: a top-level group
    QString name;
    QString menuName;
    int index = 0;
    bool aed = false; // Add, Edit and Delete nodes
    bool pe = false;  // Print and Export nodes (when not aed)
};
// Every module but the root, parents first (ModuleId order).
bool loadModules(Connection& cn, QList<ModuleDef>* out);

struct RightsRow {
    int moduleId = 0;
    int coCode = 0;
    bool run = false, add = false, edit = false, del = false, view = false, print = false, exp = false;
    bool get(RightCol col) const;
    void set(RightCol col, bool on);
};
// The rights rows of a user, of one company or of any (kAnyCompany), in
// module and company order.
bool loadRights(Connection& cn, int userId, int coCode, QList<RightsRow>* out);

// The state of one tree node.
struct NodeState {
    int moduleId = 0;
    RightCol col = RightCol::Run;
    bool checked = false;
};

// Deletes the rows of user 0 that older versions left behind.
bool clearScratch(Connection& cn);

// The rights of the user being added or edited, held by his window alone.
class RightsDraft {
public:
    // One row per module (and per company, when companies are given) from
    // the user's rows as shown: his Run, Add, Edit, Delete, View, Print and
    // Export of that module (and company), or all false when he has no such
    // row. Without companies the rows carry company 0 and copy the user's
    // first row of the module of any company.
    void prepare(const QList<ModuleDef>& modules, const QList<RightsRow>& userRows, const QList<int>& companies = {});
    void clear();

    // The tree's states into the rows of their modules (of the company, or
    // of any company); a node whose module has no row is passed over.
    void store(const QList<NodeState>& states, int coCode = kAnyCompany);
    // The rows of the company (of every company: kAnyCompany).
    QList<RightsRow> rows(int coCode = kAnyCompany) const;

    // Inside the caller's transaction: the user's rows (of every company)
    // replaced by the draft's.
    bool write(Connection& cn, int userId) const;

private:
    QList<RightsRow> m_rows;
    QHash<int, ModuleDef> m_modules; // by ModuleId: the names the rows copy
};

} // namespace useradmin
