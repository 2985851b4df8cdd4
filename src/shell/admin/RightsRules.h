#pragma once
// The rights modules (tbModule) and the users' rights (tbUserRights) as the
// user windows keep them: the node keys of the rights tree, the rights rows
// of a user, and the scratch rows (user 0) that hold the rights of the user
// being added or edited until the save gives them his id.
//
// Only one user window at a time, on any workstation, may add or edit a user:
// the scratch rows are shared. Every change of them is one transaction.
#include <QList>
#include <QString>

class Connection;

namespace useradmin {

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
// The rights rows of a user (kScratchUser: the scratch rows), of one company
// or of any (kAnyCompany), in module and company order.
bool loadRights(Connection& cn, int userId, int coCode, QList<RightsRow>* out);

// The state of one tree node.
struct NodeState {
    int moduleId = 0;
    RightCol col = RightCol::Run;
    bool checked = false;
};

// Deletes every scratch row.
bool clearScratch(Connection& cn);

// Replaces the scratch rows by one row per module (and per company, when
// companies are given) for the user: his Run, Add, Edit, Delete, View, Print
// and Export of that module (and company) copied, or all false when he has
// no such row. Without companies the rows carry company 0 and copy the
// user's first row of the module of any company.
bool prepareScratch(Connection& cn, const QList<ModuleDef>& modules, int userId, const QList<int>& companies = {});

// Writes the tree's states into the scratch rows of their modules (of the
// company, or of any company); a node whose module has no scratch row is
// skipped. Runs inside the caller's transaction when there is one.
bool storeInScratch(Connection& cn, const QList<NodeState>& states, int coCode = kAnyCompany);

} // namespace useradmin
